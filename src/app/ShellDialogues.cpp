#include "app/ShellDialogues.h"

#include <atomic>

namespace quorvel
{

namespace
{

juce::MessageBoxIconType iconFor(ShellDialogues::Kind kind)
{
    return kind == ShellDialogues::Kind::warning ? juce::MessageBoxIconType::WarningIcon
                                                 : juce::MessageBoxIconType::NoIcon;
}

/** Alert windows until the shell's own message box is in place. */
class AlertWindowDialogues : public ShellDialogues
{
public:
    Answer showModal(const Box& box, juce::Component* parent) override
    {
        juce::AlertWindow window(box.title, box.text, iconFor(box.kind), parent);
        window.addButton(TRANS("OK"), 1, juce::KeyPress(juce::KeyPress::returnKey));
        if (box.withCancel)
            window.addButton(TRANS("Cancel"), 0, juce::KeyPress(juce::KeyPress::escapeKey));

        Answer answer;
        answer.button = window.runModalLoop() == 1 ? 1 : 0;
        // The keys as they are when the loop hands back, which is the moment OK was released.
        answer.modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();
        return answer;
    }

    void showAsync(const Box& box, juce::Component* parent, std::function<void(int)> onClosed) override
    {
        auto options = juce::MessageBoxOptions()
                           .withTitle(box.title)
                           .withMessage(box.text)
                           .withIconType(iconFor(box.kind))
                           .withAssociatedComponent(parent)
                           .withButton(TRANS("OK"));
        if (box.withCancel)
            options = options.withButton(TRANS("Cancel"));

        // With two buttons the first answers 1 and the second 0; a lone OK answers 0 too.
        const bool withCancel = box.withCancel;
        juce::AlertWindow::showAsync(options,
                                     [onClosed = std::move(onClosed), withCancel](int result)
                                     {
                                         if (onClosed)
                                             onClosed(withCancel ? result : 1);
                                     });
    }
};

std::atomic<ShellDialogues*> replacement{nullptr};

} // namespace

ShellDialogues& ShellDialogues::get()
{
    if (auto* dialogues = replacement.load())
        return *dialogues;

    static AlertWindowDialogues dialogues;
    return dialogues;
}

void ShellDialogues::setForTesting(ShellDialogues* newReplacement)
{
    replacement = newReplacement;
}

} // namespace quorvel
