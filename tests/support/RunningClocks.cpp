/*
 * Collects the names of timers that are running, so a test can see what still ticks. Both entry
 * points walk component trees recursively, then add the panels whose focus managers poll, into one
 * list. The desktop-wide call also asks the meter clock, which belongs to no window.
 */
#include "support/RunningClocks.h"

#include <typeinfo>

#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/MeterTimer.h"

namespace zeltest
{

namespace
{

juce::String nameOf(juce::Component& component)
{
    // typeid gives the dynamic type, so an unnamed component still shows its derived class.
    return component.getName().isNotEmpty() ? component.getName() : juce::String(typeid(component).name());
}

/** The path of names from the top-level component down to this one. */
juce::String pathOf(juce::Component& component)
{
    auto path = nameOf(component);
    for (auto* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        path = nameOf(*parent) + "/" + path;
    return path;
}

void addComponentTimers(juce::Component& component, juce::StringArray& running)
{
    // Only a component that itself inherits Timer is found here; a timer held as a member is not.
    if (auto* timer = dynamic_cast<juce::Timer*>(&component); timer != nullptr && timer->isTimerRunning())
        running.add(pathOf(component));
    for (auto* child : component.getChildren())
        addComponentTimers(*child, running);
}

/** The polls of the focus managers whose panels lie under the root, or of all of them. */
void addFocusPolls(juce::Component* root, juce::StringArray& running)
{
    for (auto* panel : ComponentFocusManager::getPollingPanels())
        if (root == nullptr || panel == root || root->isParentOf(panel))
            running.add("focus poll of " + pathOf(*panel));
}

} // namespace

juce::StringArray runningClocksUnder(juce::Component& root)
{
    juce::StringArray running;
    addComponentTimers(root, running);
    addFocusPolls(&root, running);
    return running;
}

juce::StringArray runningClocks()
{
    juce::StringArray running;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        addComponentTimers(*desktop.getComponent(i), running);
    addFocusPolls(nullptr, running);
    // Asking without creating keeps this check from bringing the meter clock into being.
    if (auto* meters = MeterTimer::getInstanceWithoutCreating(); meters != nullptr && meters->isRunning())
        running.add("the meter clock");
    return running;
}

} // namespace zeltest
