// Packages written by independent programs (python-docx, LibreOffice) and variants of them made
// with zipfile, opened through the entry point and saved unchanged, then checked by independent
// readers against the originals (tests/fixtures/docx/check_round_trip.py: the archive, entries
// and parts, python-docx's paragraphs, LibreOffice's text). Protected saves are opened by
// msoffcrypto-tool. The same packages' paragraphs count the glyphs python-docx reads in them
// (tests/fixtures/docx/paragraph_lengths.py), their stories hold the paragraphs, tables, rows,
// cells and content controls python-docx's elements hold (story_structure.py), and their notes
// parts as many notes as LibreOffice reads (note_counts.py). See tests/fixtures/docx/NOTE.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

const char* const kRoundTripFixtures[] = {
    "ooxml/lo.docx",        "ooxml/python-docx.docx", "doc/pd_main_text.docx", "docx/pd_package.docx",
    "docx/lo_package.docx", "docx/pd_no_styles.docx", "docx/pd_main_xml.docx", "docx/pd_no_office_rel.docx",
};

Ref<Document1> readDOCXFixture(const std::string& path, const char16_t* password) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::create(std::u16string_view(password));
    return DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, info.get());
}

// Runs the checker on (original, saved) pairs; false when its tools are missing (the test skips).
bool checkDOCXRoundTrips(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string arguments;
    for (const auto& [original, saved] : pairs) arguments += " '" + original + "' '" + saved + "'";
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/check_round_trip.py") + "'" + arguments);
    if (run.status == testing::kToolMissing) return false;
    EXPECT_EQ(run.status, 0) << run.output;
    std::printf("%s", run.output.c_str());
    return true;
}

TEST(DOCXPackageEndToEnd, IndependentPackagesSaveUnchanged) {
    testing::TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* fixture : kRoundTripFixtures) {
        SCOPED_TRACE(fixture);
        const std::string original = testing::FixturePath(fixture);
        Ref<Document1> model = readDOCXFixture(original, nullptr);
        ASSERT_TRUE(model);
        const std::string saved = folder.native(std::to_string(pairs.size()) + ".docx");
        ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(model.get(), String::fromUTF8(saved).get(), nullptr, nullptr));
        pairs.push_back({original, saved});
    }
    if (!checkDOCXRoundTrips(pairs)) GTEST_SKIP() << "the checker needs python3 with lxml and python-docx";
}

// A protected package saved again opens in msoffcrypto-tool with the password, into a package
// that holds what the plain package the fixture was made from holds.
TEST(DOCXPackageEndToEnd, ProtectedSavesOpenInAnIndependentReader) {
    if (!testing::HaveCommand("msoffcrypto-tool")) GTEST_SKIP() << "msoffcrypto-tool is not installed";
    testing::TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string password = "p\xc3\xa4ss-W0rd";
    for (const char* fixture : {"docx/lo-standard-aes128.docx", "docx/lo-agile-sha512-aes256.docx"}) {
        SCOPED_TRACE(fixture);
        Ref<Document1> model = readDOCXFixture(testing::FixturePath(fixture), u"p\u00e4ss-W0rd");
        ASSERT_TRUE(model);
        const std::string sealed = folder.native(std::to_string(pairs.size()) + "-sealed.docx");
        const std::string opened = folder.native(std::to_string(pairs.size()) + "-opened.docx");
        Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
        info->m_psPassword = String::fromUTF8(password);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(model.get(), String::fromUTF8(sealed).get(), nullptr, info.get()));
        const testing::ToolRun wrong =
            testing::RunShell("msoffcrypto-tool -p wrong '" + sealed + "' '" + folder.native("wrong.docx") + "'");
        EXPECT_NE(wrong.status, 0) << wrong.output;
        const testing::ToolRun run =
            testing::RunShell("msoffcrypto-tool -p '" + password + "' '" + sealed + "' '" + opened + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        pairs.push_back({testing::FixturePath("docx/lo_package.docx"), opened});
    }
    if (!checkDOCXRoundTrips(pairs)) GTEST_SKIP() << "the checker needs python3 with lxml and python-docx";
}

