#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"

namespace quorvel
{

/** The shell's message boxes. The process's own boxes are GenericDialogueWindows in the box's
    GUI style; a test puts a scripted answerer in place with setForTesting. */
class ShellDialogues
{
public:
    enum class Kind
    {
        plain,
        warning
    };

    struct Box
    {
        juce::String title;
        juce::String text;
        VyxTypes::GUI_STYLE style = VyxTypes::GUI_STYLE_MODERN;
        Kind kind = Kind::plain;
        bool withCancel = false;
    };

    struct Answer
    {
        /** 1 when OK ended the box, 0 for Cancel. */
        int button = 0;
        /** The modifier keys held when OK was clicked. */
        juce::ModifierKeys modifiers;
    };

    /** An open box that its owner may end by code. Ending it that way answers nothing: the
        callback given with it runs only when the user ends it. */
    class ClosableBox
    {
    public:
        /** Ends the box if it is still open. */
        virtual ~ClosableBox() = default;
        virtual void close() = 0;
        /** False once the user or close() has ended it. */
        virtual bool isOpen() const = 0;
    };

    virtual ~ShellDialogues() = default;

    /** Shows the box over the parent (null: none) and waits for the answer. */
    virtual Answer showModal(const Box& box, juce::Component* parent) = 0;
    /** Shows the box and returns at once; the callback gets 1 for OK, 0 for Cancel. */
    virtual void showAsync(const Box& box, juce::Component* parent, std::function<void(int)> onClosed) = 0;
    /** Shows the box and returns at once with a handle that ends it; the callback gets 1 for OK,
        0 for Cancel, and is not run for a box ended by its handle. */
    virtual std::unique_ptr<ClosableBox> showClosable(const Box& box, juce::Component* parent,
                                                      std::function<void(int)> onClosed) = 0;

    /** The test's answerer while one is set, else the process's boxes. */
    static ShellDialogues& get();
    /** Puts an answerer in place until reset with null; the caller keeps it. */
    static void setForTesting(ShellDialogues* replacement);
};

} // namespace quorvel
