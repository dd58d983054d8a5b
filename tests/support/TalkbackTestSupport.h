#pragma once

// The talkback source lists as a user reads them, and a talkback router that sees only fake sound
// cards, for the talkback page, the talkback dialogue and the models behind them.

#include <initializer_list>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "support/TestAudioSystem.h"

namespace zeltest
{

/** The combo's items as a user reads them: their texts, "-" for a separator. */
inline std::vector<std::string> comboItems(juce::ComboBox& combo)
{
    std::vector<std::string> items;
    for (juce::PopupMenu::MenuItemIterator it(*combo.getRootMenu()); it.next();)
        items.push_back(it.getItem().isSeparator ? "-" : it.getItem().text.toStdString());
    return items;
}

/** The lists one after the other. */
inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/** Lets the monitor's talkback router see only the fake sound cards of the audio system, as "ALSA";
    before anything opens a device of the router. */
inline void installTalkbackAudio(const TestAudioSystem& audio, MonitorControllerModel& monitor)
{
    auto& router = monitor.getExternalTalkbackRouter();
    audio.install(router.getInputDeviceManager(), "ALSA");
    audio.install(router.getOutputDeviceManager(), "ALSA");
}

} // namespace zeltest
