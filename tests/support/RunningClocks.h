#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** The clocks of ours that run under the component, itself included: each component whose own
    timer runs, and each panel whose focus manager polls (that timer is no component), as
    "focus poll of <panel>". Each is named by its path of names from its window. Empty when all of
    them rest. */
juce::StringArray runningClocksUnder(juce::Component& root);

/** The same for every window on the desktop and every focus manager, and the meter clock while it
    runs. */
juce::StringArray runningClocks();

} // namespace zeltest
