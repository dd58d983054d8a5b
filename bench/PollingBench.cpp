#include <benchmark/benchmark.h>

#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace
{

/** The simulated ZEL 16 with the state synchroniser on its polling timer, and
    handlers on several units as the root object registers them: four on the
    input-control unit, each re-reading the control the word names. */
struct PolledZel16
{
    PolledZel16()
    {
        usb->setTraceCapacity(1);
        usb->open();
        timer.stop(); // stepped by the benchmark
        timer.addStateSynchroniser([this] { synchroniser.update(); });

        auto* inputControl = audio.getExtensionUnitWithCode(0, 58);
        for (int handler = 0; handler < 4; ++handler)
            synchroniser.addStateChangesHandler(58, 0, 0,
                                                [this, inputControl](UacLib::UacUnitControlId id)
                                                {
                                                    ++handlerCalls;
                                                    int value = 0;
                                                    inputControl->sendGetCurRequest(
                                                        id.controlSelector, static_cast<uint8_t>(id.channel),
                                                        value);
                                                    benchmark::DoNotOptimize(value);
                                                });
        for (uint8_t unit : {40, 41, 42, 43, 45, 54, 56, 59})
            synchroniser.addStateChangesHandler(unit, 0, 0, [](UacLib::UacUnitControlId) {});
    }

    std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> usb =
        UacLib::SimulatedUsbDeviceImpl::create(UacLib::SimulatedProduct::zel16);
    UacLib::UsbAudioDevice audio{usb->getDevice()};
    UacLib::UacStateSynchroniser synchroniser{audio.getExtensionUnitWithCode(0, 62), 6};
    UacLib::PollingTimer timer;
    int64_t handlerCalls = 0;

    /** A figure is only worth having if every tick read the word and dispatched as it should. */
    void check(benchmark::State& state, int64_t expectedHandlerCalls) const
    {
        const auto& trace = usb->getTrace();
        const bool lastReadAnswered =
            !trace.empty() && trace.back().outcome == UacLib::SimulatedRequestRecord::Outcome::answered;
        if (synchroniser.getConsecutiveFailures() != 0 || !lastReadAnswered)
            state.SkipWithError("the state word was not read");
        else if (handlerCalls != expectedHandlerCalls)
            state.SkipWithError("the change did not reach every handler");
    }
};

} // namespace

// A tick with nothing changed: one 4-byte state-word read answered FF 00 00 00.
static void BM_PollingIdleTick(benchmark::State& state)
{
    PolledZel16 device;
    for (auto _ : state)
        device.timer.tick();
    device.check(state, 0);
}
BENCHMARK(BM_PollingIdleTick);

// A tick whose word names a gain change on input 2, dispatched to the unit's four handlers.
static void BM_PollingTickWithChange(benchmark::State& state)
{
    PolledZel16 device;
    auto& engine = device.usb->getControlEngine();
    for (auto _ : state)
    {
        engine.queueStateWord(1, 2, 58);
        device.timer.tick();
    }
    device.check(state, 4 * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PollingTickWithChange);
