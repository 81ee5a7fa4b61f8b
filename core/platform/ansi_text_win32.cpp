// The ANSI code page of a Windows host, and the process's command line
// checked against it (ansi_text.h, command_line_words.h).

#include "platform/ansi_text.h"
#include "platform/command_line_words.h"

#include <windows.h>
#include <shellapi.h>

#include <cstddef>

namespace platform {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// `wide` in the code page, when it holds it exactly: no character needed
// the default one (WC_NO_BEST_FIT_CHARS: no look-alike either), and the
// bytes give the same wide text back. UTF-8 as the ANSI code page takes no
// such flags; the way back alone tells there.
bool ConvertExactly(UINT codePage, const wchar_t* wide, int length, std::string& out)
{
    out.clear();
    if (length == 0)
        return true;
    const bool bUtf8 = codePage == CP_UTF8;
    const DWORD flags = bUtf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* pUsedDefault = bUtf8 ? nullptr : &usedDefault;
    const int size = ::WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, pUsedDefault);
    if (size <= 0 || usedDefault)
        return false;
    out.resize(static_cast<std::size_t>(size));
    if (::WideCharToMultiByte(codePage, flags, wide, length, out.data(), size, nullptr, pUsedDefault) != size
        || usedDefault)
        return false;
    const int back = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, out.data(), size, nullptr, 0);
    if (back != length)
        return false;
    std::wstring again(static_cast<std::size_t>(back), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, out.data(), size, again.data(), back);
    return again.compare(0, again.size(), wide, static_cast<std::size_t>(length)) == 0;
}

class CHostAnsiCodePage final : public IAnsiCodePage {
public:
    CAnsiText FromWide(const std::wstring& wide) const override
    {
        CAnsiText result;
        const UINT codePage = ::GetACP();
        if (ConvertExactly(codePage, wide.data(), static_cast<int>(wide.size()), result.text))
            return result;
        // Character by character (a surrogate pair is one), each held or
        // a "?".
        result.text.clear();
        result.bExact = false;
        std::string piece;
        for (std::size_t i = 0; i < wide.size();) {
            std::size_t length = 1;
            if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]))
                length = 2;
            if (ConvertExactly(codePage, wide.data() + i, static_cast<int>(length), piece))
                result.text += piece;
            else
                result.text += '?';
            i += length;
        }
        return result;
    }
};

} // namespace

const IAnsiCodePage& HostAnsiCodePage()
{
    static const CHostAnsiCodePage codePage;
    return codePage;
}

CAnsiText AnsiFromWide(const std::wstring& wide)
{
    return HostAnsiCodePage().FromWide(wide);
}

std::wstring WideFromAnsi(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    return wide;
}

CCommandLineWords CommandLineFromWide(int argc, const char* const* argv, const wchar_t* commandLine)
{
    // An empty command line would give the program's own path as its word.
    if (!commandLine || *commandLine == L'\0')
        return CCommandLineWords(argc, argv);
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(commandLine, &count);
    if (!split)
        return CCommandLineWords(argc, argv);
    std::vector<std::wstring> wideWords;
    for (int i = 0; i < count; ++i)
        wideWords.emplace_back(split[i]);
    ::LocalFree(split);
    return CCommandLineWords(argc, argv, wideWords, HostAnsiCodePage());
}

CCommandLineWords HostCommandLine(int argc, const char* const* argv)
{
    return CommandLineFromWide(argc, argv, ::GetCommandLineW());
}

} // namespace platform
