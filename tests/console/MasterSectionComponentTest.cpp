// The master column on a real interface with plain recording panels: one panel per output pair,
// the active panel's height and the others' share, switching the console's mix, and the delayed
// rebuild (coalesced, and harmless when the section is gone first).

#include <gtest/gtest.h>

#include "console/MasterSectionTestSupport.h"
#include "console/ModernWindowContentTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MouseEvents.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "usb_device/platform/SimulatedProducts.h"

namespace
{

using mastertest::panelOf;
using mastertest::settleFlex;
using mastertest::TestMasterFactory;
using UacLib::SimulatedProduct;

// A ZEL 16 whose mixer units have the given number of outputs, the rest being unchanged. The edit
// is made on a copy of the definition.
UacLib::SimulatedDeviceDefinition zel16WithMixOutputs(uint8_t outputs)
{
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16);
    for (auto& entity : definition.entities)
        if (entity.kind == UacLib::SimulatedEntityKind::mixerUnit)
            entity.channels = outputs;
    return definition;
}

/** A console's surroundings, the recording factory and a master section built on them alone. */
struct Column
{
    explicit Column(const UacLib::SimulatedDeviceDefinition& definition)
        : fixture(definition), factory(&fixture.interface())
    {
    }
    explicit Column(SimulatedProduct product) : fixture(product), factory(&fixture.interface()) {}
    // Panels count themselves out of the factory's alivePanels through a reference as they die, so
    // the section has to go while the factory still exists.
    ~Column() { section.reset(); }

    // Builds a section without window content and replaces the previous one. References to the old
    // section or its panels are then dangling, and the factory's list of requested panels goes on
    // growing over repeated builds.
    MasterSectionComponent& build(bool stripe = false, bool custom = false)
    {
        factory.withStripe = stripe;
        factory.withCustomComponent = custom;
        auto built = factory.buildModernMasterSection(nullptr);
        // The cast is sound because TestMasterFactory makes a MasterSectionComponent. The new
        // section is complete before reset deletes the old one, so for a moment both are alive.
        section.reset(static_cast<MasterSectionComponent*>(built.release()));
        return *section;
    }

    // Bounds in section coordinates, top panel first. build must have run, and the flex items must
    // have settled if final heights matter.
    std::vector<juce::Rectangle<int>> panelBounds() const
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (auto* panel : section->getMixMasterComponents())
            bounds.push_back(panel->getBounds());
        return bounds;
    }

    // The factory takes a pointer to the fixture's interface, so the fixture must be declared, and
    // thus built, before it.
    zeltest::ConsoleFixture fixture;
    TestMasterFactory factory;
    std::unique_ptr<MasterSectionComponent> section;
};

class MasterSectionComponentTest : public zeltest::AssertionFreeTest
{
};

TEST_F(MasterSectionComponentTest, OnePanelPerOutputPairNamedInOrderTheFirstExpanded)
{
    struct Case
    {
        const char* name;
        UacLib::SimulatedDeviceDefinition definition;
        int panels;
    };
    // Panels are whole pairs: 6 outputs give 3, and 7 also give 3, since the last output has no
    // partner.
    const Case cases[] = {{"ZEL 16", UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16), 5},
                          {"outputs 0 to 5", zel16WithMixOutputs(6), 3},
                          {"an odd last output", zel16WithMixOutputs(7), 3}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Column column(c.definition);
        auto& section = column.build();
        const auto outputs = column.fixture.mixer().getOutputChannels();
        auto* monitor = column.fixture.mixer().getMonitorController();

        const auto panels = section.getMixMasterComponents();
        ASSERT_EQ(panels.size(), c.panels);
        // As many requests as panels shows that the factory was asked once for each and nothing
        // was built and thrown away.
        ASSERT_EQ(column.factory.panels.size(), static_cast<size_t>(c.panels));
        for (int i = 0; i < c.panels; ++i)
        {
            EXPECT_EQ(panels[i]->getName(), "MixMasterComponent " + juce::String(i));
            EXPECT_EQ(panels[i]->getParentComponent(), &section);
            // Panel i takes outputs 2i and 2i + 1, so panel 2 must have been asked for with
            // outputs 4 and 5.
            const auto& request = column.factory.panels[static_cast<size_t>(i)];
            EXPECT_EQ(request.left, outputs[2 * i]);
            EXPECT_EQ(request.right, outputs[2 * i + 1]);
            EXPECT_EQ(request.monitor, monitor);
            EXPECT_EQ(panelOf(section, i).state, i == 0 ? MixMasterView::expanded : MixMasterView::collapsed);
        }
        EXPECT_EQ(section.getActiveMixMaster(), 0);
        EXPECT_EQ(section.getName(), "MasterSectionComponent");
        // The width is that of a 218 px panel with 1 px on either side.
        EXPECT_EQ(section.getBounds(), juce::Rectangle<int>(0, 0, 220, 653));
        EXPECT_EQ(section.getTitle(), "Master Section");
        EXPECT_TRUE(section.isFocusContainer());
    }
}

