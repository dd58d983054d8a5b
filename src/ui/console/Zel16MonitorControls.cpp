/*
 * Runs a panel of five monitor buttons with a logo above them. Clicks are written to the monitor
 * model, and the model's reports set the lights. A menu click assigns a function key to a button,
 * and functionKeyButtons remembers the button for each key; hovering over a button with a key
 * shows the key's name in its label. Buttons, labels, modes and texts are parallel tables, so one
 * index has to mean the same button in each of them.
 */
#include "ui/console/Zel16MonitorControls.h"

#include <algorithm>

#include "products/zelrack/ZelRackProductDefinition.h"
#include "ui/console/MonitorSectionComponent.h"

namespace
{
using Mode = MonitorControllerModel::FunctionKeyMode;

constexpr int numButtons = 5;
// Indices in the panel's button order.
constexpr int talkbackIndex = 0, monoIndex = 1, altIndex = 2, dimIndex = 3, cutIndex = 4;
constexpr Mode buttonModes[numButtons] = {VyxTypes::FUNCTION_TALKBACK, VyxTypes::FUNCTION_MONO,
                                          VyxTypes::FUNCTION_MONITOR_OUTPUT, VyxTypes::FUNCTION_DIM,
                                          VyxTypes::FUNCTION_CUT};

constexpr int sideMargin = 25;
constexpr int logoTop = 121;
constexpr int logoHeight = 85;
constexpr int bottomMargin = 8;
constexpr int labelBand = 25;
constexpr int labelInset = 4;
constexpr int rowHeight = 42;

// Returns null when the product has no logo data, or when the data is not a readable image; the
// constructor and resized both check for this.
std::unique_ptr<juce::Drawable> makeLogo()
{
    const auto& resource = ZelRackDefinition.getResource(ProductDefinition::Resource::PRODUCT_LINE_LOGO);
    if (resource.data == nullptr || resource.size == 0)
        return {};
    return juce::Drawable::createFromImageData(resource.data, resource.size);
}
} // namespace

const juce::StringArray Zel16MonitorControls::_funcKeyText{"F1", "F2", "F3"};

// Sets up the buttons, then sizes the key table, and only then registers with the model. The model
// may be null, in which case there are no function keys and clicks change the lights alone;
// otherwise it must outlive the panel, whose destructor uses it.
Zel16MonitorControls::Zel16MonitorControls(MonitorControllerModel* monitorModel)
    : model(monitorModel), talkbackButton("Talk Button", juce::Button::ConnectedOnRight),
      monoButton("Mono Button", juce::Button::ConnectedOnLeft),
      altButton("Alt Button", juce::Button::ConnectedOnRight),
      dimButton("Dim Button", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight),
      cutButton("Cut Button", juce::Button::ConnectedOnLeft)
{
    const auto background = MonitorSectionComponent::findBackgroundColour(*this);
    const char* const texts[numButtons] = {"TB", "MON", "ALT", "DIM", "CUT"};
    const char* const titles[numButtons] = {"Talkback", "Mono", "Alt", "Dim", "Cut"};

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = *buttons[static_cast<size_t>(i)];
        button.setColour(juce::TextButton::buttonColourId, background);
        button.setButtonText(TRANS(texts[i]));
        button.setTitle(titles[i]);
        button.setAccessible(true);
        addAndMakeVisible(button);
        // The light follows the model; a click only asks for the change.
        button.setClickingTogglesState(false);
        button.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    }

    // The count first, so the model's first reports of the keys land in their entries.
    numFunctionKeys = model != nullptr ? juce::jlimit(0, maxFunctionKeys, model->getNumFunctionKeys()) : 0;
    // A null entry means that none of the five buttons has this key.
    functionKeyButtons.assign(static_cast<size_t>(numFunctionKeys), nullptr);

    if (model != nullptr)
        model->addListener(this);

    mouseHook.addListener(this);
    for (auto* button : buttons)
        button->addMouseListener(&mouseHook, true);

    for (auto& label : labels)
    {
        label.setJustificationType(juce::Justification::centred);
        label.setColour(juce::Label::textColourId, juce::Colours::darkgrey);
        addChildComponent(label);
    }

    // Fills the table whatever the model reported on registration. Without a model numFunctionKeys
    // is 0, so the model is not touched.
    for (int key = 0; key < numFunctionKeys; ++key)
        functionKeyButtons[static_cast<size_t>(key)] =
            buttonForMode(model->getFunctionKeyMode(static_cast<unsigned int>(key)));

    logo = makeLogo();
    if (logo != nullptr)
        addAndMakeVisible(*logo);
}

