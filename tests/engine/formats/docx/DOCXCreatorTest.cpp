// The writer of a new package from a rich-text document: sections, paragraph and run formatting,
// tables, line breaks, field results and pictures, read from the main document it writes.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

namespace rt = testing::richtext;

// A rich-text document being built, and the package written from it. A test first fills the
// document through paragraph, table and the model's own calls, then calls written, and only after
// that looks at package. The raw pointers the helpers return point into the document's tree, so
// they are used while this object lives.
struct CreatorDoc {
    Ref<Document1> document = make<Document1>();
    // Has to stay declared below document: members are initialised in declaration order, and this
    // initialiser already calls through it.
    Section1* section = document->GetDocumentContent()->NewSection(0);

    // Adds to the first section unless into names another container. Successive calls give
    // paragraphs in call order, which tests rely on when they compare the written values in
    // sequence or fetch a package object by index.
    Paragraph1* paragraph(std::u16string_view text, BaseChildObject1* into = nullptr) {
        auto* container = cast<DocumentObjectContainer1>(into ? into : section);
        Paragraph1* p = container->NewParagraph(0xFFFFFFFFu);
        // An empty text adds no run at all, so paragraph(u"") leaves room for a test to append its
        // own run and be sure that it is the paragraph's only one.
        if (!text.empty()) rt::appendTextRun(p, text);
        return p;
    }
    // A table of rows of cells holding one paragraph of text each.
    Table1* table(std::vector<std::vector<std::u16string_view>> rows) {
        // The table goes into the first section even when later sections exist already, so a call
        // made after NewSection(1) still lengthens section 0. Rows may differ in length, and no
        // filler cells are made in the model.
        Table1* t = section->NewTable(0xFFFFFFFFu);
        for (uint32_t r = 0; r < rows.size(); ++r) {
            TableRow1* row = t->NewRow(r);
            for (uint32_t i = 0; i < rows[r].size(); ++i) {
                TableCell1* cell = row->NewCell(i);
                // A cell may come with a paragraph of its own. That one is reused and a new one
                // made only if there is none, because a second paragraph would show up in the
                // count of one per cell that the table test checks.
                Paragraph1* p = cast<Paragraph1>(cell->GetObject(0));
                if (!p) p = cell->NewParagraph(0);
                if (!rows[r][i].empty()) rt::appendTextRun(p, rows[r][i]);
            }
        }
        return t;
    }
    // The package written from the document, and its main document as text.
    std::string written() {
        package = DOCXReaderWriter::DOCXDocumentFromDocumentEx(document.get(), String::literal(u"w").get());
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // string. The failure is recorded here, and the empty string below keeps the caller from
        // going through a null package.
        EXPECT_NE(package, nullptr);
        return package ? xmltest::Write(package->m_pDOCXMainDocument->m_pXMLMainDocument_.get()) : std::string();
    }
    // Null until written has run. Tests keep raw pointers to paragraphs and tables of this
    // package, which stay good only as long as this reference holds it.
    Ref<DOCXDocument> package;
};

