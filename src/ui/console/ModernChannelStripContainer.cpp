/*
 * Keeps one or two input channels shown as the right channel strips and keeps those strips in step
 * with the channels' modes. A mode report arrives in parameterChanged, which picks a format and
 * hands it to setViewFormat; that builds new strips through the factory, places or slides them,
 * and ends with a layout pass. The link button changes no strip itself: its click sets modes on
 * the models, and the change comes back as reports. The two last-mode fields hold what each
 * channel reported before, so a report must be handled before they are overwritten. Strips of an
 * earlier format can stay alive in their slots, out of use, until they are replaced.
 */
#include "ui/console/ModernChannelStripContainer.h"

#include "products/factories/ProductFactory.h"
#include "ui/console/StripMotion.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
// Starting height only; placeLinkButton moves the button to the height its anchor strip reports.
constexpr int linkButtonDefaultY = ModernChannelStripComponent::defaultLinkButtonPosition;
constexpr int linkButtonHeight = 25;

// Accepts null because it runs in the constructor's initialiser list, before any check on the
// channels.
juce::String pairNameOf(InputChannelModel* channel)
{
    return channel != nullptr ? channel->getChannelDefinition().pairName : juce::String();
}

/** A strip sliding off is left to neither the keyboard nor screen readers. */
void setInUse(ModernChannelStripComponent* strip, bool inUse)
{
    if (strip == nullptr)
        return;
    strip->setAccessible(inUse);
    strip->setEnabled(inUse);
}
} // namespace

// The last modes are read from the models here, with MONO standing in for a missing channel. For a
// lone channel, setViewFormat already calls sizeChanged from inside this constructor, so the
// callback must not count on its owner holding a pointer to this container yet.
ModernChannelStripContainer::ModernChannelStripContainer(int mixView_, InputChannelModel* first,
                                                         InputChannelModel* second, MonitorControllerModel*,
                                                         ProductFactory* factory_,
                                                         std::function<void()> sizeChangedCallback,
                                                         bool showLinkButton, bool inputControlsVisible_)
    : juce::Component("Stereo Channel Container"),
      lastFirstMode(first != nullptr ? first->getMode() : InputChannelModel::MONO),
      lastSecondMode(second != nullptr ? second->getMode() : InputChannelModel::MONO), firstChannel(first),
      secondChannel(second), factory(factory_), linkButton(pairNameOf(first)), mixView(mixView_),
      inputControlsVisible(inputControlsVisible_), sizeChanged(std::move(sizeChangedCallback)),
      linkButtonShown(showLinkButton && second != nullptr)
{
    // With linkButtonShown false the button never becomes a child, so the later calls that hide it
    // or bring it forward have no visible effect.
    if (linkButtonShown)
    {
        linkButton.setBounds(0, linkButtonDefaultY, stereoStripWidth, linkButtonHeight);
        linkButton.getButton().setButtonText("STEREO");
        linkButton.getButton().setToggleState(true, juce::dontSendNotification);
        linkButton.getButton().addListener(static_cast<ModifierKeyButton::Listener*>(this));
        // Added without being made visible: showLinkButton reveals it only in the twoMono and
        // stereo formats.
        addChildComponent(linkButton);
    }

    // The models report their current values at once. Their mode reports only fill the last
    // modes here: applied one by one, a pair the model never produces would land on whichever
    // format the later report picks.
    registration.start();

    setViewFormat(formatForModes(lastFirstMode, lastSecondMode, secondChannel != nullptr));

    // A pair is 200 wide in both its stereo and its side-by-side formats, so switching between
    // them never changes the container's width.
    setSize(secondChannel != nullptr ? stereoStripWidth : stripWidth, getHeight());
    setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
    setAccessible(true);
}

// The body runs before the members are destroyed, so the strips still exist when their slides are
// cancelled. Passing false leaves them where they are instead of jumping them to their end
// positions.
ModernChannelStripContainer::~ModernChannelStripContainer()
{
    linkButton.getButton().removeListener(static_cast<ModifierKeyButton::Listener*>(this));
    slideAnimator.cancelAllAnimations(false);
}

