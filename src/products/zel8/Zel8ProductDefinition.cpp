/*
 * Gives the rest of the program its access to this product: identity, tables, windows, settings
 * objects and the commands for the artist mix and the loop-back source. Tables are static and
 * shared, while factories and settings objects are new on each call and owned by the caller. For
 * commands, getAllCommands lists the ids and getCommandInfo then describes one id at a time, so
 * the two must cover the same set.
 */
#include "products/zel8/Zel8ProductDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "products/factories/Zel8Factory.h"
#include "products/zel8/Zel8SettingsDeserialiser.h"
#include "products/zel8/Zel8SettingsSerialiser.h"
#include "usb_device/QuorvelUsbIds.h"

const Zel8RoutingDefinition Zel8ProductDefinition::routingDefinition;
const Zel8ChannelLayoutDefinition Zel8ProductDefinition::channelLayoutDefinition;
const Zel8FunctionKeysDefinition Zel8ProductDefinition::functionKeyDefinition;

namespace
{
// The five loop-back ids also appear in the Input Routing menu of ZelRackFactory, so changing a
// number here parts it from that entry.
enum CommandId
{
    loopbackMac12 = 0x2003C,
    loopbackMac34 = 0x2003D,
    loopbackLoopback12 = 0x2003E,
    loopbackMasterMix = 0x20042,
    loopbackArtistMix = 0x20043,
    enableArtistMix = 0x2004A
};
} // namespace

std::int16_t Zel8ProductDefinition::getVID() const
{
    // An id above 0x7FFF turns negative in this signed type, so 0xFFFF would read as -1; cast the
    // other side of a comparison likewise.
    return static_cast<std::int16_t>(UacLib::quorvelVendorId);
}

juce::URL Zel8ProductDefinition::getHelpdeskURL() const
{
    return juce::URL(juce::String(helpdeskHost) + "/hc/en-us/categories/360004350891-ZEL-8");
}

std::unique_ptr<ProductFactory> Zel8ProductDefinition::build(QuorvelInterface* quorvelInterface) const
{
    return std::make_unique<Zel8Factory>(quorvelInterface);
}

std::unique_ptr<Product::SettingsSerialiser>
Zel8ProductDefinition::buildSettingsSerialiser(QuorvelInterface* quorvelInterface) const
{
    // The reference made below needs a non-null interface, and release builds do not test for it.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel8SettingsSerialiser>(*quorvelInterface);
}

std::unique_ptr<Product::SettingsDeserialiser>
Zel8ProductDefinition::buildSettingsDeserialiser(QuorvelInterface* quorvelInterface) const
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel8SettingsDeserialiser>(*quorvelInterface);
}

const ProductFunctionKeysDefinition* Zel8ProductDefinition::getFunctionKeysDefinition() const
{
    // Points to a definition with zero keys instead of returning null, so callers can ask for the
    // count without a special case.
    return &functionKeyDefinition;
}

const ProductRoutingDefinition* Zel8ProductDefinition::getRoutingDefinition() const
{
    return &routingDefinition;
}

const ProductChannelLayoutDefinition* Zel8ProductDefinition::getChannelLayoutDefinition() const
{
    return &channelLayoutDefinition;
}

const ProductDefinition::Resource& Zel8ProductDefinition::getResource(Resource::Id id) const
{
    return lookUpResource(zelResourceMap(), id);
}

const WindowDefinitionMap& Zel8ProductDefinition::getWindowDefinitions() const
{
    static const WindowDefinitionMap windowDefintions{
        {VyxTypes::MAIN_WINDOW, {"Show Mixer", "Open the Mixer Window.", "ZEL Mixer", true, true}}};
    return windowDefintions;
}

void Zel8ProductDefinition::getAllCommands(juce::Array<int>& commands) const
{
    // An id added here also needs a case in getCommandInfo, or its info stays unfilled.
    commands.addArray({enableArtistMix, loopbackMac12, loopbackMac34, loopbackLoopback12, loopbackMasterMix,
                       loopbackArtistMix});
}

void Zel8ProductDefinition::getCommandInfo(int commandId, juce::ApplicationCommandInfo& info) const
{
    // Both texts start as null and are set together in each case, so neither is null by the time
    // it reaches TRANS.
    const char* shortName = nullptr;
    const char* description = nullptr;
    switch (commandId)
    {
    case loopbackMac12:
        shortName = description = "MAC 1+2";
        break;
    case loopbackMac34:
        shortName = description = "MAC 3+4";
        break;
    case loopbackLoopback12:
        shortName = description = "LOOP-BACK 1+2";
        break;
    case loopbackMasterMix:
        shortName = description = "MASTER MIX";
        break;
    case loopbackArtistMix:
        shortName = description = "ARTIST MIX";
        break;
    case enableArtistMix:
        shortName = "Enable Artist Mix";
        description = "Enable Artist Mix.";
        break;
    // An id of another owner leaves info as it was, and returning here keeps the null texts away
    // from TRANS.
    default:
        return;
    }
    // TRANS looks a translation up by the English text itself, so rewording a name above also
    // changes its key; without a match the English text is shown.
    info.setInfo(TRANS(shortName), TRANS(description), "General", 0);
}
