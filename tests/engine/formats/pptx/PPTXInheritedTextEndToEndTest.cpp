// A deck whose slide text relies on what it inherits (tests/fixtures/pptx/NOTE), read shape by
// shape through the slide's set-up helper and compared with what LibreOffice resolves for the same
// package, as fodp_paragraphs.py lists it from LibreOffice's flat export. Where LibreOffice reads
// differently from this reader, the table below names the rule that decides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string InheritedInches(double inches) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", inches);
    return buffer;
}

// %g drops trailing zeros, so 20.0 prints as "20" while 17.5 keeps its fraction.
std::string InheritedNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string InheritedQuoted(const std::string& text) {
    // Python's repr of the plain texts the deck holds.
    std::string out = "'";
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "'";
}

const char* InheritedAnchor(int32_t anchoring) {
    // 1 and 4 are both listed as centred, since the script's lines have one word for them. An
    // unexpected value prints "?" and so shows up in the comparison.
    switch (anchoring) {
        case 0: return "t";
        case 1:
        case 4: return "ctr";
        case 2: return "b";
        default: return "?";
    }
}

const char* InheritedAlignment(int32_t alignment) {
    switch (alignment) {
        case ParagraphStyle1::kAlignLeft: return "l";
        case ParagraphStyle1::kAlignCenter: return "ctr";
        case ParagraphStyle1::kAlignRight: return "r";
        // Whatever is not left, centre or right is listed as justified.
        default: return "just";
    }
}

// Points; a fraction of the font size is taken of the first run's size before any autofit scale.
double InheritedSpaceBefore(Paragraph1* paragraph) {
    MarginInfo* margins = paragraph->GetParagraphStyle()->GetMarginInfo_();
    if (!margins) return 0;
    // A plain margin is in inches, so 72 turns it into points. Otherwise the same field holds a
    // fraction: 0.2 with a 32-point run gives 6.4, which the caller rounds to 6.
    if (!margins->GetTopMarginIsPercentage_()) return margins->GetTopMargin_() * 72;
    // The first run decides, and objects that are not runs are passed over. A paragraph without a
    // run has no size to take a fraction of and gives 0.
    for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j)
        if (auto* run = cast<TextRun>(paragraph->GetObjectEx(j)))
            return margins->GetTopMargin_() * run->GetCharacterStyle()->GetFontSize_();
    return 0;
}

// Percent of a line, or points for an exact height; single lines where nothing says otherwise.
std::string InheritedLineSpacing(LineSpacing* spacing) {
    if (!spacing) return "100";
    // Rounding removes the floating-point remainder of a product such as 0.9 times 0.8, so it
    // prints as 72.
    if (spacing->IsMultiplier()) return InheritedNumber(std::round(spacing->GetMultipler() * 100));
    // The suffix keeps an exact height of 18 points from reading like 18 percent.
    return InheritedNumber(spacing->GetPointSize()) + "pt";
}

