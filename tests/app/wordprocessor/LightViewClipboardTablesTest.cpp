// The light view's clipboard (what a copy writes, which item a paste prefers, plain text split
// into paragraphs, a damaged light item), its tables (a new table selected under its overlay, row
// and column changes as undo steps, the last row or column taking the table with it) and its
// pictures (the size a picture is fitted to, oversized pictures refused, the handles and resizing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIImage.h"
#include "tests/app/wordprocessor/LightViewInteractionSupport.h"

namespace tsr {
namespace {

using lighttest::InteractiveLightView;

Ref<Data> clipboardBytes(std::u16string_view text) {
    const std::string utf8 = utf::encodeUTF8(text);
    return Data::create(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

std::u16string clipboardText(std::u16string_view type) {
    Ref<Data> data = Pasteboard::generalPasteboard()->dataForPasteboardType(type);
    if (!data) return u"<none>";
    return utf::decodeUTF8Lossy(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()));
}

Ref<UIImage> solidImage(uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0x80);
    Ref<Picture> picture = make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels));
    return UIImage::imageWithPicture(picture.get());
}

std::vector<ImageBlock*> imagesOf(Paragraph* paragraph) {
    std::vector<ImageBlock*> out;
    for (const Ref<Object>& object : paragraph->objects()->objects())
        if (auto* image = cast<ImageBlock>(object.get())) out.push_back(image);
    return out;
}

uint32_t pngChunkCrc(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t k = from; k < bytes.size(); ++k) {
        crc ^= bytes[k];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngPut32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
}

void pngChunk(std::vector<uint8_t>& bytes, const char* type, const std::vector<uint8_t>& body) {
    pngPut32(bytes, uint32_t(body.size()));
    const size_t from = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    pngPut32(bytes, pngChunkCrc(bytes, from));
}

// A grey RGBA PNG of one row, its pixels in stored (uncompressed) deflate blocks.
Ref<Data> pngOfOneRow(uint32_t width) {
    std::vector<uint8_t> raw(1 + size_t(width) * 4, 0x80);
    raw[0] = 0;  // no filter
    std::vector<uint8_t> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        zlib.push_back(at + n == raw.size() ? 1 : 0);
        zlib.insert(zlib.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    pngPut32(zlib, (b << 16) | a);
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    pngPut32(header, width);
    pngPut32(header, 1);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    pngChunk(bytes, "IHDR", header);
    pngChunk(bytes, "IDAT", zlib);
    pngChunk(bytes, "IEND", {});
    return Data::create(std::move(bytes));
}

class LightViewClipboard : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    void TearDown() override { Pasteboard::setGeneralPasteboard(nullptr); }
};

TEST_F(LightViewClipboard, CopyReplacesThePasteboardWithTheLightItemThenItsText) {
    InteractiveLightView v({u"abc", u"def"});
    Pasteboard::generalPasteboard()->setData(clipboardBytes(u"old").get(), kUTTypePNG);
    v.select(0, 0, 2);
    v.view->copy(nullptr);
    std::vector<PasteboardItem> items = Pasteboard::generalPasteboard()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, kLightPasteboardType);
    EXPECT_EQ(items[1].type, kUTTypeUTF8PlainText);
    EXPECT_EQ(clipboardText(kUTTypeUTF8PlainText), u"ab");

    // Across two paragraphs the texts are joined by one line feed.
    SelectionRange* range = v.view->selectedRange();
    v.paragraph(0)->updateInsertionPointFromCharIndex(range->ipstart(), 1);
    range->ipend()->setParagraph(v.paragraph(1));
    v.paragraph(1)->updateInsertionPointFromCharIndex(range->ipend(), 2);
    v.view->performCopy();
    // Each paragraph's part ends with its line feed, the last one's too.
    EXPECT_EQ(clipboardText(kUTTypeUTF8PlainText), u"bc\nde\n");
}

TEST_F(LightViewClipboard, PastingTheLightItemReplacesTheSelectionInTwoUndoSteps) {
    InteractiveLightView v({u"bold word", u"tail"});
    v.select(0, 0, 4);
    v.view->copy(nullptr);
    v.select(1, 0, 4);
    v.view->paste(nullptr);
    EXPECT_EQ(v.text(), u"bold word\nbold");
    v.view->paste(nullptr);
    EXPECT_EQ(v.text(), u"bold word\nboldbold");
    EXPECT_TRUE(v.view->IsDirty());
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"bold word\nbold");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"bold word\n");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"bold word\ntail");
}

