/*
 * Keeps one latched clip flag and draws one of two pictures for it. Model status and plain clicks
 * both go through setClipped, which repaints only when the flag changes, while an alt-click is
 * passed to the owner.
 */
#include "ui/controls/MeterPeakComponent.h"

#include "ui/controls/CombinedMeterComponent.h"
#include "ui/lookandfeel/ClassicArtwork.h"

MeterPeakComponent::MeterPeakComponent(CombinedMeterComponent& ownerToUse)
    : juce::Component("Meter Peak Component"), unlitImage(ClassicArtwork::get("peakHold_off_34x22_png")),
      litImage(ClassicArtwork::get("peakHold_on_34x22_png")), owner(ownerToUse)
{
    setSize(17, 11);
}

void MeterPeakComponent::setValue(MixerModel::PeakStatus status)
{
    switch (status)
    {
    case MixerModel::PEAK_CLIP:
        setClipped(true);
        break;
    case MixerModel::PEAK_CLEARED:
        setClipped(false);
        break;
    // Must not clear the flag, or a clip would vanish with the next status that reports none.
    case MixerModel::PEAK_NO_CLIP:
        break;
    }
}

void MeterPeakComponent::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isAltDown())
        owner.clearAllPeaks();
    else
        setClipped(false);
}

void MeterPeakComponent::setClipped(bool shouldBeLit)
{
    if (clipped == shouldBeLit)
        return;
    clipped = shouldBeLit;
    repaint();
}

void MeterPeakComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    const auto& image = clipped ? litImage : unlitImage;
    // The whole picture is scaled into the 17 by 11 pixels set in the constructor.
    g.drawImage(image, 0, 0, 17, 11, 0, 0, image.getWidth(), image.getHeight(), false);
}
