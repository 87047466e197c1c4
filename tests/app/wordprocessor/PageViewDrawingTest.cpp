// The page view's drawing, checked on the recording context: the order of its painters and what
// printing leaves out, the unit conversions at zooms and resolutions, list labels, paragraph
// borders and table gridlines at a zoom, inline pictures in the place the layout reserved and
// note reference numbers at their references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTLine.h"
#include "platform/text/FontFace.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using testing::layout::LayoutDocument;

// Builds small documents in memory or reads list fixtures, lays them out, paints a page into a
// recording context and checks the recorded operations instead of pixels. A drawing test edits its
// document, clears the content's cache, hands the document to a DrawnPage, which lays it out and
// ties it to a scroll view, and sets printing, marks or wrapping before it takes a page view. The
// layout counts y downwards in points, while a recording counts it upwards from the foot of a
// context mostly 1000 units high, so expected positions read as 1000 minus the scaled y. A few
// tests check unit conversions and label texts alone, without painting.
const graphics::Color kPageMarkColor = graphics::Color::rgb(double(0.438f), double(0.707f), double(0.86f));

// Alpha counts as well as the three colours, so a translucent painting in the same hue is not a
// match. The tolerance of 1e-6 absorbs rounding between float and double components.
bool samePageColor(const graphics::Color& a, const graphics::Color& b) {
    return std::abs(a.red - b.red) < 1e-6 && std::abs(a.green - b.green) < 1e-6 && std::abs(a.blue - b.blue) < 1e-6 &&
           std::abs(a.alpha - b.alpha) < 1e-6;
}

// A page view that notes each painter as it runs.
class WatchedPageView : public CoreTextPageView {
public:
    using CoreTextPageView::CoreTextPageView;
    // Painter names in the order of the calls. The list is not cleared between drawings, so a test
    // that wants one drawing's calls needs a new view.
    std::vector<std::string> calls;
    // The name goes in before the base painter runs, so a painter called from inside another would
    // be listed after it. An entry says that the painter was called, not that it drew something.
    void drawPageHeader(graphics::Context* c) override {
        calls.push_back("header"), CoreTextPageView::drawPageHeader(c);
    }
    void drawPageContents(graphics::Context* c) override {
        calls.push_back("contents"), CoreTextPageView::drawPageContents(c);
    }
    void drawInlineItems(graphics::Context* c) override {
        calls.push_back("inline"), CoreTextPageView::drawInlineItems(c);
    }
    void drawPageBreaks(graphics::Context* c) override {
        calls.push_back("pageBreaks"), CoreTextPageView::drawPageBreaks(c);
    }
    // Listed for the marked document although that has no column break: the formatting marks'
    // setting decides whether this painter is called, not the page's content.
    void drawColumnBreaks(graphics::Context* c) override {
        calls.push_back("columnBreaks"), CoreTextPageView::drawColumnBreaks(c);
    }
    // Unlike the endnote painter, this one is called only for a page that lists footnotes, so its
    // absence from the calls is a result in itself.
    void drawFootnotes(graphics::Context* c) override {
        calls.push_back("footnotes"), CoreTextPageView::drawFootnotes(c);
    }
    void drawEndnotes(graphics::Context* c) override { calls.push_back("endnotes"), CoreTextPageView::drawEndnotes(c); }
    void drawSelectionForContent(graphics::Context* c) override {
        calls.push_back("selection"), CoreTextPageView::drawSelectionForContent(c);
    }
    void drawSpellErrors(graphics::Context* c) override {
        calls.push_back("spelling"), CoreTextPageView::drawSpellErrors(c);
    }
    void drawSelectedTrackChange(graphics::Context* c) override {
        calls.push_back("selectedChange"), CoreTextPageView::drawSelectedTrackChange(c);
    }
    void DrawSelectionForMarkedText(graphics::Context* c) override {
        calls.push_back("markedText"), CoreTextPageView::DrawSelectionForMarkedText(c);
    }
    void drawTrackChangesMarkup(graphics::Context* c) override {
        calls.push_back("changes"), CoreTextPageView::drawTrackChangesMarkup(c);
    }
    void drawPageFooter(graphics::Context* c) override {
        calls.push_back("footer"), CoreTextPageView::drawPageFooter(c);
    }
};

// A document laid out and bound to a scroll view, and the page view of one of its pages.
struct DrawnPage {
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{{0, 0}, {800, 1000}});
    // Kept here as well as in the scroll view, so the laid-out pages outlive a test that unbinds
    // the scroll view, and so a test can change wrapping after the layout.
    Ref<DocumentInfo> info;
    // A plain pointer that keeps nothing alive by itself: use it while this DrawnPage exists. It
    // holds the last page set up by the constructor and may be null.
    CoreTextPageInfo* page = nullptr;

    // The same resolution goes to the layout and to the scroll view, since rectangles from the one
    // are compared with drawing scaled by the other. At the default of 72 a point is one pixel, so
    // layout positions can be compared without a factor; at 144 they need a factor of 2.
    explicit DrawnPage(Document1* document, int pageIndex = 0, float pixelsPerInch = 72) {
        info = DocumentLayoutHelper::documentInfoFromDocument(document, pixelsPerInch);
        scrollView->setDocumentInfo(info);
        scrollView->setPixelsPerLogicalUnit(pixelsPerInch);
        // Pages are set up in order from the first, so asking for index 1 sets up page 0 and then
        // page 1, and the member ends on the requested one.
        for (int i = 0; i <= pageIndex; ++i) page = DocumentLayoutHelper::EnsurePageSetup(i, info.get());
    }
    // Makes a new view at each call. Settings on the info or the scroll view belong before this
    // call, because a new view takes its shadow from the wrapping in force when it is made. The
    // type parameter lets a test put in WatchedPageView.
    template <class View = CoreTextPageView>
    Ref<View> view() {
        Ref<View> made = make<View>(scrollView.get());
        made->setPageInfo(page);
        return made;
    }
    // Paints through the layer's entry point, so the view itself decides which painters run. The
    // operations are returned as a copy, because the recording context goes away at the end of the
    // call.
    std::vector<RecordedOperation> draw(CoreTextPageView* view) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
        view->drawLayer(view->layer(), context.get());
        return graphics::RecordingOf(context.get())->operations;
    }
    // The page drawn by a page view of its own.
    std::vector<RecordedOperation> draw() { return draw(view().get()); }
    // Takes the first frame of the first column without checking that either exists, so the page
    // must have body text. The result is tested for null by callers because the first frame need
    // not be a paragraph's.
    ParagraphFrame* firstParagraphFrame() const {
        return cast<ParagraphFrame>(page->columnInfos()[0]->GetColumnFrames()[0].get());
    }
};

// Counts painting operations alone: state changes such as saves also sit in the recording and must
// not pass for marks.
size_t countMarkerOperations(const std::vector<RecordedOperation>& operations) {
    return size_t(std::count_if(operations.begin(), operations.end(), [](const RecordedOperation& op) {
        return (op.kind == RecordedOperation::Kind::Stroke || op.kind == RecordedOperation::Kind::Fill ||
                op.kind == RecordedOperation::Kind::Glyphs) &&
               samePageColor(op.color, kPageMarkColor);
    }));
}

