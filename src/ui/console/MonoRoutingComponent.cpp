/*
 * Shows one output's sources as a row of toggles and passes the user's choice to a callback.
 * Toggle i stands for definition i throughout, so clicks, lights, titles and visibility are all
 * worked out by index. A click lights nothing: it calls the callback, after a warning box for
 * direct sources, and setRoute lights the toggle later. The mode and the kind of output decide
 * which toggles are visible, while the reachable flag decides whether assistive tools and the
 * keyboard get to them.
 */
#include "ui/console/MonoRoutingComponent.h"

#include "app/ShellDialogues.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernToggleButton.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

const char* const MonoRoutingComponent::loudnessWarningTitle = "This could be loud!";
const char* const MonoRoutingComponent::loudnessWarningText =
    "MONO mode defaults to 'DAW THRU'.\n\n'DAW THRU' routes the output from your computer directly to the "
    "outputs without any volume control.\n\nThis could be loud!";

namespace
{
std::unique_ptr<IlluminatedButton> makeIdLabel(const juce::String& text, VyxTypes::GUI_STYLE style,
                                               const juce::Component& owner)
{
    if (style == VyxTypes::GUI_STYLE_ZEL)
        return MonoRoutingComponent::createZelStyleButton(text, owner);
    return std::make_unique<IlluminatedButton>(
        text, CustomLookAndFeel::findOwnColour(owner, CustomColourIds::panelBackgroundColourId), 0, true);
}
} // namespace

std::unique_ptr<IlluminatedButton> MonoRoutingComponent::createZelStyleButton(const juce::String& text,
                                                                              const juce::Component& owner)
{
    const auto body = CustomLookAndFeel::findOwnColour(owner, CustomColourIds::sectionBackgroundColourId);
    auto button = std::make_unique<IlluminatedButton>(text, juce::Colours::white, body, 0, true);
    button->setBorderColour(body);
    return button;
}

// The definitions are kept by reference, not copied. The first visibility pass runs with the
// defaults, stereo mode and reachable, until setMode and updateToggleButtonsAccessibleState say
// otherwise.
MonoRoutingComponent::MonoRoutingComponent(const juce::String& text,
                                           const std::vector<RoutingDefinition>& definitions_,
                                           RouteChangeCallback onRouteChange, VyxTypes::GUI_STYLE style,
                                           bool headphone)
    : labelText(text), definitions(definitions_), routeChangeCallback(std::move(onRouteChange)),
      guiStyle(style), headphoneOutput(headphone)
{
    setName("Mono Routing Component");

    idLabel = makeIdLabel(labelText, guiStyle, *this);
    // The number is a button used as a label; disabled, it takes no clicks.
    idLabel->setEnabled(false);
    addAndMakeVisible(*idLabel);
    // Has to follow addAndMakeVisible, which would show an empty label again.
    idLabel->setVisible(labelText.isNotEmpty());

    const auto toggleColour =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::sectionBackgroundColourId);
    for (size_t i = 0; i < definitions.size(); ++i)
    {
        auto* toggle = toggles.add(new ModernToggleButton(toggleColour, {}));
        // A click must not flip the toggle, or it would show a route that has not been reported
        // yet.
        toggle->setClickingTogglesState(false);
        toggle->setToggleable(true);
        toggle->addListener(this);
        addAndMakeVisible(toggle);
    }
    applyReachability();
}

MonoRoutingComponent::~MonoRoutingComponent()
{
    for (auto* toggle : toggles)
        toggle->removeListener(this);
}

bool MonoRoutingComponent::isOffered(int index) const
{
    if (!juce::isPositiveAndBelow(index, static_cast<int>(definitions.size())))
        return false;
    const auto& definition = definitions[static_cast<size_t>(index)];
    // The mode and the output both have to allow a source: the direct playback on a headphone
    // output stays hidden whichever mode the pair is in.
    if (headphoneOutput && !definition.availableOnHeadphones)
        return false;
    // Every mode other than stereo counts as dual mono here.
    return mode == RoutingModel::STEREO || definition.availableInDualMono;
}

// Visibility depends on the offer alone. A toggle that is offered but not reachable stays visible,
// yet is closed to screen readers and keyboard focus. Run this after each change of mode or
// reachable.
void MonoRoutingComponent::applyReachability()
{
    for (int i = 0; i < toggles.size(); ++i)
    {
        auto* toggle = toggles.getUnchecked(i);
        const bool offered = isOffered(i);
        const bool reached = offered && reachable;
        toggle->setVisible(offered);
        toggle->setAccessible(reached);
        toggle->setToggleable(reached);
        toggle->setWantsKeyboardFocus(reached);
    }
}

// Hidden toggles are set too, so their light is right when a mode change shows them. A source that
// matches no definition leaves the whole row dark.
void MonoRoutingComponent::setRoute(VyxTypes::RoutingSource source)
{
    for (size_t i = 0; i < definitions.size() && i < static_cast<size_t>(toggles.size()); ++i)
    {
        const bool on = standsFor(definitions[i].source, source);
        toggles.getUnchecked(static_cast<int>(i))->setToggleState(on, juce::dontSendNotification);
    }
}

bool MonoRoutingComponent::standsFor(const VyxTypes::RoutingSource& own,
                                     const VyxTypes::RoutingSource& source)
{
    // Full equality is needed except between two direct sources, where the type is enough: direct
    // playback of another channel still lights the direct toggle.
    return own == source || (source.type == VyxTypes::ROUTING_DIRECT && own.type == VyxTypes::ROUTING_DIRECT);
}

