// The mixer windows as the products build them: the master column's panels and heights, a click
// on a cue mix switching every strip, the ZEL 8's artist mix rebuilding the column, and pictures
// of the ZEL 16 and ZEL 8 consoles probed where the user looks.

#include <gtest/gtest.h>

#include "console/MasterSectionTestSupport.h"
#include "console/MixMasterTestSupport.h"
#include "console/ModernWindowContentTestSupport.h"
#include "lnf/LnfTestSupport.h"
#include "model/InputChannelModel.h"
#include "support/AssertionFreeTest.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/console/ChannelBaseComponent.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/MixMasterComponent.h"
#include "ui/console/MonitorSectionComponent.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/console/TalkbackChannelComponent.h"
#include "ui/console/Zel16MonitorControls.h"
#include "ui/console/ZelMixMasterComponent.h"
#include "ui/console/zelMonitorControls.h"
#include "usb_device/platform/SimulatedProducts.h"

namespace
{

using contenttest::Console;
using UacLib::SimulatedProduct;
using zeltest::pixelArgb;

// Compared with snapshot pixels for exact equality, so a stripe that is still fading would fail
// the probe.
constexpr juce::uint32 mainMixStripe = 0xff3bb386u;
constexpr juce::uint32 cueBStripe = 0xff068fd3u;
// Works as a toggle: in the artist mix test the first call enables the mix and the second disables
// it.
constexpr int enableArtistMixCommand = 0x2004A;

/** The per-channel controls of every strip in the row, with the channel each stands for. */
std::vector<ChannelBaseComponent*> channelControlsOf(ModernWindowContent& content)
{
    // The result can be longer than the row of strips, because a stereo strip adds two entries,
    // left then right.
    std::vector<ChannelBaseComponent*> controls;
    for (const auto& entry : content.getContainers())
        for (auto* strip :
             {entry.second->getFirstStrip(), entry.second->getSecondStrip(), entry.second->getStereoStrip()})
        {
            // A container offers three slots, and those that are empty or hidden are passed over.
            if (strip == nullptr || !strip->isVisible())
                continue;
            if (auto* mono = dynamic_cast<MonoChannelComponent*>(strip))
                controls.push_back(&mono->getControls());
            else if (auto* stereo = dynamic_cast<StereoChannelComponent*>(strip))
                controls.insert(controls.end(), {&stereo->getLeftControls(), &stereo->getRightControls()});
            else if (auto* talkback = dynamic_cast<TalkbackChannelComponent*>(strip))
                controls.push_back(&talkback->getControls());
        }
    return controls;
}

/** The visible strips of the row. */
std::vector<juce::Component*> stripsOf(ModernWindowContent& content)
{
    // Uses the same visibility filter as channelControlsOf but keeps one entry per strip, stereo
    // or not, since pictures are probed per strip.
    std::vector<juce::Component*> strips;
    for (const auto& entry : content.getContainers())
        for (auto* strip :
             {entry.second->getFirstStrip(), entry.second->getSecondStrip(), entry.second->getStereoStrip()})
            if (strip != nullptr && strip->isVisible())
                strips.push_back(strip);
    return strips;
}

/** Every colour stripe under the component, strips' and column's alike. */
void collectStripes(juce::Component& parent, std::vector<ChannelIndicatorColour*>& stripes)
{
    // Walks the tree depth first and appends to the vector without clearing it, so the caller
    // passes an empty one.
    for (auto* child : parent.getChildren())
    {
        if (auto* stripe = dynamic_cast<ChannelIndicatorColour*>(child))
            stripes.push_back(stripe);
        collectStripes(*child, stripes);
    }
}

/** No strip stripe is fading and the master column is at rest: what a picture should show. */
bool settledForPicture(ModernWindowContent& content)
{
    // The stripes are gathered once as raw pointers and read again on each pass of the wait, so
    // nothing may delete strips or the column meanwhile.
    std::vector<ChannelIndicatorColour*> stripes;
    collectStripes(content, stripes);
    return zeltest::runMessageLoopUntil(
        [&]
        {
            // One fading stripe is enough to keep waiting; the column is looked at only after all
            // stripes are still.
            for (auto* stripe : stripes)
                if (stripe->isFading())
                    return false;
            return Console::masterColumnAtRest(content);
        });
}

// Counts containers, not channels: a container with two strips adds one.
int countOfType(ModernWindowContent& content, VyxTypes::ChannelType type)
{
    int count = 0;
    for (const auto& entry : content.getContainers())
        count += entry.first.type == type ? 1 : 0;
    return count;
}

// Shares the steps for opening a product's window and checking its column. A test that needs no
// window builds the content directly instead.
class MixerAcceptanceTest : public zeltest::AssertionFreeTest
{
protected:
    /** The product's own console window, painted once and fitted. */
    ModernWindowContent& openProductWindow(Console& console)
    {
        console.openWindow(&console.fixture.productFactory());
        // EXPECT is used because ASSERT contains a plain return, which does not compile in a
        // function that returns a value.
        EXPECT_TRUE(console.settle());
        auto& content = console.content();
        // The panels' heights are animated, so they can be measured only after the flex layout has
        // settled.
        EXPECT_TRUE(mastertest::settleFlex(sectionOf(content)));
        return content;
    }

