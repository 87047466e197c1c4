#pragma once
// The heap a large document read is built in.

namespace tsr::LargePageHeap {

// Before a read that makes a document of millions of small blocks (a word-processing package, a
// plain-text file of millions of lines), reserves the heap a large stretch at a time backed by
// large pages where the system has them. Does nothing in sanitizer builds.
void ReserveForRead();

}  // namespace tsr::LargePageHeap
