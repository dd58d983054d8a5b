/*
 * Takes the place of the network at the end of the OSC sender: each message is serialised, decoded
 * again and appended to a list. A mutex guards that list between the recording call and the calls
 * that count or empty it.
 */
#include "support/RecordingSender.h"

#include <utility>

#include "network/NetworkMessage.h"
#include "network/NetworkStream.h"
#include "network/QuorvelOSCInputStream.h"
#include "support/OscRecording.h"

namespace zeltest
{

RecordingSender::RecordingSender(network::NetworkController& controller, Pacing pacing)
    : network::QuorvelOSCSender(controller, pacing)
{
}

RecordingSender::~RecordingSender()
{
    // Pacing has to end while this object is whole: after this body the list and the override are
    // gone, and a paced send would still need both.
    stopPacing();
}

void RecordingSender::sendOSCMessage(const network::QuorvelOSCMessage& message, int scheme, int argument)
{
    network::NetworkMessage buffer(65000);
    auto stream = network::NetworkStream::forWriting(buffer);
    message.serialise(stream);

    SentMessage record;
    record.bytes.assign(buffer.getData(), buffer.getData() + stream.getTotalSize());
    record.scheme = scheme;
    record.argument = argument;

    // Read back through the reader, so what is recorded is what a peer would decode.
    network::QuorvelOSCInputStream input(record.bytes.data(), record.bytes.size());
    const auto decoded = input.readMessageWithCheckedSize(record.bytes.size());
    record.address = decoded.getAddressPattern().toString();
    record.arguments = oscArguments(decoded);

    // Encoding and decoding use locals only, so the lock covers just the append.
    const std::lock_guard<std::mutex> guard(mutex);
    sent.push_back(std::move(record));
}

std::vector<SentMessage> RecordingSender::take()
{
    const std::lock_guard<std::mutex> guard(mutex);
    // Swapping in an empty list under the lock puts a message recorded meanwhile in this batch or
    // the next, without loss or repeat.
    return std::exchange(sent, {});
}

std::size_t RecordingSender::numRecorded() const
{
    const std::lock_guard<std::mutex> guard(mutex);
    return sent.size();
}

std::vector<SentMessage> RecordingSender::flush()
{
    // Repeats until a pass reports nothing sent; the result also holds messages recorded earlier
    // and not yet taken.
    while (sendPendingUpdates() > 0)
    {
    }
    return take();
}

} // namespace zeltest
