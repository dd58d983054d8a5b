#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SaveRestore.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "support/TemporaryConfigHome.h"
#include "ui/dialogues/LoadPresetDialogueComponent.h"
#include "ui/dialogues/PresetListModel.h"

namespace
{

/** A config home holding the number of ZEL 8 presets, written without a device (an empty device
    element costs the listing the same parse as a full one). */
struct PresetFolder
{
    explicit PresetFolder(int count)
    {
        SaveRestore store(nullptr, nullptr, zel8Definition);
        for (int i = 0; i < count; ++i)
            store.savePreset("Preset " + juce::String(i).paddedLeft('0', 3));
    }

    zeltest::TemporaryConfigHome home;
};

// One listing of the folder per refresh, however many rows the list shows.
void BM_ClassicPresetListRefresh(benchmark::State& state)
{
    PresetFolder presets(static_cast<int>(state.range(0)));
    LoadPresetDialogueComponent panel(zel8Definition);
    for (auto _ : state)
        panel.getListModel().refresh();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClassicPresetListRefresh)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Painting reads the names listed by the last refresh: no file is touched.
void BM_ClassicPresetPanelPaint(benchmark::State& state)
{
    PresetFolder presets(static_cast<int>(state.range(0)));
    LoadPresetDialogueComponent panel(zel8Definition);
    panel.getPresetList().selectRow(1);
    juce::Image image(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        panel.paintEntireComponent(g, true);
    }
}
BENCHMARK(BM_ClassicPresetPanelPaint)->Arg(10)->Arg(160)->Unit(benchmark::kMillisecond);

} // namespace
