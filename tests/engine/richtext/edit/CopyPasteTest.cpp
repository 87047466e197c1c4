// Copying ranges, tables, rows and cells into clipboard content, and pasting content back through
// the document's undoable edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// A document read from DOC whose paragraphs hold the given runs, with the recording DOC double.
struct PasteFixture {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<tsr::testing::RecordingDOCDocument> doc;

    explicit PasteFixture(const std::vector<std::vector<std::u16string>>& paragraphs) {
        for (const auto& runs : paragraphs) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            for (const std::u16string& run : runs) rt::appendTextRun(paragraph, run);
        }
        attach();
    }
    void attach() { doc = rt::attachRecordingDOCDocument(document.get()); }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Paragraph1* paragraph(uint32_t i) const { return cast<Paragraph1>(section->GetObject(i)); }
    std::string text() const { return rt::docProjection(content()); }
    Ref<DocumentPosition> at(uint32_t glyph) const { return content()->newOffsetPosition(glyph); }
    uint32_t paste(uint32_t glyph, DocData* data) {
        Ref<DocumentPosition> position = at(glyph);
        return document->PasteData(position.get(), data);
    }
    void typeInCell(Table1* table, uint32_t row, uint32_t column, const char16_t* text) {
        Ref<DocumentPosition> position = at(table->GetRow(row)->GetCell(column)->GetGlyphOffset());
        document->InsertText(position.get(), String::create(std::u16string(text)).get());
    }
    void expectConsistent() const {
        rt::checkRecordedDOCText(content(), doc.get());
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
    }
};

// The texts of the copied paragraphs' runs, "|" between runs and "/" between paragraphs.
std::string copiedRuns(const DocData* data) {
    std::u16string out;
    for (uint32_t i = 0; i < data->GetData()->count(); ++i) {
        if (i) out += u'/';
        auto* paragraph = cast<Paragraph1>(data->GetData()->objectAtIndex(i));
        if (!paragraph) {
            out += u'#';
            continue;
        }
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
            if (j) out += u'|';
            auto* run = cast<TextRun>(paragraph->GetObject(j));
            out += run && run->GetText() ? run->GetText()->view() : u"?";
        }
    }
    return rt::escapeForDump(out);
}

TEST(CopyData, RangesGiveTheCoveredPartsOfTheirObjects) {
    struct Case {
        const char* name;
        uint32_t start, end;
        const char* runs;  // empty: no content
        bool terminator;
    };
    // "ab|cd|ef" (0..6, mark 6), "gh" (7..9, mark 9), "ij" (10..12)
    const Case cases[] = {
        {"inside one paragraph, runs cut at both ends", 1, 5, "b|cd|e", false},
        {"inside one run", 2, 3, "c", false},
        {"to the start of a later paragraph", 3, 10, "d|ef/gh", true},
        {"from inside one paragraph to inside another", 3, 11, "d|ef/gh/i", false},
        {"empty", 4, 4, "", false},
        {"reversed", 5, 2, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteFixture f({{u"ab", u"cd", u"ef"}, {u"gh"}, {u"ij"}});
        Ref<DocData> data = f.document->CopyData(f.at(c.start).get(), f.at(c.end).get());
        if (!*c.runs) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(copiedRuns(data.get()), c.runs);
        EXPECT_EQ(data->GetAddParagraphTerminator(), c.terminator);
        EXPECT_EQ(f.text(), "abcdef\\rgh\\rij\\r") << "copying changes nothing";
        EXPECT_FALSE(f.document->InternalCallsAllowed());
    }
}

TEST(CopyData, AnEndInsideATableItDoesNotCoverFromItsStartIsRefused) {
    PasteFixture f({{u"before"}});
    Table1* table = f.document->CreateTable(f.at(6).get(), 2, 2);
    ASSERT_NE(table, nullptr);
    const uint32_t tableStart = table->GetGlyphOffset();
    Ref<DocumentPosition> inside = f.at(tableStart + 1);
    inside->SetTableLevel(1);
    EXPECT_EQ(f.document->CopyData(f.at(0).get(), inside.get()), nullptr);
    Ref<DocumentPosition> insideStart = f.at(tableStart + 1);
    insideStart->SetTableLevel(1);
    EXPECT_EQ(f.document->CopyData(insideStart.get(), f.at(f.content()->GetGlyphLength() - 1).get()), nullptr);
    // Standing at the table's start, the table is copied whole.
    Ref<DocumentPosition> atStart = f.at(tableStart);
    atStart->SetTableLevel(1);
    Ref<DocData> data = f.document->CopyData(atStart.get(), f.at(f.content()->GetGlyphLength() - 1).get());
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->GetData()->count(), 1u);
    EXPECT_NE(cast<Table1>(data->GetData()->objectAtIndex(0)), nullptr);
}

