/*
 * Checks that the settings watch calls back for each kind of setting the product's serialiser
 * writes, and stays quiet for meters and clip lamps. The serialised state is flattened into a map
 * from place to value, and two such maps are compared to see which kinds of setting a change
 * touched. One table lists the changes, another the meter sources, and both are run against each
 * product. A change is made through a model, the device's echoes are drained, and only then are
 * the state and the callback counter examined.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "InterfaceTestSupport.h"
#include "model/BlendMixerModel.h"
#include "model/DeviceSettingsWatch.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MeterUpdateService.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/SettingsSerialiser.h"
#include "support/SimulatedQuorvelInterface.h"
#include "usb_device/platform/SimulatedMeters.h"
#include "usb_device/platform/SimulatedProducts.h"

namespace
{

using roottest::nameOf;
using UacLib::SimulatedProduct;

/** Every attribute of the "device" element the product's serialiser writes, by its place: the path
    of tag names with each element's position among its namesakes, then "@" and the attribute
    ("mixer/input[3]/mix[1]@volume"). */
std::map<std::string, std::string> settingsOf(QuorvelInterface& quorvel)
{
    juce::XmlElement device("device");
    quorvel.getProductDefinition().buildSettingsSerialiser(&quorvel)->serialiseDeviceSettings(device);

    std::map<std::string, std::string> values;
    // A std::function, because the lambda calls itself for child elements and so needs a name it
    // can capture.
    std::function<void(const juce::XmlElement&, const std::string&)> walk =
        [&](const juce::XmlElement& element, const std::string& path)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            values[path + "@" + element.getAttributeName(i).toStdString()] =
                element.getAttributeValue(i).toStdString();
        // Counted afresh for each parent and per tag, from 0: the third input under the mixer is
        // input[2], whatever other tags stand between.
        std::map<std::string, int> seen;
        for (auto* child : element.getChildIterator())
        {
            const auto tag = child->getTagName().toStdString();
            walk(*child, (path.empty() ? "" : path + "/") + tag + "[" + std::to_string(seen[tag]++) + "]");
        }
    };
    // The root starts with an empty path, so "device" appears in no place, and its children get no
    // leading slash.
    walk(device, {});
    return values;
}

/** The place without positions: the kind of setting ("mixer/input/mix@volume"). */
std::string kindOf(std::string place)
{
    // Each pass removes one bracket pair with its number and searches again from the start:
    // "mixer[0]/input[3]@cut" becomes "mixer/input[3]@cut", then "mixer/input@cut". A place
    // without brackets comes back as it is.
    for (auto open = place.find('['); open != std::string::npos; open = place.find('['))
        place.erase(open, place.find(']', open) - open + 1);
    return place;
}

/** Attributes that say which input, mix or pair an element is: no setting of their own. */
bool namesItsElement(const std::string& kind)
{
    // The length is compared first because the subtraction is unsigned: for a kind shorter than
    // the ending it would wrap round, and compare would throw.
    const auto ends = [&kind](const std::string& end)
    {
        return kind.size() >= end.size() && kind.compare(kind.size() - end.size(), end.size(), end) == 0;
    };
    // The loopback's index is exempt because it is the source the user picked, not the number of
    // the element.
    return (ends("@channel") || ends("@index")) && kind != "routing/loop-back@index";
}

/** The kinds of setting whose values differ, or that one side lacks. */
std::set<std::string> changedKinds(const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after)
{
    // A set, so a change that touches several channels counts once: new modes on inputs 2 and 3
    // both give "mixer/input@mode".
    std::set<std::string> kinds;
    for (const auto& [place, value] : before)
        if (auto found = after.find(place); found == after.end() || found->second != value)
            kinds.insert(kindOf(place));
    // The first loop finds values that changed or vanished; this one adds places that exist only
    // afterwards.
    for (const auto& entry : after)
        if (before.count(entry.first) == 0)
            kinds.insert(kindOf(entry.first));
    return kinds;
}

/** A ZEL interface with its models, the echoes of its writes taken in as the polling would. */
struct WatchedInterface
{
    explicit WatchedInterface(SimulatedProduct product_) : product(product_), device(product) {}

