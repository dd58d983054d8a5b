#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IUiFlashableObject.h"

/** The 500 ms flash clock: one on/off phase shared by every flashing control, running only while
    at least one is registered. */
class UiUpdateTimer : public juce::MultiTimer, public juce::DeletedAtShutdown
{
public:
    static constexpr int flashTimerId = 0;
    static constexpr int halfPeriodMs = 500;

    UiUpdateTimer() = default;
    ~UiUpdateTimer() override;

    JUCE_DECLARE_SINGLETON(UiUpdateTimer, false)

    /** Appends the object and restarts the half period; an object already there is left alone. */
    void registerFlashableObject(IUiFlashableObject* object);
    /** Removes the object; the clock stops when none is left (the phase keeps its value). */
    void unregisterFlashableObject(IUiFlashableObject* object);

    bool isRegistered(const IUiFlashableObject* object) const;
    bool getPhase() const { return phase; }

    /** The clock's tick: flips the phase and passes it on, first registered first. */
    void timerCallback(int timerId) override;

private:
    std::vector<IUiFlashableObject*> objects;
    bool phase = false;

    JUCE_DECLARE_NON_COPYABLE(UiUpdateTimer)
};
