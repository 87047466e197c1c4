/*
 * Checks a tree of documents, objects and blocks: unit conversion, the recursive walk, child lists
 * and parent links, copying, offsets, margins and view lookup. Most tests build a small tree with
 * objectWith and textBlock, act on it, then compare exact values. The walk tests pass a
 * RecordingIterator, which logs an event for each node reported and can run a handler that changes
 * the tree or throws in mid-walk. Zoom and fonts come from a view registered on the document at
 * the top of a tree, so tests that depend on scale register one first and keep a Ref to it while
 * they need it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "app/wordprocessor/light/BaseChildObject.h"
#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr {
namespace {

using lighttest::objectWith;
using lighttest::RecordingIterator;
using lighttest::textBlock;

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// One pixel is 18 twips here. Truncation goes toward zero on both sides: 35 twips are 1.94 pixels
// and give 1, while -17 gives 0 rather than -1.
TEST(LightUnits, TwipsAndPixelsConvertByTheSinglePrecisionFactorAndTruncate) {
    const std::pair<int32_t, int32_t> twipsToPixels[] = {
        {0, 0},
        {17, 0},
        {18, 1},
        {35, 1},
        {36, 2},
        {1440, 80},
        {-17, 0},
        {-18, -1},
        // 2^31 - 1 is 2^31 as a float; times the factor, 119304648.
        {kInt32Max, 119304648},
        {kInt32Min, -119304648},
    };
    for (const auto& [twips, pixels] : twipsToPixels) EXPECT_EQ(TwipsToPixels(twips), pixels) << twips << " twips";
    // Whole pixels multiply by 18 exactly while a float can hold the result. 119304647 is the
    // first value past the range: as a float it becomes 119304648, and 18 times that is
    // 2147483664, just above the int32 maximum.
    const std::pair<int32_t, int32_t> pixelsToTwips[] = {
        {0, 0},
        {1, 18},
        {80, 1440},
        {-1, -18},
        {100000000, 1800000000},
        // Beyond the int32 range the result stops at its ends.
        {119304647, kInt32Max},
        {200000000, kInt32Max},
        {-200000000, kInt32Min},
        {kInt32Max, kInt32Max},
    };
    for (const auto& [pixels, twips] : pixelsToTwips) EXPECT_EQ(PixelsToTwips(pixels), twips) << pixels << " pixels";
}

// A document of two objects: the first with two text blocks, the second with a picture.
Ref<Document> twoObjectDocument() {
    // The Refs that objectWith returns are dropped below, so the objects live on only through the
    // document's list. The walk tests rely on this exact shape for their expected counts.
    Ref<Document> document = make<Document>();
    objectWith(document.get(), {textBlock(u"one"), textBlock(u"two")});
    objectWith(document.get(), {make<ImageBlock>()});
    return document;
}

TEST(LightTreeWalk, ReportsEachNodeWithDepthIndexAndCount) {
    Ref<Document> document = twoObjectDocument();
    RecordingIterator iterator;
    EXPECT_TRUE(document->Iterate(&iterator));
    // The numbers after a start or end are depth, index among the siblings and number of siblings;
    // a leaf logs its depth alone. The top node counts as index 0 of 1. Each end repeats the
    // numbers of its start.
    const std::vector<std::string> expected = {
        "start document 0 0 1", "start object 1 0 2", "leaf text 2",      "leaf text 2",        "end object 1 0 2",
        "start object 1 1 2",   "leaf image 2",       "end object 1 1 2", "end document 0 0 1",
    };
    EXPECT_EQ(iterator.events, expected);
}

TEST(LightTreeWalk, ChildrenAHandlerAddsToTheNodeItIsHandedAreWalked) {
    Ref<Document> document = make<Document>();
    // An object with an empty list, not a missing one: the handler below calls count() on that
    // list and adds to it.
    objectWith(document.get(), {});
    RecordingIterator iterator;
    // Like the pass that gives every empty object a block, and an empty document an object.
    iterator.onStart = [](BaseChildObject* node, int32_t depth) {
        if (node->objects()->count() > 0) return;
        // The document at depth 0 already has a child and returns above, so only the object at
        // depth 1 gets a block. It shows up as a leaf at depth 2 because the children are read
        // after the start handler has run.
        if (depth == 1) node->AddObject(textBlock(u""));
    };
    EXPECT_TRUE(document->Iterate(&iterator));
    const std::vector<std::string> expected = {
        "start document 0 0 1", "start object 1 0 1", "leaf text 2", "end object 1 0 1", "end document 0 0 1",
    };
    EXPECT_EQ(iterator.events, expected);
}

TEST(LightTreeWalk, ChangingTheChildrenOfANodeBeingWalkedStopsTheWalk) {
    // The change receives the document and the leaf being reported, so a case can alter either the
    // list being walked or one further up.
    struct ChangeCase {
        const char* name;
        std::function<void(Document*, Block*)> change;
    };
    // Three cases alter the document's list while the walk is inside its first object; the third
    // alters the list that holds the current leaf. Both levels must be noticed, since an index or
    // count taken before the change no longer fits the list.
    const ChangeCase cases[] = {
        {"a sibling object removed", [](Document* document, Block*) { document->objects()->removeLastObject(); }},
        {"an object added to the document", [](Document* document, Block*) { objectWith(document, {}); }},
        {"a block inserted before the one being walked",
         [](Document*, Block* block) { block->parent()->InsertObject(textBlock(u"new"), 0); }},
        {"the document's list replaced",
         [](Document* document, Block*) { document->setObjects(MutableArray::create()); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh tree, because the previous change has altered the old one.
        Ref<Document> document = twoObjectDocument();
        RecordingIterator iterator;
        // The handler runs for every leaf, so this flag limits the change to the first, the block
        // "one".
        bool changed = false;
        iterator.onLeaf = [&](Block* block) {
            if (changed) return;
            changed = true;
            c.change(document.get(), block);
        };
        EXPECT_FALSE(document->Iterate(&iterator));
        // The walk ends where the change was seen: the document is never reported as ended.
        EXPECT_NE(iterator.events.back(), "end document 0 0 1");
    }
}

TEST(LightTreeWalk, AFailingHandlerEndsTheWalkWithFalse) {
    Ref<Document> document = twoObjectDocument();
    RecordingIterator iterator;
    // The exception must not leave Iterate: the walk turns it into a false result.
    iterator.onLeaf = [](Block*) { throw std::runtime_error("handler failed"); };
    EXPECT_FALSE(document->Iterate(&iterator));
    // The three events are the document's start, the object's start and the first leaf. The leaf
    // is logged before its handler throws, and no end events follow.
    EXPECT_EQ(iterator.events.size(), 3u);
}

TEST(LightTree, ChildrenAreInsertedAddedAndFound) {
    Ref<DocumentObject> object = make<DocumentObject>();
    Ref<TextBlock> first = textBlock(u"1"), second = textBlock(u"2"), third = textBlock(u"3");
    object->InsertObject(second, 99);  // past the end: appended
    // Inserting at 0 pushes the earlier block to index 1, so the final order differs from the
    // order of the calls.
    object->InsertObject(first, 0);
    object->AddObject(third);
    ASSERT_EQ(object->objects()->count(), 3u);
    EXPECT_EQ(object->GetObjectAtIndex(0), first.get());
    EXPECT_EQ(object->GetObjectAtIndex(1), second.get());
    EXPECT_EQ(object->GetObjectAtIndex(2), third.get());
    // Both ways of adding must set the parent link, not just the list entry.
    for (TextBlock* block : {first.get(), second.get(), third.get()}) EXPECT_EQ(block->parent(), object.get());
    EXPECT_EQ(object->indexOfObject(third.get()), 2);
    // Valid indexes are 0 to 2; one step outside at either end gives null instead of failing.
    EXPECT_EQ(object->GetObjectAtIndex(-1), nullptr);
    EXPECT_EQ(object->GetObjectAtIndex(3), nullptr);
    Ref<TextBlock> stranger = textBlock(u"x");
    EXPECT_EQ(object->indexOfObject(stranger.get()), kLightNotFound);
    EXPECT_EQ(object->indexOfObject(nullptr), kLightNotFound);

    // Without a list nothing is added, found or walked.
    object->setObjects(nullptr);
    object->AddObject(stranger);
    object->InsertObject(stranger, 0);
    // The parent link is set only when the child really enters a list; otherwise the block would
    // point to a parent that doesn't hold it.
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_EQ(object->GetObjectAtIndex(0), nullptr);
    EXPECT_EQ(object->indexOfObject(first.get()), kLightNotFound);
    RecordingIterator iterator;
    // Starting below a document is allowed. The depth, index and count passed in come back
    // unchanged in the events, and a missing list counts as a complete walk, hence true.
    EXPECT_TRUE(object->DoIterate(0, 0, 1, &iterator));
    EXPECT_EQ(iterator.events, (std::vector<std::string>{"start object 0 0 1", "end object 0 0 1"}));
}

TEST(LightTree, TheParentLinkReadsAsNoneOnceTheParentIsGone) {
    Ref<TextBlock> block = textBlock(u"kept");
    {
        // This Ref is the sole owner of the object, so the object dies at the closing brace while
        // the outer Ref keeps the block alive. A child therefore doesn't own its parent, and its
        // link must not dangle.
        Ref<DocumentObject> object = objectWith(nullptr, {block});
        EXPECT_EQ(block->parent(), object.get());
    }
    EXPECT_EQ(block->parent(), nullptr);
}

// Width, margins, children and their own styles are carried over; the layout position, the margin
// scaling flag and the cookie start afresh.
TEST(LightTree, ACopyIsDeepAndAnOrphanOfTheSameParent) {
    Ref<Document> document = make<Document>();
    Ref<StyleChange> style = make<StyleChange>();
    style->setBold(true);
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    link->setUrlString(String::literal(u"https://example.org/"));
    Ref<DocumentObject> original = objectWith(document.get(), {textBlock(u"styled", style), link});
    original->setWidth(300);
    original->setTopMargin(1);
    original->setBottomMargin(2);
    original->setLeftMargin(3);
    original->setRightMargin(4);
    original->setLayoutX(5);
    original->setLayoutY(6);
    original->setScaleLeftAndRightMargins(true);
    original->m_pCookie = make<Object>();

    Ref<DocumentObject> copy = cast<DocumentObject>(original->copyObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), document.get());
    // An orphan names a parent but has not been added to that parent's list. Adding it at the end
    // of this test clears the state.
    EXPECT_TRUE(copy->isOrphan());
    EXPECT_FALSE(original->isOrphan());
    EXPECT_EQ(copy->width(), 300);
    EXPECT_EQ(copy->topMargin(), 1);
    EXPECT_EQ(copy->bottomMargin(), 2);
    EXPECT_EQ(copy->leftMargin(), 3);
    EXPECT_EQ(copy->rightMargin(), 4);
    EXPECT_EQ(copy->layoutX(), 0.0f);
    EXPECT_EQ(copy->layoutY(), 0.0f);
    EXPECT_FALSE(copy->scaleLeftAndRightMargins());
    EXPECT_FALSE(copy->m_pCookie);

    ASSERT_EQ(copy->objects()->count(), 2u);
    auto* text = cast<TextBlock>(copy->GetObjectAtIndex(0));
    ASSERT_TRUE(text);
    // Different pointers show that the block and, below, its style are new objects, so editing the
    // copy leaves the original alone.
    EXPECT_NE(text, original->GetObjectAtIndex(0));
    EXPECT_EQ(text->parent(), copy.get());
    EXPECT_EQ(text->text()->u16(), u"styled");
    ASSERT_TRUE(text->ownStyle());
    EXPECT_NE(text->ownStyle(), style.get());
    EXPECT_TRUE(text->ownStyle()->bold());
    auto* linkCopy = cast<HyperTextBlock>(copy->GetObjectAtIndex(1));
    ASSERT_TRUE(linkCopy);
    EXPECT_EQ(linkCopy->urlString()->u16(), u"https://example.org/");

    document->AddObject(copy);
    EXPECT_FALSE(copy->isOrphan());
}

TEST(LightTree, OffsetsAddUpFromTheTopAndScaleWithTheView) {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(2.0f);
    document->registerView(view.get());
    document->setLeftMargin(7);
    Ref<TextBlock> block = textBlock(u"x");
    Ref<DocumentObject> object = objectWith(document.get(), {block});
    object->setLeftMargin(10);
    object->setLayoutX(5.5f);
    object->setTopMargin(20);  // placed 20 × 2.0 below the document's top when asked for
    block->setLeftMargin(3);
    block->setTopMargin(4);
    // The document adds its margin; the object, lying in the document, its margin and laid-out x;
    // downwards the object stands where the document places it.
    EXPECT_EQ(document->XOffsetFromTopLevel(), 7.0f);
    // This comes to 22.5, the value the block's offset builds on next. The margins enter unscaled
    // despite the zoom of 2.0, because scaling has not been switched on.
    EXPECT_EQ(object->XOffsetFromTopLevel(), 10.0f + 5.5f + 7.0f);
    EXPECT_EQ(block->XOffsetFromTopLevel(), 3.0f + 22.5f);
    EXPECT_EQ(object->YOffsetFromTopLevel(), 40.0f);
    // The block's own top margin is scaled at the time of the call: 4 × 2.0 + 40 = 48.
    EXPECT_EQ(block->YOffsetFromTopLevel(), 4.0f * 2.0f + 40.0f);

    // A negative margin places the object as 0 does; margins scale only when asked to.
    object->setLeftMargin(-10);
    EXPECT_EQ(object->XOffsetFromTopLevel(), 5.5f + 7.0f);
    object->setLeftMargin(11);
    EXPECT_EQ(object->leftMarginScaled(), 11);
    object->setScaleLeftAndRightMargins(true);
    object->setRightMargin(5);
    EXPECT_EQ(object->leftMarginScaled(), 22);
    EXPECT_EQ(object->rightMarginScaled(), 10);
    view->setScaleFactor(1.5f);
    EXPECT_EQ(object->leftMarginScaled(), 16);  // 16.5 truncated
    document->unregisterView(view.get());
    // With no view the scale is 0, so a scaled margin collapses to 0 as well.
    EXPECT_EQ(object->leftMarginScaled(), 0);
    // The block's share is now 4 × 0, but the object keeps the 40 it was given at zoom 2.0.
    // Neither the change to 1.5 nor the loss of the view moves it.
    EXPECT_EQ(block->YOffsetFromTopLevel(), 40.0f);
}

TEST(LightTree, MarginsInTwipsAndHeight) {
    Ref<DocumentObject> object = make<DocumentObject>();
    object->setLeftMarginTwips(1440);
    object->setRightMarginTwips(17);
    object->setTopMarginTwips(-36);
    object->setBottomMarginTwips(35);
    EXPECT_EQ(object->leftMargin(), 80);
    EXPECT_EQ(object->rightMargin(), 0);
    EXPECT_EQ(object->topMargin(), -2);
    EXPECT_EQ(object->bottomMargin(), 1);
    EXPECT_EQ(object->leftMarginTwips(), 1440);
    // Margins are held in whole pixels, so a round trip loses the remainder: 35 twips become 1
    // pixel, which reads back as 18.
    EXPECT_EQ(object->bottomMarginTwips(), 18);
    Ref<BaseChildObject> node = make<BaseChildObject>();
    node->setTopMargin(kInt32Max);
    node->setBottomMargin(kInt32Max);
    // The two margins must be added as floats, since their sum, 4294967294, doesn't fit in an
    // int32.
    EXPECT_EQ(node->height(), 2.0f * float(kInt32Max));
}

// A tree with no document at its top has no view: no zoom and no fonts, rather than asking its
// top node for them over and over.
TEST(LightTree, ATreeWithoutADocumentHasNoViewScaleOrFont) {
    Ref<TextBlock> block = textBlock(u"detached");
    Ref<DocumentObject> object = objectWith(nullptr, {block});
    Ref<StyleChange> style = make<StyleChange>();
    EXPECT_EQ(object->GetViewScaleFactor(), 0.0f);
    EXPECT_EQ(block->GetViewScaleFactor(), 0.0f);
    EXPECT_FALSE(block->FontFromStyle(style.get()));
    // Measuring text without a font gives a width of 0 instead of failing, even for a range that
    // holds characters.
    EXPECT_EQ(block->widthBetween(0, 3), 0.0f);
}

TEST(LightDocument, TheRegisteredViewGivesZoomAndFontsUntilItGoes) {
    Ref<Document> document = make<Document>();
    Ref<StyleChange> style = make<StyleChange>();
    EXPECT_EQ(document->GetViewScaleFactor(), 0.0f);
    EXPECT_FALSE(document->FontFromStyle(style.get()));
    Ref<lighttest::PinnedFontView> view = make<lighttest::PinnedFontView>(1.25f);
    Ref<DocumentView> other = make<DocumentView>(3.0f);
    document->registerView(view.get());
    EXPECT_EQ(document->GetViewScaleFactor(), 1.25f);
    Ref<text::TextFont> font = document->FontFromStyle(style.get());
    ASSERT_TRUE(font);
    // The font arrives already zoomed: 12 points at 1.25 make 15.
    EXPECT_EQ(font->pointSize(), 12.0f * 1.25f);
    // Only the registered view unregisters itself.
    document->unregisterView(other.get());
    EXPECT_EQ(document->GetViewScaleFactor(), 1.25f);
    // Dropping the last Ref is enough, with no call to unregisterView. The document doesn't keep
    // its view alive and falls back to the state it had before one was registered.
    view = nullptr;
    EXPECT_EQ(document->GetViewScaleFactor(), 0.0f);
    EXPECT_FALSE(document->FontFromStyle(style.get()));
}

}  // namespace
}  // namespace tsr
