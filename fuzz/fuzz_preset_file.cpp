// Loads arbitrary bytes as a preset file into a simulated ZEL 16 through the
// preset store: the file is restored, listed, restored by name, renamed, saved
// over (which merges into what it holds or sets it aside) and deleted, with the
// application-support folder in a private temporary folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <juce_events/juce_events.h>

#include "model/QuorvelInterface.h"
#include "model/SaveRestore.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "usb_device/ClockManager.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedClockManagerImpl.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace
{

/** Refusals of malformed files are logged; thousands a second would only slow the search. */
struct SilentLogger : juce::Logger
{
    void logMessage(const juce::String&) override {}
};

struct Harness
{
    Harness()
    {
        ::setenv("ZEL_NET_LOOPBACK_ONLY", "1", 1);
        juce::Logger::setCurrentLogger(&logger);

        // A memory file system where there is one: every save is flushed to the disk.
        const juce::File shm("/dev/shm");
        folder = (shm.isDirectory() ? shm : juce::File::getSpecialLocation(juce::File::tempDirectory))
                     .getNonexistentChildFile("zel-fuzz-preset-", "", false);
        folder.createDirectory();
        ::setenv("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);

        juce::MessageManager::getInstance();
        UacLib::ClockManager::getInstance().setImplementation(
            std::make_unique<UacLib::SimulatedClockManagerImpl>());

        usb = UacLib::SimulatedUsbDeviceImpl::create(UacLib::SimulatedProduct::zel16);
        usb->setTraceCapacity(16);
        usb->open();
        audio = std::make_unique<UacLib::UsbAudioDevice>(usb->getDevice());
        root = std::make_unique<QuorvelInterface>(audio.get(), ZelRackDefinition, [](bool) {});
        presets = juce::File(SaveRestore::getPresetPath(ZelRackDefinition));
    }

    SilentLogger logger;
    juce::File folder;
    juce::File presets;
    std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> usb;
    std::unique_ptr<UacLib::UsbAudioDevice> audio;
    std::unique_ptr<QuorvelInterface> root;
};

Harness& harness()
{
    // Kept for the process's life: nothing runs after the fuzzer's exit.
    static auto* instance = new Harness();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& h = harness();
    h.presets.createDirectory();
    const auto file = h.presets.getChildFile("input.xml");
    if (!file.replaceWithData(data, size))
        return 0;

    const auto& product = ZelRackDefinition;
    SaveRestore store(h.root.get(), nullptr, product);
    store.restoreFromFile(file);

    juce::Array<juce::String> names;
    SaveRestore::listPresets(product, names);
    if (!names.isEmpty())
    {
        store.restorePreset(names.getFirst());
        SaveRestore::renamePreset(names.getFirst(), "renamed", product);
    }
    SaveRestore::getDeviceElementFromFile(file.getFullPathName(), product);

    store.saveToFile(file, "saved");
    SaveRestore::saveToStateFile(nullptr, nullptr, product);
    SaveRestore::deletePreset("saved", product);

    h.folder.getChildFile("Quorvel").deleteRecursively();
    return 0;
}
