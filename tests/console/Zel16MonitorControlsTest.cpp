/*
 * Drives the ZEL 16 monitor panel with mouse clicks, device changes and menu results, and checks
 * the buttons, the recorded writes and the function key assignments. A click goes through the
 * window to a button and on through the model to the simulated device; a device change comes back
 * through a poll and must cause no write. Some tests build the key menu and hand in its result
 * directly, while others open it as a modal window that has to be closed again. The last test
 * answers a menu whose panel has already gone.
 */
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "../model/MixerModelTestSupport.h"
#include "model/MonitorControllerModel.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/UnitWrites.h"
#include "ui/console/Zel16MonitorControls.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "widgets/WidgetTestSupport.h"

namespace
{

using Mode = VyxTypes::FunctionKeyMode;
using zeltest::hostWriteCount;
using zeltest::UnitWrite;
using zeltest::unitWrites;
constexpr std::uint8_t zel16MonitorUnit = MonitorControllerModel::unitId;
// Key assignments are written here: the index is the key, counted from 0, and the value is the
// mode it gets.
constexpr std::uint8_t functionKeySelector = 16;

/** A menu item as the user sees it. */
struct MenuLine
{
    int id;
    std::string text;
    bool ticked;
    // Lets EXPECT_EQ compare whole menus line by line, so order, ids, texts and ticks all have to
    // match.
    bool operator==(const MenuLine& o) const
    {
        return std::tie(id, text, ticked) == std::tie(o.id, o.text, o.ticked);
    }
};

std::ostream& operator<<(std::ostream& os, const MenuLine& l)
{
    return os << "{" << l.id << ", " << l.text << (l.ticked ? ", ticked}" : "}");
}

std::vector<MenuLine> linesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        // A disabled item is reported here, since MenuLine has no field for that state.
        EXPECT_TRUE(item.isEnabled) << item.text;
        lines.push_back({item.itemID, item.text.toStdString(), item.isTicked});
    }
    return lines;
}

int openModalComponents()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

