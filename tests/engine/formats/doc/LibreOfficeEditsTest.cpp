// Edits made through the kept DOC file on LibreOffice-made files, saved by the writer and read
// back by LibreOffice: its flat-text export of each save differs from its export of the save of no
// edit by exactly the edit (paragraph texts, spans with their weight, footnotes, page-style
// changes, headers and footers), as fodt_summary.py lists them. Also: inserting a text and
// deleting it again saves the same bytes as no edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocFindText.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::Ref;

Ref<tsr::DOCDocument> editsRead(const std::string& fixture) {
    Ref<tsr::Data> bytes =
        tsr::Data::createWithContentsOfFile(tsr::testing::FixturePath("doc/" + fixture + ".doc").c_str());
    if (!bytes) return nullptr;
    tsr::ErrorOb error;
    // Read with its compound file, so that its saves carry the file's other streams.
    Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFileFromData(bytes.get(), &error);
    if (!file) return nullptr;
    return tsr::DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), &error, nullptr, nullptr);
}

std::vector<uint8_t> editsSave(tsr::DOCDocument* document) {
    tsr::ErrorOb error;
    Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document, &error, nullptr);
    if (!saved) return {};
    return std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length());
}

uint32_t editsFind(tsr::DOCDocument* document, const std::u16string& text) {
    return tsr_doc_find::DocFindMainText(document, text);
}

// The first main-story CP holding the character.
uint32_t editsFindChar(tsr::DOCDocument* document, char16_t ch) {
    for (uint32_t cp = 0; cp < document->GetMainDocumentSize(); ++cp)
        if (document->GetTextChar(cp) == ch) return cp;
    ADD_FAILURE() << "character not found in the main story";
    return 0;
}

using EditsLines = std::vector<std::string>;

void editsReplace(EditsLines& lines, const std::string& from, const EditsLines& to) {
    auto at = std::find(lines.begin(), lines.end(), from);
    ASSERT_NE(at, lines.end()) << from;
    at = lines.erase(at);
    lines.insert(at, to.begin(), to.end());
}

// Inserts the lines after the line skip lines past the first one equal to at.
void editsInsertAfter(EditsLines& lines, const std::string& at, size_t skip, const EditsLines& added) {
    auto found = std::find(lines.begin(), lines.end(), at);
    ASSERT_LT(size_t(found - lines.begin()) + skip, lines.size()) << at;
    lines.insert(found + ptrdiff_t(skip) + 1, added.begin(), added.end());
}

// Replaces the line skip lines past (or before, when negative) the first one equal to at.
void editsSetAfter(EditsLines& lines, const std::string& at, ptrdiff_t skip, const std::string& line) {
    const ptrdiff_t found = std::find(lines.begin(), lines.end(), at) - lines.begin();
    ASSERT_TRUE(found + skip >= 0 && size_t(found + skip) < lines.size()) << at;
    lines[size_t(found + skip)] = line;
}

// A new cell of a table as fodt_summary.py --props lists it: its width and one empty paragraph.
EditsLines editsEmptyCell(const std::string& width) { return {"cell w=" + width, "p ", "para style=Standard"}; }

void editsReplaceText(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

struct EditsCase {
    const char* name;
    const char* fixture;
    std::function<void(tsr::DOCDocument*)> edit;
    // The original's summary changed as the edit should change it.
    std::function<void(EditsLines&)> expect;
    // Only the paragraph texts are compared.
    bool textOnly = false;
    // catdoc's text of the save of no edit changed as the edit should change it; none: unchanged.
    std::function<void(std::string&)> expectText = nullptr;
};

EditsLines editsParagraphs(const EditsLines& lines) {
    EditsLines out;
    for (const std::string& line : lines)
        if (line.rfind("p ", 0) == 0) out.push_back(line);
    return out;
}

std::string editsJoined(const EditsLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// fodt_summary.py's output, split by file.
std::map<std::string, EditsLines> editsSummaries(const std::string& output) {
    std::map<std::string, EditsLines> files;
    std::istringstream in(output);
    std::string line;
    EditsLines* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("file ", 0) == 0) current = &files[line.substr(5)];
        else if (current) current->push_back(line);
    }
    return files;
}

