#pragma once

// Plain mix-master panels that record what the master section tells them, and a strip-recording
// factory that builds a real master section with those panels, for the master section's tests.

#include <memory>
#include <vector>

#include "console/TestStripFactory.h"
#include "support/MessageLoop.h"
#include "ui/console/MasterSectionComponent.h"
#include "utility/FlexItemAnimator.h"

namespace mastertest
{

struct PanelRequest
{
    MixerOutputChannelModel* left;
    MixerOutputChannelModel* right;
    MonitorControllerModel* monitor;
};

class TestMixMaster : public MixMasterBaseComponent
{
public:
    TestMixMaster(const PanelRequest& request, int collapsedHeight_, int expandedHeight_, int& alive_)
        : built(request), collapsedHeight(collapsedHeight_), expandedHeight(expandedHeight_), alive(alive_)
    {
        ++alive;
        setOpaque(true);
        setSize(MasterSectionComponent::panelWidth, collapsedHeight);
    }
    ~TestMixMaster() override { --alive; }

    void setViewState(MixMasterView::State newState) override
    {
        states.push_back(newState);
        state = newState;
    }
    void setMixNodeViewReqHandler(std::function<void()> handler) override
    {
        onViewRequest = std::move(handler);
    }
    void setRebuildComponentsHandler(std::function<void()> handler) override
    {
        onRebuild = std::move(handler);
    }
    int getRequestedHeight() override
    {
        return state == MixMasterView::expanded ? expandedHeight : collapsedHeight;
    }
    juce::String getMixName() override { return getName(); }

    /** The user's primary click: only a collapsed panel asks to become the viewed mix. */
    void mouseDown(const juce::MouseEvent& event) override
    {
        if (!event.mods.isPopupMenu() && state == MixMasterView::collapsed && onViewRequest)
            onViewRequest();
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }

    /** What a panel does when its mix changed beyond what it can show. */
    void askForRebuild()
    {
        if (onRebuild)
            onRebuild();
    }

    const PanelRequest built;
    std::vector<MixMasterView::State> states;
    MixMasterView::State state = MixMasterView::collapsed;

private:
    const int collapsedHeight, expandedHeight;
    int& alive;
    std::function<void()> onViewRequest, onRebuild;
};

/** Builds a real master section (with or without stripe and bottom component) of test panels. */
class TestMasterFactory : public teststrips::TestStripFactory
{
public:
    explicit TestMasterFactory(QuorvelInterface* quorvelInterface) : TestStripFactory(quorvelInterface) {}

    std::unique_ptr<juce::Component> buildModernMasterSection(ModernWindowContent* content) override
    {
        auto section =
            std::make_unique<MasterSectionComponent>(content, getQuorvelInterface(), *this, withStripe);
        if (withCustomComponent)
            section->addCustomComponent(std::make_unique<juce::Component>());
        return section;
    }

    std::unique_ptr<MixMasterBaseComponent> buildMixMasterComponent(MixerOutputChannelModel* left,
                                                                    MixerOutputChannelModel* right,
                                                                    MonitorControllerModel* monitor) override
    {
        panels.push_back({left, right, monitor});
        return std::make_unique<TestMixMaster>(panels.back(), collapsedHeight, expandedHeight, alivePanels);
    }

    bool withStripe = false;
    bool withCustomComponent = false;
    int collapsedHeight = 100;
    int expandedHeight = 253;
    /** Every panel asked for, in order. */
    std::vector<PanelRequest> panels;
    int alivePanels = 0;
};

inline TestMixMaster& panelOf(MasterSectionComponent& section, int index)
{
    return *dynamic_cast<TestMixMaster*>(section.getMixMasterComponents()[index]);
}

/** Lets the section's flex items reach their sizes. */
inline bool settleFlex(MasterSectionComponent& section)
{
    auto* animator = utility::FlexItemAnimator::getInstance();
    auto& box = section.getFlexBox();
    return zeltest::runMessageLoopUntil(
        [&]
        {
            for (int i = 0; i < box.flexBox.items.size(); ++i)
                if (animator->isAnimating(&box, i))
                    return false;
            return true;
        });
}

/** Set when the message loop reaches a point past the section's rebuild delay, counted from
    its construction. */
struct PastRebuildDelayMarker
{
    PastRebuildDelayMarker()
    {
        auto flag = reached;
        juce::Timer::callAfterDelay(MasterSectionComponent::rebuildDelayMs + 60, [flag] { *flag = true; });
    }
    bool wait() const
    {
        auto flag = reached;
        return zeltest::runMessageLoopUntil([flag] { return *flag; });
    }
    std::shared_ptr<bool> reached = std::make_shared<bool>(false);
};

} // namespace mastertest
