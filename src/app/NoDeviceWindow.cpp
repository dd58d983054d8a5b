/*
 * Shows a fixed-size window with one centred message in the current style's colours, and passes a
 * press of its close button to the callback given at construction.
 */
#include "app/NoDeviceWindow.h"

#include "app/platform/ShellPlatform.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

class NoDeviceWindow::Content : public juce::Component
{
public:
    Content() { setSize(440, 120); }

    void paint(juce::Graphics& g) override
    {
        // The style's own panel colours where it has them (the modern style has no window
        // background of its own), else the framework's.
        g.fillAll(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId,
                                                   findColour(juce::ResizableWindow::backgroundColourId)));
        g.setColour(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::primaryTextColourId,
                                                     findColour(juce::Label::textColourId)));
        g.setFont(juce::Font(18.0f));
        g.drawFittedText(TRANS(message), getLocalBounds().reduced(16), juce::Justification::centred, 2);
    }
};

NoDeviceWindow::NoDeviceWindow(juce::MenuBarModel* menuBarModel, std::function<void()> closeCallback_)
    : MenuBarWindow("ZEL", juce::Colour(0xff5b5b5b),
                    juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      content(std::make_unique<Content>()), closeCallback(std::move(closeCallback_))
{
    setUsingNativeTitleBar(true);
    showMenuBar(menuBarModel);
    setResizable(false, false);
    // The window only borrows the content, which the unique_ptr owns; the true makes the window
    // follow the content's size.
    setContentNonOwned(content.get(), true);
    // The bar's height is added so it takes nothing from the content: with a bar of 24, the window
    // is set to 440 by 144.
    centreWithSize(content->getWidth(), content->getHeight() + getMenuBarHeight());
    setVisible(true);
    if (auto* peer = getPeer())
        quorvel::ShellPlatform::get().hideFullscreenButton(peer->getNativeHandle());
}

NoDeviceWindow::~NoDeviceWindow()
{
    // Members are destroyed before the base class, so the window must let go of the content before
    // the unique_ptr deletes it.
    clearContentComponent();
}

void NoDeviceWindow::closeButtonPressed()
{
    // The callback may delete this window: nothing may touch it afterwards.
    if (closeCallback)
        closeCallback();
}
