// The zel console's strip row as the user sees it, rendered to PNGs and probed: the ZEL 8 row with
// its dividers and mix stripes, the ZEL 16 row wider than its window, and a ZEL 8 pair linked.

#include <gtest/gtest.h>

#include "console/ModernWindowContentTestSupport.h"
#include "model/InputChannelModel.h"
#include "model/RoutingModel.h"
#include "support/AssertionFreeTest.h"
#include "support/ComponentSearch.h"
#include "support/Snapshot.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/MixMasterPanel.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

using contenttest::Console;
using contenttest::keysOf;
using UacLib::SimulatedProduct;
using zeltest::pixelArgb;

// Compared for exact equality with a rendered pixel, alpha byte included, so the probes have to
// land on flat colour and not on a blended edge or on text.
constexpr juce::uint32 mainMixStripe = 0xff3bb386u;
constexpr juce::uint32 stripBackground = 0xff262626u;

class MixerSnapshotTest : public zeltest::AssertionFreeTest
{
protected:
    /** The strip's bounds in the content's coordinates. */
    static juce::Rectangle<int> inContent(ModernWindowContent& content, juce::Component& strip)
    {
        // The picture is taken of the content, while a strip's own bounds are relative to its
        // parent. Going through getLocalArea adds the offsets of everything in between, a scrolled
        // viewport included.
        return content.getLocalArea(&strip, strip.getLocalBounds());
    }

    /** The stripe's middle and a spot of background at the foot of the strip, in the picture. */
    static void expectStripeAndBackground(const juce::Image& image, juce::Rectangle<int> strip)
    {
        SCOPED_TRACE(strip.toString());
        // One row below the strip's top edge, halfway across: a strip 100 wide at x 200 is probed
        // at x 250.
        EXPECT_EQ(pixelArgb(image, strip.getCentreX(), strip.getY() + 1), mainMixStripe);
        // Five pixels in from the left and the bottom keeps this probe off the divider line, which
        // can occupy the strip's first column.
        EXPECT_EQ(pixelArgb(image, strip.getX() + 5, strip.getBottom() - 5), stripBackground);
    }
};

TEST_F(MixerSnapshotTest, Zel8RowOfFivePairsWithDividersAndMainMixStripes)
{
    Console console(SimulatedProduct::zel8);
    console.openWindow(&console.fixture.productFactory());
    ASSERT_TRUE(console.settle());
    auto& content = console.content();
    // The size is a precondition: the fixed probe heights of 100 and 300 further down have to fall
    // inside the row.
    ASSERT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 1220, 640));
    // Within one type the second number goes up by two, since each container here takes a pair of
    // channels.
    ASSERT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2", "2/0", "2/2", "2/4"}));

    const auto image = zeltest::writeSnapshot(content, "zel8-mixer-strips");
    // Looked up through the content, so the expected divider follows the look and feel in use,
    // unlike the stripe and background colours, which are fixed above.
    const auto divider = content.findColour(CustomColourIds::dividerColourId).getARGB();

    for (const auto& entry : content.getContainers())
    {
        auto& container = *entry.second;
        const auto bounds = inContent(content, container);
        SCOPED_TRACE(bounds.toString());
        // Each pair is framed by lines down to the foot of the row: its first strip's left edge
        // and the container's own divider at its right edge, drawn over the strips.
        for (int y : {100, 300, bounds.getBottom() - 10})
        {
            EXPECT_EQ(pixelArgb(image, bounds.getX(), y), divider);
            // getRight() is the first column past the container, so the divider's own column is
            // one less: a container at x 0 and 200 wide has its lines at columns 0 and 199.
            EXPECT_EQ(pixelArgb(image, bounds.getRight() - 1, y), divider);
        }

        // Both strips must exist because the row opens unlinked; a pair built as stereo has no
        // first or second strip to probe.
        for (auto* strip : {container.getFirstStrip(), container.getSecondStrip()})
        {
            ASSERT_NE(strip, nullptr);
            expectStripeAndBackground(image, inContent(content, *strip));
        }
    }
}

