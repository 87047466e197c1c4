#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MappedFileInputStream.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct DocMappedFixture {
    const char* name;
    const char* password;
};

tsr::Ref<tsr::DOCDocument> docMappedRead(const std::string& path, const char* password, bool mapped) {
    tsr::Ref<tsr::String> enginePath = tsr::String::fromUTF8(path);
    tsr::Ref<tsr::CompoundFile> file = mapped
                                           ? tsr::CompoundFileHelper::ReadMappedCompoundFile(enginePath.get(), nullptr)
                                           : tsr::CompoundFileHelper::ReadCompoundFile(enginePath.get(), nullptr);
    if (!file) return nullptr;
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    if (password) info->m_psPassword = tsr::String::fromUTF8(password);
    tsr::ErrorOb error;
    return tsr::DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), &error, nullptr, info.get());
}

std::vector<uint8_t> docMappedKeptStream(tsr::DOCDocument* document, const char16_t* path) {
    uint32_t length = 0;
    const uint8_t* bytes = document->m_pCompoundFile_->GetStreamData(tsr::String::literal(path).get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

}  // namespace

// A document read from its mapped file, whose stream pages are let go while it is read, is the
// document read from the whole file in memory: the same text, the same kept streams (decrypted in
// place for a protected file: the written pages stay), the file left as it was, and for an
// unprotected file a save of the same bytes.
TEST(DocMappedReadTest, MappedReadEqualsTheWholeRead) {
    const DocMappedFixture fixtures[] = {{"lo_paragraphs", nullptr},
                                         {"lo_table13", nullptr},
                                         {"lo_out_of_order", nullptr},
                                         {"lo_8bit", nullptr},
                                         {"lo_drawings", nullptr},
                                         {"lo_rc4_paragraphs", "Secret 7"},
                                         {"lo_cryptoapi_paragraphs", "Secret 7"}};
    tsr::testing::TemporaryFolder folder;
    uint32_t streamsInMappings = 0;
    for (const DocMappedFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        // Saved by us first, with the password it has: LibreOffice's small files keep too little in
        // place to be kept whole, and ours lay each stream out in one run.
        const std::string fixturePath = tsr::testing::FixturePath(std::string("doc/") + fixture.name + ".doc");
        tsr::Ref<tsr::DOCDocument> first = docMappedRead(fixturePath, fixture.password, false);
        ASSERT_TRUE(first);
        const std::string path = folder.native(std::string("first_") + fixture.name + ".doc");
        tsr::Ref<tsr::DocumentUIInfo> firstInfo = tsr::make<tsr::DocumentUIInfo>();
        if (fixture.password) firstInfo->m_psPassword = tsr::String::fromUTF8(fixture.password);
        tsr::ErrorOb firstError;
        ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(first.get(), tsr::String::fromUTF8(path).get(),
                                                              &firstError, firstInfo.get()));
        const std::vector<uint8_t> original = tsr::testing::ReadFileBytes(path);
        tsr::Ref<tsr::DOCDocument> whole = docMappedRead(path, fixture.password, false);
        tsr::Ref<tsr::DOCDocument> mapped = docMappedRead(path, fixture.password, true);
        ASSERT_TRUE(whole);
        ASSERT_TRUE(mapped);
        auto* word = dynamic_cast<tsr::CompoundFileStream*>(
            mapped->m_pCompoundFile_->FindCompoundFileObject(tsr::String::literal(u"\\WordDocument").get()));
        ASSERT_TRUE(word);
        if (dynamic_cast<tsr::MappedFileInputStream*>(word->m_pKeptBytes_.get())) ++streamsInMappings;
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(mapped.get()), tsr::DocPlainText::MainStoryUTF8(whole.get()));
        EXPECT_EQ(mapped->m_szTextBuffer, whole->m_szTextBuffer);
        for (const char16_t* stream : {u"\\WordDocument", u"\\0Table", u"\\1Table", u"\\Data"})
            EXPECT_EQ(docMappedKeptStream(mapped.get(), stream), docMappedKeptStream(whole.get(), stream));
        EXPECT_EQ(tsr::testing::ReadFileBytes(path), original);
        if (fixture.password) continue;  // a protected save draws a fresh salt
        tsr::ErrorOb error;
        ASSERT_TRUE(
            tsr::DocHelper::WriteDOCDocumentToDOCFile(whole.get(), folder.engine("whole.doc").get(), &error, nullptr));
        ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(mapped.get(), folder.engine("mapped.doc").get(), &error,
                                                              nullptr));
        EXPECT_EQ(tsr::testing::ReadFileBytes(folder.native("mapped.doc")),
                  tsr::testing::ReadFileBytes(folder.native("whole.doc")));
    }
    // The files' streams lay where they are in the mapping, so the pages were let go in earnest.
    EXPECT_GT(streamsInMappings, 0u);
}
