#pragma once

#include <initializer_list>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** A fixed focus order for the preset pages: the components in the order given, wrapping at
    both ends. The first component added is the default one. Stepping forward does not skip
    hidden components; stepping back passes over them. */
class CustomFocusTraverser : public juce::FocusTraverser
{
public:
    CustomFocusTraverser() = default;
    CustomFocusTraverser(std::initializer_list<juce::Component*> order);

    /** Appends the component; null and components already in the order are ignored. */
    void addComponent(juce::Component* component);

    const std::vector<juce::Component*>& getOrder() const { return order; }

    juce::Component* getDefaultComponent(juce::Component* parentComponent) override;
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;

private:
    int indexOf(const juce::Component* component) const;

    std::vector<juce::Component*> order;
    juce::Component* defaultComponent = nullptr;
};