TEST_F(MixerSnapshotTest, Zel16RowStartsAtItsLeftEdgeWithAScrollBarAndNoDigitalStrips)
{
    Console console(SimulatedProduct::zel16);
    console.openWindow(&console.fixture.productFactory());
    ASSERT_TRUE(console.settle());
    auto& content = console.content();

    // Gathered over the whole row, as one container of a type is enough to prove that the type is
    // shown.
    bool analogue = false, daw = false;
    for (const auto& entry : content.getContainers())
    {
        EXPECT_NE(entry.first.type, VyxTypes::DIGITAL_INPUT);
        analogue |= entry.first.type == VyxTypes::ANALOGUE_INPUT;
        daw |= entry.first.type == VyxTypes::DAW_INPUT;
    }
    EXPECT_TRUE(analogue);
    EXPECT_TRUE(daw);
    EXPECT_FALSE(content.getVisibility(WindowContent::DIGITAL_INPUTS));

    auto& viewport = content.getStripViewport();
    // A row that fitted its window would need no scroll bar, and the thumb probe at the end would
    // then have nothing to look at.
    ASSERT_GT(content.getStripHolder().getWidth(), viewport.getViewWidth());
    auto& scrollBar = viewport.getHorizontalScrollBar();
    ASSERT_TRUE(scrollBar.isVisible());
    EXPECT_EQ(viewport.getViewPositionX(), 0);

    const auto image = zeltest::writeSnapshot(content, "zel16-mixer-strips");
    auto* first = content.getContainers().begin()->second->getFirstStrip();
    ASSERT_NE(first, nullptr);
    // The view was found at position 0 above, so the row's first strip lies in the visible part of
    // the picture.
    expectStripeAndBackground(image, inContent(content, *first));

    // The thumb sits at the bar's start, drawn over its track.
    const auto bar = content.getLocalArea(&scrollBar, scrollBar.getLocalBounds());
    const auto y = bar.getCentreY();
    // Only a difference is asked for, so the test does not pin either colour. It relies on the
    // overflow leaving at least 20 pixels of bare track at the right end.
    EXPECT_NE(pixelArgb(image, bar.getX() + 20, y), pixelArgb(image, bar.getRight() - 20, y));
}

TEST_F(MixerSnapshotTest, Zel8DawPairLinkedByItsButtonShowsOneStereoStrip)
{
    Console console(SimulatedProduct::zel8);
    console.openWindow(&console.fixture.productFactory());
    ASSERT_TRUE(console.settle());
    auto& content = console.content();
    auto* container = content.getContainer(VyxTypes::DAW_INPUT, 0);
    ASSERT_NE(container, nullptr);
    // Taken before the click, to prove at the end that linking neither moves nor resizes the
    // container within the row.
    const auto before = content.getLocalArea(container, container->getLocalBounds());

    auto& link = container->getLinkButton().getButton();
    EXPECT_EQ(link.getButtonText(), "MONO");
    // triggerClick posts the click to the message loop instead of running it here, so the format
    // can't be checked until the loop has run.
    link.triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return container->getViewFormat() == ModernChannelStripContainer::ViewFormat::stereo; }));
    console.fixture.poll();
    // Without this wait the picture could catch the mono strips still sliding out across the
    // stereo strip.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !container->getSlideAnimator().isAnimating(); }));

    EXPECT_EQ(container->getFirstChannel()->getMode(), InputChannelModel::STEREO_LEFT);
    EXPECT_EQ(container->getSecondChannel()->getMode(), InputChannelModel::STEREO_RIGHT);
    EXPECT_EQ(link.getButtonText(), "STEREO");
    auto* stereo = dynamic_cast<StereoChannelComponent*>(container->getStereoStrip());
    ASSERT_NE(stereo, nullptr);
    // The stereo strip takes the width of the two mono strips it replaces, 2 x 100, and starts at
    // the container's own origin.
    EXPECT_EQ(stereo->getBounds(), juce::Rectangle<int>(0, 0, 200, container->getHeight()));
    EXPECT_EQ(content.getLocalArea(container, container->getLocalBounds()), before);

    const auto image = zeltest::writeSnapshot(content, "zel8-linked");
    const auto strip = inContent(content, *stereo);
    expectStripeAndBackground(image, strip);
    // One stripe across both halves: no divider where the two mono strips met.
    for (int x = strip.getX() + 2; x < strip.getRight() - 2; x += 10)
        EXPECT_EQ(pixelArgb(image, x, strip.getY() + 1), mainMixStripe) << x;
}

/** The children of the panel that show, by name, with any two that overlap. */
juce::StringArray overlapsAmongShownChildren(juce::Component& panel)
{
    // Hidden, fully transparent and empty children are left out, because their bounds may lie
    // across others without the user seeing it. Only direct children are compared.
    std::vector<juce::Component*> shown;
    for (auto* child : panel.getChildren())
        if (child->isVisible() && child->getAlpha() > 0.0f && !child->getBounds().isEmpty())
            shown.push_back(child);
    juce::StringArray overlaps;
    // Starting j after i reports a pair once and never compares a child with itself. Children that
    // merely touch do not count: one spanning x 0 to 10 and one starting at x 10 do not intersect.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->getBounds().intersects(shown[j]->getBounds()))
                overlaps.add(shown[i]->getName() + " " + shown[i]->getBounds().toString() + " over " +
                             shown[j]->getName() + " " + shown[j]->getBounds().toString());
    return overlaps;
}

