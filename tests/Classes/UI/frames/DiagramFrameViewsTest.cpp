// The diagram and table frame views on a slide: children placed relative to them and reporting
// to the slide view, ignoring touches so that the whole diagram or table is selected; the outline
// only while selected; "Delete" alone on the menu; a diagram shape's own turn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/DiagramFrameViews.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// The cell's rectangle given a text body of these words.
void giveCellText(QuilletRectangle* cell, const std::string& words) {
    Ref<TessaryDocumentObject> body = cell->embeddedText(true);
    ASSERT_TRUE(body);
    Ref<Document1> document(body->GetDocument());
    ASSERT_TRUE(document);
    document->InsertText(document->newStartPosition().get(), String::fromUTF8(words).get());
    body->SetDocument(document.get());
}

// A slide view 720 points wide unless told (72 an inch) in a tablet window, showing a 2 x 2 table from
// (1, 1) to (5, 3) inches, rows an inch high, and a diagram of two shapes, the second turned a
// quarter. The cells' texts, row by row, are given before the slide is shown.
struct TableSlide {
    HeadlessHost host;
    Ref<PresentationDocument> document = make<PresentationDocument>();
    Slide* slide = document->CreateSlide(0, document->NewMasterSlide());
    Ref<SingleSlideView> view;
    Ref<TessaryTable> table;
    Ref<TessaryDiagram> diagram;

    explicit TableSlide(const std::vector<std::string>& texts = {}, float viewWidth = 720) {
        RegisterShapeTextView();
        view = make<SingleSlideView>(RectMake(0, 0, viewWidth, viewWidth * 0.75f));
        TessaryObjectGroup* top = slide->m_pTopLevelObjects.get();
        table = make<TessaryTable>(top);
        table->SetExtent_(1, 1, 5, 3);
        for (int r = 0; r < 2; ++r) {
            TessaryRow* row = table->CreateRow();
            row->m_luMinHeight = 1;
            for (int c = 0; c < 2; ++c) {
                QuilletRectangle* cell = row->CreateCell(1, false, 1, false)->CreateRectangle();
                cell->SetExtent_(1 + 2 * c, 1 + r, 3 + 2 * c, 2 + r);
                const size_t i = size_t(2 * r + c);
                if (i < texts.size() && !texts[i].empty()) giveCellText(cell, texts[i]);
            }
        }
        top->GetSubObjects().push_back(table);
        diagram = make<TessaryDiagram>(top);
        diagram->SetExtent_(6, 4, 9, 7);
        diagram->m_pShapes = make<TessaryObjectGroup>(diagram.get(), false);
        diagram->m_pShapes->NewRectangle(6, 4, 7, 5);
        diagram->m_pShapes->NewRectangle(8, 5, 9, 6)->m_dRotation = std::numbers::pi / 2;
        top->GetSubObjects().push_back(diagram);
        view->setSlideWidth(10);
        host.window()->addSubview(view);
        view->setPage(slide);
        for (const auto& child : view->viewObjects()) child->applyTransformations();
        host.runUntilIdle();
    }
    DiagramContainerView* container(size_t i) const {
        return dynamic_cast<DiagramContainerView*>(view->viewObjects().at(i).get());
    }
    void tap(Point at) {
        host.advance(1);
        host.touchDown(0, at);
        host.advance(0.02);
        host.touchUp(0, at);
        host.runUntilIdle();
    }
};

TEST(DiagramFrameViews, ChildrenSitInsideTheirContainerAndReportToTheSlide) {
    TableSlide s;
    ASSERT_EQ(s.view->viewObjects().size(), 2u);
    auto* table = dynamic_cast<TableFrameView*>(s.container(0));
    auto* diagram = dynamic_cast<DiagramFrameView*>(s.container(1));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(diagram, nullptr);
    for (DiagramContainerView* c :
         {static_cast<DiagramContainerView*>(table), static_cast<DiagramContainerView*>(diagram)}) {
        EXPECT_EQ(c->frameType(), 2);
        EXPECT_EQ(c->delegateForSubObjects(), s.view.get());
        EXPECT_EQ(c->getTopLevelView(), s.view.get());
        EXPECT_FALSE(c->SupportsEmbeddedText());
    }
    ASSERT_EQ(table->viewObjects().size(), 4u);
    ASSERT_EQ(diagram->viewObjects().size(), 2u);
    // The second cell, from (3, 1) to (5, 2) inches: 144 + 2 x 18 by 72 + 36 points at (198, 54)
    // on the slide, relative to the table view's own frame at (54, 54).
    const Rect cell = table->viewObjects()[1]->frame();
    EXPECT_FLOAT_EQ(cell.origin.x + table->frame().origin.x, 216 - 18);
    EXPECT_FLOAT_EQ(cell.origin.y + table->frame().origin.y, 72 - 18);
    EXPECT_FLOAT_EQ(cell.size.width, 144 + 36);
    for (const auto& child : table->viewObjects()) {
        EXPECT_FALSE(child->isUserInteractionEnabled());
        EXPECT_EQ(child->delegate(), s.view.get());
        EXPECT_EQ(child->superview(), table);
    }
    // The turned diagram shape is shown turned, its untouched neighbour not.
    const Transform turned = diagram->viewObjects()[1]->transform();
    EXPECT_NEAR(turned.a, 0, 1e-6);
    EXPECT_NEAR(turned.b, 1, 1e-6);
    EXPECT_NEAR(diagram->viewObjects()[0]->transform().a, 1, 1e-6);
}

