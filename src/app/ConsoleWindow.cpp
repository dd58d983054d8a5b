/*
 * Hosts one classic or modern content in a natively framed window and keeps the window's size in
 * step with it. The content's width limits are stored without the frame, and the constrainer holds
 * them with the frame added. Resizes the content asks for happen at once or through the animator,
 * whose change message puts the exact limits back at the end. After the window is shown, its
 * placement waits for the content's first paint and for a resize then running, so state passes
 * from shownInPlace through paintOverChildren to, at times, changeListenerCallback.
 */
#include "app/ConsoleWindow.h"

#include "app/WindowGeometry.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "ui/console/ClassicWindowContent.h"
#include "ui/console/ConsoleContentBase.h"
#include "ui/console/ModernWindowContent.h"

namespace
{

const juce::Colour background(0xff5b5b5b);

// A content must also be a juce::Component; the jassert checks this in debug builds only.
juce::Component& asComponent(WindowContent& content)
{
    auto* component = dynamic_cast<juce::Component*>(&content);
    jassert(component != nullptr);
    return *component;
}

} // namespace

ConsoleWindow::ConsoleWindow(QuorvelInterface* quorvelInterface, ProductFactory* factory,
                             juce::MenuBarModel* menuBarModel, VyxTypes::GUI_STYLE style,
                             VyxTypes::GUI_WINDOW_ID id, const WindowDefinition& definition,
                             std::function<void()> closeCallback_)
    : StatefulDocumentWindow(definition.title != nullptr ? juce::String(definition.title) : juce::String(),
                             background,
                             juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, id),
      closeCallback(std::move(closeCallback_)), guiStyle(style),
      productLineName(quorvelInterface != nullptr
                          ? quorvelInterface->getProductDefinition().getProductLineName()
                          : juce::String())
{
    setUsingNativeTitleBar(true);
    // The menu bar goes in before the content, because its height is part of the sizes worked out
    // below.
    showMenuBar(menuBarModel);
    setResizable(true, false);

    // The contents receive this window while it is still being built. The modern one's callback
    // may hold a plain pointer to it, as the destructor deletes the content while the window's own
    // members still exist.
    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
        content = std::make_unique<ClassicWindowContent>(quorvelInterface, factory, this);
    else
        content = std::make_unique<ModernWindowContent>(quorvelInterface, factory, this,
                                                        [this](const juce::String& name)
                                                        { currentPresetNameChanged(name); });
    auto& component = asComponent(*content);
    // A classic content without a master section has no size for the window to fit.
    setContentNonOwned(&component,
                       guiStyle == VyxTypes::GUI_STYLE_CLASSIC && !component.getLocalBounds().isEmpty());
    // The content sizes the window itself from here on.
    content->initialise();

    centreWithSize(component.getWidth(), component.getHeight() + getMenuBarHeight());
    setConstrainer(&constrainer);

    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
    {
        // Equal minimum and maximum heights fix a classic window's height, so dragging can change
        // only its width.
        const int height = component.getHeight() + getMenuBarHeight();
        constrainer.setMinimumHeight(height);
        constrainer.setMaximumHeight(height);
    }
    else
    {
        constrainer.setMinimumHeight(minimumHeight);
        constrainer.setMaximumHeight(maximumHeight);
    }
    contentMinimumWidth = content->getMinimumWidth();
    contentMaximumWidth = content->getMaximumWidth();
    applyWidthLimits();

    animator.addChangeListener(this);
}

// The listener goes first, so that cancelling sends no message to a window being destroyed. The
// window does not own the content component and must let go of it before the content is deleted.
ConsoleWindow::~ConsoleWindow()
{
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
    clearContentComponent();
    content.reset();
}

void ConsoleWindow::closeButtonPressed()
{
    // The callback may delete this window: nothing may touch it afterwards.
    if (closeCallback)
        closeCallback();
}

std::unique_ptr<juce::XmlElement> ConsoleWindow::getSerialisedSettings()
{
    auto state = std::make_unique<juce::XmlElement>(STATE_TAG_NAME);
    if (content != nullptr)
        content->serialiseSettings(state.get());
    WindowGeometry::writeBounds(*state, getBoundsToSave());
    return state;
}

void ConsoleWindow::restoreSerialisedSettings(const juce::XmlElement& state)
{
    // Only the position is taken from the saved bounds here; the size is whatever the content's
    // restore leaves.
    const auto position = WindowGeometry::readPosition(state);
    if (content != nullptr)
        content->restoreSerialisedSettings(state);

    // Whatever the content made of the size, it stays within the limits and the display.
    placeAt(position, constrainSize(getWidth(), getHeight()));
}

void ConsoleWindow::windowManagerVisibilityChanged(VyxTypes::GUI_WINDOW_ID id, bool visible)
{
    if (content != nullptr)
        content->setWindowVisibility(id, visible);
}

