/*
 * Supplies the parts of the product definition that need other classes: the factory, the settings
 * reader and writer, the window table and the menu commands. The three static definitions live
 * here, and the getters return their addresses, so callers must not delete them. Loop-back
 * commands are tied to their names by position: getAllCommands lists the id range and
 * getCommandInfo turns an id into an index in the name table.
 */
#include "products/zelrack/ZelRackProductDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "products/factories/ZelRackFactory.h"
#include "products/zelrack/ZelRackSettingsDeserialiser.h"
#include "products/zelrack/ZelRackSettingsSerialiser.h"
#include "usb_device/QuorvelUsbIds.h"

const ZelRackRoutingDefinition ZelRackProductDefinition::routingDefinition;
const ZelRackChannelLayoutDefinition ZelRackProductDefinition::channelLayoutDefinition;
const ZelRackFunctionKeysDefinition ZelRackProductDefinition::functionKeyDefinition;

namespace
{
// The loop-back ids must stay consecutive, because both command methods treat them as one range.
// 0x20046 - 0x2003C + 1 makes 11 ids, one for each name in the table below.
enum CommandId
{
    storeStandaloneState = 0x20034,
    clockInternal = 0x20039,
    clockOptical1 = 0x2003A,
    clockOptical2 = 0x2003B,
    firstLoopbackSource = 0x2003C,
    lastLoopbackSource = 0x20046
};

const char* const loopbackSourceNames[] = {"DAW 1+2",  "DAW 3+4",    "DAW 5+6",    "DAW 7+8",
                                           "DAW 9+10", "ADAT 15+16", "MASTER MIX", "CUE A",
                                           "CUE B",    "CUE C",      "CUE D"};
static_assert(std::size(loopbackSourceNames) == lastLoopbackSource - firstLoopbackSource + 1,
              "one name per source");
} // namespace

std::int16_t ZelRackProductDefinition::getVID() const
{
    // The cast keeps the 16 bits but makes ids from 0x8000 up negative, so compare the result with
    // a value converted the same way.
    return static_cast<std::int16_t>(UacLib::quorvelVendorId);
}

juce::URL ZelRackProductDefinition::getHelpdeskURL() const
{
    return juce::URL(juce::String(helpdeskHost) + "/hc/en-us/categories/6547852471828-ZEL-16");
}

std::unique_ptr<ProductFactory> ZelRackProductDefinition::build(QuorvelInterface* quorvelInterface) const
{
    return std::make_unique<ZelRackFactory>(quorvelInterface);
}

std::unique_ptr<Product::SettingsSerialiser>
ZelRackProductDefinition::buildSettingsSerialiser(QuorvelInterface* quorvelInterface) const
{
    // jassert checks in debug builds only; a release build would dereference the null pointer in
    // the next line, so callers must pass a valid interface.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::ZelRackSettingsSerialiser>(*quorvelInterface);
}

std::unique_ptr<Product::SettingsDeserialiser>
ZelRackProductDefinition::buildSettingsDeserialiser(QuorvelInterface* quorvelInterface) const
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::ZelRackSettingsDeserialiser>(*quorvelInterface);
}

const ProductFunctionKeysDefinition* ZelRackProductDefinition::getFunctionKeysDefinition() const
{
    return &functionKeyDefinition;
}

const ProductRoutingDefinition* ZelRackProductDefinition::getRoutingDefinition() const
{
    return &routingDefinition;
}

const ProductChannelLayoutDefinition* ZelRackProductDefinition::getChannelLayoutDefinition() const
{
    return &channelLayoutDefinition;
}

const ProductDefinition::Resource& ZelRackProductDefinition::getResource(Resource::Id id) const
{
    return lookUpResource(zelResourceMap(), id);
}

const WindowDefinitionMap& ZelRackProductDefinition::getWindowDefinitions() const
{
    // Being static, the map outlives the call, which the returned reference depends on.
    static const WindowDefinitionMap windowDefintions{
        {VyxTypes::MAIN_WINDOW, {"Show Mixer", "Open the Mixer Window.", "ZEL Mixer", true, true}},
        {VyxTypes::SYSTEM_PANEL_WINDOW,
         {"Show System Panel", "Open the System Panel.", "SYSTEM PANEL", false, true}}};
    return windowDefintions;
}

void ZelRackProductDefinition::getAllCommands(juce::Array<int>& commands) const
{
    // addArray appends, so commands already in the caller's array are kept.
    commands.addArray({clockInternal, clockOptical1, clockOptical2, storeStandaloneState});
    for (int id = firstLoopbackSource; id <= lastLoopbackSource; ++id)
        commands.add(id);
}

void ZelRackProductDefinition::getCommandInfo(int commandId, juce::ApplicationCommandInfo& info) const
{
    // Keeps the index below inside the name table; for other ids info stays as the caller passed
    // it. Id 0x20041 gives index 5, "ADAT 15+16".
    if (commandId < firstLoopbackSource || commandId > lastLoopbackSource)
        return;
    const auto text = TRANS(loopbackSourceNames[commandId - firstLoopbackSource]);
    info.setInfo(text, text, "General", 0);
}
