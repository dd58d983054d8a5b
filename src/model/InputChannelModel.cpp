/*
 * Holds the state of one mixer input and turns it into crosspoint levels on the device. Node
 * changes, cut, solo and the global solo status all end in updateMixNode, which works out a left
 * and a right level and writes them to the mixer unit. setMode decides whether the other side of a
 * stereo pair must move too and leaves the change of each side to changeMode. Link and mute
 * reports from the input-control model come in through parameterChanged and use the same setters,
 * whose equality checks stop an echo. init must be called after construction for those reports to
 * arrive.
 */
#include "model/InputChannelModel.h"

#include "usb_device/UacFeatureUnit.h"
#include "usb_device/UacMixerUnit.h"

InputChannelModel::InputChannelModel(MixerModel* mixer_, unsigned int index,
                                     VyxTypes::ChannelDefinition definition_, bool mainMixOnly)
    : inputChannelIndex(index), definition(std::move(definition_)), mixer(mixer_),
      inputMuteCutsMainMixOnly(mainMixOnly)
{
    featureUnit = mixer->getAudioInputFeatureUnit();
    // Each node's callback holds its own mix index, so moving one fader rewrites that mix alone.
    // Nodes start fully down and centred.
    for (int m = 0; m < mixer->getNumStereoMixes(); ++m)
        mixNodes.add(new MixerNode([this, m] { updateMixNode(m); }, MixerNode::minimumVolumeDB, 0.5));
    inputControl = mixer->getInputControlModel();
}

InputChannelModel::~InputChannelModel()
{
    // Cleared first, so that weak references read null before the rest is taken down.
    masterReference.clear();
    if (inputControl != nullptr)
        inputControl->removeListener(this);
}

// Kept apart from the constructor: a report can arrive from here on, and through setMode it may
// ask the mixer for the neighbouring channel.
void InputChannelModel::init()
{
    mixer->addListener(this);
    if (inputControl != nullptr)
        inputControl->addListener(this);
}

MixerNode* InputChannelModel::getMixerNode(int mix) const
{
    // getUnchecked does no range check of its own, so this test is what makes a mix index from
    // outside usable. Callers get null for a bad one.
    return mix >= 0 && mix < mixNodes.size() ? mixNodes.getUnchecked(mix) : nullptr;
}

juce::Array<MixerNode*> InputChannelModel::getMixerNodes() const
{
    juce::Array<MixerNode*> nodes;
    for (auto* node : mixNodes)
        nodes.add(node);
    return nodes;
}

void InputChannelModel::setVolumeDB(int mix, double volumeDB)
{
    if (auto* node = getMixerNode(mix))
        node->setVolumeDB(volumeDB);
}

double InputChannelModel::getVolumeDB(int mix) const
{
    auto* node = getMixerNode(mix);
    // An unknown mix reads like one that is fully down.
    return node != nullptr ? node->getVolumeDB() : MixerNode::minimumVolumeDB;
}

void InputChannelModel::setPan(int mix, double pan)
{
    if (auto* node = getMixerNode(mix))
        node->setPan(pan);
}

double InputChannelModel::getPan(int mix) const
{
    auto* node = getMixerNode(mix);
    return node != nullptr ? node->getPan() : 0.5;
}

void InputChannelModel::setAllVolumesDB(double volumeDB)
{
    for (auto* node : mixNodes)
        node->setVolumeDB(volumeDB);
}

void InputChannelModel::setAllPans(double pan)
{
    for (auto* node : mixNodes)
        node->setPan(pan);
}

void InputChannelModel::updateAllMixNodes()
{
    for (int m = 0; m < mixNodes.size(); ++m)
        updateMixNode(m);
}

