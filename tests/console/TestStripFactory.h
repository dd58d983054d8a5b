/*
 * Lets tests see which strips were asked for and what was sent to each. Both strip builders turn
 * their arguments into a StripRequest and pass it to one private build step, which records it and
 * then returns either a TestStrip or null. Windows, master sections, monitor sections and defaults
 * come back as null, so it serves tests that need strips alone.
 */
#pragma once

// A product factory for container and content tests: it hands out plain strips that remember
// what they were built for and what was relayed to them, records every strip it was asked for,
// and can be told to hand back nothing for a kind of strip.

#include <memory>
#include <vector>

#include "app/StatefulDocumentWindow.h"
#include "model/InputChannelModel.h"
#include "products/Defaults.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/MixMasterBaseComponent.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/WindowContentComponent.h"

namespace teststrips
{

enum class StripKind
{
    mono,
    stereo,
    talkback
};

struct StripRequest
{
    StripKind kind;
    int mixView;
    bool inputControlsVisible;
    // The models are borrowed, and right is null for mono and talkback strips.
    InputChannelModel* left;
    InputChannelModel* right;
};

class TestStrip : public ModernChannelStripComponent
{
public:
    // The request is copied into built, so a strip can still be checked after the factory's list
    // has grown or gone.
    TestStrip(const StripRequest& request, int linkButtonY)
        : ModernChannelStripComponent("Test Strip", request.inputControlsVisible), built(request)
    {
        setStereoLinkButtonVerticalPosition(linkButtonY);
    }

    // Mix and info changes are only noted down, in the order they arrive; neither override calls
    // the base class.
    void setMixNodeView(int mix) override { mixViews.push_back(mix); }
    void showChannelInfo(bool show) override { channelInfo.push_back(show); }

    const StripRequest built;
    std::vector<int> mixViews;
    std::vector<bool> channelInfo;
};

// Gives null for a component of another class and for null itself, so one check covers both.
inline TestStrip* asTestStrip(juce::Component* component)
{
    return dynamic_cast<TestStrip*>(component);
}

class TestStripFactory : public ProductFactory
{
public:
    explicit TestStripFactory(QuorvelInterface* quorvelInterface) : ProductFactory(quorvelInterface) {}

    std::unique_ptr<StatefulDocumentWindow> buildWindow(VyxTypes::GUI_WINDOW_ID, const WindowDefinition&,
                                                        juce::MenuBarModel*, VyxTypes::GUI_STYLE,
                                                        const std::function<void()>&) override
    {
        return nullptr;
    }
    std::unique_ptr<juce::Component> buildModernMasterSection(ModernWindowContent*) override
    {
        return nullptr;
    }
    std::unique_ptr<MixMasterBaseComponent> buildMixMasterComponent(MixerOutputChannelModel*,
                                                                    MixerOutputChannelModel*,
                                                                    MonitorControllerModel*) override
    {
        return nullptr;
    }
    std::unique_ptr<juce::Component> buildModernMonitorSection(WindowContent*) override { return nullptr; }

    std::unique_ptr<ModernChannelStripComponent> buildModernChannelStrip(int mixView,
                                                                         bool inputControlsVisible,
                                                                         InputChannelModel* left,
                                                                         InputChannelModel* right) override
    {
        // A right channel is what makes a strip stereo; the mix and the visibility flag play no
        // part in it.
        return build({right != nullptr ? StripKind::stereo : StripKind::mono, mixView, inputControlsVisible,
                      left, right});
    }

    std::unique_ptr<ModernChannelStripComponent>
    buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel) override
    {
        return build({StripKind::talkback, mixView, inputControlsVisible, channel, nullptr});
    }

    std::unique_ptr<WindowContentComponent> buildWindowComponent(int) override { return nullptr; }
    std::unique_ptr<Product::Defaults> buildDefaults() override { return nullptr; }
    void populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) override {}

    /** Hands back nothing for strips of this kind from now on. */
    void withhold(StripKind kind) { withheld.push_back(kind); }

    std::vector<StripRequest> requests;
    // Read when a strip is built, so a change reaches later strips but not those already handed
    // out.
    int linkButtonY = 230;

private:
    std::unique_ptr<ModernChannelStripComponent> build(const StripRequest& request)
    {
        // Recorded before the withheld kinds are looked at, so a refused strip still shows up in
        // requests. After withhold(StripKind::stereo), a stereo request adds an entry and returns
        // null, while a mono request still gets a strip.
        requests.push_back(request);
        for (auto kind : withheld)
            if (kind == request.kind)
                return nullptr;
        return std::make_unique<TestStrip>(request, linkButtonY);
    }

    std::vector<StripKind> withheld;
};

} // namespace teststrips
