// The named styles of packages written by independent programs (python-docx, LibreOffice; see
// tests/fixtures/docx/NOTE): the model's paragraphs and runs name the styles python-docx reads on
// them, the styles keep their names, bases, next styles and own properties, and every save (a
// package from the model, the kept package after edits, a binary document) names the same styles
// on the same paragraphs and runs to python-docx, or to LibreOffice for the binary document
// (tests/fixtures/docx/style_names.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using namespace std::string_view_literals;

const char* const kStyleFixtures[] = {"docx/pd_styles.docx", "docx/lo_styles.docx", "docx/pd_package.docx",
                                      "docx/pd_lists.docx", "docx/lo_lists.docx"};

std::string namedStyleText(const NamedStyle* style) {
    return style && style->styleName() ? style->styleName()->toUTF8() : std::string("?");
}

// The model's paragraphs as style_names.py prints python-docx's: the paragraph's named style,
// then its text runs' character styles ("-" for none), a name repeating the one before left out;
// a table's named style before its cells.
class StyleNameLines : public DocumentIterator1 {
public:
    void HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (auto* table = cast<Table1>(node)) {
            NamedStyle* named = table->m_pNamedStyle.get();
            m_text += "table " + (named ? namedStyleText(named) : std::string("-")) + "\n";
            return;
        }
        auto* paragraph = cast<Paragraph1>(node);
        if (!paragraph) return;
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        NamedStyle* named = style ? style->GetNamedStyle() : nullptr;
        // A binary document's reader links the paragraph's style through its first text run.
        for (uint32_t i = 0; !named && i < paragraph->GetObjectCount(); ++i) {
            auto* run = cast<TextRun>(paragraph->GetObject(i));
            if (!run) continue;
            NamedStyle* runStyle = run->GetStyle() ? run->GetStyle()->GetNamedStyle() : nullptr;
            if (runStyle && runStyle->m_eKind == NamedStyle::kParagraphKind) named = runStyle;
            break;
        }
        m_line = namedStyleText(named) + " |";
        m_last.clear();
    }
    void HandleLeaf(BaseChildObject1* node, int32_t) override {
        auto* run = cast<TextRun>(node);
        if (!run || run->GetTextLength() == 0) return;
        NamedStyle* named = run->GetStyle() ? run->GetStyle()->GetNamedStyle() : nullptr;
        const std::string name =
            named && named->m_eKind == NamedStyle::kCharacterKind ? namedStyleText(named) : std::string("-");
        if (name == m_last) return;
        m_line += " " + name;
        m_last = name;
    }
    void HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (cast<Paragraph1>(node)) m_text += m_line + "\n";
    }
    std::string m_text;

private:
    std::string m_line, m_last;
};

std::string modelStyleLines(Document1* model) {
    Ref<StyleNameLines> lines = make<StyleNameLines>();
    model->GetDocumentContent()->Iterate(lines.get());
    return lines->m_text;
}

Ref<Document1> readStyleFixture(const std::string& path) {
    return DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
}

