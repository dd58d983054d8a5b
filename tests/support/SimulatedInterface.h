#pragma once

// An open simulated interface with its topology parsed, readers of its request trace, and the
// simulated host clock for one test. Header only, like SimulatedQuorvelInterface.h.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "usb_device/ClockManager.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedClockManagerImpl.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace zeltest
{

using Bytes = std::vector<std::uint8_t>;

/** A control value as the device's four-byte little-endian word. */
inline Bytes le32(std::uint32_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
            std::uint8_t(value >> 24)};
}

/** The simulated host clock in place of the process's while it lives. */
struct ScopedSimulatedHostClock
{
    ScopedSimulatedHostClock()
        : previous(UacLib::ClockManager::getInstance().setImplementation(
              std::make_unique<UacLib::SimulatedClockManagerImpl>()))
    {
    }
    ~ScopedSimulatedHostClock()
    {
        UacLib::ClockManager::getInstance().setImplementation(std::move(previous));
    }

    std::unique_ptr<UacLib::ClockManagerImplBase> previous;
};

/** A simulated interface, open, with its topology parsed and an empty trace. */
struct SimulatedInterface
{
    explicit SimulatedInterface(UacLib::SimulatedProduct product = UacLib::SimulatedProduct::zel16)
        : SimulatedInterface(UacLib::SimulatedProducts::getDefinition(product))
    {
    }

    explicit SimulatedInterface(const UacLib::SimulatedDeviceDefinition& definition)
        : usb(std::make_unique<UacLib::SimulatedUsbDeviceImpl>(definition))
    {
        usb->open();
        audio = std::make_unique<UacLib::UsbAudioDevice>(usb->getDevice());
        usb->clearTrace();
    }

    UacLib::SimulatedControlEngine& engine() { return usb->getControlEngine(); }

    UacLib::UacExtensionUnit* extensionUnit(std::uint8_t id) const
    {
        for (unsigned int i = 0; i < static_cast<unsigned int>(audio->getNumExtensionUnits()); ++i)
            if (audio->getExtensionUnitAtIndex(i)->getId() == id)
                return audio->getExtensionUnitAtIndex(i);
        return nullptr;
    }

    const UacLib::SimulatedRequestRecord& last() const { return usb->getTrace().back(); }

    /** Audio-class requests to one unit (wIndex high byte), oldest first. */
    std::vector<UacLib::SimulatedRequestRecord> requestsTo(std::uint8_t unitId) const
    {
        std::vector<UacLib::SimulatedRequestRecord> records;
        for (const auto& r : usb->getTrace())
            if ((r.bmRequestType & 0x60) == 0x20 && (r.wIndex >> 8) == unitId)
                records.push_back(r);
        return records;
    }

    /** SET requests to one unit, oldest first. */
    std::vector<UacLib::SimulatedRequestRecord> setsTo(std::uint8_t unitId) const
    {
        auto records = requestsTo(unitId);
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const UacLib::SimulatedRequestRecord& r)
                                     { return (r.bmRequestType & 0x80) != 0; }),
                      records.end());
        return records;
    }

    std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> usb;
    std::unique_ptr<UacLib::UsbAudioDevice> audio;
};

} // namespace zeltest
