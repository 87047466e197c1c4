// The slide show's edit check (FuzzSlideEdit.h): a script of slide insertions, deletions, moves,
// hidden flags, notes and saves on a new deck, checked against the script's record after every
// edit and, saved as .pptx or .ppt and read again, at every save and at the end.
#include "fuzz/FuzzSlideEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!tsr::fuzzing::RunSlideEditScript(data, size).fault.empty()) __builtin_trap();
    return 0;
}
