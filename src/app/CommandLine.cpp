/*
 * Reads start-up parameters one by one into options, and separately maps a second launch's whole
 * line to an action.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <limits>

#include "utility/NumberText.h"

namespace quorvel
{

CommandLine CommandLine::parse(const juce::StringArray& parameters)
{
    CommandLine options;

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& parameter = parameters[i];
        // False for the last parameter, so a trailing "--preset" matches no branch and is skipped.
        const bool hasValue = i + 1 < parameters.size();

        if (parameter == "-exitall")
        {
            options.exitAll = true;
        }
        else if (parameter == "--tests")
        {
            options.runTests = true;
        }
        else if (parameter == "--gui-type=modern")
        {
            options.guiType = "modern";
        }
        else if (parameter == "--gui-type=classic")
        {
            options.guiType = "classic";
        }
        else if (parameter == "--preset" && hasValue)
        {
            // The next parameter is taken whatever it says: "--preset --tests" sets the path to
            // "--tests" and runs no tests.
            options.presetPath = parameters[++i];
        }
        else if (parameter == "--clock-correction" && hasValue)
        {
            const auto& text = parameters[++i];
            // The text must be a number throughout: "12abc" is no 12. The device takes the value
            // as sent, so never a NaN or an infinity either.
            const auto number = utility::NumberText::parse(text);
            const auto value = number ? static_cast<double>(*number) : 0.0;
            // The limit is float's, not double's: 1e39 is a finite double but does not fit the
            // float. A NaN fails the comparison too.
            if (number && std::abs(value) <= std::numeric_limits<float>::max())
            {
                options.clockCorrection = static_cast<float>(value);
            }
            else
            {
                // Clears an earlier good value, so a bad last one leaves 0.
                options.clockCorrection = 0.0f;
                juce::Logger::writeToLog("Clock correction \"" + text +
                                         "\" is not a finite number; none is sent");
            }
        }
    }

    return options;
}

CommandLine::HandOver CommandLine::handOverActionFor(const juce::String& commandLine)
{
    // Only the exact line counts: "-exitall --tests" gives showWindows, although parse would set
    // exitAll for it.
    if (commandLine == "-exitall")
        return HandOver::quit;
    if (commandLine == "-hide")
        return HandOver::hide;
    return HandOver::showWindows;
}

} // namespace quorvel
