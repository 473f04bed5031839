#pragma once
// IdlePacer: work beside the frames that gives the cores to them while the
// hand moves, and until a load's first frame shows. On two cores, work beside a moving picture takes one of the
// software GL's two drawing threads: the first drag after a load of the 4M
// torus stepped 1.5 to 1.7 times slower while the full arrays were made.
// Yielding, the work's steps run on a thread of the lowest priority, which
// the system runs only on a core that nothing else wants, while the worker
// waits: the work fills the gaps between frames and gives way at once when
// a frame wants the core. Not yielding, the steps run on the worker, at its
// own priority. A thread lowered cannot be raised again without privilege,
// so the lowest priority stays with a thread of its own. The steps are the
// same either way, in the same order, so what they make is too.
// The speed trick of the steps of the first drag after a load;
// FrameSettings::yieldToFrames turns it off. Equality test:
// tests/view/jobs/idle_pacer_test.cpp and FullArrays.*Yield*; benchmark:
// bench/window_motion.cpp (first_step_s).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvelle {

class IdlePacer {
public:
    // Starts the thread of the lowest priority.
    IdlePacer();
    IdlePacer(const IdlePacer&) = delete;
    IdlePacer& operator=(const IdlePacer&) = delete;
    // Ends a step under way first.
    ~IdlePacer();

    // Any thread: whether the steps to come give way.
    void Yield(bool yield) { yielding_.store(yield, std::memory_order_relaxed); }
    bool Yielding() const { return yielding_.load(std::memory_order_relaxed); }
    // Runs step to its end: here, or, yielding, on the thread of the lowest
    // priority while this one waits. A step is short (a millisecond or two
    // of work): one begun there ends there, also when the yield ends
    // meanwhile.
    void Run(const std::function<void()>& step);

private:
    // The lowest-priority thread's loop: the steps handed to it.
    void Serve();

    std::atomic<bool> yielding_{false};
    std::mutex lock_;
    std::condition_variable handed_;
    std::condition_variable ended_;
    const std::function<void()>* step_ = nullptr;
    bool stop_ = false;
    std::thread idle_;
};

// Runs step through pacer, or here without one.
inline void RunPaced(IdlePacer* pacer, const std::function<void()>& step)
{
    if (pacer)
        pacer->Run(step);
    else
        step();
}

}  // namespace tarvelle
