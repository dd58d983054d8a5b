#pragma once

#include <memory>
#include <optional>

#include "usb_device/ClockManagerImplBase.h"
#include "usb_device/platform/AlsaSoundCards.h"

namespace UacLib
{

/** The interface's clock as Linux sees it: the ALSA sound card of the
    interface, found by the USB product name (the card's short name) or else by
    the USB vendor and product ID.

    The rate a USB card runs at is set by whoever opens its PCM device: the rate
    is set by configuring that device at the rate, which fails while another
    program (a sound server, say) holds it. Clock sources are the items of the
    card's clock selector control, which the kernel names after the interface's
    clock-source names. */
class AlsaClockManagerImpl : public ClockManagerImplBase
{
public:
    explicit AlsaClockManagerImpl(std::unique_ptr<AlsaSoundCards> cards = std::make_unique<AlsaSoundCards>());
    ~AlsaClockManagerImpl() override;

    int setClockSource(UsbAudioDevice* device, const juce::String& name) override;
    int setSampleRate(UsbAudioDevice* device, unsigned int rateHz) override;
    int getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const override;

    /** The card standing for the device, if there is one. */
    std::optional<AlsaSoundCards::Card> findCard(UsbAudioDevice* device) const;

private:
    /** The card found last for a device, with the device's name then, so that a device
        reusing the address is not taken for it; the card's IDs are the device's. */
    struct RememberedCard
    {
        const UsbAudioDevice* device = nullptr;
        juce::String productName;
        AlsaSoundCards::Card card;
    };

    /** findCard for the rate query, which runs on every other polling tick: the
        remembered card while its usbid still names the device, else a full look-up. */
    std::optional<AlsaSoundCards::Card> cardForRateQuery(UsbAudioDevice* device) const;

    std::unique_ptr<AlsaSoundCards> cards;
    mutable std::optional<RememberedCard> remembered;
};

} // namespace UacLib