// style_names.py's lines per file; empty (the test skips) when its tools are missing.
std::vector<std::string> independentStyleLines(const std::vector<std::string>& paths, bool look = false) {
    std::string arguments = look ? " --look" : "";
    for (const std::string& path : paths) arguments += " '" + path + "'";
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/style_names.py") + "'" + arguments);
    if (run.status == testing::kToolMissing) return {};
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> files(1);
    size_t start = 0;
    while (start < run.output.size()) {
        const size_t end = run.output.find('\n', start);
        const std::string line = run.output.substr(start, end - start);
        if (line == "==") files.emplace_back();
        else files.back() += line + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    files.pop_back();
    return files;
}

NamedStyle* styleNamed(Document1* model, const char* name) {
    for (uint32_t i = 0; i < model->GetStyleCount(); ++i)
        if (NamedStyle* style = model->GetStyle(i); style && namedStyleText(style) == name) return style;
    return nullptr;
}

TEST(DOCXNamedStyles, ParagraphsAndRunsNameTheStylesPythonDocxReads) {
    std::vector<std::string> paths, ours;
    for (const char* fixture : kStyleFixtures) {
        paths.push_back(testing::FixturePath(fixture));
        Ref<Document1> model = readStyleFixture(paths.back());
        ASSERT_TRUE(model) << fixture;
        ours.push_back(modelStyleLines(model.get()));
    }
    const std::vector<std::string> theirs = independentStyleLines(paths);
    if (theirs.empty()) GTEST_SKIP() << "the style names need python3 with python-docx";
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << kStyleFixtures[i];
    // The styles are really there to compare: a heading, a character style, a style of LibreOffice's.
    EXPECT_NE(ours[0].find("Tessary Lead | -"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("| - Tessary Term -"), std::string::npos) << ours[0];
    EXPECT_NE(ours[1].find("Memo Detail |"), std::string::npos) << ours[1];
}

TEST(DOCXNamedStyles, StylesKeepTheirNamesBasesNextStylesAndOwnProperties) {
    Ref<Document1> python = readStyleFixture(testing::FixturePath("docx/pd_styles.docx"));
    ASSERT_TRUE(python);
    NamedStyle* quote = styleNamed(python.get(), "Tessary Quote");
    NamedStyle* lead = styleNamed(python.get(), "Tessary Lead");
    NamedStyle* term = styleNamed(python.get(), "Tessary Term");
    NamedStyle* normal = styleNamed(python.get(), "Normal");
    ASSERT_TRUE(quote && lead && term && normal);
    ASSERT_TRUE(styleNamed(python.get(), "Heading 1") && styleNamed(python.get(), "Heading 2"));
    ASSERT_TRUE(styleNamed(python.get(), "Table Grid"));
    EXPECT_EQ(styleNamed(python.get(), "Table Grid")->m_eKind, NamedStyle::kTableKind);
    EXPECT_EQ(quote->m_eKind, NamedStyle::kParagraphKind);
    EXPECT_EQ(term->m_eKind, NamedStyle::kCharacterKind);
    EXPECT_EQ(quote->m_pParagraphStyle->GetNamedStyle(), normal);
    EXPECT_EQ(lead->m_pParagraphStyle->GetNamedStyle(), quote);
    EXPECT_EQ(lead->m_pCharacterStyle->GetNamedStyle(), quote);
    EXPECT_EQ(quote->m_pNextStyle.get(), lead);
    EXPECT_EQ(quote->m_psStyleId->toUTF8(), "TessaryQuote");
    // Own properties: the quote's italics, size and indent; the lead sets bold alone, and finds
    // the italics through its base.
    const CharacterStyle* quoteRun = quote->m_pCharacterStyle.get();
    EXPECT_TRUE(quoteRun->GetMask_() & CharacterStyle::kItalicBit);
    EXPECT_TRUE(quoteRun->GetItalic_());
    EXPECT_DOUBLE_EQ(quoteRun->GetFontSize_(), 13.0);
    ASSERT_TRUE(quote->m_pParagraphStyle->GetMarginInfo_());
    EXPECT_NEAR(quote->m_pParagraphStyle->GetMarginInfo_()->GetLeftMargin(), 0.5, 1e-9);
    const CharacterStyle* leadRun = lead->m_pCharacterStyle.get();
    EXPECT_EQ(leadRun->GetMask_() & CharacterStyle::kItalicBit, 0);
    bool bold = false, italic = false;
    EXPECT_TRUE(leadRun->GetBold(&bold) && bold);
    EXPECT_TRUE(leadRun->GetItalic(&italic) && italic);
    uint32_t color = 0;
    EXPECT_TRUE(term->m_pCharacterStyle->GetTextColor_() == 0xC00000FFu &&
                term->m_pCharacterStyle->GetTextColor(&color));

    Ref<Document1> office = readStyleFixture(testing::FixturePath("docx/lo_styles.docx"));
    ASSERT_TRUE(office);
    NamedStyle* memo = styleNamed(office.get(), "Memo");
    NamedStyle* detail = styleNamed(office.get(), "Memo Detail");
    ASSERT_TRUE(memo && detail && styleNamed(office.get(), "Stress"));
    // LibreOffice writes each of its styles whole, with no base or next style.
    EXPECT_EQ(detail->m_pParagraphStyle->GetNamedStyle(), nullptr);
    int32_t alignment = 0;
    EXPECT_TRUE(memo->m_pParagraphStyle->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyle1::kAlignRight);
    EXPECT_TRUE(detail->m_pCharacterStyle->GetItalic_());
    EXPECT_TRUE(styleNamed(office.get(), "Stress")->m_pCharacterStyle->GetBold_());
}

// The runs keep what their styles and their own formatting give them together: a run of the
// italic quote set upright stays upright, a plain paragraph's direct italics stay.
TEST(DOCXNamedStyles, DirectFormattingStaysBesideTheStyle) {
    Ref<Document1> model = readStyleFixture(testing::FixturePath("docx/pd_styles.docx"));
    ASSERT_TRUE(model);
    struct Case {
        const char16_t* text;
        bool bold, italic;
    };
    const Case cases[] = {{u"upright here", false, false},
                          {u"Quoted text, ", false, true},
                          {u"A lead that is bold and italic.", true, true},
                          {u"direct italics", false, true},
                          {u"a term", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(String::create(std::u16string(c.text))->toUTF8());
        TextRun* found = nullptr;
        class Finder : public DocumentIterator1 {
        public:
            Finder(const char16_t* text, TextRun** found) : m_text(text), m_found(found) {}
            void HandleLeaf(BaseChildObject1* node, int32_t) override {
                auto* run = cast<TextRun>(node);
                if (run && run->GetText() && run->GetText()->view() == m_text && !*m_found) *m_found = run;
            }
            std::u16string_view m_text;
            TextRun** m_found;
        };
        Ref<Finder> finder = make<Finder>(c.text, &found);
        model->GetDocumentContent()->Iterate(finder.get());
        ASSERT_TRUE(found);
        bool bold = false, italic = false;
        found->GetCharacterStyle()->GetBold(&bold);
        found->GetCharacterStyle()->GetItalic(&italic);
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(italic, c.italic);
    }
}

bool writeDataFile(const Data* data, const std::string& path) {
    if (!data) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data->bytes(), 1, data->length(), file) == data->length();
    return std::fclose(file) == 0 && written;
}

// The text of the first paragraph that starts with the prefix, found through the search.
uint32_t glyphOfText(Document1* model, const char16_t* text) {
    Ref<DocSearchResults> results = model->Search(String::create(std::u16string(text)).get());
    DocSearchResult* result = results ? results->GetResult(0) : nullptr;
    EXPECT_NE(result, nullptr);
    return result ? result->GetRange()->GetStart()->GetGlyphOffset() : 0;
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// style_names.py --look of an original and a save: per paragraph the same runs, bold and italic;
// the same size where the original's styles or runs name one (the document's defaults, which
// python-docx does not read, give the others); nothing doubled ("!") that the original does not
// double already.
void expectSameLook(const std::string& original, const std::string& saved, const std::string& path) {
    const std::vector<std::string> before = splitOn(original, '\n'), after = splitOn(saved, '\n');
    ASSERT_EQ(before.size(), after.size()) << path << "\n" << saved;
    for (size_t p = 0; p < before.size(); ++p) {
        const std::vector<std::string> was = splitOn(before[p], ' '), is = splitOn(after[p], ' ');
        ASSERT_EQ(was.size(), is.size()) << path << " paragraph " << p << ": " << before[p] << " / " << after[p];
        for (size_t r = 0; r < was.size(); ++r) {
            if (was[r].empty()) continue;
            SCOPED_TRACE(path + " paragraph " + std::to_string(p) + ": " + before[p] + " / " + after[p]);
            EXPECT_EQ(is[r].substr(0, 2), was[r].substr(0, 2));
            const bool doubled = is[r].back() == '!', wasDoubled = was[r].back() == '!';
            EXPECT_TRUE(!doubled || wasDoubled);
            const std::string size = was[r].substr(2, was[r].size() - 2 - (wasDoubled ? 1 : 0));
            if (size != "?") EXPECT_EQ(is[r].substr(2, is[r].size() - 2 - (doubled ? 1 : 0)), size);
        }
    }
}

// A binary document holds no table styles: its tables are compared by their place alone.
std::string withoutTableStyles(const std::string& text) {
    std::string kept;
    for (const std::string& line : splitOn(text, '\n'))
        if (!line.empty()) kept += (line.rfind("table ", 0) == 0 ? std::string("table") : line) + "\n";
    return kept;
}

// Each fixture saved three ways, each save's paragraphs and runs named as the original's: a
// package built from the model, the kept package after typing into a styled paragraph and giving
// the last paragraph the first one's style, and a binary document (read by LibreOffice). Our
// reader reads the same names back from the packages and the binary document; the package from
// the model and the binary document look as the original does.
TEST(DOCXNamedStyles, EverySaveNamesTheStylesOfTheOriginal) {
    testing::TemporaryFolder folder;
    std::vector<std::string> paths, expected, ours;
    for (size_t i = 0; i < std::size(kStyleFixtures); ++i) {
        SCOPED_TRACE(kStyleFixtures[i]);
        const std::string original = testing::FixturePath(kStyleFixtures[i]);
        const std::string stem = folder.native(std::to_string(i));
        paths.push_back(original);
        Ref<Document1> built = readStyleFixture(original);
        ASSERT_TRUE(built);
        const std::string lines = modelStyleLines(built.get());
        Ref<DOCXDocument> package = DOCXReaderWriter::DOCXDocumentFromDocument(built.get());
        ASSERT_TRUE(package);
        ASSERT_TRUE(writeDataFile(package->SaveToData().get(), stem + "-model.docx"));
        paths.push_back(stem + "-model.docx");

        Ref<Document1> kept = readStyleFixture(original);
        ASSERT_TRUE(kept);
        Ref<DocumentPosition> typed = kept->GetDocumentContent()->newOffsetPosition(2);
        kept->InsertText(typed.get(), String::literal(u"XY").get());
        // The last paragraph takes the first one's style, as the editor's chooser gives it.
        Paragraph1* firstParagraph = kept->GetDocumentContent()->GetParagraphAtOffset(0);
        Paragraph1* lastParagraph =
            kept->GetDocumentContent()->GetParagraphAtOffset(kept->GetDocumentContent()->GetGlyphLength() - 1);
        ASSERT_TRUE(firstParagraph && lastParagraph && firstParagraph != lastParagraph);
        NamedStyle* firstStyle = firstParagraph->GetParagraphStyle()->GetNamedStyle();
        Ref<DocumentPosition> lastStart = lastParagraph->newStartPosition();
        kept->SetNamedStyle(lastStart.get(), lastStart.get(), firstStyle);
        std::vector<std::string> keptLines = splitOn(lines, '\n');
        keptLines.pop_back();
        keptLines.back() = namedStyleText(firstStyle) + keptLines.back().substr(keptLines.back().find(" |"));
        std::string keptExpected;
        for (const std::string& line : keptLines) keptExpected += line + "\n";
        ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(kept.get(), String::fromUTF8(stem + "-kept.docx").get(),
                                                         nullptr, nullptr));
        paths.push_back(stem + "-kept.docx");

        Ref<Document1> binary = readStyleFixture(original);
        ASSERT_TRUE(binary);
        ASSERT_TRUE(
            DOCReaderWriter::DocumentToDOCFile(binary.get(), String::fromUTF8(stem + ".doc").get(), nullptr, nullptr));
        paths.push_back(stem + ".doc");
        expected.insert(expected.end(), {lines, lines, keptExpected, lines});
        Ref<Document1> binaryAgain =
            DOCReaderWriter::DocumentFromDOCFile(String::fromUTF8(stem + ".doc").get(), nullptr, nullptr);
        ASSERT_TRUE(binaryAgain);
        // Our binary reader links a paragraph's style through its first text run: a paragraph of
        // no text (a picture alone) names none.
        const std::vector<std::string> readBack = splitOn(withoutTableStyles(modelStyleLines(binaryAgain.get())), '\n'),
                                       written = splitOn(withoutTableStyles(lines), '\n');
        ASSERT_EQ(readBack.size(), written.size()) << "our .doc";
        for (size_t k = 0; k < readBack.size(); ++k) {
            const bool textless = readBack[k] == "? |" && written[k].size() >= 2 &&
                                  written[k].compare(written[k].size() - 2, 2, " |") == 0;
            if (!textless) EXPECT_EQ(readBack[k], written[k]) << "our .doc, paragraph " << k;
        }
        for (const char* saved : {"-model.docx", "-kept.docx"}) {
            Ref<Document1> again = readStyleFixture(stem + saved);
            ASSERT_TRUE(again) << saved;
            EXPECT_EQ(modelStyleLines(again.get()), saved[1] == 'k' ? keptExpected : lines) << saved;
        }
    }
    const std::vector<std::string> theirs = independentStyleLines(paths);
    if (theirs.empty()) GTEST_SKIP() << "the style names need python3 with python-docx and LibreOffice";
    ASSERT_EQ(theirs.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i % 4 == 0) EXPECT_EQ(theirs[i], expected[i]) << "our reading of " << paths[i];
        else if (i % 4 == 3) EXPECT_EQ(withoutTableStyles(theirs[i]), withoutTableStyles(expected[i])) << paths[i];
        else EXPECT_EQ(theirs[i], expected[i]) << paths[i];
    }
    // Each save looks as its original: every run as bold, italic and large, nothing the styles
    // give written on a run as well.
    const std::vector<std::string> looks = independentStyleLines(paths, true);
    ASSERT_EQ(looks.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // The kept package's last paragraph is in another style now: its look is its own.
        if (i % 4 == 1 || i % 4 == 3) expectSameLook(looks[i - i % 4], looks[i], paths[i]);
    }
}

// Paragraphs copied as clipboard data and pasted, into the document they came from and into
// another reading of the same package, are in their styles again by name, and the kept package's
// save names them to python-docx. The copy ends after the lead's mark, and the record keeps that
// closing mark, so through the record as pasted directly the last one pasted is a paragraph of its
// own in its style, and the paragraph pasted into ("After the table, another term") is as it was.
TEST(DOCXNamedStyles, PastedParagraphsKeepTheirStylesByName) {
    testing::TemporaryFolder folder;
    const std::string fixture = testing::FixturePath("docx/pd_styles.docx");
    Ref<Document1> source = readStyleFixture(fixture);
    ASSERT_TRUE(source);
    const uint32_t from = glyphOfText(source.get(), u"Quoted text");
    const std::u16string lead = u"A lead that is bold and italic.";
    const uint32_t to = glyphOfText(source.get(), lead.c_str()) + uint32_t(lead.size()) + 1;
    Ref<DocData> copied = source->CopyData(source->newOffsetPosition(from).get(), source->newOffsetPosition(to).get());
    ASSERT_TRUE(copied);
    Ref<Data> bytes = copied->ConvertToNSData(true);
    ASSERT_TRUE(bytes);
    Ref<Document1> other = readStyleFixture(fixture);
    ASSERT_TRUE(other);
    Ref<Document1> direct = readStyleFixture(fixture);
    ASSERT_TRUE(direct);
    std::vector<std::string> paths = {fixture};
    for (Document1* target : {source.get(), other.get(), direct.get()}) {
        Ref<DocData> data = target == direct.get() ? target->CopyData(target->newOffsetPosition(from).get(),
                                                                      target->newOffsetPosition(to).get())
                                                   : DocData::ConvertFromDocumentNSData(target, bytes.get());
        ASSERT_TRUE(data);
        Ref<DocumentPosition> at = target->newOffsetPosition(glyphOfText(target, u"After the table"));
        target->PasteData(at.get(), data.get());
        paths.push_back(folder.native(std::to_string(paths.size()) + ".docx"));
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(target, String::fromUTF8(paths.back()).get(), nullptr, nullptr));
    }
    const std::vector<std::string> lines = independentStyleLines(paths);
    if (lines.empty()) GTEST_SKIP() << "the style names need python3 with python-docx";
    ASSERT_EQ(lines.size(), 4u);
    // The original's lines with the quote and the lead before the paragraph pasted into (the line
    // after the cells'), which keeps its style with its term.
    const auto inserted = [&](std::vector<std::string> before) {
        std::vector<std::string> expected = splitOn(lines[0], '\n');
        auto into = std::find(expected.begin(), expected.end(), "Normal | - Tessary Term");
        EXPECT_NE(into, expected.end()) << lines[0];
        if (into != expected.end()) expected.insert(into, before.begin(), before.end());
        std::string joined;
        for (size_t i = 0; i + 1 < expected.size(); ++i) joined += expected[i] + "\n";
        return joined;
    };
    const std::string both = inserted({"Tessary Quote | -", "Tessary Lead | -"});
    EXPECT_EQ(lines[1], both) << "pasted into the document copied from";
    EXPECT_EQ(lines[2], both) << "pasted into another";
    EXPECT_EQ(lines[3], both) << "pasted as copied";
}