// Computes both crosspoints of this input in one stereo mix from scratch, so it can be called
// after any change and in any order.
void InputChannelModel::updateMixNode(int mix)
{
    auto* node = getMixerNode(mix);
    // Only the first stereo mixes reach the device.
    if (node == nullptr || mix >= maximumWrittenMixes)
        return;

    double left = 0.0, right = 0.0;
    node->getDbValues(left, right);

    // With inputMuteCutsMainMixOnly a cut input is silent in mix 0 and goes on sounding in mix 1
    // and above; without it the cut holds for all mixes.
    const bool effectiveCut = inputMuteCutsMainMixOnly ? (cut && mix == 0) : cut;
    // An analogue input's cut is otherwise done by the preamplifier's mute.
    const bool silencedByCut = definition.type == VyxTypes::ANALOGUE_INPUT && inputControl != nullptr
                                   ? inputMuteCutsMainMixOnly && effectiveCut
                                   : effectiveCut;
    // Solo only acts on the main mix.
    const bool silenced =
        mixer->getGlobalSoloStatus() ? ((mix == 0 && !solo) || silencedByCut) : silencedByCut;
    // With global solo on and this input neither soloed nor cut, mix 0 goes to the minimum while
    // mix 1 keeps its levels. The node itself is not touched, so the fader position survives and
    // returns when the solo ends.
    if (silenced)
        left = right = MixerNode::minimumVolumeDB;

    // Mix 2 feeds outputs 4 and 5. The unit is looked up by the left output and takes both levels;
    // each output is translated to the unit's own channel number.
    const auto leftOutput = static_cast<unsigned int>(2 * mix);
    auto* unit = mixer->getMixerUnit(leftOutput);
    if (unit == nullptr)
        return;
    const auto input = static_cast<std::uint8_t>(inputChannelIndex);
    unit->setVolume(input, static_cast<std::uint8_t>(mixer->getMixerUnitOutputChannel(leftOutput)), left);
    unit->setVolume(input, static_cast<std::uint8_t>(mixer->getMixerUnitOutputChannel(leftOutput + 1)),
                    right);
}

void InputChannelModel::setCut(bool shouldCut)
{
    if (shouldCut == cut)
        return;
    // Stored before the mute is sent, so that a MUTE report coming back finds the same value and
    // ends at the check above.
    cut = shouldCut;
    if (inputControl != nullptr && !inputMuteCutsMainMixOnly)
        inputControl->setParameter(InputControlModel::MUTE, static_cast<std::int8_t>(inputChannelIndex),
                                   cut ? 1 : 0);
    updateAllMixNodes();
    sendNotification(CUT, cut);
}

void InputChannelModel::setSolo(bool shouldSolo, bool exclusive)
{
    if (shouldSolo == solo)
        return;
    solo = shouldSolo;
    // The mixer has to know first, because updateMixNode reads the global solo status from it.
    mixer->setMixerInputSolo(static_cast<int>(inputChannelIndex), exclusive);
    updateAllMixNodes();
    sendNotification(SOLO, solo);
}

// Mono and talkback suit any input, while the stereo modes need one that the product definition
// marks as linkable.
bool InputChannelModel::isValidMode(Mode m) const
{
    if (m == MONO || m == TALKBACK)
        return true;
    return isStereo(m) && definition.stereoLinkable;
}

void InputChannelModel::setupForTalkback()
{
    // Each node's change callback writes its crosspoints, so there is nothing left to write here.
    for (int m = 0; m < mixNodes.size(); ++m)
    {
        // Talkback is silent in the main mix and at 0 dB, centred, in the others.
        mixNodes[m]->setVolumeDB(m == 0 ? MixerNode::minimumVolumeDB : 0.0);
        mixNodes[m]->setPan(0.5);
    }
}

// Ties or unties node m here and node m of the partner. changeMode may have found no partner, in
// which case nothing happens.
void InputChannelModel::linkPartnerNodes(InputChannelModel* partner, bool link)
{
    if (partner == nullptr)
        return;
    for (int m = 0; m < mixNodes.size(); ++m)
    {
        auto* partnerNode = partner->getMixerNode(m);
        if (link)
            mixNodes[m]->addInputChannelLink(partnerNode);
        else
            mixNodes[m]->removeInputChannelLink(partnerNode);
    }
}