TEST_F(LightViewClipboard, APasteTakesTheLightItemThenAPictureThenText) {
    {
        InteractiveLightView v({u"xy"});
        v.caretAt(0, 1);
        Ref<UIImage> picture = solidImage(8, 4);
        Pasteboard::generalPasteboard()->setData(clipboardBytes(u"text").get(), kUTTypeUTF8PlainText);
        Pasteboard::generalPasteboard()->addItem(picture->pngData().get(), kUTTypePNG);
        v.view->paste(nullptr);
        EXPECT_EQ(imagesOf(v.paragraph(0)).size(), 1u);
        EXPECT_EQ(v.text(), u"x y");  // the picture is one space of the text
        EXPECT_EQ(v.caretIndex(), 2);
    }
    {
        // UTF-16 text, byte-order mark first, when no other type is there.
        InteractiveLightView v({u""});
        const uint8_t utf16[] = {0xFF, 0xFE, 'h', 0, 'i', 0};
        Pasteboard::generalPasteboard()->setData(Data::create(utf16, sizeof utf16).get(), u"public.utf16-plain-text");
        v.view->paste(nullptr);
        EXPECT_EQ(v.text(), u"hi");
    }
    {
        InteractiveLightView v({u"same"});
        Pasteboard::generalPasteboard()->setData(clipboardBytes(u"x").get(), u"com.example.other");
        v.view->tableWithRows(1, 1);
        ASSERT_TRUE(v.view->tableOverlayShown());
        const std::u16string before = v.text();
        v.view->paste(nullptr);
        EXPECT_EQ(v.text(), before);
        v.host.advance(1.0);
        EXPECT_FALSE(v.view->tableOverlayShown());
    }
}

TEST_F(LightViewClipboard, PlainTextBecomesOneParagraphPerLine) {
    struct Case {
        const char* name;
        std::u16string paragraph, pasted;
        int32_t caret;
        std::u16string expected;
        int32_t caretParagraph, caretIndex;
    };
    const std::vector<Case> cases = {
        {"middle lines take the paragraph's attributes", u"XY", u"one\ntwo\nthree", 1, u"Xone\ntwo\nthreeY", 2, 5},
        {"a CR LF pair leaves an empty paragraph between", u"Z", u"a\r\nb", 0, u"a\n\nbZ", 2, 1},
        {"a no-break space becomes a space", u"", u"a\u00A0b", 0, u"a b", 0, 3},
        {"a vertical tab and a paragraph separator split too", u"", u"a\vb\u2029c", 0, u"a\nb\nc", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractiveLightView v({c.paragraph});
        v.paragraph(0)->setAlignment(2);
        v.caretAt(0, c.caret);
        Ref<String> text = String::create(c.pasted);
        v.view->pasteTextHandlingNewlines(text.get());
        EXPECT_EQ(v.text(), c.expected);
        EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), c.caretParagraph);
        EXPECT_EQ(v.caretIndex(), c.caretIndex);
        if (v.document->objects()->count() == 3) EXPECT_EQ(v.paragraph(1)->alignment(), 2);
    }
}

TEST_F(LightViewClipboard, OnlyTheFirstLineOfPastedTextIsUndone) {
    InteractiveLightView v({u"XY"});
    v.caretAt(0, 1);
    Ref<String> text = String::literal(u"one\ntwo\nthree");
    v.view->pasteTextHandlingNewlines(text.get());
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"X\ntwo\nthreeY");
}

TEST_F(LightViewClipboard, TextStartingWithABreakLeavesTheSelectionInPlace) {
    InteractiveLightView v({u"keep"});
    v.select(0, 0, 2);  // the caret stands at the selection's end
    Ref<String> text = String::literal(u"\nnext");
    v.view->pasteTextHandlingNewlines(text.get());
    EXPECT_EQ(v.text(), u"ke\nnextep");
}

