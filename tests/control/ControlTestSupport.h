#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/LogCapture.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace controltest
{

using Bytes = std::vector<uint8_t>;

/** A simulated interface, open, with its topology parsed and an empty trace. */
struct SimulatedInterface
{
    explicit SimulatedInterface(UacLib::SimulatedProduct product = UacLib::SimulatedProduct::zel16)
        : usb(UacLib::SimulatedUsbDeviceImpl::create(product))
    {
        usb->open();
        audio = std::make_unique<UacLib::UsbAudioDevice>(usb->getDevice());
        usb->clearTrace();
    }

    UacLib::SimulatedControlEngine& engine() { return usb->getControlEngine(); }

    UacLib::UacExtensionUnit* extensionUnit(uint8_t id) const
    {
        for (unsigned int i = 0; i < static_cast<unsigned int>(audio->getNumExtensionUnits()); ++i)
            if (audio->getExtensionUnitAtIndex(i)->getId() == id)
                return audio->getExtensionUnitAtIndex(i);
        return nullptr;
    }

    const UacLib::SimulatedRequestRecord& last() const { return usb->getTrace().back(); }

    /** The trace entries addressed to one unit (wIndex high byte). */
    std::vector<UacLib::SimulatedRequestRecord> requestsTo(uint8_t unitId) const
    {
        std::vector<UacLib::SimulatedRequestRecord> records;
        for (const auto& r : usb->getTrace())
            if ((r.bmRequestType & 0x60) == 0x20 && (r.wIndex >> 8) == unitId)
                records.push_back(r);
        return records;
    }

    std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> usb;
    std::unique_ptr<UacLib::UsbAudioDevice> audio;
};

using LogCapture = zeltest::LogCapture;

} // namespace controltest
