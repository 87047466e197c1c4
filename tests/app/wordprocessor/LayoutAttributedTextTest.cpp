// The attributed text the layout builds from a paragraph range: run slicing at the range's ends,
// placeholders and their delegates, breaks, fields, notes, fonts, tracked insertions coloured by
// author, misspelt words; and the paragraph styles made from the engine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Array.h"
#include "platform/services/TextChecker.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/TextFont.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;

// Builds small documents in memory, lays their glyph ranges out through DocumentInfo, and compares
// the resulting strings, attributes and page records with expected values. AttributedTextFixture
// carries a document, its section and one page state, so several builds in a test add to the same
// page. LayoutStyleFixture goes straight to CreateParagraphStyle for indents, tabs and spacing.
// Document lengths are in inches while fonts, frames and finished styles are in points, 72 to the
// inch. Content has to be complete and its caches cleared before a range is built. kFrame is a
// letter page inside one-inch margins: 612 - 144 = 468 wide, 792 - 144 = 648 high.
const Rect kFrame = makeRect(72, 72, 468, 648);

// A missing string reads as empty text, so a comparison fails with a message instead of
// dereferencing null.
std::u16string textOf(const AttributedString* s) { return s ? s->text() : u""; }

// The index is a position in the built string, not a glyph offset in the document; the two agree
// only when the range starts at 0 and nothing before the index changed length.
text::TextFont* fontAt(const AttributedString* s, uint32_t i) {
    return cast<text::TextFont>(s->attributeAtIndex(kCTFontAttributeName(), i, nullptr));
}

// Break characters, pictures and note references stand in the string as U+FFFC, and their size
// comes from the run delegate found at that position.
CTRunDelegate* delegateAt(const AttributedString* s, uint32_t i) {
    return cast<CTRunDelegate>(s->attributeAtIndex(kCTRunDelegateAttributeName(), i, nullptr));
}

// A one-section letter page and the layout state over it.
struct AttributedTextFixture {
    // Declaration order matters: section is initialised from d, and p, declared last, is destroyed
    // first, while the document it was made from still exists.
    LayoutDocument d;
    Section1* section = d.addSection();
    std::unique_ptr<LayoutPage> p;

    // Makes the page state over the document as it stands. A test calls it directly when it must
    // touch the page or the info before the first build, for example to set a page number; calling
    // it again would replace the page and its recorded entries.
    void ready() {
        p = std::make_unique<LayoutPage>(d.document.get());
        p->addSection(section);
    }
    // Lays out glyphs start up to but not including end. The page state is made on the first call
    // and kept, so breaks, notes, pictures and spelling errors recorded by one build are still on
    // the page at the next.
    Ref<MutableAttributedString> build(uint32_t start, uint32_t end, bool* pageBreak = nullptr,
                                       bool* columnBreak = nullptr, bool spelling = false) {
        if (!p) ready();
        bool pb = false, cb = false;
        Ref<DocumentRange> range = d.document->newRange(start, end);
        return p->info->GetAttributedStringFromDocumentRange(range.get(), p->page, kFrame, pageBreak ? pageBreak : &pb,
                                                             columnBreak ? columnBreak : &cb, spelling, false);
    }
};

// "Hello" takes glyphs 0 to 4, " world" 5 to 10 and the paragraph mark 11, which makes 12 the end
// of the whole paragraph. The ranges below cut this at run borders, inside runs and before the
// mark.
TEST(LayoutAttributedText, RunsAreSlicedAtTheRangeEnds) {
    AttributedTextFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"Hello");
    paragraph->GetOrCreateParagraphStyle();
    // With this index the new run goes after "Hello", as the expected texts show.
    TextRun* second = paragraph->NewTextRun(0xFFFFFFFFu);
    second->SetText(String::literal(u" world").get());
    CharacterStyle* style = second->GetOrCreateCharacterStyle();
    style->SetFontSize_(14, 1);
    style->SetTextColor_(0xFF0000FF);
    style->SetBold_(true);
    style->SetFontName_(String::literal(u"Times New Roman").get());
    // Runs were added after the paragraph was made, so cached state of the content is dropped
    // before any range is resolved against it.
    f.d.content()->ClearCache();
    struct Case {
        uint32_t start, end;
        const char16_t* text;
    } cases[] = {
        {0, 12, u"Hello world\r"},  // whole, with the paragraph's mark
        {2, 12, u"llo world\r"},  // from the middle of the first run
        {0, 3, u"Hel"},  // ends inside the first run: no mark
        {3, 8, u"lo wo"},  // inside both runs
        {6, 12, u"world\r"},  // from the middle of the second
        {5, 5, u""},  // empty
    };
    // All ranges are built on one page state, so an earlier slice must not influence a later one.
    for (const Case& c : cases) {
        Ref<MutableAttributedString> s = f.build(c.start, c.end);
        EXPECT_EQ(textOf(s.get()), c.text) << c.start << ".." << c.end;
    }
    Ref<MutableAttributedString> whole = f.build(0, 12);
    text::TextFont* plain = fontAt(whole.get(), 0);
    // Index 5 is the space that opens the second run, so 6 is the "w", well inside the styled
    // text.
    text::TextFont* styled = fontAt(whole.get(), 6);
    ASSERT_TRUE(plain && styled);
    EXPECT_EQ(plain->pointSize(), 11.0f) << "text without a size is set at 11 points";
    EXPECT_EQ(styled->pointSize(), 14.0f);
    EXPECT_TRUE(styled->isBold());
    EXPECT_EQ(styled->familyName(), "Liberation Serif") << "Times New Roman is laid out in its metric twin";
    auto* colour = cast<TextColor>(whole->attributeAtIndex(kCTForegroundColorAttributeName(), 6, nullptr));
    ASSERT_TRUE(colour);
    EXPECT_DOUBLE_EQ(colour->red(), 1.0);
    EXPECT_DOUBLE_EQ(colour->green(), 0.0);
    // Compares pointers: the mark at index 11 must share the very font object of the run before
    // it, not just an equal one.
    EXPECT_EQ(fontAt(whole.get(), 11), styled) << "the mark takes the font of the text before it";
    auto* ligatures = cast<Number>(whole->attributeAtIndex(kCTLigatureAttributeName(), 0, nullptr));
    ASSERT_TRUE(ligatures);
    EXPECT_EQ(ligatures->intValue(), 0);
    // Filled with the stretch over which the attribute holds, which lets the next check prove that
    // one style spans both runs and the mark.
    NSRange styled_range;
    EXPECT_TRUE(whole->attributeAtIndex(kCTParagraphStyleAttributeName(), 0, &styled_range));
    EXPECT_EQ(styled_range, NSMakeRange(0, 12)) << "the paragraph's style covers the string and its mark";
    EXPECT_FALSE(f.build(0, 3)->attributeAtIndex(kCTParagraphStyleAttributeName(), 0, nullptr) == nullptr)
        << "a range that ends inside the paragraph has its style too";
}