TEST_F(LightViewClipboard, ADamagedLightItemGivesWayToItsPlainText) {
    const uint8_t damaged[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 3};
    InteractiveLightView v({u"ab"});
    v.caretAt(0, 1);
    Pasteboard::generalPasteboard()->setData(Data::create(damaged, sizeof damaged).get(), kLightPasteboardType);
    Pasteboard::generalPasteboard()->addItem(clipboardBytes(u"plain").get(), kUTTypeUTF8PlainText);
    v.view->paste(nullptr);
    EXPECT_EQ(v.text(), u"aplainb");
    // Without any text to fall back on nothing goes in.
    Pasteboard::generalPasteboard()->setData(Data::create(damaged, sizeof damaged).get(), kLightPasteboardType);
    v.view->paste(nullptr);
    EXPECT_EQ(v.text(), u"aplainb");
}

// --- tables ---------------------------------------------------------------------------------------

Table* tableAt(InteractiveLightView& v, int32_t index) { return cast<Table>(v.document->GetObjectAtIndex(index)); }

uint32_t columnsOf(Table* table) { return DocumentView::GetColumnCount(table); }

int32_t rowsOf(Table* table) {
    int32_t rows = 0;
    for (const Ref<Object>& object : table->objects()->objects()) rows += cast<TableRow>(object.get()) ? 1 : 0;
    return rows;
}

TEST(LightViewTables, ANewTableIsShownSelectedAndIsOneUndoStep) {
    InteractiveLightView v({u"before after"});
    v.view->becomeFirstResponder();
    v.caretAt(0, 7);
    Table* table = v.view->tableWithRows(2, 3);
    ASSERT_TRUE(table);
    // Split at the caret: the table stands between the halves.
    ASSERT_EQ(v.document->objects()->count(), 3u);
    EXPECT_EQ(tableAt(v, 1), table);
    EXPECT_EQ(v.document->width() - 50, table->width());
    EXPECT_EQ(columnsOf(table), 3u);
    EXPECT_EQ(rowsOf(table), 2);
    // The cells share the table's width, not the wider document's.
    for (const Ref<Object>& object : table->objects()->objects()) {
        auto* row = cast<TableRow>(object.get());
        int32_t cells = 0;
        for (int32_t k = 0; k < row->cellCount(); ++k) cells += row->cellAtIndex(k)->width();
        EXPECT_LE(cells, table->width());
        EXPECT_GT(cells, table->width() - 3);
    }
    EXPECT_TRUE(v.view->tableOverlayShown());
    EXPECT_EQ(v.view->tableOverlay()->table(), table);
    EXPECT_FALSE(v.view->isFirstResponder());
    EXPECT_EQ(v.view->selectedObject.get(), table);
    EXPECT_FALSE(v.view->m_pTableBeingEdited);
    EXPECT_TRUE(v.view->insertionPointIsInTable());
    EXPECT_EQ(v.view->insertionPoint()->paragraph()->parent(), table->topLeftCell());
    const Rect frame = v.view->tableOverlay()->frame();
    EXPECT_FLOAT_EQ(frame.size.width, float(table->width()) + 50);
    EXPECT_FLOAT_EQ(frame.size.height, table->height() + 25);
    v.view->performUndo();
    for (uint32_t k = 0; k < v.document->objects()->count(); ++k)
        EXPECT_FALSE(cast<Table>(v.document->GetObjectAtIndex(int32_t(k))));
}

TEST(LightViewTables, RowsAndColumnsFromTheOverlayAreUndoSteps) {
    InteractiveLightView v({u""});
    Table* table = v.view->tableWithRows(2, 2);
    ASSERT_TRUE(table);
    LightTableOverlayView* overlay = v.view->tableOverlay();
    ASSERT_TRUE(overlay);
    TableRow* first = cast<TableRow>(table->objects()->objectAtIndex(0));
    cast<TableCell>(first->objects()->objectAtIndex(1))->SetCellBackgroundColor(0x336699FFu);
    const size_t steps = v.undoSteps();
    v.view->columnAddedFromtableSelectorOverlayView(overlay);
    ASSERT_EQ(columnsOf(tableAt(v, 0)), 3u);
    EXPECT_EQ(cast<TableCell>(first->objects()->objectAtIndex(2))->m_colBackground(), 0x336699FFu);
    v.view->rowAddedFromtableSelectorOverlayView(overlay);
    EXPECT_EQ(rowsOf(tableAt(v, 0)), 3);
    EXPECT_EQ(v.undoSteps(), steps + 2);
    v.view->performUndo();
    EXPECT_EQ(rowsOf(tableAt(v, 0)), 2);
    v.view->performUndo();
    EXPECT_EQ(columnsOf(tableAt(v, 0)), 2u);
    v.view->performRedo();
    EXPECT_EQ(columnsOf(tableAt(v, 0)), 3u);
}

