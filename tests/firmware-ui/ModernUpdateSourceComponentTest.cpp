/*
 * Checks the modern chooser panel from three sides: the position and order of its children, what
 * it tells a screen reader, and how bright its parts are when drawn. A test first sets up the
 * server's answer with goOffline or publish, because making the chooser already starts the
 * question to the index. What is read before waitForIndex is the checking state; what is read
 * after it is the outcome. Pixel checks compare areas of a snapshot taken once the index has
 * answered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UpdateSourceTestSupport.h"
#include "support/Snapshot.h"
#include "ui/dialogues/ModernUpdateSourceComponent.h"

using sourcetest::UpdateSourceTest;

namespace
{

/** The brightest channel value inside the area, as text or a lit dot shows. */
int brightest(const juce::Image& image, juce::Rectangle<int> area)
{
    // Starting at 0 means an empty area yields 0. The right and bottom edges are exclusive, as in
    // juce::Rectangle.
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // The largest single channel counts, not a mean, so a coloured dot is not rated darker
            // than a grey one: a pixel of (10, 200, 30) gives 200.
            best = juce::jmax(best, static_cast<int>(c.getRed()), static_cast<int>(c.getGreen()),
                              static_cast<int>(c.getBlue()));
        }
    return best;
}

TEST_F(UpdateSourceTest, TheModernPanelIsLaidOutAsDrawnInItsOrderOfChildren)
{
    goOffline();
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_MODERN);
    auto* panel = dynamic_cast<ModernUpdateSourceComponent*>(chooser->getPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // The rows are in child index order, which in JUCE is also the drawing order from back to
    // front. Row i is compared with child i, so a child added or moved in the panel needs its row
    // at the same place here.
    const std::vector<Case> children{
        {"Heading Label", {30, 20, 340, 16}},      {"Web Update Label", {60, 65, 180, 60}},
        {"Browse Button", {310, 132, 40, 45}},     {"File Update Label", {60, 125, 110, 60}},
        {"new text editor", {166, 140, 128, 30}},  {"Cancel Button", {30, 230, 120, 50}},
        {"Next Button", {250, 230, 120, 50}},      {"Web Update Toggle", {30, 80, 30, 30}},
        {"File Update Toggle", {30, 140, 30, 30}}, {"Web Version Number Label", {240, 65, 130, 60}},
    };
    // This has to stop the test on a mismatch, since the loop runs over the panel's children and
    // uses the same index into the table.
    ASSERT_EQ(panel->getNumChildComponents(), static_cast<int>(children.size()));
    for (int i = 0; i < panel->getNumChildComponents(); ++i)
    {
        SCOPED_TRACE(children[static_cast<size_t>(i)].name);
        EXPECT_EQ(panel->getChildComponent(i)->getName(), children[static_cast<size_t>(i)].name);
        EXPECT_EQ(panel->getChildComponent(i)->getBounds(), children[static_cast<size_t>(i)].bounds);
    }
    // The layout does not depend on the answer; waiting lets it arrive before the chooser is
    // destroyed at the end of the test.
    ASSERT_TRUE(waitForIndex(*chooser));
}

TEST_F(UpdateSourceTest, TheModernPanelTellsScreenReadersWhatEachChoiceIsAndTheVersionOnOffer)
{
    publish("2.1.0", {200, "image"});
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
    auto* panel = chooser->getPanel();
    auto* web = sourcetest::webChoice(*chooser);
    auto* file = sourcetest::fileChoice(*chooser);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(file, nullptr);

    EXPECT_EQ(panel->getTitle(), "UPDATE FIRMWARE");
    EXPECT_EQ(web->getTitle(), "From the Quorvel website:");
    // The description joins the caption and the current version text. It is read before the index
    // has answered, so it ends with the checking text; after the wait the same property ends with
    // 2.1.0.
    EXPECT_EQ(web->getDescription(),
              juce::String("From the Quorvel website: ") + UpdateSourceChoice::checkingText());
    EXPECT_EQ(file->getTitle(), "From file:");
    EXPECT_EQ(file->getDescription(), "From file:");
    EXPECT_EQ(web->getButtonText(), "") << "the label beside it names the choice";

    ASSERT_TRUE(waitForIndex(*chooser));
    EXPECT_EQ(web->getDescription(), "From the Quorvel website: 2.1.0");

    struct Case
    {
        const char* name;
        bool accessible;
    };
    // The three labels marked false carry text that the titles and descriptions of the two toggles
    // already give, so a screen reader does not meet it again as separate items.
    for (const auto& c : std::vector<Case>{{"Heading Label", true},
                                           {"Web Update Label", false},
                                           {"File Update Label", false},
                                           {"Web Version Number Label", false},
                                           {"Browse Button", true},
                                           {"new text editor", true},
                                           {"Cancel Button", true},
                                           {"Next Button", true}})
    {
        SCOPED_TRACE(c.name);
        auto* found = sourcetest::child(*chooser, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->isAccessible(), c.accessible);
    }
}

TEST_F(UpdateSourceTest, OfflineTheModernPanelGreysTheWebChoice)
{
    goOffline();
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
    ASSERT_TRUE(waitForIndex(*chooser));
    const auto image = zeltest::writeSnapshot(*chooser->getPanel(), "firmware-chooser-offline");

    const auto webToggle = sourcetest::webChoice(*chooser)->getBounds();
    const auto fileToggle = sourcetest::fileChoice(*chooser)->getBounds();
    // Offline the file choice is the one taken, so its toggle holds the lit dot and must have the
    // brighter peak.
    EXPECT_LT(brightest(image, webToggle), brightest(image, fileToggle)) << "only the file choice is lit";

    const auto webText = sourcetest::child(*chooser, "Web Update Label")->getBounds();
    const auto fileText = sourcetest::child(*chooser, "File Update Label")->getBounds();
    // The product is formed before the integer division: with a file caption peaking at 255 the
    // limit is 765 / 4 = 191, so the web caption may reach 190 at most. The next check sets the
    // lower end at 41.
    EXPECT_LT(brightest(image, webText), brightest(image, fileText) * 3 / 4) << "the web caption is greyed";
    EXPECT_GT(brightest(image, webText), 40) << "greyed, not gone";
}

TEST_F(UpdateSourceTest, OnlineTheModernPanelOffersTheVersion)
{
    publish("2.1.0", {200, "image"});
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
    ASSERT_TRUE(waitForIndex(*chooser));
    const auto image = zeltest::writeSnapshot(*chooser->getPanel(), "firmware-chooser-online");

    const auto version = sourcetest::child(*chooser, "Web Version Number Label")->getBounds();
    EXPECT_GT(brightest(image, version), 200) << "the version shows in white";
    // The reverse of the offline case: with a release on offer the web choice is taken and its
    // toggle is the brighter one.
    EXPECT_GT(brightest(image, sourcetest::webChoice(*chooser)->getBounds()),
              brightest(image, sourcetest::fileChoice(*chooser)->getBounds()));
}

} // namespace
