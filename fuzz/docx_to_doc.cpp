// Word-processing packages read as docx_read reads them (fuzz/FuzzDOCXRead.h), then saved as a
// DOC file built from the rich-text model, which must read again into the text the model holds.
// The seeds are docx_read's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "fuzz/FuzzDOCXRead.h"
#include "platform/foundation/Data.h"

namespace {

// The body's text, field results included, as both writers keep it, less blanks and line ends: the
// DOC writer holds the place of what it leaves out (a drawing other than a picture, a note's
// reference) with a blank.
std::u16string docxToDOCWrittenText(tsr::Document1* model) {
    std::u16string text = tsr::DOCXCreatorDocumentIterator1::GetWrittenText(model);
    // A line of nothing but a stand-in is kept where an empty one is not: line ends go too.
    std::erase_if(text, [](char16_t unit) { return unit == u' ' || unit == u'\n'; });
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::DOCXFuzzRead read = tsr::fuzzing::docxFuzzRead(data, size);
    if (!read.model) return 0;
    const std::u16string written = docxToDOCWrittenText(read.model.get());
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(read.model.get(), error.get(), nullptr);
    if (!saved) return 0;
    tsr::Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), error.get(), nullptr);
    if (!again) {
        std::fprintf(stderr, "docx_to_doc: a DOC file built from a package's model does not read\n");
        std::abort();
    }
    if (docxToDOCWrittenText(again.get()) != written) {
        std::fprintf(stderr, "docx_to_doc: a DOC file built from a package's model reads into another text\n");
        std::abort();
    }
    return 0;
}
