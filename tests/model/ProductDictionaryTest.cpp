/*
 * Checks how the product dictionary is searched and how it builds factories. Definitions can be
 * reached by name, by vendor and product ID, or from a USB device that reports those IDs, and the
 * three routes must lead to the same object. A failed search gives null, and so does building a
 * factory from one. The dictionary is a shared singleton, and the tests here only query it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "products/factories/Zel4Factory.h"
#include "products/factories/Zel8Factory.h"
#include "products/factories/ZelRackFactory.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/UsbDevice.h"

namespace
{
// Kept as a signed 16-bit value because the look-ups below are given their IDs in that type,
// whereas a device reports unsigned ones.
const auto vendor = static_cast<std::int16_t>(UacLib::quorvelVendorId);

/** A device that only answers its IDs. */
class IdOnlyDevice : public UacLib::UsbDeviceImplBase
{
public:
    // Takes the IDs unsigned, so signed test values are cast on the way in: a product ID of -1 is
    // reported by the device as 0xFFFF.
    IdOnlyDevice(std::uint16_t vendorId, std::uint16_t productId) : vendorId(vendorId), productId(productId)
    {
    }

    std::uint16_t getVid() override { return vendorId; }
    std::uint16_t getPid() override { return productId; }
    juce::String getUid() override { return "1"; }
    std::uint16_t getDeviceReleaseNumber() override { return 0; }
    juce::String getDeviceReleaseNumberString() override { return {}; }
    juce::String getProductName() override { return {}; }
    juce::String getSerialNumber() override { return {}; }
    UacLib::UsbDeviceDescriptor* getDeviceDescriptor() override { return nullptr; }
    int getNumConfigurationDescriptors() override { return 0; }
    std::unique_ptr<UacLib::UsbConfigurationDescriptor>
    getConfigurationDescriptorAtIndex(std::uint32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<UacLib::UsbConfigurationDescriptor> getCurrentConfigurationDescriptor() override
    {
        return nullptr;
    }
    juce::String getStringDescriptorString(std::int16_t, std::uint8_t) override { return {}; }
    // Opening and sending report a non-zero result and the descriptors are null, so a look-up that
    // tried to talk to the device would get nothing to work with. The IDs have to be enough.
    int open() override { return 2; }
    int close() override { return 0; }
    int sendRequest(UacLib::UsbRequest&) override { return 2; }
    int getStatus() override { return 1; }

private:
    std::uint16_t vendorId, productId;
};

ProductDictionary& dictionary()
{
    return *ProductDictionary::getInstance();
}
} // namespace

TEST(ProductDictionary, ListsTheProductsInRegistrationOrder)
{
    juce::Array<ProductDefinition*> definitions;
    definitions.add(nullptr); // replaced, not appended to
    dictionary().getProductDefinitions(definitions);

    std::vector<std::string> names;
    for (auto* definition : definitions)
        names.push_back(definition->getName().toStdString());
    // Comparing whole vectors fixes the order as well as the names, and would also show a leftover
    // entry from before the call.
    EXPECT_EQ(names, (std::vector<std::string>{"ZEL 16", "ZEL 4", "ZEL 8"}));
}

