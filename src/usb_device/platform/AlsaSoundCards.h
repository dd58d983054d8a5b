#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "usb_device/ClockManagerImplBase.h"

namespace UacLib
{

/** The machine's sound cards as ALSA shows them: the card list, USB IDs, the
    rates the USB streams offer and run at (from the text files under
    /proc/asound), the cards' enumerated mixer controls, and configuring a PCM
    at a rate (through libasound). The libasound operations are virtual so that
    the clock back end can be tested without a sound card. */
class AlsaSoundCards
{
public:
    struct Card
    {
        int number = -1;
        juce::String id;
        juce::String driver;
        /** The card's short name; a USB card's is the device's product name. */
        juce::String name;
        /** 0 for a card that is not on USB. */
        uint16_t vendorId = 0;
        uint16_t productId = 0;
    };

    struct EnumeratedControl
    {
        unsigned int numid = 0;
        juce::String name;
        juce::StringArray items;
        unsigned int current = 0;
    };

    explicit AlsaSoundCards(juce::File procRoot = juce::File("/proc/asound"));
    virtual ~AlsaSoundCards();

    std::vector<Card> getCards() const;
    /** The vendor and product ID in one card's usbid file; none for a card that is
        gone or not on USB. */
    std::optional<std::pair<uint16_t, uint16_t>> getUsbId(int card) const;
    /** Every rate the card's streams offer, in order, each once; a continuous
        range as its minimum and maximum. */
    std::vector<ClockManagerImplBase::NominalRateRange> getNominalRates(int card) const;
    /** The rate a running USB stream measures; none while every stream is stopped. */
    std::optional<double> getActualRate(int card) const;
    /** The rate an open PCM substream is configured for; none while all are closed. */
    std::optional<unsigned int> getConfiguredRate(int card) const;

    virtual std::vector<EnumeratedControl> getEnumeratedControls(int card) const;
    /** 0, or a negative error number. */
    virtual int writeEnumeratedControl(int card, unsigned int numid, unsigned int item);
    /** Opens the card's first PCM device and configures it for the rate, which a
        USB card passes on to the interface's clock. 0, or a negative error
        number (-EBUSY while another program holds the device). */
    virtual int configurePcmRate(int card, unsigned int rateHz);

    // Parsers of the /proc/asound texts.
    static std::vector<Card> parseCards(const juce::String& text);
    static std::optional<std::pair<uint16_t, uint16_t>> parseUsbId(const juce::String& text);
    static void parseStreamRates(const juce::String& text,
                                 std::vector<ClockManagerImplBase::NominalRateRange>& rates);
    static std::optional<double> parseMomentaryFrequency(const juce::String& text);
    static std::optional<unsigned int> parseHwParamsRate(const juce::String& text);

protected:
    /** The text of a file below the /proc root; empty when it cannot be read. */
    virtual juce::String read(const juce::String& relativePath) const;

private:
    juce::Array<juce::File> cardFiles(int card, const juce::String& pattern, bool recursive) const;

    const juce::File procRoot;
};

} // namespace UacLib
