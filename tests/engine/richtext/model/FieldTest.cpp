/*
 * Checks how a field turns its instruction text into a type and a link target, and how it counts
 * itself in two measures: glyphs, which cover only the result, and DOC offsets, which also cover
 * the marks and the instruction. A field first gets its instructions; SeparatorRead then sets the
 * type and opens the result. A later SetText replaces the result, while the DOC length goes on
 * counting the one that was read.
 */
#include <gtest/gtest.h>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {
namespace {

Ref<Tsr_Field> fieldWithInstructions(const char16_t* code) {
    auto field = make<Tsr_Field>();
    field->SetInstructionsText_(String::create(std::u16string(code)).get());
    return field;
}

// Case and leading spaces do not matter, and the keyword is matched at the beginning of the code:
// PAGEREF must not be taken for PAGE, and REFERENCES counts as a reference. Only a hyperlink gets
// a target, the rest of the code with outer spaces cut and quotes and switches kept. With nothing
// after the keyword the target is empty, not null.
TEST(Field, TheSeparatorRecognisesTheFieldCodesKeyword) {
    struct Case {
        const char16_t* code;
        int32_t type;
        const char16_t* url;  // none: no target
    };
    const Case cases[] = {
        {u" hyperlink \"http://x.test/a b\" \\o \"tip\" ", Tsr_Field::kTypeHyperlink,
         u"\"http://x.test/a b\" \\o \"tip\""},
        {u"HYPERLINK", Tsr_Field::kTypeHyperlink, u""},
        {u"TOC \\o \"1-3\"", Tsr_Field::kTypeTOC, nullptr},
        {u"PAGEREF _Toc1 \\h", Tsr_Field::kTypePageRef, nullptr},
        {u"PAGE", Tsr_Field::kTypePage, nullptr},
        {u"REFERENCES", Tsr_Field::kTypeRef, nullptr},
        {u"INDEX \\e", Tsr_Field::kTypeUnknown, nullptr},
        {u"DATE", Tsr_Field::kTypeUnknown, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        Ref<Tsr_Field> field = fieldWithInstructions(c.code);
        FieldContent* result = field->SeparatorRead();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(field->GetFieldContent(), result);
        EXPECT_EQ(result->GetParent(), field.get());
        EXPECT_EQ(field->GetType(), c.type);
        if (c.url) {
            ASSERT_NE(field->GetHyperlinkURL(), nullptr);
            EXPECT_EQ(field->GetHyperlinkURL()->u16(), c.url);
        } else {
            EXPECT_EQ(field->GetHyperlinkURL(), nullptr);
        }
    }
}

TEST(Field, AnUnrecognisedCodeKeepsTheTypeItHad) {
    Ref<Tsr_Field> field = fieldWithInstructions(u"INDEX");
    field->SetType_(Tsr_Field::kTypeIndex);  // as the DOCX reader recognises it
    field->SeparatorRead();
    EXPECT_EQ(field->GetType(), Tsr_Field::kTypeIndex);
}

// A field in a paragraph of a document, placed at glyph offset 40 and DOC offset 100 by the text
// before it: an instruction of 7 DOC characters and, when asked, a result of 3.
struct PlacedFieldFixture {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    Tsr_Field* field = nullptr;

    // Visible text counts in both measures and hidden text only in DOC offsets, so 40 and 60
    // characters put the field at glyph 40 and DOC offset 100. The result's paragraph has its mark
    // switched off, so "123" adds exactly three. The caches are cleared last, once the tree is
    // complete.
    explicit PlacedFieldFixture(bool withResult) {
        TextRun* before = paragraph->NewTextRun(0);
        before->SetText(String::create(std::u16string(40, u'x')).get());
        HiddenTextRun* hidden = paragraph->NewHiddenTextRun(1);
        hidden->SetText(String::create(std::u16string(60, u'h')).get());
        field = paragraph->NewField();
        field->SetInstructionsText_(String::literal(u"PAGE \\*").get());
        if (withResult) field->SetFieldContent(make<FieldContent>().get());
        if (withResult) {
            TextRun* run = field->m_pFieldContent->NewParagraph(0)->NewTextRun(0);
            cast<Paragraph1>(field->m_pFieldContent->GetObject(0))->m_bHasEndMarker = false;
            run->SetText(String::literal(u"123").get());
        }
        document->GetDocumentContent()->ClearCache();
    }
};

// Begin mark 1, instruction 7, separator 1, result 3 and end mark 1 make 13. Without a result the
// separator goes too, leaving 9.
TEST(Field, TheDOCLengthCountsTheMarksTheInstructionAndTheResult) {
    EXPECT_EQ(PlacedFieldFixture(true).field->GetDOCLength(), 13u);
    EXPECT_EQ(PlacedFieldFixture(false).field->GetDOCLength(), 9u);
    auto bare = make<Tsr_Field>();
    EXPECT_EQ(bare->GetDOCLength(), 2u);
    EXPECT_EQ(bare->GetObjectCount(), 0u);
    EXPECT_EQ(bare->GetObject(0), nullptr);
}

// Within the field, the begin mark is at 0, the instruction at 1 to 7, the separator at 8, the
// result at 9 to 11 and the end mark at 12. What precedes the result has no glyph and maps to the
// field's start. The input counts from the field, the answer from the document.
TEST(Field, DOCOffsetsOutsideTheResultMapToTheFieldsEnds) {
    PlacedFieldFixture f(true);
    ASSERT_EQ(f.field->GetGlyphOffset(), 40u);
    ASSERT_EQ(f.field->GetDOCOffset(), 100u);
    for (uint32_t d = 0; d <= 8; ++d) EXPECT_EQ(f.field->DoConvertDOCOffsetToGlyphOffset(d), 40u) << d;
    EXPECT_EQ(f.field->DoConvertDOCOffsetToGlyphOffset(9), 40u);  // the result's first glyph
    EXPECT_EQ(f.field->DoConvertDOCOffsetToGlyphOffset(10), 41u);
    EXPECT_EQ(f.field->DoConvertDOCOffsetToGlyphOffset(12), 43u);  // the end mark
    EXPECT_EQ(f.field->GlyphOffsetToDOCOffsetRelative(1), 10u);
}

TEST(Field, SetTextChangesTheGlyphsWhileTheDOCLengthKeepsTheResultReadFromTheFile) {
    PlacedFieldFixture f(true);
    // Stays valid because the first SetText keeps this content as the original. The second must
    // not replace it, or the DOC length would follow edited text.
    FieldContent* read = f.field->GetFieldContent();
    f.field->SetText(String::literal(u"45678").get());
    EXPECT_EQ(f.field->m_pOriginalFieldContent.get(), read);
    EXPECT_EQ(f.field->GetGlyphLength(), 5u);
    EXPECT_EQ(f.field->GetDOCLength(), 13u);
    EXPECT_EQ(f.paragraph->GetGlyphLength(), 40u + 5u + 1u);
    f.field->SetText(String::literal(u"9").get());
    EXPECT_EQ(f.field->m_pOriginalFieldContent.get(), read);
    EXPECT_EQ(f.field->GetText(false)->u16(), u"9");
    EXPECT_EQ(f.field->GetDOCLength(), 13u);
}

TEST(Field, ACopyKeepsTypeAndTargetAndTheRunStandingInForItHoldsTheResultText) {
    Ref<Tsr_Field> field = fieldWithInstructions(u"HYPERLINK \"a\"");
    field->SeparatorRead();
    field->SetText(String::literal(u"link").get());
    Ref<BaseChildObject1> copied = field->copy(nullptr);
    auto* copy = cast<Tsr_Field>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), Tsr_Field::kTypeHyperlink);
    ASSERT_NE(copy->GetHyperlinkURL(), nullptr);
    EXPECT_NE(copy->GetHyperlinkURL(), field->GetHyperlinkURL());
    EXPECT_EQ(copy->GetHyperlinkURL()->u16(), u"\"a\"");
    EXPECT_EQ(field->CreateNonFieldObject()->GetText()->u16(), u"link");
    // The copy has no file behind it: its DOC length counts the result it holds, "link", not the
    // empty one the original was read with.
    ASSERT_NE(field->m_pOriginalFieldContent, nullptr);
    EXPECT_EQ(copy->m_pOriginalFieldContent, nullptr);
    // Besides the instruction, the sums hold 2 for the begin and end marks, 1 for the separator
    // and 4 for "link". An empty result still costs the separator.
    const uint32_t instruction = field->m_pFieldInstructions->GetDOCLength();
    EXPECT_EQ(copy->GetDOCLength(), 2u + instruction + 1u + 4u);
    EXPECT_EQ(field->GetDOCLength(), 2u + instruction + 1u);
}

// The result holds glyphs 40 to 42, so a delete of 10 from 41 finds only 2. The return value is
// the count really removed, not the count asked for. The delete through the paragraph takes the
// last character and leaves the paragraph's own mark.
TEST(Field, DeletingInsideTheResultStopsWhenAPassDeletesNothing) {
    PlacedFieldFixture f(true);
    // More than the result holds: the result's paragraph has no mark to go on to.
    EXPECT_EQ(f.field->DeleteContent(41, 10, nullptr), 2u);
    EXPECT_EQ(f.field->GetText(false)->u16(), u"1");
    EXPECT_EQ(f.paragraph->DeleteContent(40, 5, nullptr), 1u);
    EXPECT_EQ(f.field->GetGlyphLength(), 0u);
    EXPECT_EQ(make<Tsr_Field>()->DeleteContent(0, 3, nullptr), 0u);
}

}  // namespace
}  // namespace tsr
