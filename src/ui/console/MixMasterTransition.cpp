/*
 * Moves a panel's children between collapsed and expanded layouts on two independent clocks: a
 * sequencer that hands out staggered moves, and a timer that steps the name colour. A table of
 * rows holds both ends of each child's journey, and the task lists refer back to the rows' bounds.
 * Fill the table with setChild(), then call buildTasks(), before run() has anything to play. A run
 * ends only once the sequencer has reported completion and the desktop's animator no longer moves
 * a child of the table.
 */
#include "ui/console/MixMasterTransition.h"

#include "ui/controls/ModernCombinedMeterComponent.h"
#include "ui/controls/ModernMeterComponent.h"

namespace
{
constexpr int loopBackFadeMs = 250;

bool isExpanded(MixMasterView::State state)
{
    return state == MixMasterView::expanded;
}
} // namespace

MixMasterTransition::MixMasterTransition(juce::Component& panel)
    : owner(panel), animator(juce::Desktop::getInstance().getAnimator()),
      gradient(juce::Colours::grey, 0.0f, 0.0f, juce::Colours::white, 1.0f, 0.0f, false)
{
    // Finishing is tried here as well as from the animator's change message: if nothing is moving
    // any more when the last task goes out, no later message need come and the animating flag
    // would stay set.
    sequencer.setCompletionCallback(
        [this]
        {
            allHandedOut = true;
            finishIfLanded();
        });
}

MixMasterTransition::~MixMasterTransition()
{
    stopTimer();
    sequencer.stop();
    // The animator belongs to the desktop, so a registration left behind would have it call a
    // destroyed object.
    stopWatchingAnimator();
}

void MixMasterTransition::setChild(Child child, juce::Component* component, juce::Rectangle<int> collapsed,
                                   juce::Rectangle<int> expanded, Move collapse, Move expand)
{
    // Only the bounds reach existing tasks by reference. A changed component, delay or duration
    // takes effect after the next buildTasks().
    rows[(size_t)child] = Row{component, collapsed, expanded, collapse, expand};
}

juce::Rectangle<int>& MixMasterTransition::bounds(Child child, MixMasterView::State state)
{
    auto& row = rows[(size_t)child];
    return isExpanded(state) ? row.expanded : row.collapsed;
}

void MixMasterTransition::setFinalAlpha(Child child, float alpha)
{
    auto& row = rows[(size_t)child];
    row.collapse.alpha = alpha;
    row.expand.alpha = alpha;
    if (row.component == nullptr)
        return;
    // The tasks hold copies of the alpha, so changing the rows alone would leave lists that are
    // already built with the old value.
    for (auto* list : {&collapseTasks, &expandTasks})
        for (auto& task : *list)
            if (task.component == row.component)
                task.finalAlpha = alpha;
}

void MixMasterTransition::buildTasks()
{
    // The sequencer keeps a pointer into these lists: a running sequence ends first.
    sequencer.stop();
    collapseTasks.clear();
    expandTasks.clear();
    for (const auto& row : rows)
    {
        if (row.component == nullptr)
            continue;
        // The reference points into the fixed-size row array, which never reallocates, so it stays
        // valid for the life of this object.
        collapseTasks.push_back({row.component, false, std::cref(row.collapsed), row.collapse.alpha,
                                 row.collapse.delayMs, row.collapse.durationMs, 0.0, 0.0});
        expandTasks.push_back({row.component, false, std::cref(row.expanded), row.expand.alpha,
                               row.expand.delayMs, row.expand.durationMs, 0.0, 0.0});
    }
}

void MixMasterTransition::place(MixMasterView::State state)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];
        if (row.component == nullptr)
            continue;
        row.component->setBounds(isExpanded(state) ? row.expanded : row.collapsed);
        if ((Child)i == loopBackIcon)
            continue; // its alpha follows the loop-back match, its visibility the panel's layout
        const auto alpha = isExpanded(state) ? row.expand.alpha : row.collapse.alpha;
        row.component->setAlpha(alpha);
        // Hidden rather than transparent, so nothing behind a collapsed panel keeps a clock running.
        row.component->setVisible(alpha > 0.0f);
    }
}

void MixMasterTransition::run(MixMasterView::State state)
{
    // What fades in must be showing before it starts; what fades out is hidden when all has landed.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        if (row.component != nullptr && (Child)i != loopBackIcon &&
            (isExpanded(state) ? row.expand.alpha : row.collapse.alpha) > 0.0f && !row.component->isVisible())
        {
            // Only hidden children restart from 0. One still visible at, say, 0.4 from an
            // interrupted change carries on from there without a jump.
            row.component->setAlpha(0.0f);
            row.component->setVisible(true);
        }
    }

    // These flags are set before the sequencer starts, so that a completion left from an earlier
    // run cannot count for this one.
    runState = state;
    animating = true;
    allHandedOut = false;
    if (!watchingAnimator)
    {
        animator.addChangeListener(this);
        watchingAnimator = true;
    }
    sequencer.animate(isExpanded(state) ? &expandTasks : &collapseTasks);
}

void MixMasterTransition::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The desktop's animator is shared, so messages also arrive for components outside this table.
    if (animating && allHandedOut)
        finishIfLanded();
}

bool MixMasterTransition::anyChildMoving() const
{
    // The loop-back icon's row counts too: a fade begun by fadeLoopBackIcon() also holds back the
    // end of a run.
    for (const auto& row : rows)
        if (row.component != nullptr && animator.isAnimating(row.component))
            return true;
    return false;
}

