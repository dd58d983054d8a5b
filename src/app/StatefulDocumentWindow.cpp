#include "app/StatefulDocumentWindow.h"

#include "app/platform/ShellPlatform.h"

void StatefulDocumentWindow::showInPlace()
{
    auto& platform = quorvel::ShellPlatform::get();
    // A window opened for the first time is fitted as one brought back is.
    if (!placed && !placeBeingShown && !fittedBeforeShowing)
        fitBeforeShowing(getBounds());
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
        sizeBeingShown = getBounds().getBottomRight() - getPosition();
        placeWhenShown();
        platform.followFrame(*this,
                             [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
                             {
                                 if (safeThis != nullptr)
                                     safeThis->frameMayHaveChanged();
                             });
    }
    setVisible(true);
    if (!placed)
        shownInPlace();
}

void StatefulDocumentWindow::placeWhenShown()
{
    placeBeingShown = getPosition();
    quorvel::ShellPlatform::get().placeWhenShown(
        *this,
        [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
        {
            if (safeThis == nullptr)
                return;
            safeThis->placeBeingShown.reset();
            safeThis->endPlacementWhenDone();
        });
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
    fittedFrame = frameOfAShownWindow();
    WindowGeometry::place(*this, savedPosition, size, *fittedFrame, getFitLimits());
    fittedBeforeShowing = true;
}

void StatefulDocumentWindow::fitBeforeShowing(juce::Rectangle<int> bounds)
{
    fittedFrame = frameOfAShownWindow();
    const auto fitted = WindowGeometry::fitOnScreen(bounds, *fittedFrame, getFitLimits());
    if (fitted != getBounds())
        setBounds(fitted);
    fittedBeforeShowing = true;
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
    auto& platform = quorvel::ShellPlatform::get();
    const auto frame = platform.getWindowFrame(peer->getNativeHandle());
    if (!frame)
        return;
    fittedFrame = frame;
    const auto limits = getFitLimits();
    auto bounds = getBounds();
    // A window manager that changed the size itself on the way knows nothing of the window's ratio.
    if (bounds.getBottomRight() - bounds.getPosition() != sizeBeingShown)
        bounds = WindowGeometry::keepRatio(bounds, limits);
    const auto fitted = WindowGeometry::fitOnScreen(bounds, *frame, limits);
    if (fitted != getBounds())
        setBounds(fitted);
    sizeBeingShown = fitted.getBottomRight() - fitted.getPosition();
}

void StatefulDocumentWindow::frameMayHaveChanged()
{
    // Until it is placed, the end of its placement fits it with the frame it has then.
    auto* peer = getPeer();
    if (!placed || peer == nullptr)
        return;
    auto& platform = quorvel::ShellPlatform::get();
    const auto frame = platform.getWindowFrame(peer->getNativeHandle());
    if (frame == fittedFrame)
        return;
    // Not shown for the moment (being put in its frame): fitted once it is shown again.
    std::optional<juce::Rectangle<int>> fitted;
    if (frame)
    {
        fitted = WindowGeometry::fitOnScreen(getBounds(), *frame, getFitLimits());
        fittedFrame = frame;
        if (*fitted == getBounds())
            return;
    }
    // Placed anew: until the desktop shows it there, what comes back of its older place is no move.
    placed = false;
    reportedWindow = nullptr;
    platform.reportPlacement(peer->getNativeHandle(), std::nullopt);
    if (fitted)
    {
        setBounds(*fitted);
        sizeBeingShown = fitted->getBottomRight() - fitted->getPosition();
    }
    placeWhenShown();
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
