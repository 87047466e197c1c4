// Base64, digests and ciphers checked against independent programs: our answers are written to a
// file of cases and tests/fixtures/cloud/check_crypto.py recomputes them with Python's base64,
// hashlib and hmac, the openssl command and msoffcrypto-tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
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

using CloudOracleBlock = std::unique_ptr<uint8_t, FreeDeleter>;

std::string cloudCryptoHex(const uint8_t* bytes, size_t length) { return tsr::testing::HexText(bytes, length); }

std::string cloudCryptoHex(const std::vector<uint8_t>& bytes) { return tsr::testing::HexText(bytes); }

// Keeps the low byte of each UTF-16 unit, which is exact for ASCII such as Base64 text and would
// lose the high byte of others. The text must not be null.
std::string cloudCryptoHex(const String* text) {
    std::string ascii;
    for (char16_t c : text->view()) ascii += static_cast<char>(c);
    return cloudCryptoHex(reinterpret_cast<const uint8_t*>(ascii.data()), ascii.size());
}

// Writes the password as UTF-16 with the low byte first, whatever the machine's byte order: U+5BC6
// becomes c6 5b.
std::string cloudCryptoPasswordHex(const std::u16string& password) {
    std::vector<uint8_t> bytes;
    for (char16_t c : password) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return cloudCryptoHex(bytes);
}

// A linear congruential generator with its state kept by the caller, so each call continues the
// sequence. The top byte is taken because the low bits of such a generator repeat after short
// periods. A case added in the middle changes the data of those after it.
std::vector<uint8_t> cloudCryptoRandomBytes(uint64_t& state, size_t length) {
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        b = static_cast<uint8_t>(state >> 56);
    }
    return bytes;
}

}  // namespace

