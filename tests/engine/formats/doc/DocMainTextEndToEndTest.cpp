// The main text end to end: .doc files LibreOffice saved from a flat text document written by hand
// (lo_main_text.fodt) and from a .docx written by python-docx (pd_main_text), opened through
// DOCReaderWriter::DocumentFromDOCFile. Their paragraphs (text, named style, list level), tables
// cell by cell and sections (page size, margins, columns) must be the source's own
// (<name>.source.txt, read out of the source by make_main_text.py), their text LibreOffice's text
// export's and catdoc's (<name>.lo.txt, <name>.catdoc.txt, made with the fixtures). A save of a
// read document must read back in LibreOffice with the same text and structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::cast;
using tsr::Ref;

const char* const kMainTextFixtures[] = {"lo_main_text", "pd_main_text"};

std::string mainFixture(const std::string& name) { return tsr::testing::FixturePath("doc/" + name); }

Ref<tsr::Document1> mainOpen(const std::string& path, tsr::ErrorOb* error) {
    return tsr::DOCReaderWriter::DocumentFromDOCFile(tsr::String::fromUTF8(path).get(), error, nullptr);
}

// A node's text without the marks that end its paragraphs and cells (tabs kept).
std::string mainInlineText(tsr::BaseChildObject1* node) {
    Ref<tsr::MutableString> text = node ? node->GetText(false) : nullptr;
    std::string out = text ? text->toUTF8() : std::string();
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c >= 0 && c < 0x20 && c != '\t'; }),
              out.end());
    return out;
}

