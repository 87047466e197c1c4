// Paragraph formatting over selections and at the caret: the three paths of a selection (one
// paragraph, one table, several objects), margins, indents and list numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

// A 300-pixel document; its tables are one row of two cells.
struct FormattingBody : lighttest::SelectionTestBody {
    FormattingBody() : SelectionTestBody(300) {}
    Table* addTable(std::u16string_view first, std::u16string_view second) {
        return SelectionTestBody::addTable({{{std::u16string(first)}, {std::u16string(second)}}});
    }
    static Paragraph* cellParagraph(Table* table, int32_t cell) {
        return SelectionTestBody::cellParagraph(table, 0, cell);
    }
};

bool boldAt(Paragraph* paragraph, int32_t index) {
    Ref<InsertionPoint> p = FormattingBody::caret(paragraph, index);
    return p->block()->style() && p->block()->style()->bold();
}

Ref<StyleChange> boldChange() {
    Ref<StyleChange> change = make<StyleChange>();
    change->setBold(true);
    change->setMask(kStyleChangeBold);
    return change;
}

TEST(LightSelectionFormatting, ACharacterStyleReachesWhatTheSelectionCoversAndWholeTables) {
    {
        SCOPED_TRACE("part of one paragraph");
        FormattingBody body;
        Paragraph* p = body.add(u"abcdef");
        Paragraph* other = body.add(u"ghi");
        Ref<SelectionRange> range = FormattingBody::range(p, 2, p, 4);
        body.document->applyStyle(boldChange().get(), range.get());
        EXPECT_EQ(std::vector<bool>({boldAt(p, 1), boldAt(p, 2), boldAt(p, 3), boldAt(p, 4)}),
                  std::vector<bool>({false, true, true, false}));
        EXPECT_FALSE(boldAt(other, 0));
        // The selection still covers the same two characters.
        EXPECT_EQ(p->charIndexOfInsertionPoint(range->ipstart()), 2);
        EXPECT_EQ(p->charIndexOfInsertionPoint(range->ipend()), 4);
        EXPECT_EQ(p->textFromSelection(range.get())->view(), u"cd");
    }
    {
        SCOPED_TRACE("two paragraphs of one table");
        FormattingBody body;
        Paragraph* before = body.add(u"before");
        Table* table = body.addTable(u"left", u"right");
        Ref<SelectionRange> range = FormattingBody::range(FormattingBody::cellParagraph(table, 0), 1,
                                                          FormattingBody::cellParagraph(table, 1), 1);
        body.document->applyStyle(boldChange().get(), range.get());
        EXPECT_TRUE(boldAt(FormattingBody::cellParagraph(table, 0), 0));
        EXPECT_TRUE(boldAt(FormattingBody::cellParagraph(table, 1), 4));
        EXPECT_FALSE(boldAt(before, 1));
    }
    {
        SCOPED_TRACE("from a paragraph into a table");
        FormattingBody body;
        Paragraph* first = body.add(u"first");
        Paragraph* middle = body.add(u"middle");
        Table* table = body.addTable(u"left", u"right");
        Ref<SelectionRange> range = FormattingBody::range(first, 3, FormattingBody::cellParagraph(table, 0), 1);
        body.document->applyStyle(boldChange().get(), range.get());
        EXPECT_FALSE(boldAt(first, 2));
        EXPECT_TRUE(boldAt(first, 3));
        EXPECT_TRUE(boldAt(middle, 0));
        EXPECT_TRUE(boldAt(FormattingBody::cellParagraph(table, 1), 4));
    }
}

