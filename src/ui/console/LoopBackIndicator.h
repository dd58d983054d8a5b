#pragma once

#include <functional>
#include <memory>

#include "model/RoutingModel.h"
#include "model/VyxTypes.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The icon a strip shows while its channel feeds the device's loop-back. It follows the loop-back
    routing's left source; a DAW playback channel also matches when the pair starts at the channel
    before it. */
class LoopBackIndicator : public CustomLookAndFeelComponent, public RoutingModel::Listener
{
public:
    /** sourceType is DAW playback (0) for DAW channels and ROUTING_INVALID (-1) for every other
        kind, which never matches. The routing model may be null. */
    LoopBackIndicator(RoutingModel* routingModel, int channelIndex, VyxTypes::RoutingType sourceType,
                      juce::String channelName);
    ~LoopBackIndicator() override;

    /** Called with the match at every routing report from now on (not at once). */
    void setLoopbackChangedCallback(std::function<void(bool)> callback);
    bool getIndicatorVisibility() const noexcept { return matches; }

    /** Replaces bounds (a strip's area) by where the icon goes in it; false, leaving them, under a
        look-and-feel that does not place it. */
    bool getChannelStripIndicatorBounds(juce::Rectangle<int>& bounds, bool mono) const;

    /** Speaks "New loopback source is <name>" when the indicator is accessible and matches. */
    void dispatchSourceChangedAnnouncement();

    VyxTypes::RoutingSource getOwnSource() const noexcept { return ownSource; }
    VyxTypes::RoutingSource getAlternativeSource() const noexcept { return alternativeSource; }

    void routingChanged(RoutingModel* model) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    bool isOwnSource(const VyxTypes::RoutingSource& source) const;

    bool matches = false;
    VyxTypes::RoutingSource ownSource;
    VyxTypes::RoutingSource alternativeSource;
    std::function<void(bool)> changedCallback;
    RoutingModel* const routingModel;
    std::unique_ptr<juce::Drawable> icon;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoopBackIndicator)
};
