#pragma once
// Where the reports of a GUI run go: a general message into a message box
// and the list of the current dialog, a data error into that list.

#include "check/reporter.h"

class CFileListDialog;
class IUserPrompts;

class CGuiReportSink : public IReportSink {
public:
    CGuiReportSink(CFileListDialog& pack, CFileListDialog& unpack, IUserPrompts& prompts);
    void ShowMessageBox(const std::string& text) override;
    void ClearMessages(int runMode) override;
    void AppendMessage(int runMode, const std::string& text) override;
    // The list's scroll range follows its widest entry by itself, so that
    // no entry is ever out of reach.
    void SetHorizontalExtent(int runMode, const std::string& text) override;

private:
    CFileListDialog& List(int runMode);

    CFileListDialog& m_pack;
    CFileListDialog& m_unpack;
    IUserPrompts& m_prompts;
};
