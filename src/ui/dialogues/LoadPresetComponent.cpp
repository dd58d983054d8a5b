/*
 * Places a logo, two headings, a preset list and two buttons, and animates all but the logo
 * between a shown and a hidden place. resized() works out both places, visibilityChanged() starts
 * the tasks leading to one or the other, and the animating flag withholds the page's own focus
 * order until the movement is over. A preset name or a chosen file goes to the listeners first,
 * and the done callback runs last. Either may delete the page, so both paths check that it still
 * exists before touching a member again.
 */
#include "ui/dialogues/LoadPresetComponent.h"

#include "ui/dialogues/CustomFocusTraverser.h"
#include "ui/dialogues/ModernPresetListModel.h"
#include "ui/dialogues/PresetListComponent.h"
#include "ui/dialogues/PresetModel.h"
#include "ui/dialogues/PresetPageParts.h"
#include "ui/dialogues/SettingsFileChooser.h"

namespace
{
// Distance in pixels by which a hidden part sits below its shown place, so that showing it slides
// it upwards.
constexpr int hiddenOffset = 25;
constexpr int logoStripHeight = 50;
constexpr int logoHeight = 40;
constexpr int headingHeight = 60;
constexpr int buttonHeight = 40;
constexpr int loadButtonWidth = 120;
constexpr int fileButtonWidth = 200;
} // namespace

LoadPresetComponent::LoadPresetComponent(const ProductDefinition& product)
    : animator(animationStepMs), heading1("Load Preset Heading1 Label", TRANS("LOAD MIXER")),
      heading2("Load Preset Heading2 Label", TRANS("CONFIGURATION")),
      loadButton("LOAD", juce::Colours::white, juce::Colours::white, juce::Colours::white,
                 juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true),
      fileButton("OR LOAD FROM FILE", juce::Colour(0), juce::Colour(0), juce::Colour(0xffffffff), 0, true)
{
    logo = PresetPageParts::makeProductLineLogo(product);
    if (logo != nullptr)
        addAndMakeVisible(*logo);

    PresetPageParts::setUpHeading(heading1);
    PresetPageParts::setUpHeading(heading2);
    addAndMakeVisible(heading1);
    addAndMakeVisible(heading2);

    loadButton.setClickingTogglesState(false);
    loadButton.addListener(this);
    // Starts transparent, so the first show has something to fade in from; the show task takes it
    // to 1.
    loadButton.setAlpha(0.0f);
    addAndMakeVisible(loadButton);

    list = std::make_unique<PresetListComponent>("Load Preset List", this);
    viewport = std::make_unique<juce::Viewport>();
    // The false leaves ownership with the list member; with true the viewport would delete the
    // list as well.
    viewport->setViewedComponent(list.get(), false);
    viewport->setScrollBarsShown(true, false);
    list->setAccessible(true);
    list->setTitle("Presets List");
    list->setWantsKeyboardFocus(true);
    list->setFocusContainerType(juce::Component::FocusContainerType::none);

    // The model takes the list's pointer, so the list must exist before it.
    listModel = std::make_unique<ModernPresetListModel>(list.get(), this, product);
    list->setModel(listModel.get());
    addAndMakeVisible(*viewport);
    list->selectRow(0);

    fileButton.setBorderColour(juce::Colour(0));
    fileButton.setClickingTogglesState(false);
    fileButton.addListener(this);
    fileButton.setAlpha(0.0f);
    fileButton.setDescription("Load a local preset file by using the system dialogue");
    addAndMakeVisible(fileButton);

    animator.setCompletionCallback([this] { animationCompleted(); });
    // The tasks point at the parts, so they are built once the list's viewport exists.
    initAnimations();
}

LoadPresetComponent::~LoadPresetComponent()
{
    // The tasks hold plain pointers to the parts and the completion callback holds this. Members
    // go in reverse order of declaration, so the headings, buttons and viewport are destroyed
    // before the animator and it must be at rest by then.
    animator.stop();
    // The model goes first; the rows keep a pointer to it but do not use it while they go.
    listModel.reset();
}

void LoadPresetComponent::setDoneCallback(std::function<void()> callback)
{
    doneCallback = std::move(callback);
}

void LoadPresetComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void LoadPresetComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void LoadPresetComponent::initAnimations()
{
    auto task = [](juce::Component& component, const juce::Rectangle<int>& bounds, float alpha, int delayMs,
                   int durationMs)
    {
        // std::cref passes a reference to the box member instead of its present value: when the
        // constructor builds the tasks the boxes are still empty, and only resized() fills them.
        return utility::ComponentAnimationTask{
            &component, false, std::cref(bounds), alpha, delayMs, durationMs, 0.0, 0.0};
    };

    // Starts are staggered by 250 ms and each part takes 500 ms: the headings begin at 0, the list
    // at 250, LOAD at 500 and the file button at 750, so the last part arrives after 1250 ms.
    showTasks = {task(heading1, heading1Box.first, 1.0f, 0, 500),
                 task(heading2, heading2Box.first, 1.0f, 0, 500),
                 task(*viewport, viewportBox.first, 1.0f, 250, 500),
                 task(loadButton, loadButtonBox.first, 1.0f, 500, 500),
                 task(fileButton, fileButtonBox.first, 1.0f, 750, 500)};

    // Neither delay nor duration: the parts go straight to their hidden places, ready for the next
    // show.
    hideTasks = {
        task(heading1, heading1Box.second, 0.0f, 0, 0), task(heading2, heading2Box.second, 0.0f, 0, 0),
        task(*viewport, viewportBox.second, 0.0f, 0, 0), task(loadButton, loadButtonBox.second, 0.0f, 0, 0),
        task(fileButton, fileButtonBox.second, 0.0f, 0, 0)};
}

void LoadPresetComponent::animationCompleted()
{
    animating = false;
}

void LoadPresetComponent::visibilityChanged()
{
    shown = isVisible();
    // Raised before animate(), so that a completion reported from within that call would still
    // leave the flag down.
    animating = true;
    animator.animate(shown ? &showTasks : &hideTasks);
}

// Cuts the page from top to bottom into logo strip, headings and list, and sets the buttons in
// what is left. A page 600 high leaves 20 to 580 inside the margins: logo strip to 70, headings to
// 130 and 190, list area of 0.45 * 600 = 270 to 460, LOAD from 460 to 500 and the file button from
// 540 to 580.
void LoadPresetComponent::resized()
{
    auto area = getLocalBounds().reduced(margin);
    const auto workArea = area;

    const auto logoStrip = area.removeFromTop(juce::jmin(area.getHeight(), logoStripHeight));
    logoBox = logoStrip.withSizeKeepingCentre(logoStrip.getWidth(), logoHeight);
    if (logo != nullptr)
        logo->setTransformToFit(logoBox.toFloat(), juce::RectanglePlacement::centred);

    heading1Box.first = area.removeFromTop(juce::jmin(area.getHeight(), headingHeight));
    heading2Box.first = area.removeFromTop(juce::jmin(area.getHeight(), headingHeight));

    const auto listArea =
        area.removeFromTop(juce::jmin(area.getHeight(), juce::roundToInt(0.45 * getHeight())));
    const auto listHeight = list->getNumRows() * list->getRowHeight();
    // The viewport is never taller than the list, so a short list sits centred in its area, and a
    // long one scrolls. With a list area of 270 the limit is 245; the outer jmax keeps a very low
    // page from giving a negative height.
    const auto viewportHeight = juce::jmax(0, juce::jmin(listHeight, listArea.getHeight() - 25));
    viewportBox.first = listArea.withSizeKeepingCentre(listWidth, viewportHeight);
    // The list gets its full height even when the viewport is lower; the difference is what
    // scrolls.
    list->setBounds(0, 0, listWidth, listHeight);

    // Below the list the buttons overlap upwards by half of what they lack in height.
    const auto shortfall = juce::jmax(0, buttonHeight - area.getHeight());
    loadButtonBox.first = juce::Rectangle<int>(loadButtonWidth, buttonHeight)
                              .withCentre({workArea.getCentreX(), 0})
                              .withY(listArea.getBottom() - shortfall / 2);
    fileButtonBox.first = workArea.withTop(workArea.getBottom() - juce::jmin(area.getHeight(), buttonHeight))
                              .withSizeKeepingCentre(fileButtonWidth, buttonHeight);

    for (auto* placement : {&heading1Box, &heading2Box, &viewportBox, &loadButtonBox})
        placement->second = placement->first.translated(0, hiddenOffset);
    // The file button fades without moving, so both of its places are the same.
    fileButtonBox.second = fileButtonBox.first;

    // A running animation would go on moving the parts after placeComponents() has set them.
    // Clearing the flag here makes the focus order available again without waiting for the
    // completion callback.
    if (animating)
    {
        animator.stop();
        animating = false;
    }
    placeComponents();
}

