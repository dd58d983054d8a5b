#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "usb_device/UacUnitControlId.h"

namespace UacLib
{

class UacExtensionUnit;
class UsbRequest;

/** Reads the device's state word, which names the control that last changed,
    and hands the change to every handler registered for that control's unit.

    The word is polled on every timer tick, so its read asks the back end for a
    short time-out: a device that stays on the bus but stops answering costs the
    message thread that long, not the request layer's 10 s. After a few failed
    reads in a row the synchroniser skips a growing number of ticks (up to a
    second) between tries; the first word read resets it. */
class UacStateSynchroniser
{
public:
    using Handler = std::function<void(UacUnitControlId)>;

    static constexpr uint32_t stateWordTimeoutMs = 50;
    static constexpr int failuresBeforeBackOff = 3;
    static constexpr int maximumTicksSkipped = 200;

    UacStateSynchroniser(UacExtensionUnit* unit, int8_t controlSelector);
    ~UacStateSynchroniser();

    /** Calls the handler for every channel below channelCount and, within each,
        every control selector below controlCount (so it loads its values), then
        registers it for the unit. */
    void addStateChangesHandler(uint8_t unitId, uint16_t channelCount, uint8_t controlCount, Handler handler);

    /** The same with the listed control selectors, in list order, for each channel. */
    void addStateChangeHandler(uint8_t unitId, uint16_t channelCount,
                               const std::vector<uint8_t>& controlSelectors, Handler handler);

    /** One poll: reads the word and dispatches a change. 0 when the word was read,
        otherwise the failure code (also while ticks are being skipped). */
    int update();

    /** True once enough reads in a row have failed to start the back-off, until a word is read. */
    bool isDeviceSilent() const { return consecutiveFailures >= failuresBeforeBackOff; }

    /** Failed reads since the last word read. */
    int getConsecutiveFailures() const { return consecutiveFailures; }
    /** Ticks that update() will still skip before it reads again. */
    int getTicksToSkip() const { return ticksToSkip; }

private:
    struct Entry
    {
        uint8_t unitId;
        Handler handler;
    };

    void dispatch(const UacUnitControlId& id);
    void noteFailedRead();

    UacExtensionUnit* const unit;
    const uint8_t controlSelector;
    std::unique_ptr<UsbRequest> stateWordRequest; // null without a unit
    // Entries are shared so that a handler running during a dispatch stays alive
    // even if the list grows (reallocates) or the synchroniser goes away under it.
    std::vector<std::shared_ptr<const Entry>> handlers;
    int consecutiveFailures = 0;
    int ticksToSkip = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(UacStateSynchroniser)
    JUCE_DECLARE_NON_COPYABLE(UacStateSynchroniser)
};

} // namespace UacLib