// Two paragraphs split by a page break, the first with a footnote.
struct MarkedDocument {
    LayoutDocument d;
    // The note goes in before the page break, so the first page lists the footnote and the second
    // lists none. The painter tests depend on both halves of this, the first drawing page 0 and
    // the next one page 1.
    MarkedDocument() {
        Section1* section = d.addSection();
        Paragraph1* first = d.addParagraph(section, u"A paragraph with a note");
        d.addNote(first, false, u"The note's text.");
        first->NewPageBreak(0xFFFFFFFFu);
        d.addParagraph(section, u"After the break.");
        // Done after the last edit and before any layout, as in the other tests here that build a
        // LayoutDocument. Keep this order when adding content.
        d.content()->ClearCache();
    }
};

// With marks on, 13 painters run. Turning the marks off drops the two break painters and leaves
// 11. Printing leaves 6, dropping the selection, spelling and change painters too, and it
// overrides the marks' setting. The document and view are made anew for each case, so no setting
// or logged call carries over.
TEST(PageViewDrawing, PaintersRunInTheirOrderAndPrintingLeavesOutScreenMarks) {
    struct Case {
        const char* name;
        // The cases fill these three flags by position, in the order printing, marks, bound, so a
        // swap would compile and test something else.
        bool printing, marks, bound;
        std::vector<std::string> expected;
    } cases[] = {
        {"on screen with formatting marks",
         false,
         true,
         true,
         {"header", "contents", "inline", "pageBreaks", "columnBreaks", "footnotes", "endnotes", "selection",
          "spelling", "selectedChange", "markedText", "changes", "footer"}},
        {"on screen without formatting marks",
         false,
         false,
         true,
         {"header", "contents", "inline", "footnotes", "endnotes", "selection", "spelling", "selectedChange",
          "markedText", "changes", "footer"}},
        {"printing, the marks' setting on",
         true,
         true,
         true,
         {"header", "contents", "inline", "footnotes", "endnotes", "footer"}},
        {"no document bound", false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedDocument doc;
        DrawnPage drawn(doc.d.document.get());
        ASSERT_TRUE(drawn.page);
        // Without a footnote on this page its painter would not be called and the expected lists
        // would fail for a reason that has nothing to do with order.
        ASSERT_FALSE(drawn.page->GetFootnotes().empty()) << "the first page lists its footnote";
        // Unbound after the layout, not before: the view still gets a valid page, and it is the
        // missing document alone that must stop the drawing.
        if (!c.bound) drawn.scrollView->setDocumentInfo(nullptr);
        drawn.scrollView->SetPrinting(c.printing);
        drawn.scrollView->SetDrawParagraphMarkers(c.marks);
        Ref<WatchedPageView> view = drawn.view<WatchedPageView>();
        const std::vector<RecordedOperation> operations = drawn.draw(view.get());
        // The whole list is compared, so a painter that moves, runs twice or is newly added fails
        // here, and the case lists must be changed with it.
        EXPECT_EQ(view->calls, c.expected);
        // The unbound case has its own check because the colour test below would expect marks from
        // it: its marks are on and it is not printing, yet nothing may be recorded.
        if (!c.bound) EXPECT_TRUE(operations.empty()) << "nothing is drawn without a document";
        // The pilcrows and the page-break mark are the only things drawn in the marker colour.
        if (c.bound) EXPECT_EQ(countMarkerOperations(operations) > 0, c.marks && !c.printing);
    }
}

// Draws the second page of the marked document, whose footnote belongs to the first. The page view
// checks the list before it calls the footnote painter, while it calls the endnote painter
// regardless.
TEST(PageViewDrawing, FootnotesArePaintedOnlyOnPagesThatListThem) {
    MarkedDocument doc;
    DrawnPage drawn(doc.d.document.get(), 1);
    ASSERT_TRUE(drawn.page);
    // Makes sure that the page is one without footnotes, as otherwise the count of 0 below would
    // be testing the wrong thing.
    ASSERT_TRUE(drawn.page->GetFootnotes().empty());
    Ref<WatchedPageView> view = drawn.view<WatchedPageView>();
    drawn.draw(view.get());
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "footnotes"), 0);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "endnotes"), 1) << "endnotes decide for themselves";
}

TEST(PageViewDrawing, ThePageShadowFollowsWrappingToTheScreen) {
    MarkedDocument doc;
    for (bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped" : "pages");
        DrawnPage drawn(doc.d.document.get());
        // Wrapping is set before the view is made, since the check concerns the shadow that a new
        // view starts with.
        drawn.info->setWrapToScreenWidth(wrapped);
        Ref<CoreTextPageView> view = drawn.view();
        // The layer is fetched once and read again after the shadow is switched off, so the change
        // has to be made on this same layer.
        const CALayer* layer = view->layer();
        EXPECT_EQ(layer->shadowOpacity, wrapped ? 0.0 : 0.7) << "a new view casts no shadow when wrapped";
        if (!wrapped) EXPECT_EQ(layer->shadowRadius, 8.0);
        // Opacity alone does not tell whether a shadow shows. A new wrapped view has opacity 0,
        // while a view switched off has opacity 1 with a clear colour and radius 0. This holds in
        // both modes, so it runs for both.
        view->SetPageShadow(false);
        EXPECT_EQ(layer->shadowRadius, 0.0);
        EXPECT_EQ(layer->shadowOpacity, 1.0);
        EXPECT_EQ(layer->shadowColor.alpha, 0.0) << "off: a clear colour at full opacity";
    }
}

// Pixels per point are the resolution times the zoom over 72: 96 per inch at half zoom give 96 *
// 0.5 / 72, or about 0.667. No document is bound, so the conversions must work from the scroll
// view's settings alone.
TEST(PageViewDrawing, UnitsFollowTheZoomAndResolution) {
    struct Case {
        float pixelsPerInch, scale;
        float expectedPerPoint;
    } cases[] = {{72, 1, 1}, {96, 1, 96.0f / 72}, {144, 1, 2}, {72, 2.5f, 2.5f}, {96, 0.5f, 96.0f / 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsPerInch) + " per inch at " + std::to_string(c.scale));
        Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
        scrollView->setPixelsPerLogicalUnit(c.pixelsPerInch);
        scrollView->setScaleFactor(c.scale);
        Ref<CoreTextPageView> view = make<CoreTextPageView>(scrollView.get());
        EXPECT_FLOAT_EQ(view->pixelsPerTextUnit(), c.expectedPerPoint);
        // The four numbers all differ, so a swapped axis or a side left unscaled would show. At 96
        // per inch and zoom 1 the rectangle becomes 48, 96, 192 and 13.33.
        const Rect r = view->TextUnitRectToPixelRect(layoutgeometry::makeRect(36, 72, 144, 10));
        testing::layout::expectRectNear(
            r,
            {{36 * c.expectedPerPoint, 72 * c.expectedPerPoint}, {144 * c.expectedPerPoint, 10 * c.expectedPerPoint}},
            1e-3f, "rectangle");
        // The scroll view's own conversion of a text rectangle agrees.
        testing::layout::expectRectNear(scrollView->TextRectToPixelRect(layoutgeometry::makeRect(36, 72, 144, 10)), r,
                                        1e-3f, "scroll view");
    }
}

