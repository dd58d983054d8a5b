/*
 * Edits the routing of one output pair with two source selectors, one above the other. A click
 * never changes the view directly: it asks the model for new sources, and the model's report
 * arrives in routingChanged, which sets the view mode, the labels and the selected routes. A
 * change of view mode also sends the wanted height to the owner through the callback; the row does
 * not resize itself. Headphone and phone outputs show an icon where other pairs have the button
 * that switches between stereo and dual mono.
 */
#include "ui/console/StereoRoutingComponent.h"

#include <ZelBinaryData.h>

#include "ui/controls/IlluminatedButton.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"

namespace
{
constexpr int iconSide = 22;

// Headphones are tested first and are the only kind with a drawing of their own for the ZEL style.
// A null result means an ordinary output, which makes the constructor build the mode button
// instead.
std::unique_ptr<juce::Drawable> makeOutputIcon(const RoutingModel& model, VyxTypes::GUI_STYLE style)
{
    if (model.isHeadphonesOutput())
    {
        if (style == VyxTypes::GUI_STYLE_ZEL)
            return SharedWidgetDrawing::createEmbeddedDrawable(
                ZelBinaryData::ZELSystemPanelHeadphones_svg, ZelBinaryData::ZELSystemPanelHeadphones_svgSize);
        return SharedWidgetDrawing::createEmbeddedDrawable(ZelBinaryData::headphones_svg,
                                                           ZelBinaryData::headphones_svgSize);
    }
    if (model.isPhoneOutput())
        return SharedWidgetDrawing::createEmbeddedDrawable(ZelBinaryData::PhoneIcon_svg,
                                                           ZelBinaryData::PhoneIcon_svgSize);
    return nullptr;
}
} // namespace

StereoRoutingComponent::StereoRoutingComponent(HeightCallback onHeightChange, RoutingModel* model_,
                                               const juce::String& left, const juce::String& right,
                                               VyxTypes::GUI_STYLE style)
    : heightCallback(std::move(onHeightChange)), model(model_), leftName(left), rightName(right),
      guiStyle(style)
{
    setName("Stereo Routing Component");
    jassert(model != nullptr);

    const bool headphones = model->isHeadphonesOutput();
    icon = makeOutputIcon(*model, guiStyle);
    if (icon != nullptr)
    {
        icon->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*icon);
    }
    else
    {
        modeButton = guiStyle == VyxTypes::GUI_STYLE_ZEL
                         ? MonoRoutingComponent::createZelStyleButton("STEREO", *this)
                         : std::make_unique<IlluminatedButton>("STEREO");
        // The button must not flip by itself, because the model may end up unchanged, for instance
        // when the user declines the question in modeButtonClicked. Its text changes only in
        // setViewMode.
        modeButton->setClickingTogglesState(false);
        modeButton->addListener(static_cast<ModifierKeyButton::Listener*>(this));
        addAndMakeVisible(*modeButton);
    }

    const auto& definitions = model->getRoutingDefinitions();
    const auto request = [this](juce::Component* selector, VyxTypes::RoutingSource source)
    {
        RoutingChangeRequest(selector, source);
    };
    selectors.add(new MonoRoutingComponent(leftName, definitions, request, guiStyle, headphones));
    selectors.add(new MonoRoutingComponent(rightName, definitions, request, guiStyle, headphones));
    // The second selector stays in dual mono for good; routingChanged switches the mode of the
    // first one only.
    selectors[1]->setMode(RoutingModel::DUAL_MONO);
    for (auto* selector : selectors)
        addAndMakeVisible(selector);

    // Reports at once, which sets the view, the sources and the first height.
    model->addListener(this);
}

