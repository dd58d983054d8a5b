/*
 * Shows a status as one of four pictures fetched at construction. The choice is made in imageFor()
 * alone, which painting, the getter and the repaint test in setStatus() share.
 */
#include "ui/controls/StatusLED.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

StatusLED::StatusLED()
    : juce::Component("Status LED"), greenImage(ClassicArtwork::get("statusLed_green_28x28_140x534y_png")),
      orangeImage(ClassicArtwork::get("statusLed_orange_14x14_png")),
      redImage(ClassicArtwork::get("statusLed_red_28x28_140x534y_png")),
      offImage(ClassicArtwork::get("statusLed_off_28x28_140x534y_png"))
{
    setSize(14, 14);
}

StatusLED::~StatusLED() = default;

void StatusLED::setStatus(Status newStatus)
{
    // Pictures are compared, not status values: going from off to a value outside the enum shows
    // the same picture and needs no repaint.
    const auto shownBefore = imageFor(status);
    status = newStatus;
    if (imageFor(status) != shownBefore)
        repaint();
}

StatusLED::Status StatusLED::clockStatusToLEDStatus(SystemModel::ClockStatus clockStatus)
{
    switch (clockStatus)
    {
    case SystemModel::LOCKED:
        return green;
    case SystemModel::RATE_MISMATCH:
        return orange;
    case SystemModel::NO_SIGNAL:
        return red;
    }
    // Reached by a value that matches no case; it is shown like a missing signal.
    return red;
}

const juce::Image& StatusLED::imageFor(Status s) const
{
    switch (s)
    {
    case green:
        return greenImage;
    case orange:
        return orangeImage;
    case red:
        return redImage;
    case off:
        return offImage;
    }
    // A value from outside the enum.
    return offImage;
}

void StatusLED::paint(juce::Graphics& g)
{
    // Each picture is drawn into the same 14 x 14 area, whatever its own pixel size.
    ClassicButtonImages::drawPicture(g, imageFor(status), {0, 0, 14, 14});
}
