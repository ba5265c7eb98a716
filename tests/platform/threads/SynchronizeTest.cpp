#include "platform/threads/Synchronize.h"

#include "platform/core/Exceptions.h"
#include "platform/threads/MainThreadSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nivora {
namespace {

using namespace threadtest;

class SynchronizeTest : public ::testing::Test {
protected:
    SynchronizeTest() { InitMainThread(); }

    const std::thread::id MainThread = std::this_thread::get_id();
};

TEST_F(SynchronizeTest, OnTheMainThreadTheMethodRunsAtOnce) {
    bool Ran = false;
    Synchronize([&] { Ran = true; });
    EXPECT_TRUE(Ran);
    EXPECT_FALSE(CheckSynchronize()) << "nothing should have been queued";
    EXPECT_THROW(Synchronize([] { throw Exception("direct"); }), Exception);
}

TEST_F(SynchronizeTest, WorkersRequestRunsOnTheMainThreadWhileTheWorkerWaits) {
    std::thread::id RanOn;
    int Value = 0; // touched on the main thread, read by the worker after the hand-over
    std::atomic<int> SeenByWorker{-1};
    {
        TWorker Worker([&] {
            Synchronize([&] {
                RanOn = std::this_thread::get_id();
                Value = 42;
            });
            SeenByWorker = Value;
        });
        ASSERT_TRUE(PumpUntil([&] { return Worker.Done(); }));
    }
    EXPECT_EQ(RanOn, MainThread);
    EXPECT_EQ(SeenByWorker, 42);
    EXPECT_FALSE(CheckSynchronize());
}

TEST_F(SynchronizeTest, MainThreadsExceptionIsThrownAgainInTheWorker) {
    struct Case {
        const char* Name;
        std::function<void()> Throw;
        std::function<bool(std::exception_ptr)> Matches;
    };
    const std::vector<Case> Cases = {
        {"own exception", [] { throw Exception("frame failed"); },
         [](std::exception_ptr E) {
             try {
                 std::rethrow_exception(E);
             } catch (const Exception& X) {
                 return X.Message() == "frame failed";
             } catch (...) {
             }
             return false;
         }},
        {"standard exception", [] { throw std::out_of_range("index"); },
         [](std::exception_ptr E) {
             try {
                 std::rethrow_exception(E);
             } catch (const std::out_of_range& X) {
                 return std::string(X.what()) == "index";
             } catch (...) {
             }
             return false;
         }},
        {"plain value", [] { throw 7; },
         [](std::exception_ptr E) {
             try {
                 std::rethrow_exception(E);
             } catch (int X) {
                 return X == 7;
             } catch (...) {
             }
             return false;
         }},
    };
    for (const Case& C : Cases) {
        std::exception_ptr Caught;
        std::thread::id ThrownOn;
        {
            TWorker Worker([&] {
                try {
                    Synchronize([&] {
                        ThrownOn = std::this_thread::get_id();
                        C.Throw();
                    });
                } catch (...) {
                    Caught = std::current_exception();
                }
            });
            // The main thread's own loop goes on untouched by the exception.
            ASSERT_TRUE(PumpUntil([&] { return Worker.Done(); })) << C.Name;
        }
        EXPECT_EQ(ThrownOn, MainThread) << C.Name;
        ASSERT_TRUE(Caught) << C.Name;
        EXPECT_TRUE(C.Matches(Caught)) << C.Name;
    }
}

TEST_F(SynchronizeTest, RequestMayProcessMessagesAndServeAnotherOne) {
    std::atomic<bool> StartSecond{false};
    bool SecondRan = false;
    bool SecondRanInsideFirst = false;
    {
        TWorker Second([&] {
            while (!StartSecond)
                std::this_thread::yield();
            Synchronize([&] { SecondRan = true; });
        });
        TWorker First([&] {
            Synchronize([&] {
                StartSecond = true;
                SecondRanInsideFirst = PumpUntil([&] { return SecondRan; });
            });
        });
        ASSERT_TRUE(PumpUntil([&] { return First.Done() && Second.Done(); }));
    }
    EXPECT_TRUE(SecondRanInsideFirst);
}

TEST_F(SynchronizeTest, EveryRequestOfManyWorkersRunsOnce) {
    constexpr int Workers = 4;
    constexpr int RequestsEach = 50;
    int Count = 0; // main thread only
    bool AllOnMain = true;
    {
        std::vector<std::unique_ptr<TWorker>> Threads;
        for (int W = 0; W < Workers; ++W)
            Threads.push_back(std::make_unique<TWorker>([&] {
                for (int R = 0; R < RequestsEach; ++R)
                    Synchronize([&] {
                        ++Count;
                        AllOnMain = AllOnMain && std::this_thread::get_id() == MainThread;
                    });
            }));
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& T : Threads)
                if (!T->Done())
                    return false;
            return true;
        }));
    }
    EXPECT_EQ(Count, Workers * RequestsEach);
    EXPECT_TRUE(AllOnMain);
}

TEST_F(SynchronizeTest, OnlyTheFirstThreadToAskBecomesTheMainThread) {
    std::thread::id RanOn;
    bool CheckedOffMain = true;
    {
        TWorker Worker([&] {
            InitMainThread();
            CheckedOffMain = CheckSynchronize();
            Synchronize([&] { RanOn = std::this_thread::get_id(); });
        });
        ASSERT_TRUE(PumpUntil([&] { return Worker.Done(); }));
    }
    EXPECT_FALSE(CheckedOffMain) << "CheckSynchronize must do nothing off the main thread";
    EXPECT_EQ(RanOn, MainThread);
}

} // namespace
} // namespace nivora