// A paragraph without runs still occupies one glyph, its mark, so the range from its own offset to
// its after-offset yields a string of length 1. That mark needs a font, since an empty line takes
// its height from it.
TEST(LayoutAttributedText, EmptyParagraphIsAMarkInTheDefaultFont) {
    AttributedTextFixture f;
    Paragraph1* paragraph = f.section->NewParagraph(0xFFFFFFFFu);
    f.d.content()->ClearCache();
    Ref<MutableAttributedString> s = f.build(paragraph->GetGlyphOffset(), paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(textOf(s.get()), u"\r");
    ASSERT_TRUE(fontAt(s.get(), 0));
    EXPECT_EQ(fontAt(s.get(), 0)->pointSize(), 11.0f);
}

TEST(LayoutAttributedText, BreaksEndTheStringAndSetTheirFlag) {
    struct Case {
        const char* name;
        bool column;
    } cases[] = {{"page break", false}, {"column break", true}};
    // Both kinds of break go through the same steps, each with a fresh fixture, because the page
    // records its breaks and the counts below must start at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedTextFixture f;
        Paragraph1* paragraph = f.d.addParagraph(f.section, u"before");
        if (c.column) paragraph->NewColumnBreak(0xFFFFFFFFu);
        else paragraph->NewPageBreak(0xFFFFFFFFu);
        paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u"after").get());
        f.d.content()->ClearCache();
        bool pageBreak = false, columnBreak = false;
        Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset(), &pageBreak, &columnBreak);
        // "before" fills indices 0 to 5, so the break's placeholder is at 6. The string ends
        // there, with neither "after" nor a paragraph mark, although the range runs to the
        // paragraph's end.
        EXPECT_EQ(textOf(s.get()), u"before\uFFFC") << "the text after the break is not in the string";
        EXPECT_EQ(pageBreak, !c.column);
        EXPECT_EQ(columnBreak, c.column);
        CTRunDelegate* delegate = delegateAt(s.get(), 6);
        ASSERT_TRUE(delegate);
        // The placeholder has no width and a tiny ascent, so it takes no room on its line.
        EXPECT_DOUBLE_EQ(delegate->ascent(), 0.72);
        EXPECT_DOUBLE_EQ(delegate->width(), 0.0);
        // The break must land in the list of its own kind and leave the other list empty.
        EXPECT_EQ(f.p->page->GetPageBreaks().size(), c.column ? 0u : 1u);
        EXPECT_EQ(f.p->page->GetColumnBreaks().size(), c.column ? 1u : 0u);
        // The delegate points back at the page's own entry, which ties the glyph in the line to
        // the recorded column break.
        if (c.column) EXPECT_EQ(delegate->refCon(), f.p->page->GetColumnBreaks().front().get());
    }
}

// The page number is held from zero and shown from one: page 2 prints as "3" and page 11 as "12".
// The field's stored text, "0" here, is replaced during layout.
TEST(LayoutAttributedText, PageNumberFieldShowsTheNextNumber) {
    AttributedTextFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"Page ");
    Tsr_Field* field = paragraph->NewField();
    field->SetType_(Tsr_Field::kTypePage);
    field->SetText(String::literal(u"0").get());
    paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" of it").get());
    f.d.content()->ClearCache();
    // The page has to exist before its number can be set, so the state is made here instead of in
    // the first build.
    f.ready();
    f.p->page->setPageNumber(2);
    Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(textOf(s.get()), u"Page 3 of it\r");
    // A later page whose number is longer still gets the text that follows the field in place.
    f.p->page->setPageNumber(11);
    // The first build has already worked with a one-digit result. Paragraph and content caches are
    // dropped before the second, whose number takes two characters where the stored text has one.
    paragraph->ClearCache();
    f.d.content()->ClearCache();
    s = f.build(0, paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(textOf(s.get()).substr(0, 7), u"Page 12");
}

