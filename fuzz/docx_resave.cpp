// Word-processing reading of arbitrary bytes through the WordprocessingML entry point: a zip
// package, or a compound file holding an encrypted package, read without a password and then
// with the seeds' password, and converted into the rich-text model. What reads gives its text
// and is saved (sealed again when it came protected); a save that is made must read again
// through the same entry point with the same password, into the same text. It is then saved as a
// DOC file built from the model, which must read again into the main text the model holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzZipLimits.h"
#include "platform/foundation/Data.h"

namespace {

// The body's text, field results included, as both writers keep it, less blanks and line ends: the DOC writer
// holds the place of what it leaves out (a drawing other than a picture, a note's reference) with
// a blank.
std::u16string writtenTextWithoutBlanks(tsr::Document1* model) {
    std::u16string text = tsr::DOCXCreatorDocumentIterator1::GetWrittenText(model);
    // A line of nothing but a stand-in is kept where an empty one is not: line ends go too.
    std::erase_if(text, [](char16_t unit) { return unit == u' ' || unit == u'\n'; });
    return text;
}

// A DOC file built from the model reads into the same text.
void saveAsDOCAndReadAgain(tsr::Document1* model) {
    const std::u16string written = writtenTextWithoutBlanks(model);
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, error.get(), nullptr);
    if (!saved) return;
    tsr::Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), error.get(), nullptr);
    if (!again) {
        std::fprintf(stderr, "docx_read: a DOC file built from a package's model does not read\n");
        std::abort();
    }
    if (writtenTextWithoutBlanks(again.get()) != written) {
        std::fprintf(stderr, "docx_read: a DOC file built from a package's model reads into another text\n");
        std::abort();
    }
}

void readSaveAndReadDOCXAgain(const tsr::Data* bytes, tsr::DocumentUIInfo* info) {
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::Document1> model = tsr::DOCXReaderWriter::DocumentFromDOCXData(bytes, error.get(), info);
    if (!model) return;
    const std::string text =
        tsr::DOCXPlainText::BodyTextUTF8(model.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading);
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model.get(), error.get(), info);
    if (!saved) return;
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), info);
    if (!again) {
        std::fprintf(stderr, "docx_read: a package saved from one that read does not read\n");
        std::abort();
    }
    // Nothing was edited: the package saved is the one read, so its text is too.
    if (tsr::DOCXPlainText::BodyTextUTF8(again.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading) != text) {
        std::fprintf(stderr, "docx_read: a package saved from one that read reads into another text\n");
        std::abort();
    }
    saveAsDOCAndReadAgain(model.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    readSaveAndReadDOCXAgain(bytes.get(), nullptr);
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    info->m_psPassword = tsr::String::literal(u"p\u00e4ss-W0rd");
    readSaveAndReadDOCXAgain(bytes.get(), info.get());
    return 0;
}
