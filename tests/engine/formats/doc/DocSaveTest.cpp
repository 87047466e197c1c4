#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocHelper_TextWrite.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "platform/foundation/Data.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

const char* const kDocSaveFixtures[] = {"lo_paragraphs", "lo_table3",       "lo_table13", "lo_fonts_bookmarks",
                                        "lo_properties", "lo_fields",       "lo_lists",   "lo_styles_sections",
                                        "lo_8bit",       "lo_out_of_order", "lo_drawings"};

tsr::Ref<tsr::DOCDocument> docSaveRead(const tsr::Data* bytes, tsr::DocumentUIInfo* info = nullptr) {
    tsr::ErrorOb error;
    return tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes, &error, nullptr, info);
}

std::vector<uint8_t> docSaveText(const tsr::DOCDocument* document) {
    const size_t bytes = size_t(document->m_cpFullTextLength) * (document->m_bUnicodeText ? 2 : 1);
    return std::vector<uint8_t>(document->m_szTextBuffer.begin(), document->m_szTextBuffer.begin() + bytes);
}

std::vector<uint8_t> docSavedStream(const tsr::Data* file, const char16_t* name) {
    tsr::MemoryInputStream in(file->bytes(), uint32_t(file->length()));
    tsr::ErrorOb error;
    uint32_t length = 0;
    tsr::Ref<tsr::MutableData> data =
        tsr::CompoundFileHelper::ReadStreamFromCompoundStream(&in, tsr::String::literal(name).get(), &length, &error);
    if (!data) return {};
    return std::vector<uint8_t>(data->bytes(), data->bytes() + length);
}

tsr::Ref<tsr::Data> docSaveFixture(const char* name) {
    return tsr::Data::createWithContentsOfFile(tsr::testing::FixturePath(std::string("doc/") + name + ".doc").c_str());
}

}  // namespace

// Every LibreOffice file read, saved to bytes and read again keeps its text; the streams end on
// whole 4096-byte blocks and cbMac names the bytes in use.
TEST(DocSaveTest, LibreOfficeFilesSaveAndReadBack) {
    for (const char* name : kDocSaveFixtures) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::Data> bytes = docSaveFixture(name);
        ASSERT_TRUE(bytes);
        tsr::Ref<tsr::DOCDocument> document = docSaveRead(bytes.get());
        ASSERT_TRUE(document);
        const std::vector<uint8_t> text = docSaveText(document.get());
        tsr::ErrorOb error;
        tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        tsr::Ref<tsr::DOCDocument> again = docSaveRead(saved.get());
        ASSERT_TRUE(again);
        EXPECT_EQ(docSaveText(again.get()), text);
        EXPECT_EQ(again->m_pFIB->ccpText, document->m_pFIB->ccpText);

        const std::vector<uint8_t> word = docSavedStream(saved.get(), u"\\WordDocument");
        const std::vector<uint8_t> table =
            docSavedStream(saved.get(), document->m_pFIB->fWhichTblStm ? u"\\1Table" : u"\\0Table");
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(word.size() % 4096, 0u);
        EXPECT_EQ(table.size() % 4096, 0u);
        EXPECT_EQ(docSavedStream(saved.get(), u"\\Data").size() % 4096, 0u);
        EXPECT_LE(uint32_t(again->m_pFIB->cbMac), word.size());
        EXPECT_GT(uint32_t(again->m_pFIB->cbMac), word.size() - 4096);
        // A page count larger than the bin table's makes some readers build the table from the
        // pages themselves.
        const tsr::FIB* saveFib = again->m_pFIB.get();
        EXPECT_EQ(uint32_t(saveFib->cpnBteChp), (saveFib->lcbPlcfbteChpx - 4) / 8);
        EXPECT_EQ(uint32_t(saveFib->cpnBtePap), (saveFib->lcbPlcfbtePapx - 4) / 8);
        EXPECT_EQ(again->m_pFIB->fEncrypted, false);
        EXPECT_EQ(again->m_pFIB->lKey, 0);
    }
}

