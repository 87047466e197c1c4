#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The password the protected fixtures were saved with (their NOTE).
constexpr const char* kDocTextOnlyPassword = "Secret 7";

struct DocTextOnlyReads {
    tsr::Ref<tsr::DOCDocument> whole;
    tsr::Ref<tsr::DOCDocument> textOnly;
    int32_t wholeCode = 0;
    int32_t textOnlyCode = 0;
};

// Both reads of one file, each from a compound file of its own: a protected file's streams are
// decrypted in place.
DocTextOnlyReads docReadBothWays(const std::string& path, const char* password) {
    DocTextOnlyReads reads;
    tsr::Ref<tsr::String> enginePath = tsr::String::fromUTF8(path);
    for (bool textOnly : {false, true}) {
        tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
        if (password) info->m_psPassword = tsr::String::fromUTF8(password);
        tsr::ErrorOb error;
        tsr::Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFile(enginePath.get(), &error);
        if (textOnly) {
            reads.textOnly = tsr::DocHelper::ReadDOCDocumentTextFromCompoundFile(file.get(), &error, info.get());
            reads.textOnlyCode = error.GetErrorCode();
        } else {
            reads.whole = tsr::DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), &error, nullptr, info.get());
            reads.wholeCode = error.GetErrorCode();
        }
    }
    return reads;
}

std::vector<std::string> docTextOnlyFixtures() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(tsr::testing::FixturePath("doc"))) {
        if (entry.path().extension() == ".doc") paths.push_back(entry.path().string());
    }
    // Files the reader refuses for their paragraph runs, which the text read reads too.
    for (const auto& entry :
         std::filesystem::directory_iterator(tsr::testing::FixturePath("../../fuzz/regressions/doc_read"))) {
        if (entry.path().extension() == ".doc") paths.push_back(entry.path().string());
    }
    return paths;
}

}  // namespace

// The text read alone is the text of the whole read on every DOC file we have: the same plain
// text (special characters, fields, cells and row ends), the same text buffer and piece layout,
// the same refusals and password answers; only the character runs are left unread.
TEST(DocTextOnlyReadTest, TextEqualsTheWholeReadOnEveryFile) {
    const std::vector<std::string> paths = docTextOnlyFixtures();
    ASSERT_GT(paths.size(), 20u);
    uint32_t read = 0, refused = 0;
    for (const std::string& path : paths) {
        for (const char* password : {static_cast<const char*>(nullptr), kDocTextOnlyPassword}) {
            SCOPED_TRACE(path + (password ? " with the password" : ""));
            const DocTextOnlyReads reads = docReadBothWays(path, password);
            ASSERT_EQ(bool(reads.textOnly), bool(reads.whole));
            EXPECT_EQ(reads.textOnlyCode, reads.wholeCode);
            if (!reads.whole) {
                ++refused;
                continue;
            }
            ++read;
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(reads.textOnly.get()),
                      tsr::DocPlainText::MainStoryUTF8(reads.whole.get()));
            EXPECT_EQ(reads.textOnly->m_szTextBuffer, reads.whole->m_szTextBuffer);
            EXPECT_EQ(reads.textOnly->m_bUnicodeText, reads.whole->m_bUnicodeText);
            EXPECT_EQ(reads.textOnly->m_pPAPXFKPs_->m_pElements->count(),
                      reads.whole->m_pPAPXFKPs_->m_pElements->count());
            EXPECT_EQ(reads.textOnly->m_pCHPXFKPs_->m_pElements->count(), 0u);
            EXPECT_FALSE(reads.whole->m_bReadForTextOnly_);
            EXPECT_TRUE(reads.textOnly->m_bReadForTextOnly_);
        }
    }
    // Both kinds were met: plain files, and protected ones read without their password.
    EXPECT_GT(read, 0u);
    EXPECT_GT(refused, 0u);
}

// A document read for its text alone has no character runs to write: its save is refused with
// the reason, and the file at the path is left as it was.
TEST(DocTextOnlyReadTest, SaveIsRefused) {
    tsr::testing::TemporaryFolder folder;
    const std::string path = folder.native("kept.doc");
    tsr::testing::WriteFileBytes(path, {'k', 'e', 'p', 't'});
    tsr::ErrorOb readError;
    tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::ReadDOCDocumentTextFromDOCFile(
        tsr::String::fromUTF8(tsr::testing::FixturePath("doc/lo_table3.doc")).get(), &readError, nullptr);
    ASSERT_TRUE(document);
    tsr::ErrorOb error;
    EXPECT_FALSE(
        tsr::DocHelper::WriteDOCDocumentToDOCFile(document.get(), tsr::String::fromUTF8(path).get(), &error, nullptr));
    ASSERT_TRUE(error.ErrorString());
    EXPECT_NE(error.ErrorString()->toUTF8().find("read for its text alone"), std::string::npos);
    EXPECT_EQ(tsr::testing::ReadFileBytes(path), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
    tsr::ErrorOb dataError;
    EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &dataError, nullptr));
}
