/*
 * Exercises MSOffCryptoHelper against fixture files and against its own output. An info stream is
 * read into a scheme object, and that object with a password opens or makes the package; the small
 * helpers below wrap this path and turn it into bytes, a success flag and an error code. The tests
 * keep four outcomes apart: wrong password, no password, a scheme that is not handled, and damaged
 * data. The later tests go below the package level, to key and IV derivation, RC4 headers and
 * block-wise RC4 through a copier.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/engine/containers/EncryptionTestBytes.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

using encryptiontest::Bytes;
using encryptiontest::bytesOf;
using encryptiontest::kFixtureDir;
using encryptiontest::password;
using encryptiontest::readFixture;
using tsr::testing::kToolMissing;
using tsr::testing::RunPythonChecker;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;
using tsr::testing::WriteFileBytes;


// A refused stream comes back as null, so tests use the result both as the object to work with and
// as the verdict on the bytes.
Ref<EncryptionInfoBase> readInfo(const Bytes& info) {
    return MSOffCryptoHelper::ReadEncryptionInfoFromData(info.data(), uint32_t(info.size()));
}

// The info stream with every occurrence of one descriptor text replaced.
Bytes replaced(Bytes info, const std::string& from, const std::string& to) {
    std::string text(info.begin(), info.end());
    // The search goes on behind the inserted text. One case below replaces a text with itself plus
    // "AAAA"; searching again from the same place would find it there forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return Bytes(text.begin(), text.end());
}

// The flag is kept apart from the bytes because a package of size 0 decrypts to no bytes at all,
// which by itself would look the same as a failure.
struct Decrypted {
    Bytes package;
    bool ok = false;
    int32_t code = 0;
};

// A null info object is passed on rather than caught here: GetDecryptedPackage reports
// kErrorUnknownEncryption for it, so a refused info stream and a refused package both reach the
// test as an error code. A null pw means that no password was given.
Decrypted decrypt(const Bytes& info, const Bytes& package, const String* pw) {
    Decrypted result;
    ErrorOb error;
    Ref<EncryptionInfoBase> object = readInfo(info);
    Ref<MutableData> data =
        MSOffCryptoHelper::GetDecryptedPackage(object, pw, package.data(), uint32_t(package.size()), &error);
    result.ok = data != nullptr;
    result.package = bytesOf(data);
    result.code = error.GetErrorCode();
    return result;
}

// Each name stands for a pair of files, .info and .package, and each pair must decrypt to the same
// plain.zip.
const char* kFixtures[] = {"agile-sha1-aes128", "agile-sha512-aes256", "standard-aes128", "standard-aes256"};

}  // namespace

TEST(MSOffCryptoHelper, OpensPackagesMadeByAnIndependentEncryptor) {
    const Bytes plain = readFixture("plain.zip");
    // Pins the fixture before it is used as the expected result. The size matters too: 4265 is
    // 4096 + 169, so an agile package needs a second segment, and 169 is 10 * 16 + 9, so the last
    // block is only partly used.
    ASSERT_EQ(plain.size(), 4265u);
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Bytes info = readFixture(std::string(name) + ".info");
        const Bytes package = readFixture(std::string(name) + ".package");
        const Decrypted right = decrypt(info, package, password());
        // ASSERT leaves the whole test, so after one fixture fails to open the ones behind it are
        // not tried.
        ASSERT_TRUE(right.ok) << right.code;
        EXPECT_EQ(right.package, plain);

        const Decrypted wrong = decrypt(info, package, String::literal(u"pass-W0rd"));
        EXPECT_FALSE(wrong.ok);
        EXPECT_EQ(wrong.code, MSOffCryptoHelper::kErrorWrongPassword);
        // A missing password has a code of its own and is not treated as a wrong one.
        const Decrypted none = decrypt(info, package, nullptr);
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.code, MSOffCryptoHelper::kErrorNoPassword);
    }
}

TEST(MSOffCryptoHelper, VersionChoosesTheScheme) {
    const Bytes standard = readFixture("standard-aes128.info");
    const Bytes agile = readFixture("agile-sha1-aes128.info");
    // A null kind means that the version pair must be refused.
    struct Case {
        uint16_t major, minor;
        const char* kind;
    } cases[] = {{3, 2, "standard"}, {4, 2, "standard"}, {4, 4, "agile"}, {3, 3, nullptr},
                 {4, 3, nullptr},    {2, 2, nullptr},    {4, 5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        // The refused versions carry the standard body, which reads well under 3.2 and 4.2, so the
        // version bytes alone make the difference. Only 4.4 needs the agile body.
        Bytes info = c.kind && std::string(c.kind) == "agile" ? agile : standard;
        // Major and minor are little-endian 16-bit numbers at offsets 0 and 2. Only their low
        // bytes are set, which is enough for versions this small.
        info[0] = uint8_t(c.major);
        info[2] = uint8_t(c.minor);
        Ref<EncryptionInfoBase> object = readInfo(info);
        if (!c.kind) {
            EXPECT_EQ(object, nullptr);
        } else if (std::string(c.kind) == "agile") {
            // The class of the object tells which scheme was chosen. The cast of a null object is
            // null as well, so this also fails when the stream was refused.
            EXPECT_NE(dynamic_cast<EncryptionInfoAgile*>(object.get()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<EncryptionInfoStandard*>(object.get()), nullptr);
        }
    }
}

TEST(MSOffCryptoHelper, TruncatedInfoIsRefusedWithoutCrash) {
    const Bytes standard = readFixture("standard-aes128.info");
    // Every proper prefix is tried, the empty one included; the full length is left out because it
    // does read.
    for (size_t n = 0; n < standard.size(); ++n) {
        // The copy holds exactly n bytes, so a read beyond the cut leaves the buffer, where a
        // memory checker can notice it.
        Bytes cut(standard.begin(), standard.begin() + long(n));
        EXPECT_EQ(readInfo(cut), nullptr) << "cut to " << n;
    }
    // The descriptor's parser is lenient about unclosed elements, so a cut descriptor may still
    // read; what it lost must then show as damage, never as a wrong password.
    const Bytes agile = readFixture("agile-sha512-aes256.info");
    // A step of 7 samples the cuts instead of trying each one.
    for (size_t n = 0; n < agile.size(); n += 7) {
        Bytes cut(agile.begin(), agile.begin() + long(n));
        Ref<EncryptionInfoBase> info = readInfo(cut);
        if (!info) continue;
        ErrorOb error;
        // A cut may fall behind everything the password check needs, and then the right password
        // is still accepted. So three results are fine here: no object, an accepted password, or
        // one of the two codes below.
        if (MSOffCryptoHelper::CheckPassword(info, password(), &error)) continue;
        EXPECT_TRUE(error.GetErrorCode() == MSOffCryptoHelper::kErrorDamaged ||
                    error.GetErrorCode() == MSOffCryptoHelper::kErrorUnknownEncryption)
            << "cut to " << n << ": " << error.GetErrorCode();
    }
}

TEST(MSOffCryptoHelper, SchemesWeCannotHandleAreNotWrongPasswords) {
    const Bytes info = readFixture("agile-sha512-aes256.info");
    const Bytes package = readFixture("agile-sha512-aes256.package");
    // One text change per case, applied to the intact descriptor, with the code it must lead to.
    // Schemes that are named but not handled give kErrorUnknownEncryption. Values that contradict
    // each other give kErrorDamaged: a hashSize of 20 does not fit SHA-512 with its 64 bytes, and
    // "AAAA" adds three decoded bytes, so the field no longer has a whole number of 16-byte
    // blocks.
    struct Case {
        const char* from;
        const char* to;
        int32_t code;
    } cases[] = {
        {"hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"MD4\"", MSOffCryptoHelper::kErrorUnknownEncryption},
        {"cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"DES\"", MSOffCryptoHelper::kErrorUnknownEncryption},
        {"ChainingModeCBC", "ChainingModeCFB", MSOffCryptoHelper::kErrorUnknownEncryption},
        {"keyBits=\"256\"", "keyBits=\"64\"", MSOffCryptoHelper::kErrorUnknownEncryption},
        {"spinCount=\"1000\"", "spinCount=\"10000001\"", MSOffCryptoHelper::kErrorUnknownEncryption},
        {"blockSize=\"16\"", "blockSize=\"0\"", MSOffCryptoHelper::kErrorDamaged},
        {"saltSize=\"16\"", "saltSize=\"20\"", MSOffCryptoHelper::kErrorDamaged},
        {"hashSize=\"64\"", "hashSize=\"20\"", MSOffCryptoHelper::kErrorDamaged},
        {"encryptedVerifierHashInput=\"", "encryptedVerifierHashInput=\"AAAA", MSOffCryptoHelper::kErrorDamaged},
        {"encryptedKeyValue=\"", "encryptedKeyValu=\"", MSOffCryptoHelper::kErrorDamaged},
        // No password key encryptor: a certificate-only file.
        {"keyEncryptors>", "keyEncryptorz>", MSOffCryptoHelper::kErrorUnknownEncryption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The password is the right one, so an answer of kErrorWrongPassword would put the blame
        // in the wrong place. If a text were not found in the descriptor, nothing would change and
        // the package would open, which the check of ok would show.
        const Decrypted result = decrypt(replaced(info, c.from, c.to), package, password());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.code, c.code);
    }
    // A spin count up to the cap is honoured: the fixture's own 1000 opens the file above.
    Bytes standard = readFixture("standard-aes128.info");
    // AlgID at offset 20: RC4 is not a Standard scheme.
    standard[20] = 0x01;
    // The field is little-endian, so these two bytes make its low half 0x6801; the upper half
    // stays as it was.
    standard[21] = 0x68;
    const Decrypted rc4 = decrypt(standard, readFixture("standard-aes128.package"), password());
    EXPECT_EQ(rc4.code, MSOffCryptoHelper::kErrorUnknownEncryption);
}

TEST(MSOffCryptoHelper, DamagedPackagesFailWithAnError) {
    const Bytes info = readFixture("standard-aes128.info");
    const Bytes package = readFixture("standard-aes128.package");
    Bytes tooLarge = package;
    // The package starts with the plain size as a 64-bit little-endian number. Setting the two low
    // bytes turns 4265 (0x10A9) into 65535, more than the ciphertext can supply.
    tooLarge[0] = 0xFF;
    tooLarge[1] = 0xFF;
    // Three bytes less leave the ciphertext with a part of a 16-byte block at its end.
    Bytes notWhole(package.begin(), package.end() - 3);
    // Seven bytes are one short of the size field itself.
    Bytes noSize(package.begin(), package.begin() + 7);
    Bytes hugeSize = package;
    // This is the top byte of the 64-bit size. The low 32 bits still say 4265, so a reader that
    // looked only at them would accept the package.
    hugeSize[7] = 0x01;
    for (const Bytes& broken : {tooLarge, notWhole, noSize, hugeSize}) {
        const Decrypted result = decrypt(info, broken, password());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.code, MSOffCryptoHelper::kErrorDamaged);
    }
    // No info object at all.
    ErrorOb error;
    // The decrypt helper above relies on this answer for info streams that could not be read.
    EXPECT_EQ(
        MSOffCryptoHelper::GetDecryptedPackage(nullptr, password(), package.data(), uint32_t(package.size()), &error),
        nullptr);
    EXPECT_EQ(error.GetErrorCode(), MSOffCryptoHelper::kErrorUnknownEncryption);
}

namespace {

// Checks streams our code wrote with msoffcrypto-tool; false with a message when it refuses them.
// Skips (true, with skipped set) when the tool is not installed.
bool toolAccepts(const Bytes& info, const Bytes& package, const Bytes& plain, bool* skipped) {
    // The checker compares against files, so the info, the package and the expected plain bytes
    // are written out and named to it in that order.
    TemporaryFolder dir;
    WriteFileBytes(dir.native("info"), info);
    WriteFileBytes(dir.native("package"), package);
    WriteFileBytes(dir.native("plain"), plain);
    const ToolRun run = RunPythonChecker(kFixtureDir + "check_output.py " + dir.native("info") + " " +
                                         dir.native("package") + " " + dir.native("plain"));
    *skipped = run.status == kToolMissing;
    // Only a real refusal prints the tool's output. A missing tool is silent here and is left to
    // the caller, which reports it once.
    if (!*skipped && run.status != 0) std::fputs(run.output.c_str(), stdout);
    return *skipped || run.status == 0;
}

// Works on the raw text and takes the first match only, so for an attribute that several elements
// carry, just the first one is compared. An absent attribute gives an empty string, which makes an
// EXPECT_NE between two absent ones fail.
std::string attribute(const Bytes& info, const std::string& name) {
    const std::string text(info.begin(), info.end());
    const size_t at = text.find(name + "=\"");
    if (at == std::string::npos) return {};
    // The 2 steps over the equals sign and the opening quote: for spinCount="1000" the value
    // starts 9 + 2 characters after the match and runs to the next quote.
    const size_t start = at + name.size() + 2;
    return text.substr(start, text.find('"', start) - start);
}

}  // namespace

TEST(MSOffCryptoHelper, RoundTripsWithFreshKeysAndTheIndependentDecrypterAccepts) {
    bool reportedSkip = false;
    for (const char* name : {"agile-sha512-aes256", "standard-aes128", "standard-aes256"}) {
        const Bytes original = readFixture(std::string(name) + ".info");
        // Nothing at all, one byte more than a 16-byte block, exactly one 4096-byte segment, and
        // one byte more than that.
        for (uint32_t size : {0u, 17u, 4096u, 4097u}) {
            SCOPED_TRACE(std::string(name) + " size " + std::to_string(size));
            Bytes plain(size);
            // Gives 3, 10, 17 and so on, repeating only after 256 bytes, so neighbouring 16-byte
            // blocks differ and a swapped or repeated one shows.
            for (uint32_t i = 0; i < size; ++i) plain[i] = uint8_t(i * 7 + 3);
            // Read anew for each size, because the object passed to EncryptPackage must afterwards
            // measure the same as the newly written info, as checked below.
            Ref<EncryptionInfoBase> info = readInfo(original);
            ASSERT_NE(info, nullptr);
            Ref<MutableData> newInfo, newPackage;
            ErrorOb error;
            ASSERT_TRUE(
                MSOffCryptoHelper::EncryptPackage(info, password(), plain.data(), size, &newInfo, &newPackage, &error))
                << error.GetErrorCode();
            const Bytes infoBytes = bytesOf(newInfo), packageBytes = bytesOf(newPackage);
            // The 8-byte size, then the data filled up to whole blocks: 0 gives 8, 17 gives 8 + 32
            // = 40, and 4097 gives 8 + 4112 = 4120.
            EXPECT_EQ(packageBytes.size(), 8 + (size + 15) / 16 * 16);
            // Two bytes are enough for these sizes: 4097 is 0x1001, stored as 0x01, 0x10.
            EXPECT_EQ(packageBytes[0] | packageBytes[1] << 8, int(size));
            EXPECT_EQ(info->GetLength(), infoBytes.size());

            const Decrypted back = decrypt(infoBytes, packageBytes, password());
            ASSERT_TRUE(back.ok) << back.code;
            EXPECT_EQ(back.package, plain);
            EXPECT_EQ(decrypt(infoBytes, packageBytes, String::literal(u"other")).code,
                      MSOffCryptoHelper::kErrorWrongPassword);

            if (std::string(name).starts_with("agile")) {
                // Fresh salts and a fresh integrity record on every save; the rest as read.
                for (const char* fresh : {"saltValue", "encryptedKeyValue", "encryptedHmacKey", "encryptedHmacValue"})
                    EXPECT_NE(attribute(infoBytes, fresh), attribute(original, fresh)) << fresh;
                for (const char* kept : {"spinCount", "keyBits", "hashAlgorithm", "saltSize"})
                    EXPECT_EQ(attribute(infoBytes, kept), attribute(original, kept)) << kept;
                // In the agile form the 32-bit field behind the two version numbers holds 0x40.
                EXPECT_EQ(infoBytes[4], 0x40);
            } else {
                // A standard info has fixed-size binary fields that are filled with new values, so
                // its length does not change on saving.
                EXPECT_EQ(infoBytes.size(), original.size());
                // The 16 compared bytes are counted from the end. Both streams have the same
                // length, so the positions match, and one differing byte is enough to pass.
                EXPECT_FALSE(std::equal(infoBytes.end() - 72, infoBytes.end() - 56, original.end() - 72))
                    << "the salt was reused";
            }
            if (size != 17 && size != 4097) continue;  // a part block and two segments
            bool skipped = false;
            // A missing tool counts as accepted, so this check cannot fail on a machine without
            // it; skipped is what tells the two cases apart.
            EXPECT_TRUE(toolAccepts(infoBytes, packageBytes, plain, &skipped));
            if (skipped && !reportedSkip) {
                std::printf("msoffcrypto-tool is not installed: our output is not checked independently\n");
                reportedSkip = true;
            }
        }
    }
}

TEST(MSOffCryptoHelper, SavingNeedsTheRightPassword) {
    const Bytes original = readFixture("standard-aes128.info");
    Ref<EncryptionInfoBase> info = readInfo(original);
    const uint8_t byte = 1;
    Ref<MutableData> newInfo, newPackage;
    ErrorOb error;
    // The data is valid, which leaves the password as the only reason to fail. Both output
    // references must stay null, so a caller never holds a half-made result.
    EXPECT_FALSE(
        MSOffCryptoHelper::EncryptPackage(info, String::literal(u"nope"), &byte, 1, &newInfo, &newPackage, &error));
    EXPECT_EQ(error.GetErrorCode(), MSOffCryptoHelper::kErrorWrongPassword);
    EXPECT_EQ(newInfo, nullptr);
    EXPECT_EQ(newPackage, nullptr);
}

TEST(MSOffCryptoHelper, AgileKeysAndIVs) {
    // Spin count 0 skips the loop: the key is SHA-1(SHA-1(salt, password), block key).
    const uint8_t salt[4] = {1, 2, 3, 4};
    const uint8_t blockKey[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // A null password adds no bytes to the first hash, which is why the expected value below
    // starts from the SHA-1 of the salt alone.
    uint8_t* key = MSOffCryptoHelper::GenerateEncryptionKeyAgile(nullptr, salt, 4, 0, blockKey, 8);
    const auto h = crypto::SHA1(salt, 4);
    Bytes second(h.begin(), h.end());
    // The second hash runs over 20 bytes of the first one followed by the 8 of the block key.
    second.insert(second.end(), blockKey, blockKey + 8);
    const auto expected = crypto::SHA1(second.data(), second.size());
    EXPECT_EQ(0, std::memcmp(key, expected.data(), 20));
    // The key and the IV come back in buffers that the caller releases with free. The Ex form used
    // further down returns its bytes by value.
    free(key);
    // Without a block key the IV is the salt filled up with 0x36.
    uint8_t* iv = MSOffCryptoHelper::GetAgileIV(salt, 4, nullptr, 0);
    const uint8_t ivExpected[16] = {1, 2, 3, 4, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36};
    EXPECT_EQ(0, std::memcmp(iv, ivExpected, 16));
    free(iv);
    // Keys longer than the hash are filled up with 0x36 too.
    const Bytes longKey = MSOffCryptoHelper::GenerateEncryptionKeyAgileEx(crypto::HashAlgorithm::SHA1, nullptr, salt, 4,
                                                                          0, blockKey, 8, 32);
    ASSERT_EQ(longKey.size(), 32u);
    // The first 20 of the 32 bytes are the hash itself. The filling takes indexes 20 to 31, and
    // both of its ends are checked.
    EXPECT_EQ(0, std::memcmp(longKey.data(), expected.data(), 20));
    EXPECT_EQ(longKey[20], 0x36);
    EXPECT_EQ(longKey[31], 0x36);
}

TEST(MSOffCryptoHelper, RC4CryptoAPIHeadersFromAnIndependentEncryptor) {
    for (const char* name : {"rc4-cryptoapi-40.header", "rc4-cryptoapi-128.header"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = readFixture(name);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        RC4_CryptoAPI_Encryption_Header header;
        ASSERT_TRUE(header.ReadFromStream(&stream));
        // Holds only if reading took in the whole fixture, with nothing left over or made up.
        EXPECT_EQ(header.GetLength(), bytes.size());
        EXPECT_TRUE(MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password(), &header));
        EXPECT_FALSE(MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(String::literal(u"pass-W0rd"), &header));
        MemoryOutputStream out;
        // Written after both password checks on the same header, so a check that changed the
        // header would show up as different bytes.
        ASSERT_TRUE(header.WriteToStream(&out));
        uint32_t length = 0;
        const uint8_t* written = out.GetBytes(&length);
        EXPECT_EQ(Bytes(written, written + length), bytes);
    }
}

TEST(MSOffCryptoHelper, RC4KeyStream) {
    // The published RC4 test vector: key "Key", plaintext "Plaintext".
    const uint8_t key[3] = {'K', 'e', 'y'};
    const uint8_t plaintext[9] = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
    const uint8_t ciphertext[9] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    uint8_t stream[9];
    MSOffCryptoHelper::GenerateRC4Key(key, 3, 9, stream);
    // RC4 XORs the plaintext with the key stream, so XORing plaintext and ciphertext gives the
    // stream back: 'P' (0x50) with 0xBB must be 0xEB.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(stream[i], plaintext[i] ^ ciphertext[i]) << i;
}

namespace {

// A copier for whom every byte of the stream is ciphertext, with the RC4 CryptoAPI key of each block.
class AllCiphertextCopier : public EncryptionDataCopier {
public:
    // Takes exactly 16 bytes, whatever the key size; a shorter salt would be read past its end.
    AllCiphertextCopier(const uint8_t* salt, uint32_t keySize) : m_keySize(keySize) { std::memcpy(m_salt, salt, 16); }
    // Copying the full length leaves no byte out, which is what makes the whole stream ciphertext.
    void CopyDataToBuffer(const uint8_t*, uint32_t length, const uint8_t* source, uint8_t* target, int32_t) override {
        std::memcpy(target, source, length);
    }
    uint8_t* GenerateEncryptionKey(const String* pw, uint32_t block) override {
        // The size is passed by pointer, so a local copy keeps m_keySize the same for the next
        // block, whatever is written through it.
        uint32_t keySize = m_keySize;
        return MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(pw, m_salt, 16, block, &keySize);
    }
    uint8_t m_salt[16];
    uint32_t m_keySize;
};

}  // namespace

TEST(MSOffCryptoHelper, BlockWiseRC4ThroughACopier) {
    const uint8_t salt[16] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 1, 2, 3, 4, 5, 6, 7, 8};
    // Key sizes in bytes: 40 and 128 bits.
    for (uint32_t keySize : {5u, 16u}) {
        AllCiphertextCopier copier(salt, keySize);
        // 1100 is 512 + 512 + 76, so the third block is a short one.
        Bytes data(1100);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
        Bytes encrypted = data;
        ASSERT_TRUE(
            RirizoReruzu::EncryptBytes(encrypted.data(), uint32_t(encrypted.size()), password(), 512, &copier, 0));
        // Each 512-byte block starts a fresh key stream under its own key.
        for (uint32_t block = 0; block < 3; ++block) {
            uint32_t size = keySize;
            uint8_t* key = MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(password(), salt, 16, block, &size);
            // A 40-bit key still fills a 16-byte buffer, with 11 zeros behind its 5 bytes. All 16
            // bytes go into RC4 below, so the zeros are part of the key and change the result.
            if (keySize == 5) {
                for (int i = 5; i < 16; ++i) EXPECT_EQ(key[i], 0) << i;
            }
            // For block 2 the offset is 1024 and only 76 bytes are left.
            const uint32_t offset = block * 512, length = std::min<uint32_t>(512, 1100 - offset);
            Bytes expected(length);
            ASSERT_TRUE(crypto::RC4Crypt(key, 16, data.data() + offset, length, expected.data()));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), encrypted.begin() + offset)) << block;
            free(key);
        }
        ASSERT_TRUE(
            RirizoReruzu::DecryptBytes(encrypted.data(), uint32_t(encrypted.size()), password(), 512, &copier, 0));
        EXPECT_EQ(encrypted, data);
    }
}