TEST_F(MasterSectionComponentTest, PanelsTakeTheirHeightsBelowTheStripeAndAboveTheBottomComponent)
{
    Column column(SimulatedProduct::zel16);

    // No stripe: the column of 253 + 4 x 100 fills the 653 px exactly, 1 px in from either side.
    auto& plain = column.build();
    // Heights are animated, so bounds read before the flex items come to rest could be in-between
    // values.
    ASSERT_TRUE(settleFlex(plain));
    EXPECT_EQ(column.panelBounds(), (std::vector<juce::Rectangle<int>>{{1, 0, 218, 253},
                                                                       {1, 253, 218, 100},
                                                                       {1, 353, 218, 100},
                                                                       {1, 453, 218, 100},
                                                                       {1, 553, 218, 100}}));

    // The stripe's 80 px overlap the panels; they start just below its line.
    auto& striped = column.build(true);
    ASSERT_TRUE(settleFlex(striped));
    const int stripe = striped.getColourStripe().getStripeWidth();
    ASSERT_GT(stripe, 0);
    EXPECT_EQ(striped.getColourStripe().getBounds(), juce::Rectangle<int>(1, 0, 218, 80));
    EXPECT_EQ(column.panelBounds().front(), juce::Rectangle<int>(1, stripe + 1, 218, 253));

    // A bottom component takes 180 px; the collapsed panels shrink to share what is left.
    auto& shared = column.build(true, true);
    ASSERT_TRUE(settleFlex(shared));
    auto* custom = shared.getCustomComponent();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->getName(), "CustomComponent");
    // The foot of the column starts at 653 - 180 = 473, and the panels have to end there.
    EXPECT_EQ(custom->getBounds(), juce::Rectangle<int>(1, 653 - 180, 218, 180));
    const auto bounds = column.panelBounds();
    EXPECT_EQ(bounds.front().getHeight(), 253);
    for (size_t i = 1; i < bounds.size(); ++i)
    {
        EXPECT_EQ(bounds[i].getY(), bounds[i - 1].getBottom());
        // Were the stripe 3 px wide, 653 - 180 - 3 - 1 - 253 = 216 px would be left, or 54 for
        // each of the four collapsed panels. One pixel either way allows for rounding, while the
        // edge checks around this one rule out gaps and overlaps.
        EXPECT_NEAR(bounds[i].getHeight(), (653 - 180 - stripe - 1 - 253) / 4, 1);
    }
    EXPECT_EQ(bounds.back().getBottom(), custom->getY());

    // The section's height follows the window; the bottom component stays at the foot.
    shared.setSize(220, 900);
    // Read without settling again: the bottom component has to be in place, at y 720, as soon as
    // setSize returns.
    EXPECT_EQ(custom->getBounds(), juce::Rectangle<int>(1, 900 - 180, 218, 180));
}

TEST_F(MasterSectionComponentTest, AddingAnotherBottomComponentReplacesTheFirst)
{
    Column column(SimulatedProduct::zel16);
    auto& section = column.build(false, true);
    // A SafePointer turns null when its component is deleted, which shows that the first one is
    // destroyed and not merely detached.
    juce::Component::SafePointer<juce::Component> first(section.getCustomComponent());
    ASSERT_NE(first.getComponent(), nullptr);

    section.addCustomComponent(std::make_unique<juce::Component>());
    EXPECT_EQ(first.getComponent(), nullptr);
    // JUCE returns -1 for a component that is not a child, so any index from 0 up means the
    // replacement was attached.
    EXPECT_EQ(section.getIndexOfChildComponent(section.getCustomComponent()) >= 0, true);
}

