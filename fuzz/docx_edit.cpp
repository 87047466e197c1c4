// A word-processing package edited through the rich-text model as fuzz/FuzzDOCXEdit.h says, every
// model paragraph then checked against its package paragraph; the document is then saved through
// the kept package, and the save must read again into the edited document's text.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzDOCXEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tsr::fuzzing::docxEditRun(data, size, true);
}
