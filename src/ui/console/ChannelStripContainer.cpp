#include "ui/console/ChannelStripContainer.h"

#include "products/factories/ProductFactory.h"
#include "ui/console/StripMotion.h"

ChannelStripContainer::ChannelStripContainer(InputChannelModel* first, InputChannelModel* second,
                                             MonitorControllerModel* monitor, ProductFactory* factory_,
                                             std::function<void()> sizeChangedCallback)
    : juce::Component("Channel Strip Container"),
      lastFirstMode(first != nullptr ? first->getMode() : InputChannelModel::MONO),
      lastSecondMode(second != nullptr ? second->getMode() : InputChannelModel::MONO), firstChannel(first),
      secondChannel(second), monitorController(monitor), factory(factory_),
      sizeChanged(std::move(sizeChangedCallback))
{
    linkButton.setBounds(linkButtonX, linkButtonY, linkButton.getWidth(), linkButton.getHeight());
    linkButton.setClickingTogglesState(true);
    linkButton.addListener(this);
    addChildComponent(linkButton);

    // The models report their current values at once; those reports only fill the last modes, and
    // the format is chosen from both modes together.
    registration.start();

    setSize(secondChannel != nullptr ? pairWidth : 0, defaultHeight);
    setViewFormat(formatForModes(lastFirstMode, lastSecondMode, secondChannel != nullptr));
}

ChannelStripContainer::~ChannelStripContainer()
{
    linkButton.removeListener(this);
    slideAnimator.cancelAllAnimations(false);
}

ChannelStripContainer::ViewFormat ChannelStripContainer::formatForModes(int firstMode, int secondMode,
                                                                        bool hasSecondChannel)
{
    if (!hasSecondChannel)
        return firstMode == InputChannelModel::TALKBACK ? ViewFormat::talkbackOnly : ViewFormat::none;

    // Pairs the model does not make: a talkback first channel keeps its talkback strip and the
    // second shows as a mono strip whatever its mode; a mono first channel beside a stereo half
    // shows two mono strips with the link off, so a click links both halves again.
    if (firstMode == InputChannelModel::TALKBACK)
        return ViewFormat::talkbackAndMono;
    if (firstMode != InputChannelModel::MONO)
        return ViewFormat::stereo;
    if (secondMode == InputChannelModel::TALKBACK)
        return ViewFormat::monoAndTalkback;
    return ViewFormat::twoMono;
}

std::unique_ptr<juce::Component> ChannelStripContainer::buildMono(InputChannelModel* channel) const
{
    if (factory == nullptr || channel == nullptr)
        return nullptr;
    return factory->buildMonoChannelStrip(channel);
}

std::unique_ptr<juce::Component> ChannelStripContainer::buildTalkback(InputChannelModel* channel) const
{
    if (factory == nullptr || channel == nullptr)
        return nullptr;
    return factory->buildTalkbackChannelStrip(channel);
}

void ChannelStripContainer::replaceStrip(std::unique_ptr<juce::Component>& slot,
                                         std::unique_ptr<juce::Component> strip)
{
    // A strip still sliding leaves the animator before it goes.
    if (slot != nullptr)
        slideAnimator.cancelAnimation(slot.get(), false);
    slot = std::move(strip);
}

void ChannelStripContainer::setViewFormat(ViewFormat format)
{
    const ViewFormat previous = viewFormat;
    viewFormat = format;

    switch (format)
    {
    case ViewFormat::twoMono:
    case ViewFormat::talkbackAndMono:
    case ViewFormat::monoAndTalkback:
    {
        replaceStrip(firstStrip, format == ViewFormat::talkbackAndMono ? buildTalkback(firstChannel)
                                                                       : buildMono(firstChannel));
        replaceStrip(secondStrip, format == ViewFormat::monoAndTalkback ? buildTalkback(secondChannel)
                                                                        : buildMono(secondChannel));
        if (previous == ViewFormat::stereo)
        {
            animateStereoToMono(firstStrip.get(), secondStrip.get());
        }
        else
        {
            StripMotion::showAt(*this, firstStrip.get(), 0);
            StripMotion::showAt(*this, secondStrip.get(), stripWidth);
        }

        // The stereo strip goes at once: kept behind, it would stay bound to the models unseen. The
        // strips sliding in close over its place.
        replaceStrip(stereoStrip, nullptr);

        const bool pairOfMonos = format == ViewFormat::twoMono;
        if (pairOfMonos)
            placeLinkButtonOn(firstStrip.get());
        linkButton.setToggleState(false, juce::dontSendNotification);
        linkButton.setVisible(pairOfMonos);
        break;
    }
    case ViewFormat::stereo:
        animateMonoToStereo();
        placeLinkButtonOn(stereoStrip.get());
        linkButton.setToggleState(true, juce::dontSendNotification);
        linkButton.setVisible(true);
        break;
    case ViewFormat::talkbackOnly:
        replaceStrip(firstStrip, buildTalkback(firstChannel));
        StripMotion::showAt(*this, firstStrip.get(), 0);
        linkButton.setVisible(false);
        changeWidth(stripWidth);
        return;
    case ViewFormat::none:
        replaceStrip(firstStrip, nullptr);
        linkButton.setVisible(false);
        changeWidth(0);
        return;
    }

    linkButton.toFront(false);
}

