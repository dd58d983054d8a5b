#include "products/factories/ZelRackFactory.h"

std::unique_ptr<StatefulDocumentWindow> ZelRackFactory::buildWindow(VyxTypes::GUI_WINDOW_ID,
                                                                    const WindowDefinition&,
                                                                    juce::MenuBarModel*, VyxTypes::GUI_STYLE,
                                                                    const std::function<void()>&)
{
    return nullptr;
}

std::unique_ptr<WindowContentComponent> ZelRackFactory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> ZelRackFactory::buildDefaults()
{
    return nullptr;
}

void ZelRackFactory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
