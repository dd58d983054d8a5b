/*
 * Restores the factory defaults of simulated interfaces and reads the result back through the
 * models. The tests that check values first move some settings away from their defaults, so a
 * restore that did nothing would show. Others edit the device definition before the interface is
 * built, to take away channels, the mixer or whole models, and check that the restore copes with
 * what is left. Changes made on the hardware side reach the models only once the state words are
 * drained.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "InterfaceTestSupport.h"
#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/Defaults.h"
#include "products/factories/ProductFactory.h"
#include "support/LinkedPair.h"
#include "support/SimulatedQuorvelInterface.h"

namespace
{

using UacLib::SimulatedProduct;

void restoreDefaults(zeltest::SimulatedQuorvelInterface& device)
{
    // The product and its defaults are built again on each call, so a second restore in a test
    // works from the interface as it stands then.
    device.product->build(&device.get())->buildDefaults()->restore();
}

/** The product's definition with one entity changed or dropped. */
UacLib::SimulatedDeviceDefinition
withEntities(SimulatedProduct product, const std::function<void(std::vector<UacLib::SimulatedEntity>&)>& edit)
{
    // This is a copy, so the edit stays with the one device built from it and other tests get the
    // definition unchanged.
    auto definition = UacLib::SimulatedProducts::getDefinition(product);
    edit(definition.entities);
    return definition;
}

} // namespace

TEST(Defaults, Zel16MixerStartsWithTheFirstDawPairOnTheMainMixAndEveryPairLinked)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    auto& mixer = *device.get().getMixer();
    // Input 3, output 6, the clock source and the loopback source are all moved off the values
    // expected below.
    mixer.getInputChannel(3)->setVolumeDB(2, -5.0);
    mixer.getOutputChannel(6)->setVolume(-30.0, false);
    device.get().getSystem()->setPreferredClockSource(SystemModel::OPTICAL_2);
    device.get().setLoopbackRoutingSource({VyxTypes::ROUTING_CUE_MIX, 1});

    restoreDefaults(device);

    // Samples from both kinds of input: 0 to 23 are mono and centred, 24 to 33 are five linked
    // pairs panned hard left and right. In the main mix only the pair 24/25 is open at 0 dB; the
    // others sit at -128.
    const struct
    {
        unsigned int channel;
        int mode;
        double mainMix;
        double pan;
    } expected[] = {
        {0, InputChannelModel::MONO, -128.0, 0.5},          {3, InputChannelModel::MONO, -128.0, 0.5},
        {20, InputChannelModel::MONO, -128.0, 0.5},         {24, InputChannelModel::STEREO_LEFT, 0.0, 0.0},
        {25, InputChannelModel::STEREO_RIGHT, 0.0, 1.0},    {26, InputChannelModel::STEREO_LEFT, -128.0, 0.0},
        {33, InputChannelModel::STEREO_RIGHT, -128.0, 1.0},
    };
    for (const auto& e : expected)
    {
        auto& channel = *mixer.getInputChannel(e.channel);
        EXPECT_EQ(static_cast<int>(channel.getMode()), e.mode) << e.channel;
        EXPECT_EQ(channel.getVolumeDB(0), e.mainMix) << e.channel;
        // Pan must be the same in each mix, but mix 0 is left out of the level check because its
        // level was compared with mainMix above.
        for (int mix = 0; mix < mixer.getNumStereoMixes(); ++mix)
        {
            EXPECT_EQ(channel.getPan(mix), e.pan) << e.channel << " mix " << mix;
            if (mix > 0)
                EXPECT_EQ(channel.getVolumeDB(mix), -128.0) << e.channel << " mix " << mix;
        }
    }
    for (int output = 0; output < mixer.getNumOutputChannels(); ++output)
        EXPECT_EQ(mixer.getOutputChannel(static_cast<unsigned int>(output))->getVolume(), 0.0) << output;

    auto& monitor = *mixer.getMonitorController();
    EXPECT_EQ(monitor.getDimAttenuation(), -15.0);
    EXPECT_EQ(monitor.getTalkbackInput(), -1);
    EXPECT_FALSE(monitor.getCut() || monitor.getDim() || monitor.getMono() || monitor.getTalkback());

    auto& system = *device.get().getSystem();
    EXPECT_EQ(device.get().getLoopbackRoutingSource(),
              (VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, 0}));
    EXPECT_EQ(system.getPreferredClockSource(), SystemModel::INTERNAL);
    for (int port = 0; port < 2; ++port)
    {
        EXPECT_EQ(system.getOpticalInputMode(port), SystemModel::ADAT) << port;
        EXPECT_EQ(system.getOpticalOutputMode(port), SystemModel::ADAT) << port;
    }
}

