/*
 * Prepares the logo and heading parts and leaves placing, showing and fading them to the page that
 * asks.
 */
#include "ui/dialogues/PresetPageParts.h"

#include "products/ProductDefinition.h"

std::unique_ptr<juce::Drawable> PresetPageParts::makeProductLineLogo(const ProductDefinition& product)
{
    const auto& resource = product.getResource(ProductDefinition::Resource::PRODUCT_LINE_LOGO);
    // Null data or a zero size both count as no logo, so callers must test the result before using
    // it.
    if (resource.data == nullptr || resource.size == 0)
        return {};
    return juce::Drawable::createFromImageData(resource.data, resource.size);
}

void PresetPageParts::setUpHeading(juce::Label& heading)
{
    heading.setJustificationType(juce::Justification::centred);
    heading.setAccessible(false);
    heading.setFont(juce::Font(60.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    heading.setAlpha(0.0f);
}
