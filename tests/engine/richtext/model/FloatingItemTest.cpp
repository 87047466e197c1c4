// Floating items and their anchors: the item's record, the wrap codes of a kept DOC file, moving
// the anchor in the text and the undo of wrap and extent edits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {
namespace {

// One paragraph "abcdef" with an anchor (holding a rectangle) at glyph offset anchorAt.
struct FloatingFixture {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = nullptr;
    ObjectAnchor* anchor = nullptr;

    explicit FloatingFixture(uint32_t anchorAt) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        paragraph = section->NewParagraph(0);
        paragraph->NewTextRun(0)->SetText(String::literal(u"abcdef").get());
        Ref<DocumentPosition> at = document->newOffsetPosition(anchorAt);
        document->GetDocumentContent()->SplitTextRun(at.get(), -1);
        auto made = make<ObjectAnchor>();
        made->SetFloatingItem(make<FloatingItem>(made.get()));
        auto rectangle = make<QuilletRectangle>(nullptr);
        made->GetFloatingItem()->SetGraphic(rectangle.get());
        paragraph->AddObject_(made.get(), static_cast<uint32_t>(paragraph->GetIndexOfObjectAtLocation(at.get())));
        document->GetDocumentContent()->ClearCache();
        anchor = made.get();
    }
    FloatingItem* item() const { return anchor->GetFloatingItem(); }
    std::u16string text() const { return paragraph->GetText(false)->u16(); }
};

std::vector<uint8_t> writeItem(const FloatingItem& item) {
    std::vector<uint8_t> bytes(item.GetLength(nullptr));
    DocSerializeHelper context(false, static_cast<uint32_t>(bytes.size()));
    uint32_t offset = 0;
    item.Write(bytes.data(), offset, &context);
    EXPECT_EQ(offset, bytes.size());
    return bytes;
}

TEST(FloatingItem, RecordStartsWithTheEdgesAndAnItemWithoutDrawingIs21Bytes) {
    auto empty = make<FloatingItem>(nullptr);
    empty->m_leftTwips = 1440;
    empty->m_topTwips = 720;
    empty->m_rightTwips = 4320;
    empty->m_bottomTwips = 2160;
    const std::vector<uint8_t> bytes = writeItem(*empty);
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0xA0, 0x05, 0xD0, 0x02, 0xE0, 0x10, 0x70, 0x08}));
    EXPECT_EQ(bytes[12], 1);  // wrap type around

    auto back = make<FloatingItem>(nullptr);
    DocSerializeHelper reader(true, static_cast<uint32_t>(bytes.size()));
    uint32_t offset = 0;
    back->Read(bytes.data(), offset, &reader);
    EXPECT_EQ(back->m_rightTwips, 4320);
    EXPECT_EQ(back->GetGraphic(), nullptr);
    // A record cut short fails instead of reading past its end.
    DocSerializeHelper shortReader(true, 20);
    offset = 0;
    EXPECT_ANY_THROW(back->Read(bytes.data(), offset, &shortReader));
}

TEST(FloatingItem, CopyHasANewNumberRemembersTheSourceAndDropsTheZOrder) {
    FloatingFixture fixture(2);
    fixture.item()->m_uiZOrder = 4;
    fixture.item()->m_eWrapType = 2;
    Ref<FloatingItem> copied = fixture.item()->copy();
    EXPECT_NE(copied->m_ulObjectNumber, fixture.item()->m_ulObjectNumber);
    EXPECT_EQ(copied->m_ulOriginalObjectNumber, fixture.item()->m_ulObjectNumber);
    EXPECT_EQ(copied->m_uiZOrder, 0u);
    // The source's anchor does not own the copy: it has none until an anchor takes it.
    EXPECT_EQ(copied->GetObjectAnchor(), nullptr);
    EXPECT_EQ(fixture.item()->GetObjectAnchor(), fixture.anchor);
    EXPECT_EQ(copied->m_eWrapType, 2);
    ASSERT_NE(copied->GetGraphic(), nullptr);
    EXPECT_NE(copied->GetGraphic(), fixture.item()->GetGraphic());
}

