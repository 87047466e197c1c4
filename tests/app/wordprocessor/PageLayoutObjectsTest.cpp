// What a page lists besides its columns: floating objects and their rectangles, notes, breaks,
// tracked changes and comments, misspelt ranges; the cut-outs of floating objects from a text path
// and forgetting a page's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::expectRectNear;
using testing::layout::frameOver;
using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;

// One letter page with two paragraphs, "first paragraph" and "second paragraph", whose frames lie
// at (72, 72) and (72, 300).
struct PageFixture {
    // The members are built in this order, and each uses the ones before it: paragraphs need the
    // section, and the page needs the document. They are destroyed in reverse, so the page goes
    // before its document. Reordering them would break both.
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = d.addParagraph(section, u"first paragraph");
    Paragraph1* second = d.addParagraph(section, u"second paragraph");
    LayoutPage p{d.document.get()};
    CoreTextPageInfo* page = p.page;
    ColumnInfo* column = nullptr;

    PageFixture() {
        p.addSection(section);
        column = page->NewColumn();
        // The column runs from 72 to 720 points, the body of a letter page with one inch margins.
        column->setRect(makeRect(72, 72, 468, 648));
        // Offsets count the paragraph end as one glyph: 15 letters and spaces plus the end make
        // 16, and the second paragraph's 16 + 1 lead to 33. The two frames therefore meet at
        // offset 16 without a gap.
        column->AddParagraphFrame(frameOver(d, 0, 16, makeRect(72, 72, 468, 200)));
        column->AddParagraphFrame(frameOver(d, 16, 33, makeRect(72, 300, 468, 100)));
    }
};

// The stored inches become points, so left 1 and right 3 give x 72 and width 144. Modes 0 and 2
// add the container's offset, as in 72 + 10 = 82 and 144 + 20 = 164; the other modes shown ignore
// it. Keeping on the page only moves an object that sticks out: 700 + 144 = 844 is 52 past the
// paper's 792, so its top becomes 648.
TEST(PageLayoutFloatingItemInfo, RectangleOnThePageByPositionMode) {
    struct Case {
        const char* name;
        int32_t mode;
        Point containerOffset;
        bool keepOnPage;
        double top, bottom;  // inches; left 1 and right 3
        Rect expected;
    } cases[] = {
        {"page coordinates", 1, {10, 20}, false, 2, 4, makeRect(72, 144, 144, 144)},
        {"from the container", 0, {10, 20}, false, 2, 4, makeRect(82, 164, 144, 144)},
        {"from the column", 2, {10, 20}, false, 2, 4, makeRect(82, 164, 144, 144)},
        {"another mode reads as the page", 7, {10, 20}, false, 2, 4, makeRect(72, 144, 144, 144)},
        {"kept on the page: lifted", 1, {}, true, 700 / 72.0, 844 / 72.0, makeRect(72, 648, 144, 144)},
        {"kept on the page: already on it", 1, {}, true, 600 / 72.0, 744 / 72.0, makeRect(72, 600, 144, 144)},
    };
    for (const Case& c : cases) {
        PageFixture f;
        // The edges are passed as left, top, right and bottom, followed by the wrapping and the
        // position mode.
        FloatingItem* item = f.d.addFloatingItem(f.first, 1, c.top, 3, c.bottom, 1, c.mode);
        FloatingItemInfo* info = f.page->findOrCreateFloatingItemInfo(item);
        ASSERT_NE(info, nullptr) << c.name;
        info->setPtContainerOffset(c.containerOffset);
        // The tolerance of 0.05 points is 1/1440 of an inch, the same as in the write-back test
        // below.
        expectRectNear(info->GetRect(f.page, c.keepOnPage), c.expected, 0.05f, c.name);
    }
    // Without an item the answer is an empty rectangle, even with a null page and the request to
    // keep it on the page.
    expectRectNear(make<FloatingItemInfo>()->GetRect(nullptr, true), Rect{}, 0, "without an item");
}

// Writing back is the reverse of reading: the dragged rectangle is in page points and the item
// stores inches. In mode 0 the origin of the frame holding the anchor offset is taken off first.
// For the second frame at (72, 300) that gives (144 - 72) / 72 = 1 and (360 - 300) / 72 = 60 / 72.
TEST(PageLayoutFloatingItemInfo, SetRectWritesTheRectangleBackRelativeToTheAnchorsFrame) {
    struct Case {
        const char* name;
        int32_t mode;
        // A glyph offset in the body: 3 falls in the first paragraph's frame, 20 in the second's.
        uint32_t anchorAt;
        bool keepOnPage;
        // In the last row the rectangle would end at 780 + 36 = 816, past the paper's 792, so it
        // is stored with its top at 756 points, or 10.5 inches.
        Rect dragged;
        double left, top;  // inches, stored
    } cases[] = {
        {"page coordinates whatever the paragraph", 1, 20, false, makeRect(144, 360, 72, 36), 2, 5},
        {"from the first paragraph's frame", 0, 3, false, makeRect(144, 360, 72, 36), 1, 4},
        {"from the second paragraph's frame", 0, 20, false, makeRect(144, 360, 72, 36), 1, 60 / 72.0},
        {"kept on the page", 1, 20, true, makeRect(144, 780, 72, 36), 2, 11 - 0.5},
    };
    for (const Case& c : cases) {
        PageFixture f;
        FloatingItem* item = f.d.addFloatingItem(f.first, 0, 0, 1, 1, 1, c.mode);
        FloatingItemInfo* info = f.page->findOrCreateFloatingItemInfo(item);
        ASSERT_NE(info, nullptr);
        info->SetRect(c.dragged, c.anchorAt, f.page, c.keepOnPage);
        // The results are read through the record and not through the item made above, so they
        // hold whether or not the move kept the same item object.
        ASSERT_NE(info->floatingItem(), nullptr) << c.name;
        EXPECT_NEAR(info->floatingItem()->GetLeft(), c.left, 1.0 / 1440) << c.name;
        EXPECT_NEAR(info->floatingItem()->GetTop(), c.top, 1.0 / 1440) << c.name;
        // Moving must not resize: 72 by 36 points is stored as 1 by 0.5 inches in every mode.
        EXPECT_NEAR(info->floatingItem()->GetRight() - info->floatingItem()->GetLeft(), 1, 1.0 / 1440) << c.name;
        EXPECT_NEAR(info->floatingItem()->GetBottom() - info->floatingItem()->GetTop(), 0.5, 1.0 / 1440) << c.name;
        // The record keeps an anchor of its own beside the item, and the two must agree after the
        // object has moved to another paragraph.
        EXPECT_EQ(info->anchor(), info->floatingItem()->GetObjectAnchor()) << c.name;
        // The move reuses the entry and does not list the object a second time.
        EXPECT_EQ(f.page->floatingObjects().size(), 1u) << c.name;
    }
}

