#include "app/StatefulDocumentWindow.h"

#include <utility>

#include "app/platform/ShellPlatform.h"

namespace
{

juce::Point<int> sizeOf(juce::Rectangle<int> bounds)
{
    return {bounds.getWidth(), bounds.getHeight()};
}

} // namespace

void StatefulDocumentWindow::showInPlace()
{
    auto& platform = quorvel::ShellPlatform::get();
    // A window opened for the first time is fitted as one brought back is.
    if (!fittedFrame)
        fitBeforeShowing();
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
        sizeBeingShown = sizeOf(getBounds());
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
    if (boundsShownAnew)
        return *boundsShownAnew;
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
    // Being shown anew: placed once it shows again.
    if (placeBeingShown)
        return;
    placed = true;
    reportBounds();
}

void StatefulDocumentWindow::placeAt(juce::Point<int> savedPosition, juce::Point<int> size)
{
    fittedFrame = frameOfAShownWindow();
    WindowGeometry::place(*this, savedPosition, size, *fittedFrame, getFitLimits());
}

void StatefulDocumentWindow::fitBeforeShowing()
{
    fittedFrame = frameOfAShownWindow();
    setFittedBounds(WindowGeometry::fitOnScreen(getBounds(), *fittedFrame, getFitLimits()));
}

void StatefulDocumentWindow::setFittedBounds(juce::Rectangle<int> fitted)
{
    if (fitted != getBounds())
        setBounds(fitted);
    sizeBeingShown = sizeOf(fitted);
}

std::optional<juce::BorderSize<int>> StatefulDocumentWindow::shownFrame() const
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return std::nullopt;
    return quorvel::ShellPlatform::get().getWindowFrame(peer->getNativeHandle());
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
    const auto frame = shownFrame();
    if (!frame)
        return;
    fittedFrame = frame;
    if (leftMaximisedOrShownAnew(*frame))
        return;
    const auto limits = getFitLimits();
    auto bounds = getBounds();
    if (boundsShownAnew)
        // Shown anew at its minimum: fitted from what it was, where it shows now.
        bounds = std::exchange(boundsShownAnew, std::nullopt)->withPosition(getPosition());
    // A window manager that changed the size itself on the way knows nothing of the window's ratio.
    else if (sizeOf(bounds) != sizeBeingShown)
        bounds = WindowGeometry::keepRatio(bounds, limits);
    setFittedBounds(WindowGeometry::fitOnScreen(bounds, *frame, limits));
    endShowingAnewWhenSettled();
}

