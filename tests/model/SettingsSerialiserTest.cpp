#include <gtest/gtest.h>

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/Defaults.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "products/factories/ProductFactory.h"
#include "support/SimulatedQuorvelInterface.h"
#include "usb_device/UacStateSynchroniser.h"

namespace
{

using UacLib::SimulatedProduct;

std::unique_ptr<juce::XmlElement> serialise(zeltest::SimulatedQuorvelInterface& device)
{
    auto element = std::make_unique<juce::XmlElement>("device");
    device.product->buildSettingsSerialiser(&device.get())->serialiseDeviceSettings(*element);
    return element;
}

juce::StringArray childNames(const juce::XmlElement& element)
{
    juce::StringArray names;
    for (auto* child : element.getChildIterator())
        names.add(child->getTagName());
    return names;
}

juce::StringArray attributeNames(const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add(element.getAttributeName(i));
    return names;
}

void drainEchoes(zeltest::SimulatedQuorvelInterface& device)
{
    while (device.engine().getNumQueuedStateWords() > 0)
        device.get().getStateSynchroniser()->update();
}

} // namespace

TEST(SettingsSerialiser, EachProductWritesItsOwnElementsInOrder)
{
    const struct
    {
        SimulatedProduct product;
        juce::StringArray children;
        juce::StringArray mixerInput;
        juce::StringArray preampInput;
    } cases[] = {
        {SimulatedProduct::zel16,
         {"mixer", "system", "inputs", "routing"},
         {"channel", "mode", "name", "cut", "polarity"},
         {"index", "phantom", "gain", "mute", "link", "instrument"}},
        {SimulatedProduct::zel4,
         {"blend-mixer", "mixer", "inputs", "routing"},
         {"channel", "name"},
         {"index", "phantom", "gain", "mute", "link"}},
        {SimulatedProduct::zel8,
         {"mixer", "system", "inputs", "routing"},
         {"channel", "mode", "name", "cut"},
         {"index", "phantom", "gain", "mute", "link"}},
    };
    for (const auto& c : cases)
    {
        zeltest::SimulatedQuorvelInterface device(c.product);
        const auto device16 = serialise(device);
        const auto name = UacLib::SimulatedProducts::getName(c.product);
        EXPECT_EQ(childNames(*device16), c.children) << name;
        const auto* input = device16->getChildByName("mixer")->getChildByName("input");
        EXPECT_EQ(attributeNames(*input), c.mixerInput) << name;
        EXPECT_EQ(childNames(*input)[0], "mix") << name;
        EXPECT_EQ(attributeNames(*input->getChildByName("mix")), juce::StringArray("index", "volume", "pan"))
            << name;
        EXPECT_EQ(attributeNames(*device16->getChildByName("inputs")->getChildByName("input")), c.preampInput)
            << name;
    }
}

TEST(SettingsSerialiser, Zel16WritesLevelsWithTwoDecimalsAndRoutingPairsByWord)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    auto& mixer = *device.get().getMixer();
    mixer.getInputChannel(5)->setPan(0, 1.0 / 3.0);
    auto& system = *device.get().getSystem();
    system.getStereoOutputRouting(2)->setSource({VyxTypes::ROUTING_CUE_MIX, 2});
    system.getStereoOutputRouting(4)->setSource({VyxTypes::ROUTING_CUE_MIX, 1},
                                                {VyxTypes::ROUTING_DIRECT, 0});
    system.setPreferredClockSource(SystemModel::OPTICAL_1);

    const auto element = serialise(device);

    const auto* mix =
        element->getChildByName("mixer")->getChildByAttribute("channel", "5")->getChildByName("mix");
    EXPECT_EQ(mix->getStringAttribute("pan"), "0.33");
    EXPECT_EQ(mix->getStringAttribute("volume"), "-128.00");

    const auto* systemElement = element->getChildByName("system");
    EXPECT_EQ(systemElement->getStringAttribute("preferred-clock"), "optical1");
    const auto* stereo = systemElement->getChildByAttribute("index", "1");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->getStringAttribute("mode"), "stereo");
    EXPECT_EQ(stereo->getStringAttribute("source"), "cuec");
    const auto* mono = systemElement->getChildByAttribute("index", "2");
    EXPECT_EQ(attributeNames(*mono), juce::StringArray("index", "mode", "left-source", "right-source"));
    EXPECT_EQ(mono->getStringAttribute("left-source"), "cueb");
    EXPECT_EQ(mono->getStringAttribute("right-source"), "direct");
    EXPECT_EQ(systemElement->getNumChildElements(), system.getNumStereoOutputs());
}

TEST(SettingsSerialiser, WhatEachProductWritesItsReaderRestoresOnAnotherDevice)
{
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel16WithoutOpticalClocks,
                         SimulatedProduct::zel4, SimulatedProduct::zel8})
    {
        const auto name = UacLib::SimulatedProducts::getName(product);
        zeltest::SimulatedQuorvelInterface source(product);
        source.product->build(&source.get())->buildDefaults()->restore();
        auto& mixer = *source.get().getMixer();
        mixer.getInputChannel(1)->setVolumeDB(0, -12.5);
        mixer.getInputChannel(1)->setName("Vocal");
        mixer.getInputChannel(2)->setPan(0, 0.75);
        source.get().getInputControlModel()->setParameter(InputControlModel::GAIN, 1, 20 * 256);
        source.get().getInputControlModel()->setParameter(InputControlModel::PHANTOM_POWER, 0, 1);
        drainEchoes(source);
        const auto written = serialise(source);

        zeltest::SimulatedQuorvelInterface target(product);
        target.product->build(&target.get())->buildDefaults()->restore();
        drainEchoes(target);
        target.product->buildSettingsDeserialiser(&target.get())->deserialiseDeviceSettings(*written, true);
        drainEchoes(target);

        EXPECT_EQ(serialise(target)->toString(), written->toString()) << name;
    }
}