TEST_F(MixerSnapshotTest, EveryExpandedMixHeaderShowingTheLoopBackIconOverlapsNothingAtEveryWidth)
{
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8})
    {
        const auto productName = UacLib::SimulatedProducts::getName(product);
        SCOPED_TRACE(productName);
        Console console(product);
        // The ZEL 8's artist mix, once enabled, is a mix of its own with a solo button.
        console.fixture.mixer().setArtistMixEnable(true);
        // Opened after the artist mix is enabled, so the window builds its panels from a mixer
        // that already has that mix.
        auto& window = console.openWindow(&console.fixture.productFactory());
        ASSERT_TRUE(console.settle());
        auto& content = console.content();
        auto* section = dynamic_cast<MasterSectionComponent*>(content.getMasterSection());
        ASSERT_NE(section, nullptr);
        auto* routing = console.fixture.interface().getLoopbackRoutingModel();
        ASSERT_NE(routing, nullptr);
        const auto outputs = console.fixture.mixer().getOutputChannels();
        const auto panels = section->getMixMasterComponents();
        // The narrowest, the middle and the widest layout, since the header's children are placed
        // anew when the width changes.
        const int widths[] = {content.getMinimumWidth(),
                              (content.getMinimumWidth() + content.getMaximumWidth()) / 2,
                              content.getMaximumWidth()};
        // The solo checks below are conditional, so without this flag the test would pass even if
        // no header ever showed a solo button.
        bool soloSeen = false;

        for (int index = 0; index < panels.size(); ++index)
        {
            auto* panel = dynamic_cast<MixMasterPanel*>(panels[index]);
            ASSERT_NE(panel, nullptr);
            SCOPED_TRACE(panel->getMixName());
            // The viewed mix, as a click on its bar makes it, and the loop-back source, as its icon
            // knows it.
            panel->makeActiveMix();
            // Outputs come as left and right channels per mix, so panel 2 belongs to outputs 4 and
            // 5 and its left side is outputs[4].
            const auto* left = outputs[2 * index];
            // Sources are numbered by pair and channels singly, hence the halving: the left
            // channel with instance 2 selects source 1 of its type.
            routing->setSource({left->getMixType() == VyxTypes::MAIN_MIX_OUTPUT ? VyxTypes::ROUTING_MAIN_MIX
                                                                                : VyxTypes::ROUTING_CUE_MIX,
                                left->getChannelInstance() / 2});
            console.fixture.poll();
            if (!panel->getTransition().isLoopBackShown())
                continue; // not a source the device offers
            auto* icon = panel->getTransition().getComponent(MixMasterTransition::loopBackIcon);
            auto* solo = zeltest::findNamed(*panel, "Master Solo Button");

            for (const int width : widths)
            {
                SCOPED_TRACE(width);
                window.setSize(width, window.getHeight());
                ASSERT_TRUE(console.settle());
                // settle() waits for the window; fades run on the desktop's animator and need
                // their own wait, or the icon's alpha could still be below 1 in the check that
                // follows.
                ASSERT_TRUE(zeltest::runMessageLoopUntil(
                    [] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); }));
                ASSERT_EQ(panel->getViewState(), MixMasterView::expanded);
                ASSERT_TRUE(panel->isShowing());
                ASSERT_TRUE(icon->isVisible() && icon->getAlpha() == 1.0f);

                EXPECT_EQ(overlapsAmongShownChildren(*panel).joinIntoString("; "), "");
                if (solo != nullptr && solo->isVisible())
                {
                    soloSeen = true;
                    EXPECT_LE(icon->getRight(), solo->getX()) << "the icon stands left of the S";
                    // Two vertical ranges share a row when each starts before the other ends: 10
                    // to 30 and 12 to 32 do, 10 to 30 and 30 to 50 do not.
                    EXPECT_TRUE(icon->getY() < solo->getBottom() && solo->getY() < icon->getBottom())
                        << "in its row";
                }
            }
            // Written once per panel after the width loop, so the picture shows the widest layout.
            if (solo != nullptr && solo->isVisible())
                zeltest::writeSnapshot(*panel, "expanded-mix-header-" +
                                                   productName.removeCharacters(" ").toLowerCase() + "-" +
                                                   panel->getMixName().removeCharacters(" +").toLowerCase());
        }
        EXPECT_TRUE(soloSeen) << "a header with a solo button was seen";
    }
}

} // namespace
