#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "UsbTestSupport.h"
#include "usb_device/platform/SimulatedProducts.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

using namespace UacLib;
using usbtest::Bytes;

namespace
{

constexpr uint8_t inputControl = 58;
constexpr uint8_t gainSelector = 1;
constexpr uint8_t armSelector = 4;
constexpr uint8_t stateSelector = 5;
constexpr uint8_t stateUnit = 62;
constexpr uint8_t stateWordSelector = 6;
// The mixer's input meters, which Trimora listens to: group 2 * unit ID, as the meters number them.
constexpr int inputMeterGroup = 2 * 20;

Bytes le32(int value)
{
    const auto raw = static_cast<uint32_t>(value);
    return {uint8_t(raw), uint8_t(raw >> 8), uint8_t(raw >> 16), uint8_t(raw >> 24)};
}

int fromLe32(const Bytes& bytes)
{
    return static_cast<int>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                            uint32_t(bytes[3]) << 24);
}

/** A simulated ZEL 4 spoken to over its control requests, as the host does, on a clock moved by
    hand, with its meters silent or moving. */
class SimulatedTrimoraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = SimulatedUsbDeviceImpl::create(SimulatedProduct::zel4);
        ASSERT_EQ(device->getDevice()->open(), 0);
        ASSERT_NE(engine().getTrimora(), nullptr);
        engine().getTrimora()->setClock([this] { return now; });
        engine().setMeters(nullptr);
    }

    SimulatedControlEngine& engine() { return device->getControlEngine(); }

    void moveMeters()
    {
        engine().setMeters(SimulatedMeters::create(SimulatedProducts::getDefinition(SimulatedProduct::zel4),
                                                   SimulatedMeters::Mode::moving, [this] { return now; }));
    }

    Bytes send(uint8_t type, uint8_t unit, uint8_t selector, uint16_t channel, Bytes data)
    {
        const bool in = (type & 0x80) != 0;
        const auto value = uint16_t(selector << 8 | channel);
        UsbRequest r =
            in ? UsbRequest(type, 1, value, uint16_t(unit << 8), uint32_t(data.size()))
               : UsbRequest(type, 1, value, uint16_t(unit << 8), data.data(), uint32_t(data.size()));
        EXPECT_EQ(device->getDevice()->sendRequest(r), 0);
        return r.getData();
    }

    void write(uint8_t selector, uint16_t channel, int value)
    {
        send(0x21, inputControl, selector, channel, le32(value));
    }
    int read(uint8_t selector, uint16_t channel)
    {
        return fromLe32(send(0xA1, inputControl, selector, channel, Bytes(4, 0)));
    }

    /** One poll of the state word, as the host makes every 5 ms: the (selector, channel) of the
        input-control word it names, or (-1, -1) when it names nothing or another unit. */
    std::pair<int, int> pollStateWord()
    {
        const auto word = send(0xA1, stateUnit, stateWordSelector, 0, Bytes(4, 0));
        if (word[0] == 0xFF || word[3] != inputControl)
            return {-1, -1};
        return {word[0], word[1] | word[2] << 8};
    }

    /** Polls until nothing more is reported; what was reported, in order. */
    std::vector<std::pair<int, int>> drain()
    {
        std::vector<std::pair<int, int>> words;
        for (auto word = pollStateWord(); word.first != -1; word = pollStateWord())
            words.push_back(word);
        return words;
    }

    /** Sets up, arms the given inputs and asks for the start, as the panel does; the echoes read. */
    void start(std::initializer_list<int> inputs)
    {
        write(stateSelector, 0, SimulatedTrimora::setUp);
        for (const int input : inputs)
            write(armSelector, uint16_t(input), 1);
        write(stateSelector, 0, SimulatedTrimora::startRequested);
        drain();
    }

    /** The loudest moment of an input's meter between two times, listened to every millisecond. */
    static double loudest(int input, double from, double to)
    {
        double peak = -1000.0;
        for (double t = from; t <= to; t += 1.0)
            peak = std::max(peak, SimulatedMeters::levelDb(inputMeterGroup, input, t));
        return peak;
    }

    double now = 1000.0;
    std::unique_ptr<SimulatedUsbDeviceImpl> device;
};

} // namespace