// With a password the table stream starts with the 52-byte header, the file reads back only with
// that password, and each save draws its own salt. An empty password encrypts nothing.
TEST(DocSaveTest, PasswordEncryptsWithAFreshSalt) {
    tsr::Ref<tsr::Data> bytes = docSaveFixture("lo_paragraphs");
    ASSERT_TRUE(bytes);
    tsr::Ref<tsr::DOCDocument> document = docSaveRead(bytes.get());
    ASSERT_TRUE(document);
    const std::vector<uint8_t> text = docSaveText(document.get());
    tsr::DocumentUIInfo info;
    info.m_psPassword = tsr::String::literal(u"Sesame");
    tsr::ErrorOb error;
    tsr::Ref<tsr::MutableData> first = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, &info);
    tsr::Ref<tsr::MutableData> second = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, &info);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    const char16_t* tableName = document->m_pFIB->fWhichTblStm ? u"\\1Table" : u"\\0Table";
    const std::vector<uint8_t> table1 = docSavedStream(first.get(), tableName);
    const std::vector<uint8_t> table2 = docSavedStream(second.get(), tableName);
    ASSERT_GE(table1.size(), 52u);
    ASSERT_GE(table2.size(), 52u);
    EXPECT_EQ((std::vector<uint8_t>{table1.begin(), table1.begin() + 4}), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_NE((std::vector<uint8_t>{table1.begin() + 4, table1.begin() + 20}),
              (std::vector<uint8_t>{table2.begin() + 4, table2.begin() + 20}));

    EXPECT_FALSE(docSaveRead(first.get()));
    tsr::Ref<tsr::DOCDocument> opened = docSaveRead(first.get(), &info);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->m_pFIB->fEncrypted);
    EXPECT_EQ(opened->m_pFIB->lKey, 52);
    EXPECT_EQ(docSaveText(opened.get()), text);

    tsr::DocumentUIInfo empty;
    empty.m_psPassword = tsr::String::literal(u"");
    tsr::Ref<tsr::MutableData> plain = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, &empty);
    ASSERT_TRUE(plain);
    tsr::Ref<tsr::DOCDocument> plainAgain = docSaveRead(plain.get());
    ASSERT_TRUE(plainAgain);
    EXPECT_FALSE(plainAgain->m_pFIB->fEncrypted);
    EXPECT_EQ(plainAgain->m_pFIB->lKey, 0);
}

