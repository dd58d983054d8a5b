/*
 * Sets up one mix-master panel that switches between a low bar and an expanded view. The
 * constructor chooses the title and fonts, and buildTable() gives the transition two sets of
 * bounds and fades for each child, the collapsed one first and the expanded one second.
 * layOutCollapsedRows() then replaces the collapsed bounds of the solo button, knob, name and
 * loop-back icon with ones worked out from the real size. The artist-mix flag is read once, at
 * construction, and shapes the title, table and height, so a later change goes to the owner as a
 * rebuild request and is not applied here.
 */
#include "ui/console/ZelMixMasterComponent.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
using Row = MixMasterTransition;
using Move = MixMasterTransition::Move;

constexpr int artistMixType = 6;
// Width the small knob takes from the name's row. The table and the collapsed layout both use it:
// nameWidth - 54 in buildTable() is the row's end, 10 + nameWidth, less these 64 px.
constexpr int smallKnobRoom = 64;
} // namespace

ZelMixMasterComponent::ZelMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                                             MonitorControllerModel* monitorModel,
                                             OutputControlModel* outputControlModel)
    : MixMasterPanel(left, right, monitorModel, outputControlModel, "MASTER MIX", collapsedHeight),
      artistMixEnabled(left->isArtistMixEnabled())
{
    nameLabel.setFont(juce::Font(18.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    nameLabel.setJustificationType(juce::Justification::centred);

    // An artist mix that is off falls through to "MASTER MIX".
    const juce::String typeText = mixType == cueMixType                          ? "CUE MASTER"
                                  : mixType == artistMixType && artistMixEnabled ? "ARTIST MIX"
                                                                                 : "MASTER MIX";
    typeLabel.setText(typeText, juce::dontSendNotification);
    typeLabel.setFont(juce::Font(15.0f, juce::Font::bold).withExtraKerningFactor(0.1f));
    typeLabel.setJustificationType(juce::Justification::centred);

    // Visibility is settled only when the fade has ended, so the label is not cut off while it
    // fades out.
    transition.onFadeFinished = [this](MixMasterView::State state)
    {
        typeLabel.setVisible(state == MixMasterView::expanded);
    };
    // Comes last, with the labels and the fade handler ready. A virtual call made from here
    // reaches this class's overrides, which it would not from the base constructor.
    initialise();
}

bool ZelMixMasterComponent::isInactiveArtistMix() const noexcept
{
    return mixType == artistMixType && !artistMixEnabled;
}

void ZelMixMasterComponent::buildTable()
{
    const bool inactive = isInactiveArtistMix();
    // The 218 px panel less 10 px on each side leaves 198; the 34 px solo button brings that down
    // to 164.
    const int nameWidth = hasSolo ? 164 : 198;
    const Move show{1.0f, 0, 250};
    const Move hide{0.0f, 0, 250};
    const juce::Rectangle<int> knobExpanded{36, 82, 110, 110};

    transition.setChild(Row::soloButton, hasSolo ? &soloButton : nullptr, {174, 23, 34, 34},
                        {174, 10, 34, 34}, show, show);
    transition.setChild(Row::nameLabel, &nameLabel,
                        {10, 35, inactive ? nameWidth - smallKnobRoom : nameWidth, 10},
                        {10, 10, nameWidth, 34}, show, show);
    transition.setChild(Row::typeLabel, &typeLabel, {10, 44, 198, 12}, {10, 44, 198, 12}, hide,
                        {1.0f, 0, 400});
    // The knob normally has the same bounds in both states and only fades. For an inactive artist
    // mix it is small and shown in the bar: without a solo button it runs from 198 - 54 = 144 to
    // 208.
    transition.setChild(Row::levelKnob, hasKnob ? &levelKnob : nullptr,
                        inactive ? juce::Rectangle<int>{nameWidth - 54, 10, 64, 60} : knobExpanded,
                        knobExpanded, {inactive ? 1.0f : 0.0f, 0, 150}, {1.0f, 150, 400});
    transition.setChild(Row::leftMeter, &leftMeter, {172, 56, 18, 163}, {172, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::rightMeter, &rightMeter, {190, 56, 18, 163}, {190, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    // In the bar the history shows only for an inactive artist mix, and expanded only for an
    // enabled one, where it takes the 21 px below 232.
    transition.setChild(Row::levelHistory, &levelHistory, {0, 59, 218, 21}, {0, 232, 218, 21},
                        {inactive ? 1.0f : 0.0f, 0, 250}, {artistMixEnabled ? 1.0f : 0.0f, 0, 250});
    transition.setChild(Row::levelLine, &levelBar, {0, 78, 218, 2}, {0, 78, 12, 2},
                        {inactive ? 0.0f : 1.0f, 250, 250}, hide);
    // Expanded, the icon takes the end of the name's row, left of the solo button if any.
    transition.setChild(Row::loopBackIcon, loopBackIcon.get(), {178, 30, 20, 20},
                        {10 + nameWidth - loopBackRoom, 10, 30, 30}, hide, hide);
    // The shortened name ends at 10 + nameWidth - loopBackRoom, exactly where the expanded icon
    // starts.
    transition.setLoopBackWidths(198, 163, nameWidth, nameWidth - loopBackRoom);
    transition.buildTasks();
}

int ZelMixMasterComponent::getRequestedHeight()
{
    if (viewState != MixMasterView::expanded)
        return collapsedHeight;
    if (artistMixEnabled)
        return expandedHeight;
    return leftOutput->isLinkable() ? linkableExpandedHeight : expandedHeight;
}

juce::Colour ZelMixMasterComponent::getExpandedNameColour() const
{
    // The name keeps white at the gradient's end: the type label carries the mix's colour.
    return juce::Colours::white;
}

void ZelMixMasterComponent::refreshOwnColours()
{
    typeLabel.setColour(juce::Label::textColourId, getOutputColour());
    levelKnob.setColour(
        juce::Slider::rotarySliderOutlineColourId,
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::meterUnlitColourId, juce::Colours::grey));
}

void ZelMixMasterComponent::artistMixEnabledChanged(bool enabled)
{
    // The flags read at construction shape the whole panel: a change means a new one. The owner may
    // delete this panel from inside the handler.
    if (enabled == artistMixEnabled || rebuildRequested || !rebuildRequest)
        return;
    // Set before the call, so a further report arriving while the handler runs cannot ask twice.
    rebuildRequested = true;
    // The local copy keeps the callable alive if the handler deletes this panel. Nothing after the
    // call may touch a member.
    auto request = rebuildRequest;
    request();
}

void ZelMixMasterComponent::layOutCollapsedRows(juce::Rectangle<int> bounds, int lineHeight)
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    constexpr auto state = MixMasterView::collapsed;
    juce::Rectangle<int> area{x + 10, y + 10, juce::jmax(w - 20, 0), juce::jmax(h - lineHeight - 20, 0)};

    if (hasSolo)
    {
        const int room = juce::jmin(area.getWidth(), 34);
        // The button keeps its 34 px in a narrower room and is centred on it: with 20 px of room
        // it starts 27 px left of the area's right edge.
        transition.bounds(Row::soloButton, state) = {area.getRight() - room - (34 - room) / 2,
                                                     area.getY() + (area.getHeight() - 34) / 2, 34, 34};
        area.removeFromRight(room);
    }

    if (isInactiveArtistMix())
    {
        const int room = juce::jmin(area.getWidth(), smallKnobRoom);
        transition.bounds(Row::levelKnob, state) = area.removeFromRight(room);
        loopBackIcon->setVisible(false);
    }
    else
    {
        // Equal bounds in both states keep the knob in place while it fades.
        transition.bounds(Row::levelKnob, state) = transition.bounds(Row::levelKnob, MixMasterView::expanded);
        loopBackIcon->setVisible(true);
    }

    // The name gets what the solo button and the small knob have left, so this must follow both
    // cuts.
    transition.bounds(Row::nameLabel, state) = area;
    // The icon is centred in the last 60 px: at 218 by 80 this gives x 178 and y 30, the same as
    // in the table.
    const int iconRoom = juce::jmin(w, 60);
    transition.bounds(Row::loopBackIcon, state) = {x + w - iconRoom + (iconRoom - 20) / 2, y + (h - 20) / 2,
                                                   20, 20};

    // The small knob is part of an inactive artist mix's bar; the others keep theirs out of sight.
    if (isInactiveArtistMix() && hasKnob)
        levelKnob.setBounds(transition.bounds(Row::levelKnob, state));
}