// The style repeats every three levels: decimal with a dot at 0 and 3, letters with a dot at 1 and
// 4, small roman numerals in brackets at 2 and 5. Letters count on like spreadsheet columns: 26 is
// z, 27 aa, 52 az, 53 ba, and 702, which is 26 + 26 * 26, is zz. Roman numerals stop at 99. Beyond
// these ranges the decimal number stands in, without brackets, and 0 at level 2 has no dot either.
TEST(PageViewDrawing, ListLabelsByLevel) {
    struct Case {
        uint32_t number, level;
        const char* expected;
    } cases[] = {
        {1, 0, "1."},
        {27, 0, "27."},
        {1, 1, "a."},
        {26, 1, "z."},
        {27, 1, "aa."},
        {52, 1, "az."},
        {53, 1, "ba."},
        {702, 1, "zz."},
        {4, 2, "(iv)"},
        {40, 2, "(xl)"},
        {99, 2, "(xcix)"},
        {3, 3, "3."},
        {2, 4, "b."},
        {27, 5, "(xxvii)"},
        // Past the labels' tables: the decimal number.
        {703, 1, "703."},
        {0, 1, "0."},
        {100, 2, "100."},
        {0, 2, "0"},
    };
    // The label function is static and needs no page, so the cases run without a document. A
    // failed case does not stop the others, and its number and level are printed.
    for (const Case& c : cases)
        EXPECT_EQ(CoreTextPageView::GetNumberTextFromNumber(c.number, c.level)->toUTF8(), c.expected)
            << c.number << " at level " << c.level;
}

// Marks repeat every six levels: circle, square and diamond, each filled at the even level and
// outlined at the odd one after it. Level 6 is there to show the return to the filled circle.
TEST(PageViewDrawing, BulletsByListLevel) {
    struct Case {
        uint32_t level;
        // Says which operation is expected: a single fill for a filled mark, a single stroke for
        // an open one.
        bool filled;
        // The first element is the move to the start, so the second is the first to tell a curve
        // from a straight side. It can't tell squares from diamonds, which the start point does
        // below.
        graphics::PathElement::Kind shape;  // the kind of the path's second element
    } cases[] = {
        {0, true, graphics::PathElement::Kind::CurveTo}, {1, false, graphics::PathElement::Kind::CurveTo},
        {2, true, graphics::PathElement::Kind::LineTo},  {3, false, graphics::PathElement::Kind::LineTo},
        {4, true, graphics::PathElement::Kind::LineTo},  {5, false, graphics::PathElement::Kind::LineTo},
        {6, true, graphics::PathElement::Kind::CurveTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* paragraph = d.addParagraph(section, u"A listed paragraph");
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        // A list that is not numbered is what selects a bullet over a number label, and the indent
        // level then selects its shape.
        style->SetList_(true);
        style->SetNumbered_(false);
        style->SetIndentLevel_(c.level);
        d.content()->ClearCache();
        DrawnPage drawn(d.document.get());
        auto* frame = cast<ParagraphFrame>(drawn.page->columnInfos()[0]->GetColumnFrames()[0].get());
        ASSERT_TRUE(frame);
        Ref<CoreTextPageView> view = drawn.view();
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
        // The painter is called directly on an empty recording, so the mark is all that it may
        // hold. Drawing the whole page would bring in the text and the formatting marks.
        view->drawListOrNumberingForParagraphFrame(frame, context.get());
        const auto& operations = graphics::RecordingOf(context.get())->operations;
        // One operation exactly: even a save and restore around the mark would fail here.
        ASSERT_EQ(operations.size(), 1u);
        EXPECT_EQ(operations[0].kind, c.filled ? RecordedOperation::Kind::Fill : RecordedOperation::Kind::Stroke);
        const Rect box = operations[0].path.boundingBox();
        EXPECT_NEAR(box.size.width, 4, 0.01);
        EXPECT_NEAR(box.size.height, 4, 0.01);
        // A 4 x 4 mark left of the text, centred on the first line.
        const Rect draw = frame->GetDrawRect();
        // The gap of 18 is measured from the paragraph's drawing rectangle to the mark's left
        // edge, not to its centre.
        EXPECT_NEAR(box.origin.x, draw.origin.x - 18, 0.01);
        EXPECT_NEAR(1000 - (box.origin.y + 4), draw.origin.y + (frame->GetHeightOfFirstLine() - 4) / 2, 0.01);
        ASSERT_GE(operations[0].path.elements().size(), 2u);
        EXPECT_EQ(operations[0].path.elements()[1].kind, c.shape);
        // A diamond starts at its left corner, half-way down; a square at a corner.
        const Point start = operations[0].path.elements()[0].p[0];
        // The level is reduced by 6 as the shapes repeat: remainders 4 and 5 are the diamonds.
        // Circles are left out of the comparison below.
        const bool diamond = c.level % 6 == 4 || c.level % 6 == 5;
        if (c.shape == graphics::PathElement::Kind::LineTo)
            EXPECT_EQ(std::abs(start.y - (box.origin.y + 2)) < 0.01, diamond) << start.y;
    }
}

TEST(PageViewDrawing, EndnoteSeparatorStartsAtTheLeftMarginOnPagesWithBodyText) {
    LayoutDocument d;
    // The left margin of 1.5 inches differs from the other margins, so a separator placed by
    // another margin would miss the expected x.
    Section1* section = d.addSection({8.5, 11, 1.5, 1, 1, 1});
    d.addParagraph(section, u"Body text.");
    d.content()->ClearCache();
    for (bool bodyColumns : {true, false}) {
        SCOPED_TRACE(bodyColumns ? "with body text" : "an endnote-only page");
        DrawnPage drawn(d.document.get());
        ASSERT_TRUE(drawn.page);
        // An endnote laid out on the page, as the note layout lists it.
        drawn.page->GetEndnotes().push_back(make<FootnoteInfo>());
        // Emptied after the layout, which leaves a page that lists an endnote but has no body
        // columns.
        if (!bodyColumns) drawn.page->setColumnInfos({});
        Ref<CoreTextPageView> view = drawn.view();
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
        view->drawEndnotes(context.get());
        // Strokes alone are collected, as the separator is the one line this painter is expected
        // to stroke.
        std::vector<Rect> separators;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke) separators.push_back(op.path.boundingBox());
        if (!bodyColumns) {
            // Without body columns no separator may be drawn, although the page lists an endnote,
            // so the position checks further down are skipped.
            EXPECT_TRUE(separators.empty());
            continue;
        }
        ASSERT_EQ(separators.size(), 1u);
        // The line starts at 1.5 * 72 = 108 points and runs for half the paper's width, 8.5 * 72 /
        // 2 = 306.
        EXPECT_NEAR(separators[0].origin.x, 1.5 * 72, 0.01);
        EXPECT_NEAR(separators[0].size.width, 8.5 * 72 / 2, 0.01);
        // A level line's bounding box has no height, so its origin is the line itself: 20 points
        // below the page's next free y.
        EXPECT_NEAR(1000 - separators[0].origin.y, drawn.page->GetNextAvailableY() + 20, 0.01);
    }
}

