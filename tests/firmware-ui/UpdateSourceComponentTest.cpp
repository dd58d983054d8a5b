#include <gtest/gtest.h>

#include <vector>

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
    zeltest::writeSnapshot(*panel, "firmware-chooser-classic");
}

} // namespace