StereoRoutingComponent::~StereoRoutingComponent()
{
    // The model is not owned and must still exist here; it would otherwise keep reporting to a
    // destroyed row.
    model->removeListener(this);
    if (modeButton != nullptr)
        modeButton->removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

int StereoRoutingComponent::getRouteButtonsXoffset() const
{
    if (selectors.isEmpty())
        return modeAreaWidth + 10;
    // The selectors start to the right of the mode area, so its width is added to turn the
    // selector's own offset into one measured from this row's left edge.
    return selectors[0]->getRouteButtonsXoffset() + modeAreaWidth;
}

int StereoRoutingComponent::getRouteButtonWidth() const
{
    return selectors.isEmpty() ? 0 : selectors[0]->getRouteButtonWidth();
}

void StereoRoutingComponent::routingChanged(RoutingModel* changed)
{
    if (changed != model)
        return;

    // Any mode other than STEREO is shown as dual mono.
    const auto mode =
        model->getMode() == RoutingModel::STEREO ? RoutingModel::STEREO : RoutingModel::DUAL_MONO;
    setViewMode(mode == RoutingModel::STEREO ? STEREO_VIEW : DUAL_MONO_VIEW);
    selectors[0]->setMode(mode);
    selectors[0]->setRoute(model->getLeftRoutingSource());
    selectors[1]->setRoute(model->getRightRoutingSource());
}

void StereoRoutingComponent::setViewMode(ViewMode mode)
{
    // A report that changes only the sources stops here, so the owner is asked for a new height
    // only when the view really changes.
    if (mode == viewMode)
        return;
    viewMode = mode;

    const auto pairName = leftName + " + " + rightName;
    switch (viewMode)
    {
    case DUAL_MONO_VIEW:
        desiredHeight = dualMonoViewHeight;
        selectors[0]->setLabel(leftName);
        if (modeButton != nullptr)
        {
            modeButton->setButtonText("MONO");
            modeButton->setTitle(pairName + " dual mono");
        }
        break;
    case STEREO_VIEW:
        desiredHeight = stereoViewHeight;
        // Without channel names the pair name would be a bare plus sign, so the label stays empty,
        // and paint then draws no bar.
        if (leftName.isNotEmpty())
            selectors[0]->setLabel(pairName);
        if (modeButton != nullptr)
        {
            modeButton->setButtonText("STEREO");
            modeButton->setTitle(pairName + " stereo");
        }
        break;
    case UNSET_VIEW:
        desiredHeight = 0.0f;
        break;
    }

    if (heightCallback)
        heightCallback(this, desiredHeight);

    for (int i = 0; i < selectors.size(); ++i)
        selectors[i]->updateToggleButtonsAccessibleState(viewMode == STEREO_VIEW, i);
}

// In stereo the chosen source goes to the pair as a whole. In dual mono the model takes both sides
// at once, so the side that was not clicked is read back and passed unchanged: choosing A on the
// left while the right has B sends A and B.
void StereoRoutingComponent::RoutingChangeRequest(juce::Component* selector, VyxTypes::RoutingSource source)
{
    if (model->getMode() == RoutingModel::STEREO)
    {
        model->setSource(source);
        return;
    }

    if (selector == selectors[0])
        model->setSource(source, model->getRightRoutingSource());
    else if (selector == selectors[1])
        model->setSource(model->getLeftRoutingSource(), source);
}

void StereoRoutingComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != nullptr && button == modeButton.get())
        modeButtonClicked();
}

void StereoRoutingComponent::modeButtonClicked()
{
    if (model->getMode() != RoutingModel::STEREO)
    {
        // Going to stereo, the left source becomes the pair's and the right side's own choice is
        // dropped.
        model->setSource(model->getLeftRoutingSource());
        return;
    }

    const auto left = model->getLeftRoutingSource();
    // Going to dual mono, both sides start on the source the pair had, provided it is offered
    // there. Otherwise the user has to agree to direct playback on both sides instead.
    if (isAllowedInDualMono(left))
    {
        model->setSource(left, left);
        return;
    }

    // The box runs a modal loop: an unplug meanwhile may take this row, and its model, away.
    const SafePointer<StereoRoutingComponent> self(this);
    const bool confirmed = MonoRoutingComponent::confirmLoudRouting(*this);
    // The self test comes first, since no member may be touched once the row is gone. Declining
    // leaves the model as it was.
    if (self == nullptr || !confirmed)
        return;

    const VyxTypes::RoutingSource direct{VyxTypes::ROUTING_DIRECT, 0};
    model->setSource(direct, direct);
}

