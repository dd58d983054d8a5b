#include "app/LookAndFeelFactory.h"

#include "ui/lookandfeel/ZelLookAndFeel.h"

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

    if (style == VyxTypes::GUI_STYLE_ZEL)
        return std::make_unique<ZelLookAndFeel>();
    // The classic (0) and modern styles draw with the framework's own until theirs exist.
    return std::make_unique<juce::LookAndFeel_V4>();
}

void LookAndFeelFactory::setMakerForTesting(Maker maker)
{
    testMaker() = std::move(maker);
}

} // namespace quorvel
