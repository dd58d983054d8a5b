/*
 * Polls one extension unit control for a four-byte word and passes the change it names to the
 * handlers of that unit. Registration first calls the new handler for its channels and selectors,
 * then stores it for later words. Each update either uses up a skipped tick or sends the prebuilt
 * request, whose outcome feeds the back-off. Handlers run inside update and may register others or
 * destroy the synchroniser, which dictates how the dispatch is written.
 */
#include "usb_device/UacStateSynchroniser.h"

#include <algorithm>

#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UsbRequest.h"

namespace UacLib
{

namespace
{

// In the selector byte of the word, this value means there is no change to report.
constexpr uint8_t nothingChanged = 0xFF;
constexpr uint32_t stateWordLength = 4;

} // namespace

UacStateSynchroniser::UacStateSynchroniser(UacExtensionUnit* unit_, int8_t controlSelector_)
    : unit(unit_), controlSelector(static_cast<uint8_t>(controlSelector_))
{
    // The read is the same on every tick, so it is built once.
    if (unit != nullptr)
    {
        stateWordRequest = unit->buildGetRequest(UacDescriptor::CUR, controlSelector, 0, stateWordLength);
        stateWordRequest->setTimeoutMs(stateWordTimeoutMs);
    }
}

UacStateSynchroniser::~UacStateSynchroniser() = default;

void UacStateSynchroniser::addStateChangesHandler(uint8_t unitId, uint16_t channelCount, uint8_t controlCount,
                                                  Handler handler)
{
    std::vector<uint8_t> selectors(controlCount);
    // A count of 3 becomes the selectors 0, 1 and 2.
    for (size_t k = 0; k < selectors.size(); ++k)
        selectors[k] = static_cast<uint8_t>(k);
    addStateChangeHandler(unitId, channelCount, selectors, std::move(handler));
}

void UacStateSynchroniser::addStateChangeHandler(uint8_t unitId, uint16_t channelCount,
                                                 const std::vector<uint8_t>& controlSelectors,
                                                 Handler handler)
{
    auto entry = std::make_shared<const Entry>(Entry{unitId, std::move(handler)});

    // An empty handler is stored but not called, here or in dispatch.
    if (entry->handler)
        for (uint32_t channel = 0; channel < channelCount; ++channel)
            for (const auto selector : controlSelectors)
                entry->handler(UacUnitControlId{unitId, static_cast<uint16_t>(channel), selector});

    handlers.push_back(std::move(entry));
}

int UacStateSynchroniser::update()
{
    // A skipped tick sends nothing and leaves the failure count as it is.
    if (ticksToSkip > 0)
    {
        --ticksToSkip;
        return 2;
    }

    if (unit == nullptr)
        return 2;

    // Nothing of the last tick's reply may pass for this one's.
    auto* request = stateWordRequest.get();
    std::fill_n(request->getDataPtr(), stateWordLength, uint8_t(0));
    request->setLenDone(0);

    const auto result = unit->sendRequest(request);
    if (result != 0)
    {
        noteFailedRead();
        return result;
    }

    // Reset for any successful request, even one whose reply turns out too short to use.
    consecutiveFailures = 0;

    // Bytes the device did not send name no control.
    const auto* word = request->getDataPtr();
    if (request->getLenDone() < stateWordLength || word[0] == nothingChanged)
        return 0;

    // Byte 0 is the selector, bytes 1 and 2 the channel in little-endian order, byte 3 the unit:
    // 01 02 00 0A means selector 1, channel 2, unit 10.
    dispatch(UacUnitControlId{word[3], static_cast<uint16_t>(word[1] | (word[2] << 8)), word[0]});
    // Touch no member after the dispatch: a handler may have destroyed this object.
    return 0;
}

void UacStateSynchroniser::dispatch(const UacUnitControlId& id)
{
    const juce::WeakReference<UacStateSynchroniser> self(this);

    // Handlers registered during the walk are not called for this word.
    const auto count = handlers.size();
    // Walks by index because a handler that registers another can reallocate the vector and
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i)
    {
        if (handlers[i]->unitId != id.unitId)
            continue;

        const auto entry = handlers[i];
        if (entry->handler)
            entry->handler(id);

        // Must come before the loop reads handlers again, since that member is gone with the
        // object.
        if (self == nullptr)
            return;
    }
}

void UacStateSynchroniser::noteFailedRead()
{
    ++consecutiveFailures;
    // The first two failures in a row are retried on the very next tick.
    if (consecutiveFailures < failuresBeforeBackOff)
        return;

    // The third failure skips 1 tick, the fourth 2, the tenth 128; the eleventh would give 256 and
    // is held at 200. The limit of 16 keeps the shift within an int however long the device stays
    // silent.
    const auto doublings = std::min(consecutiveFailures - failuresBeforeBackOff, 16);
    ticksToSkip = std::min(1 << doublings, maximumTicksSkipped);
}

} // namespace UacLib
