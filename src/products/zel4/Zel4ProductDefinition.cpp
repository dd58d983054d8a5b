/*
 * Gives the rest of the program its access to this product: identity, help page, windows, routing
 * and channel tables, and the objects that build its interface and save or load its settings. The
 * tables are static and returned by pointer or reference, so callers must not delete them. The
 * factory and the settings objects are made anew on each call and belong to the caller.
 */
#include "products/zel4/Zel4ProductDefinition.h"

#include "products/factories/Zel4Factory.h"
#include "products/zel4/Zel4SettingsDeserialiser.h"
#include "products/zel4/Zel4SettingsSerialiser.h"
#include "usb_device/QuorvelUsbIds.h"

const Zel4RoutingDefinition Zel4ProductDefinition::routingDefinition;
const Zel4ChannelLayoutDefinition Zel4ProductDefinition::channelLayoutDefinition;

std::int16_t Zel4ProductDefinition::getVID() const
{
    // The signed type makes an id above 0x7FFF negative, for example 0x8000 becomes -32768, so
    // compare it with a value cast the same way.
    return static_cast<std::int16_t>(UacLib::quorvelVendorId);
}

juce::URL Zel4ProductDefinition::getHelpdeskURL() const
{
    return juce::URL(juce::String(helpdeskHost) + "/hc/en-us/categories/360004341912-ZEL-4");
}

std::unique_ptr<ProductFactory> Zel4ProductDefinition::build(QuorvelInterface* quorvelInterface) const
{
    return std::make_unique<Zel4Factory>(quorvelInterface);
}

std::unique_ptr<Product::SettingsSerialiser>
Zel4ProductDefinition::buildSettingsSerialiser(QuorvelInterface* quorvelInterface) const
{
    // The serialiser keeps a reference, so the interface must be non-null and must outlive it.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel4SettingsSerialiser>(*quorvelInterface);
}

std::unique_ptr<Product::SettingsDeserialiser>
Zel4ProductDefinition::buildSettingsDeserialiser(QuorvelInterface* quorvelInterface) const
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel4SettingsDeserialiser>(*quorvelInterface);
}

const ProductRoutingDefinition* Zel4ProductDefinition::getRoutingDefinition() const
{
    return &routingDefinition;
}

const ProductChannelLayoutDefinition* Zel4ProductDefinition::getChannelLayoutDefinition() const
{
    return &channelLayoutDefinition;
}

const ProductDefinition::Resource& Zel4ProductDefinition::getResource(Resource::Id id) const
{
    return lookUpResource(zelResourceMap(), id);
}

const WindowDefinitionMap& Zel4ProductDefinition::getWindowDefinitions() const
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const WindowDefinitionMap windowDefintions{
        {VyxTypes::MAIN_WINDOW,
         {"Show ZEL Control", "Displays the ZEL control panel", "ZEL Control", true, true}},
        {VyxTypes::LOOPBACK_MIXER_WINDOW,
         {"Show Loop-back Mixer", "Displays the Loop-back mixer", "ZEL Loop-back Mixer", false, true}},
        {VyxTypes::PRESET_MANAGER_WINDOW,
         {"Show Preset Manager", "Displays the Preset Manager", "ZEL Presets", false, true}}};
    return windowDefintions;
}
