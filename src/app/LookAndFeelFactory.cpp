/*
 * Turns a GUI style into a newly made look-and-feel that the caller owns, unless a replacement
 * maker has been stored, which then decides for every style.
 */
#include "app/LookAndFeelFactory.h"

#include "ui/lookandfeel/VyxLookAndFeel.h"
#include "ui/lookandfeel/VyxModernLookAndFeel.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace quorvel
{

namespace
{
LookAndFeelFactory::Maker& testMaker()
{
    // Built on first use, so it is ready even when a call comes during another file's static
    // initialisation.
    static LookAndFeelFactory::Maker maker;
    return maker;
}
} // namespace

std::unique_ptr<juce::LookAndFeel> LookAndFeelFactory::create(VyxTypes::GUI_STYLE style)
{
    if (testMaker())
        return testMaker()(style);

    // Styles other than the three known ones draw in the modern style.
    if (style == VyxTypes::GUI_STYLE_ZEL)
        return std::make_unique<ZelLookAndFeel>();
    if (style == VyxTypes::GUI_STYLE_CLASSIC)
        return std::make_unique<VyxLookAndFeel>();
    return std::make_unique<VyxModernLookAndFeel>();
}

void LookAndFeelFactory::setMakerForTesting(Maker maker)
{
    testMaker() = std::move(maker);
}

} // namespace quorvel
