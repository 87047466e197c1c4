// Caret positions, ranges and the text-input wrappers around them: equality by the identity of
// paragraph and block, copies that carry every field, and wrappers that never share a point with
// their caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/view/UITextInputInsertionPoint.h"
#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr {
namespace {

// Two paragraphs of two blocks each, the second paragraph a look-alike of the first.
struct TwinParagraphs {
    Ref<Paragraph> first = make<Paragraph>();
    Ref<Paragraph> second = make<Paragraph>();
    TwinParagraphs() {
        // Both paragraphs get the same text in the same blocks, so a comparison by content would
        // take one for the other.
        for (Paragraph* p : {first.get(), second.get()}) {
            p->AddObject(lighttest::textBlock(u"abc"));
            p->AddObject(lighttest::textBlock(u"abc"));
        }
    }
    // Builds a point on one of the two blocks, so block is 0 or 1. The index counts characters
    // within that block, 0 to 3 for "abc". The drawn point defaults to the origin, for tests that
    // do not look at it.
    Ref<InsertionPoint> at(Paragraph* p, int32_t block, uint32_t index, Point pt = {}) const {
        Ref<InsertionPoint> point = make<InsertionPoint>();
        point->setParagraph(p);
        point->setBlock(p->blockAtIndex(block));
        point->setUiBlockIndex(index);
        point->setPt(pt);
        return point;
    }
};

// The state shared by a new point and one assigned from null.
void expectCleared(const InsertionPoint* p) {
    EXPECT_EQ(p->paragraph(), nullptr);
    EXPECT_EQ(p->block(), nullptr);
    EXPECT_EQ(p->uiBlockIndex(), 0u);
    EXPECT_EQ(p->pt().x, 0.0f);
    EXPECT_EQ(p->pt().y, 0.0f);
}

// Stricter than isSameAs, since it compares the drawn point as well. Paragraph and block are
// compared by address: a copied point must refer to the very same objects, not to duplicates of
// them.
void expectSameFields(const InsertionPoint* got, const InsertionPoint* want) {
    EXPECT_EQ(got->paragraph(), want->paragraph());
    EXPECT_EQ(got->block(), want->block());
    EXPECT_EQ(got->uiBlockIndex(), want->uiBlockIndex());
    EXPECT_EQ(got->pt().x, want->pt().x);
    EXPECT_EQ(got->pt().y, want->pt().y);
}

TEST(LightInsertionPoint, EqualityIsByTheIdentityOfParagraphAndBlockAndTheIndex) {
    TwinParagraphs t;
    // Each case below departs from this point in a single respect, except the cleared one, so a
    // wrong answer names the field that was mishandled.
    const Ref<InsertionPoint> base = t.at(t.first.get(), 1, 2, Point{5, 7});
    Ref<InsertionPoint> cleared = make<InsertionPoint>();
    struct Case {
        const char* name;
        Ref<InsertionPoint> other;
        bool same;
    } cases[] = {
        {"the same fields", t.at(t.first.get(), 1, 2, Point{5, 7}), true},
        {"only the drawn point differs", t.at(t.first.get(), 1, 2, Point{90, 3}), true},
        {"another index", t.at(t.first.get(), 1, 3, Point{5, 7}), false},
        {"a look-alike block of the same paragraph", t.at(t.first.get(), 0, 2, Point{5, 7}), false},
        {"the same-looking block of a look-alike paragraph", t.at(t.second.get(), 1, 2, Point{5, 7}), false},
        {"a cleared point", cleared, false},
    };
    for (const Case& c : cases) {
        // Asked in both directions, because a comparison that looked at one side's fields alone
        // could pass one way and fail the other.
        EXPECT_EQ(base->isSameAs(c.other.get()), c.same) << c.name;
        EXPECT_EQ(c.other->isSameAs(base.get()), c.same) << c.name << ", the other way round";
    }
    // No point stands for the cleared one.
    EXPECT_FALSE(base->isSameAs(nullptr));
    // Null compares as a point with no paragraph, no block and index 0, so callers may pass null
    // for "nowhere".
    EXPECT_TRUE(cleared->isSameAs(nullptr));
    // A nonzero index is enough to differ from null, even with neither paragraph nor block set.
    Ref<InsertionPoint> indexOnly = make<InsertionPoint>();
    indexOnly->setUiBlockIndex(1);
    EXPECT_FALSE(indexOnly->isSameAs(nullptr));
}

TEST(LightInsertionPoint, CopiesCarryEveryFieldAndNoneClears) {
    TwinParagraphs t;
    // The fractional x would be lost if a copy went through whole numbers.
    const Ref<InsertionPoint> source = t.at(t.second.get(), 1, 3, Point{12.5f, 40});
    const Ref<InsertionPoint> copied = source->copy();
    EXPECT_NE(copied.get(), source.get());
    expectSameFields(copied.get(), source.get());
    copied->setUiBlockIndex(0);
    EXPECT_EQ(source->uiBlockIndex(), 3u) << "a copy is a point of its own";

    // Starts out different from the source in every field, so one that the assignment skipped
    // would keep its old value and be caught.
    Ref<InsertionPoint> target = t.at(t.first.get(), 0, 1, Point{1, 1});
    target->fromInsertionPoint(source.get());
    expectSameFields(target.get(), source.get());
    // Assigning null resets the target instead of leaving it untouched.
    target->fromInsertionPoint(nullptr);
    expectCleared(target.get());
    expectCleared(make<InsertionPoint>().get());
}

TEST(LightInsertionPoint, APointKeepsItsParagraphAndBlockAlive) {
    Ref<InsertionPoint> p = make<InsertionPoint>();
    {
        // This reference ends with the scope. From then on the point's own references are what
        // keep the paragraph and its block in existence.
        Ref<Paragraph> paragraph = make<Paragraph>();
        paragraph->AddObject(lighttest::textBlock(u"kept"));
        p->setParagraph(paragraph);
        p->setBlock(paragraph->blockAtIndex(0));
    }
    auto* text = cast<TextBlock>(p->block());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text()->u16(), u"kept");
    // Checks more than survival: the paragraph must still list the very block the point holds.
    EXPECT_EQ(cast<Paragraph>(p->paragraph())->blockAtIndex(0), p->block());
}

