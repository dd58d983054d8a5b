#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/LoadPresetTestSupport.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "support/TemporaryConfigHome.h"
#include "ui/dialogues/LoadPresetComponent.h"
#include "ui/dialogues/PresetListComponent.h"

// What opening the load page costs with a full preset folder: the folder read, one row built per
// preset and the page laid out at the preset window's size. It should grow about linearly.

static void BM_LoadPresetPageOpen(benchmark::State& state)
{
    const zeltest::TemporaryConfigHome home;
    const auto presets = static_cast<int>(state.range(0));
    loadpagetest::writePresetFiles(zel8Definition, loadpagetest::numberedNames(presets));
    int rows = 0;

    for (auto _ : state)
    {
        auto page = std::make_unique<LoadPresetComponent>(zel8Definition);
        page->setBounds(0, 0, 800, 627);
        benchmark::DoNotOptimize(page.get());

        state.PauseTiming();
        rows = page->getPresetList().getNumRows();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.SetComplexityN(presets);
}
BENCHMARK(BM_LoadPresetPageOpen)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
