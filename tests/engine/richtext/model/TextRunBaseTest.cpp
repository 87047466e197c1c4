/*
 * Exercises the leaves of a paragraph, chiefly visible and hidden text runs, standing alone or
 * under a bare paragraph with no document around it. Text goes in by SetText or AppendChar and is
 * read back as UTF-16, as glyph length and as DOC length; the two lengths part ways for hidden and
 * deleted content. Styles go in by adoption or by copy, with ownership checked from the style's
 * side. The last test turns a hidden run into a visible one and measures it while it still has no
 * parent.
 */
#include <gtest/gtest.h>

#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {
namespace {

TEST(TextRunBase, AppendCharStoresC1QuotesDashesAndBulletsAsASCII) {
    struct Case {
        char16_t in, out;
    };
    // clang-format off
    const Case cases[] = {
        {0x8B, u'<'}, {0x91, u'\''}, {0x92, u'\''}, {0x93, u'"'}, {0x94, u'"'}, {0x95, u'.'}, {0x96, u'-'},
        {0x97, u'-'}, {0x98, u'~'}, {0x9B, u'>'},
        // Everything else as it comes, the C1 codes between the mapped ones included.
        {0x8A, 0x8A}, {0x8C, 0x8C}, {0x90, 0x90}, {0x99, 0x99}, {0x9A, 0x9A}, {u'a', u'a'}, {0x2019, 0x2019},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new run for each case: its text must be null until the first character arrives, and
        // must then hold exactly that one character.
        TextRun run;
        EXPECT_EQ(run.GetText(), nullptr);
        run.AppendChar(c.in);
        ASSERT_NE(run.GetText(), nullptr);
        EXPECT_EQ(run.GetText()->u16(), std::u16string(1, c.out)) << std::hex << static_cast<unsigned>(c.in);
    }
    // Mapping also applies when the run already has text: 0x93 between a and b is stored as a
    // straight double quote.
    TextRun run;
    for (char16_t c : {u'a', char16_t(0x93), u'b'}) run.AppendChar(c);
    EXPECT_EQ(run.GetText()->u16(), u"a\"b");
}

TEST(TextRunBase, GlyphAndDOCLengthsOfTheLeaves) {
    const auto text = String::literal(u"abc");
    auto visible = make<TextRun>();
    visible->SetText(text.get());
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(text.get());
    struct Case {
        const char* name;
        Ref<BaseChildObject1> leaf;
        uint32_t glyphs, docs;
    };
    // Hidden text takes no glyphs but keeps its three DOC characters, and deleted content keeps
    // one. After such a leaf, glyph and DOC offsets no longer agree.
    const Case cases[] = {{"visible run", visible, 3, 3},
                          {"hidden run", hidden, 0, 3},
                          {"deleted content", make<DeletedContent>(), 0, 1},
                          {"run without text", make<TextRun>(), 0, 0},
                          {"page break", make<PageBreak>(), 1, 1},
                          {"short line", make<Line1>(false), 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.leaf->GetGlyphLength(), c.glyphs) << c.name;
        EXPECT_EQ(c.leaf->GetDOCLength(), c.docs) << c.name;
    }
    EXPECT_TRUE(hidden->GetDeleted());
    EXPECT_TRUE(make<DeletedContent>()->GetDeleted());
    // Converting a DOC offset within a leaf adds it to the leaf's glyph offset, even past its end.
    auto paragraph = make<Paragraph1>(true);
    // The page break takes one glyph, so the line behind it starts at glyph 1, and DOC offset 3
    // within the line becomes 1 + 3 = 4.
    paragraph->AddObject_(make<PageBreak>().get(), 0);
    auto lineAt1 = make<Line1>(true);
    paragraph->AddObject_(lineAt1.get(), 1);
    EXPECT_EQ(lineAt1->DoConvertDOCOffsetToGlyphOffset(3), 4u);
}

TEST(TextRunBase, HiddenRunTextAndEmptiness) {
    auto hidden = make<HiddenTextRun>();
    EXPECT_TRUE(hidden->IsEmpty());
    auto source = MutableString::create(u"xy");
    hidden->SetText(source.get());
    source->append(u"z");  // a copy was kept
    EXPECT_EQ(hidden->GetText()->u16(), u"xy");
    EXPECT_FALSE(hidden->IsEmpty());
    auto into = MutableString::create(u">");
    // A hidden run appends its text whichever way the flag is set, so ">" grows to ">xy" and then
    // ">xyxy".
    hidden->AppendText(into.get(), true);
    hidden->AppendText(into.get(), false);
    EXPECT_EQ(into->u16(), u">xyxy");
    hidden->SetText(nullptr);
    EXPECT_EQ(hidden->GetText(), nullptr);
    // A visible run is empty without text too (it used to keep the leaf's answer, false, before
    // runs had their own): the kept-file writing skips it.
    EXPECT_TRUE(make<TextRun>()->IsEmpty());
}

TEST(TextRunBase, StylesAreTakenOrCopiedAndNoneChangesNothing) {
    auto run = make<TextRun>();
    auto style = make<CharacterStyle>();
    style->SetBold_(true);
    run->SetStyle(style.get());
    EXPECT_EQ(run->GetStyle(), style.get());
    EXPECT_EQ(style->GetOwner_(), run.get());
    // Null leaves the present style in place in both setters, so neither call can be used to strip
    // a run of its style.
    run->SetStyle(nullptr);
    run->SetStyleClone(nullptr);
    EXPECT_EQ(run->GetStyle(), style.get());

    auto other = make<TextRun>();
    other->SetStyleClone(style.get());
    ASSERT_NE(other->GetStyle(), nullptr);
    // A style names a single owner, so the second run needs an object of its own; the equal masks
    // show that the same properties are set in it.
    EXPECT_NE(other->GetStyle(), style.get());
    EXPECT_EQ(other->GetStyle()->GetOwner_(), other.get());
    EXPECT_EQ(other->GetStyle()->GetMask_(), style->GetMask_());
    EXPECT_EQ(other->GetCharacterStyle(), other->GetStyle());
}

TEST(TextRunBase, CreateTextRunCanBeMeasuredBeforeItIsInserted) {
    auto paragraph = make<Paragraph1>(true);
    TextRun* before = paragraph->NewTextRun(0);
    before->SetText(String::literal(u"0123456789").get());
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::literal(u"ab").get());
    auto style = make<CharacterStyle>();
    style->SetItalic_(true);
    hidden->SetStyle(style.get());
    paragraph->AddObject_(hidden.get(), 1);

    Ref<TextRun> visible = hidden->CreateTextRun();
    EXPECT_EQ(visible->GetParent(), nullptr);
    // With no parent to count from, the new run must already carry the hidden run's place, behind
    // the ten glyphs of the run before it. Its length is 2, the visible count, not the hidden
    // run's 0.
    EXPECT_EQ(visible->GetGlyphOffset(), 10u);
    EXPECT_EQ(visible->GetGlyphLength(), 2u);
    EXPECT_EQ(visible->m_ulOriginalObjectNumber, hidden->m_ulObjectNumber);
    EXPECT_EQ(visible->GetText()->u16(), u"ab");
    EXPECT_NE(visible->GetText(), hidden->GetText());
    ASSERT_NE(visible->GetStyle(), nullptr);
    EXPECT_NE(visible->GetStyle(), style.get());
    EXPECT_EQ(visible->GetStyle()->GetMask_(), style->GetMask_());
}

}  // namespace
}  // namespace tsr
