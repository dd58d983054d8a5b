#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** The options of the command line. Each parameter is compared whole and case-sensitively; an
    option that takes a value consumes the next parameter, one whose value is missing is ignored,
    anything else is skipped, and an option given twice counts as given last. */
class CommandLine
{
public:
    /** What a second launch's command line, taken as a whole, asks of the running instance. */
    enum class HandOver
    {
        quit,
        hide,
        showWindows
    };

    static CommandLine parse(const juce::StringArray& parameters);
    static HandOver handOverActionFor(const juce::String& commandLine);

    bool exitAll = false;
    bool runTests = false;
    /** "modern" or "classic", or empty. */
    juce::String guiType;
    /** As given, or empty. */
    juce::String presetPath;
    /** Always finite; 0 when absent or when its text is not a finite number throughout, which is
        logged. */
    float clockCorrection = 0.0f;
};

} // namespace quorvel