TEST(PasteData, ParagraphsReplayAsTypingWithBreaksByTheTerminatorFlag) {
    struct Case {
        const char* name;
        uint32_t start, end;
        bool throughBytes;
        const char* after;
    };
    const Case cases[] = {
        {"to a paragraph start: a break after every paragraph", 3, 10, false, "Xdef\\rgh\\rY\\r"},
        {"the flag survives the document form", 3, 10, true, "Xdef\\rgh\\rY\\r"},
        {"inside to inside: no break after the last", 4, 8, false, "Xef\\rgY\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteFixture source({{u"ab", u"cd", u"ef"}, {u"gh"}, {u"ij"}});
        Ref<DocData> data = source.document->CopyData(source.at(c.start).get(), source.at(c.end).get());
        ASSERT_NE(data, nullptr);
        PasteFixture target({{u"XY"}});
        if (c.throughBytes) {
            Ref<Data> bytes = data->ConvertToNSData(true);
            ASSERT_NE(bytes, nullptr);
            data = DocData::ConvertFromNSData(target.document.get(), bytes.get(), true);
            ASSERT_NE(data, nullptr);
        }
        const uint32_t lengthBefore = target.content()->GetGlyphLength();
        const uint32_t added = target.paste(1, data.get());
        EXPECT_EQ(target.text(), c.after);
        EXPECT_EQ(added, target.content()->GetGlyphLength() - lengthBefore);
        target.expectConsistent();
        // One undo step takes the whole paste away.
        EXPECT_EQ(target.document->GetUndoManager()->GetUndoActionCount(), 1u);
        EXPECT_TRUE(target.document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(target.text(), "XY\\r");
        target.expectConsistent();
        EXPECT_TRUE(target.document->GetUndoManager()->Redo(nullptr));
        EXPECT_EQ(added, target.content()->GetGlyphLength() - lengthBefore);
        target.expectConsistent();
    }
}

TEST(PasteData, RunsTakeTheForcedStyleWithItsFallbacks) {
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    bold->SetFontSize_(20.0, 1.0);
    PasteFixture source({std::vector<std::u16string>{u"plain", u"bold"}});
    cast<TextRun>(source.paragraph(0)->GetObject(1))->SetStyle(bold.get());
    Ref<DocData> data = source.document->CopyData(source.at(0).get(), source.at(9).get());
    ASSERT_NE(data, nullptr);
    PasteFixture target(std::vector<std::vector<std::u16string>>{{std::u16string()}});
    target.paste(0, data.get());
    ASSERT_EQ(target.text(), "plainbold\\r");
    struct Expect {
        uint32_t glyph;
        bool bold;
        double size;
    };
    for (const Expect& e : {Expect{1, false, 11.0}, Expect{6, true, 20.0}}) {
        Ref<DocumentPosition> position = target.at(e.glyph);
        TextRun* run = position->GetTextRunAtDocumentPosition();
        ASSERT_NE(run, nullptr);
        CharacterStyle* style = run->GetCharacterStyle();
        ASSERT_NE(style, nullptr);
        bool isBold = !e.bold;
        double size = 0;
        uint32_t color = 0, highlight = 0;
        bool italic = true, underline = true;
        style->GetBold(&isBold);
        style->GetFontSize(&size);
        style->GetTextColorInternal(&color);
        style->GetHighlightColorInternal(&highlight);
        style->GetItalic(&italic);
        style->GetUnderline(&underline);
        EXPECT_EQ(isBold, e.bold) << e.glyph;
        EXPECT_EQ(size, e.size) << e.glyph;
        EXPECT_EQ(color, 0x000000FFu) << e.glyph;
        EXPECT_EQ(highlight, 0xFFFFFF00u) << e.glyph;
        EXPECT_FALSE(italic);
        EXPECT_FALSE(underline);
    }
    Ref<CharacterStyle> fallback = target.document->StyleToForcedStyle(nullptr);
    ObjectRef name;
    EXPECT_TRUE(fallback->GetFontName(&name));
    EXPECT_TRUE(name.RefIsNull());
}

TEST(PasteData, AFieldPastesAsItsResultAndTheCountIsWhatWasPasted) {
    PasteFixture source({{u"go "}});
    Tsr_Field* field = source.paragraph(0)->NewField();
    field->SetInstructionsText_(String::literal(u"HYPERLINK \"http://x.test/\"").get());
    field->SetText(String::literal(u"here").get());
    source.paragraph(0)->NewPageBreak(0xFFFFFFFFu);
    rt::appendHiddenTextRun(source.paragraph(0), u"hid");
    rt::appendTextRun(source.paragraph(0), u"!");
    source.attach();
    Ref<DocData> data =
        source.document->CopyData(source.at(0).get(), source.at(source.content()->GetGlyphLength() - 1).get());
    ASSERT_NE(data, nullptr);
    PasteFixture target(std::vector<std::vector<std::u16string>>{{std::u16string()}});
    const uint32_t added = target.paste(0, data.get());
    EXPECT_EQ(target.text(), "go here!\\r");
    EXPECT_EQ(added, 8u) << "the break and the hidden run were not pasted and are not counted";
    target.expectConsistent();
}

TEST(PasteData, TablesAndRows) {
    PasteFixture source({{u"x"}});
    Table1* table = source.document->CreateTable(source.at(1).get(), 3, 2);
    ASSERT_NE(table, nullptr);
    source.typeInCell(table, 0, 1, u"B");
    source.typeInCell(table, 1, 2, u"F");

    // A table keeps its first row's cell count and its rows.
    Ref<DocData> copied = source.document->CopyTable(table);
    ASSERT_NE(copied, nullptr);
    PasteFixture target({{u"ab"}});
    const uint32_t added = target.paste(2, copied.get());
    ASSERT_EQ(target.section->GetObjectCount(), 3u) << rt::dumpTree(target.content());
    auto* pasted = cast<Table1>(target.section->GetObject(1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetRowCount(), 2u);
    EXPECT_EQ(pasted->GetRow(0)->GetObjectCount(), 3u);
    EXPECT_EQ(pasted->GetRow(0)->GetCell(1u)->GetText(true)->view().substr(0, 1), u"B");
    EXPECT_EQ(pasted->GetRow(1)->GetCell(2u)->GetText(true)->view().substr(0, 1), u"F");
    EXPECT_GT(added, 0u);
    target.expectConsistent();
    EXPECT_EQ(target.document->GetUndoManager()->GetUndoActionCount(), 1u);

    // A row pasted at the start of a row goes in as a new row there.
    Ref<DocData> row = source.document->CopyRow(table->GetRow(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_iType, DocData::kRowType);
    Ref<DocumentPosition> rowStart = target.at(pasted->GetRow(1)->GetGlyphOffset());
    rowStart->SetTableLevel(1);
    target.document->PasteData(rowStart.get(), row.get());
    EXPECT_EQ(pasted->GetRowCount(), 3u);
    EXPECT_EQ(pasted->GetRow(1)->GetCell(2u)->GetText(true)->view().substr(0, 1), u"F");
    target.expectConsistent();

    // Anywhere else it makes a table of its own.
    const uint32_t sectionObjects = target.section->GetObjectCount();
    target.paste(1, row.get());
    EXPECT_EQ(target.section->GetObjectCount(), sectionObjects + 2) << rt::dumpTree(target.content());
    target.expectConsistent();

    // One cell replays its content.
    Ref<DocData> cell = source.document->CopyCell(table->GetRow(0)->GetCell(1u));
    const uint32_t before = target.content()->GetGlyphLength();
    EXPECT_EQ(target.paste(0, cell.get()), 1u);
    EXPECT_EQ(target.content()->GetGlyphLength(), before + 1);
    EXPECT_EQ(target.document->GetCharacterAtOffset(0), u'B');
    target.expectConsistent();
}

// A row of another cell count than the row made for it keeps its content: the cells beyond the
// target's last go into that last cell, paragraph after paragraph; a row of fewer cells leaves the
// rest empty. The next row still lands in its own row.
TEST(PasteData, ARowOfAnotherCellCountBringsItsContentAndTheNextRowLandsInItsOwnRow) {
    struct Case {
        const char* name;
        uint32_t targetColumns;  // of the table the rows are pasted into
        const char16_t* firstCell;
        const char16_t* lastCell;
    };
    // The source rows: "L" "M" "N" (three cells) and "Z" "Y" "" (the third one empty).
    const Case cases[] = {
        {"into two cells", 2, u"L", u"M\r\nN"}, {"into three cells", 3, u"L", u"N"}, {"into four cells", 4, u"L", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteFixture source({{u"x"}});
        Table1* table = source.document->CreateTable(source.at(1).get(), 3, 2);
        ASSERT_NE(table, nullptr);
        source.typeInCell(table, 0, 0, u"L");
        source.typeInCell(table, 0, 1, u"M");
        source.typeInCell(table, 0, 2, u"N");
        source.typeInCell(table, 1, 0, u"Z");
        source.typeInCell(table, 1, 1, u"Y");
        PasteFixture target({{u"ab"}});
        Table1* into = target.document->CreateTable(target.at(2).get(), c.targetColumns, 1);
        ASSERT_NE(into, nullptr);
        for (uint32_t r : {1u, 0u}) {
            Ref<DocData> row = source.document->CopyRow(table->GetRow(r));
            ASSERT_NE(row, nullptr);
            Ref<DocumentPosition> rowStart = target.at(into->GetRow(0)->GetGlyphOffset());
            rowStart->SetTableLevel(1);
            target.document->PasteData(rowStart.get(), row.get());
        }
        ASSERT_EQ(into->GetRowCount(), 3u) << rt::dumpTree(target.content());
        auto cellText = [&](uint32_t r, uint32_t j) {
            std::u16string text(into->GetRow(r)->GetCell(j)->GetText(false)->view());
            // Without the cell's marks around it (a tab before a cell after the first).
            const size_t first = text.find_first_not_of(u"\t\r\n\a");
            if (first == std::u16string::npos) return std::u16string();
            return text.substr(first, text.find_last_not_of(u"\t\r\n\a") + 1 - first);
        };
        EXPECT_EQ(cellText(0, 0), c.firstCell);
        EXPECT_EQ(cellText(0, c.targetColumns - 1), c.lastCell);
        EXPECT_EQ(cellText(1, 0), u"Z");
        EXPECT_EQ(cellText(1, 1), u"Y") << "the empty third cell adds nothing";
        EXPECT_EQ(cellText(2, 0), u"");
        target.expectConsistent();
    }
}

// The leaves of the first paragraph by kind, text runs by their text.
std::string pastedLeaves(const PasteFixture& f) {
    std::string out;
    Paragraph1* paragraph = f.paragraph(0);
    for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* leaf = paragraph->GetObject(i);
        if (auto* run = cast<TextRun>(leaf); run && run->GetText()) out += rt::escapeForDump(run->GetText()->u16());
        else out += "<" + rt::nodeKindName(leaf) + ">";
    }
    return out;
}

TEST(PasteData, PicturesAndShapesInlineAndFloatingComeBackWithTheirPropertiesAlsoOnRedo) {
    PasteFixture source({{u"abcd"}});
    source.document->InsertImage(source.at(1).get(), rt::smallPicture().get());
    InlineItem* ellipse = source.document->InsertShape(source.at(3).get(), 6, 0.75, 0.5);
    ASSERT_NE(ellipse, nullptr);
    ellipse->SetBorderWidth(4);
    ellipse->SetRotation(0.25);
    ASSERT_NE(source.document->AddFloatingImage(source.at(5).get(), 1.0, 2.0, rt::smallPicture().get()), nullptr);
    ObjectAnchor* anchor = source.document->AddFloatingShape(8, source.at(6).get(), 0.5, 1.5, 2.0, 1.0);
    ASSERT_NE(anchor, nullptr);
    anchor->GetFloatingItem()->SetBorderWidth(3);
    anchor->GetFloatingItem()->SetOpacity(0.5);
    anchor->GetFloatingItem()->SetFlipX(true);
    const std::string leaves = pastedLeaves(source);
    ASSERT_EQ(leaves, "a<InlineItem>b<InlineItem>c<ObjectAnchor><ObjectAnchor>d");
    const uint32_t end = source.content()->GetGlyphLength() - 1;
    Ref<DocData> copied = source.document->CopyData(source.at(0).get(), source.at(end).get());
    ASSERT_NE(copied, nullptr);

    for (bool throughBytes : {false, true}) {
        SCOPED_TRACE(throughBytes ? "through the document pasteboard form" : "directly");
        PasteFixture target({{u""}});
        Ref<DocData> data = copied;
        if (throughBytes) {
            Ref<Data> bytes = copied->ConvertToNSData(true);
            ASSERT_NE(bytes, nullptr);
            data = DocData::ConvertFromNSData(target.document.get(), bytes.get(), true);
            ASSERT_NE(data, nullptr);
        }
        target.doc->log().clear();
        EXPECT_EQ(target.paste(0, data.get()), end);
        const std::vector<std::string> pasteCalls = target.doc->log().lines();
        // What the paste made, checked after the paste and again after its undo and redo.
        auto expectPastedItems = [&] {
            EXPECT_EQ(pastedLeaves(target), leaves);
            EXPECT_EQ(target.text(), source.text());
            target.expectConsistent();

            auto* picture = cast<InlineItem>(target.paragraph(0)->GetObject(1));
            ASSERT_NE(picture, nullptr);
            EXPECT_DOUBLE_EQ(picture->GetWidth(), 1.0);
            auto* shape = cast<InlineItem>(target.paragraph(0)->GetObject(3));
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(shape->GetGraphic()), 6);
            EXPECT_DOUBLE_EQ(shape->GetWidth(), 0.75);
            EXPECT_DOUBLE_EQ(shape->GetBorderWidth(), 4);
            EXPECT_DOUBLE_EQ(shape->GetRotation(), 0.25);
            auto* floatingPicture = cast<ObjectAnchor>(target.paragraph(0)->GetObject(5));
            ASSERT_NE(floatingPicture, nullptr);
            double x = 0, y = 0, right = 0, bottom = 0;
            floatingPicture->GetFloatingItem()->GetGraphic()->GetExtent(&x, &y, &right, &bottom);
            EXPECT_EQ(std::vector<double>({x, y, right, bottom}), std::vector<double>({1.0, 2.0, 2.0, 2.5}));
            auto* floatingShape = cast<ObjectAnchor>(target.paragraph(0)->GetObject(6));
            ASSERT_NE(floatingShape, nullptr);
            FloatingItem* rectangle = floatingShape->GetFloatingItem();
            EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(rectangle->GetGraphic()), 8);
            rectangle->GetGraphic()->GetExtent(&x, &y, &right, &bottom);
            EXPECT_EQ(std::vector<double>({x, y, right, bottom}), std::vector<double>({0.5, 1.5, 2.5, 2.5}));
            EXPECT_DOUBLE_EQ(rectangle->GetBorderWidth(), 3);
            EXPECT_DOUBLE_EQ(rectangle->GetOpacity(), 0.5);
            EXPECT_TRUE(rectangle->GetFlipX());
        };
        {
            SCOPED_TRACE("pasted");
            expectPastedItems();
        }
        const std::string pasted = rt::dumpTree(target.content());

        // The paste is one step, and undoing it takes every item away again; redoing it gives
        // the items back with the properties the paste carried.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first undo and redo" : "second undo and redo");
            ASSERT_TRUE(target.document->GetUndoManager()->Undo(nullptr));
            EXPECT_EQ(target.text(), "\\r");
            target.expectConsistent();
            target.doc->log().clear();
            ASSERT_TRUE(target.document->GetUndoManager()->Redo(nullptr));
            EXPECT_EQ(target.doc->log().lines(), pasteCalls) << "the kept file takes the same writes";
            expectPastedItems();
            EXPECT_EQ(rt::dumpTree(target.content()), pasted);
        }
    }
}

}  // namespace
}  // namespace tsr