// Wrapped to the screen the page shows no header or footer; on the page view's pages it shows
// them dimmed, and printed at full strength.
TEST(PageViewDrawing, WrappedToTheScreenThePageShowsNoHeaderOrFooter) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"Body text.");
    d.content()->ClearCache();
    DrawnPage drawn(d.document.get());
    ASSERT_TRUE(drawn.page);
    // A header column with a frame in it, as the layout makes one.
    Ref<HeaderFooterInfo> header = drawn.page->NewHeaderFooterInfo();
    // The body's own frame is borrowed as the header's content. It already has laid-out text, so a
    // drawn header is sure to leave glyphs in the recording.
    auto* body = cast<ParagraphFrame>(drawn.page->columnInfos()[0]->GetColumnFrames()[0].get());
    ASSERT_TRUE(body);
    // The new Ref shares the frame with the body column, which keeps its own reference.
    header->AddParagraphFrame(Ref<ColumnFrame>(body));
    drawn.page->setHeaderInfo(header);
    for (bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped" : "pages");
        // The same page serves both rounds. Only the flag and the view change, so any difference
        // in what is drawn comes from wrapping.
        drawn.info->setWrapToScreenWidth(wrapped);
        Ref<CoreTextPageView> view = drawn.view();
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
        view->drawPageHeader(context.get());
        const auto& operations = graphics::RecordingOf(context.get())->operations;
        const size_t glyphs =
            size_t(std::count_if(operations.begin(), operations.end(), [](const RecordedOperation& op) {
                return op.kind == RecordedOperation::Kind::Glyphs;
            }));
        // Wrapped, there must be no glyphs, and the opacity loop below has nothing to look at. On
        // pages there must be some, so that the loop can't pass on an empty recording.
        EXPECT_EQ(glyphs > 0, !wrapped);
        for (const RecordedOperation& op : operations)
            if (op.kind == RecordedOperation::Kind::Glyphs) EXPECT_DOUBLE_EQ(op.alpha, 0.5) << "at half opacity";
    }
    // Printed, the header is at full strength.
    drawn.info->setWrapToScreenWidth(false);
    drawn.scrollView->SetPrinting(true);
    Ref<graphics::Context> printed = graphics::CreateRecordingContext(1000);
    drawn.view()->drawPageHeader(printed.get());
    // Counted so that the opacity check can't succeed merely because nothing was drawn.
    size_t glyphs = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(printed.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Glyphs) continue;
        ++glyphs;
        EXPECT_DOUBLE_EQ(op.alpha, 1.0) << "printed at full strength";
    }
    EXPECT_GT(glyphs, 0u);
}

// The width of the strokes on a segment of the given ends (in base space).
std::vector<double> strokeWidthsAlong(const std::vector<RecordedOperation>& operations, double y) {
    std::vector<double> widths;
    for (const RecordedOperation& op : operations) {
        if (op.kind != RecordedOperation::Kind::Stroke) continue;
        // Only the points where a segment starts are compared with y, and the search stops at the
        // first match, so a path with several pieces on the line gives one width, not several.
        for (const graphics::PathElement& e : op.path.elements())
            if (e.kind == graphics::PathElement::Kind::MoveTo && std::abs(e.p[0].y - y) < 0.01) {
                // A recorded path's points are already in base space but its line width is not, so
                // the width is multiplied by the vertical scale. A width of 0.5 under a scale of 2
                // is one pixel.
                widths.push_back(op.line.width * std::abs(op.ctm.d));
                break;
            }
    }
    return widths;
}

TEST(PageViewDrawing, BordersStayOnePixelAndUnderlinesScaleWithTheZoom) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, u"Bordered and underlined");
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    ASSERT_TRUE(style);
    BorderInfo* borders = style->GetOrCreateBorderInfo();
    borders->SetTopBorder_(true);
    borders->SetBottomBorder_(true);
    CharacterStyle* run = paragraph->GetObject(0)->GetCharacterStyle();
    ASSERT_TRUE(run);
    run->SetUnderline_(true);
    d.content()->ClearCache();
    // pixelsPerTextUnit 2.0: 144 pixels an inch.
    DrawnPage drawn(d.document.get(), 0, 144);
    ASSERT_TRUE(drawn.page);
    // The page is drawn at twice the point size, which separates the two rules: a border of one
    // pixel stays at 1 while an underline of one point becomes 2.
    const std::vector<RecordedOperation> operations = drawn.draw();
    ParagraphFrame* frame = drawn.firstParagraphFrame();
    ASSERT_TRUE(frame);
    const Rect rect = frame->GetRect();
    // Base space is y down with the page's origin at its top-left corner, two pixels a point.
    std::vector<double> top = strokeWidthsAlong(operations, 1000 - 2.0 * rect.origin.y);
    // Without this the width loop would pass when no border was drawn at all.
    ASSERT_FALSE(top.empty()) << "the top border is stroked";
    for (double width : top) EXPECT_NEAR(width, 1.0, 1e-6) << "one pixel";
    // The underline: a stroke two pixels wide (1.0 text unit) between the line's baseline and its
    // foot, where the face puts it.
    const Rect line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, 0);
    double descent = 0;
    CTLineGetTypographicBounds(CTFrameGetLines(frame->GetTextFrame())[0].get(), nullptr, &descent, nullptr);
    // With y upwards the foot is the smaller value, and the baseline lies above it by the descent.
    // A descent of 3 points puts it 6 pixels higher.
    const double foot = 1000 - 2.0 * (line.origin.y + line.size.height), baseline = foot + 2.0 * descent;
    bool underlined = false;
    for (const RecordedOperation& op : operations) {
        // Taking strokes of two pixels alone keeps the one-pixel borders of the same paragraph
        // from being mistaken for the underline.
        if (op.kind != RecordedOperation::Kind::Stroke || std::abs(op.line.width * std::abs(op.ctm.d) - 2.0) > 1e-6)
            continue;
        for (const graphics::PathElement& e : op.path.elements())
            if (e.kind == graphics::PathElement::Kind::MoveTo && e.p[0].y < baseline && e.p[0].y > foot + 1e-3)
                underlined = true;
    }
    EXPECT_TRUE(underlined)
        << "the underline runs under the baseline, above the line's foot (where it stood before), two pixels wide";
}

// The drawing of a page at 144 dpi holding one paragraph of one run, its character style set by
// `style`, and the rectangle of its first line (none drawn where the page or frame is missing).
struct OneRunPageDrawing {
    // In pixels, at two to a point, while the line rectangle below is in points, so comparing them
    // needs the factor of 2. Both are copies and outlive the document they came from.
    std::vector<RecordedOperation> operations;
    Rect line;
};
template <class Style>
OneRunPageDrawing drawOneRunPage(const char16_t* text, Style style) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, text);
    CharacterStyle* run = paragraph->GetObject(0)->GetCharacterStyle();
    // EXPECT and a plain return are used because the ASSERT macros can't be used in a function
    // that returns a value. After a failure the caller gets an empty drawing.
    EXPECT_TRUE(run);
    if (!run) return {};
    // The style is changed before the cache is cleared and the page laid out, so layout and
    // drawing both see it.
    style(run);
    d.content()->ClearCache();
    DrawnPage drawn(d.document.get(), 0, 144);
    EXPECT_TRUE(drawn.page);
    if (!drawn.page) return {};
    OneRunPageDrawing made;
    made.operations = drawn.draw();
    ParagraphFrame* frame = drawn.firstParagraphFrame();
    EXPECT_TRUE(frame);
    if (frame) made.line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, 0);
    return made;
}

