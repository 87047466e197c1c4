#pragma once
// The heap a large document read is built in.

namespace tsr::LargePageHeap {

// Before a read that makes a document of millions of small blocks (a word-processing package, a
// plain-text file of millions of lines), reserves the heap a large stretch at a time backed by
// large pages where the system has them. Does nothing in sanitizer builds.
void ReserveForRead();

// After the read, before its document is written out: what a save builds beside the document (a
// part's markup, a few buffers) is small next to it, and a large page touched for a few kilobytes
// of it is resident whole. Memory taken from then on comes a small page at a time, from the heap
// and the small-object pool's slabs alike; what the read made stays where it is.
void EndRead();
// Whether EndRead was called: memory taken now should not ask for large pages.
bool ReadEnded();

}  // namespace tsr::LargePageHeap
