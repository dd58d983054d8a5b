#include "app/StatefulDocumentWindow.h"

#include "app/platform/ShellPlatform.h"

void StatefulDocumentWindow::showInPlace()
{
    auto& platform = quorvel::ShellPlatform::get();
    platform.keepContentPosition(*this);
    if (!isOnDesktop())
    {
        // An animation of its size may have made it visible already; on the desktop that would show
        // it before it is in place.
        setVisible(false);
        addToDesktop();
    }
    if (auto* peer = getPeer())
    {
        platform.hideFullscreenButton(peer->getNativeHandle());
        if (!placed)
            platform.reportPlacement(peer->getNativeHandle(), std::nullopt);
    }
    if (!placed && !placeBeingShown)
    {
        placeBeingShown = getPosition();
        platform.placeWhenShown(*this,
                                [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
                                {
                                    if (safeThis == nullptr)
                                        return;
                                    safeThis->placeBeingShown.reset();
                                    safeThis->endPlacementWhenDone();
                                });
    }
    setVisible(true);
    if (!placed)
        shownInPlace();
}

juce::Rectangle<int> StatefulDocumentWindow::getBoundsToSave() const
{
    return placeBeingShown ? getBounds().withPosition(*placeBeingShown) : getBounds();
}

void StatefulDocumentWindow::placementEnded()
{
    contentPlaced = true;
    endPlacementWhenDone();
}

void StatefulDocumentWindow::endPlacementWhenDone()
{
    if (placed || !contentPlaced || placeBeingShown)
        return;
    fitFrameOnScreen();
    placed = true;
    reportBounds();
}

void StatefulDocumentWindow::placeAt(juce::Point<int> savedPosition, juce::Point<int> size)
{
    WindowGeometry::place(*this, savedPosition, size, frameOfAShownWindow(), getFitLimits());
}

juce::BorderSize<int> StatefulDocumentWindow::frameOfAShownWindow() const
{
    // A window manager may frame a window the user cannot resize otherwise.
    std::optional<juce::BorderSize<int>> frame;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        const auto* other = dynamic_cast<const StatefulDocumentWindow*>(desktop.getComponent(i));
        if (other == nullptr || other == this || !other->isPlaced() || other->getPeer() == nullptr)
            continue;
        const auto otherFrame =
            quorvel::ShellPlatform::get().getWindowFrame(other->getPeer()->getNativeHandle());
        if (otherFrame && other->isResizable() == isResizable())
            return *otherFrame;
        if (!frame)
            frame = otherFrame;
    }
    return frame.value_or(juce::BorderSize<int>());
}

void StatefulDocumentWindow::fitFrameOnScreen()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    const auto frame = quorvel::ShellPlatform::get().getWindowFrame(peer->getNativeHandle());
    if (!frame)
        return;
    const auto fitted = WindowGeometry::fitOnScreen(getBounds(), *frame, getFitLimits());
    if (fitted != getBounds())
        setBounds(fitted);
}

void StatefulDocumentWindow::moved()
{
    MenuBarWindow::moved();
    reportBounds();
}

void StatefulDocumentWindow::resized()
{
    MenuBarWindow::resized();
    reportBounds();
}

void StatefulDocumentWindow::reportBounds()
{
    auto* peer = getPeer();
    if (!placed || peer == nullptr)
        return;
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical(getScreenBounds());
    // A native window the framework rebuilt has heard nothing yet.
    if (bounds == reportedBounds && peer->getNativeHandle() == reportedWindow)
        return;
    reportedBounds = bounds;
    reportedWindow = peer->getNativeHandle();
    quorvel::ShellPlatform::get().reportPlacement(reportedWindow, bounds);
    stateChanged();
}
