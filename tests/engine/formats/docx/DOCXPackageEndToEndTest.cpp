// Packages written by independent programs (python-docx, LibreOffice) and variants of them made
// with zipfile, opened through the entry point and saved unchanged, then checked by independent
// readers against the originals (tests/fixtures/docx/check_round_trip.py: the archive, entries
// and parts, python-docx's paragraphs, LibreOffice's text). Protected saves are opened by
// msoffcrypto-tool. The same packages' paragraphs count the glyphs python-docx reads in them
// (tests/fixtures/docx/paragraph_lengths.py). See tests/fixtures/docx/NOTE.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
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

}  // namespace
}  // namespace tsr