// One shape's block in the script's lines.
std::string InheritedShapeLines(PPTXSlide* slide, XMLTag* shape) {
    XMLTag* body = OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody");
    // The helper belongs to the slide because anchoring, wrapping and insets are resolved through
    // the slide's layout and master where the shape does not state them.
    auto helper = make<PPTXSetupShapeHelper>(slide);
    auto nvSpPr = make<OpenXMLNvSpPr>(shape);
    XMLTag* properties = OpenXMLHelper::findDrawingChildNamed(shape, u"p:nvSpPr");
    std::string out = "shape " +
                      testing::AttributeOf(OpenXMLHelper::findDrawingChildNamed(properties, u"p:cNvPr"), u"name") +
                      " anchor=" + InheritedAnchor(helper->GetETAT(body, nvSpPr.get())) +
                      " wrap=" + (helper->GetWrapText(body, nvSpPr.get()) ? "1" : "0") +
                      " insets=" + InheritedInches(helper->GetLeftInset(body, nvSpPr.get())) + "," +
                      InheritedInches(helper->GetTopInset(body, nvSpPr.get())) + "," +
                      InheritedInches(helper->GetRightInset(body, nvSpPr.get())) + "," +
                      InheritedInches(helper->GetBottomInset(body, nvSpPr.get())) + "\n";
    Ref<Document1> document = helper->DocumentFromTxBody_(body, nvSpPr.get(), nullptr, nullptr);
    // A shape whose text gives no document still has its heading line in the listing, with no
    // paragraphs under it.
    Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->GetObjectEx(i));
        if (!paragraph) continue;
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        ListInfo* list = style->GetListInfo_();
        // The level stays 0 for a paragraph that has no list information.
        uint32_t level = 0;
        if (list) list->GetIndentLevel(&level);
        // Numbering is tested first in the choice of word, so a list that claims both kinds is
        // shown as "number".
        const char* kind = !list || (!list->GetBulletedList() && !list->GetNumberedList()) ? "none"
                           : list->GetNumberedList()                                       ? "number"
                                                                                           : "bullet";
        std::string line = std::string("  p align=") + InheritedAlignment(style->GetAlignment_()) +
                           " level=" + std::to_string(level) + " list=" + kind;
        // 1 is printed unless the list stores another number here. Bulleted and plain paragraphs
        // get no start field at all.
        uint32_t start = 1;
        if (list && list->GetNumberedList()) list->GetNumber(&start);
        if (list && list->GetNumberedList()) line += " start=" + std::to_string(start);
        out += line + " before=" + InheritedNumber(std::round(InheritedSpaceBefore(paragraph))) +
               " line=" + InheritedLineSpacing(style->GetLineSpacing_()) + "\n";
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
            auto* run = cast<TextRun>(paragraph->GetObjectEx(j));
            // Runs without text are left out, as they would add lines with nothing to compare.
            if (!run || !run->GetText() || run->GetText()->toUTF8().empty()) continue;
            CharacterStyle* c = run->GetCharacterStyle();
            // Six hex digits and the terminator need seven bytes. The shift drops the alpha byte,
            // so 0x4F81BDFF prints as 4F81BD.
            char color[8];
            std::snprintf(color, sizeof color, "%06X", unsigned(c->GetTextColor_() >> 8));
            // The size shown is the stored size times the autofit scale: 32 at 62.5% is 20 and 28
            // is 17.5. A run without a font name shows "-".
            out += "    r " + InheritedQuoted(run->GetText()->toUTF8()) + " b=" + (c->GetBold_() ? "1" : "0") +
                   " i=" + (c->GetItalic_() ? "1" : "0") + " u=" + (c->GetUnderline_() ? "1" : "0") +
                   " size=" + InheritedNumber(c->GetFontSize_() * c->GetFontScale_()) + " color=" + color +
                   " font=" + (c->GetFontName_() ? c->GetFontName_()->toUTF8() : std::string("-")) + "\n";
        }
    }
    return out;
}

std::string InheritedDeckLines(PPTXDocument* package) {
    std::string out;
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    for (uint32_t n = 0; n < presentation->GetSlideCount(); ++n) {
        PPTXSlide* slide = presentation->GetSlide(n);
        // The line is written for a slide without text shapes too, so the pages of both listings
        // stay in step.
        out += "page\n";
        XMLTag* common = OpenXMLHelper::findDrawingChildNamed(slide->GetRootTag(), u"p:cSld");
        XMLTag* tree = common ? OpenXMLHelper::findDrawingChildNamed(common, u"p:spTree") : nullptr;
        for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
            XMLTag* shape = tree->GetSubTag(i);
            // Direct p:sp children with a text body are listed; pictures, groups and the tree's
            // own property tags are passed over.
            if (shape->MatchName(u"p:sp") && OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody"))
                out += InheritedShapeLines(slide, shape);
        }
    }
    return out;
}

void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A text that is not found is a failure, so the table cannot silently go out of date when the
    // other listing changes. ASSERT leaves this function alone, so the caller goes on with its
    // remaining replacements.
    ASSERT_NE(std::string::npos, at) << "the oracle no longer reads: " << from;
    text.replace(at, from.size(), to);
}