// Input 2 as the left side gets input 3, and input 3 as the right side gets input 2. Input 3 as
// the left side gets null, as does any input for mono or talkback.
InputChannelModel* InputChannelModel::getPairSide(Mode side) const
{
    // A pair is an even input and the odd one after it, as the product layouts name them and the
    // input-control unit reports their link.
    const bool even = inputChannelIndex % 2 == 0;
    if (side == STEREO_LEFT && even)
        return mixer->getInputChannel(inputChannelIndex + 1);
    if (side == STEREO_RIGHT && !even)
        return mixer->getInputChannel(inputChannelIndex - 1);
    return nullptr;
}

void InputChannelModel::setMode(Mode newMode)
{
    // A mode read from a file may be anything; isValidMode refuses what is not 0 to 3.
    if (!isValidMode(newMode) || newMode == mode)
        return;

    // The other side of the pair moves with this one, whoever asked: the link echo of one input,
    // a file or a button may name only one side. A talkback input stays where the monitor
    // controller put it.
    const bool linking = isStereo(newMode);
    // When linking, the pair is found from the new mode; when leaving a pair, from the old one.
    // Input 4 going from left to mono thus still finds input 5.
    const Mode side = linking ? newMode : mode;
    const Mode otherSide = side == STEREO_LEFT ? STEREO_RIGHT : STEREO_LEFT;
    auto* other = getPairSide(side);
    Mode otherMode = MONO;
    if (other != nullptr && linking)
    {
        otherMode = otherSide;
        // The other side is left alone if it is already in place, is in talkback or cannot be
        // linked.
        if (other->mode == otherSide || other->mode == TALKBACK || !other->isValidMode(otherSide))
            other = nullptr;
    }
    else if (other != nullptr && other->mode != otherSide)
    {
        // On leaving a pair the other side goes to mono, even if this one becomes talkback, but
        // only if it really was the opposite side.
        other = nullptr;
    }

    // The right side goes first, as the strips' link button does it, so that the left side's
    // report finds the pair whole. Neither side's change moves the other again.
    const bool thisIsLeft = side == STEREO_LEFT;
    // Linking inputs 0 and 1 changes 1 and then 0, whichever of them was asked.
    if (other != nullptr && thisIsLeft)
        other->changeMode(otherMode);
    changeMode(newMode);
    if (other != nullptr && !thisIsLeft)
        other->changeMode(otherMode);

    // The pair sounds as its strip shows it, and the strip shows the left side's cut and solo: a
    // right side left soloed would silence the main mix with no solo lit anywhere.
    if (linking)
        if (auto* partner = getPairSide(newMode); partner != nullptr && partner->mode == otherSide)
        {
            // The left side's values win even when the right side was the one asked. Equal values
            // end in the setters without a write.
            auto& left = thisIsLeft ? *this : *partner;
            auto& right = thisIsLeft ? *partner : *this;
            right.setCut(left.cut);
            right.setSolo(left.solo, false);
        }
}