Zel16MonitorControls::~Zel16MonitorControls()
{
    if (model != nullptr)
        model->removeListener(this);
}

//==============================================================================
int Zel16MonitorControls::indexOf(const juce::Button* button) const
{
    for (int i = 0; i < numButtons; ++i)
        if (buttons[static_cast<size_t>(i)] == button)
            return i;
    return -1;
}

// FUNCTION_DIM, at index 3, gives the dim button; a mode that has no button here, such as
// FUNCTION_NONE, gives null, which is also the table's mark for a free key.
juce::Button* Zel16MonitorControls::buttonForMode(int mode) const
{
    for (int i = 0; i < numButtons; ++i)
        if (buttonModes[i] == mode)
            return buttons[static_cast<size_t>(i)];
    return nullptr;
}

juce::Label* Zel16MonitorControls::getLabelFor(juce::Button* button)
{
    const int index = indexOf(button);
    return index >= 0 ? &labels[static_cast<size_t>(index)] : nullptr;
}

void Zel16MonitorControls::writeState(int index, bool on)
{
    if (model == nullptr)
        return;
    switch (index)
    {
    case talkbackIndex:
        model->setTalkback(on);
        break;
    case monoIndex:
        model->setMono(on);
        break;
    case altIndex:
        // The button writes two outputs only, 0 when dark and 1 when lit, although reports of
        // higher numbers light it too.
        model->setMonitorOutput(on ? 1 : 0);
        break;
    case dimIndex:
        model->setDim(on);
        break;
    case cutIndex:
        model->setCut(on);
        break;
    default:
        break;
    }
}

//==============================================================================
void Zel16MonitorControls::buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers)
{
    const int index = indexOf(button);
    if (index < 0)
        return;

    // Only the platform's menu click opens the menu: Ctrl is the command key here.
    if (modifiers.isPopupMenu())
    {
        if (model != nullptr && model->isFunctionModeAssignable(buttonModes[index]))
            showPopupMenu(button);
        // Also taken when the mode cannot be assigned, so a menu click never switches the button.
        return;
    }

    // Clicking does not toggle the button by itself, so getToggleState is still the old state. The
    // light changes at once, and a later report from the model can correct it.
    const bool on = !button->getToggleState();
    button->setToggleState(on, juce::dontSendNotification);
    writeState(index, on);
}

void Zel16MonitorControls::parameterChanged(MonitorControllerModel::Parameter parameter,
                                            const juce::var& value)
{
    if (parameter == MonitorControllerModel::MONITOR_OUTPUT)
    {
        // Every output but the main speakers counts as the alternative.
        if (value.isInt())
            altButton.setToggleState(static_cast<int>(value) != 0, juce::dontSendNotification);
        return;
    }

    IlluminatedButton* button = parameter == MonitorControllerModel::CUT        ? &cutButton
                                : parameter == MonitorControllerModel::DIM      ? &dimButton
                                : parameter == MonitorControllerModel::MONO     ? &monoButton
                                : parameter == MonitorControllerModel::TALKBACK ? &talkbackButton
                                                                                : nullptr;
    // Values of another type leave the light alone, and no notification goes out, so a report is
    // not taken for a click.
    if (button != nullptr && value.isBool())
        button->setToggleState(static_cast<bool>(value), juce::dontSendNotification);
}

void Zel16MonitorControls::parameterChanged(MonitorControllerModel::Parameter parameter, int key,
                                            const juce::var& value)
{
    // The panel offers only the keys it counted; a report of any other key has no entry.
    if (parameter != MonitorControllerModel::FUNCTION_KEY || !value.isInt() || key < 0 ||
        key >= numFunctionKeys)
        return;
    // A mode without a button here stores null, which frees the key on this panel.
    functionKeyButtons[static_cast<size_t>(key)] = buttonForMode(static_cast<int>(value));
}

