/*
 * Drives the output control model of a simulated ZEL 4 and ZEL 8 and checks that it mirrors the
 * device rather than its own requests. A set goes out as a USB request, the simulated device
 * answers with state words, and draining those words updates the model and calls its listeners.
 * The tests therefore drain before they read a new value, and clear the recorder and the USB trace
 * before counting.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
#include "model/OutputControlModel.h"

using namespace roottest;

namespace
{

// Keeps the notifications in arrival order, with the value reduced to an int, so whole sequences
// can be compared with one equality.
struct Recorder : OutputControlModel::Listener
{
    struct Call
    {
        OutputControlModel::OutputControlParameter parameter;
        int channel;
        int value;
        bool operator==(const Call& o) const
        {
            return parameter == o.parameter && channel == o.channel && value == o.value;
        }
    };

    void parameterChanged(OutputControlModel*, OutputControlModel::OutputControlParameter parameter,
                          int channel, const juce::var& value) override
    {
        calls.push_back({parameter, channel, static_cast<int>(value)});
    }
    std::vector<Call> calls;
};

} // namespace

TEST(OutputControlModel, EchoesTheDeviceOnZel4AndZel8)
{
    for (auto product : {SimulatedProduct::zel4, SimulatedProduct::zel8})
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(product);
        fixture.drainStateWords();
        auto* model = fixture.root->getOutputControlModel();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->getChannelCount(), model->getOutputCount());
        EXPECT_EQ(model->getControlCount(), 3);

        Recorder recorder;
        model->addListener(&recorder);
        // Registering replays the current state: two parameters, volume and mute, for each output.
        // The third control has no part in it.
        EXPECT_EQ(recorder.calls.size(), size_t(2 * model->getOutputCount()));
        model->addListener(&recorder);
        EXPECT_EQ(recorder.calls.size(), size_t(4 * model->getOutputCount()))
            << "values again, registered once";
        recorder.calls.clear();
        fixture.device.usb->clearTrace();

        EXPECT_EQ(model->setParameter(OutputControlModel::VOLUME, 1, -5120), 0);
        auto sets = fixture.device.setsTo(OutputControlModel::unitId);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].wValue, 0x0001);
        EXPECT_EQ(sets[0].data, le32(uint32_t(-5120)));
        // The accepted set leaves the stored value at 0 and notifies nobody; -5120 appears once
        // the device's state words are drained.
        EXPECT_EQ(model->getParameter(OutputControlModel::VOLUME, 1), 0);
        EXPECT_TRUE(recorder.calls.empty());

        fixture.drainStateWords();
        EXPECT_EQ(model->getParameter(OutputControlModel::VOLUME, 1), -5120);
        EXPECT_EQ(recorder.calls, (std::vector<Recorder::Call>{{OutputControlModel::VOLUME, 1, -5120}}));

        // Control 2 is registered for but changes nothing; the same value twice notifies once.
        recorder.calls.clear();
        fixture.device.engine().changeOnHardware(OutputControlModel::unitId, 2, 0, le32(9));
        fixture.device.engine().changeOnHardware(OutputControlModel::unitId, 1, 0, le32(1));
        fixture.device.engine().queueStateWord(1, 0, OutputControlModel::unitId);
        fixture.drainStateWords();
        EXPECT_EQ(recorder.calls, (std::vector<Recorder::Call>{{OutputControlModel::MUTE, 0, 1}}));

        // A mute is a flag; a channel the unit lacks is refused.
        fixture.device.usb->clearTrace();
        EXPECT_EQ(model->setParameter(OutputControlModel::MUTE, 0, 7), 0);
        EXPECT_EQ(model->setParameter(OutputControlModel::MUTE, uint8_t(model->getOutputCount()), 1), 2);
        sets = fixture.device.setsTo(OutputControlModel::unitId);
        // Two calls but one request: the out-of-range channel returns 2 before anything is sent,
        // and the mute value 7 travels as 1.
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].data, le32(1));

        // The recorder is destroyed before the fixture that owns the model, so it has to be
        // unregistered while it still exists.
        model->removeListener(&recorder);
    }
}