namespace {

// A document of count 8-bit characters from 0x800 with one character run and one paragraph run
// over them, the paragraph run holding sprmCount modifiers of six bytes each.
tsr::Ref<tsr::DOCDocument> docSaveHandMade(uint32_t count, uint32_t sprmCount) {
    tsr::Ref<tsr::DOCDocument> document = tsr::make<tsr::DOCDocument>();
    document->m_szTextBuffer.assign(count + 1, 'a');
    document->m_szTextBuffer[count] = 0;
    document->m_cpFullTextLength = count;
    tsr::Ref<tsr::CHPX_FKP> characters = tsr::make<tsr::CHPX_FKP>(0x800, 0x800 + count);
    tsr::Ref<tsr::CHPX> run = tsr::make<tsr::CHPX>(0x800, 0x800 + count);
    run->m_pSPRMs->addObject(tsr::SPRM::initWithByte(0x0835, 1));
    characters->AddPX(run.get(), 0);
    document->m_pCHPXFKPs_->AddElement(characters, 0);
    tsr::Ref<tsr::PAPX_FKP> paragraphs = tsr::make<tsr::PAPX_FKP>(0x800, 0x800 + count);
    tsr::Ref<tsr::PAPX> paragraph = tsr::make<tsr::PAPX>(0x800, 0x800 + count);
    for (uint32_t i = 0; i < sprmCount; ++i)
        paragraph->m_pSPRMs->addObject(tsr::SPRM::initWithDWord(0x6412, 0x10000 + i));
    paragraphs->AddPX(paragraph.get(), 0);
    document->m_pPAPXFKPs_->AddElement(paragraphs, 0);
    return document;
}

uint32_t docSaveDWord(const uint8_t* bytes, uint32_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

// 600 characters from 0x800 end at 0xA58; the text is padded to 0xC00, where the character page
// goes (page 6), then the paragraph page (page 7). Each bin table is one page: 12 bytes.
TEST(DocSaveTest, PagesFollowThePaddedTextWithTheirNumbers) {
    tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(600, 1);
    tsr::MemoryOutputStream word, table, data;
    ASSERT_TRUE(tsr::DocHelper::SetupClx(document.get()));
    ASSERT_TRUE(tsr::DocHelper::WriteFormatting(document.get(), &table));
    const tsr::FIB* fib = document->m_pFIB.get();
    EXPECT_EQ(fib->lcbPlcfbteChpx, 12u);
    EXPECT_EQ(fib->lcbPlcfbtePapx, 12u);
    EXPECT_EQ(fib->m_ulReserved5, 0x800u);
    EXPECT_EQ(fib->m_ulReserved6, 0x800u + 600);
    word.Pad(0x800);
    ASSERT_TRUE(tsr::DocHelper::WriteText(document.get(), &word));
    EXPECT_EQ(word.GetPosition(), 0xC00u);
    ASSERT_TRUE(tsr::DocHelper::WriteCHPXs(document.get(), &word, &table));
    ASSERT_TRUE(tsr::DocHelper::WritePAPXs(document.get(), &word, &table, &data));
    uint32_t length = 0;
    const uint8_t* bytes = table.GetBytes(&length);
    ASSERT_GE(length, 24u);
    EXPECT_EQ(docSaveDWord(bytes, fib->fcPlcfbteChpx), 0x800u);
    EXPECT_EQ(docSaveDWord(bytes, fib->fcPlcfbteChpx + 4), 0x800u + 600);
    EXPECT_EQ(docSaveDWord(bytes, fib->fcPlcfbteChpx + 8), 6u);
    EXPECT_EQ(docSaveDWord(bytes, fib->fcPlcfbtePapx + 8), 7u);
    // The FIB's own first page and page count of each table follow the new layout.
    EXPECT_EQ(fib->pnChpFirst, 6);
    EXPECT_EQ(fib->cpnBteChp, 1);
    EXPECT_EQ(fib->pnPapFirst, 7);
    EXPECT_EQ(fib->cpnBtePap, 1);
    EXPECT_EQ(word.GetPosition(), 0x1000u);
    EXPECT_EQ(data.GetPosition(), 0u);
}

// Paragraph runs too large for a page each take a page alone, the first one leaving no empty page
// before it; the pages' FCs are contiguous and their modifiers go to the Data stream behind
// sprmPHugePapx.
TEST(DocSaveTest, OversizedParagraphRunsGoToTheDataStream) {
    tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(600, 100);
    // Split the one paragraph run into three: large, large, small.
    tsr::FKP* page = static_cast<tsr::FKP*>(document->m_pPAPXFKPs_->m_pElements->objectAtIndex(0));
    page->Split(0x800 + 200, false);
    page->Split(0x800 + 400, false);
    static_cast<tsr::PX*>(page->m_pPXs->objectAtIndex(2))->m_pSPRMs->removeAllObjects();
    tsr::DocHelper::RedistributeFKPs(document.get(), document->m_pPAPXFKPs_.get());
    ASSERT_EQ(document->m_pPAPXFKPs_->m_pElements->count(), 3u);
    uint32_t previousEnd = 0x800;
    for (const tsr::Ref<tsr::Object>& entry : document->m_pPAPXFKPs_->m_pElements->objects()) {
        auto* each = static_cast<tsr::FKP*>(entry.get());
        EXPECT_EQ(each->m_fcMin, previousEnd);
        EXPECT_EQ(each->m_pPXs->count(), 1u);
        previousEnd = each->m_fcMax;
    }
    EXPECT_EQ(previousEnd, 0x800u + 600);

    tsr::MemoryOutputStream word, table, data;
    ASSERT_TRUE(tsr::DocHelper::WriteFormatting(document.get(), &table));
    word.Pad(0x800);
    ASSERT_TRUE(tsr::DocHelper::WriteText(document.get(), &word));
    ASSERT_TRUE(tsr::DocHelper::WritePAPXs(document.get(), &word, &table, &data));
    // Two groups of a 16-bit count and 100 six-byte modifiers.
    EXPECT_EQ(data.GetPosition(), 2u * (2 + 600));
    uint32_t length = 0;
    const uint8_t* bytes = data.GetBytes(&length);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 600);
}

// Two read paragraph pages with a gap between them: the reader gives a paragraph in the gap the run
// after it, and the page written in their place (one FC per run) must still do so. It gave the gap
// to the run before it, so a row's cells read back as paragraphs outside the table.
TEST(DocSaveTest, ParagraphsBetweenReadPagesKeepTheRunAfterThem) {
    tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(600, 1);
    document->m_pPAPXFKPs_->Empty();
    const uint32_t gapStart = 0x800 + 200, gapEnd = 0x800 + 260;
    uint32_t paramOf[2] = {};
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t fcMin = i ? gapEnd : 0x800, fcMax = i ? 0x800 + 600 : gapStart;
        tsr::Ref<tsr::PAPX_FKP> page = tsr::make<tsr::PAPX_FKP>(fcMin, fcMax);
        tsr::Ref<tsr::PAPX> run = tsr::make<tsr::PAPX>(fcMin, fcMax);
        paramOf[i] = 0x10000 + i;
        run->m_pSPRMs->addObject(tsr::SPRM::initWithDWord(0x6412, paramOf[i]));
        page->AddPX(run.get(), 0);
        document->m_pPAPXFKPs_->AddElement(page, i);
    }
    tsr::DocHelper::RedistributeFKPs(document.get(), document->m_pPAPXFKPs_.get());
    ASSERT_EQ(document->m_pPAPXFKPs_->m_pElements->count(), 1u);
    tsr::MemoryOutputStream written;
    ASSERT_TRUE(static_cast<tsr::FKP*>(document->m_pPAPXFKPs_->m_pElements->objectAtIndex(0))->Write(&written));
    uint32_t length = 0;
    const uint8_t* bytes = written.GetBytes(&length);
    ASSERT_EQ(length, tsr::FKP::kPageSize);
    tsr::MemoryInputStream stream(bytes, length);
    tsr::Ref<tsr::PAPX_FKP> reread = tsr::make<tsr::PAPX_FKP>(0, 0);
    ASSERT_TRUE(reread->Read(&stream, nullptr));
    struct Probe {
        uint32_t fc;
        uint32_t run;
    };
    for (const Probe probe : {Probe{0x800, 0}, Probe{gapStart - 1, 0}, Probe{gapStart, 1}, Probe{gapEnd - 1, 1},
                              Probe{gapEnd, 1}, Probe{0x800 + 599, 1}}) {
        SCOPED_TRACE(probe.fc);
        const tsr::PX* found = nullptr;
        for (const tsr::Ref<tsr::Object>& each : reread->m_pPXs->objects()) {
            const auto* run = static_cast<const tsr::PX*>(each.get());
            if (run->m_fcMin <= probe.fc && probe.fc < run->m_fcMax) found = run;
        }
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->m_pSPRMs->count(), 1u);
        EXPECT_EQ(static_cast<const tsr::SPRM*>(found->m_pSPRMs->objectAtIndex(0))->m_dwParam, paramOf[probe.run]);
    }
}

