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
using encryptiontest::readFixture;
using tsr::testing::AppendLE32;
using tsr::testing::kToolMissing;
using tsr::testing::RunPythonChecker;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;
using tsr::testing::WriteFileBytes;


Bytes dataSpaceDefinition() {
    Bytes d;
    AppendLE32(d, 8);
    AppendLE32(d, 1);
    lp(&d, u"StrongEncryptionTransform");
    return d;
}

// A protected file: "EncryptionInfo", "EncryptedPackage" and the data spaces storage.
Bytes protectedFile(const std::string& fixture, const std::u16string& mappedStream = u"EncryptedPackage") {
    std::vector<Bytes> buffers = {readFixture(fixture + ".info"), readFixture(fixture + ".package"),
                                  dataSpaceMap(mappedStream), dataSpaceDefinition()};
    auto stream = [&](size_t i, const std::u16string& name) {
        return make<CompoundFileStream>(buffers[i].data(), uint32_t(buffers[i].size()), String::create(name));
    };
    auto info = stream(0, u"EncryptionInfo");
    auto package = stream(1, u"EncryptedPackage");
    auto spaces =
        make<CompoundFileStorage>(String::literal(u"\x06"
                                                  u"DataSpaces"));
    auto map = stream(2, u"DataSpaceMap");
    auto infoStorage = make<CompoundFileStorage>(String::literal(u"DataSpaceInfo"));
    auto definition = stream(3, u"StrongEncryptionDataSpace");
    info->m_pRightSibling_ = package.get();
    package->m_pRightSibling_ = spaces.get();
    spaces->m_pChild = map.get();
    map->m_pRightSibling_ = infoStorage.get();
    infoStorage->m_pChild = definition.get();
    auto list = MutableArray::create({info, package, spaces, map, infoStorage, definition});
    Ref<MutableData> data = CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, info.get(), list, nullptr);
    return data ? data->vector() : Bytes{};
}

Ref<CompoundFile> read(const Bytes& bytes) {
    return CompoundFileHelper::ReadCompoundFileFromData(Data::create(bytes.data(), bytes.size()), nullptr);
}


Bytes stream(const CompoundFile* file, const std::u16string& path) {
    uint32_t length = 0;
    const uint8_t* bytes = file->GetStreamData(String::create(path), &length);
    return bytes ? Bytes(bytes, bytes + length) : Bytes{};
}

}  // namespace

TEST(MSOffCryptoCompoundFile, OpensEditsAndSavesAProtectedFile) {
    const Bytes plain = readFixture("plain.zip");
    bool reportedSkip = false;
    for (const char* fixture : {"agile-sha512-aes256", "agile-sha1-aes128", "standard-aes128"}) {
        SCOPED_TRACE(fixture);
        Ref<CompoundFile> file = read(protectedFile(fixture));
        ASSERT_NE(file, nullptr);
        ErrorOb error;
        EXPECT_EQ(bytesOf(MSOffCryptoHelper::GetDecryptedData(file, password(), &error)), plain)
            << error.GetErrorCode();
        ErrorOb wrong;
        EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(file, String::literal(u"x"), &wrong), nullptr);
        EXPECT_EQ(wrong.GetErrorCode(), MSOffCryptoHelper::kErrorWrongPassword);

        const Bytes mapBefore = stream(file,
                                       u"\\\x06"
                                       u"DataSpaces\\DataSpaceMap");
        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(file, Data::create(plain.data(), plain.size()), password()));
        // Renewing the integrity record alone works on Agile files only.
        EXPECT_EQ(MSOffCryptoHelper::SetHmac(file, password()), std::string(fixture).starts_with("agile"));
        Ref<MutableData> saved = CompoundFileHelper::WriteCompoundFileToData(file, nullptr);
        ASSERT_NE(saved, nullptr);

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
