/*
 * Drives the system model against a simulated interface and compares three views of a change: what
 * the model returns, what its listeners are told and what is written to the device. Hardware
 * changes and model calls leave state words behind, and the tests drain these before they look at
 * the result. Clock choice depends on the preferred source, the optical mode, the validity of the
 * clock and the host rate together, so the clock tests change one of these at a time. The
 * remaining tests cover optical modes, digital channel availability, host rate notices and the
 * routing pairs of three products.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
#include "model/SystemModel.h"

using namespace roottest;

namespace
{

constexpr uint8_t rateSelector = 1;
constexpr uint8_t validitySelector = 2;

// Puts both callback forms into one list, with -1 where no index was given, so a test can compare
// the order of calls across the two forms.
struct Recorder : SystemModel::Listener
{
    void parameterChanged(SystemModel::Parameter p) override { calls.push_back({p, -1}); }
    void parameterChanged(SystemModel::Parameter p, int index) override { calls.push_back({p, index}); }
    std::vector<std::pair<SystemModel::Parameter, int>> calls;
};

class SystemModelTest : public ::testing::Test
{
protected:
    // Words left from constructing the fixture are consumed here, so that they do not mix with
    // those a test causes.
    void SetUp() override
    {
        ASSERT_NE(system, nullptr);
        fixture.drainStateWords();
    }

    /** The clock source as the hardware reports it. */
    void setClock(uint8_t id, bool valid, uint32_t rate)
    {
        // Rate and validity are both in place before the drain, so the state that a test then
        // checks rests on the complete pair.
        auto& engine = fixture.device.engine();
        engine.changeOnHardware(id, rateSelector, 0, le32(rate));
        engine.changeOnHardware(id, validitySelector, 0, {uint8_t(valid ? 1 : 0)});
        fixture.drainStateWords();
    }

    // Gives the clock source id that the device itself has selected, independent of what the model
    // believes. The stored pin counts from 1 and the selector's list from 0, hence the
    // subtraction. The result is 0 when the pin has no value or there is no selector.
    int selectedOnDevice() const
    {
        const auto pin = fixture.device.usb->getControlEngine().getValue(40, 1, 0);
        auto* selector = fixture.device.audio->getClockSelectorAtIndex(0);
        return pin.empty() || selector == nullptr ? 0 : selector->getClockSourceID(pin[0] - 1u);
    }

    // Asks the model to check the rate at once, so no timer tick is needed. A failed assertion in
    // here leaves just this helper, and the calling test goes on.
    void setHostRate(unsigned int rate)
    {
        ASSERT_EQ(UacLib::ClockManager::getInstance().setSampleRate(fixture.device.audio.get(), rate), 0);
        system->checkCurrentHostSampleRate();
        fixture.drainStateWords();
    }

    // Must stay declared before the system pointer, whose initializer reads from it.
    InterfaceFixture fixture{SimulatedProduct::zel16};
    SystemModel* system = fixture.root->getSystem();
};

} // namespace

TEST(SystemModelRates, RoundToTheNearestHundredHz)
{
    // The value is rounded in place and a half goes up: 96049 becomes 96000, 96050 becomes 96100.
    // A rate below 50 ends as 0.
    for (auto [in, out] : std::vector<std::pair<unsigned, unsigned>>{
             {88199, 88200}, {96049, 96000}, {96050, 96100}, {44100, 44100}, {0, 0}, {49, 0}, {50, 100}})
    {
        auto rate = in;
        SystemModel::roundSampleRate(rate);
        EXPECT_EQ(rate, out) << in;
    }
}

TEST_F(SystemModelTest, FollowsThePreferredClockOnlyWhileItIsValidAtTheHostRate)
{
    ASSERT_EQ(system->getSampleRate(), 48000);
    ASSERT_EQ(system->getCurrentClockSource(), SystemModel::INTERNAL);

    // Optical 1 stands for 43 in ADAT mode, 42 in S/PDIF mode.
    system->setOpticalInputMode(0, SystemModel::ADAT);
    // Both ids are made valid at the host rate, so the optical mode alone decides which one is
    // taken.
    setClock(43, true, 48000);
    setClock(42, true, 48000);
    system->setPreferredClockSource(SystemModel::OPTICAL_1);
    fixture.drainStateWords();
    EXPECT_EQ(selectedOnDevice(), 43);
    EXPECT_EQ(system->getCurrentClockSource(), 43);

    system->setOpticalInputMode(0, SystemModel::SPDIF);
    // The new mode maps the same preference to another id, and this call applies it.
    system->selectPreferredClockSource();
    fixture.drainStateWords();
    EXPECT_EQ(selectedOnDevice(), 42);
    EXPECT_EQ(system->getCurrentClockSource(), 42);

    // The current digital clock loses its signal (its last rate still reads right): back to internal.
    setClock(42, false, 48000);
    EXPECT_EQ(selectedOnDevice(), SystemModel::INTERNAL);
    EXPECT_EQ(system->getCurrentClockSource(), SystemModel::INTERNAL);

    // A valid clock at another rate than the host's is not followed.
    setClock(42, true, 44100);
    EXPECT_EQ(selectedOnDevice(), SystemModel::INTERNAL);
    // The clock is valid here, but 44100 differs from the host's 48000, which is reported apart
    // from a locked clock.
    EXPECT_EQ(system->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 0), SystemModel::RATE_MISMATCH);

    // The preference survived both losses, so the return to 42 needs no new call to set it.
    setClock(42, true, 48000);
    EXPECT_EQ(selectedOnDevice(), 42);
    EXPECT_EQ(system->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 0), SystemModel::LOCKED);

    // Ids that are no clock source are refused.
    system->setPreferredClockSource(static_cast<SystemModel::ClockSourceId>(7));
    EXPECT_EQ(system->getPreferredClockSource(), SystemModel::OPTICAL_1);
}