TEST(Defaults, Zel16WithFewerMixerInputsTouchesOnlyTheChannelsItHas)
{
    // With 5 playback channels the mixer has 24 + 5 = 29 inputs, numbered 0 to 28. The last pair,
    // 28/29, then has a left side and no right one.
    zeltest::SimulatedQuorvelInterface device(withEntities(SimulatedProduct::zel16,
                                                           [](auto& entities)
                                                           {
                                                               for (auto& e : entities)
                                                                   if (e.id == 1) // host playback terminal
                                                                       e.channels = 5;
                                                           }));
    auto& mixer = *device.get().getMixer();
    ASSERT_EQ(mixer.getNumInputChannels(), 29);

    restoreDefaults(device);

    // Input 28 still becomes a left side panned hard left although it has no partner; the restore
    // must stop there and not reach for input 29.
    EXPECT_EQ(mixer.getInputChannel(28)->getMode(), InputChannelModel::STEREO_LEFT);
    EXPECT_EQ(mixer.getInputChannel(27)->getMode(), InputChannelModel::STEREO_RIGHT);
    EXPECT_EQ(mixer.getInputChannel(28)->getPan(0), 0.0);
}

TEST(Defaults, Zel8LeavesTheArtistMixOffAndItsOutputsSilent)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel8);
    auto& mixer = *device.get().getMixer();
    // The artist mix is switched on and given a level of its own, so that both the switch and the
    // level in mix 1 have something to go back from.
    mixer.setArtistMixEnable(true);
    mixer.getInputChannel(0)->setVolumeDB(1, -3.0);

    restoreDefaults(device);

    EXPECT_FALSE(mixer.isArtistMixEnabled());
    EXPECT_EQ(mixer.getOutputChannel(0)->getVolume(), 0.0);
    EXPECT_EQ(mixer.getOutputChannel(1)->getVolume(), 0.0);
    EXPECT_EQ(mixer.getOutputChannel(2)->getVolume(), -128.0);
    EXPECT_EQ(mixer.getOutputChannel(3)->getVolume(), -128.0);
    EXPECT_EQ(mixer.getInputChannel(0)->getVolumeDB(1), -128.0);
    EXPECT_EQ(mixer.getInputChannel(4)->getVolumeDB(0), 0.0);
    EXPECT_EQ(mixer.getInputChannel(4)->getVolumeDB(1), 0.0)
        << "the artist mix copies the main mix while off";
    EXPECT_EQ(mixer.getInputChannel(9)->getMode(), InputChannelModel::STEREO_RIGHT);
    // The direct source has index 4 here, where the Zel16 gets 0.
    EXPECT_EQ(device.get().getLoopbackRoutingSource(),
              (VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, 4}));
}

