#include "app/StatefulDocumentWindow.h"

#include "app/platform/ShellPlatform.h"

void StatefulDocumentWindow::showInPlace()
{
    if (!isOnDesktop())
    {
        // An animation of its size may have made it visible already; on the desktop that would show
        // it before it is in place.
        setVisible(false);
        addToDesktop();
    }
    if (auto* peer = getPeer())
    {
        auto& platform = quorvel::ShellPlatform::get();
        platform.hideFullscreenButton(peer->getNativeHandle());
        platform.placeInsideFrame(
            peer->getNativeHandle(),
            juce::Desktop::getInstance().getDisplays().logicalToPhysical(getScreenPosition()));
    }
    setVisible(true);
}
