#pragma once

// Message boxes answered by a script, for tests of anything that asks the user.

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/ShellDialogues.h"

namespace quorvel
{

/** Boxes compare field by field, so a test states the whole box it expects in one line. */
inline bool operator==(const ShellDialogues::Box& a, const ShellDialogues::Box& b)
{
    return a.title == b.title && a.text == b.text && a.style == b.style && a.kind == b.kind &&
           a.withCancel == b.withCancel;
}

inline void PrintTo(const ShellDialogues::Box& box, std::ostream* os)
{
    *os << "{\"" << box.title << "\", \"" << box.text << "\", style " << static_cast<int>(box.style)
        << (box.kind == ShellDialogues::Kind::warning ? ", warning" : ", plain")
        << (box.withCancel ? ", with Cancel}" : ", OK only}");
}

} // namespace quorvel

namespace zeltest
{

/** Message boxes that answer from a script (OK when it runs out) and remember what they showed.
    A box may run an action while it is "open", as the user's world goes on under a modal box. */
class ScriptedDialogues : public quorvel::ShellDialogues
{
public:
    ScriptedDialogues() { quorvel::ShellDialogues::setForTesting(this); }
    ~ScriptedDialogues() override { quorvel::ShellDialogues::setForTesting(nullptr); }

    Answer showModal(const Box& box, juce::Component*) override
    {
        boxes.push_back(box);
        if (whileOpen)
        {
            auto action = std::move(whileOpen);
            whileOpen = nullptr;
            action();
        }
        Answer answer;
        answer.button = 1;
        if (!answers.empty())
        {
            answer.button = answers.front();
            answers.pop_front();
        }
        if (!modifiers.empty())
        {
            answer.modifiers = modifiers.front();
            modifiers.pop_front();
        }
        return answer;
    }

    void showAsync(const Box& box, juce::Component*, std::function<void(int)> onClosed) override
    {
        boxes.push_back(box);
        if (onClosed)
            onClosed(1);
    }

    /** Shown and open until its handle ends it; the user never ends it. */
    std::unique_ptr<ClosableBox> showClosable(const Box& box, juce::Component*,
                                              std::function<void(int)>) override
    {
        boxes.push_back(box);
        struct Handle : ClosableBox
        {
            void close() override { open = false; }
            bool isOpen() const override { return open; }
            bool open = true;
        };
        return std::make_unique<Handle>();
    }

    juce::StringArray titles() const
    {
        juce::StringArray result;
        for (const auto& box : boxes)
            result.add(box.title);
        return result;
    }

    /** Queues an answer given with these modifier keys held. */
    void answerWith(int button, juce::ModifierKeys held)
    {
        // The keys go with their answer: earlier answers get none.
        while (modifiers.size() < answers.size())
            modifiers.emplace_back();
        answers.push_back(button);
        modifiers.push_back(held);
    }

    std::vector<Box> boxes;
    std::deque<int> answers;
    /** The modifier keys held with each answer, in the same order; none once it runs out. */
    std::deque<juce::ModifierKeys> modifiers;
    /** Runs once, inside the next modal box. */
    std::function<void()> whileOpen;
};

} // namespace zeltest