void LoadPresetComponent::placeComponents()
{
    const auto place = [this](juce::Component& component, const Placement& placement)
    {
        component.setBounds(shown ? placement.first : placement.second);
    };
    place(heading1, heading1Box);
    place(heading2, heading2Box);
    place(*viewport, viewportBox);
    place(loadButton, loadButtonBox);
    place(fileButton, fileButtonBox);
}

void LoadPresetComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button == &loadButton)
    {
        listModel->loadPreset(list->getSelectedRow());
        // Loading may end in the deletion of this page, so nothing is touched afterwards.
        return;
    }

    if (button != &fileButton)
        return;

    juce::Component::SafePointer<LoadPresetComponent> self(this);
    const auto file = quorvel::SettingsFileChooser::get().browseForFileToOpen("Load Settings");
    // The dialogue waits for the user; the page may have been closed meanwhile.
    if (self == nullptr || file == juce::File())
        return;

    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&file](Listener& listener) { listener.loadFile(file); });
    if (self == nullptr)
        return;

    // A copy: the owner may delete the page, and the callback with it, from the callback.
    if (auto done = doneCallback)
        done();
}

void LoadPresetComponent::handOutPreset(const juce::String& presetName)
{
    const auto name = presetName; // the caller's string may live in a row that goes with the page
    juce::Component::SafePointer<LoadPresetComponent> self(this);

    // Two guards are needed: the checker stops the walk when a listener deletes the page, and self
    // tells the code after the walk not to read doneCallback from a deleted object.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&name](Listener& listener) { listener.loadPreset(name); });
    if (self == nullptr)
        return;

    if (auto done = doneCallback)
        done();
}

void LoadPresetComponent::tellRenamed(const juce::String& oldName, const juce::String& newName)
{
    // The temporary checker lives until the call has returned. No member is used after it, so no
    // further test is needed, and the done callback is left alone because renaming does not finish
    // the page.
    listeners.callChecked(juce::Component::BailOutChecker(this),
                          [&](Listener& listener) { listener.presetRenamed(oldName, newName); });
}

void LoadPresetComponent::tellDeleted(const juce::String& name)
{
    listeners.callChecked(juce::Component::BailOutChecker(this),
                          [&name](Listener& listener) { listener.presetDeleted(name); });
}

void LoadPresetComponent::presetDoubleClicked(const juce::String& name)
{
    handOutPreset(name);
}

void LoadPresetComponent::updateAccessibleDescriptions(juce::String name)
{
    // Gives screen readers the target of the button: for a preset named Drums it reads "Load
    // Drums".
    loadButton.setTitle("Load " + name);
}

std::unique_ptr<juce::ComponentTraverser> LoadPresetComponent::buildFocusTraverser()
{
    // While the page is being deleted its parts go one by one after the list, and a part that had
    // the focus hands it to the page as it goes.
    if (!isVisible() || animating || list == nullptr)
        return nullptr;

    auto traverser = std::make_unique<CustomFocusTraverser>();
    for (int index = 0; index < list->getNumRows(); ++index)
        if (auto* row = list->getComponentForRowNumber(index))
        {
            traverser->addComponent(&row->getNameLabel());
            traverser->addComponent(&row->getDeleteButton());
        }
    traverser->addComponent(&loadButton);
    traverser->addComponent(&fileButton);
    return traverser;
}

std::unique_ptr<juce::ComponentTraverser> LoadPresetComponent::createFocusTraverser()
{
    // JUCE asks here for the accessibility order and in createKeyboardFocusTraverser() for the Tab
    // order; both get the same sequence, or the JUCE default when the page has none to offer.
    if (auto traverser = buildFocusTraverser())
        return traverser;
    return juce::Component::createFocusTraverser();
}

std::unique_ptr<juce::ComponentTraverser> LoadPresetComponent::createKeyboardFocusTraverser()
{
    if (auto traverser = buildFocusTraverser())
        return traverser;
    return juce::Component::createKeyboardFocusTraverser();
}
