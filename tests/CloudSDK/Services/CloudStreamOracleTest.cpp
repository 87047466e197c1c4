// The storage library's binary records, stream encoder, file store and RC4 document verifier
// checked against independent programs: Python's struct (tests/fixtures/cloud/stream_records.py),
// and tests/fixtures/cloud/check_streams.py with Python's base64, `openssl base64`, os.listdir,
// `stat` and msoffcrypto-tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Foundation.h"
#include "tests/CloudSDK/Services/CloudOracleCases.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

using CloudOracleStreamBlock = std::unique_ptr<uint8_t, FreeDeleter>;

// Binary fields go to the checker as hex, which keeps arbitrary bytes from breaking up a line of
// the case file.
std::string cloudStreamOracleHex(const uint8_t* bytes, size_t length) { return tsr::testing::HexText(bytes, length); }

// A missing date becomes a dash, so the checker can tell it from a date at the epoch, which prints
// as 0.000000000.
std::string cloudStreamOracleSeconds(const Date* date) {
    if (!date) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", date->timeIntervalSince1970());
    return text;
}

std::string cloudStreamOracleRecordScript() { return tsr::testing::FixturePath("cloud/stream_records.py"); }

}  // namespace

TEST(CloudStreamOracle, RecordsAgreeWithPythonStruct) {
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    tsr::testing::TemporaryFolder folder;
    {
        // The inner block ends the stream's life before the script opens the file; otherwise the
        // script could meet a file that is still being written.
        CloudFileOutputStream out(folder.engine("ours.bin"), false);
        const uint32_t dwords[] = {1, 2, 3};
        // The && chain fixes the order of the records and stops at the first failed write. The
        // values sit where mistakes show: 4000000000 is beyond signed 32 bits, 2^63 + 5 beyond
        // signed 64 bits, and 0.15625 is 5/32, exact as a float.
        ASSERT_TRUE(CR::WriteByte(&out, 0xFE) && CR::WriteBool(&out, true) && CR::WriteChar(&out, u'\u20AC') &&
                    CR::WriteShort(&out, -2) && CR::WriteWord(&out, 0xBEEF) && CR::WriteInt(&out, -123456) &&
                    CR::WriteUInt(&out, 4000000000u) && CR::WriteFloat(&out, 0.15625f) &&
                    CR::WriteDouble(&out, -1e300) && CR::WriteULongLong(&out, (1ULL << 63) + 5) &&
                    CR::WriteString_(&out, u"\u00e9t\u00e9 \U0001F600"_s) && CR::WriteString_(&out, nullptr) &&
                    CR::WriteString_(&out, u""_s) && CR::WriteANSIString(&out, u"na\u00efve"_s, true) &&
                    CR::WriteDWordArray(&out, dwords, 0, 3));
    }
    // The path is put in single quotes because the command goes through a shell.
    const tsr::testing::ToolRun read =
        tsr::testing::RunPythonChecker(cloudStreamOracleRecordScript() + " read '" + folder.native("ours.bin") + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    // Null and empty strings have to stay apart, printed as None and as a bare "text:". Characters
    // outside ASCII are escaped, so the comparison does not depend on the terminal's encoding.
    EXPECT_EQ(read.output,
              "254\nTrue\nU+20AC\n-2\n48879\n-123456\n4000000000\n0.15625\n-1e+300\n9223372036854775813\n"
              "text:\\xe9t\\xe9 \\U0001f600\nNone\ntext:\nansi:na\\xefve\n1 2 3\n");

    // And what Python writes reads back value for value.
    const tsr::testing::ToolRun write =
        tsr::testing::RunPythonChecker(cloudStreamOracleRecordScript() + " write '" + folder.native("py.bin") + "'");
    ASSERT_EQ(write.status, 0) << write.output;
    // The records must be read in the order they were written: a reader of another width would
    // shift everything after it.
    CloudFileInputStream in(folder.engine("py.bin"));
    EXPECT_EQ(CR::ReadByteX(&in), 0xFE);
    EXPECT_TRUE(CR::ReadBoolX(&in));
    EXPECT_EQ(CR::ReadTCharX(&in), u'\u20AC');
    EXPECT_EQ(CR::ReadShortX(&in), -2);
    EXPECT_EQ(CR::ReadWordX(&in), 0xBEEF);
    EXPECT_EQ(CR::ReadIntX(&in), -123456);
    EXPECT_EQ(CR::ReadULongX(&in), 4000000000u);
    EXPECT_EQ(CR::ReadFloatX(&in), 0.15625f);
    EXPECT_EQ(CR::ReadDoubleX(&in), -1e300);
    EXPECT_EQ(CR::ReadULongLongX(&in), (1ULL << 63) + 5);
    CloudObjectRef text, none, empty;
    // The last argument 1 says that a presence byte comes before the string.
    ASSERT_TRUE(CR::ReadString_(&in, &text, 1));
    ASSERT_TRUE(CR::ReadString_(&in, &none, 1));
    ASSERT_TRUE(CR::ReadString_(&in, &empty, 1));
    EXPECT_EQ(cast<String>(text.Object())->view(), u"\u00e9t\u00e9 \U0001F600");
    // The absent record leaves the holder as it was, here empty, while the empty record stores a
    // string of length zero.
    EXPECT_EQ(none.Object(), nullptr);
    EXPECT_EQ(cast<String>(empty.Object())->view(), u"");
    // The ANSI record has no reader of its own here, so its length and characters are read
    // separately. The length counts UTF-8 bytes: five letters, one of which takes two bytes, make
    // 6.
    const int32_t ansiLength = CR::ReadIntX(&in);
    ASSERT_EQ(ansiLength, 6);
    char ansi[6];
    ASSERT_TRUE(CR::ReadCharArray(&in, ansi, 6, true));
    // The characters carry no terminating zero, so the length has to be given.
    EXPECT_EQ(std::string(ansi, 6), "na\xc3\xafve");
    uint32_t dwords[3] = {};
    ASSERT_TRUE(CR::ReadDWordArray(&in, dwords, 3, true));
    EXPECT_EQ(dwords[2], 3u);
    // Nothing may be left over, which would mean the two sides disagree on the size of a record.
    EXPECT_FALSE(in.HasBytesAvailable());
}

TEST(CloudStreamOracle, EncoderStoreAndDocumentVerifierAgreeWithIndependentPrograms) {
    if (!tsr::testing::HaveCommand("openssl") || !tsr::testing::HavePythonModule("msoffcrypto"))
        GTEST_SKIP() << "openssl or Python's msoffcrypto-tool is not installed";
    // Results are gathered as lines, the kind of check first and its fields after it, and go to
    // the checker in a single run at the end.
    tsr::testing::CloudOracleCases cases;
    auto line = [&](std::initializer_list<std::string> fields) { cases.line(fields); };

    // The lengths lie around the two borders of the encoder: 57 bytes fill one line of 76
    // characters, and 9120 bytes, 160 such lines, fill one chunk.
    for (uint32_t length : {0u, 1u, 56u, 57u, 58u, 9119u, 9120u, 9121u, 25000u}) {
        std::vector<uint8_t> data(length);
        // The multiplication wraps at 32 bits, which is defined for unsigned numbers, and gives
        // scattered bytes that are the same on every run.
        for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        CloudMemoryInputStream in(data.data(), length);
        CloudMemoryOutputStream out;
        ASSERT_TRUE(CloudBase64Helper::EncodeBase64(&in, &out));
        uint32_t written = 0;
        const uint8_t* text = out.GetBytes(&written);
        line({"base64stream", cloudStreamOracleHex(data.data(), length), cloudStreamOracleHex(text, written)});
    }

    // The store's listing, sizes and dates in a temporary home.
    tsr::testing::TemporaryFolder home;
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const char* old = std::getenv("TESSARY_HOME");
    const std::string kept = old ? old : "";
    ::setenv("TESSARY_HOME", home.native("app").c_str(), 1);
    // The folder is worked out while the variable points into the temporary home. The variable is
    // then put back at once, so later tests do not inherit it.
    const Ref<String> documents = CloudGetDocumentsFolder();
    if (old) ::setenv("TESSARY_HOME", kept.c_str(), 1);
    else ::unsetenv("TESSARY_HOME");
    CloudOfficeFileManagerBase* store = CloudOfficeFileManager::defaultManager();
    ASSERT_TRUE(store->createDirectoryAtPath(documents, nullptr));
    const std::string base = documents->toUTF8();
    tsr::testing::WriteFileText(base + "/empty.txt", "");
    // The accented name checks the conversion of file names in both directions, and the size is
    // above 65535, so a 16-bit size would show.
    tsr::testing::WriteFileText(base + "/r\xc3\xa9sum\xc3\xa9.doc", std::string(70000, 'x'));
    std::filesystem::create_directory(base + "/sub");
    // The target is relative and resolves against the folder of the link itself, so it leads to
    // the empty file.
    std::filesystem::create_symlink("empty.txt", base + "/link");
    const Ref<Array> names = store->contentsOfDirectoryAtPath(documents, nullptr);
    ASSERT_NE(names, nullptr);
    std::string joined;
    for (uint32_t i = 0; i < names->count(); ++i) {
        const std::string name = cast<String>(names->objectAtIndex(i))->toUTF8();
        // A slash cannot occur in a file name, so it separates the names without ambiguity.
        joined += name + "/";
        const Ref<String> path = String::fromUTF8(base + "/" + name);
        line({"entry", base + "/" + name, std::to_string(CloudFileSizeOfPath(path)),
              cloudStreamOracleSeconds(CloudFileModificationDate(path)),
              cloudStreamOracleSeconds(CloudFileCreationDate(path))});
    }
    line({"listing", base, joined});

    // The salt and verifier of a document LibreOffice saved with a password (binary RC4).
    ErrorOb error;
    uint32_t tableLength = 0;
    const Ref<MutableData> table = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(tsr::testing::FixturePath("doc/lo_rc4_paragraphs.doc")).get(), u"\\1Table"_s.get(),
        &tableLength, &error);
    ASSERT_NE(table, nullptr);
    // 52 bytes are 4 for the version and three blocks of 16: the salt at 4, the encrypted verifier
    // at 20 and its encrypted hash at 36.
    ASSERT_GE(table->length(), 52u);
    const uint8_t* header = table->bytes();
    ASSERT_EQ(header[0], 1);  // version 1.1: RC4
    ASSERT_EQ(header[2], 1);
    const uint8_t* salt = header + 4;
    const Ref<String> password = u"Secret 7"_s;
    // The keys are handed over as allocated blocks that the caller frees, hence the holder with
    // FreeDeleter. Blocks 0 and 1 are both taken, to show that the block number enters the key.
    CloudOracleStreamBlock key0(CR::GenerateEncryptionKey(password, salt, 0));
    CloudOracleStreamBlock key1(CR::GenerateEncryptionKey(password, salt, 1));
    const bool right = CR::CheckPasswordWithStandardEncryption(password, salt, header + 20, header + 36);
    const bool wrong = CR::CheckPasswordWithStandardEncryption(u"Secret 7x"_s, salt, header + 20, header + 36);
    EXPECT_TRUE(right);
    EXPECT_FALSE(wrong);
    // Both answers are passed on as well, so that msoffcrypto-tool's verdict is compared for the
    // right and for the wrong password.
    line({"docverifier", "Secret 7", cloudStreamOracleHex(salt, 16), cloudStreamOracleHex(header + 20, 16),
          cloudStreamOracleHex(header + 36, 16), cloudStreamOracleHex(key0.get(), 16),
          cloudStreamOracleHex(key1.get(), 16), right ? "1" : "0", wrong ? "1" : "0"});

    tsr::testing::TemporaryFolder folder;
    folder.write("cases.txt", cases.text());
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("cloud/check_streams.py") + " '" + folder.native("cases.txt") + "'");
    // A missing tool skips the test; any other status than 0 counts as a disagreement and fails
    // below.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::printf("%s", run.output.c_str());
}
