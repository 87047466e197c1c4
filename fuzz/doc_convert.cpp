// DOC files walked into the rich-text model (fuzz/FuzzDocRead.h: a compound file through the
// entry for data in memory, or three bare streams through the DOC file they read into), without a
// password and, when nothing reads so, with the seeds' password. A compound file's model is saved
// through its document, and a save that is made must read again into the same text; either model
// is then saved once more without its DOC file, through a new one built from the model, which must
// read again. The seeds are doc_read's.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzDocRead.h"
#include "platform/foundation/Data.h"

namespace {

std::u16string docConvertModelText(tsr::Document1* model) {
    tsr::Ref<tsr::MutableString> text = model->GetDocumentContent()->GetText(false);
    return text ? text->u16() : std::u16string();
}

// A save made through the document the model was read with reads again, as the first read did,
// into the same text.
void docConvertSaveAndReadAgain(tsr::Document1* model, tsr::DocumentUIInfo* info) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, &error, nullptr);
    if (!saved) return;
    tsr::ErrorOb againError;
    tsr::Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &againError, info);
    if (!again) __builtin_trap();
    const std::u16string text = docConvertModelText(model), textAgain = docConvertModelText(again.get());
    if (text != textAgain) {
        // Where the two texts part, so that a finding says what the save changed.
        size_t at = 0;
        while (at < text.size() && at < textAgain.size() && text[at] == textAgain[at]) ++at;
        std::fprintf(stderr, "doc_convert: the save reads into another text: %zu and %zu units, apart from unit %zu",
                     text.size(), textAgain.size(), at);
        if (at < text.size() && at < textAgain.size())
            std::fprintf(stderr, " (U+%04X, then U+%04X)", unsigned(text[at]), unsigned(textAgain[at]));
        std::fprintf(stderr, "\n");
        __builtin_trap();
    }
}

// The model without its DOC file, saved through a new DOC file built from it: what that save
// writes must read again.
void docConvertSaveWithoutItsFile(tsr::Document1* model) {
    model->m_pDOCDocument = nullptr;
    tsr::ErrorOb error;
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, &error, nullptr);
    if (saved && !tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > tsr::fuzzing::kDocFuzzMostBytes) return 0;
    tsr::Ref<tsr::DocumentUIInfo> info;
    tsr::Ref<tsr::Document1> model = tsr::fuzzing::docFuzzReadModel(data, size, nullptr);
    if (!model) {
        info = tsr::fuzzing::docFuzzPasswordInfo();
        model = tsr::fuzzing::docFuzzReadModel(data, size, info.get());
    }
    if (!model) return 0;
    if (tsr::fuzzing::docFuzzIsCompoundFile(data, size)) docConvertSaveAndReadAgain(model.get(), info.get());
    docConvertSaveWithoutItsFile(model.get());
    return 0;
}
