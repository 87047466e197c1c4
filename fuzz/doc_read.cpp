// Whole DOC files through the reading entry for data in memory, without a password and with the
// seeds' password ("Secret 7"), and the main story of what reads as text. An input that does not
// start like a compound file is three bare streams instead: two 32-bit little-endian lengths
// (WordDocument, then the table stream, offered as both "0Table" and "1Table"), those streams,
// and the rest as the Data stream. What reads is also saved, when it can be, and the save must read
// again with the same text. Before that, every character run, paragraph, style, section and row end
// of what reads goes into the rich-text model's styles, and a table of the row ends' cell counts
// takes its column grid from the file's row definitions. The whole file is then walked into the
// rich-text model, which is saved and read again, and saved once more without its DOC file,
// through a new one built from the model, which must read again. Last, the model is saved as a
// new word-processing package, which must read again with the text the writer keeps.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "fuzz/FuzzDocSaveCheck.h"
#include "platform/foundation/Data.h"

namespace {

uint32_t docFuzzLength(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// A table of the row ends' cell counts at the start of a model backed by the file, its grid read
// from the file's row definitions: the row scans run over whatever the text holds there.
void docFuzzTableGrid(tsr::DOCDocument* document, const std::vector<uint32_t>& rowCells) {
    if (rowCells.empty()) return;
    tsr::Ref<tsr::Document1> model = tsr::make<tsr::Document1>();
    model->m_pDOCDocument = document;
    tsr::Table1* table = model->GetDocumentContent()->NewSection(0xFFFFFFFFu)->NewTable(0);
    for (size_t r = 0; r < rowCells.size() && r < 64; ++r) {
        tsr::TableRow1* row = table->NewRow(0xFFFFFFFFu);
        for (uint32_t c = 0; c < rowCells[r]; ++c) row->NewCell(c);
    }
    tsr::DOCReaderWriter::SetupTable(table, 6.0);
    if (table->GetGridColumnCount() > tsr::Table1::kMaxGridColumns) __builtin_trap();
}

// The property mappings of the conversion over the whole file, in the order the walk meets them.
void docFuzzConvertProperties(tsr::DOCDocument* document) {
    tsr::Ref<tsr::Document1> model = tsr::make<tsr::Document1>();
    tsr::DOCReaderWriter::SetupNamedStyles(document, model.get());
    tsr::DocParseState state(document);
    tsr::ObjectRef papHolder, styleHolder;
    std::vector<uint32_t> rowCells;
    const uint32_t paragraphs = state.GetPAPXs(document)->count();
    while (state.m_uiPAPXIndex < paragraphs) {
        tsr::DocHelper::NewPAP(document, &papHolder, &state);
        auto* pap = tsr::cast<tsr::PAP>(papHolder.Object());
        tsr::Ref<tsr::ParagraphStyle1> style = tsr::make<tsr::ParagraphStyle1>();
        tsr::DocHelper1::SetupParagraphStyle(style.get(), document, pap, &state);
        if (pap && (pap->m_fTtp || pap->m_fInnerTtp)) {
            tsr::Ref<tsr::Table1> table = tsr::make<tsr::Table1>();
            tsr::TableRow1* row = table->NewRow(0);
            const tsr::TDefTableOperand* definition = pap->m_pTap->m_pTDefTableOperand.get();
            const uint32_t cells = definition ? definition->m_usColumns : 1;
            for (uint32_t c = 0; c < cells && c < tsr::Table1::kMaxGridColumns; ++c) row->NewCell(c);
            tsr::DocHelper1::SetupRowFromPAP(row, pap);
            rowCells.push_back(row->GetObjectCount());
        }
    }
    const auto* lastPap = tsr::cast<tsr::PAP>(papHolder.Object());
    const uint32_t runs = state.GetCHPXs(document)->count();
    while (state.m_uiCHPXIndex < runs) tsr::DocHelper1::NewCHP(&state, document, model.get(), lastPap, &styleHolder);
    for (const tsr::Ref<tsr::Object>& object : document->m_pSections->objects()) {
        tsr::Ref<tsr::Section1> section = tsr::make<tsr::Section1>();
        tsr::DocHelper1::SetupSectionFromSEPX(section.get(), tsr::cast<tsr::SEPX>(object.get()));
    }
    docFuzzTableGrid(document, rowCells);
}

// The model without its DOC file, saved through a new DOC file built from it: what that save
// writes must read again.
void docFuzzConvertedSave(tsr::Document1* model) {
    model->m_pDOCDocument = nullptr;
    tsr::ErrorOb error;
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, &error, nullptr);
    if (saved && !tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr)) __builtin_trap();
}