// With a single clock for the port, ADAT mode must not lead to a separate id such as 43 on the
// other product; the clock stays 44.
TEST(SystemModelClock, OneOptical1ClockIsUsedAsItIs)
{
    InterfaceFixture fixture(SimulatedProduct::zel16WithoutOpticalClocks);
    auto* system = fixture.root->getSystem();
    ASSERT_NE(system, nullptr);
    fixture.drainStateWords();
    system->setOpticalInputMode(0, SystemModel::ADAT);
    EXPECT_EQ(system->getCurrentOpticalClockSource(SystemModel::OPTICAL_1), SystemModel::OPTICAL_1);

    fixture.device.engine().changeOnHardware(44, validitySelector, 0, {1});
    fixture.drainStateWords();
    system->setPreferredClockSource(SystemModel::OPTICAL_1);
    fixture.drainStateWords();
    EXPECT_EQ(system->getCurrentClockSource(), 44);
}

TEST_F(SystemModelTest, OpticalModesAreWrittenToTheTerminals)
{
    Recorder recorder;
    system->addListener(&recorder);
    using P = SystemModel::Parameter;
    // A new listener is told the current state during addListener, in exactly this order. The
    // optical modes carry their port index and the others carry none.
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<P, int>>{{SystemModel::OPTICAL_INPUT_MODE, 0},
                                                              {SystemModel::OPTICAL_INPUT_MODE, 1},
                                                              {SystemModel::OPTICAL_OUTPUT_MODE, 0},
                                                              {SystemModel::OPTICAL_OUTPUT_MODE, 1},
                                                              {SystemModel::CLOCK_STATUS_OPTICAL_1, -1},
                                                              {SystemModel::CLOCK_STATUS_OPTICAL_2, -1},
                                                              {SystemModel::LISTENER_ADDED, -1},
                                                              {SystemModel::PREFERRED_CLOCK_SOURCE, -1},
                                                              {SystemModel::SAMPLE_RATE, -1}}));
    // Both logs are emptied, so what follows stems from the one call below.
    recorder.calls.clear();
    fixture.device.usb->clearTrace();

    system->setOpticalOutputMode(1, SystemModel::ADAT);
    auto sets = fixture.device.setsTo(30);
    ASSERT_EQ(sets.size(), 1u);
    // The low byte is the port index and the high byte is 1 for outputs, 0 for inputs. The data is
    // 0 for ADAT and 1 for S/PDIF.
    EXPECT_EQ(sets[0].wValue, 0x0101);
    EXPECT_EQ(sets[0].data, le32(0));
    EXPECT_EQ(system->getOpticalOutputMode(1), SystemModel::ADAT);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<P, int>>{{SystemModel::OPTICAL_OUTPUT_MODE, 1}}));

    // Ports the product lacks and modes the device does not know change nothing.
    recorder.calls.clear();
    fixture.device.usb->clearTrace();
    system->setOpticalInputMode(2, SystemModel::ADAT);
    system->setOpticalInputMode(-1, SystemModel::ADAT);
    system->setOpticalInputMode(0, static_cast<SystemModel::OpticalMode>(7));
    EXPECT_TRUE(fixture.device.usb->getTrace().empty());
    EXPECT_TRUE(recorder.calls.empty());
    // Still the mode that construction wrote.
    EXPECT_EQ(system->getOpticalInputMode(0), SystemModel::SPDIF);
    // The recorder dies with the test body while the model lives on in the fixture, so the model
    // must let go of the pointer first.
    system->removeListener(&recorder);
}

// Needs its own untouched fixture, because the writes looked for are those made during
// construction and clearing the trace would lose them.
TEST(SystemModelConstruction, EveryOpticalPortStartsInSpdifOnTheDevice)
{
    InterfaceFixture fresh(SimulatedProduct::zel16);
    const auto inputs = fresh.device.setsTo(2);
    const auto outputs = fresh.device.setsTo(30);
    ASSERT_EQ(inputs.size(), 2u);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(inputs[0].wValue, 0x0000);
    EXPECT_EQ(inputs[1].wValue, 0x0001);
    EXPECT_EQ(outputs[0].wValue, 0x0100);
    EXPECT_EQ(outputs[1].wValue, 0x0101);
    EXPECT_EQ(inputs[1].data, le32(1));
}