//==============================================================================
void Zel16MonitorControls::setFunctionKeyAssignment(unsigned int key, juce::Button* button)
{
    const int index = indexOf(button);
    if (key >= functionKeyButtons.size() || index < 0)
        return;

    // Keeps a button on one key at most. With dim on key 0 and a move to key 2, this loop frees
    // key 0 here and in the model, and the lines after it put dim on key 2, replacing the button
    // that was there.
    for (size_t other = 0; other < functionKeyButtons.size(); ++other)
    {
        if (other == key || functionKeyButtons[other] != button)
            continue;
        functionKeyButtons[other] = nullptr;
        if (model != nullptr)
            model->setFunctionKeyMode(static_cast<unsigned int>(other), VyxTypes::FUNCTION_NONE);
    }

    functionKeyButtons[key] = button;
    if (model != nullptr)
        model->setFunctionKeyMode(key, buttonModes[index]);
}

void Zel16MonitorControls::clearFunctionKeyAssignment(juce::Button* button)
{
    // Null marks a free key in the table, so a null button would match each free key and write
    // FUNCTION_NONE for it.
    if (button == nullptr)
        return;
    for (size_t key = 0; key < functionKeyButtons.size(); ++key)
    {
        if (functionKeyButtons[key] != button)
            continue;
        functionKeyButtons[key] = nullptr;
        if (model != nullptr)
            model->setFunctionKeyMode(static_cast<unsigned int>(key), VyxTypes::FUNCTION_NONE);
    }
}

int Zel16MonitorControls::getAssignedFunctionKey(juce::Button* button) const
{
    for (size_t key = 0; key < functionKeyButtons.size(); ++key)
        if (button != nullptr && functionKeyButtons[key] == button)
            return static_cast<int>(key);
    return -1;
}

void Zel16MonitorControls::showFunctionKeyAssignment(juce::Button* button, unsigned int key)
{
    auto* label = getLabelFor(button);
    // The key indexes _funcKeyText, so 0 shows "F1" and anything from 3 on is refused.
    if (label == nullptr || key >= static_cast<unsigned int>(_funcKeyText.size()))
        return;
    label->setText(_funcKeyText[static_cast<int>(key)], juce::dontSendNotification);
    label->setVisible(true);
}

void Zel16MonitorControls::hideFunctionKeyAssignment(juce::Button* button)
{
    if (auto* label = getLabelFor(button))
        label->setVisible(false);
}

//==============================================================================
juce::PopupMenu Zel16MonitorControls::buildFunctionKeyMenu(juce::Button* button) const
{
    juce::PopupMenu menu;
    // Item ids are key + 1 because a menu result of 0 means it was dismissed. noneMenuId must
    // therefore stay outside 1 to numFunctionKeys, or handleFunctionKeyMenuResult would take
    // "None" for a key.
    for (int key = 0; key < numFunctionKeys; ++key)
        menu.addItem(key + 1, _funcKeyText[key], true,
                     functionKeyButtons[static_cast<size_t>(key)] == button);
    menu.addItem(noneMenuId, "None", true, getAssignedFunctionKey(button) < 0);
    return menu;
}

// Result 2 puts the button on key 1, "F2". A dismissed menu gives 0 and changes no assignment, but
// the clean-up of the button below still runs.
void Zel16MonitorControls::handleFunctionKeyMenuResult(juce::Button* button, int result)
{
    if (indexOf(button) < 0)
        return;

    if (result >= 1 && result <= numFunctionKeys)
        setFunctionKeyAssignment(static_cast<unsigned int>(result - 1), button);
    else if (result == noneMenuId)
        clearFunctionKeyAssignment(button);

    // The menu took the mouse: drop the pressed and hover look it left on the button.
    button->setEnabled(false);
    button->setEnabled(true);
    // The label may still be up from the hover that came before the menu.
    hideFunctionKeyAssignment(button);
    if (auto* handler = button->getAccessibilityHandler())
        handler->grabFocus();
}

