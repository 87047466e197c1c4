// Tab stops: kept in position order, hidden near ignore stops, counted among the visible ones but
// deleted by their place in the whole list; the undoable edits and what they write into the kept
// DOC and DOCX structures.
#include "engine/richtext/model/TabInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/UndoAction.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "tests/support/EngineText.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// Reads the raw list, so ignore stops and hidden stops show up here although GetTabStop skips
// them. A null list gives an empty vector, which means a comparison with {} passes both for no
// list and for an empty one.
std::vector<double> tabPositionsOf(const MutableArray* stops) {
    std::vector<double> positions;
    if (stops) {
        for (const Ref<Object>& object : *stops) positions.push_back(cast<TabStop1>(object.get())->GetPosition());
    }
    return positions;
}

// Keeps the bytes of every tab-change operand.
class TabOperandDOCDocument : public tsr::testing::RecordingDOCDocument {
public:
    // The base class logs the operand only as "?", so the bytes have to be captured here. A null
    // operand is stored as an empty entry, which keeps operands in step with the logged calls, one
    // entry per call.
    void SetParagraphTabStops(uint32_t cp, const Data* operand) override {
        RecordingDOCDocument::SetParagraphTabStops(cp, operand);
        operands.push_back(operand ? operand->vector() : std::vector<uint8_t>{});
    }
    std::vector<std::vector<uint8_t>> operands;
};

// Keeps the positions of every list of stops handed over.
class TabListDOCXDocument : public tsr::testing::RecordingDOCXDocument {
public:
    // Positions are copied out during the call, because the stops are shared objects whose
    // position could be changed after the list was handed over.
    void SetParagraphTabStops(DOCXParagraph* paragraph, const Array* stops) override {
        RecordingDOCXDocument::SetParagraphTabStops(paragraph, stops);
        std::vector<double> positions;
        for (const Ref<Object>& object : *stops) positions.push_back(cast<TabStop1>(object.get())->GetPosition());
        lists.push_back(positions);
    }
    std::vector<std::vector<double>> lists;
};

// "abc" then the paragraph whose own style holds the tab info, at DOC offset 4.
struct TabDocument {
    // Member order matters: section is initialised from document, so document has to be declared
    // first. The offset 4 comes from the three letters of "abc" plus the end of that first
    // paragraph.
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* paragraph = nullptr;
    TabInfo* tabs = nullptr;
    TabDocument() {
        section->NewParagraph(0)->NewTextRun(0)->SetText(String::literal(u"abc").get());
        // The index 0xFFFFFFFF is past the end and appends, so this paragraph becomes object 1 of
        // the section. The undo record test relies on that index when it swaps the paragraph.
        paragraph = section->NewParagraph(0xFFFFFFFFu);
        paragraph->NewTextRun(0)->SetText(String::literal(u"de").get());
        // The tab info is created through the paragraph's own style, which gives it an owning
        // paragraph. AddTabStop, DeleteTabStop and ModifyTabStop have no effect without one.
        tabs = paragraph->GetOrCreateParagraphStyle()->GetOrCreateTabInfo();
    }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
};

// The list is sorted by position and a new stop goes behind those already at the same position, so
// adding 1.0, 0.5, 1.0 gives half, first, second. Looking up 1.0 answers index 1, the earlier of
// the two equal stops. An index equal to the count gives null, not the last stop.
TEST(TabInfo, StopsAtEqualPositionsKeepTheOrderTheyWereAddedIn) {
    auto tabs = make<TabInfo>();
    TabStop1* first = tabs->AddTabStop_(1.0, TabStop1::kLeft, TabStop1::kNoLeader);
    TabStop1* half = tabs->AddTabStop_(0.5, TabStop1::kCenter, TabStop1::kNoLeader);
    TabStop1* second = tabs->AddTabStop_(1.0, TabStop1::kRight, TabStop1::kDotLeader);
    EXPECT_EQ(tabs->GetMask_(), TabInfo::kTabStopsBit);
    ASSERT_EQ(tabs->GetTabStopCount(), 3u);
    EXPECT_EQ(tabs->GetTabStop(0), half);
    EXPECT_EQ(tabs->GetTabStop(1), first);
    EXPECT_EQ(tabs->GetTabStop(2), second);
    EXPECT_EQ(tabs->GetTabStop(3), nullptr);
    EXPECT_EQ(tabs->GetTabStopIndex(1.0), 1u);
    EXPECT_EQ(tabs->GetTabStopIndex(1.5), TabInfo::kNoTabStop);
}

