#include "app/FixedSizeWindow.h"

#include "app/WindowGeometry.h"
#include "app/platform/ShellPlatform.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/ConstrainedWindowComponent.h"

FixedSizeWindow::FixedSizeWindow(ProductFactory* factory_, juce::MenuBarModel* menuBarModel,
                                 VyxTypes::GUI_WINDOW_ID id, const WindowDefinition& definition,
                                 std::function<void()> closeCallback_)
    : StatefulDocumentWindow(definition.title != nullptr ? juce::String(definition.title) : juce::String(),
                             juce::Colours::grey,
                             juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, id),
      factory(factory_), closeCallback(std::move(closeCallback_))
{
    setUsingNativeTitleBar(true);
    showMenuBar(menuBarModel);
    setResizable(false, false);

    if (factory != nullptr)
        content = factory->buildWindowComponent(id);
    if (content != nullptr)
    {
        setContentNonOwned(content.get(), true);
        centreWithSize(content->getWidth(), content->getHeight() + getMenuBarHeight());
    }

    if (content != nullptr)
        content->init(this);
}

FixedSizeWindow::~FixedSizeWindow()
{
    clearContentComponent();
    content.reset();
}

void FixedSizeWindow::moved()
{
    StatefulDocumentWindow::moved();

    // Keep the title bar reachable below the top panel, unless the window is being taken to
    // another display. Every move comes here: the X server is asked only about a window above
    // the panel.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* windowDisplay = displays.getDisplayForRect(getBounds());
    if (windowDisplay == nullptr)
        return;
    const int top = windowDisplay->userArea.getY() + WindowGeometry::edgeMargin;
    if (getY() >= top)
        return;

    // The window manager framing a window passes it through places before it shows it there.
    if (auto* peer = getPeer();
        peer == nullptr || !quorvel::ShellPlatform::get().isWindowOnScreen(peer->getNativeHandle()))
        return;

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    const auto* mouseDisplay = displays.getDisplayForPoint(mouse);
    if (mouseDisplay == nullptr || mouseDisplay == windowDisplay)
        setTopLeftPosition(getX(), top);
}

void FixedSizeWindow::closeButtonPressed()
{
    // The callback may delete this window: nothing may touch it afterwards.
    if (closeCallback)
        closeCallback();
}

std::unique_ptr<juce::XmlElement> FixedSizeWindow::getSerialisedSettings()
{
    auto state = std::make_unique<juce::XmlElement>(STATE_TAG_NAME);
    WindowGeometry::writeBounds(*state, getBoundsToSave());
    return state;
}

void FixedSizeWindow::restoreSerialisedSettings(const juce::XmlElement& state)
{
    const auto position = WindowGeometry::readPosition(state);
    juce::Point<int> size{getWidth(), getHeight()};

    // A fixed-size window keeps its content's size; one its content made resizable takes the
    // saved size within its limits, and the display's (placeAt shrinks it, keeping its ratio).
    if (isResizable())
    {
        // Restored before the window is on the desktop: its limits count no native frame yet.
        const auto* limits = getConstrainer() != nullptr ? getConstrainer() : &constrainer;
        size = WindowGeometry::clampSize(
            WindowGeometry::readSize(state, size),
            {juce::jmax(1, limits->getMinimumWidth()), juce::jmax(1, limits->getMinimumHeight())},
            {limits->getMaximumWidth(), limits->getMaximumHeight()}, {});
    }

    placeAt(position, size);
}

WindowGeometry::FitLimits FixedSizeWindow::getFitLimits()
{
    WindowGeometry::FitLimits limits;
    // As low as moved() keeps it.
    limits.topMargin = WindowGeometry::edgeMargin;
    limits.minimum = {getWidth(), getHeight()};
    // A content that lets the window be resized sets how small it may be; its limits and ratio
    // hold for what the window holds below its menu bar.
    const auto* constrained = dynamic_cast<const ConstrainedWindowComponent*>(content.get());
    if (constrained != nullptr && isResizable())
    {
        const auto& own = constrained->getConstrainer();
        const auto around = getContentComponentBorder();
        limits.minimum = {own.getMinimumWidth() + around.getLeftAndRight(),
                          own.getMinimumHeight() + around.getTopAndBottom()};
        limits.aspectRatio = own.getFixedAspectRatio();
        limits.ratioExcluded = around;
    }
    return limits;
}
