#pragma once
// RunBoth: two independent pieces of the analysis of one large surface, on
// two threads; the results are those of running them in turn. Kept with the
// edge sets, the lowest part of the analysis that uses it.

#include <cstddef>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace tarvelle {

// Surfaces below this many triangles are analysed on one thread: starting
// a second one costs more than it saves.
inline constexpr std::size_t TwoThreadTriangles = 50000;

inline bool WorthTwoThreads(std::size_t triangles) { return triangles >= TwoThreadTriangles; }

// Runs first on a second thread and second on this one when parallel is
// set, else both in turn on this one; the two must not write what the other
// reads. When no second thread can be started, both run here. An exception
// of first (out of memory) is thrown here once both are done.
template <class First, class Second>
void RunBoth(bool parallel, First&& first, Second&& second)
{
    if (!parallel) {
        first();
        second();
        return;
    }
    std::exception_ptr failed;
    std::optional<std::thread> helper;
    try {
        helper.emplace([&] {
            try {
                first();
            } catch (...) {
                failed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
    }
    try {
        second();
    } catch (...) {
        if (helper)
            helper->join();
        throw;
    }
    if (helper)
        helper->join();
    if (failed)
        std::rethrow_exception(failed);
}

}  // namespace tarvelle
