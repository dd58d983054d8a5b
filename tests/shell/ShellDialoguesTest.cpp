#include <gtest/gtest.h>

#include "app/ShellDialogues.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"

namespace
{

class ShellDialoguesTest : public zeltest::AssertionFreeTest
{
protected:
    static juce::Component* openBox()
    {
        auto* modal = juce::ModalComponentManager::getInstance();
        return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
    }

    static bool allGone(int windowsBefore)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                return juce::TopLevelWindow::getNumTopLevelWindows() == windowsBefore &&
                       juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
            });
    }

    quorvel::ShellDialogues::Box box{"Closable", "A box code may end.", VyxTypes::GUI_STYLE_MODERN,
                                     quorvel::ShellDialogues::Kind::plain, false};
};

TEST_F(ShellDialoguesTest, AClosableBoxEndedByCodeOrByItsHandleGoingAnswersNothing)
{
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    int answers = 0;

    for (bool byClose : {true, false})
    {
        SCOPED_TRACE(byClose);
        auto handle = quorvel::ShellDialogues::get().showClosable(box, nullptr, [&](int) { ++answers; });
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(handle->isOpen());
        ASSERT_NE(openBox(), nullptr);
        EXPECT_EQ(openBox()->getName(), "Closable");

        if (byClose)
        {
            handle->close();
            EXPECT_FALSE(handle->isOpen());
            handle->close();
        }
        handle.reset();
        EXPECT_TRUE(allGone(windowsBefore));
    }
    EXPECT_EQ(answers, 0);
}

TEST_F(ShellDialoguesTest, AClosableBoxEndedByTheUserAnswersOnceAndItsHandleStaysHarmless)
{
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    std::vector<int> answers;
    auto handle =
        quorvel::ShellDialogues::get().showClosable(box, nullptr, [&](int b) { answers.push_back(b); });
    ASSERT_NE(openBox(), nullptr);

    // OK, as the box's own button ends it.
    openBox()->exitModalState(1);
    EXPECT_TRUE(allGone(windowsBefore));
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(handle->isOpen());
    handle->close();
    handle.reset();
    EXPECT_EQ(answers, std::vector<int>{1});
}

} // namespace