std::string mainInches(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string out = buffer;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// The model seen as make_main_text.py sees the source: paragraph lines in reading order (a
// paragraph inside a field's result ends where its own mark is), then the tables in the order
// they start, then the sections. Besides, the text with field results (LibreOffice's view) and
// with each field's instruction before its result (catdoc's view), a paragraph a line.
struct MainTextView {
    std::vector<std::string> paragraphs, tables, sections;
    std::string text, coded;

    explicit MainTextView(tsr::Document1* model) {
        tsr::DocumentContent* content = model->GetDocumentContent();
        for (uint32_t i = 0; i < content->BaseChildObject1::GetObjectCount(); ++i) {
            auto* section = cast<tsr::Section1>(content->BaseChildObject1::GetObject(i));
            if (!section) continue;
            Ref<tsr::PaperInfo> paper = section->GetPaperInfo();
            Ref<tsr::MarginInfo> margins = section->GetMarginInfo();
            std::string line = "section";
            for (double value : {paper ? paper->GetWidth() : 0, paper ? paper->GetHeight() : 0,
                                 margins ? margins->GetTopMargin() : 0, margins ? margins->GetBottomMargin() : 0,
                                 margins ? margins->GetLeftMargin() : 0, margins ? margins->GetRightMargin() : 0})
                line += "\t" + mainInches(value);
            sections.push_back(line + "\t" + std::to_string(section->GetColumnCount()));
            container(section, 0);
        }
    }

private:
    std::string pendingText, pendingCoded;
    tsr::NamedStyle* pendingNamed = nullptr;

    // The walk links each run's character style to the named style of its paragraph (the
    // paragraph's own style holds the resolved properties, without the link): a paragraph
    // without text has no named style to show.
    void endParagraph(tsr::Paragraph1* paragraph) {
        tsr::ParagraphStyle1* style = paragraph->GetParagraphStyle();
        tsr::NamedStyle* named = style && style->GetNamedStyle() ? style->GetNamedStyle() : pendingNamed;
        bool list = false;
        uint32_t level = 0;
        const bool listed = style && style->GetList(&list) && list && style->GetIndentLevel(&level);
        paragraphs.push_back("paragraph\t" + (named && named->styleName() ? named->styleName()->toUTF8() : "-") + "\t" +
                             (listed ? std::to_string(level) : "-") + "\t" + pendingText);
        text += pendingText + "\n";
        coded += pendingCoded + "\n";
        pendingText.clear();
        pendingCoded.clear();
        pendingNamed = nullptr;
    }
    void inlineContent(tsr::BaseChildObject1* paragraph) {
        for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            tsr::BaseChildObject1* child = paragraph->BaseChildObject1::GetObject(i);
            auto* field = cast<tsr::Tsr_Field>(child);
            if (!field) {
                auto* run = cast<tsr::TextRunBase>(child);
                if (!pendingNamed && run && run->GetStyle()) pendingNamed = run->GetStyle()->GetNamedStyle();
                const std::string own = mainInlineText(child);
                pendingText += own;
                pendingCoded += own;
                continue;
            }
            pendingCoded += " " + mainInlineText(field->m_pFieldInstructions.get()) + " ";
            tsr::FieldContent* result = field->GetFieldContent();
            for (uint32_t j = 0; result && j < result->BaseChildObject1::GetObjectCount(); ++j) {
                auto* inner = cast<tsr::Paragraph1>(result->BaseChildObject1::GetObject(j));
                if (!inner) continue;
                inlineContent(inner);
                if (inner->GetHasEndMarker()) endParagraph(inner);
            }
        }
    }
    void container(tsr::BaseChildObject1* holder, uint32_t depth) {
        for (uint32_t i = 0; i < holder->BaseChildObject1::GetObjectCount(); ++i) {
            tsr::BaseChildObject1* child = holder->BaseChildObject1::GetObject(i);
            if (auto* paragraph = cast<tsr::Paragraph1>(child)) {
                inlineContent(paragraph);
                endParagraph(paragraph);
            } else if (auto* table = cast<tsr::Table1>(child)) {
                tableLines(table, depth + 1);
            }
        }
    }
    void tableLines(tsr::Table1* table, uint32_t depth) {
        // The grid, and with it the cells' column spans, comes from the file at the first layout.
        table->LowLevelLayoutTable();
        tables.push_back("table\t" + std::to_string(depth) + "\t" + std::to_string(table->GetRowCount()));
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            tsr::TableRow1* row = table->GetRow(r);
            std::string line = "row";
            for (uint32_t c = 0; row && c < row->BaseChildObject1::GetObjectCount(); ++c) {
                auto* cell = cast<tsr::TableCell1>(row->BaseChildObject1::GetObject(c));
                if (!cell) continue;
                if (cell->GetMergedWithCellAbove()) {
                    line += "\t^";
                    continue;
                }
                std::string cellText;
                bool first = true;
                for (uint32_t p = 0; p < cell->BaseChildObject1::GetObjectCount(); ++p) {
                    auto* paragraph = cast<tsr::Paragraph1>(cell->BaseChildObject1::GetObject(p));
                    if (!paragraph) continue;
                    cellText += (first ? "" : " / ") + mainInlineText(paragraph);
                    first = false;
                }
                line += "\t" + cellText + (cell->GetColSpan() > 1 ? "*" + std::to_string(cell->GetColSpan()) : "");
            }
            tables.push_back(line);
        }
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            tsr::TableRow1* row = table->GetRow(r);
            for (uint32_t c = 0; row && c < row->BaseChildObject1::GetObjectCount(); ++c)
                if (auto* cell = cast<tsr::TableCell1>(row->BaseChildObject1::GetObject(c))) container(cell, depth);
        }
    }
};

// The named style of a paragraph without text is not compared: the model has no run to carry it.
std::vector<std::string> mainStyledWhereText(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const size_t style = line.find('\t') + 1, level = line.find('\t', style), text = line.find('\t', level + 1);
        if (text + 1 == line.size()) line.replace(style, level - style, "-");
    }
    return lines;
}

struct MainTextSource {
    std::vector<std::string> paragraphs, tables, sections;
};

MainTextSource mainSource(const std::string& listing) {
    MainTextSource source;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("paragraph\t", 0) == 0) source.paragraphs.push_back(line);
        else if (line.rfind("section\t", 0) == 0) source.sections.push_back(line);
        else if (!line.empty()) source.tables.push_back(line);
    }
    return source;
}

