#include "view/jobs/idle_pacer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvelle {

namespace {

// The calling thread runs only where nothing else wants the core. Where the
// idle policy is refused, the highest nice value comes closest.
void LowestPriority()
{
    const sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

}  // namespace

IdlePacer::IdlePacer()
    : idle_([this] {
          LowestPriority();
          Serve();
      })
{
}

IdlePacer::~IdlePacer()
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        stop_ = true;
    }
    handed_.notify_all();
    idle_.join();
}

void IdlePacer::Run(const std::function<void()>& step)
{
    if (!Yielding()) {
        step();
        return;
    }
    std::unique_lock<std::mutex> lock(lock_);
    // One step at a time, whoever hands it over.
    ended_.wait(lock, [this] { return step_ == nullptr; });
    step_ = &step;
    handed_.notify_one();
    ended_.wait(lock, [this, &step] { return step_ != &step; });
}

void IdlePacer::Serve()
{
    std::unique_lock<std::mutex> lock(lock_);
    while (true) {
        handed_.wait(lock, [this] { return stop_ || step_ != nullptr; });
        if (step_ == nullptr)
            return;
        const std::function<void()>* step = step_;
        lock.unlock();
        (*step)();
        lock.lock();
        step_ = nullptr;
        ended_.notify_all();
    }
}

}  // namespace tarvelle
