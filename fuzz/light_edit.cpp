// The light word processor's edit check (FuzzLightEdit.h): a script of typing, deletions, looks,
// alignment, pastes, tables, pictures, undo, redo and saves through the light document view,
// checked against the script's record after every edit and, saved as .docx or as the text file it
// was read from and read again, at every save and at the end.
#include "fuzz/FuzzLightEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!tsr::fuzzing::RunLightEditScript(data, size).fault.empty()) __builtin_trap();
    return 0;
}
