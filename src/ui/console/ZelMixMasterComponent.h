#pragma once

#include "ui/console/MixMasterPanel.h"

/** The ZEL 8's mix-master panel: an 80 px bar collapsed; expanded the name, mix type, level
    knob and meters (232 px for the linkable main mix, 253 px otherwise, with a level history for
    the enabled artist mix). An artist mix that is off stays a bar with a small knob and cannot
    be selected; a change of the artist-mix flag asks the owner to rebuild every panel. */
class ZelMixMasterComponent : public MixMasterPanel
{
public:
    static constexpr int linkableExpandedHeight = 232;
    static constexpr int collapsedHeight = 80;

    /** The monitor controller and the output control may be null. */
    ZelMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                          MonitorControllerModel* monitor, OutputControlModel* outputControl);

    int getRequestedHeight() override;
    /** An artist mix that was off when the panel was built: it is never selected. */
    bool isInactiveArtistMix() const noexcept;

private:
    void buildTable() override;
    void layOutCollapsedRows(juce::Rectangle<int> bounds, int lineHeight) override;
    bool staysBar() const override { return isInactiveArtistMix(); }
    juce::Colour getExpandedNameColour() const override;
    void refreshOwnColours() override;
    void artistMixEnabledChanged(bool enabled) override;

    const bool artistMixEnabled;
    bool rebuildRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelMixMasterComponent)
};
