#pragma once
// BackgroundJob: work that must not hold the GUI thread, one run at a time.
// A run's work gets a JobToken: a cancel flag to poll and, where the owner
// wants one, a progress report. The job tells the thread that made it
// through Signals() (ready, progressed), in that thread's event loop; the
// worker never calls into the owner. The result is handed over once, by
// Take. Only the latest run is told of: one cancelled, or superseded by a
// later Start, never is, however late it ends, since a worker's notice
// names no run and the job then looks at its latest alone.
//
// Every call comes from the thread that made the job. Each run has a
// std::thread of its own: a long load then takes no pool thread from the
// view's jobs, and ThreadSanitizer sees the run's start and end.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "view/jobs/job_signals.h"

namespace tarvelle {

// The progress of a job that reports none.
struct NoProgress {};

template <typename Progress = NoProgress>
class JobToken {
public:
    bool Cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    // For work that polls a flag of its own kind.
    const std::atomic<bool>& CancelFlag() const { return cancel_; }
    // Applies update (a callable taking Progress&) to the progress not yet
    // told. One notice waits in the event queue at a time, however often the
    // work reports: the owner sees the latest.
    template <typename Update>
    void Report(Update&& update)
    {
        const std::lock_guard<std::mutex> lock(lock_);
        std::forward<Update>(update)(untold_);
        if (!noticed_) {
            noticed_ = true;
            signals_.Notify();
        }
    }

private:
    template <typename, typename>
    friend class BackgroundJob;

    explicit JobToken(JobSignals& notices) : signals_(notices) {}
    // The worker's last step.
    void End()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        ended_ = true;
        signals_.Notify();
    }
    bool Ended() const
    {
        const std::lock_guard<std::mutex> lock(lock_);
        return ended_;
    }
    // The progress reported since the last notice was looked at, if any.
    std::optional<Progress> TakeUntold()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        if (!noticed_)
            return std::nullopt;
        noticed_ = false;
        return std::exchange(untold_, Progress{});
    }

    std::atomic<bool> cancel_{false};
    JobSignals& signals_;
    // Notices are queued under it, and the job's thread takes it to look:
    // all the worker did before a notice is then seen there.
    mutable std::mutex lock_;
    Progress untold_;
    bool noticed_ = false;
    bool ended_ = false;
};

template <typename Result, typename Progress = NoProgress>
class BackgroundJob {
public:
    using Token = JobToken<Progress>;
    // The work of one run; it must not throw. What it captures goes when
    // the run ends, on the worker.
    using Work = std::function<Result(Token&)>;

    BackgroundJob() { QObject::connect(&signals_, &JobSignals::noticed, &signals_, [this] { Look(); }); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    // Cancels every run and waits for them.
    ~BackgroundJob() { Cancel(); }

    const JobSignals& Signals() const { return signals_; }

    // Starts work on a thread of its own. A run that has not been taken is
    // superseded: its flag is raised and nothing of it is told, but it is
    // not waited for.
    void Start(Work work)
    {
        Supersede();
        auto run = std::make_unique<Run>(signals_);
        Run* started = run.get();
        started->thread = std::thread([started, work = std::move(work)]() mutable {
            started->result.emplace(work(started->token));
            work = nullptr;
            started->token.End();
        });
        current_ = std::move(run);
    }
    // Raises the flag of the run not taken: it ends early, and its result,
    // which says what was cut short, is still told of.
    void RaiseCancel()
    {
        if (current_)
            current_->token.cancel_.store(true, std::memory_order_relaxed);
    }
    // Raises every run's flag, waits for them all and drops their results:
    // nothing of them is told. What the work reads may go after this.
    void Cancel()
    {
        Supersede();
        for (std::unique_ptr<Run>& run : superseded_)
            Join(*run);
        superseded_.clear();
    }

    // A run started whose result was not taken.
    bool Pending() const { return current_ != nullptr; }
    // Its result waits to be taken.
    bool Ready() const { return current_ && current_->token.Ended(); }
    // Waits for the run not taken to end.
    void Wait()
    {
        if (current_)
            Join(*current_);
    }
    // The result of the run not taken, waiting for it; a value-initialised
    // one without a run. Once only: a ready signal not yet emitted for it
    // never is.
    Result Take()
    {
        if (!current_)
            return Result{};
        Wait();
        Result result = std::move(*current_->result);
        current_.reset();
        return result;
    }
    // What the last progressed signal told.
    const Progress& LatestProgress() const { return latest_; }

private:
    struct Run {
        explicit Run(JobSignals& notices) : token(notices) {}
        Token token;
        // Written by the worker before it ends.
        std::optional<Result> result;
        // Its ready signal was emitted.
        bool told = false;
        std::thread thread;
    };

    // A run waited for is joined already.
    static void Join(Run& run)
    {
        if (run.thread.joinable())
            run.thread.join();
    }

    // Superseded runs that ended are joined and go.
    void Reap()
    {
        std::erase_if(superseded_, [](std::unique_ptr<Run>& run) {
            if (!run->token.Ended())
                return false;
            Join(*run);
            return true;
        });
    }

    void Supersede()
    {
        Reap();
        if (!current_)
            return;
        current_->token.cancel_.store(true, std::memory_order_relaxed);
        superseded_.push_back(std::move(current_));
    }

    // A worker's notice: what the latest run reported, then whether it
    // ended.
    void Look()
    {
        Reap();
        if (current_) {
            if (std::optional<Progress> untold = current_->token.TakeUntold()) {
                latest_ = std::move(*untold);
                emit signals_.progressed();
            }
        }
        // The owner may have taken or started a run on progressed.
        if (current_ && !current_->told && current_->token.Ended()) {
            current_->told = true;
            emit signals_.ready();
        }
    }

    // Its queued notices go with it, after every run was joined.
    JobSignals signals_;
    std::unique_ptr<Run> current_;
    std::vector<std::unique_ptr<Run>> superseded_;
    Progress latest_;
};

}  // namespace tarvelle
