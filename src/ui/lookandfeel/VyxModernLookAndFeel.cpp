/*
 * Paints the widgets in dark greys with vector shapes, built at each call from the component's
 * size. The constructor fills the colour table and loads four typefaces and the fader labels,
 * which the drawing methods then read. Components steer details through named properties, such as
 * the style that drawButtonBackground and drawIlluminatedButtonText both test. A fader and a meter
 * are each painted by two methods, one for the background and one for the moving part, which must
 * agree on geometry. Three methods keep colours in static locals, so their first call in the
 * process fixes those colours.
 */
#include "ui/lookandfeel/VyxModernLookAndFeel.h"

#include <ZelBinaryData.h>

#include "ui/controls/FaderScales.h"
#include "ui/lookandfeel/ModernFonts.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"

namespace
{
const juce::Colour capTop(0xff3d3f46);
const juce::Colour capBottom(0xff1c1d1f);
const juce::Colour scaleColour(0xff40444a);

template <typename T> T property(const juce::Component& component, const char* name, T fallback)
{
    return static_cast<T>(component.getProperties().getWithDefault(name, fallback));
}
} // namespace

VyxModernLookAndFeel::VyxModernLookAndFeel()
{
    using namespace CustomColourIds;

    setColour(juce::TextButton::buttonColourId, juce::Colour(0xff151618));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff44484c));
    setColour(juce::TextButton::textColourOffId, juce::Colour(0xff6d6e70));
    setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    setColour(juce::ListBox::outlineColourId, juce::Colours::white);
    setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff2f3032));
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff121213));
    setColour(juce::Slider::thumbColourId, juce::Colour(0xff2e3033));
    setColour(juce::Slider::trackColourId, juce::Colour(0xff09090c));
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::green);
    setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::white);
    setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff797a7c));
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff1b1c1e));
    setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    setColour(juce::PopupMenu::headerTextColourId, juce::Colours::white);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff404040));
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::white);
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff7f7f7f));
    setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    setColour(juce::Label::textColourId, juce::Colours::white);
    setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
    setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::white);
    setColour(juce::GroupComponent::textColourId, juce::Colours::white);
    setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xff2f3032));
    setColour(juce::ToggleButton::textColourId, juce::Colours::white);
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff1b1c1e));
    setColour(juce::ComboBox::textColourId, juce::Colours::white);
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff2f3032));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff2f3032));

    setColour(ModernSlider::knobFaceColourId, juce::Colour(0xff2f3032));
    setColour(borderColourId, juce::Colour(0xff2f3032));
    setColour(borderAltColourId, juce::Colour(0xff2f3032));

    // The meter, fader and history drawing below looks its ids up on the look-and-feel itself with
    // findColour, so the ones it uses need a value here. JUCE's findColour returns black for an id
    // that was never set.
    setApplicationColourId(panelBackgroundColourId, juce::Colour(0xff151618));
    setApplicationColourId(sectionBackgroundColourId, juce::Colour(0xff1b1c1e));
    setApplicationColourId(insetBackgroundColourId, juce::Colour(0xff0e0f11));
    setApplicationColourId(dividerColourId, juce::Colour(0xff2f3032));
    setApplicationColourId(alternateBackgroundColourId, juce::Colour(0xff2f3032));
    setApplicationColourId(routingLineColourId, juce::Colour(0xff44484c));
    setApplicationColourId(secondaryTextColourId, juce::Colour(0xff6d6e70));
    setApplicationColourId(primaryTextColourId, juce::Colours::white);
    setApplicationColourId(thumbColourId, juce::Colour(0xff797a7c));
    setApplicationColourId(shadowColourId, juce::Colour(0x4f000000));
    setApplicationColourId(monitorBackgroundColourId, juce::Colour(0xffd5d6da));
    setApplicationColourId(meterBackgroundColourId, juce::Colour(0xff09090c));
    setApplicationColourId(meterUnlitColourId, juce::Colour(0xff111113));
    setApplicationColourId(meterHighColourId, juce::Colour(0xfffa005a));
    setApplicationColourId(meterMidColourId, juce::Colour(0xffffe500));
    setApplicationColourId(meterLowColourId, juce::Colour(0xff1bc388));
    setApplicationColourId(mixNeutralColourId, juce::Colour(0xff151618));
    setApplicationColourId(mix1ColourId, juce::Colours::white);
    setApplicationColourId(mix2ColourId, juce::Colour(0xff1dc288));
    setApplicationColourId(mix3ColourId, juce::Colour(0xff068fd3));
    setApplicationColourId(mix4ColourId, juce::Colour(0xfffa005a));
    setApplicationColourId(mix5ColourId, juce::Colour(0xffffe500));

    setDefaultSansSerifTypefaceName(ModernFonts::family);
    using Shared = SharedWidgetDrawing;
    // The four faces are kept as members so that getTypefaceForFont can hand out the same pointers
    // at each call instead of parsing the font data again.
    openSansTypeface = Shared::createEmbeddedTypeface(ZelBinaryData::OpenSansRegular_ttf,
                                                      ZelBinaryData::OpenSansRegular_ttfSize);
    boldTypeface =
        Shared::createEmbeddedTypeface(ZelBinaryData::RobotoBold_ttf, ZelBinaryData::RobotoBold_ttfSize);
    mediumTypeface =
        Shared::createEmbeddedTypeface(ZelBinaryData::RobotoMedium_ttf, ZelBinaryData::RobotoMedium_ttfSize);
    regularTypeface = Shared::createEmbeddedTypeface(ZelBinaryData::RobotoRegular_ttf,
                                                     ZelBinaryData::RobotoRegular_ttfSize);

    // drawModernLinearSliderBackground pairs these texts by index with FaderScales::markers, so
    // their order has to match.
    faderScaleLabels = Shared::createFaderScaleLabels();
    loopbackIcon = Shared::createEmbeddedDrawable(ZelBinaryData::VyxLoopbackIconGrey_svg,
                                                  ZelBinaryData::VyxLoopbackIconGrey_svgSize);
}