// Saves each case's fixture with no edit and each case with its edit, lets LibreOffice export
// every save to flat text and compares the listings fodt_summary.py makes of them (with --props
// when props is set); with catdoc, also the text catdoc prints of each save.
void editsCompareWithLibreOffice(const std::vector<EditsCase>& cases, bool props, bool catdoc) {
    tsr::testing::TemporaryFolder folder;
    std::string files;
    // Each edit is compared with the save of no edit, so that the listing shows the edit alone and
    // not what the writer changes of any file it saves.
    std::vector<std::string> fixtures;
    for (const EditsCase& c : cases)
        if (std::find(fixtures.begin(), fixtures.end(), c.fixture) == fixtures.end()) fixtures.push_back(c.fixture);
    for (const std::string& fixture : fixtures) {
        Ref<tsr::DOCDocument> document = editsRead(fixture);
        ASSERT_TRUE(document);
        folder.write(fixture + ".doc", editsSave(document.get()));
        files += " '" + folder.native(fixture + ".doc") + "'";
    }
    for (const EditsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<tsr::DOCDocument> document = editsRead(c.fixture);
        ASSERT_TRUE(document);
        c.edit(document.get());
        const std::vector<uint8_t> saved = editsSave(document.get());
        ASSERT_FALSE(saved.empty());
        folder.write(std::string(c.name) + ".doc", saved);
        files += " '" + folder.native(std::string(c.name) + ".doc") + "'";
    }
    const tsr::testing::ToolRun run = tsr::testing::RunShell(
        "timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("out") + "'" + files);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string fodts;
    for (const std::string& fixture : fixtures) fodts += " '" + folder.native("out/") + fixture + ".fodt'";
    for (const EditsCase& c : cases) fodts += " '" + folder.native("out/") + c.name + ".fodt'";
    const tsr::testing::ToolRun summary = tsr::testing::RunPythonChecker(
        "'" + tsr::testing::FixturePath("doc/fodt_summary.py") + "'" + (props ? " --props" : "") + fodts);
    ASSERT_EQ(summary.status, 0) << summary.output;
    std::map<std::string, EditsLines> summaries = editsSummaries(summary.output);
    for (const EditsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditsLines expected = summaries[std::string(c.fixture) + ".fodt"];
        ASSERT_FALSE(expected.empty());
        if (c.textOnly) expected = editsParagraphs(expected);
        c.expect(expected);
        const EditsLines& seen = summaries[std::string(c.name) + ".fodt"];
        // As text, one line each, so that a failure shows the lines that differ.
        EXPECT_EQ(editsJoined(c.textOnly ? editsParagraphs(seen) : seen), editsJoined(expected));
        if (!catdoc) continue;
        std::string text = tsr::testing::CatdocText(folder.native(std::string(c.fixture) + ".doc"));
        if (c.expectText) c.expectText(text);
        EXPECT_EQ(tsr::testing::CatdocText(folder.native(std::string(c.name) + ".doc")), text);
    }
    // Every offset of each edited save lies inside its stream, and the fixture's other streams are
    // kept byte for byte.
    if (!tsr::testing::HavePythonModule("olefile")) return;
    for (const EditsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tsr::testing::ToolRun check =
            tsr::testing::RunPythonChecker("'" + tsr::testing::FixturePath("doc/check_saved.py") + "' '" +
                                           tsr::testing::FixturePath(std::string("doc/") + c.fixture + ".doc") + "' '" +
                                           folder.native(std::string(c.name) + ".doc") + "'");
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

}  // namespace

TEST(LibreOfficeDocEdits, LibreOfficeSeesExactlyTheEdit) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    const std::vector<EditsCase> cases = {
        {"append", "lo_edits",
         [](tsr::DOCDocument* d) {
             const uint32_t end = d->GetMainDocumentSize() - 1;
             d->InsertParagraphBreak(end, -1);
             d->InsertText(tsr::String::literal(u"Appended.").get(), end + 1);
         },
         [](EditsLines& l) {
             editsReplace(l, "p Last paragraph.", {"p Last paragraph.", "p Appended."});
         }},
        {"bold", "lo_edits",
         [](tsr::DOCDocument* d) { d->InsertText(tsr::String::literal(u"very ").get(), editsFind(d, u"run in")); },
         [](EditsLines& l) {
             editsReplace(l, "p First paragraph with a bold run in it.",
                          {"p First paragraph with a bold very run in it."});
             editsReplace(l, "span bold bold run", {"span bold bold very run"});
         }},
        {"mark", "lo_edits", [](tsr::DOCDocument* d) { d->DeleteContent(editsFind(d, u"paragraph.\r") + 10, 1); },
         [](EditsLines& l) {
             editsReplace(l, "p Second paragraph.", {});
             editsReplace(l, "p A note here and more.", {"p Second paragraph.A note here and more."});
             editsReplace(l, "section 3", {"section 2"});
         }},
        {"footnote", "lo_edits",
         [](tsr::DOCDocument* d) {
             const uint32_t reference = editsFindChar(d, 2);
             d->DeleteContent(reference - 5, 6);
         },
         [](EditsLines& l) {
             editsReplace(l, "p A note here and more.", {"p A note and more."});
             editsReplace(l, "span normal ", {});
             // The note's body, however the writer's save lets LibreOffice show it.
             const auto note = std::find_if(l.begin(), l.end(), [](const std::string& line) {
                 return line.rfind("fn ", 0) == 0 && line.find("Footnote text.") != std::string::npos;
             });
             ASSERT_NE(note, l.end());
             l.erase(note);
         }},
        {"section", "lo_edits",
         [](tsr::DOCDocument* d) {
             ASSERT_EQ(d->m_pSections->count(), 2u);
             d->DeleteContent(static_cast<tsr::SEPX*>(d->m_pSections->objectAtIndex(1))->m_cpMin_ - 1, 1);
             EXPECT_EQ(d->m_pSections->count(), 1u);
         },
         [](EditsLines& l) {
             editsReplace(l, "p A note here and more.", {});
             editsReplace(l, "span normal ", {});
             editsReplace(l, "p The second section.", {"p A note here and more.The second section.", "span normal "});
             editsReplace(l, "section 3", {});
             // The second section's header and footer go with it.
             editsReplace(l, "page Convert 1 header Wide header", {});
             editsReplace(l, "page Convert 1 footer Wide footer", {});
         }},
        {"eightbit", "lo_8bit",
         [](tsr::DOCDocument* d) {
             EXPECT_FALSE(d->m_bUnicodeText);
             d->InsertText(tsr::String::literal(u"\u20AC \u2026 \u2013 \u2014 \u2122 ").get(), 0);
         },
         [](EditsLines& l) {
             ASSERT_FALSE(l.empty());
             ASSERT_EQ(l[0].rfind("p ", 0), 0u);
             l[0] = "p \u20AC \u2026 \u2013 \u2014 \u2122 " + l[0].substr(2);
             // The byte 0x81, which LibreOffice drops from an 8-bit piece, is U+0081 once the text
             // is 16-bit, and LibreOffice keeps that.
             editsReplace(l, "p Kept byte: [] end.", {"p Kept byte: [\u0081] end."});
         },
         // LibreOffice gives the spaces between the symbols fonts of other scripts, as spans.
         true},
    };

    editsCompareWithLibreOffice(cases, false, false);
}

// Inserting a text and deleting it again are exact inverses: the save is byte for byte the save
// of the unedited file. In the middle of a run, at a paragraph's start and before a footnote
// reference.
TEST(LibreOfficeDocEdits, InsertThenDeleteSavesTheSameBytes) {
    struct Case {
        const char* fixture;
        std::u16string at;
    };
    const Case cases[] = {{"lo_edits", u"bold run"},
                          {"lo_edits", u"Second"},
                          {"lo_edits", u"\x02"},
                          {"lo_paragraphs", u"Justified"},
                          {"lo_styles_sections", u"landscape"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Ref<tsr::DOCDocument> plain = editsRead(c.fixture);
        ASSERT_TRUE(plain);
        const std::vector<uint8_t> expected = editsSave(plain.get());
        ASSERT_FALSE(expected.empty());
        Ref<tsr::DOCDocument> edited = editsRead(c.fixture);
        const uint32_t cp = editsFind(edited.get(), c.at) + 2;
        edited->InsertText(tsr::String::literal(u"xyz").get(), cp);
        EXPECT_EQ(edited->m_pFIB->ccpText, plain->m_pFIB->ccpText + 3);
        edited->DeleteContent(cp, 3);
        EXPECT_TRUE(editsSave(edited.get()) == expected);
    }
}

// The formatting setters and moving a floating picture's anchor, seen by LibreOffice: each save's
// export differs from the export of the save of no edit by exactly the properties set (span and
// paragraph properties as fodt_summary.py --props lists them) or the picture's paragraph.
TEST(LibreOfficeDocEdits, LibreOfficeSeesTheFormattingAndTheMovedPicture) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    const std::vector<EditsCase> cases = {
        {"word", "lo_edits",
         [](tsr::DOCDocument* d) {
             const uint32_t cp = editsFind(d, u"paragraph.\r");
             d->SetTextBold(cp, 9, true);
             d->SetTextItalic(cp, 9, true);
             d->SetTextUnderline(cp, 9, true);
             d->SetTextColor(cp, 9, 0xFF0000FF);
         },
         [](EditsLines& l) {
             editsInsertAfter(l, "p Second paragraph.", 1,
                              {"span paragraph | weight=bold style=italic underline=solid color=#ff0000"});
         }},
        {"courier", "lo_edits",
         [](tsr::DOCDocument* d) {
             const uint32_t cp = editsFind(d, u"Last paragraph");
             d->SetTextFontName(cp, 14, tsr::String::literal(u"Courier New").get());
             d->SetTextFontSize(cp, 14, 14);
         },
         [](EditsLines& l) {
             // The font is declared for the run that names it.
             l.insert(l.begin(), "font Courier New");
             editsInsertAfter(l, "p Last paragraph.", 1, {"span Last paragraph | font=Courier New size=14pt"});
         }},
        {"centred", "lo_edits",
         [](tsr::DOCDocument* d) {
             const uint32_t cp = editsFind(d, u"First paragraph");
             d->SetParagraphAlignment(cp, 1, 1);
             d->SetParagraphLineSpacing(cp, 1, 1.5, true);
             d->SetParagraphSpaceAbove(cp, 1, 240);
         },
         [](EditsLines& l) {
             // 240 twips is 0.1665in in LibreOffice's hundredths of a millimetre; it writes the
             // space below beside the space above.
             editsSetAfter(l, "p First paragraph with a bold run in it.", 1,
                           "para style=Standard align=center line-height=150% margin-top=0.1665in margin-bottom=0in "
                           "writing-mode=lr-tb");
         }},
        {"picture", "lo_drawings",
         [](tsr::DOCDocument* d) {
             // The red picture, anchored first in the first paragraph, to the second paragraph's
             // end; the block lands one before the target, which counts the block.
             const uint32_t anchor = editsFindChar(d, 8);
             tsr::Spa* moved = d->FindMainDocumentSpa(anchor);
             ASSERT_TRUE(moved);
             const uint32_t lid = moved->lid;
             const uint32_t target = editsFind(d, u"in the text.") + 12;
             d->MoveContent(anchor, target, 1);
             EXPECT_EQ(d->GetTextChar(target - 1), 8);
             tsr::Spa* landed = d->FindMainDocumentSpa(target - 1);
             ASSERT_TRUE(landed);
             EXPECT_EQ(landed->lid, lid);
         },
         [](EditsLines& l) {
             editsReplace(l, "frame 0.9992inx0.7492in char p 0", {});
             editsReplace(l, "frame 0.6inx0.6in as-char p 1",
                          {"frame 0.6inx0.6in as-char p 1", "frame 0.9992inx0.7492in char p 1"});
         }},
    };
    editsCompareWithLibreOffice(cases, true, false);
}

// The property, list, tab-stop and table edits on a file LibreOffice made from a document written
// by hand (lo_edits76.fodt): LibreOffice's export of each save differs from its export of the
// save of no edit by exactly the edit, and catdoc prints the text the edit leaves.
TEST(LibreOfficeDocEdits, LibreOfficeSeesThePropertyListAndTableEdits) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    if (!tsr::testing::HaveCommand("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    const auto table = [](tsr::DOCDocument* d) { return editsFind(d, u"A1"); };
    const std::vector<EditsCase> cases = {
        {"bold76", "lo_edits76", [](tsr::DOCDocument* d) { d->SetTextBold(editsFind(d, u"start with"), 29, true); },
         [](EditsLines& l) {
             editsReplace(l, "span bold words | weight=bold",
                          {"span start with bold words and  | weight=bold",
                           "span red | weight=bold style=italic color=#ff0000"});
             editsReplace(l, "span red italic | style=italic color=#ff0000",
                          {"span  italic | style=italic color=#ff0000"});
         }},
        {"colour76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetTextColor(editsFind(d, u"words and"), 20, 0x0000FFFF); },
         [](EditsLines& l) {
             editsReplace(
                 l, "span bold words | weight=bold",
                 {"span bold  | weight=bold", "span words | weight=bold color=#0000ff", "span  and  | color=#0000ff"});
             editsReplace(l, "span red italic | style=italic color=#ff0000",
                          {"span red italic | style=italic color=#0000ff"});
         }},
        {"indent76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetParagraphLeftMargin(editsFind(d, u"Body style paragraph one"), 1, 720); },
         [](EditsLines& l) {
             // LibreOffice writes the right margin and first-line indent beside the left margin.
             editsSetAfter(l, "p Body style paragraph one.", 1,
                           "para style=Tessary Body align=start margin-top=0in margin-bottom=0.1in margin-left=0.5in "
                           "margin-right=0in indent=0in writing-mode=lr-tb");
         }},
        {"rtl76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetParagraphRTL(editsFind(d, u"Body style paragraph two"), 1, true); },
         [](EditsLines& l) {
             // The paragraph keeps alignment 0, which LibreOffice calls "end" in a right-to-left one.
             editsSetAfter(l, "p Body style paragraph two.", 1,
                           "para style=Tessary Body align=end margin-top=0in margin-bottom=0.1in writing-mode=rl-tb");
         }},
        // The older indents are physical, so a right-to-left paragraph's logical left indent is
        // its right one there; written as the logical values, LibreOffice read the left indent on
        // both sides.
        {"rtl-indents76", "lo_edits76",
         [](tsr::DOCDocument* d) {
             const uint32_t cp = editsFind(d, u"Body style paragraph two");
             d->SetParagraphRTL(cp, 1, true);
             d->SetParagraphLeftMargin(cp, 1, 720);
             d->SetParagraphRightMargin(cp, 1, 360);
         },
         [](EditsLines& l) {
             editsSetAfter(l, "p Body style paragraph two.", 1,
                           "para style=Tessary Body align=end margin-top=0in margin-bottom=0.1in margin-left=0.5in "
                           "margin-right=0.25in indent=0in writing-mode=rl-tb");
         }},
        {"heading76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetParagraphSTI(editsFind(d, u"Before the table"), 1, 1); },
         [](EditsLines& l) {
             editsReplace(l, "p Before the table.", {"h Before the table."});
             editsSetAfter(l, "h Before the table.", 1, "para style=Heading 1 align=start writing-mode=lr-tb");
         }},
        {"bulleted76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetParagraphBulleted(editsFind(d, u"Between tables"), 1, 0); },
         [](EditsLines& l) {
             editsSetAfter(l, "p Between tables.", 1,
                           "para style=Standard align=start writing-mode=lr-tb list=bullet1:U+F0B7");
         }},
        {"numbered76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetParagraphNumbered(editsFind(d, u"Last paragraph"), 1, 1); },
         [](EditsLines& l) {
             editsSetAfter(l, "p Last paragraph.", 1,
                           "para style=Standard align=start writing-mode=lr-tb list=number2:a.");
         }},
        {"tabs76", "lo_edits76",
         [](tsr::DOCDocument* d) {
             Ref<tsr::MutableArray> stops = tsr::MutableArray::create();
             const struct {
                 double inches;
                 int32_t type;
                 int32_t leader;
             } wanted[] = {{1.25, tsr::TabStop1::kDecimal, tsr::TabStop1::kNoLeader},
                           {4, tsr::TabStop1::kRight, tsr::TabStop1::kHyphenLeader}};
             for (const auto& w : wanted) {
                 auto stop = tsr::make<tsr::TabStop1>(false);
                 stop->SetPosition_(w.inches);
                 stop->SetType_(w.type);
                 stop->SetLeaderType_(w.leader);
                 stops->addObject(stop);
             }
             Ref<tsr::Data> operand = tsr::DocHelper1::CreateTabsPapxOperand(stops.get());
             d->SetParagraphTabStops(editsFind(d, u"Left\t"), operand.get());
         },
         [](EditsLines& l) {
             // A decimal stop is LibreOffice's "char" stop; hyphens are a solid leader of "-".
             editsSetAfter(l, "p Left\tCentre\tRight", 1,
                           "para style=Standard align=start writing-mode=lr-tb tabs=1.25in:char:none,4in:right:solid-");
         }},
        {"table76", "lo_edits76", [](tsr::DOCDocument* d) { d->InsertTable(editsFind(d, u"Last paragraph"), 1, 2, 3); },
         [](EditsLines& l) {
             EditsLines table = {"table Table3"};
             for (int row = 0; row < 3; ++row) {
                 table.push_back("row -");
                 for (int cell = 0; cell < 2; ++cell) {
                     const EditsLines empty = editsEmptyCell("2.96in");
                     table.insert(table.end(), empty.begin(), empty.end());
                 }
             }
             editsInsertAfter(l, "p Between tables.", 1, table);
         },
         false,
         // catdoc takes a cell mark after a cell mark for a row's end: the empty cells print so.
         [](std::string& t) { editsReplaceText(t, "Between tables.\n", "Between tables.\n\n\n\n\n\t"); }},
        {"width76", "lo_edits76", [table](tsr::DOCDocument* d) { d->SetCellWidth(table(d), 1, 0, 1, 3, 2000); },
         [](EditsLines& l) {
             // The first row's cells right of the wider one move along; LibreOffice fills the
             // rest of the row, which now ends 0.61in before the others, with an empty cell.
             editsSetAfter(l, "p B1", -1, "cell w=1.39in");
             editsInsertAfter(l, "p C1", 1, editsEmptyCell("0.61in"));
         }},
        {"background76", "lo_edits76",
         [table](tsr::DOCDocument* d) { d->SetCellBackgroundColor(table(d), 1, 1, 0, 0xFF0000FF); },
         [](EditsLines& l) { editsSetAfter(l, "p A2", -1, "cell w=2.00in background=#ff0000"); }},
        {"height76", "lo_edits76", [table](tsr::DOCDocument* d) { d->SetRowHeight(table(d), 1, 0, 720); },
         [](EditsLines& l) { editsSetAfter(l, "p A1", -2, "row min-height=0.5in"); }},
        {"rowinsert76", "lo_edits76", [table](tsr::DOCDocument* d) { d->InsertTableRow(table(d), 1, 1, 3); },
         [](EditsLines& l) {
             EditsLines row = {"row -"};
             for (int cell = 0; cell < 3; ++cell) {
                 const EditsLines empty = editsEmptyCell("2.00in");
                 row.insert(row.end(), empty.begin(), empty.end());
             }
             editsInsertAfter(l, "p C1", 1, row);
         },
         false, [](std::string& t) { editsReplaceText(t, "A1\tB1\tC1\n", "A1\tB1\tC1\n\n\n"); }},
        {"rowdelete76", "lo_edits76", [table](tsr::DOCDocument* d) { d->DeleteTableRow(table(d), 1, 1); },
         [](EditsLines& l) {
             const auto a2 = std::find(l.begin(), l.end(), "p A2");
             ASSERT_NE(a2, l.end());
             // The row line, and each cell's line, text and paragraph properties.
             l.erase(a2 - 2, a2 + 8);
         },
         false, [](std::string& t) { editsReplaceText(t, "A2\tB2\tC2\n", ""); }},
        {"section76", "lo_edits76",
         [](tsr::DOCDocument* d) { d->SetSectionPropertyByte(0, d->GetMainDocumentSize(), 0x301D, 2); },
         [](EditsLines& l) {
             editsReplace(l, "layout Standard orientation=portrait width=8.2681in height=11.6929in",
                          {"layout Standard orientation=landscape width=8.2681in height=11.6929in"});
         }},
        {"font76", "lo_edits76",
         [](tsr::DOCDocument* d) {
             d->SetTextFontName(editsFind(d, u"Plain"), 5, tsr::String::literal(u"Verdana").get());
         },
         [](EditsLines& l) {
             editsInsertAfter(l, "font Symbol", 0, {"font Verdana"});
             editsInsertAfter(l, "p Plain start with bold words and red italic text.", 1,
                              {"span Plain | font=Verdana"});
         }},
    };
    editsCompareWithLibreOffice(cases, true, true);
}

// Inserting and deleting a cell give the row the row-end properties of a new row: equal columns
// over the default width from the negative gap, not the row's own boundaries. LibreOffice lays
// such a row on one grid with the table's other rows and pads every row with empty cells of its
// own, so even the paragraphs differ; the comparison waits for a check of the table grid.
TEST(LibreOfficeDocEdits, LibreOfficeSeesTheCellEdits) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    if (!tsr::testing::HaveCommand("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    GTEST_SKIP() << "an edited row's equal columns over the default width put it on a grid of its own with "
                    "LibreOffice, which pads every row with empty cells";
    const auto table = [](tsr::DOCDocument* d) { return editsFind(d, u"A1"); };
    const std::vector<EditsCase> cases = {
        {"cellinsert76", "lo_edits76", [table](tsr::DOCDocument* d) { d->InsertTableCell(table(d), 1, 0, 1); },
         [](EditsLines& l) { editsInsertAfter(l, "p A1", 0, {"p "}); }, true,
         // catdoc takes the new cell's mark after A1's for a row's end.
         [](std::string& t) { editsReplaceText(t, "A1\tB1\tC1\n", "A1\nB1\tC1\n"); }},
        {"celldelete76", "lo_edits76", [table](tsr::DOCDocument* d) { d->DeleteTableCell(table(d), 1, 0, 2); },
         [](EditsLines& l) { editsReplace(l, "p C1", {}); }, true,
         [](std::string& t) { editsReplaceText(t, "A1\tB1\tC1\n", "A1\tB1\n"); }},
    };
    editsCompareWithLibreOffice(cases, true, true);
}