// The lights are left as they are; only which toggles are shown changes.
void MonoRoutingComponent::setMode(RoutingModel::Mode newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    applyReachability();
}

void MonoRoutingComponent::setLabel(const juce::String& text)
{
    if (text == labelText)
        return;
    labelText = text;
    idLabel->setButtonText(text);
    idLabel->setVisible(text.isNotEmpty());
}

juce::Point<int> MonoRoutingComponent::getIdLabelCentrePoint() const
{
    return idLabel->getBounds().getCentre() + getPosition();
}

// With label 3 in dual-mono view a title starts "Output 3 routing to", in stereo view "Outputs 3
// routing to". A line break in the source name becomes a space. setLabel does not renew the
// titles, so call this after it.
void MonoRoutingComponent::updateToggleButtonsAccessibleState(bool stereoView, int selectorIndex)
{
    const auto prefix = juce::String("Output") + (stereoView ? "s " : " ") + labelText + " routing to ";
    for (size_t i = 0; i < definitions.size() && i < static_cast<size_t>(toggles.size()); ++i)
        toggles.getUnchecked(static_cast<int>(i))
            ->setTitle(prefix + definitions[i].name.replaceFirstOccurrenceOf("\n", " "));

    reachable = selectorIndex == 0 || !stereoView;
    applyReachability();
}

// Blocks in a modal loop until the box closes. The asker may be deleted meanwhile, so callers have
// to check that they still exist before touching their own state.
bool MonoRoutingComponent::confirmLoudRouting(juce::Component& asker)
{
    auto* parent = asker.getTopLevelComponent();
    const quorvel::ShellDialogues::Box box{loudnessWarningTitle, loudnessWarningText,
                                           VyxTypes::GUI_STYLE_MODERN, quorvel::ShellDialogues::Kind::warning,
                                           true};
    // Only OK consents: a box ended by code (an unplug, a hide request) answers something else.
    return quorvel::ShellDialogues::get().showModal(box, parent != nullptr ? parent : &asker).button == 1;
}

bool MonoRoutingComponent::displayLoudnessWarning()
{
    // Nothing of this object is used after the box returns, so the result gets back to the caller
    // even if the selector is gone.
    return confirmLoudRouting(*this);
}

void MonoRoutingComponent::buttonClicked(juce::Button* button)
{
    // A button that is not one of the toggles gives index -1 and is ignored.
    const int index = toggles.indexOf(dynamic_cast<ModernToggleButton*>(button));
    if (index < 0 || static_cast<size_t>(index) >= definitions.size())
        return;

    // Taken by value, so the callback below does not have to look the definition up again after
    // the modal loop.
    const auto source = definitions[static_cast<size_t>(index)].source;
    if (source.type == VyxTypes::ROUTING_DIRECT)
    {
        // The box runs a modal loop: an unplug meanwhile may take this selector with its row.
        const SafePointer<MonoRoutingComponent> self(this);
        const bool confirmed = displayLoudnessWarning();
        if (self == nullptr || !confirmed)
            return;
    }

    if (routeChangeCallback)
        routeChangeCallback(this, source);
}

// Each toggle gets an equal slot whether visible or not, which keeps the columns in line when
// sources are hidden. At a width of 352 the label takes 50, and four toggles get 302 / 4 = 75 px
// each; the last 2 px stay empty.
void MonoRoutingComponent::resized()
{
    const auto bounds = getLocalBounds();
    const int labelWidth = juce::jmin(bounds.getWidth(), idLabelWidth);
    idLabel->setBounds(bounds.withWidth(labelWidth));
    // Stored before the early return, as the page's headings are placed by it.
    routeButtonsXoffset = labelWidth;

    if (toggles.isEmpty())
        return;

    const int count = toggles.size();
    const int available = bounds.getWidth() - labelWidth;
    routeButtonWidth = available / count;
    int x = bounds.getX() + labelWidth;
    for (auto* toggle : toggles)
    {
        // The limit keeps a slot inside the right edge, and the inner maximum keeps that limit
        // from turning negative.
        const int width = juce::jlimit(0, juce::jmax(bounds.getRight() - x, 0), routeButtonWidth);
        toggle->setBounds(x, bounds.getY(), width, bounds.getHeight());
        x += width;
    }
}

void MonoRoutingComponent::paint(juce::Graphics& g)
{
    if (guiStyle == VyxTypes::GUI_STYLE_ZEL)
        return;

    static const auto lineColour = CustomLookAndFeel::findOwnColour(*this, CustomColourIds::dividerColourId);
    g.setColour(lineColour);

    // The line runs along the route area and breaks 5 px before and after each shown toggle.
    const float h = static_cast<float>(getHeight());
    float from = static_cast<float>(routeButtonsXoffset);
    for (auto* toggle : toggles)
    {
        // A hidden toggle makes no gap, so the line runs on through its slot.
        if (!toggle->isVisible())
            continue;
        const float centre = static_cast<float>(toggle->getBounds().getCentreX());
        // Half the height stands for the toggle's radius. With a height of 30 and a first slot
        // from 50 to 125, the centre is 87: the line runs from 50 to 67 and goes on at 107.
        // Nothing is drawn after the last visible toggle.
        const float to = centre - h / 2.0f - 5.0f;
        if (to > from)
            g.fillRect(from, 9.0f, to - from, 2.0f);
        from = centre + h / 2.0f + 5.0f;
    }
}
