/*
 * Paints the window's name with the product's name beneath it, and keeps one open flag per window
 * id. setWindowVisibility stores a flag and then tells the listeners, who can read it back through
 * getWindowVisibility. A restore passes the saved size to the window rather than to this
 * component.
 */
#include "ui/console/PlaceholderWindowContent.h"

#include "app/ConsoleWindow.h"
#include "app/WindowGeometry.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "ui/console/WindowContentListener.h"

namespace
{
juce::String productNameOf(QuorvelInterface* quorvelInterface)
{
    return quorvelInterface != nullptr ? quorvelInterface->getProductDefinition().getName() : juce::String();
}
} // namespace

PlaceholderWindowContent::PlaceholderWindowContent(
    QuorvelInterface* quorvelInterface, ProductFactory*, ConsoleWindow* window_,
    std::function<void(const juce::String&)> presetNameChanged_)
    : window(window_), productName(productNameOf(quorvelInterface)),
      presetNameChanged(std::move(presetNameChanged_))
{
    setSize(defaultWidth, defaultHeight);
}

PlaceholderWindowContent::~PlaceholderWindowContent() = default;

void PlaceholderWindowContent::initialise() {}

bool PlaceholderWindowContent::setWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool visible)
{
    // Stored before the listeners run, so one that asks getWindowVisibility from its callback gets
    // the new value. They are called even when the flag does not change.
    windowVisibility[id] = visible;
    listeners.call([](WindowContentListener& l) { l.WindowContentVisibilityChanged(); });
    return true;
}

bool PlaceholderWindowContent::getWindowVisibility(VyxTypes::GUI_WINDOW_ID id)
{
    // Looked up with find rather than the index operator, so asking for an id that was never set
    // answers false without adding an entry.
    const auto found = windowVisibility.find(id);
    return found != windowVisibility.end() && found->second;
}

void PlaceholderWindowContent::restoreSerialisedSettings(const juce::XmlElement& state)
{
    if (window == nullptr)
        return;
    const auto size = WindowGeometry::readSize(state, {window->getWidth(), window->getHeight()});
    window->resizeWindowForContentOfSize(size.x, size.y, false);
}

void PlaceholderWindowContent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff3a3a3a));

    auto area = getLocalBounds().reduced(24);
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(28.0f, juce::Font::bold));
    g.drawText(window != nullptr ? window->getName() : juce::String(), area.removeFromTop(40),
               juce::Justification::centredLeft, true);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.setFont(juce::Font(16.0f));
    g.drawText(productName, area.removeFromTop(28), juce::Justification::centredLeft, true);
}
