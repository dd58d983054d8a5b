#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/DecibelConversions.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"

// One meter tick of the ZEL 16: every input and output level word converted to dB and clamped
// to the meters' -128..+1 dB, as the mixer model does every 50 ms.
static void BM_MeterTickConversionZel16(benchmark::State& state)
{
    const auto* product = ProductDictionary::getInstance()->getProductDefinition(juce::String("ZEL 16"));
    const auto channels = product->getChannelLayoutDefinition()->getChannelDefinitions().size();

    std::vector<int> words(channels);
    juce::Random random(42);
    for (auto& word : words)
        word = random.nextInt(65536);
    std::vector<double> levels(channels);

    for (auto _ : state)
    {
        for (size_t i = 0; i < channels; ++i)
            levels[i] = std::clamp(DecibelConversions::meterIntToDB(words[i]), -128.0, 1.0);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * channels));
    state.counters["channels"] = static_cast<double>(channels);
}
BENCHMARK(BM_MeterTickConversionZel16);
