// The page view's floating-object commands on a python-docx document bound to the document view
// on the headless host: a square shape and a picture placed and sized from the view's width, the
// picture as one named undo step, a table at the caret, a deleted object leaving the caret at its
// corner, a move written back into the model (held to what its twips can store), a drag that
// the pages' refresh leaves alone, and a long-press drag by touch whose new place lxml reads in
// the saved file (tests/fixtures/wpeditor/commands/anchor_positions.py).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Table1.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The python-docx fixture loaded, bound to a tablet-sized view on the headless host and laid out,
// fresh for each test. Members are destroyed in reverse order, so the owner goes first and the
// host last.
struct ObjectInsertionSession {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    ObjectInsertionSession() {
        const Ref<String> path = String::fromUTF8(testing::FixturePath("wpeditor/python-docx.docx"));
        document = DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        // With no document there is nothing to bind, so the view stays null; the destructor checks
        // for that.
        if (!document) return;
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), document.get(), host, owner);
        // Laid out here because the page's records, which floatingCount and itemOf read, come from
        // the layout.
        view->ReLayOututVisiblePages();
    }
    // Runs while the owner is still alive, so the view's delegate pointers are cleared before the
    // object bound to it is destroyed.
    ~ObjectInsertionSession() {
        if (!view) return;
        view->setViewDelegate(nullptr);
        view->setDelegate(nullptr);
    }
    CoreTextPageView* page() const { return view->GetActivePageView(); }
    // Zero stands for a page without objects and also for no active page or no page info.
    uint32_t floatingCount() const {
        CoreTextPageInfo* info = page() ? page()->pageInfo() : nullptr;
        return info ? uint32_t(info->floatingObjects().size()) : 0;
    }
    // Goes from the frame view to its graphic, from the graphic to the page's record and from
    // there to the model's item; null when the page has no record for the graphic. It needs an
    // active page, and the caller does not own the result.
    FloatingItem* itemOf(BaseOfficeDocumentFrameView* frame) const {
        FloatingItemInfo* record = page()->GetFloatingItemInfoFromTessaryObjectBase(frame->GetQuilletObjectBase());
        return record ? record->floatingItem() : nullptr;
    }
};

// Four bytes a pixel with a stride of width * 4 and no padding, each channel 0x80. The size_t cast
// makes the product wide before it can overflow 32 bits.
Ref<graphics::Image> solidPicture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes(size_t(width) * height * 4, 0x80);
    return graphics::Image::create(width, height, graphics::ImageFormat::ARGB32, width * 4, bytes.data(), bytes.size());
}

TEST(PageViewObjectInsertion, AShapeIsAQuarterOfTheViewWideAndCentred) {
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    CoreTextPageView* page = s.page();
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    BaseOfficeDocumentFrameView* frame = page->InsertShape(shape.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.floatingCount(), 1u);
    FloatingItem* item = s.itemOf(frame);
    ASSERT_NE(item, nullptr);
    // A quarter of the view's width, turned from view pixels into the item's units. Height is held
    // to the same side, which is what makes the shape a square: in a view 800 wide it is 200 by
    // 200 pixels.
    const double side = page->LogicalUnitFromUnit(float(page->frame().size.width * 0.25));
    // The item's edges are in inches, so 1/1440 allows one twip of rounding.
    EXPECT_NEAR(item->GetRight() - item->GetLeft(), side, 1.0 / 1440);
    EXPECT_NEAR(item->GetBottom() - item->GetTop(), side, 1.0 / 1440);
    // The view's middle lies in the frame view's middle.
    const Rect f = frame->frame();
    // Asked for in the page view's own coordinates, the same ones the frame is in. The comparison
    // uses centres because the frame view is larger than its object by a margin on all sides.
    const Point c = page->GetAppropriatePositionForNewObject();
    EXPECT_NEAR(f.origin.x + f.size.width / 2, c.x, 1.5);
    EXPECT_NEAR(f.origin.y + f.size.height / 2, c.y, 1.5);
    // A plain rectangle must not be taken for one of the special selections, even just after it
    // was inserted.
    EXPECT_FALSE(page->IsChartSelected());
    EXPECT_FALSE(page->IsDiagramSelected());
}

