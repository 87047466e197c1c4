// Packages built in memory, opened into the rich-text model: paragraph formatting, runs, fields,
// notes, revisions, comments, sections with their headers, lists and tables. Every document read
// here also passes the link check of DOCXTreeCheck.h.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListGrouping.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/ListStyle.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "platform/foundation/Utf.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/Files.h"
#include "tests/support/richtext/DOCXTreeCheck.h"

namespace tsr {
namespace {

using testing::DOCXContentTypesXML;
using testing::DOCXMainOverride;
using testing::DOCXOverride;
using testing::DOCXPackageRelsXML;
using testing::DOCXPartXML;
using testing::DOCXRelationshipsXML;
using testing::PackageEntry;
using testing::richtext::checkDOCXParagraphLinks;

// A package of a body and, optionally, the other parts a test needs, read and converted.
struct ModelPackage {
    // The markup that goes inside w:body. The body tags themselves are added when the package is
    // built.
    std::string body;
    // The main document's relationships, each an id, a kind and a target in that order. A test may
    // add one with no part behind it, as for a hyperlink's address.
    std::vector<std::vector<std::string>> relationships;
    // Extra archive entries under their full paths. Entries added here directly get no
    // relationship from the main document.
    std::vector<PackageEntry> parts;

    // Adds a part and the relationship that leads to it in one step, so the two cannot disagree.
    // The name is relative to the word folder: "styles.xml" is the relationship's target and
    // "word/styles.xml" the entry.
    ModelPackage& part(const std::string& relId, const std::string& kind, const std::string& name,
                       const std::string& xml) {
        relationships.push_back({relId, kind, name});
        parts.push_back({"word/" + name, xml});
        return *this;
    }

    // Builds the archive, reads it into a package, converts that to a model and checks the links
    // between the two. A null answer has already been recorded as a failure, and callers still
    // assert on it before using the model.
    Ref<Document1> read() {
        // The main document is spelled out here because its markup needs the r prefix as well as
        // w: header references and hyperlinks name their relationships by r:id.
        std::vector<PackageEntry> entries = {
            {"[Content_Types].xml", DOCXContentTypesXML(DOCXMainOverride())},
            {"_rels/.rels", DOCXPackageRelsXML()},
            {"word/document.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
                 body + "</w:body></w:document>"}};
        // The relationships entry is left out when no test asked for one, so a plain body is read
        // from a package that has none.
        if (!relationships.empty())
            entries.push_back({"word/_rels/document.xml.rels", DOCXRelationshipsXML(relationships)});
        entries.insert(entries.end(), parts.begin(), parts.end());
        package = testing::ReadDOCXPackage(entries);
        // The ASSERT macros return without a value and so cannot stand in a function that returns
        // one. The failure is recorded with EXPECT and the null check ends the call by hand.
        EXPECT_TRUE(package);
        if (!package) return nullptr;
        Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXDocument(package.get());
        EXPECT_TRUE(model);
        if (model) {
            // Each problem is reported as a failure of its own and does not end the test, so one
            // run shows them all along with the test's own checks.
            for (const std::string& problem : checkDOCXParagraphLinks(model.get())) ADD_FAILURE() << problem;
        }
        return model;
    }

