#pragma once
// Work spread over the processor's cores, for the few steps whose size a
// user's file decides (reading and sorting a large food file). The calling
// thread takes part; every call returns only when all of its work is done.
#include <cstddef>
#include <functional>

// How many threads a parallel step uses at most: the cores the system
// reports, at least 1 and at most 8.
unsigned ParallelWorkers();

// Calls work(worker) once for each worker in [0, workers), on as many threads
// at once (worker 0 on the calling thread; workers is cut to
// ParallelWorkers()), or fewer when the system gives no more threads; with
// one worker nothing is started. When calls raise, the first exception is
// raised again once every call has ended.
void RunOnWorkers(unsigned workers, const std::function<void(unsigned worker)>& work);

// Calls work(from, to) for consecutive slices covering [0, count), in
// parallel when count is at least minimumForThreads, each slice at least
// that long; otherwise once on the calling thread.
void ForEachSlice(std::size_t count, std::size_t minimumForThreads,
                  const std::function<void(std::size_t from, std::size_t to)>& work);
