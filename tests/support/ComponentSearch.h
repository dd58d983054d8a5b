#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** The first component of that name and kind under root (root included), depth first; null when
    there is none. */
template <typename Kind = juce::Component> Kind* findNamed(juce::Component& root, const juce::String& name)
{
    if (auto* found = dynamic_cast<Kind*>(&root); found != nullptr && root.getName() == name)
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findNamed<Kind>(*child, name))
            return found;
    return nullptr;
}

} // namespace zeltest
