// A menu stays up whatever the window manager tells the program's windows meanwhile, however late:
// a place a window has left, the place it has, a window shifted inside its frame that stands still
// on the screen, a move of another window. Only a move or resize of the window it hangs from takes it
// down. The window manager is the test's own (ScriptedWindowManager), which tells the windows such
// things at the test's word once the menu is up. The menus are opened with real clicks, in turn from
// the mixer's menu bar and from the notification-area icon, and the pointer then rests off the menu,
// where the framework takes a menu down at any notice it heeds.

#include "DesktopFixture.h"
#include "ScriptedWindowManager.h"
#include "support/FrameworkConnection.h"
#include "support/MessageLoop.h"

namespace desktoptest
{
namespace
{

enum class Notice
{
    staleSynthetic,   // a synthetic notice naming a place the mixer left long ago
    ownSynthetic,     // a synthetic notice naming the place the mixer has
    shiftedInFrame,   // real notices of the mixer shifted inside its frame, standing still
    otherWindowMoved, // the system panel moved
    moved,            // the mixer moved
    resized           // the mixer resized
};

struct NoticeCase
{
    const char* name;
    Notice notice;
    /** Whether it takes down a menu of the mixer's bar; none moves the icon, which the other hangs from. */
    bool takesBarMenuDown;
};

const NoticeCase noticeCases[] = {{"a stale place told", Notice::staleSynthetic, false},
                                  {"its own place told", Notice::ownSynthetic, false},
                                  {"shifted inside its frame", Notice::shiftedInFrame, false},
                                  {"another window moved", Notice::otherWindowMoved, false},
                                  {"moved", Notice::moved, true},
                                  {"resized", Notice::resized, true}};

enum class MenuFrom
{
    menuBar,
    icon
};

class MenuNoticeTest : public DesktopFixture
{
protected:
    // Closed while the test's window manager still frames them.
    ~MenuNoticeTest() override { host.windowManager.reset(); }

    /** The ZEL 16's mixer and system panel, framed by the test's window manager, and the icon. */
    void openWindows()
    {
        ASSERT_TRUE(useWindowManager("none"));
        manager = std::make_unique<ScriptedWindowManager>(ScriptedWindowManager::Behaviour{});
        ASSERT_TRUE(manager->managesScreen());
        bus->attach(SimulatedProduct::zel16);
        start();
        ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
        mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
        panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(waitUntilSettled(*mixer));
        ASSERT_TRUE(waitUntilSettled(*panel));
        ASSERT_TRUE(waitUntilDocked());
    }

    /** The menu up after a real click on the mixer's first title or on the icon; null when none
        came. */
    juce::Component* openMenu(MenuFrom from)
    {
        if (from == MenuFrom::menuBar)
        {
            auto* bar = mixer->getMenuBarComponent();
            if (bar == nullptr)
                return nullptr;
            const auto title = physicalBoundsOf(*bar);
            display.click(title.x + 20, title.y + title.height / 2);
        }
        else if (!clickOnIcon())
            return nullptr;
        juce::Component* menu = nullptr;
        waitFor(
            [&]
            {
                menu = juce::Component::getCurrentlyModalComponent();
                auto* peer = menu != nullptr ? menu->getPeer() : nullptr;
                return peer != nullptr &&
                       (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
            });
        return menu;
    }

    /** Moves the pointer off the menu, to the lower middle of the mixer; true once the framework has
        it there. */
    bool movePointerOffTheMenu()
    {
        const auto mixerBounds = physicalBoundsOf(*mixer);
        const juce::Point<int> spot{mixerBounds.x + mixerBounds.width / 2,
                                    mixerBounds.y + mixerBounds.height - 30};
        display.movePointer(spot.x, spot.y);
        const auto& desktop = juce::Desktop::getInstance();
        return waitFor(
            [&]
            {
                return desktop.getMainMouseSource().getScreenPosition().roundToInt() ==
                       desktop.getDisplays().physicalToLogical(spot);
            });
    }

    /** The window manager's notice, once the menu is up; false when it was not given in time. */
    bool tell(Notice notice)
    {
        const auto mixerHandle = nativeWindowOf(*mixer);
        const auto shown = display.boundsOf(mixerHandle);
        if (!shown)
            return false;
        auto other = *shown;
        switch (notice)
        {
        case Notice::staleSynthetic:
            other.y += 40;
            return manager->tellPlace(mixerHandle, other, deadlineMs);
        case Notice::ownSynthetic:
            return manager->tellPlace(mixerHandle, *shown, deadlineMs);
        case Notice::shiftedInFrame:
            return manager->shiftInFrame(mixerHandle, deadlineMs);
        case Notice::otherWindowMoved:
        {
            const auto panelHandle = nativeWindowOf(*panel);
            auto moved = display.boundsOf(panelHandle);
            if (!moved)
                return false;
            moved->x += 30;
            return manager->place(panelHandle, *moved, deadlineMs);
        }
        case Notice::moved:
            other.x += 30;
            return manager->place(mixerHandle, other, deadlineMs);
        case Notice::resized:
            other.width -= 40;
            return manager->place(mixerHandle, other, deadlineMs);
        }
        return false;
    }

    std::unique_ptr<ScriptedWindowManager> manager;
    juce::Component::SafePointer<StatefulDocumentWindow> mixer, panel;
};

TEST_F(MenuNoticeTest, AMenuStaysUpUnlessTheWindowItHangsFromMovesOrResizes)
{
    ASSERT_NO_FATAL_FAILURE(openWindows());
    for (const auto& c : noticeCases)
        // One after the other, each menu hangs from the window clicked last.
        for (const auto from : {MenuFrom::menuBar, MenuFrom::icon})
        {
            SCOPED_TRACE(std::string(from == MenuFrom::menuBar ? "menu bar, " : "icon, ") + c.name);
            ASSERT_NE(mixer, nullptr);
            ASSERT_NE(panel, nullptr);
            juce::Component::SafePointer<juce::Component> menu = openMenu(from);
            ASSERT_NE(menu, nullptr) << "no menu came up";
            ASSERT_TRUE(movePointerOffTheMenu());

            ASSERT_TRUE(tell(c.notice));
            // The notice has come in, and what it set off has run.
            zeltest::FrameworkConnection::handleEventsNow();
            ASSERT_TRUE(zeltest::deliverPostedMessages());
            const bool expectedDown = from == MenuFrom::menuBar && c.takesBarMenuDown;
            EXPECT_EQ(menu == nullptr || !menu->isVisible(), expectedDown);

            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE(waitFor(
                [&] {
                    return juce::Component::getCurrentlyModalComponent() == nullptr &&
                           !icon().isMenuShowing();
                }));
        }
}

} // namespace
} // namespace desktoptest
