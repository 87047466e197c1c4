/*
 * Exercises opening, editing and saving password-protected compound files, working in memory on
 * files put together from stored fixtures. Bytes are parsed into a CompoundFile, decrypted and
 * compared with plain.zip, then changed through MSOffCryptoHelper, written out and parsed again,
 * so both the edited object and its saved form are checked. Saved files also go to an external
 * Python checker, whose absence skips only that check. Failing operations must report a particular
 * error code or leave the streams as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/engine/containers/EncryptionTestBytes.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

using encryptiontest::Bytes;
using encryptiontest::bytesOf;
using encryptiontest::dataSpaceMap;
using encryptiontest::kFixtureDir;
using encryptiontest::lp;
using encryptiontest::password;
using encryptiontest::protectedFileOf;
using encryptiontest::readFixture;
using tsr::testing::AppendLE32;
using tsr::testing::kToolMissing;
using tsr::testing::RunPythonChecker;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;
using tsr::testing::WriteFileBytes;


// Joins the fixture's ".info" and ".package" parts into one file that includes the data spaces
// storage. mappedStream is the stream name put in the data space map; a name other than the
// default makes the map point at a stream the file lacks.
Bytes protectedFile(const std::string& fixture, const std::u16string& mappedStream = u"EncryptedPackage") {
    return protectedFileOf(readFixture(fixture + ".info"), readFixture(fixture + ".package"), mappedStream, true);
}

Ref<CompoundFile> read(const Bytes& bytes) {
    return CompoundFileHelper::ReadCompoundFileFromData(Data::create(bytes.data(), bytes.size()), nullptr);
}


// Copies the stream's content, so the result stays valid after the file is edited. A stream that
// is not found gives empty Bytes, which compares equal to a stream of length zero.
Bytes stream(const CompoundFile* file, const std::u16string& path) {
    uint32_t length = 0;
    const uint8_t* bytes = file->GetStreamData(String::create(path), &length);
    return bytes ? Bytes(bytes, bytes + length) : Bytes{};
}

// The package comes out with the password and not with another one.
void expectOnlyThePasswordOpens(const CompoundFile* file, const Bytes& plain) {
    ErrorOb error;
    EXPECT_EQ(bytesOf(MSOffCryptoHelper::GetDecryptedData(file, password(), &error)), plain) << error.GetErrorCode();
    // A fresh ErrorOb keeps the result of the first call from influencing the code checked here.
    ErrorOb wrong;
    EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(file, String::literal(u"x"), &wrong), nullptr);
    EXPECT_EQ(wrong.GetErrorCode(), MSOffCryptoHelper::kErrorWrongPassword);
}

}  // namespace

TEST(MSOffCryptoCompoundFile, OpensEditsAndSavesAProtectedFile) {
    const Bytes plain = readFixture("plain.zip");
    bool reportedSkip = false;
    // The names matter beyond locating fixtures: the "agile" prefix decides below what SetHmac is
    // expected to return.
    for (const char* fixture : {"agile-sha512-aes256", "agile-sha1-aes128", "standard-aes128"}) {
        SCOPED_TRACE(fixture);
        Ref<CompoundFile> file = read(protectedFile(fixture));
        ASSERT_NE(file, nullptr);
        expectOnlyThePasswordOpens(file, plain);

        // Taken before the edit, to show that editing and saving keep the map byte for byte. The
        // literal is split because a hex escape takes every hex digit that follows: unsplit, \x06
        // would absorb the "Da" of "DataSpaces" and become the single character 0x6DA.
        const Bytes mapBefore = stream(file,
                                       u"\\\x06"
                                       u"DataSpaces\\DataSpaceMap");
        // The same plain bytes are put back, so the saved file can be compared with plain.zip
        // again.
        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(file, Data::create(plain.data(), plain.size()), password()));
        // Renewing the integrity record alone works on Agile files only.
        EXPECT_EQ(MSOffCryptoHelper::SetHmac(file, password()), std::string(fixture).starts_with("agile"));
        Ref<MutableData> saved = CompoundFileHelper::WriteCompoundFileToData(file, nullptr);
        ASSERT_NE(saved, nullptr);

        // Parsing the saved bytes anew shows that the changes reached the output and not just the
        // object in memory.
        Ref<CompoundFile> again = read(saved->vector());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(stream(again,
                         u"\\\x06"
                         u"DataSpaces\\DataSpaceMap"),
                  mapBefore);
        ErrorOb reopened;
        EXPECT_EQ(bytesOf(MSOffCryptoHelper::GetDecryptedData(again, password(), &reopened)), plain)
            << reopened.GetErrorCode();

        TemporaryFolder dir;
        const std::string path = dir.native("protected");
        WriteFileBytes(path, saved->bytes(), saved->length());
        const ToolRun run = RunPythonChecker(kFixtureDir + "check_file.py " + path + " " + kFixtureDir + "plain.zip");
        // A missing tool is not a failure, since the checks above have already run. The flag
        // limits the notice to one line for all fixtures.
        if (run.status == kToolMissing) {
            if (!reportedSkip) std::printf("msoffcrypto-tool is not installed: saved files are not checked\n");
            reportedSkip = true;
        } else {
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

TEST(MSOffCryptoCompoundFile, UnexpectedLayoutsFailCleanly) {
    // The map names a stream the file does not have.
    Ref<CompoundFile> other = read(protectedFile("agile-sha512-aes256", u"OtherPackage"));
    ASSERT_NE(other, nullptr);
    ErrorOb error;
    EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(other, password(), &error), nullptr);
    EXPECT_EQ(error.GetErrorCode(), MSOffCryptoHelper::kErrorDamaged);
    const Bytes before = stream(other, u"\\EncryptionInfo");
    // The password is right here, so the refusal comes from the layout. The stream compared next
    // shows that the failed call did not replace the encryption info.
    EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(other, Data::create(), password()));
    EXPECT_EQ(stream(other, u"\\EncryptionInfo"), before);

    // A file that is not protected at all.
    Bytes plainStream = {1, 2, 3};
    auto only = make<CompoundFileStream>(plainStream.data(), 3, String::literal(u"Workbook"));
    Ref<MutableData> data = CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, only.get(),
                                                                          MutableArray::create({only}), nullptr);
    Ref<CompoundFile> unprotected = read(data->vector());
    ASSERT_NE(unprotected, nullptr);
    EXPECT_EQ(MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(unprotected), nullptr);
    ErrorOb none;
    EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(unprotected, password(), &none), nullptr);
    // Having no encryption info is reported differently from the case above, where the info exists
    // but the mapped stream does not.
    EXPECT_EQ(none.GetErrorCode(), MSOffCryptoHelper::kErrorUnknownEncryption);
    EXPECT_FALSE(MSOffCryptoHelper::SetHmac(unprotected, password()));

    // A wrong password leaves the file as it was.
    Ref<CompoundFile> file = read(protectedFile("standard-aes128"));
    const Bytes package = stream(file, u"\\EncryptedPackage");
    ErrorOb wrong;
    EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(file, Data::create(), String::literal(u"x"), &wrong));
    EXPECT_EQ(wrong.GetErrorCode(), MSOffCryptoHelper::kErrorWrongPassword);
    EXPECT_EQ(stream(file, u"\\EncryptedPackage"), package);
}

namespace {

// A Standard "EncryptionInfo" whose header size stops before the CSP name's terminator, which the
// stream then leaves out, as some writers store it.
Bytes withoutNameTerminator(Bytes info) {
    // The header size is stored at offset 8 and the header itself starts at 12, with the name's
    // two-byte terminator as its last bytes. With a size of 140, the terminator is at 12 + 140 - 2
    // = 150 and 151.
    const uint32_t headerSize = tsr::testing::LE32At(info, 8);
    const size_t terminator = 12 + headerSize - 2;
    // Both bytes must be zero, otherwise the erase would cut into the name instead of its
    // terminator.
    EXPECT_EQ(info[terminator], 0);
    EXPECT_EQ(info[terminator + 1], 0);
    info.erase(info.begin() + terminator, info.begin() + terminator + 2);
    // Everything after the terminator has moved up by two bytes, so the size must shrink equally
    // for 12 + size to still point at it: 138 in the example, giving 150.
    tsr::testing::PutLE32At(info, 8, headerSize - 2);
    return info;
}

}  // namespace

// Files of other writers that other readers open: a Standard header without the name's terminator
// and an Agile file without the data spaces storage. Each opens with the password, is saved, and
// opens again (here and, when installed, in msoffcrypto-tool, which reads the saved file).
TEST(MSOffCryptoCompoundFile, OtherWritersLayoutsOpen) {
    const Bytes plain = readFixture("plain.zip");
    struct Case {
        const char* what;
        Bytes file;
        // Whether the saved file should contain the data spaces storage. It matches the last
        // argument of protectedFileOf, as saving must neither add nor drop the storage.
        bool savedWithDataSpaces;
    } cases[] = {
        {"Standard, CSP name without terminator",
         protectedFileOf(withoutNameTerminator(readFixture("standard-aes128.info")),
                         readFixture("standard-aes128.package"), u"EncryptedPackage", true),
         true},
        {"Agile without data spaces",
         protectedFileOf(readFixture("agile-sha1-aes128.info"), readFixture("agile-sha1-aes128.package"),
                         u"EncryptedPackage", false),
         false},
    };
    bool reportedSkip = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CompoundFile> file = read(c.file);
        ASSERT_NE(file, nullptr);
        expectOnlyThePasswordOpens(file, plain);

        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(file, Data::create(plain.data(), plain.size()), password()));
        // The result is not checked because it differs by case: the call succeeds for Agile and
        // returns false for Standard.
        MSOffCryptoHelper::SetHmac(file, password());
        Ref<MutableData> saved = CompoundFileHelper::WriteCompoundFileToData(file, nullptr);
        ASSERT_NE(saved, nullptr);
        Ref<CompoundFile> again = read(saved->vector());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->FindCompoundFileObject(String::literal(u"\\\x06"
                                                                u"DataSpaces")) != nullptr,
                  c.savedWithDataSpaces);
        ErrorOb reopened;
        EXPECT_EQ(bytesOf(MSOffCryptoHelper::GetDecryptedData(again, password(), &reopened)), plain)
            << reopened.GetErrorCode();

        // The tool opens the file as the other writer left it, and as we saved it.
        TemporaryFolder dir;
        // Both rounds use the same path, so each file has to be checked before the next one is
        // written.
        for (const Bytes& bytes : {c.file, saved->vector()}) {
            const std::string path = dir.native("protected");
            WriteFileBytes(path, bytes);
            const ToolRun run =
                RunPythonChecker(kFixtureDir + "check_file.py " + path + " " + kFixtureDir + "plain.zip");
            if (run.status == kToolMissing) {
                if (!reportedSkip) std::printf("msoffcrypto-tool is not installed: the files are not checked\n");
                reportedSkip = true;
            } else {
                EXPECT_EQ(run.status, 0) << run.output;
            }
        }
    }

    // The data spaces decide the package stream when they are there: a map that does not read is
    // damage, not a reason to guess.
    Bytes badMapFile = protectedFile("agile-sha1-aes128");
    Ref<CompoundFile> badMap = read(badMapFile);
    ASSERT_NE(badMap, nullptr);
    // The lookup can yield objects other than streams, so the cast gives null both for a missing
    // entry and for one of another kind.
    auto* map =
        dynamic_cast<CompoundFileStream*>(badMap->FindCompoundFileObject(String::literal(u"\\\x06"
                                                                                         u"DataSpaces\\DataSpaceMap")));
    ASSERT_NE(map, nullptr);
    // Replaces the map inside badMap with four zero bytes, leaving the encryption info and package
    // streams alone.
    map->SetData(static_cast<uint8_t*>(std::calloc(1, 4)), 4, true);
    ErrorOb damaged;
    // The password is right and the package still has its usual name, yet decryption must fail.
    // The Agile case above opens with no data spaces at all, so it is the unreadable map that
    // makes the difference.
    EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(badMap, password(), &damaged), nullptr);
    EXPECT_EQ(damaged.GetErrorCode(), MSOffCryptoHelper::kErrorDamaged);
}
