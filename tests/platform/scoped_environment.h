#pragma once
// Test helpers that change process-wide state for one scope and put it back:
// the current folder and environment variables.

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace test_support {

// The folder with symbolic links resolved, as the system reports the
// current folder.
inline std::string RealFolder(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : path;
    std::free(real);
    return out;
}

class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder)
    {
        char* saved = ::getcwd(nullptr, 0);
        m_saved = saved ? saved : "/";
        std::free(saved);
        m_bChanged = ::chdir(folder.c_str()) == 0;
    }
    ~ScopedCurrentFolder()
    {
        if (::chdir(m_saved.c_str()) != 0) {
        }
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;
    bool Changed() const { return m_bChanged; }

private:
    std::string m_saved;
    bool m_bChanged = false;
};

// Sets (or, with std::nullopt, removes) one environment variable.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string& name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name.c_str()))
            m_saved = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(m_saved); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_saved;
};

} // namespace test_support