TEST(PageLayoutFloatingItemInfo, AnOffsetOutsideTheBodyLeavesTheRecordAsItWas) {
    PageFixture f;
    FloatingItem* item = f.d.addFloatingItem(f.first, 1, 1, 2, 2);
    FloatingItemInfo* info = f.page->findOrCreateFloatingItemInfo(item);
    const Rect before = info->GetRect(f.page, false);
    // The two paragraphs end at offset 33, so 100000 has no place to anchor to. The whole change
    // is refused: neither the item nor its rectangle may be left half updated.
    info->SetRect(makeRect(300, 300, 10, 10), 100000, f.page, false);
    EXPECT_EQ(info->floatingItem(), item);
    expectRectNear(info->GetRect(f.page, false), before, 0, "unchanged");
}

// A note's record answers from the note itself. Reading it must have no effect on the model, which
// is why the bare note is asked for its text again after the record's getters have run.
TEST(PageLayoutFootnoteInfo, ReferenceSizeTextAndKind) {
    PageFixture f;
    FootEndNote* note = f.d.addNote(f.first, false, u"The note's text.");
    FootEndNote* endnote = f.d.addNote(f.second, true, u"At the end.");
    FootnoteInfo* info = f.page->findOrCreateFootnoteInfo(note);
    // The getter does not return what was set: 10 goes in and 6 comes out, a smaller size for the
    // reference in the line.
    info->SetInlineFontSize(10);
    EXPECT_EQ(info->GetInlineFontSize(), 6);
    EXPECT_FALSE(info->IsEndnote());
    ASSERT_NE(info->GetText(), nullptr);
    // A search limited to position 0 is a test for the beginning, so the note's text may go on
    // after these words.
    EXPECT_EQ(info->GetText()->u16().rfind(u"The note's text.", 0), 0u);
    EXPECT_TRUE(f.page->findOrCreateEndnoteInfo(endnote)->IsEndnote());
    // A note without a text paragraph has neither paragraph nor text, and none is made.
    auto bare = make<FootEndNote>(false);
    FootnoteInfo* bareInfo = f.page->findOrCreateFootnoteInfo(bare.get());
    EXPECT_EQ(bareInfo->GetParagraph(), nullptr);
    EXPECT_EQ(bareInfo->GetText(), nullptr);
    EXPECT_EQ(bare->GetNoteText(false), nullptr);
    // The footnote and the endnote sit in separate lists of the page, and this lookup has to
    // search both.
    EXPECT_TRUE(f.page->FootOrEndNoteAtOffset(note->GetGlyphOffset()));
    EXPECT_TRUE(f.page->FootOrEndNoteAtOffset(endnote->GetGlyphOffset()));
    EXPECT_FALSE(f.page->FootOrEndNoteAtOffset(1));
}

// Layout can meet the same object more than once, so registering has to be repeatable: the same
// model object gives back the same entry. The lists are emptied by a relayout and then filled
// again under the same rule.
TEST(PageLayoutPageObjects, FindOrCreateKeepsOneEntryPerModelObjectAcrossRelayouts) {
    PageFixture f;
    FloatingItem* item = f.d.addFloatingItem(f.first, 1, 1, 2, 2);
    FootEndNote* note = f.d.addNote(f.first, false, u"note");
    FootEndNote* endnote = f.d.addNote(f.second, true, u"endnote");
    PageBreak* pageBreak = f.second->NewPageBreak(0xFFFFFFFFu);
    ColumnBreak* columnBreak = f.second->NewColumnBreak(0xFFFFFFFFu);
    InlineItem* inlineItem = f.second->NewInlineItem(0xFFFFFFFFu);
    f.d.content()->ClearCache();
    CoreTextPageInfo* page = f.page;

    // The entries are returned as plain object pointers, so two passes can be compared for
    // identity and not just for equal content.
    auto registerAll = [&] {
        return std::vector<Object*>{
            page->findOrCreateFloatingItemInfo(item),       page->findOrCreateFootnoteInfo(note),
            page->findOrCreateEndnoteInfo(endnote),         page->findOrCreatePageBreakInfo(pageBreak),
            page->findOrCreateColumnBreakInfo(columnBreak), page->findOrCreateInlineImageInfo(inlineItem)};
    };
    auto sizes = [&] {
        return std::vector<size_t>{page->floatingObjects().size(), page->GetFootnotes().size(),
                                   page->GetEndnotes().size(),     page->GetPageBreaks().size(),
                                   page->GetColumnBreaks().size(), page->inlineItems().size()};
    };
    // These pointers are compared only before the relayout, which empties the lists that hold the
    // entries.
    const std::vector<Object*> firstPass = registerAll();
    EXPECT_EQ(registerAll(), firstPass) << "the second pass answers the first pass's entries";
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 1, 1, 1, 1}));
    // An entry is linked to its page or document record when it is made, without a further call.
    EXPECT_EQ(page->GetPageBreaks()[0]->pageInfo(), page);
    EXPECT_EQ(page->inlineItems()[0]->pageInfo(), page);
    EXPECT_EQ(page->floatingObjects()[0]->documentInfo(), f.p.info.get());

    // Laid out again, the page registers everything afresh, once.
    page->setNeedsLayout(false);
    EXPECT_EQ(sizes(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
    // Registering twice shows that the rule of one entry for each object also holds for the
    // refilled lists.
    registerAll();
    registerAll();
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 1, 1, 1, 1}));
}

