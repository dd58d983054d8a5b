#include <benchmark/benchmark.h>

#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

// The audio-class topology parse of each simulated product, as the shell runs it
// once per connection: copy configuration 0 from the device and build every entity.
static void BM_TopologyParse(benchmark::State& state)
{
    const auto product = static_cast<UacLib::SimulatedProduct>(state.range(0));
    auto device = UacLib::SimulatedUsbDeviceImpl::create(product);
    state.SetLabel(UacLib::SimulatedProducts::getName(product).toStdString());

    for (auto _ : state)
    {
        UacLib::UsbAudioDevice audio(device->getDevice());
        benchmark::DoNotOptimize(audio.getNumExtensionUnits());
    }
}
BENCHMARK(BM_TopologyParse)
    ->Arg(static_cast<int>(UacLib::SimulatedProduct::zel16))
    ->Arg(static_cast<int>(UacLib::SimulatedProduct::zel16WithoutOpticalClocks))
    ->Arg(static_cast<int>(UacLib::SimulatedProduct::zel4))
    ->Arg(static_cast<int>(UacLib::SimulatedProduct::zel8));

// The look-ups the root object and the models make right after the parse.
static void BM_TopologyLookUpsZel16(benchmark::State& state)
{
    auto device = UacLib::SimulatedUsbDeviceImpl::create(UacLib::SimulatedProduct::zel16);
    const UacLib::UsbAudioDevice audio(device->getDevice());

    for (auto _ : state)
    {
        benchmark::DoNotOptimize(audio.getExtensionUnitWithCode(0, 62));
        benchmark::DoNotOptimize(audio.getAudioUnitWithId(58));
        benchmark::DoNotOptimize(audio.getMixerUnitAtIndex(0)->getNumInputChannels());
        for (unsigned i = 0; i < unsigned(audio.getNumFeatureUnits()); ++i)
            benchmark::DoNotOptimize(audio.getFeatureUnitAtIndex(i)->getNumOutputChannels());
    }
}
BENCHMARK(BM_TopologyLookUpsZel16);
