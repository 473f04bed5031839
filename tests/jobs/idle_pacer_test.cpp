/*
 * Checks that IdlePacer::Run runs each step on the calling thread until Yield(true) is set. While
 * yielding, steps run on another thread at the lowest priority, yet each still ends before Run
 * returns, so the order is kept. A second test has two threads call Run at once and checks that
 * steps never overlap and that each thread's steps stay in its own order.
 */
#include "view/jobs/idle_pacer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tarvelle {
namespace {

// Where one step ran: the thread id, and whether that thread was at the lowest priority.
struct Ran {
    std::thread::id thread;
    bool lowest = false;
};

// Where a step ran, and whether at the lowest priority the system grants.
Ran Here()
{
    int policy = 0;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    // Either the idle scheduling policy or a nice value of 19 counts as lowest.
    return {std::this_thread::get_id(), policy == SCHED_IDLE || getpriority(PRIO_PROCESS, 0) == 19};
}

TEST(IdlePacer, StepsRunHereUnlessYieldingThenInOrderAtTheLowestPriority)
{
    IdlePacer pacer;
    std::vector<int> order;
    std::vector<Ran> ran;
    const auto step = [&](int n) {
        pacer.Run([&] {
            ran.push_back(Here());
            order.push_back(n);
        });
        // The step ended before Run returned.
        EXPECT_EQ(order.back(), n);
    };
    step(0);
    // Steps 1 to 100 fall inside the yielding window; steps 0 and 101 fall outside it and are
    // expected on this thread.
    pacer.Yield(true);
    EXPECT_TRUE(pacer.Yielding());
    for (int n = 1; n <= 100; ++n)
        step(n);
    pacer.Yield(false);
    step(101);

    ASSERT_EQ(order.size(), 102u);
    for (int n = 0; n <= 101; ++n)
        EXPECT_EQ(order[static_cast<std::size_t>(n)], n);
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(ran.front().thread, here);
    EXPECT_FALSE(ran.front().lowest);
    EXPECT_EQ(ran.back().thread, here);
    for (int n = 1; n <= 100; ++n) {
        EXPECT_NE(ran[static_cast<std::size_t>(n)].thread, here);
        EXPECT_TRUE(ran[static_cast<std::size_t>(n)].lowest);
    }
}

// Two workers hand their steps over at once: each runs whole, one at a
// time, and each worker's in its order.
TEST(IdlePacer, StepsOfTwoWorkersRunOneAtATime)
{
    IdlePacer pacer;
    pacer.Yield(true);
    int inside = 0;
    int most = 0;
    std::vector<int> seen[2];
    const auto work = [&](int worker) {
        for (int n = 0; n < 200; ++n) {
            pacer.Run([&] {
                // `inside` counts the steps running at this moment and `most` keeps its peak, so a
                // peak of 1 means no two steps ever overlapped.
                most = std::max(most, ++inside);
                seen[worker].push_back(n);
                --inside;
            });
        }
    };
    // This worker and the main thread's worker call Run at the same time.
    std::thread other(work, 1);
    work(0);
    other.join();
    EXPECT_EQ(most, 1);
    for (const std::vector<int>& steps : seen) {
        ASSERT_EQ(steps.size(), 200u);
        for (int n = 0; n < 200; ++n)
            EXPECT_EQ(steps[static_cast<std::size_t>(n)], n);
    }
}

}  // namespace
}  // namespace tarvelle
