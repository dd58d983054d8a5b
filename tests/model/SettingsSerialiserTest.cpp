/*
 * Checks the XML that each product's settings serialiser writes, and that the matching
 * deserialiser can take it back. serialise() writes a simulated device into a fresh "device"
 * element, and the two name helpers turn an element into ordered lists, so that a comparison
 * covers order as well as content. The tests move from the shape of the file to its number and
 * word formats, then to a full round trip between two devices. The last one uses interfaces with
 * units removed, where parts of the file have no model behind them.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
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

namespace
{

using UacLib::SimulatedProduct;

// Writes the models as they stand and drains no state words itself, so a caller with changes still
// on their way drains the device first. The caller owns the result.
std::unique_ptr<juce::XmlElement> serialise(zeltest::SimulatedQuorvelInterface& device)
{
    auto element = std::make_unique<juce::XmlElement>("device");
    device.product->buildSettingsSerialiser(&device.get())->serialiseDeviceSettings(*element);
    return element;
}

// Keeps document order and repeated names, so the comparisons fail on a swapped or doubled element
// and not only on a missing one.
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

} // namespace

// The lists are exact: an extra attribute fails just as a missing one does. Only the ZEL 16 is
// expected to write polarity and instrument, and the ZEL 4 writes neither mode nor cut for a mixer
// input.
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
        // Despite its name, this holds the file of whichever product the loop is on.
        const auto device16 = serialise(device);
        const auto name = UacLib::SimulatedProducts::getName(c.product);
        EXPECT_EQ(childNames(*device16), c.children) << name;
        // Takes the first mixer input as the sample for the attribute lists. Its first child must
        // be a mix.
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
    // A third has no exact decimal form, so it shows the rounding to "0.33". The volume is not
    // touched and is written as "-128.00", with its decimals even for a whole number.
    mixer.getInputChannel(5)->setPan(0, 1.0 / 3.0);
    auto& system = *device.get().getSystem();
    // Channels 2 and 4 are the left channels of pairs 1 and 2, which is how the file numbers them.
    // The first is set to stereo with one source, the second to dual mono with two.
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
    // In dual mono the single source attribute gives way to left-source and right-source, so a
    // reader has to look at the mode first.
    EXPECT_EQ(attributeNames(*mono), juce::StringArray("index", "mode", "left-source", "right-source"));
    EXPECT_EQ(mono->getStringAttribute("left-source"), "cueb");
    EXPECT_EQ(mono->getStringAttribute("right-source"), "direct");
    // The system element has one child per stereo output pair and no others, which is also why the
    // lookups by index above cannot hit a different kind of element.
    EXPECT_EQ(systemElement->getNumChildElements(), system.getNumStereoOutputs());
}

// Writes one device, reads the file into a second one and writes that again. The two texts must be
// identical, so a value that is written but not read back, or read back differently, shows up
// without being named here.
TEST(SettingsSerialiser, WhatEachProductWritesItsReaderRestoresOnAnotherDevice)
{
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel16WithoutOpticalClocks,
                         SimulatedProduct::zel4, SimulatedProduct::zel8})
    {
        const auto name = UacLib::SimulatedProducts::getName(product);
        zeltest::SimulatedQuorvelInterface source(product);
        // Both devices start from their product's defaults. What is changed below is then the
        // difference the file has to carry over.
        source.product->build(&source.get())->buildDefaults()->restore();
        auto& mixer = *source.get().getMixer();
        // The values survive two decimals without loss: -12.5 is written as -12.50 and 0.75 as it
        // is. A value such as a third would already be rounded in the file.
        mixer.getInputChannel(1)->setVolumeDB(0, -12.5);
        mixer.getInputChannel(1)->setName("Vocal");
        mixer.getInputChannel(2)->setPan(0, 0.75);
        source.get().getInputControlModel()->setParameter(InputControlModel::GAIN, 1, 20 * 256);
        source.get().getInputControlModel()->setParameter(InputControlModel::PHANTOM_POWER, 0, 1);
        // Drained before writing, so that the file is taken after the changes above have been
        // worked through.
        source.drainStateWords();
        const auto written = serialise(source);

        zeltest::SimulatedQuorvelInterface target(product);
        target.product->build(&target.get())->buildDefaults()->restore();
        target.drainStateWords();
        target.product->buildSettingsDeserialiser(&target.get())->deserialiseDeviceSettings(*written, true);
        target.drainStateWords();

        EXPECT_EQ(serialise(target)->toString(), written->toString()) << name;
    }
}

// Runs both directions on interfaces with parts taken away. Writing must leave out what has no
// model, and reading a complete file must apply the rest without sending a request the interface
// cannot answer.
TEST(SettingsSerialiser, ModelsTheInterfaceLacksAreNeitherWrittenNorRead)
{
    using Definition = UacLib::SimulatedDeviceDefinition;
    namespace variant = roottest::variant;
    // make takes a product's definition and returns a reduced one. A null loopbackType means that
    // the loop-back element is not checked for that case.
    const struct
    {
        SimulatedProduct product;
        const char* what;
        Definition (*make)(Definition);
        juce::StringArray children;
        const char* loopbackType;
    } cases[] = {
        // Without extension units there is no preamplifier, monitor-controller or system model.
        {SimulatedProduct::zel16,
         "no extension units",
         variant::withoutExtensionUnits,
         {"mixer", "routing"},
         "-1"},
        {SimulatedProduct::zel16,
         "no system model",
         variant::withOneClockAndNoRouter,
         {"mixer", "inputs", "routing"},
         "-1"},
        {SimulatedProduct::zel4,
         "no extension units",
         variant::withoutExtensionUnits,
         {"blend-mixer", "mixer", "routing"},
         nullptr},
        {SimulatedProduct::zel8,
         "no system model",
         variant::withOneClockAndNoRouter,
         {"mixer", "inputs", "routing"},
         "-1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(UacLib::SimulatedProducts::getName(c.product).toRawUTF8()) + ", " + c.what);
        zeltest::SimulatedQuorvelInterface full(c.product);
        // The volume serves as a marker: finding -12.5 dB on the reduced interface later proves
        // that the complete file was applied and not refused as a whole.
        full.get().getMixer()->getInputChannel(1)->setVolumeDB(0, -12.5);
        const auto complete = serialise(full);

        zeltest::SimulatedQuorvelInterface lacking(
            c.make(UacLib::SimulatedProducts::getDefinition(c.product)));
        const auto written = serialise(lacking);
        EXPECT_EQ(childNames(*written).joinIntoString(" "), c.children.joinIntoString(" "));
        // The initialiser only fetches the element; the condition is the missing monitor
        // controller. Where the interface has one, the check is passed over.
        if (auto* mixer = written->getChildByName("mixer");
            lacking.get().getMixer()->getMonitorController() == nullptr)
            EXPECT_EQ(mixer->getChildByName("monitor-controller"), nullptr);
        if (auto* blend = written->getChildByName("blend-mixer"))
            EXPECT_EQ(blend->getNumAttributes(), 0) << "written without a model, but empty";
        if (c.loopbackType != nullptr)
        {
            const auto* loopback = written->getChildByName("routing")->getChildByName("loop-back");
            EXPECT_EQ(loopback->getStringAttribute("type"), juce::String(c.loopbackType));
            // Type and index must be -1 together or not at all, since half a source would not name
            // anything.
            EXPECT_EQ(loopback->getStringAttribute("type") == "-1",
                      loopback->getStringAttribute("index") == "-1");
        }

        // A complete element restores what this interface has and passes over the rest.
        lacking.usb->clearTrace();
        // The trace was cleared just before, so it holds only the requests caused by reading. One
        // sent to a unit that was taken away would not be recorded as answered, and the message
        // gives its unit and selector from the high bytes.
        lacking.product->buildSettingsDeserialiser(&lacking.get())
            ->deserialiseDeviceSettings(*complete, false);
        EXPECT_EQ(lacking.get().getMixer()->getInputChannel(1)->getVolumeDB(0), -12.5);
        for (const auto& r : lacking.usb->getTrace())
            EXPECT_EQ(r.outcome, UacLib::SimulatedRequestRecord::Outcome::answered)
                << "request to unit " << (r.wIndex >> 8) << " selector " << (r.wValue >> 8);
    }
}