VyxModernLookAndFeel::~VyxModernLookAndFeel() = default;

// The faces are matched by a part of the name, and the first match wins. A name that matches none
// of the three falls through to the bold face. Height and style flags play no part in the choice.
juce::Typeface::Ptr VyxModernLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    if (name.contains(ModernFonts::medium))
        return mediumTypeface;
    if (name.contains(ModernFonts::regular))
        return regularTypeface;
    if (name.contains(ModernFonts::openSans))
        return openSansTypeface;
    return boldTypeface;
}

//==============================================================================
void VyxModernLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                const juce::Colour& backgroundColour, bool highlighted, bool)
{
    const int width = button.getWidth(), height = button.getHeight();
    const bool on = button.getToggleState();

    // Style 1 must be handled in drawIlluminatedButtonText as well, which puts the caption in the
    // same height - 20 area.
    if (property(button, "style", 0) == 1)
    {
        // Round icon button: a small ring on a line that runs through the button's width.
        const float c = static_cast<float>(juce::jmax(height - 20, 0));
        // For a button 60 x 48, c is 28, so the ring has radius 4 around (30, 7) and the line runs
        // from 0 to 26 and from 34 to 60. At a height of 20 px or less c is 0 and the ring has no
        // size.
        const float r = c / 7.0f;
        const float lineY = c / 4.0f;
        const float centreX = static_cast<float>(width / 2);
        juce::Path icon;
        icon.addLineSegment({0.0f, lineY, centreX - r, lineY}, 1.0f);
        icon.addLineSegment({centreX + r, lineY, static_cast<float>(width), lineY}, 1.0f);
        icon.addEllipse(centreX - r, lineY - r, 2.0f * r, 2.0f * r);

        // Hover overrides the toggle state in the fill but not in the outline, so a toggled-on
        // button under the mouse is grey with a black edge.
        g.setColour(highlighted ? juce::Colours::grey : (on ? juce::Colours::black : juce::Colours::white));
        g.fillPath(icon);
        g.setColour(on ? juce::Colours::black : juce::Colours::grey);
        g.strokePath(icon, juce::PathStrokeType(1.0f));
        return;
    }

    // Keyboard focus, on the button or a child of it, shows as stronger saturation. A pure grey
    // has no saturation to multiply, so it looks the same with and without focus.
    const auto colour =
        backgroundColour.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.3f : 0.9f);
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // A button joined on its right runs into its neighbour, unless it is joined all round.
    const int w = (right && !(left && top && bottom)) ? width : width - 1;
    // The path is offset by 0.5, so a free button 80 px wide spans 0.5 to 79.5 and shows its right
    // border. Joined on the right, it reaches 80.5, past the component's clip, and the border on
    // that side is cut off.
    const int h = height - 1;
    if (w <= 0 || h <= 0)
        return;

    juce::Path body;
    // A corner is rounded only when neither of its two sides is joined. With a neighbour on the
    // left alone, both left corners are square and both right corners stay round.
    body.addRoundedRectangle(0.5f, 0.5f, static_cast<float>(w), static_cast<float>(h), 4.0f, 4.0f,
                             !(left || top), !(right || top), !(left || bottom), !(right || bottom));
    g.setColour(colour);
    g.fillPath(body);
    // The constructor gives both border ids the same grey, so the toggle state shows in the border
    // only where one of them has been set differently.
    g.setColour(button.findColour(on ? CustomColourIds::borderAltColourId : CustomColourIds::borderColourId));
    g.strokePath(body, juce::PathStrokeType(0.5f));
}

juce::Font VyxModernLookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    // A caption with a line break gets the smaller share to leave room for its lines. A button 40
    // px high gives 16 for one line and 12 for several; at 20 px the share would be 8 and the
    // floor of 10 applies.
    const float share = button.getButtonText().containsAnyOf("\r\n") ? 0.3f : 0.4f;
    return juce::Font(juce::jmax(share * static_cast<float>(buttonHeight), 10.0f))
        .withExtraKerningFactor(0.1f);
}