TEST(LightSelectionRange, CollapsingCopyingAndComparingRanges) {
    TwinParagraphs t;
    Ref<SelectionRange> range = make<SelectionRange>();
    // Plain pointers kept to show later that assignments write into the range's existing end
    // objects and do not replace them.
    InsertionPoint* ownStart = range->ipstart();
    InsertionPoint* ownEnd = range->ipend();
    ASSERT_TRUE(ownStart && ownEnd);
    EXPECT_NE(ownStart, ownEnd);
    EXPECT_FALSE(range->selected());
    EXPECT_TRUE(range->isEmpty()) << "two cleared ends";
    // On this new range start() and end() give null although ipstart() and ipend() already return
    // objects, so the two pairs are not interchangeable.
    EXPECT_EQ(range->start(), nullptr);
    EXPECT_EQ(range->end(), nullptr);

    const Ref<InsertionPoint> caret = t.at(t.first.get(), 1, 2, Point{3, 4});
    // Raised before collapsing, since a new range has the flag down and a reset would otherwise go
    // unnoticed.
    range->setSelected(true);
    // Both ends take the caret's fields, and the call returns the range itself so that it can be
    // chained.
    EXPECT_EQ(range->fromInsertionPoint(caret.get()), range.get());
    EXPECT_TRUE(range->isEmpty());
    EXPECT_TRUE(range->selected()) << "collapsing leaves the flag";
    expectSameFields(range->ipstart(), caret.get());
    expectSameFields(range->ipend(), caret.get());
    EXPECT_EQ(range->ipstart(), ownStart);
    EXPECT_EQ(range->ipend(), ownEnd);

    Ref<SelectionRange> other = make<SelectionRange>();
    // The ends lie in different paragraphs with different indexes, so copying one end into both,
    // or exchanging them, would be noticed.
    other->ipstart()->fromInsertionPoint(t.at(t.first.get(), 0, 1, Point{8, 9}).get());
    other->ipend()->fromInsertionPoint(t.at(t.second.get(), 1, 3).get());
    EXPECT_EQ(range->fromSelectionRange(other.get()), range.get());
    EXPECT_FALSE(range->isEmpty());
    EXPECT_TRUE(range->isSameAs(other.get()));
    expectSameFields(range->ipstart(), other->ipstart());
    expectSameFields(range->ipend(), other->ipend());
    EXPECT_EQ(range->ipstart(), ownStart) << "the range's own end objects stay";
    EXPECT_EQ(range->ipend(), ownEnd);

    const Ref<SelectionRange> copied = range->copy();
    EXPECT_FALSE(copied->selected()) << "a copy is never shown as a selection";
    EXPECT_TRUE(copied->isSameAs(range.get()));
    expectSameFields(copied->ipstart(), range->ipstart());
    expectSameFields(copied->ipend(), range->ipend());
    EXPECT_NE(copied->ipstart(), range->ipstart());
    // Moves an end of the copy from index 3 to 0; the original must still read 3, which proves the
    // ends are not shared.
    copied->ipend()->setUiBlockIndex(0);
    EXPECT_FALSE(copied->isSameAs(range.get()));
    EXPECT_EQ(range->ipend()->uiBlockIndex(), 3u);

    // The flag and the drawn points take no part in comparing ranges; swapped ends do.
    Ref<SelectionRange> lookalike = range->copy();
    lookalike->ipstart()->setPt(Point{100, 100});
    EXPECT_TRUE(lookalike->isSameAs(range.get()));
    // The same two positions in the opposite order: a range has a direction, and comparison
    // respects it.
    Ref<SelectionRange> swapped = make<SelectionRange>();
    swapped->ipstart()->fromInsertionPoint(range->ipend());
    swapped->ipend()->fromInsertionPoint(range->ipstart());
    EXPECT_FALSE(swapped->isSameAs(range.get()));

    range->fromInsertionPoint(nullptr);
    expectCleared(range->ipstart());
    expectCleared(range->ipend());
    // Filled again first. The ends were already cleared above, so without this step the null
    // assignment could do nothing and still pass.
    range->fromSelectionRange(other.get());
    range->fromSelectionRange(nullptr);
    expectCleared(range->ipstart());
    expectCleared(range->ipend());
}

