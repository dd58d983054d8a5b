#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <juce_gui_extra/juce_gui_extra.h>

#include "app/platform/StrandedEventDrain.h"
#include "app/platform/SystemTrayDockImplBase.h"

class QuorvelInterface;
class AccessibilityModelAnnouncer;

/** The application's icon in the desktop's notification area: a popup menu of the application's
    commands, the switch for the dock icon, and the owner of the connected interface's
    accessibility announcer.

    The icon lives only in a notification area: without one there is no icon window, and
    everything else works the same; an area that appears later, comes back, or takes over from
    another gets the icon then. Its window sits inside the window the area takes in (made the way
    the area asks), stays hidden until the area has taken that in, and is made anew when it has
    gone with an area or another area asks for another kind of window. Where the area does not show
    the window's alpha the icon draws itself over the area's background. Its timer runs only while
    deferred events wait. */
class VyxSystemTrayIcon : public juce::SystemTrayIconComponent,
                          private juce::Timer,
                          private quorvel::SystemTrayDockImplBase::Listener
{
public:
    enum class Event
    {
        makeForeground = 0,
        applyDockIconVisibility = 1,
        showPopupMenu = 2
    };

    /** Builds the announcer for a connected interface. */
    using AnnouncerFactory = std::function<std::unique_ptr<AccessibilityModelAnnouncer>(QuorvelInterface*)>;

    static constexpr int eventIntervalMs = 50;
    /** The slot the icon asks of the notification area, in both directions. */
    static constexpr int iconSize = 22;
    /** The ground of an icon without alpha until the area's background has been read. */
    static constexpr juce::uint32 groundColour = 0xff303030;

    VyxSystemTrayIcon();
    ~VyxSystemTrayIcon() override;

    /** The window manager's dock-icon decision: whether any product window or shell box is open. */
    void windowVisibilityChange(bool visible);
    /** When the value differs from the dock icon's state, gives the dock icon the recorded window
        visibility. */
    void setDockIconVisible(bool visible);

    void setDoubleClickHandler(std::function<void()> handler) { doubleClickHandler = std::move(handler); }
    void setSingleClickHandler(std::function<void()> handler) { singleClickHandler = std::move(handler); }

    /** Shows the menu; when the application is not in front it comes forward first and the menu
        follows at the next tick. */
    void showPopupMenu();
    /** Rebuilds the stored menu from the window manager; null without one. */
    juce::PopupMenu* populateMenu();
    /** What follows the menu's closing: the highlight and the menu go, and the application hides
        again when no window of it is open. */
    void hidePopup(int chosenItem);

    void createModelAnnouncer(QuorvelInterface* quorvelInterface);
    void destroyModelAnnouncer();
    /** Null while no interface is connected. */
    AccessibilityModelAnnouncer* getAccessibilityModelAnnouncer() const { return announcer.get(); }

    /** Replaces the announcer builder; null puts the real announcer back. */
    static void setAnnouncerFactory(AnnouncerFactory factory);

    /** Whether the icon sits in a notification area. */
    bool isDocked() const { return embedded; }
    bool isMenuShowing() const { return menuShowing; }
    /** How many times the menu has opened; it can close again before anyone looks. */
    int getNumMenusShown() const { return menusShown; }
    int getNumDeferredEvents() const { return static_cast<int>(deferredEvents.size()); }
    /** Whether the event timer runs (only while events wait). */
    bool isWaitingForEvents() const { return isTimerRunning(); }

    /** Runs the single-click handler and, unless deferred events wait, shows the menu once the
        desktop has carried out what the handler asked of the windows. */
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    /** The icon goes with the application, not when the desktop asks its window to close. */
    void userTriedToCloseWindow() override {}

    /** The icon, drawn in code: a monochrome mixer glyph. */
    static juce::Image createIconImage(int size);

private:
    void timerCallback() override;
    void notificationAreaAppeared() override;
    void iconWindowEmbedded(bool isEmbedded) override;
    void iconWindowResized(int width, int height) override;
    void areaBackgroundRead(const juce::Image& background) override;
    void iconWindowDestroyed() override;
    /** Hands the icon to the notification area there now, if any, in a window made for it when
        the icon window there is not. */
    void requestDock();
    void setEmbedded(bool isEmbedded);
    void queue(Event event);
    void showMenuNow();
    void showDockIcon(bool visible);

    const juce::Image iconImage;
    /** What the area shows behind the icon window, for a window without alpha. */
    juce::Image areaBackground;
    std::unique_ptr<quorvel::SystemTrayDockImplBase> dock;
    bool embedded = false;
    bool dockIconVisible = true;
    bool windowsVisible = false;
    std::deque<Event> deferredEvents;
    std::unique_ptr<juce::PopupMenu> popupMenu;
    std::function<void()> doubleClickHandler;
    std::function<void()> singleClickHandler;
    std::unique_ptr<AccessibilityModelAnnouncer> announcer;
    bool menuShowing = false;
    int menusShown = 0;
    quorvel::StrandedEventDrain eventDrain{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyxSystemTrayIcon)
};