// Changes this side alone, and so does not call setMode on the partner. The order within matters:
// old links go, levels and pans are set, listeners are told, and new links come after that.
void InputChannelModel::changeMode(Mode newMode)
{
    if (!isValidMode(newMode) || newMode == mode)
        return;

    const Mode oldMode = mode;
    // Asked before the mode changes, while the former pairing still stands, and again afterwards
    // if that gave nothing, so that both unlinking and linking can find their partner.
    auto* partner = mixer->getLinkedChannelForInput(inputChannelIndex);
    mode = newMode;
    if (partner == nullptr)
        partner = mixer->getLinkedChannelForInput(inputChannelIndex);

    // Unlink before the talkback levels are set, or the former partner would take them too.
    const bool unlinking = isStereo(oldMode) && !isStereo(newMode);
    if (unlinking)
        linkPartnerNodes(partner, false);

    if (newMode == TALKBACK)
    {
        setupForTalkback();
    }
    else if (oldMode == TALKBACK)
    {
        // An input that leaves talkback comes back centred and fully down, so the 0 dB talkback
        // levels do not linger in the mixes.
        for (auto* node : mixNodes)
            node->setPan(0.5);
        for (auto* node : mixNodes)
            node->setVolumeDB(MixerNode::minimumVolumeDB);
    }
    else
    {
        // A linked pair is spread hard left and hard right, and a mono input sits in the centre.
        const double pan = newMode == STEREO_LEFT ? 0.0 : newMode == STEREO_RIGHT ? 1.0 : 0.5;
        for (auto* node : mixNodes)
            node->setPan(pan);
    }

    sendNotification(MODE, static_cast<int>(mode));
    // The name goes out too because getName depends on the mode: the left side shows the name of
    // the pair.
    sendNotification(NAME, static_cast<int>(mode), getName());

    // Links carry node changes to the partner, so they are made after this side has set its own
    // pan.
    if (!isStereo(oldMode) && isStereo(newMode))
        linkPartnerNodes(partner, true);

    // Sent after mode is stored: a LINK report coming back asks for the mode already held, and
    // setMode ends at once.
    if ((definition.type == VyxTypes::ANALOGUE_INPUT || definition.type == VyxTypes::DIGITAL_INPUT) &&
        inputControl != nullptr)
        inputControl->setParameter(InputControlModel::LINK, static_cast<std::int8_t>(inputChannelIndex),
                                   isStereo(mode) ? 1 : 0);
}

void InputChannelModel::parameterChanged(InputControlModel*,
                                         InputControlModel::InputControlParameter parameter, int channel,
                                         const juce::var& value)
{
    // The test relies on the order of the input types, with DAW_INPUT and those after it having no
    // input control. Reports for other channels arrive here as well and are dropped.
    if (definition.type >= VyxTypes::DAW_INPUT || channel != static_cast<int>(inputChannelIndex))
        return;

    // A link report names no side, so the index decides: set on input 5 it means the right side,
    // on input 4 the left. Cleared, it means mono.
    if (parameter == InputControlModel::LINK)
        setMode(static_cast<bool>(value) ? (inputChannelIndex % 2 == 0 ? STEREO_LEFT : STEREO_RIGHT) : MONO);
    else if (parameter == InputControlModel::MUTE)
        setCut(static_cast<bool>(value));
}

juce::String InputChannelModel::getName() const
{
    // A user name equal to the default counts as none, so that a left side can still show the name
    // of its pair.
    if (userName.isNotEmpty() && userName != definition.name)
        return userName;
    return mode == STEREO_LEFT ? definition.pairName : definition.name;
}

void InputChannelModel::setName(const juce::String& name)
{
    if (name != definition.pairName)
    {
        userName = name;
        if (inputControl != nullptr)
            inputControl->setName(static_cast<std::uint8_t>(inputChannelIndex), name);
    }
    else
    {
        // The pair's name is a default as well; storing it would leave it on the input after the
        // pair is split.
        userName.clear();
    }
    sendNotification(NAME, getName());
}

juce::String InputChannelModel::getAccessibilityStereoName() const
{
    if (mode == STEREO_LEFT)
        return getName() + " left";
    if (mode == STEREO_RIGHT)
    {
        auto* partner = mixer->getLinkedChannelForInput(inputChannelIndex);
        return partner != nullptr ? partner->getName() + " right" : juce::String();
    }
    return getName();
}

bool InputChannelModel::canSetPolarity() const
{
    return featureUnit != nullptr &&
           featureUnit->getChannelControlIsWritable(static_cast<int>(inputChannelIndex),
                                                    UacLib::UacFeatureUnit::phaseInverter);
}

bool InputChannelModel::canGetPolarity() const
{
    return featureUnit != nullptr &&
           featureUnit->getChannelControlIsPresent(static_cast<int>(inputChannelIndex),
                                                   UacLib::UacFeatureUnit::phaseInverter);
}

