/*
 * Supplies what the product definitions share: registration on construction, and resource lookup
 * in stages. lookUpResource tries a product's own map first, then the base map here, and an ID
 * found in neither gives an empty resource, so a lookup returns a valid reference in each case.
 */
#include "products/ProductDefinition.h"

#include <cstring>

#include "products/ProductDictionary.h"
#include "products/ProductResources.h"

ProductDefinition::ProductDefinition()
{
    // Only the address may be used at this point: the derived part is not yet constructed, so its
    // overrides cannot be reached.
    ProductDictionary::getInstance()->addProduct(this);
}

const ProductDefinition::Resource& ProductDefinition::getResource(Resource::Id id) const
{
    static const char baseName[] = "Vyx";
    static const ResourceMap baseMap{
        {Resource::PRODUCT_LINE_NAME, {baseName, std::strlen(baseName) + 1}},
        {Resource::PRODUCT_LINE_LOGO, {ProductResources::Vyx_svg, ProductResources::Vyx_svgSize}}};
    static const Resource empty{};

    auto found = baseMap.find(id);
    return found != baseMap.end() ? found->second : empty;
}

juce::String ProductDefinition::getProductLineName() const
{
    const auto& resource = getResource(Resource::PRODUCT_LINE_NAME);
    if (resource.data == nullptr || resource.size == 0)
        return {};
    const auto* text = static_cast<const char*>(resource.data);
    auto length = resource.size;
    // "ZEL" is stored with size 4 and trimmed to length 3; a resource of nothing but NULs gives an
    // empty string.
    while (length > 0 && text[length - 1] == 0)
        --length;
    return juce::String::fromUTF8(text, static_cast<int>(length));
}

const ProductDefinition::ResourceMap& ProductDefinition::zelResourceMap()
{
    static const char zelName[] = "ZEL";
    static const ResourceMap resourceMap{
        {Resource::PRODUCT_LINE_NAME, {zelName, sizeof(zelName)}},
        {Resource::PRODUCT_LINE_LOGO, {ProductResources::ZelLogo_svg, ProductResources::ZelLogo_svgSize}}};
    return resourceMap;
}

const ProductDefinition::Resource& ProductDefinition::lookUpResource(const ResourceMap& map,
                                                                     Resource::Id id) const
{
    auto found = map.find(id);
    // The qualified call skips virtual dispatch; a getResource override that calls this method
    // would otherwise recurse without end.
    return found != map.end() ? found->second : ProductDefinition::getResource(id);
}

const WindowDefinition& ProductDefinition::noWindow()
{
    static const WindowDefinition none{};
    return none;
}
