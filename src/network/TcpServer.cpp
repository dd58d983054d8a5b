#include "network/TcpServer.h"

#include <cstring>

#include "network/NetworkInterfaceList.h"
#include "network/SocketHandle.h"
#include "network/StreamFramer.h"

namespace network
{

TcpServer::TcpServer() : juce::Thread("TcpServer Main Thread") {}

TcpServer::~TcpServer()
{
    stop();
    pool.reset();
    listener.reset();
}

void TcpServer::start(const SocketAddress& address, IMessageDispatcher* target,
                      TcpServerDispatcher::ConnectCallback connect,
                      TcpServerDispatcher::DisconnectCallback disconnect, ListeningCallback listening)
{
    stop();
    SocketHandle::ignoreBrokenPipeSignal();
    pool = std::make_unique<juce::ThreadPool>(maximumJobs);
    listenAddress = address;
    dispatcher = target;
    connectCallback = std::move(connect);
    disconnectCallback = std::move(disconnect);
    listeningCallback = std::move(listening);
    listener = std::make_unique<juce::StreamingSocket>();
    running = true;
    startThread();
}

void TcpServer::stop()
{
    if (!running.exchange(false))
        return;
    signalThreadShouldExit();
    stopThread(4000);
    if (listener != nullptr)
        listener->close();
}

void TcpServer::run()
{
    try
    {
        juce::String host =
            listenAddress.address.isNull() ? juce::String() : listenAddress.address.toString();
        if (NetworkInterfaceList::isLoopbackOnly())
            host = "127.0.0.1";

        if (listener->createListener(listenAddress.port, host))
        {
            if (listeningCallback)
                listeningCallback(listener->getBoundPort());

            while (!threadShouldExit())
            {
                // Polled, so stop() never has to close the socket under a blocked accept.
                const int ready = listener->waitUntilReady(true, 100);
                if (ready < 0)
                    break;
                if (ready == 0)
                    continue;
                std::unique_ptr<juce::StreamingSocket> socket(listener->waitForNextConnection());
                if (socket != nullptr)
                    accept(std::move(socket));
            }
        }
    }
    catch (...)
    {
    }
    juce::Logger::writeToLog("TcpServer exited");
}

void TcpServer::accept(std::unique_ptr<juce::StreamingSocket> socket)
{
    if (pool == nullptr || dispatcher == nullptr || pool->getNumJobs() >= maximumJobs)
    {
        socket->close();
        return;
    }
    juce::Logger::writeToLog("Accepted TCP connection from: " + socket->getHostName() + ":" +
                             juce::String(socket->getPort()));
    pool->addJob(new TcpServerDispatcher(*dispatcher, std::move(socket), connectCallback, disconnectCallback),
                 true);
}

void TcpServer::connect(const SocketAddress& address)
{
    if (!running)
        return;
    if (NetworkInterfaceList::isLoopbackOnly() && !NetworkInterfaceList::isLoopbackAddress(address.address))
        return;
    auto socket = std::make_unique<juce::StreamingSocket>();
    if (socket->connect(address.address.toString(), address.port, 1000))
        accept(std::move(socket));
}

void TcpServer::send(juce::StreamingSocket* socket, const NetworkMessage& message)
{
    if (socket == nullptr)
        return;
    juce::uint8 header[StreamFramer::messageHeaderSize];
    const juce::uint32 words[2] = {juce::ByteOrder::swapIfLittleEndian(message.getSize()),
                                   juce::ByteOrder::swapIfLittleEndian(StreamFramer::magicNumber)};
    std::memcpy(header, words, sizeof(words));
    if (write(socket, header, sizeof(header)) < 0)
        return;
    write(socket, message.getData(), static_cast<int>(message.getSize()));
}

int TcpServer::write(juce::StreamingSocket* socket, const void* data, int numBytes)
{
    int written = 0;
    int last = 0;
    while (written < numBytes)
    {
        last = socket->write(static_cast<const char*>(data) + written, numBytes - written);
        if (last <= 0)
            break;
        written += last;
    }
    return last;
}

} // namespace network
