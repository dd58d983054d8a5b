/*
 * Drives single stereo routing rows with clicks and model changes, and checks the view, the
 * reported heights and the bytes that reach the output router. A click travels through the message
 * loop to the row, which may first ask about loudness and then changes the pair's model; the model
 * writes to the device and the row shows the result. The device trace, the list of boxes and each
 * pair's source persist within a test, so repeated steps reset what they are about to check.
 */
#include <gtest/gtest.h>

#include "panels/RoutingViewsTestSupport.h"
#include "ui/console/OutputRoutingComponent.h"
#include "ui/console/StereoRoutingComponent.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernToggleButton.h"

using namespace routingtest;

namespace
{

constexpr int linePair = 2;      // outputs 3 + 4
constexpr int headphonePair = 8; // the first headphone output

class StereoRoutingComponentTest : public RoutingFixture
{
protected:
    /** A row of the pair, laid out as a page lays it out, with the heights it asked for. */
    std::unique_ptr<StereoRoutingComponent> makeRow(int destination, const juce::String& left,
                                                    const juce::String& right)
    {
        // Only the height is kept, not which row sent it. The callback captures the fixture, so a
        // row must not outlive it; the tests hold theirs in locals.
        auto row = std::make_unique<StereoRoutingComponent>(
            [this](StereoRoutingComponent*, float height) { heights.push_back(height); },
            &pairAt(destination), left, right, VyxTypes::GUI_STYLE_ZEL);
        // Read after construction, so a row built on a pair already in dual mono gets 68 instead
        // of 34.
        row->setBounds(0, 0, 550, static_cast<int>(row->getDesiredHeight()));
        return row;
    }

    static ModernToggleButton& toggle(StereoRoutingComponent& row, int selector, Source s)
    {
        return *row.getSelector(selector).getToggle(s);
    }

    // This member hides the function of the same name in routingtest, hence the qualified call.
    static std::vector<Source> lit(StereoRoutingComponent& row, int selector)
    {
        return routingtest::lit(row.getSelector(selector));
    }

    // In order of arrival; building a row already adds its first height.
    std::vector<float> heights;
};

} // namespace

TEST_F(StereoRoutingComponentTest, ChoicesWriteTheRouterBytesOfTheirMode)
{
    auto row = makeRow(linePair, "3", "4");
    auto& model = pairAt(linePair);

    // Stereo: one source on both channels.
    clickNow(toggle(*row, 0, cueB));
    // Each entry is (destination, byte). Stereo gives the two channels consecutive bytes, 52 and
    // 53 for CUE B, while dual mono has one byte per source, 60 for CUE B, used on either side.
    EXPECT_EQ(writes(), (RouterWrites{{2, 52}, {3, 53}}));
    EXPECT_EQ(lit(*row, 0), std::vector<Source>{cueB});

    // The mode button on a source that dual mono has: no question, the same source on each side.
    console.clearTrace();
    clickNow(*row->getModeButton());
    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_EQ(writes(), (RouterWrites{{2, 60}, {3, 60}}));
    EXPECT_EQ(model.getMode(), RoutingModel::DUAL_MONO);

    // Dual mono: each selector changes its own side and keeps the other.
    console.clearTrace();
    clickNow(toggle(*row, 0, cueC));
    // Both destinations are written though only the left one changed: 61 is CUE C, and the right
    // side's 60 is sent again.
    EXPECT_EQ(writes(), (RouterWrites{{2, 61}, {3, 60}}));
    console.clearTrace();
    clickNow(toggle(*row, 1, cueD));
    EXPECT_EQ(writes(), (RouterWrites{{2, 61}, {3, 62}}));
    EXPECT_EQ(lit(*row, 0), std::vector<Source>{cueC});
    EXPECT_EQ(lit(*row, 1), std::vector<Source>{cueD});

    // Back to stereo on the left side's source.
    console.clearTrace();
    clickNow(*row->getModeButton());
    // These are CUE C's stereo bytes; the right side's CUE D is dropped.
    EXPECT_EQ(writes(), (RouterWrites{{2, 54}, {3, 55}}));
    EXPECT_EQ(model.getMode(), RoutingModel::STEREO);
    EXPECT_TRUE(dialogues.boxes.empty());
}