// A text of no characters cannot be covered by a piece, and 8-bit text whose doubled offset would
// pass 30 bits cannot be addressed: both saves fail.
TEST(DocSaveTest, UnaddressableTextFailsTheSave) {
    tsr::Ref<tsr::DOCDocument> empty = docSaveHandMade(0, 1);
    EXPECT_FALSE(tsr::DocHelper::SetupClx(empty.get()));
    tsr::Ref<tsr::DOCDocument> far = docSaveHandMade(10, 1);
    far->m_fcTextStart_ = 1u << 29;
    EXPECT_FALSE(tsr::DocHelper::SetupClx(far.get()));
    tsr::ErrorOb error;
    EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCData(empty.get(), &error, nullptr));
    ASSERT_TRUE(error.ErrorString());
    EXPECT_EQ(error.ErrorString()->toUTF8(), "the document has no text");
    tsr::ErrorOb farError;
    EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCData(far.get(), &farError, nullptr));
    ASSERT_TRUE(farError.ErrorString());
    EXPECT_EQ(farError.ErrorString()->toUTF8(), "its 8-bit text starts too far into the file");
}

// A document whose drawings were read only in part is not saved, lest the save drop the rest; the
// error says why.
TEST(DocSaveTest, DrawingsReadInPartRefuseTheSave) {
    tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(10, 1);
    document->m_psDrawingsReadInPart_ = tsr::String::literal(u"a drawing could not be read");
    tsr::ErrorOb error;
    EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr));
    ASSERT_TRUE(error.ErrorString());
    EXPECT_EQ(error.ErrorString()->toUTF8(), "its drawings were read only in part: a drawing could not be read");
    document->m_psDrawingsReadInPart_ = nullptr;
    EXPECT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr));
}

// A bin table without runs is written with lcb 0 and no pages.
TEST(DocSaveTest, BinTableWithoutRunsHasNoPages) {
    tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(10, 1);
    document->m_pCHPXFKPs_->Empty();
    tsr::MemoryOutputStream table;
    ASSERT_TRUE(tsr::DocHelper::WriteFormatting(document.get(), &table));
    EXPECT_EQ(document->m_pFIB->lcbPlcfbteChpx, 0u);
    EXPECT_EQ(document->m_pFIB->lcbPlcfbtePapx, 12u);
}

// Saved by path into the compound file it was read from: the file's other streams come back byte
// for byte, a Data stream the file lacked is added, and the save reads again. A save that fails
// leaves the file at the path as it was.
TEST(DocSaveTest, FileSaveKeepsTheOtherStreamsAndFailsWithoutTouchingTheTarget) {
    tsr::testing::TemporaryFolder folder;
    const std::string source = tsr::testing::FixturePath("doc/lo_paragraphs.doc");
    const std::string target = (folder.path() / "saved.doc").string();
    tsr::ErrorOb error;
    tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
        tsr::String::createFromUTF8(source).get(), &error, nullptr, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->m_pCompoundFile_);
    const std::vector<uint8_t> text = docSaveText(document.get());
    const tsr::Ref<tsr::String> targetPath = tsr::String::createFromUTF8(target);
    ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(document.get(), targetPath.get(), &error, nullptr));

    tsr::Ref<tsr::Data> original = docSaveFixture("lo_paragraphs");
    tsr::Ref<tsr::Data> saved = tsr::Data::createWithContentsOfFile(target.c_str());
    ASSERT_TRUE(saved);
    for (const char16_t* kept : {u"\\\x05SummaryInformation",
                                 u"\\\x01"
                                 u"CompObj"}) {
        const std::vector<uint8_t> before = docSavedStream(original.get(), kept);
        if (before.empty()) continue;
        EXPECT_EQ(docSavedStream(saved.get(), kept), before);
    }
    EXPECT_FALSE(docSavedStream(saved.get(), u"\\Data").empty());
    tsr::Ref<tsr::DOCDocument> again = docSaveRead(saved.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(docSaveText(again.get()), text);

    const std::vector<uint8_t> onDisk = tsr::testing::ReadFileBytes(target);
    tsr::Ref<tsr::DOCDocument> empty = docSaveHandMade(0, 1);
    EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCFile(empty.get(), targetPath.get(), &error, nullptr));
    EXPECT_EQ(tsr::testing::ReadFileBytes(target), onDisk);
}

