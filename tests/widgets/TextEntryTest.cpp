/*
 * Drives text controls in a real window, because their editors work with keyboard focus, and
 * checks the text that comes out. A label is renamed from code and through its editor, then tried
 * with length and character limits. A field with a placeholder is typed into while focus moves
 * between it and a second editor. Text is inserted through the editor objects, not by key events.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "ui/controls/RestrictableLabel.h"
#include "ui/controls/TextEditorWithPlaceholder.h"

using widgettest::TestWindow;
using widgettest::WidgetTest;

namespace
{

void expectTitled(const juce::Component& label, const juce::String& text)
{
    EXPECT_EQ(label.getTitle(), text + " edit");
    EXPECT_EQ(label.getDescription(), "Toggle this object to change " + text + " labelling");
}

} // namespace

TEST_F(WidgetTest, ARenameRetitlesTheLabelHoweverItArrives)
{
    RestrictableLabel label("name", "MIC 1");
    expectTitled(label, "MIC 1");

    // Views set names from model reports without notification; the owner keeps onTextChange.
    int ownerHeard = 0;
    // Assigned after construction, so it replaces any handler the label might have put there
    // itself; the retitling must work without this slot.
    label.onTextChange = [&]
    {
        ++ownerHeard;
    };
    label.setText("Vocals", juce::dontSendNotification);
    expectTitled(label, "Vocals");
    label.setText("Guitar", juce::sendNotificationSync);
    expectTitled(label, "Guitar");
    EXPECT_EQ(ownerHeard, 1);

    // Typed by the user in the label's editor.
    TestWindow window(300, 100);
    window.addAndMakeVisible(label);
    label.setBounds(10, 10, 200, 30);
    window.show();
    label.showEditor();
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText("Bass", false);
    // False means the edit is not discarded: the label takes over the editor's text and notifies,
    // which brings the count to 2.
    label.hideEditor(false);
    expectTitled(label, "Bass");
    EXPECT_EQ(ownerHeard, 2);
}

TEST_F(WidgetTest, TheLabelEditorKeepsToTheLengthAndTheCharacters)
{
    struct Case
    {
        const char* what;
        int maxLength;
        const char* allowed;
        const char* typed;
        const char* expected;
    };
    // A length of 0 sets no limit, and an empty character list allows every character. In the
    // third case dropped letters must not use up the length: "a1b2c3d4e5" gives "1234", whereas
    // cutting to four characters first would give "12".
    const Case cases[] = {
        {"stops at the length", 6, "", "Overheads", "Overhe"},
        {"drops other characters", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", "MIC-1 (L)", "MIC1 L"},
        {"both at once", 4, "0123456789", "a1b2c3d4e5", "1234"},
        {"no restrictions before they are set", -1, nullptr, "Anything at all!", "Anything at all!"},
    };

    TestWindow window(300, 100);
    window.show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RestrictableLabel label("name", "");
        // A null list marks the case that never sets restrictions, so its -1 is not read. The
        // others set them before showEditor creates the editor.
        if (c.allowed != nullptr)
            label.setInputRestrictions(c.maxLength, c.allowed);
        window.addAndMakeVisible(label);
        label.setBounds(10, 10, 200, 30);

        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        // One key at a time, as typing arrives.
        for (const char* key = c.typed; *key != 0; ++key)
            editor->insertTextAtCaret(juce::String::charToString(static_cast<juce::juce_wchar>(*key)));
        label.hideEditor(false);
        EXPECT_EQ(label.getText(), c.expected);
    }
}

TEST_F(WidgetTest, APlaceholderFieldReadsOnlyWhatTheUserTyped)
{
    TestWindow window(300, 100);
    juce::TextEditor other("other");
    TextEditorWithPlaceholder field("preset name", "Preset name");
    for (auto* c : {static_cast<juce::Component*>(&field), static_cast<juce::Component*>(&other)})
        window.addAndMakeVisible(c);
    field.setBounds(10, 10, 200, 30);
    other.setBounds(10, 50, 200, 30);
    window.show();

    EXPECT_EQ(field.getText(), "");
    EXPECT_EQ(field.getTextToShowWhenEmpty(), "Preset name");
    EXPECT_EQ(field.getPlaceholder(), "Preset name");
    EXPECT_EQ(field.getPasswordCharacter(), 0u) << "no password character";

    // The placeholder is drawn in grey while the field is empty, but never becomes its text.
    auto ink = [&]
    {
        juce::Image image;
        lnftest::paintCountingNonFinite(field, image);
        return lnftest::hasInk(image, {4, 4, 120, 22},
                               field.findColour(juce::TextEditor::backgroundColourId));
    };
    EXPECT_TRUE(ink());

    // The last text equals the placeholder: a field that recognised its placeholder by comparing
    // text would wrongly read as empty here.
    for (const juce::String typed : {"", "Live set", "Preset name"})
    {
        SCOPED_TRACE(typed);
        field.setText({}, false);
        field.grabKeyboardFocus();
        field.insertTextAtCaret(typed);
        // The field loses, regains and loses focus again, so both directions are passed with the
        // text in place.
        other.grabKeyboardFocus();
        field.grabKeyboardFocus();
        other.grabKeyboardFocus();
        EXPECT_EQ(field.getText(), typed) << "focus coming and going changes nothing";
    }
}