bool StereoRoutingComponent::isAllowedInDualMono(const VyxTypes::RoutingSource& source) const
{
    // The definition counts only when its source is exactly the one asked for. Failing that, the
    // first definition that stands for the source decides, and with none the answer is no.
    const auto& exact = model->getRoutingDefinition(source);
    if (exact.source == source)
        return exact.availableInDualMono;
    // The rule of the lit toggle: a row on any channel's direct playback shows DAW THRU, so it
    // goes to dual mono as DAW THRU does.
    for (const auto& definition : model->getRoutingDefinitions())
        if (MonoRoutingComponent::standsFor(definition.source, source))
            return definition.availableInDualMono;
    return false;
}

void StereoRoutingComponent::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Limits the mode area to the row's width, so that the selectors get a width of 0 rather than
    // a negative one in a very narrow row.
    const int m = juce::jmin(w, modeAreaWidth);

    if (icon != nullptr)
    {
        // The icon is centred over the whole row height and so moves as the row grows, while the
        // mode button below stays level with the first selector. Either one sets lineStart, from
        // which paint draws the divider.
        const juce::Rectangle<float> square(static_cast<float>(x + (m - iconSide) / 2),
                                            static_cast<float>(y + (h - iconSide) / 2), iconSide, iconSide);
        icon->setTransformToFit(square, juce::RectanglePlacement::centred);
        lineStart = square.getRight();
    }
    else if (modeButton != nullptr)
    {
        modeButton->setBounds(x + 5, y + 7, 70, 20);
        lineStart = static_cast<float>(modeButton->getRight());
    }
    lineEnd = static_cast<float>(x + m + 5);

    int top = y;
    int remaining = h;
    for (auto* selector : selectors)
    {
        // Height is handed out from the top, so the second selector gets only what the first
        // leaves over. After the margins of 7 pixels above and below, a share of 14 or less comes
        // to a height of 0, which hides the selector; as the row grows it opens up gradually.
        const int rowHeight = juce::jlimit(0, selectorRowHeight, remaining);
        selector->setBounds(x + m, top + 7, juce::jmax(w - m, 0), juce::jmax(rowHeight - 14, 0));
        top += rowHeight;
        remaining -= rowHeight;
    }
}

void StereoRoutingComponent::paint(juce::Graphics& g)
{
    if (guiStyle != VyxTypes::GUI_STYLE_ZEL)
    {
        // Looked up once, by the first row painted in such a style, and then shared by all rows.
        static const auto lineColour =
            CustomLookAndFeel::findOwnColour(*this, CustomColourIds::dividerColourId);
        g.setColour(lineColour);
        // Leaves 5 pixels free after the button or icon and draws nothing when no length remains.
        // With lineStart at 75 and lineEnd at 95 the line begins at 80 and is 15 long.
        if (lineEnd > lineStart + 5.0f)
            g.fillRect(lineStart + 5.0f, 19.0f, lineEnd - lineStart - 5.0f, 2.0f);
    }

    // Joins the two channel numbers in dual-mono view; nothing in stereo view or without numbers.
    static const auto barColour =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::routingLineColourId);
    // The bar is as long as the row is taller than its stereo height, so it grows along with the
    // row. A row 30 pixels taller gets a bar reaching 30 pixels down from the centre of the first
    // number.
    const int barHeight = getHeight() - static_cast<int>(stereoViewHeight);
    if (barHeight > 0 && !selectors.isEmpty() && selectors[0]->getLabel().isNotEmpty())
    {
        const auto centre = selectors[0]->getIdLabelCentrePoint();
        g.setColour(barColour);
        g.fillRect(centre.x - 5, centre.y, 10, barHeight);
    }
}
