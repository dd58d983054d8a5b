#pragma once

// The routing views on a simulated ZEL 16: its system model, scripted message boxes, clicks as
// the framework delivers them and the output router's writes read back from the device trace.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/QuorvelInterface.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogues.h"
#include "ui/console/MonoRoutingComponent.h"
#include "ui/controls/ModernToggleButton.h"

namespace routingtest
{

constexpr int outputRouterUnit = 51;
constexpr int routeSourceSelector = 6;

// Source indices in the ZEL 16's routing list.
enum Source : int
{
    mainMix = 0,
    altSpeakers,
    cueA,
    cueB,
    cueC,
    cueD,
    dawThru,
    sourceCount
};

/** The sources of the selector's toggles that are so. */
inline std::vector<Source> sourcesWhere(const MonoRoutingComponent& selector,
                                        const std::function<bool(const ModernToggleButton&)>& is)
{
    std::vector<Source> result;
    for (int i = 0; i < selector.getNumToggles(); ++i)
        if (is(*selector.getToggle(i)))
            result.push_back(Source(i));
    return result;
}

/** The sources whose toggles are lit. */
inline std::vector<Source> lit(const MonoRoutingComponent& selector)
{
    return sourcesWhere(selector, [](const ModernToggleButton& toggle) { return toggle.getToggleState(); });
}

using RouterWrites = std::vector<std::pair<int, int>>;

/** Every byte written to the output router since the trace was cleared: (destination, byte). */
inline RouterWrites routerWrites(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    RouterWrites writes;
    for (const auto& record : trace)
        if (record.bmRequestType == 0x21 && record.bRequest == 1 &&
            (record.wIndex >> 8) == outputRouterUnit && (record.wValue >> 8) == routeSourceSelector &&
            !record.data.empty())
            writes.push_back({record.wValue & 0xFF, record.data[0]});
    return writes;
}

/** The loudness warning exactly as the user must see it. */
inline quorvel::ShellDialogues::Box loudnessBox()
{
    return {
        "This could be loud!",
        "MONO mode defaults to 'DAW THRU'.\n\n'DAW THRU' routes the output from your computer directly to "
        "the outputs without any volume control.\n\nThis could be loud!",
        VyxTypes::GUI_STYLE_MODERN, quorvel::ShellDialogues::Kind::warning, true};
}

/** A click posted as the framework posts one, handled before this returns. */
inline void clickNow(juce::Button& button)
{
    button.triggerClick();
    ASSERT_TRUE(zeltest::deliverPostedMessages());
}

/** A ZEL 16 with boxes answered by the test and an empty trace. */
class RoutingFixture : public zeltest::AssertionFreeTest
{
protected:
    SystemModel& system() { return *console.interface().getSystem(); }
    /** The pair whose left channel is the given router destination. */
    RoutingModel& pairAt(int destination)
    {
        return *system().getStereoOutputRouting(static_cast<unsigned int>(destination));
    }
    const std::vector<RoutingDefinition>& definitions() { return pairAt(0).getRoutingDefinitions(); }
    VyxTypes::RoutingSource source(Source index) { return definitions()[static_cast<size_t>(index)].source; }
    RouterWrites writes() { return routerWrites(console.trace()); }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
    zeltest::ScriptedDialogues dialogues;
};

} // namespace routingtest