// Words copied from within one paragraph and pasted into another leave that paragraph in its own
// style and formatting: no paragraph mark came with them to carry the copied one's. The quote's
// words go into the plain paragraph after the table, which stays Normal to python-docx, and its
// alignment and indents stay as they were in the model.
TEST(DOCXNamedStyles, WordsPastedFromAnotherParagraphLeaveTheParagraphsStyle) {
    testing::TemporaryFolder folder;
    const std::string fixture = testing::FixturePath("docx/pd_styles.docx");
    Ref<Document1> model = readStyleFixture(fixture);
    ASSERT_TRUE(model);
    const uint32_t from = glyphOfText(model.get(), u"Quoted text");
    Ref<DocData> copied = model->CopyData(model->newOffsetPosition(from).get(),
                                          model->newOffsetPosition(from + uint32_t(u"Quoted"sv.size())).get());
    ASSERT_TRUE(copied);
    const uint32_t into = glyphOfText(model.get(), u"table, another");
    Paragraph1* target = model->GetDocumentContent()->GetParagraphAtOffset(into);
    ASSERT_TRUE(target);
    const auto formatting = [](Paragraph1* paragraph) {
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        int32_t alignment = -1;
        double left = -1, first = -1, below = -1;
        if (style) {
            style->GetAlignment(&alignment);
            style->GetFirstLineOffset(&first);
            if (MarginInfo* margins = style->GetMarginInfo()) {
                left = margins->GetLeftMargin();
                below = margins->GetBottomMargin();
            }
        }
        return std::to_string(alignment) + " " + std::to_string(left) + " " + std::to_string(first) + " " +
               std::to_string(below);
    };
    const std::string before = formatting(target);
    model->PasteData(model->newOffsetPosition(into).get(), copied.get());
    target = model->GetDocumentContent()->GetParagraphAtOffset(into);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetText(false)->toUTF8().rfind("After the Quotedtable, another term", 0), 0u)
        << target->GetText(false)->toUTF8();
    EXPECT_EQ(formatting(target), before);
    ASSERT_TRUE(target->GetParagraphStyle() && target->GetParagraphStyle()->GetNamedStyle());
    EXPECT_EQ(target->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8(), "Normal");
    const std::string saved = folder.native("pasted.docx");
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(model.get(), String::fromUTF8(saved).get(), nullptr, nullptr));
    const std::vector<std::string> lines = independentStyleLines({fixture, saved});
    if (lines.empty()) GTEST_SKIP() << "the style names need python3 with python-docx";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], lines[0]);
}

