/*
 * Tests RunInOrder and LoadInOrder, which run a work callback for each model index on worker
 * threads and a delivery callback on the calling thread in index order. RunWatched wraps both
 * callbacks so that they record into one Watch under its mutex. Work adds a model's bytes when it
 * starts and delivery takes them off, so inFlight counts bytes started but not yet delivered. The
 * tests check delivery order, that running work stays within the jobs, the byte budget, that work
 * truly overlaps, and that a refused delivery ends the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/batch_loads.h"

namespace tarvelle {
namespace {

using namespace std::chrono_literals;

// What a run did: the order of delivery, and the most work and bytes seen in
// flight at once (started and not yet delivered).
struct Watch {
    // Guards every field below, since work callbacks run on several threads at once while delivery
    // runs on the calling thread.
    std::mutex mutex;
    std::vector<std::size_t> delivered;
    int running = 0;
    int mostRunning = 0;
    // Raised when work starts and lowered only when the model is delivered, so a model that has
    // finished work but waits its turn still counts.
    std::uintmax_t inFlight = 0;
    std::uintmax_t mostInFlight = 0;
    std::vector<std::uintmax_t> inFlightAtStart;  // by model, its own bytes included
};

// With the default SIZE_MAX no index matches, so delivery never refuses and the whole list runs.
void RunWatched(const std::vector<std::uintmax_t>& bytes, const BatchOptions& options, Watch& watch,
                std::size_t stopAfter = SIZE_MAX)
{
    // Sized before the run because work callbacks write to it by index from several threads, and a
    // resize there would race.
    watch.inFlightAtStart.assign(bytes.size(), 0);
    RunInOrder(
        bytes, options,
        [&](std::size_t i) {
            {
                const std::lock_guard lock(watch.mutex);
                // Counted at the start of work, under the lock, so the peak includes this model's
                // own bytes.
                watch.inFlight += bytes[i];
                watch.mostInFlight = std::max(watch.mostInFlight, watch.inFlight);
                watch.inFlightAtStart[i] = watch.inFlight;
                watch.mostRunning = std::max(watch.mostRunning, ++watch.running);
            }
            // Later models end sooner, so that they finish out of order.
            std::this_thread::sleep_for(std::chrono::microseconds(200 * ((bytes.size() - i) % 5)));
            // Running drops only after the sleep, so overlapping sleeps show in mostRunning. With
            // 40 models, index 1 sleeps 200*(39 % 5) = 800 µs and index 4 sleeps 200 µs, so index
            // 4 can finish first and must still wait behind index 1 to be delivered.
            const std::lock_guard lock(watch.mutex);
            --watch.running;
        },
        [&](std::size_t i) {
            const std::lock_guard lock(watch.mutex);
            watch.delivered.push_back(i);
            watch.inFlight -= bytes[i];
            // Returning false refuses the delivery, and the run stops there.
            return i != stopAfter;
        });
}

TEST(BatchLoads, DeliversEveryModelInOrderWithinTheJobs)
{
    // Forty equal models of 10 bytes with a budget field of 0, so bytes in flight are bounded here
    // only by how far work may run ahead of delivery.
    const std::vector<std::uintmax_t> bytes(40, 10);
    std::vector<std::size_t> all(bytes.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    for (const int jobs : {1, 2, 3, 8}) {
        SCOPED_TRACE(jobs);
        Watch watch;
        RunWatched(bytes, {jobs, 0}, watch);
        EXPECT_EQ(watch.delivered, all);
        EXPECT_LE(watch.mostRunning, jobs);
        // Work runs at most BatchWindow models ahead of delivery, so at most that many 10-byte
        // models are in flight at once.
        EXPECT_LE(watch.mostInFlight, BatchWindow({jobs, 0}) * 10);
    }
}

TEST(BatchLoads, BytesInFlightStayWithinTheBudgetAndALargeFileRunsAlone)
{
    // Budget of 10. Three 3-byte models fit (9), but a fourth would make 12. Two 4-byte models fit
    // (8), but a third would make 12. The 50-byte model is over the budget on its own.
    const std::vector<std::uintmax_t> bytes{3, 3, 3, 50, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4};
    Watch watch;
    RunWatched(bytes, {4, 10}, watch);
    EXPECT_EQ(watch.delivered.size(), bytes.size());
    // Exactly 50 means nothing else with bytes was in flight when model 3 started: models 0 to 2
    // were already delivered.
    EXPECT_EQ(watch.inFlightAtStart[3], 50u);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 3) {
            EXPECT_LE(watch.inFlightAtStart[i], 10u) << i;
        }
    }
    EXPECT_LE(watch.mostInFlight, 50u);
}

TEST(BatchLoads, ModelsRunAtOnceAndAreDeliveredOnTheCallingThread)
{
    // The first model waits for the second to start: one job after another
    // would wait in vain.
    std::mutex mutex;
    std::condition_variable started;
    bool secondStarted = false;
    bool sawSecond = false;
    std::vector<std::thread::id> deliveredOn;
    const std::vector<std::uintmax_t> bytes{1, 1, 1};
    RunInOrder(
        bytes, {2, 0},
        [&](std::size_t i) {
            std::unique_lock lock(mutex);
            if (i == 0) {
                // The predicate form returns whether secondStarted became true. The 10 s limit
                // keeps the test from hanging if only one job ran.
                sawSecond = started.wait_for(lock, 10s, [&] { return secondStarted; });
            } else if (i == 1) {
                secondStarted = true;
                started.notify_all();
            }
        },
        [&](std::size_t) {
            deliveredOn.push_back(std::this_thread::get_id());
            return true;
        });
    EXPECT_TRUE(sawSecond);
    // Three models, all delivered on the test's own thread.
    EXPECT_EQ(deliveredOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(BatchLoads, RefusedDeliveryStopsTheRun)
{
    const std::vector<std::uintmax_t> bytes(100, 1);
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE(jobs);
        // Atomic because the work callback runs on worker threads.
        std::atomic<std::size_t> worked = 0;
        std::vector<std::size_t> delivered;
        RunInOrder(
            bytes, {jobs, 0}, [&](std::size_t) { ++worked; },
            [&](std::size_t i) {
                delivered.push_back(i);
                return i != 5;
            });
        EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
        // Work may already have started on up to BatchWindow models beyond the six that were
        // delivered.
        EXPECT_LE(worked.load(), 6 + BatchWindow({jobs, 0}));
    }
}

TEST(BatchLoads, ResultsReachTheConsumerInOrder)
{
    // Model i is given i bytes (0 to 29) under a budget of 40, so several models fit at once but
    // not all of them.
    std::vector<CollectedModel> models;
    for (int i = 0; i < 30; ++i)
        models.push_back({"m" + std::to_string(i) + ".obj", "", static_cast<std::uintmax_t>(i)});
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        std::vector<std::string> told;
        // The result type is move-only. The consumer receives it by reference and may move it out.
        LoadInOrder<std::unique_ptr<std::string>>(
            models, {jobs, 40}, [](const CollectedModel& model) { return std::make_unique<std::string>(model.path); },
            [&](const CollectedModel& model, std::unique_ptr<std::string>& result) {
                EXPECT_EQ(*result, model.path);
                told.push_back(std::move(*result));
                return true;
            });
        ASSERT_EQ(told.size(), models.size());
        EXPECT_EQ(told.back(), "m29.obj");
    }
}

}  // namespace
}  // namespace tarvelle
