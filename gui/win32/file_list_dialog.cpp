#include "gui/win32/file_list_dialog.h"

#include "gui/win32/win32_text.h"
#include "model/device_info.h"

#include <algorithm>

// The base class is built before m_kind, so the template id has to come from the parameter.
CFileListDialog::CFileListDialog(Kind kind, IUserPrompts& prompts, std::function<void()> ran)
    : CTemplateDialog(kind == Kind::Pack ? IDD_PACK : IDD_UNPACK), m_kind(kind), m_prompts(prompts),
      m_ran(std::move(ran))
{
    if (kind == Kind::Pack) {
        m_nFiles = IDC_PACK_INPUTS;
        m_nEdit = IDC_PACK_OUTPUT;
        m_nFilesRef = IDC_PACK_INPUT_REF;
        m_nEditRef = IDC_PACK_OUTPUT_REF;
        m_nRun = IDC_PACK_RUN;
        m_nMessages = IDC_PACK_MESSAGES;
    } else {
        m_nFiles = IDC_UNPACK_OUTPUTS;
        m_nEdit = IDC_UNPACK_PACKED;
        m_nFilesRef = IDC_UNPACK_OUTPUT_REF;
        m_nEditRef = IDC_UNPACK_PACKED_REF;
        m_nRun = IDC_UNPACK_RUN;
        m_nMessages = IDC_UNPACK_MESSAGES;
    }
}

int ListTextWidth(HWND list, const std::string& text)
{
    HDC dc = ::GetDC(list);
    // A width of 0 is harmless to both callers: it never raises the maximum in
    // UpdateFileListExtent, and SetMessageExtent ignores it.
    if (!dc)
        return 0;
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    ::ReleaseDC(list, dc);
    return size.cx;
}

void CFileListDialog::OnInit()
{
    const HWND files = Control(m_nFiles);
    ::SendMessageA(files, LB_RESETCONTENT, 0, 0);
    const bool bPack = m_kind == Kind::Pack;
    // The paths of the model's input files (Pack) or output files (Unpack),
    // in order, and the packed file to write or to read.
    const auto AddPath = [files](const std::string& path) {
        ::SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
    };
    if (bPack)
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            AddPath(file->m_strPath);
    else
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            AddPath(file->m_strPath);
    UpdateFileListExtent();
    SetEditText(bPack ? g_deviceInfo.m_strPackedFile : g_deviceInfo.m_strUnpackSource);
    ::SendMessageA(Control(m_nEdit), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

bool CFileListDialog::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == m_nFilesRef) {
        if (m_kind == Kind::Pack)
            ReplaceEntryByChoice(*this, m_prompts, "Pack Input Files", true);
        else
            ReplaceEntryByChoice(*this, m_prompts, "UnPack Output Files", false);
        // The new path may be longer or shorter than the old one, and SetEntry does not adjust the
        // extent itself.
        UpdateFileListExtent();
        return true;
    }
    if (id == m_nEditRef) {
        if (m_kind == Kind::Pack)
            ChoosePackedFile(*this, m_prompts, "Pack Output file", false);
        else
            ChoosePackedFile(*this, m_prompts, "Packed Input File", true);
        return true;
    }
    if (id == m_nRun) {
        if (m_kind == Kind::Pack)
            PressPack(*this, m_prompts);
        else
            PressUnpack(*this, m_prompts);
        // Calling an empty std::function throws, hence the test.
        if (m_ran)
            m_ran();
        return true;
    }
    return false;
}

void CFileListDialog::UpdateFileListExtent()
{
    const HWND files = Control(m_nFiles);
    int widest = 0;
    // Entries 120, 340 and 200 pixels wide give an extent of 340; an empty list gives 0.
    for (int i = 0; i < EntryCount(); ++i)
        widest = std::max(widest, ListTextWidth(files, Entry(i)));
    ::SendMessageA(files, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
}

void CFileListDialog::ClearMessages()
{
    if (const HWND list = Control(m_nMessages))
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
}

void CFileListDialog::AppendMessage(const std::string& text)
{
    if (const HWND list = Control(m_nMessages))
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CFileListDialog::SetMessageExtent(const std::string& text)
{
    const HWND list = Control(m_nMessages);
    if (!list)
        return;
    const int width = ListTextWidth(list, text);
    if (width > 0)
        ::SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

std::vector<std::string> CFileListDialog::Messages() const
{
    std::vector<std::string> texts;
    const HWND list = Control(m_nMessages);
    // On failure LB_GETCOUNT returns LB_ERR, which is -1, so the loop does not run, just as
    // without a list.
    const LRESULT count = list ? ::SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    for (int i = 0; i < count; ++i)
        texts.push_back(ListEntryText(list, i));
    return texts;
}

int CFileListDialog::EntryCount() const
{
    const HWND files = Control(m_nFiles);
    const LRESULT count = files ? ::SendMessageA(files, LB_GETCOUNT, 0, 0) : 0;
    // Turns the negative error value into 0, so that callers can use the count as a loop bound.
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::string CFileListDialog::Entry(int index) const { return ListEntryText(Control(m_nFiles), index); }

void CFileListDialog::SetEntry(int index, const std::string& path)
{
    const HWND files = Control(m_nFiles);
    // EntryCount is 0 when the control is missing, so this also stops the messages below from
    // going to a null window.
    if (index < 0 || index >= EntryCount())
        return;
    // A list box cannot change a string in place, so the entry is deleted and inserted again at
    // the same index. Deleting the selected entry loses the selection, which is why it is noted
    // beforehand and restored afterwards.
    const bool bSelected = SelectedEntry() == index;
    ::SendMessageA(files, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    ::SendMessageA(files, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(path.c_str()));
    if (bSelected)
        ::SendMessageA(files, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int CFileListDialog::SelectedEntry() const
{
    const HWND files = Control(m_nFiles);
    const LRESULT selected = files ? ::SendMessageA(files, LB_GETCURSEL, 0, 0) : LB_ERR;
    // No selection and no list both come out as -1, which SetEntry never matches with a valid
    // index.
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

std::string CFileListDialog::EditText() const { return WindowText(Control(m_nEdit)); }

void CFileListDialog::SetEditText(const std::string& text) { ::SetWindowTextA(Control(m_nEdit), text.c_str()); }

void CFileListDialog::FocusEntry(int index)
{
    const HWND files = Control(m_nFiles);
    FocusControl(files);
    ::SendMessageA(files, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CFileListDialog::FocusEdit() { FocusControl(Control(m_nEdit)); }
