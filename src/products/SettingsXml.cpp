/*
 * Converts settings between typed values and the text of XML attributes. Numeric reads all pass
 * through readNumber, which has isDecimalNumber check the syntax before converting. readInteger
 * and readIndex build on that result but differ on awkward values: the first cuts and clamps, the
 * second refuses. Nothing is kept between calls.
 */
#include "products/SettingsXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Product
{

juce::String SettingsXml::formatLevel(double value)
{
    // A NaN would pass through the clamp and has no defined rounding, so non-finite values are
    // written as 0.00.
    if (!std::isfinite(value))
        value = 0.0;
    // Whole hundredths let the sign and digits come from integers: -0.004 rounds to 0 and loses
    // its sign. The clamp bounds the product at 1e17, which fits a 64-bit integer.
    const auto hundredths = std::llround(std::clamp(value, -1.0e15, 1.0e15) * 100.0);
    const auto magnitude = hundredths < 0 ? -hundredths : hundredths;
    juce::String text;
    if (hundredths < 0)
        text << "-";
    // The padding keeps the place value: 305 splits into 3 and 5 and must read 3.05, not 3.5.
    text << juce::String(magnitude / 100) << "." << juce::String(magnitude % 100).paddedLeft('0', 2);
    return text;
}

void SettingsXml::setLevel(juce::XmlElement& element, const juce::Identifier& name, double value)
{
    element.setAttribute(name, formatLevel(value));
}

void SettingsXml::setFlag(juce::XmlElement& element, const juce::Identifier& name, bool value)
{
    element.setAttribute(name, value ? "1" : "0");
}

bool SettingsXml::isDecimalNumber(const juce::String& text)
{
    auto p = text.getCharPointer();
    auto skipSpace = [&p]
    {
        while (!p.isEmpty() && p.isWhitespace())
            ++p;
    };
    auto digits = [&p]
    {
        int count = 0;
        while (!p.isEmpty() && p.isDigit())
        {
            ++p;
            ++count;
        }
        return count;
    };

    skipSpace();
    if (*p == '+' || *p == '-')
        ++p;
    auto mantissaDigits = digits();
    if (*p == '.')
    {
        ++p;
        // Digits on both sides count together, so "5." and ".5" pass while a lone "." fails.
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (digits() == 0)
            return false;
    }
    skipSpace();
    return p.isEmpty();
}

SettingsXml::Read<double> SettingsXml::readNumber(const juce::XmlElement& element,
                                                  const juce::Identifier& name)
{
    Read<double> read;
    if (!element.hasAttribute(name.toString()))
        return read;

    read.presence = Presence::invalid;
    const auto text = element.getStringAttribute(name).trim();
    if (!isDecimalNumber(text))
        return read;

    // Read without the framework's parser, which overflows on long exponents, and without the C
    // library's, which follows the locale's decimal point.
    auto digits = text.toStdString();
    // from_chars accepts a leading minus but not a plus, so a plus is stepped over. front() needs
    // a non-empty string, which the syntax check has ensured.
    const auto* first = digits.data() + (digits.front() == '+' ? 1 : 0);
    const auto* last = digits.data() + digits.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Well-formed text can still exceed a double: "1e999" ends here and stays invalid.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return read;

    read.presence = Presence::valid;
    read.value = value;
    return read;
}

SettingsXml::Read<int> SettingsXml::readInteger(const juce::XmlElement& element, const juce::Identifier& name)
{
    const auto number = readNumber(element, name);
    Read<int> read;
    read.presence = number.presence;
    if (number.isValid())
    {
        const auto cut = std::trunc(number.value);
        // The bounds are compared as doubles because casting an out-of-range double to int is
        // undefined. 3e9 becomes the largest int, and -2.7 becomes -2.
        read.value =
            cut <= static_cast<double>(std::numeric_limits<int>::min())   ? std::numeric_limits<int>::min()
            : cut >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(cut);
    }
    return read;
}

SettingsXml::Read<bool> SettingsXml::readFlag(const juce::XmlElement& element, const juce::Identifier& name)
{
    Read<bool> read;
    if (!element.hasAttribute(name.toString()))
        return read;
    read.presence = Presence::valid;
    read.value = element.getBoolAttribute(name);
    return read;
}

std::optional<int> SettingsXml::readIndex(const juce::XmlElement& element, const juce::Identifier& name,
                                          int count)
{
    const auto number = readNumber(element, name);
    // With a count of 4, "3" and "3.0" give 3, while "3.5", "-1" and "4" give nothing. A count of
    // zero refuses everything.
    if (!number.isValid() || number.value != std::trunc(number.value) || number.value < 0.0 ||
        number.value >= static_cast<double>(count))
        return std::nullopt;
    return static_cast<int>(number.value);
}

} // namespace Product