// An entry needs an anchor that still stands in the text. An item with a detached anchor, an item
// without an anchor and a null item are all refused with null, so callers have to check the
// result.
TEST(PageLayoutPageObjects, AFloatingItemWithoutAPlaceInTheTextGetsNoEntry) {
    PageFixture f;
    // An anchor taken out of its paragraph.
    FloatingItem* item = f.d.addFloatingItem(f.first, 1, 1, 2, 2);
    // The item and its anchor are held here because the next step takes the anchor out of the
    // paragraph, and both are still needed afterwards.
    Ref<FloatingItem> held = item;
    Ref<ObjectAnchor> anchor = item->GetObjectAnchor();
    anchor->DeleteObjectFromParent(false);
    EXPECT_EQ(f.page->findOrCreateFloatingItemInfo(item), nullptr);
    // An item whose anchor is gone altogether.
    auto orphan = make<FloatingItem>(nullptr);
    EXPECT_EQ(f.page->findOrCreateFloatingItemInfo(orphan.get()), nullptr);
    EXPECT_EQ(f.page->findOrCreateFloatingItemInfo(nullptr), nullptr);
    // A refusal must not leave an empty entry behind in the list.
    EXPECT_TRUE(f.page->floatingObjects().empty());
}

// The entry object stays the same and is pointed at another item, so code that holds the entry
// sees the replacement.
TEST(PageLayoutPageObjects, ReplaceFloatingObjectPointsTheEntryAtTheNewItem) {
    PageFixture f;
    FloatingItem* oldItem = f.d.addFloatingItem(f.first, 1, 1, 2, 2);
    FloatingItem* newItem = f.d.addFloatingItem(f.second, 3, 3, 4, 4);
    FloatingItemInfo* entry = f.page->findOrCreateFloatingItemInfo(oldItem);
    // Replacing by null clears only the anchor. The entry keeps the old item, and that is how the
    // second call can still find it by that item.
    f.page->ReplaceFloatingObject(oldItem, nullptr);
    EXPECT_EQ(entry->floatingItem(), oldItem);
    EXPECT_EQ(entry->anchor(), nullptr);
    f.page->ReplaceFloatingObject(oldItem, newItem);
    EXPECT_EQ(entry->floatingItem(), newItem);
    // The anchor comes from the new item, which sits in the second paragraph, so it has to change
    // together with the item.
    EXPECT_EQ(entry->anchor(), newItem->GetObjectAnchor());
}

// --- review entries ---------------------------------------------------------------------------------

// LibreOffice's package with an insertion by Ann Author, a deletion and an insertion by Bob Editor
// and comments by Reviewer One and Reviewer Two.
struct ReviewedFixture {
    // The document is loaded while the members are being built because the page on the next lines
    // takes it. It is declared first for that reason.
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(
        String::fromUTF8(testing::FixturePath("docx/lo_content.docx")).get(), nullptr, nullptr);
    LayoutPage p{document.get()};
    std::vector<Ref<ReviewObjectBase>> reviews;

    ReviewedFixture() {
        // A fatal assertion cannot be used in a constructor, so a failed load is recorded here and
        // the list stays empty. The tests check the list before they go on.
        EXPECT_TRUE(document);
        if (!document) return;
        auto found = MutableArray::create();
        // The range covers the whole body, from 0 to its glyph length, so no change is missed.
        document->GetReviewObjectsInRange(
            found.get(), document->newRange(0, document->GetDocumentContent()->GetGlyphLength()).get());
        for (uint32_t i = 0; i < found->count(); ++i)
            reviews.push_back(cast<ReviewObjectBase>(found->objectAtIndex(i)));
    }
};

