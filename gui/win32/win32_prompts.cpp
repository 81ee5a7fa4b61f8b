#include "gui/win32/win32_prompts.h"

#include "platform/ansi_text.h"

#include <algorithm>

namespace {

// The window the prompts belong to: the active one of this thread (the
// open dialog, else the main window).
HWND Owner() { return ::GetActiveWindow(); }

// Long enough for any path the core takes.
constexpr std::size_t kPathBuffer = 4096;

} // namespace

std::string FileDialogFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "Text|*.txt||" gives the parts Text and *.txt; the empty part after them ends the loop, as
    // does a last part without a closing bar.
    for (;;) {
        const std::size_t bar = filter.find('|', start);
        std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // An empty part ends the list ("||").
        if (part.empty())
            break;
        parts.push_back(std::move(part));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string out;
    // A description left without a pattern is dropped. The example becomes Text, zero, *.txt,
    // zero, and the zero added after the loop ends the list.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        out += parts[i];
        out += '\0';
        out += parts[i + 1];
        out += '\0';
    }
    out += '\0';
    return out;
}

OPENFILENAMEW MakeOpenFileName(const CFileDialogRequest& request, CFileDialogTexts& texts, HWND owner)
{
    texts.filter = platform::WideFromAnsi(FileDialogFilter(request.filter));
    texts.title = platform::WideFromAnsi(request.title);
    texts.initialFolder = platform::WideFromAnsi(request.initialFolder);
    texts.defaultExtension = platform::WideFromAnsi(request.defaultExtension);
    texts.path.assign(kPathBuffer, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = texts.filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = texts.path.data();
    ofn.nMaxFile = static_cast<DWORD>(texts.path.size());
    ofn.lpstrInitialDir = texts.initialFolder.empty() ? nullptr : texts.initialFolder.c_str();
    ofn.lpstrTitle = texts.title.c_str();
    ofn.lpstrDefExt = texts.defaultExtension.empty() ? nullptr : texts.defaultExtension.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST
                | (request.bMustExist ? OFN_FILEMUSTEXIST : OFN_CREATEPROMPT);
    return ofn;
}

std::string ChosenPath(const std::vector<wchar_t>& path)
{
    const auto end = std::find(path.begin(), path.end(), L'\0');
    return platform::AnsiFromWide(std::wstring(path.begin(), end)).text;
}

void CWin32Prompts::ShowMessage(const std::string& text)
{
    // A message box during a run shows the usual cursor for its time.
    if (m_nBusy)
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    ::MessageBoxA(Owner(), text.c_str(), kApplicationTitle, MB_OK);
    if (m_nBusy)
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

bool CWin32Prompts::ChooseFile(const CFileDialogRequest& request, std::string& path)
{
    CFileDialogTexts texts;
    OPENFILENAMEW ofn = MakeOpenFileName(request, texts, Owner());
    if (!::GetOpenFileNameW(&ofn))
        return false;
    path = ChosenPath(texts.path);
    return !path.empty();
}

void CWin32Prompts::SetBusy(bool bBusy)
{
    // Calls nest: after two with true, the arrow returns only at the second false; a surplus false
    // does nothing.
    if (bBusy) {
        ++m_nBusy;
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    } else if (m_nBusy > 0 && --m_nBusy == 0) {
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    }
}
