#pragma once

// Shared helpers of the root-object and model tests: simulated interfaces built
// from a product's unit table (with variants of it) and an OSC sender that records
// instead of sending.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/QuorvelInterface.h"
#include "network/NetworkController.h"
#include "network/QuorvelOSCSender.h"
#include "products/ProductDefinition.h"
#include "products/zel4/Zel4ProductDefinition.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "support/OscRecording.h"
#include "support/RecordingSender.h"
#include "support/SimulatedInterface.h"
#include "support/SimulatedQuorvelInterface.h"

namespace roottest
{

using UacLib::SimulatedProduct;
using zeltest::Bytes;
using zeltest::le32;
using zeltest::productFor;
using zeltest::SimulatedInterface;

/** The simulated product's own name, for traces and test names. */
inline std::string nameOf(SimulatedProduct product)
{
    return UacLib::SimulatedProducts::getName(product).toStdString();
}

inline const std::vector<SimulatedProduct>& allProducts()
{
    static const std::vector<SimulatedProduct> products{SimulatedProduct::zel16, SimulatedProduct::zel4,
                                                        SimulatedProduct::zel8};
    return products;
}

/** Variants of a product's unit table, for devices the products never are. */
namespace variant
{
using Definition = UacLib::SimulatedDeviceDefinition;
using UacLib::SimulatedEntity;
using UacLib::SimulatedEntityKind;

inline void removeUnits(Definition& d, std::initializer_list<uint8_t> ids)
{
    d.entities.erase(std::remove_if(d.entities.begin(), d.entities.end(),
                                    [&ids](const SimulatedEntity& e)
                                    { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); }),
                     d.entities.end());
    if (std::find(ids.begin(), ids.end(), d.stateUnitId) != ids.end())
        d.stateUnitId = 0;
}

/** Every extension unit becomes a feature unit of the same ID: units 58, 59 and 56 still exist. */
inline Definition withoutExtensionUnits(Definition d)
{
    for (auto& e : d.entities)
        if (e.kind == SimulatedEntityKind::extensionUnit)
            e = SimulatedEntity::featureUnit(e.id, e.sources.empty() ? uint8_t(0) : e.sources.front(), 0,
                                             e.name);
    d.stateUnitId = 0;
    d.echoingUnitIds.clear();
    return d;
}

inline Definition withoutStateUnit(Definition d)
{
    removeUnits(d, {62});
    return d;
}

/** Only the internal clock, no clock selector and no output router. */
inline Definition withOneClockAndNoRouter(Definition d)
{
    removeUnits(d, {40, 42, 43, 44, 45, 51});
    for (auto& e : d.entities)
        if (e.clockId == 40)
            e.clockId = 41;
    return d;
}

/** Units 58, 59 and 56 are extension units of another kind. */
inline Definition withForeignExtensionCodes(Definition d)
{
    for (auto& e : d.entities)
        if (e.kind == SimulatedEntityKind::extensionUnit && (e.id == 58 || e.id == 59 || e.id == 56))
            e.extensionCode = 7;
    return d;
}
} // namespace variant

/** A root object on a simulated interface, its polling timer stopped (tests step it). */
struct InterfaceFixture
{
    explicit InterfaceFixture(const UacLib::SimulatedDeviceDefinition& definition,
                              const ProductDefinition& product)
        : device(definition)
    {
        root = std::make_unique<QuorvelInterface>(
            device.audio.get(), product, [](bool) {}, &commands);
    }

    explicit InterfaceFixture(SimulatedProduct product)
        : InterfaceFixture(UacLib::SimulatedProducts::getDefinition(product), productFor(product))
    {
    }

    /** Runs state-word polls until the device has nothing left to report. */
    void drainStateWords(int maximumTicks = 64)
    {
        for (int i = 0; i < maximumTicks && device.engine().getNumQueuedStateWords() > 0; ++i)
            root->getPollingTimer().tick();
    }

    zeltest::ScopedSimulatedHostClock clock;
    SimulatedInterface device;
    juce::ApplicationCommandManager commands;
    std::unique_ptr<QuorvelInterface> root;
};

using zeltest::RecordingSender;
using zeltest::SentMessage;

/** A controller that is never started, on a loopback-only simulated host. */
inline std::unique_ptr<network::NetworkController> makeIdleController()
{
    return zeltest::makeIdleController("test");
}

} // namespace roottest
