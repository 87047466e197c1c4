#pragma once
// The threads the WebDAV account's operations (listings, downloads, uploads, changes) run on.
#include <functional>

namespace tsr {

// Runs the work at once on a thread where it may block: an idle one of the kept threads, or a
// new one that is kept afterwards. Works never wait behind one another, as with a thread each,
// but a run of operations one after another takes the same thread rather than making and ending
// one for every operation (which cost a transfer of a megabyte some tenth of its processor time).
// What the work holds is let go when it returns, before its thread waits for more.
void StartWebDAVWork(std::function<void()> work);

}  // namespace tsr