// Every body paragraph of independent packages is as long as python-docx's text of it, with
// one glyph per drawing and reference and one for the mark: no content of a run goes missing
// (LibreOffice writes runs of several texts and tabs).
TEST(DOCXPackageEndToEnd, ParagraphsCountTheGlyphsAnIndependentReaderSees) {
    const char* const fixtures[] = {"ooxml/lo.docx", "ooxml/python-docx.docx", "doc/pd_main_text.docx",
                                    "docx/pd_package.docx", "docx/lo_package.docx"};
    std::string arguments, lengths;
    for (const char* fixture : fixtures) {
        const std::string path = testing::FixturePath(fixture);
        arguments += " '" + path + "'";
        Ref<DOCXDocument> package = make<DOCXDocument>();
        ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(path).get())) << fixture;
        DOCXMainDocument* body = package->m_pDOCXMainDocument.get();
        XMLTag* element = body->m_pXMLContainerTag;
        std::string line;
        for (uint32_t i = 0; element && i < element->GetSubTagCount(); ++i) {
            if (!DOCXHelper::elementNameIs(element->GetSubTag(i), u"w", u"p")) continue;
            Ref<DOCXParagraph> paragraph = make<DOCXParagraph>(body);
            paragraph->m_pXMLContainerTag = element->GetSubTag(i);
            line += (line.empty() ? "" : " ") + std::to_string(paragraph->GetGlyphLength());
        }
        lengths += line + "\n";
    }
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/paragraph_lengths.py") + "'" + arguments);
    if (run.status == 77) GTEST_SKIP() << "the lengths need python3 with python-docx";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(lengths, run.output);
}

// The stories of a container as story_structure.py writes python-docx's elements: "p", "tbl(...)"
// with rows split by "|" and cells by ",", "sdt{...}" around a content control's content.
std::string describeDOCXStory(DOCXDocumentObjectContainer* story);

std::string describeDOCXTable(DOCXTable* table) {
    std::string rows;
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        DOCXTableRow* row = table->GetRow(r);
        std::string cells;
        for (uint32_t c = 0; c < row->GetCellCount(); ++c) cells += (c ? "," : "") + describeDOCXStory(row->GetCell(c));
        rows += (r ? "|" : "") + cells;
    }
    return "tbl(" + rows + ")";
}

std::string describeDOCXStory(DOCXDocumentObjectContainer* story) {
    std::string line;
    for (uint32_t i = 0; i < story->GetDocumentObjectCount(); ++i) {
        DOCXDocumentObject* object = story->GetDocumentObject(i);
        std::string part = "?";
        if (cast<DOCXParagraph>(object)) part = "p";
        else if (auto* table = cast<DOCXTable>(object)) part = describeDOCXTable(table);
        else if (auto* control = cast<DOCXStructuredDocumentTag>(object))
            part = "sdt{" + (control->m_pSDTContent ? describeDOCXStory(control->m_pSDTContent.get()) : "") + "}";
        line += (i ? " " : "") + part;
    }
    return line;
}

// The package fixtures and one with a content control, a bookmark between body paragraphs and a
// table in a cell (docx/make_story_fixture.py, lxml over python-docx).
std::vector<std::string> storyFixturePaths() {
    std::vector<std::string> paths;
    for (const char* fixture : kRoundTripFixtures) paths.push_back(testing::FixturePath(fixture));
    paths.push_back(testing::FixturePath("docx/pd_story.docx"));
    return paths;
}

TEST(DOCXPackageEndToEnd, StoriesHoldTheBlocksAnIndependentReaderSees) {
    std::string arguments, ours;
    for (const std::string& path : storyFixturePaths()) {
        arguments += " '" + path + "'";
        Ref<DOCXDocument> package = make<DOCXDocument>();
        ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(path).get())) << path;
        ours += describeDOCXStory(package->m_pDOCXMainDocument.get()) + "\n";
    }
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/story_structure.py") + "'" + arguments);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the structure needs python3 with python-docx";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ours, run.output);
    // The content control and the nested table are really there to compare.
    EXPECT_NE(ours.find("sdt{p tbl("), std::string::npos) << ours;
    EXPECT_NE(ours.find(",p tbl(p,p|p,p) p,"), std::string::npos) << ours;
}

TEST(DOCXPackageEndToEnd, NotesPartsHoldTheNotesAnIndependentReaderCounts) {
    const std::vector<std::string> paths = storyFixturePaths();
    std::string arguments;
    std::vector<std::string> ours;
    for (const std::string& path : paths) {
        arguments += " '" + path + "'";
        Ref<DOCXDocument> package = make<DOCXDocument>();
        ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(path).get())) << path;
        auto count = [](DOCXFootEndnotes* notes) { return notes ? notes->m_pFootEndnotes->count() : 0u; };
        ours.push_back(std::to_string(count(package->m_pFootnotes.get())) + " " +
                       std::to_string(count(package->m_pEndnotes.get())));
    }
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/note_counts.py") + "'" + arguments);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the note counts need LibreOffice";
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> theirs;
    std::istringstream output(run.output);
    for (std::string line; std::getline(output, line);) theirs.push_back(line);
    ASSERT_EQ(theirs.size(), paths.size()) << run.output;
    bool notesSeen = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        // LibreOffice loads no package without the relationship to its main document.
        if (theirs[i] == "-") continue;
        EXPECT_EQ(ours[i], theirs[i]) << paths[i];
        notesSeen = notesSeen || theirs[i] != "0 0";
    }
    EXPECT_TRUE(notesSeen) << "no fixture with notes was compared";
}

}  // namespace
}  // namespace tsr
