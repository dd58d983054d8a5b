#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/QuorvelUpdate.h"
#include "ui/dialogues/UpdateSourceListener.h"
#include "utility/ListenerArray.h"

/** What the classic and the modern source panels do alike with their controls: ask the release
    index for the newest version, keep the web and file choices, browse for an image, and find the
    path on Next. The index question and the download run on a worker, so the panel stays live and
    Cancel works meanwhile; Next waits for the answer it needs.

    It belongs to its panel and is declared after the controls it is given, so an answer still on
    its way is cancelled before any of them goes. Message thread only. */
class UpdateSourceChoice
{
public:
    /** The panel's controls; the panel keeps them. */
    struct Controls
    {
        juce::Component& panel;
        juce::Button& webButton;
        juce::Button& fileButton;
        juce::Button& browseButton;
        juce::Button& nextButton;
        juce::TextEditor& pathEditor;
        juce::Label& versionLabel;
        /** What names the web choice beside its button, greyed with it; null when the picture names it. */
        juce::Component* webCaption;
    };

    static constexpr const char* browseTitle = "Please select the firmware file you want to load...";
    static constexpr const char* filePatterns = "*.bin;*.img";
    /** What the version label shows while the index is asked and while the release downloads. */
    static juce::String checkingText();
    static juce::String downloadingText();

    UpdateSourceChoice(const juce::String& productName, const juce::String& componentName, Controls controls);
    ~UpdateSourceChoice();

    /** The path editor and the two choices as both panels set them up. */
    static void setUpPathEditor(juce::TextEditor& editor);
    static void setUpChoices(juce::Button& webButton, juce::Button& fileButton);

    /** Asks the index for the newest release; Next waits for the answer. Call once the panel is built. */
    void askForNewestRelease();

    /** Null and listeners already present are ignored. */
    void addListener(UpdateSourceListener* listener);
    void removeListener(UpdateSourceListener* listener);

    juce::String getFilePath() const { return filePath; }

    void browse();
    /** With the web choice the newest release is downloaded first; the listeners hear of Next once
        the path is known. Until then the choice cannot change. */
    void next();
    /** Drops a download on its way, then tells the listeners. */
    void cancel();

    /** Run whenever the version label's text changed (the modern panel describes its web choice
        with it). */
    std::function<void()> onVersionLabelChanged;

private:
    void releaseFound(const juce::var& release);
    void downloadFinished(const juce::String& path);
    /** Locks the choice and Next while the download runs; over or dropped, they are live again. */
    void setDownloading(bool isDownloading);
    void showVersionLabel(const juce::String& text);
    void tellUpdate();

    utility::ListenerArray<UpdateSourceListener> listeners;
    const juce::String productName;
    const juce::String componentName;
    juce::String filePath;
    Controls controls;
    juce::String newestVersion;
    bool checking = false;
    bool downloading = false;
    // Kept until replaced or gone, never reset from inside their own answer.
    std::unique_ptr<QuorvelUpdate::PendingAnswer> pendingRelease;
    std::unique_ptr<QuorvelUpdate::PendingAnswer> pendingDownload;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateSourceChoice)
};