// Collects the first capture group of every match, in text order, so the expression must contain a
// group. Comparing the whole list checks order and number together, which a plain search for one
// value would not.
std::vector<std::string> matches(const std::string& text, const std::string& expression) {
    std::vector<std::string> values;
    // The iterator keeps a pointer to the expression rather than a copy, so the regex needs a name
    // and a lifetime that covers the whole loop.
    const std::regex pattern(expression);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

TEST(DOCXCreator, ValueNames) {
    // Alignments 1 to 3 have a name, and 0 and the values outside that range give no string. Break
    // types 0 to 4 have a name each, and what lies outside, here 5 and -1, falls back to
    // "continuous".
    const struct {
        int32_t value;
        const char* alignment;
        const char* breakType;
    } cases[] = {{0, nullptr, "continuous"}, {1, "center", "nextColumn"}, {2, "right", "nextPage"},
                 {3, "both", "evenPage"},    {4, nullptr, "oddPage"},     {5, nullptr, "continuous"},
                 {-1, nullptr, "continuous"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The alignment may be null and is tested before use, with "(none)" standing for null on
        // both sides of the comparison. The break type is dereferenced directly, since a name is
        // expected for every value in the table.
        Ref<String> alignment = DOCXModifier::TextAlignmentToString(c.value);
        EXPECT_EQ(alignment ? alignment->toUTF8() : std::string("(none)"), c.alignment ? c.alignment : "(none)");
        EXPECT_EQ(DOCXModifier::SectionBreakTypeToString(c.value)->toUTF8(), c.breakType);
    }
}

TEST(DOCXCreator, EmptyDocumentGetsOneParagraphAndTheBodySection) {
    // Built without CreatorDoc, whose section member would already have added a section. The
    // writer is handed a document to which nothing was added, and a null second argument.
    Ref<Document1> document = make<Document1>();
    Ref<DOCXDocument> package = DOCXReaderWriter::DOCXDocumentFromDocumentEx(document.get(), nullptr);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetDocumentObjectCount(), 1u);
    const std::string main = xmltest::Write(package->m_pDOCXMainDocument->m_pXMLMainDocument_.get());
    // The pattern leaves the tag open so that it would also count a section element with
    // attributes. The check after it fixes the place: directly behind the paragraph's end tag,
    // hence a child of the body and not part of the paragraph's properties.
    EXPECT_EQ(testing::Occurrences(main, "<w:sectPr"), 1u) << main;
    EXPECT_NE(main.find("</w:p><w:sectPr>"), std::string::npos);
}

TEST(DOCXCreator, SectionsKeepTheirOrderAndProperties) {
    CreatorDoc d;
    d.section->SetBreakType_(0);
    d.paragraph(u"one");
    Section1* second = d.document->GetDocumentContent()->NewSection(1);
    // 5 is no known break type, so the second section is expected to be written as "continuous",
    // the same as the first with its 0.
    second->SetBreakType_(5);
    d.paragraph(u"two", second);
    Section1* third = d.document->GetDocumentContent()->NewSection(2);
    third->SetBreakType_(3);
    auto paper = make<PaperInfo>();
    // Paper sizes are in inches and are written in twentieths of a point, 1440 to the inch: 8.5
    // gives 12240 and 11 gives 15840.
    paper->SetWidth_(8.5);
    paper->SetHeight_(11);
    third->SetPaperInfo_(paper.get());
    d.paragraph(u"three", third);
    const std::string main = d.written();
    EXPECT_EQ(matches(main, "<w:type w:val=\"([a-zA-Z]*)\"/>"),
              (std::vector<std::string>{"continuous", "continuous", "evenPage"}))
        << main;
    // The first two sit in their last paragraph's properties, the third is the body's own.
    EXPECT_EQ(testing::Occurrences(main, "</w:sectPr></w:pPr>"), 2u) << main;
    EXPECT_NE(main.find("<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"), std::string::npos);
    // "</w:p>" is six characters long, so the found position plus 6 is where the section element
    // itself starts. Being equal to the last such element proves that the body's own properties
    // come last and directly follow the last paragraph.
    EXPECT_EQ(main.rfind("<w:sectPr>"), main.find("</w:p><w:sectPr>") + 6);
    // Three paragraphs and nothing more: a section that ends in a paragraph needs no extra one to
    // carry its properties.
    EXPECT_EQ(d.package->GetDocumentObjectCount(), 3u);
}

TEST(DOCXCreator, ParagraphFormattingFromTheStyle) {
    // Margins are inches times 1440, rounded to the nearest whole number: 0.0003 gives 0.432 and
    // so 0, 0.00035 gives 0.504 and so 1. 30 inches would be 43200 and stop at 32767. A line
    // multiple counts 240 to the line, so 1.15 becomes 276, and a point size counts 20 to the
    // point, so 14 becomes 280.
    const struct {
        const char* name;
        void (*style)(ParagraphStyle1*);
        const char* expected;
    } cases[] = {
        {"no style at all", nullptr,
         "<w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:ind w:left=\"0\" w:right=\"0\"/>"},
        {"half an inch", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(0.5); }, "w:left=\"720\""},
        {"a negative indent", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(-0.25); },
         "w:left=\"-360\""},
        {"0.432 twips", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(0.0003); }, "w:left=\"0\""},
        {"0.504 twips", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(0.00035); },
         "w:left=\"1\""},
        {"30 inches are held to 16 bits", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetRightMargin_(30); },
         "w:right=\"32767\""},
        {"1.15 lines", [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.15, 0); },
         "w:line=\"276\" w:lineRule=\"auto\""},
        {"14 points", [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(14); },
         "w:line=\"280\" w:lineRule=\"exact\""},
        {"centred", [](ParagraphStyle1* s) { s->SetAlignment_(1); }, "<w:jc w:val=\"center\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatorDoc d;
        Paragraph1* p = d.paragraph(u"a");
        // With a null function the paragraph style is not even created, so that case covers a
        // paragraph without one, for which zero spacing and indents are still written.
        if (c.style) c.style(p->GetOrCreateParagraphStyle());
        const std::string main = d.written();
        EXPECT_NE(main.find(c.expected), std::string::npos) << main;
        // The first letter of the name picks out the one case that sets an alignment. A new case
        // that sets one has to be named with a leading "c", and one that sets none must not be, or
        // this check applies to the wrong cases.
        if (!c.style || c.name[0] != 'c') {
            EXPECT_EQ(main.find("<w:jc"), std::string::npos);
        }
        // Writing also sets a link from the rich-text paragraph to the package object made for it.
        // The comparison is of pointers, so it must be that very object and not an equal one.
        EXPECT_EQ(p->GetDOCXDocumentObject(), d.package->GetDocumentObject(0)) << "the node is linked";
    }
}

