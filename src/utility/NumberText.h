#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace utility
{

/** Numbers given as text, by peers and on the command line: taken only when the whole text spells
    one out. */
class NumberText
{
public:
    /** The finite number the text spells out in full: an int when it is written as one, else a
        double; nothing when any character is left over (blanks included), or for an infinity or a
        NaN. A leading plus sign is taken. */
    static std::optional<juce::var> parse(const juce::String& text);
};

} // namespace utility
