#include "app/LookAndFeelFactory.h"

namespace quorvel
{

namespace
{
LookAndFeelFactory::Maker& testMaker()
{
    static LookAndFeelFactory::Maker maker;
    return maker;
}
} // namespace

std::unique_ptr<juce::LookAndFeel> LookAndFeelFactory::create(VyxTypes::GUI_STYLE style)
{
    if (testMaker())
        return testMaker()(style);

    // Each style gets its own look-and-feel here (0 classic, 2 zel, any other modern) once they exist.
    juce::ignoreUnused(style);
    return std::make_unique<juce::LookAndFeel_V4>();
}

void LookAndFeelFactory::setMakerForTesting(Maker maker)
{
    testMaker() = std::move(maker);
}

} // namespace quorvel
