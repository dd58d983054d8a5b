/*
 * Ties one listener to up to two channels it does not own; the started flag stops a second start()
 * from registering twice and the destructor from removing what was never added.
 */
#include "ui/console/ChannelPairRegistration.h"

ChannelPairRegistration::ChannelPairRegistration(InputChannelModel* firstChannel,
                                                 InputChannelModel* secondChannel,
                                                 InputChannelModel::Listener& listenerToRegister)
    : first(firstChannel), second(secondChannel), listener(listenerToRegister)
{
}

ChannelPairRegistration::~ChannelPairRegistration()
{
    if (!started)
        return;
    if (first != nullptr)
        first->removeListener(&listener);
    if (second != nullptr)
        second->removeListener(&listener);
}

void ChannelPairRegistration::start()
{
    if (started)
        return;
    started = true;

    // Falls back to false on leaving start(), even through an exception.
    const juce::ScopedValueSetter<bool> registering(starting, true);
    if (first != nullptr)
        first->addListener(&listener);
    if (second != nullptr)
        second->addListener(&listener);
}