// Depends on its arguments alone. The first mode by itself decides for stereo: STEREO_LEFT with
// MONO gives stereo, while MONO with STEREO_RIGHT falls through to twoMono. For a lone channel
// secondMode is ignored.
ModernChannelStripContainer::ViewFormat
ModernChannelStripContainer::formatForModes(int firstMode, int secondMode, bool hasSecondChannel)
{
    if (!hasSecondChannel)
        return firstMode == InputChannelModel::TALKBACK ? ViewFormat::talkbackOnly : ViewFormat::monoOnly;

    const bool firstStereo =
        firstMode == InputChannelModel::STEREO_LEFT || firstMode == InputChannelModel::STEREO_RIGHT;
    if (firstStereo)
        return ViewFormat::stereo;
    if (firstMode == InputChannelModel::MONO && secondMode == InputChannelModel::TALKBACK)
        return ViewFormat::monoAndTalkback;
    if (firstMode == InputChannelModel::TALKBACK && secondMode == InputChannelModel::MONO)
        return ViewFormat::talkbackAndMono;
    // Mono and mono, and the pairs the model never produces (half-linked, both talkback).
    return ViewFormat::twoMono;
}

// The stored mix is also what the build methods pass to the factory, so strips made later start on
// it.
void ModernChannelStripContainer::setMixMasterView(int mix)
{
    if (mix == mixView)
        return;
    mixView = mix;
    // All three slots are visited because more than the current format's strips may be alive:
    // after a switch to stereo the mono strips are still held, only slid aside.
    for (auto* strip : {stereoStrip.get(), firstStrip.get(), secondStrip.get()})
        if (strip != nullptr)
            strip->setMixNodeView(mix);
}

void ModernChannelStripContainer::showChannelInfo(bool show)
{
    for (auto* strip : {stereoStrip.get(), firstStrip.get(), secondStrip.get()})
        if (strip != nullptr)
            strip->showChannelInfo(show);
}

// The flag is stored as well as forwarded, so that strips built by a later format change open with
// the same input controls state.
void ModernChannelStripContainer::setInputControlVisibility(bool visible)
{
    inputControlsVisible = visible;
    for (auto* strip : {stereoStrip.get(), firstStrip.get(), secondStrip.get()})
        if (strip != nullptr)
            strip->setCustomComponentVisibility(visible);
}

// The null partner is what makes the factory return a mono strip. A null result is legal here and
// in the other two build methods; it leaves the slot empty, which the callers check for.
std::unique_ptr<ModernChannelStripComponent>
ModernChannelStripContainer::buildMono(InputChannelModel* channel)
{
    if (factory == nullptr || channel == nullptr)
        return nullptr;
    return factory->buildModernChannelStrip(mixView, inputControlsVisible, channel, nullptr);
}

std::unique_ptr<ModernChannelStripComponent>
ModernChannelStripContainer::buildTalkback(InputChannelModel* channel)
{
    if (factory == nullptr || channel == nullptr)
        return nullptr;
    return factory->buildModernTalkbackStrip(mixView, inputControlsVisible, channel);
}

std::unique_ptr<ModernChannelStripComponent> ModernChannelStripContainer::buildStereo()
{
    // Without a partner the factory would hand back a mono strip.
    if (factory == nullptr || firstChannel == nullptr || secondChannel == nullptr)
        return nullptr;
    return factory->buildModernChannelStrip(mixView, inputControlsVisible, firstChannel, secondChannel);
}

// Takes ownership of the new strip and destroys the old one, which also removes it from this
// container. It does not add the new strip as a child, and a null strip simply empties the slot.
void ModernChannelStripContainer::replaceStrip(std::unique_ptr<ModernChannelStripComponent>& slot,
                                               std::unique_ptr<ModernChannelStripComponent> strip)
{
    // A strip still sliding must leave the animator before it goes.
    if (slot != nullptr)
        slideAnimator.cancelAnimation(slot.get(), false);
    slot = std::move(strip);
}

