#pragma once
// Loads of many models at once, told in order. The work of each model (its
// load, and whatever else may run beside the others) runs on worker threads;
// the caller's thread receives each finished one in the collection's order,
// so that a consumer bound to one thread (a GL context) can take them and
// the output is the same whatever the number of jobs.
//
// Memory stays bounded: a model starts only while the bytes of the files in
// flight (started and not yet handed over) stay under a budget, and a model
// larger than the budget runs only alone. So a large file among small ones
// never sits in memory beside other large ones beyond the budget, and a slow
// model holds back at most a few finished ones behind it.
// --jobs 1 runs everything on the caller's thread, one model after another.
// Benchmark: bench/batch_json/run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "app/commands/model_collection.h"

namespace tarvelle {

struct BatchOptions {
    int jobs = 1;  // models worked on at once, at least 1
    std::uintmax_t byteBudget = 0;  // bytes of the files in flight; 0: no bound
};

// The cores this process may run on, at least 1.
int CoreCount();
// A budget that keeps the loads in flight within a share of the memory free
// now, but never below the largest file (which then runs alone).
std::uintmax_t DefaultByteBudget(std::span<const CollectedModel> models);

// How many models may be in flight (started and not yet handed over) at once.
std::size_t BatchWindow(const BatchOptions& options);

// work(i) runs on some thread for every i in [0, bytes.size()); deliver(i)
// runs on the calling thread, in order of i, once work(i) has returned.
// deliver returning false stops the run: no more work starts, and the call
// returns once the work running has ended.
void RunInOrder(std::span<const std::uintmax_t> bytes, const BatchOptions& options,
                const std::function<void(std::size_t)>& work, const std::function<bool(std::size_t)>& deliver);

// Typed: work's result for each model is handed to consume on the calling
// thread, in order, and destroyed when consume returns.
template <typename Result>
void LoadInOrder(std::span<const CollectedModel> models, const BatchOptions& options,
                 const std::function<Result(const CollectedModel&)>& work,
                 const std::function<bool(const CollectedModel&, Result&)>& consume)
{
    std::vector<std::uintmax_t> bytes;
    bytes.reserve(models.size());
    for (const CollectedModel& model : models)
        bytes.push_back(model.bytes);
    // One slot per model in flight.
    std::vector<std::optional<Result>> waiting(BatchWindow(options));
    RunInOrder(
        bytes, options, [&](std::size_t i) { waiting[i % waiting.size()].emplace(work(models[i])); },
        [&](std::size_t i) {
            std::optional<Result>& slot = waiting[i % waiting.size()];
            const bool goOn = consume(models[i], *slot);
            slot.reset();
            return goOn;
        });
}

}  // namespace tarvelle
