#include "ui/console/TalkbackSetupComponent.h"

// Stand-in until the page is built: an empty page.
TalkbackSetupComponent::TalkbackSetupComponent(MixerModel*, SystemModel*)
{
    setName("Talkback Setup COmponent");
}

TalkbackSetupComponent::~TalkbackSetupComponent() = default;