TEST(FloatingItem, WrapTypesTakeTheirDOCCodes) {
    struct Row {
        int32_t wrapType;
        uint8_t wr;
    };
    for (const Row& row : {Row{0, 3}, Row{1, 4}, Row{2, 1}, Row{7, 4}})
        EXPECT_EQ(DocHelper1::WrapTypeToWR(row.wrapType), row.wr) << row.wrapType;
    for (const Row& row : {Row{0, 3}, Row{1, 4}, Row{1, 2}, Row{2, 1}})
        EXPECT_EQ(DocHelper1::WRToWrapType(row.wr), row.wrapType) << int(row.wr);
}

TEST(FloatingItem, AnchorMovedForwardLandsBeforeTheTargetAndBackwardAtIt) {
    FloatingFixture forward(1);  // a|ANCHOR|bcdef
    ASSERT_EQ(forward.anchor->GetGlyphOffset(), 1u);
    forward.item()->SetExtent(4, 1.0, 2.0, 0.5, 0.25);
    EXPECT_EQ(forward.anchor->GetGlyphOffset(), 3u);
    EXPECT_EQ(forward.anchor->GetParent(), forward.paragraph);
    EXPECT_EQ(forward.item()->m_leftTwips, 1440);
    EXPECT_EQ(forward.item()->m_topTwips, 2880);
    EXPECT_EQ(forward.item()->m_rightTwips, 2160);
    EXPECT_EQ(forward.item()->m_bottomTwips, 3240);

    FloatingFixture backward(4);
    backward.item()->SetExtent(1, 0, 0, 1, 1);
    EXPECT_EQ(backward.anchor->GetGlyphOffset(), 1u);
    // The paragraph's text is untouched by either move.
    EXPECT_EQ(backward.paragraph->GetGlyphLength(), forward.paragraph->GetGlyphLength());
}

TEST(FloatingItem, UndoRedoUndoOfOneExtentEditEndsWhereTheFirstUndoDid) {
    FloatingFixture fixture(4);
    fixture.item()->SetExtent(4, 0.5, 0.5, 1, 1);  // box only
    fixture.item()->SetExtent(1, 1, 1, 2, 2);
    OfficeUndoManager* undo = fixture.document->GetUndoManager();
    undo->Undo(nullptr);
    const uint32_t afterUndo = fixture.anchor->GetGlyphOffset();
    const int16_t rightAfterUndo = fixture.item()->m_rightTwips;
    EXPECT_EQ(afterUndo, 4u);
    EXPECT_EQ(rightAfterUndo, 2160);
    undo->Redo(nullptr);
    EXPECT_EQ(fixture.anchor->GetGlyphOffset(), 1u);
    undo->Undo(nullptr);
    EXPECT_EQ(fixture.anchor->GetGlyphOffset(), afterUndo);
    EXPECT_EQ(fixture.item()->m_rightTwips, rightAfterUndo);
}

TEST(FloatingItem, WrapEditIsRecordedOnlyOnChangeAndUndoes) {
    FloatingFixture fixture(2);
    OfficeUndoManager* undo = fixture.document->GetUndoManager();
    fixture.item()->SetWrapType(1);
    EXPECT_EQ(undo->GetUndoActionCount(), 0u);
    fixture.item()->SetWrapType(0);
    EXPECT_EQ(undo->GetUndoActionCount(), 1u);
    undo->Undo(nullptr);
    EXPECT_EQ(fixture.item()->GetWrapType(), 1);
    undo->Redo(nullptr);
    EXPECT_EQ(fixture.item()->GetWrapType(), 0);
    fixture.item()->SetZOrder(0);
    EXPECT_EQ(undo->GetUndoActionCount(), 1u);
}

}  // namespace
}  // namespace tsr