juce::Component::SafePointer<juce::Component> openMenuWindow()
{
    // Index 0 is the topmost modal component. The safe pointer turns null when the window is
    // deleted, which is what waitUntilClosed looks for; it is also null when no menu is open.
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

/** Waits until the menu's window is deleted: its result callbacks have run by then. */
bool waitUntilClosed(juce::Component::SafePointer<juce::Component> window)
{
    return zeltest::runMessageLoopUntil([&window] { return window == nullptr; });
}

bool dismissMenus()
{
    // The window is noted before the dismissal, because afterwards it may no longer be listed as
    // modal. With no menu open the pointer is null and the wait ends at once, so the destructors
    // can call this in either case.
    auto window = openMenuWindow();
    juce::PopupMenu::dismissAllActiveMenus();
    return waitUntilClosed(window);
}

/** The monitor section's column behind the panel, as the panel sits in it. */
class MonitorColumn : public widgettest::TestWindow
{
public:
    MonitorColumn() : TestWindow(200, 506) {}
    // A flat fill in one known colour, so that anything else in a snapshot counts as something the
    // panel drew.
    void paint(juce::Graphics& g) override { g.fillAll(background()); }
    juce::Colour background() const
    {
        return CustomLookAndFeel::findOwnColour(*this, CustomColourIds::monitorBackgroundColourId);
    }
};

class Zel16MonitorControlsTest : public zeltest::AssertionFreeTest
{
protected:
    Zel16MonitorControlsTest()
    {
        panel = std::make_unique<Zel16MonitorControls>(&monitor);
        panel->setBounds(column.getLocalBounds());
        column.addAndMakeVisible(*panel);
        column.show();
        fixture.clearTrace();
    }

    ~Zel16MonitorControlsTest() override
    {
        // The menu is closed while the panel still exists. Then the column lets go of the panel,
        // which it doesn't own, before the panel is deleted.
        dismissMenus();
        column.removeAllChildren();
        panel.reset();
    }

    void click(juce::Component& button, juce::ModifierKeys mods = {})
    {
        column.click(column.centreOf(button), mods);
    }

    void secondaryClick(juce::Component& button)
    {
        const auto at = column.centreOf(button);
        column.moveTo(at);
        // A press with the right button is followed by an event with no buttons, which is the
        // release. The move before it brings the pointer onto the button first.
        column.mouse(at, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        column.mouse(at, {});
    }

    zeltest::ConsoleFixture fixture{UacLib::SimulatedProduct::zel16};
    MonitorControllerModel& monitor = *fixture.mixer().getMonitorController();
    MonitorColumn column;
    std::unique_ptr<Zel16MonitorControls> panel;
};

TEST_F(Zel16MonitorControlsTest, ClicksWriteTheirControlAndDeviceChangesOnlyLightTheButton)
{
    struct Case
    {
        const char* name;
        IlluminatedButton& (Zel16MonitorControls::*button)();
        int selector;
        std::vector<std::uint8_t> hardwareValue;
    };
    const Case cases[] = {
        {"TB", &Zel16MonitorControls::getTalkbackButton, 7, {1}},
        {"MON", &Zel16MonitorControls::getMonoButton, 0, {1}},
        {"ALT", &Zel16MonitorControls::getAltButton, 12, {2}}, // any output but the main one lights it
        {"DIM", &Zel16MonitorControls::getDimButton, 5, {1}},
        {"CUT", &Zel16MonitorControls::getCutButton, 4, {1}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& button = ((*panel).*c.button)();
        EXPECT_EQ(button.getButtonText(), c.name);

        fixture.clearTrace();
        click(button);
        EXPECT_TRUE(button.getToggleState());
        click(button);
        EXPECT_FALSE(button.getToggleState());
        // Each write is selector, index, value. For DIM the two clicks give {5, 0, 1} and {5, 0,
        // 0}.
        EXPECT_EQ(unitWrites(fixture.trace(), zel16MonitorUnit),
                  (std::vector<UnitWrite>{{c.selector, 0, 1}, {c.selector, 0, 0}}));

        fixture.clearTrace();
        fixture.engine().changeOnHardware(zel16MonitorUnit, static_cast<std::uint8_t>(c.selector), 0,
                                          c.hardwareValue);
        fixture.poll();
        EXPECT_TRUE(button.getToggleState());
        EXPECT_EQ(hostWriteCount(fixture.trace()), 0) << "a device change is never written back";

        fixture.engine().changeOnHardware(zel16MonitorUnit, static_cast<std::uint8_t>(c.selector), 0, {0});
        fixture.poll();
        EXPECT_FALSE(button.getToggleState());
        EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
    }

    // Ctrl is the command key: a Ctrl-click is a plain click, not a menu click.
    fixture.clearTrace();
    click(panel->getMonoButton(), juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(openModalComponents(), 0);
    EXPECT_TRUE(panel->getMonoButton().getToggleState());
    EXPECT_EQ(unitWrites(fixture.trace(), zel16MonitorUnit), (std::vector<UnitWrite>{{0, 0, 1}}));
}

TEST_F(Zel16MonitorControlsTest, ASecondaryClickOpensTheKeyMenuOnlyWhereTheModeIsAssignableAndNeverToggles)
{
    // CUT serves below as the button without a menu, so the test would lose its meaning if this
    // mode became assignable.
    ASSERT_FALSE(monitor.isFunctionModeAssignable(VyxTypes::FUNCTION_CUT));

    secondaryClick(panel->getCutButton());
    EXPECT_EQ(openModalComponents(), 0);
    EXPECT_FALSE(panel->getCutButton().getToggleState());

    secondaryClick(panel->getMonoButton());
    EXPECT_EQ(openModalComponents(), 1) << "the key menu is open";
    EXPECT_FALSE(panel->getMonoButton().getToggleState());
    EXPECT_TRUE(dismissMenus());
    EXPECT_FALSE(panel->getMonoButton().getToggleState());

    EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
}

TEST_F(Zel16MonitorControlsTest, TheKeyMenuOffersTheDevicesOneKeyAndWritesTheChoice)
{
    ASSERT_EQ(panel->getNumFunctionKeys(), 1);
    ASSERT_EQ(monitor.getFunctionKeyMode(0), VyxTypes::FUNCTION_MONO) << "the device starts with F1 on mono";

    // Ids 1 to 3 belong to F1 to F3 and 4 to None, so with a single key the ids jump from 1 to 4.
    // The tick marks the key this button holds, or None if it holds none.
    EXPECT_EQ(linesOf(panel->buildFunctionKeyMenu(&panel->getMonoButton())),
              (std::vector<MenuLine>{{1, "F1", true}, {4, "None", false}}));
    EXPECT_EQ(linesOf(panel->buildFunctionKeyMenu(&panel->getDimButton())),
              (std::vector<MenuLine>{{1, "F1", false}, {4, "None", true}}));

    struct Case
    {
        const char* what;
        IlluminatedButton& (Zel16MonitorControls::*button)();
        int result;
        std::vector<UnitWrite> writes;
        Mode keyAfter;
    };
    const Case cases[] = {
        {"F1 to DIM",
         &Zel16MonitorControls::getDimButton,
         1,
         {{functionKeySelector, 0, 5}},
         VyxTypes::FUNCTION_DIM},
        {"F1 to TB",
         &Zel16MonitorControls::getTalkbackButton,
         1,
         {{functionKeySelector, 0, 7}},
         VyxTypes::FUNCTION_TALKBACK},
        {"F1 to ALT",
         &Zel16MonitorControls::getAltButton,
         1,
         {{functionKeySelector, 0, 12}},
         VyxTypes::FUNCTION_MONITOR_OUTPUT},
        {"None on MON",
         &Zel16MonitorControls::getMonoButton,
         4,
         {{functionKeySelector, 0, -1}},
         VyxTypes::FUNCTION_NONE},
        {"None on DIM, which has no key",
         &Zel16MonitorControls::getDimButton,
         4,
         {},
         VyxTypes::FUNCTION_MONO},
        {"F1 again on MON", &Zel16MonitorControls::getMonoButton, 1, {}, VyxTypes::FUNCTION_MONO},
        {"dismissed", &Zel16MonitorControls::getDimButton, 0, {}, VyxTypes::FUNCTION_MONO},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from F1 on mono, and the trace is cleared after that reset so that a
        // write made by it isn't counted.
        monitor.setFunctionKeyMode(0, VyxTypes::FUNCTION_MONO);
        fixture.clearTrace();
        auto& button = ((*panel).*c.button)();

        // The result is handed in as the menu would report it: 0 when dismissed, 1 for F1 and 4
        // for None. A write is expected only when the result changes this button's key, so None on
        // DIM writes nothing while F1 is on MON.
        panel->handleFunctionKeyMenuResult(&button, c.result);

        EXPECT_EQ(unitWrites(fixture.trace(), zel16MonitorUnit), c.writes);
        EXPECT_EQ(monitor.getFunctionKeyMode(0), c.keyAfter);
        // True when the key has moved to the button of this case. For F1 to DIM the mode ends as
        // FUNCTION_DIM, so DIM reports key 0 and MON reports -1. For None on DIM the mode stays
        // FUNCTION_MONO and DIM reports -1, as the second half of the condition below accepts only
        // MON.
        const bool keyOnButton =
            c.keyAfter != VyxTypes::FUNCTION_NONE && c.keyAfter != VyxTypes::FUNCTION_MONO;
        EXPECT_EQ(panel->getAssignedFunctionKey(&button),
                  keyOnButton || (c.keyAfter == VyxTypes::FUNCTION_MONO && &button == &panel->getMonoButton())
                      ? 0
                      : -1);
        if (keyOnButton)
            EXPECT_EQ(panel->getAssignedFunctionKey(&panel->getMonoButton()), -1) << "MON lost its key";
        EXPECT_TRUE(button.isEnabled());
        EXPECT_FALSE(button.getToggleState()) << "choosing a key does not switch the function";
    }
}

TEST_F(Zel16MonitorControlsTest, ReportsOfKeysThePanelDoesNotCountChangeNothing)
{
    // The panel counts one key, index 0. So 1 and 2 have names but no key here, 7 is past the
    // names, and -1 is below the range.
    for (int key : {1, 2, 7, -1})
        panel->parameterChanged(MonitorControllerModel::FUNCTION_KEY, key,
                                static_cast<int>(VyxTypes::FUNCTION_DIM));

    auto& dim = panel->getDimButton();
    EXPECT_EQ(panel->getAssignedFunctionKey(&dim), -1);
    EXPECT_EQ(linesOf(panel->buildFunctionKeyMenu(&dim)),
              (std::vector<MenuLine>{{1, "F1", false}, {4, "None", true}}));
    // Hovering shows a label only on a button that holds a key, so a report that had slipped
    // through would become visible here.
    column.moveTo(column.centreOf(dim));
    EXPECT_FALSE(panel->getLabelFor(&dim)->isVisible());

    panel->setFunctionKeyAssignment(1, &dim);
    EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
    EXPECT_EQ(panel->getAssignedFunctionKey(&panel->getMonoButton()), 0);
}

/** A ZEL 16 whose device reports four function keys: more than the panel has names for. */
class FourKeyProduct : public ZelRackProductDefinition
{
    struct Keys : ProductFunctionKeysDefinition
    {
        int getNumFunctionKeys() const override { return 4; }
        Mode getDefaultFunctionKeyMode(unsigned int) const override { return VyxTypes::FUNCTION_MONO; }
    };

public:
    juce::String getName() const override { return "ZEL 16 with four keys"; }
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override { return &keys; }

private:
    Keys keys;
};

TEST_F(Zel16MonitorControlsTest, AtMostThreeKeysAreOffered)
{
    // Static, so the definition outlives the rig that is handed its address.
    static const FourKeyProduct product;
    const int modes[] = {VyxTypes::FUNCTION_MONO, VyxTypes::FUNCTION_DIM, VyxTypes::FUNCTION_TALKBACK,
                         VyxTypes::FUNCTION_MONITOR_OUTPUT};
    mixertest::MixerRig rig(
        UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel16),
        UacLib::SimulatedProduct::zel16,
        [&modes](UacLib::SimulatedControlEngine& engine)
        {
            engine.addControl(zel16MonitorUnit, {functionKeySelector, 4, 4, {}, {}});
            // Each key is an index of the control, and its value is four bytes with the mode in
            // the first and zeros after it.
            for (std::uint16_t key = 0; key < 4; ++key)
                engine.setValue(zel16MonitorUnit, functionKeySelector, key,
                                {static_cast<std::uint8_t>(modes[key]), 0, 0, 0});
        },
        &product);
    ASSERT_EQ(rig.monitor().getNumFunctionKeys(), 4);
    ASSERT_EQ(rig.monitor().getFunctionKeyMode(3), VyxTypes::FUNCTION_MONITOR_OUTPUT);

    {
        Zel16MonitorControls fourKeys(&rig.monitor());
        EXPECT_EQ(fourKeys.getNumFunctionKeys(), 3);
        EXPECT_EQ(
            linesOf(fourKeys.buildFunctionKeyMenu(&fourKeys.getTalkbackButton())),
            (std::vector<MenuLine>{{1, "F1", false}, {2, "F2", false}, {3, "F3", true}, {4, "None", false}}));
        // ALT shows None although the model has the fourth key on its mode, because the panel
        // doesn't track that key.
        EXPECT_EQ(
            linesOf(fourKeys.buildFunctionKeyMenu(&fourKeys.getAltButton())),
            (std::vector<MenuLine>{{1, "F1", false}, {2, "F2", false}, {3, "F3", false}, {4, "None", true}}));

        // F2 to MON: MON's F1 is freed and DIM loses F2 through the model.
        rig.clearTrace();
        // Result 2 means key index 1. Key 0 goes from mono to none and key 1 from dim to mono,
        // while key 3, which the panel doesn't offer, keeps its mode.
        fourKeys.handleFunctionKeyMenuResult(&fourKeys.getMonoButton(), 2);
        EXPECT_EQ(fourKeys.getAssignedFunctionKey(&fourKeys.getMonoButton()), 1);
        EXPECT_EQ(fourKeys.getAssignedFunctionKey(&fourKeys.getDimButton()), -1);
        EXPECT_EQ(rig.monitor().getFunctionKeyMode(0), VyxTypes::FUNCTION_NONE);
        EXPECT_EQ(rig.monitor().getFunctionKeyMode(1), VyxTypes::FUNCTION_MONO);
        EXPECT_EQ(rig.monitor().getFunctionKeyMode(3), VyxTypes::FUNCTION_MONITOR_OUTPUT);
    }
}

TEST_F(Zel16MonitorControlsTest, LaysOutTheColumnAndNamesTheKeyWhileHovered)
{
    auto& p = *panel;
    EXPECT_EQ(p.getLogoArea(), juce::Rectangle<int>(25, 121, 150, 85));
    // The buttons of a row touch: TB ends at 25 + 48 = 73, where MON begins, and MON ends at 73 +
    // 54 = 127, where ALT begins. Labels stand 4 pixels clear of their buttons, above the top row
    // (368 + 17 = 385, against 389) and below the bottom row (431 + 42 = 473, against 477).
    const std::tuple<const char*, juce::Button*, juce::Rectangle<int>, juce::Rectangle<int>> layout[] = {
        {"TB", &p.getTalkbackButton(), {25, 389, 48, 42}, {25, 368, 48, 17}},
        {"MON", &p.getMonoButton(), {73, 389, 54, 42}, {73, 368, 54, 17}},
        {"ALT", &p.getAltButton(), {127, 389, 48, 42}, {127, 368, 48, 17}},
        {"DIM", &p.getDimButton(), {50, 431, 54, 42}, {50, 477, 54, 17}},
        {"CUT", &p.getCutButton(), {104, 431, 46, 42}, {104, 477, 46, 17}},
    };
    for (const auto& [name, button, bounds, labelBounds] : layout)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(button->getBounds(), bounds);
        EXPECT_EQ(p.getLabelFor(button)->getBounds(), labelBounds);
        EXPECT_FALSE(p.getLabelFor(button)->isVisible());
    }

    auto& mono = p.getMonoButton();
    auto* monoLabel = p.getLabelFor(&mono);
    column.moveTo(column.centreOf(mono));
    ASSERT_TRUE(monoLabel->isVisible());
    EXPECT_EQ(monoLabel->getText(), "F1");
    EXPECT_EQ(monoLabel->getBounds(), juce::Rectangle<int>(73, 368, 54, 17));

    // Taken while the pointer is still on MON, so its label is in the picture. TB's label area
    // must stay bare and serves as the counter-check.
    const auto image = zeltest::writeSnapshot(column, "zel16-monitor-F1");
    EXPECT_TRUE(lnftest::hasInk(image, {73, 368, 54, 17}, column.background())) << "the key name is drawn";
    EXPECT_FALSE(lnftest::hasInk(image, {25, 368, 48, 17}, column.background())) << "TB has no key";
    EXPECT_TRUE(lnftest::hasInk(image, p.getLogoArea(), column.background())) << "the logo is drawn";

    // Leaving MON hides the name; DIM has no key to show.
    column.moveTo(column.centreOf(p.getDimButton()));
    EXPECT_FALSE(monoLabel->isVisible());
    EXPECT_FALSE(p.getLabelFor(&p.getDimButton())->isVisible());
}

/** A panel whose key menu is open when the device goes away. */
class Zel16MonitorUnplugTest : public zeltest::AssertionFreeTest
{
protected:
    ~Zel16MonitorUnplugTest() override
    {
        dismissMenus();
        column.removeAllChildren();
        panel.reset();
    }

    /** As an unplug takes the device down after the windows: announcer, factory, interface. */
    void unplugInterface()
    {
        // The shell host lets go of the announcer before the announcer is deleted, so it isn't
        // left with a dangling pointer.
        quorvel::ShellHost::setAnnouncerForTesting(nullptr);
        fixture.announcer.reset();
        fixture.factory.reset();
        fixture.device.quorvel.reset();
    }

    zeltest::ConsoleFixture fixture{UacLib::SimulatedProduct::zel16};
    MonitorColumn column;
    std::unique_ptr<Zel16MonitorControls> panel;
};

TEST_F(Zel16MonitorUnplugTest, TheMenusLateAnswerReachesNothing)
{
    // The case that takes the interface down has to come last, because it resets parts of the
    // fixture and each pass begins by asking the fixture for its monitor controller.
    for (const bool interfaceGoesToo : {false, true})
    {
        SCOPED_TRACE(interfaceGoesToo ? "panel and interface gone" : "panel gone");
        auto& monitor = *fixture.mixer().getMonitorController();
        panel = std::make_unique<Zel16MonitorControls>(&monitor);
        panel->setBounds(column.getLocalBounds());
        column.addAndMakeVisible(*panel);
        column.show();

        panel->showPopupMenu(&panel->getMonoButton());
        ASSERT_EQ(openModalComponents(), 1);
        auto menu = openMenuWindow();

        // The panel goes while its menu is still open. The trace is cleared afterwards, so only
        // writes caused by the late answer are left to count.
        column.removeAllChildren();
        panel.reset();
        fixture.clearTrace();
        if (interfaceGoesToo)
            unplugInterface();

        // "None" for MON, which holds F1, answered after the panel is gone.
        menu->exitModalState(Zel16MonitorControls::noneMenuId);
        EXPECT_TRUE(waitUntilClosed(menu));

        EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
        // The monitor reference is used only while the interface is kept. F1 still on mono shows
        // that the answer didn't reach the model.
        if (!interfaceGoesToo)
            EXPECT_EQ(monitor.getFunctionKeyMode(0), VyxTypes::FUNCTION_MONO);
    }
}

} // namespace