// An entry copies what the balloon shows from its review object: author, date, kind and text. Kind
// 0 is an insertion, 1 a deletion and 2 a comment. The author's number comes from the document
// record, so all entries of one author share it.
TEST(PageLayoutTrackChanges, EntriesCarryAuthorDateKindAndTextOnce) {
    ReviewedFixture f;
    // One change by Ann, two by Bob and two comments make five.
    ASSERT_EQ(f.reviews.size(), 5u);
    CoreTextPageInfo* page = f.p.page;
    for (const Ref<ReviewObjectBase>& review : f.reviews)
        page->FindOrCreateTrackChangeInfo(review.get(), f.p.info.get());
    // The second pass must find the existing entries; otherwise the count below would be ten.
    for (const Ref<ReviewObjectBase>& review : f.reviews)
        page->FindOrCreateTrackChangeInfo(review.get(), f.p.info.get());
    ASSERT_EQ(page->trackChanges().size(), 5u);

    std::map<std::string, std::vector<int>> kindsByAuthor;
    std::map<std::string, uint32_t> idByAuthor;
    for (const Ref<TrackChangeInfo>& entry : page->trackChanges()) {
        ReviewObjectBase* review = entry->reviewObject();
        const std::string author = entry->author()->toUTF8();
        kindsByAuthor[author].push_back(entry->type());
        // The first entry of an author fixes the number, and later ones are compared with it.
        if (idByAuthor.count(author)) EXPECT_EQ(idByAuthor[author], entry->authorid()) << author;
        idByAuthor[author] = entry->authorid();
        EXPECT_EQ(entry->date()->timeIntervalSinceReferenceDate(),
                  review->GetTimestamp()->timeIntervalSinceReferenceDate());
        // The date is equal in value but must be a separate object.
        EXPECT_NE(entry->date(), review->GetTimestamp()) << "a copy";
        EXPECT_TRUE(entry->needsLayout());
        const bool comment = cast<CommentX>(review) != nullptr;
        const auto* change = cast<TrackChangeObject>(review);
        // The kind is worked out from the review object's class: a comment first, then the
        // deletion flag of a tracked change, and an insertion otherwise.
        EXPECT_EQ(entry->type(), comment ? 2 : (change && change->m_bDelete ? 1 : 0)) << author;
        const Ref<String> description = review->GetDescription(0xFFFFFFFFu);
        // A missing text and an empty one count as the same here, on both sides.
        EXPECT_EQ(entry->text() ? entry->text()->toUTF8() : "", description ? description->toUTF8() : "");
    }
    EXPECT_EQ(kindsByAuthor["Ann Author"], (std::vector<int>{0}));
    std::vector<int> bob = kindsByAuthor["Bob Editor"];
    // Bob's two kinds are sorted so that the check does not depend on which of his changes comes
    // first.
    std::sort(bob.begin(), bob.end());
    EXPECT_EQ(bob, (std::vector<int>{0, 1}));
    EXPECT_EQ(kindsByAuthor["Reviewer One"], (std::vector<int>{2}));
    EXPECT_EQ(kindsByAuthor["Reviewer Two"], (std::vector<int>{2}));
    // Authors numbered 0, 1, 2, 3 in the order they were met.
    std::set<uint32_t> ids;
    // A set drops repeats and order, so this proves that the numbers run from 0 without gaps or
    // sharing.
    for (const auto& [author, id] : idByAuthor) ids.insert(id);
    EXPECT_EQ(ids, (std::set<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(idByAuthor["Ann Author"], f.p.info->GetTrackChangeAuthorIndex(String::literal(u"Ann Author").get()));
    // Four authors are known, so the next free number is 4. The null query does not use it up: the
    // new name asked for afterwards still gets 4.
    EXPECT_EQ(f.p.info->GetTrackChangeAuthorIndex(nullptr), 4u);
    EXPECT_EQ(f.p.info->GetTrackChangeAuthorIndex(String::literal(u"Someone new").get()), 4u);
}

// Lookup by position and removal by range treat a range's end differently: a position at a
// change's end no longer belongs to it, while a change that starts at the end of the removal range
// is removed.
TEST(PageLayoutTrackChanges, RangeRemovalAndLookupByPosition) {
    ReviewedFixture f;
    ASSERT_FALSE(f.reviews.empty());
    CoreTextPageInfo* page = f.p.page;
    for (const Ref<ReviewObjectBase>& review : f.reviews)
        page->FindOrCreateTrackChangeInfo(review.get(), f.p.info.get());
    // The starts are sorted in a separate list, so that indexes 1 and 3 mean places in the text
    // and not the order of registration.
    std::vector<uint32_t> starts;
    for (const Ref<ReviewObjectBase>& review : f.reviews) starts.push_back(review->GetGlyphOffset());
    std::sort(starts.begin(), starts.end());

    // An inserted change is found from inside its range, not from its end.
    for (const Ref<TrackChangeInfo>& entry : page->trackChanges()) {
        if (entry->type() != 0) continue;
        Ref<DocumentRange> range = entry->reviewObject()->newRange();
        // At the start of an insertion the flag makes no difference: both calls have to find the
        // same change.
        EXPECT_EQ(page->trackChangeFromDocumentPosition(range->GetStart(), true)->reviewObject(),
                  page->trackChangeFromDocumentPosition(range->GetStart(), false)->reviewObject());
        TrackChangeInfo* atEnd = page->trackChangeFromDocumentPosition(range->GetEnd(), true);
        // Another change may begin right where this one ends, so finding a neighbour is fine; only
        // the change itself must not be found.
        EXPECT_TRUE(!atEnd || atEnd->reviewObject() != entry->reviewObject());
    }

    // Both ends of the range count: removing [second start, fourth start] leaves the outer two.
    const size_t before = page->trackChanges().size();
    Ref<DocumentRange> range = f.document->newRange(starts[1], starts[3]);
    // The changes inside are counted and not assumed to be three, because two of them may start at
    // the same offset.
    const size_t inside =
        std::count_if(starts.begin(), starts.end(), [&](uint32_t s) { return starts[1] <= s && s <= starts[3]; });
    // Something is selected before the removal, so the removal runs on a page with a selected
    // change.
    page->SetSelectedTrackChange(page->trackChanges()[0].get());
    page->DeleteTrackChangesInRange(range.get());
    EXPECT_EQ(page->trackChanges().size(), before - inside);
    // The ones that stay must start strictly outside the range, which also shows that the right
    // entries were removed and not just the right number.
    for (const Ref<TrackChangeInfo>& entry : page->trackChanges()) {
        const uint32_t s = entry->reviewObject()->GetGlyphOffset();
        EXPECT_TRUE(s < starts[1] || s > starts[3]) << s;
    }
}

// A balloon's look depends only on its own entry: the colours on the author's number, the header
// on author and date, the body on kind, text and the document's view. Most entries here are
// therefore filled by hand and need no page.
TEST(PageLayoutTrackChanges, BalloonColoursHeaderAndBody) {
    ReviewedFixture f;
    ASSERT_FALSE(f.reviews.empty());
    Ref<TrackChangeInfo> a = make<TrackChangeInfo>(), b = make<TrackChangeInfo>();
    a->setAuthorid(0);
    // The colours repeat after a while: number 6 gets the same pair as number 0, so more authors
    // than colours cause no error.
    b->setAuthorid(6);
    graphics::Color aStrong, aLight, bStrong, bLight;
    a->GetColors(aStrong, aLight);
    b->GetColors(bStrong, bLight);
    EXPECT_EQ(aStrong, bStrong);
    EXPECT_EQ(aLight, bLight);
    EXPECT_EQ(aStrong, graphics::Color::rgb(0.173f, 0.3f, 0.656f, 1.0));
    b->setAuthorid(5);
    b->GetColors(bStrong, bLight);
    EXPECT_EQ(bLight, graphics::Color::rgb(0.4f, 0.8f, 1.0f, 1.0));

    // An empty author is the unknown editor.
    RirizoReruzu::DateFormatter formatter(true);
    // The expected header is built with this same formatter, so the check does not depend on how
    // the date is written out.
    formatter.setDateStyle(calendar::Style::Short);
    a->setAuthor(String::literal(u"").get());
    a->setDate(make<Date>(0).get());
    const std::string header = a->GetHeaderText(&formatter)->toUTF8();
    EXPECT_EQ(header, "Unknown editor " + formatter.stringFromDate(a->date())->toUTF8());
    a->setAuthor(String::literal(u"Ann").get());
    // The name is followed by one space and then the date.
    EXPECT_EQ(a->GetHeaderText(&formatter)->toUTF8().rfind("Ann ", 0), 0u);

    // The kind label: a deletion reads as deleted on the final view and as inserted on the
    // original text; an unknown kind has no body.
    struct Case {
        int type;
        bool finalView;
        const char* body;
    } cases[] = {
        {0, true, "Inserted: words"}, {1, true, "Deleted: words"}, {1, false, "Inserted: words"},
        {2, true, "Comment: words"},  {7, true, nullptr},
    };
    // Only the row for the original text needs this document; the other entries have no review
    // object and read as in the final view.
    Ref<Document1> original = f.document->GetOriginalDocument();
    for (const Case& c : cases) {
        Ref<TrackChangeInfo> entry = make<TrackChangeInfo>();
        entry->setType(c.type);
        entry->setText(String::literal(u"words").get());
        if (!c.finalView) {
            // A review object of a document that keeps a final version of itself.
            ASSERT_NE(original, nullptr);
            ASSERT_FALSE(original->IsFinalDocument());
            // The review object only supplies the document here. Its class is a comment while the
            // entry's kind is set to deletion, so the label has to come from the kind.
            entry->setReviewObject(make<CommentX>(original.get(), original->newStartPosition().get()).get());
        }
        // Kind 7 gives no body at all, although the entry has a text, so callers must be ready for
        // null.
        const Ref<String> body = entry->GetBodyText();
        if (!c.body) EXPECT_EQ(body, nullptr) << c.type;
        else EXPECT_EQ(body ? body->toUTF8() : "", c.body) << c.type << (c.finalView ? " final" : " original");
    }
}

// Sorting uses the entries' own comparison, by where their changes start in the document.
// Accepting goes through the entry to the document, so its effect is counted in the document and
// not in the page's list.
TEST(PageLayoutTrackChanges, SortingByWhereTheChangesStartAndAcceptingThem) {
    ReviewedFixture f;
    ASSERT_EQ(f.reviews.size(), 5u);
    CoreTextPageInfo* page = f.p.page;
    // The changes are registered from last to first, so the list is out of order before it is
    // sorted.
    for (auto it = f.reviews.rbegin(); it != f.reviews.rend(); ++it)
        page->FindOrCreateTrackChangeInfo(it->get(), f.p.info.get());
    std::vector<Ref<TrackChangeInfo>> sorted = page->trackChanges();
    std::sort(sorted.begin(), sorted.end(),
              [](const Ref<TrackChangeInfo>& x, const Ref<TrackChangeInfo>& y) { return x->compare(y.get()) < 0; });
    // Neighbours may start at the same offset, so equal starts are allowed; only a step backwards
    // fails.
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1]->reviewObject()->GetGlyphOffset(), sorted[i]->reviewObject()->GetGlyphOffset());
    // The comparison gives exactly -1 and 1 for the outer two, and swapping the operands swaps the
    // sign.
    EXPECT_EQ(sorted.front()->compare(sorted.back().get()), -1);
    EXPECT_EQ(sorted.back()->compare(sorted.front().get()), 1);

    // Accepting the deletion decides it; accepting a comment leaves it.
    auto reviewCount = [&] {
        // Each call asks the document afresh, because a list taken before the changes were
        // accepted would still hold all five.
        auto found = MutableArray::create();
        f.document->GetReviewObjectsInRange(
            found.get(), f.document->newRange(0, f.document->GetDocumentContent()->GetGlyphLength()).get());
        return found->count();
    };
    // The comments are accepted first, while the count is still known to be five, so any loss here
    // would be theirs.
    for (const Ref<TrackChangeInfo>& entry : sorted)
        if (entry->type() == 2) entry->accept();
    EXPECT_EQ(reviewCount(), 5u);
    for (const Ref<TrackChangeInfo>& entry : sorted)
        if (entry->type() == 1) entry->accept();
    EXPECT_EQ(reviewCount(), 4u);
    make<TrackChangeInfo>()->reject();  // no review object: nothing to do
}