void Zel16MonitorControls::showPopupMenu(juce::Button* button)
{
    if (indexOf(button) < 0)
        return;

    // The menu can outlive the panel (an unplug closes the window while it is open).
    juce::Component::SafePointer<Zel16MonitorControls> self(this);
    juce::Component::SafePointer<juce::Button> target(button);
    // Returns at once; the ticks show the assignments at the time of opening, and the result
    // arrives in a later callback.
    buildFunctionKeyMenu(button).showMenuAsync(juce::PopupMenu::Options().withTargetComponent(button),
                                               [self, target](int result)
                                               {
                                                   if (self != nullptr && target != nullptr)
                                                       self->handleFunctionKeyMenuResult(target, result);
                                               });
}

//==============================================================================
void Zel16MonitorControls::componentMouseEnter(const juce::MouseEvent& event)
{
    for (int key = 0; key < numFunctionKeys; ++key)
    {
        auto* button = functionKeyButtons[static_cast<size_t>(key)];
        if (button != nullptr && button == event.eventComponent)
        {
            showFunctionKeyAssignment(button, static_cast<unsigned int>(key));
            return;
        }
    }
}

void Zel16MonitorControls::componentMouseExit(const juce::MouseEvent& event)
{
    // The cast gives null for a component that is not a button, and getLabelFor then finds no
    // label.
    if (numFunctionKeys > 0)
        hideFunctionKeyAssignment(dynamic_cast<juce::Button*>(event.eventComponent));
}

//==============================================================================
void Zel16MonitorControls::resized()
{
    // At 300 by 400, inner is 250, side 80 and middle 90. The upper row starts at x 25 with widths
    // 80, 90 and 80; the lower one starts at 50 with 90 and 110. Counting up from the bottom gives
    // 367 for the lower label band, 325 and 283 for the rows and 258 for the upper label band.
    const auto area = getLocalBounds();
    const int x = area.getX(), y = area.getY(), width = area.getWidth(), height = area.getHeight();

    const int inner = std::max(0, width - 2 * sideMargin);
    const int side = static_cast<int>(inner / 3.1);
    const int middle = inner - 2 * side;

    // At height 150 the logo gets 29 pixels; at 121 or less the area is empty and the logo is
    // hidden.
    logoArea = {x + sideMargin, y + std::min(logoTop, height), inner,
                std::max(0, std::min(logoHeight, height - logoTop))};
    if (logo != nullptr)
    {
        // An empty area would scale the logo to nothing.
        logo->setVisible(!logoArea.isEmpty());
        if (!logoArea.isEmpty())
            logo->setTransformToFit(logoArea.toFloat(), juce::RectanglePlacement::centred);
    }

    const int lowerLabelTop = y + height - bottomMargin - labelBand;
    const int lowerRowTop = lowerLabelTop - rowHeight;
    const int upperRowTop = lowerRowTop - rowHeight;
    const int upperLabelTop = upperRowTop - labelBand;

    int left = x + sideMargin;
    const int talkbackWidth = std::min(side, inner);
    const int monoWidth = std::min(middle, inner - talkbackWidth);
    talkbackButton.setBounds(left, upperRowTop, talkbackWidth, rowHeight);
    monoButton.setBounds(left += talkbackWidth, upperRowTop, monoWidth, rowHeight);
    altButton.setBounds(left += monoWidth, upperRowTop, inner - talkbackWidth - monoWidth, rowHeight);

    // Indented by a further sideMargin at both ends, and dim is capped so that cut cannot get a
    // negative width.
    const int lowerWidth = std::max(0, inner - 2 * sideMargin);
    const int dimWidth = std::min(middle, lowerWidth);
    dimButton.setBounds(x + 2 * sideMargin, lowerRowTop, dimWidth, rowHeight);
    cutButton.setBounds(x + 2 * sideMargin + dimWidth, lowerRowTop, lowerWidth - dimWidth, rowHeight);

    const int labelHeight = labelBand - 2 * labelInset;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Talkback, mono and alt have their labels above the upper row; dim and cut have theirs
        // below the lower row.
        const int band = static_cast<int>(i) < dimIndex ? upperLabelTop : lowerLabelTop;
        labels[i].setBounds(buttons[i]->getX(), band + labelInset, buttons[i]->getWidth(), labelHeight);
    }
}