TEST(LightViewTables, RemovingTheLastRowOrColumnRemovesTheTable) {
    for (bool byRow : {true, false}) {
        SCOPED_TRACE(byRow ? "row" : "column");
        InteractiveLightView v({u"text"});
        v.caretAt(0, 0);
        Table* table = v.view->tableWithRows(byRow ? 1 : 2, byRow ? 2 : 1);
        ASSERT_TRUE(table);
        const uint32_t objects = v.document->objects()->count();
        LightTableOverlayView* overlay = v.view->tableOverlay();
        if (byRow) v.view->lastRowDeletedFromtableSelectorOverlayView(overlay);
        else v.view->lastColumnDeletedFromtableSelectorOverlayView(overlay);
        EXPECT_EQ(v.document->objects()->count(), objects - 1);
        EXPECT_FALSE(cast<Table>(v.document->GetObjectAtIndex(0)));
        EXPECT_FALSE(v.view->tableOverlayShown());
        EXPECT_FALSE(v.view->selectedObject);
        EXPECT_EQ(v.text(), u"text");
        {
            // Drawing after the change indexes no row or cell that went.
            Ref<graphics::Context> context = graphics::CreateRecordingContext(1024);
            v.view->drawRect(v.view->bounds(), context.get());
        }
        v.view->performUndo();
        ASSERT_TRUE(cast<Table>(v.document->GetObjectAtIndex(0)));
    }
}

TEST(LightViewTables, ATapIntoATableSelectsItAndASecondOneInsideItsEditingMovesTheCaret) {
    InteractiveLightView v({u"text"});
    v.caretAt(0, 0);
    Table* table = v.view->tableWithRows(2, 2);
    v.view->hideSelectionOverlayForTable(false);
    v.view->selectedObject = nullptr;
    EXPECT_TRUE(v.view->handleObjectSelected());  // the caret is in the table: selected whole
    EXPECT_TRUE(v.view->tableOverlayShown());
    v.view->editTable(table, false);
    EXPECT_FALSE(v.view->tableOverlayShown());
    EXPECT_EQ(v.view->m_pTableBeingEdited.get(), table);
    EXPECT_FALSE(v.view->handleObjectSelected());  // inside the table being edited
    EXPECT_FALSE(v.view->tableOverlayShown());
    v.caretAt(1, 0);
    EXPECT_FALSE(v.view->handleObjectSelected());
    EXPECT_FALSE(v.view->selectedObject);
    EXPECT_FALSE(v.view->m_pTableBeingEdited);
    // Hiding when none is shown does nothing.
    v.view->hideSelectionOverlayForTable(true);
    EXPECT_FALSE(v.view->tableOverlayShown());
}

// --- pictures -------------------------------------------------------------------------------------

TEST(LightViewPictures, APictureIsFittedToHalfTheTextWidthAtAnyZoom) {
    struct Case {
        uint32_t width;
        uint16_t ratio;
    };
    // A text width of 400 between the margins: half of it is 200.
    for (const Case& c : {Case{300, 444}, Case{150, 666}, Case{200, 666}}) {
        SCOPED_TRACE(c.width);
        InteractiveLightView v({u"ab"});
        v.document->setWidth(420);
        v.document->setLeftMargin(10);
        v.document->setRightMargin(10);
        v.view->setScaleFactor(1.5f);
        ASSERT_EQ(v.view->GetAvailableWidthForImageInsert(), 200);
        v.caretAt(0, 1);
        const size_t steps = v.undoSteps();
        v.view->insertImage(solidImage(c.width, 10).get());
        std::vector<ImageBlock*> images = imagesOf(v.paragraph(0));
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->imageAttributes()->m_usXRatio, c.ratio);
        EXPECT_EQ(images[0]->imageAttributes()->m_usYRatio, c.ratio);
        EXPECT_EQ(v.caretIndex(), 2);
        EXPECT_EQ(v.undoSteps(), steps + 1);
        v.view->performUndo();
        EXPECT_TRUE(imagesOf(v.paragraph(0)).empty());
    }
}