namespace {

// Every stream of a compound file other than the document's own, by path, with its bytes; and the
// paths of its storages, marked by an empty byte list and a trailing backslash.
std::map<std::u16string, std::vector<uint8_t>> docOtherEntries(const tsr::Data* bytes) {
    std::map<std::u16string, std::vector<uint8_t>> entries;
    tsr::ErrorOb error;
    tsr::Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFileFromData(bytes, &error);
    if (!file) return entries;
    for (uint32_t i = 0; i < file->m_pCFObjects->count(); ++i) {
        auto* object = static_cast<tsr::CompoundFileObject*>(file->m_pCFObjects->objectAtIndex(i));
        const std::u16string path = object->BuildPath();
        if (path == u"\\WordDocument" || path == u"\\0Table" || path == u"\\1Table" || path == u"\\Data") continue;
        if (auto* stream = dynamic_cast<tsr::CompoundFileStream*>(object))
            entries[path] = std::vector<uint8_t>(stream->m_pData, stream->m_pData + stream->m_ulDataLength);
        else entries[path + u"\\"] = {};
    }
    return entries;
}

}  // namespace

// A document read with its compound file and saved to bytes keeps the file's other streams and
// storages (summary information, CompObj, object pools) byte for byte, with or without a password;
// a new document has no others to keep.
TEST(DocSaveTest, DataSaveKeepsTheOtherStreams) {
    struct Case {
        const char* name;
        const char16_t* password;
    };
    const Case cases[] = {{"lo_paragraphs", nullptr},
                          {"lo_table13", nullptr},
                          {"lo_properties", nullptr},
                          {"lo_fields", nullptr},
                          {"lo_drawings", nullptr},
                          {"lo_8bit", nullptr},
                          {"lo_rc4_paragraphs", u"Secret 7"},
                          {"lo_rc4_table13", u"Secret 7"},
                          {"lo_cryptoapi_paragraphs", u"Secret 7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tsr::Ref<tsr::Data> bytes = docSaveFixture(c.name);
        ASSERT_TRUE(bytes);
        const auto before = docOtherEntries(bytes.get());
        ASSERT_TRUE(before.count(u"\\\x05SummaryInformation"));
        tsr::DocumentUIInfo info;
        if (c.password) info.m_psPassword = tsr::String::literal(c.password);
        tsr::ErrorOb error;
        tsr::Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFileFromData(bytes.get(), &error);
        ASSERT_TRUE(file);
        tsr::Ref<tsr::DOCDocument> document =
            tsr::DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), &error, nullptr, &info);
        ASSERT_TRUE(document);
        const std::vector<uint8_t> text = docSaveText(document.get());
        tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, &info);
        ASSERT_TRUE(saved) << (error.ErrorString() ? error.ErrorString()->toUTF8() : std::string());
        EXPECT_EQ(docOtherEntries(saved.get()), before);
        EXPECT_FALSE(docSavedStream(saved.get(), u"\\Data").empty());
        tsr::Ref<tsr::DOCDocument> again = docSaveRead(saved.get(), &info);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->m_pFIB->fEncrypted, c.password != nullptr);
        EXPECT_EQ(docSaveText(again.get()), text);
    }

    tsr::Ref<tsr::DOCDocument> fresh = docSaveHandMade(40, 1);
    tsr::ErrorOb error;
    tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(fresh.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(docOtherEntries(saved.get()).empty());
    EXPECT_FALSE(docSavedStream(saved.get(), u"\\WordDocument").empty());
}

namespace {

// Breaks the kept file of a document read by path in one way; the returned step mends it.
struct DocKeptFileFault {
    const char* name;
    std::function<std::function<void()>(tsr::CompoundFile*)> breakIt;
};

std::vector<DocKeptFileFault> docKeptFileFaults() {
    return {
        {"a storage where the Data stream goes",
         [](tsr::CompoundFile* file) -> std::function<void()> {
             tsr::Ref<tsr::CompoundFileStorage> storage =
                 tsr::make<tsr::CompoundFileStorage>(tsr::String::literal(u"Data").get());
             tsr::CompoundFileObject* oldRoot = file->m_pRootChild;
             storage->m_pLeftSibling_ = oldRoot;
             file->m_pRootChild = storage.get();
             file->m_pCFObjects->addObject(storage);
             return [file, oldRoot, raw = storage.get()] {
                 file->m_pRootChild = oldRoot;
                 file->m_pCFObjects->removeObjectIdenticalTo(raw);
             };
         }},
        {"a stream whose name the directory cannot hold",
         [](tsr::CompoundFile* file) -> std::function<void()> {
             tsr::CompoundFileObject* compObj = file->FindCompoundFileObject(tsr::String::literal(u"\\\x01"
                                                                                                  u"CompObj")
                                                                                 .get());
             if (!compObj) return {};
             tsr::Ref<tsr::String> name = compObj->m_psName;
             compObj->m_psName = tsr::String::literal(u"a name longer than thirty-one units");
             return [compObj, name] { compObj->m_psName = name; };
         }},
    };
}

}  // namespace

