#pragma once
// Arbitrary bytes pasted as the word processor's own clipboard content into a small document (two
// paragraphs and a 2 x 2 table), as the document view pastes what another process left under its
// types: the first byte picks the type (range, table row, table cell), the rest is the content.
// Content that does not read whole must leave the document as it was; what reads is pasted where
// the view aims that type (text positions, a row's start, a cell's start), and the document must
// then save as .docx and read back. The two checks are two targets (docdata_paste,
// docdata_paste_save): the save and its reading again took 45 % of the target's own time and held
// the one target that made both under eighty inputs a second.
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

namespace tsr::fuzzing {

// Which check an input gets: that reading the content leaves the kept document as it was built, or
// that the document the content was pasted into saves and reads back.
enum class DocDataPasteChecks { Refusal, SaveAndReadBack };

inline std::u16string PastedDocDataText(Document1* document) {
    std::u16string text;
    for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) text.push_back(document->GetCharacterAtOffset(i));
    return text;
}

// The document pasted into: two paragraphs and a 2 x 2 table.
inline Ref<Document1> NewDocDataPasteTarget(Table1** table) {
    Ref<Document1> document = DOCXReaderWriter::NewDocumentForDOCX(nullptr);
    if (!document) __builtin_trap();
    Ref<DocumentPosition> at = document->newStartPosition();
    document->InsertText(at.get(), String::literal(u"First words here.\rSecond paragraph.").get());
    Ref<DocumentPosition> tableAt = document->newOffsetPosition(document->GetGlyphLength() - 1);
    *table = document->CreateTable(tableAt.get(), 2, 2);
    return document;
}

// Most inputs do not read as content. They are read first against one such document kept for the
// process, so that a refusal costs the read alone rather than building and tearing down a document
// each time; the kept document must stay as it was built, which a read that changed it would break.
inline Document1* DocDataPasteProbe(const std::u16string** builtText) {
    static Table1* table = nullptr;
    static const Ref<Document1> probe = NewDocDataPasteTarget(&table);
    static const std::u16string text = PastedDocDataText(probe.get());
    *builtText = &text;
    return probe.get();
}

inline void PasteDocDataIntoSmallDocument(const uint8_t* data, size_t size, DocDataPasteChecks checks) {
    if (size < 1 || size > (1u << 16)) return;
    // The type aims the paste as the view does: a range at text positions, a row at a row's
    // start, a cell at a cell's start; the model reads all three alike.
    const uint8_t type = data[0] % 3;
    const Ref<Data> clip = Data::create(data + 1, size - 1);
    const std::u16string* builtText = nullptr;
    Document1* probe = DocDataPasteProbe(&builtText);
    const bool reads = DocData::ConvertFromNSData(probe, clip.get(), true) != nullptr;
    // Refused or not, reading leaves the document as it was built.
    if (checks == DocDataPasteChecks::Refusal && PastedDocDataText(probe) != *builtText) {
        std::fprintf(stderr, "docdata_paste: reading the content changed the document\n");
        __builtin_trap();
    }
    if (!reads) return;
    Table1* table = nullptr;
    Ref<Document1> document = NewDocDataPasteTarget(&table);
    Ref<DocData> content = DocData::ConvertFromNSData(document.get(), clip.get(), true);
    // The same bytes read against the same document read alike.
    if (!content) __builtin_trap();
    Ref<DocumentPosition> targets[2];
    if (type == 0 || !table) {
        targets[0] = document->newStartPosition();
        targets[1] = document->newOffsetPosition(6);
    } else if (type == 1) {
        targets[0] = table->GetRow(1)->startPosition();
        targets[1] = document->newOffsetPosition(6);
    } else {
        targets[0] = table->GetCell(1, 1)->startPosition();
    }
    for (Ref<DocumentPosition>& target : targets) {
        if (!target) continue;
        target->ClearCache();
        if (target->GetGlyphOffset() >= document->GetGlyphLength()) target->MoveToEnd();
        document->PasteData(target.get(), content.get());
    }
    if (checks != DocDataPasteChecks::SaveAndReadBack) return;
    ErrorOb saveError;
    Ref<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), &saveError, nullptr);
    if (!saved) __builtin_trap();
    ErrorOb readError;
    if (!DOCXReaderWriter::DocumentFromDOCXData(saved.get(), &readError, nullptr)) __builtin_trap();
}

}  // namespace tsr::fuzzing
