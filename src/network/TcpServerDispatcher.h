#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "network/IMessageDispatcher.h"
#include "network/NetworkMessage.h"

namespace network
{

/** A pool job serving one socket of the plain TCP server: reads messages that
    carry only the 8-byte message header (payload length and magic number, both
    big-endian) and dispatches each one. */
class TcpServerDispatcher : public juce::ThreadPoolJob
{
public:
    using ConnectCallback = std::function<int(juce::StreamingSocket*)>;
    using DisconnectCallback = std::function<void(juce::StreamingSocket*)>;

    TcpServerDispatcher(IMessageDispatcher& target, std::unique_ptr<juce::StreamingSocket> socket,
                        ConnectCallback connect, DisconnectCallback disconnect);
    ~TcpServerDispatcher() override;

    /** Longest wait for input before the job looks at its stop request again. */
    static constexpr int waitMs = 100;

    JobStatus runJob() override;

private:
    bool readExactly(void* destination, int numBytes);

    IMessageDispatcher& dispatcher;
    std::unique_ptr<juce::StreamingSocket> socket;
    NetworkMessage receiveMessage;
    ConnectCallback connectCallback;
    DisconnectCallback disconnectCallback;
};

} // namespace network