// The model saved as a new package built from it: the package reads again, and shows the text
// the writer keeps of the model.
void docFuzzDOCXSave(tsr::Document1* model) {
    const std::u16string written = tsr::DOCXCreatorDocumentIterator1::GetWrittenText(model);
    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model, &error, nullptr);
    if (!saved) return;
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), &error, nullptr);
    if (!again) __builtin_trap();
    if (tsr::DOCXCreatorDocumentIterator1::GetWrittenText(again.get()) != written) __builtin_trap();
}

std::u16string docFuzzModelText(tsr::Document1* model) {
    tsr::Ref<tsr::MutableString> text = model->GetDocumentContent()->GetText(false);
    return text ? text->u16() : std::u16string();
}

// The whole conversion of what read into the rich-text model; for a compound file, through the
// data entry, then saved through the document and read again into the same text. Either model is
// then saved once more through a DOC file built from it.
void docFuzzConvertDocument(tsr::DOCDocument* document, const uint8_t* data, size_t size, bool compound,
                            tsr::DocumentUIInfo* info) {
    if (!compound) {
        tsr::Ref<tsr::Document1> model;
        try {
            model = tsr::DOCReaderWriter::DocumentFromDOCDocument(document, nullptr);
        } catch (const std::exception&) {
        }
        if (model) {
            docFuzzConvertedSave(model.get());
            docFuzzDOCXSave(model.get());
        }
        return;
    }
    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCData(bytes.get(), &error, info);
    if (!model) return;
    tsr::Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
    if (saved) {
        // A save that is made reads again, as the first read did, into the same text.
        tsr::ErrorOb againError;
        tsr::Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &againError, info);
        if (!again) __builtin_trap();
        if (docFuzzModelText(model.get()) != docFuzzModelText(again.get())) __builtin_trap();
    }
    docFuzzConvertedSave(model.get());
    docFuzzDOCXSave(model.get());
}

void docFuzzRead(const uint8_t* data, size_t size, tsr::DocumentUIInfo* info) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::DOCDocument> document;
    if (size >= 8 && std::memcmp(data, tsr::CompoundFileHelper::kSignature, 8) == 0) {
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
        document = tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, info);
    } else {
        if (size < 8) return;
        const uint64_t wordLength = docFuzzLength(data), tableLength = docFuzzLength(data + 4);
        if (8 + wordLength + tableLength > size) return;
        // Each stream is its own copy: decryption works in place.
        std::vector<uint8_t> word(data + 8, data + 8 + wordLength);
        std::vector<uint8_t> table0(data + 8 + wordLength, data + 8 + wordLength + tableLength);
        std::vector<uint8_t> table1 = table0;
        tsr::Ref<tsr::MutableData> dataStream = tsr::MutableData::create();
        dataStream->appendBytes(data + 8 + wordLength + tableLength, size - 8 - wordLength - tableLength);
        tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
        tsr::MemoryInputStream table0Stream(table0.data(), uint32_t(table0.size()));
        tsr::MemoryInputStream table1Stream(table1.data(), uint32_t(table1.size()));
        document = tsr::DocHelper::DoReadDOCDocumentFromDOC(&wordStream, &table0Stream, &table1Stream, dataStream.get(),
                                                            &error, nullptr, info);
    }
    if (!document) return;
    // What the program prints of a document: the counts of its main text, and its text file.
    tsr::DocPlainText::CountMainStory(document.get());
    tsr::DocPlainText::WriteMainStoryUTF8(
        document.get(), [](const char*, size_t) { return true; }, true);
    docFuzzConvertProperties(document.get());
    docFuzzConvertDocument(document.get(), data, size,
                           size >= 8 && std::memcmp(data, tsr::CompoundFileHelper::kSignature, 8) == 0, info);
    tsr::fuzzing::docFuzzSaveAndReadAgain(document.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    docFuzzRead(data, size, nullptr);
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    info->m_psPassword = tsr::String::fromUTF8("Secret 7");
    docFuzzRead(data, size, info.get());
    return 0;
}
