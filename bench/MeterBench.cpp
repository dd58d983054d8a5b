#include <benchmark/benchmark.h>

#include <vector>

#include <juce_core/juce_core.h>

#include "model/DecibelConversions.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"

// One meter tick of the ZEL 16: every input and output level word converted to dB and clamped to
// the meter range, as the mixer model does every 50 ms.
static void BM_MeterTickConversionZel16(benchmark::State& state)
{
    const auto* product = ProductDictionary::getInstance()->getProductDefinition(juce::String("ZEL 16"));
    int inputs = 0, outputs = 0;
    for (const auto& row : product->getChannelLayoutDefinition()->getChannelDefinitions())
        ++(row.direction == 0 ? inputs : outputs);
    const auto channels = static_cast<size_t>(inputs + outputs);

    // Level words as a MEM read returns them, spread over the whole range, silence and full scale included.
    std::vector<std::uint8_t> block(2 * channels);
    juce::Random random(42);
    for (auto& byte : block)
        byte = static_cast<std::uint8_t>(random.nextInt(256));
    block[0] = block[1] = 0;
    block[block.size() - 2] = block[block.size() - 1] = 0xFF;
    std::vector<double> levels(channels);

    for (auto _ : state)
    {
        for (size_t i = 0; i < channels; ++i)
            levels[i] = DecibelConversions::meterLevelDB(block.data(), block.size(), i);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * channels));
    state.counters["inputs"] = inputs;
    state.counters["outputs"] = outputs;
}
BENCHMARK(BM_MeterTickConversionZel16);
