/*
 * Drives an UpdateManager through its checks and the updater's callbacks, and compares the status
 * it holds with what recording listeners were told. Starting a check puts the status back to
 * noResult without telling anyone, and its noUpdate arrives once the posted messages are
 * delivered. The updater's callbacks tell the listeners before they return, so the tests call them
 * directly to produce a result.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/UpdateManager.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"

namespace
{

/** Records each status it is told; may remove itself, or run an action, when told. */
struct RecordingStatusListener : UpdateManager::Listener
{
    void updateAvailabilityComplete(UpdateManager::Status status) override
    {
        told.push_back(status);
        // Leaving comes before the action, so a check that the action starts can't report back to
        // this listener.
        if (managerToLeave != nullptr)
            managerToLeave->removeListener(this);
        if (onTold)
            onTold();
    }

    std::vector<int> told;
    UpdateManager* managerToLeave = nullptr;
    std::function<void()> onTold;
};

class UpdateManagerTest : public zeltest::AssertionFreeTest
{
protected:
    UpdateManager manager{juce::URL("https://127.0.0.1/components/app/appcast")};
};

TEST_F(UpdateManagerTest, ChecksStartAtNoResultAndEndInNoUpdateOnceTheMessageLoopRuns)
{
    EXPECT_EQ(manager.getStatus(), UpdateManager::noResult);

    const std::vector<std::pair<const char*, std::function<void()>>> checks = {
        {"availability",
         [this]
         {
             manager.checkUpdateAvailability();
         }},
        {"installation prompt",
         [this]
         {
             manager.promptInstallationOfAvailableUpdate();
         }},
    };
    for (const auto& [name, check] : checks)
    {
        SCOPED_TRACE(name);
        RecordingStatusListener listener;
        manager.addListener(&listener);
        // A previous result is cleared by the new check.
        manager.didFindValidUpdate();
        // Drops the updateFound that was just told, so that everything recorded from here on comes
        // from the check.
        listener.told.clear();

        check();
        EXPECT_EQ(manager.getStatus(), UpdateManager::noResult);
        EXPECT_TRUE(listener.told.empty());

        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(manager.getStatus(), UpdateManager::noUpdate);
        EXPECT_EQ(listener.told, std::vector<int>{UpdateManager::noUpdate});
        // The manager outlives this pass of the loop but the listener doesn't, so it has to leave
        // here.
        manager.removeListener(&listener);
    }
}

TEST_F(UpdateManagerTest, ListenersThatLeaveWhileToldAreEachToldOnce)
{
    const std::vector<std::pair<UpdateManager::Status, std::function<void()>>> results = {
        {UpdateManager::updateFound,
         [this]
         {
             manager.getUpdater().didFindValidUpdate();
         }},
        {UpdateManager::noUpdate,
         [this]
         {
             manager.getUpdater().updaterDidNotFindUpdate();
         }},
    };
    for (const auto& [status, answer] : results)
    {
        SCOPED_TRACE(static_cast<int>(status));
        RecordingStatusListener listeners[3];
        std::vector<int> order;
        for (int i = 0; i < 3; ++i)
        {
            listeners[i].managerToLeave = &manager;
            listeners[i].onTold = [&order, i]
            {
                order.push_back(i);
            };
            manager.addListener(&listeners[i]);
        }

        answer();
        EXPECT_EQ(manager.getStatus(), status);
        // The last listener added is told first. In a list walked from its end, one that removes
        // itself doesn't shift those still to be told.
        EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
        for (const auto& l : listeners)
            EXPECT_EQ(l.told, std::vector<int>{status});

        // All three have left by now, so telling the status again must add nothing to the order.
        manager.updateListenersWithStatus();
        EXPECT_EQ(order.size(), 3u);
    }
}

TEST_F(UpdateManagerTest, EveryListenerHearsTheResultEvenWhenOneStartsANewCheck)
{
    // What the window manager does on a found update: it asks for the installation prompt, which
    // starts a new check (status 0) before the other listeners have been told.
    RecordingStatusListener first, installer;
    installer.onTold = [this]
    {
        manager.promptInstallationOfAvailableUpdate();
    };
    installer.managerToLeave = &manager;
    manager.addListener(&first);
    // Added last and therefore told first, so its new check starts while the other listener is
    // still waiting for the result.
    manager.addListener(&installer);

    manager.didFindValidUpdate();
    EXPECT_EQ(installer.told, std::vector<int>{UpdateManager::updateFound});
    // The status is already back at noResult when this listener's turn comes. It must still hear
    // the result that the round began with, not the status of the moment.
    EXPECT_EQ(first.told, std::vector<int>{UpdateManager::updateFound});
    EXPECT_EQ(manager.getStatus(), UpdateManager::noResult);

    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_EQ(first.told, (std::vector<int>{UpdateManager::updateFound, UpdateManager::noUpdate}));
    // It left when it was told of the found update, so the second check's noUpdate passes it by.
    EXPECT_EQ(installer.told.size(), 1u);
}

TEST_F(UpdateManagerTest, NullAndRepeatedListenersAreIgnoredAndTheCurrentStatusCanBeRetold)
{
    RecordingStatusListener listener;
    manager.addListener(nullptr);
    manager.addListener(&listener);
    manager.addListener(&listener);

    manager.updateListenersWithStatus();
    manager.updaterDidNotFindUpdate();
    manager.updateListenersWithStatus();
    // Three tellings give three entries, where a listener held twice would have six. The first
    // shows that noResult is told too when asked for; the callback and the retelling after it give
    // one noUpdate each.
    EXPECT_EQ(listener.told,
              (std::vector<int>{UpdateManager::noResult, UpdateManager::noUpdate, UpdateManager::noUpdate}));

    manager.removeListener(&listener);
    manager.removeListener(nullptr);
    manager.updateListenersWithStatus();
    EXPECT_EQ(listener.told.size(), 3u);
}

TEST_F(UpdateManagerTest, AManagerDestroyedWithACheckPendingTellsNobody)
{
    RecordingStatusListener listener;
    {
        UpdateManager pending(juce::URL("https://127.0.0.1/components/app/appcast"));
        pending.addListener(&listener);
        pending.checkUpdateAvailability();
        pending.promptInstallationOfAvailableUpdate();
    }
    // The listener outlives the manager, so a telling by a leftover message would be recorded
    // here.
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_TRUE(listener.told.empty());
}

} // namespace
