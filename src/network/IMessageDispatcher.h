#pragma once

#include "network/NetworkMessage.h"

namespace network
{

/** What the transports hand every received message to. */
class IMessageDispatcher
{
public:
    virtual ~IMessageDispatcher() = default;
    /** Called on any thread; the message is only borrowed for the call. */
    virtual void dispatch(const NetworkMessage& message) = 0;
};

} // namespace network