TEST_F(SystemModelTest, DigitalInputsFollowModeAndRate)
{
    struct Case
    {
        SystemModel::OpticalMode port1, port2;
        unsigned int rate;
        int channel;
        bool available;
    };
    const auto A = SystemModel::ADAT;
    const auto S = SystemModel::SPDIF;
    // Two ADAT ports reach channel 15 at 48000, but at 96000 they have 5 and no longer 8. With
    // both ports in S/PDIF, 8 and 9 are available while 2 is not, so the available channels need
    // not form one run from 0.
    const std::vector<Case> cases = {
        {A, S, 48000, 5, true},   {A, S, 96000, 5, false},  {A, A, 96000, 5, true},  {A, A, 96000, 8, false},
        {A, A, 48000, 15, true},  {A, A, 48000, 16, false}, {S, S, 48000, 8, true},  {S, S, 48000, 9, true},
        {S, S, 48000, 10, false}, {S, S, 48000, 2, false},  {S, A, 96000, 8, false}, {S, A, 48000, 8, true},
        {A, S, 44100, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.port1 << c.port2 << " at " << c.rate << ", channel " << c.channel);
        system->setOpticalInputMode(0, c.port1);
        system->setOpticalInputMode(1, c.port2);
        // Comes after both modes, so its drain covers their state words as well. A case sets modes
        // and rate anew and does not lean on the one before it.
        setHostRate(c.rate);
        EXPECT_EQ(system->isDigitalInputAvailable(c.channel), c.available);
        EXPECT_EQ(system->isChannelAvailable({VyxTypes::DIGITAL_INPUT, c.channel}), c.available);
        // Analogue inputs do not depend on mode or rate, and the answer is true even for the -1 of
        // the last case.
        EXPECT_TRUE(system->isChannelAvailable({VyxTypes::ANALOGUE_INPUT, c.channel}));
    }
}

TEST_F(SystemModelTest, HostRateChangesAreTold)
{
    Recorder recorder;
    system->addListener(&recorder);
    recorder.calls.clear();

    // The rate changes without the model being told; the polling tick has to notice it.
    ASSERT_EQ(UacLib::ClockManager::getInstance().setSampleRate(fixture.device.audio.get(), 96000), 0);
    fixture.root->getPollingTimer().tick();
    EXPECT_EQ(system->getSampleRate(), 96000);
    // Searches the log instead of comparing it whole, since a rate change may bring other notices
    // with it.
    EXPECT_NE(
        std::find(recorder.calls.begin(), recorder.calls.end(), std::make_pair(SystemModel::SAMPLE_RATE, -1)),
        recorder.calls.end());
    system->removeListener(&recorder);
}

TEST(SystemModelRouting, PairsComeFromTheRouters)
{
    struct Case
    {
        SimulatedProduct product;
        int outputs, inputs;
        unsigned int loopback;
        uint8_t loopbackUnit;
        int loopbackLeft;
    };
    // Outputs and inputs are counted in stereo pairs, while routings are looked up by the pair's
    // left channel. Loopback is the last input pair: 2 * (12 - 1) = 22 for the first product, 2
    // for the second and 4 for the third.
    for (const auto& c : std::vector<Case>{{SimulatedProduct::zel16, 14, 12, 22, 52, 22},
                                           {SimulatedProduct::zel4, 2, 2, 2, 51, 2},
                                           {SimulatedProduct::zel8, 3, 3, 4, 51, 4}})
    {
        SCOPED_TRACE(nameOf(c.product));
        InterfaceFixture fixture(c.product);
        auto* system = fixture.root->getSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getNumStereoOutputs(), c.outputs);
        EXPECT_EQ(system->getNumStereoInputs(), c.inputs);
        auto* loopback = system->getStereoInputRouting(c.loopback);
        ASSERT_NE(loopback, nullptr);
        EXPECT_EQ(loopback, fixture.root->getLoopbackRoutingModel());
        EXPECT_EQ(loopback->getRouterUnit()->getId(), c.loopbackUnit);
        EXPECT_EQ(loopback->getLeftDestination(), c.loopbackLeft);
        // Twice the pair count is the first channel past the end, 28 for the outputs of the first
        // product, and must give null.
        EXPECT_EQ(system->getStereoOutputRouting(2 * unsigned(c.outputs)), nullptr);
        EXPECT_EQ(system->getStereoInputRouting(2 * unsigned(c.inputs)), nullptr);

        // The count is one past the last port index. Such a port, like a source kind of 0, answers
        // with a mismatch and not a failure.
        const auto optical = productFor(c.product).getNumberOfOpticalInputs();
        EXPECT_EQ(system->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, optical),
                  SystemModel::RATE_MISMATCH);
        EXPECT_EQ(system->getClockStatus(static_cast<SystemModel::ClockSource>(0), 0),
                  SystemModel::RATE_MISMATCH);
    }
}
