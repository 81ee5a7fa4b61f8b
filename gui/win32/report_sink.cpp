/*
 * Passes each report on at once to the dialog chosen by the run mode, or to the prompts; it keeps
 * references only, so the dialogs and prompts must outlive it.
 */
#include "gui/win32/report_sink.h"

#include "app/user_prompts.h"
#include "gui/win32/file_list_dialog.h"
#include "state/run_state.h"

CWin32ReportSink::CWin32ReportSink(CFileListDialog& pack, CFileListDialog& unpack, IUserPrompts& prompts)
    : m_pack(pack), m_unpack(unpack), m_prompts(prompts)
{
}

// Any mode but RUN_MODE_PACK goes to the unpack dialog.
CFileListDialog& CWin32ReportSink::Dialog(int runMode) { return runMode == RUN_MODE_PACK ? m_pack : m_unpack; }

void CWin32ReportSink::ShowMessageBox(const std::string& text) { m_prompts.ShowMessage(text); }

void CWin32ReportSink::ClearMessages(int runMode) { Dialog(runMode).ClearMessages(); }

void CWin32ReportSink::AppendMessage(int runMode, const std::string& text) { Dialog(runMode).AppendMessage(text); }

void CWin32ReportSink::SetHorizontalExtent(int runMode, const std::string& text)
{
    Dialog(runMode).SetMessageExtent(text);
}
