#pragma once
// The one pool that runs a job's tasks side by side: batches of pictures,
// a sheet's cells, a listing's blocks.

#include <cstddef>
#include <functional>

namespace quintarel {

// Runs `run(task, worker)` for every task in [0, tasks) on `threads` threads
// (never more than there are tasks), the calling thread among them as
// worker 0; each worker has its own number in [0, threads). The tasks are
// taken in order, each by the first worker free, so that a task is started
// only once every task before it has been. A thread the system will not
// start leaves its tasks to the others. The first exception of a task stops
// the taking of new ones; once every worker has stopped it is thrown on.
void runTasks(std::size_t tasks, unsigned threads,
              const std::function<void(std::size_t task, unsigned worker)>& run);

}  // namespace quintarel
