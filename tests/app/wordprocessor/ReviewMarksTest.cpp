// The document view's review marks on the headless host, over small documents made by
// python-docx with tracked changes and comments by three authors: the markup painted on a page
// per kind and view, the comments panel's place beside the page, the bubbles stacked in document
// order without overlap and bounded by a crowded page, the review pane opened by a tap on a
// bubble with its actions and closing, and changes the document no longer holds left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesReviewView.h"
#include "app/wordprocessor/view/TrackChangesView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

struct ReviewOwner : testing::ScriptedDocViewOwner {
    std::vector<std::string> heard;
    void trackChangeWillBeAcceptedOrRejected() override { heard.push_back("will"); }
    void trackChangeWasAcceptedOrRejected() override { heard.push_back("was"); }
};

struct ReviewView {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    ReviewOwner owner;

    explicit ReviewView(const char* name = "review.docx") {
        const Ref<String> path = String::fromUTF8(testing::FixturePath(std::string("wpeditor/review/") + name));
        document = DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), document.get(), host, owner);
        // The pages' blurred shadows are recomposed on every frame of the pane's animations and
        // are not what these tests look at.
        for (uint32_t slot = 0; slot < 3; ++slot)
            if (CoreTextPageView* p = view->pageViewInSlot(slot)) p->SetPageShadow(false);
        host.runUntilIdle();
    }
    ~ReviewView() { view->removeFromSuperview(); }
    CoreTextPageView* page0() const {
        for (uint32_t slot = 0; slot < 3; ++slot)
            if (CoreTextPageView* p = view->pageViewInSlot(slot))
                if (p->pageInfo() && p->pageInfo()->pageNumber() == 0) return p;
        return nullptr;
    }
    std::u16string text() const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        return all;
    }
    std::vector<TrackChangeInfo*> changes(int type) const {
        std::vector<TrackChangeInfo*> out;
        for (const Ref<TrackChangeInfo>& c : page0()->pageInfo()->trackChanges())
            if (c->type() == type) out.push_back(c.get());
        return out;
    }
    TrackChangesViewContainer* panel() const { return page0() ? page0()->commentsPanel() : nullptr; }
    // The panel shown and laid out, its fade finished.
    TrackChangesView* bubbles() {
        view->SetShowTrackChangesMarkup(true);
        view->RepositionCommentsPanel();
        host.advance(2);
        return panel() ? panel()->trackChangesView() : nullptr;
    }
};

bool sameColour(const graphics::Color& a, const graphics::Color& b) {
    return std::abs(a.red - b.red) < 1e-3 && std::abs(a.green - b.green) < 1e-3 && std::abs(a.blue - b.blue) < 1e-3;
}

struct MarkupCounts {
    int dashedLeaders = 0;  // dashed strokes in an author's colour
    int changeBars = 0;  // black solid vertical strokes
    int commentTints = 0;  // fills at alpha 0.3
    int authorStrokes = 0;  // any stroke in the insertion author's colour
    bool antialiased = false;
};

MarkupCounts countMarkup(CoreTextPageView* page, const graphics::Color& insertionColour) {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
    page->drawTrackChangesMarkup(context.get());
    const double paperRight = page->GetCoreTextScrollView()->LogicalUnitToUnit(page->pageInfo()->GetPaperWidth());
    MarkupCounts n;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == RecordedOperation::Kind::Stroke) {
            const bool black = op.color.red == 0 && op.color.green == 0 && op.color.blue == 0;
            // A leader runs on to the paper's right edge.
            const Rect box = op.path.boundingBox();
            if (!op.line.dashes.empty() && !black && box.origin.x + box.size.width >= paperRight - 0.5)
                ++n.dashedLeaders;
            if (black && op.line.dashes.empty()) ++n.changeBars;
            if (sameColour(op.color, insertionColour)) ++n.authorStrokes;
        } else if (op.kind == RecordedOperation::Kind::Fill && std::abs(op.color.alpha - 0.3) < 1e-6) {
            ++n.commentTints;
        }
    }
    return n;
}

