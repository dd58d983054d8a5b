#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SystemModel.h"

/** The classic clock lamp: off, red, orange or green. */
class StatusLED : public juce::Component
{
public:
    enum Status : int
    {
        off = 0,
        red = 1,
        orange = 2,
        green = 3
    };

    StatusLED();
    ~StatusLED() override;

    /** Any value but red, orange or green shows the lamp off. */
    void setStatus(Status newStatus);
    Status getStatus() const { return status; }
    /** The picture painting shows now. */
    juce::Image getShownImage() const { return imageFor(status); }

    /** Locked is green, a rate mismatch orange, anything else (no signal) red. */
    static Status clockStatusToLEDStatus(SystemModel::ClockStatus clockStatus);

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    const juce::Image& imageFor(Status s) const;

    juce::Image greenImage, orangeImage, redImage, offImage;
    Status status = off;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StatusLED)
};
