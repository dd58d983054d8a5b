/*
 * Builds the descriptions of the simulated products: their identity, and the entities that form
 * their audio graph with the controls each one serves. getDefinition picks a builder, which starts
 * from baseDefinition and appends clocks, terminals and units that refer to each other by the
 * shared IDs. An ID named as a source or clock therefore needs an entity of its own in the same
 * definition. Definitions are returned by value, so a caller may change its copy freely. getName
 * and fromName translate between products and their text names.
 */
#include "usb_device/platform/SimulatedProducts.h"

#include <algorithm>

#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/UacFeatureUnit.h"
#include "usb_device/UacTerminalBase.h"

namespace UacLib
{

namespace
{

using E = SimulatedEntity;

// Entity IDs shared by all products; the models look their units up by these.
enum : uint8_t
{
    playbackTerminal = 1,
    hardwareInputTerminal = 2,
    inputFeatureUnit = 10,
    mixer = 20,
    mixFeatureUnit = 21,
    outputFeatureUnit = 22,
    hardwareOutputTerminal = 30,
    captureTerminal = 31,
    clockSelectorId = 40,
    internalClock = 41,
    // A definition has either the pair 42 and 43 or the single clock 44 for the first optical
    // port, never both; zel16 chooses.
    optical1SpdifClock = 42,
    optical1AdatClock = 43,
    optical1Clock = 44,
    optical2Clock = 45,
    outputRouter = 51,
    inputRouter = 52,
    monitorController = 54,
    blendMixer = 56,
    inputControl = 58,
    outputControl = 59,
    stateUnit = 62
};

// The two selectors share the number 6 without conflict, because a selector only has meaning
// within its unit: this one belongs to the state unit, the next to the routers.
constexpr uint8_t stateWordSelector = 6;
constexpr uint8_t routeSelector = 6;

// Capability bits are joined by OR, so a feature unit can be given several at once.
constexpr uint32_t muteAndVolume = UacFeatureUnit::mute | UacFeatureUnit::volume;
constexpr uint32_t phaseInverter = UacFeatureUnit::phaseInverter;
constexpr uint32_t inputGain = UacFeatureUnit::inputGain;

// Lowest byte first, as USB transfers numbers: 50 becomes 32 00 00 00 in hexadecimal.
std::vector<uint8_t> le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// USB audio volumes count in steps of 1/256 dB as a signed 16-bit number. For -15 that is -3840,
// or 0xF100, sent as 00 F1. Whole values from -128 to 127 fit.
std::vector<uint8_t> decibels(int db)
{
    const auto raw = static_cast<uint16_t>(static_cast<int16_t>(db * 256));
    return {static_cast<uint8_t>(raw & 0xFF), static_cast<uint8_t>(raw >> 8)};
}

// Each control exists once per input, so the number of inputs becomes its channel count.
std::vector<SimulatedControl> inputControlControls(uint8_t inputs, uint32_t capabilities)
{
    std::vector<SimulatedControl> controls;
    // Selectors 0 to 5 are alike: four bytes for each input and no starting value given here.
    for (uint8_t selector = 0; selector <= 5; ++selector)
        controls.push_back({selector, 4, inputs, {}, {}});
    controls.push_back({6, 0, inputs, {}, {}}); // the input's name, any length
    // The capabilities are a value the device reports, so they differ by product: zel16 passes
    // 0x7, zel4 and zel8 pass 0x3.
    controls.push_back({7, 4, inputs, le32(capabilities), {}});
    return controls;
}

// The selector numbers have gaps, so a control must be found by its selector and not by its
// position in this list. Sizes are in bytes: levels and attenuations take two, as decibels makes
// them, and switches take one.
std::vector<SimulatedControl> monitorControllerControls(uint16_t functionKeys)
{
    return {
        {0, 1, 1, {}, {}},                                    // mono
        {1, 1, 1, {}, {}},                                    // mono mode
        {2, 2, 1, {}, {}},                                    // mono attenuation
        {3, 1, 1, {}, {}},                                    // polarity
        {4, 1, 1, {}, {}},                                    // cut
        {5, 1, 1, {}, {}},                                    // dim
        {6, 2, 1, decibels(-15), {}},                         // dim attenuation
        {7, 1, 1, {}, {}},                                    // talkback
        {8, 1, 1, {0xFF}, {}},                                // talkback input: none
        {12, 1, 1, {}, {}},                                   // monitor output selection
        {16, 4, std::max<uint16_t>(functionKeys, 1), {}, {}}, // function-key modes
        {18, 2, 1, {}, {}},                                   // main volume
        {19, 2, 1, {}, {}},                                   // cue 1 volume
        {20, 2, 1, {}, {}},                                   // cue 2 volume
        {21, 1, 1, {}, {}},                                   // monitor source
        {23, 2, 2, {}, {}},                                   // output trims (1: alternative speakers)
        {24, 4, 1, {}, {}},                                   // store stand-alone state
        {25, 1, 1, {}, {}},                                   // hardware monitor mode
    };
}

// For units whose parameters all have the same form, four bytes per channel; zel4 and zel8 use it
// for their output control.
std::vector<SimulatedControl> parameterControls(std::initializer_list<uint8_t> selectors, uint16_t channels)
{
    std::vector<SimulatedControl> controls;
    for (auto selector : selectors)
        controls.push_back({selector, 4, channels, {}, {}});
    return controls;
}

// One byte for each destination, so a router with 28 destinations has 28 channels under a single
// selector.
std::vector<SimulatedControl> routerControls(uint16_t destinations)
{
    return {{routeSelector, 1, destinations, {}, {}}};
}

// Uses the same two constants that baseDefinition stores as stateUnitId and stateSelector. They
// have to agree, or the definition would point at a control no entity has.
E stateEntity()
{
    return E::extensionUnit(stateUnit, 0, {}, 0, "State", {{stateWordSelector, 4, 1, {0xFF, 0, 0, 0}, {}}});
}

// Fills in what the products have in common and leaves the entities to the caller. Each builder
// must still add stateEntity, since the state unit is already named here.
SimulatedDeviceDefinition baseDefinition(uint16_t productId, uint16_t release, const juce::String& name,
                                         const juce::String& serial)
{
    SimulatedDeviceDefinition d;
    d.vendorId = quorvelVendorId;
    d.productId = productId;
    d.releaseNumber = release;
    d.manufacturer = "Quorvel";
    d.productName = name;
    d.serialNumber = serial;
    d.stateUnitId = stateUnit;
    d.stateSelector = stateWordSelector;
    // One list for all products: it may name units a product lacks, as zel16 has neither the blend
    // mixer nor the output control.
    d.echoingUnitIds = {blendMixer, inputControl, outputControl};
    return d;
}

// The flag decides whether the first optical port has separate S/PDIF and ADAT clocks or a single
// one. Everything else is the same in both variants, including product ID and serial number.
SimulatedDeviceDefinition zel16(bool separateOptical1Clocks)
{
    auto d = baseDefinition(SimulatedProducts::zel16ProductId, 0x0130, "ZEL 16", "ZEL16-SIM-0001");

    // The order fixes the selector's pins, which USB audio counts from 1: the second optical clock
    // is pin 4 with separate clocks and pin 3 without. Each ID listed here needs its clock source
    // below.
    const std::vector<uint8_t> pins =
        separateOptical1Clocks
            ? std::vector<uint8_t>{internalClock, optical1SpdifClock, optical1AdatClock, optical2Clock}
            : std::vector<uint8_t>{internalClock, optical1Clock, optical2Clock};

    // Optical port modes (0 ADAT, 1 S/PDIF), one channel per port.
    const SimulatedControl opticalInputMode{0, 4, 2, le32(1), {}};
    // Same form as the input mode but under selector 1, on the output terminal. Both start at 1,
    // so the ports begin as S/PDIF.
    const SimulatedControl opticalOutputMode{1, 4, 2, le32(1), {}};

    // The terminals of this product take their clock from the selector, so a change of its pin
    // reaches all of them together.
    d.entities.push_back(E::clockSelector(clockSelectorId, pins, "Clock Selector"));
    d.entities.push_back(E::clockSource(internalClock, 0x01, "Internal"));
    // Must follow the same condition as the pins above, or the selector would refer to clocks that
    // do not exist.
    if (separateOptical1Clocks)
    {
        d.entities.push_back(E::clockSource(optical1SpdifClock, 0x00, "Optical 1 S/PDIF"));
        d.entities.push_back(E::clockSource(optical1AdatClock, 0x00, "Optical 1 ADAT"));
    }
    else
    {
        d.entities.push_back(E::clockSource(optical1Clock, 0x00, "Optical 1"));
    }
    d.entities.push_back(E::clockSource(optical2Clock, 0x00, "Optical 2"));

    // The 10 playback channels arrive from the host; the input terminal after it brings in 24
    // hardware channels.
    d.entities.push_back(
        E::inputTerminal(playbackTerminal, UacTerminalBase::usbStreaming, 10, clockSelectorId, "Playback"));
    d.entities.push_back(E::inputTerminal(hardwareInputTerminal, UacTerminalBase::microphone, 24,
                                          clockSelectorId, "Inputs", {opticalInputMode}));
    d.entities.push_back(
        E::featureUnit(inputFeatureUnit, hardwareInputTerminal, phaseInverter, "Input Features"));
    // Covers 8 of the 24 hardware inputs. It hangs on the input terminal beside the feature unit,
    // and no other entity takes it as a source.
    d.entities.push_back(E::extensionUnit(inputControl, 0, {hardwareInputTerminal}, 8, "Input Control",
                                          inputControlControls(8, 0x7)));
    // The sources' channels follow each other in this order: 24 hardware inputs, then 10 playback
    // channels, 34 in all. Swapping the sources would renumber the mixer's inputs.
    d.entities.push_back(E::mixerUnit(mixer, {inputFeatureUnit, playbackTerminal}, 10, "Mixer"));
    d.entities.push_back(E::featureUnit(mixFeatureUnit, mixer, muteAndVolume, "Mix Outputs"));
    d.entities.push_back(E::extensionUnit(monitorController, 1, {mixFeatureUnit}, 10, "Monitor Controller",
                                          monitorControllerControls(1)));
    // Lists playback first, while the input router below lists the hardware inputs first. The same
    // three sources thus stand at different positions in the two routers.
    d.entities.push_back(E::extensionUnit(outputRouter, 0,
                                          {playbackTerminal, inputFeatureUnit, mixFeatureUnit}, 28,
                                          "Output Router", routerControls(28)));
    // Mute and volume come after the router, so they act on an output whatever source is routed to
    // it.
    d.entities.push_back(E::featureUnit(outputFeatureUnit, outputRouter, muteAndVolume, "Outputs"));
    d.entities.push_back(E::extensionUnit(inputRouter, 0,
                                          {inputFeatureUnit, mixFeatureUnit, playbackTerminal}, 24,
                                          "Input Router", routerControls(24)));
    d.entities.push_back(E::outputTerminal(hardwareOutputTerminal, UacTerminalBase::speaker,
                                           outputFeatureUnit, clockSelectorId, "Outputs",
                                           {opticalOutputMode}));
    // Capture has a router of its own here, so what the host records is chosen independently of
    // the outputs.
    d.entities.push_back(E::outputTerminal(captureTerminal, UacTerminalBase::usbStreaming, inputRouter,
                                           clockSelectorId, "Capture"));
    d.entities.push_back(stateEntity());
    return d;
}

// A product with one fixed clock: there is no selector, and the terminals name the internal clock
// directly.
SimulatedDeviceDefinition zel4()
{
    auto d = baseDefinition(SimulatedProducts::zel4ProductId, 0x0150, "ZEL 4", "ZEL4-SIM-0001");

    d.entities.push_back(E::clockSource(internalClock, 0x01, "Internal"));
    d.entities.push_back(
        E::inputTerminal(playbackTerminal, UacTerminalBase::usbStreaming, 4, internalClock, "Playback"));
    d.entities.push_back(
        E::inputTerminal(hardwareInputTerminal, UacTerminalBase::microphone, 2, internalClock, "Inputs"));
    // Has no capabilities, yet must exist: the mixers and the router below name it as the source
    // for the hardware inputs.
    d.entities.push_back(E::featureUnit(inputFeatureUnit, hardwareInputTerminal, 0, "Input Features"));
    d.entities.push_back(E::extensionUnit(inputControl, 0, {hardwareInputTerminal}, 2, "Input Control",
                                          inputControlControls(2, 0x3)));
    // The mixer sees 2 inputs followed by 4 playback channels, 6 in all.
    d.entities.push_back(E::mixerUnit(mixer, {inputFeatureUnit, playbackTerminal}, 2, "Loop-back Mixer"));
    d.entities.push_back(E::featureUnit(mixFeatureUnit, mixer, muteAndVolume, "Mix Outputs"));
    // The only unit in these definitions that serves memory, a block at offset 0. SimulatedMeters
    // fills such a block with level words when the meters move. Its two controls start at 127 and
    // 50.
    d.entities.push_back(E::extensionUnit(blendMixer, 0, {inputFeatureUnit, playbackTerminal}, 2,
                                          "Blend Mixer", {{0, 4, 1, le32(127), {}}, {1, 4, 1, le32(50), {}}},
                                          {{0, 12}}));
    // Fed by the blend mixer here, whereas zel8 feeds the same unit from the mix outputs.
    d.entities.push_back(E::extensionUnit(outputControl, 0, {blendMixer}, 2, "Output Control",
                                          parameterControls({0, 1, 2}, 2)));
    // The sources include the mix after its mute and volume, so those settings are heard wherever
    // the mix is routed.
    d.entities.push_back(E::extensionUnit(outputRouter, 0,
                                          {playbackTerminal, inputFeatureUnit, mixFeatureUnit}, 4,
                                          "Output Router", routerControls(4)));
    d.entities.push_back(E::featureUnit(outputFeatureUnit, outputRouter, muteAndVolume, "Outputs"));
    d.entities.push_back(E::outputTerminal(hardwareOutputTerminal, UacTerminalBase::speaker,
                                           outputFeatureUnit, internalClock, "Outputs"));
    // Takes the router's output directly, as there is no input router. Capture therefore branches
    // off ahead of the output feature unit and is not touched by the outputs' mute and volume.
    d.entities.push_back(E::outputTerminal(captureTerminal, UacTerminalBase::usbStreaming, outputRouter,
                                           internalClock, "Capture"));
    d.entities.push_back(stateEntity());
    // Trimora listens to the inputs as the mixer meters them, and sets gains within the knob's range.
    d.trimora = {inputControl, 1, 4, 5, mixer, 0, -8, 50};
    return d;
}

// Combines a fixed clock and a single router, as zel4 has, with a monitor controller, as zel16
// has. There is no blend mixer, and the trimora settings keep their defaults.
SimulatedDeviceDefinition zel8()
{
    auto d = baseDefinition(SimulatedProducts::zel8ProductId, 0x0150, "ZEL 8", "ZEL8-SIM-0001");

    d.entities.push_back(E::clockSource(internalClock, 0x01, "Internal"));
    d.entities.push_back(
        E::inputTerminal(playbackTerminal, UacTerminalBase::usbStreaming, 6, internalClock, "Playback"));
    d.entities.push_back(
        E::inputTerminal(hardwareInputTerminal, UacTerminalBase::microphone, 4, internalClock, "Inputs"));
    // The one product here whose input feature unit offers gain, next to the phase inverter.
    d.entities.push_back(
        E::featureUnit(inputFeatureUnit, hardwareInputTerminal, phaseInverter | inputGain, "Input Features"));
    d.entities.push_back(E::extensionUnit(inputControl, 0, {hardwareInputTerminal}, 4, "Input Control",
                                          inputControlControls(4, 0x3)));
    d.entities.push_back(E::mixerUnit(mixer, {inputFeatureUnit, playbackTerminal}, 4, "Mixer"));
    d.entities.push_back(E::featureUnit(mixFeatureUnit, mixer, muteAndVolume, "Mix Outputs"));
    // Zero function keys still leaves one channel on the function-key control, because
    // monitorControllerControls raises the count to at least 1.
    d.entities.push_back(E::extensionUnit(monitorController, 1, {mixFeatureUnit}, 4, "Monitor Controller",
                                          monitorControllerControls(0)));
    d.entities.push_back(E::extensionUnit(outputControl, 0, {mixFeatureUnit}, 4, "Output Control",
                                          parameterControls({0, 1, 2}, 4)));
    // Six destinations, read by both the output feature unit and the capture terminal below.
    d.entities.push_back(E::extensionUnit(outputRouter, 0,
                                          {playbackTerminal, inputFeatureUnit, mixFeatureUnit}, 6,
                                          "Output Router", routerControls(6)));
    d.entities.push_back(E::featureUnit(outputFeatureUnit, outputRouter, muteAndVolume, "Outputs"));
    d.entities.push_back(E::outputTerminal(hardwareOutputTerminal, UacTerminalBase::speaker,
                                           outputFeatureUnit, internalClock, "Outputs"));
    d.entities.push_back(E::outputTerminal(captureTerminal, UacTerminalBase::usbStreaming, outputRouter,
                                           internalClock, "Capture"));
    d.entities.push_back(stateEntity());
    return d;
}

} // namespace

namespace SimulatedProducts
{

SimulatedDeviceDefinition getDefinition(SimulatedProduct product)
{
    // Without a default case the compiler can warn when a new product is not handled. The empty
    // definition after the switch is reached only by a value outside the enumeration.
    switch (product)
    {
    case SimulatedProduct::zel16:
        return zel16(true);
    case SimulatedProduct::zel16WithoutOpticalClocks:
        return zel16(false);
    case SimulatedProduct::zel4:
        return zel4();
    case SimulatedProduct::zel8:
        return zel8();
    }
    return {};
}

// Ignores case and surrounding blanks, so " ZEL4 " finds zel4; an unknown name gives an empty
// result.
std::optional<SimulatedProduct> fromName(const juce::String& name)
{
    // Compares against getName, so the spellings exist in one place. A new product must be added
    // to this list too, or it cannot be found by name.
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel16WithoutOpticalClocks,
                         SimulatedProduct::zel4, SimulatedProduct::zel8})
        if (getName(product).equalsIgnoreCase(name.trim()))
            return product;
    return std::nullopt;
}

// The names have to differ from each other even without regard to case, because fromName returns
// the first match.
juce::String getName(SimulatedProduct product)
{
    switch (product)
    {
    case SimulatedProduct::zel16:
        return "zel16";
    case SimulatedProduct::zel16WithoutOpticalClocks:
        return "zel16-no-optical";
    case SimulatedProduct::zel4:
        return "zel4";
    case SimulatedProduct::zel8:
        return "zel8";
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

} // namespace SimulatedProducts

} // namespace UacLib
