/*
 * Reads the state of ALSA sound cards from text files below procRoot, and lists controls, writes
 * them and configures PCM rates through libasound. The getters fetch text with read() and hand it
 * to the static parsers, which need no sound card and skip lines they do not recognise. No state
 * is kept between calls: files are read afresh, and libasound handles are opened and closed within
 * one call. Missing files and closed streams come back as empty results, libasound failures of the
 * two setters as negative error numbers.
 */
#include "usb_device/platform/AlsaSoundCards.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include <alsa/asoundlib.h>

namespace UacLib
{

namespace
{

juce::String cardDirectory(int card)
{
    return "card" + juce::String(card);
}

// The empty check is needed because containsOnly() is true for an empty string. Signs and decimal
// points fail, so "-1" and "48.0" are not numbers here.
bool isDigits(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

/** A control handle closed on scope exit. */
struct ControlHandle
{
    // Card 1 is opened as "hw:1". A failed open leaves the handle null, which callers must test
    // before use.
    explicit ControlHandle(int card)
    {
        const auto name = "hw:" + juce::String(card);
        if (snd_ctl_open(&handle, name.toRawUTF8(), 0) < 0)
            handle = nullptr;
    }
    ~ControlHandle()
    {
        if (handle != nullptr)
            snd_ctl_close(handle);
    }
    snd_ctl_t* handle = nullptr;
};

} // namespace

AlsaSoundCards::AlsaSoundCards(juce::File procRoot_) : procRoot(std::move(procRoot_)) {}

AlsaSoundCards::~AlsaSoundCards() = default;

juce::String AlsaSoundCards::read(const juce::String& relativePath) const
{
    // Files under /proc report a size of 0, so read to the end rather than by size.
    std::ifstream in(procRoot.getChildFile(relativePath).getFullPathName().toStdString(), std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    // An empty file adds nothing to the stream, so it gives the same empty string as one that
    // cannot be opened.
    text << in.rdbuf();
    const auto bytes = text.str();
    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}

juce::Array<juce::File> AlsaSoundCards::cardFiles(int card, const juce::String& pattern, bool recursive) const
{
    auto files =
        procRoot.getChildFile(cardDirectory(card)).findChildFiles(juce::File::findFiles, recursive, pattern);
    // Directory order is not fixed; sorting by path makes the callers that take the first usable
    // file choose the same one each time.
    files.sort();
    return files;
}

std::vector<AlsaSoundCards::Card> AlsaSoundCards::getCards() const
{
    auto cards = parseCards(read("cards"));
    // A card without a readable usbid keeps both IDs at 0, which the look-up by ID relies on to
    // skip it.
    for (auto& card : cards)
    {
        if (const auto ids = getUsbId(card.number))
        {
            card.vendorId = ids->first;
            card.productId = ids->second;
        }
    }
    return cards;
}

std::optional<std::pair<uint16_t, uint16_t>> AlsaSoundCards::getUsbId(int card) const
{
    return parseUsbId(read(cardDirectory(card) + "/usbid"));
}

std::vector<ClockManagerImplBase::NominalRateRange> AlsaSoundCards::getNominalRates(int card) const
{
    std::vector<ClockManagerImplBase::NominalRateRange> rates;
    // The files add to one list, so a rate offered by several streams is still listed once.
    for (const auto& file : cardFiles(card, "stream*", false))
        parseStreamRates(read(cardDirectory(card) + "/" + file.getFileName()), rates);
    return rates;
}

std::optional<double> AlsaSoundCards::getActualRate(int card) const
{
    for (const auto& file : cardFiles(card, "stream*", false))
        if (const auto rate = parseMomentaryFrequency(read(cardDirectory(card) + "/" + file.getFileName())))
            return rate;
    return std::nullopt;
}

std::optional<unsigned int> AlsaSoundCards::getConfiguredRate(int card) const
{
    // The files lie deeper, as in card1/pcm0p/sub0/hw_params, hence the recursive search. Closed
    // substreams yield no rate and are passed over. The path is made relative again because read()
    // puts procRoot in front.
    for (const auto& file : cardFiles(card, "hw_params", true))
        if (const auto rate = parseHwParamsRate(read(file.getRelativePathFrom(procRoot))))
            return rate;
    return std::nullopt;
}

std::vector<AlsaSoundCards::EnumeratedControl> AlsaSoundCards::getEnumeratedControls(int card) const
{
    std::vector<EnumeratedControl> controls;
    ControlHandle ctl(card);
    if (ctl.handle == nullptr)
        return controls;

    snd_ctl_elem_list_t* list = nullptr;
    snd_ctl_elem_info_t* info = nullptr;
    snd_ctl_elem_value_t* value = nullptr;
    // The pointers start null, so those not reached after a failed allocation can still be passed
    // to the free functions below.
    if (snd_ctl_elem_list_malloc(&list) < 0 || snd_ctl_elem_info_malloc(&info) < 0 ||
        snd_ctl_elem_value_malloc(&value) < 0)
    {
        snd_ctl_elem_list_free(list);
        snd_ctl_elem_info_free(info);
        snd_ctl_elem_value_free(value);
        return controls;
    }

    // The list is asked for twice: the first call has no room for entries and only learns the
    // count, the second fills the space then allocated. The loop runs to the used count, the
    // number of entries really filled in.
    if (snd_ctl_elem_list(ctl.handle, list) == 0 &&
        snd_ctl_elem_list_alloc_space(list, snd_ctl_elem_list_get_count(list)) == 0 &&
        snd_ctl_elem_list(ctl.handle, list) == 0)
    {
        for (unsigned int i = 0; i < snd_ctl_elem_list_get_used(list); ++i)
        {
            const auto numid = snd_ctl_elem_list_get_numid(list, i);
            snd_ctl_elem_info_set_numid(info, numid);
            if (snd_ctl_elem_info(ctl.handle, info) < 0 ||
                snd_ctl_elem_info_get_type(info) != SND_CTL_ELEM_TYPE_ENUMERATED)
                continue;

            EnumeratedControl control;
            control.numid = numid;
            control.name = juce::String::fromUTF8(snd_ctl_elem_list_get_name(list, i));
            const auto items = snd_ctl_elem_info_get_items(info);
            for (unsigned int item = 0; item < items; ++item)
            {
                // One info call returns the name of one item, so the item is selected and the info
                // fetched again for each. A control with 3 items takes 4 calls, counting the one
                // that told its type.
                snd_ctl_elem_info_set_item(info, item);
                if (snd_ctl_elem_info(ctl.handle, info) == 0)
                    control.items.add(juce::String::fromUTF8(snd_ctl_elem_info_get_item_name(info)));
            }

            snd_ctl_elem_value_set_numid(value, numid);
            // Only the control's first value is looked at; current stays 0 when the read fails.
            if (snd_ctl_elem_read(ctl.handle, value) == 0)
                control.current = snd_ctl_elem_value_get_enumerated(value, 0);
            controls.push_back(std::move(control));
        }
        snd_ctl_elem_list_free_space(list);
    }

    snd_ctl_elem_list_free(list);
    snd_ctl_elem_info_free(info);
    snd_ctl_elem_value_free(value);
    return controls;
}

int AlsaSoundCards::writeEnumeratedControl(int card, unsigned int numid, unsigned int item)
{
    ControlHandle ctl(card);
    if (ctl.handle == nullptr)
        return -ENODEV;

    snd_ctl_elem_value_t* value = nullptr;
    if (snd_ctl_elem_value_malloc(&value) < 0)
        return -ENOMEM;
    snd_ctl_elem_value_set_numid(value, numid);
    snd_ctl_elem_value_set_enumerated(value, 0, item);
    const auto result = snd_ctl_elem_write(ctl.handle, value);
    snd_ctl_elem_value_free(value);
    // ALSA returns a positive number when the write changed the value. That is folded to 0,
    // because setClockSource() takes anything else for a failure.
    return result < 0 ? result : 0;
}

int AlsaSoundCards::configurePcmRate(int card, unsigned int rateHz)
{
    const auto name = "hw:" + juce::String(card) + ",0";
    snd_pcm_t* pcm = nullptr;
    // Non-blocking mode makes a device in use fail at once with -EBUSY instead of waiting for it.
    // Capture is tried only after -ENOENT, for a card whose first device has no playback side.
    auto result = snd_pcm_open(&pcm, name.toRawUTF8(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (result == -ENOENT)
        result = snd_pcm_open(&pcm, name.toRawUTF8(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (result < 0)
        return result;

    snd_pcm_hw_params_t* params = nullptr;
    result = snd_pcm_hw_params_malloc(&params);
    if (result == 0)
    {
        // Starts from all configurations the device supports and narrows them. Each step runs only
        // if the one before succeeded, so result holds the first error. Resampling is turned off
        // and the direction is 0, so a rate the hardware cannot run exactly is an error rather
        // than being rounded.
        result = snd_pcm_hw_params_any(pcm, params);
        if (result >= 0)
            result = snd_pcm_hw_params_set_rate_resample(pcm, params, 0);
        if (result >= 0)
            result = snd_pcm_hw_params_set_rate(pcm, params, rateHz, 0);
        // Installing the parameters prepares the stream, which sets the interface's clock.
        if (result >= 0)
            result = snd_pcm_hw_params(pcm, params);
        snd_pcm_hw_params_free(params);
    }

    // No audio is played. Closing at once frees the device for other programs, which may then
    // configure a different rate.
    snd_pcm_close(pcm);
    return result < 0 ? result : 0;
}

std::vector<AlsaSoundCards::Card> AlsaSoundCards::parseCards(const juce::String& text)
{
    // " 1 [ZEL16          ]: USB-Audio - ZEL 16" followed by an indented long-name line.
    std::vector<Card> cards;
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto trimmed = line.trimStart();
        // In the sample line this gives "1"; the leading space must go first or the result would
        // be empty. The long-name line fails the tests below, as does "--- no soundcards ---",
        // whose first word is "---".
        const auto number = trimmed.upToFirstOccurrenceOf(" ", false, false);
        if (!isDigits(number) || !trimmed.contains("[") || !trimmed.contains("]:"))
            continue;

        Card card;
        card.number = number.getIntValue();
        card.id =
            trimmed.fromFirstOccurrenceOf("[", false, false).upToFirstOccurrenceOf("]", false, false).trim();
        // For the sample line the rest is " USB-Audio - ZEL 16", giving driver "USB-Audio" and
        // name "ZEL 16". The split is at the first " - ", so a later one stays in the name;
        // without one the name is empty.
        const auto rest = trimmed.fromFirstOccurrenceOf("]:", false, false);
        card.driver = rest.upToFirstOccurrenceOf(" - ", false, false).trim();
        card.name = rest.fromFirstOccurrenceOf(" - ", false, false);
        // Keep the name's own spaces: only the line end goes.
        card.name = card.name.trimCharactersAtEnd("\r\n");
        cards.push_back(card);
    }
    return cards;
}

std::optional<std::pair<uint16_t, uint16_t>> AlsaSoundCards::parseUsbId(const juce::String& text)
{
    const auto id = text.trim();
    const auto vendor = id.upToFirstOccurrenceOf(":", false, false);
    const auto product = id.fromFirstOccurrenceOf(":", false, false);
    // Exactly four hex digits on each side guarantee that both values fit 16 bits. "1234:abcd"
    // gives 0x1234 and 0xabcd, while empty text from a missing file gives none.
    if (!id.contains(":") || vendor.length() != 4 || product.length() != 4 ||
        !vendor.containsOnly("0123456789abcdefABCDEF") || !product.containsOnly("0123456789abcdefABCDEF"))
        return std::nullopt;
    return std::make_pair(static_cast<uint16_t>(vendor.getHexValue32()),
                          static_cast<uint16_t>(product.getHexValue32()));
}

void AlsaSoundCards::parseStreamRates(const juce::String& text,
                                      std::vector<ClockManagerImplBase::NominalRateRange>& rates)
{
    // Drops zero or reversed ranges and those already present, including ranges from files parsed
    // earlier into the same list.
    auto addRange = [&rates](double minimum, double maximum)
    {
        if (minimum <= 0.0 || maximum < minimum)
            return;
        for (const auto& r : rates)
            if (r.minimum == minimum && r.maximum == maximum)
                return;
        rates.push_back({minimum, maximum});
    };

    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto trimmed = line.trim();
        if (!trimmed.startsWith("Rates:"))
            continue;

        const auto list = trimmed.fromFirstOccurrenceOf("Rates:", false, false).trim();
        if (list.contains("continuous"))
        {
            // "8000 - 96000 (continuous)"
            const auto minimum = list.upToFirstOccurrenceOf("-", false, false).trim();
            const auto maximum =
                list.fromFirstOccurrenceOf("-", false, false).upToFirstOccurrenceOf("(", false, false).trim();
            if (isDigits(minimum) && isDigits(maximum))
                addRange(minimum.getDoubleValue(), maximum.getDoubleValue());
            continue;
        }

        // A single rate becomes a range of equal ends: "44100, 48000" gives 44100 to 44100 and
        // 48000 to 48000. Tokens after a comma keep their space, hence the trim.
        for (const auto& rate : juce::StringArray::fromTokens(list, ",", {}))
            if (isDigits(rate.trim()))
                addRange(rate.trim().getDoubleValue(), rate.trim().getDoubleValue());
    }
}

std::optional<double> AlsaSoundCards::parseMomentaryFrequency(const juce::String& text)
{
    // "    Momentary freq = 48000 Hz (0x6.0000)", present while the stream runs.
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto trimmed = line.trim();
        if (!trimmed.startsWith("Momentary freq"))
            continue;
        const auto value =
            trimmed.fromFirstOccurrenceOf("=", false, false).upToFirstOccurrenceOf("Hz", false, false).trim();
        // The sample line leaves "48000". With several streams running, the first usable line
        // decides.
        if (value.isNotEmpty() && value.containsOnly("0123456789."))
            return value.getDoubleValue();
    }
    return std::nullopt;
}

std::optional<unsigned int> AlsaSoundCards::parseHwParamsRate(const juce::String& text)
{
    // "rate: 48000 (48000/1)" while open, "closed" otherwise.
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto trimmed = line.trim();
        if (!trimmed.startsWith("rate:"))
            continue;
        // Trimming comes before the cut at the space; otherwise the space after the colon would
        // leave an empty value.
        const auto value =
            trimmed.fromFirstOccurrenceOf(":", false, false).trim().upToFirstOccurrenceOf(" ", false, false);
        if (isDigits(value))
            return static_cast<unsigned int>(value.getLargeIntValue());
    }
    return std::nullopt;
}

} // namespace UacLib
