#pragma once
// A standard input for a test that holds a given text, unread: the reading
// end of a pipe that holds the text and is closed behind it, as
// `printf ... | program` gives it.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace test_support {

class PipedInput {
public:
    explicit PipedInput(const std::string& text)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        const bool bWritten = ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(ends[1]);
        m_file = bWritten ? ::fdopen(ends[0], "rb") : nullptr;
        if (!m_file)
            ::close(ends[0]);
    }
    ~PipedInput()
    {
        if (m_file)
            std::fclose(m_file);
    }
    PipedInput(const PipedInput&) = delete;
    PipedInput& operator=(const PipedInput&) = delete;

    // Null when the pipe could not be made.
    std::FILE* File() const { return m_file; }
    // What nobody read of the input.
    std::string Rest() const
    {
        std::string rest;
        for (int c; (c = std::getc(m_file)) != EOF;)
            rest += static_cast<char>(c);
        return rest;
    }

private:
    std::FILE* m_file = nullptr;
};

} // namespace test_support