// Each underline style the readers give is drawn as such along the line box's bottom: how many
// lines, how thick (two pixels a single one at 144 dpi), dashed or dotted by its pattern, or
// waved (a path of many segments).
TEST(PageViewDrawing, UnderlineStylesAreDrawnAsTheFileNamesThem) {
    const struct {
        const char* name;
        int32_t style;
        // Counted by segment starts, so a double line gives 2 whether it is drawn as two strokes
        // or as one path with two pieces.
        size_t lines;
        double width;
        // Alternating lengths of line and gap after scaling, compared exactly. Empty asks for a
        // solid line.
        std::vector<double> dashes;  // in pixels
        bool wave;
    } cases[] = {
        {"single", 1, 1, 2, {}, false},   {"double", 12, 2, 2, {}, false}, {"dotted", 10, 1, 2, {2, 4}, false},
        {"dash", 2, 1, 2, {8, 6}, false}, {"wave", 14, 1, 2, {}, true},    {"thick", 13, 1, 4, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [operations, line] =
            drawOneRunPage(u"Underlined words", [&](CharacterStyle* run) { run->SetUnderlineStyle_(c.style); });
        // Base space: y up from the recording's 1000 pixels, two pixels a point.
        const double bottom = 1000 - 2.0 * (line.origin.y + line.size.height);
        size_t lines = 0, waved = 0;
        for (const RecordedOperation& op : operations) {
            if (op.kind != RecordedOperation::Kind::Stroke) continue;
            size_t segments = 0;
            for (const graphics::PathElement& e : op.path.elements()) {
                // Counted before the filter that follows, as that filter skips everything but
                // segment starts. A straight underline has one such segment, a wave has many.
                if (e.kind == graphics::PathElement::Kind::LineTo) ++segments;
                // Keeps strokes that begin from the line box's foot up to 20 pixels, or 10 points,
                // above it. The small allowance below takes in a line that lies on the foot
                // itself.
                if (e.kind != graphics::PathElement::Kind::MoveTo || e.p[0].y < bottom - 0.01 || e.p[0].y > bottom + 20)
                    continue;
                ++lines;
                const double scale = std::abs(op.ctm.d);
                EXPECT_NEAR(op.line.width * scale, c.width, 1e-6);
                std::vector<double> dashes;
                for (double dash : op.line.dashes) dashes.push_back(dash * scale);
                EXPECT_EQ(dashes, c.dashes);
            }
            // More than 10 straight segments in one path mark it as a wave. This looks at the
            // whole path, wherever it lies.
            if (segments > 10) ++waved;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(waved > 0, c.wave);
    }
}

// A struck run has a line through its text, a double struck one two, between the line's top and
// its baseline; unstruck text has none.
TEST(PageViewDrawing, StruckTextHasALineThroughIt) {
    // The style's value is also the number of lines expected: 0 none, 1 a single and 2 a double
    // strike.
    for (int32_t strike : {0, 1, 2}) {
        SCOPED_TRACE(strike);
        const auto [operations, line] = drawOneRunPage(u"Struck through", [&](CharacterStyle* run) {
            // For 0 the style is left untouched, so this case checks what an ordinary run draws by
            // default.
            if (strike != 0) run->SetStrikethroughStyle_(strike);
        });
        // Base space: y up from the recording's 1000 pixels, two pixels a point.
        const double top = 1000 - 2.0 * line.origin.y, bottom = 1000 - 2.0 * (line.origin.y + line.size.height);
        size_t through = 0;
        for (const RecordedOperation& op : operations) {
            if (op.kind != RecordedOperation::Kind::Stroke) continue;
            for (const graphics::PathElement& e : op.path.elements())
                if (e.kind == graphics::PathElement::Kind::MoveTo && e.p[0].y < top - 2 && e.p[0].y > bottom + 6)
                    ++through;
        }
        EXPECT_EQ(through, size_t(strike));
    }
}

// A paragraph's shading fills its frame and its borders are stroked, each drawn without the
// other; a paragraph with neither draws nothing of them.
TEST(PageViewDrawing, ParagraphShadingAndBordersAreDrawnEachWithoutTheOther) {
    struct Case {
        const char* name;
        bool shaded, bordered;
    };
    const Case cases[] = {
        {"neither", false, false},
        {"shaded", true, false},
        {"bordered", false, true},
        {"shaded and bordered", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* paragraph = d.addParagraph(section, u"Shaded or bordered");
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        ASSERT_TRUE(style);
        // The packed colour holds red, green, blue and alpha from the highest byte down, so this
        // is opaque green, the colour that is counted below.
        if (c.shaded) style->SetBackgroundColor_(0x00FF00FFu);
        if (c.bordered) style->GetOrCreateBorderInfo()->SetTopBorder_(true);
        d.content()->ClearCache();
        DrawnPage drawn(d.document.get(), 0, 144);
        ASSERT_TRUE(drawn.page);
        const std::vector<RecordedOperation> operations = drawn.draw();
        ParagraphFrame* frame = drawn.firstParagraphFrame();
        ASSERT_TRUE(frame);
        size_t green = 0, saves = 0, restores = 0;
        for (const RecordedOperation& op : operations) {
            if (op.kind == RecordedOperation::Kind::Fill && samePageColor(op.color, graphics::Color::rgb(0, 1, 0)))
                ++green;
            // Each comparison gives 0 or 1, so the sums count the saves and restores in the
            // recording.
            saves += op.kind == RecordedOperation::Kind::Save;
            restores += op.kind == RecordedOperation::Kind::Restore;
        }
        EXPECT_EQ(green, c.shaded ? 1u : 0u) << "the shading";
        // The border must be found where it is set and missing where it is not, so shading that
        // brought a stroke along the top edge would also fail.
        EXPECT_EQ(strokeWidthsAlong(operations, 1000 - 2.0 * frame->GetRect().origin.y).empty(), !c.bordered)
            << "the top border";
        // Equal counts show that the painters put the graphics state back, so one paragraph's
        // clipping or colours don't carry into what is drawn next.
        EXPECT_EQ(saves, restores);
    }
}

// The table's frame as the layout records it: its row's cells 100 x 20 points each, side by side
// from (72, 100).
Ref<TableFrame> oneRowTableFrame(Table1* table, TableRow1* row, const DocumentPosition* at) {
    // Built by hand so that the cells' rectangles are known numbers and do not depend on how the
    // layout would size the columns.
    Ref<TableFrame> frame = TableFrame::initWithTable(table, at);
    TableRowFrame* rowFrame = frame->NewTableRowFrame(row);
    // Cell c starts at 72 + 100 * c: the first covers x 72 to 172 and the second 172 to 272, so
    // the two share the edge at 172.
    for (uint32_t c = 0; c < row->GetObjectCount(); ++c) {
        TableCellFrame* cell = rowFrame->NewTableCellFrame(row->GetCellAt(c));
        Ref<ColumnInfo> column = ColumnInfo::initWithParent(cell);
        column->setRect({{float(72 + 100 * c), 100}, {100, 20}});
        cell->setColumnInfo(column.get());
    }
    return frame;
}

// What the page view records drawing the table frame, on screen or printing.
std::vector<RecordedOperation> drawnTable(Document1* document, TableFrame* frame, bool printing) {
    // The document supplies the page and the scroll view. The table frame that is drawn is the
    // caller's and need not be part of that page.
    DrawnPage drawn(document);
    // Set before the view is made and the table painted, because gridlines depend on it.
    drawn.scrollView->SetPrinting(printing);
    Ref<CoreTextPageView> view = drawn.view();
    Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
    view->drawTable(frame, context.get());
    return graphics::RecordingOf(context.get())->operations;
}

TEST(PageViewDrawing, TableCellsShadeAndShowGridlinesOnlyOnScreen) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"x");
    Table1* table = section->NewTable(0xFFFFFFFFu);
    TableRow1* row = table->NewRow(0);
    TableCell1* shaded = row->NewCell(0);
    TableCell1* plain = row->NewCell(1);
    // Opaque red, packed as red, green, blue, alpha. The other cell is left without a background,
    // which is checked below before drawing.
    shaded->SetBackgroundColor_(0xFF0000FFu);
    d.content()->ClearCache();
    EXPECT_EQ(plain->GetBackgroundColor(), TableCell1::kNoBackground);
    Ref<TableFrame> frame = oneRowTableFrame(table, row, d.at(0).get());
    for (bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printing" : "on screen");
        const std::vector<RecordedOperation> operations = drawnTable(d.document.get(), frame.get(), printing);
        size_t red = 0, clear = 0, dashed = 0;
        for (const RecordedOperation& op : operations) {
            if (op.kind == RecordedOperation::Kind::Fill && samePageColor(op.color, graphics::Color::rgb(1, 0, 0)))
                ++red;
            // A cell without a background is still filled, but with a fully transparent colour, so
            // it is counted by its alpha rather than by its hue.
            if (op.kind == RecordedOperation::Kind::Fill && op.color.alpha == 0) ++clear;
            // Gridlines are recognised by a pattern of two lengths, a line and a gap. Solid
            // strokes have no pattern and are left out.
            if (op.kind == RecordedOperation::Kind::Stroke && op.line.dashes.size() == 2) ++dashed;
        }
        EXPECT_EQ(red, 1u) << "the shaded cell";
        EXPECT_EQ(clear, 1u) << "the plain cell leaves the page visible";
        EXPECT_EQ(dashed, printing ? 0u : 2u) << "one dashed path per cell";
    }
}

// The file's border lines of a cell are drawn solid at their own widths, on screen and in print,
// each on its edge; a side without one draws nothing.
TEST(PageViewDrawing, TableCellBordersAreStrokedOnTheirEdgesAtTheirWidths) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"x");
    Table1* table = section->NewTable(0xFFFFFFFFu);
    TableRow1* row = table->NewRow(0);
    TableCell1* bordered = row->NewCell(0);
    TableCell1* plain = row->NewCell(1);
    // The first width is the top border's and the second the bottom's. The call after it gives
    // left and then right. The widths differ, so each stroke can be matched to its side, and the
    // right side's 0 stands for no border.
    bordered->SetBorderWidths_(1.5f, 3);
    bordered->SetSideBorderWidths_(2, 0);
    d.content()->ClearCache();
    Ref<TableFrame> frame = oneRowTableFrame(table, row, d.at(0).get());
    for (bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printing" : "on screen");
        const std::vector<RecordedOperation> operations = drawnTable(d.document.get(), frame.get(), printing);
        // Each solid stroke: its width and its segment's ends, in the table's units (the recording's
        // base space counts y from the other edge of its 1000 units).
        std::vector<std::tuple<double, Point, Point>> solid;
        size_t saves = 0, restores = 0;
        for (const RecordedOperation& op : operations) {
            saves += op.kind == RecordedOperation::Kind::Save;
            restores += op.kind == RecordedOperation::Kind::Restore;
            // On screen the dashed gridlines are recorded too. Skipping them lets the same
            // expectation hold for both rounds.
            if (op.kind != RecordedOperation::Kind::Stroke || !op.line.dashes.empty()) continue;
            const std::vector<graphics::PathElement>& elements = op.path.elements();
            // One move and one line: each side is a path of its own, not part of a rectangle,
            // which is why each can have its own width.
            ASSERT_EQ(elements.size(), 2u);
            const auto tableUnits = [](Point p) { return Point{p.x, 1000 - p.y}; };
            solid.emplace_back(op.line.width, tableUnits(elements[0].p[0]), tableUnits(elements[1].p[0]));
        }
        EXPECT_EQ(saves, restores);
        // Stops the test if the count is wrong, since the loop below reads three entries by index.
        ASSERT_EQ(solid.size(), 3u) << "top, left and bottom of the first cell; nothing of the second";
        const struct {
            double width;
            Point from, to;
        } expected[] = {{1.5, {72, 100}, {172, 100}}, {2, {72, 100}, {72, 120}}, {3, {72, 120}, {172, 120}}};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(std::get<0>(solid[i]), expected[i].width);
            EXPECT_NEAR(std::get<1>(solid[i]).x, expected[i].from.x, 0.01);
            EXPECT_NEAR(std::get<1>(solid[i]).y, expected[i].from.y, 0.01);
            EXPECT_NEAR(std::get<2>(solid[i]).x, expected[i].to.x, 0.01);
            EXPECT_NEAR(std::get<2>(solid[i]).y, expected[i].to.y, 0.01);
        }
    }
}

