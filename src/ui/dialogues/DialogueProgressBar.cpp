#include "ui/dialogues/DialogueProgressBar.h"

DialogueProgressBar::DialogueProgressBar(double& progress) : juce::ProgressBar(progress) {}

DialogueProgressBar::~DialogueProgressBar()
{
    unwatchParents();
}

void DialogueProgressBar::parentHierarchyChanged()
{
    watchParents();
    showWhenParentsAre();
}

void DialogueProgressBar::componentVisibilityChanged(juce::Component&)
{
    showWhenParentsAre();
}

void DialogueProgressBar::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
}

// Only the component whose own flag changed hears of it, so every parent is watched.
void DialogueProgressBar::watchParents()
{
    unwatchParents();
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        parent->addComponentListener(this);
        parents.emplace_back(parent);
    }
}

void DialogueProgressBar::unwatchParents()
{
    for (auto& parent : parents)
        if (parent != nullptr)
            parent->removeComponentListener(this);
    parents.clear();
}

void DialogueProgressBar::showWhenParentsAre()
{
    bool shown = !parents.empty();
    for (auto& parent : parents)
        shown = shown && parent != nullptr && parent->isVisible();
    setVisible(shown);
}
