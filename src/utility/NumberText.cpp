/*
 * Tries the text as an int, then as a double, and accepts a result only when parsing stops exactly
 * at the end.
 */
#include "utility/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace utility
{

std::optional<juce::var> NumberText::parse(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();
    // The parsers below take a minus sign but no plus sign.
    if (last - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+')
        ++first;

    // A whole number beyond the range of int fails here and becomes a double, as "3000000000"
    // does.
    int whole = 0;
    if (const auto [end, error] = std::from_chars(first, last, whole); error == std::errc() && end == last)
        return juce::var(whole);

    double number = 0.0;
    if (const auto [end, error] = std::from_chars(first, last, number);
        error == std::errc() && end == last && std::isfinite(number))
        return juce::var(number);
    return std::nullopt;
}

} // namespace utility