// A width already inside the new limits is kept, otherwise it moves to the nearer limit. Without a
// frame, limits of 400 to 700 take a 900 wide window to 700 and a 300 wide one to 400, while 500
// stays and gives false. With animation, true means the resize has started, not that it has ended.
bool ConsoleWindow::setWindowMaxMinWidth(int minimumWidth, int maximumWidth, bool animate)
{
    // Limits passed while the window is hidden are not recorded; the earlier ones stay in force.
    if (!isVisible())
        return false;

    contentMinimumWidth = minimumWidth;
    contentMaximumWidth = maximumWidth;
    const int frame = getFrameWidth();
    const int low = minimumWidth + frame;
    const int high = maximumWidth + frame;

    if (animate)
    {
        // Only widen while animating, so the limits never cut the animation short.
        constrainer.setMinimumWidth(juce::jmin(constrainer.getMinimumWidth(), low));
        // Going from 800 to 1000 to new limits of 400 to 700, the constrainer allows 400 to 1000
        // until the animation ends.
        constrainer.setMaximumWidth(juce::jmax(constrainer.getMaximumWidth(), high));
    }
    else
    {
        constrainer.setMinimumWidth(low);
        constrainer.setMaximumWidth(high);
    }

    int target = getWidth();
    if (high < getWidth())
        target = high;
    else if (getWidth() < low)
        target = low;

    if (target == getWidth())
    {
        // No animation starts here, so no end of one would narrow the widened limits again.
        applyWidthLimits();
        return false;
    }

    // A resize still running would go on pulling the window to its old target. Passing false
    // leaves the window where it has got to, and the new resize starts from there.
    animator.cancelAllAnimations(false);
    const auto contentHeight =
        content != nullptr ? asComponent(*content).getHeight() + getMenuBarHeight() : getHeight();
    const juce::Rectangle<int> bounds(getX(), getY(), target, contentHeight);
    // The window itself is animated, not a proxy image, and equal start and end speeds of 1.0 keep
    // the pace constant.
    if (animate)
        animator.animateComponent(this, bounds, 1.0f, resizeAnimationMs, false, 1.0, 1.0);
    else
    {
        setBounds(bounds);
        applyWidthLimits();
    }
    return true;
}

void ConsoleWindow::resizeWindowForContentOfSize(int width, int height, bool animate)
{
    // A content still being built has no say yet; the window sizes itself to it once it is in place.
    if (content == nullptr)
        return;
    if (animator.isAnimating())
    {
        // Cancelling also sends a change message, but it arrives later, after constrainSize below
        // has already used the limits.
        animator.cancelAllAnimations(false);
        // The limits were only widened for the animation; without it the exact ones hold again.
        applyWidthLimits();
    }
    const auto size = constrainSize(width, height);
    const juce::Rectangle<int> bounds(getX(), getY(), size.x, size.y);
    if (animate)
        animator.animateComponent(this, bounds, 1.0f, resizeAnimationMs, false, 1.0, 1.0);
    else
        setBounds(bounds);
}

void ConsoleWindow::currentPresetNameChanged(const juce::String& presetName)
{
    // A preset called "Live" gives "Live - " followed by the product line's name.
    setName(presetName.isEmpty() ? productLineName : presetName + " - " + productLineName);
}

void ConsoleWindow::shownInPlace()
{
    placementAwaitsPaint = true;
}

WindowGeometry::FitLimits ConsoleWindow::getFitLimits()
{
    WindowGeometry::FitLimits limits;
    limits.minimum = {constrainer.getMinimumWidth(), constrainer.getMinimumHeight()};
    return limits;
}

void ConsoleWindow::paintOverChildren(juce::Graphics& g)
{
    StatefulDocumentWindow::paintOverChildren(g);
    if (!placementAwaitsPaint || isContentFirstPaintPending())
        return;
    // Cleared before posting, so that later paints do not post the same step again.
    placementAwaitsPaint = false;
    // The content's paint, just before, posted its fit: this runs after it.
    juce::MessageManager::callAsync(
        [safeThis = juce::Component::SafePointer<ConsoleWindow>(this)]
        {
            if (safeThis == nullptr)
                return;
            if (safeThis->isAnimatingResize())
                safeThis->placementAwaitsAnimation = true;
            else
                safeThis->placementEnded();
        });
}

bool ConsoleWindow::isContentFirstPaintPending() const
{
    // A content that is not showing is never painted, and fits nothing.
    const auto* base = dynamic_cast<const ConsoleContentBase*>(content.get());
    return base != nullptr && base->isShowing() && !base->getLocalBounds().isEmpty() &&
           base->isFirstPaintPending();
}

void ConsoleWindow::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The animator also reports the start of an animation; the limits must stay wide until it has
    // stopped.
    if (animator.isAnimating())
        return;
    applyWidthLimits();
    if (placementAwaitsAnimation)
    {
        placementAwaitsAnimation = false;
        placementEnded();
    }
}

// The window manager's frame lies outside a native window's bounds here: only what the window
// itself draws beside its content counts.
int ConsoleWindow::getFrameWidth() const
{
    // A window 1004 wide around a content of 1000 has a frame of 4. A content wider than the
    // window counts as no frame.
    if (auto* component = getContentComponent())
        return juce::jmax(0, getWidth() - component->getWidth());
    return 0;
}

void ConsoleWindow::applyWidthLimits()
{
    // The frame is measured anew each time: content limits of 600 to 900 with a frame of 4 become
    // 604 to 904.
    const int frame = getFrameWidth();
    constrainer.setMinimumWidth(contentMinimumWidth + frame);
    constrainer.setMaximumWidth(contentMaximumWidth + frame);
}

juce::Point<int> ConsoleWindow::constrainSize(int width, int height) const
{
    return WindowGeometry::clampSize({width, height},
                                     {constrainer.getMinimumWidth(), constrainer.getMinimumHeight()},
                                     {constrainer.getMaximumWidth(), constrainer.getMaximumHeight()},
                                     WindowGeometry::userAreaAt(getBounds().getCentre()));
}
