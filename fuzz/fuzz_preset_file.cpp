// Loads arbitrary bytes as a preset file into a simulated ZEL 16 through the
// preset store: the file is restored, listed, restored by name, renamed, saved
// over (which merges into what it holds or sets it aside) and deleted; the same
// bytes as the state file are read back and saved over. The application-support
// folder is a private temporary folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SaveRestore.h"
#include "support/SilentLogger.h"
#include "support/SimulatedQuorvelInterface.h"
#include "ui/console/Serializable.h"

namespace
{

/** Reads what a "gui" element holds, as a window content would. */
struct GuiReader : Serializable
{
    void restoreSerialisedSettings(const juce::XmlElement& gui) override
    {
        for (auto* window : gui.getChildIterator())
            window->getStringAttribute("state").hash();
    }
};

juce::File privateConfigHome()
{
    // A memory file system where there is one: every save is flushed to the disk.
    const juce::File shm("/dev/shm");
    auto folder = (shm.isDirectory() ? shm : juce::File::getSpecialLocation(juce::File::tempDirectory))
                      .getNonexistentChildFile("zel-fuzz-preset-", "", false);
    folder.createDirectory();
    ::setenv("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    return folder;
}

struct Harness
{
    Harness() { interface.usb->setTraceCapacity(16); }

    // Refusals of malformed files are logged.
    zeltest::SilentLogger logger;
    GuiReader gui;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder = privateConfigHome();
    zeltest::SimulatedQuorvelInterface interface {
        UacLib::SimulatedProduct::zel16
    };
    juce::File presets{SaveRestore::getPresetPath(*interface.product)};
    juce::File state{SaveRestore::getStateFilePath(*interface.product)};
};

Harness& harness()
{
    // Kept for the process's life: nothing of it runs after the fuzzer's exit but the removal of its
    // private folder.
    static auto* instance = []
    {
        auto* made = new Harness();
        std::atexit([] { harness().folder.deleteRecursively(); });
        return made;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& h = harness();
    const auto& product = *h.interface.product;
    h.presets.createDirectory();
    const auto file = h.presets.getChildFile("input.xml");
    if (!file.replaceWithData(data, size) || !h.state.replaceWithData(data, size))
        return 0;

    SaveRestore store(&h.interface.get(), &h.gui, product);
    store.restoreFromFile(file);

    juce::Array<juce::String> names;
    SaveRestore::listPresets(product, names);
    if (!names.isEmpty())
    {
        store.restorePreset(names.getFirst());
        SaveRestore::renamePreset(names.getFirst(), "renamed", product);
    }
    SaveRestore::getDeviceElementFromFile(file.getFullPathName(), product);

    // Saved over with a small device element: what is merged into the file is the point here, and
    // serialising the whole mixer on every input would only slow the search.
    SaveRestore::VyxPresetFile(file.getFullPathName(), true)
        .save(new juce::XmlElement("device"), nullptr, product, "saved");
    SaveRestore::deletePreset("saved", product);

    auto device = SaveRestore::getDeviceElementFromPreviousState(product);
    auto guiElement = SaveRestore::getGuiElementFromPreviousState(product);
    SaveRestore::saveToStateFile(device.release(), guiElement.release(), product);

    h.folder.getChildFile("Quorvel").deleteRecursively();
    return 0;
}