// A small PNG of 4 x 2 pixels.
Ref<Data> smallPNG() {
    std::vector<uint8_t> pixels(4 * 2 * 4, 0);
    // Sets the first and fourth byte of each pixel, which makes the picture opaque red. The size
    // given to the vector is 4 * 2 pixels of 4 bytes, or 32.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    Ref<Picture> picture = make<Picture>(4, 2, PixelLayout::RGBA, pixels);
    return picture::EncodePictureAsPNG(picture.get());
}

// The rectangle an image was drawn into, in base space.
Rect imageRectangle(const RecordedOperation& op) {
    const double w = op.image->width(), h = op.image->height();
    // The image covers 0 to its width and height in its own pixels, and the matrix in force takes
    // that to the page. Two opposite corners are enough for an upright or mirrored picture. The
    // minimum and absolute value handle a mirrored axis: a 4 x 2 image with scales 24 and -24
    // moved to (100, 500) covers (100, 452), 96 wide and 48 high.
    const double x0 = op.ctm.tx, y0 = op.ctm.ty;
    const double x1 = op.ctm.a * w + op.ctm.c * h + op.ctm.tx, y1 = op.ctm.b * w + op.ctm.d * h + op.ctm.ty;
    return {{float(std::min(x0, x1)), float(std::min(y0, y1))}, {float(std::abs(x1 - x0)), float(std::abs(y1 - y0))}};
}