void VyxModernLookAndFeel::drawIlluminatedButtonText(juce::Graphics& g, juce::TextButton& button,
                                                     juce::Colour colour, bool)
{
    if (property(button, "ignoreText", false))
        return;

    g.setColour(colour);
    const int width = button.getWidth(), height = button.getHeight();

    if (property(button, "style", 0) == 1)
    {
        // The caption rests on the bottom of the area whose upper part holds the ring, and its
        // font is sized from that area, not from the whole button.
        const int captionHeight = juce::jmax(height - 20, 0);
        g.setFont(getTextButtonFont(button, captionHeight));
        g.drawText(button.getButtonText(), 0, 0, width, captionHeight, juce::Justification::centredBottom,
                   true);
        return;
    }

    const auto font = getTextButtonFont(button, height);
    g.setFont(font);
    // Indents shrink on joined sides, where no rounded corner needs clearing. In a free button 80
    // x 30, corner is 15 and f is 12, so each side takes min(12, 2 + 7) = 9 and the text gets 62
    // px; a joined side takes 2 + 3 = 5.
    const int corner = juce::jmin(width, height) / 2;
    const int f = juce::roundToInt(font.getHeight());
    const int leftIndent = juce::jmin(f, 2 + (button.isConnectedOnLeft() ? corner / 4 : corner / 2));
    const int rightIndent = juce::jmin(f, 2 + (button.isConnectedOnRight() ? corner / 4 : corner / 2));
    const int textWidth = width - leftIndent - rightIndent;
    if (textWidth <= 0 || height - f <= 0)
        return;
    g.drawFittedText(button.getButtonText(), leftIndent, (height - f) / 2 + 1, textWidth, f,
                     juce::Justification::centred, 1);
}

void VyxModernLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    // During editing the label's text editor shows the text, so drawing it here too would put a
    // second copy behind it.
    if (!label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const juce::Font font(getLabelFont(label));
        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);
        const auto textArea = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        // As many lines as fit in whole: an area 40 px high with a 15 px font allows 2. The floor
        // of 1 keeps the text in a label lower than its font, and 0.5 lets a line be squeezed to
        // half its width before it is shortened.
        g.drawFittedText(
            label.getText(), textArea, label.getJustificationType(),
            juce::jmax(1, static_cast<int>(static_cast<float>(textArea.getHeight()) / font.getHeight())),
            0.5f);
        // Only sets the colour; the frame itself is drawn after both branches.
        g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }
    g.drawRect(label.getLocalBounds());
}

void VyxModernLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
{
    SharedWidgetDrawing::drawComboBox(g, width, height, box);
}

void VyxModernLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The text starts 17 px from the left and takes the rest of the width. Letting clicks through
    // the label means the box itself receives them and can open its popup.
    label.setBounds(17, 1, box.getWidth() - 17, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
    label.setInterceptsMouseClicks(false, false);
}

juce::Font VyxModernLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return ModernFonts::getMedium(14.0f);
}

juce::Font VyxModernLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return getPopupMenuFont();
}

juce::Font VyxModernLookAndFeel::getPopupMenuFont()
{
    // The 12 is a point height, whereas the number given to juce::Font's constructor is a pixel
    // height; the two are not interchangeable.
    return juce::Font().withPointHeight(12.0f).withExtraKerningFactor(0.1f);
}

void VyxModernLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y,
                                         int width, int height, bool isScrollbarVertical,
                                         int thumbStartPosition, int thumbSize, bool, bool)
{
    SharedWidgetDrawing::drawScrollbar(g, scrollbar, *this, x, y, width, height, isScrollbarVertical,
                                       thumbStartPosition, thumbSize);
}

void VyxModernLookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                           double progress, const juce::String& text)
{
    // Looked up once per process and kept, even across look-and-feels.
    static const juce::Colour fillColour = bar.findColour(juce::ProgressBar::foregroundColourId);
    // The fill is asked of the first bar drawn, so a colour set on that bar counts for each later
    // one; the outline comes from this look-and-feel.
    static const juce::Colour outlineColour = findColour(CustomColourIds::dividerColourId);
    SharedWidgetDrawing::drawProgressBar(g, width, height, progress, text, fillColour, outlineColour);
}

void VyxModernLookAndFeel::drawGroupComponentOutline(juce::Graphics& g, int width, int height,
                                                     const juce::String& text, const juce::Justification&,
                                                     juce::GroupComponent& group)
{
    g.setColour(group.findColour(juce::GroupComponent::outlineColourId));
    g.drawRect(0, 0, width, height, 1);

    g.setFont(ModernFonts::getBold(12.0f).withExtraKerningFactor(0.1f));
    g.setColour(group.findColour(juce::GroupComponent::textColourId));
    // Text with line breaks is centred vertically in the frame, a single line sits at the top. The
    // text keeps 12 px from each edge, so a group 200 wide gives it 176, and jmax keeps the box
    // from going negative in a group under 24 px.
    const auto justification =
        text.containsAnyOf("\r\n") ? juce::Justification::centredLeft : juce::Justification::topLeft;
    g.drawFittedText(text, {12, 12, juce::jmax(width - 24, 0), juce::jmax(height - 24, 0)}, justification, 0);
}

void VyxModernLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                            bool)
{
    // Read at the first toggle drawn in the process and kept.
    static const juce::Colour background =
        CustomLookAndFeel::findOwnColour(button, CustomColourIds::panelBackgroundColourId);
    static const juce::Colour outline = findColour(CustomColourIds::dividerColourId);

    const float h = static_cast<float>(button.getHeight());
    // A button 100 x 24 gets a circle of d = 18 at y = 3, with its left edge at 100 - 1 - 18 = 81.
    // Without a caption the left edge is halved to 40.5, which puts the circle in the middle.
    const float d = 0.75f * h;
    const float top = h / 8.0f;
    const float left = static_cast<float>(button.getWidth()) - 1.0f - d;
    const juce::Rectangle<float> circle(button.getButtonText().isEmpty() ? left / 2.0f : left, top, d, d);

    // A radial gradient whose centre lies d / 4 to the right of the circle's and whose radius
    // reaches the top left corner of its box, so the disc darkens toward that side and looks
    // sunken.
    g.setGradientFill(juce::ColourGradient(background, circle.getCentreX() + d / 4.0f, circle.getCentreY(),
                                           juce::Colours::black, circle.getX(), circle.getY(), true));
    g.fillEllipse(circle);
    g.setColour(outline);
    g.drawEllipse(circle.expanded(1.0f), 1.0f);

    const bool on = button.getToggleState();
    if (on || highlighted)
    {
        // A solid dot marks the on state; a half transparent one previews it while the mouse is
        // over a button that is off.
        g.setColour(on ? juce::Colours::white : juce::Colours::white.withAlpha(0.5f));
        g.fillEllipse(juce::Rectangle<float>(d / 2.0f, d / 2.0f).withCentre(circle.getCentre()));
    }

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(juce::Font(d).withExtraKerningFactor(0.1f));
    // Has to follow setColour, which would replace the opacity along with the colour.
    if (!button.isEnabled())
        g.setOpacity(0.5f);
    // The text box ends before the circle: at 100 x 24 it is 100 - 18 - 12 = 70 wide from x = 2,
    // so it stops at 72, and the circle starts at 81.
    g.drawFittedText(button.getButtonText(),
                     {2, 0, juce::jmax(button.getWidth() - juce::roundToInt(d) - 12, 0), button.getHeight()},
                     juce::Justification::centredLeft, 10);
}

void VyxModernLookAndFeel::drawModernToggleButton(juce::Graphics& g, juce::ToggleButton& button, juce::Colour,
                                                  bool highlighted)
{
    drawToggleButton(g, button, highlighted, false);
}

void VyxModernLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                                 juce::TextEditor& editor)
{
    g.setColour(editor.findColour(juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle(juce::Rectangle<int>(width, height).toFloat(), 5.0f, 2.0f);
}

void VyxModernLookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                         bool isMouseDown)
{
    // The font is given without a size because the shared drawing sets its height from the tab's
    // depth.
    SharedWidgetDrawing::drawTabButton(button, g, isMouseOver, isMouseDown, juce::Colours::grey,
                                       juce::Font());
}

int VyxModernLookAndFeel::getTabButtonBestWidth(juce::TabBarButton& button, int tabDepth)
{
    int width =
        juce::Font(static_cast<float>(tabDepth) * 0.6f).getStringWidth(button.getButtonText().trim()) +
        getTabButtonOverlap(tabDepth) * 2;
    // In a vertical bar the tab's length runs downwards, so the extra component counts by its
    // height.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();
    // A tab 30 deep is between 60 and 90 long whatever its name, so a long name does not stretch
    // the bar.
    return juce::jlimit(tabDepth * 2, tabDepth * 3, width);
}

//==============================================================================
void VyxModernLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    const int style = property(slider, "style", 1);
    const int ticks = property(slider, "ticks", 0);
    const double scaleFromEdge = property(slider, "scaleFromEdge", 0.0);
    const int halfSeg = property(slider, "halfSeg", 0);
    const double chamfer = property(slider, "chamfer", 2.0);
    const double shadow = property(slider, "shadow", 5.0);
    const double pointerLength = property(slider, "ptr", 0.75);

    // This colours the scale ring, not the cap: the cap takes the slider's thumbColourId and its
    // edge the trackColourId.
    const auto face = CustomLookAndFeel::findOwnColour(slider, ModernSlider::knobFaceColourId,
                                                       findColour(ModernSlider::knobFaceColourId));
    const auto valueColour = slider.findColour(juce::Slider::rotarySliderFillColourId);
    const auto labelColour = CustomLookAndFeel::findOwnColour(
        slider, CustomColourIds::secondaryTextColourId, findColour(CustomColourIds::secondaryTextColourId));
    auto cap = slider.findColour(juce::Slider::thumbColourId);
    const auto rim = slider.findColour(juce::Slider::trackColourId);
    const auto shadowColour = CustomLookAndFeel::findOwnColour(slider, CustomColourIds::shadowColourId,
                                                               findColour(CustomColourIds::shadowColourId));

    // The 10 px margin holds the end labels and the shadow, which can reach beyond the ring. For a
    // knob 100 x 100 with scaleFromEdge 0, outer is 40, inner 32.8 and the cap radius 30. At 20 px
    // or less nothing is left to draw.
    const auto area =
        juce::Rectangle<int>(x + 10, y + 10, juce::jmax(width - 20, 0), juce::jmax(height - 20, 0)).toFloat();
    const auto centre = area.getCentre();
    const float outer = juce::jmax(0.0f, juce::jmin(area.getWidth(), area.getHeight()) / 2.0f -
                                             static_cast<float>(scaleFromEdge));
    if (outer <= 0.0f)
        return;
    const float inner = outer * 0.82f;
    const float span = rotaryEndAngle - rotaryStartAngle;
    const float angle = rotaryStartAngle + sliderPos * span;

    // The scale ring: pie segments with a small gap (the chamfer) between them, or radial ticks.
    const int segments = 10 + (ticks != 0 ? 1 : 0) + (style == 3 ? 2 : 0);
    // Ten steps cover the sweep, twelve in style 3. Ticks stand on the step boundaries, so they
    // need one more than the steps: 11 ticks enclose 10 steps, whereas 10 pie segments fill them.
    const float step = span / (style == 3 ? 12.0f : 10.0f);
    // Turns the chamfer from pixels into an angle: 2 px at radius 40 is 0.05 rad. The limit of a
    // quarter step keeps the segments visible on a very small knob.
    const float gap = juce::jmin(step / 4.0f, static_cast<float>(chamfer) / juce::jmax(outer, 1.0f));
    juce::Path ring;
    for (int i = 0; i < segments; ++i)
    {
        const float a = rotaryStartAngle + static_cast<float>(i) * step;
        if (ticks != 0)
        {
            ring.startNewSubPath(centre.getPointOnCircumference(inner, a));
            ring.lineTo(centre.getPointOnCircumference(outer, a));
            continue;
        }
        // Half the gap is taken off either end, so neighbours stay a full gap apart. The last
        // argument, 0.82, is the share of the radius left hollow.
        ring.addPieSegment(juce::Rectangle<float>(2.0f * outer, 2.0f * outer).withCentre(centre),
                           a + gap / 2.0f, a + step - gap / 2.0f, inner / outer);
        if (halfSeg != 0)
        {
            ring.startNewSubPath(centre.getPointOnCircumference(inner, a + step / 2.0f));
            ring.lineTo(centre.getPointOnCircumference(outer, a + step / 2.0f));
        }
    }
    g.setColour(face);
    g.strokePath(ring, juce::PathStrokeType(ticks != 0 ? 2.0f : 1.0f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));

    // End labels just below the ends of the ring.
    const char* leftText = SharedWidgetDrawing::infinityMark;
    const char* rightText = "0";
    // The defaults, infinity and 0, stay in place for styles not named here. dotBarStyle clears
    // both texts together, so testing leftText alone is enough further down.
    if (style == ModernSlider::panStyle)
    {
        leftText = "L";
        rightText = "R";
    }
    else if (style == ModernSlider::plusMinusSixStyle)
    {
        leftText = "-6";
        rightText = "+6";
    }
    else if (style == ModernSlider::dotBarStyle)
    {
        leftText = rightText = nullptr;
    }
    if (leftText != nullptr)
    {
        g.setColour(labelColour);
        g.setFont(10.0f);
        // JUCE measures these angles clockwise from the top, the same as for the arc and the
        // pointer below, so one pair of angles serves ring, labels and value.
        const auto leftEnd = centre.getPointOnCircumference(outer, rotaryStartAngle);
        const auto rightEnd = centre.getPointOnCircumference(outer, rotaryEndAngle);
        // fromUTF8 is needed for the infinity mark, which is a multi-byte sequence; the plain
        // String constructor expects ASCII.
        g.drawText(juce::String::fromUTF8(leftText),
                   juce::Rectangle<float>(10.0f, 10.0f).withCentre(leftEnd.translated(-2.0f, 6.0f)),
                   juce::Justification::centred, false);
        g.drawText(juce::String::fromUTF8(rightText),
                   juce::Rectangle<float>(10.0f, 10.0f).withCentre(rightEnd.translated(2.0f, 6.0f)),
                   juce::Justification::centred, false);
    }

    // The cap with its shadow.
    const float capRadius = 0.75f * outer;
    const auto capArea = juce::Rectangle<float>(2.0f * capRadius, 2.0f * capRadius).withCentre(centre);
    if (shadow > 0.0)
    {
        g.setColour(shadowColour);
        g.fillEllipse(capArea.translated(static_cast<float>(shadow) / 2.0f, static_cast<float>(shadow)));
    }
    // Has to come before the gradient, which is built from the value cap has at that moment.
    if (slider.isMouseOver(true))
        cap = cap.brighter(0.025f);
    g.setGradientFill(juce::ColourGradient::vertical(cap.brighter(0.1f), capArea.getY(), cap.darker(0.1f),
                                                     capArea.getBottom()));
    g.fillEllipse(capArea);
    // The rim runs from dark to light, against the cap's light to dark, which gives the edge a
    // bevelled look.
    g.setGradientFill(juce::ColourGradient::vertical(rim.darker(0.5f), capArea.getY(), rim.brighter(0.2f),
                                                     capArea.getBottom()));
    g.drawEllipse(capArea, 2.0f);

    // The pointer, and the value as an arc around the cap.
    juce::Path pointer;
    // Built around the origin and pointing up: with capRadius 30 and ptr 0.75 it covers y from -30
    // to -7.5. The rotation must come before the move to the centre, or the pointer would swing
    // around the component's corner.
    pointer.addRectangle(-1.0f, -capRadius, 2.0f, static_cast<float>(pointerLength) * capRadius);
    g.setColour(juce::Colours::black);
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(centre));

    juce::Path value;
    // The arc lies 3 px outside the cap and starts at rotaryStartAngle for each style, so a pan
    // knob in its middle position shows half a sweep.
    value.addCentredArc(centre.x, centre.y, capRadius + 3.0f, capRadius + 3.0f, 0.0f, rotaryStartAngle, angle,
                        true);
    g.setColour(valueColour);
    g.strokePath(value,
                 juce::PathStrokeType(2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Slider::SliderLayout VyxModernLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = slider.getLocalBounds();
    return layout;
}

void VyxModernLookAndFeel::drawLinearSlider(juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The 5 px taken off the height are where the cap's shadow falls, as it is drawn 5 px lower
    // than the cap. The position and style passed in are ignored; the thumb method works from the
    // slider's value.
    drawLinearSliderThumb(g, slider.getWidth(), slider.getHeight() - 5, slider);
}

void VyxModernLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int width, int height,
                                                 juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    const float along = static_cast<float>(horizontal ? width : height);
    const float across = static_cast<float>(horizontal ? height : width);
    const float travel = juce::jmax(along - static_cast<float>(capLength), 0.0f);
    // An empty range has no meaningful proportion and would divide by zero, so it counts as 0 and
    // the cap rests at the low end.
    const double proportion =
        slider.getMaximum() > slider.getMinimum()
            ? juce::jlimit(0.0, 1.0, slider.valueToProportionOfLength(slider.getValue()))
            : 0.0;
    // A vertical cap runs backwards because y grows downwards: with a travel of 100 and a
    // proportion of 0.25 it sits 75 from the top, a horizontal one 25 from the left.
    const float offset =
        horizontal ? static_cast<float>(proportion) * travel : static_cast<float>(1.0 - proportion) * travel;
    const float side = (across - static_cast<float>(capWidth)) / 2.0f;
    const auto capArea = horizontal ? juce::Rectangle<float>(offset, side, capLength, capWidth)
                                    : juce::Rectangle<float>(side, offset, capWidth, capLength);
    const bool over = slider.isMouseOverOrDragging();

    // The lit bar from the cap to the end of the track at the bottom (left).
    auto lit = findColour(CustomColourIds::thumbColourId);
    if (over)
        lit = lit.brighter(1.0f);
    g.setColour(lit);
    // The lit bar starts under the cap's centre, so the cap drawn later hides that end; the other
    // end stops trackInset short of the full length.
    const float end = along - static_cast<float>(trackInset);
    if (horizontal)
        g.fillRect(juce::Rectangle<float>(static_cast<float>(trackInset), across / 2.0f - 1.5f,
                                          juce::jmax(capArea.getCentreX() - trackInset, 0.0f), 3.0f));
    else
        g.fillRect(juce::Rectangle<float>(across / 2.0f - 1.5f, capArea.getCentreY(), 3.0f,
                                          juce::jmax(end - capArea.getCentreY(), 0.0f)));

    g.setColour(CustomLookAndFeel::findOwnColour(slider, CustomColourIds::shadowColourId,
                                                 findColour(CustomColourIds::shadowColourId)));
    // Drawn between the lit bar and the cap, so the shadow falls on the bar but not on the cap.
    g.fillRoundedRectangle(capArea.translated(5.0f, 5.0f), 4.0f);

    g.setGradientFill(juce::ColourGradient::vertical(over ? capTop.brighter(0.025f) : capTop, capArea.getY(),
                                                     capBottom, capArea.getBottom()));
    g.fillRoundedRectangle(capArea, 4.0f);

    // Grip lines across the cap: a highlight over a shade, around its middle.
    const auto highlight = capTop.brighter(0.15f);
    const auto shade = capBottom.darker(0.25f);
    // Five pairs span 24 px around the middle. The shade 1 px after each highlight makes the pair
    // read as a groove, and the lines stop 4 px short of the cap's sides.
    for (const float at : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
    {
        if (horizontal)
        {
            const float lx = capArea.getCentreX() + at;
            g.setColour(highlight);
            g.drawLine(lx, capArea.getY() + 4.0f, lx, capArea.getBottom() - 4.0f, 0.5f);
            g.setColour(shade);
            g.drawLine(lx + 1.0f, capArea.getY() + 4.0f, lx + 1.0f, capArea.getBottom() - 4.0f, 0.5f);
        }
        else
        {
            const float ly = capArea.getCentreY() + at;
            g.setColour(highlight);
            g.drawLine(capArea.getX() + 4.0f, ly, capArea.getRight() - 4.0f, ly, 0.5f);
            g.setColour(shade);
            g.drawLine(capArea.getX() + 4.0f, ly + 1.0f, capArea.getRight() - 4.0f, ly + 1.0f, 0.5f);
        }
    }
}

void VyxModernLookAndFeel::drawModernLinearSliderBackground(juce::Graphics& g, int width, int height,
                                                            juce::Slider& slider)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    g.setColour(scaleColour);
    // The tick is 27.5 px long and centred: at a width of 60 it runs from 16.25 to 43.75, and the
    // track drawn later covers its middle.
    const float tickStart = (w - 27.5f) / 2.0f;
    const int labelWidth = (width - capWidth) / 2 - 2;
    const juce::Font labelFont(10.0f), offFont = juce::Font().withPointHeight(12.0f);
    // Stops at the shorter of the two lists, since each label needs a marker at the same index.
    for (int i = 0; i < faderScaleLabels.size() && i < static_cast<int>(FaderScales::markers.size()); ++i)
    {
        if (!SharedWidgetDrawing::isScaleLabelShown(i, height))
            continue;
        const float position = FaderScales::markers[static_cast<size_t>(i)];
        // Places the tick at the cap's centre for that position: 0 gives h - capLength / 2, 1
        // gives capLength / 2, and 0.5 in a height of 200 gives 100. This has to change together
        // with the offset in drawLinearSliderThumb.
        const int tickY = static_cast<int>(position * -(h - capLength) + (h - capLength / 2.0f));
        const bool last = i == faderScaleLabels.size() - 1;
        g.setFont(last ? offFont : labelFont);
        g.drawLine(tickStart, static_cast<float>(tickY), w - tickStart, static_cast<float>(tickY), 1.0f);
        if (labelWidth > 0)
            g.drawText(faderScaleLabels[i], 0, tickY - 5, labelWidth, 10, juce::Justification::centredRight,
                       false);
    }

    const auto track =
        slider.isHorizontal()
            ? juce::Rectangle<float>(trackInset, h / 2.0f - 3.5f, w - 2.0f * trackInset, trackWidth)
            : juce::Rectangle<float>(w / 2.0f - 3.5f, trackInset, trackWidth, h - 2.0f * trackInset);
    if (track.isEmpty())
        return;
    const auto trackColour = slider.findColour(juce::Slider::trackColourId);
    g.setColour(trackColour);
    g.fillRoundedRectangle(track, 3.0f);
    // The outline starts in the track's own colour, so it blends in at the left and shows as a
    // grey edge at the right.
    g.setGradientFill(
        juce::ColourGradient::horizontal(trackColour, track.getX(), scaleColour, track.getRight()));
    g.drawRoundedRectangle(track, 3.0f, 0.5f);
}