TEST(Defaults, EveryPairTheDefaultsLinkIsLinkedWhole)
{
    const struct
    {
        SimulatedProduct product;
        // Both ends are inclusive and the loop steps by 2: 24 to 32 makes five pairs, 2 to 4 two,
        // and 4 to 8 three.
        unsigned int firstLeft, lastLeft;
    } products[] = {
        {SimulatedProduct::zel16, 24, 32}, {SimulatedProduct::zel4, 2, 4}, {SimulatedProduct::zel8, 4, 8}};
    for (const auto& p : products)
    {
        SCOPED_TRACE(UacLib::SimulatedProducts::getName(p.product));
        zeltest::SimulatedQuorvelInterface device(p.product);
        auto& mixer = *device.get().getMixer();
        restoreDefaults(device);
        // The user splits a pair and cuts its left side.
        mixer.getInputChannel(p.firstLeft + 1)->setMode(InputChannelModel::MONO);
        // The split comes first, so the cut is made while the two sides are separate channels and
        // they can disagree when the defaults link them again.
        mixer.getInputChannel(p.firstLeft)->setCut(true);

        restoreDefaults(device);

        for (auto left = p.firstLeft; left <= p.lastLeft; left += 2)
        {
            SCOPED_TRACE(testing::Message() << "inputs " << left << " and " << left + 1);
            auto& right = *mixer.getInputChannel(left + 1);
            // The sides are compared with each other and not with a fixed value: what matters is
            // that linking leaves no difference between them.
            EXPECT_EQ(right.getCut(), mixer.getInputChannel(left)->getCut());
            zeltest::expectLinkedPair(*mixer.getInputChannel(left), right);
        }
    }
}

TEST(Defaults, Zel4WithoutAMixerStillGetsItsBlendMixerValues)
{
    zeltest::SimulatedQuorvelInterface device(withEntities(
        SimulatedProduct::zel4,
        [](auto& entities)
        {
            entities.erase(std::remove_if(entities.begin(), entities.end(),
                                          [](const auto& e) { return e.id == 20 || e.id == 21; }),
                           entities.end());
            for (auto& e : entities)
                if (e.id == 51)
                    e.sources = {1, 10};
        }));
    ASSERT_EQ(device.get().getMixer(), nullptr);
    auto& blend = *device.get().getBlendMixerModel();
    // The new values are set on the device side, so the model learns of them only through the
    // drain that follows. The assertion on 10 proves that it did, and that the 127 expected later
    // comes from the restore.
    device.engine().changeOnHardware(56, 0, 0, {10, 0, 0, 0});
    device.engine().changeOnHardware(56, 1, 0, {90, 0, 0, 0});
    device.drainStateWords();
    ASSERT_EQ(blend.getInputDawBlend(), 10);

    restoreDefaults(device);
    device.drainStateWords();

    EXPECT_EQ(blend.getInputDawBlend(), 127);
    EXPECT_EQ(blend.getMonitorPan(), 50);
}

TEST(Defaults, StepsForModelsTheInterfaceLacksAreSkipped)
{
    namespace variant = roottest::variant;
    // linkedLeft is the left input of the first pair the defaults link; its mode shows whether the
    // mixer's steps were carried out.
    const struct
    {
        SimulatedProduct product;
        unsigned int linkedLeft;
    } products[] = {{SimulatedProduct::zel16, 24}, {SimulatedProduct::zel4, 2}, {SimulatedProduct::zel8, 4}};
    const struct
    {
        const char* what;
        UacLib::SimulatedDeviceDefinition (*make)(UacLib::SimulatedDeviceDefinition);
    } variants[] = {{"no extension units", variant::withoutExtensionUnits},
                    {"no system model", variant::withOneClockAndNoRouter}};
    for (const auto& p : products)
        for (const auto& v : variants)
        {
            SCOPED_TRACE(UacLib::SimulatedProducts::getName(p.product) + ", " + v.what);
            zeltest::SimulatedQuorvelInterface device(
                v.make(UacLib::SimulatedProducts::getDefinition(p.product)));
            // Building the models sends requests too; clearing the trace leaves only those of the
            // restore to be judged.
            device.usb->clearTrace();

            restoreDefaults(device);

            EXPECT_EQ(device.get().getMixer()->getInputChannel(p.linkedLeft)->getMode(),
                      InputChannelModel::STEREO_LEFT)
                << "the mixer still gets its defaults";
            // A step for a model that is absent could show up as a request the device does not
            // answer. The high byte of wIndex is the unit and that of wValue the selector, so a
            // wIndex of 0x3800 would be reported as unit 56.
            for (const auto& r : device.usb->getTrace())
                EXPECT_EQ(r.outcome, UacLib::SimulatedRequestRecord::Outcome::answered)
                    << "request to unit " << (r.wIndex >> 8) << " selector " << (r.wValue >> 8);
        }
}