// --- misspelt ranges --------------------------------------------------------------------------------

TEST(PageLayoutSpelling, LookupAndInvalidationOfMisspeltRanges) {
    // The misspelt range from 10 to 15 is the "graph" of the first paragraph. For a lookup its end
    // is outside: 14 finds it and 15 does not.
    PageFixture f;
    CoreTextPageInfo* page = f.page;
    Ref<DocumentRange> word = f.d.document->newRange(10, 15);
    page->AddSpellingError(word.get());
    EXPECT_EQ(page->spellErrorFromDocumentPosition(f.d.at(10).get()), word.get());
    EXPECT_EQ(page->spellErrorFromDocumentPosition(f.d.at(14).get()), word.get());
    EXPECT_EQ(page->spellErrorFromDocumentPosition(f.d.at(15).get()), nullptr);

    // A range is dropped when the changed text starts before its end and ends at or after its
    // start. For 10 to 15 a change of 2 to 10 only touches the start and still removes it, while
    // 15 to 20 touches the end and does not; 2 to 9 stops short.
    struct Case {
        uint32_t from, to;
        bool removed;
    } cases[] = {{12, 20, true},  {5, 12, true}, {9, 16, true}, {10, 15, true},
                 {15, 20, false}, {2, 10, true}, {2, 9, false}};
    for (const Case& c : cases) {
        // Rows that keep the range would leave it in the list for the next row, so the list is
        // emptied first and both the range and the selection are set again.
        page->invalidateSpellingErrors();
        page->AddSpellingError(word.get());
        page->SetSelectedSpellError(word.get());
        page->InvalidateSpellErrorsFrom(f.d.at(c.from).get(), f.d.at(c.to).get());
        EXPECT_EQ(page->GetSpellingErrors().empty(), c.removed) << c.from << "-" << c.to;
        // A selection left behind would refer to a range that the page no longer lists.
        EXPECT_EQ(page->GetSelectedSpellError() == nullptr, c.removed) << "the selection goes with its range";
    }
}

