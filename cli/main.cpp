// The tessary command: the engine's entry points from a shell.
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/CommandLine.h"
#include "cli/ExitRelease.h"
#include "cli/Interruption.h"
#include "cli/TessaryCommands.h"
#include "engine/presentation/PresentationHelper.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/LargePageHeap.h"
#include "platform/foundation/Log.h"

namespace {

// The reproducible-output convention's SOURCE_DATE_EPOCH (seconds since 1970 in decimal digits)
// is the "now" a slide's self-updating date fields show, so that one deck converts to the same
// pages on any day; a value that is not such a number is ignored.
void showDateFieldsAtSourceDateEpoch() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return;
    double seconds = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || seconds > 1e15) return;
        seconds = seconds * 10 + (*c - '0');
    }
    tsr::PresentationHelper::SetDateFieldInstant(seconds - tsr::Date::kIntervalSince1970);
}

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
    // Most commands read a document or workbook into the model: millions of small blocks, built
    // faster in a heap reserved in large pages (nothing is touched until used).
    tsr::LargePageHeap::ReserveForRead();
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
    showDateFieldsAtSourceDateEpoch();
    const int status = tsr::TessaryCommands::Run(commandLine);
    tsr::ExitRelease::ReleaseKept();
    return status;
}
