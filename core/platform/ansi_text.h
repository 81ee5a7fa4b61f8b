#pragma once
// Texts between the wide characters of Windows and the ANSI code page, in
// which every path of the programs stands (device INI files store paths so,
// and the core passes them to the ANSI functions of the system).
//
// The system's own conversion puts a look-alike in place of a character
// that the code page lacks ("O" for the Greek capital omega), and a path
// then names another, existing file. This conversion never does: such a
// character becomes a "?", which no name rule of the programs takes, and
// the text is marked as not exact, so that the caller refuses it.

#include <string>

namespace platform {

// A wide text in the ANSI code page.
struct CAnsiText {
    std::string text;   // a "?" for each character the code page cannot hold exactly
    bool bExact = true; // false when one was replaced
};

// A code page as a conversion, so that the rules over it can be tried with
// any code page (tests give their own).
class IAnsiCodePage {
public:
    virtual ~IAnsiCodePage() = default;
    virtual CAnsiText FromWide(const std::wstring& wide) const = 0;
};

#ifdef _WIN32
// The host's ANSI code page (CP_ACP): a text is exact when no character
// needed the default one and the bytes give the same wide text back.
const IAnsiCodePage& HostAnsiCodePage();

// HostAnsiCodePage().FromWide(wide).
CAnsiText AnsiFromWide(const std::wstring& wide);

// A text of the ANSI code page in wide characters, every byte of it (a NUL
// inside it too); exact for every text of the code page.
std::wstring WideFromAnsi(const std::string& text);
#endif

} // namespace platform