// --- cut-outs ---------------------------------------------------------------------------------------

// The bounds of each closed figure of a path of rectangles.
std::vector<Rect> figureBounds(const graphics::Path& path) {
    std::vector<Rect> rects;
    // The bounds start empty for each figure and grow point by point, so the corners may come in
    // any order.
    layoutgeometry::UnionBounds bounds;
    // Tells the first figure from the later ones: without it the first move would add an empty
    // rectangle to the result.
    bool open = false;
    for (const graphics::PathElement& element : path.elements()) {
        // A move begins the next figure, so the one collected so far is stored here. The last
        // figure has no move after it and is stored after the loop.
        if (element.kind == graphics::PathElement::Kind::MoveTo) {
            if (open) rects.push_back(bounds.rect());
            bounds = {};
            open = true;
        }
        // A close element has no point of its own. Only the first point of other elements is read,
        // which is enough for straight edges but not for curves.
        if (element.kind != graphics::PathElement::Kind::Close)
            bounds.add(makeRect(element.p[0].x, element.p[0].y, 0, 0));
    }
    if (open) rects.push_back(bounds.rect());
    return rects;
}

// The cut-outs of a column's path back in page coordinates (y down): the path mirrors the page
// inside the column.
std::vector<Rect> cutoutRects(const graphics::Path& path, const Rect& column) {
    std::vector<Rect> rects = figureBounds(path);
    // Mirroring inside the column turns y into (top + bottom) - y, which is the same as flipping a
    // page of height 2 * 72 + 648 = 792. A hole at page y 134 with height 92 lies at 792 - 134 -
    // 92 = 566 in the path, and the same flip brings it back to 134.
    for (Rect& r : rects)
        r = CoreTextPageInfo::GetTransformedRect(r, makeRect(0, 0, 0, 2 * column.origin.y + column.size.height));
    return rects;
}

// The even-odd rule over a path of rectangles: inside an odd number of them.
bool evenOddFilled(const graphics::Path& path, Point p) {
    // Counts the rectangles around the point. Left and top edges belong to a rectangle, right and
    // bottom ones do not, so a point on a shared edge is counted once.
    int inside = 0;
    for (const Rect& r : figureBounds(path))
        inside += p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
                  p.y < r.origin.y + r.size.height;
    return inside % 2 == 1;
}

// A hole is the object's rectangle with 10 points added on each side and then cut to the column.
// An object from 0 to 1.5 inches reaches from -10 to 118 points, and from the column's left at 72
// that leaves 46. One ending at 0.8 inches reaches only 67.6 and makes no hole.
TEST(PageLayoutCutouts, FloatingObjectsBecomeHolesInTheColumnsPath) {
    const Rect column = makeRect(72, 72, 468, 648);
    struct Case {
        const char* name;
        double left, top, right, bottom;  // inches, page coordinates
        // Wrapping 1 cuts out the area around the object, 2 takes the column's full width at the
        // object's height, as in 350 to 406 for 5 to 5.5 inches, and 0 cuts nothing.
        int32_t wrap;
        std::vector<Rect> holes;  // page points
    } cases[] = {
        {"inside the column, 10 points around", 2, 2, 3, 3, 1, {makeRect(134, 134, 92, 92)}},
        {"partly off the column's left", 0, 3, 1.5, 4, 1, {makeRect(72, 206, 46, 92)}},
        {"off the page", 12, 12, 13, 13, 1, {}},
        {"its margin just short of the column", 0, 0, 0.8, 0.8, 1, {}},
        {"top and bottom spans the column", 4, 5, 4.5, 5.5, 2, {makeRect(72, 350, 468, 56)}},
        {"no wrapping", 2, 2, 3, 3, 0, {}},
    };
    for (const Case& c : cases) {
        PageFixture f;
        // Position mode 1 makes the inches above page coordinates, so the paragraph's place has no
        // influence on the hole.
        f.page->findOrCreateFloatingItemInfo(f.d.addFloatingItem(f.first, c.left, c.top, c.right, c.bottom, c.wrap, 1));
        graphics::Path path;
        f.page->AddPathCutouts(path, column, false);
        const std::vector<Rect> holes = cutoutRects(path, column);
        // The counts have to match before the loop below may use one index for both lists.
        ASSERT_EQ(holes.size(), c.holes.size()) << c.name;
        for (size_t i = 0; i < holes.size(); ++i) expectRectNear(holes[i], c.holes[i], 1e-3f, c.name);
    }
}

