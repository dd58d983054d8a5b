/*
 * Checks how a control finds its CustomLookAndFeel, first through its parents and then through the
 * global default, and how colours and typefaces follow from the style in force. Tests that change
 * the default hold a ScopedDefaultLookAndFeel, which restores the framework's own even when an
 * assertion returns early.
 */
#include <gtest/gtest.h>

#include "LnfTestSupport.h"
#include "ui/controls/HistoryMeter.h"
#include "ui/lookandfeel/ZelFonts.h"

using lnftest::ZelTest;

TEST_F(ZelTest, ApplicationColourIdsKeepTheFirstColourRegistered)
{
    // This id already has a colour, so red is ignored; the unused id further down has none and
    // takes it.
    lnf.setApplicationColourId(CustomColourIds::panelBackgroundColourId, juce::Colours::red);
    EXPECT_EQ(lnf.findColour(CustomColourIds::panelBackgroundColourId).getARGB(), 0xff262626u);

    constexpr int unusedId = 0x2000300;
    ASSERT_FALSE(lnf.isColourSpecified(unusedId));
    lnf.setApplicationColourId(unusedId, juce::Colours::red);
    EXPECT_EQ(lnf.findColour(unusedId), juce::Colours::red);
}

TEST_F(ZelTest, ControlsFindTheCurrentCustomLookAndFeelOrNone)
{
    const lnftest::ScopedDefaultLookAndFeel guard;
    juce::LookAndFeel_V3 classic; // a style that implements none of the interfaces
    juce::Component window;
    HistoryMeter meter;
    window.addAndMakeVisible(meter);

    struct Case
    {
        const char* what;
        juce::LookAndFeel* windowLookAndFeel;
        CustomLookAndFeel* expected;
    };
    const Case cases[] = {
        {"the framework's default", nullptr, nullptr},
        {"the zel style on the window", &lnf, &lnf},
        {"a non-custom style on the window", &classic, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        window.setLookAndFeel(c.windowLookAndFeel);
        EXPECT_EQ(meter.getCustomLookAndFeel(), c.expected);
        EXPECT_EQ(CustomLookAndFeel::of(meter), c.expected);
    }
    // A style set on the window hides the default, so it is cleared for the lookups below to reach
    // the default.
    window.setLookAndFeel(nullptr);

    // Off the desktop no lookAndFeelChanged arrives, yet a default switch is followed...
    CustomLookAndFeel::installAsDefault(&lnf);
    EXPECT_EQ(meter.getCustomLookAndFeel(), &lnf);

    // ... and so is a default that is deleted under it: nothing dangles.
    {
        // When the block ends the default dies with it, and the lookup gives null; lnf, installed
        // before it, does not come back.
        ZelLookAndFeel replacement;
        CustomLookAndFeel::installAsDefault(&replacement);
        EXPECT_EQ(meter.getCustomLookAndFeel(), &replacement);
    }
    EXPECT_EQ(meter.getCustomLookAndFeel(), nullptr);
}

TEST_F(ZelTest, DefaultSwitchResolvesPoppinsNamesToTheEmbeddedFaces)
{
    const lnftest::ScopedDefaultLookAndFeel guard;

    // Resolved once under the framework's default, so the typeface cache holds an entry for it.
    const auto before = ZelFonts::getMedium(15.0f).getTypefacePtr();
    ASSERT_NE(before, nullptr);

    CustomLookAndFeel::installAsDefault(&lnf);
    const auto after = ZelFonts::getMedium(15.0f).getTypefacePtr();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getName(), "Manrope");
    EXPECT_EQ(after->getStyle(), "Medium");
    // Comparing with the face the style itself returns shows that the cache entry made under the
    // framework's default is no longer used.
    EXPECT_EQ(after, lnf.getTypefaceForFont(ZelFonts::getMedium(15.0f)));
    EXPECT_GT(ZelFonts::getMedium(15.0f).getStringWidthFloat("MIC 1"), 0.0f);
}
