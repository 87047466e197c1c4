/*
 * Checks the answer and the error code of the password check on encrypted office packages held in
 * compound files built in memory. The helpers join a fixture's encryption descriptor and its
 * encrypted package into one such file and read it back, so the check sees a parsed file as it
 * would one from disk. The parameterized test runs a table of fixtures and passwords through this
 * path, and the last test feeds files whose encryption information is absent, unknown or null. In
 * both, the boolean alone does not tell a wrong password from an unsupported file; the error code
 * does.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "tests/engine/containers/EncryptionTestBytes.h"

using namespace tsr;

namespace {

using encryptiontest::Bytes;

// May return null when the bytes do not read as a compound file, so each test asserts the result
// before using it.
Ref<CompoundFile> passwordCheckFile(const Bytes& bytes) {
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    return CompoundFileHelper::ReadCompoundFileFromData(data.get(), nullptr);
}

// The name is the fixture's base name: "standard-aes128" loads standard-aes128.info for the
// descriptor and standard-aes128.package for the encrypted content.
Ref<CompoundFile> passwordCheckFixture(const std::string& name) {
    return passwordCheckFile(encryptiontest::protectedFileOf(encryptiontest::readFixture(name + ".info"),
                                                             encryptiontest::readFixture(name + ".package"),
                                                             u"EncryptedPackage", true));
}

// One row of the table. A row that opens expects code 0, and one that does not expects the code
// for its reason, wrong or absent password.
struct PasswordCheckCase {
    const char* fixture;
    const char16_t* password;
    bool opens;
    int32_t code;  // the error's code after the check (0: untouched)
};

class OpenXMLPasswordCheck : public ::testing::TestWithParam<PasswordCheckCase> {};

TEST_P(OpenXMLPasswordCheck, ChecksEachSchemeWithItsOwnParameters) {
    const PasswordCheckCase& c = GetParam();
    Ref<CompoundFile> file = passwordCheckFixture(c.fixture);
    ASSERT_TRUE(file);
    // Made new for each row, so a code left by another row cannot be mistaken for this one's.
    Ref<ErrorOb> error = make<ErrorOb>();
    // The view ends at the terminating zero, so the row with u"" passes a password of length 0,
    // which has to be reported as kNone and not as kWrong.
    Ref<String> password = String::create(std::u16string_view(c.password));
    EXPECT_EQ(OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), password.get(), error.get()),
              c.opens);
    EXPECT_EQ(error->GetErrorCode(), c.code);
}

constexpr int32_t kWrong = MSOffCryptoHelper::kErrorWrongPassword;
constexpr int32_t kNone = MSOffCryptoHelper::kErrorNoPassword;

// SHA-512 with AES-256 and a spin count other than 100,000 opens only when the descriptor's own
// settings are used; "päss-W0rd" differs from the right one in a single letter's case.
INSTANTIATE_TEST_SUITE_P(Schemes, OpenXMLPasswordCheck,
                         ::testing::Values(PasswordCheckCase{"agile-sha1-aes128", u"p\u00e4ss-W0rd", true, 0},
                                           PasswordCheckCase{"agile-sha1-aes128", u"P\u00e4ss-W0rd", false, kWrong},
                                           PasswordCheckCase{"agile-sha512-aes256", u"p\u00e4ss-W0rd", true, 0},
                                           PasswordCheckCase{"agile-sha512-aes256", u"pass-W0rd", false, kWrong},
                                           PasswordCheckCase{"agile-sha512-aes256", u"", false, kNone},
                                           PasswordCheckCase{"standard-aes128", u"p\u00e4ss-W0rd", true, 0},
                                           PasswordCheckCase{"standard-aes128", u"p\u00e4ss-W0rD", false, kWrong},
                                           PasswordCheckCase{"standard-aes256", u"p\u00e4ss-W0rd", true, 0},
                                           PasswordCheckCase{"standard-aes256", u"wrong", false, kWrong}));

TEST(OpenXMLPasswordCheckUnsupported, MissingOrUnknownInformationIsNotAWrongPassword) {
    const Bytes package = encryptiontest::readFixture("agile-sha1-aes128.package");
    // A compound file with the encrypted package alone.
    auto only =
        make<CompoundFileStream>(package.data(), uint32_t(package.size()), String::literal(u"EncryptedPackage"));
    Ref<MutableData> bare = CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, only.get(),
                                                                          MutableArray::create({only}), nullptr);
    // Stops here on a failed write, since the next line reads through the pointer.
    ASSERT_TRUE(bare);
    Ref<CompoundFile> withoutInfo = passwordCheckFile(bare->vector());
    // A null file gives the same false and the same code as this case, as the end of the test
    // shows, so without this stop a file that failed to read would pass unnoticed.
    ASSERT_TRUE(withoutInfo);
    Ref<ErrorOb> missing = make<ErrorOb>();
    EXPECT_FALSE(OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(withoutInfo.get(),
                                                                            encryptiontest::password().get(), missing));
    EXPECT_EQ(missing->GetErrorCode(), MSOffCryptoHelper::kErrorUnknownEncryption);
    // Version 3.3 (extensible encryption) is neither scheme.
    Bytes extensible = encryptiontest::readFixture("standard-aes128.info");
    // Major and minor version are 16-bit little-endian numbers at offsets 0 and 2, and only their
    // low bytes are set here. The rest of the descriptor stays that of a standard one, so the
    // version alone must turn it away.
    extensible[0] = 3;
    extensible[2] = 3;
    Ref<CompoundFile> unknown =
        passwordCheckFile(encryptiontest::protectedFileOf(extensible, package, u"EncryptedPackage", false));
    ASSERT_TRUE(unknown);
    Ref<ErrorOb> error = make<ErrorOb>();
    EXPECT_FALSE(OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(unknown.get(),
                                                                            encryptiontest::password().get(), error));
    EXPECT_EQ(error->GetErrorCode(), MSOffCryptoHelper::kErrorUnknownEncryption);
    // No error object is needed to get the answer.
    EXPECT_FALSE(
        OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(unknown.get(), encryptiontest::password().get()));
    // A new object, because the code expected next equals the one the old object already holds.
    error = make<ErrorOb>();
    // With file and password both null, the missing file decides: the code is unknown encryption,
    // not kErrorNoPassword.
    EXPECT_FALSE(OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(nullptr, nullptr, error));
    EXPECT_EQ(error->GetErrorCode(), MSOffCryptoHelper::kErrorUnknownEncryption);
}

}  // namespace