    QuorvelInterface& get() { return device.get(); }
    // These accessors dereference without a check. A row of the settings table may rely on them
    // because it runs only when its kind is in the product's state; code that runs for all
    // products has to know that the model exists.
    InputControlModel& preamps() { return *get().getInputControlModel(); }
    MixerModel& mixer() { return *get().getMixer(); }
    InputChannelModel& input(int i) { return *mixer().getInputChannel(static_cast<unsigned int>(i)); }
    MixerOutputChannelModel& output(int i) { return *mixer().getOutputChannel(static_cast<unsigned int>(i)); }
    MonitorControllerModel& monitor() { return *mixer().getMonitorController(); }
    SystemModel& system() { return *get().getSystem(); }

    void flip(InputControlModel::InputControlParameter parameter, int channel)
    {
        // The current value is read first so that the call makes a change whatever state the
        // product or an earlier row left: any nonzero value becomes 0, and 0 becomes 1.
        const auto current = preamps().getParameter(parameter, static_cast<std::uint8_t>(channel));
        preamps().setParameter(parameter, static_cast<std::int8_t>(channel), current != 0 ? 0 : 1);
    }

    void flipOpticalMode(bool input, int port)
    {
        const auto mode = input ? system().getOpticalInputMode(port) : system().getOpticalOutputMode(port);
        // Any mode but ADAT goes to ADAT, so the result differs from the current mode in each
        // case.
        const auto flipped = mode == SystemModel::ADAT ? SystemModel::SPDIF : SystemModel::ADAT;
        if (input)
            system().setOpticalInputMode(port, flipped);
        else
            system().setOpticalOutputMode(port, flipped);
    }

    /** Meters on the device that move like music, at the time the test sets in nowMs. */
    void moveMeters()
    {
        // The clock callback reads nowMs through this whenever it is called, so a test moves the
        // meters just by setting nowMs. Without a new time there would be no reason for the levels
        // to differ between two reads.
        device.engine().setMeters(
            UacLib::SimulatedMeters::create(UacLib::SimulatedProducts::getDefinition(product),
                                            UacLib::SimulatedMeters::Mode::moving, [this] { return nowMs; }));
    }

    /** The third output pair, each side from its own cue mix. */
    void routeCuesApart(int left, int right)
    {
        system().getStereoOutputRouting(2)->setSource({VyxTypes::ROUTING_CUE_MIX, left},
                                                      {VyxTypes::ROUTING_CUE_MIX, right});
    }

    // Must stay declared before device, which is built from it: members are initialised in the
    // order of declaration, not in that of the initialiser list.
    const SimulatedProduct product;
    zeltest::SimulatedQuorvelInterface device;
    double nowMs = 0.0;
};

/** a, unless the value is a already: then b. */
double other(double value, double a, double b)
{
    // The answer differs from value as long as a and b differ: with -12.0 and -20.0, a level of
    // -12.0 gives -20.0 and any other level gives -12.0. This lets a row work without knowing the
    // product's starting value.
    return value == a ? b : a;
}

/** A change that only needs the interface. */
using Change = std::function<void(WatchedInterface&)>;

Change flipping(InputControlModel::InputControlParameter parameter)
{
    // Captured by value, as in the two functions below, because the returned change is kept in a
    // static table and outlives this call.
    return [parameter](WatchedInterface& w)
    {
        w.flip(parameter, 0);
    };
}

// Ports count from 0 while the names in the state count from 1: port 0 is "optical-input-1-mode".
Change flippingOpticalMode(bool input, int port)
{
    return [input, port](WatchedInterface& w)
    {
        w.flipOpticalMode(input, port);
    };
}

Change routingCuesApart(int left, int right)
{
    // To move one side alone, a row prepares with (0, 1) and then changes to (2, 1) for the left
    // source or (0, 2) for the right.
    return [left, right](WatchedInterface& w)
    {
        w.routeCuesApart(left, right);
    };
}

/** One kind of setting and a change of it, as any of its paths (screen, network, device) makes it
    through the model. */
struct SettingChange
{
    // Must match the result of kindOf letter for letter. A misspelt kind counts as absent and its
    // row is skipped, and the setting it was meant for is then reported as untried.
    std::string kind;
    // May be empty. It runs before the comparison state is taken and the counter is cleared, so
    // its own notifications do not count as the change being tested.
    Change prepare;
    Change change;
};

