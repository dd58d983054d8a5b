#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace MixMasterView
{
enum State
{
    collapsed = 0,
    expanded = 1
};
} // namespace MixMasterView

/** One stereo mix's panel in the console's master column, as the master section sees it. Exactly
    one panel is expanded: the mix the whole console shows. */
class MixMasterBaseComponent : public juce::Component
{
public:
    ~MixMasterBaseComponent() override = default;

    /** Collapses or expands, animated; nothing when the state is unchanged. */
    virtual void setViewState(MixMasterView::State state) = 0;
    /** Called when the user asks for this mix to become the viewed one. */
    virtual void setMixNodeViewReqHandler(std::function<void()> handler) = 0;
    /** Called when the panel can no longer stand for its mix as built (the owner replaces all). */
    virtual void setRebuildComponentsHandler(std::function<void()> handler) = 0;
    /** The height the panel wants in its current state. */
    virtual int getRequestedHeight() = 0;
    virtual juce::String getMixName() = 0;
};
