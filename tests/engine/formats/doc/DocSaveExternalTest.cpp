// Our DOC saves read by independent tools: olefile's view of the streams and offsets
// (check_saved.py), LibreOffice's text and spans, catdoc's text, and msoffcrypto-tool's decryption
// of a save with a password. Each test skips itself when its tool is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct ExternalSaveFixture {
    const char* name;
    const char* password;  // null for a plain file
};

const ExternalSaveFixture kExternalSaveFixtures[] = {
    {"lo_paragraphs", nullptr},
    {"lo_table3", nullptr},
    {"lo_table13", nullptr},
    {"lo_fonts_bookmarks", nullptr},
    {"lo_properties", nullptr},
    {"lo_fields", nullptr},
    {"lo_lists", nullptr},
    {"lo_styles_sections", nullptr},
    {"lo_8bit", nullptr},
    {"lo_out_of_order", nullptr},
    {"lo_drawings", nullptr},
    {"lo_rc4_paragraphs", "Secret 7"},
    {"lo_rc4_table13", "Secret 7"},
    {"lo_cryptoapi_paragraphs", "Secret 7"},
    {"lo_cryptoapi40_table13", "Secret 7"},
};

std::string externalSaveOriginal(const ExternalSaveFixture& fixture) {
    return tsr::testing::FixturePath(std::string("doc/") + fixture.name + ".doc");
}

std::string externalSaveQuoted(const std::string& text) { return "'" + text + "'"; }

// Read by path, so that the compound file is kept, and saved without a password as
// saved_<name>.doc in the folder: by the file save, or by the save to bytes written out.
bool saveForExternalCheck(const ExternalSaveFixture& fixture, const tsr::testing::TemporaryFolder& folder,
                          bool toData = false) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    if (fixture.password) info->m_psPassword = tsr::String::createFromUTF8(fixture.password);
    tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
        tsr::String::createFromUTF8(externalSaveOriginal(fixture)).get(), &error, nullptr, info.get());
    if (!document || !document->m_pCompoundFile_) return false;
    const std::string savedName = std::string("saved_") + fixture.name + ".doc";
    if (!toData)
        return tsr::DocHelper::WriteDOCDocumentToDOCFile(document.get(), folder.engine(savedName).get(), &error,
                                                         nullptr);
    tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr);
    if (!saved) return false;
    folder.write(savedName, std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    return true;
}

// The original as the other tools can read it: a protected one decrypted by msoffcrypto-tool into
// plain_<name>.doc. Empty when that fails.
std::string externalSavePlainOriginal(const ExternalSaveFixture& fixture, const tsr::testing::TemporaryFolder& folder) {
    if (!fixture.password) return externalSaveOriginal(fixture);
    const std::string plain = folder.native(std::string("plain_") + fixture.name + ".doc");
    const tsr::testing::ToolRun run =
        tsr::testing::RunShell("msoffcrypto-tool -p " + externalSaveQuoted(fixture.password) + " " +
                               externalSaveQuoted(externalSaveOriginal(fixture)) + " " + externalSaveQuoted(plain));
    return run.status == 0 ? plain : std::string();
}

std::vector<uint8_t> externalSaveText(const tsr::DOCDocument* document) {
    const size_t bytes = size_t(document->m_cpFullTextLength) * (document->m_bUnicodeText ? 2 : 1);
    return std::vector<uint8_t>(document->m_szTextBuffer.begin(), document->m_szTextBuffer.begin() + bytes);
}

}  // namespace

