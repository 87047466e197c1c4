#pragma once
// The edits of the word-processing edit targets (docx_edit, docx_edit_links): a word-processing
// package edited through the rich-text model, whose edits are written into the kept package as
// they happen. The input is one byte n, n bytes of edit script, then the package (a zip archive,
// read without a password). The script is a list of edits: a byte choosing the family (modulo the
// families' count) and the edit within it (divided by that count), then the edit's own bytes;
// positions are taken modulo the document's length. The families are text, character and
// paragraph formatting, tables, sections, floating shapes with their appearance, and review marks
// (tracking, comments, notes, accepting and rejecting, tab stops). A script that runs out reads
// zeros. After the edits every model paragraph must still agree with its package paragraph
// (tests/support/richtext/DOCXTreeCheck.h); where the target saves, the document is then saved
// through the kept package, and the save must read again into the edited document's text.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/Table1.h"
#include "fuzz/FuzzEditScript.h"
#include "fuzz/FuzzRunOptions.h"
#include "fuzz/FuzzZipLimits.h"
#include "platform/foundation/Data.h"
#include "tests/support/richtext/DOCXTreeCheck.h"

namespace tsr::fuzzing {

using DOCXEditScript = EditScript;

// A glyph offset of the document; its last glyph (the closing mark) is never a place to edit.
inline uint32_t docxEditGlyph(tsr::Document1* document, DOCXEditScript& script) {
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    return length > 1 ? script.Word() % length : 0;
}

inline tsr::Ref<tsr::DocumentPosition> docxEditPosition(tsr::Document1* document, uint32_t glyph) {
    return document->GetDocumentContent()->newOffsetPosition(glyph);
}

// The end of a range starting at the glyph: up to 47 further, short of the closing mark.
inline uint32_t docxEditRangeEnd(tsr::Document1* document, uint32_t glyph, DOCXEditScript& script) {
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    const uint32_t end = glyph + script.Byte() % 48;
    return length == 0 ? 0 : std::min(end, length - 1);
}

inline tsr::Ref<tsr::String> docxEditText(DOCXEditScript& script) { return tsr::String::create(script.Text(true)); }

inline void docxEditTextFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    switch (edit % 3) {
        case 0: document->InsertText(docxEditPosition(document, glyph).get(), docxEditText(script).get()); break;
        case 1: document->InsertText(docxEditPosition(document, glyph).get(), tsr::String::literal(u"\r").get()); break;
        default: {
            const uint32_t end = docxEditRangeEnd(document, glyph, script);
            if (end > glyph)
                document->DeleteContent(docxEditPosition(document, glyph).get(), docxEditPosition(document, end).get());
            break;
        }
    }
}

inline void docxEditCharacterFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint32_t end = docxEditRangeEnd(document, glyph, script);
    const uint8_t value = script.Byte();
    auto style = tsr::make<tsr::CharacterStyle>();
    switch (edit % 8) {
        case 0: style->SetBold_(value & 1); break;
        case 1: style->SetItalic_(value & 1); break;
        case 2: style->SetUnderline_(value & 1); break;
        case 3: style->SetStrikethrough_(value & 1); break;
        case 4: style->SetTextColor_(script.DWord()); break;
        case 5: style->SetHighlightColor_(script.DWord()); break;
        case 6: style->SetFontSize_(1 + value / 4.0, 1.0); break;
        default: style->SetFontName_(tsr::String::literal(value & 1 ? u"Arial" : u"Courier New").get()); break;
    }
    if (end > glyph)
        document->SetTextStyle(docxEditPosition(document, glyph).get(), docxEditPosition(document, end).get(),
                               style.get());
}

inline void docxEditParagraphFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint32_t end = docxEditRangeEnd(document, glyph, script);
    const uint8_t value = script.Byte();
    auto style = tsr::make<tsr::ParagraphStyle1>();
    const double inches = (value % 16) / 8.0;
    switch (edit % 8) {
        case 0: style->SetAlignment_(value % 4); break;
        case 1: style->GetOrCreateMarginInfo()->SetLeftMargin_(inches); break;
        case 2: style->GetOrCreateMarginInfo()->SetRightMargin_(inches); break;
        case 3: style->SetFirstLineOffset_(inches - 1.0); break;
        case 4: style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.0 + (value % 5) / 4.0, 0); break;
        case 5: style->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(6.0 + value % 30); break;
        case 6:
            style->SetList_(true);
            style->SetNumbered_(value & 1);
            style->SetIndentLevel_(value / 2 % 3);
            break;
        default: style->SetList_(false); break;
    }
    document->SetParagraphStyleEx(docxEditPosition(document, glyph).get(), docxEditPosition(document, end).get(),
                                  style.get());
}