TEST(LightSelectionRange, TheViewExchangesTheEndsWhenADraggedEndCrossesTheOther) {
    TwinParagraphs t;
    Ref<SelectionRange> range = make<SelectionRange>();
    range->ipstart()->fromInsertionPoint(t.at(t.first.get(), 0, 1).get());
    range->ipend()->fromInsertionPoint(t.at(t.first.get(), 1, 2).get());
    // Counted references to both points are taken before either setter runs. Otherwise the first
    // setter could drop the last reference to the old end before it is put back as the start.
    Ref<InsertionPoint> oldStart = range->ipstart();
    Ref<InsertionPoint> oldEnd = range->ipend();
    // These setters install the given object itself, unlike fromInsertionPoint, which copies
    // fields into the existing one. Between the two calls both ends are the same object.
    range->setIpend(oldStart);
    range->setIpstart(oldEnd);
    EXPECT_EQ(range->ipstart(), oldEnd.get());
    EXPECT_EQ(range->ipend(), oldStart.get());
    // Both points live on in the range after the view lets go of them.
    InsertionPoint* start = range->ipstart();
    InsertionPoint* end = range->ipend();
    // With the local references gone, the plain pointers above stay valid because the range holds
    // both points.
    oldStart = nullptr;
    oldEnd = nullptr;
    // The old end had index 2 and is now the start; the old start, with index 1, is now the end.
    EXPECT_EQ(start->uiBlockIndex(), 2u);
    EXPECT_EQ(end->uiBlockIndex(), 1u);
    EXPECT_EQ(start->block(), t.first->blockAtIndex(1));
}

