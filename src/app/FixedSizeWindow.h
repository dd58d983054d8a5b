#pragma once

#include <functional>
#include <memory>

#include "app/StatefulDocumentWindow.h"
#include "products/WindowDefinition.h"

class ProductFactory;
class WindowContentComponent;

/** A product window whose size is its content's (system panel, control panel, preset manager),
    with the menu bar above the content. A content that makes the window resizable (a fixed width-to-height
    ratio, say) gets its saved size back too. */
class FixedSizeWindow : public StatefulDocumentWindow
{
public:
    FixedSizeWindow(ProductFactory* factory, juce::MenuBarModel* menuBarModel, VyxTypes::GUI_WINDOW_ID id,
                    const WindowDefinition& definition, std::function<void()> closeCallback);
    ~FixedSizeWindow() override;

    void moved() override;
    void closeButtonPressed() override;
    void restoreSerialisedSettings(const juce::XmlElement& state) override;
    std::unique_ptr<juce::XmlElement> getSerialisedSettings() override;

    WindowContentComponent* getWindowContentComponent() const { return content.get(); }

protected:
    WindowGeometry::FitLimits getFitLimits() override;

private:
    std::unique_ptr<WindowContentComponent> content;
    ProductFactory* const factory;
    std::function<void()> closeCallback;
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FixedSizeWindow)
};
