#include "app/output/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tarvelle {

namespace {

// Lock-free, so that the handler may touch them.
std::atomic<int> caught{0};
std::atomic<int> writing{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal)
{
    const int before = caught.exchange(signal);
    // Sequentially consistent with WholeWrite: either the writer sees the
    // signal when it leaves, or this sees no writer and ends the process.
    if (before != 0 || writing.load() == 0)
        _exit(128 + signal);
}

}  // namespace

void CatchInterruptions()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A write interrupted goes on, so that the record or file ends whole.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal ignored by whoever started the program stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    // A file size limit fails the write that passes it, which is told and
    // leaves the old file, as a full disk does, instead of killing the run.
    signal(SIGXFSZ, SIG_IGN);
}

WholeWrite::WholeWrite()
{
    writing.fetch_add(1);
    const int signal = caught.load();
    if (signal == 0)
        return;
    // The last write under way ends the process; this one never begins.
    if (writing.fetch_sub(1) == 1)
        _exit(128 + signal);
    for (;;)
        pause();
}

WholeWrite::~WholeWrite()
{
    const bool last = writing.fetch_sub(1) == 1;
    if (const int signal = caught.load(); signal != 0 && last)
        _exit(128 + signal);
}

}  // namespace tarvelle