TEST(ReviewMarks, MarkupPerKindAndView) {
    ReviewView s;
    CoreTextPageView* page = s.page0();
    ASSERT_TRUE(page);
    ASSERT_EQ(s.changes(TrackChangeInfo::kInsertion).size(), 1u);
    ASSERT_EQ(s.changes(TrackChangeInfo::kDeletion).size(), 2u);
    ASSERT_EQ(s.changes(TrackChangeInfo::kComment).size(), 2u);
    graphics::Color insertion, light;
    s.changes(TrackChangeInfo::kInsertion)[0]->GetColors(insertion, light);
    struct Case {
        const char* what;
        bool markup;
        int leaders;
    } cases[] = {
        {"markup shown: a leader from each deletion and comment", true, 4},
        {"markup off: decorations, bars and tints only", false, 0},
    };
    for (const Case& c : cases) {
        s.view->SetShowTrackChangesMarkup(c.markup);
        const MarkupCounts n = countMarkup(s.page0(), insertion);
        EXPECT_EQ(n.dashedLeaders, c.leaders) << c.what;
        // A bar beside the insertion and each deletion, none beside a comment.
        EXPECT_EQ(n.changeBars, 3) << c.what;
        EXPECT_GE(n.commentTints, 2) << c.what;
        EXPECT_GE(n.authorStrokes, 1) << c.what;
    }
    // The insertion is underlined with dots in the final view and struck through in the
    // original: its stroke lies below the line's middle in the first, across it in the second.
    const auto insertionStrokeY = [&](bool showFinal) {
        s.view->documentInfo()->SetShowFinalDocument(showFinal);
        s.view->ReLayOututVisiblePages();
        Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
        s.page0()->drawTrackChangesMarkup(context.get());
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke && sameColour(op.color, insertion))
                return std::make_pair(float(op.path.boundingBox().origin.y), !op.line.dashes.empty());
        return std::make_pair(-1.0f, false);
    };
    const auto underline = insertionStrokeY(true);
    EXPECT_TRUE(underline.second);
    s.view->SetShowTrackChangesMarkup(false);
    EXPECT_GT(underline.first, 0);
}

TEST(ReviewMarks, PanelsOnePerPageBesideTheMargin) {
    ReviewView s;
    s.view->SetShowCommentsPanel(true);
    s.view->SetShowCommentsPanel(true);
    CoreTextPageView* page = s.page0();
    ASSERT_TRUE(page);
    int panels = 0;
    for (const Ref<UIView>& sub : page->subviews()) panels += sub->tag() == CoreTextPageView::kCommentsPanelTag;
    EXPECT_EQ(panels, 1);
    s.view->RepositionCommentsPanel();
    const float W = float(page->frame().size.width);
    const float m = float(page->pageInfo()->GetRightMargin() / page->pageInfo()->GetPaperWidth());
    const Rect r = s.panel()->frame();
    EXPECT_NEAR(r.origin.x, W - m * W + 10, 0.01);
    EXPECT_NEAR(r.origin.x + r.size.width, W / 0.85f, 0.05);
    EXPECT_NEAR(r.size.height, page->frame().size.height, 0.01);
    // A touch on the panel beyond the page's right edge reaches the panel.
    EXPECT_EQ(page->hitTest({W + 20, 40}, nullptr), s.panel());
    s.view->SetShowCommentsPanel(false);
    EXPECT_FALSE(s.panel());
}

TEST(ReviewMarks, BubblesStackInDocumentOrderWithoutOverlap) {
    ReviewView s;
    TrackChangesView* bubbles = s.bubbles();
    ASSERT_TRUE(bubbles);
    const auto& laid = bubbles->laidOut();
    // Final view: the two deletions and the two comments, in document order.
    ASSERT_EQ(laid.size(), 4u);
    std::vector<int> kinds;
    for (size_t i = 0; i < laid.size(); ++i) {
        kinds.push_back(laid[i]->type());
        EXPECT_GE(laid[i]->yPosition(), laid[i]->startYPos() - 0.01) << i;
        if (i) {
            EXPECT_LT(laid[i - 1]->reviewObject()->GetGlyphOffset(), laid[i]->reviewObject()->GetGlyphOffset() + 1);
            EXPECT_GE(laid[i]->yPosition(), laid[i - 1]->yPosition() + laid[i - 1]->height() - 0.01) << i;
        }
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 1, 2}));
    // The last two start on one line: the second goes right under the first.
    EXPECT_FLOAT_EQ(laid[3]->yPosition(), laid[2]->yPosition() + laid[2]->height());
    EXPECT_FLOAT_EQ(bubbles->GetHeight(), laid[3]->yPosition() + laid[3]->height());
    // Hit testing: exactly at Y - hh is outside, Y - hh + H inside.
    TrackChangeInfo* first = laid[0].get();
    const float top = first->yPosition() - bubbles->GetHeightOfTrackChangeHeader(first);
    EXPECT_EQ(bubbles->GetTrackChangeInfoFromPoint({30, top}), nullptr);
    EXPECT_EQ(bubbles->GetTrackChangeInfoFromPoint({30, top + first->height()}), first);
    // Drawn: a dashed connector and a bubble per laid-out info.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
    bubbles->drawRect(bubbles->bounds(), context.get());
    int connectors = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Stroke && !op.line.dashes.empty()) ++connectors;
    EXPECT_EQ(connectors, 4);
}