TEST(PPTXInheritedTextEndToEnd, ShapesReadAsLibreOfficeResolvesThemSaveWhereTheReaderDecides) {
    // Both tools are needed, one to convert the deck and the other for the script that lists the
    // result, so the test is skipped if either is missing.
    if (!testing::HaveCommand("soffice") || !testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "LibreOffice or python3-lxml is not installed";
    const std::string fixture = testing::FixturePath("pptx/inherit_deck.pptx");
    auto package = make<PPTXDocument>();
    ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(fixture).get()));

    testing::TemporaryFolder folder;
    // A profile inside the temporary folder keeps the conversion apart from any LibreOffice
    // already running and from its settings. The run is ended after 600 seconds, and killed 10
    // seconds later if it has not stopped.
    const testing::ToolRun convert = testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodp --outdir '" + folder.native("") + "' '" + fixture + "'");
    ASSERT_EQ(0, convert.status) << convert.output;
    // The converted file keeps the deck's base name with the new extension, so its path is known
    // in advance.
    const testing::ToolRun listed = testing::RunPythonChecker("'" + testing::FixturePath("pptx/fodp_paragraphs.py") +
                                                              "' '" + folder.native("inherit_deck.fodp") + "'");
    ASSERT_EQ(0, listed.status) << listed.output;

    // The oracle's lines with page names dropped, then each line LibreOffice reads otherwise
    // turned into this reader's.
    std::string expected;
    for (size_t start = 0; start < listed.output.size();) {
        size_t end = listed.output.find('\n', start);
        // A last line without a newline runs to the end of the output. It gets its newline below
        // like the others, so the two listings end alike.
        if (end == std::string::npos) end = listed.output.size();
        const std::string line = listed.output.substr(start, end - start);
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // the prefix. The page's name is dropped because this reader's listing writes a bare
        // "page".
        expected += (line.rfind("page ", 0) == 0 ? std::string("page") : line) + "\n";
        start = end + 1;
    }
    struct Difference {
        const char* why;
        const char* libreOffice;
        const char* reader;
    };
    // Rows apply in order, each to the first match in the text the earlier rows left. The space
    // after a size keeps 32 from matching part of a longer number, and the row ending in "r 'Bold"
    // spans two lines to pick out one paragraph among similar ones. The spacing reduction
    // multiplies: 90% becomes 72%, not 70%.
    const Difference differences[] = {
        // LibreOffice keeps the sizes and shrinks the text box as a whole.
        {"the autofit font scale (62.5%) multiplies every run's size", "'No bullet' b=1 i=1 u=0 size=32 ",
         "'No bullet' b=1 i=1 u=0 size=20 "},
        {"the autofit font scale", "'Numbered from three' b=0 i=1 u=0 size=32 ",
         "'Numbered from three' b=0 i=1 u=0 size=20 "},
        {"the autofit font scale", "'Spaced' b=0 i=0 u=0 size=32 ", "'Spaced' b=0 i=0 u=0 size=20 "},
        {"the autofit font scale", "'Bold from the layout' b=1 i=0 u=1 size=28 ",
         "'Bold from the layout' b=1 i=0 u=1 size=17.5 "},
        {"the autofit font scale", "' but not here' b=0 i=0 u=1 size=28 ", "' but not here' b=0 i=0 u=1 size=17.5 "},
        // LibreOffice keeps the line spacing as stated.
        {"the autofit line-spacing reduction (20%) lowers every paragraph's line spacing",
         "list=none before=12 line=100", "list=none before=12 line=80"},
        {"the reduction", "start=3 before=12 line=100", "start=3 before=12 line=80"},
        {"the reduction, of the paragraph's own 90%", "list=bullet before=6 line=90", "list=bullet before=6 line=72"},
        {"the reduction", "level=1 list=bullet before=14 line=100\n    r 'Bold",
         "level=1 list=bullet before=14 line=80\n    r 'Bold"},
        {"an \"a:br\" splits the paragraph; the break itself is no run",
         "    r '\\n' b=0 i=0 u=0 size=18 color=000000 font=DejaVu Sans\n",
         "  p align=ctr level=0 list=none before=0 line=100\n"},
        {"a Wingdings check box becomes a ballot box with check in Symbol",
         "    r '\\uf0fe' b=0 i=0 u=0 size=18 color=000000 font=Wingdings",
         "    r '\xE2\x98\x91' b=0 i=0 u=0 size=18 color=000000 font=Symbol"},
        {"runs are kept as written, not split at spaces",
         "    r ' ' b=0 i=0 u=0 size=18 color=000000 font=DejaVu Sans\n    r 'done' ", "    r ' done' "},
        {"a slide-number field shows the slide's own number (the deck's third slide)",
         "    r '<number>' b=0 i=0 u=0 size=18 ", "    r '3' b=0 i=0 u=0 size=18 "},
    };
    for (const Difference& d : differences) {
        // The reason is printed with a failed replacement, so it is clear which rule's line has
        // gone.
        SCOPED_TRACE(d.why);
        ReplaceFirst(expected, d.libreOffice, d.reader);
    }
    // The whole listings are compared, so a line that no row above mentions has to agree with
    // LibreOffice exactly.
    EXPECT_EQ(expected, InheritedDeckLines(package.get()));
}

}  // namespace
}  // namespace tsr