// A file that cannot take the document's streams again fails the save with a reason instead of
// becoming a new file of the three streams alone: the target stays as it was, and the document
// keeps its file, so that a later save still carries the other streams.
TEST(DocSaveTest, KeptFileThatCannotBeWrittenFailsTheSaveAndStaysKept) {
    const std::string source = tsr::testing::FixturePath("doc/lo_paragraphs.doc");
    tsr::Ref<tsr::Data> original = docSaveFixture("lo_paragraphs");
    const std::vector<uint8_t> summary = docSavedStream(original.get(), u"\\\x05SummaryInformation");
    const std::vector<uint8_t> compObj = docSavedStream(original.get(),
                                                        u"\\\x01"
                                                        u"CompObj");
    ASSERT_FALSE(summary.empty());
    ASSERT_FALSE(compObj.empty());
    for (const DocKeptFileFault& fault : docKeptFileFaults()) {
        SCOPED_TRACE(fault.name);
        tsr::testing::TemporaryFolder folder;
        const std::string target = (folder.path() / "saved.doc").string();
        const std::vector<uint8_t> previous = {'o', 'l', 'd'};
        tsr::testing::WriteFileBytes(target, previous);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
            tsr::String::createFromUTF8(source).get(), &error, nullptr, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->m_pCompoundFile_);
        const std::function<void()> mend = fault.breakIt(document->m_pCompoundFile_.get());
        ASSERT_TRUE(mend);
        const tsr::Ref<tsr::String> targetPath = tsr::String::createFromUTF8(target);
        EXPECT_FALSE(tsr::DocHelper::WriteDOCDocumentToDOCFile(document.get(), targetPath.get(), &error, nullptr));
        EXPECT_TRUE(error.HasError());
        EXPECT_EQ(tsr::testing::ReadFileBytes(target), previous);
        ASSERT_TRUE(document->m_pCompoundFile_);

        mend();
        tsr::ErrorOb again;
        ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(document.get(), targetPath.get(), &again, nullptr));
        tsr::Ref<tsr::Data> saved = tsr::Data::createWithContentsOfFile(target.c_str());
        ASSERT_TRUE(saved);
        EXPECT_EQ(docSavedStream(saved.get(), u"\\\x05SummaryInformation"), summary);
        EXPECT_EQ(docSavedStream(saved.get(),
                                 u"\\\x01"
                                 u"CompObj"),
                  compObj);
        EXPECT_TRUE(docSaveRead(saved.get()));
    }
}

namespace {

// count character runs of four characters each from 0x800, each with modifiers of its own (ten
// 16-bit operands, 40 bytes), so that a page holds only some of them.
tsr::Ref<tsr::MutableArray> docSaveCharacterRuns(uint32_t count) {
    tsr::Ref<tsr::MutableArray> runs = tsr::MutableArray::create();
    for (uint32_t i = 0; i < count; ++i) {
        tsr::Ref<tsr::CHPX> run = tsr::make<tsr::CHPX>(0x800 + 4 * i, 0x800 + 4 * (i + 1));
        for (uint16_t k = 0; k < 10; ++k) run->m_pSPRMs->addObject(tsr::SPRM::initWithWord(0x4A43, uint16_t(i + k)));
        runs->addObject(run);
    }
    return runs;
}

// The pages of a bin table: contiguous from 0x800, each within 512 bytes, the runs in their order,
// and every page but the last unable to take the first run of the next.
void expectDocSetupPages(tsr::PLC* binTable, const tsr::MutableArray* runs, uint32_t lastEnd) {
    uint32_t expectedMin = 0x800;
    uint32_t runIndex = 0;
    const uint32_t pageCount = binTable->m_pElements->count();
    for (uint32_t p = 0; p < pageCount; ++p) {
        SCOPED_TRACE(p);
        auto* page = static_cast<tsr::FKP*>(binTable->m_pElements->objectAtIndex(p));
        EXPECT_EQ(page->m_fcMin, expectedMin);
        ASSERT_GT(page->m_pPXs->count(), 0u);
        EXPECT_LE(page->GetRequiredSpace(), tsr::FKP::kPageSize);
        for (const tsr::Ref<tsr::Object>& entry : page->m_pPXs->objects()) {
            ASSERT_LT(runIndex, runs->count());
            EXPECT_EQ(static_cast<tsr::PX*>(entry.get())->m_fcMin,
                      static_cast<tsr::PX*>(runs->objectAtIndex(runIndex))->m_fcMin);
            ++runIndex;
        }
        if (p + 1 < pageCount) {
            auto* next = static_cast<tsr::FKP*>(binTable->m_pElements->objectAtIndex(p + 1));
            page->AddPX(static_cast<tsr::PX*>(next->m_pPXs->objectAtIndex(0)), page->m_pPXs->count());
            EXPECT_GT(page->GetRequiredSpace(), tsr::FKP::kPageSize) << "the page had room for the next run";
            page->DeletePXAtIndex(page->m_pPXs->count() - 1);
        }
        expectedMin = page->m_fcMax;
    }
    EXPECT_EQ(runIndex, runs->count());
    EXPECT_EQ(expectedMin, lastEnd);
}

// Modifiers for the i-th of many runs: some runs have none (no body), every third repeats an earlier
// run's (stored once on a page), and the bodies have odd and even lengths.
void docSaveAddMixedModifiers(tsr::PX* run, uint32_t i) {
    if (i % 6 == 5) return;
    const uint32_t shape = i % 3 == 0 ? 1 : i;
    for (uint32_t k = 0; k < shape % 4 + 1; ++k)
        run->m_pSPRMs->addObject(tsr::SPRM::initWithWord(0x4A43, uint16_t(shape + k)));
    if (shape % 2) run->m_pSPRMs->addObject(tsr::SPRM::initWithByte(0x0835, 1));
}

// A word stream that stands at base bytes into the file without holding them, for page numbers
// near the limit.
class DocSaveFarStream : public tsr::MemoryOutputStream {
public:
    explicit DocSaveFarStream(uint32_t base) : m_base(base) {
        m_bWritesToMemory = false;  // every write comes through the stream's own position
    }
    uint32_t GetPosition() const override { return m_base + MemoryOutputStream::GetPosition(); }
    bool SetPosition(uint32_t position) override {
        return position >= m_base && MemoryOutputStream::SetPosition(position - m_base);
    }

private:
    uint32_t m_base;
};

}  // namespace

