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
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocFindText.h"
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
    return tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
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

struct EditsCase {
    const char* name;
    const char* fixture;
    std::function<void(tsr::DOCDocument*)> edit;
    // The original's summary changed as the edit should change it.
    std::function<void(EditsLines&)> expect;
    // Only the paragraph texts are compared.
    bool textOnly = false;
};

EditsLines editsParagraphs(const EditsLines& lines) {
    EditsLines out;
    for (const std::string& line : lines)
        if (line.rfind("p ", 0) == 0) out.push_back(line);
    return out;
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

    tsr::testing::TemporaryFolder folder;
    std::string files;
    // Each edit is compared with the save of no edit, so that the listing shows the edit alone and
    // not what the writer changes of any file it saves.
    const char* const fixtures[] = {"lo_edits", "lo_8bit"};
    for (const char* fixture : fixtures) {
        Ref<tsr::DOCDocument> document = editsRead(fixture);
        ASSERT_TRUE(document);
        folder.write(std::string(fixture) + ".doc", editsSave(document.get()));
        files += " '" + folder.native(std::string(fixture) + ".doc") + "'";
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
        "timeout 300 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("out") + "'" + files);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string fodts;
    for (const char* fixture : fixtures) fodts += " '" + folder.native("out/") + fixture + ".fodt'";
    for (const EditsCase& c : cases) fodts += " '" + folder.native("out/") + c.name + ".fodt'";
    const tsr::testing::ToolRun summary =
        tsr::testing::RunPythonChecker("'" + tsr::testing::FixturePath("doc/fodt_summary.py") + "'" + fodts);
    ASSERT_EQ(summary.status, 0) << summary.output;
    std::map<std::string, EditsLines> summaries = editsSummaries(summary.output);
    for (const EditsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditsLines expected = summaries[std::string(c.fixture) + ".fodt"];
        ASSERT_FALSE(expected.empty());
        if (c.textOnly) expected = editsParagraphs(expected);
        c.expect(expected);
        const EditsLines& seen = summaries[std::string(c.name) + ".fodt"];
        EXPECT_EQ(c.textOnly ? editsParagraphs(seen) : seen, expected);
    }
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
