#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MixerModel.h"

class CombinedMeterComponent;

/** The classic clip lamp above a level bar: lit by a clip, kept lit until cleared by the device
    or by a click; an alt-click asks for every lamp to be cleared. */
class MeterPeakComponent : public juce::Component
{
public:
    explicit MeterPeakComponent(CombinedMeterComponent& owner);

    /** A clip lights the lamp, a clear puts it out; "no clip" leaves it as it is. */
    void setValue(MixerModel::PeakStatus status);
    bool isClipped() const { return clipped; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

private:
    void setClipped(bool shouldBeLit);

    bool clipped = false;
    juce::Image unlitImage, litImage;
    CombinedMeterComponent& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterPeakComponent)
};