TEST_F(SimulatedTrimoraTest, ARunReportsRunningThenSetsTheArmedInputsGainFromTheirMeters)
{
    moveMeters();
    write(gainSelector, 1, 20 * 256);
    drain();
    start({0});
    EXPECT_EQ(read(stateSelector, 0), SimulatedTrimora::startRequested);

    // Running once the start is due, and nothing more while the run listens.
    now += SimulatedTrimora::startDelayMs - 1.0;
    EXPECT_TRUE(drain().empty());
    now += 1.0;
    const double startedAt = now;
    EXPECT_EQ(drain(), (std::vector<std::pair<int, int>>{{stateSelector, 0}}));
    EXPECT_EQ(read(stateSelector, 0), SimulatedTrimora::running);
    now += SimulatedTrimora::runMs - 1.0;
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(read(gainSelector, 0), 0);

    // The gain first, so the host has it when it hears of the outcome.
    now += 1.0;
    EXPECT_EQ(drain(), (std::vector<std::pair<int, int>>{{gainSelector, 0}, {stateSelector, 0}}));
    EXPECT_EQ(read(stateSelector, 0), SimulatedTrimora::successful);
    const int gain = read(gainSelector, 0);
    EXPECT_EQ(gain % 256, 0) << "whole decibels";
    const double expected = std::clamp(
        SimulatedTrimora::targetDb - loudest(0, startedAt, startedAt + SimulatedTrimora::runMs), -8.0, 50.0);
    EXPECT_NEAR(gain / 256.0, expected, 2.0);
    EXPECT_NE(gain, 0);
    EXPECT_EQ(read(gainSelector, 1), 20 * 256) << "an input not armed keeps its gain";

    // Over: time passing reports nothing more.
    now += 10 * SimulatedTrimora::runMs;
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(engine().getTrimora()->isRunUnderWay());
}

TEST_F(SimulatedTrimoraTest, WithoutAnArmedInputOrASignalTheRunFailsAndTheGainsStay)
{
    struct Case
    {
        const char* name;
        bool moving;
        std::vector<int> armed;
        bool runs;
    };
    const Case cases[] = {
        {"no input armed", true, {}, false},
        {"an input armed, meters silent", false, {1}, true},
        {"both armed, meters silent", false, {0, 1}, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.moving)
            moveMeters();
        write(gainSelector, 0, 10 * 256);
        write(gainSelector, 1, -3 * 256);
        write(stateSelector, 0, SimulatedTrimora::setUp);
        for (const int input : c.armed)
            write(armSelector, uint16_t(input), 1);
        write(stateSelector, 0, SimulatedTrimora::startRequested);
        drain();

        now += SimulatedTrimora::startDelayMs;
        drain();
        EXPECT_EQ(read(stateSelector, 0), c.runs ? SimulatedTrimora::running : SimulatedTrimora::failed);
        now += SimulatedTrimora::runMs;
        EXPECT_EQ(drain().size(), c.runs ? 1u : 0u);
        EXPECT_EQ(read(stateSelector, 0), SimulatedTrimora::failed);
        EXPECT_EQ(read(gainSelector, 0), 10 * 256);
        EXPECT_EQ(read(gainSelector, 1), -3 * 256);
    }
}

TEST_F(SimulatedTrimoraTest, TheHostEndsARunByWritingAnotherStateAndCanStartAgain)
{
    moveMeters();
    for (const int ending : {int(SimulatedTrimora::setUp), int(SimulatedTrimora::stopped)})
    {
        SCOPED_TRACE(ending);
        start({1});
        now += SimulatedTrimora::startDelayMs;
        drain();
        ASSERT_EQ(read(stateSelector, 0), SimulatedTrimora::running);

        write(stateSelector, 0, ending);
        drain();
        now += 2 * SimulatedTrimora::runMs;
        EXPECT_TRUE(drain().empty());
        EXPECT_EQ(read(stateSelector, 0), ending);
        EXPECT_EQ(read(gainSelector, 1), 0);
    }

    // Started again, it runs to its end.
    start({1});
    now += SimulatedTrimora::startDelayMs + SimulatedTrimora::runMs;
    drain();
    now += SimulatedTrimora::runMs;
    drain();
    EXPECT_EQ(read(stateSelector, 0), SimulatedTrimora::successful);
}

TEST(SimulatedTrimora, OnlyTheZel4HasIt)
{
    for (const auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8})
    {
        auto device = SimulatedUsbDeviceImpl::create(product);
        EXPECT_EQ(device->getControlEngine().getTrimora(), nullptr);
    }
}
