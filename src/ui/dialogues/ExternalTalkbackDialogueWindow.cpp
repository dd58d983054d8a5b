/*
 * Lets the user pick the talkback input in a modal panel and writes each pick straight to the
 * monitor model, so Cancel has to write back the input saved at the start. showModalDialogue
 * builds the panel, fills its list through updateChannels, selects the model's input through
 * updateGUI, then blocks until the run ends. Meanwhile the panel reports picks and buttons here,
 * and model changes arrive through parameterChanged, which refreshes the same two views. Without a
 * panel both refresh methods return early.
 */
#include "ui/dialogues/ExternalTalkbackDialogueWindow.h"

#include "model/MixerModel.h"
#include "model/SystemModel.h"
#include "ui/console/TalkbackSourceList.h"
#include "ui/dialogues/DialoguePanelWindow.h"

ExternalTalkbackDialogueWindow::ExternalTalkbackDialogueWindow(MixerModel* mixerModel, SystemModel* system,
                                                               MonitorControllerModel* monitorModel)
    : mixer(mixerModel), systemModel(system), monitor(monitorModel)
{
    // Either model may be null: the dialogue then follows no inputs, or no monitor changes.
    if (mixerModel != nullptr)
        for (auto* channel : mixerModel->getInputChannels())
        {
            // Keyed by input channel index, the same number the monitor model gives as its
            // talkback input, so carriesExternalAudio can look it up directly.
            channels[static_cast<int>(channel->getInputChannelIndex())] = channel;
            channel->addListener(this);
        }
    if (monitorModel != nullptr)
        monitorModel->addListener(this);
}

ExternalTalkbackDialogueWindow::~ExternalTalkbackDialogueWindow()
{
    // Models that are still alive hold this object as a listener and would call into it after its
    // end. Those already gone read as null and are skipped.
    for (auto& [index, channel] : channels)
        if (auto* model = channel.get())
            model->removeListener(this);
    if (auto* monitorModel = monitor.get())
        monitorModel->removeListener(this);

    exitModalState(1);
    panel.reset();
}

int ExternalTalkbackDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    auto* monitorModel = monitor.get();
    if (monitorModel == nullptr)
        return 0;

    // A window still showing an earlier panel must not outlive it.
    exitModalState(1);

    // Read before the panel can report a pick, as cancelClicked restores this value.
    savedTalkbackInput = monitorModel->getTalkbackInput();
    panel = std::make_unique<ExternalTalkbackDialogueComponent>(
        monitorModel->getExternalTalkbackRouter().getInputDeviceManager());
    panel->addListener(this);
    // The list is filled before updateGUI selects in it; the other way round the selection would
    // be lost with the refill.
    updateChannels();
    updateGUI();

    juce::WeakReference<ExternalTalkbackDialogueWindow> self(this);
    // The loop dispatches messages, so listener calls, and even this object's destructor, can run
    // before it returns. The result is kept in a local to stay valid then.
    const int result = DialoguePanelWindow::launchFitted(*panel, {}, componentToCentreAround)->runModalLoop();
    // The dialogue may have been deleted while it ran. Otherwise the panel goes with its window: its
    // device selector watches the monitor model's device manager, which may go before this does.
    if (self != nullptr)
        panel.reset();
    return result;
}

void ExternalTalkbackDialogueWindow::exitModalState(int result)
{
    // No window pointer is kept here, so the run is named by its panel, which is null when no
    // dialogue is up.
    DialoguePanelWindow::end(nullptr, panel.get(), result);
}

void ExternalTalkbackDialogueWindow::closeDialogue() {}