// The two objects are half an inch apart, so their areas overlap: the first covers x from 134 to
// 226, the second from 170 to 262, both at y from 134 to 226. The path keeps them as two separate
// rectangles and does not join them.
TEST(PageLayoutCutouts, OverlappingObjectsAndTheTallFlag) {
    PageFixture f;
    const Rect column = makeRect(72, 72, 468, 648);
    for (double left : {2.0, 2.5}) {
        FloatingItem* item = f.d.addFloatingItem(f.first, left, 2, left + 1, 3, 1, 1);
        f.page->findOrCreateFloatingItemInfo(item);
    }
    graphics::Path all, allButLast;
    f.page->AddPathCutouts(all, column, false);
    // With the flag set, the last object in the list is left out and the others still make their
    // holes.
    f.page->AddPathCutouts(allButLast, column, true);
    EXPECT_EQ(cutoutRects(all, column).size(), 2u);
    ASSERT_EQ(cutoutRects(allButLast, column).size(), 1u);
    expectRectNear(cutoutRects(allButLast, column)[0], makeRect(134, 134, 92, 92), 1e-3f, "the first one");

    // The column's path with the cut-outs, filled by the even-odd rule on a page-high context:
    // the path's bottom-up coordinates come out as the page's. A point inside one object is a
    // hole; inside both it is crossed twice and filled again.
    graphics::Path text;
    // The column goes in first, so a point of the text counts one crossing before any object is
    // added. One object makes it two, which is a hole, and both make it three, which is filled.
    text.addRect(column);
    f.page->AddPathCutouts(text, column, false);
    // The context's height of 792 matches the flip of this column, whose top and bottom, 72 and
    // 720, add up to 792. With another height the drawn holes would be moved up or down against
    // the page.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(792);
    context->addPath(text);
    context->eoFillPath();
    const std::vector<graphics::RecordedOperation>& operations = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(operations.size(), 1u);
    // The holes depend on this rule, since each is just another rectangle inside the column's.
    EXPECT_EQ(operations[0].rule, graphics::FillRule::EvenOdd);
    const graphics::Path& drawn = operations[0].path;
    EXPECT_TRUE(evenOddFilled(drawn, {100, 500})) << "the column alone";
    EXPECT_FALSE(evenOddFilled(drawn, {140, 180})) << "the first object alone";
    EXPECT_TRUE(evenOddFilled(drawn, {200, 180})) << "both objects";
    EXPECT_FALSE(evenOddFilled(drawn, {250, 180})) << "the second object alone";
    EXPECT_FALSE(evenOddFilled(drawn, {600, 180})) << "beside the column";
}

// Angles are in radians and are brought into the range from 0 to a full turn. Infinity and
// not-a-number give 0, so they cannot spread into the geometry.
TEST(PageLayoutCutouts, TurnedObjectsAndAngles) {
    PageFixture f;
    const Rect column = makeRect(72, 72, 468, 648);
    FloatingItem* item = f.d.addFloatingItem(f.first, 3, 3, 5, 4, 1, 1);
    f.page->findOrCreateFloatingItemInfo(item);
    struct Case {
        float angle, normalized;
    } angles[] = {{-1.0f, 5.28318530717958f},
                  {7.0f, 7.0f - 6.28318530717958f},
                  {0.5f, 0.5f},
                  {std::numeric_limits<float>::infinity(), 0},
                  {std::numeric_limits<float>::quiet_NaN(), 0},
                  {1e30f, float(std::fmod(double(1e30f), double(6.28318530717958f)))}};
    // For -1 a full turn is added, for 7 one is taken off. At 1e30 neighbouring floats lie much
    // further apart than a full turn, so taking off turns one by one would never end; the expected
    // value is a remainder.
    for (const Case& c : angles) EXPECT_NEAR(CoreTextPageInfo::NormalizeAngle(c.angle), c.normalized, 1e-5) << c.angle;
    // For a large negative angle only the range is checked, since rounding makes the exact result
    // depend on the way it is computed.
    EXPECT_GE(CoreTextPageInfo::NormalizeAngle(-1e9f), 0);
    EXPECT_LT(CoreTextPageInfo::NormalizeAngle(-1e9f), 6.2832f);
    // A turned object's area is turned about its centre: its bounds grow to those of the turned
    // rectangle (164 by 92 points with the margin), the centre stays.
    item->SetRotation(0.5);
    // The item was registered before it was turned, so the hole below also shows that the rotation
    // is read from the item when the path is built.
    ASSERT_NEAR(item->GetRotation(), 0.5, 1e-6);
    graphics::Path path;
    f.page->AddPathCutouts(path, column, false);
    const std::vector<Rect> holes = cutoutRects(path, column);
    ASSERT_EQ(holes.size(), 1u);
    // The area around the object is 206 to 370 by 206 to 298, with its centre at (288, 252).
    // Turned by 0.5 its bounds are 164 * 0.878 + 92 * 0.479 = 188 wide and 164 * 0.479 + 92 *
    // 0.878 = 159.4 high, each laid out evenly around the centre.
    expectRectNear(
        holes[0],
        makeRect(206 + 82 - 0.5f * float(164 * std::cos(0.5) + 92 * std::sin(0.5)),
                 206 + 46 - 0.5f * float(164 * std::sin(0.5) + 92 * std::cos(0.5)),
                 float(164 * std::cos(0.5) + 92 * std::sin(0.5)), float(164 * std::sin(0.5) + 92 * std::cos(0.5))),
        1e-2f, "turned");
}

// --- forgetting the layout --------------------------------------------------------------------------