// Nothing is compared while the cases are built: each answer becomes a line of hexadecimal fields,
// and a single run of the script at the end judges them together.
TEST(CloudCryptoOracle, AgreesWithPythonOpensslAndMsoffcrypto) {
    if (!tsr::testing::HaveCommand("openssl") || !tsr::testing::HavePythonModule("msoffcrypto"))
        GTEST_SKIP() << "openssl or Python's msoffcrypto-tool is not installed";
    // The fixed seed gives the same generated data on each run.
    uint64_t state = 167;
    tsr::testing::CloudOracleCases cases;
    auto line = [&](std::initializer_list<std::string> fields) { cases.line(fields); };
    // Lengths 0 to 3 cover the padding forms. 57 bytes make 57 / 3 * 4 = 76 characters, one full
    // line, so 56 to 58 and 113 to 115 lie around the ends of the first and second lines.
    for (size_t length : {0, 1, 2, 3, 56, 57, 58, 113, 114, 115, 200, 1000, 4096}) {
        const std::vector<uint8_t> data = cloudCryptoRandomBytes(state, length);
        const auto n = static_cast<uint32_t>(length);
        uint32_t decodedLength = 0;
        const Ref<String> plain = CloudBase64Helper::Base64EncodeData(data.data(), n, false);
        CloudOracleBlock decoded(CloudBase64Helper::DecodeBase64(plain, &decodedLength));
        // For empty input the decoded field is written with length 0, whatever length the decoder
        // reported.
        line({"base64", cloudCryptoHex(data), cloudCryptoHex(plain),
              cloudCryptoHex(CloudBase64Helper::Base64EncodeData(data.data(), n, true)),
              cloudCryptoHex(decoded.get(), length ? decodedLength : 0)});

        CloudOracleBlock sha(CR::SHA1(data.data(), n));
        // The text outlives the inner scope, while the digest block is freed at its end.
        std::string md5;
        {
            CloudOracleBlock digest(CR::Digest_MD5_Data(data.data(), n));
            md5 = cloudCryptoHex(digest.get(), 16);
        }
        line({"digest", cloudCryptoHex(data), md5, cloudCryptoHex(sha.get(), 20)});
    }
    // The hash block is 64 bytes, so 63, 64 and 65 lie around the length above which HMAC replaces
    // the key by its digest.
    for (size_t keyLength : {0, 1, 16, 63, 64, 65, 200}) {
        const std::vector<uint8_t> message = cloudCryptoRandomBytes(state, 100);
        const std::vector<uint8_t> key = cloudCryptoRandomBytes(state, keyLength);
        // The last argument picks the hash: true gives 16 bytes of MD5, false 20 bytes of SHA-1.
        CloudOracleBlock md5(CR::hmac(message.data(), 100, key.data(), static_cast<uint32_t>(keyLength), true));
        CloudOracleBlock sha(CR::hmac(message.data(), 100, key.data(), static_cast<uint32_t>(keyLength), false));
        line({"hmac", cloudCryptoHex(message), cloudCryptoHex(key), cloudCryptoHex(md5.get(), 16),
              cloudCryptoHex(sha.get(), 20)});
    }
    // ECB has no use for the initial vector, but it is drawn and written in both modes so that the
    // lines have the same fields.
    for (const bool ecb : {true, false}) {
        for (size_t length : {16, 32, 4096}) {
            const std::vector<uint8_t> key = cloudCryptoRandomBytes(state, 16);
            const std::vector<uint8_t> iv = cloudCryptoRandomBytes(state, 16);
            // Five spare bytes let a read of the given length from offset 5 end exactly at the end
            // of the buffer.
            const std::vector<uint8_t> plain = cloudCryptoRandomBytes(state, length + 5);
            // From offset 5, so the offset is checked too.
            CloudOracleBlock sealed(
                CR::AESEncrypt(plain.data(), 5, static_cast<uint32_t>(length), key.data(), iv.data(), ecb));
            ASSERT_TRUE(sealed);
            // The output is as long as the input, since no padding is added.
            line({"aes", ecb ? "ecb" : "cbc", cloudCryptoHex(key), cloudCryptoHex(iv),
                  cloudCryptoHex(plain.data() + 5, length), cloudCryptoHex(sealed.get(), length)});
        }
    }
    // The last two passwords go beyond ASCII; the final one has non-zero high bytes in its UTF-16
    // units.
    for (const std::u16string& password : {std::u16string(u""), std::u16string(u"password1"),
                                           std::u16string(u"p\u00E4ss-W0rd"), std::u16string(u"\u5BC6\u7801")}) {
        const std::vector<uint8_t> salt = cloudCryptoRandomBytes(state, 16);
        // 511 is 0x1FF and needs two bytes, and the last value sets all 32 bits, so a block number
        // that is cut short would show.
        for (uint32_t block : {0u, 1u, 511u, 0xFFFFFFFFu}) {
            CloudOracleBlock key(CR::GenerateEncryptionKey(String::create(password), salt.data(), block));
            line({"rc4key", cloudCryptoPasswordHex(password), cloudCryptoHex(salt), std::to_string(block),
                  cloudCryptoHex(key.get(), 16)});
        }
        uint8_t *outSalt = nullptr, *verifier = nullptr, *hash = nullptr;
        ASSERT_TRUE(CR::CreateSaltAndVerifer(String::create(password), &outSalt, &verifier, &hash));
        // The three blocks pass to owners here; the raw pointers stay valid for the line below
        // because the owners live to the end of the loop body.
        CloudOracleBlock saltBlock(outSalt), verifierBlock(verifier), hashBlock(hash);
        line({"verifier", cloudCryptoPasswordHex(password), cloudCryptoHex(outSalt, 16), cloudCryptoHex(verifier, 16),
              cloudCryptoHex(hash, 16)});
    }
    tsr::testing::TemporaryFolder folder;
    folder.write("cases.txt", cases.text());
    // The quotes keep a folder path with spaces as one argument.
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("cloud/check_crypto.py") + " '" + folder.native("cases.txt") + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::printf("%s", run.output.c_str());
}
