// Whole DOC files through the reading entry for data in memory, without a password and with the
// seeds' password ("Secret 7"), and the main story of what reads as text; an input that does not
// start like a compound file is three bare streams (fuzz/FuzzDocRead.h). What reads is saved, when
// it can be, and the save must read again with the same text. Before that, every character run,
// paragraph, style, section and row end of what reads goes into the rich-text model's styles, and a
// table of the row ends' cell counts takes its column grid from the file's row definitions. The
// whole conversion into the rich-text model and the saves made from it are doc_convert's and
// doc_to_docx's, so that each runs fast enough to reach depth.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/PAP.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "fuzz/FuzzDocRead.h"
#include "fuzz/FuzzDocSaveCheck.h"

namespace {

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

void docFuzzRead(const uint8_t* data, size_t size, tsr::DocumentUIInfo* info) {
    tsr::Ref<tsr::DOCDocument> document = tsr::fuzzing::docFuzzReadDocument(data, size, info);
    if (!document) return;
    // What the program prints of a document: the counts of its main text, and its text file.
    tsr::DocPlainText::CountMainStory(document.get());
    tsr::DocPlainText::WriteMainStoryUTF8(
        document.get(), [](const char*, size_t) { return true; }, true);
    docFuzzConvertProperties(document.get());
    tsr::fuzzing::docFuzzSaveAndReadAgain(document.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > tsr::fuzzing::kDocFuzzMostBytes) return 0;
    docFuzzRead(data, size, nullptr);
    docFuzzRead(data, size, tsr::fuzzing::docFuzzPasswordInfo().get());
    return 0;
}
