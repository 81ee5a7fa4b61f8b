/*
 * Turns a reported error into list entries, and for a general error also into a message box, shown
 * before the list changes.
 */
#include "check/window_reporter.h"

void WindowReporter::ShowError(int code, const std::string& message, EarlierMessages earlier)
{
    const bool bClear = earlier == EarlierMessages::Cleared;
    m_box.ShowMessage(message);
    // Clearing comes before the append, so the new message is left as the list's entry.
    if (bClear)
        m_list.ClearMessages();
    m_list.AppendMessage(message);
    if (bClear && code == MSG_CANT_OPEN && Direction() == CheckDirection::Unpack)
        EmptyCleanupList(CleanupListFiles::Delete);
    m_list.SetHorizontalExtent(message);
}

void WindowReporter::ShowDataError(const std::string& message, const std::string& line, const std::string& extentText)
{
    m_list.AppendMessage(message);
    m_list.AppendMessage(line);
    m_list.SetHorizontalExtent(extentText);
}
