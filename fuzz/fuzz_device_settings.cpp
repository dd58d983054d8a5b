// Restores arbitrary bytes as the "device" element of a ZEL 16 preset into a simulated ZEL 16 with
// its whole model. The bytes stand where the element stands in a preset file and are read by the
// preset reader, with every check it makes before parsing; then the hardware's echoes of what was
// written come back through the state word, as the polling clock would bring them.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SaveRestore.h"
#include "products/SettingsDeserialiser.h"
#include "support/SilentLogger.h"
#include "support/SimulatedQuorvelInterface.h"

namespace
{

struct Harness
{
    Harness()
    {
        interface.usb->setTraceCapacity(1);
        deserialiser = interface.product->buildSettingsDeserialiser(&interface.get());
    }

    // The reader logs every file it refuses.
    zeltest::SilentLogger logger;
    juce::ScopedJuceInitialiser_GUI juce;
    zeltest::SimulatedQuorvelInterface interface {
        UacLib::SimulatedProduct::zel16
    };
    std::unique_ptr<Product::SettingsDeserialiser> deserialiser;
    juce::File presetFile = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("fuzz-device-settings", ".xml");
    const juce::String head = "<presets><preset company=\"quorvel ltd\" product=\"" +
                              interface.product->getName().toLowerCase() + "\">";
    const juce::String tail = "</preset></presets>";
};

Harness& harness()
{
    static auto* instance = new Harness();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& h = harness();
    juce::MemoryOutputStream file;
    file << h.head;
    file.write(data, size);
    file << h.tail;
    if (!h.presetFile.replaceWithData(file.getData(), file.getDataSize()))
        return 0;

    auto device = SaveRestore::getDeviceElementFromFile(h.presetFile.getFullPathName(), *h.interface.product);
    // The harness outlives nothing that could clean up after it: each process leaves no file behind.
    h.presetFile.deleteFile();
    if (device == nullptr)
        return 0;

    h.deserialiser->deserialiseDeviceSettings(*device, false);

    h.interface.drainStateWords(4096);
    return 0;
}