inline void docxEditTableFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint8_t value = script.Byte();
    tsr::Ref<tsr::DocumentPosition> at = docxEditPosition(document, glyph);
    switch (edit % 3) {
        case 0: document->CreateTable(at.get(), 1 + value % 4, 1 + value / 4 % 3); break;
        case 1:
            if (tsr::Table1* table = document->GetDocumentContent()->GetTableAtOffset(glyph, 1))
                table->CreateRow(value % (table->GetRowCount() + 1));
            break;
        default:
            if (tsr::Table1* table = document->GetDocumentContent()->GetTableAtOffset(glyph, 1))
                table->SetColumnWidth(value % 4, 0.5 + value / 4 % 8 / 4.0);
            break;
    }
}

inline void docxEditSectionFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint8_t value = script.Byte();
    tsr::Ref<tsr::DocumentPosition> at = docxEditPosition(document, glyph);
    switch (edit % 4) {
        case 0: document->AddPageBreak(at.get()); break;
        case 1: document->AddSectionBreak(at.get(), value % 5); break;
        case 2: document->SetSectionColumns(at.get(), at.get(), 1 + value % 3); break;
        default: document->DeleteSectionBreak(at.get()); break;
    }
}

// A floating basic shape drawn at the glyph, then up to three changes of its appearance (the
// last may delete it).
inline void docxEditShapeFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    static constexpr int32_t kDOCXEditShapes[] = {3, 4, 5, 6, 7, 8, 11, 12, 13, 14};
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint8_t box = script.Byte();
    tsr::ObjectAnchor* anchor = document->AddFloatingShape(
        kDOCXEditShapes[edit % std::size(kDOCXEditShapes)], docxEditPosition(document, glyph).get(),
        (box % 8) / 4.0 - 0.5, (box / 8 % 8) / 4.0, 0.25 + (box / 64) / 2.0, 0.5);
    tsr::FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
    for (int changes = script.Byte() % 4; item && changes > 0; --changes) {
        const uint8_t which = script.Byte();
        const double fraction = script.Byte() / 200.0;
        switch (which % 12) {
            case 0: item->SetWrapType(which / 12 % 3); break;
            case 1: item->SetBelowText(which & 16); break;
            case 2: item->SetRotation((fraction - 0.6) * 7.0); break;
            case 3: item->SetBorderDetails(which & 16, script.DWord(), fraction * 4.0, which / 32 % 6); break;
            case 4: item->SetOpacity(fraction); break;
            case 5: item->SetFillColor_(script.DWord()); break;
            case 6: item->SetEndArrowheadStyle(which / 12 % 6); break;
            case 7: item->SetStartArrowLength(fraction); break;
            case 8: item->SetLineConnectorType(which / 12 % 3); break;
            case 9:
                item->SetRectangleRoundedCorners(which & 16);
                item->SetRectangleCornerRadiusRatio(fraction);
                break;
            case 10: item->SetTriangleApexRatio(fraction); break;
            default:
                item->Delete();
                item = nullptr;
                break;
        }
    }
}

// Review marks: the tracking switch (the text family's typing and deleting are then tracked),
// comments, notes, accepting or rejecting every change, and tab stops.
inline void docxEditReviewFamily(tsr::Document1* document, uint8_t edit, DOCXEditScript& script) {
    const uint32_t glyph = docxEditGlyph(document, script);
    const uint32_t end = docxEditRangeEnd(document, glyph, script);
    const uint8_t value = script.Byte();
    switch (edit % 7) {
        case 0: document->EnableTrackChanges(!document->TrackChangesEnabled()); break;
        case 1: document->AddComment(document->newRange(glyph, end).get(), docxEditText(script).get()); break;
        case 2: document->AddFootnote(docxEditPosition(document, glyph).get(), docxEditText(script).get()); break;
        case 3: document->AddEndnote(docxEditPosition(document, glyph).get(), docxEditText(script).get()); break;
        case 4: document->AcceptAllChanges(); break;
        case 5: document->RejectAllChanges(); break;
        default: {
            auto style = tsr::make<tsr::ParagraphStyle1>();
            tsr::TabInfo* tabs = style->GetOrCreateTabInfo();
            for (int stops = value % 4; stops > 0; --stops) {
                const uint8_t stop = script.Byte();
                tabs->AddTabStop_(script.Byte() / 16.0, stop % 5, stop / 5 % 4);
            }
            document->SetParagraphStyleEx(docxEditPosition(document, glyph).get(),
                                          docxEditPosition(document, end).get(), style.get());
            break;
        }
    }
}

