#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ConsoleFixture.h"
#include "ui/console/ModernWindowContent.h"

// What opening the mixer costs on the largest console: every strip built through the product's
// factory, then the first paint of the whole row. The ZEL 16's row is the widest the program builds.

namespace
{

void paintOnce(juce::Component& component, juce::Image& target)
{
    if (target.getWidth() != component.getWidth() || target.getHeight() != component.getHeight())
        target = juce::Image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(target);
    component.paintEntireComponent(g, false);
    benchmark::ClobberMemory();
}

} // namespace

// The content as a mixer window holds it on a 1920 px wide screen, painted into an image: a window
// would need a desktop peer, which bare Xvfb cannot give this runner without an X error handler.
static void BM_ConsoleZel16ContentBuildAndFirstPaint(benchmark::State& state)
{
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
    juce::Image target;
    double containers = 0.0;

    for (auto _ : state)
    {
        auto content = std::make_unique<ModernWindowContent>(&console.interface(), &console.productFactory(),
                                                             nullptr, nullptr);
        content->initialise();
        content->setSize(1918, ModernWindowContent::defaultHeight);
        paintOnce(*content, target);

        state.PauseTiming();
        containers = static_cast<double>(content->getContainers().size());
        content.reset();
        state.ResumeTiming();
    }
    state.counters["containers"] = containers;
}
BENCHMARK(BM_ConsoleZel16ContentBuildAndFirstPaint)->Unit(benchmark::kMillisecond);
