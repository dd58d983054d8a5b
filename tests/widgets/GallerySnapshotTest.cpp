#include <gtest/gtest.h>

#include "lnf/LnfTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/AnimatedLinkButton.h"
#include "ui/controls/IndicatorLED.h"
#include "ui/controls/ModernGroupComponent.h"
#include "ui/controls/ModernLinkButton.h"
#include "ui/controls/ModernPolarityButton.h"
#include "ui/controls/ModernSliderWithMeter.h"
#include "ui/controls/ModernToggleButton.h"
#include "ui/controls/OverlayComponent.h"

using lnftest::ZelTest;
using zeltest::pixelArgb;

namespace
{

/** Lights or darkens the button and lets its glow settle, as its 30 Hz timer would. */
void settle(IlluminatedButton& button, bool on)
{
    button.setToggleState(on, juce::dontSendNotification);
    for (int i = 0; i < 10; ++i)
        button.timerCallback();
}

void settle(AnimatedLinkButton& link, bool linked)
{
    link.setState(linked, juce::dontSendNotification);
    settle(link.getLinkButton(), linked);
    while (link.isAnimating())
        link.timerCallback();
}

juce::Path ringShape()
{
    juce::Path ring;
    ring.addEllipse(0.3f, 0.3f, 0.4f, 0.4f);
    return ring;
}

juce::Path dotShape()
{
    juce::Path dot;
    dot.addEllipse(0.38f, 0.38f, 0.24f, 0.24f);
    return dot;
}

/** Knobs in a row: level rings of both meter styles, then one showing its parameter.
    Returns each knob's bounds. */
juce::Array<juce::Rectangle<int>> addKnobs(juce::Component& gallery, juce::OwnedArray<juce::Component>& parts,
                                           juce::Rectangle<int> area)
{
    struct Knob
    {
        ModernSlider::ModernSliderstyle meterStyle;
        float levelDb;
        bool showParameter;
    };
    const Knob knobs[] = {{ModernSlider::dotMeterStyle, -12.0f, false},
                          {ModernSlider::arcMeterStyle, -6.0f, false},
                          {ModernSlider::arcMeterStyle, -30.0f, false},
                          {ModernSlider::dotMeterStyle, -12.0f, true}};
    juce::Array<juce::Rectangle<int>> placed;
    for (const auto& knobCase : knobs)
    {
        auto* knob = new ModernSliderWithMeter("Input", ModernSlider::levelStyle);
        parts.add(knob);
        gallery.addAndMakeVisible(knob);
        knob->setBounds(area.removeFromLeft(100).withHeight(100));
        knob->setRange(-128.0, 0.0, 0.5);
        knob->setMeterStyle(knobCase.meterStyle);
        knob->setMeterValue(knobCase.levelDb);
        knob->setParameterValue(-20.0);
        if (!knobCase.showParameter)
            knob->timerCallback(); // the display's time-out: the ring returns
        placed.add(knob->getBounds());
    }
    return placed;
}

} // namespace

