#include "platform/host/DataFolderLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::DataFolderLock;

TEST(DataFolderLock, OneHolderPerFolderUntilItGoes)
{
    TempDir dir;
    std::string problem;
    bool inUse = true;
    auto first = DataFolderLock::Take(dir.Path(), problem, inUse);
    ASSERT_TRUE(first) << problem;
    EXPECT_FALSE(inUse);

    auto second = DataFolderLock::Take(dir.Path(), problem, inUse);
    EXPECT_FALSE(second);
    EXPECT_TRUE(inUse);
    EXPECT_NE(problem.find((dir.Path() / DataFolderLock::FileName).string()), std::string::npos) << problem;

    TempDir other;
    EXPECT_TRUE(DataFolderLock::Take(other.Path(), problem, inUse)) << "another folder has a lock of its own";

    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.Path(), problem, inUse)) << "free once the holder is gone";
}

TEST(DataFolderLock, UnusableFolderIsNamed)
{
    TempDir dir;
    std::string problem;
    bool inUse = true;
    EXPECT_FALSE(DataFolderLock::Take(dir.Path() / "absent", problem, inUse));
    EXPECT_FALSE(inUse);
    EXPECT_NE(problem.find("cannot use the data folder"), std::string::npos) << problem;
}

// A second launch asks the holder for its window: answered while it listens, refused when it does not.
TEST(DataFolderLock, SecondLaunchIsAnsweredOnlyByAListeningHolder)
{
    TempDir dir;
    std::string problem;
    bool inUse = false;
    auto lock = DataFolderLock::Take(dir.Path(), problem, inUse);
    ASSERT_TRUE(lock) << problem;
    EXPECT_FALSE(DataFolderLock::AskToShow(dir.Path())) << "a holder without a window is not asked";
    EXPECT_FALSE(lock->TakeShowRequest());

    ASSERT_TRUE(lock->Listen());
    bool shown = false;
    std::thread second([&] { shown = DataFolderLock::AskToShow(dir.Path()); });
    while (!lock->TakeShowRequest())
        std::this_thread::yield();
    second.join();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(lock->TakeShowRequest()) << "each request is taken once";
}

} // namespace
