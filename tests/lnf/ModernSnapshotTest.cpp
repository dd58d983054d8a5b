/*
 * Renders controls in the modern style and samples their pixels, then runs the shell with a
 * simulated device to check the tray menu and the typefaces across style switches. The widget
 * tests install the fixture's look-and-feel as the default themselves, while the shell tests rely
 * on start() and the window manager to do so. Progress, menu closing and window changes advance
 * only while the message loop runs, so the tests pump it until a condition holds. The sampled
 * coordinates are worked out from bounds set in the same test, and moving a control means moving
 * its checks too.
 */
#include <gtest/gtest.h>

#include "LnfTestSupport.h"
#include "ModernTestSupport.h"
#include "app/ConsoleWindow.h"
#include "console/ModernWindowContentTestSupport.h"
#include "shell/ShellTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/controls/HistoryMeter.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/lookandfeel/ModernFonts.h"

using lnftest::hasInk;
using lnftest::Panel;
using moderntest::ModernTest;
using zeltest::pixelArgb;

namespace
{

/** The typeface that a font of this name resolves to under the default look-and-feel. */
juce::String resolvedFace(const juce::Font& font)
{
    // A missing face becomes "none", so a failed lookup shows as a readable mismatch instead of a
    // crash.
    const auto face = font.getTypefacePtr();
    return face == nullptr ? juce::String("none") : face->getName() + " " + face->getStyle();
}

// An open popup menu is a modal component, and index 0 is the frontmost. The SafePointer turns
// null once the window is deleted, which lets a caller wait for the menu to close.
juce::Component::SafePointer<juce::Component> openMenuWindow()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

TEST_F(ModernTest, WidgetsSnapshot)
{
    // Declared before the widgets, so it is destroyed after them and the default does not change
    // while they exist.
    const lnftest::ScopedDefaultLookAndFeel restore(&lnf);

    const auto background = lnf.findColour(CustomColourIds::panelBackgroundColourId);
    Panel panel(background);
    panel.setSize(420, 300);

    juce::TextButton off("OFF"), on("ON"), left("LEFT"), middle("MID"), right("RIGHT");
    off.setBounds(10, 10, 70, 30);
    on.setBounds(90, 10, 70, 30);
    on.setClickingTogglesState(true);
    on.setToggleState(true, juce::dontSendNotification);
    // The three buttons touch at x 250 and x 320, and the flags name exactly those shared edges.
    left.setConnectedEdges(juce::Button::ConnectedOnRight);
    middle.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    right.setConnectedEdges(juce::Button::ConnectedOnLeft);
    left.setBounds(180, 10, 70, 30);
    middle.setBounds(250, 10, 70, 30);
    right.setBounds(320, 10, 70, 30);

    juce::ToggleButton toggleOn("Toggle on"), toggleOff("Toggle off");
    toggleOn.setToggleState(true, juce::dontSendNotification);
    toggleOn.setBounds(10, 50, 140, 24);
    toggleOff.setBounds(160, 50, 140, 24);

    juce::ComboBox combo;
    // Item ids count up from 1, so selecting id 2 shows "48 kHz".
    combo.addItemList({"44.1 kHz", "48 kHz", "96 kHz"}, 1);
    combo.setSelectedId(2, juce::dontSendNotification);
    combo.setBounds(10, 84, 160, 28);

    juce::Label label("label", "A label that is rather long for its box");
    label.setBounds(180, 84, 150, 28);

    juce::TextEditor editor;
    editor.setText("Typed text");
    editor.setBounds(10, 122, 200, 30);

    juce::GroupComponent group("group", "FIRMWARE");
    group.setBounds(220, 122, 190, 100);

    juce::ScrollBar horizontal(false), vertical(true);
    for (auto* bar : {&horizontal, &vertical})
    {
        bar->setRangeLimits(0.0, 100.0);
        bar->setCurrentRange(20.0, 30.0);
        bar->setAutoHide(false);
    }
    horizontal.setBounds(10, 162, 200, 13);
    vertical.setBounds(395, 10, 13, 100);

    // The ProgressBar keeps a reference to this variable, which must therefore be declared first
    // and outlive it.
    double progress = 0.5;
    juce::ProgressBar bar(progress);
    bar.setBounds(10, 240, 300, 30);

    // The panel does not own its children. They are declared after it, so they are destroyed first
    // and detach themselves.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &off, &on, &left, &middle, &right, &toggleOn, &toggleOff, &combo, &label, &editor, &group,
             &horizontal, &vertical, &bar})
        panel.addAndMakeVisible(c);

    // On screen, so the bar's own timer moves it toward its value.
    panel.addToDesktop(0);
    panel.setVisible(true);

    const auto fill = lnf.findColour(juce::ProgressBar::foregroundColourId).getARGB();
    // The bar starts at x 10 with an inset of 2 px on each side, so half of the inner 296 px is
    // 148 and the fill should end at x 160.
    const int half = 10 + 2 + (300 - 4) / 2;
    juce::Image image;
    // The shown value creeps toward 0.5 over several timer callbacks, so the snapshot is taken
    // again until the pixel 8 px inside the expected edge is filled.
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            image = zeltest::writeSnapshot(panel, "modern-widgets");
            return pixelArgb(image, half - 8, 244) == fill;
        }));
    panel.removeFromDesktop();

    // Filled to half and no further (the text sits lower in the middle).
    EXPECT_EQ(pixelArgb(image, 10 + 20, 255), fill);
    // This is x 166, just past the edge at 160; together with x 260 below it catches a fill that
    // runs too far.
    EXPECT_NE(pixelArgb(image, half + 6, 244), fill);
    EXPECT_NE(pixelArgb(image, 10 + 250, 255), fill);
    EXPECT_FALSE(bar.isOpaque());

    // Captions, the toggle's dot and the combo box's text are drawn.
    EXPECT_TRUE(hasInk(image, {90 + 20, 10 + 8, 30, 14},
                       lnf.findColour(juce::TextButton::buttonOnColourId).withMultipliedSaturation(0.9f)));
    // The point is x 140, y 62: half-way down the 24 px toggle and 10 px in from its right edge.
    EXPECT_EQ(pixelArgb(image, 10 + 140 - 1 - 9, 50 + 3 + 9), 0xffffffffu) << "the lit toggle's dot";
    EXPECT_TRUE(hasInk(image, {10 + 17, 84 + 6, 60, 16}, lnf.findColour(juce::ComboBox::backgroundColourId)));
}

