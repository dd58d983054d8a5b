#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace Product
{

/** The value forms of the "device" element. Writing: integers as decimal text, flags "1"/"0",
    levels, pans and trims with exactly two decimals. Reading never trusts the file: a value that
    is present but not a finite number (or not a known word) reads as absent-and-invalid, so the
    caller leaves that one setting alone and goes on with the rest. */
class SettingsXml
{
public:
    /** The attribute's state when read. */
    enum class Presence
    {
        missing,
        invalid,
        valid
    };

    template <typename Value> struct Read
    {
        Presence presence = Presence::missing;
        Value value{};

        /** The value, the default when missing, nothing when present but unreadable. */
        std::optional<Value> orDefault(Value defaultValue) const
        {
            if (presence == Presence::valid)
                return value;
            if (presence == Presence::missing)
                return defaultValue;
            return std::nullopt;
        }
        bool isValid() const { return presence == Presence::valid; }
    };

    /** Two decimals, independent of the C locale; -0.00 is written as 0.00. */
    static juce::String formatLevel(double value);
    static void setLevel(juce::XmlElement& element, const juce::Identifier& name, double value);
    static void setFlag(juce::XmlElement& element, const juce::Identifier& name, bool value);

    /** A finite decimal number ("-12.5", "3", "1e2"); hex, "nan", "inf" and trailing junk are invalid. */
    static Read<double> readNumber(const juce::XmlElement& element, const juce::Identifier& name);
    /** A finite number, cut toward zero and held to the range of int. */
    static Read<int> readInteger(const juce::XmlElement& element, const juce::Identifier& name);
    /** The framework's boolean reading ("1", "true", "yes" and so on are true). */
    static Read<bool> readFlag(const juce::XmlElement& element, const juce::Identifier& name);
    /** A number naming an element within [0, count); nothing for a missing or foreign one. */
    static std::optional<int> readIndex(const juce::XmlElement& element, const juce::Identifier& name,
                                        int count);

    /** True when the whole text is a plain decimal number. */
    static bool isDecimalNumber(const juce::String& text);
};

} // namespace Product