TEST(PageLayoutPageObjects, SetNeedsLayoutForgetsTheLayoutButNotTheEndnotesOfAnEndnotesPage) {
    // Both rounds fill the page in the same way and differ only in the endnotes flag, so the
    // endnotes are the only result that may differ.
    for (bool endnotesOnly : {false, true}) {
        PageFixture f;
        CoreTextPageInfo* page = f.page;
        page->findOrCreateEndnoteInfo(f.d.addNote(f.second, true, u"end"));
        page->findOrCreateFootnoteInfo(f.d.addNote(f.first, false, u"foot"));
        page->findOrCreateFloatingItemInfo(f.d.addFloatingItem(f.first, 1, 1, 2, 2));
        Ref<DocumentRange> word = f.d.document->newRange(0, 5);
        page->AddSpellingError(word.get());
        // The selections are set beside the lists, so that a relayout which emptied only the lists
        // would leave them pointing at forgotten entries and fail below.
        page->SetSelectedSpellError(word.get());
        Ref<TrackChangeInfo> change = make<TrackChangeInfo>();
        page->AddTrackedChange(change.get());
        page->SetSelectedTrackChange(change.get());
        Ref<HeaderFooterInfo> header = page->NewHeaderFooterInfo();
        page->setHeaderInfo(header);
        page->setIsSetup(true);
        page->setPageFilledByLastAction(true);
        page->setLastPage(true);
        page->setPageNumber(3);
        page->SetFootnoteHeight(1);
        page->setEndNotesPageOnly(endnotesOnly);
        page->pageContinuationInfo()->setPosition(f.d.at(4).get());

        // The argument is false, so only the layout is forgotten here; the stored paper size is a
        // matter of its own.
        page->setNeedsLayout(false);
        EXPECT_FALSE(page->IsSetup());
        EXPECT_FALSE(page->pageFilledByLastAction());
        EXPECT_EQ(page->GetFootnoteHeight(), 0);
        EXPECT_TRUE(page->columnInfos().empty());
        // The sections go too, so a page has to be given its sections again before it is laid out
        // anew.
        EXPECT_TRUE(page->sectionInfos().empty());
        EXPECT_TRUE(page->floatingObjects().empty());
        EXPECT_TRUE(page->GetFootnotes().empty());
        EXPECT_TRUE(page->GetSpellingErrors().empty());
        EXPECT_TRUE(page->trackChanges().empty());
        EXPECT_EQ(page->GetSelectedSpellError(), nullptr);
        EXPECT_EQ(page->GetSelectedTrackChange(), nullptr);
        // A page holding nothing but endnotes keeps its list, while any other page collects its
        // endnotes again.
        EXPECT_EQ(page->GetEndnotes().size(), endnotesOnly ? 1u : 0u);
        // What the relayout does not touch.
        EXPECT_EQ(page->headerInfo(), header.get());
        EXPECT_TRUE(page->lastPage());
        EXPECT_EQ(page->pageNumber(), 3);
        // The place where the text continues is kept through the relayout and is cleared only by
        // its own call below.
        EXPECT_EQ(page->pageContinuationInfo()->position()->GetGlyphOffset(), 4u);
        page->invalidatePageContinuationInfo();
        EXPECT_TRUE(page->pageContinuationInfo()->IsEmpty());
    }
}

TEST(PageLayoutPageObjects, HeaderAndFooterColumnsTakeTheSectionsRectanglesInPoints) {
    PageFixture f;
    // The header reaches from its distance of 0.5 inches, 36 points, down to the top margin at 72.
    // The footer starts at the bottom margin, 720, and ends 36 points above the paper's edge. Both
    // span the 468 points between the side margins.
    HeaderFooterInfo* header = DocumentLayoutHelper::GetOrCreateHeaderForPage(f.page, f.p.info.get());
    ASSERT_TRUE(header);
    expectRectNear(header->rect(), makeRect(72, 36, 468, 36), 1e-4f, "header");
    // The second call has to return the column already on the page; a new one would lose whatever
    // had been laid out in it.
    EXPECT_EQ(DocumentLayoutHelper::GetOrCreateHeaderForPage(f.page, f.p.info.get()), header) << "made once";
    HeaderFooterInfo* footer = DocumentLayoutHelper::GetOrCreateFooterForPage(f.page, f.p.info.get());
    ASSERT_TRUE(footer);
    expectRectNear(footer->rect(), makeRect(72, 720, 468, 36), 1e-4f, "footer");
    EXPECT_EQ(footer->parent(), f.page);
    // The two pointers above are not used after this call, since the page gives up its header and
    // footer here.
    f.page->ForgetHeaderAndFooter();
    EXPECT_EQ(f.page->headerInfo(), nullptr);
    EXPECT_EQ(f.page->footerInfo(), nullptr);
}

// Which columns are searched depends on what the position belongs to, not on its number. Offsets
// start from zero in the body and again in a header, so the number alone could hit a frame of the
// wrong text.
TEST(PageLayoutPageObjects, ParagraphFrameByPositionSearchesTheBodyOrTheHeaderAndFooter) {
    PageFixture f;
    ColumnInfo* column = f.column;
    // Offset 16 is both the end of the first frame and the start of the second. With the flag set
    // the frame that starts there is chosen, without it the one that ends there.
    EXPECT_EQ(f.page->GetParagraphFrameFromDocumentPosition(f.d.at(16).get(), true),
              column->GetColumnFrames()[1].get());
    EXPECT_EQ(f.page->GetParagraphFrameFromDocumentPosition(f.d.at(16).get(), false),
              column->GetColumnFrames()[0].get());
    EXPECT_EQ(f.page->GetParagraphFrameFromDocumentPosition(nullptr, true), nullptr);

    // A header's positions count from the header: only the header and footer columns are asked,
    // though a body frame covers the same offsets.
    HeaderFooter1* header = f.section->GetOrCreateDefaultHeader();
    header->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"head line").get());
    Ref<DocumentPosition> inHeader = header->newStartPosition();
    // The position carries the text it counts from, and this is what sends the search to the
    // header and footer.
    ASSERT_EQ(inHeader->m_start.get(), header);
    Ref<ParagraphFrame> headerFrame = ParagraphFrame::initWithCTFrame(nullptr, inHeader.get());
    // The frame has no laid out text behind it, so its length is set by hand and it covers the
    // header's offsets 0 to 4.
    headerFrame->SetLength(4);
    Ref<HeaderFooterInfo> headerColumn = f.page->NewHeaderFooterInfo();
    headerColumn->AddParagraphFrame(headerFrame);
    f.page->setHeaderInfo(headerColumn);
    f.page->setFooterInfo(f.page->NewHeaderFooterInfo());
    EXPECT_EQ(f.page->GetParagraphFrameFromDocumentPosition(inHeader.get(), true), headerFrame.get());
    // Offset 6 still lies inside "head line" but past the header's frame. The body's first frame
    // covers 0 to 16, so a search that fell back to the body would find it instead of null.
    inHeader->Move(6);
    EXPECT_EQ(f.page->GetParagraphFrameFromDocumentPosition(inHeader.get(), true), nullptr);
}

}  // namespace
}  // namespace tsr