//==============================================================================
void VyxModernLookAndFeel::drawModernMeterBackground(juce::Graphics& g, ModernMeterComponent& meter,
                                                     juce::ColourGradient& gradient)
{
    // The gradient parameter is overwritten, not read. drawModernMeter takes its gradient from
    // meter.getColourGradient and relies on it being the one built here.
    const bool horizontal = meter.getStyle() == ModernMeterComponent::horizontal;
    const float w = static_cast<float>(meter.getWidth()), h = static_cast<float>(meter.getHeight());

    // Green at the start (bottom or left), red at the end, and the same gradient for the peak line.
    gradient = horizontal
                   ? juce::ColourGradient(findColour(CustomColourIds::meterLowColourId), 0.0f, 0.0f,
                                          findColour(CustomColourIds::meterHighColourId), w, 0.0f, false)
                   : juce::ColourGradient(findColour(CustomColourIds::meterLowColourId), 0.0f, h,
                                          findColour(CustomColourIds::meterHighColourId), 0.0f, 0.0f, false);
    gradient.addColour(0.4, findColour(CustomColourIds::meterMidColourId));
    g.setGradientFill(gradient);
    g.fillAll();

    // Segments: an unlit line every other pixel across the bar.
    g.setColour(findColour(CustomColourIds::meterUnlitColourId));
    // The lines fall on the even pixels 0, 2, 4 and so on, each 1 px thick, so the gradient shows
    // through on the odd ones.
    if (horizontal)
        for (int x = 0; x < meter.getWidth(); x += 2)
            g.fillRect(x, 0, 1, meter.getHeight());
    else
        for (int y = 0; y < meter.getHeight(); y += 2)
            g.fillRect(0, y, meter.getWidth(), 1);
}