// The picture is 2 inches high, 144 points, but the text area has 1.5 inches, 108 points, so its
// ascent is cut to 0.8 * 108 = 86.4. Its width stays 3 * 72 = 216, which means the proportions are
// not kept at this step.
TEST(LayoutAttributedText, InlinePictureTakesItsHeightUpToFourFifthsOfTheTextArea) {
    AttributedTextFixture f;
    // A page whose main text area is 1.5 inches high.
    testing::layout::PageSetup setup;
    setup.height = 3.5;
    testing::layout::applyPageSetup(f.section, setup);
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"x");
    InlineItem* image = paragraph->NewImage(0xFFFFFFFFu);
    image->DoSetWidth(3);
    image->DoSetHeight(2);
    f.d.content()->ClearCache();
    Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(textOf(s.get()), u"x\uFFFC\r");
    CTRunDelegate* delegate = delegateAt(s.get(), 1);
    ASSERT_TRUE(delegate);
    EXPECT_NEAR(delegate->ascent(), 0.8 * 108, 1e-3);
    EXPECT_DOUBLE_EQ(delegate->width(), 216.0) << "the width is never reduced";
    // The page keeps an entry for the picture that refers to the model's own object. Laying the
    // same range out twice must find that entry again rather than add a second.
    ASSERT_EQ(f.p->page->inlineItems().size(), 1u);
    EXPECT_EQ(f.p->page->inlineItems().front()->image(), image);
    // Built again, the page keeps one entry.
    f.build(0, paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(f.p->page->inlineItems().size(), 1u);
}

// Follows a note from its reference in the text to its own text in the note area. The FootnoteInfo
// entry that the first build leaves on the page is the link: it is the delegate's refCon and also
// the argument for building the note's text.
TEST(LayoutAttributedText, FootnoteReferenceIsAsWideAsItsNumberInArial) {
    AttributedTextFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"Noted");
    // Relies on the paragraph's first object being the text run that addParagraph made. The 14
    // points set here are what the reference's size is derived from: 14 * 0.6 = 8.4.
    CharacterStyle* style = cast<TextRun>(paragraph->GetObjectEx(0))->GetOrCreateCharacterStyle();
    style->SetFontSize_(14, 1);
    FootEndNote* note = f.d.addNote(paragraph, false, u"The note.");
    Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset());
    EXPECT_EQ(textOf(s.get()), u"Noted\uFFFC\r");
    ASSERT_EQ(f.p->page->GetFootnotes().size(), 1u);
    FootnoteInfo* entry = f.p->page->GetFootnotes().front().get();
    EXPECT_EQ(entry->footnote(), note);
    CTRunDelegate* delegate = delegateAt(s.get(), 5);
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->refCon(), entry);
    // The label is measured at the size the entry reports, so this value follows the entry; the
    // check on 14 * 0.6 below is what pins the size itself.
    const Size label = text::TextFont::fontWithName(u"ArialMT", entry->GetInlineFontSize())->sizeWithString(u"1");
    EXPECT_NEAR(entry->GetInlineFontSize(), 14 * 0.6, 1e-4) << "the reference is set at 0.6 of the text around it";
    // The measured width is a float while the delegate answers in double, hence the narrowing and
    // the comparison within float tolerance.
    EXPECT_FLOAT_EQ(float(delegate->width()), label.width);
    EXPECT_GT(delegate->width(), 0);

    // The note's own text for the note area: its label in ArialMT 9, then its text without mark.
    Ref<MutableAttributedString> noteText = f.p->info->GetAttributedStringFromFootnote(entry, f.p->page, kFrame);
    EXPECT_EQ(textOf(noteText.get()), u"1. The note.");
    ASSERT_TRUE(fontAt(noteText.get(), 0));
    EXPECT_EQ(fontAt(noteText.get(), 0)->pointSize(), 9.0f);
    // The same entry is turned into an endnote in place. Endnote labels are lower-case Roman
    // without a full stop, and the index counts from zero, so index 1 gives "ii" where the
    // footnote had "1.".
    note->m_bEndnote = true;
    note->m_uiNoteIndex = 1;
    EXPECT_EQ(textOf(f.p->info->GetAttributedStringFromFootnote(entry, f.p->page, kFrame).get()), u"ii The note.");
}