TEST(ProductDictionary, FindsProductsByVendorAndProductId)
{
    struct Case
    {
        std::int16_t vendorId;
        std::int16_t productId;
        const char* name; // null: no such product
    };
    // The misses vary one part at a time: product 8 is next to a real ID, and 0x1234 with product
    // 6 has a valid product ID under a foreign vendor. Both halves must match.
    const Case cases[] = {
        {vendor, 10, "ZEL 16"}, {vendor, 6, "ZEL 4"},  {vendor, 7, "ZEL 8"}, {vendor, 8, nullptr},
        {vendor, 0, nullptr},   {vendor, -1, nullptr}, {0x1234, 6, nullptr}, {0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        auto* definition = dictionary().getProductDefinition(c.vendorId, c.productId);
        SCOPED_TRACE(testing::Message() << "vendor " << c.vendorId << " product " << c.productId);
        EXPECT_EQ(dictionary().productDefinitionExists(c.vendorId, c.productId), c.name != nullptr);
        if (c.name == nullptr)
        {
            EXPECT_EQ(definition, nullptr);
            EXPECT_EQ(dictionary().buildProductFactory(c.vendorId, c.productId, nullptr), nullptr);
            IdOnlyDevice impl(static_cast<std::uint16_t>(c.vendorId),
                              static_cast<std::uint16_t>(c.productId));
            // The wrapper is given the address of a local object, which is declared first and so
            // is destroyed after it. Swapping the two declarations would leave the wrapper
            // pointing at a dead object during its destruction.
            UacLib::UsbDevice device(&impl);
            EXPECT_EQ(dictionary().getProductDefinition(&device), nullptr);
            EXPECT_EQ(dictionary().buildProductFactory(&device, nullptr), nullptr);
            continue;
        }
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->getName(), c.name);

        IdOnlyDevice impl(static_cast<std::uint16_t>(c.vendorId), static_cast<std::uint16_t>(c.productId));
        UacLib::UsbDevice device(&impl);
        // Compares pointers, not contents: the device route and the name route below must return
        // the very definition found by ID, not an equal copy.
        EXPECT_EQ(dictionary().getProductDefinition(&device), definition);
        EXPECT_TRUE(dictionary().productDefinitionExists(&device));
        EXPECT_EQ(dictionary().getProductDefinition(juce::String(c.name)), definition);
    }

    juce::Array<ProductDefinition*> definitions;
    dictionary().getProductDefinitions(definitions);
    // Ties the list to the look-ups: product 6 is ZEL 4, registered second, so its definition
    // pointer sits at position 1.
    EXPECT_EQ(definitions.indexOf(dictionary().getProductDefinition(vendor, 6)), 1);
    // The cast selects the overload that takes a device; a null device counts as no match.
    EXPECT_EQ(dictionary().getProductDefinition(static_cast<UacLib::UsbDevice*>(nullptr)), nullptr);
}

TEST(ProductDictionary, NameLookUpIsExact)
{
    // One kind of near miss each: wrong case, missing space, trailing space, empty, and a mere
    // prefix. Names are neither trimmed nor folded before comparison.
    for (const char* name : {"zel 4", "ZEL4", "ZEL 4 ", "", "ZEL"})
    {
        EXPECT_EQ(dictionary().getProductDefinition(juce::String(name)), nullptr) << name;
        EXPECT_FALSE(dictionary().productDefinitionExists(juce::String(name))) << name;
    }
}

TEST(ProductDictionary, BuildsEachProductsFactoryOnTheInterface)
{
    int placeholder = 0; // the factories only keep the pointer
    // The address belongs to an int, so it may be passed around and compared but not used as an
    // interface. A factory that called it while being built would break this test.
    auto* quorvelInterface = reinterpret_cast<QuorvelInterface*>(&placeholder);

    // Uses three ways to a factory, one per product: by IDs, by name, and straight from the
    // definition.
    auto rack = dictionary().buildProductFactory(vendor, 10, quorvelInterface);
    auto zel4 = dictionary().buildProductFactory(juce::String("ZEL 4"), quorvelInterface);
    auto zel8 = dictionary().getProductDefinition(vendor, 7)->build(quorvelInterface);
    // dynamic_cast gives null both for a factory of the wrong type and for a missing one, so the
    // loop below runs only with three usable pointers.
    ASSERT_NE(dynamic_cast<ZelRackFactory*>(rack.get()), nullptr);
    ASSERT_NE(dynamic_cast<Zel4Factory*>(zel4.get()), nullptr);
    ASSERT_NE(dynamic_cast<Zel8Factory*>(zel8.get()), nullptr);
    for (auto* factory : {rack.get(), zel4.get(), zel8.get()})
        EXPECT_EQ(factory->getQuorvelInterface(), quorvelInterface);

    // Building by name follows the same exact match as the look-up, so lower case yields no
    // factory.
    EXPECT_EQ(dictionary().buildProductFactory(juce::String("zel 8"), quorvelInterface), nullptr);
}
