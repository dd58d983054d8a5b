/*
 * Checks the classic chooser panel in two ways: by the bounds and font of its controls, and by the
 * pixels of a snapshot drawn under the classic style. Both tests publish a release before making
 * the chooser, which asks the index as soon as it exists. The layout is read before the answer
 * comes, the snapshot is taken after it, because the version number has to be on the picture by
 * then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClassicStyleTestSupport.h"
#include "UpdateSourceTestSupport.h"
#include "support/Snapshot.h"
#include "ui/dialogues/UpdateSourceComponent.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

using sourcetest::UpdateSourceTest;

namespace
{

TEST_F(UpdateSourceTest, TheClassicPanelPlacesItsControlsOnThePictureInTheClassicFace)
{
    publish("2.1.0", {200, "image"});
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_CLASSIC);
    auto* panel = dynamic_cast<UpdateSourceComponent*>(chooser->getPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // Children are looked up by name, so unlike the modern panel's test this one fixes neither
    // their order nor their number.
    for (const auto& c : std::vector<Case>{{"Browse Button", {320, 142, 40, 45}},
                                           {"new text editor", {176, 152, 128, 24}},
                                           {"Next Button", {240, 224, 120, 60}},
                                           {"Cancel Button", {40, 224, 120, 60}},
                                           {"Web Update Toggle", {44, 87, 196, 24}},
                                           {"File Update Toggle", {44, 152, 116, 24}},
                                           {"Web Version Number Label", {242, 88, 100, 24}}})
    {
        SCOPED_TRACE(c.name);
        auto* found = sourcetest::child(*chooser, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getBounds(), c.bounds);
    }

    auto* version = sourcetest::child<juce::Label>(*chooser, "Web Version Number Label");
    EXPECT_EQ(version->getFont().getTypefaceName(), ClassicTypefaces::zurichName);
    EXPECT_FLOAT_EQ(version->getFont().getHeight(), 15.0f);

    ASSERT_TRUE(waitForIndex(*chooser));
}

TEST_F(UpdateSourceTest, ClassicChooserSnapshotUnderTheClassicStyle)
{
    // Declared before the chooser, so it is destroyed after it and the style stays in force while
    // the panel is made, drawn and destroyed.
    classicstyletest::ScopedClassicLookAndFeel classic(&style.lookAndFeel);
    publish("2.1.0", {200, "image"});
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_CLASSIC);
    ASSERT_TRUE(waitForIndex(*chooser));
    auto* panel = chooser->getPanel();
    const auto image = zeltest::writeSnapshot(*panel, "firmware-chooser-classic");

    // The picture fills the panel; the newest version is written on it in white.
    EXPECT_NE(zeltest::pixelArgb(image, 200, 20), 0xffffffffu);
    const auto version = sourcetest::child(*chooser, "Web Version Number Label")->getBounds();
    bool whiteText = false;
    // Both loops also stop on the flag. The assignment inside is a plain one, so without that a
    // later pixel of another colour would overwrite a hit. With the bounds from the layout test
    // the scan covers x from 242 to 341 and y from 88 to 111.
    for (int x = version.getX(); x < version.getRight() && !whiteText; ++x)
        for (int y = version.getY(); y < version.getBottom() && !whiteText; ++y)
            whiteText = zeltest::pixelArgb(image, x, y) == 0xffffffffu;
    EXPECT_TRUE(whiteText);
}

} // namespace
