#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/Files.h"

namespace {

const char* const kDocReadFixtures[] = {"lo_paragraphs", "lo_table3", "lo_table13", "lo_fonts_bookmarks",
                                        "lo_properties", "lo_fields", "lo_lists",   "lo_styles_sections"};

std::string docReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of a text, so that layout differences between plain-text writers do not count.
std::vector<std::string> docReadWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

tsr::Ref<tsr::DOCDocument> docReadFixture(const std::string& name) {
    tsr::ErrorOb error;
    return tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
        tsr::String::fromUTF8(tsr::testing::FixturePath("doc/" + name + ".doc")).get(), &error, nullptr, nullptr);
}

}  // namespace

// Every LibreOffice fixture reads end to end through all three entries, and the main story has
// the words LibreOffice itself writes as plain text (tests/fixtures/doc/<name>.expected.txt).
TEST(DocReadTest, LibreOfficeFixturesReadWithLibreOfficeText) {
    for (const char* name : kDocReadFixtures) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::DOCDocument> byPath = docReadFixture(name);
        ASSERT_TRUE(byPath);
        EXPECT_TRUE(byPath->m_pCompoundFile_);
        const std::string text = tsr::DocPlainText::MainStoryUTF8(byPath.get());
        const std::string expected =
            docReadFileText(tsr::testing::FixturePath(std::string("doc/") + name + ".expected.txt"));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(docReadWords(text), docReadWords(expected)) << text;

        const std::string path = tsr::testing::FixturePath(std::string("doc/") + name + ".doc");
        tsr::Ref<tsr::Data> bytes = tsr::Data::createWithContentsOfFile(path.c_str());
        ASSERT_TRUE(bytes);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> byData =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
        ASSERT_TRUE(byData);
        EXPECT_FALSE(byData->m_pCompoundFile_);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(byData.get()), text);
        tsr::Ref<tsr::DOCDocument> byFile =
            tsr::DocHelper::ReadDOCDocumentFromDOCFile(tsr::String::fromUTF8(path).get(), &error, nullptr, nullptr);
        ASSERT_TRUE(byFile);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(byFile.get()), text);
    }
}
