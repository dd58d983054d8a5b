#pragma once

// A connected simulated interface with its whole model, for the model and end-to-end tests, the
// settings fuzz target and the restore benchmark. Header only, so targets that do not link the
// test support can use it too.

#include <cstdlib>
#include <limits>
#include <memory>

#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "products/zel4/Zel4ProductDefinition.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "usb_device/ClockManager.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedClockManagerImpl.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace zeltest
{

/** Keeps every socket of the per-device network stack on 127.0.0.1. */
inline void keepNetworkOnLoopback()
{
    ::setenv("ZEL_NET_LOOPBACK_ONLY", "1", 1);
}

/** The simulated host clock, so the interface's sample rate is read from the simulated device. */
inline void useSimulatedHostClock()
{
    if (dynamic_cast<UacLib::SimulatedClockManagerImpl*>(
            &UacLib::ClockManager::getInstance().getImplementation()) == nullptr)
        UacLib::ClockManager::getInstance().setImplementation(
            std::make_unique<UacLib::SimulatedClockManagerImpl>());
}

/** The device's definition, looked up among the three by name rather than through the dictionary,
    so a program that links the library for nothing else still gets them (a static library only
    brings in what is referenced). */
inline const ProductDefinition* definitionOf(UacLib::UsbDevice* device)
{
    const ProductDefinition* const definitions[] = {&ZelRackDefinition, &zel4ProductDefinition,
                                                    &zel8Definition};
    for (const auto* definition : definitions)
        if (static_cast<std::uint16_t>(definition->getVID()) == device->getVid() &&
            static_cast<std::uint16_t>(definition->getPID()) == device->getPid())
            return definition;
    return nullptr;
}

/** The product definition of a simulated product. */
inline const ProductDefinition& productFor(UacLib::SimulatedProduct product)
{
    switch (product)
    {
    case UacLib::SimulatedProduct::zel4:
        return zel4ProductDefinition;
    case UacLib::SimulatedProduct::zel8:
        return zel8Definition;
    case UacLib::SimulatedProduct::zel16:
    case UacLib::SimulatedProduct::zel16WithoutOpticalClocks:
        break;
    }
    return ZelRackDefinition;
}

/** An open simulated device, its parsed topology and the root object built on it (polling stopped). */
struct SimulatedQuorvelInterface
{
    /** The command manager, when given, gets the interface's commands, as in the running program. */
    explicit SimulatedQuorvelInterface(UacLib::SimulatedProduct product,
                                       juce::ApplicationCommandManager* commandManager = nullptr)
        : SimulatedQuorvelInterface(UacLib::SimulatedUsbDeviceImpl::create(product), commandManager)
    {
    }

    explicit SimulatedQuorvelInterface(const UacLib::SimulatedDeviceDefinition& definition)
        : SimulatedQuorvelInterface(std::make_unique<UacLib::SimulatedUsbDeviceImpl>(definition))
    {
    }

    explicit SimulatedQuorvelInterface(std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> device,
                                       juce::ApplicationCommandManager* commandManager = nullptr)
        : usb(std::move(device))
    {
        keepNetworkOnLoopback();
        useSimulatedHostClock();
        usb->open();
        audio = std::make_unique<UacLib::UsbAudioDevice>(usb->getDevice());
        product = definitionOf(usb->getDevice());
        jassert(product != nullptr);
        quorvel = std::make_unique<QuorvelInterface>(
            audio.get(), *product, [](bool) {}, commandManager);
    }

    ~SimulatedQuorvelInterface()
    {
        quorvel.reset();
        audio.reset();
        usb->close();
    }

    UacLib::SimulatedControlEngine& engine() { return usb->getControlEngine(); }
    QuorvelInterface& get() { return *quorvel; }

    /** Reads state words, as the polling would, until the device has none queued (at most
        maximumWords), so the models take in the echoes of what was written. */
    void drainStateWords(int maximumWords = std::numeric_limits<int>::max())
    {
        auto* synchroniser = quorvel->getStateSynchroniser();
        for (int word = 0; word < maximumWords && engine().getNumQueuedStateWords() > 0; ++word)
            synchroniser->update();
    }

    std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> usb;
    std::unique_ptr<UacLib::UsbAudioDevice> audio;
    const ProductDefinition* product = nullptr;
    std::unique_ptr<QuorvelInterface> quorvel;
};

} // namespace zeltest