TEST(PageViewDrawing, InlinePicturesLandInTheirReservedRectangles) {
    struct Case {
        const char* name;
        int32_t type;
        Ref<Data> bytes;
        // Whether a bitmap is expected. It governs both the image in the recording and the one
        // cached in the layout's record.
        bool draws;
        // Twips are 1440 to the inch, so the default is one inch, the width the item is given
        // below. The metafile case with 0 shows that the stored size can stop the drawing even
        // when the item's own size is good.
        int16_t twipsWide = 1440;
    } cases[] = {
        {"a PNG", ImageAttributes1::PNG, smallPNG(), true},
        {"an EMF", ImageAttributes1::EMF,
         Data::create(testing::ReadFileBytes(std::string(TSR_FIXTURES_DIR) + "/drawing/emf/picture.emf")), true},
        {"bytes no decoder takes", ImageAttributes1::PNG, Data::create(std::vector<uint8_t>{1, 2, 3, 4}), false},
        // The bitmap of a metafile is made at its stored size: none for a size of 0.
        {"an EMF stored as 0 twips wide", ImageAttributes1::EMF,
         Data::create(testing::ReadFileBytes(std::string(TSR_FIXTURES_DIR) + "/drawing/emf/picture.emf")), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* paragraph = d.addParagraph(section, u"Picture ");
        InlineItem* item = paragraph->NewImage(0xFFFFFFFFu);
        // The item's size is in inches. One by a half is 72 x 36 points, which becomes 96 x 48
        // pixels at this test's resolution.
        item->DoSetWidth(1);
        item->DoSetHeight(0.5);
        auto* image = cast<TessaryImage>(item->GetGraphic());
        ASSERT_TRUE(image);
        image->m_image->m_type = c.type;
        image->m_image->m_pData_ = c.bytes;
        image->m_image->m_uiOriginalWidth = c.twipsWide;
        image->m_image->m_uiOriginalHeight = 720;
        // Text on both sides puts the picture among words, so the line has a text descent below
        // its baseline and the picture's end is not the paragraph's end.
        paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" after").get());
        d.content()->ClearCache();
        DrawnPage drawn(d.document.get(), 0, 96);
        ASSERT_TRUE(drawn.page);
        ASSERT_EQ(drawn.page->inlineItems().size(), 1u);
        InlineImageInfo* record = drawn.page->inlineItems()[0].get();
        // Selected before drawing so that an outline is recorded. It gives the cases that draw no
        // image something whose position can still be checked.
        drawn.scrollView->SetSelectedInlineImage(record);
        Ref<CoreTextPageView> view = drawn.view();
        const std::vector<RecordedOperation> operations = drawn.draw(view.get());
        // Where the layout reserved the picture: from its start to its end on the line, standing
        // on the line's baseline with its own height (the text's descent below it, as LibreOffice
        // sets a picture among words).
        Ref<DocumentPosition> start = d.at(item->GetGlyphOffset());
        Ref<DocumentPosition> end = d.at(item->GetGlyphOffset() + item->GetGlyphLength());
        const Point p1 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(start.get(), drawn.page, true);
        const Point p2 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(end.get(), drawn.page, false);
        const float descent =
            DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(end.get(), drawn.page, false);
        ASSERT_GT(descent, 1) << "the words' descent";
        // The line's top plus its height is its foot, and taking the descent off gives the
        // baseline, where the picture stands. A line at y 72, 40 high with a descent of 3, has its
        // baseline at 109.
        const float bottom = p2.y +
                             DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                                 end.get(), drawn.page, false) -
                             descent;
        // A picture of one inch is 72 points wide. The margin down to 60 only rules out a layout
        // that reserved no real space, which would make the comparison below meaningless.
        ASSERT_GT(p2.x - p1.x, 60) << "the layout gave the picture about an inch";
        const double k = 96.0 / 72;
        // The rectangle's origin is its lower edge in the recording, so the baseline gives y
        // directly. A baseline at 109 points becomes 1000 - 109 * 96 / 72, or about 854.67.
        const Rect expected{{float(p1.x * k), float(1000 - bottom * k)}, {float((p2.x - p1.x) * k), float(36 * k)}};
        const RecordedOperation* drawnImage = nullptr;
        const RecordedOperation* outline = nullptr;
        for (const RecordedOperation& op : operations) {
            if (op.kind == RecordedOperation::Kind::Image) drawnImage = &op;
            if (op.kind == RecordedOperation::Kind::Stroke && samePageColor(op.color, graphics::Color::rgb(0, 0, 1)))
                outline = &op;
        }
        EXPECT_EQ(drawnImage != nullptr, c.draws);
        // A picture that can't be drawn must leave the cache empty, not hold a blank bitmap.
        EXPECT_EQ(record->cachedImage() != nullptr, c.draws);
        if (drawnImage) testing::layout::expectRectNear(imageRectangle(*drawnImage), expected, 0.01f, "picture");
        ASSERT_TRUE(outline) << "the selected picture is outlined, drawn or not";
        EXPECT_EQ(outline->line.dashes, (std::vector<double>{3.0, 3.0}));
        testing::layout::expectRectNear(outline->path.boundingBox(), expected, 0.01f, "outline");
        // Drawn again, the bitmap is the one made the first time.
        graphics::Image* first = record->cachedImage();
        // The pointer is compared after a second drawing, so a bitmap that was decoded again would
        // show as a different object. Where nothing can be drawn, both are null.
        drawn.draw(view.get());
        EXPECT_EQ(record->cachedImage(), first);
    }
}

TEST(PageViewDrawing, NoteReferenceNumbersStandAtTheirReferences) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, u"One");
    FootEndNote* first = d.addNote(paragraph, false, u"First note.");
    paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" two").get());
    FootEndNote* second = d.addNote(paragraph, false, u"Second note.");
    FootEndNote* endnote = d.addNote(paragraph, true, u"An endnote.");
    // Indexes start at 0 and the label shows one more, so 0 and 1 appear as 1 and 2. Endnotes have
    // their own count, and index 0 there becomes (i).
    first->m_uiNoteIndex = 0;
    second->m_uiNoteIndex = 1;
    endnote->m_uiNoteIndex = 0;
    d.content()->ClearCache();
    DrawnPage drawn(d.document.get());
    ASSERT_TRUE(drawn.page);
    Ref<CoreTextPageView> view = drawn.view();
    const std::vector<RecordedOperation> operations = drawn.draw(view.get());
    struct Expected {
        FootEndNote* note;
        std::u16string text;
    } expected[] = {{first, u"1"}, {second, u"2"}, {endnote, u"(i)"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(String::create(e.text)->toUTF8());
        const Point at = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(
            d.at(e.note->GetGlyphOffset()).get(), drawn.page, true);
        ASSERT_TRUE(IsPointValid(at.x, at.y));
        // The number's run: of the note's inline size, as many glyphs as the label's characters,
        // its pen at the reference's x.
        float inlineSize = 0;
        // The endnote is looked for here too: the page's footnote list holds the references of
        // both kinds found in its text, and carries the size of each number.
        for (const Ref<FootnoteInfo>& note : drawn.page->GetFootnotes())
            if (note->footnote() == e.note) inlineSize = note->GetInlineFontSize();
        ASSERT_GT(inlineSize, 0) << "the page lists the note";
        const RecordedOperation* shown = nullptr;
        double y = 0;
        for (const RecordedOperation& op : operations) {
            // Size and glyph count narrow the runs down: (i) needs three glyphs. The two footnote
            // numbers are alike in both, so it is the pen's x below that separates them.
            if (op.kind != RecordedOperation::Kind::Glyphs || std::abs(op.glyphs.pointSize - inlineSize) > 1e-3 ||
                op.glyphs.glyphs.size() != e.text.size())
                continue;
            const Point pen = op.glyphs.positions.front();
            // Glyph positions are recorded before the matrix is applied, unlike a path's points,
            // so the matrix has to be worked in here.
            const double penX = op.ctm.a * pen.x + op.ctm.c * pen.y + op.ctm.tx;
            if (std::abs(penX - at.x) > 0.01) continue;
            shown = &op;
            // Turned over to count downwards, so that it can be compared with the layout's y for
            // the line.
            y = 1000 - (op.ctm.b * pen.x + op.ctm.d * pen.y + op.ctm.ty);
        }
        ASSERT_TRUE(shown) << "the reference number is drawn at its reference";
        const float lineHeight = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
            d.at(e.note->GetGlyphOffset()).get(), drawn.page, true);
        // The exact height of a raised number is left open. It must only lie inside the line that
        // holds its reference.
        EXPECT_GT(y, at.y);
        EXPECT_LT(y, at.y + lineHeight);
    }
}

