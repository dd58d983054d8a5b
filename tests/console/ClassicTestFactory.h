/*
 * Gives the console tests strips and panels that can be told apart and measured. The build methods
 * pass through two private helpers: one notes a strip's kind in `built` and makes it, the other
 * makes a named component of a given size. The returned parts belong to the caller; the factory
 * keeps the record of kinds and no pointer to a part.
 */
#pragma once

// A product factory whose classic builders hand out small named components: strips that remember
// what they were built for and say where the link button sits on them, and a master section and
// system panel of known sizes. Either of the last two can be left out.

#include <memory>
#include <vector>

#include "console/TestStripFactory.h"
#include "ui/console/ChannelStripContainer.h"

namespace classictest
{

enum class ClassicKind
{
    mono,
    talkback,
    stereo
};

class ClassicTestStrip : public juce::Component, public ChannelStripContainer::LinkButtonPlacement
{
public:
    ClassicTestStrip(ClassicKind kind_, InputChannelModel* left_, InputChannelModel* right_, int linkHeight_)
        : juce::Component(nameOf(kind_)), kind(kind_), left(left_), right(right_), linkHeight(linkHeight_)
    {
        // A stereo strip is as wide as two of the others side by side, 2 x 100 = 200.
        setSize(kind == ClassicKind::stereo ? 200 : 100, 600);
    }

    int getLinkButtonHeight() const override { return linkHeight; }

    static juce::String nameOf(ClassicKind kind)
    {
        switch (kind)
        {
        case ClassicKind::mono:
            return "Mono Strip";
        case ClassicKind::talkback:
            return "Talkback Strip";
        case ClassicKind::stereo:
            return "Stereo Strip";
        }
        // Reached only by a value outside the enumeration; the switch returns for all three kinds.
        return {};
    }

    const ClassicKind kind;
    // The channels are not owned. `right` is null for the mono and talkback strips built by the
    // factory below.
    InputChannelModel* const left;
    InputChannelModel* const right;
    const int linkHeight;
};

// Gives null for a null component and for one that is not a test strip.
inline ClassicTestStrip* asClassicStrip(juce::Component* component)
{
    return dynamic_cast<ClassicTestStrip*>(component);
}

class ClassicTestFactory : public teststrips::TestStripFactory
{
public:
    // Two different heights, so a link button's position shows which kind of strip placed it.
    static constexpr int monoLinkHeight = 300;
    static constexpr int stereoLinkHeight = 260;

    explicit ClassicTestFactory(QuorvelInterface* quorvelInterface) : TestStripFactory(quorvelInterface) {}

    std::unique_ptr<juce::Component> buildMonoChannelStrip(InputChannelModel* channel) override
    {
        return strip(ClassicKind::mono, channel, nullptr, monoLinkHeight);
    }
    std::unique_ptr<juce::Component> buildTalkbackChannelStrip(InputChannelModel* channel) override
    {
        return strip(ClassicKind::talkback, channel, nullptr, monoLinkHeight);
    }
    std::unique_ptr<juce::Component> buildStereoChannelStrip(InputChannelModel* left,
                                                             InputChannelModel* right) override
    {
        return strip(ClassicKind::stereo, left, right, stereoLinkHeight);
    }

    // The size is read at each build, so a test has to set it before it opens the window.
    std::unique_ptr<juce::Component> buildMasterSection() override
    {
        return masterSize.isEmpty() ? nullptr : part("Master Section", masterSize);
    }
    std::unique_ptr<juce::Component> buildSystemPanel() override
    {
        return systemPanelSize.isEmpty() ? nullptr : part("System Panel", systemPanelSize);
    }

    /** An empty size builds no part. */
    juce::Rectangle<int> masterSize{240, 600};
    juce::Rectangle<int> systemPanelSize{320, 600};
    // Grows by one for each strip built and does not shrink when a strip is destroyed.
    std::vector<ClassicKind> built;

private:
    std::unique_ptr<juce::Component> strip(ClassicKind kind, InputChannelModel* left,
                                           InputChannelModel* right, int linkHeight)
    {
        built.push_back(kind);
        return std::make_unique<ClassicTestStrip>(kind, left, right, linkHeight);
    }

    static std::unique_ptr<juce::Component> part(const juce::String& name, juce::Rectangle<int> size)
    {
        auto component = std::make_unique<juce::Component>(name);
        component->setSize(size.getWidth(), size.getHeight());
        return component;
    }
};

} // namespace classictest
