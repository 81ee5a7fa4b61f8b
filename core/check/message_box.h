#pragma once
// The message box of a window: a modal box with an OK button and the
// application's title. Each window implements it once, in its prompts
// (app/user_prompts.h); the window's reports and start-up show their
// boxes through the same one. Tests give a recording one.

#include <string>

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};
