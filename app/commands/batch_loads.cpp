#include "app/commands/batch_loads.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace tarvelle {

namespace {

// A load holds about this many bytes of memory at its peak per byte of its
// file: up to 4.6 on large tori of quads or triangles (bench/batch_json/run).
constexpr std::uintmax_t PeakBytesPerFileByte = 5;

// MemAvailable: what can be had without swapping, page cache included.
std::uintmax_t AvailableMemory()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::uintmax_t kilobytes = 0;
    std::string unit;
    while (info >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize) : 0;
}

class InOrderRun {
public:
    InOrderRun(std::span<const std::uintmax_t> bytes, const BatchOptions& options,
               const std::function<void(std::size_t)>& work)
        : bytes_(bytes), budget_(options.byteBudget), window_(BatchWindow(options)), work_(work),
          done_(window_, false)
    {
    }

    void Work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopped_ || next_ == bytes_.size() || CanStart(); });
            if (stopped_ || next_ == bytes_.size())
                return;
            const std::size_t i = next_++;
            inFlight_ += bytes_[i];
            lock.unlock();
            work_(i);
            lock.lock();
            done_[i % window_] = true;
            changed_.notify_all();
        }
    }

    // Waits until work(i) has returned; i is the oldest model in flight.
    void AwaitDone(std::size_t i)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[i % window_]; });
    }

    void Delivered(std::size_t i)
    {
        const std::lock_guard lock(mutex_);
        done_[i % window_] = false;
        inFlight_ -= bytes_[i];
        delivered_ = i + 1;
        changed_.notify_all();
    }

    void Stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    bool CanStart() const
    {
        const std::size_t held = next_ - delivered_;
        if (held == 0)
            return true;
        return held < window_ && (budget_ == 0 || inFlight_ + bytes_[next_] <= budget_);
    }

    std::span<const std::uintmax_t> bytes_;
    const std::uintmax_t budget_;
    const std::size_t window_;
    const std::function<void(std::size_t)>& work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> done_;  // by i % window_
    std::size_t next_ = 0;       // the next model to start
    std::size_t delivered_ = 0;  // the models handed over so far
    std::uintmax_t inFlight_ = 0;
    bool stopped_ = false;
};

void RunOneByOne(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<bool(std::size_t)>& deliver)
{
    for (std::size_t i = 0; i < count; ++i) {
        work(i);
        if (!deliver(i))
            return;
    }
}

}  // namespace

int CoreCount()
{
    // The cores this process may run on, which a container or taskset may
    // hold below those of the machine.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::uintmax_t DefaultByteBudget(std::span<const CollectedModel> models)
{
    std::uintmax_t largest = 0;
    for (const CollectedModel& model : models)
        largest = std::max(largest, model.bytes);
    // Half of what is free, leaving room for the rest of the system.
    return std::max(largest, AvailableMemory() / 2 / PeakBytesPerFileByte);
}

std::size_t BatchWindow(const BatchOptions& options)
{
    // Enough finished models behind a slow one to keep every job busy.
    return static_cast<std::size_t>(std::max(options.jobs, 1)) * 4;
}

void RunInOrder(std::span<const std::uintmax_t> bytes, const BatchOptions& options,
                const std::function<void(std::size_t)>& work, const std::function<bool(std::size_t)>& deliver)
{
    const std::size_t count = bytes.size();
    const std::size_t jobs = std::min(static_cast<std::size_t>(std::max(options.jobs, 1)), count);
    if (jobs <= 1) {
        RunOneByOne(count, work, deliver);
        return;
    }
    InOrderRun run(bytes, options, work);
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    for (std::size_t j = 0; j < jobs; ++j) {
        try {
            workers.emplace_back([&run] { run.Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked still finish the run.
            break;
        }
    }
    if (workers.empty()) {
        RunOneByOne(count, work, deliver);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        run.AwaitDone(i);
        const bool goOn = deliver(i);
        run.Delivered(i);
        if (!goOn) {
            run.Stop();
            break;
        }
    }
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace tarvelle