TEST_F(ZelTest, ControlsGallerySnapshot)
{
    lnftest::Panel gallery(lnf.findColour(CustomColourIds::insetBackgroundColourId));
    gallery.setLookAndFeel(&lnf);
    gallery.setSize(780, 470);
    juce::OwnedArray<juce::Component> parts;
    auto add = [&](auto* part, juce::Rectangle<int> bounds)
    {
        parts.add(part);
        gallery.addAndMakeVisible(part);
        part->setBounds(bounds);
        return part;
    };

    // Illuminated buttons: captions off and lit, shapes off and lit (a ring that fills when lit).
    const juce::Rectangle<int> offText(10, 10, 100, 40), litText(120, 10, 100, 40);
    settle(*add(new IlluminatedButton("MUTE"), offText), false);
    settle(*add(new IlluminatedButton("MUTE"), litText), true);
    settle(*add(new IlluminatedButton("SOLO"), {230, 10, 100, 40}), true);
    for (const bool on : {false, true})
    {
        auto* shaped = add(new IlluminatedButton("TALK"), {340 + (on ? 60 : 0), 10, 50, 40});
        shaped->getProperties().set("ignoreText", true);
        shaped->addShape(ringShape(), false);
        shaped->addActiveShape(dotShape());
        shaped->setOutline(on ? 0.0f : 1.5f);
        settle(*shaped, on);
    }
    for (const bool on : {false, true})
    {
        auto* drawn = add(new IlluminatedButton("DIM", 0, true), {470 + (on ? 60 : 0), 10, 50, 40});
        drawn->addShape(ringShape(), true);
        drawn->addActiveShape(dotShape());
        drawn->setOutline(0.0f);
        settle(*drawn, on);
    }

    // Link controls: the strip pair's button and the compact panel's bracket, unlinked and linked.
    auto* link = add(new ModernLinkButton("MIC 1 + MIC 2"), {10, 70, 150, 42});
    link->getButton().setButtonText("MONO");
    const juce::Rectangle<int> unlinkedArea(170, 70, 200, 41), linkedArea(390, 70, 200, 41);
    settle(*add(new AnimatedLinkButton("Link1", juce::Colour(0xff0f0f0f)), unlinkedArea), false);
    settle(*add(new AnimatedLinkButton("Link3", juce::Colour(0xff0f0f0f)), linkedArea), true);

    // Polarity off and on, toggles on and off, LEDs in two colours.
    settle(*add(new ModernPolarityButton("MIC 1 polarity"), {10, 130, 60, 40}), false);
    settle(*add(new ModernPolarityButton("MIC 2 polarity"), {80, 130, 60, 40}), true);
    add(new ModernToggleButton(juce::Colours::black, "Optical"), {160, 135, 140, 30})
        ->setToggleState(true, juce::dontSendNotification);
    add(new ModernToggleButton(juce::Colours::black, "S/PDIF"), {330, 135, 140, 30});
    const juce::Rectangle<int> greenLed(490, 135, 30, 30), redLed(530, 135, 30, 30);
    for (const auto& [area, colour] :
         {std::pair{greenLed, juce::Colour(0xff3bb386)}, {redLed, juce::Colour(0xfff4494a)}})
    {
        auto* led = add(new IndicatorLED(), area);
        led->addState(1, juce::Colour(colour));
        led->setState(1);
    }

    // A filled group and the preset page's back arrow over a tinted picture of the content.
    add(new ModernGroupComponent(true, "group", "CLOCK SOURCE"), {10, 190, 280, 110});
    auto* covered = add(new lnftest::Panel(lnf.findColour(CustomColourIds::panelBackgroundColourId)),
                        {310, 190, 160, 110});
    auto* overlay = add(new OverlayComponent(covered, juce::Colour(0xe9000000)), covered->getBounds());
    overlay->setBackButtonCallback([] {});
    overlay->setActive(true);
    while (overlay->isFading())
        overlay->timerCallback();

    const juce::Rectangle<int> knobArea(10, 330, 400, 120);
    const auto knobs = addKnobs(gallery, parts, knobArea);

    const auto image = zeltest::writeSnapshot(gallery, "controls-gallery");

    // The lit pill's outline glows in the lit colour, the dark one's in the off colour.
    EXPECT_EQ(pixelArgb(image, litText.getX() + 50, litText.getY() + 1),
              lnf.findColour(juce::TextButton::buttonOnColourId).getARGB());
    EXPECT_EQ(pixelArgb(image, offText.getX() + 50, offText.getY() + 1),
              lnf.findColour(juce::TextButton::buttonColourId).getARGB());
    // An unlinked bracket is grey, a linked one white, at the same point of the line.
    EXPECT_EQ(pixelArgb(image, unlinkedArea.getX() + 30, unlinkedArea.getY() + 20),
              AnimatedLinkButton::bracketGreyArgb);
    EXPECT_EQ(pixelArgb(image, linkedArea.getX() + 30, linkedArea.getY() + 20), 0xffffffffu);
    // The LEDs' centres in their colours.
    for (const auto& [area, colour] :
         {std::pair{greenLed, juce::Colour(0xff3bb386)}, {redLed, juce::Colour(0xfff4494a)}})
    {
        const auto centre = image.getPixelAt(area.getCentreX(), area.getCentreY());
        EXPECT_NEAR(centre.getRed(), colour.getRed(), 2);
        EXPECT_NEAR(centre.getGreen(), colour.getGreen(), 2);
        EXPECT_NEAR(centre.getBlue(), colour.getBlue(), 2);
    }
    // The back arrow's shaft, white on the tint, once the overlay is up.
    EXPECT_TRUE(lnftest::hasInk(image, {310 + 20, 190 + 29, 20, 2},
                                juce::Colour(pixelArgb(image, 310 + 100, 190 + 80))));
    // Every knob draws, ring or parameter.
    for (const auto& area : knobs)
        EXPECT_TRUE(lnftest::hasInk(image, area, gallery.colour));
}
