#include "ui/controls/ComponentFocusManager.h"

#include "app/platform/ShellPlatform.h"

ComponentFocusManager::ComponentFocusManager(juce::Component* rootComponent) : root(rootComponent)
{
    if (root != nullptr)
    {
        root->addComponentListener(this);
        watchAncestors();
    }
}

ComponentFocusManager::~ComponentFocusManager()
{
    stopTimer();
    unwatchAncestors();
    if (root != nullptr)
        root->removeComponentListener(this);
}

void ComponentFocusManager::tryRegainFocus()
{
    focused = false;
    pollWhenShowing();
}

void ComponentFocusManager::pollWhenShowing()
{
    if (root != nullptr && root->isShowing())
        startTimer(pollIntervalMs);
    else
        stopTimer();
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
    pollWhenShowing();
}

void ComponentFocusManager::componentParentHierarchyChanged(juce::Component& component)
{
    if (&component != root)
        return;
    watchAncestors();
    pollWhenShowing();
}

void ComponentFocusManager::componentBeingDeleted(juce::Component& component)
{
    if (&component != root)
        return;
    stopTimer();
    unwatchAncestors();
    root->removeComponentListener(this);
    root = nullptr;
}

void ComponentFocusManager::timerCallback()
{
    if (root == nullptr || !root->isShowing() || !root->isVisible())
    {
        stopTimer();
        return;
    }
    // Shown but behind another program: focus cannot land yet, and nothing says when it comes
    // to the front, so keep asking.
    if (!quorvel::ShellPlatform::get().isForeground())
        return;

    stopTimer();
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
