// The text input's positions and ranges over the document: sameness by glyph offset alone, private
// copies that stay put while the model's places move, reversed and stale places made sound, and
// every glyph offset of a document through a wrapper and back.
#include <gtest/gtest.h>

#include "app/wordprocessor/view/CoreTextPosition.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// Takes places in a small document of one section and two paragraphs, wraps them as text input
// positions and ranges, and converts them back to model places. Positions are made from glyph
// offsets through the document, and results are compared as glyph offsets again, so a test does
// not depend on which object a place is anchored to. The document lives in the fixture, which has
// to outlast the places taken from it.
struct TwoParagraphs {
    LayoutDocument d;
    Section1* section = nullptr;
    TwoParagraphs() {
        section = d.addSection();
        d.addParagraph(section, u"First paragraph.");
        d.addParagraph(section, u"Second one.");
        d.content()->ClearCache();
    }
    Ref<DocumentPosition> at(uint32_t offset) const { return d.document->newOffsetPosition(offset); }
    uint32_t length() const { return d.document->GetGlyphLength(); }
};

// The two places differ only in table level, 0 offsets apart, and still count as the same and as
// an empty range. Null is handled on both sides: comparing with null answers false, and wrapping
// null gives null.
TEST(CoreTextPosition, SamenessIsByGlyphOffsetAloneAcrossTableLevels) {
    TwoParagraphs doc;
    Ref<DocumentPosition> a = doc.at(5);
    Ref<DocumentPosition> b = doc.at(5);
    b->SetTableLevel(2);
    Ref<CoreTextPosition> pa = CoreTextPosition::initWithDocumentPosition(a.get());
    Ref<CoreTextPosition> pb = CoreTextPosition::initWithDocumentPosition(b.get());
    EXPECT_TRUE(pa->isSameAs(pb.get()));
    EXPECT_TRUE(make<CoreTextRange>(a.get(), b.get())->isEmpty());
    Ref<CoreTextPosition> other = CoreTextPosition::initWithDocumentPosition(doc.at(6).get());
    EXPECT_FALSE(pa->isSameAs(other.get()));
    EXPECT_FALSE(pa->isSameAs(nullptr));
    EXPECT_FALSE(make<CoreTextRange>(a.get(), doc.at(6).get())->isEmpty());
    EXPECT_EQ(CoreTextPosition::initWithDocumentPosition(nullptr), nullptr);
}

// The live place moves from 3 to 7 and the wrapper stays at 3. Each call for the document position
// returns a new object, so a caller may move the answer freely.
TEST(CoreTextPosition, AWrapperKeepsItsOwnCopy) {
    TwoParagraphs doc;
    Ref<DocumentPosition> live = doc.at(3);
    Ref<CoreTextPosition> wrapper = CoreTextPosition::initWithDocumentPosition(live.get());
    live->Move(4);  // the model's place moves on
    EXPECT_EQ(wrapper->GetDocumentPosition()->GetGlyphOffset(), 3u);
    Ref<DocumentPosition> first = wrapper->GetDocumentPosition();
    Ref<DocumentPosition> second = wrapper->GetDocumentPosition();
    EXPECT_NE(first.get(), second.get());
    first->Move(2);
    EXPECT_EQ(wrapper->glyphOffset(), 3u) << "moving an answer does not move the wrapper";
    // In place: the wrapper keeps its own object and takes the other's place.
    const DocumentPosition* own = wrapper->position();
    // The address is compared as well as the offset: updating in place must not swap the wrapped
    // object, or a pointer taken from position() earlier would no longer be the wrapper's own.
    wrapper->fromDocumentPosition(live.get());
    EXPECT_EQ(wrapper->position(), own);
    EXPECT_EQ(wrapper->glyphOffset(), 7u);
    Ref<CoreTextPosition> source = CoreTextPosition::initWithDocumentPosition(doc.at(10).get());
    wrapper->fromCoreTextPosition(source.get());
    EXPECT_EQ(wrapper->glyphOffset(), 10u);
    EXPECT_EQ(wrapper->position(), own);
}