// Takes the previous format as an argument because viewFormat already holds the new one by now.
// Only a change from stereo slides the strips in; from other formats they appear at once at x 0
// and x 100.
void ModernChannelStripContainer::placeSideBySide(ViewFormat previous)
{
    const int height = getHeight();
    for (auto* strip : {firstStrip.get(), secondStrip.get()})
        if (strip != nullptr)
            strip->setSize(stripWidth, height);

    if (previous == ViewFormat::stereo)
    {
        animateStereoToMono(firstStrip.get(), secondStrip.get());
        return;
    }
    StripMotion::showAt(*this, firstStrip.get(), 0);
    StripMotion::showAt(*this, secondStrip.get(), stripWidth);
}

// Button text and toggle state mirror the format. The state is set without notification, since a
// reported click would reach buttonClicked and ask the models to change modes again.
void ModernChannelStripContainer::showLinkButton(bool stereo)
{
    placeLinkButton();
    linkButton.setVisible(true);
    linkButton.setAccessible(true);
    linkButton.getButton().setButtonText(stereo ? "STEREO" : "MONO");
    linkButton.getButton().setToggleState(stereo, juce::dontSendNotification);
}

void ModernChannelStripContainer::hideLinkButton()
{
    linkButton.setVisible(false);
    linkButton.setAccessible(false);
}

// Channels named "A" and "B" give "A + B container". A lone channel has no pair title, so the
// title is left alone.
void ModernChannelStripContainer::titleAsPair()
{
    if (firstChannel == nullptr || secondChannel == nullptr)
        return;
    setTitle(firstChannel->getAccessibilityMonoName() + " + " + secondChannel->getAccessibilityMonoName() +
             " container");
}

// Unlike titleAsPair this also renames the link button, so callers in the stereo case need no
// separate call for it.
void ModernChannelStripContainer::titleAsStereo()
{
    if (firstChannel == nullptr || secondChannel == nullptr)
        return;
    linkButton.updateButtonTitleAndDesription(ModernLinkButton::stereo, firstChannel->getAccessibilityName(),
                                              secondChannel->getAccessibilityName());
    setTitle(firstChannel->getAccessibilityName() + " container");
}

// Can be called again with the current format, which rebuilds its strips. The new format is stored
// before any strip is made because placeLinkButton picks its anchor from it, while the old one is
// kept to decide whether to slide.
void ModernChannelStripContainer::setViewFormat(ViewFormat format)
{
    const ViewFormat previous = viewFormat;
    viewFormat = format;
    const int height = getHeight();
    bool widthChanged = false;

    switch (format)
    {
    case ViewFormat::twoMono:
    {
        replaceStrip(firstStrip, buildMono(firstChannel));
        replaceStrip(secondStrip, buildMono(secondChannel));
        placeSideBySide(previous);

        if (linkButtonShown)
        {
            showLinkButton(false);
            if (firstChannel != nullptr && secondChannel != nullptr)
                linkButton.updateButtonTitleAndDesription(ModernLinkButton::mono,
                                                          firstChannel->getAccessibilityMonoName(),
                                                          secondChannel->getAccessibilityMonoName());
        }
        titleAsPair();
        break;
    }
    case ViewFormat::stereo:
    {
        // The mono strips are not released here: they must survive to be seen sliding off, and
        // stay in their slots until a later format replaces them.
        animateMonoToStereo();
        if (stereoStrip != nullptr)
            stereoStrip->setSize(stereoStripWidth, height);
        if (linkButtonShown)
            showLinkButton(true);
        titleAsStereo();
        break;
    }
    case ViewFormat::talkbackAndMono:
    case ViewFormat::monoAndTalkback:
    {
        // Both formats share this path; the flag only says which channel gets the talkback strip.
        // Such a pair cannot be linked, so the button is hidden.
        const bool talkbackFirst = format == ViewFormat::talkbackAndMono;
        replaceStrip(firstStrip, talkbackFirst ? buildTalkback(firstChannel) : buildMono(firstChannel));
        replaceStrip(secondStrip, talkbackFirst ? buildMono(secondChannel) : buildTalkback(secondChannel));
        placeSideBySide(previous);
        hideLinkButton();
        break;
    }
    case ViewFormat::talkbackOnly:
    case ViewFormat::monoOnly:
    {
        replaceStrip(firstStrip, format == ViewFormat::talkbackOnly ? buildTalkback(firstChannel)
                                                                    : buildMono(firstChannel));
        if (firstStrip != nullptr)
        {
            firstStrip->setBounds(0, 0, stripWidth, height);
            addAndMakeVisible(*firstStrip);
        }
        hideLinkButton();
        // Only the single-strip and empty formats set a width here, and only they trigger
        // sizeChanged below.
        setSize(stripWidth, height);
        widthChanged = true;
        break;
    }
    case ViewFormat::empty:
    {
        replaceStrip(firstStrip, nullptr);
        replaceStrip(secondStrip, nullptr);
        replaceStrip(stereoStrip, nullptr);
        hideLinkButton();
        setSize(0, height);
        widthChanged = true;
        break;
    }
    }

    if (widthChanged && sizeChanged)
    {
        // The listener may relayout the whole row, or even remove this container.
        juce::Component::SafePointer<ModernChannelStripContainer> self(this);
        sizeChanged();
        if (self == nullptr)
            return;
    }

    // Strips added during this change would otherwise cover the button. Passing false keeps it
    // from taking the keyboard focus.
    linkButton.toFront(false);
    // Called by hand because JUCE calls it only when the size really changes, and most format
    // changes keep it. Without this the new strips could miss their height and the button would
    // stay at the old strip's link height.
    resized();
}