std::vector<std::string> mainWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// catdoc joins the words on either side of a section break, so its text is compared with every
// white-space character taken out.
std::string mainWithoutSpace(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

bool mainHaveOffice() { return tsr::testing::HaveCommand("soffice"); }

void mainExpectSource(tsr::Document1* model, const std::string& name) {
    const MainTextView view(model);
    const MainTextSource source = mainSource(tsr::testing::ReadFileText(mainFixture(name + ".source.txt")));
    EXPECT_EQ(mainStyledWhereText(view.paragraphs), mainStyledWhereText(source.paragraphs));
    EXPECT_EQ(view.tables, source.tables);
    EXPECT_EQ(view.sections, source.sections);
}

}  // namespace

// Paragraphs, tables cell by cell and sections as the source documents hold them.
TEST(DocMainTextEndToEndTest, ModelHoldsTheSourcesParagraphsTablesAndSections) {
    for (const char* name : kMainTextFixtures) {
        SCOPED_TRACE(name);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture(std::string(name) + ".doc"), &error);
        ASSERT_TRUE(model) << error.GetErrorCode();
        mainExpectSource(model.get(), name);
    }
}

// LibreOffice's password-protected save of lo_main_text.doc (binary RC4) through the file entry:
// none and 0x8000 without a password, none and 0x8002 with a wrong one, the source's paragraphs,
// tables and sections with the right one.
TEST(DocMainTextEndToEndTest, ProtectedFileOpensWithItsPasswordOnly) {
    struct Case {
        const char* password;
        int32_t code;
    };
    const Case cases[] = {{nullptr, 0x8000}, {"Secret 8", 0x8002}, {"Secret 7", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "(none)");
        Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
        if (c.password) info->m_psPassword = tsr::String::fromUTF8(c.password);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCFile(
            tsr::String::fromUTF8(mainFixture("lo_rc4_main_text.doc")).get(), &error, info.get());
        EXPECT_EQ(error.GetErrorCode(), c.code);
        ASSERT_EQ(bool(model), c.code == 0);
        if (model) mainExpectSource(model.get(), "lo_main_text");
    }
}

// The text is LibreOffice's text export's, word for word, and catdoc's, which prints each field's
// instruction before its result, but for white space.
TEST(DocMainTextEndToEndTest, TextIsLibreOfficesAndCatdocs) {
    for (const char* name : kMainTextFixtures) {
        SCOPED_TRACE(name);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture(std::string(name) + ".doc"), &error);
        ASSERT_TRUE(model);
        const MainTextView view(model.get());
        EXPECT_EQ(mainWords(view.text),
                  mainWords(tsr::testing::ReadFileText(mainFixture(std::string(name) + ".lo.txt"))));
        EXPECT_EQ(mainWithoutSpace(view.coded),
                  mainWithoutSpace(tsr::testing::ReadFileText(mainFixture(std::string(name) + ".catdoc.txt"))));
    }
}

namespace {

// The fields of the main story's top-level paragraphs in reading order, each with the fields of
// its instruction and result after it.
void mainCollectFields(tsr::BaseChildObject1* holder, std::vector<tsr::Tsr_Field*>* fields) {
    for (uint32_t i = 0; holder && i < holder->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* child = holder->BaseChildObject1::GetObject(i);
        auto* field = cast<tsr::Tsr_Field>(child);
        if (!field) {
            mainCollectFields(child, fields);
            continue;
        }
        fields->push_back(field);
        mainCollectFields(field->m_pFieldInstructions.get(), fields);
        mainCollectFields(field->GetFieldContent(), fields);
    }
}

std::vector<tsr::Tsr_Field*> mainFields(tsr::Document1* model) {
    std::vector<tsr::Tsr_Field*> fields;
    mainCollectFields(model->GetDocumentContent(), &fields);
    return fields;
}

// Each field as a line: its kind, instruction, target and result.
std::vector<std::string> mainFieldLines(tsr::Document1* model) {
    std::vector<std::string> lines;
    for (tsr::Tsr_Field* field : mainFields(model))
        lines.push_back(std::to_string(field->GetType()) + "\t" + mainInlineText(field->m_pFieldInstructions.get()) +
                        "\t" + (field->GetHyperlinkURL() ? field->GetHyperlinkURL()->toUTF8() : "") + "\t" +
                        mainInlineText(field->GetFieldContent()));
    return lines;
}

}  // namespace

