#include "ui/lookandfeel/ClassicTypefaces.h"

#include "ZelBinaryData.h"

namespace
{
constexpr juce::juce_wchar firstCharacter = 1;
constexpr int numCharacters = 255;

struct Faces
{
    juce::Typeface::Ptr zurich, delarge;
};

Faces build()
{
    auto source = juce::Typeface::createSystemTypefaceFor(ZelBinaryData::DejaVuSansBold_ttf,
                                                          (size_t)ZelBinaryData::DejaVuSansBold_ttfSize);
    jassert(source != nullptr);

    // Without the source the faces stay empty: text draws nothing rather than crashing.
    auto zurich = std::make_unique<juce::CustomTypeface>();
    zurich->setCharacteristics(ClassicTypefaces::zurichName, source != nullptr ? source->getAscent() : 1.0f,
                               false, false, ' ');
    if (source != nullptr)
        zurich->addGlyphsFromOtherTypeface(*source, firstCharacter, numCharacters);

    // The marker face starts as a copy of the first through the serialised form, which costs no
    // glyph look-ups, and then takes its own name.
    juce::MemoryOutputStream stream;
    zurich->writeToStream(stream);
    juce::MemoryInputStream input(stream.getData(), stream.getDataSize(), false);
    auto delarge = std::make_unique<juce::CustomTypeface>(input);
    delarge->setCharacteristics(ClassicTypefaces::delargeName, zurich->getAscent(), false, false, ' ');

    return {zurich.release(), delarge.release()};
}

const Faces& faces()
{
    static const Faces built = build();
    return built;
}
} // namespace

juce::Typeface::Ptr ClassicTypefaces::getZurich()
{
    return faces().zurich;
}

juce::Typeface::Ptr ClassicTypefaces::getDelarge()
{
    return faces().delarge;
}