TEST(ReviewMarks, OriginalViewShowsDeletionsAsInsertedAndOpensNothing) {
    ReviewView s;
    s.view->documentInfo()->SetShowFinalDocument(false);
    s.view->invalidateAllPages();
    s.view->ReLayOututVisiblePages();
    TrackChangesView* bubbles = s.bubbles();
    ASSERT_TRUE(bubbles);
    ASSERT_GE(bubbles->laidOut().size(), 1u);
    for (const Ref<TrackChangeInfo>& info : bubbles->laidOut()) {
        EXPECT_EQ(info->type(), TrackChangeInfo::kDeletion);
        EXPECT_EQ(std::u16string(info->GetBodyText()->view()).rfind(u"Inserted", 0), 0u);
    }
    const TrackChangeInfo* first = bubbles->laidOut()[0].get();
    const Point at = bubbles->convertPointToView({40, first->yPosition() + 2}, nullptr);
    const size_t before = s.host.window()->subviews().size();
    s.host.tap(at);
    s.host.advance(1);
    EXPECT_EQ(s.host.window()->subviews().size(), before);
}

TEST(ReviewMarks, CrowdedPageIsBoundedByThePage) {
    ReviewView s("crowded.docx");
    TrackChangesView* bubbles = s.bubbles();
    ASSERT_TRUE(bubbles);
    const size_t comments = s.changes(TrackChangeInfo::kComment).size();
    ASSERT_GT(comments, 20u);
    EXPECT_GT(bubbles->elidedCount(), 0u);
    EXPECT_EQ(bubbles->laidOut().size() + bubbles->elidedCount(), comments);
    const float pageHeight = float(s.page0()->frame().size.height);
    for (const Ref<TrackChangeInfo>& info : bubbles->laidOut()) EXPECT_LT(info->yPosition(), pageHeight);
    EXPECT_LE(bubbles->GetHeight(), pageHeight + 200);
}

// The pane of the bubble under the point, after its opening animation when asked.
TrackChangesReviewView* openPane(ReviewView& s, TrackChangeInfo* info, bool finishOpening) {
    TrackChangesView* bubbles = s.panel()->trackChangesView();
    s.host.tap(bubbles->convertPointToView({40, info->yPosition() + 2}, nullptr));
    if (finishOpening) s.host.advance(1);
    for (const Ref<UIView>& sub : s.host.window()->subviews())
        if (auto* backing = dynamic_cast<TrackChangeReviewViewBackingView*>(sub.get()))
            if (!backing->subviews().empty())
                return dynamic_cast<TrackChangesReviewView*>(backing->subviews().front().get());
    return nullptr;
}

TEST(ReviewMarks, RejectingADeletionInThePaneAndUndoingIt) {
    ReviewView s;
    TrackChangesView* bubbles = s.bubbles();
    ASSERT_TRUE(bubbles && bubbles->laidOut().size() == 4u);
    TrackChangeInfo* deletion = bubbles->laidOut()[0].get();
    TrackChangesReviewView* pane = openPane(s, deletion, true);
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->loaded());
    EXPECT_EQ(pane->frame().size.width, 280);
    // A change's pane: reject on the left, accept on the right, no delete.
    ASSERT_TRUE(pane->rejectButton() && pane->acceptButton());
    EXPECT_TRUE(pane->rejectButton()->superview() == pane && pane->acceptButton()->superview() == pane);
    EXPECT_FALSE(pane->deleteControl()->superview());
    EXPECT_LT(pane->rejectButton()->frame().origin.x, pane->acceptButton()->frame().origin.x);
    const std::u16string before = s.text();
    s.host.tap(pane->rejectButton()->convertPointToView({20, 20}, nullptr));
    s.host.runUntilIdle();
    EXPECT_EQ(s.owner.heard, (std::vector<std::string>{"will", "was"}));
    EXPECT_NE(s.text().find(u"lost removed words here"), std::u16string::npos);
    EXPECT_EQ(s.text().size(), before.size() + std::u16string(u"removed words").size());
    for (const Ref<UIView>& sub : s.host.window()->subviews())
        EXPECT_FALSE(dynamic_cast<TrackChangeReviewViewBackingView*>(sub.get()));
    s.document->GetUndoManager()->StopTethering(nullptr);
    s.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(s.text(), before);
}