    // Only for contents whose master section really is a MasterSectionComponent, as the result of
    // the cast is used directly.
    static MasterSectionComponent& sectionOf(ModernWindowContent& content)
    {
        return *dynamic_cast<MasterSectionComponent*>(content.getMasterSection());
    }

    /** The panels ask for 253 px expanded and 100 collapsed; in a window lower than the column's
        653 px the collapsed ones give up what is missing, the expanded one keeps its height. */
    static void expectHeights(MasterSectionComponent& section, int active)
    {
        const auto panels = section.getMixMasterComponents();
        const auto& items = section.getFlexBox().flexBox.items;
        // Panels and flex items are matched by index below, so their counts must agree first.
        ASSERT_EQ(items.size(), panels.size());
        int total = 0;
        for (int i = 0; i < panels.size(); ++i)
        {
            EXPECT_EQ(panels[i]->getRequestedHeight(), i == active ? 253 : 100) << i;
            // The flex item holds the height that was asked for, while the panel's own height is
            // what the layout granted; only the second may shrink.
            EXPECT_EQ(items[i].height, static_cast<float>(panels[i]->getRequestedHeight())) << i;
            if (i == active)
                EXPECT_EQ(panels[i]->getHeight(), 253);
            else
                EXPECT_LE(panels[i]->getHeight(), 100);
            total += panels[i]->getHeight();
        }
        // The full column is 253 + 4 * 100 = 653 px. In a section of 600 px the four collapsed
        // panels share 347, or 86.75 each, so one pixel per panel is allowed for rounding.
        EXPECT_NEAR(total, juce::jmin(653, section.getHeight()), panels.size());
    }