TEST(LightTextInputPosition, TheWrapperHoldsAPrivateCopy) {
    TwinParagraphs t;
    const Ref<InsertionPoint> caret = t.at(t.first.get(), 1, 2, Point{6, 9});
    Ref<UITextInputInsertionPoint> wrapper = make<UITextInputInsertionPoint>(caret.get());
    // Moves the caller's point after wrapping it. A wrapper that had kept the pointer would now
    // report index 0 and the other paragraph's block.
    caret->setUiBlockIndex(0);
    caret->setBlock(t.second->blockAtIndex(0));
    Ref<InsertionPoint> held = wrapper->insertionPoint();
    EXPECT_EQ(held->block(), t.first->blockAtIndex(1)) << "the caller's later moves do not reach the wrapper";
    EXPECT_EQ(held->uiBlockIndex(), 2u);
    EXPECT_EQ(held->pt().y, 9.0f);

    // What insertionPoint hands out is a copy too.
    held->setUiBlockIndex(1);
    held->setParagraph(t.second);
    EXPECT_EQ(wrapper->insertionPoint()->uiBlockIndex(), 2u);
    EXPECT_EQ(wrapper->insertionPoint()->paragraph(), t.first.get());
    // Both temporary results live until the comparison is done, so differing addresses mean two
    // separate copies and not one reused piece of memory.
    EXPECT_NE(wrapper->insertionPoint().get(), wrapper->insertionPoint().get());

    // Takes the caret's present fields, block and index 0 included. It is again a copy, which is
    // why the move to index 3 below does not reach the wrapper.
    wrapper->fromInsertionPoint(caret.get());
    EXPECT_TRUE(wrapper->insertionPoint()->isSameAs(caret.get()));
    caret->setUiBlockIndex(3);
    EXPECT_EQ(wrapper->insertionPoint()->uiBlockIndex(), 0u);

    Ref<UITextInputInsertionPoint> other = make<UITextInputInsertionPoint>(t.at(t.second.get(), 1, 1).get());
    EXPECT_FALSE(wrapper->isSameAs(other.get()));
    // Accepts the general position type and copies when the argument is one of these wrappers.
    wrapper->fromUITextInsertionPoint(other.get());
    EXPECT_TRUE(wrapper->isSameAs(other.get()));
    expectSameFields(wrapper->insertionPoint().get(), other->insertionPoint().get());

    // A position of some other text input is never the same and changes nothing.
    Ref<UITextPosition> foreign = make<UITextPosition>();
    EXPECT_FALSE(wrapper->isSameAs(foreign.get()));
    EXPECT_FALSE(wrapper->isSameAs(nullptr));
    // A foreign position is ignored, not treated as null: the wrapper still equals the one it was
    // last assigned from.
    wrapper->fromUITextInsertionPoint(foreign.get());
    EXPECT_TRUE(wrapper->isSameAs(other.get()));

    // Wrapping null gives a usable wrapper around a cleared point, so insertionPoint() still
    // returns an object.
    Ref<UITextInputInsertionPoint> none = make<UITextInputInsertionPoint>(nullptr);
    expectCleared(none->insertionPoint().get());
}

