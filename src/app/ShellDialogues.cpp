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

/** The alert window of a closable box. The window deletes itself once dismissed; the handle only
    watches it, so either may go first. */
class ClosableAlert : public ShellDialogues::ClosableBox
{
public:
    ClosableAlert(juce::AlertWindow& alert, std::shared_ptr<std::function<void(int)>> answer_)
        : window(&alert), answer(std::move(answer_))
    {
    }

    ~ClosableAlert() override { close(); }

    void close() override
    {
        // Dropped first: the window's dismissal must not reach an owner that may be going away.
        *answer = nullptr;
        if (auto* alert = window.getComponent())
            if (alert->isCurrentlyModal(false))
                alert->exitModalState(-2);
        window = nullptr;
    }

    bool isOpen() const override
    {
        auto* alert = window.getComponent();
        return alert != nullptr && alert->isCurrentlyModal(false);
    }

private:
    juce::Component::SafePointer<juce::AlertWindow> window;
    std::shared_ptr<std::function<void(int)>> answer;
};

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

    std::unique_ptr<ClosableBox> showClosable(const Box& box, juce::Component* parent,
                                              std::function<void(int)> onClosed) override
    {
        auto* alert = new juce::AlertWindow(box.title, box.text, iconFor(box.kind), parent);
        alert->addButton(TRANS("OK"), 1, juce::KeyPress(juce::KeyPress::returnKey));
        if (box.withCancel)
            alert->addButton(TRANS("Cancel"), 0, juce::KeyPress(juce::KeyPress::escapeKey));

        auto answer = std::make_shared<std::function<void(int)>>(std::move(onClosed));
        auto handle = std::make_unique<ClosableAlert>(*alert, answer);
        // The modal manager deletes the window once it is dismissed, by the user or by the handle.
        alert->enterModalState(true,
                               juce::ModalCallbackFunction::create(
                                   [answer](int result)
                                   {
                                       if (result < 0 || *answer == nullptr)
                                           return;
                                       auto callback = std::move(*answer);
                                       *answer = nullptr;
                                       callback(result == 1 ? 1 : 0);
                                   }),
                               true);
        return handle;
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
