// Arbitrary bytes pasted as the word processor's own clipboard content into a small document (two
// paragraphs and a 2 x 2 table), as the document view pastes what another process left under its
// types: the first byte picks the type (range, table row, table cell), the rest is the content.
// Content that does not read whole must leave the document as it was; what reads is pasted where
// the view aims that type (text positions, a row's start, a cell's start), and the document must
// then save as .docx and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace {

std::u16string pastedDocText(tsr::Document1* document) {
    std::u16string text;
    for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) text.push_back(document->GetCharacterAtOffset(i));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    tsr::Ref<tsr::Document1> document = tsr::DOCXReaderWriter::NewDocumentForDOCX(nullptr);
    if (!document) __builtin_trap();
    tsr::Ref<tsr::DocumentPosition> at = document->newStartPosition();
    document->InsertText(at.get(), tsr::String::literal(u"First words here.\rSecond paragraph.").get());
    tsr::Ref<tsr::DocumentPosition> tableAt = document->newOffsetPosition(document->GetGlyphLength() - 1);
    tsr::Table1* table = document->CreateTable(tableAt.get(), 2, 2);
    // The type aims the paste as the view does: a range at text positions, a row at a row's
    // start, a cell at a cell's start; the model reads all three alike.
    const uint8_t type = data[0] % 3;
    const tsr::Ref<tsr::Data> clip = tsr::Data::create(data + 1, size - 1);
    tsr::Ref<tsr::DocData> content = tsr::DocData::ConvertFromNSData(document.get(), clip.get(), true);
    if (!content) {
        // Refused: the document is the one built above.
        if (pastedDocText(document.get()).find(u"First words here.") != 0) __builtin_trap();
        return 0;
    }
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