// Runs copied as clipboard data and pasted into a run of a character style are in their own
// character styles again by name, or in none, not in the style of the run pasted into: into the
// document copied from, another reading of it, the same document saved as .doc and read again
// (its kept file), and a document without the copied run's style (LibreOffice's, whose "Stress"
// run the text goes into). python-docx reads the saves' run styles; undoing the paste gives the
// original's back.
TEST(DOCXNamedStyles, PastedRunsKeepTheirCharacterStylesByName) {
    testing::TemporaryFolder folder;
    const std::string fixture = testing::FixturePath("docx/pd_styles.docx");
    Ref<Document1> source = readStyleFixture(fixture);
    ASSERT_TRUE(source);
    // "with a term and": a plain run's end, the "Tessary Term" run, another plain run's start.
    const uint32_t from = glyphOfText(source.get(), u"with a term");
    Ref<DocData> copied =
        source->CopyData(source->newOffsetPosition(from).get(),
                         source->newOffsetPosition(from + uint32_t(u"with a term and"sv.size())).get());
    ASSERT_TRUE(copied);
    Ref<Data> bytes = copied->ConvertToNSData(true);
    ASSERT_TRUE(bytes);
    Ref<Document1> other = readStyleFixture(fixture);
    ASSERT_TRUE(other);
    const std::string binary = folder.native("binary.doc");
    ASSERT_TRUE(DOCReaderWriter::DocumentToDOCFile(other.get(), String::fromUTF8(binary).get(), nullptr, nullptr));
    Ref<Document1> kept = DOCReaderWriter::DocumentFromDOCFile(String::fromUTF8(binary).get(), nullptr, nullptr);
    ASSERT_TRUE(kept);
    const std::string office = testing::FixturePath("docx/lo_styles.docx");
    Ref<Document1> without = readStyleFixture(office);
    ASSERT_TRUE(without);
    struct Target {
        Document1* document;
        const char16_t* into;  // the paste goes right before it, inside a run of a character style
        const char* extension;
    };
    const Target targets[] = {{source.get(), u"ther term", ".docx"},
                              {other.get(), u"ther term", ".docx"},
                              {kept.get(), u"ther term", ".doc"},
                              {without.get(), u"stressed word", ".docx"}};
    std::vector<std::string> paths = {fixture, office};
    for (const Target& target : targets) {
        Ref<DocData> data = DocData::ConvertFromDocumentNSData(target.document, bytes.get());
        ASSERT_TRUE(data);
        Ref<DocumentPosition> at = target.document->newOffsetPosition(glyphOfText(target.document, target.into));
        target.document->PasteData(at.get(), data.get());
        paths.push_back(folder.native(std::to_string(paths.size()) + target.extension));
        const Ref<String> path = String::fromUTF8(paths.back());
        ASSERT_TRUE(target.extension == std::string(".doc")
                        ? DOCReaderWriter::DocumentToDOCFile(target.document, path.get(), nullptr, nullptr)
                        : DOCXReaderWriter::DocumentToDOCXFile(target.document, path.get(), nullptr, nullptr));
    }
    ASSERT_TRUE(source->GetUndoManager()->Undo(nullptr));
    paths.push_back(folder.native("undone.docx"));
    ASSERT_TRUE(
        DOCXReaderWriter::DocumentToDOCXFile(source.get(), String::fromUTF8(paths.back()).get(), nullptr, nullptr));
    const std::vector<std::string> lines = independentStyleLines(paths);
    if (lines.empty()) GTEST_SKIP() << "the style names need python3 with python-docx (and LibreOffice for .doc)";
    ASSERT_EQ(lines.size(), paths.size());
    // The paragraph pasted into, in each save: "another term" cut by the plain "with ", the term
    // and the plain " and"; the memo's stressed word cut by three plain runs ("a term" has no
    // style of its name there).
    const auto replaced = [](const std::string& original, const std::string& was, const std::string& is) {
        std::vector<std::string> expected = splitOn(original, '\n');
        auto line = std::find(expected.begin(), expected.end(), was);
        EXPECT_NE(line, expected.end()) << original;
        if (line != expected.end()) *line = is;
        std::string joined;
        for (size_t i = 0; i + 1 < expected.size(); ++i) joined += expected[i] + "\n";
        return joined;
    };
    const std::string termed =
        replaced(lines[0], "Normal | - Tessary Term", "Normal | - Tessary Term - Tessary Term - Tessary Term");
    EXPECT_EQ(lines[2], termed) << "pasted into the document copied from";
    EXPECT_EQ(lines[3], termed) << "pasted into another reading";
    // The .doc, through LibreOffice's conversion, names the default character style where the
    // others name none, and has no table style: its pasted paragraph alone is compared.
    std::vector<std::string> converted = splitOn(lines[4], '\n');
    for (std::string& line : converted)
        for (size_t at; (at = line.find("Default Paragraph Font")) != std::string::npos;)
            line.replace(at, std::string("Default Paragraph Font").size(), "-");
    EXPECT_NE(std::find(converted.begin(), converted.end(), "Normal | - Tessary Term - Tessary Term - Tessary Term"),
              converted.end())
        << "pasted into the kept .doc:\n"
        << lines[4];
    EXPECT_EQ(lines[5], replaced(lines[1], "Normal | - Stress -", "Normal | - Stress - Stress -"))
        << "pasted where the style is missing";
    EXPECT_EQ(lines[6], lines[0]) << "the paste undone";
}

}  // namespace
}  // namespace tsr
