/*
 * Builds the mixer's channels from the device's mixer units and the product's channel definitions,
 * then handles what concerns them jointly: solo, talkback, the artist mix, peaks and metering.
 * Outputs are numbered across the units in order, and locateOutput maps such a number back to a
 * unit and an output within it. Construction depends on its order: the units and the input control
 * come first, then the input channels, then the outputs. After that, updateMeters reads level and
 * clip blocks from the first unit and hands them to the channels. Solo and mode are held by the
 * input channels and asked for there.
 */
#include "model/MixerModel.h"

#include <algorithm>
#include <utility>

#include "model/DecibelConversions.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/QuorvelInterface.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductDefinition.h"
#include "usb_device/UacTerminalBase.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{
// MEM offsets of the first mixer unit's meter blocks.
constexpr std::uint16_t inputLevelsOffset = 0;
constexpr std::uint16_t outputLevelsOffset = 1;
constexpr std::uint16_t inputClipsOffset = 2;
constexpr std::uint16_t outputClipsOffset = 3;

const std::vector<VyxTypes::ChannelDefinition>& channelDefinitions(const ProductDefinition& product)
{
    static const std::vector<VyxTypes::ChannelDefinition> none;
    const auto* layout = product.getChannelLayoutDefinition();
    return layout != nullptr ? layout->getChannelDefinitions() : none;
}

/** The mixer unit holding a global output and the output's number within it; the unit is null
    past the last output. */
std::pair<UacLib::UacMixerUnit*, unsigned int> locateOutput(const juce::Array<UacLib::UacMixerUnit*>& units,
                                                            unsigned int globalOutput)
{
    // The outputs of each unit are subtracted as it is passed. With units of 16 and 8 outputs,
    // global output 18 is output 2 of the second unit, while 26 runs past both and gives null and
    // 2.
    for (auto* unit : units)
    {
        const auto outputs = unit->getNumOutputChannels();
        if (globalOutput < outputs)
            return {unit, globalOutput};
        globalOutput -= outputs;
    }
    return {nullptr, globalOutput};
}

MixerModel::PeakStatus clipStatus(const std::vector<std::uint8_t>& block, size_t i)
{
    return i < block.size() && block[i] != 0 ? MixerModel::PEAK_CLIP : MixerModel::PEAK_NO_CLIP;
}
} // namespace

// The device must not be null. The interface may be, and the input control and state synchroniser
// are then not fetched.
MixerModel::MixerModel(QuorvelInterface* quorvelInterface_, UacLib::UsbAudioDevice* device, unsigned int,
                       const ProductDefinition& product_)
    : quorvelInterface(quorvelInterface_), product(product_)
{
    for (int i = 0; i < device->getNumMixerUnits(); ++i)
        if (auto* unit = device->getMixerUnitAtIndex(static_cast<unsigned int>(i)))
            mixerUnits.add(unit);

    if (quorvelInterface != nullptr)
        inputControl = quorvelInterface->getInputControlModel();

    // The controller exists only if the device has its extension unit, hence the null checks
    // elsewhere. It receives this while both channel lists are still empty, so its constructor
    // cannot look up a channel.
    if (device->getExtensionUnitWithCode(MonitorControllerModel::extensionCode,
                                         MonitorControllerModel::unitId) != nullptr)
        monitorController = std::make_unique<MonitorControllerModel>(
            this, product, quorvelInterface != nullptr ? quorvelInterface->getStateSynchroniser() : nullptr);

    initialiseAudioInputFeatureUnit(device);

    oscNode.addModelAddress("/mixer", "mixer", 0);

    createInputChannels();
    createOutputChannels();
}

MixerModel::~MixerModel()
{
    // Weak references and listeners are dropped first, so that neither leads back here while the
    // members are being destroyed.
    masterReference.clear();
    listeners.clear();
    // The members go in reverse order: monitor controller, outputs, inputs (each list from its
    // last element), then the OSC node.
}

void MixerModel::createInputChannels()
{
    // The unit with the most inputs caps the channel count: 20 input definitions on units of 18
    // and 10 inputs give 18 channels. The definitions mix both directions, so a channel's index is
    // the list size so far, not its position in the layout.
    int largestInputCount = 0;
    for (auto* unit : mixerUnits)
        largestInputCount = std::max(largestInputCount, static_cast<int>(unit->getNumInputChannels()));

    for (const auto& definition : channelDefinitions(product))
    {
        if (inputChannels.size() >= largestInputCount)
            break;
        if (definition.direction != 0)
            continue;
        inputChannels.add(new InputChannelModel(this, static_cast<unsigned int>(inputChannels.size()),
                                                definition, product.inputMuteCutsMainMixOnly()));
    }

    // This is a separate pass because init() brings in the input control's values at once, and a
    // stereo mode involves the neighbouring channel, which must exist by then.
    for (auto* channel : inputChannels)
        channel->init();
}