TEST(LightViewPictures, APastedPictureWiderThan16384PixelsIsNotInserted) {
    for (uint32_t width : {16384u, 16385u}) {
        SCOPED_TRACE(width);
        InteractiveLightView v({u"ab"});
        Pasteboard::setGeneralPasteboard(nullptr);
        Pasteboard::generalPasteboard()->setData(pngOfOneRow(width).get(), kUTTypePNG);
        v.view->paste(nullptr);
        EXPECT_EQ(imagesOf(v.paragraph(0)).size(), width <= 16384 ? 1u : 0u);
        Pasteboard::setGeneralPasteboard(nullptr);
    }
}

TEST(LightViewPictures, HandlesAreFoundInTheirOrderAndOnlyTheRightAndBottomOnesResize) {
    InteractiveLightView v({u"a"});
    v.caretAt(0, 1);
    v.view->insertImage(solidImage(100, 50).get());
    ImageBlock* image = imagesOf(v.paragraph(0)).at(0);
    v.view->selectedImageBlock = image;
    Rect r;
    ASSERT_TRUE(v.view->selectedImageRect(r));
    const float left = r.origin.x, top = r.origin.y, right = left + r.size.width, bottom = top + r.size.height;
    EXPECT_EQ(v.view->imageResizeHandleFromPoint({right + 5, bottom + 5}), 8);
    EXPECT_EQ(v.view->imageResizeHandleFromPoint({left - 5, top}), 1);
    EXPECT_EQ(v.view->imageResizeHandleFromPoint({right, (top + bottom) / 2}), 5);
    EXPECT_EQ(v.view->imageResizeHandleFromPoint({(left + right) / 2, top - 500}), 0);

    const uint16_t y = image->imageAttributes()->m_usYRatio;
    const size_t steps = v.undoSteps();
    // Handle 5 dragged left of the picture's left edge: width 0, height kept.
    v.view->imageResizeHandle = 5;
    v.view->resizeSelectedImageFromPoint({left - 30, bottom});
    EXPECT_EQ(image->imageAttributes()->m_usXRatio, 0);
    EXPECT_EQ(image->imageAttributes()->m_usYRatio, y);
    // Handle 8 keeps the proportions.
    v.view->imageResizeHandle = 8;
    v.view->resizeSelectedImageFromPoint({left + 60, top});
    EXPECT_NEAR(image->GetDisplayWidth() / image->GetDisplayHeight(), 2.0, 0.05);
    // Handle 1 does nothing; resizing is not undoable.
    const uint16_t x = image->imageAttributes()->m_usXRatio;
    v.view->imageResizeHandle = 1;
    v.view->resizeSelectedImageFromPoint({0, 0});
    EXPECT_EQ(image->imageAttributes()->m_usXRatio, x);
    EXPECT_EQ(v.undoSteps(), steps);
}

TEST(LightViewPictures, AnglesAndDistancesBetweenPoints) {
    constexpr double pi = 3.14159265358979323846;
    struct Case {
        Point a, b;
        double angle;
    };
    for (const Case& c :
         {Case{{0, 10}, {0, 0}, 0}, Case{{0, 0}, {0, 10}, pi}, Case{{0, 0}, {10, 0}, pi / 2},
          Case{{0, 0}, {-10, 0}, 3 * pi / 2}, Case{{0, 0}, {10, -10}, pi / 4}, Case{{0, 0}, {10, 10}, 3 * pi / 4},
          Case{{0, 0}, {-10, 10}, 5 * pi / 4}, Case{{0, 0}, {-10, -10}, 7 * pi / 4}})
        EXPECT_NEAR(AngleBetweenPoints(c.a, c.b), c.angle, 1e-5) << c.b.x << "," << c.b.y;
    EXPECT_FLOAT_EQ(DistanceBetweenPoints({1, 1}, {4, 5}), 5.0f);
}

}  // namespace
}  // namespace tsr
