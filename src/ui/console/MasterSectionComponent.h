#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/MixMasterBaseComponent.h"
#include "utility/FlexBoxAnimated.h"

class MixerModel;
class ModernWindowContent;
class ProductFactory;
class QuorvelInterface;

namespace utility
{
class FlexItemAnimator;
}

/** The master column at the right of the modern console: one mix-master panel per stereo pair of
    mix outputs, stacked, exactly one of them expanded. The expanded panel's mix is the mix the
    whole console shows. Optionally a stripe in that mix's colour sits on top, and one extra
    component (the ZEL 8's monitor section) fills the bottom. */
class MasterSectionComponent : public juce::Component, private juce::Timer
{
public:
    static constexpr int sectionWidth = 220;
    static constexpr int sectionHeight = 653;
    static constexpr int panelWidth = 218;
    static constexpr int stripeHeight = 80;
    static constexpr int customComponentHeight = 180;
    static constexpr int animationMs = 250;
    /** The rebuild waits for the panels' fade-out to end. */
    static constexpr int rebuildDelayMs = 260;

    /** Builds the panels at once and activates the first. None of the pointers is owned; the
        factory and the content outlive the section. */
    MasterSectionComponent(ModernWindowContent* content, QuorvelInterface* quorvelInterface,
                           ProductFactory& factory, bool showColourStripe);
    ~MasterSectionComponent() override;

    /** One panel for every stereo pair of mixer outputs (an odd last output has none); then the
        first is made active. */
    void buildMixComponents();
    /** Takes a panel in below the others; null is ignored. */
    void addMixMasterComponent(std::unique_ptr<MixMasterBaseComponent> panel);
    /** Expands panel `index`, collapses the rest and switches the console to that mix. */
    void setActiveMixMaster(int index);
    /** The panels in column order; they stay owned by the section. */
    juce::Array<MixMasterBaseComponent*> getMixMasterComponents() const;
    /** Takes the component into the bottom of the column, replacing any earlier one. */
    void addCustomComponent(std::unique_ptr<juce::Component> component);

    int getActiveMixMaster() const { return activeIndex; }
    juce::Component* getCustomComponent() const { return customComponent.get(); }
    ChannelIndicatorColour& getColourStripe() { return colourStripe; }
    utility::FlexBoxAnimated& getFlexBox() { return flexBox; }
    /** True from a panel's rebuild request until the rebuild has run. */
    bool isRebuildPending() const { return rebuildPending; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void requestRebuild();
    void rebuild();
    void timerCallback() override;

    MixerModel* const mixer;
    ProductFactory& factory;
    ModernWindowContent* const content;
    ChannelIndicatorColour colourStripe{"MasterColourIndicator", 0};
    juce::OwnedArray<MixMasterBaseComponent> mixMasters;
    std::unique_ptr<juce::Component> customComponent;
    utility::FlexItemAnimator* flexAnimator;
    utility::FlexBoxAnimated flexBox;
    juce::ComponentAnimator fadeAnimator;
    int activeIndex = -1;
    bool rebuildPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterSectionComponent)
};
