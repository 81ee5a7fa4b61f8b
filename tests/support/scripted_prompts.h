#pragma once
// User prompts for tests: every message is recorded, every file dialog is
// answered from a script (an empty answer, or none left, cancels), so that
// nothing ever waits for a user.

#include "app/user_prompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

class ScriptedPrompts : public IUserPrompts {
public:
    void ShowMessage(const std::string& text) override
    {
        messages.push_back(text);
        if (onMessage)
            onMessage(text);
    }
    bool ChooseFile(const CFileDialogRequest& request, std::string& path) override
    {
        requests.push_back(request);
        if (answers.empty())
            return false;
        path = answers.front();
        answers.pop_front();
        return !path.empty();
    }
    void SetBusy(bool bBusy) override { busy.push_back(bBusy); }

    std::deque<std::string> answers;
    std::vector<CFileDialogRequest> requests;
    std::vector<std::string> messages;
    std::vector<bool> busy;
    std::function<void(const std::string&)> onMessage; // runs while the "box" is up
};

} // namespace test_support