const std::vector<SettingChange>& settingChanges()
{
    using W = WatchedInterface;
    // The rows run in this order on one interface, so each starts from what the rows before it
    // left behind. That is why most changes are worked out from the current value; a fixed value
    // suits only a setting that no earlier row has set to the same.
    static const std::vector<SettingChange> changes = {
        {"inputs/input@gain",
         {},
         [](W& w)
         {
             // Moves the gain by an offset from the value just read: 5 * 256 = 1280 raw units up.
             w.preamps().setParameter(InputControlModel::GAIN, 0,
                                      w.preamps().getParameter(InputControlModel::GAIN, 0) + 5 * 256);
         }},
        {"inputs/input@phantom", {}, flipping(InputControlModel::PHANTOM_POWER)},
        {"inputs/input@mute", {}, flipping(InputControlModel::MUTE)},
        {"inputs/input@link", {}, flipping(InputControlModel::LINK)},
        {"inputs/input@instrument", {}, flipping(InputControlModel::INPUT_BIT_STATE)},
        {"mixer/input@name",
         {},
         [](W& w)
         {
             w.input(0).setName("Kick");
         }},
        // Back to the name it came with: nothing is written to the device for that.
        {"mixer/input@name", [](W& w) { w.input(1).setName("Snare"); },
         [](W& w)
         {
             // Input 1 is renamed in the prepare step, since giving it the name it already has
             // would change nothing.
             w.input(1).setName(w.input(1).getChannelDefinition().pairName);
         }},
        {"mixer/input@mode",
         {},
         [](W& w)
         {
             // Any mode other than MONO goes back to MONO, so the row works whether the product
             // starts with input 2 linked or single.
             w.input(2).setMode(w.input(2).getMode() == InputChannelModel::MONO
                                    ? InputChannelModel::STEREO_LEFT
                                    : InputChannelModel::MONO);
         }},
        {"mixer/input@cut",
         {},
         [](W& w)
         {
             w.input(0).setCut(!w.input(0).getCut());
         }},
        {"mixer/input@gain-boost",
         {},
         [](W& w)
         {
             w.input(0).setInputGainBoost(!w.input(0).getInputGainBoost());
         }},
        {"mixer/input@polarity",
         {},
         [](W& w)
         {
             w.input(0).setPolarity(!w.input(0).getPolarity());
         }},
        {"mixer/input/mix@volume",
         {},
         [](W& w)
         {
             w.input(0).setVolumeDB(0, other(w.input(0).getVolumeDB(0), -12.0, -20.0));
         }},
        {"mixer/input/mix@pan",
         {},
         [](W& w)
         {
             w.input(0).setPan(0, other(w.input(0).getPan(0), 0.2, 0.7));
         }},
        {"mixer/output@volume",
         {},
         [](W& w)
         {
             w.output(0).setVolume(other(w.output(0).getVolume(), -6.0, -9.0), false);
         }},
        {"mixer/output@name",
         {},
         [](W& w)
         {
             w.output(2).setName("Drummer");
         }},
        {"mixer@artistMixEnabled",
         {},
         [](W& w)
         {
             w.mixer().toggleArtistMixEnable();
         }},
        {"mixer/monitor-controller@cut",
         {},
         [](W& w)
         {
             w.monitor().setCut(!w.monitor().getCut());
         }},
        {"mixer/monitor-controller@dim",
         {},
         [](W& w)
         {
             w.monitor().setDim(!w.monitor().getDim());
         }},
        {"mixer/monitor-controller@dim-attenuation",
         {},
         [](W& w)
         {
             w.monitor().setDimAttenuation(other(w.monitor().getDimAttenuation(), -10.0, -30.0));
         }},
        {"mixer/monitor-controller@active-monitor-output",
         {},
         [](W& w)
         {
             w.monitor().setMonitorOutput(w.monitor().getMonitorOutput() == 0 ? 1 : 0);
         }},
        {"mixer/monitor-controller@talkback-input",
         {},
         [](W& w)
         {
             // Any value but 3 leads to 3, including the -1 that the Zel16 defaults set.
             w.monitor().setTalkbackInput(w.monitor().getTalkbackInput() == 3 ? 2 : 3);
         }},
        {"mixer/monitor-controller@alt-monitor-trim",
         {},
         [](W& w)
         {
             w.monitor().setAltMonTrim(other(w.monitor().getAltMonTrim(), 4.0, -4.0));
         }},
        {"mixer/monitor-controller@mono-mode",
         {},
         [](W& w)
         {
             w.monitor().setMonoMode(w.monitor().getMonoMode() == MonitorControllerModel::MONO_LEFT
                                         ? MonitorControllerModel::MONO_RIGHT
                                         : MonitorControllerModel::MONO_LEFT);
         }},
        {"mixer/monitor-controller@headphone-cut",
         {},
         [](W& w)
         {
             w.monitor().setHeadphoneCut(0, !w.monitor().getHeadphoneCut(0));
         }},
        {"system@optical-input-1-mode", {}, flippingOpticalMode(true, 0)},
        {"system@optical-input-2-mode", {}, flippingOpticalMode(true, 1)},
        {"system@optical-output-1-mode", {}, flippingOpticalMode(false, 0)},
        {"system@optical-output-2-mode", {}, flippingOpticalMode(false, 1)},
        {"system@preferred-clock",
         {},
         [](W& w)
         {
             // Every source other than INTERNAL goes back to INTERNAL, so the row does not depend
             // on which clock the product prefers at the start.
             w.system().setPreferredClockSource(w.system().getPreferredClockSource() == SystemModel::INTERNAL
                                                    ? SystemModel::OPTICAL_1
                                                    : SystemModel::INTERNAL);
         }},
        {"system/routing@source",
         {},
         [](W& w)
         {
             auto* routing = w.system().getStereoOutputRouting(0);
             // Only the left source is looked at to choose between cue mixes 1 and 2; both sides
             // then follow a single source again.
             routing->setSource(routing->getLeftRoutingSource() ==
                                        VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 1}
                                    ? VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 2}
                                    : VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 1});
         }},
        {"system/routing@mode", {}, routingCuesApart(0, 1)},
        {"system/routing@left-source", routingCuesApart(0, 1), routingCuesApart(2, 1)},
        {"system/routing@right-source", routingCuesApart(0, 1), routingCuesApart(0, 2)},
        {"routing/loop-back@type",
         {},
         [](W& w)
         {
             const auto source = w.get().getLoopbackRoutingSource();
             // The index is kept and only the type switches, so the row tests the type by itself;
             // the next row does the opposite.
             w.get().setLoopbackRoutingSource(
                 source.type == VyxTypes::ROUTING_DIRECT
                     ? VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, source.index}
                     : VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, source.index});
         }},
        {"routing/loop-back@index",
         {},
         [](W& w)
         {
             const auto source = w.get().getLoopbackRoutingSource();
             w.get().setLoopbackRoutingSource({source.type, source.index == 0 ? 1 : 0});
         }},
        {"blend-mixer@blend",
         {},
         [](W& w)
         {
             // Dereferenced without a check, because this row is reached only when the product's
             // state has a blend-mixer element.
             auto& blend = *w.get().getBlendMixerModel();
             blend.setInputDawBlend(blend.getInputDawBlend() == 10 ? 20 : 10);
         }},
        {"blend-mixer@monitor-pan",
         {},
         [](W& w)
         {
             auto& blend = *w.get().getBlendMixerModel();
             blend.setMonitorPan(blend.getMonitorPan() == 10 ? 20 : 10);
         }},
    };
    return changes;
}

