#include "app/VyxSystemTrayIcon.h"

#include "app/ShellHost.h"
#include "app/WindowManager.h"
#include "app/platform/ShellPlatform.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"

namespace
{
/** The icon's window is override-redirect: no window manager ever frames it. */
constexpr int windowStyle = juce::ComponentPeer::windowIsTemporary;

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.isValid() != b.isValid())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

std::unique_ptr<AccessibilityModelAnnouncer> makeAnnouncer(QuorvelInterface* quorvelInterface)
{
    return std::make_unique<AccessibilityModelAnnouncer>(quorvelInterface);
}

VyxSystemTrayIcon::AnnouncerFactory& announcerFactory()
{
    static VyxSystemTrayIcon::AnnouncerFactory factory = makeAnnouncer;
    return factory;
}
} // namespace

VyxSystemTrayIcon::VyxSystemTrayIcon() : iconImage(createIconImage(iconSize))
{
    setIconTooltip("ZEL");
    // The framework puts every icon on the desktop as it is made, as a window the window manager
    // takes; it is made again inside the icon window once there is a notification area.
    removeFromDesktop();
    auto& platform = quorvel::ShellPlatform::get();
    // Following the notification area before looking for one, so that one appearing in between
    // is not missed.
    dock = platform.createSystemTrayDock(*this);
    if (platform.isSystemTrayAvailable())
        requestDock();

    queue(Event::applyDockIconVisibility);
}

VyxSystemTrayIcon::~VyxSystemTrayIcon()
{
    // Out of the icon window before it goes, which would take the icon's window along.
    removeFromDesktop();
    dock.reset();
    stopTimer();
    destroyModelAnnouncer();
}

void VyxSystemTrayIcon::windowVisibilityChange(bool visible)
{
    if (visible == windowsVisible)
        return;

    windowsVisible = visible;
    if (windowsVisible != dockIconVisible)
        showDockIcon(windowsVisible);
    if (visible)
        queue(Event::makeForeground);
}

void VyxSystemTrayIcon::setDockIconVisible(bool visible)
{
    if (visible != dockIconVisible)
        showDockIcon(windowsVisible);
}

void VyxSystemTrayIcon::showPopupMenu()
{
    auto& platform = quorvel::ShellPlatform::get();
    if (!platform.isForeground())
    {
        // One attempt to come forward; the menu follows at the next tick whatever the answer, so
        // a desktop that never reports the application in front still gets its menu.
        platform.makeForeground();
        queue(Event::showPopupMenu);
        return;
    }
    showMenuNow();
}

juce::PopupMenu* VyxSystemTrayIcon::populateMenu()
{
    popupMenu.reset();
    auto* windowManager = quorvel::ShellHost::getCurrentWindowManager();
    auto* commandManager = quorvel::ShellHost::getCurrentCommandManager();
    if (windowManager != nullptr && commandManager != nullptr)
        popupMenu = windowManager->buildSystrayMenu(commandManager);
    return popupMenu.get();
}

void VyxSystemTrayIcon::hidePopup(int)
{
    menuShowing = false;
    setHighlighted(false);
    popupMenu.reset();
    if (!windowsVisible)
        quorvel::ShellPlatform::get().hideApplication();
}

void VyxSystemTrayIcon::createModelAnnouncer(QuorvelInterface* quorvelInterface)
{
    destroyModelAnnouncer();
    if (quorvelInterface == nullptr || !announcerFactory())
        return;
    announcer = announcerFactory()(quorvelInterface);
    if (announcer != nullptr)
        addChildComponent(announcer.get());
}

void VyxSystemTrayIcon::destroyModelAnnouncer()
{
    if (announcer == nullptr)
        return;
    removeChildComponent(announcer.get());
    announcer.reset();
}

void VyxSystemTrayIcon::setAnnouncerFactory(AnnouncerFactory factory)
{
    announcerFactory() = factory ? std::move(factory) : VyxSystemTrayIcon::AnnouncerFactory(makeAnnouncer);
}

void VyxSystemTrayIcon::mouseDown(const juce::MouseEvent&)
{
    const bool menuWanted = deferredEvents.empty();
    // The windows come forward first, and the menu opens once the desktop has put them there: the
    // framework takes a menu down as soon as the frame of a window it holds back is restacked,
    // which is what bringing a window forward does to any but the frontmost.
    if (singleClickHandler)
        singleClickHandler();
    if (!menuWanted)
        return;
    quorvel::ShellPlatform::get().afterWindowRequests(
        [self = juce::Component::SafePointer<VyxSystemTrayIcon>(this)]
        {
            if (self != nullptr)
                self->showPopupMenu();
        });
}

