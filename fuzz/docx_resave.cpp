// Word-processing packages read as docx_read reads them (fuzz/FuzzDOCXRead.h), then saved
// through the package they were read with (sealed again when it came protected); a save that is
// made must read again through the same entry point with the same password, into the same text.
// The seeds are docx_read's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzDOCXRead.h"
#include "platform/foundation/Data.h"

namespace {

void docxResaveAndReadAgain(tsr::Document1* model, tsr::DocumentUIInfo* info) {
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    const std::string text = tsr::DOCXPlainText::BodyTextUTF8(model, tsr::DOCXPlainText::BodyTextPurpose::Reading);
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model, error.get(), info);
    if (!saved) return;
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), info);
    if (!again) {
        std::fprintf(stderr, "docx_resave: a package saved from one that read does not read\n");
        std::abort();
    }
    // Nothing was edited: the package saved is the one read, so its text is too.
    if (tsr::DOCXPlainText::BodyTextUTF8(again.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading) != text) {
        std::fprintf(stderr, "docx_resave: a package saved from one that read reads into another text\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::DOCXFuzzRead read = tsr::fuzzing::docxFuzzRead(data, size);
    if (read.model) docxResaveAndReadAgain(read.model.get(), read.info.get());
    return 0;
}