// The first layout of a new document's character pages: from 0x800, runs on the current page until
// it is full.
TEST(DocSaveTest, NewDocumentCharacterPagesFillInTurn) {
    for (uint32_t count : {1u, 12u, 40u}) {
        SCOPED_TRACE(count);
        tsr::Ref<tsr::MutableArray> runs = docSaveCharacterRuns(count);
        tsr::Ref<tsr::PlcBteChpx> binTable = tsr::make<tsr::PlcBteChpx>();
        tsr::DocHelper::SetupCHPXFKPs(runs.get(), binTable.get());
        if (count == 40) {
            EXPECT_GT(binTable->m_pElements->count(), 2u);
        }
        expectDocSetupPages(binTable.get(), runs.get(), 0x800 + 4 * count);
    }
}

// A new document's runs of mixed modifiers fill each page as far as the page's own count of its
// space allows, on character and paragraph pages; none is large enough for the Data stream.
TEST(DocSaveTest, NewDocumentMixedRunsFillEachPageAsFarAsItsSpaceAllows) {
    for (const bool paragraphs : {false, true}) {
        SCOPED_TRACE(paragraphs ? "paragraph pages" : "character pages");
        const uint32_t count = 700;
        tsr::Ref<tsr::MutableArray> runs = tsr::MutableArray::create();
        for (uint32_t i = 0; i < count; ++i) {
            tsr::Ref<tsr::PX> run;
            if (paragraphs) run = tsr::make<tsr::PAPX>(0x800 + 3 * i, 0x800 + 3 * (i + 1));
            else run = tsr::make<tsr::CHPX>(0x800 + 3 * i, 0x800 + 3 * (i + 1));
            docSaveAddMixedModifiers(run.get(), i);
            runs->addObject(run);
        }
        tsr::MemoryOutputStream data;
        tsr::Ref<tsr::PLC> binTable;
        if (paragraphs) {
            binTable = tsr::make<tsr::PlcBtePapx>();
            tsr::DocHelper::SetupPAPXFKPs(runs.get(), binTable.get(), &data);
        } else {
            binTable = tsr::make<tsr::PlcBteChpx>();
            tsr::DocHelper::SetupCHPXFKPs(runs.get(), binTable.get());
        }
        EXPECT_GT(binTable->m_pElements->count(), 5u);
        EXPECT_TRUE(tsr::testing::WrittenBytes(data).empty());
        expectDocSetupPages(binTable.get(), runs.get(), 0x800 + 3 * count);
    }
}

// A read document's runs laid out again fill each page as far as the page's own count of its space
// allows: runs without modifiers, runs that share an earlier run's modifiers, and bodies of odd and
// even lengths, on character and paragraph pages.
TEST(DocSaveTest, ReadRunsRefillEachPageAsFarAsItsSpaceAllows) {
    for (const bool paragraphs : {false, true}) {
        SCOPED_TRACE(paragraphs ? "paragraph pages" : "character pages");
        const uint32_t count = 700;
        tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(3 * count, 1);
        tsr::PLC* binTable = paragraphs ? static_cast<tsr::PLC*>(document->m_pPAPXFKPs_.get())
                                        : static_cast<tsr::PLC*>(document->m_pCHPXFKPs_.get());
        auto* page = static_cast<tsr::FKP*>(binTable->m_pElements->objectAtIndex(0));
        page->DeletePXAtIndex(0);
        tsr::Ref<tsr::MutableArray> runs = tsr::MutableArray::create();
        for (uint32_t i = 0; i < count; ++i) {
            tsr::Ref<tsr::PX> run = page->CreatePX(0x800 + 3 * i, 0x800 + 3 * (i + 1));
            docSaveAddMixedModifiers(run.get(), i);
            page->AddPX(run.get(), i);
            runs->addObject(run);
        }
        tsr::DocHelper::RedistributeFKPs(document.get(), binTable);
        EXPECT_GT(binTable->m_pElements->count(), 5u);
        expectDocSetupPages(binTable, runs.get(), 0x800 + 3 * count);
    }
}

