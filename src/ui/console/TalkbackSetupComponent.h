#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MixerModel;
class SystemModel;

/** The system panel's "TALKBACK" page: the talkback source, an input of the interface or audio
    from another audio device of the computer. */
class TalkbackSetupComponent : public juce::Component
{
public:
    TalkbackSetupComponent(MixerModel* mixer, SystemModel* systemModel);
    ~TalkbackSetupComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackSetupComponent)
};
