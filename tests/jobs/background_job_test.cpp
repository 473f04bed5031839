#include "view/jobs/background_job.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtTest/QTest>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvelle {
namespace {

// Holds each run's work until the test opens its gate or the run is
// cancelled.
class Gates {
public:
    void Open(int run)
    {
        const std::lock_guard<std::mutex> lock(lock_);
        open_[run] = true;
        changed_.notify_all();
    }
    // The work of run: its number once its gate opens, minus it when
    // cancelled first.
    int Pass(int run, const JobToken<>& token)
    {
        std::unique_lock<std::mutex> lock(lock_);
        while (!open_[run]) {
            if (token.Cancelled())
                return -run;
            changed_.wait_for(lock, std::chrono::milliseconds(1));
        }
        return run;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<int, bool> open_;
};

// What the owner takes on a ready signal that came before the result.
constexpr int Early = 99;

// A job whose owner takes each result on its ready signal, as the view's
// and the window's owners do.
struct Owner {
    BackgroundJob<int> job;
    Gates gates;
    std::vector<int> delivered;

    Owner()
    {
        QObject::connect(&job.Signals(), &JobSignals::ready, &job.Signals(),
                         [this] { delivered.push_back(job.Ready() ? job.Take() : Early); });
    }
    void Start(int run)
    {
        job.Start([this, run](JobToken<>& token) { return gates.Pass(run, token); });
    }
    // Until nothing waits to be taken, and the queued signals are handled.
    void Settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !job.Pending(); }, 10000));
        QCoreApplication::processEvents();
    }
};

struct Step {
    enum Kind { Start, Open, Pump, Settle, RaiseCancel, Cancel, Wait, Take } kind;
    int run = 0;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<int> delivered;
    bool pendingAfter = false;
};

const Case Cases[] = {
    {"one run delivers its result", {{Step::Start, 1}, {Step::Open, 1}, {Step::Settle}}, {1}},
    {"a superseded run's late result is dropped",
     {{Step::Start, 1}, {Step::Start, 2}, {Step::Open, 2}, {Step::Settle}},
     {2}},
    {"a superseded run that already ended is dropped",
     {{Step::Start, 1}, {Step::Open, 1}, {Step::Wait}, {Step::Start, 2}, {Step::Pump}, {Step::Open, 2}, {Step::Settle}},
     {2}},
    {"a restart after a result delivers again",
     {{Step::Start, 1}, {Step::Open, 1}, {Step::Settle}, {Step::Start, 2}, {Step::Open, 2}, {Step::Settle}},
     {1, 2}},
    {"a cancelled run delivers nothing", {{Step::Start, 1}, {Step::Cancel}, {Step::Settle}}, {}},
    {"a run started after a cancel delivers",
     {{Step::Start, 1}, {Step::Cancel}, {Step::Start, 2}, {Step::Open, 2}, {Step::Settle}},
     {2}},
    {"a raised cancel delivers what was cut short", {{Step::Start, 1}, {Step::RaiseCancel}, {Step::Settle}}, {-1}},
    {"a result taken at once is not delivered again",
     {{Step::Start, 1}, {Step::Open, 1}, {Step::Take}, {Step::Settle}},
     {1}},
    {"a waited run stays to be taken", {{Step::Start, 1}, {Step::Open, 1}, {Step::Wait}}, {}, true},
    {"nothing to take without a run", {{Step::Take}}, {0}},
};

TEST(BackgroundJob, DeliversOnlyTheLatestRunOnce)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Start:
                owner.Start(step.run);
                break;
            case Step::Open:
                owner.gates.Open(step.run);
                break;
            case Step::Pump:
                QCoreApplication::processEvents();
                break;
            case Step::Settle:
                owner.Settle();
                break;
            case Step::RaiseCancel:
                owner.job.RaiseCancel();
                break;
            case Step::Cancel:
                owner.job.Cancel();
                EXPECT_FALSE(owner.job.Pending());
                break;
            case Step::Wait:
                owner.job.Wait();
                EXPECT_TRUE(owner.job.Ready());
                break;
            case Step::Take:
                owner.delivered.push_back(owner.job.Take());
                break;
            }
        }
        EXPECT_EQ(owner.job.Pending(), c.pendingAfter);
        // Every run ends, and every signal it queued is handled: a late one
        // would show here.
        owner.job.Cancel();
        QCoreApplication::processEvents();
        EXPECT_EQ(owner.delivered, c.delivered);
    }
}

TEST(BackgroundJob, DestroyedWhileRunningCancelsAndWaits)
{
    bool sawCancel = false;
    auto owner = std::make_unique<Owner>();
    owner->job.Start([&sawCancel](JobToken<>& token) {
        while (!token.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = true;
        return 0;
    });
    owner.reset();
    EXPECT_TRUE(sawCancel);
    QCoreApplication::processEvents();
}

TEST(BackgroundJob, DestroyedWithItsReadySignalQueued)
{
    auto owner = std::make_unique<Owner>();
    owner->Start(1);
    owner->gates.Open(1);
    owner->job.Wait();
    owner.reset();
    // The queued signal went with the job: nothing runs on a freed owner.
    QCoreApplication::processEvents();
}

TEST(BackgroundJob, TheWorkGoesWhenTheRunEnds)
{
    BackgroundJob<int> job;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    job.Start([held = std::move(held)](JobToken<>&) { return *held; });
    job.Wait();
    EXPECT_TRUE(watch.expired());
}

struct Count {
    int last = 0;
    int reports = 0;
};

TEST(BackgroundJob, ProgressComesCoalescedAndOnlyFromTheLatestRun)
{
    BackgroundJob<int, Count> job;
    std::vector<Count> seen;
    QObject::connect(&job.Signals(), &JobSignals::progressed, &job.Signals(),
                     [&] { seen.push_back(job.LatestProgress()); });
    constexpr int Reports = 1000;
    auto reporter = [](int first) {
        return [first](JobToken<Count>& token) {
            for (int i = 1; i <= Reports; ++i)
                token.Report([&](Count& count) {
                    count.last = first + i;
                    ++count.reports;
                });
            return 0;
        };
    };
    job.Start(reporter(0));
    job.Wait();
    job.Start(reporter(Reports));
    job.Wait();
    QCoreApplication::processEvents();
    // Each run queued one notice for its thousand reports; the first run's
    // was superseded before it was handled.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].reports, Reports);
    EXPECT_EQ(seen[0].last, 2 * Reports);
}

}  // namespace
}  // namespace tarvelle
