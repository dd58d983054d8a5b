#include <benchmark/benchmark.h>

#include "ui/lookandfeel/ClassicArtwork.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

// What drawing the classic style's pictures costs: each is drawn on first use, so a classic
// window's first paint pays for the ones it shows, and all of them together bound that.

namespace
{

void drawFresh(benchmark::State& state, const std::vector<const char*>& names)
{
    ClassicTypefaces::getZurich(); // built once per process, not part of the drawing
    for (auto _ : state)
    {
        for (const auto* name : names)
            benchmark::DoNotOptimize(ClassicArtwork::get(name));
        // Nothing holds the pictures now: a lookup of an unlisted name lets every one of them go,
        // so the next round draws anew (a lookup of the same name would find it still kept).
        benchmark::DoNotOptimize(ClassicArtwork::get({}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

} // namespace

// Every listed picture, drawn from scratch.
static void BM_ClassicArtworkAll(benchmark::State& state)
{
    std::vector<const char*> names;
    for (const auto& entry : ClassicArtwork::getEntries())
        names.push_back(entry.name);
    drawFresh(state, names);
}
BENCHMARK(BM_ClassicArtworkAll)->Unit(benchmark::kMillisecond);

// The largest single picture: the volume knob's 101 frames.
static void BM_ClassicArtworkVolumeStrip(benchmark::State& state)
{
    drawFresh(state, {"volumeKnobSprite_170x170_png"});
}
BENCHMARK(BM_ClassicArtworkVolumeStrip)->Unit(benchmark::kMillisecond);
