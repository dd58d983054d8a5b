#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/MenuBarWindow.h"
#include "app/WindowGeometry.h"
#include "model/VyxTypes.h"

/** A product window that writes its view state into a "state" element and reads it back. It is
    built off the desktop: once its saved state has put it in place, showInPlace shows it there. */
class StatefulDocumentWindow : public MenuBarWindow
{
public:
    static constexpr const char* STATE_TAG_NAME = "state";

    StatefulDocumentWindow(const juce::String& title, juce::Colour background, int requiredButtons,
                           VyxTypes::GUI_WINDOW_ID id)
        : MenuBarWindow(title, background, requiredButtons, false), windowId(id)
    {
    }
    ~StatefulDocumentWindow() override = default;

    virtual void restoreSerialisedSettings(const juce::XmlElement& state) = 0;
    virtual std::unique_ptr<juce::XmlElement> getSerialisedSettings() = 0;

    /** Another product window was shown or hidden. */
    virtual void windowManagerVisibilityChanged(VyxTypes::GUI_WINDOW_ID, bool) {}

    VyxTypes::GUI_WINDOW_ID getWindowId() const { return windowId; }

    /** Puts the window on the desktop and shows it with its content where its bounds say. Before
        it has a native window, the desktop is told that its position names its content's corner
        (ShellPlatformImplBase::keepContentPosition): a window manager would put its frame's
        corner there, and the window would creep by a frame at each reopening. The framework shows
        a window of its own accord whenever it rebuilds it (a change of title bar or of
        resizability), so until now the window stays off the desktop. */
    void showInPlace();

    /** Whether the window has reached the place and size it opens at: the desktop shows it where
        it asked to be (or where the desktop insisted on), and its content has settled its size.
        Until then the platform is told that it is being placed; from then on, its bounds whenever
        they change. */
    bool isPlaced() const { return placed; }

    /** The bounds its saved state records: its own once the desktop has shown it; until then, the
        place it is being shown at (what the framework reads back of a window still being framed is
        no place the user chose), at its present size. */
    juce::Rectangle<int> getBoundsToSave() const;

    void moved() override;
    void resized() override;

    /** Told whenever what its saved state records changes: its place or size once it is placed,
        or a view of its content. */
    std::function<void()> onStateChanged;
    void stateChanged()
    {
        if (onStateChanged)
            onStateChanged();
    }

protected:
    /** Once the window shows. A window whose size settles later calls placementEnded itself. */
    virtual void shownInPlace() { placementEnded(); }
    /** The content has settled the window's size; the window is placed once the desktop shows it too. */
    void placementEnded();

    /** What the window may become, besides moved, to fit on the screen. */
    virtual WindowGeometry::FitLimits getFitLimits() = 0;
    /** Puts the window where its saved state says (WindowGeometry::place), fitted on the screen
        with the frame the desktop has put around a window of ours already shown: the window
        manager frames a window only once it shows it. */
    void placeAt(juce::Point<int> savedPosition, juce::Point<int> size);

private:
    /** Fitted on the screen with the frame it is expected to get, before it shows. */
    void fitBeforeShowing();
    /** Takes the bounds it was fitted to: the size the program asks for now. */
    void setFittedBounds(juce::Rectangle<int> fitted);
    /** The frame the desktop shows around it now; none while that cannot be told. */
    std::optional<juce::BorderSize<int>> shownFrame() const;
    /** Until the desktop shows the window where it is now, it is being placed. */
    void placeWhenShown();
    void endPlacementWhenDone();
    /** Once placed: fitted again when the window manager has framed it otherwise than it was
        fitted for (it may frame a window only after showing it, or tell its frame late). */
    void frameMayHaveChanged();
    /** The frame of a shown window of ours, one as resizable as this one if there is one; none
        where none is shown. */
    juce::BorderSize<int> frameOfAShownWindow() const;
    /** Once shown, with the frame the window manager has put around it: what of the frame lies
        off the screen is brought onto it. A window whose size the window manager changed on the
        way takes its ratio back first. */
    void fitFrameOnScreen();
    /** Once placed: a size the window manager gave it that leaves its ratio is answered with the
        largest size at the ratio within it, fitted on the screen; once for each size it gives, until
        the window manager has taken the answer. */
    void takeRatioBack();
    /** Whether the window manager took the last answer shows only once it has dealt with it. */
    void awaitAnswerTaken();
    /** Whether the window manager holds the window, with that frame, maximised: left so where that
        lies in the screen's work area, shown anew where it does not; not again while that showing
        lasts, up to the window manager taking the window fitted afterwards without maximising it. */
    bool leftMaximisedOrShownAnew(juce::BorderSize<int> frame);
    /** A showing anew ends once the placed window is seen not maximised after the window manager
        has dealt with what was asked of it. */
    void endShowingAnewWhenSettled();
    /** Being placed anew (it has a native window): the platform is told so, and told its bounds
        again once it is placed. */
    void unplace();
    void reportBounds();

    const VyxTypes::GUI_WINDOW_ID windowId;
    bool placed = false;
    bool contentPlaced = false;
    // The frame it was last fitted with: the one expected before it shows, the real one after; none
    // until it is first fitted.
    std::optional<juce::BorderSize<int>> fittedFrame;
    // Its size as it was shown, or last fitted: the last the program asked for.
    juce::Point<int> sizeBeingShown;
    // The size off the ratio that the window manager gave and the window last answered, until the
    // answer is seen taken.
    std::optional<juce::Point<int>> sizeAnswered;
    // How many such answers it has made, and whether the window manager is being asked if it took
    // them.
    int answersAsked = 0;
    bool answerAwaited = false;
    // Between showInPlace and the desktop showing the window: the place asked for.
    std::optional<juce::Point<int>> placeBeingShown;
    // Whether a showing anew is under way, and until it is placed again, the bounds it had before.
    bool shownAnew = false;
    std::optional<juce::Rectangle<int>> boundsShownAnew;
    // What the platform was last told, and for which native window.
    juce::Rectangle<int> reportedBounds;
    void* reportedWindow = nullptr;
};
