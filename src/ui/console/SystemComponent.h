#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "model/SystemModel.h"
#include "model/VyxTypes.h"
#include "ui/console/ConstrainedWindowComponent.h"
#include "ui/console/TalkbackSetupComponent.h"
#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/IndicatorLED.h"
#include "ui/controls/ModernSlider.h"
#include "ui/controls/ModernToggleButton.h"

class QuorvelInterface;

/** The ZEL 16's system panel: a sidebar of device-wide settings (optical port formats, preferred
    clock with lock lights, mono mode, function key, dim level and alt trim) beside the "ROUTING"
    tabs, one page per group of outputs and the talkback page.

    Every control only mirrors its model: a click or turn writes to the model, and the model's
    report lights the toggle or moves the knob, without a change message. */
class SystemComponent : public ConstrainedWindowComponent,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public SystemModel::Listener,
                        public MonitorControllerModel::Listener,
                        public ComponentMouseEvent::Listener,
                        public juce::ComboBox::Listener,
                        public juce::ChangeListener
{
public:
    static constexpr int minimumWidth = 840;
    static constexpr int maximumWidth = 1480;
    static constexpr int minimumHeight = 660;
    static constexpr int sidebarWidth = 165;
    static constexpr int tabBarDepth = 50;
    /** What an Alt-click on a knob restores. */
    static constexpr double defaultDimAttenuationDB = -15.0;
    static constexpr double defaultAltTrimDB = 0.0;

    /** The lock lights' colours by SystemModel::ClockStatus. */
    static constexpr juce::uint32 noSignalArgb = 0xFFFA005A;
    static constexpr juce::uint32 rateMismatchArgb = 0xFFFFA500;
    static constexpr juce::uint32 lockedArgb = 0xFF1BC388;

    /** One digital routing page: its tab title and the first channels of the pairs it shows. */
    struct DigitalOutputPage
    {
        juce::String title;
        std::vector<int> channels;

        bool operator==(const DigitalOutputPage& other) const
        {
            return title == other.title && channels == other.channels;
        }
    };

    /** The digital pages for the optical output ports' modes (one entry per port) at a rate class
        (1 up to 48 kHz, 2 above): eight channels to a page; none without optical outputs. */
    static std::vector<DigitalOutputPage> getDigitalOutputPages(const std::vector<int>& opticalOutputModes,
                                                                int rateClass);

    /** Combo item ids of the function-key modes, and back; anything unknown is "ScrollControl". */
    static int getItemIdForFunctionKeyMode(VyxTypes::FunctionKeyMode mode);
    static VyxTypes::FunctionKeyMode getFunctionModeForItemId(int itemId);

    explicit SystemComponent(QuorvelInterface* quorvelInterface);
    ~SystemComponent() override;

    /** Builds the routing tabs anew, keeping the selected tab when it still exists. */
    void initTabbedComponents();
    /** Renews the tab buttons' accessible titles and descriptions. */
    void updateTabbedPagesDescription(bool firstCallAfterBuild);

    void selectPreferredClockSource(SystemModel::ClockSourceId id);
    void setClockStatusLED();
    /** Lights the port's output format and rebuilds the tabs when their pages change; a port or
        mode the panel has no toggle for changes nothing. */
    void selectOpticalOutputMode(int port, SystemModel::OpticalMode mode);
    void selectOpticalInputMode(int port, SystemModel::OpticalMode mode);
    void setRotarySlidersToUseTicks(bool useTicks);

    // Parts for the tests and for accessibility.
    juce::TabbedComponent* getTabbedComponent() const { return tabs.get(); }
    const std::vector<DigitalOutputPage>& getDigitalOutputPages() const { return digitalPages; }
    const juce::OwnedArray<ModernToggleButton>& getInputToggles() const { return inputToggles; }
    const juce::OwnedArray<ModernToggleButton>& getOutputToggles() const { return outputToggles; }
    const juce::OwnedArray<ModernToggleButton>& getClockToggles() const { return clockToggles; }
    const juce::OwnedArray<IndicatorLED>& getLockLights() const { return lockLights; }
    ModernToggleButton& getMonoToggle(MonitorControllerModel::MonoMode mode);
    juce::ComboBox& getFunctionKeyCombo() { return functionKeyCombo; }
    ModernSlider& getDimKnob() { return dimKnob; }
    ModernSlider& getAltKnob() { return altKnob; }
    juce::GroupComponent& getFunctionKeyGroup() { return funcKeyGroup; }
    TalkbackSetupComponent& getTalkbackPage() { return talkbackPage; }
    int getSelectedClock() const { return selectedClock; }
    int getRateClass() const { return rateClass; }
    juce::Rectangle<int> getSidebarArea() const { return sidebarArea; }
    juce::Rectangle<int> getTabArea() const { return tabArea; }

    // juce::Component
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Listeners
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;
    void parameterChanged(SystemModel::Parameter parameter) override;
    void parameterChanged(SystemModel::Parameter parameter, int index) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(MonitorControllerModel::Parameter, int, const juce::var&) override {}
    void componentClicked(const juce::MouseEvent& event) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    enum Section
    {
        digitalInputSection = 0,
        digitalOutputSection,
        clockSourceSection,
        monoModeSection,
        functionKeySection,
        trimSection,
        numSections
    };

    void initDigitalInputComponents();
    void initDigitalOutputComponents();
    void initClockSourceComponents();
    void initMonoModeComponents();
    void initFuncKeyModeComponents();
    void initTrimComponents();

    void initSectionLabel(juce::Label& label, const juce::String& name, const juce::String& text);
    /** A two-state toggle that leaves its state to the model's report. */
    std::unique_ptr<ModernToggleButton> makeToggle(const juce::String& title);
    ModernToggleButton& addToggle(juce::OwnedArray<ModernToggleButton>& toggles, const juce::String& title);
    /** The ADAT and S/PDIF toggles of each optical port of one direction ("Input" or "Output"). */
    void initFormatSection(Section section, juce::GroupComponent& group, juce::Label& adatHeading,
                           juce::Label& spdifHeading, juce::OwnedArray<juce::Label>& portLabels,
                           juce::OwnedArray<ModernToggleButton>& toggles, int ports,
                           const juce::String& direction);
    /** Lights toggle 2 * port + mode of a pair of format toggles; false when there is no such toggle. */
    static bool lightFormatToggle(juce::OwnedArray<ModernToggleButton>& toggles, int port, int mode);
    void layOutFormatSection(juce::GroupComponent& group, juce::Label& adatHeading, juce::Label& spdifHeading,
                             juce::OwnedArray<juce::Label>& portLabels,
                             juce::OwnedArray<ModernToggleButton>& toggles, juce::Rectangle<int> area);
    std::vector<DigitalOutputPage> pagesForCurrentModes() const;

    int numOpticalInputs = 0;
    int numOpticalOutputs = 0;
    bool hasAltSpeakers = false;
    bool hasDimAttenuation = false;
    bool zelStyle = false;
    juce::Rectangle<int> sidebarArea, tabArea;
    QuorvelInterface* const quorvelInterface;
    SystemModel* const systemModel;
    MonitorControllerModel* const monitorModel;
    std::unique_ptr<ComponentFocusManager> focusManager;

    juce::GroupComponent digitalInGroup{"Digital In Group", "DIGITAL\nINPUTS"};
    juce::GroupComponent digitalOutGroup{"Digital Out Group", "DIGITAL\nOUTPUTS"};
    juce::GroupComponent clockSourceGroup{"Clock Source Group", "DEFAULT\nCLOCK\nSOURCE"};
    juce::GroupComponent monoModeGroup{"Mono Mode Group", "MONO MODE"};
    juce::GroupComponent funcKeyGroup{"Func Key Group", "Vyx MODE"};
    juce::GroupComponent trimGroup{"Trim Label", "TRIM SETTINGS"};
    juce::ComboBox functionKeyCombo;
    ModernSlider dimKnob{"DIM Level Slider", ModernSlider::levelStyle};
    juce::Label dimLabel{"Dim Label", "DIM"};
    ModernSlider altKnob{"ALT Trim Slider", ModernSlider::plusMinusSixStyle};
    juce::Label altLabel{"Alt Label", "ALT"};
    juce::Label inputAdatHeading{"Input ADAT Heading", "ADAT"};
    juce::Label inputSpdifHeading{"Input SPDIF Heading", "S/PDIF"};
    juce::OwnedArray<juce::Label> inputPortLabels;
    juce::OwnedArray<ModernToggleButton> inputToggles;
    juce::Label outputAdatHeading{"Output ADAT Heading", "ADAT"};
    juce::Label outputSpdifHeading{"Output SPDIF Heading", "S/PDIF"};
    juce::OwnedArray<juce::Label> outputPortLabels;
    juce::OwnedArray<ModernToggleButton> outputToggles;
    juce::OwnedArray<juce::Label> clockLabels;
    juce::OwnedArray<ModernToggleButton> clockToggles;
    juce::OwnedArray<IndicatorLED> lockLights;
    juce::Label monoLeftLabel{"Mono Left Label", "L"};
    juce::Label monoCentreLabel{"Mono Centre Label", "C"};
    juce::Label monoRightLabel{"Mono Right Label", "R"};
    std::unique_ptr<ModernToggleButton> monoLeftToggle, monoCentreToggle, monoRightToggle;

    juce::Label heading{"System Heading Label", "ROUTING"};
    TalkbackSetupComponent talkbackPage;
    std::unique_ptr<juce::TabbedComponent> tabs;
    std::vector<DigitalOutputPage> digitalPages;
    ComponentMouseEvent mouseHook;
    int sectionHeights[numSections] = {};
    int rateClass = 1;
    int selectedClock = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SystemComponent)
};
