#pragma once

#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacUnitBase.h"
#include "utility/ListenerArray.h"

namespace UacLib
{

class UacClockSource;

/** The clock selector entity: keeps the selected input pin and tells its
    listeners when it changes. Selecting a source goes through the host's
    clock, by the source's name. */
class UacClockSelector : public UacUnitBase, public UacStateSynchroniserHandler, public PollingTimer::Listener
{
public:
    /** Mask of the selector control's two-bit field in bmControls. */
    enum Control : uint32_t
    {
        clockSelector = 0x03
    };

    static constexpr uint8_t selectorControl = 1;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void clockSourceChanged(UacClockSelector* selector) = 0;
    };

    using UacUnitBase::UacUnitBase;

    uint8_t getNumInputPins() const { return byteAt(4); }
    /** The clock ID on pin index (0-based); 0 past the pins. */
    uint8_t getClockSourceID(uint32_t pinIndex) const
    {
        return pinIndex < getNumInputPins() ? byteAt(5 + pinIndex) : uint8_t(0);
    }
    juce::String getStringDescriptor() const { return {}; }
    bool getControlIsPresent(Control control) const { return controlIsPresent(controlsByte(), control); }
    bool getControlIsWritable(Control control) const { return controlIsWritable(controlsByte(), control); }

    void uacControlUpdated(const UacUnitControlId& id) override;
    void pollingTimerCallback() override;

    /** The selected pin as last read (1-based; 0 before the first read). */
    uint8_t getSelectedPin() const { return selectedPin; }

    /** The clock source the cached pin selects: 0 with it, or 2 with null. */
    int getSelectedClockSource(UacClockSource*& source) const;

    /** Selects the host clock source named like the device's clock source with
        that ID; 2 when there is no such source or it has no name. */
    int setClockSource(uint8_t clockSourceId);
    /** 2 for an empty name, else the clock manager's result. */
    int setClockSource(const juce::String& name);

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

private:
    uint8_t controlsByte() const { return byteAt(5 + getNumInputPins()); }

    utility::ListenerArray<Listener> listeners;
    uint8_t selectedPin = 0;
};

} // namespace UacLib