// The stereo strip goes behind the mono ones, which uncover it as they leave: the first moves from
// x 0 to -100, the second from x 100 to 200, both just outside a container 200 wide. They are
// taken out of use at once, not when the slide ends.
void ModernChannelStripContainer::animateMonoToStereo()
{
    replaceStrip(stereoStrip, buildStereo());
    StripMotion::showBehind(*this, stereoStrip.get());
    setInUse(stereoStrip.get(), true);

    StripMotion::slide(slideAnimator, firstStrip.get(), -stripWidth, slideDurationMs);
    setInUse(firstStrip.get(), false);
    StripMotion::slide(slideAnimator, secondStrip.get(), stripWidth, slideDurationMs);
    setInUse(secondStrip.get(), false);
}

// Expects strips that are already built, sized and held in their slots. The first starts at -100
// and moves right to 0, the second starts at 200 and moves left to 100, closing over the stereo
// strip, which stays alive but out of use.
void ModernChannelStripContainer::animateStereoToMono(ModernChannelStripComponent* first,
                                                      ModernChannelStripComponent* second)
{
    StripMotion::showAt(*this, first, -stripWidth);
    setInUse(first, true);
    StripMotion::slide(slideAnimator, first, stripWidth, slideDurationMs);
    StripMotion::showAt(*this, second, stereoStripWidth);
    setInUse(second, true);
    StripMotion::slide(slideAnimator, second, -stripWidth, slideDurationMs);
    setInUse(stereoStrip.get(), false);
}

// Over the children: the strips are opaque and fill the container, so a line under them would
// never show.
void ModernChannelStripContainer::paintOverChildren(juce::Graphics& g)
{
    if (CustomLookAndFeel::of(*this) == nullptr)
        return;
    g.setColour(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::dividerColourId));
    // One pixel wide at the right edge: x 199 for a pair, x 99 for a single strip.
    g.fillRect(getWidth() - 1, 0, 1, getHeight());
}

// Sets sizes and leaves x positions alone, so a strip parked outside or on its way in is not
// pulled back. Strips are sized first because setSize runs their own layout, from which the link
// height is read.
void ModernChannelStripContainer::resized()
{
    const int height = getHeight();
    for (auto* strip : {firstStrip.get(), secondStrip.get()})
        if (strip != nullptr)
            strip->setSize(stripWidth, height);
    if (stereoStrip != nullptr)
        stereoStrip->setSize(stereoStripWidth, height);
    // The strips find their link height in their own layout, which only a real height gives them.
    placeLinkButton();
}

