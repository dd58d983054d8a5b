#include "ui/controls/ComponentFocusManager.h"

#include "app/platform/ShellPlatform.h"

namespace
{

/** Every manager alive, on the message thread. */
juce::Array<ComponentFocusManager*>& liveManagers()
{
    static juce::Array<ComponentFocusManager*> managers;
    return managers;
}

} // namespace

ComponentFocusManager::ComponentFocusManager(juce::Component* rootComponent) : root(rootComponent)
{
    liveManagers().add(this);
    if (root != nullptr)
    {
        root->addComponentListener(this);
        watchAncestors();
    }
}

ComponentFocusManager::~ComponentFocusManager()
{
    stopTimer();
    listenForActivation(false);
    unwatchAncestors();
    if (root != nullptr)
        root->removeComponentListener(this);
    liveManagers().removeFirstMatchingValue(this);
}

juce::Array<juce::Component*> ComponentFocusManager::getPollingPanels()
{
    juce::Array<juce::Component*> panels;
    for (auto* manager : liveManagers())
        if (manager->isPolling())
            panels.add(manager->root);
    return panels;
}

void ComponentFocusManager::tryRegainFocus()
{
    focused = false;
    due = true;
    schedule();
}

void ComponentFocusManager::schedule()
{
    const bool dueAndShowing = due && root != nullptr && root->isShowing();
    // Focus lands only in an active window. Behind another program nothing says when one of ours
    // will be active again except the framework's focus callback, so wait for it instead of polling.
    const bool inFront = dueAndShowing && quorvel::ShellPlatform::get().isForeground();
    listenForActivation(dueAndShowing && !inFront);
    if (inFront)
        startTimer(pollIntervalMs);
    else
        stopTimer();
}

// A peer that gains the X focus either gives it back to its last focused component or grabs it
// anew (that component gone), and both trigger the desktop's focus callback; it costs nothing while
// the focus stays put.
void ComponentFocusManager::listenForActivation(bool shouldListen)
{
    if (shouldListen == listeningForActivation)
        return;
    listeningForActivation = shouldListen;
    if (shouldListen)
        juce::Desktop::getInstance().addFocusChangeListener(this);
    else
        juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void ComponentFocusManager::globalFocusChanged(juce::Component*)
{
    schedule();
}

// A parent's visibility decides whether the root shows, but only the component whose own flag
// changed hears of it; so the manager listens to every ancestor as well.
void ComponentFocusManager::watchAncestors()
{
    unwatchAncestors();
    for (auto* parent = root != nullptr ? root->getParentComponent() : nullptr; parent != nullptr;
         parent = parent->getParentComponent())
    {
        parent->addComponentListener(this);
        ancestors.emplace_back(parent);
    }
}

void ComponentFocusManager::unwatchAncestors()
{
    for (auto& ancestor : ancestors)
        if (ancestor != nullptr)
            ancestor->removeComponentListener(this);
    ancestors.clear();
}

void ComponentFocusManager::componentVisibilityChanged(juce::Component&)
{
    due = true;
    schedule();
}

void ComponentFocusManager::componentParentHierarchyChanged(juce::Component& component)
{
    if (&component != root)
        return;
    watchAncestors();
    due = true;
    schedule();
}

void ComponentFocusManager::componentBeingDeleted(juce::Component& component)
{
    if (&component != root)
        return;
    stopTimer();
    listenForActivation(false);
    unwatchAncestors();
    root->removeComponentListener(this);
    root = nullptr;
}

void ComponentFocusManager::timerCallback()
{
    // Hidden without a word to the panel (its window left the desktop), or our windows lost the
    // focus since the poll started: wait for whichever comes back.
    if (root == nullptr || !root->isShowing() || !root->isVisible() ||
        !quorvel::ShellPlatform::get().isForeground())
    {
        schedule();
        return;
    }

    stopTimer();
    listenForActivation(false);
    due = false;
    for (auto* child : root->getChildren())
    {
        if (!child->isAccessible() || !child->isVisible())
            continue;

        child->setExplicitFocusOrder(nextFocusOrder++);
        if (focused)
            continue;

        if (child->isFocusContainer())
        {
            if (auto* target = findFirstFocusable(*child))
            {
                target->grabKeyboardFocus();
                focused = true;
                break;
            }
        }
        else
        {
            child->grabKeyboardFocus();
            focused = true;
        }
    }
}

juce::Component* ComponentFocusManager::findFirstFocusable(juce::Component& container)
{
    for (auto* child : container.getChildren())
    {
        if (!child->isVisible())
            continue;
        if (!child->isFocusContainer())
            return child;
        if (auto* found = findFirstFocusable(*child))
            return found;
    }
    return nullptr;
}