TEST(LightSelectionFormatting, SpacingAndMarginsOverASelection) {
    FormattingBody body;
    Paragraph* first = body.add(u"one");
    Table* table = body.addTable(u"a", u"b");
    Paragraph* last = body.add(u"two");
    Ref<SelectionRange> range = FormattingBody::range(first, 1, last, 1);

    body.document->setLineSpacingMultiplier(1.5f, range.get());
    EXPECT_FLOAT_EQ(first->GetLineSpacingMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(last->GetLineSpacingMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(FormattingBody::cellParagraph(table, 0)->GetLineSpacingMultiplier(), 1.0f);

    body.document->setParagraphTopMargin(12.9f, range.get());
    body.document->setParagraphBottomMargin(7.99f, range.get());
    for (const DocumentObject* object : {static_cast<DocumentObject*>(first), static_cast<DocumentObject*>(table),
                                         static_cast<DocumentObject*>(last)}) {
        EXPECT_EQ(object->topMargin(), 12);
        EXPECT_EQ(object->bottomMargin(), 7);
    }

    Ref<InsertionPoint> caret = FormattingBody::caret(first, 2);
    body.document->setParagraphTopMarginAtInsertionPoint(3.7f, caret.get());
    body.document->setLineSpacingMultiplierAtInsertionPoint(2.0f, caret.get());
    EXPECT_EQ(first->topMargin(), 3);
    EXPECT_EQ(last->topMargin(), 12);
    EXPECT_FLOAT_EQ(first->GetLineSpacingMultiplier(), 2.0f);
}

TEST(LightSelectionFormatting, IndentsStayBetweenZeroAndTheWidthLessFive) {
    struct Case {
        int32_t margin;
        bool right;
        int32_t expected;
    };
    for (const Case& c : {Case{270, true, 270}, Case{265, true, 295}, Case{0, true, 30}, Case{10, false, 0},
                          Case{0, false, 0}, Case{60, false, 30}}) {
        SCOPED_TRACE(std::to_string(c.margin) + (c.right ? " right" : " left"));
        FormattingBody body;
        Paragraph* p = body.add(u"text");
        p->setLeftMargin(c.margin);
        Ref<SelectionRange> range = FormattingBody::range(p, 0, p, 2);
        if (c.right) body.document->indentRightAtSelectionRange(range.get());
        else body.document->indentLeftAtSelectionRange(range.get());
        EXPECT_EQ(p->leftMargin(), c.expected);
    }
    // Several objects take the same bounds, and each moves by the step.
    FormattingBody body;
    Paragraph* first = body.add(u"one");
    Paragraph* last = body.add(u"two");
    first->setLeftMargin(280);
    Ref<SelectionRange> range = FormattingBody::range(first, 0, last, 1);
    body.document->indent(30, range.get(), -1000, 1000);
    EXPECT_EQ(first->leftMargin(), 280);
    EXPECT_EQ(last->leftMargin(), 30);
}

std::vector<int32_t> bulletNumbers(const Document* document) {
    std::vector<int32_t> numbers;
    for (const Ref<Object>& object : document->objects()->objects())
        numbers.push_back(cast<DocumentObject>(object.get())->GetBulletNumber());
    return numbers;
}

TEST(LightSelectionFormatting, IndentingANumberedItemRenumbersBothLists) {
    FormattingBody body;
    for (const char16_t* text : {u"one", u"two", u"three"}) body.add(text);
    Ref<SelectionRange> all = FormattingBody::range(cast<Paragraph>(body.document->GetObjectAtIndex(0)), 0,
                                                    cast<Paragraph>(body.document->GetObjectAtIndex(2)), 1);
    body.document->bullet(true, all.get(), true, false);
    EXPECT_EQ(bulletNumbers(body.document.get()), (std::vector<int32_t>{1, 2, 3}));

    Paragraph* second = cast<Paragraph>(body.document->GetObjectAtIndex(1));
    Ref<InsertionPoint> caret = FormattingBody::caret(second, 1);
    const int32_t margin = second->leftMargin();
    body.document->indentRightAtInsertionPoint(caret.get());
    EXPECT_EQ(second->leftMargin(), margin + 30);
    EXPECT_EQ(second->GetLevel(), 2);
    EXPECT_EQ(bulletNumbers(body.document.get()), (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(second->charIndexOfInsertionPoint(caret.get()), 1);

    body.document->indentLeftAtInsertionPoint(caret.get());
    EXPECT_EQ(second->GetLevel(), 1);
    EXPECT_EQ(bulletNumbers(body.document.get()), (std::vector<int32_t>{1, 2, 3}));
}

TEST(LightSelectionFormatting, BulletsFollowOnAndToggle) {
    struct Case {
        bool bulletedBefore, on, toggle;
        bool bulletedAfter;
        int32_t marginMove;
    };
    for (const Case& c :
         {Case{true, true, true, false, -30}, Case{false, true, true, true, 30}, Case{true, true, false, true, 0},
          Case{false, true, false, true, 30}, Case{true, false, false, false, -30}, Case{false, false, false, false, 0},
          Case{false, false, true, false, -30}}) {
        SCOPED_TRACE(std::to_string(c.bulletedBefore) + std::to_string(c.on) + std::to_string(c.toggle));
        for (bool atCaret : {false, true}) {
            FormattingBody body;
            Paragraph* p = body.add(u"item");
            p->setLeftMargin(60);
            p->setBulleted(c.bulletedBefore, false, false);
            if (atCaret) {
                Ref<InsertionPoint> caret = FormattingBody::caret(p, 2);
                body.document->bulletAtInsertionPointNumberingToggle(c.on, caret.get(), false, c.toggle);
                EXPECT_EQ(body.document->IsBulletedAtInsertionPoint(caret.get()), c.bulletedAfter);
            } else {
                Ref<SelectionRange> range = FormattingBody::range(p, 1, p, 3);
                body.document->bullet(c.on, range.get(), false, c.toggle);
                EXPECT_EQ(body.document->IsBulletedAtSelectionRange(range.get()), c.bulletedAfter);
            }
            EXPECT_EQ(p->isBulleted(), c.bulletedAfter);
            EXPECT_EQ(p->leftMargin(), 60 + c.marginMove);
        }
    }
}

TEST(LightSelectionFormatting, AlignmentOverASelectionAndAtTheCaret) {
    FormattingBody body;
    Paragraph* first = body.add(u"one");
    Table* table = body.addTable(u"a", u"b");
    Paragraph* last = body.add(u"two");
    Ref<SelectionRange> range = FormattingBody::range(first, 1, FormattingBody::cellParagraph(table, 1), 1);
    body.document->setAlignmentAtSelectionRange(2, range.get());
    EXPECT_EQ(first->alignment(), 2);
    EXPECT_EQ(FormattingBody::cellParagraph(table, 0)->alignment(), 2);
    EXPECT_EQ(last->alignment(), 0);
    Ref<InsertionPoint> caret = FormattingBody::caret(last, 1);
    body.document->setAlignment(1, caret.get());
    EXPECT_EQ(last->alignment(), 1);
}

}  // namespace
}  // namespace tsr
