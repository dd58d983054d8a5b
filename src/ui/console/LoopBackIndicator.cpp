/*
 * Compares a channel's own routing source with the left source of the loop-back routing and draws
 * an icon while the two agree. The model's report enters through routingChanged, which stores the
 * result in matches before it tells the callback, so painting, the getter and the spoken
 * announcement read the same state. The model is held by plain pointer and is used again at
 * destruction, so it has to outlive the indicator.
 */
#include "ui/console/LoopBackIndicator.h"

#include "ui/controls/AnnouncementSink.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

// A direct channel 5 gets {ROUTING_DIRECT, 4} as its alternative; other types get an invalid
// alternative, which isOwnSource rejects.
LoopBackIndicator::LoopBackIndicator(RoutingModel* model, int channelIndex, VyxTypes::RoutingType sourceType,
                                     juce::String channelName)
    : CustomLookAndFeelComponent("LB Indicator component"), ownSource{sourceType, channelIndex},
      alternativeSource{sourceType == VyxTypes::ROUTING_DIRECT
                            ? VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, channelIndex - 1}
                            : VyxTypes::RoutingSource{VyxTypes::ROUTING_INVALID, channelIndex}},
      routingModel(model), name(std::move(channelName))
{
    // Without a model there is neither a listener nor an icon, and matches stays false.
    if (routingModel == nullptr)
        return;

    // Reports at once, which sets the first match before anyone listens.
    routingModel->addListener(this);
    // A copy of its own, because resized() changes the drawable's transform.
    if (auto* lookAndFeel = getCustomLookAndFeel())
        if (auto* drawable = lookAndFeel->getDrawableLoopbackIndicator())
            icon = drawable->createCopy();
}

LoopBackIndicator::~LoopBackIndicator()
{
    if (routingModel != nullptr)
        routingModel->removeListener(this);
}

void LoopBackIndicator::setLoopbackChangedCallback(std::function<void(bool)> callback)
{
    changedCallback = std::move(callback);
}

bool LoopBackIndicator::isOwnSource(const VyxTypes::RoutingSource& source) const
{
    // The invalid type is what a routing with no source reports: it names no channel.
    if (source.type == VyxTypes::ROUTING_INVALID)
        return false;
    return source == ownSource || source == alternativeSource;
}

void LoopBackIndicator::routingChanged(RoutingModel* model)
{
    if (model == nullptr || model != routingModel)
        return;

    const bool nowMatches = isOwnSource(model->getLeftRoutingSource());
    const bool changed = nowMatches != matches;
    matches = nowMatches;
    // Called even when the match is unchanged, so a callback that wants only changes has to
    // compare for itself; the repaint below does wait for a change.
    if (changedCallback)
        changedCallback(matches);
    if (changed)
        repaint();
}

bool LoopBackIndicator::getChannelStripIndicatorBounds(juce::Rectangle<int>& bounds, bool mono) const
{
    auto* lookAndFeel = getCustomLookAndFeel();
    if (lookAndFeel == nullptr)
        return false;
    bounds = lookAndFeel->getLoopbackIndicatorBounds(mono, bounds);
    return true;
}

void LoopBackIndicator::dispatchSourceChangedAnnouncement()
{
    // A component outside the accessibility tree has no handler.
    if (!matches || getAccessibilityHandler() == nullptr)
        return;
    auto& sink = AnnouncementSink::get();
    if (sink.canSpeak())
        sink.speak("New loopback source is " + name, AnnouncementSink::Priority::medium);
}

void LoopBackIndicator::paint(juce::Graphics& g)
{
    if (icon != nullptr && matches)
        icon->draw(g, 1.0f);
}

void LoopBackIndicator::resized()
{
    if (icon != nullptr)
        icon->setTransformToFit(getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}