void InputChannelModel::setPolarity(bool inverted)
{
    if (inverted == polarity || !canSetPolarity())
        return;
    // The cache and the listeners follow only once the device has taken the value; a refused write
    // changes neither.
    if (featureUnit->setPhaseInverter(static_cast<std::int8_t>(inputChannelIndex), inverted) != 0)
        return;
    polarity = inverted;
    sendNotification(POLARITY, polarity);
}

// The opposite direction to setPolarity: takes over the device's state without writing, and keeps
// quiet when the read fails or nothing has changed.
void InputChannelModel::updatePolarityFromDevice()
{
    if (!canSetPolarity())
        return;
    bool inverted = false;
    if (featureUnit->getPhaseInverter(static_cast<std::int8_t>(inputChannelIndex), inverted) != 0 ||
        inverted == polarity)
        return;
    polarity = inverted;
    sendNotification(POLARITY, polarity);
}

bool InputChannelModel::canSetInputGainBoost() const
{
    return featureUnit != nullptr &&
           featureUnit->getChannelControlIsPresent(static_cast<int>(inputChannelIndex),
                                                   UacLib::UacFeatureUnit::inputGain) &&
           definition.gainBoost;
}

bool InputChannelModel::canGetInputGainBoost() const
{
    return featureUnit != nullptr &&
           featureUnit->getChannelControlIsWritable(static_cast<int>(inputChannelIndex),
                                                    UacLib::UacFeatureUnit::inputGain);
}

void InputChannelModel::setInputGainBoost(bool boost)
{
    if (!canSetInputGainBoost() || boost == gainBoost)
        return;
    // The boost is a fixed gain, switched between gainBoostDB and 0 dB. As with the polarity, a
    // failed write leaves the old state.
    if (featureUnit->setInputGain(static_cast<std::int8_t>(inputChannelIndex), boost ? gainBoostDB : 0.0) !=
        0)
        return;
    gainBoost = boost;
    sendNotification(GAIN_BOOST, gainBoost);
}

void InputChannelModel::setMeterValue(double levelDB)
{
    // Levels are passed on without comparing, so listeners hear equal values again.
    meterValue = levelDB;
    sendNotification(METER, meterValue);
}

void InputChannelModel::setPeakStatus(MixerModel::PeakStatus status)
{
    peakStatus = status;
    sendNotification(PEAK_STATUS, static_cast<int>(peakStatus));
}

void InputChannelModel::clearAllPeaks()
{
    mixer->clearAllPeaks();
}

void InputChannelModel::globalSoloStatusChanged()
{
    // A solo on another input decides whether this one sounds in the main mix, so its crosspoints
    // have to be worked out anew.
    globalSolo = mixer->getGlobalSoloStatus();
    updateAllMixNodes();
}

void InputChannelModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    // The listener gets the present state at once, before this returns, and must be ready for
    // calls by then. Boost and polarity are left out where the input cannot set them; meter and
    // peak status are not replayed.
    listeners.add(listener);
    listener->parameterChanged(this, NAME, getName());
    listener->parameterChanged(this, SOLO, solo);
    listener->parameterChanged(this, CUT, cut);
    listener->parameterChanged(this, MODE, static_cast<int>(mode));
    if (canSetInputGainBoost())
        listener->parameterChanged(this, GAIN_BOOST, gainBoost);
    if (canSetPolarity())
        listener->parameterChanged(this, POLARITY, polarity);
}

void InputChannelModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void InputChannelModel::sendNotification(Parameters parameter, const juce::var& value)
{
    listeners.call([this, parameter, &value](Listener& listener)
                   { listener.parameterChanged(this, parameter, value); });
}

// The extra number belongs to the parameter: for NAME, changeMode passes the mode in it.
void InputChannelModel::sendNotification(Parameters parameter, int extra, const juce::var& value)
{
    listeners.call([this, parameter, extra, &value](Listener& listener)
                   { listener.parameterChanged(this, parameter, extra, value); });
}