void MixerModel::createOutputChannels()
{
    std::vector<const VyxTypes::ChannelDefinition*> outputDefinitions;
    for (const auto& definition : channelDefinitions(product))
        if (definition.direction == 1)
            outputDefinitions.push_back(&definition);

    for (auto* unit : mixerUnits)
    {
        const auto outputs = static_cast<int>(unit->getNumOutputChannels());
        for (int j = 0; j < outputs; ++j)
        {
            // g numbers the output across all units and j within its own unit: with two units of 8
            // outputs, the first output of the second unit has g 8 and j 0. Outputs beyond the
            // definitions get no model.
            const auto g = static_cast<size_t>(outputChannels.size());
            if (g >= outputDefinitions.size())
                break;
            auto* output =
                new MixerOutputChannelModel(this, unit, static_cast<int>(g), j, *outputDefinitions[g]);
            outputChannels.add(output);
            oscNode.addChild(output);
        }
    }

    // The two outputs of a stereo mix copy each other's volume.
    for (int g = 0; g < outputChannels.size(); ++g)
    {
        // An even output pairs with the next one and an odd output with the previous one, so 4 and
        // 5 point at each other. The partner is looked up when the callback runs, and a last even
        // output without a partner then changes nothing.
        const auto partner = static_cast<unsigned int>(g % 2 == 0 ? g + 1 : g - 1);
        outputChannels[g]->setPartnerFollowCallback(
            [this, partner](double volume)
            {
                if (auto* output = getOutputChannel(partner))
                    output->setVolume(volume, true);
            });
    }
}

UacLib::UacInputTerminal* MixerModel::findAudioInputTerminal(UacLib::UsbAudioDevice* device) const
{
    for (int i = 0; i < device->getNumInputTerminals(); ++i)
    {
        auto* terminal = device->getInputTerminalAtIndex(static_cast<unsigned int>(i));
        if (terminal != nullptr && terminal->getTerminalType() != UacLib::UacTerminalBase::usbStreaming)
            return terminal;
    }
    return nullptr;
}

void MixerModel::initialiseAudioInputFeatureUnit(UacLib::UsbAudioDevice* device)
{
    audioInputFeatureUnit = nullptr;
    auto* terminal = findAudioInputTerminal(device);
    const int terminalId = terminal != nullptr ? terminal->getId() : 0;

    int lastSourceId = 0;
    for (int i = 0; i < device->getNumFeatureUnits(); ++i)
    {
        auto* unit = device->getFeatureUnitAtIndex(static_cast<unsigned int>(i));
        lastSourceId = unit->getSourceId();
        // terminalId is 0 when there is no terminal, so the null test keeps a unit with source ID
        // 0 from matching by accident.
        if (terminal != nullptr && unit->getSourceId() == terminalId)
        {
            audioInputFeatureUnit = unit;
            return;
        }
    }

    // Reached only without a match. The first number is the source ID of the last feature unit
    // looked at, or 0 if there are none.
    juce::Logger::writeToLog("Failed to find FU " + juce::String(lastSourceId) + " terminal id " +
                             juce::String(terminalId));
}

InputChannelModel* MixerModel::getInputChannel(unsigned int index) const
{
    return index < static_cast<unsigned int>(inputChannels.size())
               ? inputChannels.getUnchecked(static_cast<int>(index))
               : nullptr;
}

MixerOutputChannelModel* MixerModel::getOutputChannel(unsigned int index) const
{
    return index < static_cast<unsigned int>(outputChannels.size())
               ? outputChannels.getUnchecked(static_cast<int>(index))
               : nullptr;
}

juce::Array<MixerOutputChannelModel*> MixerModel::getOutputChannels() const
{
    juce::Array<MixerOutputChannelModel*> copy;
    for (auto* output : outputChannels)
        copy.add(output);
    return copy;
}

int MixerModel::getNumStereoMixes() const
{
    int mixes = 0;
    // The division is done per unit, so an output left over in one unit does not pair with one in
    // the next: units with 5 and 3 outputs give 2 + 1 = 3 mixes.
    for (auto* unit : mixerUnits)
        mixes += static_cast<int>(unit->getNumOutputChannels() / 2);
    return mixes;
}

int MixerModel::getNumCueMixes() const
{
    return std::max(0, getNumStereoMixes() - 1);
}

UacLib::UacMixerUnit* MixerModel::getMixerUnit(unsigned int globalOutput) const
{
    return locateOutput(mixerUnits, globalOutput).first;
}

// Past the last output the number is only the remainder, so check getMixerUnit for null before
// using it.
int MixerModel::getMixerUnitOutputChannel(unsigned int globalOutput) const
{
    return static_cast<int>(locateOutput(mixerUnits, globalOutput).second);
}

