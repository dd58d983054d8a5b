#include "ui/console/MasterSectionComponent.h"

#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/ModernWindowContent.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "utility/FlexItemAnimator.h"

MasterSectionComponent::MasterSectionComponent(ModernWindowContent* content_,
                                               QuorvelInterface* quorvelInterface, ProductFactory& factory_,
                                               bool showColourStripe)
    : mixer(quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr), factory(factory_),
      content(content_), flexAnimator(utility::FlexItemAnimator::getInstance())
{
    flexBox.flexBox.flexDirection = juce::FlexBox::Direction::column;
    flexBox.flexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    flexBox.flexBox.alignContent = juce::FlexBox::AlignContent::flexStart;
    flexBox.flexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    flexBox.flexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    setName("MasterSectionComponent");
    setOpaque(true);
    if (showColourStripe)
    {
        // Its glow reaches down over the panels, so it stays in front of them; it takes no clicks.
        colourStripe.setAlwaysOnTop(true);
        addAndMakeVisible(colourStripe);
    }
    setSize(sectionWidth, sectionHeight);
    buildMixComponents();

    setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
    setAccessible(true);
    setTitle("Master Section");
    setDescription("Master Section");
}

MasterSectionComponent::~MasterSectionComponent()
{
    // The fade proxies and the flex tasks must not outlive the panels they stand for.
    fadeAnimator.cancelAllAnimations(false);
    flexAnimator->cancelAnimations(&flexBox, false);
}

//==============================================================================
void MasterSectionComponent::buildMixComponents()
{
    if (mixer != nullptr)
    {
        auto* monitor = mixer->getMonitorController();
        const auto outputs = mixer->getOutputChannels();
        for (int left = 0; left + 1 < outputs.size(); left += 2)
            addMixMasterComponent(factory.buildMixMasterComponent(outputs[left], outputs[left + 1], monitor));
    }

    flexBox.layOutAgain();
    setActiveMixMaster(0);
}

void MasterSectionComponent::addMixMasterComponent(std::unique_ptr<MixMasterBaseComponent> panel)
{
    if (panel == nullptr)
        return;

    const int index = mixMasters.size();
    panel->setName("MixMasterComponent " + juce::String(index));

    // The panels live no longer than the section, so their handlers may hold it plainly.
    panel->setMixNodeViewReqHandler([this, index] { setActiveMixMaster(index); });
    panel->setRebuildComponentsHandler([this] { requestRebuild(); });

    auto* added = mixMasters.add(panel.release());
    flexBox.flexBox.items.add(
        juce::FlexItem(*added).withWidth(static_cast<float>(sectionWidth)).withHeight(0.0f));
    addAndMakeVisible(added);
}

void MasterSectionComponent::setActiveMixMaster(int index)
{
    activeIndex = index;
    // A stripe that is not shown takes the colour at once: no fade clock for nothing.
    colourStripe.setMixNodeView(index, colourStripe.isVisible());

    auto& items = flexBox.flexBox.items;
    for (int i = 0; i < mixMasters.size() && i < items.size(); ++i)
    {
        auto* panel = mixMasters.getUnchecked(i);
        const bool active = i == index;
        panel->setViewState(active ? MixMasterView::expanded : MixMasterView::collapsed);
        items.getReference(i).flexShrink = active ? 0.0f : 1.0f;
        flexAnimator->animateFlexItem(&flexBox, i, static_cast<float>(panelWidth),
                                      static_cast<float>(panel->getRequestedHeight()), animationMs, 0.0, 0.0);
    }

    if (content != nullptr)
        content->setMixMasterView(index);
}

juce::Array<MixMasterBaseComponent*> MasterSectionComponent::getMixMasterComponents() const
{
    juce::Array<MixMasterBaseComponent*> panels;
    for (auto* panel : mixMasters)
        panels.add(panel);
    return panels;
}

void MasterSectionComponent::addCustomComponent(std::unique_ptr<juce::Component> component)
{
    if (customComponent != nullptr)
        removeChildComponent(customComponent.get());
    customComponent = std::move(component);
    if (customComponent != nullptr)
    {
        customComponent->setName("CustomComponent");
        addAndMakeVisible(*customComponent);
    }
    resized();
}

//==============================================================================
void MasterSectionComponent::requestRebuild()
{
    // Every panel of a mix may ask at once (the ZEL 8's artist mix switch tells them all), and one
    // panel may ask twice: one rebuild answers every request made before it runs.
    if (rebuildPending)
        return;
    rebuildPending = true;

    for (auto* panel : mixMasters)
        fadeAnimator.fadeOut(panel, animationMs);

    // The section's own timer, which goes with it: a delayed call of the framework's would stay
    // queued past a section deleted meanwhile, and leak at quit.
    startTimer(rebuildDelayMs);
}

void MasterSectionComponent::timerCallback()
{
    stopTimer();
    rebuild();
}

void MasterSectionComponent::rebuild()
{
    rebuildPending = false;
    fadeAnimator.cancelAllAnimations(false);
    flexAnimator->cancelAnimations(&flexBox, false);
    flexBox.flexBox.items.clear();

    // The old panels go only after the new ones stand: the requests came from inside them.
    juce::OwnedArray<MixMasterBaseComponent> oldPanels;
    oldPanels.swapWith(mixMasters);
    for (auto* panel : oldPanels)
        removeChildComponent(panel);

    buildMixComponents();
    oldPanels.clear();
}

//==============================================================================
void MasterSectionComponent::resized()
{
    auto area = getLocalBounds().reduced(1, 0);

    if (colourStripe.isVisible())
    {
        colourStripe.setBounds(area.withHeight(stripeHeight));
        area.removeFromTop(colourStripe.getStripeWidth() + 1);
    }

    if (customComponent != nullptr)
        customComponent->setBounds(area.removeFromBottom(customComponentHeight));

    flexBox.layOut(area);
}

void MasterSectionComponent::paint(juce::Graphics& g)
{
    // Opaque: under a look-and-feel without our colours it still covers its area.
    g.fillAll(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId,
                                               juce::Colours::black));
    g.setColour(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::mixNeutralColourId));
    const auto height = static_cast<float>(getHeight());
    g.drawVerticalLine(0, 0.0f, height);
    g.drawVerticalLine(getWidth() - 1, 0.0f, height);
}
