// The first line breaks of the layout corpus's one-page documents (tests/fixtures/layout, see NOTE
// there): each paragraph's attributed string against python-docx's reading, its frame's lines
// against LibreOffice's lines in its PDF, and the misspelt ranges of a paragraph against
// Hunspell's own answer, by tests/fixtures/layout/check_first_lines.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/services/TextChecker.h"
#include "platform/text/TextFont.h"
#include "tests/app/wordprocessor/ParagraphFrameTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/JsonText.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Sizes, indents and line positions all pass through here and so share one precision; the
// alignment and the misspelt ranges are whole numbers and use std::to_string instead.
std::string firstLinesNumber(double value) { return testing::JsonNumber(value, 3); }

std::string firstLinesUTF8(std::u16string_view text) { return String::create(text)->toUTF8(); }

// Text without a colour attribute counts as black. Each component is scaled to 0..255 and rounded,
// not cut: 0.5 gives 127.5, which rounds to 128 and prints as 80.
std::string colourHex(const TextColor* colour) {
    if (!colour) return "000000";
    // Six hex digits and the terminator take seven of the eight bytes, and snprintf is given the
    // size, so a component above 1 would be cut short instead of running past the end.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned(std::lround(colour->red() * 255)),
                  unsigned(std::lround(colour->green() * 255)), unsigned(std::lround(colour->blue() * 255)));
    return text;
}

// The result may be null, so frameJson tests it before use and then writes an empty family and
// size 0.
text::TextFont* firstLinesFontAt(const AttributedString* s, uint32_t i) {
    return cast<text::TextFont>(s->attributeAtIndex(kCTFontAttributeName(), i, nullptr));
}

// One paragraph frame as JSON: its attributed string and its lines in page points.
std::string frameJson(DocumentInfo* info, ParagraphFrame* frame) {
    // The string again, on a page of its own, so the laid-out page's lists stay as they were.
    CoreTextPageInfo* scratch = info->newEmptyPageInfo();
    // The call below needs these two flags as outputs; their values are not read here.
    bool pageBreak = false, columnBreak = false;
    // The range starts where the frame starts, so an index into the new string is also an index
    // into the frame's lines, whose ranges count from the same place.
    Ref<DocumentRange> range = make<DocumentRange>(frame->startPosition(), frame->endPosition());
    Ref<MutableAttributedString> s = info->GetAttributedStringFromDocumentRange(
        range.get(), scratch, frame->GetDrawRect(), &pageBreak, &columnBreak, false, false);
    // The scratch page is the last in the list and has served its purpose once the string exists.
    // Leaving it would give the document a page that was never laid out.
    info->pageInfos().pop_back();
    std::u16string text = s->text();
    // One trailing paragraph mark is dropped, so "ab\r" yields the text "ab" and two character
    // entries.
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    std::string characters;
    // One entry is written for each UTF-16 unit, so a character outside the basic plane takes two
    // entries although it is a single character in the UTF-8 text.
    for (uint32_t i = 0; i < text.size(); ++i) {
        text::TextFont* font = firstLinesFontAt(s.get(), i);
        auto* colour = cast<TextColor>(s->attributeAtIndex(kCTForegroundColorAttributeName(), i, nullptr));
        if (i) characters += ",";
        characters += "{\"family\":" + testing::JsonText(font ? font->familyName() : "") +
                      ",\"bold\":" + (font && font->isBold() ? "true" : "false") +
                      ",\"italic\":" + (font && font->isItalic() ? "true" : "false") +
                      ",\"size\":" + firstLinesNumber(font ? font->pointSize() : 0) +
                      ",\"colour\":" + testing::JsonText(colourHex(colour)) + "}";
    }
    // The style at index 0 stands for the whole paragraph. An empty string has no index 0 to ask
    // about; it gets alignment -1 and zero indents.
    auto* style = s->length()
                      ? cast<CTParagraphStyle>(s->attributeAtIndex(kCTParagraphStyleAttributeName(), 0, nullptr))
                      : nullptr;
    std::string json = "{\"text\":" + testing::JsonText(firstLinesUTF8(text)) + ",\"characters\":[" + characters +
                       "],\"alignment\":" + std::to_string(style ? int(style->alignment) : -1) +
                       ",\"head\":" + firstLinesNumber(style ? style->headIndent : 0) +
                       ",\"first\":" + firstLinesNumber(style ? style->firstLineHeadIndent : 0) +
                       ",\"tail\":" + firstLinesNumber(style ? style->tailIndent : 0) + ",\"lines\":[";
    const CTFrame* textFrame = frame->GetTextFrame();
    const Rect draw = frame->GetDrawRect();
    // The untrimmed string is needed here, because a line's range may include the paragraph mark
    // that was taken off the copy above.
    const std::u16string& all = s->text();
    for (size_t l = 0; l < CTFrameGetLines(textFrame).size(); ++l) {
        const CTLine* line = CTFrameGetLines(textFrame)[l].get();
        const Point origin = textFrame->lineOrigins()[l];
        const CFRange r = CTLineGetStringRange(line);
        std::u16string lineText = all.substr(size_t(r.location), size_t(r.length));
        // The line's x is that of its first visible glyph: spaces, tabs and object placeholders
        // are passed over. For "\tAb" first is 1 and x is where the A stands.
        size_t first = lineText.find_first_not_of(u" \t\uFFFC");
        // A blank line falls back to its own start; adding npos to the location would give a
        // meaningless index.
        if (first == std::u16string::npos) first = 0;
        const double x = draw.origin.x + origin.x + CTLineGetOffsetForStringIndex(line, r.location + first, nullptr);
        // Line origins are measured upwards from the bottom of the frame, page points downwards
        // from the top. With the frame at y 72, a height of 600 and an origin of 590, the baseline
        // is 72 + 600 - 590 = 82.
        const double baseline = draw.origin.y + draw.size.height - origin.y;
        text::TextFont* font = firstLinesFontAt(s.get(), uint32_t(r.location + first));
        if (l) json += ",";
        json += "{\"text\":" + testing::JsonText(firstLinesUTF8(lineText)) + ",\"x\":" + firstLinesNumber(x) +
                ",\"baseline\":" + firstLinesNumber(baseline) +
                ",\"family\":" + testing::JsonText(font ? font->familyName() : "") +
                ",\"size\":" + firstLinesNumber(font ? font->pointSize() : 0) + "}";
    }
    return json + "]}";
}