// Words of the layout corpus's lines where the faces have kerning pairs ("Te" in the sans face,
// a pair in "margin" in the serif one): where each word starts, from the first word's start, in
// LibreOffice's PDFs of columns_balanced.docx and firstlines_serif.docx (pdftotext -bbox), which
// place them without the pairs. Kerned, "river" starts 1.2 pt early and "station" 0.2 pt; the
// tolerance, 0.1 pt, covers LibreOffice's own rounding of its glyph positions.
TEST(LayoutAttributedText, WordsStandWhereUnkernedTextPutsThem) {
    struct Case {
        const char16_t* family;
        const char16_t* text;
        std::vector<double> wordStarts;
    } cases[] = {
        {u"Arial", u"Text river together writer meadow", {0, 24.398, 48.862, 92.257, 122.210}},
        {u"Times New Roman", u"harbour margin station brightly", {0, 36.960, 70.829, 102.894}},
    };
    for (const Case& c : cases) {
        AttributedTextFixture f;
        Paragraph1* paragraph = f.d.addParagraph(f.section, c.text);
        CharacterStyle* style = cast<TextRun>(paragraph->GetObjectEx(0))->GetOrCreateCharacterStyle();
        style->SetFontName_(String::literal(c.family).get());
        style->SetFontSize_(11, 1);
        f.d.content()->ClearCache();
        Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset());
        // The line is made from the whole string, unwrapped, so offsets run on from the first
        // word's start and can be compared directly with the table.
        Ref<CTLine> line = CTLineCreateWithAttributedString(s.get());
        const std::u16string text = c.text;
        // A word starts at index 0 and after each space. For the Arial text this gives 0, 5, 11,
        // 20 and 27, one for each of its five expected positions.
        std::vector<size_t> starts{0};
        for (size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == u' ') starts.push_back(i);
        // Stops before the loop, which reads the table by word index and would run past its end if
        // the counts differed.
        ASSERT_EQ(starts.size(), c.wordStarts.size()) << String::create(text)->toUTF8();
        for (size_t w = 0; w < starts.size(); ++w)
            EXPECT_NEAR(CTLineGetOffsetForStringIndex(line.get(), int64_t(starts[w]), nullptr), c.wordStarts[w], 0.1)
                << String::create(text)->toUTF8() << ", word " << w;
    }
}

// Requests are told apart by name and size, and a repeated request returns the same object. A size
// that can't be used, or a missing name, ends at Helvetica 11 instead of at null.
TEST(LayoutAttributedText, FontCacheMakesEachFontOnceAndFallsBackForSizesItCannotMake) {
    AttributedTextFixture f;
    f.ready();
    DocumentInfo* info = f.p->info.get();
    Ref<String> arial = String::literal(u"ArialMT");
    text::TextFont* first = info->LookupOrCreateFontFromName(arial.get(), 12);
    EXPECT_EQ(info->LookupOrCreateFontFromName(arial.get(), 12), first);
    EXPECT_NE(info->LookupOrCreateFontFromName(arial.get(), 12.5), first);
    struct Case {
        const char16_t* name;
        double size;
    } fallbacks[] = {{u"", 12}, {u"ArialMT", 0}, {u"ArialMT", -3}, {u"ArialMT", 1639}, {u"ArialMT", NAN}};
    // Asked for before the fallbacks so that they can be compared by pointer with the one
    // Helvetica 11 in the cache.
    text::TextFont* helvetica = info->LookupOrCreateFontFromName(String::literal(u"Helvetica").get(), 11);
    for (const Case& c : fallbacks)
        EXPECT_EQ(info->LookupOrCreateFontFromName(String::literal(c.name).get(), c.size), helvetica) << c.size;
    EXPECT_EQ(info->LookupOrCreateFontFromName(nullptr, 12), helvetica);
    // The three are ArialMT 12, ArialMT 12.5 and Helvetica 11. The failed requests must leave no
    // entries of their own.
    EXPECT_EQ(info->fontCacheCount(), 3u);
}

