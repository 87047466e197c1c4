// Word-processing reading of arbitrary bytes through the WordprocessingML entry point: a zip
// package, or a compound file holding an encrypted package, read without a password and, when
// nothing reads so, with the seeds' password, and converted into the rich-text model
// (fuzz/FuzzDOCXRead.h); what reads gives its body text, as the program prints it. The saves of
// what reads are docx_resave's (through its package) and docx_to_doc's (as a DOC file), so that
// each runs fast enough to reach depth.
#include <cstdint>
#include <string>

#include "engine/formats/docx/DOCXPlainText.h"
#include "fuzz/FuzzDOCXRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::DOCXFuzzRead read = tsr::fuzzing::docxFuzzRead(data, size);
    if (read.model)
        (void)tsr::DOCXPlainText::BodyTextUTF8(read.model.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading);
    return 0;
}
