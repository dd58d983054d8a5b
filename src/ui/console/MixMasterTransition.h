#pragma once

#include <array>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/MixMasterBaseComponent.h"
#include "utility/ComponentAnimationTask.h"
#include "utility/ComponentAnimatorExtended.h"

class ModernCombinedMeterComponent;
class ModernMeterComponent;

/** What the mix-master panels share of their change between collapsed and expanded: the layout
    table of every child's (collapsed, expanded) bounds, the two staggered task lists built on it,
    the animating flag, the name colour fade, and the label widths that make room for the
    loop-back icon.

    Nothing runs at rest: the sequencer runs from run() until its moves have landed, the 50 ms
    fade from startFade() until the name colour reaches the end of its gradient. Message thread
    only. */
class MixMasterTransition : private juce::Timer, private juce::ChangeListener
{
public:
    enum Child
    {
        soloButton,
        nameLabel,
        typeLabel,
        levelKnob,
        leftMeter,
        rightMeter,
        levelHistory,
        levelLine,
        loopBackIcon,
        numChildren
    };

    /** One task's end: final alpha, delay from the sequence start and duration, in ms. */
    struct Move
    {
        float alpha = 1.0f;
        int delayMs = 0;
        int durationMs = 250;
    };

    static constexpr int stepMs = 40;
    static constexpr int fadeMs = 50;
    static constexpr double fadeStep = 0.1;

    /** panel is repainted on every fade tick. */
    explicit MixMasterTransition(juce::Component& panel);
    ~MixMasterTransition() override;

    /** One row of the table. A row without a component takes no part in the task lists. */
    void setChild(Child child, juce::Component* component, juce::Rectangle<int> collapsed,
                  juce::Rectangle<int> expanded, Move collapse, Move expand);
    juce::Component* getComponent(Child child) const { return rows[(size_t)child].component; }
    /** The table's entry; the task lists refer to it, so a change counts for tasks not yet begun. */
    juce::Rectangle<int>& bounds(Child child, MixMasterView::State state);
    void setFinalAlpha(Child child, float alpha);
    /** Builds both task lists from the table, in the table's order. */
    void buildTasks();
    /** Moves every child of the table to its bounds for the state at once. */
    void place(MixMasterView::State state);

    /** Starts the staggered moves toward the state; the animating flag stays set until every move
        has been handed out and has landed, then onSequenceFinished runs. */
    void run(MixMasterView::State state);
    bool isAnimating() const noexcept { return animating; }
    std::function<void()> onSequenceFinished;
    utility::ComponentAnimatorExtended& getSequencer() noexcept { return sequencer; }

    /** The name colour runs along a gradient from `from` (position 0) to `to` (position 1). */
    void setNameColours(juce::Label* label, juce::Colour from, juce::Colour to);
    void setExpandedNameColour(juce::Colour to);
    /** An inactive artist mix shows its name at 1 - position. */
    void setNameColourInverted(bool inverted);
    void setColourPosition(double position);
    double getColourPosition() const noexcept { return colourPosition; }
    /** The meters that go non-opaque while they move and are shown only when expanded at the end. */
    void setFadeMeters(ModernCombinedMeterComponent* left, ModernCombinedMeterComponent* right,
                       ModernMeterComponent* line);
    /** Starts (or retargets) the 50 ms fade toward the state's end of the gradient. */
    void startFade(MixMasterView::State state, bool prepareMeters);
    /** One fade step, as the 50 ms clock gives it; tests may call it. */
    void fadeTick();
    bool isFading() const { return isTimerRunning(); }
    /** Runs at the fade's end, after the meters have been settled. */
    std::function<void(MixMasterView::State)> onFadeFinished;
    void applyNameColour();

    /** Expanded widths of the type and name labels without and with the loop-back icon. */
    void setLoopBackWidths(int typeWidth, int typeWidthShown, int nameWidth, int nameWidthShown);
    /** Writes the widths for the flag into the expanded rows (the type label's collapsed row
        follows its expanded one) and the icon's final alpha into both lists. */
    void applyLoopBack(bool shown);
    bool isLoopBackShown() const noexcept { return loopBackShown; }
    /** Fades the icon in or out over 250 ms, keeping it where it is. */
    void fadeLoopBackIcon(bool shown);

private:
    struct Row
    {
        juce::Component* component = nullptr;
        juce::Rectangle<int> collapsed, expanded;
        Move collapse, expand;
    };

    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void finishIfLanded();
    bool anyChildMoving() const;
    void stopWatchingAnimator();

    juce::Component& owner;
    std::array<Row, numChildren> rows;
    std::vector<utility::ComponentAnimationTask> collapseTasks, expandTasks;
    utility::ComponentAnimatorExtended sequencer{stepMs};
    juce::ComponentAnimator& animator;
    MixMasterView::State runState = MixMasterView::collapsed;
    bool animating = false;
    bool allHandedOut = false;
    bool watchingAnimator = false;

    juce::Label* nameLabelForColour = nullptr;
    juce::ColourGradient gradient;
    double colourPosition = 0.0;
    bool inverted = false;
    MixMasterView::State fadeTarget = MixMasterView::collapsed;
    ModernCombinedMeterComponent* fadeLeft = nullptr;
    ModernCombinedMeterComponent* fadeRight = nullptr;
    ModernMeterComponent* fadeLine = nullptr;

    std::array<int, 2> typeWidths{198, 163};
    std::array<int, 2> nameWidths{198, 163};
    bool loopBackShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixMasterTransition)
};