TEST(CoreTextRange, AReversedRangeIsOrderedWhenConvertedBack) {
    TwoParagraphs doc;
    Ref<DocumentRange> reversed = make<DocumentRange>(doc.at(12).get(), doc.at(4).get());
    Ref<CoreTextRange> range = CoreTextRange::initWithDocumentRange(reversed.get());
    EXPECT_FALSE(range->isEmpty());
    EXPECT_EQ(range->start()->glyphOffset(), 12u) << "the wrapper keeps the order it was given";
    Ref<DocumentRange> back = range->GetDocumentRange();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetStart()->GetGlyphOffset(), 4u);
    EXPECT_EQ(back->GetEnd()->GetGlyphOffset(), 12u);
    // Compare gives the distance from the start to the end, 12 - 4 = 8, positive when the argument
    // lies further on.
    EXPECT_EQ(back->GetStart()->Compare(back->GetEnd()), 8);
}

TEST(CoreTextRange, APlaceBeyondAShortenedTextResolvesToTheEnd) {
    TwoParagraphs doc;
    Ref<DocumentPosition> end = doc.at(0);
    end->MoveToEnd();
    // A place taken before an edit shortened the text, now past its end.
    Ref<DocumentPosition> stale = doc.at(0);
    // The offset is written straight into the field, 40 glyphs past the text's length, to produce
    // the stale place without an actual edit.
    stale->m_lOffset = int32_t(doc.length() + 40);
    Ref<CoreTextPosition> wrapper = CoreTextPosition::initWithDocumentPosition(stale.get());
    EXPECT_EQ(wrapper->glyphOffset(), end->GetGlyphOffset());
    Ref<DocumentRange> back = make<CoreTextRange>(doc.at(2).get(), stale.get())->GetDocumentRange();
    EXPECT_EQ(back->GetEnd()->GetGlyphOffset(), end->GetGlyphOffset());
}

// A position's offset counts from its start object. If the second paragraph began at glyph 17,
// this place would be at 17 + 3 = 20, and adding the inner offset a second time would give 23.
TEST(CoreTextRange, APlaceOnAnInnerObjectCountsItsOffsetOnce) {
    TwoParagraphs doc;
    // The second paragraph's own start, three glyphs in: an inner object as its start object.
    Section1* section = doc.section;
    BaseChildObject1* second = section->GetObjectCount() > 1 ? section->GetObject(1) : nullptr;
    ASSERT_TRUE(second);
    auto inner = make<DocumentPosition>(second, 3);
    const uint32_t absolute = inner->GetGlyphOffset();
    // Makes sure the paragraph does not begin at glyph 0; there the inner and absolute offsets
    // would be equal and the test could not tell them apart.
    ASSERT_GT(absolute, 3u);
    Ref<DocumentRange> back = make<CoreTextRange>(inner.get(), doc.at(absolute + 2).get())->GetDocumentRange();
    EXPECT_EQ(back->GetStart()->GetGlyphOffset(), absolute);
    EXPECT_EQ(back->GetEnd()->GetGlyphOffset(), absolute + 2);
}

TEST(CoreTextRange, EveryGlyphOffsetRoundTrips) {
    TwoParagraphs doc;
    for (uint32_t from = 0; from <= doc.length(); ++from) {
        // The ends are never before the start, so no range is reordered on the way back. They
        // cover an empty range, a short one cut off at the text's end, and one running to the end;
        // at the last offset all three are the same empty range.
        for (uint32_t to : {from, std::min(from + 3, doc.length()), doc.length()}) {
            Ref<DocumentRange> model = doc.d.document->newRange(from, to);
            Ref<CoreTextRange> range = CoreTextRange::initWithDocumentRange(model.get());
            Ref<DocumentRange> back = range->GetDocumentRange();
            ASSERT_TRUE(back);
            EXPECT_EQ(back->GetStart()->GetGlyphOffset(), from) << from << ".." << to;
            EXPECT_EQ(back->GetEnd()->GetGlyphOffset(), to) << from << ".." << to;
            EXPECT_EQ(range->isEmpty(), from == to);
        }
    }
}

}  // namespace
}  // namespace tsr