void VyxModernLookAndFeel::drawModernMeter(juce::Graphics& g, ModernMeterComponent& meter,
                                           juce::Image& background, int litLength, int peakPosition)
{
    const bool horizontal = meter.getStyle() == ModernMeterComponent::horizontal;
    const int width = meter.getWidth(), height = meter.getHeight();
    // The picture is stretched over the whole meter and then darkened; the lit part is simply what
    // the cover leaves visible.
    if (background.isValid())
        g.drawImage(background, 0, 0, width, height, 0, 0, background.getWidth(), background.getHeight());

    // The unlit part covers the bar, fading in toward the lit length.
    const auto unlit = findColour(CustomColourIds::meterUnlitColourId);
    if (litLength > 0)
    {
        // In a vertical meter 100 high with litLength 50, the cover is clear from the bottom up to
        // y = 90 and solid from y = 50 upwards, because a gradient keeps its end colours beyond
        // its end points. The bar thus fades out over the upper four fifths of its length.
        const float from = 0.2f * static_cast<float>(litLength), to = static_cast<float>(litLength);
        const float h = static_cast<float>(height);
        g.setGradientFill(
            horizontal
                ? juce::ColourGradient(unlit.withAlpha(0.0f), from, 0.0f, unlit, to, 0.0f, false)
                : juce::ColourGradient(unlit.withAlpha(0.0f), 0.0f, h - from, unlit, 0.0f, h - to, false));
    }
    else
    {
        // With nothing lit the whole meter is covered evenly; a gradient would have both its
        // points in the same place.
        g.setColour(unlit);
    }
    g.fillRect(0, 0, width, height);

    // A position of 0 hides the line. It is 2 px thick and lies just inside the peak: position 40
    // in a height of 100 fills rows 60 and 61. Its gradient spans the whole meter, so it has the
    // colour the bar has at that place.
    if (peakPosition > 0)
    {
        g.setGradientFill(meter.getColourGradient());
        if (horizontal)
            g.fillRect(peakPosition - 2, 0, 2, height);
        else
            g.fillRect(0, height - peakPosition, width, 2);
    }
}