// olefile finds every pair, piece, page and section inside its stream, the table stream named by
// the FIB, cbMac within whole 4096-byte streams, and the original's other streams unchanged, in
// the save to a file and in the save to bytes alike.
TEST(DocSaveExternal, OlefileFindsEveryOffsetInsideItsStream) {
    if (!tsr::testing::HavePythonModule("olefile")) GTEST_SKIP() << "python3-olefile is not installed";
    const std::string checker = tsr::testing::FixturePath("doc/check_saved.py");
    for (const bool toData : {false, true}) {
        SCOPED_TRACE(toData ? "saved to bytes" : "saved to a file");
        tsr::testing::TemporaryFolder folder;
        for (const ExternalSaveFixture& fixture : kExternalSaveFixtures) {
            SCOPED_TRACE(fixture.name);
            ASSERT_TRUE(saveForExternalCheck(fixture, folder, toData));
            std::string command = externalSaveQuoted(checker) + " " +
                                  externalSaveQuoted(externalSaveOriginal(fixture)) + " " +
                                  externalSaveQuoted(folder.native(std::string("saved_") + fixture.name + ".doc"));
            if (fixture.password) command += " --password " + externalSaveQuoted(fixture.password);
            const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(command);
            if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

// LibreOffice opens every save with the original's paragraphs and spans (text and character
// properties), and catdoc prints the same text for both.
TEST(DocSaveExternal, LibreOfficeAndCatdocReadTheSameText) {
    const bool haveLibreOffice = tsr::testing::HaveCommand("soffice") && tsr::testing::HavePythonModule("lxml");
    const bool haveCatdoc = tsr::testing::HaveCommand("catdoc");
    if (!haveLibreOffice && !haveCatdoc)
        GTEST_SKIP() << "neither LibreOffice (with python3-lxml) nor catdoc is installed";
    const bool canDecrypt = tsr::testing::HaveCommand("msoffcrypto-tool");
    tsr::testing::TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> pairs;  // the original as read, the save
    std::string files;
    for (const ExternalSaveFixture& fixture : kExternalSaveFixtures) {
        SCOPED_TRACE(fixture.name);
        if (fixture.password && !canDecrypt) continue;
        ASSERT_TRUE(saveForExternalCheck(fixture, folder));
        const std::string plain = externalSavePlainOriginal(fixture, folder);
        ASSERT_FALSE(plain.empty());
        // Copied in so that each export's name is its own.
        const std::string original = folder.native(std::string("original_") + fixture.name + ".doc");
        tsr::testing::WriteFileBytes(original, tsr::testing::ReadFileBytes(plain));
        const std::string saved = folder.native(std::string("saved_") + fixture.name + ".doc");
        pairs.emplace_back(original, saved);
        files += " " + externalSaveQuoted(original) + " " + externalSaveQuoted(saved);
    }
    if (!canDecrypt) std::printf("protected files left out: msoffcrypto-tool is not installed\n");

    if (haveCatdoc) {
        for (const auto& [original, saved] : pairs) {
            SCOPED_TRACE(saved);
            // catdoc prints the out-of-order pieces in stream order; the save lays them out in text
            // order, as in the file they were cut from.
            const std::string reference = original.find("original_lo_out_of_order") != std::string::npos
                                              ? tsr::testing::FixturePath("doc/lo_paragraphs.doc")
                                              : original;
            const std::string before = tsr::testing::CatdocText(reference);
            EXPECT_FALSE(before.empty());
            EXPECT_EQ(tsr::testing::CatdocText(saved), before);
        }
    } else {
        std::printf("catdoc is not installed: its text is not compared\n");
    }
    if (!haveLibreOffice) {
        std::printf("LibreOffice or python3-lxml is not installed: its text and spans are not compared\n");
        return;
    }
    const tsr::testing::ToolRun convert = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir " + externalSaveQuoted(folder.native("")) + files);
    ASSERT_EQ(convert.status, 0) << convert.output;
    const std::string spans = tsr::testing::FixturePath("doc/fodt_spans.py");
    for (const auto& [original, saved] : pairs) {
        SCOPED_TRACE(saved);
        auto exported = [](const std::string& doc) { return doc.substr(0, doc.size() - 4) + ".fodt"; };
        const tsr::testing::ToolRun before =
            tsr::testing::RunPythonChecker(externalSaveQuoted(spans) + " " + externalSaveQuoted(exported(original)));
        const tsr::testing::ToolRun after =
            tsr::testing::RunPythonChecker(externalSaveQuoted(spans) + " " + externalSaveQuoted(exported(saved)));
        ASSERT_EQ(before.status, 0) << before.output;
        EXPECT_EQ(after.status, 0) << after.output;
        EXPECT_FALSE(before.output.empty());
        EXPECT_EQ(after.output, before.output);
    }
}

// A save with a password is decrypted by msoffcrypto-tool into a file with the text of the plain
// save, which our reader opens without a password; our reader opens the protected save with it.
TEST(DocSaveExternal, MsoffcryptoDecryptsASaveWithAPassword) {
    if (!tsr::testing::HaveCommand("msoffcrypto-tool")) GTEST_SKIP() << "msoffcrypto-tool is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"lo_paragraphs", "lo_table13"}) {
        SCOPED_TRACE(name);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
            tsr::String::createFromUTF8(tsr::testing::FixturePath(std::string("doc/") + name + ".doc")).get(), &error,
            nullptr, nullptr);
        ASSERT_TRUE(document);
        const std::string plainPath = folder.native(std::string(name) + "_plain.doc");
        const std::string lockedPath = folder.native(std::string(name) + "_locked.doc");
        const std::string openedPath = folder.native(std::string(name) + "_opened.doc");
        ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(
            document.get(), tsr::String::createFromUTF8(plainPath).get(), &error, nullptr));
        tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
        info->m_psPassword = tsr::String::literal(u"Open \u00e9 sesame");
        ASSERT_TRUE(tsr::DocHelper::WriteDOCDocumentToDOCFile(
            document.get(), tsr::String::createFromUTF8(lockedPath).get(), &error, info.get()));

        const tsr::testing::ToolRun decrypt =
            tsr::testing::RunShell("msoffcrypto-tool -p 'Open \xc3\xa9 sesame' " + externalSaveQuoted(lockedPath) +
                                   " " + externalSaveQuoted(openedPath));
        ASSERT_EQ(decrypt.status, 0) << decrypt.output;
        tsr::Ref<tsr::Data> plainBytes = tsr::Data::createWithContentsOfFile(plainPath.c_str());
        tsr::Ref<tsr::Data> openedBytes = tsr::Data::createWithContentsOfFile(openedPath.c_str());
        tsr::Ref<tsr::Data> lockedBytes = tsr::Data::createWithContentsOfFile(lockedPath.c_str());
        ASSERT_TRUE(plainBytes && openedBytes && lockedBytes);
        tsr::Ref<tsr::DOCDocument> plain =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(plainBytes.get(), &error, nullptr, nullptr);
        tsr::Ref<tsr::DOCDocument> opened =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(openedBytes.get(), &error, nullptr, nullptr);
        tsr::Ref<tsr::DOCDocument> locked =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(lockedBytes.get(), &error, nullptr, info.get());
        ASSERT_TRUE(plain && opened && locked);
        EXPECT_EQ(externalSaveText(opened.get()), externalSaveText(plain.get()));
        EXPECT_EQ(externalSaveText(locked.get()), externalSaveText(plain.get()));
        if (tsr::testing::HaveCommand("catdoc")) {
            const std::string plainText = tsr::testing::CatdocText(plainPath);
            EXPECT_EQ(tsr::testing::CatdocText(openedPath), plainText);
            EXPECT_FALSE(plainText.empty());
        }
    }
}