TEST(DOCXCreator, RunFormattingAndColours) {
    // Colours hold red, green and blue in the upper three bytes and the alpha in the lowest, so
    // 0x123456FF is written as 123456. A highlight can only be written by name, which is why one
    // without a name leaves no element. Sizes count half points: the 24 of a run with nothing
    // defined is 12 points.
    const struct {
        const char* name;
        void (*style)(CharacterStyle*);
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"nothing defined",
         [](CharacterStyle*) {},
         {"<w:color w:val=\"000000\"/>", "<w:sz w:val=\"24\"/>"},
         {"<w:highlight", "<w:b/>", "<w:i/>", "<w:u "}},
        // A text colour is never written by name, which that element does not take.
        {"red", [](CharacterStyle* s) { s->SetTextColor_(0xFF0000FF); }, {"<w:color w:val=\"FF0000\"/>"}, {"\"red\""}},
        {"an unnamed colour",
         [](CharacterStyle* s) { s->SetTextColor_(0x123456FF); },
         {"<w:color w:val=\"123456\"/>"},
         {}},
        {"an unnamed highlight", [](CharacterStyle* s) { s->SetHighlightColor_(0x123456FF); }, {}, {"<w:highlight"}},
        {"a yellow highlight",
         [](CharacterStyle* s) { s->SetHighlightColor_(0xFFFF00FF); },
         {"<w:highlight w:val=\"yellow\"/>"},
         {}},
        {"bold", [](CharacterStyle* s) { s->SetBold_(true); }, {"<w:b"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatorDoc d;
        TextRun* run = rt::appendTextRun(d.paragraph(u""), u"text");
        // The character style is created even for the case that defines nothing in it, so the
        // defaults expected there come from a style that exists but is empty.
        c.style(run->GetOrCreateCharacterStyle());
        const std::string main = d.written();
        for (const char* text : c.present) EXPECT_NE(main.find(text), std::string::npos) << text << "\n" << main;
        for (const char* text : c.absent) EXPECT_EQ(main.find(text), std::string::npos) << text << "\n" << main;
    }
}

TEST(DOCXCreator, LineBreaksTabsAndFieldResultsKeepTheirText) {
    CreatorDoc d;
    // The vertical tab is a line break within the paragraph and the tab a tab stop. Neither may
    // stay inside a text element, so this single run comes out as five: text, break, text, tab,
    // text.
    Paragraph1* p = d.paragraph(u"one\vtwo\tthree");
    Tsr_Field* field = p->NewField();
    field->SetInstructionsText_(String::literal(u"HYPERLINK \"http://example.com\"").get());
    // The result is what a reader sees in place of the field. It is written as an ordinary run,
    // while the instruction set above must not turn up anywhere in the main document.
    field->SetText(String::literal(u"link").get());
    rt::appendTextRun(p, u" end");
    // The runs' formatting aside, as each carries its run's.
    const std::string main = std::regex_replace(d.written(), std::regex("<w:rPr>.*?</w:rPr>"), "");
    EXPECT_NE(main.find("<w:t>one</w:t></w:r><w:r><w:br/></w:r><w:r><w:t>two</w:t></w:r><w:r><w:tab/></w:r>"
                        "<w:r><w:t>three</w:t>"),
              std::string::npos)
        << main;
    EXPECT_NE(main.find("<w:t>link</w:t>"), std::string::npos);
    EXPECT_EQ(main.find("HYPERLINK"), std::string::npos) << "field codes stay unwritten";
    auto* paragraph = dynamic_cast<DOCXParagraph*>(d.package->GetDocumentObject(0));
    ASSERT_NE(paragraph, nullptr);
    // The sum is 3 + 1 + 3 + 1 + 5 + 4 + 4 + 1 = 22, where a break and a tab count one each, like
    // the paragraph mark. The field adds only the length of its result.
    EXPECT_EQ(paragraph->GetGlyphLength(), 22u) << "one, break, two, tab, three, link, \" end\" and the mark";
}

// What a binary document's text holds that no text element may: its optional and non-breaking
// hyphens, and a phonetic guide, a field that shows its base text and has no result. Any other
// field without a result shows nothing.
TEST(DOCXCreator, HyphensAndPhoneticGuidesKeepWhatTheyShow) {
    struct Case {
        const char* why;
        std::u16string text;
        const char16_t* instruction;  // a field after the text with no result, or null
        const char* written;  // the paragraph's runs, their formatting aside
    };
    // A hexadecimal escape takes in every hex digit that follows it, so the letter after \x1F or
    // \x1E must not be one of a to f; "o" and "k" end it. In the phonetic guide only the base text
    // after the comma is expected, here in UTF-8, and not the reading in the brackets. The kept
    // space at the end of "a " is what brings in the xml:space attribute.
    const Case cases[] = {
        {"an optional hyphen", u"extra\x1Fordinary", nullptr,
         "<w:r><w:t>extra</w:t></w:r><w:r><w:softHyphen/></w:r><w:r><w:t>ordinary</w:t></w:r>"},
        {"a non-breaking hyphen", u"well\x1Eknown", nullptr,
         "<w:r><w:t>well</w:t></w:r><w:r><w:noBreakHyphen/></w:r><w:r><w:t>known</w:t></w:r>"},
        {"a phonetic guide", u"a ", u"EQ \\* jc0 \\* hps12 \\o\\ad(\\s\\up 11(\u306B\u307B\u3093),\u65E5\u672C)",
         "<w:r><w:t xml:space=\"preserve\">a </w:t></w:r><w:r><w:t>\xE6\x97\xA5\xE6\x9C\xAC</w:t></w:r>"},
        {"another field without a result", u"a", u"PAGE", "<w:r><w:t>a</w:t></w:r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CreatorDoc d;
        Paragraph1* p = d.paragraph(c.text);
        // Only the instruction is set and no result text, which is the state these cases are
        // about.
        if (c.instruction) p->NewField()->SetInstructionsText_(String::literal(c.instruction).get());
        // The match is the shortest possible, so each run's properties are cut out by themselves.
        // A greedy one would reach from the first opening tag to the last closing tag and take the
        // text between along.
        const std::string main = std::regex_replace(d.written(), std::regex("<w:rPr>.*?</w:rPr>"), "");
        // Enclosing the runs between the end of the paragraph's properties and the end of the
        // paragraph makes this an exact comparison: one run too many on either side breaks the
        // match.
        EXPECT_NE(main.find(std::string("</w:pPr>") + c.written + "</w:p>"), std::string::npos) << main;
    }
}

// A paragraph's named style is written into the styles part by its name, base and formatting,
// once however many paragraphs use it, and the paragraph names it; a name the part already has
// (whatever its letter case) is that style; a style without a name is none.
TEST(DOCXCreator, NamedStylesGoOverByNameBaseAndFormatting) {
    CreatorDoc d;
    Ref<NamedStyle> body = make<NamedStyle>(d.document.get());
    // The identifier is the name without its space, so "Tessary Body" is referred to as
    // "TessaryBody". No base is set for this style, and it is expected to be based on Normal.
    body->setStyleName(String::literal(u"Tessary Body").get());
    body->m_pCharacterStyle->SetItalic_(true);
    Ref<NamedStyle> heading = make<NamedStyle>(d.document.get());
    heading->setStyleName(String::literal(u"Heading 1").get());
    // The base hangs on the style's paragraph formatting. No paragraph has to use the base for it
    // to be needed, since the heading's basedOn refers to it by identifier.
    heading->m_pParagraphStyle->SetNamedStyle_(body.get());
    heading->m_pCharacterStyle->SetBold_(true);
    heading->m_pCharacterStyle->SetFontSize_(16, 1.0);
    heading->m_pCharacterStyle->SetTextColor_(0xFF0000FF);
    Ref<NamedStyle> normal = make<NamedStyle>(d.document.get());
    // Lower case on purpose: it has to be taken as the part's own Normal, which the later count of
    // a single Normal style confirms.
    normal->setStyleName(String::literal(u"normal").get());
    Ref<NamedStyle> unnamed = make<NamedStyle>(d.document.get());
    struct Use {
        NamedStyle* style;
        const char* pStyle;  // null: none written
    };
    // The heading stands twice so that both paragraphs name it while its definition is counted
    // once. The unnamed style adds a paragraph but no entry to the expected list, so the list has
    // four names for five paragraphs.
    const Use uses[] = {{heading.get(), "Heading1"},
                        {heading.get(), "Heading1"},
                        {body.get(), "TessaryBody"},
                        {normal.get(), "Normal"},
                        {unnamed.get(), nullptr}};
    for (const Use& use : uses) d.paragraph(u"text")->GetOrCreateParagraphStyle()->SetNamedStyle_(use.style);
    const std::string main = d.written();
    const std::vector<std::string> written = matches(main, "<w:pStyle w:val=\"([^\"]*)\"/>");
    std::vector<std::string> expected;
    for (const Use& use : uses)
        if (use.pStyle) expected.push_back(use.pStyle);
    EXPECT_EQ(written, expected) << main;
    const std::string styles = xmltest::Write(d.package->GetStyles()->m_pXMLDocument.get());
    EXPECT_EQ(testing::Occurrences(styles, "w:styleId=\"Heading1\""), 1u) << styles;
    EXPECT_EQ(testing::Occurrences(styles, "w:styleId=\"Normal\""), 1u) << styles;
    // A heading's style carries its outline level.
    EXPECT_NE(styles.find("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"Heading 1\"/>"
                          "<w:basedOn w:val=\"TessaryBody\"/><w:uiPriority w:val=\"99\"/><w:pPr>"
                          "<w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b w:val=\"1\"/><w:color w:val=\"FF0000\"/>"
                          "<w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/></w:rPr></w:style>"),
              std::string::npos)
        << styles;
    EXPECT_NE(styles.find("<w:name w:val=\"Tessary Body\"/><w:basedOn w:val=\"Normal\"/><w:uiPriority w:val=\"99\"/>"
                          "<w:rPr><w:i w:val=\"1\"/></w:rPr>"),
              std::string::npos)
        << styles;
}

// The run formatting of the style "Body" the cases below give their paragraph.
void creatorBodyFormatting(CharacterStyle* s) {
    s->SetFontName_(String::literal(u"Body Face").get());
    // 14 points, written as 28 half points where the run has to carry the size itself.
    s->SetFontSize_(14, 1.0);
    s->SetBold_(true);
    s->SetTextColor_(0x112233FF);
}

// A run in a paragraph whose style was written here carries only what differs from that style: the
// style's font, size, colour and toggles are left to it, a toggle the style turns on and the run
// not is turned off. A paragraph without a style keeps every run's formatting on the run.
TEST(DOCXCreator, RunsLeaveToTheirParagraphStyleWhatItGives) {
    // The second case traces the rule: size and colour equal the style's and are left out, the
    // other face is written, and bold is written as 0, as silence would let the style's bold
    // through. In the last case there is no style to switch off, so a run that is not bold simply
    // has no bold element, while face, size and colour all appear.
    const struct {
        const char* name;
        bool styled;
        void (*run)(CharacterStyle*);  // after the style's own formatting
        const char* runMarkup;  // the run as written
    } cases[] = {
        {"as the style", true, [](CharacterStyle*) {}, "<w:r><w:t>text</w:t></w:r>"},
        {"another face, not bold", true,
         [](CharacterStyle* s) {
             s->SetFontName_(String::literal(u"Other Face").get());
             s->SetBold_(false);
         },
         "<w:r><w:rPr><w:rFonts w:ascii=\"Other Face\" w:hAnsi=\"Other Face\"/><w:b w:val=\"0\"/></w:rPr>"
         "<w:t>text</w:t></w:r>"},
        {"italic and larger", true,
         [](CharacterStyle* s) {
             s->SetFontSize_(20, 1.0);
             s->SetItalic_(true);
         },
         "<w:r><w:rPr><w:sz w:val=\"40\"/><w:szCs w:val=\"40\"/><w:i/></w:rPr><w:t>text</w:t></w:r>"},
        {"no paragraph style", false,
         [](CharacterStyle* s) {
             s->SetBold_(false);
             s->SetTextColor_(0x000000FF);
         },
         "<w:r><w:rPr><w:rFonts w:ascii=\"Body Face\" w:hAnsi=\"Body Face\"/><w:sz w:val=\"28\"/>"
         "<w:szCs w:val=\"28\"/><w:color w:val=\"000000\"/></w:rPr><w:t>text</w:t></w:r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatorDoc d;
        Ref<NamedStyle> body = make<NamedStyle>(d.document.get());
        body->setStyleName(String::literal(u"Body").get());
        creatorBodyFormatting(body->m_pCharacterStyle.get());
        Paragraph1* paragraph = d.paragraph(u"");
        // The named style exists in every case but is attached only here, so the unstyled case
        // shows that a style nobody refers to does not affect the runs.
        if (c.styled) paragraph->GetOrCreateParagraphStyle()->SetNamedStyle_(body.get());
        CharacterStyle* run = rt::appendTextRun(paragraph, u"text")->GetOrCreateCharacterStyle();
        // The run first gets the very formatting of the style and only then the case's changes. In
        // the other order the shared formatting would overwrite what the case is meant to vary.
        creatorBodyFormatting(run);
        c.run(run);
        const std::string main = d.written();
        EXPECT_NE(main.find(c.runMarkup), std::string::npos) << main;
    }
}

TEST(DOCXCreator, TablesGetACellForEveryModelCell) {
    CreatorDoc d;
    // Rows of 3, 2 and 4 cells: the longest sets the grid of 4 columns, so the table is written
    // with 12 cells, of which 9 have text and 3 are filled up, one in the first row and two in the
    // second.
    d.table({{u"a", u"b", u"c"}, {u"d", u"e"}, {u"f", u"g", u"h", u"i"}});
    const std::string main = d.written();
    EXPECT_EQ(testing::Occurrences(main, "<w:gridCol"), 4u) << main;
    for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
        EXPECT_NE(main.find(std::string("<w:t>") + text + "</w:t>"), std::string::npos) << text;
    auto* table = dynamic_cast<DOCXTable*>(d.package->GetDocumentObject(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 3u);
    // Every cell holds exactly one paragraph, those the model rows did not fill an empty one.
    for (uint32_t r = 0; r < 3; ++r) {
        for (uint32_t c = 0; c < 4; ++c) {
            DOCXTableCell* cell = table->GetRow(r)->GetCell(c);
            // Has to end the test on null, as the next line goes through the pointer.
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->GetDocumentObjectCount(), 1u) << r << "," << c;
        }
    }
}

// A cell's own margins are written into its properties, only the sides it has.
TEST(DOCXCreator, CellMarginsGoIntoTheCellsProperties) {
    CreatorDoc d;
    Table1* table = d.table({{u"a", u"b"}});
    MarginInfo* margins = cast<TableCell1>(table->GetRow(0)->GetObject(0))->GetOrCreateMarginInfo();
    // 0.1 inch is 144 and 0.05 inch is 72. The left side is set first, yet the top one is written
    // first: the order is that of the element and not of the calls.
    margins->SetLeftMargin_(0.1);
    margins->SetTopMargin_(0.05);
    const std::string main = d.written();
    // The list has exactly one entry for a row of two cells, so the neighbour whose margins were
    // not touched gets no margin element.
    EXPECT_EQ(matches(main, "<w:tcMar>(.*?)</w:tcMar>"),
              std::vector<std::string>{"<w:top w:w=\"72\" w:type=\"dxa\"/><w:left w:w=\"144\" w:type=\"dxa\"/>"})
        << main;
}

TEST(DOCXCreator, SectionEndingWithATableGetsAParagraphForItsProperties) {
    CreatorDoc d;
    d.table({{u"a"}});
    d.section->SetBreakType_(2);
    Section1* second = d.document->GetDocumentContent()->NewSection(1);
    d.paragraph(u"after", second);
    const std::string main = d.written();
    // Section properties before the last section can only sit in a paragraph, and a table has none
    // to offer. The paragraph made for them holds nothing else, neither the spacing nor the
    // indents a paragraph from the model is written with.
    EXPECT_NE(main.find("</w:tbl><w:p><w:pPr><w:sectPr>"), std::string::npos) << main;
}

// A package built for one save writes its body out block by block as the walk goes, keeping the
// last block in the tree for a section's properties: saved, its parts are those of the package
// built whole, for a body of no block, of one, a section that ends in a table and one that ends
// in a paragraph.
TEST(DOCXCreator, ABodyWrittenOutAsItIsMadeSavesAsTheWholeTree) {
    // Each entry fills a document it is given, so the same content can be built twice. The cases
    // differ in what stands last when a section closes, because that block must still be in the
    // tree to take the properties.
    const std::function<void(CreatorDoc&)> bodies[] = {
        [](CreatorDoc&) {},
        [](CreatorDoc& d) { d.paragraph(u"only"); },
        [](CreatorDoc& d) {
            d.table({{u"a", u"b"}, {u"c"}});
            d.paragraph(u"after the table");
            d.section->SetBreakType_(2);
            Section1* second = d.document->GetDocumentContent()->NewSection(1);
            d.paragraph(u"after", second);
            d.paragraph(u"last", second);
        },
        [](CreatorDoc& d) {
            d.paragraph(u"one");
            d.paragraph(u"two");
            d.section->SetBreakType_(2);
            Section1* second = d.document->GetDocumentContent()->NewSection(1);
            // Added to the first section although the second exists already, so here section 0 is
            // the one that ends in a table, after two paragraphs.
            d.table({{u"x"}});
            d.paragraph(u"three", second);
        },
    };
    for (size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE(i);
        // Two documents of equal content, one for each way of writing, as writing links the
        // model's paragraphs to the package it makes.
        CreatorDoc whole, once;
        bodies[i](whole);
        bodies[i](once);
        Ref<DOCXDocument> built = DOCXReaderWriter::DOCXDocumentFromDocument(whole.document.get());
        Ref<DOCXDocument> written = DOCXReaderWriter::DOCXDocumentForOneSave(once.document.get());
        ASSERT_TRUE(built && written);
        // The comparison is made on the saved archives, since the one-save package does not keep
        // its whole body in the tree. The names are compared first and must agree before the parts
        // are looked up by name.
        testing::SavedArchive expected(built->SaveToData().get()), saved(written->SaveToData().get());
        ASSERT_EQ(saved.names(), expected.names());
        for (const std::string& name : expected.names()) EXPECT_EQ(saved.text(name), expected.text(name)) << name;
    }
}

TEST(DOCXCreator, PicturesTakeTheirPartsAndSizes) {
    CreatorDoc d;
    d.paragraph(u"0123456789");
    d.document->GetDocumentContent()->ClearCache();
    Ref<ImageAttributes1> png = rt::smallPicture();
    png->m_uiOriginalWidth = 2880;
    png->m_usXRatio = 500;
    // The picture at the end goes in first: offset 10 lies behind the ten digits only as long as
    // nothing has been put in front of them.
    d.document->InsertImage(d.document->GetDocumentContent()->newOffsetPosition(10).get(), png.get());
    Ref<ImageAttributes1> emf = rt::smallPicture();
    emf->m_type = ImageAttributes1::EMF;
    d.document->InsertImage(d.document->GetDocumentContent()->newOffsetPosition(0).get(), emf.get());
    const std::string main = d.written();
    EXPECT_NE(main.find("<a:ext cx=\"914400\" cy=\"457200\"/>"), std::string::npos) << main;
    // 2880 twips at 635 EMU each are 1828800, so this extent comes from the original width without
    // the ratio.
    EXPECT_NE(main.find("<wp:extent cx=\"1828800\" cy=\"457200\"/>"), std::string::npos);
    testing::SavedArchive archive(d.package->SaveToData().get());
    // The parts share one numbering in document order and not in order of insertion: the metafile
    // at offset 0 is number 1, the PNG behind the digits number 2. The two kinds also differ in
    // the stem of their names.
    EXPECT_TRUE(archive.has("word/media/img1.emf"));
    EXPECT_TRUE(archive.has("word/media/image2.png"));
    const std::string rels = archive.text("word/_rels/document.xml.rels");
    EXPECT_NE(rels.find("Target=\"media/image2.png\""), std::string::npos) << rels;
    EXPECT_NE(archive.text("[Content_Types].xml").find("Extension=\"emf\""), std::string::npos);
}

TEST(DOCXCreator, FloatingPictureAnchorsAfterTheTextBeforeIt) {
    CreatorDoc d;
    d.paragraph(u"0123456789abc");
    d.document->GetDocumentContent()->ClearCache();
    // The anchor position is a text offset, while the two numbers place the picture in inches: 1.0
    // becomes the 914400 EMU searched for below.
    d.document->AddFloatingImage(d.document->GetDocumentContent()->newOffsetPosition(10).get(), 1.0, 0.5,
                                 rt::smallPicture().get());
    const std::string main = d.written();
    auto* paragraph = dynamic_cast<DOCXParagraph*>(d.package->GetDocumentObject(0));
    ASSERT_NE(paragraph, nullptr);
    // Offset 10 of 13 characters, so the text has to be split there for the anchor to be found
    // between "9" and "a".
    EXPECT_NE(d.package->GetXMLInlineOrAnchorTag(paragraph, 10), nullptr) << main;
    EXPECT_NE(main.find("<wp:posOffset>914400</wp:posOffset>"), std::string::npos);
}

}  // namespace
}  // namespace tsr
