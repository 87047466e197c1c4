// A word-processing package edited through the rich-text model as fuzz/FuzzDOCXEdit.h says, every
// model paragraph then checked against its package paragraph, without the save and its second
// read that docx_edit ends with: those take most of an input's time, and without them the edits
// are tried several times as often. The seeds are docx_edit's.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzDOCXEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tsr::fuzzing::docxEditRun(data, size, false);
}
