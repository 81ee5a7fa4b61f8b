#pragma once
// A window's side of the reports as a test sees it: the message box and the
// operation's message list in one object, recording every effect in order
// ("box:TEXT", "clear", "add:TEXT", "extent:TEXT").

#include "check/window_reporter.h"

#include <string>
#include <vector>

namespace test_support {

class RecordingReports : public IMessageList, public IMessageBox {
public:
    void ShowMessage(const std::string& text) override { events.push_back("box:" + text); }
    void ClearMessages() override { events.push_back("clear"); }
    void AppendMessage(const std::string& text) override { events.push_back("add:" + text); }
    void SetHorizontalExtent(const std::string& text) override { events.push_back("extent:" + text); }

    // The texts added to the list, without the other effects.
    std::vector<std::string> Added() const
    {
        std::vector<std::string> texts;
        for (const std::string& e : events)
            if (e.rfind("add:", 0) == 0)
                texts.push_back(e.substr(4));
        return texts;
    }

    std::vector<std::string> events;
};

} // namespace test_support
