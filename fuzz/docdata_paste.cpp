// Arbitrary bytes pasted as the word processor's own clipboard content into a small document (two
// paragraphs and a 2 x 2 table), as the document view pastes what another process left under its
// types: the first byte picks the type (range, table row, table cell), the rest is the content.
// Content that does not read whole must leave the document as it was; what reads is pasted where
// the view aims that type (text positions, a row's start, a cell's start), and the document must
// then save as .docx and read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace {

std::u16string pastedDocText(tsr::Document1* document) {
    std::u16string text;
    for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) text.push_back(document->GetCharacterAtOffset(i));
    return text;
}

// The document pasted into: two paragraphs and a 2 x 2 table.
tsr::Ref<tsr::Document1> newPasteTargetDocument(tsr::Table1** table) {
    tsr::Ref<tsr::Document1> document = tsr::DOCXReaderWriter::NewDocumentForDOCX(nullptr);
    if (!document) __builtin_trap();
    tsr::Ref<tsr::DocumentPosition> at = document->newStartPosition();
    document->InsertText(at.get(), tsr::String::literal(u"First words here.\rSecond paragraph.").get());
    tsr::Ref<tsr::DocumentPosition> tableAt = document->newOffsetPosition(document->GetGlyphLength() - 1);
    *table = document->CreateTable(tableAt.get(), 2, 2);
    return document;
}

// Most inputs do not read as content. They are read first against one such document kept for the
// process, so that a refusal costs the read alone rather than building and tearing down a document
// each time; the kept document must stay as it was built, which a read that changed it would break.
tsr::Document1* pasteProbeDocument(const std::u16string** builtText) {
    static tsr::Table1* table = nullptr;
    static const tsr::Ref<tsr::Document1> probe = newPasteTargetDocument(&table);
    static const std::u16string text = pastedDocText(probe.get());
    *builtText = &text;
    return probe.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    // The type aims the paste as the view does: a range at text positions, a row at a row's
    // start, a cell at a cell's start; the model reads all three alike.
    const uint8_t type = data[0] % 3;
    const tsr::Ref<tsr::Data> clip = tsr::Data::create(data + 1, size - 1);
    const std::u16string* builtText = nullptr;
    tsr::Document1* probe = pasteProbeDocument(&builtText);
    const bool reads = tsr::DocData::ConvertFromNSData(probe, clip.get(), true) != nullptr;
    // Refused or not, reading leaves the document as it was built.
    if (pastedDocText(probe) != *builtText) {
        std::fprintf(stderr, "docdata_paste: reading the content changed the document\n");
        __builtin_trap();
    }
    if (!reads) return 0;
    tsr::Table1* table = nullptr;
    tsr::Ref<tsr::Document1> document = newPasteTargetDocument(&table);
    tsr::Ref<tsr::DocData> content = tsr::DocData::ConvertFromNSData(document.get(), clip.get(), true);
    // The same bytes read against the same document read alike.
    if (!content) __builtin_trap();
    tsr::Ref<tsr::DocumentPosition> targets[2];
    if (type == 0 || !table) {
        targets[0] = document->newStartPosition();
        targets[1] = document->newOffsetPosition(6);
    } else if (type == 1) {
        targets[0] = table->GetRow(1)->startPosition();
        targets[1] = document->newOffsetPosition(6);
    } else {
        targets[0] = table->GetCell(1, 1)->startPosition();
    }
    for (tsr::Ref<tsr::DocumentPosition>& target : targets) {
        if (!target) continue;
        target->ClearCache();
        if (target->GetGlyphOffset() >= document->GetGlyphLength()) target->MoveToEnd();
        document->PasteData(target.get(), content.get());
    }
    tsr::ErrorOb saveError;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(document.get(), &saveError, nullptr);
    if (!saved) __builtin_trap();
    tsr::ErrorOb readError;
    if (!tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), &readError, nullptr)) __builtin_trap();
    return 0;
}