TEST_F(StereoRoutingComponentTest, AReportFromTheModelIsShownAndNeverWrittenBack)
{
    auto row = makeRow(linePair, "3", "4");
    auto& model = pairAt(linePair);
    model.setSource(source(cueA), source(cueD));
    // 59 is CUE A and 62 is CUE D in dual mono. Comparing the whole list shows that the row
    // updated its toggles without sending anything itself.
    EXPECT_EQ(writes(), (RouterWrites{{2, 59}, {3, 62}})) << "only the model's own writes";
    EXPECT_EQ(row->getViewMode(), StereoRoutingComponent::DUAL_MONO_VIEW);
    EXPECT_EQ(lit(*row, 0), std::vector<Source>{cueA});
    EXPECT_EQ(lit(*row, 1), std::vector<Source>{cueD});
    EXPECT_TRUE(dialogues.boxes.empty());
}

TEST_F(StereoRoutingComponentTest, TheWarningRoutesDawThruOnlyOnOk)
{
    // The button is looked up by a function because each pass builds a new row.
    struct Path
    {
        const char* what;
        std::function<juce::Button&(StereoRoutingComponent&)> button;
        RouterWrites written;
        RoutingModel::Mode mode;
    };
    // Main mix has no dual mono: the mode button asks and puts both channels on the playback.
    const std::vector<Path> paths = {
        {"DAW THRU toggle",
         [](StereoRoutingComponent& r) -> juce::Button& { return toggle(r, 0, dawThru); },
         {{2, 2}, {3, 3}},
         RoutingModel::STEREO},
        {"mode button on MAIN MIX",
         [](StereoRoutingComponent& r) -> juce::Button& { return *r.getModeButton(); },
         {{2, 2}, {3, 3}},
         RoutingModel::DUAL_MONO},
    };
    // Only 1 counts as OK; the other three answers must all leave the routing alone.
    for (const auto& path : paths)
        for (const int answer : {1, 0, -1, -2})
        {
            SCOPED_TRACE(juce::String(path.what) + ", answer " + juce::String(answer));
            auto& model = pairAt(linePair);
            // An earlier pass may have left the pair on DAW THRU. The trace is cleared after this
            // call because setSource itself writes to the router.
            model.setSource(source(mainMix));
            auto row = makeRow(linePair, "3", "4");
            console.clearTrace();
            dialogues.boxes.clear();
            dialogues.answers = {answer};

            clickNow(path.button(*row));
            ASSERT_EQ(dialogues.boxes.size(), 1u);
            EXPECT_EQ(dialogues.boxes[0], loudnessBox());
            if (answer == 1)
            {
                // Both paths write the same bytes, so the mode is what tells them apart.
                EXPECT_EQ(writes(), path.written);
                EXPECT_EQ(model.getMode(), path.mode);
                EXPECT_EQ(lit(*row, 0), std::vector<Source>{dawThru});
            }
            else
            {
                EXPECT_TRUE(writes().empty());
                EXPECT_EQ(model.getMode(), RoutingModel::STEREO);
                EXPECT_EQ(lit(*row, 0), std::vector<Source>{mainMix}) << "the old source went dark";
            }
        }
}