using DOCXEditFamily = void (*)(tsr::Document1*, uint8_t, DOCXEditScript&);
inline constexpr std::array<DOCXEditFamily, 7> docxEditFamilies = {
    docxEditTextFamily,    docxEditCharacterFamily, docxEditParagraphFamily, docxEditTableFamily,
    docxEditSectionFamily, docxEditShapeFamily,     docxEditReviewFamily};

inline constexpr int kDOCXEditMostEdits = 48;

[[noreturn]] inline void docxEditFailure(const std::string& problems) {
    std::fprintf(stderr, "docx_edit: %s\n", problems.c_str());
    std::abort();
}

// What is wrong with the edited document: links that no longer agree, then a save that fails or
// reads back into another text. Empty when nothing is.
inline std::string docxEditProblems(tsr::Document1* document, tsr::Data* bytes, bool saves) {
    std::string problems;
    for (const std::string& problem : tsr::testing::richtext::checkDOCXParagraphLinks(document))
        problems += problem + "\n";
    if (!problems.empty()) return "a model paragraph no longer agrees with its package paragraph\n" + problems;
    if (!saves) return "";

    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    const std::string text = tsr::DOCXPlainText::BodyTextUTF8(document, tsr::DOCXPlainText::BodyTextPurpose::Reading);
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(document, error.get(), nullptr);
    if (!saved) {
        // A package with a part that does not decompress reads (the part is left out) but cannot be
        // saved through, edited or not: only a save the edits broke is a fault.
        tsr::Ref<tsr::Document1> unedited = tsr::DOCXReaderWriter::DocumentFromDOCXData(bytes, error.get(), nullptr);
        if (unedited && !tsr::DOCXReaderWriter::DocumentToDOCXData(unedited.get(), error.get(), nullptr)) return "";
        return "an edited package does not save\n";
    }
    // TSR_DOCX_EDIT_SAVED names a file for the last save, to be read by other tools.
    if (const char* keep = std::getenv("TSR_DOCX_EDIT_SAVED")) {
        if (FILE* file = std::fopen(keep, "wb")) {
            std::fwrite(saved->bytes(), 1, saved->length(), file);
            std::fclose(file);
        }
    }
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    if (!again) return "an edited package saved does not read\n";
    const std::string read =
        tsr::DOCXPlainText::BodyTextUTF8(again.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading);
    if (read != text) return "an edited package reads into another text\n" + text + "\n---\n" + read + "\n";
    return "";
}


// One input of a target; with saves false the edited document is only checked for its links.
inline int docxEditRun(const uint8_t* data, size_t size, bool saves) {
    if (size < 1 || size > (1u << 20)) return 0;
    const size_t scriptSize = data[0];
    if (1 + scriptSize + 4 > size) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data + 1 + scriptSize, size - 1 - scriptSize);
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::Document1> document = tsr::DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), nullptr);
    if (!document) return 0;

    // With TSR_DOCX_EDIT_TRACE set, each edit is named (its number, family and bytes) and the
    // document checked after it, so a failing script shows the edit that broke it and can be cut
    // down to the edits before.
    // With the value "tree", the model's tree is printed before each edit as well.
    const char* traceValue = std::getenv("TSR_DOCX_EDIT_TRACE");
    const bool trace = traceValue != nullptr;
    const bool traceTree = trace && std::string_view(traceValue) == "tree";
    DOCXEditScript script(data + 1, scriptSize);
    for (int i = 0; i < kDOCXEditMostEdits && !script.AtEnd(); ++i) {
        const size_t from = script.Offset();
        const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
        if (traceTree)
            std::fprintf(stderr, "%s", tsr::testing::richtext::dumpTree(document->GetDocumentContent()).c_str());
        const uint8_t choice = script.Byte();
        docxEditFamilies[choice % docxEditFamilies.size()](document.get(), uint8_t(choice / docxEditFamilies.size()),
                                                           script);
        if (!trace) continue;
        std::fprintf(stderr, "edit %d at %zu: family %zu, edit %zu, length %u:", i, from,
                     choice % docxEditFamilies.size(), choice / docxEditFamilies.size(), length);
        for (size_t at = from; at < script.Offset() && at < scriptSize; ++at)
            std::fprintf(stderr, " %02x", data[1 + at]);
        std::fprintf(stderr, "\n");
        if (const std::string problems = docxEditProblems(document.get(), bytes.get(), saves); !problems.empty()) {
            if (traceTree)
                std::fprintf(stderr, "%s", tsr::testing::richtext::dumpTree(document->GetDocumentContent()).c_str());
            docxEditFailure(problems);
        }
    }
    if (const std::string problems = docxEditProblems(document.get(), bytes.get(), saves); !problems.empty())
        docxEditFailure(problems);
    return 0;
}

}  // namespace tsr::fuzzing