// Styles are answered from what was found for earlier styles of the same values: a style differing
// in any one value gets the font a layout state that never saw another style gives it.
TEST(LayoutAttributedText, AStyleGetsItsOwnFontWhateverStylesCameBefore) {
    struct Case {
        const char16_t* family;  // null: no family set
        bool bold, italic;
        double size;
    } cases[] = {
        {u"Times New Roman", false, false, 12},
        {u"Times New Roman", true, false, 12},
        {u"Times New Roman", false, true, 12},
        {u"Times New Roman", true, true, 12},
        {u"Times New Roman", false, false, 13},
        {u"Arial", false, false, 12},
        {u"Times", false, false, 12},  // as long as the family before it
        {u"Arial", true, true, 12},
        {nullptr, false, false, 12},
        {u"", false, false, 12},
        {u"No Such Family", true, false, 12},
        {u"Times New Roman", false, false, NAN},
    };
    LayoutDocument d;
    // Makes a new style object on every call, so a font found again for equal values can't have
    // been found by the style's address.
    const auto styleOf = [&](const Case& c) {
        Ref<CharacterStyle> style = make<CharacterStyle>(nullptr);
        if (c.family) style->SetFontName_(String::literal(c.family).get());
        style->SetBold_(c.bold);
        style->SetItalic_(c.italic);
        style->SetFontSize_(c.size, 1);
        return style;
    };
    LayoutPage shared(d.document.get());
    // In the first pass a style meets only those listed before it; in the second the shared state
    // has already seen all of them, so a mix-up in either direction shows.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            // A state made anew for every case has no earlier styles to be confused by, which
            // makes its answer the reference for the shared one.
            LayoutPage fresh(d.document.get());
            text::TextFont* alone = fresh.info->StyledFont(styleOf(c).get());
            text::TextFont* font = shared.info->StyledFont(styleOf(c).get());
            ASSERT_TRUE(alone && font);
            const std::string what = (c.family ? String::literal(c.family)->toUTF8() : "no family") +
                                     (c.bold ? " bold" : "") + (c.italic ? " italic" : "") + " " +
                                     std::to_string(c.size) + ", pass " + std::to_string(pass);
            EXPECT_EQ(font->familyName(), alone->familyName()) << what;
            EXPECT_EQ(font->isBold(), alone->isBold()) << what;
            EXPECT_EQ(font->isItalic(), alone->isItalic()) << what;
            // Also requires a real number for the case whose size is NaN: a NaN point size would
            // not equal itself and the check would fail.
            EXPECT_EQ(font->pointSize(), alone->pointSize()) << what;
            // Asks with yet another style object of equal values and expects the same font object.
            // The NaN case is included, although NaN never compares equal to itself.
            EXPECT_EQ(shared.info->StyledFont(styleOf(c).get()), font) << what << ": asked again";
        }
    // A style changed in place is answered by its new values.
    Ref<CharacterStyle> style = styleOf(cases[0]);
    text::TextFont* regular = shared.info->StyledFont(style.get());
    style->SetBold_(true);
    EXPECT_TRUE(shared.info->StyledFont(style.get())->isBold());
    style->SetBold_(false);
    EXPECT_EQ(shared.info->StyledFont(style.get()), regular);
}

// Glyph positions: "A pitcure " fills 0 to 9, the picture is 10, and " of teh sea" starts at 11.
// So "pitcure" is 2 to 9 and "teh" 15 to 18, ends excluded.
TEST(LayoutAttributedText, MisspeltWordsAreRecordedAtTheirGlyphOffsets) {
    if (!UITextChecker::hasDictionaryFor("en_US")) GTEST_SKIP() << "no en_US dictionary";
    AttributedTextFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"A pitcure ");
    paragraph->NewImage(0xFFFFFFFFu);
    paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" of teh sea").get());
    f.d.content()->ClearCache();
    // A continuation that starts after the picture still records the words where they stand.
    const uint32_t end = paragraph->GetGlyphAfterOffset();
    // In this string "teh" starts at index 4, yet it must be recorded at 11 + 4 = 15, its place in
    // the document.
    f.build(11, end, nullptr, nullptr, true);
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const Ref<DocumentRange>& r : f.p->page->GetSpellingErrors())
        found.emplace_back(r->GetStart()->GetGlyphOffset(), r->GetEnd()->GetGlyphOffset());
    EXPECT_EQ(found, (std::vector<std::pair<uint32_t, uint32_t>>{{15, 18}}));
    // The page survives between builds, so the first result is removed to leave a list that comes
    // from the second build alone.
    f.p->page->GetSpellingErrors().clear();
    f.build(0, end, nullptr, nullptr, true);
    found.clear();
    for (const Ref<DocumentRange>& r : f.p->page->GetSpellingErrors())
        found.emplace_back(r->GetStart()->GetGlyphOffset(), r->GetEnd()->GetGlyphOffset());
    EXPECT_EQ(found, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 9}, {15, 18}}));
}

TEST(LayoutAttributedText, FieldInsideItsOwnResultStops) {
    AttributedTextFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, u"a");
    Tsr_Field* field = paragraph->NewField();
    field->SetText(String::literal(u"b").get());
    // The result's paragraph holds a field whose result holds a field ... deeper than the layout
    // follows.
    Tsr_Field* inner = field;
    // Each round puts a field with the text "c" into the result paragraph of the field before it.
    // Followed to the end, this would give at least 42 characters: "a", "b" and forty times "c".
    // The bound of 30 below therefore shows that layout stopped on the way.
    for (int i = 0; i < 40; ++i) {
        auto* resultParagraph = cast<Paragraph1>(inner->GetFieldContent()->GetObjectEx(0));
        ASSERT_TRUE(resultParagraph);
        inner = resultParagraph->NewField();
        inner->SetText(String::literal(u"c").get());
    }
    f.d.content()->ClearCache();
    Ref<MutableAttributedString> s = f.build(0, paragraph->GetGlyphAfterOffset());
    ASSERT_GE(s->length(), 3u);
    EXPECT_EQ(s->text().substr(0, 2), u"ab");
    EXPECT_LT(s->length(), 30u) << "nesting past the limit adds no text";
}