// The first page of a list fixture printed into a recording, as the command line prints it.
Ref<graphics::Context> printedFirstPageRecording(Document1* document) {
    // Laid out at one unit an inch, which makes the paper's sizes inches. Multiplying by 72 below
    // gives points, so an 8.5 x 11 inch sheet is 612 x 792.
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document, 1);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
    if (!page) return nullptr;
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
    scrollView->setDocumentInfo(info);
    const float w = float(page->GetPaperWidth() * 72), h = float(page->GetPaperHeight() * 72);
    // This recording is as high as the page, not 1000, so y here has to be turned over with the
    // page's height.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(h);
    const Rect target{{0, 0}, {w, h}};
    // Cut to a whole number, so a height of 841.9 is passed as 841, while the target rectangle
    // keeps the fraction.
    scrollView->SetPageHeight(int32_t(h));
    // The order matters: the print layout for the whole target comes first, then the page, then
    // its drawing, and the finish last, once nothing more is to be drawn.
    scrollView->prepareForPrintRendering(target);
    scrollView->prepareForPrintPage(0, target);
    scrollView->drawPage(0, target, context.get());
    scrollView->finishPrintRendering();
    return context;
}

TEST(PageViewDrawing, BulletsAreTheirLevelsCharactersInTheirFonts) {
    struct Level {
        std::u16string written;  // what the level's text is, and what the page's text keeps
        char16_t shown;  // the character whose glyph is drawn
        const char* family;  // the face it is drawn from
    } levels[] = {
        {u"\uF0B7", u'\u2022', "DejaVu Sans"},  // Symbol: no face has it, the bullet stands in
        {u"\uF0A7", u'\u25AA', "DejaVu Sans"},  // Wingdings' small square
        {u"\uF0D8", u'\u27A2', "DejaVu Sans"},  // Wingdings' arrowhead
        {u"\u2013", u'\u2013', "Liberation Sans"},  // an ordinary character in Arial's stand-in
        {u"\u2022", u'\u2022', "Liberation Sans"}, {u"\uF0B7", u'\u2022', "DejaVu Sans"},  // a font no machine has
    };
    for (const char* fixture : {"docview/bullets/list_bullets.docx", "docview/bullets/list_bullets.doc"}) {
        SCOPED_TRACE(fixture);
        const Ref<String> path = String::fromUTF8(testing::FixturePath(fixture));
        // A name ending in .docx does not end in .doc, so the short suffix is enough to tell the
        // binary format apart. Both formats must give the same bullets.
        const bool binary = std::string(fixture).ends_with(".doc");
        Ref<Document1> document = binary ? DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr)
                                         : DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        Ref<graphics::Context> context = printedFirstPageRecording(document.get());
        ASSERT_TRUE(context);
        // The labels, top to bottom on the page: the runs of text without a letter (each item's
        // text has some).
        std::vector<std::pair<double, const graphics::GlyphRun*>> placed;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty()) continue;
            const std::u16string& text = op.glyphs.text;
            // Empty text counts as blank too, because the condition holds for a range with nothing
            // in it. Such runs are therefore not taken for bullets.
            const bool blank = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
            if (blank ||
                std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80 && std::isalpha(int(c)); }))
                continue;
            double px = op.glyphs.positions[0].x, py = op.glyphs.positions[0].y;
            op.ctm.apply(px, py);
            // The pointer leads into the recording's own list, so the context must stay alive
            // while the labels are used.
            placed.emplace_back(py, &op.glyphs);
        }
        // The recording's base space has y upwards.
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<const graphics::GlyphRun*> labels;
        for (const auto& entry : placed) labels.push_back(entry.second);
        ASSERT_EQ(labels.size(), std::size(levels)) << "a bullet for each level";
        for (size_t i = 0; i < std::size(levels); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            const graphics::GlyphRun& run = *labels[i];
            // The text stays as written while the glyph comes from the replacement. At level 0 the
            // run keeps U+F0B7 but draws the glyph of U+2022, so both are checked.
            EXPECT_TRUE(run.text == levels[i].written) << utf::encodeUTF8(run.text);
            ASSERT_TRUE(run.face);
            EXPECT_EQ(run.face->familyName(), levels[i].family);
            std::vector<text::DesignGlyph> glyphs;
            // The expected glyph is found by shaping the replacement with the run's own face, as
            // glyph numbers mean nothing outside their face.
            text::FaceOf(run.face)->shape(std::u16string(1, levels[i].shown), &glyphs);
            ASSERT_EQ(run.glyphs.size(), 1u);
            ASSERT_EQ(glyphs.size(), 1u);
            EXPECT_EQ(run.glyphs[0], glyphs[0].glyph);
            // If the face lacked the character, both sides above would be glyph 0 and agree, so
            // that is ruled out separately.
            EXPECT_NE(run.glyphs[0], 0u) << "a glyph of the face, not its missing-glyph box";
        }
        // The numbered list below draws its numbers as before (a line of the label's glyphs).
        for (int k = 1; k <= 3; ++k) {
            const std::u16string label = utf::decodeUTF8Lossy(std::to_string(k) + ".");
            bool drawn = false;
            for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
                if (op.kind != RecordedOperation::Kind::Glyphs || !op.glyphs.face) continue;
                std::vector<text::DesignGlyph> glyphs;
                // The label is shaped anew with each run's face and the glyph numbers are compared
                // in full, so the test need not know which face the numbers are drawn in.
                text::FaceOf(op.glyphs.face)->shape(label, &glyphs);
                std::vector<uint32_t> ids;
                for (const text::DesignGlyph& g : glyphs) ids.push_back(g.glyph);
                drawn = drawn || op.glyphs.glyphs == ids;
            }
            EXPECT_TRUE(drawn) << k;
        }
    }
}

TEST(PageViewDrawing, ShownBulletTextKeepsWhatAFaceHolds) {
    // The face that a bullet would otherwise be drawn with. It is passed to each case.
    Ref<text::FontFace> sans = text::FaceForName(u"ArialMT");
    ASSERT_TRUE(sans);
    struct Case {
        std::u16string written;
        // The family decides what a code means: U+F0A7 is a club in Symbol and a small square in
        // Wingdings. Names match in any letter case, and a longer name such as wingdings 2 still
        // finds its family.
        const char16_t* font;
        std::u16string shown;
    } cases[] = {
        {u"\uF0B7", u"Symbol", u"\u2022"},
        {u"\uF0A7", u"Symbol", u"\u2663"},  // the same code is a club in one symbol font
        {u"\uF0A7", u"Wingdings", u"\u25AA"},  // and a small square in the other
        {u"\uF0D8", u"wingdings 2", u"\u27A2"},  // any cut of the family, any letter case
        {u"\uF075", u"Monotype Sorts", u"\u25C6"},  // older slide shows' dingbats: a diamond
        {u"\uF0A8", u"monotype sorts", u"\u2663"},
        {u"\uF0C5", u"Symbol", u"\u2022"},  // a code the table lacks: a bullet
        {u"\uF001", u"Symbol", u"\uF001"},  // a code a fallback face holds (a ligature) stays
        {u"\uF0B7", u"", u"\u2022"},
        {u"-\u2013o", u"Wingdings", u"-\u2013o"},  // ordinary characters stay
        {u"\uEFFF\uF100", u"Symbol", u"\uEFFF\uF100"},  // outside the symbol fonts' codes
    };
    // The whole string is compared, so a replacement may neither drop nor add characters around
    // the one it changes. U+EFFF and U+F100 sit just outside U+F000 to U+F0FF and mark both ends
    // of the range that is looked up.
    for (const Case& c : cases)
        EXPECT_TRUE(ShownListBulletText(c.written, c.font, sans.get()) == c.shown)
            << "U+" << std::hex << int(c.written[0]) << " in " << utf::encodeUTF8(c.font);
}

}  // namespace
}  // namespace tsr
