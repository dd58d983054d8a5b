#pragma once

namespace network
{

class Node;

/** The table of remote nodes as its observers see it. */
class INodeStateManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void nodeAdded(Node& node) = 0;
        virtual void nodeRemoved(Node& node) = 0;
        virtual void nodeConnected(Node& node) = 0;
        virtual void nodeDisconnected(Node& node) = 0;
    };

    virtual ~INodeStateManager() = default;
    virtual void addListener(Listener* listener) = 0;
    virtual void removeListener(Listener* listener) = 0;
};

} // namespace network
