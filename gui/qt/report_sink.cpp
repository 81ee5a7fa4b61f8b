/*
 * Forwards reports to the prompts or to one of two dialogs chosen by run mode; it holds references
 * only, so both dialogs and the prompts have to outlive it.
 */
#include "gui/qt/report_sink.h"

#include "app/user_prompts.h"
#include "gui/qt/file_list_dialog.h"
#include "state/run_state.h"

CGuiReportSink::CGuiReportSink(CFileListDialog& pack, CFileListDialog& unpack, IUserPrompts& prompts)
    : m_pack(pack), m_unpack(unpack), m_prompts(prompts)
{
}

// Every mode other than RUN_MODE_PACK lands in the unpack dialog.
CFileListDialog& CGuiReportSink::List(int runMode) { return runMode == RUN_MODE_PACK ? m_pack : m_unpack; }

void CGuiReportSink::ShowMessageBox(const std::string& text) { m_prompts.ShowMessage(text); }

void CGuiReportSink::ClearMessages(int runMode) { List(runMode).ClearMessages(); }

void CGuiReportSink::AppendMessage(int runMode, const std::string& text) { List(runMode).AppendMessage(text); }

void CGuiReportSink::SetHorizontalExtent(int, const std::string&) {}