// Tracked insertions by two authors in the layout corpus: each is coloured with its author's
// strong colour, deleted text is not.
TEST(LayoutAttributedText, TrackedInsertionsAreColouredPerAuthor) {
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(
        String::fromUTF8(testing::FixturePath("layout/sections.docx")).get(), nullptr, nullptr);
    ASSERT_TRUE(document);
    // Built by hand rather than through the fixture, because the document comes from a file and
    // already has its section.
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
    CoreTextPageInfo* page = info->newEmptyPageInfo();
    page->AddSectionInfo(info->GetOrCreateSectionInfoFromSection(document->GetSection(0)));
    Ref<MutableArray> reviews = MutableArray::create();
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    document->GetReviewObjectsInRange(reviews.get(), document->newRange(0, length).get());
    int coloured = 0;
    for (uint32_t i = 0; i < reviews->count(); ++i) {
        auto* change = cast<TrackChangeObject>(reviews->objectAtIndex(i));
        // Skips review objects that aren't tracked changes, deletions, and changes without glyphs,
        // which have no character whose colour could be looked up.
        if (!change || change->m_bDelete || change->GetGlyphLength() == 0) continue;
        const uint32_t at = change->GetGlyphOffset();
        Ref<DocumentPosition> start = document->newOffsetPosition(at);
        Paragraph1* paragraph = start->GetParagraph();
        // The whole paragraph around the change is laid out, so the change's first character is at
        // index at - from in the string.
        const uint32_t from = paragraph->GetGlyphOffset(), to = paragraph->GetGlyphAfterOffset();
        bool pb = false, cb = false;
        Ref<MutableAttributedString> s = info->GetAttributedStringFromDocumentRange(
            document->newRange(from, to).get(), page, kFrame, &pb, &cb, false, false);
        // Asked after the build, this gives the page's entry for the change, and its strong colour
        // is the expected one.
        TrackChangeInfo* entry = page->FindOrCreateTrackChangeInfo(change, info.get());
        graphics::Color strong, light;
        entry->GetColors(strong, light);
        auto* colour = cast<TextColor>(s->attributeAtIndex(kCTForegroundColorAttributeName(), at - from, nullptr));
        ASSERT_TRUE(colour);
        EXPECT_DOUBLE_EQ(colour->red(), strong.red) << "author " << entry->authorid();
        EXPECT_DOUBLE_EQ(colour->green(), strong.green);
        EXPECT_DOUBLE_EQ(colour->blue(), strong.blue);
        // Counted so that the test can't pass by finding no insertions at all.
        ++coloured;
        // Hidden changes leave the page's entries alone.
        info->SetShouldShowTrackChanges(false);
        // The entries of the build above are removed first; any entry found after the hidden build
        // would then have come from that build.
        page->trackChanges().clear();
        info->GetAttributedStringFromDocumentRange(document->newRange(from, to).get(), page, kFrame, &pb, &cb, false,
                                                   false);
        EXPECT_TRUE(page->trackChanges().empty());
        // Switched back on because the next change in the loop uses the same info and expects
        // colours again.
        info->SetShouldShowTrackChanges(true);
    }
    EXPECT_GE(coloured, 2);
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(String::literal(u"Ann Author").get()), 0u);
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(String::literal(u"Bob Editor").get()), 1u);
}

// --- paragraph styles -----------------------------------------------------------------------------

struct LayoutStyleFixture {
    // The members are initialised in the order they are declared: document, section, paragraph,
    // page state, style. Each initialiser uses only what stands above it, so reordering them would
    // read members before they are set.
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, u"text");
    LayoutPage p{d.document.get()};
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    LayoutStyleFixture() { p.addSection(section); }
    // first tells whether the line opens the paragraph or continues one that was cut. width, in
    // points, is the room the indents are measured against; the frame's height is the same for
    // every case.
    Ref<CTParagraphStyle> make(bool first = true, float width = 400) {
        return p.info->CreateParagraphStyle(style, first, makeRect(0, 0, width, 600));
    }
};

