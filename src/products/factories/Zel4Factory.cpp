#include "products/factories/Zel4Factory.h"

std::unique_ptr<StatefulDocumentWindow> Zel4Factory::buildWindow(VyxTypes::GUI_WINDOW_ID,
                                                                 const WindowDefinition&, juce::MenuBarModel*,
                                                                 VyxTypes::GUI_STYLE,
                                                                 const std::function<void()>&)
{
    return nullptr;
}

std::unique_ptr<WindowContentComponent> Zel4Factory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> Zel4Factory::buildDefaults()
{
    return nullptr;
}

void Zel4Factory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