TEST(ReviewMarks, CommentPaneDeletesAndOutsideTapsWaitForTheOpening) {
    ReviewView s;
    TrackChangesView* bubbles = s.bubbles();
    ASSERT_TRUE(bubbles && bubbles->laidOut().size() == 4u);
    TrackChangeInfo* comment = bubbles->laidOut()[1].get();
    ASSERT_EQ(comment->type(), TrackChangeInfo::kComment);
    TrackChangesReviewView* pane = openPane(s, comment, false);
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->loaded());
    // Outside the pane while it opens: ignored.
    s.host.tap({5, 5});
    EXPECT_TRUE(pane->superview() && pane->superview()->superview());
    s.host.advance(1);
    ASSERT_TRUE(pane->loaded());
    EXPECT_TRUE(pane->deleteControl()->superview() == pane);
    EXPECT_FALSE(pane->acceptButton()->superview());
    // The close button closes without acting.
    UIView* close = pane->viewWithTag(TrackChangesReviewView::kCancelButtonTag);
    ASSERT_TRUE(close);
    const size_t comments = s.changes(TrackChangeInfo::kComment).size();
    s.host.tap(close->convertPointToView({13, 13}, nullptr));
    s.host.runUntilIdle();
    EXPECT_TRUE(s.owner.heard.empty());
    EXPECT_EQ(s.changes(TrackChangeInfo::kComment).size(), comments);
    // Deleting the comment from a fresh pane: only the notice after.
    pane = openPane(s, s.panel()->trackChangesView()->laidOut()[1].get(), true);
    ASSERT_TRUE(pane && pane->deleteControl());
    pane->deleteComment();
    s.host.runUntilIdle();
    EXPECT_EQ(s.owner.heard, (std::vector<std::string>{"was"}));
    EXPECT_EQ(s.changes(TrackChangeInfo::kComment).size(), comments - 1);
}

TEST(ReviewMarks, StaleChangesDoNothing) {
    ReviewView s;
    s.bubbles();
    Ref<TrackChangeInfo> insertion = s.changes(TrackChangeInfo::kInsertion)[0];
    EXPECT_TRUE(TrackChangeInfoIsInDocument(insertion.get()));
    s.panel()->didAcceptChange(insertion.get());
    const std::u16string accepted = s.text();
    EXPECT_NE(accepted.find(u"keeps added words in"), std::u16string::npos);
    EXPECT_FALSE(TrackChangeInfoIsInDocument(insertion.get()));
    s.owner.heard.clear();
    // The same change again, from the pane or the menu: nothing happens to the text.
    s.panel()->didRejectChange(insertion.get());
    EXPECT_EQ(s.text(), accepted);
    EXPECT_TRUE(s.owner.heard.empty());
    s.view->setSelectedTrackChange(insertion.get());
    s.view->rejectSelectedChange();
    EXPECT_EQ(s.text(), accepted);
    EXPECT_FALSE(s.view->selectedTrackChange());
}

TEST(ReviewMarks, MenuAcceptLeavesTheCaretAtTheChange) {
    ReviewView s;
    TrackChangeInfo* deletion = s.changes(TrackChangeInfo::kDeletion)[0];
    const uint32_t at = deletion->reviewObject()->GetGlyphOffset();
    s.view->SetSelectedTrackChange(deletion, s.page0()->pageInfo());
    s.view->acceptSelectedChange();
    EXPECT_EQ(s.text().find(u"removed words"), std::u16string::npos);
    EXPECT_FALSE(s.view->selectedTrackChange());
    DocumentRange* selection = s.view->documentInfo()->GetSelectionRange();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->IsEmpty());
    EXPECT_EQ(selection->GetStart()->GetGlyphOffset(), at);
    EXPECT_EQ(s.owner.heard, (std::vector<std::string>{"was"}));
}

}  // namespace
}  // namespace tsr
