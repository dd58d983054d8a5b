#pragma once

// Helpers of the mix-master panel tests: finding a mix's outputs, the panels' children, the
// values written to a control, and waiting for a transition to land.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/RoutingModel.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/SimulatedInterface.h"
#include "ui/console/MixMasterBaseComponent.h"
#include "usb_device/platform/SimulatedRequestRecord.h"
#include "widgets/WidgetTestSupport.h"

namespace mmtest
{

/** The left output of the first stereo mix of that type, or null. */
inline MixerOutputChannelModel* leftOutputOf(MixerModel& mixer, int type)
{
    const auto outputs = mixer.getOutputChannels();
    for (int i = 0; i + 1 < outputs.size(); i += 2)
        if (outputs[i]->getMixType() == type)
            return outputs[i];
    return nullptr;
}

inline MixerOutputChannelModel* rightOutputOf(MixerModel& mixer, MixerOutputChannelModel* left)
{
    return mixer.getOutputChannels()[left->getChannelIndex() + 1];
}

template <typename Child = juce::Component>
Child* childNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<Child*>(child);
    return nullptr;
}

/** The signed values of every SET CUR with that selector and channel, optionally of one unit. */
inline std::vector<int> signedValuesWritten(const std::deque<UacLib::SimulatedRequestRecord>& trace,
                                            int unitId, int selector, int channel)
{
    std::vector<int> values;
    for (const auto& record : trace)
    {
        if (record.bmRequestType != 0x21 || record.bRequest != 1 || (record.wValue >> 8) != selector ||
            (record.wValue & 0xFF) != channel || (unitId >= 0 && (record.wIndex >> 8) != unitId))
            continue;
        uint32_t value = 0;
        for (size_t i = record.data.size(); i-- > 0;)
            value = (value << 8) | record.data[i];
        if (record.data.size() == 2)
            values.push_back(static_cast<int16_t>(value));
        else
            values.push_back(static_cast<int32_t>(value));
    }
    return values;
}

inline int setRequestCount(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    int count = 0;
    for (const auto& record : trace)
        count += (record.bmRequestType & 0x80) == 0 ? 1 : 0;
    return count;
}

using zeltest::le32;

/** Runs the message loop until the panel's moves have landed and its name fade has ended. */
template <typename Panel> bool settle(Panel& panel)
{
    return zeltest::runMessageLoopUntil(
        [&] { return !panel.isAnimating() && !panel.getTransition().isFading(); });
}

/** Types into the panel's name editor as a user would and commits with Return. */
inline void typeName(juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret(text);
    label.hideEditor(false);
}

/** Makes the main mix the loop-back source after another source, twice over: the expanded name
    and type labels narrow to make room for the icon, and the change is announced once. */
template <typename Panel>
void expectLoopBackSourceNarrowsLabelsAndIsAnnouncedOnce(zeltest::ConsoleFixture& console, Panel& panel,
                                                         const juce::String& nameLabelName)
{
    ASSERT_TRUE(settle(panel));
    auto* routing = console.interface().getLoopbackRoutingModel();
    ASSERT_NE(routing, nullptr);
    auto* name = childNamed(panel, nameLabelName);
    auto* type = childNamed(panel, "Mix Type Label");

    routing->setSource({VyxTypes::ROUTING_DIRECT, 0});
    console.poll();
    ASSERT_FALSE(panel.getTransition().isLoopBackShown());
    EXPECT_EQ(name->getWidth(), 198);
    EXPECT_EQ(type->getWidth(), 198);
    console.sink.spoken.clear();

    for (int i = 0; i < 2; ++i)
    {
        routing->setSource({VyxTypes::ROUTING_MAIN_MIX, 0});
        console.poll();
    }
    EXPECT_TRUE(panel.getTransition().isLoopBackShown());
    EXPECT_EQ(name->getWidth(), 163);
    EXPECT_EQ(type->getWidth(), 163);
    EXPECT_EQ(console.sink.texts().size(), 1) << console.sink.texts().joinIntoString("|");
}

/** A press at a point of the panel and the component it lands on ("panel" for the panel itself). */
struct Press
{
    const char* where;
    juce::Point<int> point;
    juce::String lands;
};

/** Presses anywhere on the collapsed panel but its buttons (the first on its name) ask once each
    for its mix and open no name editor, though a double click on the name still does; presses on
    the expanded panel, laid out alike in every style, ask for nothing, and a click on its name
    opens the editor, whose text renames both outputs. */
template <typename Panel>
void expectPressesSelectOnlyTheCollapsedMix(widgettest::TestWindow& window, Panel& panel,
                                            MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                            const juce::String& nameLabelName,
                                            const std::vector<Press>& collapsed)
{
    const Press expanded[] = {{"name", {60, 25}, nameLabelName},
                              {"type label", {60, 50}, "Mix Type Label"},
                              {"meter", {180, 120}, "Modern Meter Component"},
                              {"margin", {4, 150}, "panel"}};
    int requests = 0;
    panel.setMixNodeViewReqHandler([&] { ++requests; });
    auto* name = childNamed<juce::Label>(panel, nameLabelName);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(settle(panel));
    ASSERT_EQ(panel.getViewState(), MixMasterView::collapsed);

    const auto pressAt = [&](const Press& press)
    {
        auto* hit = panel.getComponentAt(press.point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit == &panel ? juce::String("panel") : hit->getName(), press.lands);
        window.click(window.getLocalPoint(&panel, press.point));
    };

    for (const auto& press : collapsed)
    {
        SCOPED_TRACE(juce::String("collapsed, on the ") + press.where);
        requests = 0;
        pressAt(press);
        EXPECT_EQ(requests, 1);
        EXPECT_FALSE(name->isBeingEdited());
    }
    const auto onName = window.getLocalPoint(&panel, collapsed.front().point);
    window.click(onName);
    window.click(onName);
    EXPECT_TRUE(name->isBeingEdited()) << "a double click on the name";
    name->hideEditor(true);

    panel.setViewState(MixMasterView::expanded);
    panel.setSize(panel.getWidth(), panel.getRequestedHeight());
    ASSERT_TRUE(settle(panel));
    requests = 0;
    for (const auto& press : expanded)
    {
        SCOPED_TRACE(juce::String("expanded, on the ") + press.where);
        pressAt(press);
        EXPECT_EQ(requests, 0);
        EXPECT_EQ(name->isBeingEdited(), press.lands == nameLabelName);
        name->hideEditor(true);
    }

    window.click(window.getLocalPoint(&panel, expanded[0].point));
    ASSERT_TRUE(name->isBeingEdited()) << "a click on the expanded name";
    typeName(*name, "Drums");
    EXPECT_EQ(left.getName(), "Drums");
    EXPECT_EQ(right.getName(), "Drums");
    EXPECT_EQ(requests, 0);
}

} // namespace mmtest
