#pragma once

#include <functional>
#include <memory>

#include "app/StatefulDocumentWindow.h"
#include "products/WindowDefinition.h"

class ProductFactory;
class QuorvelInterface;
class WindowContent;

/** A resizable product window holding one console content (mixer, loop-back mixer). Its height
    may vary between 560 and 1080 pixels; its width limits come from the content. The menu bar
    counts in the window's height. */
class ConsoleWindow : public StatefulDocumentWindow, private juce::ChangeListener
{
public:
    static constexpr int minimumHeight = 560;
    static constexpr int maximumHeight = 1080;
    static constexpr int resizeAnimationMs = 800;

    ConsoleWindow(QuorvelInterface* quorvelInterface, ProductFactory* factory,
                  juce::MenuBarModel* menuBarModel, VyxTypes::GUI_STYLE style, VyxTypes::GUI_WINDOW_ID id,
                  const WindowDefinition& definition, std::function<void()> closeCallback);
    ~ConsoleWindow() override;

    void closeButtonPressed() override;
    void restoreSerialisedSettings(const juce::XmlElement& state) override;
    std::unique_ptr<juce::XmlElement> getSerialisedSettings() override;
    void windowManagerVisibilityChanged(VyxTypes::GUI_WINDOW_ID id, bool visible) override;

    /** Sets the width limits to the content's plus the frame, only while visible; resizes when the
        current width lies outside them and returns whether it did. */
    bool setWindowMaxMinWidth(int minimumWidth, int maximumWidth, bool animate);
    /** Resizes the window, within its limits and the display, at once or over 800 ms. */
    void resizeWindowForContentOfSize(int width, int height, bool animate);
    /** The title becomes "<name> - ZEL", or the product line's name alone for an empty name. */
    void currentPresetNameChanged(const juce::String& presetName);
    VyxTypes::GUI_STYLE getGuiStyle() const { return guiStyle; }
    /** Whether a resize is being animated now. */
    bool isAnimatingResize() const { return animator.isAnimating(); }

    void paintOverChildren(juce::Graphics& g) override;

    WindowContent* getWindowContent() const { return content.get(); }

protected:
    /** The content fits the window to itself after its first paint, animated: the window is placed
        once that has ended. */
    void shownInPlace() override;
    WindowGeometry::FitLimits getFitLimits() override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    bool isContentFirstPaintPending() const;
    int getFrameWidth() const;
    void applyWidthLimits();
    /** The size clamped to the limits and to the user area of the window's display. */
    juce::Point<int> constrainSize(int width, int height) const;

    std::function<void()> closeCallback;
    std::unique_ptr<WindowContent> content;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentAnimator animator;
    int contentMinimumWidth = 200;
    int contentMaximumWidth = 200;
    const VyxTypes::GUI_STYLE guiStyle;
    const juce::String productLineName;
    // Where the placement that ends with the content's first fit stands.
    bool placementAwaitsPaint = false;
    bool placementAwaitsAnimation = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConsoleWindow)
};