/** What each channel of a model shows, as a number. */
template <typename Read> std::vector<double> readEach(int channels, Read read)
{
    std::vector<double> values;
    // The cast lets levels and clip lamp states share one type and be compared as whole vectors.
    // Zero channels give an empty vector, which the meter test takes as "no such source".
    for (int i = 0; i < channels; ++i)
        values.push_back(static_cast<double>(read(i)));
    return values;
}

std::vector<double> inputClipLamps(WatchedInterface& w)
{
    return readEach(w.mixer().getInputChannels().size(), [&w](int i) { return w.input(i).getPeakStatus(); });
}

std::vector<double> outputClipLamps(WatchedInterface& w)
{
    return readEach(w.mixer().getOutputChannels().size(),
                    [&w](int i) { return w.output(i).getPeakStatus(); });
}

MixerModel::PeakStatus clipLampIn(int round)
{
    // Rounds 0, 1 and 2 give clip, no clip, clip. The lamps are cleared at the end of each round,
    // so the test also needs a cleared lamp to show something other than these two states, or
    // round 1 would push nothing new.
    return round % 2 == 0 ? MixerModel::PEAK_CLIP : MixerModel::PEAK_NO_CLIP;
}

/** One source of levels or clip lamps: a round of values new to it, pushed through the entry the
    meter reads push them through, and what it shows then. */