    // Kept after reading, so that tests can compare the model with the package it came from, or
    // change the package and convert it again.
    Ref<DOCXDocument> package;
};

// With no properties the w:pPr element is left out altogether and not written empty. The content
// is markup, usually from runXML.
std::string paragraphXML(const std::string& properties, const std::string& content) {
    return "<w:p>" + (properties.empty() ? std::string() : "<w:pPr>" + properties + "</w:pPr>") + content + "</w:p>";
}

// xml:space="preserve" keeps spaces at the ends of the text, which cases such as " end" and "Page
// " depend on. The text goes in as markup, so a test that wants a literal ampersand or angle
// bracket must escape it.
std::string runXML(const std::string& text, const std::string& properties = "") {
    return "<w:r>" + (properties.empty() ? std::string() : "<w:rPr>" + properties + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Sections are the direct children of the document's content. The call names the base class, so it
// takes the child list's own indexing whatever the derived class declares under that name. The
// pointer is borrowed and is good only while the model lives.
Section1* sectionAt(Document1* model, uint32_t index) {
    return cast<Section1>(model->GetDocumentContent()->BaseChildObject1::GetObject(index));
}

// Null when the child at the index is of another kind, such as a table, so callers assert on the
// result or know what stands there.
Paragraph1* paragraphAt(DocumentObjectContainer1* container, uint32_t index) {
    return cast<Paragraph1>(container->BaseChildObject1::GetObject(index));
}

// For walking down through tables, rows, cells and paragraphs, where the caller casts the child to
// the kind it expects.
BaseChildObject1* objectAt(BaseChildObject1* node, uint32_t index) { return node->BaseChildObject1::GetObject(index); }

// The node's text with each paragraph mark (CR LF in the model's text) shown as LF.
std::string textOf(BaseChildObject1* node) {
    // The loop ends because an LF alone no longer matches the pair. A lone CR, which is how a line
    // break inside a paragraph reads, is left as it is, so the two kinds of break can be told
    // apart in the expected texts.
    std::string text = node->GetText(false)->toUTF8();
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

TEST(DOCXToModelParagraphs, SpaceAfterLineSpacingAndAlignment) {
    // Space is in inches. The line value is a factor when the kind is 1 and points when it is 2,
    // and it goes unchecked when the kind is 0.
    struct Case {
        const char* name;
        std::string properties;
        bool inTable;
        double spaceAfter;
        int lineKind;  // 0 none, 1 multiple, 2 points
        double line;
        int32_t alignment;
    };
    // With a styles part that sets nothing, a paragraph outside a table has 202 twips after it and
    // one in a cell has 0. A line of 360 under the auto rule is 360 / 240 = 1.5 lines, while 240
    // under the exact rule is 240 / 20 = 12 points. Without a rule the line value is not used. The
    // alignment "distribute" reads as 0, the same as none.
    const std::vector<Case> cases = {
        {"nothing set, outside a table", "", false, 202 / 1440.0, 0, 0, 0},
        {"nothing set, in a cell", "", true, 0.0, 0, 0, 0},
        {"auto rule", "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:jc w:val=\"both\"/>", false, 202 / 1440.0, 1,
         1.5, 3},
        {"exact rule", "<w:spacing w:after=\"120\" w:line=\"240\" w:lineRule=\"exact\"/><w:jc w:val=\"center\"/>",
         false, 120 / 1440.0, 2, 12.0, 1},
        {"line without a rule", "<w:spacing w:line=\"360\"/><w:jc w:val=\"distribute\"/>", false, 202 / 1440.0, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        const std::string paragraph = paragraphXML(c.properties, runXML("x"));
        source.body = c.inTable ? "<w:tbl><w:tr><w:tc>" + paragraph + "</w:tc></w:tr></w:tbl>" : paragraph;
        // A styles part that sets nothing: without one, nothing stands after a paragraph (below).
        source.part("rIdS", "styles", "styles.xml", DOCXPartXML("styles", ""));
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        // In the table case object 0 of the section is the table, so this gives null, and the
        // paragraph is taken from the first cell of the first row below.
        Paragraph1* read = paragraphAt(sectionAt(model.get(), 0), 0);
        if (c.inTable) {
            auto* table = cast<Table1>(objectAt(sectionAt(model.get(), 0), 0));
            ASSERT_TRUE(table);
            read = paragraphAt(cast<TableCell1>(objectAt(objectAt(table, 0), 0)), 0);
        }
        ASSERT_TRUE(read);
        ParagraphStyle1* style = read->GetParagraphStyle();
        // The margins are asserted here because each case checks the bottom margin, even when the
        // paragraph sets no spacing itself.
        ASSERT_TRUE(style && style->GetMarginInfo_());
        EXPECT_NEAR(style->GetMarginInfo_()->GetBottomMargin_(), c.spaceAfter, 1e-9);
        EXPECT_EQ(style->GetAlignment_(), c.alignment);
        LineSpacing* line = style->GetLineSpacing_();
        if (c.lineKind == 0) {
            EXPECT_FALSE(line);
        } else {
            ASSERT_TRUE(line);
            EXPECT_EQ(line->IsMultiplier(), c.lineKind == 1);
            // The two getters answer for different kinds of spacing, so the one asked must fit the
            // kind checked just above.
            EXPECT_DOUBLE_EQ(c.lineKind == 1 ? line->GetMultipler() : line->GetPointSize(), c.line);
        }
    }
    // A package without a styles part leaves no space after a paragraph, as LibreOffice lays it
    // out, and sets what names no face in Calibri.
    ModelPackage unstyled;
    unstyled.body = paragraphXML("", runXML("x"));
    Ref<Document1> model = unstyled.read();
    ASSERT_TRUE(model);
    Paragraph1* read = paragraphAt(sectionAt(model.get(), 0), 0);
    ASSERT_TRUE(read && read->GetParagraphStyle() && read->GetParagraphStyle()->GetMarginInfo_());
    // This is the counterpart of the 202 twips above: the same paragraph with nothing set gets 0
    // once the styles part is absent.
    EXPECT_EQ(read->GetParagraphStyle()->GetMarginInfo_()->GetBottomMargin_(), 0.0);
    auto* run = cast<TextRun>(objectAt(read, 0));
    ASSERT_TRUE(run && run->GetStyle());
    ObjectRef face;
    // The getter answers whether a face is set, and the face comes back through the reference
    // passed to it. Here neither the run nor any style names one, so what comes back is the
    // fallback.
    ASSERT_TRUE(run->GetStyle()->GetFontName(&face));
    ASSERT_TRUE(face.Str());
    EXPECT_EQ(utf::encodeUTF8(face.Str()->view()), "Calibri");
}

TEST(DOCXToModelParagraphs, PageBreakBeforeFromTheParagraphElseItsStyle) {
    // The break is set only on Base. Chapter has no properties of its own, so a paragraph in
    // Chapter shows whether the chain of styles is followed.
    const std::string styles =
        DOCXPartXML("styles",
                    "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:pageBreakBefore/></w:pPr></w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Chapter\"><w:basedOn w:val=\"Base\"/></w:style>");
    // An element without w:val is on, while "0" and "false" are off. In the last case the
    // paragraph's own off must win over an on two styles up, so off has to be kept apart from not
    // set.
    const struct {
        const char* name;
        std::string properties;
        bool on;
    } cases[] = {
        {"none", "", false},
        {"present", "<w:pageBreakBefore/>", true},
        {"val 1", "<w:pageBreakBefore w:val=\"1\"/>", true},
        {"val 0", "<w:pageBreakBefore w:val=\"0\"/>", false},
        {"val false", "<w:pageBreakBefore w:val=\"false\"/>", false},
        {"from the style it is based on", "<w:pStyle w:val=\"Chapter\"/>", true},
        {"the paragraph turns the style's off", "<w:pStyle w:val=\"Chapter\"/><w:pageBreakBefore w:val=\"0\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        // The paragraph under test comes second, at index 1, so that a break before it has
        // something to stand after.
        source.body = paragraphXML("", runXML("first")) + paragraphXML(c.properties, runXML("x"));
        source.part("rIdS", "styles", "styles.xml", styles);
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        Paragraph1* read = paragraphAt(sectionAt(model.get(), 0), 1);
        ASSERT_TRUE(read && read->GetParagraphStyle());
        // Starts as false, and the getter's answer is dropped, so a style that has no value for
        // the break counts as off.
        bool on = false;
        read->GetParagraphStyle()->GetPageBreakBefore(&on);
        EXPECT_EQ(on, c.on);
    }
}

// A paragraph whose mark is hidden, by the mark's own w:vanish or by its style's chain, makes no
// model paragraph where nothing of it shows, as LibreOffice gives it no line; with shown text, or
// its mark shown again by its own w:vanish w:val="0", it is a paragraph between the two around it.
TEST(DOCXToModelParagraphs, HiddenMarksMakeNoParagraphWhereNothingShows) {
    // The hiding stands on Base, and paragraphs use Hiding, which only names Base. A mark is
    // therefore hidden by the chain and not by the style the paragraph names.
    const std::string styles =
        DOCXPartXML("styles",
                    "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:rPr><w:vanish/></w:rPr></w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Hiding\"><w:basedOn w:val=\"Base\"/></w:style>");
    const std::string hiding = "<w:pStyle w:val=\"Hiding\"/>";
    // Null and the empty string mean different things here: null is a paragraph that is not made
    // at all, and "" is one that is made but has no text.
    const struct {
        const char* name;
        std::string paragraph;
        const char* text;  // the model's text, none where the paragraph makes none
    } cases[] = {
        {"its own hidden mark, empty", paragraphXML("<w:rPr><w:vanish/></w:rPr>", ""), nullptr},
        {"its own hidden mark, hidden text", paragraphXML("<w:rPr><w:vanish/></w:rPr>", runXML("x", "<w:vanish/>")),
         nullptr},
        {"its own hidden mark, shown text", paragraphXML("<w:rPr><w:vanish/></w:rPr>", runXML("shown")), "shown"},
        {"its style's hidden mark, empty", paragraphXML(hiding, ""), nullptr},
        {"its style's hidden mark, the text shown again",
         paragraphXML(hiding, runXML("shown", "<w:vanish w:val=\"0\"/>")), "shown"},
        {"its style's hidden mark shown again, empty",
         paragraphXML(hiding + "<w:rPr><w:vanish w:val=\"0\"/></w:rPr>", ""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        // A shown paragraph on each side makes both outcomes visible in the text. A paragraph left
        // out gives "before\nafter\n", and an empty one that is kept gives "before\n\nafter\n".
        source.body = paragraphXML("", runXML("before")) + c.paragraph + paragraphXML("", runXML("after"));
        source.part("rIdS", "styles", "styles.xml", styles);
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        EXPECT_EQ(textOf(sectionAt(model.get(), 0)),
                  c.text ? "before\n" + std::string(c.text) + "\nafter\n" : std::string("before\nafter\n"));
    }
}

TEST(DOCXToModelParagraphs, TabStopsAndIndents) {
    ModelPackage source;
    source.body = paragraphXML(
        "<w:tabs><w:tab w:val=\"decimal\" w:pos=\"1440\" w:leader=\"dot\"/><w:tab w:val=\"clear\" "
        "w:pos=\"2880\"/></w:tabs><w:ind w:left=\"720\" w:hanging=\"360\"/>",
        runXML("a") + "<w:r><w:tab/></w:r>" + runXML("b"));
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    // A tab run stands in the paragraph's text as one tab character, between the runs on either
    // side of it.
    EXPECT_EQ(textOf(paragraph), "a\tb\n");
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    TabInfo* tabs = style->GetTabInfo_();
    ASSERT_TRUE(tabs && tabs->GetTabStops_());
    // Both stops are kept, the cleared one too, so the count is 2 and not 1.
    ASSERT_EQ(tabs->GetTabStops_()->count(), 2u);
    auto* decimal = cast<TabStop1>(tabs->GetTabStops_()->objectAtIndex(0));
    // Positions are in inches: 1440 twips are 1.0. Type 3 is a decimal stop, and leader 1 is the
    // dotted one.
    EXPECT_DOUBLE_EQ(decimal->GetPosition(), 1.0);
    EXPECT_EQ(decimal->GetType(), 3);
    EXPECT_EQ(decimal->GetLeaderType(), 1);
    // A cleared stop is read as a left stop at its place.
    EXPECT_EQ(cast<TabStop1>(tabs->GetTabStops_()->objectAtIndex(1))->GetType(), 0);
    EXPECT_DOUBLE_EQ(style->GetMarginInfo_()->GetLeftMargin_(), 0.5);
    // A hanging indent comes out as a negative first-line offset, -360 / 1440 = -0.25, while the
    // left margin keeps the full 720 twips.
    EXPECT_DOUBLE_EQ(style->GetFirstLineOffset_(), -0.25);
}

// Paragraphs of two styles, one based on the other, take each their own style's values in
// whatever order they come, a value of the paragraph's own over its style's; a style changed
// after a reading gives its new values to the next.
TEST(DOCXToModelParagraphs, EachParagraphTakesItsOwnStylesFormatting) {
    // Quote takes its spacing from Body, replaces the alignment and the left indent, and adds a
    // top border. So each value checked below comes either from the style itself, from the one
    // under it, or from nowhere.
    const std::string styles = DOCXPartXML(
        "styles",
        "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\"/>"
        "<w:spacing w:before=\"240\" w:after=\"0\" w:line=\"360\" w:lineRule=\"auto\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:basedOn w:val=\"Body\"/><w:pPr><w:jc w:val=\"right\"/>"
        "<w:ind w:left=\"1440\"/><w:pBdr><w:top w:val=\"single\"/></w:pBdr></w:pPr></w:style>");
    const std::string body = "<w:pStyle w:val=\"Body\"/>", quote = "<w:pStyle w:val=\"Quote\"/>";
    ModelPackage source;
    // The styles alternate on purpose. Anything carried over from the paragraph before would show:
    // Quote's border on the third, Body's centring on the plain fifth, or the fifth's lack of
    // spacing on the sixth.
    source.body = paragraphXML(body, runXML("a")) + paragraphXML(quote, runXML("b")) +
                  paragraphXML(body + "<w:jc w:val=\"both\"/>", runXML("c")) + paragraphXML(quote, runXML("d")) +
                  paragraphXML("", runXML("e")) + paragraphXML(body, runXML("f"));
    source.part("rIdS", "styles", "styles.xml", styles);
    // One entry for each paragraph, in body order. Left is in inches, before and after are
    // fractions of 1440 twips. The third has alignment 3 because its own "both" replaces Body's
    // centring, and the fifth has no style, so only the default 202 twips after it apply.
    const struct {
        int32_t alignment;  // -1: the Quote style's, which the check is given
        double left, before, after;
        bool topBorder, spaced;
    } expected[] = {
        {1, 0.5, 240 / 1440.0, 0, false, true},  {-1, 1.0, 240 / 1440.0, 0, true, true},
        {3, 0.5, 240 / 1440.0, 0, false, true},  {-1, 1.0, 240 / 1440.0, 0, true, true},
        {0, 0.0, 0, 202 / 1440.0, false, false}, {1, 0.5, 240 / 1440.0, 0, false, true},
    };
    // The same check serves both readings. Only Quote's alignment differs between them, so it is
    // passed in and put where the table says -1.
    const auto check = [&](Document1* model, int32_t quoteAlignment) {
        for (uint32_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE("paragraph " + std::to_string(i));
            Paragraph1* paragraph = paragraphAt(sectionAt(model, 0), i);
            ASSERT_TRUE(paragraph);
            ParagraphStyle1* style = paragraph->GetParagraphStyle();
            ASSERT_TRUE(style && style->GetMarginInfo_());
            EXPECT_EQ(style->GetAlignment_(), expected[i].alignment < 0 ? quoteAlignment : expected[i].alignment);
            EXPECT_DOUBLE_EQ(style->GetMarginInfo_()->GetLeftMargin_(), expected[i].left);
            EXPECT_NEAR(style->GetMarginInfo_()->GetTopMargin_(), expected[i].before, 1e-9);
            EXPECT_NEAR(style->GetMarginInfo_()->GetBottomMargin_(), expected[i].after, 1e-9);
            // The border info may itself be missing, so both pointers are tested and the pair is
            // compared as one truth value.
            EXPECT_EQ(style->GetBorderInfo_() && style->GetBorderInfo_()->GetTopBorder(), expected[i].topBorder);
            LineSpacing* line = style->GetLineSpacing_();
            // Spaced means exactly the line of 360 under the auto rule, which is 360 / 240 = 1.5
            // lines. A missing spacing compares as false.
            EXPECT_EQ(line && line->IsMultiplier() && line->GetMultipler() == 1.5, expected[i].spaced);
        }
    };
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    // 2 is right alignment, as the Quote style is written.
    check(model.get(), 2);

    // The style is the package's own object, not a copy. Changing it alters what the next
    // conversion reads, without a new archive.
    auto* quoteStyle = cast<DOCXStyle>(source.package->GetStyles()->FindStyle(String::literal(u"Quote").get()));
    ASSERT_TRUE(quoteStyle && quoteStyle->GetParagraphProperties());
    quoteStyle->GetParagraphProperties()->SetAlign(String::literal(u"center").get());
    // Converts the same package a second time. If resolved style values were kept from the first
    // conversion, Quote would still be aligned right here.
    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXDocument(source.package.get());
    ASSERT_TRUE(again);
    // 1 is centre, Quote's new alignment. The other values must come out as before, so one changed
    // property has not disturbed the rest of the formatting.
    check(again.get(), 1);
}

TEST(DOCXToModelRuns, SpecialRunsBecomeTheirObjects) {
    // The kind is compared with the name the tree check gives the node. The text matters for text
    // runs only.
    struct Case {
        const char* name;
        std::string run;
        std::string kind;  // node kind, "" for none
        std::string text;
    };
    // Break types are matched whatever their case, as "COLUMN" shows. A line break and a carriage
    // return both become a text run holding "\r". An empty w:t makes no object at all. In the last
    // case the XML parser turns "&amp;lt;" into "&lt;", and a second decoding would wrongly give
    // "<".
    const std::vector<Case> cases = {
        {"page break", "<w:r><w:br w:type=\"page\"/></w:r>", "PageBreak", ""},
        {"column break in capitals", "<w:r><w:br w:type=\"COLUMN\"/></w:r>", "ColumnBreak", ""},
        {"line break", "<w:r><w:br/></w:r>", "TextRun", "\r"},
        {"carriage return", "<w:r><w:cr/></w:r>", "TextRun", "\r"},
        {"non-breaking hyphen", "<w:r><w:noBreakHyphen/></w:r>", "TextRun", "\u2011"},
        {"empty text", "<w:r><w:t></w:t></w:r>", "", ""},
        // Decoded once from the markup, never again.
        {"escaped markup in the text", "<w:r><w:t>&amp;lt;b&amp;gt;</w:t></w:r>", "TextRun", "&lt;b&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        source.body = paragraphXML("", c.run);
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
        if (c.kind.empty()) {
            // Nothing more can be checked in this case, since there is no object to look at, so
            // the loop goes on to the next one.
            EXPECT_EQ(paragraph->BaseChildObject1::GetObjectCount(), 0u);
            continue;
        }
        // Exactly one object must come of one run, so a break or hyphen leaves no empty text run
        // beside it.
        ASSERT_EQ(paragraph->BaseChildObject1::GetObjectCount(), 1u);
        BaseChildObject1* object = objectAt(paragraph, 0);
        EXPECT_EQ(testing::richtext::nodeKindName(object), c.kind);
        if (c.kind == "TextRun") {
            EXPECT_EQ(textOf(object), c.text);
        }
    }
}

TEST(DOCXToModelRuns, CharacterFormattingFromRunStyleAndTable) {
    // Big carries a size of 0 next to the italic, so one style tests both that a value is
    // inherited and that a size of 0 is replaced. Red colours the whole table through its run
    // properties, without any conditional block.
    const std::string styles =
        DOCXPartXML("styles",
                    "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:rPr><w:sz w:val=\"0\"/><w:i/></w:rPr></w:style>"
                    "<w:style w:type=\"table\" w:styleId=\"Red\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>");
    ModelPackage source;
    // The same automatic colour is used twice, once outside a table and once in a cell of a table
    // with the style Red. Only the surroundings differ, so a difference in the result comes from
    // the table.
    source.body = paragraphXML("<w:pStyle w:val=\"Big\"/>",
                               runXML("u", "<w:u w:val=\"double\"/><w:b/><w:color w:val=\"auto\"/>") +
                                   runXML("s", "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/><w:u w:val=\"none\"/>")) +
                  "<w:tbl><w:tblPr><w:tblStyle w:val=\"Red\"/></w:tblPr><w:tr><w:tc>" +
                  paragraphXML("<w:pStyle w:val=\"Big\"/>", runXML("c", "<w:color w:val=\"auto\"/>")) +
                  "</w:tc></w:tr></w:tbl>";
    source.part("rIdS", "styles", "styles.xml", styles);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Section1* section = sectionAt(model.get(), 0);
    Paragraph1* paragraph = paragraphAt(section, 0);
    CharacterStyle* underlined = cast<TextRun>(objectAt(paragraph, 0))->GetStyle();
    CharacterStyle* shaded = cast<TextRun>(objectAt(paragraph, 1))->GetStyle();
    // One flag serves several checks. Each getter answers whether the property is set and writes
    // its value into the flag, and && makes sure the value is looked at only after the call.
    bool flag = false;
    EXPECT_TRUE(underlined->GetUnderline(&flag) && flag);
    EXPECT_TRUE(underlined->GetBold(&flag) && flag);
    EXPECT_TRUE(underlined->GetItalic(&flag) && flag) << "italic comes from the paragraph style";
    double size = 0;
    EXPECT_TRUE(underlined->GetFontSize(&size));
    EXPECT_DOUBLE_EQ(size, 11.0) << "a size of 0 is read as 11 points";
    uint32_t color = 0;
    EXPECT_TRUE(underlined->GetTextColor(&color));
    EXPECT_EQ(color, 0x000000FFu) << "auto outside a table is opaque black";
    // An underline of "none" is set but off, so the getter answers true and the flag is false.
    // That differs from a run that says nothing about underlining.
    EXPECT_TRUE(shaded->GetUnderline(&flag) && !flag);
    uint32_t highlight = 0;
    EXPECT_TRUE(shaded->GetHighlightColor(&highlight));
    EXPECT_EQ(highlight, 0x00FF00FFu) << "shading stands in for a missing highlight";
    auto* table = cast<Table1>(objectAt(section, 1));
    ASSERT_TRUE(table);
    // The path is table, first row, first cell, first paragraph, first run.
    auto* cellRun = cast<TextRun>(objectAt(paragraphAt(cast<TableCell1>(objectAt(objectAt(table, 0), 0)), 0), 0));
    ASSERT_TRUE(cellRun);
    EXPECT_TRUE(cellRun->GetStyle()->GetTextColor(&color));
    EXPECT_EQ(color, 0xFF0000FFu) << "auto in a styled table takes the table style's colour";
}

// A run's own w:strike is a line through its text, w:dstrike a double one (the double winning
// where both stand); a toggle whose w:val says off is none.
TEST(DOCXToModelRuns, StrikethroughSingleAndDouble) {
    // The element order in the last case puts w:dstrike after w:strike, while the case before it
    // has a double strike turned off ahead of a single one. In that case the single strike must
    // still be seen.
    const struct {
        const char* properties;
        int32_t expected;  // 0 none, 1 single, 2 double
    } cases[] = {
        {"", 0},
        {"<w:strike/>", 1},
        {"<w:strike w:val=\"true\"/>", 1},
        {"<w:strike w:val=\"0\"/>", 0},
        {"<w:dstrike/>", 2},
        {"<w:dstrike w:val=\"false\"/><w:strike/>", 1},
        {"<w:strike/><w:dstrike/>", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        ModelPackage source;
        source.body = paragraphXML("", runXML("struck", c.properties));
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        auto* run = cast<TextRun>(objectAt(paragraphAt(sectionAt(model.get(), 0), 0), 0));
        ASSERT_TRUE(run);
        // Starts as 0, so a run for which the getter writes nothing is counted as not struck.
        int32_t strike = 0;
        run->GetStyle()->GetStrikethroughStyle(&strike);
        EXPECT_EQ(strike, c.expected);
    }
}

// A table style's run formatting for a region (here its first row) goes to the runs of the
// paragraphs in that region and to no others, in whatever order the rows come.
TEST(DOCXToModelRuns, TableRegionsTakeTheirOwnRunFormatting) {
    // The colour belongs to the whole table, and bold and size to the first-row block only. A size
    // of 28 half-points is 14 points.
    const std::string styles = DOCXPartXML(
        "styles",
        "<w:style w:type=\"table\" w:styleId=\"Banded\"><w:rPr><w:color w:val=\"0000FF\"/></w:rPr>"
        "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr></w:tblStylePr></w:style>");
    // The mark is put in the paragraph's own properties. Its first digit is the first row, so the
    // region is told by this mark and not by where the row stands in the table.
    const std::string firstRow = "<w:cnfStyle w:val=\"100000000000\"/>";
    const auto row = [](const std::string& paragraph) { return "<w:tr><w:tc>" + paragraph + "</w:tc></w:tr>"; };
    ModelPackage source;
    // Rows 0 and 2 carry the mark and rows 1 and 3 do not. Going back and forth would reveal
    // region formatting kept from one row to the next.
    source.body = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Banded\"/></w:tblPr>" +
                  row(paragraphXML(firstRow, runXML("head"))) + row(paragraphXML("", runXML("body"))) +
                  row(paragraphXML(firstRow, runXML("head again"))) + row(paragraphXML("", runXML("body again"))) +
                  "</w:tbl>";
    source.part("rIdS", "styles", "styles.xml", styles);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    auto* table = cast<Table1>(objectAt(sectionAt(model.get(), 0), 0));
    ASSERT_TRUE(table);
    for (uint32_t r = 0; r < 4; ++r) {
        auto* run = cast<TextRun>(objectAt(paragraphAt(cast<TableCell1>(objectAt(objectAt(table, r), 0)), 0), 0));
        ASSERT_TRUE(run) << "row " << r;
        const bool inFirstRow = r % 2 == 0;
        bool bold = false;
        run->GetStyle()->GetBold(&bold);
        EXPECT_EQ(bold, inFirstRow) << "row " << r;
        double size = 0;
        const bool sized = run->GetStyle()->GetFontSize(&size);
        // An unmarked row may have some other size or none at all. Only 14 points, the block's
        // size, counts as region formatting.
        EXPECT_EQ(sized && size == 14.0, inFirstRow) << "row " << r << ", size " << size;
        uint32_t color = 0;
        EXPECT_TRUE(run->GetStyle()->GetTextColor(&color)) << "row " << r;
        EXPECT_EQ(color, 0x0000FFFFu) << "row " << r << ": the whole table's colour";
    }
}

TEST(DOCXToModelFields, SimpleFieldTypes) {
    // The type codes seen in the cases are 0 for a date, 1 for a hyperlink, 2 for a table of
    // contents, 4 for a page number, 5 for a page reference and 6 for a note reference.
    struct Case {
        const char* instructions;  // as the attribute holds it
        int32_t type;
        const char* target = nullptr;  // a link's; none for the others
    };
    // A link's address may hold a keyword of another type ("PAGE", "_Toc"); its switches and
    // quotes are not part of its target.
    const std::vector<Case> cases = {
        {" PAGEREF Figure1 \\h ", 5},
        {" NOTEREF _Ref2 ", 6},
        {" PAGE ", 4},
        {" TOC \\o ", 2},
        {" DATE ", 0},
        {" HYPERLINK &quot;https://example.org/PAGE?a=1&quot; ", 1, "https://example.org/PAGE?a=1"},
        {"hyperlink https://example.org/", 1, "https://example.org/"},
        {" HYPERLINK \\o &quot;a tip&quot; &quot;https://example.org/a b&quot; \\m", 1, "https://example.org/a b"},
        {" HYPERLINK \\l &quot;_Toc42&quot; ", 1, "_Toc42"},
        {" HYPERLINK ", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instructions);
        ModelPackage source;
        // The instructions are put into an attribute, which is why the cases write their quotes as
        // "&quot;". The text "5" is the result stored in the field.
        source.body = paragraphXML(
            "", std::string("<w:fldSimple w:instr=\"") + c.instructions + "\">" + runXML("5") + "</w:fldSimple>");
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        auto* field = cast<Tsr_Field>(objectAt(paragraphAt(sectionAt(model.get(), 0), 0), 0));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetType(), c.type);
        // The stored result is kept as it stands, whatever the type. No field is worked out again
        // while reading.
        EXPECT_EQ(textOf(field->GetFieldContent()), "5");
        // A null target in the table means the field has no address at all. That is not the empty
        // string of the last case, where a hyperlink without an argument has an address that is
        // empty.
        if (c.target) {
            ASSERT_TRUE(field->GetHyperlinkURL());
            EXPECT_EQ(field->GetHyperlinkURL()->toUTF8(), c.target);
        } else {
            EXPECT_FALSE(field->GetHyperlinkURL());
        }
    }
}

TEST(DOCXToModelFields, ComplexFieldCollectsItsResultAndHyperlinkTakesItsTarget) {
    ModelPackage source;
    // The field is spread over five runs: begin, instructions, separator, result and end. All of
    // them become one field object, so the paragraph has four objects: the text before, the field,
    // the text after and the link.
    source.body = paragraphXML("", runXML("Page ") +
                                       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                       "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                                       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                                       runXML("3") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + runXML(" end") +
                                       "<w:hyperlink r:id=\"rIdL\">" + runXML("link") + "</w:hyperlink>");
    // Added without a part, because the target is an address and not an entry of the archive.
    source.relationships.push_back({"rIdL", "hyperlink", "https://example.org/"});
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    ASSERT_EQ(paragraph->BaseChildObject1::GetObjectCount(), 4u);
    auto* field = cast<Tsr_Field>(objectAt(paragraph, 1));
    ASSERT_TRUE(field);
    // The instruction text is kept with its spaces, apart from the result.
    EXPECT_EQ(textOf(field->m_pFieldInstructions.get()), " PAGE ");
    FieldContent* result = field->GetFieldContent();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->BaseChildObject1::GetObjectCount(), 1u);
    Paragraph1* resultParagraph = paragraphAt(result, 0);
    // The result is only a stretch of the surrounding paragraph, so the paragraph that holds it
    // has no mark of its own, and its text is "3" without a line end.
    EXPECT_FALSE(resultParagraph->GetHasEndMarker());
    EXPECT_EQ(textOf(resultParagraph), "3");
    EXPECT_EQ(textOf(objectAt(paragraph, 2)), " end");
    auto* link = cast<Tsr_Field>(objectAt(paragraph, 3));
    ASSERT_TRUE(link);
    // A w:hyperlink element becomes a field of type 1, the same as a HYPERLINK instruction, with
    // its address looked up through the relationship id.
    EXPECT_EQ(link->GetType(), 1);
    ASSERT_TRUE(link->GetHyperlinkURL());
    EXPECT_EQ(link->GetHyperlinkURL()->toUTF8(), "https://example.org/");
}

TEST(DOCXToModelFields, FieldLeftOpenInAHeaderEndsWithIt) {
    // The field has a begin, instructions, a separator and a result, but no end. The header part
    // finishes while the field is still open.
    const std::string header = DOCXPartXML(
        "hdr", paragraphXML("",
                            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText>"
                            "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                                runXML("1")));
    ModelPackage source;
    source.body = paragraphXML("", runXML("first")) + paragraphXML("", runXML("second")) +
                  "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/></w:sectPr>";
    source.part("rIdH", "header", "header1.xml", header);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Section1* section = sectionAt(model.get(), 0);
    // The body must still have its two paragraphs with their own texts. A field left open after
    // the header would otherwise be free to take in whatever is read next.
    ASSERT_EQ(section->BaseChildObject1::GetObjectCount(), 2u);
    EXPECT_EQ(textOf(paragraphAt(section, 0)), "first\n");
    EXPECT_EQ(textOf(paragraphAt(section, 1)), "second\n");
    ASSERT_TRUE(section->GetDefaultHeader());
    // The result text stays in the header, and the header's paragraph keeps its mark.
    EXPECT_EQ(textOf(section->GetDefaultHeader()), "1\n");
}

// The model's note text is its first paragraph, linked to the package's; its shown text has the
// later paragraphs after paragraph marks, as a binary document's note reads, so that a document
// built from the model keeps them.
TEST(DOCXToModelNotes, NoteTextIsItsFirstParagraphAndAMissingNoteIsEmpty) {
    // Id -1 is the separator entry and id 1 the only real note. Its first paragraph begins with
    // the note's own mark, which must not show in the text.
    const std::string footnotes =
        DOCXPartXML("footnotes",
                    "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p/></w:footnote>"
                    "<w:footnote w:id=\"1\">" +
                        paragraphXML("", "<w:r><w:footnoteRef/></w:r>" + runXML(" Note one")) +
                        paragraphXML("", runXML("second paragraph")) + "</w:footnote>");
    ModelPackage source;
    // The second reference names id 7, which the part does not have. Text before and between puts
    // the notes at indexes 1 and 3 of the paragraph.
    source.body = paragraphXML("", runXML("A") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>" + runXML("B") +
                                       "<w:r><w:footnoteReference w:id=\"7\"/></w:r>");
    source.part("rIdF", "footnotes", "footnotes.xml", footnotes);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    auto* note = cast<FootEndNote>(objectAt(paragraph, 1));
    ASSERT_TRUE(note && note->GetNoteText(false));
    EXPECT_EQ(textOf(note->GetNoteText(false)), " Note one\n");
    // Unlike the note's text above, this form joins its paragraphs with a CR and has no mark at
    // the end.
    EXPECT_EQ(note->GetShownNoteText()->toUTF8(), " Note one\rsecond paragraph");
    auto* missing = cast<FootEndNote>(objectAt(paragraph, 3));
    ASSERT_TRUE(missing && missing->GetNoteText(false));
    // A note that is missing from the part still gets one empty paragraph, so code that asks for
    // its text has something to work with.
    EXPECT_EQ(textOf(missing->GetNoteText(false)), "\n");
    // Both references are listed with the document's notes, the one without an entry in the part
    // too.
    EXPECT_EQ(model->GetDocumentContent()->m_pFootEndNotes->count(), 2u);
}

TEST(DOCXToModelRevisions, InsertionsDeletionsAndTheirStamps) {
    ModelPackage source;
    // The first stretch is a deletion nested in an insertion, so "gone" belongs to two changes by
    // two authors. The second deletion holds one run of each kind: formatted text, a drawing, a
    // tab, a line break and a page break.
    source.body = paragraphXML(
        "", "<w:ins w:id=\"41\" w:author=\"Ann\" w:date=\"2024-01-02T03:04:05Z\">" + runXML("new") +
                "<w:del w:id=\"3\" w:author=\"Bob\">" + runXML("gone") +
                "</w:del></w:ins>"
                "<w:del w:id=\"5\" w:author=\"Bob\"><w:r><w:rPr><w:b/></w:rPr><w:delText>old</w:delText></w:r>"
                "<w:r><w:drawing/></w:r><w:r><w:tab/></w:r><w:r><w:br/></w:r><w:r><w:br w:type=\"page\"/></w:r>"
                "</w:del>");
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    // New changes are numbered from here, so the number must be past the highest id read, 41. The
    // check allows more than 42 but not less.
    EXPECT_GE(model->m_uiNextTrackChangeNumber, 42u);
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    // Two objects come from the insertion and five from the deletion, each deleted run making one
    // of its own.
    ASSERT_EQ(paragraph->BaseChildObject1::GetObjectCount(), 7u);
    auto* inserted = cast<TextRun>(objectAt(paragraph, 0));
    ASSERT_TRUE(inserted && inserted->m_pTrackInsertInfo);
    // The number is the w:id from the markup. The author is kept as an index into the model's list
    // of authors and is turned back into a name through the model.
    EXPECT_EQ(inserted->m_pTrackInsertInfo->m_uiTrackChangeNumber, 41u);
    EXPECT_EQ(model->GetAuthor(inserted->m_pTrackInsertInfo->m_uiAuthorIndex)->toUTF8(), "Ann");
    EXPECT_TRUE(inserted->m_pTrackInsertInfo->m_pdtTimestamp_);
    // Deleted text becomes a hidden run. This one carries both stamps, because it stands inside
    // both elements, and the delete stamp names Bob though the insertion is Ann's.
    auto* insertedThenDeleted = cast<HiddenTextRun>(objectAt(paragraph, 1));
    ASSERT_TRUE(insertedThenDeleted && insertedThenDeleted->m_pTrackInsertInfo &&
                insertedThenDeleted->m_pTrackDeleteInfo_);
    EXPECT_EQ(model->GetAuthor(insertedThenDeleted->m_pTrackDeleteInfo_->m_uiAuthorIndex)->toUTF8(), "Bob");
    auto* deleted = cast<HiddenTextRun>(objectAt(paragraph, 2));
    ASSERT_TRUE(deleted && deleted->m_pTrackDeleteInfo_);
    EXPECT_EQ(textOf(deleted), "old");
    bool bold = false;
    // Deleted text keeps its run formatting.
    EXPECT_TRUE(deleted->GetStyle() && deleted->GetStyle()->GetBold(&bold) && bold);
    // A deleted drawing is not text, so it becomes a placeholder object in the paragraph.
    EXPECT_TRUE(cast<DeletedContent>(objectAt(paragraph, 3)));
    // A deleted tab or line break is deleted text too, linked to its run so that it can be
    // decided on; a deleted page break is not text.
    for (uint32_t index : {4u, 5u}) {
        auto* character = cast<HiddenTextRun>(objectAt(paragraph, index));
        ASSERT_TRUE(character && character->m_pTrackDeleteInfo_) << index;
        EXPECT_EQ(textOf(character), index == 4 ? "\t" : "\r");
        EXPECT_TRUE(character->GetDOCXParagraphObject());
    }
    EXPECT_TRUE(cast<DeletedContent>(objectAt(paragraph, 6)));
}

TEST(DOCXToModelSettings, TrackRevisionsSwitchesTrackingOnWhateverItsValue) {
    // The first settings part has the element with a value of "false", which still switches
    // tracking on. The second has another element only and shows that a settings part alone does
    // not.
    for (const std::string settings : {"<w:trackRevisions w:val=\"false\"/>", "<w:zoom w:percent=\"100\"/>"}) {
        SCOPED_TRACE(settings);
        ModelPackage source;
        source.body = paragraphXML("", runXML("x"));
        source.part("rIdT", "settings", "settings.xml", DOCXPartXML("settings", settings));
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        // What is expected is taken from the markup itself: tracking is on exactly when the
        // element is there.
        EXPECT_EQ(model->TrackChangesEnabled(), settings.find("trackRevisions") != std::string::npos);
        // The settings part is kept with the package in both cases, including elements the model
        // makes no use of.
        EXPECT_TRUE(source.package->m_pSettingsXMLDocument);
    }
}

TEST(DOCXToModelComments, RangesReferencesAuthorsAndTexts) {
    // The ids are out of order, and the three comments differ in what the body gives them: 0 has a
    // range and a reference, 5 a reference only, and 2 a range only.
    const std::string comments = DOCXPartXML(
        "comments", "<w:comment w:id=\"0\" w:author=\"Ann\" w:date=\"2024-05-06T07:08:09Z\">" +
                        paragraphXML("", runXML("first comment")) +
                        "</w:comment><w:comment w:id=\"5\" w:author=\"Bob\">" + paragraphXML("", runXML("in ins")) +
                        "</w:comment><w:comment w:id=\"2\" w:author=\"Cy\">" +
                        paragraphXML("", runXML("no reference")) + "</w:comment>");
    // 99 characters and the mark: the commented paragraph starts at offset 100.
    ModelPackage source;
    // Offsets then follow by counting. The second paragraph starts at 100, "ab" fills 100 and 101,
    // the range opens at 102, "cd" fills 102 and 103, and the range closes at 104, where the
    // reference stands.
    source.body = paragraphXML("", runXML(std::string(99, 'x'))) +
                  paragraphXML("", runXML("ab") + "<w:commentRangeStart w:id=\"0\"/>" + runXML("cd") +
                                       "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>"
                                       "<w:commentRangeStart w:id=\"2\"/>" +
                                       runXML("ef") +
                                       "<w:commentRangeEnd w:id=\"2\"/>"
                                       "<w:ins w:id=\"9\" w:author=\"Bob\"><w:r><w:commentReference w:id=\"5\"/></w:r>"
                                       "</w:ins>");
    source.part("rIdC", "comments", "comments.xml", comments);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    // The next id must be past the highest one read, 5, although the comment with that id is not
    // the last in the part.
    EXPECT_GE(source.package->m_uiNextCommentID, 6u);
    ASSERT_TRUE(model->m_pReviewObjects);
    ASSERT_EQ(model->m_pReviewObjects->count(), 2u) << "the range without a reference is dropped";
    auto* first = cast<CommentX>(model->m_pReviewObjects->objectAtIndex(0));
    // The comment object marks the start of the range, and the position held as m_pAfter marks its
    // end.
    ASSERT_TRUE(first && first->m_pAfter);
    EXPECT_EQ(first->GetGlyphOffset(), 102u);
    EXPECT_EQ(first->m_pAfter->GetGlyphOffset(), 104u);
    EXPECT_EQ(model->GetAuthor(first->m_uiAuthorIndex)->toUTF8(), "Ann");
    EXPECT_TRUE(first->m_pdtTimestamp_);
    ASSERT_TRUE(first->GetText());
    EXPECT_EQ(textOf(first->GetText()), "first comment\n");
    CommentReference* reference = first->GetCommentReference();
    ASSERT_TRUE(reference);
    // The links go both ways: the comment knows its reference, and the reference leads back to the
    // same comment object.
    EXPECT_EQ(reference->GetComment(), first);
    EXPECT_EQ(reference->GetGlyphOffset(), 104u);
    auto* inInsertion = cast<CommentX>(model->m_pReviewObjects->objectAtIndex(1));
    ASSERT_TRUE(inInsertion && inInsertion->GetCommentReference());
    EXPECT_EQ(textOf(inInsertion->GetText()), "in ins\n");
    // A comment with a reference but no range gets an empty range, so its start and its end are at
    // the same offset.
    EXPECT_EQ(inInsertion->GetGlyphOffset(), inInsertion->m_pAfter->GetGlyphOffset());
}

TEST(DOCXToModelSections, SectionEndsPageSetupAndInheritedHeaders) {
    const std::string header = DOCXPartXML("hdr", paragraphXML("", runXML("Header")));
    ModelPackage source;
    // Three paragraphs end sections with a typed w:sectPr, and the w:sectPr at the end of the body
    // closes the last one, which makes four sections. The one of "three" holds only w:bidi. The
    // first end gives a column count of 0 and a break type in capitals, and the last gives a type
    // that does not exist.
    source.body =
        paragraphXML(
            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/><w:pgSz w:w=\"12240\" "
            "w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"720\" w:bottom=\"1440\" w:left=\"2880\"/>"
            "<w:cols w:num=\"0\"/><w:type w:val=\"CONTINUOUS\"/></w:sectPr>",
            runXML("one")) +
        "<w:sdt><w:sdtContent>" + paragraphXML("", runXML("two")) +
        paragraphXML("<w:sectPr><w:type w:val=\"oddPage\"/><w:bidi/></w:sectPr>", runXML("two end")) +
        "</w:sdtContent></w:sdt>" + paragraphXML("<w:sectPr><w:bidi/></w:sectPr>", runXML("three")) +
        paragraphXML("<w:rPr><w:vanish/></w:rPr><w:sectPr><w:type w:val=\"evenPage\"/></w:sectPr>", runXML("shown")) +
        paragraphXML("<w:rPr><w:vanish/></w:rPr>", runXML("gone", "<w:vanish/>")) +
        paragraphXML("<w:rPr><w:vanish/></w:rPr>", "") + paragraphXML("", runXML("four")) +
        "<w:sectPr><w:type w:val=\"nonsense\"/><w:cols w:num=\"2\"/></w:sectPr>";
    source.part("rIdH", "header", "header1.xml", header);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    DocumentContent* content = model->GetDocumentContent();
    ASSERT_EQ(content->BaseChildObject1::GetObjectCount(), 4u);
    Section1* first = sectionAt(model.get(), 0);
    ASSERT_TRUE(first->GetPaperInfo());
    // 12240 twips are 8.5 inches. The margins below follow the same rule: 1440 is 1.0 and 2880 is
    // 2.0.
    EXPECT_DOUBLE_EQ(first->GetPaperInfo()->GetWidth(), 8.5);
    EXPECT_DOUBLE_EQ(first->GetMarginInfo()->GetTopMargin_(), 1.0);
    EXPECT_DOUBLE_EQ(first->GetMarginInfo()->GetLeftMargin_(), 2.0);
    // A column count of 0 is read as 1.
    EXPECT_EQ(first->GetColumnCount(), 1u);
    // The break codes in this test are 0 for continuous, matched whatever its case, 4 for an odd
    // page, 3 for an even page and 2 for a type that is not known.
    EXPECT_EQ(first->GetBreakType(), 0);
    // The mark of the paragraph that ends a section belongs to the section, so the paragraph has
    // none, and the section points at that same paragraph of the package.
    EXPECT_FALSE(paragraphAt(first, 0)->GetHasEndMarker());
    EXPECT_EQ(first->GetDOCXParagraph(), paragraphAt(first, 0)->GetDOCXDocumentObject());
    Section1* second = sectionAt(model.get(), 1);
    // The paragraphs in the content control are ordinary paragraphs of the section, and the
    // section end found inside the control counts like one outside it. The text has no line end
    // after "two end", since that mark is the section's.
    EXPECT_EQ(textOf(second), "two\ntwo end");
    EXPECT_EQ(second->GetBreakType(), 4);
    // Beside a break type the w:bidi element does count, and makes the section run from right to
    // left.
    EXPECT_EQ(second->m_b3RTL, 1);
    // "bidi" alone ends no section. A paragraph whose mark alone is hidden ends one with its shown
    // text, as LibreOffice prints it, its mark the section's; the hidden-text and empty ones with
    // hidden marks after it show nothing and make no model paragraph.
    Section1* third = sectionAt(model.get(), 2);
    ASSERT_EQ(third->BaseChildObject1::GetObjectCount(), 2u);
    EXPECT_EQ(textOf(third), "three\nshown");
    EXPECT_FALSE(paragraphAt(third, 1)->GetHasEndMarker());
    EXPECT_EQ(third->GetDOCXParagraph(), paragraphAt(third, 1)->GetDOCXDocumentObject());
    EXPECT_EQ(third->GetBreakType(), 3);
    Section1* last = sectionAt(model.get(), 3);
    // The last section is closed by the body's own w:sectPr and not by a paragraph, so its last
    // paragraph keeps its mark.
    EXPECT_EQ(textOf(last), "four\n");
    EXPECT_EQ(last->GetBreakType(), 2);
    EXPECT_EQ(last->GetColumnCount(), 2u);
    ASSERT_TRUE(first->GetDefaultHeader());
    EXPECT_EQ(textOf(first->GetDefaultHeader()), "Header\n");
    // Only the first section names a header. Each later one still has a header object, which
    // inherits from the section directly before it and not straight from the first, so they form a
    // chain. No section names a footer, and the second one has none.
    ASSERT_TRUE(second->GetDefaultHeader() && third->GetDefaultHeader() && last->GetDefaultHeader());
    EXPECT_EQ(second->GetDefaultHeader()->GetInheritFrom(), first->GetDefaultHeader());
    EXPECT_EQ(third->GetDefaultHeader()->GetInheritFrom(), second->GetDefaultHeader());
    EXPECT_EQ(last->GetDefaultHeader()->GetInheritFrom(), third->GetDefaultHeader());
    EXPECT_FALSE(second->GetDefaultFooter());
}

TEST(DOCXToModelSections, HeaderHyperlinkUsesTheHeadersRelationships) {
    // Written out in full because DOCXPartXML binds only the main namespace, and the hyperlink
    // needs the r prefix.
    const std::string header =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        paragraphXML("", "<w:hyperlink r:id=\"rIdX\">" + runXML("site") + "</w:hyperlink>") + "</w:hdr>";
    ModelPackage source;
    source.body =
        paragraphXML("", runXML("x")) + "<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rIdH\"/></w:sectPr>";
    source.part("rIdH", "header", "header2.xml", header);
    // A part's relationships are kept in an entry named after that part. It goes straight into the
    // list of parts, since the main document has no relationship to it.
    source.parts.push_back(
        {"word/_rels/header2.xml.rels", DOCXRelationshipsXML({{"rIdX", "hyperlink", "https://header.example/"}})});
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    // The reference is of type "first", so the header is found as the section's first-page header
    // and not as its default one.
    HeaderFooter1* first = sectionAt(model.get(), 0)->GetFirstHeader();
    ASSERT_TRUE(first);
    auto* link = cast<Tsr_Field>(objectAt(paragraphAt(first, 0), 0));
    ASSERT_TRUE(link && link->GetHyperlinkURL());
    // The id rIdX is only in the header's own relationships. Looking it up among the main
    // document's would find no address.
    EXPECT_EQ(link->GetHyperlinkURL()->toUTF8(), "https://header.example/");
}

TEST(DOCXToModelLists, LevelsOfEachInstance) {
    // Levels 9 and -1 lie outside the usable range of 0 to 8 and must do no harm to the levels
    // beside them. Two instances share one definition, so both must come out with the same levels.
    const std::string numbering = DOCXPartXML(
        "numbering",
        "<w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"4\"/><w:numFmt "
        "w:val=\"lowerRoman\"/><w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"right\"/><w:pPr><w:ind w:left=\"720\" "
        "w:hanging=\"360\"/></w:pPr><w:isLgl w:val=\"0\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt "
        "w:val=\"LowerRoman\"/></w:lvl><w:lvl w:ilvl=\"9\"><w:numFmt w:val=\"bullet\"/></w:lvl>"
        "<w:lvl w:ilvl=\"-1\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"3\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"3\"/></w:num>");
    ModelPackage source;
    // The only paragraph uses instance 2. Instance 1 is not used at all but still becomes a list
    // of the document.
    source.body = paragraphXML("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr>", runXML("item"));
    source.part("rIdN", "numbering", "numbering.xml", numbering);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    MutableArray* lists = model->GetDocumentContent()->m_pLists.get();
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        auto* grouping = cast<ListGrouping>(lists->objectAtIndex(i));
        ListStyle* top = grouping->GetStyleAtLevel(0);
        ASSERT_TRUE(top);
        // The code 47 is lowerRoman. Level 1 spells the same name as "LowerRoman", does not match,
        // and gets 14, the code that decimal has.
        EXPECT_EQ(top->GetStyle(), 47);
        EXPECT_EQ(top->GetStartAt(), 4u);
        EXPECT_EQ(top->GetFormat()->toUTF8(), "%1.");
        EXPECT_EQ(top->GetNumberAlignment(), 1);
        // The 720 twips of the left indent give 0.5 and the 360 of the hanging one give 0.25.
        EXPECT_DOUBLE_EQ(top->GetAlignedAt(), 0.5);
        EXPECT_DOUBLE_EQ(top->GetIndentAt(), 0.25);
        // The element counts by being there: its value of "0" still reads as true.
        EXPECT_TRUE(top->GetIsLegal());
        ASSERT_TRUE(grouping->GetStyleAtLevel(1));
        EXPECT_EQ(grouping->GetStyleAtLevel(1)->GetStyle(), 14) << "format names are matched with their case";
        // The grouping keeps a link to the package's list it was made from.
        EXPECT_TRUE(grouping->GetLowLevelDocumentList());
    }
    ParagraphStyle1* style = paragraphAt(sectionAt(model.get(), 0), 0)->GetParagraphStyle();
    bool inList = false, numbered = false;
    // Both answers are needed: the getter's result says that the style has a value, and the flag
    // says what it is.
    EXPECT_TRUE(style->GetList(&inList) && inList);
    EXPECT_TRUE(style->GetNumbered(&numbered) && numbered);
}

// A bulleted paragraph keeps its level's text and the font the level's run properties name; a
// picture bullet gives it none, a numbered level no text but its number's font. Items met again take the same as the first
// item of their list and level, and another list's item at the same level takes its own list's.
TEST(DOCXToModelLists, BulletedParagraphsKeepTheirLevelsTextAndFont) {
    // Each level is one case. Level 1 names its font for hAnsi only, level 2 names none, and level
    // 3 has a picture beside a text and a font, so that the picture has to win. Level 4 is a
    // number, whose font is kept but whose pattern is not a bullet's text.
    const std::string numbering =
        DOCXPartXML("numbering",
                    "<w:abstractNum w:abstractNumId=\"1\">"
                    "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/>"
                    "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\" w:hint=\"default\"/></w:rPr></w:lvl>"
                    "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/>"
                    "<w:rPr><w:rFonts w:hAnsi=\"Courier New\"/></w:rPr></w:lvl>"
                    "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xE2\x80\x93\"/></w:lvl>"
                    "<w:lvl w:ilvl=\"3\"><w:numFmt w:val=\"bullet\"/><w:lvlPicBulletId w:val=\"0\"/>"
                    "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr></w:lvl>"
                    "<w:lvl w:ilvl=\"4\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%5.\"/>"
                    "<w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr></w:lvl>"
                    "</w:abstractNum>"
                    "<w:abstractNum w:abstractNumId=\"2\">"
                    "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/></w:lvl>"
                    "</w:abstractNum>"
                    "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"1\"/></w:num>"
                    "<w:num w:numId=\"8\"><w:abstractNumId w:val=\"2\"/></w:num>");
    // A null text or font means the paragraph's list info must answer that it has none. The
    // repeated entries come after items of other levels and of another list, so values remembered
    // for a list and level are checked under both parts of that key.
    struct Case {
        const char* name;
        int list, level;
        const char16_t* text;  // none: no bullet text
        const char16_t* font;
    } cases[] = {
        {"a symbol font's code", 7, 0, u"\uF0B7", u"Symbol"},
        {"the font of the other alphabet's slot", 7, 1, u"o", u"Courier New"},
        {"no run properties", 7, 2, u"\u2013", nullptr},
        {"a picture bullet", 7, 3, nullptr, nullptr},
        {"a numbered level", 7, 4, nullptr, u"Arial"},
        {"the first level met again", 7, 0, u"\uF0B7", u"Symbol"},
        {"another list's first level", 8, 0, u"-", nullptr},
        {"the first list's second level met again", 7, 1, u"o", u"Courier New"},
        {"a picture bullet met again", 7, 3, nullptr, nullptr},
    };
    ModelPackage source;
    // One paragraph for each case, in the same order, so paragraph i belongs to case i in the loop
    // below.
    for (const Case& item : cases)
        source.body += paragraphXML("<w:numPr><w:ilvl w:val=\"" + std::to_string(item.level) + "\"/><w:numId w:val=\"" +
                                        std::to_string(item.list) + "\"/></w:numPr>",
                                    runXML("item"));
    source.part("rIdN", "numbering", "numbering.xml", numbering);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ParagraphStyle1* style = paragraphAt(sectionAt(model.get(), 0), i)->GetParagraphStyle();
        ASSERT_TRUE(style);
        // Fresh for every paragraph, so a getter that writes nothing cannot pass with the value of
        // the paragraph before.
        Ref<String> text, font;
        // The getter's answer alone is compared here. The text itself is looked at below only
        // where one is expected.
        EXPECT_EQ(style->GetListInfo()->GetBulletText(&text), cases[i].text != nullptr);
        EXPECT_EQ(style->GetListInfo()->GetBulletFontName(&font), cases[i].font != nullptr);
        if (cases[i].text) EXPECT_TRUE(text && text->view() == cases[i].text);
        if (cases[i].font) EXPECT_TRUE(font && font->view() == cases[i].font);
    }
}

TEST(DOCXToModelLists, NumberFormatsAndAlignments) {
    // The code 14 is both that of "decimal" and the fallback. "Decimal" with a capital would give
    // 14 either way, so this table does not show that case matters; the level named "LowerRoman"
    // in the test before does.
    const std::vector<std::pair<const char16_t*, int32_t>> formats = {{u"none", 0},
                                                                      {u"bullet", 1},
                                                                      {u"aiueo", 2},
                                                                      {u"decimal", 14},
                                                                      {u"lowerLetter", 46},
                                                                      {u"upperRoman", 60},
                                                                      {u"vietnameseCounting", 61},
                                                                      {u"Decimal", 14},
                                                                      {u"unknown", 14}};
    for (const auto& [name, code] : formats)
        EXPECT_EQ(DOCXReaderWriter::NumFmtToListStyle(String::literal(name).get()), code)
            << String::literal(name)->toUTF8();
    // A level without a format has no name to pass, and null gives the fallback too.
    EXPECT_EQ(DOCXReaderWriter::NumFmtToListStyle(nullptr), 14);
    EXPECT_EQ(DOCXReaderWriter::JcToNumberAlignment(String::literal(u"right").get()), 1);
    EXPECT_EQ(DOCXReaderWriter::JcToNumberAlignment(String::literal(u"thaiDistribute").get()), 11);
    // Alignment names are matched with their case, and one that does not match gives 0.
    EXPECT_EQ(DOCXReaderWriter::JcToNumberAlignment(String::literal(u"Right").get()), 0);
}

TEST(DOCXToModelTables, GridSpansWidthsHeightsAndNesting) {
    const std::string cell = "<w:tc>" + paragraphXML("", runXML("c")) + "</w:tc>";
    ModelPackage source;
    // The first table mixes a percentage width, spans of 0 and 99999 and a nested table, each in a
    // cell of its own. The second has a grid of three columns and one cell that spans four.
    source.body =
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"2880\"/></w:tblGrid>"
        "<w:tr><w:trPr><w:trHeight w:val=\"720\" w:hRule=\"exact\"/></w:trPr>"
        "<w:tc><w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/><w:shd w:val=\"clear\" w:fill=\"0000FF\"/></w:tcPr>" +
        paragraphXML("", runXML("a")) + "</w:tc>" + cell +
        "</w:tr><w:tr><w:trPr><w:trHeight w:val=\"720\"/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val=\"0\"/><w:tcW "
        "w:w=\"1440\" w:type=\"dxa\"/></w:tcPr><w:tbl><w:tr>" +
        cell + "</w:tr></w:tbl>" + paragraphXML("", "") +
        "</w:tc><w:tc><w:tcPr><w:gridSpan w:val=\"99999\"/></w:tcPr>" + paragraphXML("", runXML("wide")) +
        "</w:tc></w:tr></w:tbl>" +
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol w:w=\"100\"/><w:gridCol "
        "w:w=\"100\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"4\"/><w:tcW w:w=\"100\" w:type=\"dxa\"/>"
        "</w:tcPr>" +
        paragraphXML("", runXML("four")) + "</w:tc></w:tr></w:tbl>" + paragraphXML("", "");
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Section1* section = sectionAt(model.get(), 0);
    auto* table = cast<Table1>(objectAt(section, 0));
    ASSERT_TRUE(table);
    // The model's table points at the package's object at the same place, which later code can use
    // to reach the markup.
    EXPECT_EQ(table->GetDOCXDocumentObject(), source.package->m_pDOCXMainDocument->GetDocumentObject(0));
    auto* firstRow = cast<TableRow1>(objectAt(table, 0));
    EXPECT_TRUE(firstRow->GetHeightSpecified());
    EXPECT_TRUE(firstRow->GetHeightExact());
    // 720 twips are 0.5 inch.
    EXPECT_DOUBLE_EQ(firstRow->GetHeight(), 0.5);
    auto* shaded = cast<TableCell1>(objectAt(firstRow, 0));
    EXPECT_EQ(shaded->GetBackgroundColor_(), 0x0000FFFFu);
    EXPECT_TRUE(shaded->GetWidthSpecified() && shaded->GetWidthIsPercentage());
    // A width of type pct counts in fiftieths of a percent, so 2500 is 50 percent, held as the
    // fraction 0.5.
    EXPECT_DOUBLE_EQ(shaded->GetWidthPercentage(), 0.5);
    auto* secondRow = cast<TableRow1>(objectAt(table, 1));
    EXPECT_TRUE(secondRow->GetHeightSpecified());
    // A height without a rule is a least height: it is specified but not exact.
    EXPECT_FALSE(secondRow->GetHeightExact());
    auto* nestedHolder = cast<TableCell1>(objectAt(secondRow, 0));
    // A span of 0 is raised to 1, and the span of 99999 in the next cell is brought down to 63, so
    // every cell read here covers from 1 to 63 columns.
    EXPECT_EQ(nestedHolder->GetColSpan(), 1u);
    EXPECT_EQ(nestedHolder->GetWidthTWIPS(), 1440);
    // The nested table and the empty paragraph after it are both children of the cell, in the
    // order they are written.
    ASSERT_EQ(nestedHolder->BaseChildObject1::GetObjectCount(), 2u);
    EXPECT_TRUE(cast<Table1>(objectAt(nestedHolder, 0)));
    EXPECT_EQ(cast<TableCell1>(objectAt(secondRow, 1))->GetColSpan(), 63u);
    // The second table's grid has three columns for a row of four: it goes, in the file too.
    auto* misfit = cast<Table1>(objectAt(section, 1));
    ASSERT_TRUE(misfit);
    EXPECT_EQ(misfit->GetMaxColumnCount(), 4u);
    auto* docxMisfit = cast<DOCXTable>(misfit->GetDOCXDocumentObject());
    ASSERT_TRUE(docxMisfit && docxMisfit->m_pTableGrid);
    // The grid element itself stays in the package's table, but its columns are gone. Saving would
    // therefore write no widths that disagree with the row.
    EXPECT_EQ(docxMisfit->m_pTableGrid->m_pXMLTableGridTag->GetSubTagCount(), 0u);
}

// A cell's margins come from its own "w:tcMar", each side it lacks from its table's
// "w:tblCellMar", into the model cell; the document's default paragraph style keeps its own.
TEST(DOCXToModelTables, CellMarginsFromTheCellElseItsTable) {
    // Builds one margin element. The type is dxa, which is twips, unless a case asks for another.
    auto side = [](const char* name, const char* width, const char* type = "dxa") {
        return std::string("<w:") + name + " w:w=\"" + width + "\" w:type=\"" + type + "\"/>";
    };
    // Top and bottom differ from each other and from the sides, so a value put on the wrong side
    // would show, apart from left and right, which are the same.
    const std::string tableMargins = "<w:tblCellMar>" + side("top", "20") + side("left", "108") + side("bottom", "40") +
                                     side("right", "108") + "</w:tblCellMar>";
    // The last four numbers are what the model cell must have, in twips. They are not looked at
    // when the cell is to have no margins at all.
    struct Case {
        const char* name;
        std::string tableProperties, cellMargins;
        bool any;
        double top, left, bottom, right;  // twips
    };
    // A side of type nil is still a side the cell gives: it reads as 0 and keeps out the table's
    // 108. A pct side is no length and reads as 0. Sides named "start" and "end" are taken as left
    // and right.
    const Case cases[] = {
        {"the cell's four sides, left and right by the reading direction's names", "",
         side("top", "144") + side("start", "288") + side("bottom", "72") + side("end", "1440"), true, 144, 288, 72,
         1440},
        {"no margins of its own: the table's", tableMargins, "", true, 20, 108, 40, 108},
        {"a side of its own, the others the table's", tableMargins, side("left", "0", "nil"), true, 20, 0, 40, 108},
        {"a fraction is no length", "", side("top", "50", "pct") + side("right", "360"), true, 0, 0, 0, 360},
        {"neither gives any", "", "", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        // With no margins of its own the cell gets no w:tcPr either, so the table's margins must
        // also reach a cell that has no properties.
        const std::string cellProperties =
            c.cellMargins.empty() ? "" : "<w:tcPr><w:tcMar>" + c.cellMargins + "</w:tcMar></w:tcPr>";
        source.body = "<w:tbl><w:tblPr>" + c.tableProperties + "</w:tblPr><w:tr><w:tc>" + cellProperties +
                      paragraphXML("", runXML("a")) + "</w:tc></w:tr></w:tbl>" + paragraphXML("", "");
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        auto* table = cast<Table1>(objectAt(sectionAt(model.get(), 0), 0));
        ASSERT_TRUE(table);
        auto* cell = cast<TableCell1>(objectAt(objectAt(table, 0), 0));
        ASSERT_TRUE(cell);
        const MarginInfo* margins = cell->GetMarginInfo();
        // Null is a real answer here: it says that neither the cell nor the table gave a margin,
        // which is not the same as four margins of 0.
        ASSERT_EQ(margins != nullptr, c.any);
        if (margins) {
            EXPECT_DOUBLE_EQ(margins->GetTopMargin(), c.top / 1440);
            EXPECT_DOUBLE_EQ(margins->GetLeftMargin(), c.left / 1440);
            EXPECT_DOUBLE_EQ(margins->GetBottomMargin(), c.bottom / 1440);
            EXPECT_DOUBLE_EQ(margins->GetRightMargin(), c.right / 1440);
        }
        // The document's default paragraph style is no place for one cell's margins.
        const MarginInfo* own = model->GetDocumentContent()->GetParagraphStyle()->GetMarginInfo_();
        // A left margin of 0 is left out of this check, since the default style may well have 0
        // itself and the comparison would say nothing.
        if (own && c.left > 0) EXPECT_NE(own->GetLeftMargin_(), c.left / 1440);
    }
}

// The border lines a row makes room for: above each row its top line (the table's "top" for the
// first row, "insideH" for the others, a cell's own "top" before either), below only the last
// row's "bottom"; from the cell, else the table, else the table's style and the styles it is based
// on. Widths in eighths of a point; "none" and "nil" are no line. The lines drawn on a cell's
// sides come the same way: the table's "left" and "right" for a row's outer cells, "insideV"
// between cells, a cell's own "left" or "start" and "right" or "end" before them.
TEST(DOCXToModelTables, BorderWidthsFromTheCellTheTableOrItsStyle) {
    // Builds one border element. The size is in eighths of a point, so "4" is 0.5.
    auto border = [](const char* side, const char* kind, const char* size) {
        return std::string("<w:") + side + " w:val=\"" + kind + "\" w:sz=\"" + size + "\"/>";
    };
    // Each line has a width of its own: top 0.5, left 2, insideH 1, insideV 2.5, right 3.5 and
    // bottom 1.5 points. A width found on a cell therefore tells which of the six lines it came
    // from.
    const std::string grid = "<w:tblBorders>" + border("top", "single", "4") + border("left", "single", "16") +
                             border("insideH", "single", "8") + border("insideV", "single", "20") +
                             border("right", "single", "28") + border("bottom", "double", "12") + "</w:tblBorders>";
    // Child has no borders and only names Grid, so a table in Child shows whether the chain of
    // styles is followed.
    const std::string styles =
        DOCXPartXML("styles", "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:tblPr>" + grid +
                                  "</w:tblPr></w:style><w:style w:type=\"table\" w:styleId=\"Child\"><w:basedOn "
                                  "w:val=\"Grid\"/></w:style>");
    // Top and bottom are given by row, for the first cell of each. Left and right are given by
    // cell and hold for all three rows.
    struct Case {
        const char* name;
        std::string tableProperties, firstCellBorders;
        float top[3], bottom[3];  // first cell of each of the three rows, points
        float left[2], right[2];  // each cell of a row, points
    };
    // In the table's own case the top is 0.5 for the first row and insideH's 1 for the others, and
    // only the last row has a bottom. The inner line of 2.5 counts as the first cell's right and
    // the second cell's left. In the fourth case the lines turned off are 0, while left, right and
    // bottom still come from the style, so borders are merged side by side and not as a block.
    const Case cases[] = {
        {"no borders anywhere", "", "", {0, 0, 0}, {0, 0, 0}, {0, 0}, {0, 0}},
        {"the table's", grid, "", {0.5f, 1, 1}, {0, 0, 1.5f}, {2, 2.5f}, {2.5f, 3.5f}},
        {"the style's, through the style it is based on",
         "<w:tblStyle w:val=\"Child\"/>",
         "",
         {0.5f, 1, 1},
         {0, 0, 1.5f},
         {2, 2.5f},
         {2.5f, 3.5f}},
        {"the table's none over its style's",
         "<w:tblStyle w:val=\"Grid\"/><w:tblBorders>" + border("top", "none", "4") + border("insideH", "nil", "8") +
             border("insideV", "none", "8") + "</w:tblBorders>",
         "",
         {0, 0, 0},
         {0, 0, 1.5f},
         {2, 0},
         {0, 3.5f}},
        {"the cell's own top over the table's",
         grid,
         border("top", "single", "24"),
         {3, 3, 3},
         {0, 0, 1.5f},
         {2, 2.5f},
         {2.5f, 3.5f}},
        {"the cell's own start and end",
         grid,
         border("start", "single", "40") + border("end", "nil", "4"),
         {0.5f, 1, 1},
         {0, 0, 1.5f},
         {5, 2.5f},
         {0, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelPackage source;
        // Only the first cell of each row gets these borders. In the last case its "nil" end makes
        // its right side 0, while the second cell's left side is still 2.5: each cell works out
        // its own sides.
        const std::string own =
            c.firstCellBorders.empty() ? "" : "<w:tcPr><w:tcBorders>" + c.firstCellBorders + "</w:tcBorders></w:tcPr>";
        std::string rows;
        // Three rows are the fewest that show a first, a middle and a last one, each with its own
        // rule for top and bottom.
        for (int r = 0; r < 3; ++r)
            rows += "<w:tr><w:tc>" + own + paragraphXML("", runXML("a")) + "</w:tc><w:tc>" +
                    paragraphXML("", runXML("b")) + "</w:tc></w:tr>";
        source.body = "<w:tbl><w:tblPr>" + c.tableProperties + "</w:tblPr>" + rows + "</w:tbl>" + paragraphXML("", "");
        source.part("rIdS", "styles", "styles.xml", styles);
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        auto* table = cast<Table1>(objectAt(sectionAt(model.get(), 0), 0));
        ASSERT_TRUE(table);
        for (uint32_t r = 0; r < 3; ++r) {
            auto* cell = cast<TableCell1>(objectAt(objectAt(table, r), 0));
            ASSERT_TRUE(cell);
            EXPECT_FLOAT_EQ(cell->GetTopBorderWidth(), c.top[r]) << "row " << r;
            EXPECT_FLOAT_EQ(cell->GetBottomBorderWidth(), c.bottom[r]) << "row " << r;
            for (uint32_t k = 0; k < 2; ++k) {
                auto* each = cast<TableCell1>(objectAt(objectAt(table, r), k));
                ASSERT_TRUE(each);
                EXPECT_FLOAT_EQ(each->GetLeftBorderWidth(), c.left[k]) << "row " << r << " cell " << k;
                EXPECT_FLOAT_EQ(each->GetRightBorderWidth(), c.right[k]) << "row " << r << " cell " << k;
            }
        }
    }
}

// Packages other writers made (tests/fixtures/docx/NOTE): each reads into a model whose
// paragraphs and objects agree with the package's, and one protected package reads as its plain
// original does.
TEST(DOCXToModelEntryPoints, IndependentPackagesReadWithSoundLinks) {
    // The fixtures come from several writers, so the link check runs over markup that the tests
    // above did not shape themselves.
    for (const char* fixture : {"ooxml/lo.docx", "ooxml/python-docx.docx", "doc/pd_main_text.docx",
                                "docx/pd_package.docx", "docx/lo_package.docx", "docx/pd_lists.docx",
                                "docx/lo_lists.docx", "docx/pd_story.docx", "docx/pd_main_xml.docx"}) {
        SCOPED_TRACE(fixture);
        Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXFile(
            String::fromUTF8(testing::FixturePath(fixture)).get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        // The problems are added as failures one after another, so one bad package does not hide
        // what the others would show.
        for (const std::string& problem : checkDOCXParagraphLinks(model.get())) ADD_FAILURE() << problem;
    }
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    // The password travels in the UI info passed to the reader. It has a letter outside ASCII, so
    // its encoding takes part in opening the package.
    info->m_psPassword = String::literal(u"p\u00e4ss-W0rd");
    Ref<Document1> sealed = DOCXReaderWriter::DocumentFromDOCXFile(
        String::fromUTF8(testing::FixturePath("docx/lo-agile-sha512-aes256.docx")).get(), nullptr, info.get());
    Ref<Document1> plain = DOCXReaderWriter::DocumentFromDOCXFile(
        String::fromUTF8(testing::FixturePath("docx/lo_package.docx")).get(), nullptr, nullptr);
    ASSERT_TRUE(sealed && plain);
    // The trees are compared as text, which covers structure and content at once and prints the
    // difference when they do not agree.
    EXPECT_EQ(testing::richtext::dumpTree(sealed->GetDocumentContent()),
              testing::richtext::dumpTree(plain->GetDocumentContent()));
}

// What a package's source view (<name>.source.txt: make_main_text.py for the main-text package,
// content_fixtures.py for the others) says it holds, split into what the model is compared with.
struct DOCXSourceView {
    // A paragraph's text and its list level (-1 outside a list), one entry per line it makes.
    std::vector<std::pair<std::string, int>> lines;
    // Seven numbers for each section, in this order: page width, page height, top, bottom, left
    // and right margin, and the count of columns. Lengths are in inches.
    std::vector<std::vector<double>> sections;
    // Each entry is one string with its fields joined by tabs, the form in which the model's side
    // is also built, so the lists can be compared directly.
    std::vector<std::string> notes, comments, revisions;
};

// An empty line gives one empty field and not none, so a caller can look at field 0 without
// checking the size.
std::vector<std::string> splitSourceFields(const std::string& line) {
    std::vector<std::string> fields;
    for (size_t start = 0, end;; start = end + 1) {
        end = line.find('\t', start);
        // After the last tab, find answers npos, and a length of npos takes the rest of the line.
        fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return fields;
    }
}

// Puts tabs back between the fields, so a text that itself holds tabs comes out as it stood in the
// line. A start past the last field gives an empty string.
std::string joinSourceFields(const std::vector<std::string>& fields, size_t from) {
    std::string text;
    for (size_t i = from; i < fields.size(); ++i) text += (i > from ? "\t" : "") + fields[i];
    return text;
}

// The view marks note references "[footnote]" and "[endnote]": a reader sees their numbers, the
// packages' defaults (footnotes 1, 2, ...; endnotes i, ii, ...) counted in reading order.
DOCXSourceView readSourceView(const std::string& path) {
    // Ten names, which bounds how many endnote marks one view may hold.
    static const char* const kRomans[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
    DOCXSourceView view;
    // Both counters stand outside the loop over the lines, because notes are numbered through the
    // whole document and not anew in each paragraph. Footnotes and endnotes are counted apart.
    size_t footnotes = 0, endnotes = 0;
    std::istringstream in(testing::ReadFileText(path));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = splitSourceFields(line);
        // A paragraph line has its level in field 2 and its text from field 3 on. Lines of another
        // kind, or with too few fields, add nothing.
        if (fields[0] == "paragraph" && fields.size() >= 4) {
            std::string text = joinSourceFields(fields, 3);
            // Each pass replaces the first mark left, so numbers are given from left to right. A
            // number never contains a mark, so the loop ends. The lengths 10 and 9 are those of
            // "[footnote]" and "[endnote]".
            for (size_t at; (at = text.find("[footnote]")) != std::string::npos;)
                text.replace(at, 10, std::to_string(++footnotes));
            for (size_t at; (at = text.find("[endnote]")) != std::string::npos;)
                text.replace(at, 9, kRomans[endnotes++]);
            // A dash stands for a paragraph outside any list, which is kept as -1 so that level 0
            // can mean the first level.
            const int level = fields[2] == "-" ? -1 : std::stoi(fields[2]);
            // A line break ("\n" written out) ends a line of text inside the paragraph.
            for (size_t start = 0, end;; start = end + 2) {
                // The view writes a break as two characters, a backslash and an n, so the search
                // is for that pair and the next piece starts 2 further on. Only the first piece
                // keeps the list level, because only the first line of an item has a label.
                end = text.find("\\n", start);
                view.lines.emplace_back(text.substr(start, end == std::string::npos ? end : end - start),
                                        start == 0 ? level : -1);
                if (end == std::string::npos) break;
            }
        } else if (fields[0] == "section" && fields.size() == 8) {
            // Field 0 is the word "section", so eight fields leave the seven numbers.
            std::vector<double> values;
            for (size_t i = 1; i < fields.size(); ++i) values.push_back(std::stod(fields[i]));
            view.sections.push_back(values);
        } else if (fields[0] == "note" || fields[0] == "comment") {
            (fields[0] == "note" ? view.notes : view.comments).push_back(joinSourceFields(fields, 1));
        } else if (fields[0] == "revision") {
            view.revisions.push_back(joinSourceFields(fields, 1));
        }
    }
    // A line whose kind is none of those above is passed over without notice.
    return view;
}

// Every paragraph of the node in reading order, cells' and fields' results included.
void forEachModelParagraph(BaseChildObject1* node, const std::function<void(Paragraph1*)>& visit) {
    // Sections, tables, rows and cells are not paragraphs, so the walk goes down into them. A
    // paragraph is visited first and then the paragraphs of its fields' results, which keeps them
    // close to where they are read.
    for (uint32_t i = 0; i < node->BaseChildObject1::GetObjectCount(); ++i) {
        BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        if (auto* paragraph = cast<Paragraph1>(child)) {
            visit(paragraph);
            // A field's result has paragraphs of its own that are not children of the paragraph
            // around it. Each gets a visit, so a visitor that looks at a paragraph's direct
            // objects misses nothing inside a field and counts nothing twice.
            for (uint32_t j = 0; j < paragraph->BaseChildObject1::GetObjectCount(); ++j)
                if (auto* field = cast<Tsr_Field>(paragraph->BaseChildObject1::GetObject(j));
                    field && field->GetFieldContent())
                    forEachModelParagraph(field->GetFieldContent(), visit);
        } else if (child) {
            forEachModelParagraph(child, visit);
        }
    }
}

// The model's notes ("KIND\tTEXT" in reading order), comments ("AUTHOR\tTEXT") and revisions
// ("KIND\tAUTHOR\tTEXT", each author's inserted or deleted text joined), as the view lists them.
DOCXSourceView modelReviewView(Document1* model) {
    DOCXSourceView view;
    // Keyed by kind and author, so the pieces of one author's insertions are joined across the
    // whole document. The map also fixes the order: deletions before insertions, and authors by
    // name within each. The view must list them in that order to compare equal.
    std::map<std::pair<std::string, std::string>, std::string> revisions;
    forEachModelParagraph(model->GetDocumentContent(), [&](Paragraph1* paragraph) {
        for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            BaseChildObject1* object = paragraph->BaseChildObject1::GetObject(i);
            if (auto* note = cast<FootEndNote>(object)) {
                Ref<String> text = note->GetShownNoteText();
                view.notes.push_back(std::string(note->m_bEndnote ? "endnote" : "footnote") + "\t" +
                                     (text ? text->toUTF8() : ""));
            }
            // Tables or other nodes do not come up here, but an object that is not a paragraph
            // object has no change stamps to read and is skipped.
            auto* run = cast<ParagraphObject>(object);
            if (!run) continue;
            // Deletion is tested first. Text that was inserted and then deleted carries both
            // stamps and is counted once, as a deletion.
            if (auto* deleted = cast<HiddenTextRun>(object); deleted && run->m_pTrackDeleteInfo_)
                revisions[{"delete", model->GetAuthor(run->m_pTrackDeleteInfo_->m_uiAuthorIndex)->toUTF8()}] +=
                    textOf(deleted);
            else if (auto* inserted = cast<TextRun>(object); inserted && run->m_pTrackInsertInfo)
                revisions[{"insert", model->GetAuthor(run->m_pTrackInsertInfo->m_uiAuthorIndex)->toUTF8()}] +=
                    textOf(inserted);
        }
    });
    for (const auto& [key, text] : revisions) view.revisions.push_back(key.first + "\t" + key.second + "\t" + text);
    if (model->m_pReviewObjects) {
        for (const Ref<Object>& object : model->m_pReviewObjects->objects()) {
            auto* comment = cast<CommentX>(object.get());
            if (!comment) continue;
            std::string text = comment->GetText() ? textOf(comment->GetText()) : "";
            // Only the comment's first paragraph is kept, without its mark. A comment without text
            // still gives a line with its author.
            if (const size_t end = text.find('\n'); end != std::string::npos) text.erase(end);
            view.comments.push_back(model->GetAuthor(comment->m_uiAuthorIndex)->toUTF8() + "\t" + text);
        }
    }
    return view;
}

// The printed text (the command line's cat) and the text file show a list paragraph's label as a
// reader sees it: LibreOffice's own text export of the package (lo_lists.lo.txt, its NOTE).
TEST(DOCXToModelEntryPoints, PrintedAndWrittenTextShowListLabels) {
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXFile(
        String::fromUTF8(testing::FixturePath("docx/lo_lists.docx")).get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    // The expected text was exported by another program, so it does not depend on how this reader
    // works out its labels.
    const std::string exported = testing::ReadFileText(testing::FixturePath("docx/lo_lists.lo.txt"));
    for (const auto purpose : {DOCXPlainText::BodyTextPurpose::Reading, DOCXPlainText::BodyTextPurpose::Printing}) {
        SCOPED_TRACE(int(purpose));
        // Compared byte for byte and for both purposes, so in this document, which has no table to
        // tell them apart, reading and printing must agree.
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(model.get(), purpose), exported);
    }
}

// Packages other writers made, read against what their source view says they hold: every
// paragraph's text in reading order (cells', content controls' and a field's result paragraphs
// included; a list item after its label, indented by its level), each section's page size,
// margins and columns, the notes' texts, the comments' authors and texts, and each author's
// inserted and deleted text.
TEST(DOCXToModelEntryPoints, PackagesHoldWhatTheirSourcesWrote) {
    for (const char* name : {"doc/pd_main_text", "docx/pd_content", "docx/lo_content", "docx/lx_control",
                             "docx/lx_open_field", "docx/lo_package"}) {
        SCOPED_TRACE(name);
        Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXFile(
            String::fromUTF8(testing::FixturePath(std::string(name) + ".docx")).get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        const DOCXSourceView source = readSourceView(testing::FixturePath(std::string(name) + ".source.txt"));
        // The body's text in its reading form holds labels and indents that the source view does
        // not. The loop below removes them before comparing.
        const std::string text = DOCXPlainText::BodyTextUTF8(model.get(), DOCXPlainText::BodyTextPurpose::Reading);
        std::vector<std::string> lines;
        std::istringstream read(text);
        for (std::string line; std::getline(read, line);) lines.push_back(line);
        // The number of lines is asserted first, because after a missing or extra line every later
        // index would compare the wrong pair. The whole text is printed to show where it went
        // wrong.
        ASSERT_EQ(lines.size(), source.lines.size()) << text;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& [expected, level] = source.lines[i];
            std::string line = lines[i];
            // A list item's line may begin with its label: four spaces a level, the label, a space.
            const std::string indent(level >= 0 ? 4 * size_t(level + 1) : 0, ' ');
            // For a line such as "    1. Item" at level 0, the four spaces match and the next
            // character is not a space, so everything through the space after "1." goes and "Item"
            // is left. An item that shows no such indent is compared as it stands.
            if (level >= 0 && line.rfind(indent, 0) == 0 && line.size() > indent.size() && line[indent.size()] != ' ') {
                const size_t space = line.find(' ', indent.size());
                ASSERT_NE(space, std::string::npos) << line;
                line.erase(0, space + 1);
            }
            EXPECT_EQ(line, expected) << "line " << i;
        }
        DocumentContent* content = model->GetDocumentContent();
        ASSERT_EQ(content->BaseChildObject1::GetObjectCount(), source.sections.size());
        for (uint32_t i = 0; i < source.sections.size(); ++i) {
            SCOPED_TRACE(i);
            Section1* section = sectionAt(model.get(), i);
            // The numbers come in the order the view gives them: width, height, top, bottom, left,
            // right, columns.
            const std::vector<double>& want = source.sections[i];
            ASSERT_TRUE(section->GetPaperInfo() && section->GetMarginInfo());
            // The view's numbers are written in decimal and the model's come from whole twips, so
            // a thousandth of an inch is allowed between them.
            EXPECT_NEAR(section->GetPaperInfo()->GetWidth(), want[0], 1e-3);
            EXPECT_NEAR(section->GetPaperInfo()->GetHeight(), want[1], 1e-3);
            EXPECT_NEAR(section->GetMarginInfo()->GetTopMargin_(), want[2], 1e-3);
            EXPECT_NEAR(section->GetMarginInfo()->GetBottomMargin_(), want[3], 1e-3);
            EXPECT_NEAR(section->GetMarginInfo()->GetLeftMargin_(), want[4], 1e-3);
            EXPECT_NEAR(section->GetMarginInfo()->GetRightMargin_(), want[5], 1e-3);
            EXPECT_EQ(section->GetColumnCount(), uint32_t(want[6]));
        }
        const DOCXSourceView review = modelReviewView(model.get());
        // Whole lists are compared, so the order and the number of entries must agree as well as
        // the texts.
        EXPECT_EQ(review.notes, source.notes);
        EXPECT_EQ(review.comments, source.comments);
        EXPECT_EQ(review.revisions, source.revisions);
        for (const std::string& problem : checkDOCXParagraphLinks(model.get())) ADD_FAILURE() << problem;
    }
}

// A body far longer than the pieces its UTF-8 text is made in: a character outside the basic
// plane in every paragraph (so that pieces end next to surrogate pairs), a list whose labels look
// back at the line's start, and tables whose rows the printed text joins with tabs. Whichever
// way the text is asked for, it is the same bytes, and the writer gets it in several pieces.
TEST(DOCXToModelEntryPoints, BodyTextIsTheSameWhetherWholeOrInPieces) {
    // One decimal list with a single level is enough: what matters is that its labels depend on
    // the items before them, which may have been written out in an earlier piece.
    const std::string numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    ModelPackage package;
    // The run of x is from 0 to 36 long, so paragraphs differ in length and the ends of the pieces
    // fall at changing places within them. Every seventh paragraph is a list item, and a table of
    // two cells follows every 250th, 16 in all.
    for (int i = 0; i < 4000; ++i) {
        const std::string text =
            "paragraph " + std::to_string(i) + std::string(size_t(i % 37), 'x') + " \xF0\x9F\x98\x80";
        const std::string properties =
            i % 7 == 0 ? "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" : "";
        package.body += paragraphXML(properties, runXML(text));
        if (i % 250 == 0)
            package.body += "<w:tbl><w:tr><w:tc>" + paragraphXML("", runXML("a\xF0\x9F\x98\x80")) + "</w:tc><w:tc>" +
                            paragraphXML("", runXML("b")) + "</w:tc></w:tr></w:tbl>";
    }
    package.part("rIdN", "numbering", "numbering.xml", DOCXPartXML("numbering", numbering));
    Ref<Document1> model = package.read();
    ASSERT_TRUE(model);
    for (const auto purpose : {DOCXPlainText::BodyTextPurpose::Reading, DOCXPlainText::BodyTextPurpose::Printing,
                               DOCXPlainText::BodyTextPurpose::Counting}) {
        SCOPED_TRACE(int(purpose));
        // The reference is made in the plainest way: the whole text at once, then encoded in one
        // go. The other two ways are held against it.
        const std::string whole = utf::encodeUTF8(DOCXPlainText::GetBodyText(model.get(), purpose).text);
        // Makes sure the text is long enough for the test to mean something. A short one could fit
        // in one piece and pass without any boundary.
        ASSERT_GT(whole.size(), size_t(100000));
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(model.get(), purpose), whole);
        std::string written;
        size_t pieces = 0;
        // Returning true asks for more. The pieces are joined in the order they come, so a piece
        // lost, repeated or cut inside a character would change the result.
        EXPECT_TRUE(DOCXPlainText::WriteBodyTextUTF8(model.get(), purpose, [&](std::string_view bytes) {
            ++pieces;
            written += bytes;
            return true;
        }));
        EXPECT_GT(pieces, size_t(1));
        // Compared as a truth value, so a failure does not print two texts of more than 100000
        // bytes each.
        EXPECT_TRUE(written == whole);
        // A writer that fails is told no more, and the failure is the answer.
        size_t calls = 0;
        EXPECT_FALSE(DOCXPlainText::WriteBodyTextUTF8(model.get(), purpose, [&](std::string_view) {
            ++calls;
            return false;
        }));
        // One call in all: after the first refusal no further piece is offered.
        EXPECT_EQ(calls, size_t(1));
    }
}

TEST(DOCXToModelEntryPoints, ReadingDataGivesALinkedCleanDocument) {
    // The smallest package there is here: one paragraph and neither styles nor relationships for
    // the main document. Reading from memory must work with that alone.
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    Ref<MutableData> archive = testing::BuildPackageArchive(entries);
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXData(archive.get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    // Building the model changes it many times over, but a document just read has nothing to save
    // and must not say that it has.
    EXPECT_FALSE(model->IsDirty());
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    EXPECT_EQ(textOf(paragraph), "Body text\n");
    // The paragraph's link back to the package must be there although the package itself is not
    // held by the test.
    EXPECT_TRUE(paragraph->GetDOCXDocumentObject());
    EXPECT_TRUE(checkDOCXParagraphLinks(model.get()).empty());
}

// An inline plain-text content control (w:text) holds ordinary runs: each keeps its own formatting
// and its line breaks stand where they are written, as the format asks of such a control
// (existing soft breaks are kept). LibreOffice 7.4 sets such a control's text as one field in
// the paragraph's own formatting, its breaks moved before it; that is its reading, not followed.
TEST(DOCXToModelRuns, APlainTextControlsRunsKeepTheirFormattingAndBreaks) {
    // The grey stands only in the character style, so finding it on the run shows that the style
    // was followed.
    const std::string styles = DOCXPartXML(
        "styles", "<w:style w:type=\"character\" w:styleId=\"PlaceholderText\"><w:name w:val=\"Placeholder Text\"/>"
                  "<w:rPr><w:color w:val=\"808080\"/></w:rPr></w:style>");
    // The two runs differ in every way that is checked, and the third starts with a break before
    // its text. A single formatting for the whole control, or a break moved to its front, would
    // both be seen.
    const std::string control =
        "<w:sdt><w:sdtPr><w:id w:val=\"7\"/><w:showingPlcHdr/><w:text w:multiLine=\"1\"/></w:sdtPr><w:sdtContent>" +
        runXML("shown ", "<w:rStyle w:val=\"PlaceholderText\"/>") + runXML("new", "<w:sz w:val=\"40\"/><w:b/>") +
        "<w:r><w:br/><w:t>line</w:t></w:r></w:sdtContent></w:sdt>";
    ModelPackage source;
    source.body = paragraphXML("", runXML("Before ") + control + runXML(" after"));
    source.part("rIdS", "styles", "styles.xml", styles);
    Ref<Document1> model = source.read();
    ASSERT_TRUE(model);
    Paragraph1* paragraph = paragraphAt(sectionAt(model.get(), 0), 0);
    // The "\r" is the break, exactly between "new" and "line", where the markup has it.
    EXPECT_EQ(textOf(paragraph), "Before shown new\rline after\n");
    // Runs are found by their text, so the test does not depend on how many objects the control
    // makes. That needs the texts looked up to be unique, as they are here.
    std::map<std::string, CharacterStyle*> styleOf;
    for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
        if (auto* run = cast<TextRun>(objectAt(paragraph, i))) styleOf[textOf(run)] = run->GetStyle();
    }
    // Checked before the lookups below, because operator[] on a missing key would add a null
    // style, which the next line would then use.
    ASSERT_TRUE(styleOf.count("shown ") && styleOf.count("new"));
    uint32_t color = 0;
    EXPECT_TRUE(styleOf["shown "]->GetTextColor(&color));
    EXPECT_EQ(color, 0x808080FFu) << "the placeholder's run keeps its character style's grey";
    double size = 0;
    bool bold = false;
    EXPECT_TRUE(styleOf["new"]->GetFontSize(&size));
    // 40 half-points are 20 points.
    EXPECT_DOUBLE_EQ(size, 20.0);
    EXPECT_TRUE(styleOf["new"]->GetBold(&bold) && bold);
}

// A section's line grid is read for a grid of lines alone (one of characters as well spaces the
// letters too, which the page does not follow), and only where the page holds a line of it;
// a paragraph leaves the grid by its own w:snapToGrid or its style's.
TEST(DOCXToModelSections, ALineGridIsReadForAGridOfLinesThatFitsThePage) {
    // An A4 page with 1440 twips above and below leaves 16838 - 2880 = 13958 twips of height for
    // text.
    const std::string page = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:bottom=\"1440\"/>";
    // A pitch of 13958 fits the page exactly once and is kept, while 13959 is one twip too much
    // and gives 0. A missing pitch, a missing type and the types with characters also give 0,
    // which stands for no grid.
    const struct {
        const char* grid;
        double pitch;  // twips
    } cases[] = {
        {"<w:docGrid w:type=\"lines\" w:linePitch=\"312\"/>", 312},
        {"<w:docGrid w:type=\"lines\" w:linePitch=\"13958\"/>", 13958},
        {"<w:docGrid w:type=\"lines\" w:linePitch=\"13959\"/>", 0},
        {"<w:docGrid w:type=\"lines\"/>", 0},
        {"<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"312\" w:charSpace=\"0\"/>", 0},
        {"<w:docGrid w:type=\"snapToChars\" w:linePitch=\"312\"/>", 0},
        {"<w:docGrid w:linePitch=\"312\"/>", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        ModelPackage source;
        // Four paragraphs: nothing said, off by its own element, off by its style, and off by its
        // style but on again by its own element without a value.
        source.body = paragraphXML("", runXML("on")) + paragraphXML("<w:snapToGrid w:val=\"0\"/>", runXML("off")) +
                      paragraphXML("<w:pStyle w:val=\"Loose\"/>", runXML("styled off")) +
                      paragraphXML("<w:pStyle w:val=\"Loose\"/><w:snapToGrid/>", runXML("styled on")) +
                      "<w:sectPr>" + page + c.grid + "</w:sectPr>";
        source.part("rIdS", "styles", "styles.xml",
                    DOCXPartXML("styles", "<w:style w:type=\"paragraph\" w:styleId=\"Loose\"><w:name w:val=\"Loose\"/>"
                                          "<w:pPr><w:snapToGrid w:val=\"0\"/></w:pPr></w:style>"));
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        Section1* section = sectionAt(model.get(), 0);
        // The pitch is held in inches and is turned back into twips to compare with the markup.
        EXPECT_NEAR(section->m_lineGridPitch * 1440, c.pitch, 1e-6);
        // The same four answers are expected in every case, also where the section has no grid.
        // Whether a paragraph would follow a grid is its own property and does not depend on there
        // being one.
        const bool snapped[] = {true, false, false, true};
        for (uint32_t i = 0; i < 4; ++i) {
            Paragraph1* paragraph = paragraphAt(section, i);
            ASSERT_TRUE(paragraph && paragraph->GetParagraphStyle());
            EXPECT_EQ(paragraph->GetParagraphStyle()->GetSnapToGrid_(), snapped[i]) << "paragraph " << i;
        }
    }
}

// A run's letters are kerned from the size its own w:kern names, else its character style's or
// paragraph style's chain, else the document's defaults'; a stated 0 kerns nothing.
TEST(DOCXToModelRuns, KerningFromTheRunItsStylesElseTheDefaults) {
    // In the second case the run's own 0 beats the default of 2, and in the fourth the run's 32
    // beats its style's 0. So a stated 0 has to be kept apart from nothing stated, which falls
    // through to the next source and in the last case ends at 0.
    const struct {
        const char* defaults;
        const char* paragraphStyle;
        const char* run;
        uint16_t halfPoints;
    } cases[] = {
        {"<w:kern w:val=\"2\"/>", "", "", 2},
        {"<w:kern w:val=\"2\"/>", "", "<w:kern w:val=\"0\"/>", 0},
        {"<w:kern w:val=\"2\"/>", "<w:kern w:val=\"28\"/>", "", 28},
        {"", "<w:kern w:val=\"0\"/>", "<w:kern w:val=\"32\"/>", 32},
        {"", "<w:kern w:val=\"24\"/>", "", 24},
        {"", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.defaults) + " | " + c.paragraphStyle + " | " + c.run);
        ModelPackage source;
        // The paragraph names its style in every case. Where the case gives the style nothing, its
        // w:rPr is empty and the lookup has to go on to the defaults.
        source.body = paragraphXML("<w:pStyle w:val=\"P\"/>", runXML("x", c.run));
        source.part("rIdS", "styles", "styles.xml",
                    DOCXPartXML("styles", std::string("<w:docDefaults><w:rPrDefault><w:rPr>") + c.defaults +
                                              "</w:rPr></w:rPrDefault></w:docDefaults><w:style w:type=\"paragraph\" "
                                              "w:styleId=\"P\"><w:rPr>" +
                                              c.paragraphStyle + "</w:rPr></w:style>"));
        Ref<Document1> model = source.read();
        ASSERT_TRUE(model);
        auto* run = cast<TextRun>(objectAt(paragraphAt(sectionAt(model.get(), 0), 0), 0));
        ASSERT_TRUE(run && run->GetStyle());
        // The size stays in half-points as the markup has it: 28 is read as 28 and not as 14
        // points.
        EXPECT_EQ(run->GetStyle()->GetKerningFromHalfPoints_(), c.halfPoints);
    }
}

}  // namespace
}  // namespace tsr
