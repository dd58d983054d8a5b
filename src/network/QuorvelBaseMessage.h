#pragma once

#include "network/BaseMessage.h"

namespace network
{

/** The 22-byte header shared by announce and goodbye: type, protocol word, the
    type again, sequence number, a reserved double and a reserved word. Values are
    taken as read; the repeated type byte ends up in the type field. */
class QuorvelBaseMessage : public BaseMessage
{
public:
    static constexpr std::size_t headerSize = 22;

    QuorvelBaseMessage(const QuorvelBaseMessage& other);
    QuorvelBaseMessage& operator=(const QuorvelBaseMessage&) = default;

    std::uint32_t getProtocol() const noexcept { return protocol; }
    void setProtocol(std::uint32_t value) noexcept { protocol = value; }
    std::uint32_t getSequenceNumber() const noexcept { return sequenceNumber; }
    void setSequenceNumber(std::uint32_t value) noexcept { sequenceNumber = value; }

protected:
    QuorvelBaseMessage();

private:
    void registerAttributes();

    std::uint32_t protocol = 0;
    std::uint32_t sequenceNumber = 0;
    double reservedDouble = 0.0;
    std::uint32_t reservedWord = 0;
};

} // namespace network
