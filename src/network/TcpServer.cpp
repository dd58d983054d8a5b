#include "network/TcpServer.h"

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "network/NetworkInterfaceList.h"
#include "network/SocketHandle.h"
#include "network/StreamFramer.h"

namespace network
{

namespace
{
/** Ends the pool's jobs and then its threads, waiting as long as they take, and destroys it. The
    pool's own destructor gives both a limit and then kills what is still running, which can leave
    a lock held or a callback half done. */
void destroyPool(std::unique_ptr<juce::ThreadPool>& pool)
{
    if (pool == nullptr)
        return;

    // A job sees the request within one socket wait.
    pool->removeAllJobs(true, -1);

    // One job per thread tells its own thread to end: a thread that has run one ends after it and
    // takes no other, so each thread runs exactly one and all of them end.
    struct Ending
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<juce::Thread*> threads;
    } ending;
    const std::function<juce::ThreadPoolJob::JobStatus()> endOwnThread = [&ending]
    {
        auto* thread = juce::Thread::getCurrentThread();
        thread->signalThreadShouldExit();
        const std::lock_guard<std::mutex> guard(ending.mutex);
        ending.threads.push_back(thread);
        ending.changed.notify_all();
        return juce::ThreadPoolJob::jobHasFinished;
    };
    const auto numThreads = static_cast<std::size_t>(pool->getNumThreads());
    for (std::size_t i = 0; i < numThreads; ++i)
        pool->addJob(endOwnThread);

    std::vector<juce::Thread*> threads;
    {
        std::unique_lock<std::mutex> guard(ending.mutex);
        ending.changed.wait(guard, [&] { return ending.threads.size() == numThreads; });
        threads = ending.threads;
    }
    for (auto* thread : threads)
        thread->waitForThreadToExit(-1);
    pool.reset();
}
} // namespace

TcpServer::TcpServer() : juce::Thread("TcpServer Main Thread") {}

TcpServer::~TcpServer()
{
    stop();
    destroyPool(pool);
    listener.reset();
}

void TcpServer::start(const SocketAddress& address, IMessageDispatcher* target,
                      TcpServerDispatcher::ConnectCallback connect,
                      TcpServerDispatcher::DisconnectCallback disconnect, ListeningCallback listening)
{
    stop();
    SocketHandle::ignoreBrokenPipeSignal();
    destroyPool(pool);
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
    // The thread sees the request within one readiness wait or after the accept it is in.
    signalThreadShouldExit();
    stopThread(-1);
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