// The fields of each file: the contents, the page number and the hyperlink, in that order, each
// with its instruction and result.
TEST(DocMainTextEndToEndTest, FieldsKeepKindInstructionAndResult) {
    struct Case {
        const char* name;
        const char* url;
        const char* link;
    };
    const Case cases[] = {{"lo_main_text", "\"https://example.org/main\"", "link to the example"},
                          {"pd_main_text", "\"https://example.org/python\"", "python link"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture(std::string(c.name) + ".doc"), &error);
        ASSERT_TRUE(model);
        const std::vector<tsr::Tsr_Field*> fields = mainFields(model.get());
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0]->GetType(), tsr::Tsr_Field::kTypeTOC);
        EXPECT_EQ(mainInlineText(fields[0]->m_pFieldInstructions.get()).find(" TOC "), 0u);
        EXPECT_EQ(fields[1]->GetType(), tsr::Tsr_Field::kTypePage);
        EXPECT_EQ(mainInlineText(fields[1]->GetFieldContent()), "1");
        EXPECT_EQ(fields[2]->GetType(), tsr::Tsr_Field::kTypeHyperlink);
        EXPECT_EQ(fields[2]->GetHyperlinkURL() ? fields[2]->GetHyperlinkURL()->toUTF8() : "", c.url);
        EXPECT_EQ(mainInlineText(fields[2]->GetFieldContent()), c.link);
    }
}