// The misspelt ranges of the paragraph holding "gardn", from its start.
std::string spellingJson(DocumentInfo* info, Document1* document) {
    Section1* section = document->GetSection(0);
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->GetObject(i));
        // Objects that are not paragraphs, such as tables, are passed over, so a match inside a
        // table cell is not found.
        if (!paragraph) continue;
        Ref<MutableString> text = MutableString::create();
        paragraph->AppendText(text.get(), false);
        if (text->view().find(u"gardn") == std::u16string_view::npos) continue;
        CoreTextPageInfo* scratch = info->newEmptyPageInfo();
        bool pageBreak = false, columnBreak = false;
        const uint32_t start = paragraph->GetGlyphOffset();
        Ref<MutableAttributedString> s = info->GetAttributedStringFromDocumentRange(
            document->newRange(start, paragraph->GetGlyphAfterOffset()).get(), scratch, Rect{}, &pageBreak,
            &columnBreak, true, false);
        std::string ranges;
        // The errors are collected on the scratch page while the string is built, so this loop has
        // to follow that call and come before the page is dropped.
        for (const Ref<DocumentRange>& r : scratch->GetSpellingErrors()) {
            if (!ranges.empty()) ranges += ",";
            // Offsets count from the start of the document, while the checker wants them from the
            // paragraph. With a paragraph at 40 and an error from 44 to 49, the pair is [4,5]:
            // start and length.
            const uint32_t from = r->GetStart()->GetGlyphOffset() - start;
            ranges +=
                "[" + std::to_string(from) + "," + std::to_string(r->GetEnd()->GetGlyphOffset() - start - from) + "]";
        }
        std::u16string shown = s->text();
        if (!shown.empty() && shown.back() == u'\r') shown.pop_back();
        info->pageInfos().pop_back();
        return "{\"text\":" + testing::JsonText(firstLinesUTF8(shown)) + ",\"ranges\":[" + ranges + "]}";
    }
    // This is the JSON literal, not a string, so the output file stays well formed when no
    // paragraph matches.
    return "null";
}

TEST(LayoutFirstLinesCorpus, LinesAndStringsAgreeWithIndependentReaders) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python3-docx is missing";
    if (!testing::HaveCommand("pdftotext") || !testing::HaveCommand("hunspell"))
        GTEST_SKIP() << "pdftotext or hunspell is missing";
    if (!UITextChecker::hasDictionaryFor("en_US")) GTEST_SKIP() << "no en_US dictionary";
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_first_lines.py");
    // The name also goes into the output file's name, which keeps the two documents' results apart
    // in the one folder.
    for (const char* name : {"firstlines_serif", "firstlines_sans"}) {
        const std::string docx = testing::FixturePath(std::string("layout/") + name + ".docx");
        SCOPED_TRACE(docx);
        Ref<Document1> document =
            DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(docx).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        testing::layout::FirstPageColumn laid =
            testing::layout::LayFirstPageColumn(info.get(), document->GetSection(0));
        std::string paragraphs;
        for (const Ref<ColumnFrame>& frame : laid.column->GetColumnFrames()) {
            auto* paragraphFrame = cast<ParagraphFrame>(frame.get());
            if (!paragraphFrame) continue;
            if (!paragraphs.empty()) paragraphs += ",";
            paragraphs += frameJson(info.get(), paragraphFrame);
        }
        const std::string ours = folder.native(std::string(name) + ".json");
        // The spelling pass runs after all the frames have been read, and both parts go into one
        // JSON object.
        testing::WriteFileText(ours, "{\"paragraphs\":[" + paragraphs +
                                         "],\"spelling\":" + spellingJson(info.get(), document.get()) + "}");
        const testing::ToolRun run =
            testing::RunPythonChecker("'" + checker + "' '" + docx + "' '" + docx + ".pdf' '" + ours + "'");
        // A zero exit status means agreement; the checker's own output explains a failure, and it
        // is printed after a pass as well.
        EXPECT_EQ(run.status, 0) << run.output;
        std::printf("%s", run.output.c_str());
    }
}

}  // namespace
}  // namespace tsr
