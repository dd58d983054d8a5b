/*
 * Keeps one left/right destination pair of a router in step with the device. Both setters end in
 * applySources, which asks the product's routing definition for the router numbers, then stores
 * the selection, writes both bytes and calls the listeners. The getters answer from the stored
 * members and don't read the device back.
 */
#include "model/RoutingModel.h"

#include "products/ProductDefinition.h"
#include "products/ProductRoutingDefinition.h"
#include "usb_device/UacExtensionUnit.h"

// The routing definition is dereferenced here and kept by reference, so the product must have one
// and must outlive this model.
RoutingModel::RoutingModel(UacLib::UacExtensionUnit* router_, int leftDestination_, int rightDestination_,
                           const ProductDefinition& product)
    : router(router_), leftDestination(leftDestination_), rightDestination(rightDestination_),
      routingDefinition(*product.getRoutingDefinition())
{
    setToDefault();
}

std::uint8_t RoutingModel::getUnitId() const
{
    // Without a router the lookups use unit 0; a selection is then still stored and announced, but
    // writeSourceNumber sends nothing.
    return router != nullptr ? router->getId() : std::uint8_t(0);
}

void RoutingModel::writeSourceNumber(int destination, int number)
{
    // The last pair of a router with an odd number of destinations has no right-hand side.
    if (router == nullptr || destination < 0 ||
        static_cast<std::uint32_t>(destination) >= router->getNumOutputChannels())
        return;
    routingMatrix.setRouteSource(router, static_cast<std::int8_t>(destination),
                                 static_cast<std::uint8_t>(number & 0xFF));
}

void RoutingModel::setSource(VyxTypes::RoutingSource source)
{
    applySources(STEREO, source, source);
}

void RoutingModel::setSource(VyxTypes::RoutingSource left, VyxTypes::RoutingSource right)
{
    applySources(DUAL_MONO, left, right);
}

void RoutingModel::applySources(Mode newMode, VyxTypes::RoutingSource left, VyxTypes::RoutingSource right)
{
    const auto unitId = getUnitId();
    const bool dualMono = newMode == DUAL_MONO;
    // Both numbers are looked up before anything changes, so a refusal on one side leaves mode,
    // sources and device as they were.
    const auto leftNumber = routingDefinition.getRouterSourceIndex(left, leftDestination, dualMono, unitId);
    const auto rightNumber =
        routingDefinition.getRouterSourceIndex(right, rightDestination, dualMono, unitId);

    // A source the router has no byte for would reach the device truncated to another source.
    if (!isWritableSourceNumber(leftNumber) || !isWritableSourceNumber(rightNumber))
        return;

    // The members are set before the listeners run, so a listener that reads the getters sees the
    // new selection.
    mode = newMode;
    leftSource = left;
    rightSource = right;
    leftSourceNumber = leftNumber;
    writeSourceNumber(leftDestination, leftNumber);
    writeSourceNumber(rightDestination, rightNumber);
    updateListeners();
}

void RoutingModel::setToDefault()
{
    setSource(routingDefinition.getDefaultRouting(leftDestination, getUnitId()));
}

VyxTypes::OutputChannelType RoutingModel::getOutputType() const
{
    return routingDefinition.getOutputChannelType(static_cast<unsigned int>(leftDestination));
}

const std::vector<RoutingDefinition>& RoutingModel::getRoutingDefinitions() const
{
    return routingDefinition.getRoutingDefinitions();
}

const RoutingDefinition& RoutingModel::getRoutingDefinition(const VyxTypes::RoutingSource& source) const
{
    return routingDefinition.getRoutingDefinition(source);
}

void RoutingModel::addListener(Listener* listener)
{
    listeners.add(listener);
    updateListeners();
}

void RoutingModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void RoutingModel::updateListeners()
{
    listeners.call([this](Listener& l) { l.routingChanged(this); });
}
