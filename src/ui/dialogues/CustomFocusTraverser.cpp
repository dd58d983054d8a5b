/*
 * Keeps a list of components and answers focus queries from positions in it. The pointers are not
 * owned, so the components must outlive their use here. A component outside the list, or null,
 * leads to the default one in both directions.
 */
#include "ui/dialogues/CustomFocusTraverser.h"

#include <algorithm>

CustomFocusTraverser::CustomFocusTraverser(std::initializer_list<juce::Component*> components)
{
    for (auto* component : components)
        addComponent(component);
}

void CustomFocusTraverser::addComponent(juce::Component* component)
{
    if (component == nullptr || indexOf(component) >= 0)
        return;

    order.push_back(component);
    if (defaultComponent == nullptr)
        defaultComponent = component;
}

int CustomFocusTraverser::indexOf(const juce::Component* component) const
{
    auto found = std::find(order.begin(), order.end(), component);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

juce::Component* CustomFocusTraverser::getDefaultComponent(juce::Component*)
{
    return defaultComponent;
}

juce::Component* CustomFocusTraverser::getNextComponent(juce::Component* current)
{
    const auto index = indexOf(current);
    if (index < 0)
        return defaultComponent;

    // The index was found, so the list is not empty and the modulo is valid; with three
    // components, index 2 leads to (2 + 1) % 3 = 0.
    return order[static_cast<size_t>((index + 1) % static_cast<int>(order.size()))];
}

juce::Component* CustomFocusTraverser::getPreviousComponent(juce::Component* current)
{
    const auto index = indexOf(current);
    if (index < 0)
        return defaultComponent;
    if (index == 0)
        return order.back();

    // Looks for the nearest visible component before this one, stopping short of index 0. In A, B,
    // C, D with C hidden, D leads to B; with B hidden too, the loop runs out and A is returned
    // without a visibility check.
    for (auto i = index - 1; i > 0; --i)
        if (order[static_cast<size_t>(i)]->isVisible())
            return order[static_cast<size_t>(i)];

    return order.front();
}
