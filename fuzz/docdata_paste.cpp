// Arbitrary bytes pasted as the word processor's own clipboard content into a small document
// (fuzz/FuzzDocDataPaste.h): content that does not read whole must leave the document as it was,
// the same bytes must read alike a second time, and what reads is pasted where the view aims its
// type. The save and the reading again of the pasted document are docdata_paste_save's: in a
// profile of a corpus replayed they took 45 % of the samples inside the target's own call.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzDocDataPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::PasteDocDataIntoSmallDocument(data, size, tsr::fuzzing::DocDataPasteChecks::Refusal);
    return 0;
}
