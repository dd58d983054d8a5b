/*
 * Gives MixMasterPanel the positions and fades of one kind of panel. buildTable fills the
 * transition's rows with bounds for the collapsed and the expanded state, once, during
 * initialise(). layOutCollapsedRows later overwrites some collapsed bounds to suit the panel's
 * actual size, and the base class then moves the children there.
 */
#include "ui/console/MixMasterComponent.h"

namespace
{
using Row = MixMasterTransition;
using Move = MixMasterTransition::Move;
} // namespace

MixMasterComponent::MixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                                       MonitorControllerModel* monitorModel,
                                       OutputControlModel* outputControlModel)
    : MixMasterPanel(left, right, monitorModel, outputControlModel, "MIX MASTER", collapsedHeight)
{
    nameLabel.setFont(juce::Font(20.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    nameLabel.setJustificationType(juce::Justification::centredLeft);

    typeLabel.setText(mixType == cueMixType ? "CUE MASTER" : "MIX MASTER", juce::dontSendNotification);
    typeLabel.setFont(juce::Font(12.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    typeLabel.setJustificationType(juce::Justification::centredLeft);
    typeLabel.setColour(juce::Label::textColourId, juce::Colour(0xff808080));

    // Comes last and not in the base constructor: initialise() calls the virtual buildTable, which
    // reaches this class only once the base part is complete.
    initialise();
}

void MixMasterComponent::buildTable()
{
    // The name starts at x 10, so 164 ends it at 174, where the solo button begins, and 198 ends
    // it at 208, the button's right edge.
    const int nameWidth = hasSolo ? 164 : 198;
    const bool soloBesideIcon = hasSolo && mixType != mainMixType;
    const int iconCollapsedX = soloBesideIcon ? 178 : 181;
    // Where the name ends once it has made room for the icon: left of the solo button, if any.
    const int iconExpandedX = 10 + nameWidth - loopBackRoom;
    const Move show{1.0f, 0, 250};
    const Move hide{0.0f, 0, 250};

    // A missing button or knob is entered as null, which is why the layout code checks each
    // component before it places it.
    transition.setChild(Row::soloButton, hasSolo ? &soloButton : nullptr, {174, 33, 34, 34},
                        {174, 10, 34, 34}, show, show);
    transition.setChild(Row::nameLabel, &nameLabel, {10, 35, nameWidth, 30}, {10, 10, nameWidth, 34}, show,
                        show);
    transition.setChild(Row::typeLabel, &typeLabel, {10, 44, 198, 12}, {10, 44, 198, 12}, hide,
                        {1.0f, 0, 400});
    transition.setChild(Row::levelKnob, hasKnob ? &levelKnob : nullptr, {36, 82, 110, 110},
                        {36, 82, 110, 110}, {0.0f, 0, 150}, {1.0f, 150, 400});
    transition.setChild(Row::leftMeter, &leftMeter, {172, 56, 18, 163}, {172, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::rightMeter, &rightMeter, {190, 56, 18, 163}, {190, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    // Both positions touch the panel's bottom edge: 79 + 21 = 100 collapsed and 232 + 21 = 253
    // expanded.
    transition.setChild(Row::levelHistory, &levelHistory, {0, 79, 218, 21}, {0, 232, 218, 21}, hide, show);
    transition.setChild(Row::levelLine, &levelBar, {0, 98, 218, 2}, {0, 98, 12, 2}, {1.0f, 250, 250}, hide);
    transition.setChild(Row::loopBackIcon, loopBackIcon.get(), {iconCollapsedX, 39, 22, 22},
                        {iconExpandedX, 10, 30, 30}, hide, hide);
    transition.setLoopBackWidths(198, 163, nameWidth, nameWidth - loopBackRoom);
    transition.buildTasks();
}

int MixMasterComponent::getRequestedHeight()
{
    // Follows the state, not the present size: the master section asks right after setViewState
    // and animates towards the answer.
    return viewState == MixMasterView::expanded ? expandedHeight : collapsedHeight;
}

void MixMasterComponent::setSliderUsesTicks(bool usesTicks)
{
    levelKnob.getProperties().set("ticks", usesTicks);
    // Setting a property does not redraw a component.
    levelKnob.repaint();
}

void MixMasterComponent::layOutCollapsedRows(juce::Rectangle<int> bounds, int)
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    constexpr auto state = MixMasterView::collapsed;

    // At 218 by 100, free is 198, soloRoom 34 and height 78, so the button lands at x 174, y 32
    // and the name is 164 wide. At width 40 only 20 px are free: the button keeps its 34 px,
    // centred on that room at x 3, and the name shrinks to nothing.
    const int free = juce::jmax(0, w - 20);
    const int soloRoom = juce::jmin(free, 34);
    const int height = juce::jmax(0, h - 2 - 20);
    transition.bounds(Row::soloButton, state) = {x + free - soloRoom - (34 - soloRoom) / 2 + 10,
                                                 y + (height - 34) / 2 + 10, 34, 34};
    transition.bounds(Row::nameLabel, state) = {x + 10, y + 10, free - soloRoom, height};

    const int soloWidth = hasSolo ? transition.bounds(Row::soloButton, state).getWidth() : 0;
    // The icon is centred in a strip at the right edge. At width 218 the strip is 52 wide and the
    // icon sits at x 181; beside a solo button it is 2 * 34 + 58 = 126 wide and the icon moves
    // left to 144.
    const int iconRoom = juce::jmin(w, hasSolo && mixType != mainMixType ? 2 * soloWidth + 58 : 52);
    transition.bounds(Row::loopBackIcon, state) = {x + w + (iconRoom - 22) / 2 - iconRoom, y + (h - 22) / 2,
                                                   22, 22};
    levelKnob.setAccessible(false);
}