void StatefulDocumentWindow::endShowingAnewWhenSettled()
{
    if (!shownAnew)
        return;
    // Over once the window manager has dealt with what was asked of the window, the fitted bounds
    // included, and still does not hold it maximised: a later maximise off the work area is answered
    // as the first was. One that maximises it again at once keeps the showing under way.
    quorvel::ShellPlatform::get().afterWindowRequests(
        [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
        {
            // Not while it is being shown (anew) again.
            if (safeThis == nullptr || safeThis->boundsShownAnew || safeThis->placeBeingShown)
                return;
            auto* peer = safeThis->getPeer();
            if (peer != nullptr && !quorvel::ShellPlatform::get().isWindowMaximised(peer->getNativeHandle()))
                safeThis->shownAnew = false;
        });
}

void StatefulDocumentWindow::frameMayHaveChanged()
{
    // Until it is placed, the end of its placement fits it with the frame it has then.
    if (!placed || getPeer() == nullptr)
        return;
    const auto frame = shownFrame();
    if (frame && leftMaximisedOrShownAnew(*frame))
    {
        fittedFrame = frame;
        return;
    }
    if (frame)
        // Let go by a window manager that held it maximised as it showed it anew: it is where it is.
        boundsShownAnew.reset();
    if (frame == fittedFrame)
    {
        endShowingAnewWhenSettled();
        return;
    }
    // Not shown for the moment (being put in its frame): fitted once it is shown again.
    std::optional<juce::Rectangle<int>> fitted;
    if (frame)
    {
        fitted = WindowGeometry::fitOnScreen(getBounds(), *frame, getFitLimits());
        fittedFrame = frame;
        if (*fitted == getBounds())
        {
            endShowingAnewWhenSettled();
            return;
        }
    }
    // Placed anew: until the desktop shows it there, what comes back of its older place is no move.
    unplace();
    if (fitted)
        setFittedBounds(*fitted);
    placeWhenShown();
}

void StatefulDocumentWindow::takeRatioBack()
{
    if (!placed)
        return;
    // Maximised, it takes whatever size the window manager gives it; not shown, it is fitted once
    // it is placed again.
    const auto frame = shownFrame();
    if (!frame || quorvel::ShellPlatform::get().isWindowMaximised(getPeer()->getNativeHandle()))
        return;
    const auto given = sizeOf(getBounds());
    // Answered already, and given again before the answer was seen taken: a window manager that
    // refuses the answer, or cuts it back, has the last word.
    if (sizeAnswered == given)
        return;
    const auto limits = getFitLimits();
    const auto fitted =
        WindowGeometry::fitOnScreen(WindowGeometry::keepRatio(getBounds(), limits), *frame, limits);
    if (fitted == getBounds())
        return;
    sizeAnswered = given;
    ++answersAsked;
    setFittedBounds(fitted);
    awaitAnswerTaken();
}

void StatefulDocumentWindow::awaitAnswerTaken()
{
    // One question at a time, however fast the sizes come: it tells of the answers made before it.
    if (answerAwaited)
        return;
    answerAwaited = true;
    quorvel::ShellPlatform::get().afterWindowRequests(
        [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this), asked = answersAsked]
        {
            if (safeThis == nullptr)
                return;
            safeThis->answerAwaited = false;
            if (safeThis->answersAsked != asked)
                safeThis->awaitAnswerTaken();
            // Taken: the same size given later is a new resize, answered again.
            else if (sizeOf(safeThis->getBounds()) == safeThis->sizeBeingShown)
                safeThis->sizeAnswered.reset();
        });
}

bool StatefulDocumentWindow::leftMaximisedOrShownAnew(juce::BorderSize<int> frame)
{
    auto& platform = quorvel::ShellPlatform::get();
    auto* peer = getPeer();
    if (peer == nullptr || !platform.isWindowMaximised(peer->getNativeHandle()))
        return false;
    // Maximised as a window manager maximises a window, or once shown anew already: left so.
    if (shownAnew || WindowGeometry::liesOnScreen(getBounds(), frame))
        return true;

    // A window manager may take a window that fills the work area as maximised without being able
    // to lay it out so (the window offers no maximising), and then leaves it where it was, off the
    // area, refusing every move. Withdrawn, it forgets that; shown again at its minimum size, which
    // it does not take as maximised, it is fitted from what it was once its frame is known.
    shownAnew = true;
    boundsShownAnew = getBounds();
    unplace();
    placeBeingShown = getPosition();
    platform.showAnew(*this,
                      [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
                      {
                          if (safeThis == nullptr)
                              return;
                          const auto minimum = safeThis->getFitLimits().minimum;
                          safeThis->setFittedBounds(safeThis->getBounds().withSize(minimum.x, minimum.y));
                          safeThis->placeWhenShown();
                      });
    return true;
}

void StatefulDocumentWindow::unplace()
{
    placed = false;
    reportedWindow = nullptr;
    quorvel::ShellPlatform::get().reportPlacement(getPeer()->getNativeHandle(), std::nullopt);
}

void StatefulDocumentWindow::moved()
{
    MenuBarWindow::moved();
    reportBounds();
}

void StatefulDocumentWindow::resized()
{
    MenuBarWindow::resized();
    // The program keeps the ratio itself: a placed window that left it was resized through the
    // window manager, which may cut it whenever it likes (its cut may reach the framework only once
    // the placement has ended). Answered once the framework has done with the change.
    if (placed && WindowGeometry::keepRatio(getBounds(), getFitLimits()) != getBounds())
        juce::MessageManager::callAsync(
            [safeThis = juce::Component::SafePointer<StatefulDocumentWindow>(this)]
            {
                if (safeThis != nullptr)
                    safeThis->takeRatioBack();
            });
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
