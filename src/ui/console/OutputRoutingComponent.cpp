/*
 * Builds a page of output routing rows, one per stereo pair that passes the type and channel
 * filters, under headings that name the sources. The rows are items of a flex column, and a row's
 * place in the list is also its item's place in the column. When a row wants another height it
 * calls back, and the item is animated to it, or set at once when the page is not showing. Each
 * layout places the rows first, because the headings take their left edge from the first row.
 */
#include "ui/console/OutputRoutingComponent.h"

#include <algorithm>

#include "model/QuorvelInterface.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/ProductDefinition.h"
#include "ui/console/StereoRoutingComponent.h"
#include "utility/FlexItemAnimator.h"

namespace
{
/** Headphone outputs that cannot take the direct playback are the monitor outputs: they carry no
    output numbers, and the numbering goes on past them. */
bool isNumbered(const RoutingModel& model)
{
    if (!model.isHeadphonesOutput())
        return true;

    // If a product lists several direct sources, the last one decides; if it lists none, the
    // output is numbered.
    const RoutingDefinition* lastDirect = nullptr;
    for (const auto& definition : model.getRoutingDefinitions())
        if (definition.source.type == VyxTypes::ROUTING_DIRECT)
            lastDirect = &definition;
    return lastDirect == nullptr || lastDirect->availableOnHeadphones;
}

// Falls back to the modern style when there is no system model or it has no interface.
VyxTypes::GUI_STYLE styleOf(const SystemModel* systemModel)
{
    if (systemModel != nullptr)
        if (auto* quorvelInterface = systemModel->getInterface())
            return quorvelInterface->getProductDefinition().getDefaultGuiStyle();
    return VyxTypes::GUI_STYLE_MODERN;
}
} // namespace

// A null system model gives no pairs, and so a page without rows or headings. Without a channel
// list, every pair of the wanted types is shown.
OutputRoutingComponent::OutputRoutingComponent(SystemModel* systemModel,
                                               std::vector<VyxTypes::OutputChannelType> outputTypes,
                                               std::optional<std::vector<int>> channels)
    : flexAnimator(utility::FlexItemAnimator::getInstance())
{
    setName("Output Routing Component");

    auto& box = column.flexBox;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::stretch;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    const auto style = styleOf(systemModel);
    const int pairs = systemModel != nullptr ? systemModel->getNumStereoOutputs() : 0;
    const auto has = [](const auto& list, auto value)
    {
        return std::find(list.begin(), list.end(), value) != list.end();
    };

    int numberedChannels = 0;
    int typeCounter = 0;
    for (int pair = 0; pair < pairs; ++pair)
    {
        // Routings are looked up by left channel: pair 1 is channel 2. A pair without a routing
        // uses up no number.
        auto* model = systemModel->getStereoOutputRouting(static_cast<unsigned int>(2 * pair));
        if (model == nullptr)
            continue;

        // Numbers are given out before the filters below, so an output has the same number on
        // every page. With three pairs of which the second is unnumbered, the names are 1 and 2,
        // none, then 3 and 4.
        juce::String leftName, rightName;
        if (isNumbered(*model))
        {
            leftName = juce::String(numberedChannels + 1);
            rightName = juce::String(numberedChannels + 2);
            numberedChannels += 2;
        }

        if (!has(outputTypes, model->getOutputType()))
            continue;
        // Counts left channels among the wanted types only: the second matching pair is 2,
        // wherever it stands in the system. It moves on before the channel filter, so pairs left
        // out still count.
        const int counter = typeCounter;
        typeCounter += 2;
        if (channels.has_value() && !has(*channels, counter))
            continue;

        // Row and flex item are added together, which keeps their indices equal;
        // routingComponentNewHeight depends on that.
        auto* row = rows.add(new StereoRoutingComponent([this](StereoRoutingComponent* changed, float height)
                                                        { routingComponentNewHeight(changed, height); },
                                                        model, leftName, rightName, style));
        // The row carries its height from the start (the width-and-height constructor would take
        // the height as a minimum), between its stereo and dual-mono views.
        box.items.add(juce::FlexItem(*row)
                          .withWidth(static_cast<float>(rowWidth))
                          .withHeight(row->getDesiredHeight())
                          .withMinHeight(StereoRoutingComponent::stereoViewHeight)
                          .withMaxHeight(StereoRoutingComponent::dualMonoViewHeight));
        addAndMakeVisible(row);
    }

    // The headings name the sources of the pairs shown; a page without rows has nothing to head.
    if (!rows.isEmpty())
    {
        for (const auto& definition : rows.getFirst()->getModel()->getRoutingDefinitions())
        {
            auto* heading = headings.add(new juce::Label(definition.name + " Component", definition.name));
            heading->setJustificationType(juce::Justification::centred);
            heading->setAccessible(false);
            if (style == VyxTypes::GUI_STYLE_ZEL)
                heading->setColour(juce::Label::textColourId, juce::Colours::white);
            addAndMakeVisible(heading);
        }
    }

    column.layOutAgain();
    setAccessible(true);
}

OutputRoutingComponent::~OutputRoutingComponent()
{
    // Animations are keyed by the column's address, so they have to end before the column is
    // destroyed.
    flexAnimator->cancelAnimations(&column, false);
}

void OutputRoutingComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // A running height change would put back the width it started with.
    if (w != laidOutWidth)
        flexAnimator->cancelAnimations(&column, true);
    laidOutWidth = w;

    for (auto& item : column.flexBox.items)
    {
        item.width = static_cast<float>(w);
        item.minWidth = 1.0f;
        // At least 1, so that the maximum does not fall below the minimum on a page of zero width.
        item.maxWidth = static_cast<float>(juce::jmax(w, 1));
    }
    // The rows first: the headings line up with the toggle columns the rows have just laid out.
    column.layOut({0, headingBandHeight, w, juce::jmax(h - headingBandHeight, 0)});

    if (headings.isEmpty())
        return;

    bool twoLines = false;
    for (auto* heading : headings)
        twoLines = twoLines || heading->getText().containsChar('\n');
    // One heading with a line break moves them all to the top of the band; otherwise they start 30
    // px down. The bottom edge is the same in both cases.
    const int top = twoLines ? 0 : 30;
    const int start = rows.isEmpty() ? 0 : rows.getFirst()->getRouteButtonsXoffset();
    // The same division the selectors use for their toggles, so a heading sits over its column
    // when the row is as wide as the page.
    const int share = juce::jmax(w - start, 0) / headings.size();
    for (int i = 0; i < headings.size(); ++i)
        headings.getUnchecked(i)->setBounds(start + i * share, top, share, headingBandHeight - top);
}

void OutputRoutingComponent::routingComponentNewHeight(StereoRoutingComponent* row, float height)
{
    const int index = rows.indexOf(row);
    // Ignores a call from a row that is not in the list yet or has no flex item yet, as can happen
    // during construction.
    if (index < 0 || index >= column.flexBox.items.size())
        return;

    auto& item = column.flexBox.items.getReference(index);

    // Nothing to watch on a page off screen: it takes its new height at once.
    if (!isShowing())
    {
        // Ends a running animation first, so that it cannot overwrite the height set next.
        flexAnimator->cancelAnimation(&column, index, false);
        item.height = height;
        column.layOutAgain();
        return;
    }

    // A row not laid out yet has no width, so the item's own width is used instead.
    const float width = row->getWidth() > 0 ? static_cast<float>(row->getWidth()) : item.width;
    flexAnimator->animateFlexItem(&column, index, width, height, heightAnimationMs, 0.0, 0.0);
    column.layOutAgain();
}
