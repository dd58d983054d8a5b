#include "network/TcpServerDispatcher.h"

#include "network/Connection.h"
#include "network/StreamFramer.h"

namespace network
{

TcpServerDispatcher::TcpServerDispatcher(IMessageDispatcher& target, std::unique_ptr<juce::StreamingSocket> s,
                                         ConnectCallback connect, DisconnectCallback disconnect)
    : juce::ThreadPoolJob("TcpServerDispatcher"), dispatcher(target), socket(std::move(s)),
      receiveMessage(Connection::receiveBufferSize, connectionTransport), connectCallback(std::move(connect)),
      disconnectCallback(std::move(disconnect))
{
}

TcpServerDispatcher::~TcpServerDispatcher()
{
    if (disconnectCallback)
        disconnectCallback(socket.get());
    socket->close();
}

bool TcpServerDispatcher::readExactly(void* destination, int numBytes)
{
    return socket->read(destination, numBytes, true) == numBytes;
}

juce::ThreadPoolJob::JobStatus TcpServerDispatcher::runJob()
{
    try
    {
        receiveMessage.setHost(socket->getHostName());
        receiveMessage.setPortOrConnection(connectCallback ? connectCallback(socket.get()) : -1);

        while (!shouldExit())
        {
            const int ready = socket->waitUntilReady(true, 100);
            if (ready < 0)
                break;
            if (ready == 0)
                continue;

            juce::uint8 header[StreamFramer::messageHeaderSize];
            if (!readExactly(header, sizeof(header)))
                break;
            if (juce::ByteOrder::bigEndianInt(header + 4) != StreamFramer::magicNumber)
                break;

            const auto length = static_cast<juce::int32>(juce::ByteOrder::bigEndianInt(header));
            if (length <= 0)
                continue;
            if (length > static_cast<juce::int32>(Connection::receiveBufferSize))
                break;

            int received = 0;
            while (received < length)
            {
                const int count = socket->read(receiveMessage.getData() + received, length - received, false);
                if (count <= 0)
                    return jobHasFinished;
                received += count;
            }

            receiveMessage.setSize(static_cast<std::uint32_t>(length));
            dispatcher.dispatch(receiveMessage);
            receiveMessage.setSize(0);
        }
    }
    catch (...)
    {
        // A failing job ends its connection only.
    }
    return jobHasFinished;
}

} // namespace network