// The index runs over all definitions, inputs and outputs together, so it is not the same as an
// output channel number.
juce::String MixerModel::getMonoChannelName(unsigned int index) const
{
    const auto& definitions = channelDefinitions(product);
    return index < definitions.size() ? definitions[index].name : juce::String();
}

juce::String MixerModel::getStereoChannelName(unsigned int index) const
{
    const auto& definitions = channelDefinitions(product);
    return index < definitions.size() ? definitions[index].pairName : juce::String();
}

int MixerModel::getNumChannelsOfType(VyxTypes::ChannelType type) const
{
    const auto& definitions = channelDefinitions(product);
    return static_cast<int>(std::count_if(definitions.begin(), definitions.end(),
                                          [type](const auto& definition)
                                          { return definition.type == type; }));
}

InputChannelModel* MixerModel::getLinkedChannelForInput(unsigned int input) const
{
    auto* channel = getInputChannel(input);
    if (channel == nullptr)
        return nullptr;
    if (channel->getMode() == InputChannelModel::STEREO_LEFT)
        return getInputChannel(input + 1);
    // The test for 0 keeps the unsigned subtraction from wrapping round. Mono and talkback
    // channels have no partner and fall through to null.
    if (channel->getMode() == InputChannelModel::STEREO_RIGHT && input > 0)
        return getInputChannel(input - 1);
    return nullptr;
}

bool MixerModel::getGlobalSoloStatus() const
{
    return std::any_of(inputChannels.begin(), inputChannels.end(),
                       [](const InputChannelModel* channel) { return channel->getSolo(); });
}

// Only an artist mix output can be off; negative and unknown output numbers count as enabled.
bool MixerModel::isMixEnabled(int globalOutput) const
{
    if (globalOutput < 0)
        return true;
    auto* output = getOutputChannel(static_cast<unsigned int>(globalOutput));
    return output == nullptr || output->getMixType() != VyxTypes::ARTIST_MIX_OUTPUT || artistMixEnabled;
}

bool MixerModel::checkMixerInputBounds(int input) const
{
    return input >= 0 && input < inputChannels.size();
}

void MixerModel::setMixerInputSolo(int input, bool exclusive)
{
    // An input out of range becomes -1, which keeps none, so an exclusive request then clears the
    // solo of every input.
    if (exclusive)
        clearGlobalSoloStatus(checkMixerInputBounds(input) ? input : -1, {});

    if (!checkMixerInputBounds(input))
        return;

    updateGlobalSoloStatus();
}

// Listeners hear only of a step between no solo and some solo: soloing a second input, or clearing
// one of two, tells them nothing.
void MixerModel::updateGlobalSoloStatus()
{
    const bool anySolo = getGlobalSoloStatus();
    if (anySolo == globalSolo)
        return;
    listeners.call([](Listener& listener) { listener.globalSoloStatusChanged(); });
    globalSolo = anySolo;
}

// Pass -1 to keep no input and an empty list to keep no cue. For example, setCueSolo(2, true)
// clears all inputs and every cue but 2. Without a monitor controller only the inputs are cleared.
void MixerModel::clearGlobalSoloStatus(int inputToKeep, const std::vector<int>& cuesToKeep)
{
    for (int i = 0; i < inputChannels.size(); ++i)
        if (i != inputToKeep)
            inputChannels[i]->setSolo(false, false);

    if (monitorController == nullptr)
        return;
    for (int cue = 0; cue < getNumCueMixes(); ++cue)
        if (std::find(cuesToKeep.begin(), cuesToKeep.end(), cue) == cuesToKeep.end())
            monitorController->setCueSolo(cue, false, false);
}

// This makes room for a cue solo but does not set it; without exclusive it changes nothing.
void MixerModel::setCueSolo(int cue, bool exclusive)
{
    if (exclusive)
        clearGlobalSoloStatus(-1, {cue});
}

void MixerModel::toggleArtistMixEnable()
{
    setArtistMixEnable(!artistMixEnabled);
}

void MixerModel::setArtistMixEnable(bool enabled)
{
    if (!product.hasOptionalArtistMix())
        return;

    artistMixEnabled = enabled;
    for (auto* output : outputChannels)
        output->setArtistMixEnable(enabled);

    // With the artist mix off, mix 1 is tied to mix 0 by a link on each channel; turning it on
    // removes that link. A channel without both nodes is skipped.
    for (auto* channel : inputChannels)
    {
        auto* mainMix = channel->getMixerNode(0);
        auto* artistMix = channel->getMixerNode(1);
        if (mainMix == nullptr || artistMix == nullptr)
            continue;
        if (enabled)
            mainMix->removeMixBusLink(artistMix);
        else
            mainMix->addMixBusLink(artistMix);
    }
}