void MixMasterTransition::finishIfLanded()
{
    // The sequencer hands out its last moves before they end; the panel's own layout must come
    // after them, or the still running moves would undo it.
    if (!animating || anyChildMoving())
        return;

    // Cleared before onSequenceFinished is called, so the handler may start another run() without
    // its state being overwritten here.
    animating = false;
    stopWatchingAnimator();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        if (row.component != nullptr && (Child)i != loopBackIcon &&
            (isExpanded(runState) ? row.expand.alpha : row.collapse.alpha) <= 0.0f)
            row.component->setVisible(false);
    }
    if (onSequenceFinished)
        onSequenceFinished();
}

void MixMasterTransition::stopWatchingAnimator()
{
    if (watchingAnimator)
        animator.removeChangeListener(this);
    watchingAnimator = false;
}

//==============================================================================
void MixMasterTransition::setNameColours(juce::Label* label, juce::Colour from, juce::Colour to)
{
    // Stores the colours only; the label changes at the next applyNameColour() or fade tick.
    nameLabelForColour = label;
    gradient = juce::ColourGradient(from, 0.0f, 0.0f, to, 1.0f, 0.0f, false);
}

void MixMasterTransition::setExpandedNameColour(juce::Colour to)
{
    gradient.setColour(gradient.getNumColours() - 1, to);
}

void MixMasterTransition::setNameColourInverted(bool shouldInvert)
{
    inverted = shouldInvert;
}

void MixMasterTransition::setColourPosition(double position)
{
    colourPosition = juce::jlimit(0.0, 1.0, position);
}

void MixMasterTransition::setFadeMeters(ModernCombinedMeterComponent* left,
                                        ModernCombinedMeterComponent* right, ModernMeterComponent* line)
{
    fadeLeft = left;
    fadeRight = right;
    fadeLine = line;
}

void MixMasterTransition::startFade(MixMasterView::State state, bool prepareMeters)
{
    fadeTarget = state;
    if (prepareMeters)
    {
        for (auto* meter : {fadeLeft, fadeRight})
            if (meter != nullptr)
                meter->prepareForAnimating(true);
        if (fadeLine != nullptr)
            fadeLine->setOpaque(false);
    }
    // The colour position is kept, so a reversal starts from where the fade stands: a full fade
    // takes ten ticks (500 ms), one turned back at 0.6 takes six (300 ms).
    startTimer(fadeMs);
}

void MixMasterTransition::timerCallback()
{
    fadeTick();
}

void MixMasterTransition::fadeTick()
{
    const bool expanded = isExpanded(fadeTarget);
    // A tolerance, as ten steps of 0.1 do not add up to exactly 1.
    constexpr double epsilon = 1.0e-6;
    colourPosition += expanded ? fadeStep : -fadeStep;
    const bool arrived = expanded ? colourPosition >= 1.0 - epsilon : colourPosition <= epsilon;

    if (arrived)
    {
        // Snapping removes rounding and overshoot. A fade started at its own target still takes
        // one tick: 1.0 becomes 1.1, counts as arrived and returns to 1.0, so the meters are
        // settled and onFadeFinished runs.
        colourPosition = expanded ? 1.0 : 0.0;
        stopTimer();
        for (auto* meter : {fadeLeft, fadeRight})
        {
            if (meter == nullptr)
                continue;
            meter->prepareForAnimating(false);
            meter->setVisible(expanded);
        }
        if (fadeLine != nullptr)
            fadeLine->setOpaque(true);
    }

    applyNameColour();
    owner.repaint();

    if (arrived && onFadeFinished)
        onFadeFinished(fadeTarget);
}

void MixMasterTransition::applyNameColour()
{
    if (nameLabelForColour == nullptr)
        return;
    // At position 0.3 an inverted name takes the colour at 0.7.
    const auto position = inverted ? 1.0 - colourPosition : colourPosition;
    nameLabelForColour->setColour(juce::Label::textColourId, gradient.getColourAtPosition(position));
}

//==============================================================================
void MixMasterTransition::setLoopBackWidths(int typeWidth, int typeWidthShown, int nameWidth,
                                            int nameWidthShown)
{
    typeWidths = {typeWidth, typeWidthShown};
    nameWidths = {nameWidth, nameWidthShown};
}

void MixMasterTransition::applyLoopBack(bool shown)
{
    loopBackShown = shown;
    const auto index = shown ? 1u : 0u;
    auto& type = rows[(size_t)typeLabel];
    // Changes the table only. Labels at rest keep their width until place() or a run applies it;
    // with the default widths the icon takes 198 down to 163.
    type.expanded.setWidth(juce::jmax(0, typeWidths[index]));
    type.collapsed = type.expanded;
    rows[(size_t)nameLabel].expanded.setWidth(juce::jmax(0, nameWidths[index]));
    setFinalAlpha(loopBackIcon, shown ? 1.0f : 0.0f);
}

void MixMasterTransition::fadeLoopBackIcon(bool shown)
{
    auto* icon = rows[(size_t)loopBackIcon].component;
    if (icon == nullptr)
        return;
    const auto alpha = shown ? 1.0f : 0.0f;
    // A matching alpha is not enough while the icon is animating, as the running move may be
    // heading for the opposite value.
    if (icon->getAlpha() == alpha && !animator.isAnimating(icon))
        return; // a report that changes nothing starts no clock
    // In place, without a proxy: a fade-out must not hide the icon or move it.
    animator.animateComponent(icon, icon->getBounds(), alpha, loopBackFadeMs, false, 0.0, 0.0);
}