// A document two incremental saves left (lo_fast_saved.doc, tests/fixtures/doc/NOTE: typed text
// appended out of order, text deleted, bold, italic, a centred red paragraph through the pieces'
// own modifiers) saves as one piece: LibreOffice reads our save with the paragraphs, alignments,
// tab stops and character properties it reads in the original, and antiword prints its text.
TEST(DocSaveExternal, AFastSavedDocumentSavesWithWhatItsPiecesApply) {
    if (!tsr::testing::HaveCommand("soffice") || !tsr::testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "LibreOffice or python3-lxml is not installed";
    tsr::testing::TemporaryFolder folder;
    const ExternalSaveFixture fixture = {"lo_fast_saved", nullptr};
    ASSERT_TRUE(saveForExternalCheck(fixture, folder));
    const std::string original = folder.native("original_lo_fast_saved.doc");
    tsr::testing::WriteFileBytes(original, tsr::testing::ReadFileBytes(externalSaveOriginal(fixture)));
    const std::string saved = folder.native("saved_lo_fast_saved.doc");
    const tsr::testing::ToolRun convert = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir " + externalSaveQuoted(folder.native("")) + " " + externalSaveQuoted(original) +
        " " + externalSaveQuoted(saved));
    ASSERT_EQ(convert.status, 0) << convert.output;
    const std::string summary = externalSaveQuoted(tsr::testing::FixturePath("doc/fodt_summary.py")) + " --props ";
    const tsr::testing::ToolRun before =
        tsr::testing::RunPythonChecker(summary + externalSaveQuoted(folder.native("original_lo_fast_saved.fodt")));
    const tsr::testing::ToolRun after =
        tsr::testing::RunPythonChecker(summary + externalSaveQuoted(folder.native("saved_lo_fast_saved.fodt")));
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_EQ(after.status, 0) << after.output;
    // The file names head the two lists.
    const auto body = [](const std::string& listed) { return listed.substr(listed.find('\n')); };
    EXPECT_NE(before.output.find("span Right-aligned | weight=bold"), std::string::npos) << before.output;
    EXPECT_EQ(body(after.output), body(before.output));
    if (!tsr::testing::HaveCommand("antiword")) {
        std::printf("antiword is not installed: its text is not compared\n");
        return;
    }
    const tsr::testing::ToolRun antiword = tsr::testing::RunShell("antiword -w 0 " + externalSaveQuoted(saved));
    ASSERT_EQ(antiword.status, 0) << antiword.output;
    const std::string expected =
        tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_fast_saved.lo_export.txt"));
    auto words = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string word; in >> word;) out.push_back(word);
        return out;
    };
    EXPECT_EQ(words(antiword.output), words(expected));
}