void ExternalTalkbackDialogueWindow::updateChannels()
{
    auto* mixerModel = mixer.get();
    if (panel == nullptr || mixerModel == nullptr)
        return;

    // Digital inputs carried: two on S/PDIF, half of them above 48 kHz.
    int digitalCount = mixerModel->getNumChannelsOfType(VyxTypes::DIGITAL_INPUT);
    // S/PDIF is tested first, so it gives two inputs at a high sample rate too. Otherwise 8
    // digital inputs at 96 kHz become 4, and at 48 kHz all 8 stay. Without a system model the
    // mixer's count stands.
    if (auto* system = systemModel.get())
    {
        if (system->getOpticalInputMode(0) == SystemModel::SPDIF)
            digitalCount = digitalCount > 0 ? 2 : 0;
        else if (system->getSampleRate() > 48000)
            digitalCount /= 2;
    }
    const bool hasTalkbackChannels = mixerModel->getNumChannelsOfType(VyxTypes::TALKBACK_INPUT) > 0;

    int digitalAdded = 0;
    // The callback gives the name to list a channel under, or nothing for one that is not offered.
    // It counts digital inputs as it goes, through the captured digitalAdded.
    const auto entries =
        TalkbackSourceList::build(*mixerModel, TalkbackSourceList::Grouping::beforeComputerChannels,
                                  [&](const InputChannelModel& channel) -> std::optional<juce::String>
                                  {
                                      switch (channel.getInputType())
                                      {
                                      case VyxTypes::ANALOGUE_INPUT:
                                          if (TalkbackSourceList::isRightHalf(channel))
                                              return {};
                                          return channel.getName();
                                      case VyxTypes::DIGITAL_INPUT:
                                          // With digitalCount 4, the first four digital inputs met
                                          // are listed and later ones dropped.
                                          if (digitalAdded >= digitalCount)
                                              return {};
                                          ++digitalAdded;
                                          return channel.getName();
                                      case VyxTypes::DAW_INPUT:
                                          // Computer channels are offered as talkback sources just
                                          // when the mixer has no dedicated talkback channel.
                                          if (hasTalkbackChannels || TalkbackSourceList::isRightHalf(channel))
                                              return {};
                                          return channel.getName();
                                      case VyxTypes::TALKBACK_INPUT:
                                          return juce::String("DAW Talkback");
                                      case VyxTypes::MAIN_MIX_OUTPUT:
                                      case VyxTypes::CUE_MIX_OUTPUT:
                                      case VyxTypes::ARTIST_MIX_OUTPUT:
                                      case VyxTypes::LOOPBACK_MIX_OUTPUT:
                                          break;
                                      }
                                      return {};
                                  });

    panel->clearInternalChannelList();
    for (const auto& entry : entries)
    {
        if (entry.isSeparator())
            panel->addInternalChannelSourceSeperator();
        else
            panel->addInternalChannelSource(entry.name, entry.channel);
    }
}

bool ExternalTalkbackDialogueWindow::carriesExternalAudio(int channel) const
{
    // The index comes from the monitor model, which may belong to another mixer than this one.
    const auto found = channels.find(channel);
    // An unknown index and a channel deleted since both count as not external, which hides the
    // device control.
    if (found == channels.end() || found->second == nullptr)
        return false;
    return TalkbackSourceList::carriesExternalAudio(found->second->getInputType());
}

void ExternalTalkbackDialogueWindow::updateGUI()
{
    auto* monitorModel = monitor.get();
    if (panel == nullptr || monitorModel == nullptr)
        return;

    // Read afresh from the model, so selection and device control agree with it whoever made the
    // change.
    const int talkbackInput = monitorModel->getTalkbackInput();
    panel->setInternalChannelSource(talkbackInput);
    panel->setExternalDeviceControlVisible(carriesExternalAudio(talkbackInput));
}

void ExternalTalkbackDialogueWindow::internalChannelSourceSelected(int channel)
{
    if (auto* monitorModel = monitor.get())
        monitorModel->setTalkbackInput(channel);
    // Shows what the model now holds, which need not be the channel asked for.
    updateGUI();
}

void ExternalTalkbackDialogueWindow::okClicked()
{
    // Nothing is left to store: each pick went to the model when it was made.
    exitModalState(1);
}

void ExternalTalkbackDialogueWindow::cancelClicked()
{
    // Must come before the run is ended, since the caller may delete this dialogue once its modal
    // call returns.
    if (auto* monitorModel = monitor.get())
        monitorModel->setTalkbackInput(savedTalkbackInput);
    exitModalState(1);
}

void ExternalTalkbackDialogueWindow::parameterChanged(MonitorControllerModel::Parameter parameter,
                                                      const juce::var&)
{
    if (parameter == MonitorControllerModel::TALKBACK_INPUT)
        updateGUI();
}

void ExternalTalkbackDialogueWindow::parameterChanged(InputChannelModel*,
                                                      InputChannelModel::Parameters parameter,
                                                      const juce::var&)
{
    // The entries show channel names, so a rename needs a refill; parameters other than these two
    // leave the list alone.
    if (parameter != InputChannelModel::NAME && parameter != InputChannelModel::MODE)
        return;
    updateChannels();
    // Refilling the combo drops its selection; the talkback input has not changed.
    updateGUI();
}