// A primary click travels from the panel's view request through the section to the window content,
// and from there to the containers and their strips. Each stage is checked for mix 2.
TEST_F(MasterSectionComponentTest, ClickOnACollapsedPanelSwitchesTheColumnStripeAndEveryStrip)
{
    contenttest::Console console(SimulatedProduct::zel16);
    TestMasterFactory factory(&console.fixture.interface());
    factory.withStripe = true;
    console.bare =
        std::make_unique<ModernWindowContent>(&console.fixture.interface(), &factory, nullptr, nullptr);
    auto& content = *console.bare;
    content.initialise();
    content.setSize(1400, 653);
    auto& section = *dynamic_cast<MasterSectionComponent*>(content.getMasterSection());
    ASSERT_TRUE(settleFlex(section));

    // A secondary click selects nothing.
    auto& cueB = panelOf(section, 2);
    // The panel ignores clicks that count as a popup menu request, so the active mix stays 0.
    cueB.mouseDown(zeltest::mouseEventOn(cueB, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(section.getActiveMixMaster(), 0);

    cueB.mouseDown(zeltest::mouseEventOn(cueB, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(section.getActiveMixMaster(), 2);
    EXPECT_EQ(content.getMixMasterView(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panelOf(section, i).state, i == 2 ? MixMasterView::expanded : MixMasterView::collapsed)
            << i;
    ASSERT_TRUE(settleFlex(section));
    // Under the stripe the collapsed panels give up the few pixels the column lacks.
    EXPECT_EQ(cueB.getHeight(), 253);
    // The column wants 253 + 4 * 100 = 653 px, but the stripe's line takes some from the top. The
    // expanded panel keeps its 253, so the collapsed ones fall a little under 100.
    EXPECT_LE(panelOf(section, 0).getHeight(), 100);
    EXPECT_GT(panelOf(section, 0).getHeight(), 90);

    auto& stripe = section.getColourStripe();
    // Mix colour ids run on from mix1ColourId, so the panel at index 2 uses that id plus 2.
    EXPECT_EQ(stripe.getTargetColour(), content.findColour(CustomColourIds::mix1ColourId + 2));

    // Without containers the loop below would pass without checking a thing.
    ASSERT_FALSE(content.getContainers().empty());
    for (const auto& entry : content.getContainers())
    {
        EXPECT_EQ(entry.second->getMixView(), 2);
        // Strips that are not recording test strips are passed over. For the others the last view
        // they were told counts, whatever came before.
        for (auto* strip : {entry.second->getFirstStrip(), entry.second->getSecondStrip()})
            if (auto* test = teststrips::asTestStrip(strip))
            {
                ASSERT_FALSE(test->mixViews.empty());
                EXPECT_EQ(test->mixViews.back(), 2);
            }
    }

    // An expanded panel asks for nothing.
    cueB.mouseDown(zeltest::mouseEventOn(cueB));
    // Two states are on record, one from setting up the section and one from the click that
    // expanded it; a third would mean that this click was acted on.
    EXPECT_EQ(cueB.states.size(), 2u);
    // The content's panels refer to the local factory, which is destroyed before the console
    // because it was declared later. The content therefore has to be released here, while the
    // factory is alive.
    console.bare.reset();
}

TEST_F(MasterSectionComponentTest, AMixChosenBeforeTheStripsExistIsTheOneTheyAreBuiltFor)
{
    // The section activates its first panel while the content is still being built: no
    // containers exist then, and the view chosen before initialise must reach the strips.
    contenttest::Console console(SimulatedProduct::zel16);
    TestMasterFactory factory(&console.fixture.interface());
    console.bare =
        std::make_unique<ModernWindowContent>(&console.fixture.interface(), &factory, nullptr, nullptr);
    auto& content = *console.bare;
    // The section is there as soon as the content is constructed, before initialise creates the
    // containers.
    auto& section = *dynamic_cast<MasterSectionComponent*>(content.getMasterSection());
    EXPECT_EQ(content.getMixMasterView(), 0);
    EXPECT_TRUE(content.getContainers().empty());

    section.setActiveMixMaster(1);
    EXPECT_EQ(content.getMixMasterView(), 1);
    content.initialise();
    ASSERT_FALSE(content.getContainers().empty());
    for (const auto& entry : content.getContainers())
        EXPECT_EQ(entry.second->getMixView(), 1);
    // The recorded requests show that the strips were asked for with mix 1 from the start, not
    // built for mix 0 and switched over afterwards.
    for (const auto& request : factory.requests)
        EXPECT_EQ(request.mixView, 1);
    // Released while the local factory, to which the panels hold a reference, still exists.
    console.bare.reset();
}

TEST_F(MasterSectionComponentTest, RequestsWithinTheDelayGiveOneRebuildThatActivatesTheMainMix)
{
    Column column(SimulatedProduct::zel16);
    auto& section = column.build();
    // Moves away from the main mix first, so that finding index 0 active later is the work of the
    // rebuild.
    section.setActiveMixMaster(3);
    juce::Component::SafePointer<juce::Component> asker(&panelOf(section, 1));

    // Two panels ask, one of them twice.
    panelOf(section, 1).askForRebuild();
    panelOf(section, 4).askForRebuild();
    panelOf(section, 1).askForRebuild();
    EXPECT_TRUE(section.isRebuildPending());
    // Started after the requests and with 60 ms more than the rebuild delay, so once it fires the
    // rebuild has had its turn.
    mastertest::PastRebuildDelayMarker past;
    ASSERT_TRUE(past.wait());

    EXPECT_FALSE(section.isRebuildPending());
    // Five panels from the first build and five from one rebuild make 10; a rebuild for each of
    // the three requests would have made 20.
    EXPECT_EQ(column.factory.panels.size(), 10u);
    EXPECT_EQ(column.factory.alivePanels, 5);
    // The panel that asked is replaced too, so a panel must not count on surviving its own
    // request.
    EXPECT_EQ(asker.getComponent(), nullptr);
    EXPECT_EQ(section.getActiveMixMaster(), 0);
    const auto panels = section.getMixMasterComponents();
    ASSERT_EQ(panels.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(panels[i]->getName(), "MixMasterComponent " + juce::String(i));
        EXPECT_TRUE(panels[i]->isVisible());
        EXPECT_EQ(panelOf(section, i).state, i == 0 ? MixMasterView::expanded : MixMasterView::collapsed);
    }
    // With neither stripe nor bottom component the children are just the five panels, so no old
    // one was left attached.
    EXPECT_EQ(section.getNumChildComponents(), 5);

    // The new panels answer as the old ones did.
    ASSERT_TRUE(settleFlex(section));
    EXPECT_EQ(column.panelBounds().front(), juce::Rectangle<int>(1, 0, 218, 253));
    // The click works only if the rebuild has also given the new panels their view request
    // handlers.
    panelOf(section, 2).mouseDown(zeltest::mouseEventOn(panelOf(section, 2)));
    EXPECT_EQ(section.getActiveMixMaster(), 2);
}

TEST_F(MasterSectionComponentTest, DestroyedWithinTheDelayTheRebuildNeverRuns)
{
    Column column(SimulatedProduct::zel16);
    auto& section = column.build();
    panelOf(section, 0).askForRebuild();
    // Destroys the section between the request and its due time, and the five panels with it.
    column.section.reset();
    EXPECT_EQ(column.factory.alivePanels, 0);

    mastertest::PastRebuildDelayMarker past;
    ASSERT_TRUE(past.wait());
    // Still the five requests of the first build: a rebuild that ran after all would have asked
    // the factory for more.
    EXPECT_EQ(column.factory.panels.size(), 5u);
    EXPECT_EQ(column.factory.alivePanels, 0);
}

TEST_F(MasterSectionComponentTest, ASectionGoneWithItsRebuildDueLeavesNothingQueued)
{
    // The test ends at once: a delayed call still queued for the section shows as a leak.
    Column column(SimulatedProduct::zel16);
    // The column is destroyed at the end of this body with the rebuild still pending, and the
    // message loop is not run again here.
    panelOf(column.build(), 0).askForRebuild();
}

} // namespace
