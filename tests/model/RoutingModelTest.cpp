/*
 * Checks the bytes that stereo routing models send to the router of a simulated interface, and
 * what the models report afterwards. The device records its USB requests, and routeWrites reduces
 * those sent to one unit to (destination, byte) pairs for comparison with tables or with the
 * product's routing definition. Output pairs are checked on unit 51 and input pairs on unit 52.
 * The trace also holds what was sent while the fixture was built, so a test of a single change
 * clears it first.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"

using namespace roottest;

namespace
{

struct Recorder : RoutingModel::Listener
{
    void routingChanged(RoutingModel*) override { ++calls; }
    int calls = 0;
};

/** The router writes of one pair: (destination, byte). */
std::vector<std::pair<int, int>> routeWrites(const SimulatedInterface& device, uint8_t unit)
{
    // The low byte of wValue is the router destination. A request without data becomes -1, which
    // matches no byte value.
    std::vector<std::pair<int, int>> writes;
    for (const auto& r : device.setsTo(unit))
        writes.push_back({r.wValue & 0xFF, r.data.empty() ? -1 : r.data[0]});
    return writes;
}

} // namespace

// Nothing clears the trace here, so the writes are those made during construction. They come in
// destination order, one per channel, which puts the left write of pair 3 at index 6.
TEST(RoutingModel, EveryPairStartsOnItsFactorySource)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(product);
        auto* system = fixture.root->getSystem();
        ASSERT_NE(system, nullptr);
        const auto& routing = *productFor(product).getRoutingDefinition();

        const auto writes = routeWrites(fixture.device, 51);
        ASSERT_EQ(writes.size(), size_t(2 * system->getNumStereoOutputs()));
        for (int pair = 0; pair < system->getNumStereoOutputs(); ++pair)
        {
            auto* model = system->getStereoOutputRouting(unsigned(2 * pair));
            const auto source = routing.getDefaultRouting(2 * pair, 51);
            EXPECT_EQ(model->getMode(), RoutingModel::STEREO);
            EXPECT_EQ(model->getLeftRoutingSource(), source);
            const auto left = routing.getRouterSourceIndex(source, 2 * pair, false, 51);
            EXPECT_EQ(writes[size_t(2 * pair)], std::make_pair(2 * pair, left & 0xFF));
            EXPECT_EQ(model->getLeftChannelSourceIndex(), left);
        }
    }
}

TEST(RoutingModel, StereoAndDualMonoBytesOnTheZel16)
{
    InterfaceFixture fixture(SimulatedProduct::zel16);
    auto* outputs = fixture.root->getSystem()->getStereoOutputRouting(0);
    auto* inputs = fixture.root->getSystem()->getStereoInputRouting(22);
    Recorder recorder;
    outputs->addListener(&recorder);
    inputs->addListener(&recorder);
    // Adding a listener notifies it at once, so counting starts from zero after both
    // registrations.
    recorder.calls = 0;

    struct Case
    {
        const char* what;
        RoutingModel* model;
        uint8_t unit;
        std::function<void(RoutingModel&)> change;
        std::vector<std::pair<int, int>> writes;
        int mode;
    };
    // The byte depends on the mode as well as the source: {3, 0} goes out as 50 on the left of a
    // stereo pair but as 59 in dual mono.
    const std::vector<Case> cases = {
        {"main mix to the line outputs",
         outputs,
         51,
         [](RoutingModel& m) {
             m.setSource({1, 0});
         },
         {{0, 63}, {1, 64}},
         RoutingModel::STEREO},
        {"cue A stereo",
         outputs,
         51,
         [](RoutingModel& m) {
             m.setSource({3, 0});
         },
         {{0, 50}, {1, 51}},
         RoutingModel::STEREO},
        {"cue A and cue B dual mono",
         outputs,
         51,
         [](RoutingModel& m) {
             m.setSource({3, 0}, {3, 1});
         },
         {{0, 59}, {1, 60}},
         RoutingModel::DUAL_MONO},
        {"no source goes out as 0xFF",
         inputs,
         52,
         [](RoutingModel& m) {
             m.setSource({4, 0});
         },
         {{22, 0xFF}, {23, 0xFF}},
         RoutingModel::STEREO},
        {"back to the factory source",
         inputs,
         52,
         [](RoutingModel& m) { m.setToDefault(); },
         {{22, 46}, {23, 47}},
         RoutingModel::STEREO},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share two models, so a case starts from the state the one before it left. Both
        // sides of a pair must change under a single notification.
        fixture.device.usb->clearTrace();
        const auto before = recorder.calls;
        c.change(*c.model);
        EXPECT_EQ(routeWrites(fixture.device, c.unit), c.writes);
        EXPECT_EQ(c.model->getMode(), c.mode);
        EXPECT_EQ(recorder.calls, before + 1);
    }

    // A source the router has no byte for is refused whole.
    fixture.device.usb->clearTrace();
    const auto before = recorder.calls;
    inputs->setSource({0, 300});
    EXPECT_TRUE(fixture.device.usb->getTrace().empty());
    EXPECT_EQ(inputs->getLeftRoutingSource(), (VyxTypes::RoutingSource{0, 46}));
    EXPECT_EQ(recorder.calls, before);

    // Adding a listener again notifies every listener again.
    Recorder second;
    // second is called once for its own registration and once when recorder is added again, hence
    // 2. recorder is registered twice but called once.
    inputs->addListener(&second);
    recorder.calls = 0;
    inputs->addListener(&recorder);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(second.calls, 2);

    EXPECT_TRUE(fixture.root->getSystem()->getStereoOutputRouting(8)->isHeadphonesOutput());
    EXPECT_FALSE(outputs->isHeadphonesOutput());
    EXPECT_FALSE(outputs->isPhoneOutput());
    EXPECT_EQ(outputs->getRoutingDefinition({4, 0}).source.type, -1);

    // The recorders are destroyed before the fixture, which was declared first, so the models must
    // let go of them here.
    inputs->removeListener(&second);
    inputs->removeListener(&recorder);
    outputs->removeListener(&recorder);
}

TEST(RoutingModel, TheLastPairOfAnOddRouterWritesOnlyItsLeftSide)
{
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel8);
    // Five destinations make three pairs: 0 and 1, 2 and 3, and 4 alone. The definition has to
    // change before the fixture is built from it.
    for (auto& e : definition.entities)
        if (e.id == 51)
            e.channels = 5;
    InterfaceFixture fixture(definition, zel8Definition);
    auto* system = fixture.root->getSystem();
    ASSERT_EQ(system->getNumStereoOutputs(), 3);
    for (const auto& r : fixture.device.setsTo(51))
        EXPECT_LT(r.wValue & 0xFF, 5) << "no write past the router's last destination";
}
