#include "ui/console/ConstrainedWindowComponent.h"

/** The window's side of the content's limits. Here the window holds its menu bar above the
    content, and the constrainer sees the window with its native frame, so the content's limits
    and ratio are applied to what is left inside both. */
class ConstrainedWindowComponent::WindowConstrainer : public juce::ComponentBoundsConstrainer,
                                                      private juce::ComponentListener
{
public:
    WindowConstrainer(juce::ComponentBoundsConstrainer& contentLimits, juce::DocumentWindow& documentWindow)
        : content(contentLimits), window(&documentWindow)
    {
        window->addComponentListener(this);
        updateLimits();
    }

    ~WindowConstrainer() override
    {
        if (window == nullptr)
            return;
        window->removeComponentListener(this);
        // The window may outlive its content: it must not keep these limits.
        if (window->getConstrainer() == this)
            window->setConstrainer(nullptr);
    }

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& screenLimits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override
    {
        const auto around = spaceAroundContent();
        auto inner = around.subtractedFrom(bounds);
        content.checkBounds(inner, around.subtractedFrom(previousBounds), around.subtractedFrom(screenLimits),
                            isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
        bounds = around.addedTo(inner);
    }

private:
    juce::BorderSize<int> spaceAroundContent() const
    {
        if (window == nullptr)
            return {};
        auto around = window->getContentComponentBorder();
        // A window without a native frame (or without a peer yet) counts a frame of 0.
        if (auto* peer = window->getPeer())
            if (auto frame = peer->getFrameSizeIfPresent())
                around = {around.getTop() + frame->getTop(), around.getLeft() + frame->getLeft(),
                          around.getBottom() + frame->getBottom(), around.getRight() + frame->getRight()};
        return around;
    }

    /** The window system reads these limits directly (less the frame): they follow the frame,
        which may only become known once the window is on screen. */
    void updateLimits()
    {
        const auto around = spaceAroundContent();
        setSizeLimits(content.getMinimumWidth() + around.getLeftAndRight(),
                      content.getMinimumHeight() + around.getTopAndBottom(),
                      content.getMaximumWidth() + around.getLeftAndRight(),
                      content.getMaximumHeight() + around.getTopAndBottom());
    }

    void componentMovedOrResized(juce::Component&, bool, bool) override { updateLimits(); }

    void componentBeingDeleted(juce::Component& component) override
    {
        component.removeComponentListener(this);
        window = nullptr;
    }

    juce::ComponentBoundsConstrainer& content;
    juce::Component::SafePointer<juce::DocumentWindow> window;
};

ConstrainedWindowComponent::ConstrainedWindowComponent() = default;

ConstrainedWindowComponent::~ConstrainedWindowComponent() = default;

void ConstrainedWindowComponent::init(juce::DocumentWindow* window)
{
    if (window == nullptr)
        return;

    if (fixedAspect && getWidth() > 0 && getHeight() > 0)
        constrainer.setFixedAspectRatio(getWidth() / static_cast<double>(getHeight()));

    windowConstrainer = std::make_unique<WindowConstrainer>(constrainer, *window);
    window->setResizable(true, false);
    window->setConstrainer(windowConstrainer.get());
}
