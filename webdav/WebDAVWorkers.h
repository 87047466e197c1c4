#pragma once
// The threads the WebDAV account's operations (listings, downloads, uploads, changes) run on.
#include <functional>

namespace tsr {

// Runs the work at once on a thread where it may block: an idle one of the kept threads, or a
// new one that is kept afterwards. Works never wait behind one another, as with a thread each,
// but a run of operations one after another takes the same thread rather than making and ending
// one for every operation (which cost a transfer of a megabyte some tenth of its processor time).
// What the work holds is let go when it returns, before its thread waits for more. The owner (any
// pointer that names who asked, or null) is counted while its work waits or runs.
void StartWebDAVWork(std::function<void()> work, const void* owner = nullptr);
// Waits until no work of the owner waits or runs, at most the seconds given: what an account has
// in flight when it goes. True when none is left. The work's results are posted to the main run
// loop; they run when it next turns.
bool WaitForWebDAVWork(const void* owner, double seconds);

}  // namespace tsr
