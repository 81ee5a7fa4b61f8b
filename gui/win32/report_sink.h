#pragma once
// Where the reports of a GUI run go: a general message into a message box
// and the message list of the current dialog, a data error into that list,
// and the list's horizontal scroll extent to the width of the widest text.

#include "check/reporter.h"

class CFileListDialog;
class IUserPrompts;

class CWin32ReportSink : public IReportSink {
public:
    CWin32ReportSink(CFileListDialog& pack, CFileListDialog& unpack, IUserPrompts& prompts);
    void ShowMessageBox(const std::string& text) override;
    void ClearMessages(int runMode) override;
    void AppendMessage(int runMode, const std::string& text) override;
    void SetHorizontalExtent(int runMode, const std::string& text) override;

private:
    CFileListDialog& Dialog(int runMode);

    CFileListDialog& m_pack;
    CFileListDialog& m_unpack;
    IUserPrompts& m_prompts;
};