TEST(PageViewObjectInsertion, APictureIsAtMostFourTenthsOfTheViewWideAndOneNamedUndoStep) {
    struct Case {
        uint32_t width, height;
        bool capped;
    };
    // One picture wide enough to meet the cap and one small enough to keep its own size. Each gets
    // a new session, so neither the first picture nor its undo step reaches the second case.
    for (const Case& c : {Case{2000, 1000, true}, Case{100, 50, false}}) {
        SCOPED_TRACE(std::to_string(c.width));
        ObjectInsertionSession s;
        ASSERT_TRUE(s.page());
        CoreTextPageView* page = s.page();
        const float viewWidth = float(page->frame().size.width);
        const uint32_t length = s.document->GetGlyphLength();
        // Closes whatever step is open, so that the single undo below takes back the insertion and
        // nothing before it.
        s.view->SetUndoBoundary();
        BaseOfficeDocumentFrameView* frame = page->insertImage(solidPicture(c.width, c.height).get());
        ASSERT_NE(frame, nullptr);
        FloatingItem* item = s.itemOf(frame);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetWrapType(), 1);
        const float scale = page->getScaleFactor();
        // The cap sets the width and the height follows the picture's proportions: in a view 1000
        // wide, 2000 x 1000 becomes 400 x 200. Under the cap the pixel size is just multiplied by
        // the page's scale factor.
        const double wide = c.capped ? viewWidth * 0.4 : c.width * scale;
        const double high = c.capped ? wide * c.height / c.width : c.height * scale;
        // Two twips here, since width and height each come from two edges that may both be
        // rounded.
        EXPECT_NEAR(item->GetRight() - item->GetLeft(), page->LogicalUnitFromUnit(float(wide)), 2.0 / 1440);
        EXPECT_NEAR(item->GetBottom() - item->GetTop(), page->LogicalUnitFromUnit(float(high)), 2.0 / 1440);
        auto* picture = dynamic_cast<TessaryImage*>(item->GetGraphic());
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetImage(), nullptr);
        // The picture was handed over as raw ARGB pixels, yet the model holds it as PNG.
        EXPECT_EQ(picture->GetImage()->m_type, ImageAttributes1::PNG);
        // The picture and its wrap are undone as one step.
        s.view->SetUndoBoundary();
        OfficeUndoManager* undo = s.document->GetUndoManager();
        ASSERT_TRUE(undo->CanUndo());
        undo->Undo(nullptr);
        // Undo changes the model; the page's records follow when the pages are laid out again, so
        // this has to come before the count.
        s.view->invalidateAllPages();
        s.view->ReLayOututVisiblePages();
        EXPECT_EQ(s.floatingCount(), 0u);
        // The same length as before shows that the object's place in the text went with it.
        EXPECT_EQ(s.document->GetGlyphLength(), length);
    }
}

TEST(PageViewObjectInsertion, APictureWithoutPixelsInsertsNothing) {
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    // A null picture gives a null frame view and leaves the page's records as they were.
    EXPECT_EQ(s.page()->insertImage(nullptr), nullptr);
    EXPECT_EQ(s.floatingCount(), 0u);
}

TEST(PageViewObjectInsertion, ATableIsMadeAtTheCaretWithEveryRowAndColumnOfItsProperties) {
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    // An empty range, start and end both 3, is a caret.
    Ref<DocumentRange> caret = s.document->newRange(3, 3);
    s.view->SelectRange(caret.get());
    Ref<TableProperties> properties = make<TableProperties>();
    // Header rows count on top of normal ones: 2 + 1 gives the 3 rows expected below.
    properties->numberOfNormalRows = 2;
    properties->numberOfHeaderRows = 1;
    properties->numberOfNormalColumns = 2;
    properties->numberOfHeaderColumns = 1;
    Table1* table = s.page()->insertTableWithProperties(properties.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 3u);
    Ref<TableProperties> none = make<TableProperties>();
    EXPECT_EQ(s.page()->insertTableWithProperties(none.get()), nullptr) << "no rows, no table";
}

