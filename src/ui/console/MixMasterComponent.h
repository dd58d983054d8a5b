#pragma once

#include "ui/console/MixMasterPanel.h"

/** The mix-master panel of the ZEL 4 and ZEL 16: one stereo mix's name, level knob, meters and
    level history, 253 px high expanded and a 100 px bar collapsed. */
class MixMasterComponent : public MixMasterPanel
{
public:
    static constexpr int collapsedHeight = 100;

    /** The monitor controller and the output control may be null. */
    MixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                       MonitorControllerModel* monitor, OutputControlModel* outputControl);

    int getRequestedHeight() override;
    void setSliderUsesTicks(bool usesTicks);

private:
    void buildTable() override;
    void layOutCollapsedRows(juce::Rectangle<int> bounds, int lineHeight) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixMasterComponent)
};