void ModernChannelStripContainer::placeLinkButton()
{
    if (!linkButtonShown)
        return;
    // The anchor stays null in formats with a talkback strip or a single strip, and the button
    // then keeps its place. Only its y changes, to match the strip.
    ModernChannelStripComponent* anchor = nullptr;
    if (viewFormat == ViewFormat::stereo)
        anchor = stereoStrip.get();
    else if (viewFormat == ViewFormat::twoMono)
        anchor = firstStrip != nullptr ? firstStrip.get() : secondStrip.get();
    if (anchor != nullptr)
        linkButton.setTopLeftPosition(linkButton.getX(), anchor->getStereoLinkButtonVerticalPosition());
}

// Linking traced: the second channel's STEREO_RIGHT report changes no format, then the first
// channel's STEREO_LEFT switches to stereo. Unlinking: the second's MONO is only recorded, as its
// last mode was STEREO_RIGHT, and the first's MONO brings the two strips back. Each click
// therefore rebuilds once.
void ModernChannelStripContainer::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &linkButton.getButton() || firstChannel == nullptr || secondChannel == nullptr)
        return;

    // The second first: the first channel's report is the one that relays out the pair.
    if (viewFormat == ViewFormat::stereo)
    {
        secondChannel->setMode(InputChannelModel::MONO);
        firstChannel->setMode(InputChannelModel::MONO);
    }
    else
    {
        secondChannel->setMode(InputChannelModel::STEREO_RIGHT);
        firstChannel->setMode(InputChannelModel::STEREO_LEFT);
    }
}

void ModernChannelStripContainer::parameterChanged(InputChannelModel* channel,
                                                   InputChannelModel::Parameters parameter,
                                                   const juce::var& value)
{
    if (channel == nullptr || (channel != firstChannel && channel != secondChannel))
        return;

    if (parameter == InputChannelModel::NAME)
    {
        if (secondChannel == nullptr)
            return;
        // Asks the models for their present modes instead of using the recorded ones; both halves
        // must be linked for the stereo title.
        if (firstChannel->getMode() == InputChannelModel::STEREO_LEFT &&
            secondChannel->getMode() == InputChannelModel::STEREO_RIGHT)
        {
            titleAsStereo();
            return;
        }
        titleAsPair();
        // A renamed talkback channel changes only the container's title, since the link button is
        // hidden beside a talkback strip.
        if (channel->getMode() == InputChannelModel::MONO)
            linkButton.updateButtonTitleAndDesription(ModernLinkButton::mono,
                                                      firstChannel->getAccessibilityMonoName(),
                                                      secondChannel->getAccessibilityMonoName());
        return;
    }

    if (parameter != InputChannelModel::MODE)
        return;

    const bool fromFirst = channel == firstChannel;
    // setViewFormat can run the size callback, which may delete this container, so the write at
    // the end has to check that it still exists.
    juce::Component::SafePointer<ModernChannelStripContainer> self(this);
    if (!registration.isStarting() && (value.isInt() || value.isInt64()))
    {
        const int mode = static_cast<int>(value);
        if (secondChannel == nullptr)
        {
            // A lone channel has no stereo strip: linked, it stays as when mono.
            if (mode != InputChannelModel::STEREO_RIGHT)
                setViewFormat(formatForModes(mode, mode, false));
        }
        else
        {
            switch (mode)
            {
            case InputChannelModel::STEREO_LEFT:
                setViewFormat(ViewFormat::stereo);
                break;
            case InputChannelModel::STEREO_RIGHT:
                break;
            // The partner is taken to be mono without asking; only the channel that reported
            // decides which side gets the talkback strip.
            case InputChannelModel::TALKBACK:
                setViewFormat(fromFirst ? ViewFormat::talkbackAndMono : ViewFormat::monoAndTalkback);
                break;
            default:
                // The second channel's return to mono matters only when it was talkback, as the
                // first channel may then report nothing. After a stereo link the first channel's
                // own report does the work, and acting on both would build the strips twice.
                if (fromFirst || lastSecondMode == InputChannelModel::TALKBACK)
                    setViewFormat(ViewFormat::twoMono);
                break;
            }
        }
    }

    // Recorded last because the switch above needs the second channel's previous mode. Reports
    // that arrive during registration skip the switch and come straight here.
    if (self != nullptr)
        (fromFirst ? lastFirstMode : lastSecondMode) = static_cast<int>(value);
}