namespace {

// A stretch to delete, counted from the start of the anchor text (its end from the end anchor's
// start when there is one).
struct FieldStretch {
    const char* name;
    const char16_t* anchor;
    int32_t from, to;
    bool takesField;  // the deletion takes a field with its marks and instruction
    const char16_t* endAnchor = nullptr;
};
// pd_main_text's paragraph "Page 1 holds a python link here.", which holds a page field ("1")
// and a hyperlink field ("python link"), and its table of contents, a field whose result is the
// three paragraphs "Made by python\t1", "Landscape part\t2" and "Legal part\t3".
const FieldStretch kFieldStretches[] = {
    {"inside the link's result", u"python link", 2, 6, false},
    {"the link's whole result", u"python link", 0, 11, true},
    {"from before the link into its result", u"python link", -4, 3, false},
    {"from the link's result into the text after it", u"python link", 7, 14, false},
    {"the whole link and text on both sides", u"python link", -2, 13, true},
    {"the page field's whole result", u"holds a python", -2, -1, true},
    {"the page field and text on both sides", u"holds a python", -4, 1, true},
    {"both fields and the text between them", u"holds a python", -3, 20, true},
    {"the whole table of contents", u"Landscape part\t2", -17, 29, true},
};
// lo_nested_fields: "Outer page 1 inside after." whose link's result ("page 1 inside") holds a
// page field, then a table of a cell "Cell cell link end." holding a link and a cell "Number 1
// here." holding a page field, then "After the table.".
const FieldStretch kNestedFieldStretches[] = {
    {"the nested page field's whole result", u"page 1 inside", 5, 6, true},
    {"the nested page field and the spaces around it", u"page 1 inside", 4, 7, true},
    {"from before the link past the nested field", u"page 1 inside", -2, 7, true},
    {"from the nested field past the link's end", u"page 1 inside", 5, 16, true},
    {"the link holding the nested field, whole", u"page 1 inside", -2, 15, true},
    {"the link in a table cell, whole", u"cell link", -1, 10, true},
    {"the page field in a table cell", u"Number 1", 6, 8, true},
    {"the table holding both, whole", u"after.", 0, 0, true, u"After the table"},
    {"the table alone", u"Cell cell", 0, 0, true, u"After the table"},
};

uint32_t mainGlyphOffsetOf(tsr::Document1* model, const char16_t* text) {
    Ref<tsr::DocSearchResults> found = model->Search(tsr::String::literal(text).get());
    return found->GetResult(0) ? found->GetResult(0)->GetRange()->GetStart()->GetGlyphOffset() : 0xFFFFFFFFu;
}

// Deletes the stretch; the number of undo steps it took, 0 when its anchors are not found.
uint32_t mainDeleteStretch(tsr::Document1* model, const FieldStretch& stretch) {
    tsr::DocumentContent* content = model->GetDocumentContent();
    const uint32_t anchor = mainGlyphOffsetOf(model, stretch.anchor);
    const uint32_t endAnchor = stretch.endAnchor ? mainGlyphOffsetOf(model, stretch.endAnchor) : anchor;
    if (anchor == 0xFFFFFFFFu || endAnchor == 0xFFFFFFFFu) return 0;
    tsr::OfficeUndoManager* undo = model->GetUndoManager();
    const uint32_t undoCount = undo->GetUndoActionCount();
    Ref<tsr::DocumentPosition> from = content->newOffsetPosition(uint32_t(int32_t(anchor) + stretch.from));
    Ref<tsr::DocumentPosition> to = content->newOffsetPosition(uint32_t(int32_t(endAnchor) + stretch.to));
    model->DeleteContent(from.get(), to.get());
    return undo->GetUndoActionCount() - undoCount;
}

// The kept file's main story, a control character as its code in brackets, then its field table
// an entry a line (CP, kind and flags bytes).
std::string mainKeptStoryAndFields(tsr::Document1* model) {
    tsr::DOCDocument* doc = model->m_pDOCDocument.get();
    if (!doc) return {};
    std::u16string text;
    for (uint32_t cp = 0; cp < doc->GetMainDocumentSize(); ++cp) {
        const char16_t c = doc->GetTextChar(cp);
        if (c >= 0x20) text += c;
        else
            for (char digit : "<" + std::to_string(c) + ">") text += char16_t(digit);
    }
    std::string out = tsr::String::create(text)->toUTF8() + "\n";
    tsr::PLC* table = doc->m_pPlcffldMom.get();
    for (uint32_t i = 0; table && i < table->m_uiElements; ++i) {
        auto* entry = dynamic_cast<tsr::FLD*>(table->m_pElements->objectAtIndex(i));
        out += std::to_string(table->m_pCPs[i]) + " " + std::to_string(entry ? entry->fldch_ : 0) + " " +
               std::to_string(entry ? entry->grffld : 0) + "\n";
    }
    return out;
}

struct FieldStretchSave {
    std::string trace, file, text;
    size_t pages, links;  // the model's page and hyperlink fields
};

// For each stretch, from a fresh read of the fixture: deletes it, undoes, redoes and undoes the
// deletion again, and saves after each step. Each save reads back in our reader with the text and
// fields the model shows then; undone, the model has the fields it was read with and the save the
// text and field table the file was read with, mark for mark.
template <size_t N>
void mainSaveStretchSteps(const std::string& fixture, const FieldStretch (&stretches)[N],
                          const tsr::testing::TemporaryFolder& folder, std::vector<FieldStretchSave>* saves) {
    for (const FieldStretch& c : stretches) {
        SCOPED_TRACE(c.name);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture(fixture), &error);
        ASSERT_TRUE(model);
        const std::vector<std::string> fieldsRead = mainFieldLines(model.get());
        const std::string keptAsRead = mainKeptStoryAndFields(model.get());
        ASSERT_NE(keptAsRead.find("HYPERLINK"), std::string::npos);
        const uint32_t steps = mainDeleteStretch(model.get(), c);
        ASSERT_NE(steps, 0u);
        tsr::OfficeUndoManager* undo = model->GetUndoManager();
        for (const char* step : {"deleted", "undone", "redone", "undone again"}) {
            for (uint32_t i = 0; step[0] != 'd' && i < steps; ++i)
                ASSERT_TRUE(step[0] == 'u' ? undo->Undo(nullptr) : undo->Redo(nullptr));
            const std::vector<tsr::Tsr_Field*> fields = mainFields(model.get());
            EXPECT_EQ(fields.size() < fieldsRead.size(), c.takesField && step[0] != 'u') << step;
            if (step[0] == 'u') EXPECT_EQ(mainFieldLines(model.get()), fieldsRead) << step;
            const auto count = [&fields](int32_t type) {
                return size_t(std::count_if(fields.begin(), fields.end(),
                                            [type](tsr::Tsr_Field* field) { return field->GetType() == type; }));
            };
            const std::string file =
                fixture.substr(0, fixture.size() - 4) + "_" + std::to_string(saves->size()) + ".doc";
            ASSERT_TRUE(
                tsr::DOCReaderWriter::DocumentToDOCFile(model.get(), folder.engine(file).get(), &error, nullptr))
                << step << " " << error.GetErrorCode();
            saves->push_back({std::string(c.name) + ", " + step, file, MainTextView(model.get()).text,
                              count(tsr::Tsr_Field::kTypePage), count(tsr::Tsr_Field::kTypeHyperlink)});
            Ref<tsr::Document1> read = mainOpen(folder.native(file), &error);
            ASSERT_TRUE(read) << step;
            EXPECT_EQ(MainTextView(read.get()).text, saves->back().text) << step;
            EXPECT_EQ(mainFieldLines(read.get()), mainFieldLines(model.get())) << step;
            if (step[0] == 'u') EXPECT_EQ(mainKeptStoryAndFields(read.get()), keptAsRead) << step;
        }
    }
}