TEST_F(ModernTest, TabsDrawTheCurrentNameWhiteAndTheOthersGrey)
{
    const lnftest::ScopedDefaultLookAndFeel restore(&lnf);
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    bar.addTab("LOAD", juce::Colours::black, -1);
    bar.addTab("SAVE", juce::Colours::black, -1);
    bar.setCurrentTabIndex(0);
    bar.setSize(200, 40);

    const auto image = zeltest::writeSnapshot(bar, "modern-tabs");
    // White at 0.8 alpha gives at least 0.8 x 255 = 204 (0xcc) even over black, which clears the
    // 0xc0 limit. One bright pixel per caption is enough, because glyph edges are blended and
    // darker.
    bool white = false, grey = false;
    // Stops at row 30 so that the current tab's line, sampled at y 38, is not taken for a caption.
    // The split at x 100 relies on the two tabs sharing the width equally.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // At rest a caption shows at 0.8 alpha.
            white = white || (x < 100 && c.getRed() > 0xc0);
            grey = grey || (x >= 100 && c.getRed() > 0x50);
            EXPECT_FALSE(x >= 100 && c.getRed() > 0x70) << x << ", " << y << " brighter than grey";
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(grey);
    EXPECT_EQ(pixelArgb(image, 50, 38), 0xffffffffu) << "the current tab's line";
}

//==============================================================================
/** The shell before and after a device connects, with the real look-and-feels. */
class ModernShellTest : public shelltest::ShellFixture
{
};