    // Turns a component's area into content coordinates, which are also the pixel coordinates of a
    // snapshot of the content.
    static juce::Rectangle<int> inContent(ModernWindowContent& content, juce::Component& c)
    {
        return content.getLocalArea(&c, c.getLocalBounds());
    }
};

// Follows one window through three mixes: main at the start, Cue B by a direct mouse event and Cue
// A by a click through the window. After each switch the column and the strips must agree on the
// mix.
TEST_F(MixerAcceptanceTest, Zel16ColumnHasFivePanelsAndACueBClickSwitchesEveryStrip)
{
    Console console(SimulatedProduct::zel16);
    auto& content = openProductWindow(console);
    auto& section = sectionOf(content);
    // Fetched once and used to the end of the test, as switching mixes keeps the same panel
    // objects.
    const auto panels = section.getMixMasterComponents();
    ASSERT_EQ(panels.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(panels[i]->getName(), "MixMasterComponent " + juce::String(i));
        EXPECT_EQ(panels[i]->getWidth(), 218);
    }
    expectHeights(section, 0);

    // First run: four analogue and five DAW containers, the row at its start with a scroll bar.
    EXPECT_EQ(countOfType(content, VyxTypes::ANALOGUE_INPUT), 4);
    EXPECT_EQ(countOfType(content, VyxTypes::DAW_INPUT), 5);
    EXPECT_EQ(countOfType(content, VyxTypes::DIGITAL_INPUT), 0);
    auto& viewport = content.getStripViewport();
    EXPECT_EQ(viewport.getViewPositionX(), 0);
    EXPECT_TRUE(viewport.getHorizontalScrollBar().isVisible());
    auto* monitor = dynamic_cast<MonitorSectionComponent*>(content.getMonitorSection());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(section.getWidth(), 220);
    // The column ends exactly where the monitor section begins, and that section reaches the
    // window's right edge.
    EXPECT_EQ(inContent(content, section).getRight(), inContent(content, *monitor).getX());
    EXPECT_EQ(inContent(content, *monitor).getRight(), content.getWidth());

    const auto controls = channelControlsOf(content);
    // Without this the loop below would pass on an empty row.
    ASSERT_FALSE(controls.empty());
    for (auto* c : controls)
        EXPECT_EQ(c->getCurrentNode(), c->getModel()->getMixerNode(0));

    ASSERT_TRUE(settledForPicture(content));
    auto image = zeltest::writeSnapshot(content, "zel16-mixer");
    for (auto* strip : stripsOf(content))
    {
        const auto bounds = inContent(content, *strip);
        // The row is wider than its viewport, so strips that begin in the last 10 px or beyond are
        // not probed. The others are read at their centre, one pixel below the top edge, where the
        // stripe is.
        if (bounds.getX() < viewport.getWidth() - 10)
            EXPECT_EQ(pixelArgb(image, bounds.getCentreX(), bounds.getY() + 1), mainMixStripe)
                << bounds.toString();
    }

    // Cue B, collapsed, is clicked: it expands once the flex animation is over, the main mix
    // collapses, and every strip shows mix 2.
    auto& cueB = *panels[2];
    // The event is handed straight to the panel, so no hit testing takes part; the click on Cue A
    // further down covers that path.
    cueB.mouseDown(zeltest::mouseEventOn(cueB, juce::ModifierKeys::leftButtonModifier));
    // The active index changes at once, while the heights follow only when the animation has
    // ended.
    EXPECT_EQ(section.getActiveMixMaster(), 2);
    ASSERT_TRUE(mastertest::settleFlex(section));
    expectHeights(section, 2);
    for (const auto& entry : content.getContainers())
        EXPECT_EQ(entry.second->getMixView(), 2);
    // The controls are collected afresh, so the check covers the strips visible now.
    for (auto* c : channelControlsOf(content))
        EXPECT_EQ(c->getCurrentNode(), c->getModel()->getMixerNode(2));

    ASSERT_TRUE(settledForPicture(content));
    image = zeltest::writeSnapshot(content, "zel16-mixer-cueB");
    for (auto* strip : stripsOf(content))
    {
        const auto bounds = inContent(content, *strip);
        if (bounds.getX() < viewport.getWidth() - 10)
            EXPECT_EQ(pixelArgb(image, bounds.getCentreX(), bounds.getY() + 1), cueBStripe)
                << bounds.toString();
    }

    // A click on Cue A's name, as a user makes it in the window, shows mix 1; the name is not
    // opened for editing by it.
    auto* cueAName = mmtest::childNamed<juce::Label>(*panels[1], "MIX MASTER");
    ASSERT_NE(cueAName, nullptr);
    ASSERT_EQ(cueAName->getText(), "CUE A");
    // This click passes through the window's peer and lands on the label, so it also shows that
    // the label hands the press on to its panel.
    zeltest::clickThroughPeer(*console.window,
                              console.window->getLocalPoint(cueAName, juce::Point<int>(30, 12)));
    EXPECT_EQ(section.getActiveMixMaster(), 1);
    EXPECT_FALSE(cueAName->isBeingEdited());
    ASSERT_TRUE(mastertest::settleFlex(section));
    for (const auto& entry : content.getContainers())
        EXPECT_EQ(entry.second->getMixView(), 1);

    // At the column's own height nothing has to give.
    content.setSize(content.getWidth(), MasterSectionComponent::sectionHeight);
    // With the full height available the collapsed panels must have exactly 100 px, where
    // expectHeights only sets an upper limit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panels[i]->getHeight(), i == 1 ? 253 : 100) << i;
}

TEST_F(MixerAcceptanceTest, Zel8ColumnHoldsItsPanelsAboveTheMonitorSection)
{
    Console console(SimulatedProduct::zel8);
    auto& content = openProductWindow(console);
    auto& section = sectionOf(content);
    // The content has no monitor section beside the column here; it is found below as the
    // section's custom component.
    EXPECT_EQ(content.getMonitorSection(), nullptr);

    const auto panels = section.getMixMasterComponents();
    ASSERT_EQ(panels.size(), 2);
    // The main mix uses the linkable height, unlike the artist mix, which expands to
    // expandedHeight in the next test.
    EXPECT_EQ(panels[0]->getHeight(), ZelMixMasterComponent::linkableExpandedHeight);
    EXPECT_EQ(panels[1]->getHeight(), ZelMixMasterComponent::collapsedHeight);

    auto* monitor = dynamic_cast<MonitorSectionComponent*>(section.getCustomComponent());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->getComponentID(), "ChannelView-master");
    // The block fills the bottom 180 px and leaves one pixel free on the left.
    EXPECT_EQ(monitor->getBounds(), juce::Rectangle<int>(1, section.getHeight() - 180, 218, 180));
    EXPECT_LE(panels[1]->getBottom(), monitor->getY());

