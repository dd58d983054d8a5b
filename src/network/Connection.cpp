/*
 * Takes over both callbacks and builds the receive message with receiveBufferSize for connection
 * transport.
 */
#include "network/Connection.h"

namespace network
{

Connection::Connection(MadeCallback made, LostCallback lost)
    : madeCallback(std::move(made)), lostCallback(std::move(lost)),
      receiveMessage(receiveBufferSize, connectionTransport)
{
}

} // namespace network