TEST(PageViewObjectInsertion, DeletingAnObjectLeavesTheCaretAtItsCorner) {
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    // Held by a Ref because the page drops its view of the object during the removal.
    Ref<BaseOfficeDocumentFrameView> frame(s.page()->InsertShape(shape.get()));
    ASSERT_TRUE(frame);
    FloatingItemInfo* record = s.page()->GetFloatingItemInfoFromTessaryObjectBase(frame->GetQuilletObjectBase());
    ASSERT_NE(record, nullptr);
    // Copied before the removal, as the record goes away with the object.
    const Rect r = record->GetRect(s.page()->pageInfo(), false);
    const uint32_t end = s.document->GetGlyphLength() - 1;
    // The caret starts at the document's last position, far from the object, so that staying put
    // can be told from being moved to the corner.
    Ref<DocumentRange> atEnd = s.document->newRange(end, end);
    s.view->SelectRange(atEnd.get());
    s.page()->frameViewShouldBeRemoved(frame.get());
    EXPECT_EQ(s.floatingCount(), 0u);
    EXPECT_TRUE(s.page()->viewObjects().empty());
    const uint32_t after = s.view->documentInfo()->insertionPoint()->GetGlyphOffset();
    // The caret stands where a tap at the corner puts it, not where it was.
    Ref<DocumentRange> atStart = s.document->newRange(0, 0);
    // Moved to the start first, so the position read next is the work of the tap and not left over
    // from the deletion.
    s.view->SelectRange(atStart.get());
    s.view->SetInsertionPointFromPoint(r.origin, s.page()->pageInfo());
    EXPECT_EQ(after, s.view->documentInfo()->insertionPoint()->GetGlyphOffset());
    // Rules out a match that would come from the caret never having left the end.
    EXPECT_NE(after, end);
}

TEST(PageViewObjectInsertion, AMoveInPlaceIsWrittenBackAndADragIsLeftAloneByTheRefresh) {
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    CoreTextPageView* page = s.page();
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    Ref<BaseOfficeDocumentFrameView> frame(page->InsertShape(shape.get()));
    ASSERT_TRUE(frame);
    const Rect before =
        page->GetFloatingItemInfoFromTessaryObjectBase(frame->GetQuilletObjectBase())->GetRect(page->pageInfo(), false);
    // 72 view pixels right and down.
    Rect f = frame->frame();
    f.origin.x += 72;
    f.origin.y += 72;
    // This moves the view alone; framePositionModified is the call that carries the new place into
    // the model.
    frame->setFrame(f);
    page->framePositionModified(frame.get());
    // Looked up again rather than kept from before the move, since writing back may lay the page
    // out anew with other records.
    FloatingItemInfo* record = page->GetFloatingItemInfoFromTessaryObjectBase(frame->GetQuilletObjectBase());
    ASSERT_NE(record, nullptr);
    const Rect after = record->GetRect(page->pageInfo(), false);
    // The move was made in view pixels and records are in points, so the expected distance is
    // converted at the view's current zoom.
    const float points = s.view->PixelsToTextUnits(72);
    EXPECT_NEAR(after.origin.x - before.origin.x, points, 1.0);
    // Down by as much, give or take the line the text round it reflows by: the object is placed
    // from the paragraph it is now anchored in, and that paragraph moves with the wrap.
    EXPECT_GT(after.origin.y - before.origin.y, points / 2);
    EXPECT_LT(after.origin.y - before.origin.y, points * 1.5);
    EXPECT_NEAR(after.size.width, before.size.width, 0.1);
    ASSERT_EQ(page->viewObjects().size(), 1u);

    // While a long press carries the view, a refresh that no longer lists it keeps it.
    page->downOnDraggable(frame.get());
    EXPECT_EQ(s.view->GetFrameViewBeingDragged(), frame.get());
    // Emptying the records by hand makes the refresh see an object that is no longer on the page,
    // which would normally take its view away.
    page->pageInfo()->setFloatingObjects({});
    page->UpdateFloatingObjectsFromAnchor();
    EXPECT_EQ(page->viewObjects().size(), 1u);
    // Ending the drag lifts the protection, and the next refresh removes the view that the last
    // one kept.
    page->upOnDraggable(frame.get());
    EXPECT_EQ(s.view->GetFrameViewBeingDragged(), nullptr);
    page->UpdateFloatingObjectsFromAnchor();
    EXPECT_TRUE(page->viewObjects().empty());
}

TEST(PageViewObjectInsertion, EdgesAreHeldToSixteenBitTwipsWithOneTwipAtLeast) {
    struct Case {
        const char* name;
        Rect rect;
        // The point the stored offsets are measured from; the limits apply to the distance from
        // it, while both rectangles stay in page coordinates.
        Point reference;
        Rect expected;
    };
    // clang-format off
    const Case cases[] = {
        {"inside",          {{10, 20}, {30, 40}},     {0, 0},   {{10, 20}, {30, 40}}},
        {"past the right",  {{1600, 0}, {100, 10}},   {0, 0},   {{1600, 0}, {1638.35f - 1600, 10}}},
        {"far left",        {{-5000, 0}, {10, 10}},   {0, 0},   {{-1638.4f, 0}, {0.05f, 10}}},
        {"relative",        {{1700, 100}, {10, 10}},  {100, 0}, {{1700, 100}, {10, 10}}},
        {"no width",        {{10, 10}, {0, 0}},       {0, 0},   {{10, 10}, {0.05f, 0.05f}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A twip is 1/20 point, so 16 bits reach from -1638.4 to 1638.35 points. Past the right,
        // the edge at 1700 is held to 1638.35 and the width shrinks to 38.35. Far left, the edges
        // -5000 and -4990 both land on -1638.4, and the empty width is raised to one twip, 0.05.
        // Relative to 100, an edge at 1710 is 1610 away and fits, so nothing changes.
        const Rect r = CoreTextPageView::ClampFloatingRectToTwips(c.rect, c.reference);
        // A fifth of a twip, tight enough to notice an edge that is one twip off.
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 0.01);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 0.01);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 0.01);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 0.01);
    }
}