TEST_F(ModernShellTest, TrayMenuBeforeAnyDeviceSnapshot)
{
    start();
    ASSERT_NE(dynamic_cast<VyxModernLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    auto menu = windows().buildSystrayMenu(&host.commandManager);
    // The call returns true if a menu was open, so false proves that the modal window found below
    // belongs to this menu.
    ASSERT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    menu->showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({200, 200, 1, 1}));
    auto window = openMenuWindow();
    ASSERT_NE(window, nullptr);

    const auto image = zeltest::writeSnapshot(*window, "modern-menu");
    // Dismissing only begins the closing, and the window is deleted later from the message loop.
    // The snapshot has to come before this.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));

    const auto backgroundColour = juce::Colour(0xff1b1c1eu);
    EXPECT_EQ(pixelArgb(image, image.getWidth() - 6, image.getHeight() / 2), backgroundColour.getARGB());
    // The outer 4 px are left out so that a border alone cannot pass for item text.
    EXPECT_TRUE(hasInk(image, image.getBounds().reduced(4), backgroundColour)) << "the items";
}

TEST_F(ModernShellTest, SwitchingStylesWithTheMixerOpenResolvesEachStylesFaces)
{
    start();
    EXPECT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_MODERN);
    // A font without a name gets its face from the default look-and-feel, so this one call tells
    // which style is in force.
    EXPECT_EQ(resolvedFace(juce::Font(12.0f)), "Roboto Bold");
    EXPECT_EQ(resolvedFace(ModernFonts::getMedium(12.0f)), "Roboto Medium");

    // A window of the shell's own drawn under the modern style, kept open through every switch.
    lnftest::Panel panel(juce::Colours::black);
    panel.setSize(300, 120);
    double progress = 0.3;
    juce::ProgressBar bar(progress);
    juce::TextButton button("OK");
    HistoryMeter history;
    ModernMeterComponent meter;
    bar.setBounds(10, 10, 200, 20);
    button.setBounds(10, 40, 60, 30);
    history.setBounds(80, 40, 100, 40);
    meter.setBounds(200, 40, 8, 60);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&bar, &button, &history, &meter})
        panel.addAndMakeVisible(c);
    panel.addToDesktop(0);
    panel.setVisible(true);
    // Gives the panel time to paint in the modern style, so that the switches below meet controls
    // that have already used its faces.
    zeltest::runMessageLoopFor(50);

    // Attaching the device is all the test does here; the window manager changes the style in
    // response, from the message loop.
    bus->attach(UacLib::SimulatedProduct::zel8);
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return windows().getGuiStyle() == VyxTypes::GUI_STYLE_ZEL; }));
    ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(resolvedFace(juce::Font(12.0f)), "Manrope Regular");

    // The mixer rebuilt in the modern style, then in the zel style again.
    windows().setGuiStyle(VyxTypes::GUI_STYLE_MODERN);
    ASSERT_NE(dynamic_cast<VyxModernLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // Fetched only after the switch, because the mixer window is rebuilt and an earlier pointer
    // could be stale.
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(resolvedFace(juce::Font(12.0f)), "Roboto Bold");
    EXPECT_EQ(resolvedFace(ModernFonts::getRegular(12.0f)), "Roboto Regular");
    // The picture is taken once the rebuilt mixer has fitted its window and its master column
    // has come to rest.
    auto* console = dynamic_cast<ConsoleWindow*>(mixer);
    ASSERT_NE(console, nullptr);
    auto* content = dynamic_cast<ModernWindowContent*>(console->getWindowContent());
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !content->isFirstPaintPending(); }));
    // A test for rest also passes before any movement has begun, so the loop runs briefly before
    // the wait below.
    zeltest::runMessageLoopFor(20);
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return !console->isAnimatingResize() && contenttest::Console::masterColumnAtRest(*content); }));
    zeltest::writeSnapshot(*mixer, "modern-mixer");
    zeltest::writeSnapshot(panel, "modern-switched-panel");

    windows().setGuiStyle(VyxTypes::GUI_STYLE_ZEL);
    ASSERT_NE(dynamic_cast<ZelLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(resolvedFace(juce::Font(12.0f)), "Manrope Regular");
    // Lets repaints queued by the last switch run while the panel and its controls are still on
    // screen.
    zeltest::runMessageLoopFor(100);

    panel.removeFromDesktop();
}

} // namespace