void VyxModernLookAndFeel::drawMeterGroup(juce::Graphics& g, MeterGroupComponent& group,
                                          juce::Rectangle<int> meterArea)
{
    // A faint rim on the top and left.
    g.setColour(juce::Colour(0x07ffffff));
    g.fillRoundedRectangle(meterArea.toFloat(), 5.0f);
    g.setColour(CustomLookAndFeel::findOwnColour(group, CustomColourIds::meterBackgroundColourId,
                                                 findColour(CustomColourIds::meterBackgroundColourId)));
    // One pixel smaller at the right and bottom, so the fill beneath it stays uncovered along
    // those two sides.
    g.fillRoundedRectangle(meterArea.withTrimmedRight(1).withTrimmedBottom(1).toFloat(), 5.0f);
}

void VyxModernLookAndFeel::drawCombinedMeterComponent(juce::Graphics& g, ModernCombinedMeterComponent& cell,
                                                      juce::Rectangle<int> clipArea, bool clipped)
{
    // The indicator is drawn whether or not the meter has clipped; only its colour changes.
    SharedWidgetDrawing::drawCombinedMeterCell(
        g, cell.getLocalBounds(), clipArea, findColour(CustomColourIds::meterBackgroundColourId),
        findColour(clipped ? CustomColourIds::meterHighColourId : CustomColourIds::meterUnlitColourId));
}

void VyxModernLookAndFeel::drawHistoryMeter(juce::Graphics& g,
                                            std::list<HistoryMeter::HistoryMeterValue>& values,
                                            HistoryMeter& meter)
{
    // Read at the first history drawn in the process and kept.
    static const juce::Colour background = findColour(CustomColourIds::insetBackgroundColourId);
    // Each entry brings its own colour, so the lambda just passes it on for the shared drawing to
    // fade into the background.
    SharedWidgetDrawing::drawHistoryBars(g, values, meter.getWidth(), meter.getHeight(), background,
                                         [](const HistoryMeter::HistoryMeterValue& value)
                                         { return value.colour; });
}

//==============================================================================
void VyxModernLookAndFeel::drawChannelColourIndicator(juce::Graphics& g, ChannelIndicatorColour&,
                                                      juce::ColourGradient& gradient, juce::Colour colour,
                                                      int width)
{
    // A strip 4 px high, 1 px from the top and left. The gradient goes over it and the rest of the
    // component, so it has to be drawn second and needs transparency for the strip to show.
    g.setColour(colour);
    g.fillRect(1, 1, width, 4);
    g.setGradientFill(gradient);
    g.fillAll();
}

void VyxModernLookAndFeel::drawViewPortOverlay(juce::Graphics& g, juce::ColourGradient& gradient)
{
    // The gradient is laid over what has been painted before it, so its transparent parts decide
    // what stays visible.
    g.setGradientFill(gradient);
    g.fillAll();
}

juce::Rectangle<int> VyxModernLookAndFeel::getLoopbackIndicatorBounds(bool, juce::Rectangle<int> area)
{
    // Centres the 30 px square in the area: a width of 60 gives 60 - min(60, 45) = 15. At 30 px or
    // less the minimum is the width itself, so the square starts at the area's left edge and can
    // stick out at the right.
    const int w = area.getWidth();
    return {area.getX() + w - juce::jmin(w, w / 2 + 15), area.getY() + 75, 30, 30};
}