TEST(DiagramFrameViews, TappingACellSelectsTheWholeTable) {
    TableSlide s;
    DiagramContainerView* table = s.container(0);
    EXPECT_FALSE(table->shouldDrawFrame());
    s.tap({4 * 72, 2.5f * 72});  // inside the last cell
    EXPECT_EQ(s.view->activeFrameView(), table);
    EXPECT_TRUE(table->shouldDrawFrame());
    EXPECT_FALSE(s.container(1)->shouldDrawFrame());
    EXPECT_TRUE(s.view->frameMayBeResized(table));
    EXPECT_TRUE(table->canPerformAction("delete", nullptr));
    EXPECT_TRUE(table->canPerformAction("delete:", nullptr));  // the menu's own Delete item
    EXPECT_FALSE(table->canPerformAction("copy", nullptr));
    // Deleting it takes the table off the slide too.
    table->deleteAction(nullptr);
    ASSERT_EQ(s.view->viewObjects().size(), 1u);
    EXPECT_EQ(s.slide->GetObjectCount(), 1u);
    EXPECT_NE(s.container(0), table);
}

TEST(DiagramFrameViews, RowsAndCellsMissingFromTheGridAreLeftOut) {
    TableSlide s;
    // A row with no cells and a cell a merge covers (no rectangle) show nothing.
    s.table->CreateRow();
    s.table->GetRow(0)->CreateCell(1, true, 1, false);
    Ref<SingleSlideView> again = make<SingleSlideView>(RectMake(0, 0, 720, 540));
    again->setSlideWidth(10);
    s.host.window()->addSubview(again);
    again->setPage(s.slide);
    auto* table = dynamic_cast<TableFrameView*>(again->viewObjects().at(0).get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->viewObjects().size(), 4u);
}

// Each row raised to the tallest text among its cells, as the cells' own text views measure it
// at the slide's text scale, and the rows below moved down by as much; a row whose texts fit
// keeps its height. A slide view of no width, whose every height in inches would be infinite,
// leaves the rows as they were.
TEST(DiagramFrameViews, RowsRiseToTheTallestTextOfTheirCells) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "words ";
    struct Row {
        const char* what;
        std::vector<std::string> texts;  // the cells, row by row
        float viewWidth;
        bool firstRises, secondRises;
    };
    const Row rows[] = {
        {"no text", {}, 720, false, false},
        {"short texts", {"Short", "", "", "Fits"}, 720, false, false},
        {"a long text in the first row", {"Short", longText, "", ""}, 720, true, false},
        {"a long text in the second row", {"", "", longText, "Short"}, 720, false, true},
        {"long texts in both", {longText, "", "", longText + longText}, 720, true, true},
        // Twice the points an inch: the text measured twice as tall, the same in inches.
        {"a long text on a slide view twice as wide", {"", longText, "", ""}, 1440, true, false},
        {"a view of no width", {longText, "", "", longText}, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TableSlide s(row.texts, row.viewWidth);
        const double k = row.viewWidth / 10;  // points an inch
        auto* table = dynamic_cast<TableFrameView*>(s.container(0));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->viewObjects().size(), 4u);
        double heights[2] = {s.table->GetRow(0)->m_luMinHeight, s.table->GetRow(1)->m_luMinHeight};
        const bool rises[2] = {row.firstRises, row.secondRises};
        for (uint32_t r = 0; r < 2; ++r) {
            SCOPED_TRACE("row " + std::to_string(r + 1));
            if (!rises[r]) {
                EXPECT_EQ(heights[r], 1);
                continue;
            }
            // A 2-inch cell of 40 words wraps to several lines: well over its inch.
            EXPECT_GT(heights[r], 1.5);
            // As high as the tallest text of the row.
            double tallest = 0;
            for (uint32_t c = 0; c < 2; ++c) {
                auto* cell = dynamic_cast<ShapeFrameView*>(table->viewObjects()[2 * r + c].get());
                ASSERT_NE(cell, nullptr);
                auto* text = dynamic_cast<ShapeTextView*>(cell->GetShapeTextView());
                ASSERT_NE(text, nullptr);
                tallest = std::max(tallest, double(text->PlacedDocumentContentHeight()) / k);
            }
            EXPECT_NEAR(heights[r], tallest, 1e-4);
        }
        // The cells' rectangles follow their rows, and their views follow the rectangles.
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t c = 0; c < 2; ++c) {
                QuilletRectangle* cell = s.table->GetRow(r)->GetCell(c)->GetRectangle();
                double left = 0, top = 0, right = 0, bottom = 0;
                cell->GetExtent(&left, &top, &right, &bottom);
                const double expectedTop = r == 0 ? 1 : 1 + heights[0];
                EXPECT_NEAR(top, expectedTop, 1e-9);
                EXPECT_NEAR(bottom, expectedTop + heights[r], 1e-9);
                if (row.viewWidth == 0) continue;
                const Rect frame = table->viewObjects()[2 * r + c]->frame();
                EXPECT_NEAR(frame.origin.y + table->frame().origin.y, expectedTop * k - 18, 1);  // whole points
                EXPECT_NEAR(frame.size.height, heights[r] * k + 36, 1);
            }
        // Rows and cells the grid does not hold (a row of no cells, a cell a merge covers) get
        // nothing, and measuring again raises nothing further.
        s.table->CreateRow();
        s.table->GetRow(0)->CreateCell(1, true, 1, false);
        table->calculateMinimumDynamicRowHeights();
        EXPECT_EQ(s.table->GetRow(0)->m_luMinHeight, heights[0]);
        EXPECT_EQ(s.table->GetRow(1)->m_luMinHeight, heights[1]);
        EXPECT_EQ(s.table->GetRow(2)->m_luMinHeight, 0);
    }
}

}  // namespace
}  // namespace tsr
