// DOC files walked into the rich-text model as doc_convert reads them (fuzz/FuzzDocRead.h), then,
// without their DOC file, saved as a new word-processing package built from the model, which must
// read again with the text the writer keeps of the model. The seeds are doc_read's.
#include <cstdint>
#include <string>

#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzDocRead.h"
#include "platform/foundation/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > tsr::fuzzing::kDocFuzzMostBytes) return 0;
    tsr::Ref<tsr::Document1> model = tsr::fuzzing::docFuzzReadModel(data, size, nullptr);
    if (!model) model = tsr::fuzzing::docFuzzReadModel(data, size, tsr::fuzzing::docFuzzPasswordInfo().get());
    if (!model) return 0;
    model->m_pDOCDocument = nullptr;
    const std::u16string written = tsr::DOCXCreatorDocumentIterator1::GetWrittenText(model.get());
    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model.get(), &error, nullptr);
    if (!saved) return 0;
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), &error, nullptr);
    if (!again) __builtin_trap();
    if (tsr::DOCXCreatorDocumentIterator1::GetWrittenText(again.get()) != written) __builtin_trap();
    return 0;
}
