// The tessary command: the engine's entry points from a shell.
#include <cstdio>
#include <string>

#include "platform/foundation/MemoryChecking.h"
#if defined(__GLIBC__)
#include <malloc.h>
#if !defined(TSR_MEMORY_CHECKED)
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#endif
#endif

#include "cli/CommandLine.h"
#include "cli/Interruption.h"
#include "cli/TessaryCommands.h"
#include "platform/foundation/Log.h"

namespace {

#if defined(__GLIBC__) && !defined(TSR_MEMORY_CHECKED)
// A document or workbook read into the model is a tree of millions of small blocks reached by
// pointer, and walking it missed the processor's address cache so often that the misses took most
// of a large read's time (and a fresh small page costs a fault each). At start the heap is
// reserved a large stretch at a time and the stretch is asked to be backed by large pages, which
// one cache entry covers each; pages are only taken when touched, so a command that reads little
// touches little. Sanitizer builds keep their own allocator.
constexpr size_t kTessaryHeapStretch = size_t(512) << 20;
constexpr uintptr_t kTessaryLargePage = uintptr_t(2) << 20;

void reserveLargePageHeap() {
    mallopt(M_TOP_PAD, int(kTessaryHeapStretch));
    // One block larger than what is left at the heap's top makes the heap grow by the stretch
    // now; freed, it goes back to the top, which the trim keeps at the stretch. (Through a
    // volatile pointer: a block never used may be left unmade by the compiler.)
    void* volatile grow = std::malloc(512 * 1024);
    std::free(grow);
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (end < kTessaryHeapStretch) return;
    const uintptr_t first = (end - kTessaryHeapStretch + kTessaryLargePage - 1) & ~(kTessaryLargePage - 1);
    const uintptr_t last = end & ~(kTessaryLargePage - 1);
    // Advice only: a system without large pages reads as before.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void reserveLargePageHeap() {}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A read holds a file's bytes and then a stream copied out of them, a few megabytes each, one
    // after the other. The C library raises its threshold for mapping blocks of their own to the
    // size of the first one freed, so the next one would come from the heap and stay in the
    // process after it is freed. A fixed threshold keeps every large buffer mapped on its own and
    // handed back when freed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Setting that threshold also fixes the one for handing the heap's free top back at 128 KB.
    // A read frees and makes again many megabytes of small blocks (each run of rows parsed and let
    // go); handing them back and asking again costs more time in the kernel than the whole rest of
    // the read, and keeping them adds nothing to the peak the read reaches anyway.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    reserveLargePageHeap();
    tsr::CommandLine commandLine;
    std::string error;
    if (!tsr::CommandLine::Parse(argc, argv, commandLine, error)) {
        std::fprintf(stderr, "tessary: %s (tessary --help shows the usage)\n", error.c_str());
        return tsr::TessaryCommands::kExitUsage;
    }
    // Every failure is reported in one line of the program's own; the engine's diagnostics (a
    // damaged archive's reason, for one) would only add lines a script cannot tell from it.
    tsr::SetLogEnabled(false);
    tsr::Interruption::Install();
    return tsr::TessaryCommands::Run(commandLine);
}
