#pragma once

// A console window or a bare modern content on a simulated interface, message boxes that record
// what they show and close, and the announcer's texts as spoken, for the content and window tests.

#include <memory>
#include <utility>
#include <vector>

#include "app/ConsoleWindow.h"
#include "app/ShellDialogues.h"
#include "console/TestStripFactory.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/MixMasterPanel.h"
#include "ui/console/ModernChannelStripContainer.h"
#include "ui/console/ModernWindowContent.h"
#include "ui/controls/AnnouncementQueue.h"
#include "utility/FlexItemAnimator.h"

namespace contenttest
{

/** Message boxes that answer OK and keep a log: "show <title>" when a box opens, "close <title>"
    when its handle ends it. The user ends every open box with dismissAll. */
class RecordingDialogues : public quorvel::ShellDialogues
{
public:
    RecordingDialogues() { quorvel::ShellDialogues::setForTesting(this); }
    ~RecordingDialogues() override { quorvel::ShellDialogues::setForTesting(nullptr); }

    Answer showModal(const Box& box, juce::Component*) override
    {
        log->push_back("modal " + box.title);
        Answer answer;
        answer.button = 1;
        return answer;
    }

    void showAsync(const Box& box, juce::Component*, std::function<void(int)> onClosed) override
    {
        log->push_back("async " + box.title);
        if (onClosed)
            onClosed(1);
    }

    std::unique_ptr<ClosableBox> showClosable(const Box& box, juce::Component*,
                                              std::function<void(int)> onClosed) override
    {
        log->push_back("show " + box.title);
        shown.push_back(box);
        auto state = std::make_shared<State>();
        state->title = box.title;
        state->onClosed = std::move(onClosed);
        states.push_back(state);
        return std::make_unique<Handle>(state, log);
    }

    /** The titles of the boxes open now, in the order they were shown. */
    juce::StringArray openTitles() const
    {
        juce::StringArray titles;
        for (const auto& state : states)
            if (state->open)
                titles.add(state->title);
        return titles;
    }

    /** The user clicks OK on every open box. */
    void dismissAll()
    {
        for (auto& state : states)
            if (state->open)
            {
                state->open = false;
                if (state->onClosed)
                    state->onClosed(1);
            }
    }

    std::shared_ptr<std::vector<juce::String>> log = std::make_shared<std::vector<juce::String>>();
    std::vector<Box> shown;

private:
    struct State
    {
        juce::String title;
        bool open = true;
        std::function<void(int)> onClosed;
    };

    class Handle : public ClosableBox
    {
    public:
        Handle(std::shared_ptr<State> state_, std::shared_ptr<std::vector<juce::String>> log_)
            : state(std::move(state_)), log(std::move(log_))
        {
        }
        ~Handle() override { close(); }

        void close() override
        {
            if (!state->open)
                return;
            state->open = false;
            log->push_back("close " + state->title);
        }
        bool isOpen() const override { return state->open; }

    private:
        std::shared_ptr<State> state;
        std::shared_ptr<std::vector<juce::String>> log;
    };

    std::vector<std::shared_ptr<State>> states;
};

/** One product's console surroundings with the strip-recording factory; builds a console window
    or a bare content on them and takes it down first. */
struct Console
{
    explicit Console(UacLib::SimulatedProduct product) : fixture(product), strips(&fixture.interface()) {}
    explicit Console(const UacLib::SimulatedDeviceDefinition& definition)
        : fixture(definition), strips(&fixture.interface())
    {
    }

    ~Console()
    {
        fixture.commands().setFirstCommandTarget(nullptr);
        window.reset();
        bare.reset();
    }

    const WindowDefinition& definition() const
    {
        return fixture.device.product->getWindowDefinition(VyxTypes::MAIN_WINDOW);
    }

    /** A zel-style console window on the given factory (the strip-recording one by default). */
    ConsoleWindow& openWindow(ProductFactory* factory = nullptr)
    {
        window = std::make_unique<ConsoleWindow>(&fixture.interface(), factory != nullptr ? factory : &strips,
                                                 nullptr, VyxTypes::GUI_STYLE_ZEL, VyxTypes::MAIN_WINDOW,
                                                 definition(), nullptr);
        // As the window manager shows it.
        window->showInPlace();
        return *window;
    }

    /** A content with no window around it, initialised as a window would. */
    ModernWindowContent& openBare()
    {
        bare = std::make_unique<ModernWindowContent>(&fixture.interface(), &strips, nullptr, nullptr);
        bare->initialise();
        return *bare;
    }

    ModernWindowContent& content()
    {
        if (window != nullptr)
            return *dynamic_cast<ModernWindowContent*>(window->getWindowContent());
        return *bare;
    }

    /** Lets the window paint once and run the fit that follows its first paint. */
    bool settle()
    {
        auto& c = content();
        if (!zeltest::runMessageLoopUntil([&] { return !c.isFirstPaintPending(); }))
            return false;
        // The fit runs on the next message; a resize it starts animates the window.
        zeltest::runMessageLoopFor(20);
        if (window != nullptr && !zeltest::runMessageLoopUntil([&] { return !window->isAnimatingResize(); }))
            return false;
        return zeltest::runMessageLoopUntil([&] { return masterColumnAtRest(c); });
    }

    /** No panel of the master column is still growing, moving or fading its name. */
    static bool masterColumnAtRest(ModernWindowContent& c)
    {
        auto* section = dynamic_cast<MasterSectionComponent*>(c.getMasterSection());
        if (section == nullptr)
            return true;
        auto& box = section->getFlexBox();
        for (int i = 0; i < box.flexBox.items.size(); ++i)
            if (utility::FlexItemAnimator::getInstance()->isAnimating(&box, i))
                return false;
        for (auto* panel : section->getMixMasterComponents())
            if (auto* p = dynamic_cast<MixMasterPanel*>(panel))
                if (p->isAnimating() || p->getTransition().isFading())
                    return false;
        return true;
    }

    /** The announcer's queue spoken to its end; what it said. */
    juce::StringArray spoken()
    {
        auto* queue = fixture.announcer->getQueue();
        for (int i = 0; i < 100 && queue->getState() != AnnouncementQueue::State::idle; ++i)
            queue->timerCallback();
        auto texts = fixture.sink.texts();
        fixture.sink.spoken.clear();
        return texts;
    }

    zeltest::ConsoleFixture fixture;
    teststrips::TestStripFactory strips;
    std::unique_ptr<ConsoleWindow> window;
    std::unique_ptr<ModernWindowContent> bare;
};

/** The container keys in row order, as "type/index". */
inline std::vector<std::string> keysOf(const ModernWindowContent& content)
{
    std::vector<std::string> keys;
    for (const auto& entry : content.getContainers())
        keys.push_back(std::to_string(entry.first.type) + "/" + std::to_string(entry.first.index));
    return keys;
}

/** The containers' bounds in the strip row, in row order. */
inline std::vector<juce::Rectangle<int>> boundsOf(const ModernWindowContent& content)
{
    std::vector<juce::Rectangle<int>> bounds;
    for (const auto& entry : content.getContainers())
        bounds.push_back(entry.second->getBounds());
    return bounds;
}

} // namespace contenttest
