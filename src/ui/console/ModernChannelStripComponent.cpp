/*
 * Gives channel strips their common layout, a custom component whose space opens and closes in a
 * column flex box, and a loop-back icon that fades with the routing. Showing the custom component
 * opens its space and then fades it in; hiding runs the other way round. One timer joins the two
 * stages and reads the visibility flag when it fires, so the latest request decides what follows.
 * The name-row helpers return the area still free, in a form layOutBelowPan() can take.
 */
#include "ui/console/ModernChannelStripComponent.h"

#include "model/InputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/LoopBackIndicator.h"
#include "ui/lookandfeel/CustomColourIds.h"

#include "utility/FlexItemAnimator.h"

ModernChannelStripComponent::ModernChannelStripComponent(const juce::String& componentName,
                                                         bool customComponentVisibleAtFirst)
    : juce::Component(componentName), flexItemAnimator(utility::FlexItemAnimator::getInstance()),
      componentAnimator(juce::Desktop::getInstance().getAnimator()),
      customComponentVisible(customComponentVisibleAtFirst)
{
    auto& box = flexBox.flexBox;
    // Items stack downward from the top at their own sizes, so animating one item's height shifts
    // those below it.
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::flexStart;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

ModernChannelStripComponent::~ModernChannelStripComponent()
{
    // The flex-item animator holds the box by weak reference and drops its tasks by itself.
    stopTimer();
    // Passing false leaves the component where it is instead of jumping to the animation's end.
    if (customComponent != nullptr)
        componentAnimator.cancelAnimation(customComponent.get(), false);
    if (loopbackIndicator != nullptr)
        componentAnimator.cancelAnimation(loopbackIndicator.get(), false);
}

int ModernChannelStripComponent::findCustomItem() const
{
    // Without this check a null custom component would match the first item that has no component,
    // such as a spacer.
    if (customComponent == nullptr)
        return -1;
    const auto& items = flexBox.flexBox.items;
    for (int i = 0; i < items.size(); ++i)
        if (items.getReference(i).associatedComponent == customComponent.get())
            return i;
    return -1;
}

void ModernChannelStripComponent::addCustomComponent(std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;

    auto& items = flexBox.flexBox.items;
    // The old component's item goes with it: the box would otherwise lay out a deleted component.
    const int oldItem = findCustomItem();
    if (oldItem >= 0)
    {
        // Cancelled before the removal because the animation is addressed by index, which would
        // afterwards name a different item.
        flexItemAnimator->cancelAnimation(&flexBox, oldItem, false);
        componentAnimator.cancelAnimation(customComponent.get(), false);
        items.remove(oldItem);
    }

    // The component must arrive already sized: this height becomes the open height of its space.
    customComponentHeight = component->getHeight();
    customComponent = std::move(component);

    const auto width = static_cast<float>(getWidth());
    const auto height = customComponentVisible ? static_cast<float>(customComponentHeight) : 0.0f;
    // With fewer items than the index the component goes last: index 3 in a box of one item
    // becomes 1.
    items.insert(juce::jmin(customItemIndex, items.size()),
                 juce::FlexItem(*customComponent).withWidth(width).withHeight(height));

    addAndMakeVisible(*customComponent);
    resized();
    // Visible at alpha 0 is also how a finished fade-out leaves it, so the fade-in works the same
    // from both.
    if (!customComponentVisible)
        customComponent->setAlpha(0.0f);
}

void ModernChannelStripComponent::setCustomComponentVisibility(bool visible)
{
    if (visible == customComponentVisible)
        return;
    // Recorded even without a component, so one added later starts with the right height and
    // alpha.
    customComponentVisible = visible;

    if (customComponent == nullptr)
        return;

    if (visible)
    {
        // The space opens first; the controls fade in once it is there.
        if (findCustomItem() >= 0)
            flexItemAnimator->animateFlexItem(&flexBox, findCustomItem(), static_cast<float>(getWidth()),
                                              static_cast<float>(customComponentHeight), customOpenMs, 0.0,
                                              0.0);
        // Starting the timer again replaces a pending second stage of the opposite change.
        startTimer(customOpenMs);
    }
    else
    {
        // Faded without a proxy and left visible, so that showing it again needs only its alpha.
        componentAnimator.animateComponent(customComponent.get(), customComponent->getBounds(), 0.0f,
                                           customFadeMs, false, 1.0, 1.0);
        startTimer(customFadeMs);
    }
}

void ModernChannelStripComponent::timerCallback()
{
    // A JUCE timer repeats until stopped, and each change needs just one second stage.
    stopTimer();
    if (customComponent == nullptr)
        return;

    if (customComponentVisible)
    {
        // The animation sets bounds as well as alpha, so it aims at the full height rather than
        // holding a partly opened one.
        const auto bounds = customComponent->getBounds().withHeight(customComponentHeight);
        componentAnimator.animateComponent(customComponent.get(), bounds, 1.0f, customFadeMs, false, 1.0,
                                           1.0);
        return;
    }

    const int index = findCustomItem();
    if (index < 0)
        return;
    const auto& item = flexBox.flexBox.items.getReference(index);
    // FlexItem marks an unassigned height with a negative number; real heights are set first so
    // that closing has a value to start from.
    if (item.height < 0.0f)
        flexItemAnimator->setFlexItemHeights(&flexBox, index, 0, customComponentHeight,
                                             customComponentHeight);
    flexItemAnimator->animateFlexItem(&flexBox, index, static_cast<float>(getWidth()), 0.0f, customOpenMs,
                                      0.0, 0.0);
}

void ModernChannelStripComponent::setLoopbackIndicatorVisibility()
{
    if (loopbackIndicator == nullptr)
        return;
    // JUCE's fadeOut() also hides the icon and fadeIn() shows it again, unlike the custom
    // component, which stays visible at alpha 0.
    if (loopbackIndicatorVisible)
        componentAnimator.fadeIn(loopbackIndicator.get(), loopbackFadeMs);
    else
        componentAnimator.fadeOut(loopbackIndicator.get(), loopbackFadeMs);
}

LoopBackIndicator* ModernChannelStripComponent::getLoopBackIndicator() const
{
    // The cast is unchecked and relies on installLoopBackIndicator() having stored the object;
    // null passes through.
    return static_cast<LoopBackIndicator*>(loopbackIndicator.get());
}

void ModernChannelStripComponent::installLoopBackIndicator(InputChannelModel& channel)
{
    RoutingModel* routing = nullptr;
    if (auto* mixer = channel.getMixer())
        if (auto* quorvelInterface = mixer->getInterface())
            routing = quorvelInterface->getLoopbackRoutingModel();

    const auto definition = channel.getChannelDefinition();
    // Only DAW playback can be looped back; other kinds get a source that never matches.
    const auto sourceType =
        definition.type == VyxTypes::DAW_INPUT ? VyxTypes::ROUTING_DIRECT : VyxTypes::ROUTING_INVALID;
    auto indicator =
        std::make_unique<LoopBackIndicator>(routing, definition.index, sourceType, channel.getName());

    // Taken before the callback is set, so a match that already exists at installation is shown at
    // once, without a fade or an announcement.
    loopbackIndicatorVisible = indicator->getIndicatorVisibility();
    indicator->setLoopbackChangedCallback([this](bool matches) { loopbackChanged(matches); });
    addChildComponent(*indicator);
    indicator->setVisible(loopbackIndicatorVisible);
    loopbackIndicator = std::move(indicator);
}

void ModernChannelStripComponent::loopbackChanged(bool matches)
{
    // Announced only on the change from no match to match; a repeated report of a match stays
    // silent.
    if (matches && !loopbackIndicatorVisible)
        if (auto* indicator = getLoopBackIndicator())
            indicator->dispatchSourceChangedAnnouncement();
    loopbackIndicatorVisible = matches;
    setLoopbackIndicatorVisibility();
}

void ModernChannelStripComponent::placeLoopBackIndicator(bool mono)
{
    auto* indicator = getLoopBackIndicator();
    if (indicator == nullptr)
        return;
    // A running fade would write its own bounds over the new ones; true takes it straight to its
    // final state.
    if (componentAnimator.isAnimating(indicator))
        componentAnimator.cancelAnimation(indicator, true);
    auto bounds = getLocalBounds();
    // The bounds go in as the whole strip and come back as the icon's place. On false the icon
    // stays where it was.
    if (indicator->getChannelStripIndicatorBounds(bounds, mono))
        indicator->setBounds(bounds);
}

void ModernChannelStripComponent::paintStripBackground(juce::Graphics& g, int nameLineY)
{
    g.fillAll(findColour(CustomColourIds::panelBackgroundColourId));
    g.setColour(findColour(CustomColourIds::dividerColourId));
    g.drawHorizontalLine(nameLineY, 0.0f, static_cast<float>(getWidth()));
    g.drawVerticalLine(0, 0.0f, static_cast<float>(getHeight()));
}

juce::Rectangle<int> ModernChannelStripComponent::layOutNameRows(ChannelIndicatorColour& stripe,
                                                                 juce::Component& name)
{
    auto area = getLocalBounds();
    area.removeFromBottom(bottomMargin);

    stripe.setBounds(getLocalBounds().removeFromTop(stripeAreaHeight));
    const int stripeWidth = stripe.getStripeWidth();
    area.removeFromTop(stripeWidth);
    // The stripe's width comes out of the name's height, so the rows below start at the same y for
    // any stripe up to nameAreaHeight: with 40 and a stripe of 4, the name gets 36.
    name.setBounds(area.removeFromTop(juce::jmax(0, nameAreaHeight - stripeWidth)));
    return area;
}

juce::Rectangle<int> ModernChannelStripComponent::layOutNameRows(ChannelIndicatorColour& stripe,
                                                                 juce::Component& name,
                                                                 juce::Component& analogueRow)
{
    auto area = layOutNameRows(stripe, name);
    // A hidden row takes no space, so its visibility has to be set before the layout.
    if (analogueRow.isVisible())
        analogueRow.setBounds(area.removeFromTop(analogueRowHeight));
    return area;
}

void ModernChannelStripComponent::layOutBelowPan(juce::Rectangle<int> area, juce::Component& solo,
                                                 juce::Component& mute, bool soloAndMuteShown)
{
    setStereoLinkButtonVerticalPosition(area.getY());
    area.removeFromTop(linkButtonBand);

    if (soloAndMuteShown)
    {
        const auto band = area.removeFromTop(soloMuteBand);
        // A strip 102 wide gives 81 for the pair: 40 for solo and 41 for mute, at half the band's
        // height and centred in it.
        auto buttons = juce::Rectangle<int>(static_cast<int>(0.8 * getWidth()), soloMuteBand / 2)
                           .withCentre(band.getCentre());
        solo.setBounds(buttons.removeFromLeft(buttons.getWidth() / 2));
        mute.setBounds(buttons);
    }

    // The flex box gets whatever is left, including the solo and mute band when those are not
    // shown.
    flexBox.layOut(area);
}