TEST_F(StereoRoutingComponentTest, MonoOnARowAlreadyOnDawThruNeverAsks)
{
    // The source is given directly instead of by its place in the routing list, so a line row can
    // also start on a playback index that is not its own.
    struct Case
    {
        int destination;
        VyxTypes::RoutingSource source;
        RouterWrites written;
    };
    // A digital row starts on the playback of its own channel; a line row may be put on any.
    const Case cases[] = {
        {12, {VyxTypes::ROUTING_DIRECT, 0}, {{12, 8}, {13, 9}}},
        {14, {VyxTypes::ROUTING_DIRECT, 2}, {{14, 10}, {15, 11}}},
        {linePair, {VyxTypes::ROUTING_DIRECT, 0}, {{2, 2}, {3, 3}}},
        {linePair, {VyxTypes::ROUTING_DIRECT, 2}, {{2, 2}, {3, 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.destination << " on playback " << c.source.index);
        auto& model = pairAt(c.destination);
        model.setSource(c.source);
        auto row = makeRow(c.destination, "", "");
        // DAW THRU is lit for either playback index: the line pair shows it on 0 as well as on 2.
        ASSERT_EQ(lit(*row, 0), std::vector<Source>{dawThru});
        console.clearTrace();
        dialogues.boxes.clear();

        clickNow(*row->getModeButton());
        EXPECT_TRUE(dialogues.boxes.empty());
        EXPECT_EQ(model.getMode(), RoutingModel::DUAL_MONO);
        // The row ends on its own playback wherever it began: the line pair writes 2 and 3 from
        // index 0 too. Digital rows skip the four headphone destinations, so destination 12 gets
        // 12 - 4 = 8.
        EXPECT_EQ(writes(), c.written);
        EXPECT_EQ(lit(*row, 0), std::vector<Source>{dawThru});
        EXPECT_EQ(lit(*row, 1), std::vector<Source>{dawThru});
    }
}

TEST_F(StereoRoutingComponentTest, AnUnplugDuringTheWarningTakesThePageAndWritesNothing)
{
    for (const bool modeButton : {false, true})
    {
        SCOPED_TRACE(modeButton ? "mode button" : "DAW THRU toggle");
        // MAIN MIX makes both buttons ask: it is not on DAW THRU yet and has no dual mono to
        // switch to.
        pairAt(linePair).setSource(source(mainMix));
        auto page = std::make_unique<OutputRoutingComponent>(
            &system(), std::vector<VyxTypes::OutputChannelType>{VyxTypes::LINE_OUTPUT});
        page->setBounds(0, 0, 600, 400);
        // This reference dies with the page during the click, so nothing after clickNow may use
        // it.
        auto& row = *page->getRow(1);
        ASSERT_EQ(row.getModel(), &pairAt(linePair));
        console.clearTrace();
        dialogues.boxes.clear();
        // The answer is OK, so the absence of writes comes from the page being gone and not from a
        // refusal.
        dialogues.answers = {1};
        // Runs while the box is open, so the answer arrives for a row that no longer exists.
        dialogues.whileOpen = [&]
        {
            page.reset();
        };

        clickNow(modeButton ? static_cast<juce::Button&>(*row.getModeButton())
                            : static_cast<juce::Button&>(toggle(row, 0, dawThru)));
        EXPECT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(page, nullptr);
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(StereoRoutingComponentTest, LabelsTitlesAndHiddenSourcesFollowTheView)
{
    auto row = makeRow(0, "1", "2");
    auto& left = row->getSelector(0);
    auto& right = row->getSelector(1);
    auto& button = *row->getModeButton();

    EXPECT_EQ(row->getViewMode(), StereoRoutingComponent::STEREO_VIEW);
    EXPECT_EQ(left.getLabel(), "1 + 2");
    EXPECT_EQ(button.getButtonText(), "STEREO");
    EXPECT_EQ(button.getTitle(), "1 + 2 stereo");
    EXPECT_EQ(toggle(*row, 0, mainMix).getTitle(), "Outputs 1 + 2 routing to MAIN MIX");
    EXPECT_EQ(row->getDesiredHeight(), 34.0f);

    // Equal sources still mean dual mono: the mode follows from passing two of them, not from
    // their being different.
    pairAt(0).setSource(source(cueA), source(cueA));
    EXPECT_EQ(row->getViewMode(), StereoRoutingComponent::DUAL_MONO_VIEW);
    EXPECT_EQ(left.getLabel(), "1");
    EXPECT_EQ(right.getLabel(), "2");
    EXPECT_EQ(button.getButtonText(), "MONO");
    EXPECT_EQ(button.getTitle(), "1 + 2 dual mono");
    EXPECT_EQ(toggle(*row, 0, cueA).getTitle(), "Output 1 routing to CUE A");
    EXPECT_EQ(toggle(*row, 1, cueA).getTitle(), "Output 2 routing to CUE A");
    EXPECT_EQ(row->getDesiredHeight(), 68.0f);
    // MAIN MIX and ALT SPK have no dual mono, so both sides hide them, from assistive technology
    // as well.
    for (int side : {0, 1})
        for (auto s : {mainMix, altSpeakers})
        {
            EXPECT_FALSE(toggle(*row, side, s).isVisible());
            EXPECT_FALSE(toggle(*row, side, s).isAccessible());
        }

    pairAt(0).setSource(source(cueA));
    EXPECT_EQ(left.getLabel(), "1 + 2");
    EXPECT_TRUE(toggle(*row, 0, mainMix).isVisible());
    EXPECT_FALSE(toggle(*row, 1, cueA).isAccessible()) << "the right selector has no room in stereo view";
    // One height from building the row, then one for each change of view.
    EXPECT_EQ(heights, (std::vector<float>{34.0f, 68.0f, 34.0f}));
}

TEST_F(StereoRoutingComponentTest, HeadphoneRowsShowTheIconAndNeverOfferDawThru)
{
    auto row = makeRow(headphonePair, "", "");
    // Without a mode button, the view of a headphone row is changed through the model here.
    EXPECT_EQ(row->getModeButton(), nullptr);
    ASSERT_NE(row->getIcon(), nullptr);
    EXPECT_TRUE(row->getIcon()->isVisible());
    EXPECT_EQ(row->getIcon()->getDrawableBounds().isEmpty(), false);

    // Repeated after each change of view, because switching views shows and hides toggles and must
    // not bring DAW THRU back. Being invisible is not enough: it must also be out of reach of the
    // keyboard and assistive technology.
    const auto dawThruOffered = [&](const char* step)
    {
        SCOPED_TRACE(step);
        for (int side : {0, 1})
        {
            auto& daw = toggle(*row, side, dawThru);
            EXPECT_FALSE(daw.isVisible()) << "side " << side;
            EXPECT_FALSE(daw.isAccessible()) << "side " << side;
            EXPECT_FALSE(daw.getWantsKeyboardFocus()) << "side " << side;
            EXPECT_FALSE(daw.isToggleable()) << "side " << side;
            EXPECT_FALSE(row->getSelector(side).getIdLabel().isVisible()) << "side " << side;
        }
    };
    dawThruOffered("stereo");
    pairAt(headphonePair).setSource(source(cueA), source(cueB));
    dawThruOffered("dual mono");
    EXPECT_EQ(row->getViewMode(), StereoRoutingComponent::DUAL_MONO_VIEW);
    pairAt(headphonePair).setSource(source(mainMix));
    dawThruOffered("back to stereo");
    // MAIN MIX does come back in stereo, so DAW THRU stays hidden while other toggles are
    // restored.
    EXPECT_TRUE(toggle(*row, 0, mainMix).isVisible());
}

TEST_F(StereoRoutingComponentTest, LayoutStacksTheSelectorsInRowsOf34)
{
    auto row = makeRow(linePair, "3", "4");
    // A control of 20 in a row of 34 leaves 7 above and below. The second selector sits one row
    // lower, at 34 + 7 = 41.
    EXPECT_EQ(row->getModeButton()->getBounds(), juce::Rectangle<int>(5, 7, 70, 20));
    EXPECT_EQ(row->getSelector(0).getBounds(), juce::Rectangle<int>(80, 7, 470, 20));
    // The row is only 34 high in stereo, so the right selector lies below its edge and gets no
    // height.
    EXPECT_EQ(row->getSelector(1).getBounds(), juce::Rectangle<int>(80, 41, 470, 0));
    // Measured from the row's left edge: 550 - 130 = 420, which the seven toggles share at 60
    // each.
    EXPECT_EQ(row->getRouteButtonsXoffset(), 130);
    EXPECT_EQ(row->getRouteButtonWidth(), 60);

    // The pair stays in stereo and only the size changes, so the layout has to follow the height
    // it is given, not the mode.
    row->setSize(550, 68);
    EXPECT_EQ(row->getSelector(1).getBounds(), juce::Rectangle<int>(80, 41, 470, 20));

    auto headphones = makeRow(headphonePair, "", "");
    ASSERT_NE(headphones->getIcon(), nullptr);
    // The icon has to fit a square of 22 centred in the space left of the selectors: 29 + 22 + 29
    // = 80 across and 6 + 22 + 6 = 34 down. Half a pixel of slack on each side allows for
    // rounding.
    const auto iconArea = headphones->getIcon()->getBoundsInParent().toFloat();
    EXPECT_TRUE(juce::Rectangle<float>(29.0f, 6.0f, 22.0f, 22.0f).expanded(0.5f).contains(iconArea))
        << iconArea.toString();
}
