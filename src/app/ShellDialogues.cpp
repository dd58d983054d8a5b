#include "app/ShellDialogues.h"

#include <atomic>

#include "ui/dialogues/GenericDialogueWindow.h"

namespace quorvel
{

namespace
{

std::unique_ptr<GenericDialogueWindow> makeBox(const ShellDialogues::Box& box)
{
    auto window = std::make_unique<GenericDialogueWindow>(box.title, box.text, box.style,
                                                          box.kind == ShellDialogues::Kind::warning
                                                              ? GenericDialogueWindow::warningStyle
                                                              : GenericDialogueWindow::plainStyle);
    window->setCancelButtonVisibility(box.withCancel);
    return window;
}

/** Runs the answer once for an end by the user (OK 1; Cancel, close button or Escape 0); an end
    by code (negative results) answers nothing. Shared with the handle, which drops the answer
    when its owner ends the box or goes. */
void answerWhenTheUserEnds(juce::DialogWindow* window, std::shared_ptr<std::function<void(int)>> answer)
{
    if (window == nullptr)
        return;

    juce::ModalComponentManager::getInstance()->attachCallback(
        window, juce::ModalCallbackFunction::create(
                    [answer = std::move(answer)](int result)
                    {
                        if (result < 0 || *answer == nullptr)
                            return;
                        auto callback = std::move(*answer);
                        *answer = nullptr;
                        callback(result == GenericDialogueWindow::okResult ? 1 : 0);
                    }));
}

/** A non-blocking box that its owner may end. The framework deletes the window when it ends; the
    box only watches it, so the handle and the window may go in either order. */
class ClosableGenericBox : public ShellDialogues::ClosableBox
{
public:
    ClosableGenericBox(const ShellDialogues::Box& box, juce::Component* parent,
                       std::function<void(int)> onClosed)
        : window(makeBox(box)), answer(std::make_shared<std::function<void(int)>>(std::move(onClosed)))
    {
        window->showDialogue(parent);
        answerWhenTheUserEnds(window->getOpenWindow(), answer);
    }

    ~ClosableGenericBox() override { close(); }

    void close() override
    {
        // Dropped first: the window's end must not reach an owner that may be going away.
        *answer = nullptr;
        window->closeDialogue();
    }

    bool isOpen() const override
    {
        auto* open = window->getOpenWindow();
        return open != nullptr && open->isCurrentlyModal(false);
    }

private:
    std::unique_ptr<GenericDialogueWindow> window;
    std::shared_ptr<std::function<void(int)>> answer;
};

class GenericDialogueWindowDialogues : public ShellDialogues
{
public:
    Answer showModal(const Box& box, juce::Component* parent) override
    {
        auto window = makeBox(box);
        Answer answer;
        answer.button = window->showModalDialogue(parent) == GenericDialogueWindow::okResult ? 1 : 0;
        answer.modifiers = window->getModifierKeys();
        return answer;
    }

    void showAsync(const Box& box, juce::Component* parent, std::function<void(int)> onClosed) override
    {
        // Nobody ends this box by code: it lives until its window has ended.
        auto* window = makeBox(box).release();
        window->showDialogue(parent);
        juce::ModalComponentManager::getInstance()->attachCallback(
            window->getOpenWindow(), juce::ModalCallbackFunction::create(
                                         [window, onClosed = std::move(onClosed)](int result)
                                         {
                                             std::unique_ptr<GenericDialogueWindow> owner(window);
                                             if (onClosed)
                                                 onClosed(result == GenericDialogueWindow::okResult ? 1 : 0);
                                         }));
    }

    std::unique_ptr<ClosableBox> showClosable(const Box& box, juce::Component* parent,
                                              std::function<void(int)> onClosed) override
    {
        return std::make_unique<ClosableGenericBox>(box, parent, std::move(onClosed));
    }
};

std::atomic<ShellDialogues*> replacement{nullptr};

} // namespace

ShellDialogues& ShellDialogues::get()
{
    if (auto* dialogues = replacement.load())
        return *dialogues;

    static GenericDialogueWindowDialogues dialogues;
    return dialogues;
}

void ShellDialogues::setForTesting(ShellDialogues* newReplacement)
{
    replacement = newReplacement;
}

} // namespace quorvel
