#include "ui/console/ConstrainedWindowComponent.h"

void ConstrainedWindowComponent::init(juce::DocumentWindow* window)
{
    if (window == nullptr)
        return;

    if (fixedAspect)
    {
        // A window without a native frame (or without a peer yet) counts a frame of 0.
        juce::BorderSize<int> frame;
        if (auto* peer = window->getPeer())
            if (auto peerFrame = peer->getFrameSizeIfPresent())
                frame = *peerFrame;
        const auto scale =
            static_cast<double>(juce::jmax(0.01f, juce::Desktop::getInstance().getGlobalScaleFactor()));
        const double width = window->getWidth() + frame.getLeftAndRight() / scale;
        const double height = window->getHeight() + frame.getTopAndBottom() / scale;
        if (width > 0.0 && height > 0.0)
            constrainer.setFixedAspectRatio(width / height);
    }

    window->setResizable(true, false);
    window->setConstrainer(&constrainer);
}
