#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    // The paint benchmarks need the framework's GUI side (message manager, fonts, images).
    const juce::ScopedJuceInitialiser_GUI gui;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
