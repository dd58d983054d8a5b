#include "ui/console/OutputRoutingComponent.h"

// Stand-in until the routing rows are built: an empty page.
OutputRoutingComponent::OutputRoutingComponent(SystemModel*, std::vector<VyxTypes::OutputChannelType>,
                                               std::optional<std::vector<int>>)
{
    setName("Output Routing Component");
}

OutputRoutingComponent::~OutputRoutingComponent() = default;

void OutputRoutingComponent::routingComponentNewHeight(StereoRoutingComponent*, float) {}
