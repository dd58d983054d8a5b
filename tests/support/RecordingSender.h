#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/NetworkController.h"
#include "network/QuorvelOSCSender.h"

namespace zeltest
{

/** One message the sender would have sent. */
struct SentMessage
{
    juce::String address;
    std::vector<juce::var> arguments; // i as int, f as double, s as String
    int scheme = -1;
    int argument = 0;
    std::vector<std::uint8_t> bytes;
};

/** Records every message instead of sending it; encodes it like the controller,
    into a buffer of the maximum message size, so an oversized one fails here too. */
class RecordingSender : public network::QuorvelOSCSender
{
public:
    explicit RecordingSender(network::NetworkController& controller, Pacing pacing = Pacing::manual);
    ~RecordingSender() override;

    /** What was sent since the last take. */
    std::vector<SentMessage> take();
    std::size_t numRecorded() const;

    /** Sends every pending update (paced by hand) and returns what went out. */
    std::vector<SentMessage> flush();

protected:
    void sendOSCMessage(const network::QuorvelOSCMessage& message, int scheme, int argument) override;

private:
    mutable std::mutex mutex;
    std::vector<SentMessage> sent;
};

} // namespace zeltest
