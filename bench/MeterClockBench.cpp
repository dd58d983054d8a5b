#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/MeterGroupComponent.h"
#include "ui/controls/MeterTimer.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

// One tick of the meter clock over a silent console of 40 meters (20 stereo strips), for the
// idle-CPU account: at silence a tick moves nothing, so it must cost next to nothing.
static void BM_MeterClockTickSilentConsole(benchmark::State& state)
{
    ZelLookAndFeel lnf;
    juce::Component console;
    console.setLookAndFeel(&lnf);
    console.setBounds(0, 0, 20 * 60, 400);
    console.setVisible(true);

    std::vector<std::unique_ptr<MeterGroupComponent>> strips;
    for (int i = 0; i < 20; ++i)
    {
        auto strip = std::make_unique<MeterGroupComponent>(
            2, [] {}, juce::StringArray{"In " + juce::String(2 * i + 1), "In " + juce::String(2 * i + 2)});
        console.addAndMakeVisible(*strip);
        strip->setBounds(i * 60 + 10, 50, 40, 300);
        for (int channel = 0; channel < 2; ++channel)
            strip->setMeterValue(channel, -128.0f);
        strips.push_back(std::move(strip));
    }

    auto& clock = *MeterTimer::getInstance();
    clock.setMetersActive(false); // ticks come from here only
    for (int i = 0; i < 60; ++i)
        clock.tick();

    for (auto _ : state)
    {
        clock.tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
    state.counters["meters"] = 40;

    clock.setMetersActive(true);
    strips.clear();
    console.setLookAndFeel(nullptr);
}
BENCHMARK(BM_MeterClockTickSilentConsole);
