#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ProductDefinition;

/** The parts the modern load and save pages both show above their own: the product line's logo and
    the two large headings. */
class PresetPageParts
{
public:
    PresetPageParts() = delete;

    /** The product line's logo; null when the product has none or its data is unreadable. */
    static std::unique_ptr<juce::Drawable> makeProductLineLogo(const ProductDefinition& product);

    /** A centred heading in large type that screen readers pass over; transparent until the page's
        sequence fades it in. */
    static void setUpHeading(juce::Label& heading);
};
