/*
 * Checks how a document object changes its margins, level, bullet number and width, what its ways
 * of copying carry over, and where its text blocks find a style. The table-driven tests build a
 * fresh object for each row, set its state, make one call and read the result back through
 * getters. Where a width or style depends on a parent, the object is first added to a document;
 * detached objects show the fallback, in which the width stays as it was and the style is null.
 */
#include <gtest/gtest.h>

#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr {
namespace {

using lighttest::objectWith;
using lighttest::textBlock;

// Counts the re-breaks an indent asks for.
class RecalculationCounter : public DocumentObject {
public:
    // The count covers the whole life of the object, so expecting exactly 1 after an indent also
    // requires that adding it to the document and setting its margins, level and width ask for no
    // re-break.
    int recalculations = 0;
    void recalculateLines() override { ++recalculations; }
};

// An indent that would pass the maximum is refused as a whole, leaving margin, level, width and
// lines alone: 280 + 30 = 310 is over 300. A result under the minimum is raised to it instead, as
// 20 - 30 = -10 becomes 0, and still counts as a change.
struct IndentCase {
    const char* name;
    int32_t left;
    int32_t level;
    int32_t delta;
    int32_t minimum;
    int32_t maximum;
    int32_t expectedLeft;
    // The level follows where the margin ends rather than the sign of delta: in the last row delta
    // is -1, yet the margin rises to the minimum and the level goes from 0 to 1. An outdent that
    // finds the margin already at the minimum still lowers the level, down to 0.
    int32_t expectedLevel;
    bool changed;
};

TEST(DocumentObjectIndent, MovesTheMarginWithinItsBoundsAndStepsTheLevel) {
    const IndentCase cases[] = {
        {"indent", 0, 0, 30, 0, 300, 30, 1, true},
        {"indent up to the maximum", 270, 2, 30, 0, 300, 300, 3, true},
        {"indent past the maximum changes nothing", 280, 2, 30, 0, 300, 280, 2, false},
        {"outdent", 60, 2, -30, 0, 300, 30, 1, true},
        {"outdent stops at the minimum", 20, 1, -30, 0, 300, 0, 0, true},
        {"outdent at the minimum keeps the margin, lowers the level", 0, 2, -30, 0, 300, 0, 1, true},
        {"the level stays at 0 or above", 0, 0, -30, 0, 300, 0, 0, true},
        {"a margin under the minimum is brought up to it", -40, 0, 30, 0, 300, 0, 1, true},
        {"an outdent past the maximum still applies", 500, 3, -30, 0, 300, 470, 2, true},
        {"extreme bounds do not overflow", std::numeric_limits<int32_t>::min(), 0, -1,
         std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max() - 1, 1, true},
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        document->setWidth(600);
        Ref<RecalculationCounter> object = make<RecalculationCounter>();
        document->AddObject(object);
        object->setLeftMargin(c.left);
        object->setRightMargin(20);
        object->SetLevel(c.level);
        // 123 is a marker, set after the margins, so finding it again at the end means that
        // indentBy did not touch the width.
        object->setWidth(123);
        object->indentBy(c.delta, c.minimum, c.maximum);
        EXPECT_EQ(object->leftMargin(), c.expectedLeft);
        EXPECT_EQ(object->GetLevel(), c.expectedLevel);
        EXPECT_EQ(object->recalculations, c.changed ? 1 : 0);
        // An indent takes the width left by the parent's width and both margins.
        if (c.changed && c.expectedLeft >= 0 && c.expectedLeft < 600) {
            // With a left margin of 30 this gives 600 - 30 - 20 = 550. The condition leaves out
            // the extreme row, whose margin is far wider than the parent.
            EXPECT_EQ(object->width(), 600 - c.expectedLeft - 20);
        } else if (!c.changed) {
            EXPECT_EQ(object->width(), 123);
        }
    }
}

// The object's width is the maximum for the indent of 30, with 300 used at width 0: 380 + 30 = 410
// is past 400 and 280 + 30 = 310 is past 300, so both margins stay. Switching the bullet off with
// indent set moves the margin back, from 60 to 30. The number becomes 1 when bulleted and
// numbering are both set.
struct BulletCase {
    const char* name;
    int32_t width;
    int32_t left;
    bool bulleted;
    bool indent;
    bool numbering;
    int32_t expectedNumber;
    int32_t expectedLeft;
};

TEST(DocumentObjectBullets, SetTheBulletNumberAndIndentByThirty) {
    const BulletCase cases[] = {
        {"bullet and indent", 400, 0, true, true, false, 0, 30},
        {"numbered item", 400, 0, true, true, true, 1, 30},
        {"numbering without a bullet is no number", 400, 60, false, true, true, 0, 30},
        {"no indent", 400, 0, true, false, true, 1, 0},
        {"an object of width 0 indents within 300", 0, 0, true, true, false, 0, 30},
        {"... and not past 300", 0, 280, true, true, false, 0, 280},
        {"the width bounds the indent", 400, 380, true, true, false, 0, 380},
    };
    for (const BulletCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentObject> object = make<DocumentObject>();
        object->setWidth(c.width);
        object->setLeftMargin(c.left);
        object->setBulleted(c.bulleted, c.indent, c.numbering);
        EXPECT_EQ(object->isBulleted(), c.bulleted);
        EXPECT_EQ(object->GetBulletNumber(), c.expectedNumber);
        EXPECT_EQ(object->numbering(), c.expectedNumber > 0);
        EXPECT_EQ(object->leftMargin(), c.expectedLeft);
    }
    Ref<DocumentObject> numbered = make<DocumentObject>();
    // The number is taken as given and the margin stays at 0. Switching the bullet off afterwards
    // has to clear the number as well as the flag.
    numbered->setBulletedNumber(true, 4);
    EXPECT_EQ(numbered->GetBulletNumber(), 4);
    EXPECT_EQ(numbered->leftMargin(), 0);
    numbered->setBulleted(false);
    EXPECT_FALSE(numbered->isBulleted());
    EXPECT_EQ(numbered->GetBulletNumber(), 0);
}

Ref<DocumentObject> formattedObject() {
    Ref<DocumentObject> object = make<DocumentObject>();
    // The numbers are non-zero and differ from one another, so a value lost or put in the wrong
    // attribute shows up in the tests.
    object->setWidth(250);
    object->setLeftMargin(12);
    object->setRightMargin(9);
    object->setScaleLeftAndRightMargins(true);
    object->setAlignment(3);
    object->setBulletedNumber(true, 7);
    object->SetLevel(2);
    return object;
}

// Attributes are what formatting carries over to a new paragraph; a copy is the object itself.
TEST(DocumentObjectCopies, AttributesLeaveTheNumberACopyTakesItAndNoScaling) {
    Ref<DocumentObject> source = formattedObject();

    Ref<DocumentObject> attributes = make<DocumentObject>();
    // The caller supplies the object to write into. The bullet goes over but its number 7 and the
    // right margin of 9 stay behind.
    source->copyAttributes(attributes.get());
    EXPECT_EQ(attributes->width(), 250);
    EXPECT_EQ(attributes->leftMargin(), 12);
    EXPECT_EQ(attributes->rightMargin(), 0);
    EXPECT_TRUE(attributes->scaleLeftAndRightMargins());
    EXPECT_EQ(attributes->alignment(), 3);
    EXPECT_TRUE(attributes->isBulleted());
    EXPECT_EQ(attributes->GetBulletNumber(), 0);
    EXPECT_EQ(attributes->GetLevel(), 2);

    Ref<DocumentObject> copy = cast<DocumentObject>(source->copyObject());
    EXPECT_EQ(copy->rightMargin(), 9);
    EXPECT_FALSE(copy->scaleLeftAndRightMargins());
    EXPECT_EQ(copy->alignment(), 3);
    EXPECT_EQ(copy->GetBulletNumber(), 7);
    EXPECT_EQ(copy->GetLevel(), 2);

    // copy() makes the object anew: width and attributes, no number, no other margins.
    Ref<DocumentObject> fresh = source->copy();
    EXPECT_EQ(fresh->width(), 250);
    EXPECT_EQ(fresh->leftMargin(), 12);
    EXPECT_EQ(fresh->rightMargin(), 0);
    EXPECT_EQ(fresh->GetBulletNumber(), 0);
    EXPECT_EQ(fresh->alignment(), 3);

    Ref<Document> document = make<Document>();
    document->setWidth(640);
    document->AddObject(source);
    // The margins were 12 and 9, so a width of 640 instead of 619 shows that the reset drops both
    // and takes the parent's full width.
    source->resetAttributes();
    EXPECT_EQ(source->width(), 640);
    EXPECT_EQ(source->leftMargin(), 0);
    EXPECT_EQ(source->alignment(), 0);
    EXPECT_FALSE(source->isBulleted());
    EXPECT_EQ(source->GetLevel(), 0);
}

TEST(DocumentObjectWidth, FollowsTheParentLessTheScaledMargins) {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(2.0f);
    document->registerView(view.get());
    document->setWidth(500);
    Ref<DocumentObject> object = objectWith(document.get(), {});
    object->setLeftMargin(10);
    // A negative right margin counts as 0: 500 - 10 = 490, where subtracting -30 would give 520.
    object->setRightMargin(-30);
    object->updateWidthFromParent();
    EXPECT_EQ(object->width(), 490);
    // With the flag set, both margins are multiplied by the view's scale of 2, so 10 and 5 take 20
    // and 10 from the parent's 500.
    object->setScaleLeftAndRightMargins(true);
    object->setRightMargin(5);
    object->updateWidthFromParent();
    EXPECT_EQ(object->width(), 500 - 20 - 10);
    Ref<DocumentObject> detached = make<DocumentObject>();
    detached->setWidth(77);
    detached->updateWidthFromParent();
    EXPECT_EQ(detached->width(), 77);
}

// Blocks without a style of their own draw in the document's default, found through their
// object's container however deep.
TEST(DocumentObjectStyles, BlocksInheritTheDocumentsDefaultStyle) {
    Ref<Document> document = make<Document>();
    Ref<TextBlock> plain = textBlock(u"plain");
    Ref<StyleChange> own = make<StyleChange>();
    Ref<TextBlock> styled = textBlock(u"styled", own);
    Ref<DocumentObject> object = objectWith(document.get(), {plain, styled});
    EXPECT_EQ(object->defaultParagraphStyle(), document->defaultParagraphStyle());
    // style() falls back to the default, while ownStyle() reports just what the block was given,
    // which here is nothing.
    EXPECT_EQ(plain->style(), document->defaultParagraphStyle());
    EXPECT_EQ(styled->style(), own.get());
    EXPECT_EQ(plain->ownStyle(), nullptr);

    // A container below the document (a table cell is one) finds the same document.
    Ref<Document> outer = make<Document>();
    Ref<DocumentObjectContainer> cell = make<DocumentObjectContainer>();
    // The chain is document, table, row, cell, object, block, so the lookup has to climb through a
    // row that is a plain child object and not stop at the nearest container.
    Ref<BaseChildObject> row = make<BaseChildObject>();
    Ref<DocumentObject> table = objectWith(outer.get(), {});
    table->AddObject(row);
    row->AddObject(cell);
    Ref<TextBlock> inCell = textBlock(u"in a cell");
    objectWith(cell.get(), {inCell});
    EXPECT_EQ(cell->document(), outer.get());
    EXPECT_EQ(inCell->style(), outer->defaultParagraphStyle());

    Ref<TextBlock> loose = textBlock(u"loose");
    EXPECT_EQ(loose->style(), nullptr);
    Ref<DocumentObject> detached = objectWith(nullptr, {loose});
    EXPECT_EQ(loose->style(), nullptr);
    EXPECT_EQ(detached->defaultParagraphStyle(), nullptr);
}

}  // namespace
}  // namespace tsr
