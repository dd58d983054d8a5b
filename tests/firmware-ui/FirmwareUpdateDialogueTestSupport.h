#pragma once

// What the firmware dialogue's and panels' tests share: reading a panel as a user sees it.

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ComponentSearch.h"
#include "ui/controls/UpdateButton.h"
#include "ui/dialogues/FirmwareUpdateComponentListener.h"
#include "ui/dialogues/FirmwareUpdateDialogueComponent.h"
#include "ui/dialogues/ModernFirmwareUpdateComponent.h"

namespace firmwaredialoguetest
{

/** Draws nothing and keeps what the progress bar asked to show. */
struct BarProbe : juce::LookAndFeel_V4
{
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int, int, double value,
                         const juce::String& text) override
    {
        shownValue = value;
        shownText = text;
    }

    double shownValue = -2.0;
    juce::String shownText;
};

inline juce::ProgressBar* barOf(juce::Component& panel)
{
    return zeltest::findNamed<juce::ProgressBar>(panel, "Progress Bar");
}

/** Whether the framework's poll of the bar runs. Its timer is a private base of the bar; a
    C-style cast is the one way to reach it. */
inline bool isTicking(juce::ProgressBar& bar)
{
    return ((juce::Timer*)&bar)->isTimerRunning();
}

/** The text and value the panel's bar shows now: a paint through the probe. */
struct BarReading
{
    juce::String text;
    double value = -2.0;
};

inline BarReading readBar(juce::Component& panel)
{
    auto* bar = barOf(panel);
    if (bar == nullptr)
        return {"<no bar>", -2.0};
    BarProbe probe;
    bar->setLookAndFeel(&probe);
    juce::Image image(juce::Image::ARGB, juce::jmax(1, bar->getWidth()), juce::jmax(1, bar->getHeight()),
                      true);
    {
        juce::Graphics g(image);
        bar->paintEntireComponent(g, false);
    }
    bar->setLookAndFeel(nullptr);
    return {probe.shownText, probe.shownValue};
}

inline juce::String statusOf(juce::Component& panel)
{
    auto* label = zeltest::findNamed<juce::Label>(panel, "Status Label");
    return label != nullptr ? label->getText() : juce::String("<no status label>");
}

template <typename Kind> Kind* firstOfKind(juce::Component& root)
{
    if (auto* found = dynamic_cast<Kind*>(&root))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = firstOfKind<Kind>(*child))
            return found;
    return nullptr;
}

/** The classic Update button has no name; the modern one has. */
inline juce::Button* updateButtonOf(juce::Component& panel)
{
    if (auto* classic = firstOfKind<UpdateButton>(panel))
        return classic;
    return zeltest::findNamed<juce::Button>(panel, "Update Button");
}

inline juce::Button* cancelButtonOf(juce::Component& panel)
{
    return zeltest::findNamed<juce::Button>(panel, "Cancel Button");
}

inline juce::Button* okButtonOf(juce::Component& panel)
{
    return zeltest::findNamed<juce::Button>(panel, "Ok Button");
}

/** One of the two panels behind the contract the dialogue drives. */
struct PanelKind
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
};

inline FirmwareUpdateInterface& contractOf(juce::Component& panel)
{
    return *dynamic_cast<FirmwareUpdateInterface*>(&panel);
}

inline void addPanelListener(juce::Component& panel, FirmwareUpdateComponentListener* listener)
{
    if (auto* classic = dynamic_cast<FirmwareUpdateDialogueComponent*>(&panel))
        classic->addListener(listener);
    else if (auto* modern = dynamic_cast<ModernFirmwareUpdateComponent*>(&panel))
        modern->addListener(listener);
}

inline const std::vector<PanelKind>& bothPanels()
{
    static const std::vector<PanelKind> kinds{{"classic",
                                               []
                                               {
                                                   return std::make_unique<FirmwareUpdateDialogueComponent>();
                                               }},
                                              {"modern", []
                                               {
                                                   return std::make_unique<ModernFirmwareUpdateComponent>();
                                               }}};
    return kinds;
}

} // namespace firmwaredialoguetest
