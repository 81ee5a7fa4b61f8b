#include "platform/command_line_words.h"

#include <cstddef>
#include <utility>

namespace platform {

namespace {

std::string WordOf(int argc, const char* const* argv, int index)
{
    return index < argc && argv && argv[index] ? std::string(argv[index]) : std::string();
}

} // namespace

CCommandLineWords::CCommandLineWords(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i) {
        m_words.push_back(WordOf(argc, argv, i));
        m_held.push_back(true);
    }
    PointArgv();
}

CCommandLineWords::CCommandLineWords(int argc, const char* const* argv, const std::vector<std::wstring>& wideWords,
                                     const IAnsiCodePage& codePage)
    : CCommandLineWords(argc, argv)
{
    std::vector<CAnsiText> converted;
    bool bAllExact = true;
    for (std::size_t i = 1; i < wideWords.size(); ++i) {
        converted.push_back(codePage.FromWide(wideWords[i]));
        bAllExact = bAllExact && converted.back().bExact;
    }
    if (bAllExact)
        return; // the runtime's words are the user's

    // Each word is now the conversion of its wide word; an exact one is
    // what the runtime made of it, where the two split the line alike.
    m_words.resize(1);
    m_held.assign(1, true);
    for (CAnsiText& word : converted) {
        m_words.push_back(std::move(word.text));
        m_held.push_back(word.bExact);
    }
    PointArgv();
}

CCommandLineWords::CCommandLineWords(const CCommandLineWords& other)
    : m_words(other.m_words), m_held(other.m_held)
{
    PointArgv();
}

CCommandLineWords& CCommandLineWords::operator=(const CCommandLineWords& other)
{
    if (this != &other) {
        m_words = other.m_words;
        m_held = other.m_held;
        PointArgv();
    }
    return *this;
}

bool CCommandLineWords::Held(int index) const
{
    return index < 0 || index >= Count() || m_held[static_cast<std::size_t>(index)];
}

int CCommandLineWords::FirstNotHeld() const
{
    for (int i = 1; i < Count(); ++i)
        if (!Held(i))
            return i;
    return 0;
}

void CCommandLineWords::PointArgv()
{
    m_argv.clear();
    for (const std::string& word : m_words)
        m_argv.push_back(word.c_str());
    m_argv.push_back(nullptr);
}

#ifndef _WIN32
CCommandLineWords HostCommandLine(int argc, const char* const* argv)
{
    return CCommandLineWords(argc, argv);
}
#endif

} // namespace platform
