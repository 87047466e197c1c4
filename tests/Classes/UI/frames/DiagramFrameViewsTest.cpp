// The diagram and table frame views on a slide: children placed relative to them and reporting
// to the slide view, ignoring touches so that the whole diagram or table is selected; the outline
// only while selected; "Delete" alone on the menu; a diagram shape's own turn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Classes/UI/frames/DiagramFrameViews.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// A slide view of 720 x 540 points (72 an inch) in a tablet window, showing a 2 x 2 table from
// (1, 1) to (5, 3) inches and a diagram of two shapes, the second turned a quarter.
struct TableSlide {
    HeadlessHost host;
    Ref<PresentationDocument> document = make<PresentationDocument>();
    Slide* slide = document->CreateSlide(0, document->NewMasterSlide());
    Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, 720, 540));
    Ref<TessaryTable> table;
    Ref<TessaryDiagram> diagram;

    TableSlide() {
        TessaryObjectGroup* top = slide->m_pTopLevelObjects.get();
        table = make<TessaryTable>(top);
        table->SetExtent_(1, 1, 5, 3);
        for (int r = 0; r < 2; ++r) {
            TessaryRow* row = table->CreateRow();
            for (int c = 0; c < 2; ++c) {
                QuilletRectangle* cell = row->CreateCell(1, false, 1, false)->CreateRectangle();
                cell->SetExtent_(1 + 2 * c, 1 + r, 3 + 2 * c, 2 + r);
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

}  // namespace
}  // namespace tsr
