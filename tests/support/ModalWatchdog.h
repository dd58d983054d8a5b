#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** The frontmost modal dialogue window, or null. */
inline juce::DialogWindow* frontDialogue()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? dynamic_cast<juce::DialogWindow*>(modal->getModalComponent(0))
                                              : nullptr;
}

/** Ends the frontmost modal dialogue window with the given result once the delay has passed, so a
    modal run whose steps left its box open does not hang the test. Its timer stops when it goes:
    a run that ended in time leaves nothing pending behind it (a Timer::callAfterDelay would stay
    queued, and leak, past the end of the test). */
class ModalWatchdog : private juce::Timer
{
public:
    ModalWatchdog(int delayMs, int result) : endResult(result) { startTimer(delayMs); }
    ~ModalWatchdog() override { stopTimer(); }

private:
    void timerCallback() override
    {
        stopTimer();
        if (auto* window = frontDialogue())
            window->exitModalState(endResult);
    }

    const int endResult;
};

} // namespace zeltest
