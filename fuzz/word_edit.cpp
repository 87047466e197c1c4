// The word processor's edit check (FuzzWordEdit.h): a script of typing, deletions and saves on a
// new document, checked against the script's record of the text after every edit and, saved as
// .docx or .doc and read again, at every save and at the end.
#include "fuzz/FuzzWordEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!tsr::fuzzing::RunWordEditScript(data, size).fault.empty()) __builtin_trap();
    return 0;
}