// The partner is found through the input's current mode, so this must run while the input is still
// in its stereo mode.
void MixerModel::setPartnerChannelToMono(int input)
{
    if (!checkMixerInputBounds(input))
        return;
    if (auto* partner = getLinkedChannelForInput(static_cast<unsigned int>(input)))
        partner->setMode(InputChannelModel::MONO);
}

void MixerModel::setTalkbackInput(int input)
{
    // An index that names no input would be stored and later looked up as a channel.
    if (input != -1 && !checkMixerInputBounds(input))
        return;

    if (auto* previous =
            talkbackInput >= 0 ? getInputChannel(static_cast<unsigned int>(talkbackInput)) : nullptr)
        previous->setMode(InputChannelModel::MONO);

    talkbackInput = input;
    if (input == -1)
        return;

    // The partner comes first: once the input is in TALKBACK mode, getLinkedChannelForInput no
    // longer finds the other side.
    setPartnerChannelToMono(input);
    inputChannels[input]->setMode(InputChannelModel::TALKBACK);
}

void MixerModel::clearAllPeaks()
{
    listeners.call([](Listener& listener) { listener.clearPeaks(); });
    for (auto* channel : inputChannels)
        channel->setPeakStatus(PEAK_CLEARED);
    for (auto* output : outputChannels)
        output->setPeakStatus(PEAK_CLEARED);
}

void MixerModel::interfaceInitialised()
{
    if (monitorController != nullptr)
        monitorController->interfaceInitialised();
}

void MixerModel::addListener(Listener* listener)
{
    listeners.add(listener);
}

void MixerModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void MixerModel::setOSCSender(network::QuorvelOSCSender* sender)
{
    oscNode.setOSCSender(sender);
    for (auto* output : outputChannels)
        output->setOSCSender(sender);
}

void MixerModel::setOSCReceiver(network::QuorvelOSCReceiver* receiver)
{
    oscNode.setOSCReceiver(receiver);
    for (auto* output : outputChannels)
        output->setOSCReceiver(receiver);
}

double MixerModel::enforceMeterRange(double levelDB)
{
    return DecibelConversions::clampToMeterRange(levelDB);
}

// An empty result means no mixer unit, nothing to read or a failed request, so callers test for it
// before they update any channel.
std::vector<std::uint8_t> MixerModel::readMeterBlock(std::uint16_t offset, std::uint32_t length) const
{
    if (mixerUnits.isEmpty() || length == 0)
        return {};
    std::vector<std::uint8_t> block(length, 0);
    if (mixerUnits.getFirst()->sendGetMemRequest(offset, block.data(), length) != 0)
        return {};
    return block;
}

void MixerModel::updateMeters()
{
    if (mixerUnits.isEmpty())
        return;

    // A failed read leaves that part of the meters as it was; a short reply reads as zeros.
    const auto numInputs = static_cast<int>(mixerUnits.getFirst()->getNumInputChannels());
    // The unit may have more inputs than there are channels: the blocks are read for all its
    // inputs, but only existing channels are updated.
    const auto numInputsWithChannel = std::min(numInputs, inputChannels.size());
    const auto numOutputs = outputChannels.size();

    // Levels take two bytes per channel and clips one, so 18 inputs need blocks of 36 and 18
    // bytes.
    const auto inputLevels = readMeterBlock(inputLevelsOffset, static_cast<std::uint32_t>(2 * numInputs));
    if (!inputLevels.empty())
    {
        for (int i = 0; i < numInputsWithChannel; ++i)
            inputChannels[i]->setMeterValue(DecibelConversions::meterLevelDB(
                inputLevels.data(), inputLevels.size(), static_cast<size_t>(i)));
        if (inputControl != nullptr)
            inputControl->updateMeters(
                juce::Array<std::uint8_t>(inputLevels.data(), static_cast<int>(inputLevels.size())));
    }

    const auto outputLevels = readMeterBlock(outputLevelsOffset, static_cast<std::uint32_t>(2 * numOutputs));
    if (!outputLevels.empty())
        for (int g = 0; g < numOutputs; ++g)
            outputChannels[g]->setMeterValue(DecibelConversions::meterLevelDB(
                outputLevels.data(), outputLevels.size(), static_cast<size_t>(g)));

    const auto inputClips = readMeterBlock(inputClipsOffset, static_cast<std::uint32_t>(numInputs));
    if (!inputClips.empty())
        for (int i = 0; i < numInputsWithChannel; ++i)
            inputChannels[i]->setPeakStatus(clipStatus(inputClips, static_cast<size_t>(i)));

    const auto outputClips = readMeterBlock(outputClipsOffset, static_cast<std::uint32_t>(numOutputs));
    if (!outputClips.empty())
        for (int g = 0; g < numOutputs; ++g)
            outputChannels[g]->setPeakStatus(clipStatus(outputClips, static_cast<size_t>(g)));
}