void ChannelStripContainer::changeWidth(int width)
{
    // Not the height: the content gives every container the console's height.
    setSize(width, getHeight());
    if (sizeChanged)
        sizeChanged();
}

void ChannelStripContainer::animateMonoToStereo()
{
    // Without both channels there is no pair to show as one.
    replaceStrip(stereoStrip, factory != nullptr && firstChannel != nullptr && secondChannel != nullptr
                                  ? factory->buildStereoChannelStrip(firstChannel, secondChannel)
                                  : nullptr);
    StripMotion::showBehind(*this, stereoStrip.get());
    StripMotion::slide(slideAnimator, firstStrip.get(), -stripWidth, slideDurationMs);
    StripMotion::slide(slideAnimator, secondStrip.get(), stripWidth, slideDurationMs);
}

void ChannelStripContainer::animateStereoToMono(juce::Component* first, juce::Component* second)
{
    StripMotion::showAt(*this, first, -stripWidth);
    StripMotion::slide(slideAnimator, first, stripWidth, slideDurationMs);
    StripMotion::showAt(*this, second, pairWidth);
    StripMotion::slide(slideAnimator, second, -stripWidth, slideDurationMs);
}

void ChannelStripContainer::placeLinkButtonOn(juce::Component* strip)
{
    if (auto* placement = dynamic_cast<LinkButtonPlacement*>(strip))
        linkButton.setTopLeftPosition(linkButtonX, placement->getLinkButtonHeight());
}

void ChannelStripContainer::buttonClicked(juce::Button* button)
{
    if (button != &linkButton || firstChannel == nullptr || secondChannel == nullptr)
        return;

    // The click has already turned the button. The second channel first: the first channel's
    // report is the one that lays the pair out again.
    const bool on = linkButton.getToggleState();
    if ((!on && viewFormat != ViewFormat::twoMono) || (on && viewFormat == ViewFormat::stereo))
    {
        secondChannel->setMode(InputChannelModel::MONO);
        firstChannel->setMode(InputChannelModel::MONO);
    }
    else if (on)
    {
        secondChannel->setMode(InputChannelModel::STEREO_RIGHT);
        firstChannel->setMode(InputChannelModel::STEREO_LEFT);
    }
}

void ChannelStripContainer::parameterChanged(InputChannelModel* channel,
                                             InputChannelModel::Parameters parameter, const juce::var& value)
{
    if (parameter != InputChannelModel::MODE || !(value.isInt() || value.isInt64()) || channel == nullptr ||
        (channel != firstChannel && channel != secondChannel))
        return;

    const int mode = static_cast<int>(value);
    const bool fromFirst = channel == firstChannel;
    const bool pair = secondChannel != nullptr;
    juce::Component::SafePointer<ChannelStripContainer> self(this);

    if (!registration.isStarting())
    {
        switch (mode)
        {
        case InputChannelModel::STEREO_LEFT:
            // A single channel has no stereo strip; it shows as when mono.
            setViewFormat(pair ? ViewFormat::stereo : ViewFormat::none);
            break;
        case InputChannelModel::STEREO_RIGHT:
            break;
        case InputChannelModel::TALKBACK:
            if (!pair)
                setViewFormat(ViewFormat::talkbackOnly);
            else
                setViewFormat(fromFirst ? ViewFormat::talkbackAndMono : ViewFormat::monoAndTalkback);
            break;
        case InputChannelModel::MONO:
            if (!pair)
                setViewFormat(ViewFormat::none);
            else if (fromFirst)
            {
                // Beside a talkback second channel this keeps mono and talkback rather than two
                // monos: the talkback channel must keep its talkback strip.
                setViewFormat(formatForModes(InputChannelModel::MONO, lastSecondMode, true));
            }
            else if (lastSecondMode == InputChannelModel::TALKBACK)
                setViewFormat(formatForModes(lastFirstMode, InputChannelModel::MONO, true));
            break;
        default:
            break;
        }
    }

    if (self != nullptr)
        (fromFirst ? lastFirstMode : lastSecondMode) = mode;
}
