#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/controls/CustomScaledFader.h"
#include "ui/controls/HistoryMeter.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/MeterGroupComponent.h"
#include "ui/controls/ModernCombinedMeterComponent.h"
#include "ui/controls/ModernGroupComponent.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/controls/ModernSliderWithMeter.h"
#include "ui/controls/ModernToggleButton.h"
#include "ui/controls/ViewPortFadeOverlay.h"
#include "ui/lookandfeel/CustomColourIds.h"

/** The drawing interface of the zel and modern styles: the framework's V3 look-and-feel plus the
    interfaces nested in the program's own controls. A control asks CustomLookAndFeel::of for the
    current one and draws nothing when it is not a CustomLookAndFeel (the classic style). */
class CustomLookAndFeel : public juce::LookAndFeel_V3,
                          public ChannelIndicatorColour::LookAndFeelMethods,
                          public ViewPortFadeOverlay::LookAndFeelMethods,
                          public MeterGroupComponent::LookAndFeelMethods,
                          public ModernCombinedMeterComponent::LookAndFeelMethods,
                          public ModernMeterComponent::LookAndFeelMethods,
                          public HistoryMeter::LookAndFeelMethods,
                          public ModernSliderWithMeter::LookAndFeelMethods,
                          public IlluminatedButton::LookAndFeelMethods,
                          public CustomScaledFader::LookAndFeelMethods,
                          public ModernChannelStripComponent::LookAndFeelMethods,
                          public ModernToggleButton::LookAndFeelMethods,
                          public ModernGroupComponent::LookAndFeelMethods
{
public:
    CustomLookAndFeel() = default;
    ~CustomLookAndFeel() override = default;

    /** The component's current look-and-feel if it is a CustomLookAndFeel, else null. Call it at
        the point of use instead of keeping the pointer: a look-and-feel can be deleted under a
        component without the component hearing of it. */
    static CustomLookAndFeel* of(const juce::Component&);

    /** Makes the look-and-feel the default of every window (null: the framework's own) and drops
        the fonts resolved under the previous one, which the framework would otherwise keep. */
    static void installAsDefault(juce::LookAndFeel*);

    /** The component's colour for one of our own ids, or the fallback where neither the component
        nor its look-and-feel has one: the framework asserts on a lookup of an id it does not know. */
    static juce::Colour findOwnColour(const juce::Component&, int colourId,
                                      juce::Colour fallback = juce::Colours::transparentBlack);

    /** Registers the colour only if this look-and-feel has none for the id yet. */
    void setApplicationColourId(int colourId, juce::Colour);

    /** No edge shade in the styles that do not override it. */
    void drawViewPortOverlay(juce::Graphics&, juce::ColourGradient&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomLookAndFeel)
};
