/*
 * Creates the dictionary on first use and finds product definitions by USB IDs, name or device.
 * Constructing the three definitions below calls getInstance and addProduct, which fills the list
 * during static initialisation. The factory and existence methods go through the
 * getProductDefinition overloads, so what counts as a match is decided there alone.
 */
#include "products/ProductDictionary.h"

#include <atomic>
#include <mutex>

#include "products/ProductDefinition.h"
#include "products/factories/ProductFactory.h"
#include "products/zel4/Zel4ProductDefinition.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "usb_device/UsbDevice.h"

namespace
{
// Both are constant-initialised, so the definitions may register during static initialisation.
std::atomic<ProductDictionary*> dictionaryInstance{nullptr};
// Guards the creation of the dictionary only, not its product list.
std::mutex dictionaryCreationLock;
} // namespace

// The definitions register as they are constructed. Defining them together here fixes the
// registration order and links them into every program that uses the dictionary.
ZelRackProductDefinition ZelRackDefinition;
Zel4ProductDefinition zel4ProductDefinition;
Zel8ProductDefinition zel8Definition;

ProductDictionary* ProductDictionary::getInstance()
{
    if (auto* instance = dictionaryInstance.load())
        return instance;

    const std::lock_guard<std::mutex> lock(dictionaryCreationLock);
    // Tested again under the lock, because another thread may have created the dictionary between
    // the first test and the lock.
    if (dictionaryInstance.load() == nullptr)
        dictionaryInstance = new ProductDictionary();
    return dictionaryInstance.load();
}

ProductDictionary::~ProductDictionary()
{
    products.clear();
    auto* self = this;
    // Clears the pointer only if it still refers to this object. The local copy is needed because
    // compare_exchange_strong takes its expected value by reference and overwrites it on failure.
    dictionaryInstance.compare_exchange_strong(self, nullptr);
}

void ProductDictionary::addProduct(ProductDefinition* definition)
{
    // Runs from the ProductDefinition constructor, so the definition's virtual methods must not be
    // called here. Repeats are not filtered out.
    products.add(definition);
}

void ProductDictionary::getProductDefinitions(juce::Array<ProductDefinition*>& definitions) const
{
    // Replaces whatever the caller's array held; the pointers are copied, the definitions are not.
    definitions = products;
}

ProductDefinition* ProductDictionary::getProductDefinition(UacLib::UsbDevice* device) const
{
    if (device == nullptr)
        return nullptr;
    // The definitions give their IDs as signed 16-bit numbers, so the device's IDs are brought to
    // the same type: 0xFFFF compares as -1 on both sides.
    return getProductDefinition(static_cast<std::int16_t>(device->getVid()),
                                static_cast<std::int16_t>(device->getPid()));
}

ProductDefinition* ProductDictionary::getProductDefinition(std::int16_t vendorId,
                                                           std::int16_t productId) const
{
    for (auto* definition : products)
        if (definition->getVID() == vendorId && definition->getPID() == productId)
            return definition;
    return nullptr;
}

ProductDefinition* ProductDictionary::getProductDefinition(const juce::String& name) const
{
    for (auto* definition : products)
        if (definition->getName() == name)
            return definition;
    return nullptr;
}

std::unique_ptr<ProductFactory> ProductDictionary::buildWith(const ProductDefinition* definition,
                                                             QuorvelInterface* quorvelInterface)
{
    // An unknown product gives a null factory, so callers must test the result.
    return definition != nullptr ? definition->build(quorvelInterface) : nullptr;
}

std::unique_ptr<ProductFactory>
ProductDictionary::buildProductFactory(std::int16_t vendorId, std::int16_t productId,
                                       QuorvelInterface* quorvelInterface) const
{
    return buildWith(getProductDefinition(vendorId, productId), quorvelInterface);
}

std::unique_ptr<ProductFactory>
ProductDictionary::buildProductFactory(const juce::String& name, QuorvelInterface* quorvelInterface) const
{
    return buildWith(getProductDefinition(name), quorvelInterface);
}

std::unique_ptr<ProductFactory>
ProductDictionary::buildProductFactory(UacLib::UsbDevice* device, QuorvelInterface* quorvelInterface) const
{
    // A null device finds no definition and so ends as a null factory too.
    return buildWith(getProductDefinition(device), quorvelInterface);
}

bool ProductDictionary::productDefinitionExists(std::int16_t vendorId, std::int16_t productId) const
{
    return getProductDefinition(vendorId, productId) != nullptr;
}

bool ProductDictionary::productDefinitionExists(const juce::String& name) const
{
    return getProductDefinition(name) != nullptr;
}

bool ProductDictionary::productDefinitionExists(UacLib::UsbDevice* device) const
{
    return getProductDefinition(device) != nullptr;
}
