/*
 * Times loading a preset into a simulated ZEL 16 and reports how many control requests the load
 * sends. The fixture brings the device to its defaults and saves them, then changes mixer, output,
 * routing and gain settings and saves again. The timed loop restores the two files in turn. With
 * the timer paused, each round tallies the write requests in the device's trace by control, and
 * the last tally becomes the counters.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <tuple>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "model/SaveRestore.h"
#include "model/SystemModel.h"
#include "products/Defaults.h"
#include "products/factories/ProductFactory.h"
#include "support/SimulatedQuorvelInterface.h"
#include "support/TemporaryFolder.h"

namespace
{

// Compared with the unit id in each traced request. They must fit the simulated device's topology,
// or its mixer writes would be counted under "elsewhere".
constexpr int mixerUnitId = 20;
constexpr int mixOutputUnitId = 21;

/** A simulated ZEL 16 in its factory state, and two preset files that differ in every kind of
    setting the device element keeps. */
struct Zel16WithPresets
{
    // The order matters: the factory file has to be saved before the changes below, and state
    // words are drained ahead of each save.
    Zel16WithPresets()
    {
        quorvel.usb->setTraceCapacity(200000);
        quorvel.product->build(&quorvel.get())->buildDefaults()->restore();
        quorvel.drainStateWords();
        save(factoryFile);

        auto& mixer = *quorvel.get().getMixer();
        for (auto* channel : mixer.getInputChannels())
            for (int mix = 0; mix < mixer.getNumStereoMixes(); ++mix)
            {
                // Each mix gets its own level: -20 dB on mix 0, -19 dB on mix 1 and so on.
                channel->setVolumeDB(mix, -20.0 + mix);
                channel->setPan(mix, 0.25);
            }
        for (auto* output : mixer.getOutputChannels())
            output->setVolume(-6.0, false);
        auto& system = *quorvel.get().getSystem();
        system.setOpticalInputMode(0, SystemModel::SPDIF);
        system.getStereoOutputRouting(2)->setSource({VyxTypes::ROUTING_CUE_MIX, 1});
        for (std::int8_t input = 0; input < 8; ++input)
            quorvel.get().getInputControlModel()->setParameter(InputControlModel::GAIN, input, 20 * 256);
        quorvel.drainStateWords();
        save(mixedFile);
    }

    void save(const juce::File& file)
    {
        // The file's base name, "factory" or "mixed", is passed on as the preset's name.
        SaveRestore(&quorvel.get(), nullptr, *quorvel.product)
            .saveToFile(file, file.getFileNameWithoutExtension());
    }

    // Members are built in this order and destroyed in reverse: JUCE is up before the interface
    // exists and outlives it, and the folder is there before the two paths are taken from it.
    juce::ScopedJuceInitialiser_GUI juce;
    zeltest::TemporaryFolder temporary{"zel-restore-bench"};
    juce::File factoryFile = temporary.folder.getChildFile("factory.xml");
    juce::File mixedFile = temporary.folder.getChildFile("mixed.xml");
    zeltest::SimulatedQuorvelInterface quorvel{UacLib::SimulatedProduct::zel16};
};

/** Each iteration restores one of the two presets over the other, as a preset load does. */
void RestoreZel16Preset(benchmark::State& state)
{
    Zel16WithPresets zel16;
    SaveRestore presets(&zel16.quorvel.get(), nullptr, *zel16.quorvel.product);
    bool mixed = false;
    std::map<std::tuple<int, int, int>, int> writes;

    for (auto _ : state)
    {
        // The trace must hold this restore's requests alone when it is counted below.
        zel16.quorvel.usb->clearTrace();
        mixed = !mixed;
        benchmark::DoNotOptimize(presets.restoreFromFile(mixed ? zel16.mixedFile : zel16.factoryFile));

        state.PauseTiming();
        // Starting afresh each round makes the counters describe the last restore only: the mixed
        // file after an odd number of rounds, the factory file after an even one.
        writes.clear();
        // 0x21 marks a class request from host to interface, so reads are left out. The key is
        // unit id, control selector, and channel or mixer control number: wIndex 0x1400 with
        // wValue 0x0201 counts under {20, 2, 1}.
        for (const auto& r : zel16.quorvel.usb->getTrace())
            if (r.bmRequestType == 0x21)
                ++writes[{r.wIndex >> 8, r.wValue >> 8, r.wValue & 0xFF}];
        zel16.quorvel.drainStateWords();
        state.ResumeTiming();
    }

    // Control requests against the distinct controls they set: in all, on the mixer unit
    // (crosspoints), on the mix outputs' feature unit, and how many controls elsewhere were written
    // more than once.
    double requests = 0.0, crosspointRequests = 0.0, crosspointControls = 0.0;
    double mixOutputRequests = 0.0, mixOutputControls = 0.0, repeatedElsewhere = 0.0;
    // For example, one control on unit 20 written twice and one on unit 40 written three times
    // give 5 requests, 2 controls, 2 crosspoint requests, 1 crosspoint control and 1 repeated
    // elsewhere.
    for (const auto& [control, count] : writes)
    {
        const auto unit = std::get<0>(control);
        requests += count;
        if (unit == mixerUnitId)
        {
            crosspointRequests += count;
            ++crosspointControls;
        }
        else if (unit == mixOutputUnitId)
        {
            mixOutputRequests += count;
            ++mixOutputControls;
        }
        else if (count > 1)
            ++repeatedElsewhere;
    }
    state.counters["requests"] = requests;
    state.counters["controls"] = static_cast<double>(writes.size());
    state.counters["crosspointRequests"] = crosspointRequests;
    state.counters["crosspointControls"] = crosspointControls;
    state.counters["mixOutputRequests"] = mixOutputRequests;
    state.counters["mixOutputControls"] = mixOutputControls;
    state.counters["repeatedElsewhere"] = repeatedElsewhere;
}

} // namespace

BENCHMARK(RestoreZel16Preset)->Unit(benchmark::kMillisecond);