TEST(LightTextInputRange, RangesBackFromTheWrapperAreSelectedExactlyWhenNotEmpty) {
    TwinParagraphs t;
    struct Case {
        const char* name;
        std::function<void(SelectionRange*)> make;
        bool empty;
    } cases[] = {
        {"collapsed onto a caret", [&](SelectionRange* r) { r->fromInsertionPoint(t.at(t.first.get(), 1, 2).get()); },
         true},
        {"ends differing only in the drawn point",
         [&](SelectionRange* r) {
             r->ipstart()->fromInsertionPoint(t.at(t.first.get(), 1, 2, Point{1, 1}).get());
             // Same block and index, drawn at x 1 and x 50. Emptiness follows the text position,
             // so this range counts as empty however far apart its ends are drawn.
             r->ipend()->fromInsertionPoint(t.at(t.first.get(), 1, 2, Point{50, 1}).get());
         },
         true},
        {"across two blocks",
         [&](SelectionRange* r) {
             r->ipstart()->fromInsertionPoint(t.at(t.first.get(), 0, 1).get());
             r->ipend()->fromInsertionPoint(t.at(t.first.get(), 1, 2).get());
         },
         false},
        {"same index in look-alike blocks",
         [&](SelectionRange* r) {
             // Index 3 of block 0 at both ends, but in different paragraphs: matching numbers and
             // text do not make a range empty.
             r->ipstart()->fromInsertionPoint(t.at(t.first.get(), 0, 3).get());
             r->ipend()->fromInsertionPoint(t.at(t.second.get(), 0, 3).get());
         },
         false},
    };
    for (const Case& c : cases) {
        // Each range is wrapped with its flag down and up, because the result must depend on
        // emptiness alone. A flag simply carried over would fail in one of the two rounds.
        for (bool shown : {false, true}) {
            Ref<SelectionRange> source = make<SelectionRange>();
            c.make(source.get());
            source->setSelected(shown);
            Ref<UITextInputSelectionRange> wrapped = make<UITextInputSelectionRange>(source.get());
            EXPECT_EQ(wrapped->isEmpty(), c.empty) << c.name;
            const Ref<SelectionRange> back = wrapped->GetSelectionRange();
            // A collapsed range comes back unselected even if the source was shown as selected,
            // and one with extent comes back selected even if the source was not.
            EXPECT_EQ(back->selected(), !c.empty) << c.name << ", the source's flag " << shown;
            EXPECT_TRUE(back->isSameAs(source.get())) << c.name;
            // isSameAs ignores drawn points, so the fields are compared one by one to show that
            // these survive the round trip too.
            expectSameFields(back->ipstart(), source->ipstart());
            expectSameFields(back->ipend(), source->ipend());
            EXPECT_NE(back->ipstart(), source->ipstart());
        }
    }
}

TEST(LightTextInputRange, TheEndsAreTheWrappersThemselvesAndOwnTheirPoints) {
    TwinParagraphs t;
    Ref<SelectionRange> source = make<SelectionRange>();
    source->ipstart()->fromInsertionPoint(t.at(t.first.get(), 0, 1).get());
    source->ipend()->fromInsertionPoint(t.at(t.first.get(), 1, 2).get());
    Ref<UITextInputSelectionRange> wrapped = make<UITextInputSelectionRange>(source.get());
    // Reached through the general range type, start() and isEmpty() must give the same answers as
    // through the concrete one.
    UITextRange* asRange = wrapped.get();
    EXPECT_EQ(asRange->start(), wrapped->start());
    // Contrast with insertionPoint(), which returns a new copy each time. Here the identity
    // matters, since an end is moved through the pointer handed out.
    EXPECT_EQ(wrapped->start(), wrapped->start()) << "not a fresh copy on each call";
    EXPECT_NE(wrapped->start(), wrapped->end());
    EXPECT_FALSE(asRange->isEmpty());

    // Collapses the source after wrapping; a wrapper that still looked at the source's points
    // would now be empty.
    source->ipstart()->fromInsertionPoint(source->ipend());
    EXPECT_FALSE(wrapped->isEmpty()) << "the wrapper copied the range's points";

    // Moving an end through the wrapper the text input holds changes the range it gives back.
    wrapped->start()->fromInsertionPoint(wrapped->end()->insertionPoint().get());
    EXPECT_TRUE(wrapped->isEmpty());
    EXPECT_FALSE(wrapped->GetSelectionRange()->selected());

    // Null wraps to two cleared ends, which are equal, so the range is empty.
    Ref<UITextInputSelectionRange> none = make<UITextInputSelectionRange>(nullptr);
    EXPECT_TRUE(none->isEmpty());
    expectCleared(none->GetSelectionRange()->ipstart());
}

}  // namespace
}  // namespace tsr