void VyxSystemTrayIcon::mouseDoubleClick(const juce::MouseEvent&)
{
    if (doubleClickHandler)
        doubleClickHandler();
}

void VyxSystemTrayIcon::paint(juce::Graphics& g)
{
    // A window without alpha shows the area's background only where the icon draws it.
    if (isOpaque())
    {
        g.fillAll(juce::Colour(groundColour));
        if (areaBackground.isValid())
            g.drawImageAt(areaBackground, 0, 0);
    }
    g.drawImageWithin(iconImage, 0, 0, getWidth(), getHeight(),
                      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void VyxSystemTrayIcon::notificationAreaAppeared()
{
    requestDock();
}

void VyxSystemTrayIcon::iconWindowEmbedded(bool isEmbedded)
{
    setEmbedded(isEmbedded);
}

void VyxSystemTrayIcon::iconWindowResized(int width, int height)
{
    setBounds(0, 0, width, height);
}

void VyxSystemTrayIcon::areaBackgroundRead(const juce::Image& background)
{
    if (samePixels(background, areaBackground))
        return;
    areaBackground = background;
    repaint();
}

void VyxSystemTrayIcon::iconWindowDestroyed()
{
    setEmbedded(false);
    // The framework's window went with the icon window; the next area gets a new one.
    removeFromDesktop();
    areaBackground = {};
}

void VyxSystemTrayIcon::setEmbedded(bool isEmbedded)
{
    embedded = isEmbedded;
    // Shown inside the area; let go, the window would otherwise stay on the desktop on its own.
    setVisible(embedded);
}

void VyxSystemTrayIcon::requestDock()
{
    if (dock == nullptr)
        return;
    if (!dock->hasIconWindowForArea())
    {
        // The icon's window leaves the old icon window before the dock replaces that. The framework
        // picks its window's visual as it makes it: with alpha only for a component that is not
        // opaque, so that is settled first.
        setEmbedded(false);
        removeFromDesktop();
        areaBackground = {};
        if (!dock->createIconWindow(iconSize, iconSize))
            return;
        setOpaque(!dock->hasAlpha());
        addToDesktop(windowStyle, dock->getIconWindow());
        setBounds(0, 0, iconSize, iconSize);
    }
    dock->requestDock();
}

void VyxSystemTrayIcon::timerCallback()
{
    if (!deferredEvents.empty())
    {
        const auto event = deferredEvents.front();
        deferredEvents.pop_front();
        switch (event)
        {
        case Event::makeForeground:
            quorvel::ShellPlatform::get().makeForeground();
            break;
        case Event::showPopupMenu:
            showMenuNow();
            break;
        case Event::applyDockIconVisibility:
            if (windowsVisible != dockIconVisible)
                showDockIcon(windowsVisible);
            break;
        }
    }

    if (deferredEvents.empty())
        stopTimer();
}

void VyxSystemTrayIcon::queue(Event event)
{
    deferredEvents.push_back(event);
    if (!isTimerRunning())
        startTimer(eventIntervalMs);
}

void VyxSystemTrayIcon::showMenuNow()
{
    if (menuShowing || populateMenu() == nullptr)
        return;

    menuShowing = true;
    ++menusShown;
    setHighlighted(true);
    juce::Component::SafePointer<VyxSystemTrayIcon> self(this);
    popupMenu->showMenuAsync(juce::PopupMenu::Options(),
                             [self](int chosen)
                             {
                                 if (self != nullptr)
                                     self->hidePopup(chosen);
                             });
}

void VyxSystemTrayIcon::showDockIcon(bool visible)
{
    dockIconVisible = visible;
    quorvel::ShellPlatform::get().setDockIconVisible(visible);
}

juce::Image VyxSystemTrayIcon::createIconImage(int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const auto side = static_cast<float>(size);
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, side, side).reduced(side * 0.08f);

    // Three fader slots, each with its cap at another height.
    const float slotWidth = bounds.getWidth() * 0.1f;
    const float capWidth = bounds.getWidth() * 0.26f;
    const float capHeight = bounds.getHeight() * 0.2f;
    const float capPositions[] = {0.7f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        const float centreX = bounds.getX() + bounds.getWidth() * (0.17f + 0.33f * static_cast<float>(i));
        g.setColour(juce::Colours::white.withAlpha(0.6f));
        g.fillRoundedRectangle(centreX - slotWidth * 0.5f, bounds.getY(), slotWidth, bounds.getHeight(),
                               slotWidth * 0.5f);
        g.setColour(juce::Colours::white);
        const float capY = bounds.getY() + (bounds.getHeight() - capHeight) * capPositions[i];
        g.fillRoundedRectangle(centreX - capWidth * 0.5f, capY, capWidth, capHeight, capHeight * 0.25f);
    }
    return image;
}