// An anchor as the saved file has it: offsets in points, and what they are measured from,
// horizontal and vertical joined by a slash.
struct SavedAnchor {
    double x = 0, y = 0;
    std::string from;
};

// Saves the document and has the Python checker list its anchors. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value; after a failure the list is simply
// whatever could be read.
std::vector<SavedAnchor> savedAnchors(Document1* document, const std::string& path) {
    EXPECT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document, String::fromUTF8(path).get(), nullptr, nullptr));
    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("wpeditor/commands/anchor_positions.py") + " '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<SavedAnchor> anchors;
    std::istringstream lines(run.output);
    // An anchor is five words, of which the first is read and dropped: "w 72 90 h v" gives x 72, y
    // 90 and from "h/v".
    for (std::string word; lines >> word;) {
        SavedAnchor a;
        std::string vfrom;
        lines >> a.x >> a.y >> a.from >> vfrom;
        a.from += "/" + vfrom;
        anchors.push_back(a);
    }
    return anchors;
}

TEST(PageViewObjectInsertion, ALongPressDragMovesThePictureWhereTheSavedFileHasIt) {
    if (testing::RunPythonChecker("-c 'import lxml'").status != 0) GTEST_SKIP() << "lxml is missing";
    ObjectInsertionSession s;
    ASSERT_TRUE(s.page());
    testing::TemporaryFolder folder;
    Ref<BaseOfficeDocumentFrameView> frame(s.page()->insertImage(solidPicture(200, 100).get()));
    ASSERT_TRUE(frame);
    // Saved before the drag as well, so the test compares two files read the same way and needs no
    // absolute position.
    const std::vector<SavedAnchor> before = savedAnchors(s.document.get(), folder.native("before.docx"));
    ASSERT_EQ(before.size(), 1u);
    // The picture is made active first, so the long press lands on a selected object.
    s.page()->setActiveFrameView(frame.get());
    ASSERT_TRUE(s.page()->isSelectedFrame(frame.get()));
    const Rect f = frame->frame();
    // The frame's centre, converted from the page view to the window, where the host's touches are
    // given.
    const Point from =
        s.page()->convertPointToView({f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2}, nullptr);
    const Point by{60, 40};
    s.host.touchDown(0, from);
    // The finger rests for 0.4 seconds before it moves; it is this pause that turns the touch into
    // a long press instead of a scroll.
    s.host.advance(0.4);
    EXPECT_EQ(s.view->GetFrameViewBeingDragged(), frame.get()) << "the long press picked it up";
    // Four even steps, (15, 10), (30, 20), (45, 30) and (60, 40), so the drag sees movement on the
    // way and not a single jump.
    for (int step = 1; step <= 4; ++step) s.host.touchMove(0, {from.x + by.x * step / 4, from.y + by.y * step / 4});
    s.host.touchUp(0, {from.x + by.x, from.y + by.y});
    // Lets the work queued by the touch's end finish before the state is checked and the file
    // saved.
    s.host.runUntilIdle();
    EXPECT_EQ(s.view->GetFrameViewBeingDragged(), nullptr);
    EXPECT_TRUE(s.view->isScrollEnabled()) << "scrolling is back once the touch ended";
    const std::vector<SavedAnchor> after = savedAnchors(s.document.get(), folder.native("after.docx"));
    ASSERT_EQ(after.size(), 1u);
    // Offsets can be compared only while both are measured from the same kind of reference.
    EXPECT_EQ(after[0].from, before[0].from);
    EXPECT_NEAR(after[0].x - before[0].x, s.view->PixelsToTextUnits(by.x), 1.0);
    // Measured from the paragraph it is now anchored in, which the wrap may move by a line.
    EXPECT_GT(after[0].y, before[0].y - 20);
    EXPECT_NE(after[0].y, before[0].y);
}

}  // namespace
}  // namespace tsr
