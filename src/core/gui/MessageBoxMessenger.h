#pragma once

#include "core/Messenger.h"

namespace ajanda::gui {

// The messenger of a program without the assistant: a message box whose
// icon follows the style, with Turkish button texts.
class MessageBoxMessenger : public core::Messenger {
public:
    void say(const QString& animation, const QString& text, int style, const QString& title) override;
    core::Answer ask(const QString& animation, const QString& text, const QString& title, core::Buttons buttons,
                     int style, core::Answer defaultAnswer) override;
    void stop() override {}
};

} // namespace ajanda::gui
