// The pastes of docdata_paste (fuzz/FuzzDocDataPaste.h), after which the document must save as
// .docx and read back. Whether reading the content leaves the document as it was is docdata_paste's
// check. The seeds are docdata_paste's.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzDocDataPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::PasteDocDataIntoSmallDocument(data, size, tsr::fuzzing::DocDataPasteChecks::SaveAndReadBack);
    return 0;
}
