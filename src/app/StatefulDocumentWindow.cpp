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
    placed = true;
    reportBounds();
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