// Paragraph runs too large for a page keep their place in the order with only a pointer to their
// modifiers, which go to the Data stream as a counted group; one that comes first leaves no empty
// page before it.
TEST(DocSaveTest, NewDocumentParagraphPagesMoveOversizedRunsToTheDataStream) {
    auto paragraph = [](uint32_t index, uint32_t sprms) {
        tsr::Ref<tsr::PAPX> run = tsr::make<tsr::PAPX>(0x800 + 10 * index, 0x800 + 10 * (index + 1));
        for (uint32_t k = 0; k < sprms; ++k) run->m_pSPRMs->addObject(tsr::SPRM::initWithDWord(0x6412, 0x10000 + k));
        return run;
    };
    struct Case {
        std::vector<uint32_t> sprms;  // per run: modifiers of six bytes
        uint32_t pages;
        std::vector<uint32_t> moved;  // the runs that point into the Data stream
    };
    const Case cases[] = {
        {{1, 100, 1}, 2, {1}},
        {{100, 1}, 1, {0}},
        {{100, 100}, 2, {0, 1}},
        {{1, 1, 1}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprms.size() * 1000 + c.sprms[0]);
        tsr::Ref<tsr::MutableArray> runs = tsr::MutableArray::create();
        for (uint32_t i = 0; i < c.sprms.size(); ++i) runs->addObject(paragraph(i, c.sprms[i]));
        tsr::Ref<tsr::PlcBtePapx> binTable = tsr::make<tsr::PlcBtePapx>();
        tsr::MemoryOutputStream data;
        tsr::DocHelper::SetupPAPXFKPs(runs.get(), binTable.get(), &data);
        EXPECT_EQ(binTable->m_pElements->count(), c.pages);
        std::vector<uint32_t> moved;
        std::vector<uint32_t> offsets;
        uint32_t index = 0;
        for (const tsr::Ref<tsr::Object>& entry : binTable->m_pElements->objects()) {
            auto* page = static_cast<tsr::FKP*>(entry.get());
            EXPECT_LE(page->GetRequiredSpace(), tsr::FKP::kPageSize);
            for (const tsr::Ref<tsr::Object>& run : page->m_pPXs->objects()) {
                auto* px = static_cast<tsr::PX*>(run.get());
                EXPECT_EQ(px->m_fcMin, 0x800 + 10 * index);
                if (const tsr::SPRM* pointer = px->FindSPRM(tsr::sprmPHugePapx)) {
                    moved.push_back(index);
                    offsets.push_back(pointer->m_dwParam);
                    EXPECT_EQ(px->m_pSPRMs->count(), 1u);
                }
                ++index;
            }
        }
        EXPECT_EQ(index, c.sprms.size());
        EXPECT_EQ(moved, c.moved);
        // Each group: a 16-bit count of bytes, then the modifiers as they were.
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(data);
        EXPECT_EQ(bytes.size(), c.moved.size() * (2 + 600));
        for (size_t m = 0; m < offsets.size(); ++m) {
            EXPECT_EQ(offsets[m], m * (2 + 600));
            ASSERT_LE(offsets[m] + 8, bytes.size());
            EXPECT_EQ(bytes[offsets[m]] | bytes[offsets[m] + 1] << 8, 600);
            EXPECT_EQ(docSaveDWord(bytes.data(), offsets[m] + 4), 0x10000u);  // after opcode 0x6412
        }
    }
}

// Page numbers have 22 bits: pages up to 0x3FFFFF are numbered in their bin table, and a page past
// it fails the write. The word stream stands far into the file without holding the bytes.
TEST(DocSaveTest, PagesPastTwentyTwoBitsFailTheSave) {
    struct Case {
        uint32_t pastTheLimit;  // pages of the table beyond the last number there is
        bool written;
    };
    const Case cases[] = {{0, true}, {1, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pastTheLimit);
        tsr::Ref<tsr::DOCDocument> document = docSaveHandMade(160, 1);
        tsr::Ref<tsr::MutableArray> runs = docSaveCharacterRuns(40);
        tsr::DocHelper::SetupCHPXFKPs(runs.get(), document->m_pCHPXFKPs_.get());
        tsr::MemoryOutputStream table;
        ASSERT_TRUE(tsr::DocHelper::WriteFormatting(document.get(), &table));
        const uint32_t pages = (document->m_pFIB->lcbPlcfbteChpx - 4) / 8;
        ASSERT_EQ(pages, document->m_pCHPXFKPs_->m_pElements->count());
        ASSERT_GE(pages, 2u);
        const uint32_t firstPage = tsr::DocHelper::kDocMaxPageNumber + 1 - pages + c.pastTheLimit;
        DocSaveFarStream word(firstPage * 512);
        EXPECT_EQ(tsr::DocHelper::WriteCHPXs(document.get(), &word, &table), c.written);
        if (!c.written) continue;
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(table);
        const uint32_t numbers = document->m_pFIB->fcPlcfbteChpx + 4 * (pages + 1);
        for (uint32_t p = 0; p < pages; ++p) EXPECT_EQ(docSaveDWord(bytes.data(), numbers + 4 * p), firstPage + p);
    }
}