    ASSERT_TRUE(settledForPicture(content));
    const auto image = zeltest::writeSnapshot(content, "zel8-mixer");
    const auto column = inContent(content, section);
    const auto stripe = inContent(content, section.getColourStripe());
    EXPECT_EQ(stripe.getY(), 0);
    EXPECT_EQ(stripe.getHeight(), 80);
    EXPECT_EQ(pixelArgb(image, stripe.getCentreX(), 1), mainMixStripe);
    const auto block = inContent(content, *monitor);
    EXPECT_EQ(block.getBottom(), column.getBottom());
    // A pixel just inside the block's corner supplies the background colour, and the 20 px inset
    // keeps the edges out of the search.
    EXPECT_TRUE(lnftest::hasInk(image, block.reduced(20),
                                juce::Colour(pixelArgb(image, block.getX() + 2, block.getY() + 2))));
}

// Toggles the artist mix on and off again. The mixer changes at once but the column is rebuilt
// after a delay, so the test watches the pending flag and the lifetime of the panels.
TEST_F(MixerAcceptanceTest, Zel8ArtistMixRebuildsTheColumnOnceAndTheMainMixIsActiveAgain)
{
    Console console(SimulatedProduct::zel8);
    auto& content = openProductWindow(console);
    auto& section = sectionOf(content);
    // Commands are delivered through the first target, so invokeDirectly reaches the content only
    // after this.
    console.fixture.commands().setFirstCommandTarget(&content);

    // An inactive artist mix ignores clicks.
    auto* artist = section.getMixMasterComponents()[1];
    artist->mouseDown(zeltest::mouseEventOn(*artist, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(section.getActiveMixMaster(), 0);

    // A SafePointer turns null when its component is deleted, which lets the test see that the old
    // panels are gone.
    juce::Array<juce::Component::SafePointer<juce::Component>> old;
    for (auto* panel : section.getMixMasterComponents())
        old.add(panel);
    // With false the command runs before the call returns, so the mixer state and the pending flag
    // can be checked immediately.
    ASSERT_TRUE(console.fixture.commands().invokeDirectly(enableArtistMixCommand, false));
    EXPECT_TRUE(console.fixture.mixer().isArtistMixEnabled());
    EXPECT_TRUE(section.isRebuildPending());
    // Created while the rebuild is still pending; waiting on it later gives a second rebuild time
    // to show itself.
    mastertest::PastRebuildDelayMarker past;
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !section.isRebuildPending(); }));

    for (auto& panel : old)
        EXPECT_EQ(panel.getComponent(), nullptr);
    juce::Array<juce::Component::SafePointer<juce::Component>> rebuilt;
    for (auto* panel : section.getMixMasterComponents())
        rebuilt.add(panel);
    ASSERT_TRUE(past.wait());
    // No second rebuild replaced them.
    ASSERT_EQ(rebuilt.size(), 2);
    // Still non-null after the wait, so these are the very panels that the first rebuild made.
    for (auto& panel : rebuilt)
        EXPECT_NE(panel.getComponent(), nullptr);
    EXPECT_EQ(section.getActiveMixMaster(), 0);
    EXPECT_EQ(content.getMixMasterView(), 0);

    // The artist mix is now selectable and asks for its full height.
    artist = section.getMixMasterComponents()[1];
    // The panel was fetched again before this press, because the rebuild deleted the one that
    // artist pointed to.
    artist->mouseDown(zeltest::mouseEventOn(*artist, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(section.getActiveMixMaster(), 1);
    ASSERT_TRUE(mastertest::settleFlex(section));
    EXPECT_EQ(artist->getHeight(), ZelMixMasterComponent::expandedHeight);
    EXPECT_EQ(section.getMixMasterComponents()[0]->getHeight(), ZelMixMasterComponent::collapsedHeight);
    for (auto* c : channelControlsOf(content))
        EXPECT_EQ(c->getCurrentNode(), c->getModel()->getMixerNode(1));

    // Switching it off again rebuilds once more and brings the main mix back.
    ASSERT_TRUE(console.fixture.commands().invokeDirectly(enableArtistMixCommand, false));
    // The artist mix was active when it was switched off, so the index must drop from 1 to 0.
    // Panel pointers taken before this point are no longer valid.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !section.isRebuildPending(); }));
    EXPECT_EQ(section.getActiveMixMaster(), 0);
    EXPECT_EQ(content.getMixMasterView(), 0);
    for (auto* c : channelControlsOf(content))
        EXPECT_EQ(c->getCurrentNode(), c->getModel()->getMixerNode(0));
}

TEST_F(MixerAcceptanceTest, Zel8WindowClosedWithinTheRebuildDelayRunsClean)
{
    Console console(SimulatedProduct::zel8);
    auto& content = openProductWindow(console);
    console.fixture.commands().setFirstCommandTarget(&content);
    ASSERT_TRUE(console.fixture.commands().invokeDirectly(enableArtistMixCommand, false));
    ASSERT_TRUE(sectionOf(content).isRebuildPending());

    // The content is destroyed with the window, so it must stop being the command target first.
    console.fixture.commands().setFirstCommandTarget(nullptr);
    // Closes the window while the rebuild is still pending, which is the case under test.
    console.window.reset();
    mastertest::PastRebuildDelayMarker past;
    // Runs on past the delay, so a rebuild that still fired would do so inside this test.
    EXPECT_TRUE(past.wait());
}

TEST_F(MixerAcceptanceTest, EachProductBuildsItsOwnColumnPanelsAndMonitorSection)
{
    struct Case
    {
        SimulatedProduct product;
        bool stripe;
        bool zelPanels;
        // Tells whether the content holds the monitor section itself; monitorInColumn means that
        // the master section holds it. The ZEL 4 has neither.
        bool monitorBeside;
        bool monitorInColumn;
    };
    const Case cases[] = {{SimulatedProduct::zel16, false, false, true, false},
                          {SimulatedProduct::zel4, true, false, false, false},
                          {SimulatedProduct::zel8, true, true, false, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(UacLib::SimulatedProducts::getName(c.product).toStdString());
        Console console(c.product);
        auto& factory = console.fixture.productFactory();
        // Builds the content without a window, as only the choice of parts is checked and nothing
        // is laid out or painted; the console keeps ownership.
        console.bare =
            std::make_unique<ModernWindowContent>(&console.fixture.interface(), &factory, nullptr, nullptr);
        auto& content = *console.bare;
        auto* section = dynamic_cast<MasterSectionComponent*>(content.getMasterSection());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->getColourStripe().isVisible(), c.stripe);

        const auto panels = section->getMixMasterComponents();
        ASSERT_FALSE(panels.isEmpty());
        for (auto* panel : panels)
        {
            // The two checks together require each panel to be of exactly one kind, so neither
            // class may pass for the other.
            EXPECT_EQ(dynamic_cast<ZelMixMasterComponent*>(panel) != nullptr, c.zelPanels);
            EXPECT_EQ(dynamic_cast<MixMasterComponent*>(panel) != nullptr, !c.zelPanels);
        }

        auto* beside = dynamic_cast<MonitorSectionComponent*>(content.getMonitorSection());
        EXPECT_EQ(beside != nullptr, c.monitorBeside);
        // The controls inside can be checked only where the section exists; its absence has been
        // checked just before.
        if (beside != nullptr)
            EXPECT_NE(dynamic_cast<Zel16MonitorControls*>(beside->getMonitorControls()), nullptr);
        auto* inColumn = dynamic_cast<MonitorSectionComponent*>(section->getCustomComponent());
        EXPECT_EQ(inColumn != nullptr, c.monitorInColumn);
        if (inColumn != nullptr)
            EXPECT_NE(dynamic_cast<zelMonitorControls*>(inColumn->getMonitorControls()), nullptr);
        // The monitor section is asked for once, by the content; the ZEL 8's lives in the column.
        EXPECT_EQ(factory.buildModernMonitorSection(&content) != nullptr, c.monitorBeside);
    }
}

} // namespace
