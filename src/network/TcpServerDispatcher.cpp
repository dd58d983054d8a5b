/*
 * Serves one accepted socket on a pool thread until the peer leaves, the framing breaks or the
 * pool asks the job to stop. runJob() alternates between short waits for input and readExactly(),
 * which gathers first the header and then the payload into one reused message. Dispatch runs on
 * this same thread, so the next message is not read until the dispatcher returns.
 */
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
    // The callback comes before close(), so it can still identify the connection by its socket.
    if (disconnectCallback)
        disconnectCallback(socket.get());
    socket->close();
}

bool TcpServerDispatcher::readExactly(void* destination, int numBytes)
{
    // Never blocks longer than one wait: a peer that stalls inside a message must not
    // hold the job past a stop request (the pool would end up killing its thread).
    auto* bytes = static_cast<char*>(destination);
    int received = 0;
    while (received < numBytes)
    {
        if (shouldExit())
            return false;
        const int ready = socket->waitUntilReady(true, waitMs);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const int count = socket->read(bytes + received, numBytes - received, false);
        // Zero on a readable socket means the peer has closed. A short read is normal: an 8-byte
        // header may arrive as 3 bytes and then 5.
        if (count <= 0)
            return false;
        received += count;
    }
    return true;
}

juce::ThreadPoolJob::JobStatus TcpServerDispatcher::runJob()
{
    try
    {
        receiveMessage.setHost(socket->getHostName());
        receiveMessage.setPortOrConnection(connectCallback ? connectCallback(socket.get()) : -1);

        while (!shouldExit())
        {
            const int ready = socket->waitUntilReady(true, waitMs);
            if (ready < 0)
                break;
            if (ready == 0)
                continue;

            juce::uint8 header[StreamFramer::messageHeaderSize];
            if (!readExactly(header, sizeof(header)))
                break;
            if (juce::ByteOrder::bigEndianInt(header + 4) != StreamFramer::magicNumber)
                break;

            // Bytes 0 to 3 hold the length, so 00 00 01 00 announces 256 payload bytes.
            const auto length = static_cast<juce::int32>(juce::ByteOrder::bigEndianInt(header));
            if (length <= 0)
                continue;
            // The message's buffer has exactly this capacity; a longer payload would overrun it.
            if (length > static_cast<juce::int32>(Connection::receiveBufferSize))
                break;

            if (!readExactly(receiveMessage.getData(), length))
                break;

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
