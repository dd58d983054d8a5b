/*
 * Turns clock requests for a USB audio interface into operations on the ALSA card that stands for
 * it. A request first resolves the device to a card, then reads or sets that card through the
 * AlsaSoundCards object owned here. The two setters look the card up in full, while the rate query
 * goes through a remembered card to save file reads. The int results are 0 for success and 2 for
 * failure.
 */
#include "usb_device/platform/AlsaClockManagerImpl.h"

#include <cerrno>
#include <cmath>

#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"

namespace UacLib
{

AlsaClockManagerImpl::AlsaClockManagerImpl(std::unique_ptr<AlsaSoundCards> cards_) : cards(std::move(cards_))
{
}

AlsaClockManagerImpl::~AlsaClockManagerImpl() = default;

// The name pass covers the whole list before the ID pass starts, so an exact name match on a later
// card beats an ID match on an earlier one. Among equal matches the first in the list wins.
std::optional<AlsaSoundCards::Card> AlsaClockManagerImpl::findCard(UsbAudioDevice* audio) const
{
    auto* usb = audio != nullptr ? audio->getDevice() : nullptr;
    if (usb == nullptr)
        return std::nullopt;

    const auto all = cards->getCards();
    const auto productName = usb->getProductName();
    for (const auto& card : all)
        if (card.name == productName)
            return card;

    // The kernel may shorten a long product name; the USB IDs still tell.
    for (const auto& card : all)
        if (card.vendorId != 0 && card.vendorId == usb->getVid() && card.productId == usb->getPid())
            return card;

    return std::nullopt;
}

std::optional<AlsaSoundCards::Card> AlsaClockManagerImpl::cardForRateQuery(UsbAudioDevice* audio) const
{
    auto* usb = audio != nullptr ? audio->getDevice() : nullptr;
    if (usb == nullptr)
        return std::nullopt;

    const auto productName = usb->getProductName();
    const auto ids = std::make_pair(usb->getVid(), usb->getPid());
    // The comparisons in memory come first, so the usbid file is read only when they hold. A card
    // that is gone yields no ID, which equals no pair, and a card number taken over by another
    // product yields different IDs.
    if (remembered && remembered->device == audio && remembered->productName == productName &&
        std::make_pair(remembered->card.vendorId, remembered->card.productId) == ids &&
        cards->getUsbId(remembered->card.number) == ids)
        return remembered->card;

    // Cleared before the look-up, so that a failed one leaves no stale card behind.
    remembered.reset();
    const auto card = findCard(audio);
    // Only a card whose usbid names the device can be confirmed by that file alone;
    // any other is looked up in full every time.
    if (card && card->vendorId != 0 && std::make_pair(card->vendorId, card->productId) == ids)
        remembered = RememberedCard{audio, productName, *card};
    return card;
}

int AlsaClockManagerImpl::setClockSource(UsbAudioDevice* device, const juce::String& name)
{
    const auto card = findCard(device);
    if (!card)
        return 2;

    juce::Logger::writeToLog("Selecting clock source " + name);
    for (const auto& control : cards->getEnumeratedControls(card->number))
    {
        if (!control.name.containsIgnoreCase("Clock"))
            continue;

        // Case counts here. A clock control lacking the item is passed over for the next one.
        const auto item = control.items.indexOf(name);
        if (item < 0)
            continue;

        if (cards->writeEnumeratedControl(card->number, control.numid, static_cast<unsigned int>(item)) != 0)
        {
            juce::Logger::writeToLog("The sound card did not accept the clock source " + name + ".");
            return 2;
        }
        return 0;
    }
    return 2;
}

int AlsaClockManagerImpl::setSampleRate(UsbAudioDevice* device, unsigned int rateHz)
{
    const auto card = findCard(device);
    if (!card)
        return 2;

    // Checked first, so a rate turned down here never opens the PCM device.
    if (!isNominalRate(rateHz, cards->getNominalRates(card->number)))
        return 2;

    const auto result = cards->configurePcmRate(card->number, rateHz);
    if (result == 0)
        return 0;

    if (result == -EBUSY)
        juce::Logger::writeToLog("The sample rate cannot be changed while another program, such as the sound "
                                 "server, is using the audio interface.");
    else
        juce::Logger::writeToLog("The sound card did not accept the sample rate of " + juce::String(rateHz) +
                                 " Hz.");
    return 2;
}

// On failure rateHz is left untouched; an idle card is a success with rateHz 0. A measured rate is
// cut to whole hertz, so 47999.8 gives 47999.
int AlsaClockManagerImpl::getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const
{
    const auto card = cardForRateQuery(device);
    if (!card)
        return 2;

    // The measured rate of a running stream, else the rate an open stream asked
    // for; an idle card runs at no rate ALSA can tell.
    if (const auto actual = cards->getActualRate(card->number))
        rateHz = std::isfinite(*actual) && *actual > 0.0 ? static_cast<unsigned int>(*actual) : 0u;
    else
        rateHz = cards->getConfiguredRate(card->number).value_or(0u);
    return 0;
}

} // namespace UacLib
