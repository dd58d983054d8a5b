#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"

namespace quorvel
{

/** Makes the look-and-feel of a GUI style: the classic one for style 0, the zel one for style 2
    and the modern one for every other value. */
class LookAndFeelFactory
{
public:
    using Maker = std::function<std::unique_ptr<juce::LookAndFeel>(VyxTypes::GUI_STYLE)>;

    static std::unique_ptr<juce::LookAndFeel> create(VyxTypes::GUI_STYLE style);

    /** Makes the look-and-feels with this function until reset with an empty one. */
    static void setMakerForTesting(Maker maker);
};

} // namespace quorvel
