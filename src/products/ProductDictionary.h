#pragma once

#include <cstdint>
#include <memory>

#include <juce_events/juce_events.h>

class ProductDefinition;
class ProductFactory;
class QuorvelInterface;

namespace UacLib
{
class UsbDevice;
}

/** The process-wide registry of the product definitions, in registration order (ZEL 16, ZEL 4,
    ZEL 8). It does not own them. */
class ProductDictionary : public juce::DeletedAtShutdown
{
public:
    static ProductDictionary* getInstance();

    ~ProductDictionary() override;

    void addProduct(ProductDefinition* definition);

    void getProductDefinitions(juce::Array<ProductDefinition*>& definitions) const;

    /** The first definition with the device's vendor and product IDs; null if none. */
    ProductDefinition* getProductDefinition(UacLib::UsbDevice* device) const;
    ProductDefinition* getProductDefinition(std::int16_t vendorId, std::int16_t productId) const;
    /** The first definition whose name equals the text exactly. */
    ProductDefinition* getProductDefinition(const juce::String& name) const;

    std::unique_ptr<ProductFactory> buildProductFactory(std::int16_t vendorId, std::int16_t productId,
                                                        QuorvelInterface* quorvelInterface) const;
    std::unique_ptr<ProductFactory> buildProductFactory(const juce::String& name,
                                                        QuorvelInterface* quorvelInterface) const;
    std::unique_ptr<ProductFactory> buildProductFactory(UacLib::UsbDevice* device,
                                                        QuorvelInterface* quorvelInterface) const;

    bool productDefinitionExists(std::int16_t vendorId, std::int16_t productId) const;
    bool productDefinitionExists(const juce::String& name) const;
    bool productDefinitionExists(UacLib::UsbDevice* device) const;

private:
    ProductDictionary() = default;

    static std::unique_ptr<ProductFactory> buildWith(const ProductDefinition* definition,
                                                     QuorvelInterface* quorvelInterface);

    juce::Array<ProductDefinition*> products;

    JUCE_DECLARE_NON_COPYABLE(ProductDictionary)
};