TEST(LayoutParagraphStyle, IndentsAlignmentAndSpacing) {
    struct Case {
        const char* name;
        double left, right, firstOffset;
        int32_t alignment;
        bool rtl, startOfParagraph;
        float width;
        CTTextAlignment expectedAlignment;
        double first, head, tail;
    } cases[] = {
        {"plain", 0.5, 0.5, 0.25, 0, false, true, 400, kCTTextAlignmentLeft, 54, 36, -36},
        {"hanging first line", 1, 0, -0.5, 1, false, true, 400, kCTTextAlignmentCenter, 36, 72, 0},
        // The rest of a cut paragraph: its first line starts at the head indent, as its others do.
        {"continuation: the head indent", 0.5, 0.5, 0.25, 3, false, false, 400, kCTTextAlignmentJustified, 36, 36, -36},
        {"negative right margin", 0, -0.25, 0, 2, false, true, 400, kCTTextAlignmentRight, 0, 0, 418},
        {"right-to-left, right aligned", 0, 0.5, 0, 2, true, true, 400, kCTTextAlignmentLeft, 0, 0, 0},
        {"right-to-left, left aligned", 0, 0.5, 0, 0, true, true, 400, kCTTextAlignmentRight, 0, 0, 0},
        {"crossing indents", 300.0 / 72, 150.0 / 72, 0, 0, false, true, 400, kCTTextAlignmentLeft, 0, 194.5, -194.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutStyleFixture f;
        MarginInfo* margins = f.style->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(c.left);
        margins->SetRightMargin_(c.right);
        margins->SetBottomMargin_(0.125);
        f.style->SetFirstLineOffset_(c.firstOffset);
        f.style->SetAlignment_(c.alignment);
        if (c.rtl) f.paragraph->DoSetRTL(true);
        Ref<CTParagraphStyle> made = f.make(c.startOfParagraph, c.width);
        EXPECT_EQ(made->alignment, c.expectedAlignment);
        EXPECT_NEAR(made->firstLineHeadIndent, c.first, 1e-3);
        EXPECT_NEAR(made->headIndent, c.head, 1e-3);
        EXPECT_NEAR(made->tailIndent, c.tail, 1e-3);
        // The space after the paragraph is the bottom margin set above: 0.125 * 72 = 9 points.
        EXPECT_NEAR(made->paragraphSpacing, 9, 1e-4);
        EXPECT_EQ(made->baseWritingDirection, c.rtl ? kCTWritingDirectionRightToLeft : kCTWritingDirectionLeftToRight);
    }
}

TEST(LayoutParagraphStyle, LineHeightAndTabStops) {
    LayoutStyleFixture f;
    Ref<CTParagraphStyle> made = f.make();
    // The default stops include one at 0, so they run from 0 to 11 * 36 = 396.
    ASSERT_EQ(made->tabStops.size(), 12u) << "without tab information: 12 left tabs half an inch apart";
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(made->tabStops[i].location, 36.0 * double(i));
        EXPECT_EQ(made->tabStops[i].alignment, kCTTextAlignmentLeft);
    }
    TabInfo* tabs = f.style->GetOrCreateTabInfo();
    // Own stops replace the default twelve. Positions are in inches, so 1.5, 3 and 4 become 108,
    // 216 and 288 points; the second argument is the kind: 1 centre, 2 right, 3 decimal.
    tabs->AddTabStop_(1.5, 1, 0);
    tabs->AddTabStop_(3.0, 2, 0);
    tabs->AddTabStop_(4.0, 3, 0);
    f.style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.5, 0);
    made = f.make();
    ASSERT_EQ(made->tabStops.size(), 3u);
    EXPECT_EQ(made->tabStops[0], (CTTextTab{kCTTextAlignmentCenter, 108}));
    EXPECT_EQ(made->tabStops[1], (CTTextTab{kCTTextAlignmentRight, 216}));
    EXPECT_EQ(made->tabStops[2], (CTTextTab{kCTTextAlignmentLeft, 288})) << "a decimal tab is laid out as left";
    EXPECT_DOUBLE_EQ(made->lineHeightMultiple, 1.5);
    EXPECT_EQ(made->minimumLineHeight, 0);
    // A height in points takes the place of the multiplier set earlier: the multiple falls back to
    // 0 and the minimum line height becomes 18.
    f.style->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(18);
    made = f.make();
    EXPECT_EQ(made->lineHeightMultiple, 0);
    EXPECT_DOUBLE_EQ(made->minimumLineHeight, 18) << "an exact height is taken in points";
}

// The screen is 4.25 inches against 8.5 of paper, a scale of 0.5, so the left margin of 72 points
// becomes 36. The hanging offset of -0.5 inch would pull the first line to the left of that, but
// it stays at 36.
TEST(LayoutParagraphStyle, WrappingToTheScreenScalesIndentsAndDropsTheTail) {
    LayoutStyleFixture f;
    MarginInfo* margins = f.style->GetOrCreateMarginInfo();
    margins->SetLeftMargin_(1);
    margins->SetRightMargin_(1);
    f.style->SetFirstLineOffset_(-0.5);
    f.p.info->setWrapToScreenWidth(true);
    f.p.info->SetScreenWidthInLogicalUnits(4.25);  // half the letter paper's width
    Ref<CTParagraphStyle> made = f.make();
    EXPECT_NEAR(made->headIndent, 36, 1e-3);
    EXPECT_NEAR(made->firstLineHeadIndent, 36, 1e-3) << "a hanging first line is not pushed left of the head";
    EXPECT_EQ(made->tailIndent, 0);
}