struct MeterSource
{
    const char* name;
    // Has to make the shown values differ from those before it in each round, which is why the
    // values pushed depend on the round.
    std::function<void(WatchedInterface&, int round)> push;
    /** Empty when the product has no such source. */
    std::function<std::vector<double>(WatchedInterface&)> shown;
};

const std::vector<MeterSource>& meterSources()
{
    using W = WatchedInterface;
    // The clearing source stands last because it needs lamps set earlier in the same round; with
    // nothing set, clearing would change nothing and the test would fail.
    static const std::vector<MeterSource> sources = {
        {"levels of the mixer's inputs",
         [](W& w, int round)
         {
             // -40, -39 and -38 dB in the three rounds, so no round repeats the level of the one
             // before.
             for (auto* input : w.mixer().getInputChannels())
                 input->setMeterValue(-40.0 + round);
         },
         [](W& w)
         {
             return readEach(w.mixer().getInputChannels().size(),
                             [&w](int i) { return w.input(i).getMeterValue(); });
         }},
        {"clip lamps of the mixer's inputs",
         [](W& w, int round)
         {
             for (auto* input : w.mixer().getInputChannels())
                 input->setPeakStatus(clipLampIn(round));
         },
         inputClipLamps},
        {"levels of the mix outputs",
         [](W& w, int round)
         {
             for (auto* output : w.mixer().getOutputChannels())
                 output->setMeterValue(-30.0 + round);
         },
         [](W& w)
         {
             return readEach(w.mixer().getOutputChannels().size(),
                             [&w](int i) { return w.output(i).getMeterValue(); });
         }},
        {"clip lamps of the mix outputs",
         [](W& w, int round)
         {
             for (auto* output : w.mixer().getOutputChannels())
                 output->setPeakStatus(clipLampIn(round));
         },
         outputClipLamps},
        // The mixer's read hands the preamps its block of input levels, two bytes an input.
        {"levels of the preamps",
         [](W& w, int round)
         {
             juce::Array<std::uint8_t> block;
             // Each input gets a low byte of 0 and a high byte of 16, 32 or 48 by round. The cast
             // holds up to round 14; in round 15 the product is 256 and would wrap to 0.
             for (int i = 0; i < w.preamps().getInputCount(); ++i)
                 block.addArray({std::uint8_t(0), static_cast<std::uint8_t>(16 * (round + 1))});
             w.preamps().updateMeters(block);
         },
         [](W& w)
         {
             return readEach(w.preamps().getInputCount(),
                             [&w](int i) { return w.preamps().getMeterLevel(i); });
         }},
        {"levels of the blend mixer",
         [](W& w, int round)
         {
             // No value is handed over here: the blend mixer reads its levels from the device, so
             // the time is moved on to 0, 50 and 100 ms. This needs moveMeters() to have been
             // called first.
             w.nowMs = 50.0 * round;
             if (auto* blend = w.get().getBlendMixerModel())
                 blend->updateMeters();
         },
         [](W& w)
         {
             auto* blend = w.get().getBlendMixerModel();
             // A product without a blend mixer reports zero channels, so the test skips this
             // source before pushing to it.
             return readEach(blend != nullptr ? blend->getInputCount() : 0,
                             [blend](int i) { return blend->getMeterLevel(i); });
         }},
        {"clip lamps cleared", [](W& w, int) { w.mixer().clearAllPeaks(); },
         [](W& w)
         {
             // Input and output lamps are joined in one vector, so a change in either group is
             // enough to be seen.
             auto lamps = inputClipLamps(w);
             const auto outputs = outputClipLamps(w);
             lamps.insert(lamps.end(), outputs.begin(), outputs.end());
             return lamps;
         }},
    };
    return sources;
}

} // namespace

// Carries only the product parameter. Each test builds its own WatchedInterface, so no state
// passes from one product or test to the next.
class DeviceSettingsWatchTest : public ::testing::TestWithParam<SimulatedProduct>
{
};