// 25 twips are about 0.0174 in. A stop at 1.99 lies 14.4 twips from the ignore stop and is hidden,
// while 2.02 and 1.98 lie 28.8 twips away and stay visible. The first two cases sit exactly on the
// bounds, so they catch a comparison that excludes them or loses precision.
TEST(TabInfo, AnIgnoreStopHidesStopsWithin25TwipsBoundsIncluded) {
    struct Case {
        double position;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {2.0 + 25.0 / 1440.0, true},
        {2.0 - 25.0 / 1440.0, true},
        {1.99, true},
        {2.0, true},
        {2.02, false},
        {1.98, false},
        {3.0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        // A new TabInfo for each case keeps the list to one ignore stop and one ordinary stop, so
        // the count can only be 0 or 1.
        auto tabs = make<TabInfo>();
        tabs->AddIgnoreTabStop_(2.0);
        TabStop1* stop = tabs->AddTabStop_(test.position, TabStop1::kLeft, TabStop1::kNoLeader);
        // The ignore stop never counts.
        EXPECT_EQ(tabs->GetTabStopCount(), test.hidden ? 0u : 1u);
        EXPECT_EQ(tabs->GetTabStop(0), test.hidden ? nullptr : stop);
        EXPECT_EQ(stop->IsIgnored_(), test.hidden);
    }
}

TEST(TabInfo, GetTabStopCountsVisibleStopsWhileDeleteIndexesTheWholeList) {
    auto tabs = make<TabInfo>();
    tabs->AddIgnoreTabStop_(1.0);
    TabStop1* left = tabs->AddTabStop_(1.0, TabStop1::kLeft, TabStop1::kNoLeader);
    TabStop1* right = tabs->AddTabStop_(3.0, TabStop1::kRight, TabStop1::kNoLeader);
    // The whole list is ignore 1.0, left 1.0, right 3.0. Left is hidden by the ignore stop, so
    // visible index 0 is right, although it stands at place 2.
    EXPECT_EQ(tabs->GetTabStop(0), right);
    // Place 0 of the whole list is the ignore stop, not the stop that GetTabStop(0) has just
    // answered. With it gone, left becomes visible and the count rises from 1 to 2.
    tabs->DeleteTabStop_(0);
    EXPECT_EQ(tabs->GetTabStop(0), left);
    EXPECT_EQ(tabs->GetTabStopCount(), 2u);
    // A place past the end is ignored and leaves the list as it was.
    tabs->DeleteTabStop_(7);
    EXPECT_EQ(tabs->GetTabStopCount(), 2u);
    // Changing the position also moves the stop in the list: the stop at place 0 goes from 1.0 to
    // 4.0 and ends behind 3.0. An index held from before a modification may therefore name another
    // stop.
    tabs->ModifyTabStop_(0, 4.0, TabStop1::kDecimal, TabStop1::kHyphenLeader);
    EXPECT_EQ(tabPositionsOf(tabs->GetTabStops_()), (std::vector<double>{3.0, 4.0}));
    EXPECT_EQ(tabs->GetTabStop(1)->GetType(), TabStop1::kDecimal);
}

TEST(TabInfo, WithoutItsOwnListATabInfoAnswersFromItsParent) {
    auto parent = make<TabInfo>();
    parent->AddTabStop_(0.5, TabStop1::kLeft, TabStop1::kNoLeader);
    auto tabs = make<TabInfo>();
    EXPECT_EQ(tabs->GetTabStopCount(), 0u);
    EXPECT_EQ(tabs->GetTabStop(0), nullptr);
    tabs->SetParentInfo(parent);
    EXPECT_EQ(tabs->GetTabStopCount(), 1u);
    // The very same stop object is answered, not a copy, so changing it through the child would
    // change the parent too.
    EXPECT_EQ(tabs->GetTabStop(0), parent->GetTabStop(0));
    // Asking for an index makes the list its own: the parent's stops are no longer seen.
    EXPECT_EQ(tabs->GetTabStopIndex(3.0), TabInfo::kNoTabStop);
    EXPECT_EQ(tabs->GetTabStopCount(), 0u);
}

TEST(TabInfo, ReplacingSharesTheStopsWhileCopyingMakesNewOnes) {
    auto source = make<TabInfo>();
    source->AddIgnoreTabStop_(0.25);
    TabStop1* stop = source->AddTabStop_(1.0, TabStop1::kBar, TabStop1::kNoLeader);
    auto target = make<TabInfo>();
    target->AddTabStop_(2.0, TabStop1::kLeft, TabStop1::kNoLeader);
    // The earlier stop at 2.0 is dropped rather than merged, and the ignore stop is carried over
    // with the rest.
    target->ReplaceTabStops_(source);
    EXPECT_EQ(tabPositionsOf(target->GetTabStops_()), (std::vector<double>{0.25, 1.0}));
    // The move is made on the source's stop and read through the target, which shows that both
    // lists hold the same object. The ignore stop at 0.25 is not counted, so this stop is visible
    // index 0 of the target.
    stop->SetPosition_(1.5);
    EXPECT_EQ(target->GetTabStop(0)->GetPosition(), 1.5);

    // The copy is taken after the move, hence 1.5. It has its own stop objects and keeps the
    // ignore kind of the first one.
    Ref<TabInfo> copy(cast<TabInfo>(source->copy().get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tabPositionsOf(copy->GetTabStops_()), (std::vector<double>{0.25, 1.5}));
    EXPECT_NE(copy->GetTabStop(0), stop);
    EXPECT_TRUE(cast<TabStop1>(copy->GetTabStops_()->objectAtIndex(0))->IsIgnoreStop());

    // Replacing from null empties the target instead of leaving its stops in place.
    target->ReplaceTabStops_(nullptr);
    EXPECT_EQ(target->GetTabStopCount(), 0u);
}

TEST(TabInfo, AddingWritesTheWholeListAsATabChangeOperand) {
    TabDocument t;
    auto doc = make<TabOperandDOCDocument>();
    t.document->m_pDOCDocument = doc;
    t.tabs->AddTabStop(1.0, TabStop1::kRight, TabStop1::kDotLeader);
    // The stop at 0.5 is added second but written first, because the operand follows the position
    // order of the list. Each add sends the complete list, so operands[1] holds both stops.
    t.tabs->AddTabStop(0.5, TabStop1::kLeft, TabStop1::kNoLeader);
    EXPECT_EQ(doc->log().lines(),
              (std::vector<std::string>{"SetParagraphTabStops(4, ?)", "SetParagraphTabStops(4, ?)"}));
    ASSERT_EQ(doc->operands.size(), 2u);
    // Byte count, no deleted tabs, two added ones at 720 and 1440 twips, then a left tab and a
    // right one with dots.
    EXPECT_EQ(doc->operands[1], (std::vector<uint8_t>{8, 0, 2, 0xD0, 0x02, 0xA0, 0x05, 0x00, 0x0A}));
    EXPECT_EQ(t.undo()->GetUndoActionCount(), 2u);
    EXPECT_TRUE(t.document->IsDirty());

    // Undo takes back only the second add. Redo writes to the DOC again, and the last operand is
    // once more the full nine bytes: the count byte and the eight it counts.
    ASSERT_TRUE(t.undo()->Undo(nullptr));
    EXPECT_EQ(tabPositionsOf(t.tabs->GetTabStops_()), (std::vector<double>{1.0}));
    ASSERT_TRUE(t.undo()->Redo(nullptr));
    EXPECT_EQ(tabPositionsOf(t.tabs->GetTabStops_()), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(doc->operands.back().size(), 9u);
}

TEST(TabInfo, DeletingChecksTheIndexBeforeRegisteringUndo) {
    TabDocument t;
    auto doc = make<TabOperandDOCDocument>();
    t.document->m_pDOCDocument = doc;
    // The underscore form changes the list alone: it registers no undo step, writes nothing to the
    // DOC and does not mark the document dirty. That leaves the checks below to see only what
    // DeleteTabStop does.
    t.tabs->AddTabStop_(1.0, TabStop1::kCenter, TabStop1::kUnderscoreLeader);
    t.tabs->DeleteTabStop(1);
    EXPECT_EQ(t.undo()->GetUndoActionCount(), 0u);
    EXPECT_TRUE(doc->log().lines().empty());
    EXPECT_FALSE(t.document->IsDirty());

    t.tabs->DeleteTabStop(0);
    EXPECT_EQ(t.undo()->GetUndoActionCount(), 1u);
    EXPECT_EQ(t.tabs->GetTabStopCount(), 0u);
    ASSERT_EQ(doc->operands.size(), 1u);
    // An empty list still has to be written, or the DOC would keep the old stop: two bytes follow,
    // zero deleted and zero added.
    EXPECT_EQ(doc->operands[0], (std::vector<uint8_t>{2, 0, 0}));
    EXPECT_TRUE(t.document->IsDirty());

    ASSERT_TRUE(t.undo()->Undo(nullptr));
    ASSERT_EQ(t.tabs->GetTabStopCount(), 1u);
    EXPECT_EQ(t.tabs->GetTabStop(0)->GetType(), TabStop1::kCenter);
    EXPECT_EQ(t.tabs->GetTabStop(0)->GetLeaderType(), TabStop1::kUnderscoreLeader);
    ASSERT_TRUE(t.undo()->Redo(nullptr));
    EXPECT_EQ(t.tabs->GetTabStopCount(), 0u);
}

TEST(TabInfo, ModifyingIsOneNamedUndoStep) {
    TabDocument t;
    t.tabs->AddTabStop_(1.0, TabStop1::kLeft, TabStop1::kNoLeader);
    // Type and position change together, and a single Undo must restore both.
    t.tabs->ModifyTabStop(0, 2.0, TabStop1::kRight, TabStop1::kNoLeader);
    EXPECT_EQ(tabPositionsOf(t.tabs->GetTabStops_()), (std::vector<double>{2.0}));
    ASSERT_EQ(t.undo()->GetUndoActionCount(), 1u);
    const auto* last = cast<UndoAction>(t.undo()->GetUndoList()->lastObject());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(tsr::testing::Utf8(last->GetDescription()), "Modify Tab Stop");
    ASSERT_TRUE(t.undo()->Undo(nullptr));
    EXPECT_EQ(tabPositionsOf(t.tabs->GetTabStops_()), (std::vector<double>{1.0}));
    EXPECT_EQ(t.tabs->GetTabStop(0)->GetType(), TabStop1::kLeft);
}

TEST(TabInfo, DOCXReceivesTheStopsWithoutIgnoreStops) {
    TabDocument t;
    auto docx = make<TabListDOCXDocument>();
    // The DOCX document hangs on the document modifier, whereas the DOC one is set on the document
    // itself. The paragraph has no DOCX object attached here, so the log names it as "none".
    t.document->GetDocumentModifier()->m_pDOCXDocument = docx;
    t.tabs->AddIgnoreTabStop_(0.25);
    t.tabs->AddTabStop(1.0, TabStop1::kLeft, TabStop1::kNoLeader);
    EXPECT_EQ(docx->log().lines(), (std::vector<std::string>{"SetParagraphTabStops(none, ?)"}));
    EXPECT_EQ(docx->lists, (std::vector<std::vector<double>>{{1.0}}));
}

// The style stands alone, so the undoable calls find no paragraph to act for and return without
// touching the list. The underscore form needs no owner, which is why the stop at 1.0 is there.
TEST(TabInfo, UndoableEditsOfATabInfoNoParagraphOwnsDoNothing) {
    auto style = make<ParagraphStyle1>();
    TabInfo* tabs = style->GetOrCreateTabInfo();
    tabs->AddTabStop_(1.0, TabStop1::kLeft, TabStop1::kNoLeader);
    tabs->AddTabStop(2.0, TabStop1::kLeft, TabStop1::kNoLeader);
    tabs->DeleteTabStop(0);
    tabs->ModifyTabStop(0, 3.0, TabStop1::kLeft, TabStop1::kNoLeader);
    EXPECT_EQ(tabPositionsOf(tabs->GetTabStops_()), (std::vector<double>{1.0}));
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// Undoing other edits may put a copy in the place of the paragraph whose stops changed: the
// records act on the paragraph that stands at the place then, not on the one that was edited.
TEST(TabInfo, TheUndoRecordsFindTheParagraphAgainAtItsPlace) {
    for (bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "adding" : "deleting");
        TabDocument t;
        t.tabs->AddTabStop_(2.0, TabStop1::kLeft, TabStop1::kNoLeader);
        if (adding) t.tabs->AddTabStop(1.0, TabStop1::kRight, TabStop1::kDotLeader);
        else t.tabs->DeleteTabStop(0);
        ASSERT_EQ(t.undo()->GetUndoActionCount(), 1u);

        // The copy is taken after the edit, so it carries the edited stops: 1.0 and 2.0 when
        // adding, none when deleting. Undo can then be checked on it directly.
        Ref<BaseChildObject1> copy = t.paragraph->copy(nullptr);
        t.section->DeleteObject(1);
        t.section->AddObject_(copy.get(), 1);
        auto* replacement = cast<Paragraph1>(copy.get());
        TabInfo* copiedTabs = replacement->GetParagraphStyle()->GetTabInfo();
        // After the swap t.tabs is only compared, not followed, because its paragraph has been
        // taken out of the section.
        ASSERT_NE(copiedTabs, t.tabs);

        ASSERT_TRUE(t.undo()->Undo(nullptr));
        EXPECT_EQ(tabPositionsOf(copiedTabs->GetTabStops_()), (std::vector<double>{2.0}));
        ASSERT_TRUE(t.undo()->Redo(nullptr));
        EXPECT_EQ(tabPositionsOf(copiedTabs->GetTabStops_()),
                  (adding ? std::vector<double>{1.0, 2.0} : std::vector<double>{}));
    }
}

}  // namespace
}  // namespace tsr
