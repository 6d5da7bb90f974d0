/*
 * Splits a range into slices and runs them on short-lived threads plus the calling one, joining
 * them all before it returns or throws.
 */
#include "platform/parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

unsigned ParallelWorkers()
{
    // The system may report 0 when it cannot tell, which becomes 1.
    static const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return workers;
}

void RunOnWorkers(unsigned workers, const std::function<void(unsigned worker)>& work)
{
    workers = std::clamp(workers, 1u, ParallelWorkers());
    if (workers == 1) {
        work(0);
        return;
    }
    std::exception_ptr first;
    std::mutex firstGuard;
    // An exception leaving a thread's function would end the program, so it is caught and kept
    // here.
    auto guarded = [&](unsigned worker) {
        try {
            work(worker);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(firstGuard);
            if (!first)
                first = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    try {
        for (unsigned w = 1; w < workers; ++w)
            threads.emplace_back(guarded, w);
    } catch (...) {
        // No thread to be had: the threads started and this one do it all.
        const unsigned started = static_cast<unsigned>(threads.size()) + 1;
        for (unsigned w = started; w < workers; ++w)
            guarded(w);
    }
    guarded(0);
    // Joining comes before the rethrow: the threads use this call's locals, and destroying an
    // unjoined thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    if (first)
        std::rethrow_exception(first);
}

void ForEachSlice(std::size_t count, std::size_t minimumForThreads,
                  const std::function<void(std::size_t from, std::size_t to)>& work)
{
    const std::size_t byLength = minimumForThreads == 0 ? count : count / minimumForThreads;
    // Cut to ParallelWorkers() here already, since RunOnWorkers would otherwise drop workers and
    // their slices.
    const unsigned workers =
        static_cast<unsigned>(std::clamp<std::size_t>(byLength, 1, ParallelWorkers()));
    if (workers == 1) {
        if (count > 0)
            work(0, count);
        return;
    }
    RunOnWorkers(workers, [&](unsigned worker) {
        // Neighbours share a bound, so nothing is missed or doubled: 10 over 3 workers gives 0-3,
        // 3-6, 6-10.
        const std::size_t from = count * worker / workers;
        const std::size_t to = count * (worker + 1) / workers;
        work(from, to);
    });
}