// Whatever the device element of the product holds changes through a model, and the model's
// notification reaches the watch; a setting the serialiser writes without a row here fails.
TEST_P(DeviceSettingsWatchTest, EverySettingTheStateHoldsIsHeardWhenItChanges)
{
    WatchedInterface w(GetParam());
    // Taken before any change: it decides which rows apply to this product and, at the end, which
    // kinds must have been covered.
    const auto initial = settingsOf(w.get());

    int heard = 0;
    // Declared after the interface and the counter, so it is destroyed before them and its
    // callback cannot outlive what it refers to.
    DeviceSettingsWatch watch(w.get(), [&heard] { ++heard; });
    EXPECT_EQ(heard, 0) << "what the models report as the watch registers is not a change";

    std::set<std::string> covered;
    for (const auto& row : settingChanges())
    {
        SCOPED_TRACE(row.kind);
        const auto present =
            std::any_of(initial.begin(), initial.end(),
                        [&row](const auto& entry) { return kindOf(entry.first) == row.kind; });
        if (!present)
            continue;
        if (row.prepare)
        {
            row.prepare(w);
            // Takes in the echoes of the preparation now; left waiting, they would be counted as
            // the change below.
            w.device.drainStateWords();
        }
        const auto before = settingsOf(w.get());
        heard = 0;
        row.change(w);
        // Some changes may come back through the device's state words, so these are drained before
        // the state and the counter are judged.
        w.device.drainStateWords();
        // Looks only for the row's own kind; other kinds may change along with it, as when routing
        // the two sides apart affects both mode and sources.
        EXPECT_EQ(changedKinds(before, settingsOf(w.get())).count(row.kind), 1u)
            << "the change changed nothing";
        EXPECT_GT(heard, 0) << "the watch never heard of the change";
        // Marked even when an expectation above failed, so that a failing row is not reported a
        // second time as missing.
        covered.insert(row.kind);
    }

    for (const auto& entry : initial)
    {
        const auto kind = kindOf(entry.first);
        if (!namesItsElement(kind))
            EXPECT_EQ(covered.count(kind), 1u) << "no change of " << kind << " is tried";
    }
}

// Levels and clip lamps move all the time: they are not settings, and nothing is saved for them.
// Each source is pushed by itself, then all of them by the meter reads of the running program.
TEST_P(DeviceSettingsWatchTest, MetersAndClipLampsAreNotSettings)
{
    WatchedInterface w(GetParam());
    // Needed by the blend mixer source and by the polling below, both of which read the device's
    // own meters.
    w.moveMeters();
    int heard = 0;
    DeviceSettingsWatch watch(w.get(), [&heard] { ++heard; });

    for (int round = 0; round < 3; ++round)
        for (const auto& source : meterSources())
        {
            SCOPED_TRACE(source.name);
            const auto before = source.shown(w);
            if (before.empty())
                continue;
            source.push(w, round);
            // Without this check a push that had no effect would let the silence of the watch pass
            // as a success.
            EXPECT_NE(source.shown(w), before) << "nothing new was pushed";
            EXPECT_EQ(heard, 0);
            // Cleared after the check, so a source that was heard is not blamed on the next one as
            // well.
            heard = 0;
        }

    std::vector<std::vector<double>> before;
    for (const auto& source : meterSources())
        before.push_back(source.shown(w));
    for (int tick = 1; tick <= 3; ++tick)
    {
        // 1050, 1100 and 1150 ms, all later than the 100 ms the last round reached, so the moving
        // meters are at a new point in time.
        w.nowMs = 1000.0 + 50.0 * tick;
        // All callbacks of a tick run at the same nowMs; one tick takes callsPerTick of them.
        for (int call = 0; call < MeterUpdateService::callsPerTick; ++call)
            w.get().getMeterService().pollingTimerCallback();
    }
    // The index pairs each snapshot with its source because meterSources() returns the same static
    // table each time. The clearing source takes part too: its snapshot holds cleared lamps, which
    // the reads must set again.
    for (size_t i = 0; i < before.size(); ++i)
        if (!before[i].empty())
            EXPECT_NE(meterSources()[i].shown(w), before[i]) << meterSources()[i].name << " were not read";
    EXPECT_EQ(heard, 0) << "the meter reads were heard as a change";
}

// Runs both tests for each of the three products; nameOf puts the product's name in the test name
// in place of a number, so a failure shows which product it concerns.
INSTANTIATE_TEST_SUITE_P(Products, DeviceSettingsWatchTest,
                         ::testing::Values(SimulatedProduct::zel16, SimulatedProduct::zel4,
                                           SimulatedProduct::zel8),
                         [](const ::testing::TestParamInfo<SimulatedProduct>& info)
                         { return nameOf(info.param); });
