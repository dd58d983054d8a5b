#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "usb_device/UsbRequest.h"
#include "usb_device/platform/SimulatedDeviceDefinition.h"
#include "usb_device/platform/SimulatedMeters.h"
#include "usb_device/platform/SimulatedTrimora.h"

namespace UacLib
{

/** The audio-class request engine of a simulated device: serves CUR, RANGE and
    MEM on every entity by (unit, selector, channel), keeps what is written and
    answers it back, and stalls on an unknown unit, selector, channel or offset.

    It also stands for the hardware side: a control changed "on the hardware"
    is stored and announced through the state word, which the state unit hands
    out one change per read (0xFF in byte 0 when nothing changed). A control
    whose word is still waiting is not queued again, so a burst of changes
    leaves at most one word per control.

    A device with Trimora runs it here as well (see SimulatedTrimora): a run is moved on
    at each request the engine answers, so nothing runs between requests. */
class SimulatedControlEngine
{
public:
    void addControl(uint8_t unitId, const SimulatedControl& control);
    void addMemory(uint8_t unitId, const SimulatedMemory& memory);
    void setStateWordControl(uint8_t unitId, uint8_t selector);
    /** A host SET on this unit is reported back through the state word, as the
        hardware confirms the values its models wait for. */
    void echoHostSetsOn(uint8_t unitId);

    bool hasUnit(uint8_t unitId) const;
    bool hasControl(uint8_t unitId, uint8_t selector) const;

    /** Answers one audio-class request in place; false means the device stalls it. */
    bool handleRequest(UsbRequest& request);

    /** The stored value of a control channel; empty when there is no such control. */
    std::vector<uint8_t> getValue(uint8_t unitId, uint8_t selector, uint16_t channel) const;
    bool setValue(uint8_t unitId, uint8_t selector, uint16_t channel, const std::vector<uint8_t>& value);
    int getIntValue(uint8_t unitId, uint8_t selector, uint16_t channel) const;

    std::vector<uint8_t> getMemory(uint8_t unitId, uint16_t offset) const;
    bool setMemory(uint8_t unitId, uint16_t offset, const std::vector<uint8_t>& bytes);

    /** Queues a state word naming a changed control, unless that word is already waiting. */
    void queueStateWord(uint8_t selector, uint16_t channel, uint8_t unitId);
    int getNumQueuedStateWords() const { return static_cast<int>(stateWords.size()); }

    /** Turns a knob on the hardware: stores the value and queues its state word. */
    bool changeOnHardware(uint8_t unitId, uint8_t selector, uint16_t channel,
                          const std::vector<uint8_t>& value);

    /** Meters that refresh their memory blocks on each read; null leaves the memory as written. */
    void setMeters(std::unique_ptr<SimulatedMeters> newMeters) { meters = std::move(newMeters); }
    const SimulatedMeters* getMeters() const { return meters.get(); }

    /** Gives the device its automatic gain setting. */
    void addTrimora(const SimulatedTrimoraDefinition& definition);
    /** The device's Trimora; null when it has none. */
    SimulatedTrimora* getTrimora() { return trimora ? &*trimora : nullptr; }

private:
    using StateWord = std::array<uint8_t, 4>;

    struct Control
    {
        SimulatedControl definition;
        std::map<uint16_t, std::vector<uint8_t>> values;
    };

    static uint16_t key(uint8_t unitId, uint8_t selector)
    {
        return static_cast<uint16_t>((unitId << 8) | selector);
    }
    static uint32_t memoryKey(uint8_t unitId, uint16_t offset)
    {
        return (static_cast<uint32_t>(unitId) << 16) | offset;
    }

    const Control* findControl(uint8_t unitId, uint8_t selector, uint16_t channel) const;
    const std::vector<uint8_t>& readValue(const Control& control, uint16_t channel) const;
    bool isStateWord(uint8_t unitId, uint8_t selector) const;
    /** Hands out the oldest queued word, or the word that says nothing changed. */
    void answerStateWord(UsbRequest& request);

    bool handleCur(UsbRequest& request, uint8_t unitId);
    bool handleRange(UsbRequest& request, uint8_t unitId);
    bool handleMem(UsbRequest& request, uint8_t unitId);

    std::map<uint16_t, Control> controls;
    std::map<uint32_t, std::vector<uint8_t>> memory;
    std::vector<bool> units = std::vector<bool>(256, false);
    std::vector<bool> echoing = std::vector<bool>(256, false);
    uint8_t stateUnit = 0;
    uint8_t stateSelector = 0;
    bool hasStateWord = false;
    std::deque<StateWord> stateWords;
    std::set<StateWord> waitingStateWords;
    // Shared by copies: a copy of the engine (a saved device state) shows the same meters.
    std::shared_ptr<const SimulatedMeters> meters;
    std::optional<SimulatedTrimora> trimora;
};

} // namespace UacLib
