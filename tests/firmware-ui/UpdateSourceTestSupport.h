#pragma once

// The firmware source chooser on a release index served from 127.0.0.1: publishing a release,
// going offline, and running the chooser modally with the user's steps posted into its loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>

#include "app/QuorvelUpdate.h"
#include "dialogues/MessageBoxTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/IdleWorkers.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedHttpServer.h"
#include "support/TemporaryCacheHome.h"
#include "support/TemporaryFolder.h"
#include "ui/dialogues/UpdateSourceChoice.h"
#include "ui/dialogues/UpdateSourceDialogueWindow.h"

namespace sourcetest
{

inline const juce::String productName = "ZEL 16";
inline const juce::String componentName = "firmware-img";
inline const juce::String indexPath = "/products.json";

inline juce::String md5Of(const std::string& bytes)
{
    return juce::MD5(bytes.data(), bytes.size()).toHexString();
}

/** The chooser's panel's child of that name and kind, or null. */
template <typename Kind = juce::Component>
Kind* child(UpdateSourceDialogueWindow& chooser, const juce::String& name)
{
    return zeltest::findNamed<Kind>(*chooser.getPanel(), name);
}

inline juce::Button* webChoice(UpdateSourceDialogueWindow& chooser)
{
    return child<juce::Button>(chooser, "Web Update Toggle");
}

inline juce::Button* fileChoice(UpdateSourceDialogueWindow& chooser)
{
    return child<juce::Button>(chooser, "File Update Toggle");
}

/** A click as the framework delivers a keyboard or accessibility press, for a panel that is not on
    the screen. */
inline void press(juce::Button* button)
{
    ASSERT_NE(button, nullptr);
    button->triggerClick();
    ASSERT_TRUE(zeltest::deliverPostedMessages());
}

inline juce::String versionText(UpdateSourceDialogueWindow& chooser)
{
    auto* label = child<juce::Label>(chooser, "Web Version Number Label");
    return label != nullptr ? label->getText() : "<no version label>";
}

/** Every chooser test: the zel style, downloads into a temporary cache, a fetch deadline that only
    bounds a hang, the file dialogue scripted, and the index mirrors put back afterwards. */
class UpdateSourceTest : public zeltest::AssertionFreeTest
{
protected:
    UpdateSourceTest() : previousDeadline(QuorvelUpdate::getDeadlineMs())
    {
        QuorvelUpdate::setDeadlineMs(zeltest::defaultTimeoutMs);
    }

    ~UpdateSourceTest() override
    {
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
        QuorvelUpdate::setServerURLs({});
        QuorvelUpdate::setDeadlineMs(previousDeadline);
    }

    /** Mirrors on 127.0.0.1 where nothing listens. */
    void goOffline()
    {
        int port = 0;
        {
            zeltest::ScriptedHttpServer gone;
            port = gone.getPort();
        }
        const auto base = "http://127.0.0.1:" + juce::String(port);
        QuorvelUpdate::setServerURLs({base + indexPath, base + "/mirror" + indexPath});
    }

    /** An index naming the image as the newest release of the product's firmware. The checksum is
        the image's unless another is given; image is the reply for the image's path. */
    void publish(const juce::String& version, zeltest::ScriptedHttpServer::Reply image,
                 std::optional<juce::String> checksum = std::nullopt,
                 zeltest::ScriptedHttpServer::Reply index = {})
    {
        const auto release = juce::String("{\"version\": \"") + version +
                             "\", \"device_release_number\": 528, \"checksum\": \"" +
                             checksum.value_or(md5Of(image.body)) + "\", \"binary\": {\"url\": \"" +
                             server.url(imagePath) + "\"}}";
        index.body = (juce::String("{\"products\": [{\"name\": \"zel 8\", \"components\": []}, ") +
                      "{\"name\": \"zel 16\", \"components\": [{\"name\": \"" + componentName +
                      "\", \"latest_release\": " + release + "}]}]}")
                         .toStdString();
        server.setReply(indexPath, index);
        server.setReply(imagePath, image);
        QuorvelUpdate::setServerURLs({server.url(indexPath)});
    }

    static std::unique_ptr<UpdateSourceDialogueWindow> makeChooser(VyxTypes::GUI_STYLE style)
    {
        return std::make_unique<UpdateSourceDialogueWindow>(productName, componentName, style);
    }

    /** How often the chooser reports Next from now on; shared, so it may outlive the chooser. */
    static std::shared_ptr<int> countUpdates(UpdateSourceDialogueWindow& chooser)
    {
        auto count = std::make_shared<int>(0);
        chooser.onUpdateClicked = [count]
        {
            ++*count;
        };
        return count;
    }

    static bool waitForIndex(UpdateSourceDialogueWindow& chooser)
    {
        return zeltest::runMessageLoopUntil(
            [&] { return versionText(chooser) != UpdateSourceChoice::checkingText(); });
    }

    /** Runs the chooser modally with the user's steps posted into its loop; should they leave it
        open, it is ended with -99 after a while instead of hanging the test. The window's own end
        result lands in windowResult. */
    juce::String runChooser(UpdateSourceDialogueWindow& chooser,
                            std::function<void(juce::DialogWindow&)> steps)
    {
        windowResult = std::make_shared<int>(999);
        juce::String path;
        messageboxtest::runModally(
            [&]
            {
                path = chooser.showModalDialogue({}, nullptr);
                return 0;
            },
            [steps = std::move(steps), result = windowResult](juce::DialogWindow& window)
            {
                juce::ModalComponentManager::getInstance()->attachCallback(
                    &window, juce::ModalCallbackFunction::create([result](int r) { *result = r; }));
                steps(window);
            });
        return path;
    }

    static constexpr const char* imagePath = "/fw/zel16-2.1.0.img";

    zeltest::ScopedZelLookAndFeel style;
    zeltest::TemporaryCacheHome cache{"zel-chooser-cache"};
    zeltest::ScriptedHttpServer server;
    zeltest::ScriptedFileChooser files;
    std::shared_ptr<int> windowResult = std::make_shared<int>(999);

private:
    const int previousDeadline;
};

} // namespace sourcetest
