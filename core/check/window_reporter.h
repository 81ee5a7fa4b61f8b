#pragma once
// The reporter of a window's operation: a general message in a message box
// and as the entry of the operation's dialog's message list, a data error
// and its line as two entries of that list.

#include "check/message_box.h"
#include "check/reporter.h"

// The message list of the dialog that runs the operation (the Pack or the
// Unpack dialog).
class IMessageList {
public:
    virtual ~IMessageList() = default;
    virtual void ClearMessages() = 0;
    virtual void AppendMessage(const std::string& text) = 0;
    // Makes the list's horizontal scroll extent the width of this text (a
    // window whose list follows its widest entry by itself does nothing).
    virtual void SetHorizontalExtent(const std::string& text) = 0;
};

class WindowReporter : public Reporter {
public:
    WindowReporter(CCheckEngine& engine, CheckDirection direction, IMessageList& list, IMessageBox& box)
        : Reporter(engine, direction), m_list(list), m_box(box)
    {
    }

    IMessageList& List() { return m_list; }

protected:
    // In an unpack, a MSG_CANT_OPEN that clears the list also deletes the
    // files of the clean-up list (EmptyCleanupList): an unpack that cannot
    // open a file leaves no partial set of outputs behind. One that keeps
    // the list's earlier entries deletes none.
    void ShowError(int code, const std::string& message, EarlierMessages earlier) override;
    void ShowDataError(const std::string& message, const std::string& line, const std::string& extentText) override;

private:
    IMessageList& m_list;
    IMessageBox& m_box;
};