// LibreOffice's text and flat exports of the fixture and of each save, into out/.
void mainExportWithOffice(const tsr::testing::TemporaryFolder& folder, const std::string& fixture,
                          const std::vector<FieldStretchSave>& saves) {
    folder.write(fixture, tsr::testing::ReadFileBytes(mainFixture(fixture)));
    std::string files = " '" + folder.native(fixture) + "'";
    for (const FieldStretchSave& saved : saves) files += " '" + folder.native(saved.file) + "'";
    for (const char* to : {"txt:Text (encoded):UTF8", "fodt"}) {
        const tsr::testing::ToolRun run = tsr::testing::RunShell(
            "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" +
            folder.native("profile") + " --convert-to '" + to + "' --outdir '" + folder.native("out") + "'" + files);
        ASSERT_EQ(run.status, 0) << run.output;
    }
}

size_t mainOccurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// LibreOffice's flat export shows a field it understands as such, not as its text: a page number
// for each page field the model has, a link with its target for each hyperlink.
void mainExpectOfficeFields(const std::string& flat, size_t pages, size_t links) {
    EXPECT_EQ(mainOccurrences(flat, "<text:page-number"), pages);
    EXPECT_EQ(mainOccurrences(flat, "xlink:href=\"https://example.org/"), links);
}

std::string mainOut(const std::string& file, const char* extension) {
    return "out/" + file.substr(0, file.size() - 4) + extension;
}