// Paragraphs laid out by one layout state share the platform style of equal settings, which their
// text takes as it is added: each paragraph still ends up with the style its own settings make at
// the width it is laid out in, whatever paragraphs came before it, and its new one once they change.
TEST(LayoutParagraphStyle, EachParagraphGetsItsOwnStyleWhateverCameBefore) {
    // clang-format off
    struct Case {
        const char* name;
        double left, right, firstOffset;
        int32_t alignment;
        double after;
        double tab;  // 0: none
    } cases[] = {
        {"plain",            0,   0,   0,    0, 0.125, 0},
        {"left indent",      0.5, 0,   0,    0, 0.125, 0},
        {"right indent",     0,   0.5, 0,    0, 0.125, 0},
        {"first line",       0,   0,   0.25, 0, 0.125, 0},
        {"centred",          0,   0,   0,    1, 0.125, 0},
        {"more space after", 0,   0,   0,    0, 0.25,  0},
        {"a tab stop",       0,   0,   0,    0, 0.125, 1.5},
        {"plain again",      0,   0,   0,    0, 0.125, 0},
    };
    // clang-format on
    LayoutDocument d;
    Section1* section = d.addSection();
    std::vector<Paragraph1*> paragraphs;
    for (const Case& c : cases) {
        Paragraph1* paragraph = d.addParagraph(section, u"some words");
        CharacterStyle* run = cast<TextRun>(paragraph->GetObject(0))->GetOrCreateCharacterStyle();
        run->SetFontName_(String::literal(u"Times New Roman").get());
        run->SetFontSize_(12, 1);
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        MarginInfo* margins = style->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(c.left);
        margins->SetRightMargin_(c.right);
        margins->SetBottomMargin_(c.after);
        style->SetFirstLineOffset_(c.firstOffset);
        style->SetAlignment_(c.alignment);
        // No tab information is created for a 0, which leaves those paragraphs with the default
        // stops.
        if (c.tab > 0) style->GetOrCreateTabInfo()->AddTabStop_(c.tab, 0, 0);
        paragraphs.push_back(paragraph);
    }
    d.content()->ClearCache();
    LayoutPage shared(d.document.get());
    shared.addSection(section);
    // Compares two routes to a style: the one attached to text laid out by the shared state, and
    // the one a new state makes directly from the same paragraph style and frame. The new state
    // has seen no other paragraph, so its answer depends on these settings alone.
    const auto check = [&](size_t i, float width, const std::string& what) {
        Paragraph1* paragraph = paragraphs[i];
        const Rect frame = makeRect(72, 72, width, 648);
        bool pb = false, cb = false;
        Ref<MutableAttributedString> s = shared.info->GetAttributedStringFromDocumentRange(
            d.document->newRange(paragraph->GetGlyphOffset(), paragraph->GetGlyphAfterOffset()).get(), shared.page,
            frame, &pb, &cb, false, false);
        NSRange covered;
        auto* got = cast<CTParagraphStyle>(s->attributeAtIndex(kCTParagraphStyleAttributeName(), 0, &covered));
        ASSERT_TRUE(got) << what;
        // One style has to cover the whole string, the paragraph mark included.
        EXPECT_EQ(covered, NSMakeRange(0, s->length())) << what;
        LayoutPage fresh(d.document.get());
        fresh.addSection(section);
        Ref<CTParagraphStyle> alone = fresh.info->CreateParagraphStyle(paragraph->GetParagraphStyle(), true, frame);
        EXPECT_TRUE(got->isEqual(alone.get()))
            << what << ": head " << got->headIndent << " against " << alone->headIndent << ", tail " << got->tailIndent
            << " against " << alone->tailIndent << ", alignment " << int(got->alignment) << " against "
            << int(alone->alignment) << ", spacing " << got->paragraphSpacing << " against " << alone->paragraphSpacing
            << ", first " << got->firstLineHeadIndent << " against " << alone->firstLineHeadIndent << ", "
            << got->tabStops.size() << " tab stops against " << alone->tabStops.size();
    };
    // Every paragraph is laid out at both widths, twice, so in the second pass the shared state
    // has already met each combination of settings and width.
    for (int pass = 0; pass < 2; ++pass)
        for (float width : {468.0f, 300.0f})
            for (size_t i = 0; i < std::size(cases); ++i)
                check(i, width,
                      std::string(cases[i].name) + " at " + std::to_string(int(width)) + " pt, pass " +
                          std::to_string(pass));
    // A style changed in place is laid out with its new settings.
    paragraphs[0]->GetParagraphStyle()->GetOrCreateMarginInfo()->SetLeftMargin_(1);
    check(0, 468, "plain, its left margin changed to an inch");
}

TEST(LayoutTextFunctions, RangeCheckedEditsAndLabels) {
    Ref<MutableAttributedString> s = make<MutableAttributedString>(String::literal(u"abc").get());
    // The string has length 3: a range starting at 4 is refused even though it is empty, and so is
    // 2 to 4 on the next line, which starts inside. It isn't cut down to fit, so index 2 gets no
    // kerning.
    AttributedStringReplaceString(s.get(), NSMakeRange(4, 0), String::literal(u"x").get());
    AttributedStringSetAttribute(s.get(), NSMakeRange(2, 2), kCTKernAttributeName(), Number::withInt(1));
    EXPECT_EQ(s->text(), u"abc") << "a range outside the string changes nothing";
    EXPECT_FALSE(s->attributeAtIndex(kCTKernAttributeName(), 2, nullptr));
    // Position 3 equals the length and is still valid: an empty range there appends.
    AttributedStringReplaceString(s.get(), NSMakeRange(3, 0), String::literal(u"x").get());
    EXPECT_EQ(s->text(), u"abcx");
    struct Case {
        uint32_t n;
        const char16_t* label;
    } labels[] = {{1, u"i"}, {4, u"iv"}, {9, u"ix"}, {14, u"xiv"}, {1994, u"mcmxciv"}, {0, u""}, {100000, u"100000"}};
    for (const Case& c : labels) EXPECT_EQ(RomanListLabel(c.n)->u16(), c.label) << c.n;
    // The height of -4 is raised to 0, so a caller that subtracts too much gets an empty rectangle
    // rather than an inverted one.
    EXPECT_EQ(MakeRectNonNegativeHeight(1, 2, 3, -4).size.height, 0);
}

}  // namespace
}  // namespace tsr
