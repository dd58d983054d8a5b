/*
 * Checks how settings values travel between numbers and XML attribute text. The writing side is a
 * table from value to text. On the reading side a text is put on a new juce::XmlElement and read
 * back by attribute name, giving a value together with a Presence, so that missing, invalid and
 * valid stay three separate outcomes. Integers and indexes take the same number syntax but part
 * ways out of range: an integer is clamped, an index is refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include "products/SettingsXml.h"

using Product::SettingsXml;

TEST(SettingsXml, LevelsAreWrittenWithTwoDecimalsWhateverTheValue)
{
    // Two rows guard the rounding. -0.125 is exact in binary, so it is a true tie and must go away
    // from zero to -0.13, where rounding to even would give -0.12. -0.004 rounds to zero and must
    // lose its minus sign.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {-128.0, "-128.00"},
        {0.5, "0.50"},
        {1.0 / 3.0, "0.33"},
        {2.0 / 3.0, "0.67"},
        {-0.004, "0.00"},
        {-6.25, "-6.25"},
        {6.0, "6.00"},
        {0.0, "0.00"},
        {-15.0, "-15.00"},
        {-0.125, "-0.13"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsXml::formatLevel(c.value), c.text) << c.value;
}

TEST(SettingsXml, OnlyFiniteDecimalNumbersAreRead)
{
    // Hexadecimal, nan and inf are forms that strtod accepts, so the reader has to refuse them
    // itself. The tiny exponent is invalid too, although its value would round to zero.
    const struct
    {
        const char* text;
        SettingsXml::Presence presence;
        double value;
    } cases[] = {
        {"-12.5", SettingsXml::Presence::valid, -12.5},
        {" 3 ", SettingsXml::Presence::valid, 3.0},
        {"1e2", SettingsXml::Presence::valid, 100.0},
        {".5", SettingsXml::Presence::valid, 0.5},
        {"+7.", SettingsXml::Presence::valid, 7.0},
        {"", SettingsXml::Presence::invalid, 0.0},
        {"abc", SettingsXml::Presence::invalid, 0.0},
        {"12abc", SettingsXml::Presence::invalid, 0.0},
        {"0x10", SettingsXml::Presence::invalid, 0.0},
        {"nan", SettingsXml::Presence::invalid, 0.0},
        {"inf", SettingsXml::Presence::invalid, 0.0},
        {"-infinity", SettingsXml::Presence::invalid, 0.0},
        {"1e999", SettingsXml::Presence::invalid, 0.0},
        {"1e2222222222222222222222", SettingsXml::Presence::invalid, 0.0},
        {"1e-2222222222222222222222", SettingsXml::Presence::invalid, 0.0},
        {"1e", SettingsXml::Presence::invalid, 0.0},
        {".", SettingsXml::Presence::invalid, 0.0},
        {"1 2", SettingsXml::Presence::invalid, 0.0},
    };
    for (const auto& c : cases)
    {
        juce::XmlElement element("e");
        element.setAttribute("v", c.text);
        const auto read = SettingsXml::readNumber(element, "v");
        EXPECT_EQ(read.presence, c.presence) << "'" << c.text << "'";
        // The 0.0 in the invalid rows is a filler and is not compared.
        if (read.isValid())
            EXPECT_DOUBLE_EQ(read.value, c.value) << c.text;
    }

    juce::XmlElement empty("e");
    EXPECT_EQ(SettingsXml::readNumber(empty, "v").presence, SettingsXml::Presence::missing);
    EXPECT_EQ(SettingsXml::readNumber(empty, "v").orDefault(-15.0), -15.0)
        << "a missing value takes the default";
    juce::XmlElement junk("e");
    junk.setAttribute("v", "junk");
    EXPECT_FALSE(SettingsXml::readNumber(junk, "v").orDefault(-15.0)) << "an unreadable one is left alone";
}

TEST(SettingsXml, IntegersAreCutTowardZeroAndHeldToTheRangeOfInt)
{
    // Cutting turns -12.9 into -12, where rounding down would give -13.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"3200", 3200},
        {"-12.9", -12},
        {"99999999999999999999", std::numeric_limits<int>::max()},
        {"-1e300", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
    {
        juce::XmlElement element("e");
        element.setAttribute("v", c.text);
        const auto read = SettingsXml::readInteger(element, "v");
        ASSERT_TRUE(read.isValid()) << c.text;
        EXPECT_EQ(read.value, c.value) << c.text;
    }
}

TEST(SettingsXml, AnIndexMustNameAnElementOfTheCount)
{
    // With a count of 34 the last index is 33. 2.5 is refused, not cut to 2, and 4294967296 is
    // 2^32, which would pass as index 0 if it were narrowed to 32 bits first.
    const struct
    {
        const char* text;
        bool found;
        int index;
    } cases[] = {
        {"0", true, 0},    {"33", true, 33}, {"34", false, 0}, {"-1", false, 0},         {"2.5", false, 0},
        {"1e1", true, 10}, {"x", false, 0},  {"", false, 0},   {"4294967296", false, 0},
    };
    for (const auto& c : cases)
    {
        juce::XmlElement element("input");
        element.setAttribute("channel", c.text);
        const auto index = SettingsXml::readIndex(element, "channel", 34);
        EXPECT_EQ(index.has_value(), c.found) << c.text;
        if (index)
            EXPECT_EQ(*index, c.index);
    }
    juce::XmlElement missing("input");
    EXPECT_FALSE(SettingsXml::readIndex(missing, "channel", 34));
}