// An export's text without the byte-order mark LibreOffice puts first and without the labels it
// gives list paragraphs (four spaces a level, then "1.", "a)" or a bullet, and a space), as the
// model's text has them.
std::string mainExportedText(const tsr::testing::TemporaryFolder& folder, const std::string& file) {
    std::string text = folder.read(mainOut(file, ".txt"));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t label = line.find_first_not_of(' ');
        const size_t space = label == std::string::npos ? label : line.find(' ', label);
        if (label >= 4 && space != std::string::npos && space > label) {
            const std::string token = line.substr(label, space - label);
            if (token.back() == '.' || token.back() == ')' || token == "\u2022" || token == "\u25e6")
                line.erase(0, space + 1);
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace

// Deleted outright, a stretch reaching into the field's result comes back on undo, and redo
// deletes it again.
TEST(DocMainTextEndToEndTest, AnUndoneDeletionIntoAFieldsResultGivesItsTextBack) {
    for (const FieldStretch& c : kFieldStretches) {
        SCOPED_TRACE(c.name);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture("pd_main_text.doc"), &error);
        ASSERT_TRUE(model);
        tsr::DocumentContent* content = model->GetDocumentContent();
        const std::string original = mainInlineText(content);
        const uint32_t steps = mainDeleteStretch(model.get(), c);
        const std::string deleted = mainInlineText(content);
        ASSERT_NE(deleted, original);
        tsr::OfficeUndoManager* undo = model->GetUndoManager();
        for (uint32_t i = 0; i < steps; ++i) ASSERT_TRUE(undo->Undo(nullptr));
        EXPECT_EQ(mainInlineText(content), original);
        for (uint32_t i = 0; i < steps; ++i) ASSERT_TRUE(undo->Redo(nullptr));
        EXPECT_EQ(mainInlineText(content), deleted);
    }
}

// The kept file follows a deletion near a field, its undo, its redo and its undo again, also where
// the deletion took a field whole and undo gave it back: each save reads back in our reader and in
// LibreOffice with the text and the working fields the model shows then.
TEST(DocMainTextEndToEndTest, SaveAfterADeletionNearAFieldAndItsUndoHoldsTheModelsText) {
    tsr::testing::TemporaryFolder folder;
    std::vector<FieldStretchSave> saves;
    mainSaveStretchSteps("pd_main_text.doc", kFieldStretches, folder, &saves);
    if (HasFatalFailure()) return;
    if (!mainHaveOffice()) GTEST_SKIP() << "soffice (LibreOffice) is not installed";
    mainExportWithOffice(folder, "pd_main_text.doc", saves);
    if (HasFatalFailure()) return;
    {
        tsr::ErrorOb error;
        Ref<tsr::Document1> read = mainOpen(mainFixture("pd_main_text.doc"), &error);
        ASSERT_TRUE(read);
        ASSERT_EQ(mainWords(mainExportedText(folder, "pd_main_text.doc")), mainWords(MainTextView(read.get()).text));
    }
    mainExpectOfficeFields(folder.read("out/pd_main_text.fodt"), 1, 1);
    // Undone, the save is the original to LibreOffice also in its paragraphs' styles and list
    // levels, its tables and its sections (make_main_text.py --view lists them).
    const bool view = tsr::testing::HavePythonModule("lxml");
    const std::string script = mainFixture("make_main_text.py") + " --view ";
    const tsr::testing::ToolRun original =
        view ? tsr::testing::RunPythonChecker(script + folder.native("out/pd_main_text.fodt"))
             : tsr::testing::ToolRun();
    if (view) ASSERT_EQ(original.status, 0) << original.output;
    for (const FieldStretchSave& saved : saves) {
        SCOPED_TRACE(saved.trace);
        EXPECT_EQ(mainWords(mainExportedText(folder, saved.file)), mainWords(saved.text));
        mainExpectOfficeFields(folder.read(mainOut(saved.file, ".fodt")), saved.pages, saved.links);
        if (!view || saved.trace.find(", undone") == std::string::npos) continue;
        const tsr::testing::ToolRun ours =
            tsr::testing::RunPythonChecker(script + folder.native(mainOut(saved.file, ".fodt")));
        ASSERT_EQ(ours.status, 0) << ours.output;
        EXPECT_EQ(ours.output, original.output);
    }
}

// The same for fields nested in a link's result and fields in table cells.
TEST(DocMainTextEndToEndTest, SaveAfterADeletionNearANestedFieldAndItsUndoHoldsTheModelsText) {
    tsr::testing::TemporaryFolder folder;
    std::vector<FieldStretchSave> saves;
    mainSaveStretchSteps("lo_nested_fields.doc", kNestedFieldStretches, folder, &saves);
    if (HasFatalFailure()) return;
    if (!mainHaveOffice()) GTEST_SKIP() << "soffice (LibreOffice) is not installed";
    mainExportWithOffice(folder, "lo_nested_fields.doc", saves);
    if (HasFatalFailure()) return;
    ASSERT_EQ(mainWords(mainExportedText(folder, "lo_nested_fields.doc")),
              mainWords("Outer page 1 inside after.\nCell cell link end.\nNumber 1 here.\nAfter the table.\n"));
    mainExpectOfficeFields(folder.read("out/lo_nested_fields.fodt"), 2, 2);
    for (const FieldStretchSave& saved : saves) {
        SCOPED_TRACE(saved.trace);
        EXPECT_EQ(mainWords(mainExportedText(folder, saved.file)), mainWords(saved.text));
        mainExpectOfficeFields(folder.read(mainOut(saved.file, ".fodt")), saved.pages, saved.links);
    }
}

// A read document saved through DocumentToDOCFile: LibreOffice reads the save with the text of its
// export of the original and, in its flat export, the same paragraphs (style, list level, text),
// tables and sections as in its flat export of the original (make_main_text.py --view lists both).
TEST(DocMainTextEndToEndTest, SaveReadsInLibreOfficeAsTheOriginal) {
    if (!mainHaveOffice()) GTEST_SKIP() << "soffice (LibreOffice) is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    tsr::testing::TemporaryFolder folder;
    // One LibreOffice start for each export of all the files: a start with a fresh profile is slow.
    std::string files;
    for (const char* name : kMainTextFixtures) {
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = mainOpen(mainFixture(std::string(name) + ".doc"), &error);
        ASSERT_TRUE(model) << name;
        const std::string saved = folder.native(std::string(name) + "_saved.doc");
        ASSERT_TRUE(
            tsr::DOCReaderWriter::DocumentToDOCFile(model.get(), tsr::String::fromUTF8(saved).get(), &error, nullptr))
            << name << " " << error.GetErrorCode();
        const std::string original = folder.native(std::string(name) + ".doc");
        tsr::testing::WriteFileBytes(original, tsr::testing::ReadFileBytes(mainFixture(std::string(name) + ".doc")));
        files += " '" + saved + "' '" + original + "'";
    }
    for (const char* to : {"txt:Text (encoded):UTF8", "fodt"}) {
        const tsr::testing::ToolRun run = tsr::testing::RunShell(
            "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" +
            folder.native("profile") + " --convert-to '" + to + "' --outdir '" + folder.native("out") + "'" + files);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    for (const char* name : kMainTextFixtures) {
        SCOPED_TRACE(name);
        const std::string saved = "out/" + std::string(name) + "_saved", original = "out/" + std::string(name);
        EXPECT_EQ(mainWords(folder.read(saved + ".txt")), mainWords(folder.read(original + ".txt")));
        const std::string script = mainFixture("make_main_text.py") + " --view ";
        const tsr::testing::ToolRun ours = tsr::testing::RunPythonChecker(script + folder.native(saved + ".fodt"));
        const tsr::testing::ToolRun theirs = tsr::testing::RunPythonChecker(script + folder.native(original + ".fodt"));
        ASSERT_EQ(ours.status, 0) << ours.output;
        ASSERT_EQ(theirs.status, 0) << theirs.output;
        EXPECT_EQ(ours.output, theirs.output);
        EXPECT_NE(theirs.output.find("\nsection\t"), std::string::npos) << theirs.output;
        EXPECT_NE(theirs.output.find("\ntable\t2\t"), std::string::npos) << theirs.output;
    }
}

// The 8-bit copy of a LibreOffice save (a cp1252 piece) opens through the file entry with the
// text LibreOffice exports, but for the byte 0x81, which cp1252 leaves undefined and LibreOffice
// drops while the model keeps it as U+0081.
TEST(DocMainTextEndToEndTest, EightBitPieceOpensWithLibreOfficesText) {
    tsr::ErrorOb error;
    Ref<tsr::Document1> model = mainOpen(mainFixture("lo_8bit.doc"), &error);
    ASSERT_TRUE(model);
    MainTextView view(model.get());
    const std::string dropped = "\xC2\x81";
    const size_t at = view.text.find(dropped);
    ASSERT_NE(at, std::string::npos);
    view.text.erase(at, dropped.size());
    std::vector<std::string> lines;
    std::istringstream in(view.text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::vector<std::string> expected;
    std::istringstream want(tsr::testing::ReadFileText(mainFixture("lo_8bit.expected.txt")));
    for (std::string line; std::getline(want, line);)
        if (!line.empty()) expected.push_back(line);
    EXPECT_EQ(lines, expected);
}
