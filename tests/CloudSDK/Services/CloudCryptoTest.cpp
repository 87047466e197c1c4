/*
 * Checks Base64, digests, HMAC, AES, RC4 and password-based encryption inside the process, by
 * fixed answers, by rebuilding the calculation from simpler calls, and by round trips. Raw blocks
 * returned by the library go into owners that free them, and are copied into vectors of a stated
 * length for comparison. The password tests build on one another: a key derived for a block number
 * is first checked alone, then used to predict what encryption of a region in pieces must give.
 * The tests share only constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/Hex.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

using CloudCryptoBlock = std::unique_ptr<uint8_t, FreeDeleter>;

// A null block becomes an empty vector, so a call that failed shows as a mismatch against the
// expected bytes instead of a crash. The length must not exceed the size of the block.
std::vector<uint8_t> cloudCryptoBytes(const uint8_t* block, size_t length) {
    return block ? std::vector<uint8_t>(block, block + length) : std::vector<uint8_t>{};
}

std::vector<uint8_t> cloudCryptoAscii(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// Takes part with every byte of the region.
class CloudCopyEverything : public EncryptionDataCopier {
public:
    // Counts before looking at the length, so calls for an empty region are seen too. The length
    // test avoids memcpy with null pointers, which is undefined even for zero bytes.
    void CopyDataToBuffer(const uint8_t*, uint32_t length, const uint8_t* source, uint8_t* target, int32_t) override {
        ++calls;
        if (length) std::memcpy(target, source, length);
    }
    int calls = 0;
};

// The expected key in PasswordKeysAndVerifiers was worked out for exactly these bytes; changing
// one breaks that comparison.
const uint8_t kCloudSalt[16] = {0xe8, 0x77, 0x2c, 0x1d, 0x91, 0xc5, 0x6a, 0x37,
                                0x96, 0x47, 0x61, 0xb2, 0x80, 0x18, 0x32, 0x17};

}  // namespace

TEST(CloudBase64, EncodingAndDecoding) {
    struct Case {
        const char* bytes;
        const char16_t* text;
    } cases[] = {{"abc", u"YWJj"}, {"ab", u"YWI="}, {"a", u"YQ=="}, {"", u"="}};
    // Empty input encodes to a lone "=", not to an empty string.
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = cloudCryptoAscii(c.bytes);
        EXPECT_EQ(CloudBase64Helper::Base64EncodeData(bytes.data(), static_cast<uint32_t>(bytes.size()), true)->u16(),
                  c.text);
    }
    // Null data counts as empty even when a length is given.
    EXPECT_EQ(CloudBase64Helper::Base64EncodeData(nullptr, 5, false)->u16(), u"=");
    EXPECT_EQ(CloudBase64Helper::Base64EncodeString(u"user:pass"_s)->u16(), u"dXNlcjpwYXNz");
    EXPECT_EQ(CloudBase64Helper::Base64EncodeString(nullptr)->u16(), u"=");
    // Text outside ASCII is refused with null, while null text is encoded as empty.
    EXPECT_EQ(CloudBase64Helper::Base64EncodeString(u"us\u00E9r"_s), nullptr);

    struct Decoded {
        const char16_t* text;
        std::vector<uint8_t> bytes;
    } decoded[] = {
        {u"=", {}},
        {u"YQ==", {'a'}},
        {u"YQ", {'a'}},
        {u"YWJj", {'a', 'b', 'c'}},
        // The line end is data: its characters count as zeros.
        {u"YW\r\nJj", {0x61, 0x60, 0x00, 0x26}},
    };
    // In the case with the line end, Y and W are 24 and 22 and the two line characters count as 0,
    // which packs into 61 60 00. J and j are 9 and 35, which give 26 and four left-over bits that
    // are dropped.
    for (const Decoded& d : decoded) {
        uint32_t length = 99;
        CloudCryptoBlock block(CloudBase64Helper::DecodeBase64(String::create(std::u16string(d.text)), &length));
        EXPECT_EQ(cloudCryptoBytes(block.get(), length), d.bytes);
    }
    // Starting from 99 shows that the decoder itself writes 0 for null text.
    uint32_t length = 99;
    CloudCryptoBlock none(CloudBase64Helper::DecodeBase64(nullptr, &length));
    EXPECT_EQ(length, 0u);
}

TEST(CloudBase64, LinesOf76CharactersEndInCRLF) {
    const std::vector<uint8_t> bytes(58, 0xAB);
    // 57 bytes give 76 characters and the line end makes 78, so a full line is closed even when no
    // data follows it.
    const std::u16string full = CloudBase64Helper::Base64EncodeData(bytes.data(), 57, true)->u16();
    EXPECT_EQ(full.size(), 78u);
    EXPECT_EQ(full.substr(76), u"\r\n");
    // The 58th byte adds a group of four characters, 76 + 2 + 4 = 82, and the short last line gets
    // no line end. 0xAB splits into the values 42 and 48, which are q and w.
    const std::u16string more = CloudBase64Helper::Base64EncodeData(bytes.data(), 58, true)->u16();
    EXPECT_EQ(more.size(), 82u);
    EXPECT_EQ(more.substr(76, 2), u"\r\n");
    EXPECT_EQ(more.substr(78), u"qw==");
    EXPECT_EQ(CloudBase64Helper::EncodeBase64_(bytes.data(), 57)->u16().find(u'\r'), std::u16string::npos);
    EXPECT_EQ(CloudBase64Helper::LookupBase64Bits(u'/'), 63);
    // A character outside the alphabet gives 0, the same value as A, which is why line ends decode
    // as zero bits.
    EXPECT_EQ(CloudBase64Helper::LookupBase64Bits(u'\n'), 0);
    EXPECT_EQ(CloudBase64Helper::LookupInverseBase64(62), '+');
}

TEST(CloudCrypto, Digests) {
    EXPECT_EQ(CR::Digest_MD5(u""_s)->u16(), u"d41d8cd98f00b204e9800998ecf8427e");
    // Null text has the digest of empty text.
    EXPECT_EQ(CR::Digest_MD5(nullptr)->u16(), u"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CR::Digest_MD5(u"abc"_s)->u16(), u"900150983cd24fb0d6963f7d28e17f72");
    // The UTF-8 bytes are hashed: the text and its bytes give the same digest.
    const std::vector<uint8_t> utf8 = {0xC3, 0xA9};
    CloudCryptoBlock raw(CR::Digest_MD5_Data(utf8.data(), 2));
    EXPECT_EQ(CR::Digest_MD5(u"\u00E9"_s)->toUTF8(), tsr::testing::HexText(raw.get(), 16));

    const std::vector<uint8_t> abc = cloudCryptoAscii("abc");
    CloudCryptoBlock sha(CR::SHA1(abc.data(), 3));
    // Only the first four bytes are compared, against the well-known start of SHA-1 of "abc".
    EXPECT_EQ(cloudCryptoBytes(sha.get(), 4), (std::vector<uint8_t>{0xa9, 0x99, 0x3e, 0x36}));

    // A key of 64 bytes is used as it is; one of 65 is first replaced by its digest.
    const std::vector<uint8_t> message = cloudCryptoAscii("message");
    // Rebuilds HMAC from the plain hash calls: the hash of the outer pad followed by the hash of
    // the inner pad and message.
    for (const bool md5 : {true, false}) {
        const size_t size = md5 ? 16 : 20;
        for (const uint32_t keyLength : {64u, 65u}) {
            const std::vector<uint8_t> key(keyLength, 0x5A);
            CloudCryptoBlock mac(CR::hmac(message.data(), 7, key.data(), keyLength, md5));
            std::vector<uint8_t> usedKey = key;
            if (keyLength > 64)
                usedKey = md5 ? cloudCryptoBytes(crypto::MD5(key.data(), key.size()).data(), 16)
                              : cloudCryptoBytes(crypto::SHA1(key.data(), key.size()).data(), 20);
            const auto hash = md5 ? crypto::HashAlgorithm::MD5 : crypto::HashAlgorithm::SHA1;
            // The pads start at their full 64 bytes and only the key's bytes are mixed in. This
            // equals filling the key with zeros, because 0 ^ 0x36 is 0x36. With a key byte of 0x5A
            // the inner pad holds 0x6C and the outer 0x06.
            std::vector<uint8_t> inner(64, 0x36), outer(64, 0x5C);
            for (size_t i = 0; i < usedKey.size(); ++i) {
                inner[i] ^= usedKey[i];
                outer[i] ^= usedKey[i];
            }
            inner.insert(inner.end(), message.begin(), message.end());
            const std::vector<uint8_t> innerDigest = crypto::Hash(hash, inner.data(), inner.size());
            outer.insert(outer.end(), innerDigest.begin(), innerDigest.end());
            EXPECT_EQ(cloudCryptoBytes(mac.get(), size), crypto::Hash(hash, outer.data(), outer.size()))
                << md5 << " " << keyLength;
        }
    }
}

TEST(CloudCrypto, CiphersRoundTrip) {
    std::vector<uint8_t> plain(32);
    // The values run from 1 to 31 * 7 + 1 = 218 without wrapping, so no two bytes are alike and
    // swapped or repeated blocks would show.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint8_t> key(16, 0x11), iv(16, 0x22);
    for (const bool ecb : {true, false}) {
        CloudCryptoBlock sealed(CR::AESEncrypt(plain.data(), 0, 32, key.data(), iv.data(), ecb));
        ASSERT_TRUE(sealed);
        EXPECT_NE(cloudCryptoBytes(sealed.get(), 32), plain);
        CloudCryptoBlock opened(CR::AESDecrypt(sealed.get(), 0, 32, key.data(), iv.data(), ecb));
        EXPECT_EQ(cloudCryptoBytes(opened.get(), 32), plain) << ecb;
    }
    // ECB encrypts equal blocks alike; the offset reads from inside the source.
    CloudCryptoBlock twice(CR::AESEncrypt(std::vector<uint8_t>(32, 9).data(), 0, 32, key.data(), iv.data(), true));
    EXPECT_EQ(cloudCryptoBytes(twice.get(), 16), cloudCryptoBytes(twice.get() + 16, 16));
    // Encrypting the second block alone matches the second half of the whole only in ECB, where
    // blocks do not depend on one another; CBC chains them.
    CloudCryptoBlock second(CR::AESEncrypt(plain.data(), 16, 16, key.data(), iv.data(), true));
    CloudCryptoBlock whole(CR::AESEncrypt(plain.data(), 0, 32, key.data(), iv.data(), true));
    EXPECT_EQ(cloudCryptoBytes(second.get(), 16), cloudCryptoBytes(whole.get() + 16, 16));
    // Lengths that are not multiples of 16 are refused with null in both modes, since no padding
    // is added.
    EXPECT_EQ(CR::AESEncrypt(plain.data(), 0, 17, key.data(), iv.data(), true), nullptr);
    EXPECT_EQ(CR::AESDecrypt(plain.data(), 0, 20, key.data(), iv.data(), false), nullptr);

    // RC4 mixes the data with a stream made from the key, so the same operation with the same key
    // undoes it and any length is accepted.
    CloudCryptoBlock stream(CR::RC4_Encrypt_Data(plain.data(), 32, key.data(), false));
    CloudCryptoBlock back(CR::RC4_Decrypt_Data(stream.get(), 32, key.data(), true));
    EXPECT_EQ(cloudCryptoBytes(back.get(), 32), plain);
    std::vector<uint8_t> direct(32);
    // This form writes into the caller's buffer, which must have room for the full length, and
    // reports success as a bool.
    EXPECT_TRUE(CR::RC4_Encrypt_Data_(plain.data(), 32, direct.data(), key.data(), false));
    EXPECT_EQ(direct, cloudCryptoBytes(stream.get(), 32));
}

TEST(CloudCrypto, PasswordKeysAndVerifiers) {
    // The worked example of the published derivation.
    CloudCryptoBlock key0(CR::GenerateEncryptionKey(u"password1"_s, kCloudSalt, 0));
    EXPECT_EQ(cloudCryptoBytes(key0.get(), 16), (std::vector<uint8_t>{0x20, 0xbf, 0x32, 0xdd, 0xf5, 0x40, 0x85, 0x8c,
                                                                      0x51, 0x37, 0x44, 0xaf, 0x0f, 0x24, 0xe0, 0x3c}));
    // The block number takes part in the derivation, so another block of the same password and
    // salt has another key.
    CloudCryptoBlock key1(CR::GenerateEncryptionKey(u"password1"_s, kCloudSalt, 1));
    EXPECT_NE(cloudCryptoBytes(key1.get(), 16), cloudCryptoBytes(key0.get(), 16));

    uint8_t *salt = nullptr, *verifier = nullptr, *hash = nullptr;
    ASSERT_TRUE(CR::CreateSaltAndVerifer(u"s3cret"_s, &salt, &verifier, &hash));
    // The owners free the blocks at the end of the test; the raw pointers are still read by the
    // checks and comparisons below.
    CloudCryptoBlock saltBlock(salt), verifierBlock(verifier), hashBlock(hash);
    EXPECT_TRUE(CR::CheckPasswordWithStandardEncryption(u"s3cret"_s, salt, verifier, hash));
    // Only the case of the last letter differs, so this shows that passwords are compared with
    // their case.
    EXPECT_FALSE(CR::CheckPasswordWithStandardEncryption(u"s3creT"_s, salt, verifier, hash));
    EXPECT_FALSE(CR::CheckPasswordWithStandardEncryption(u""_s, salt, verifier, hash));

    // Salts come from the random source: the same password never gives the same pair twice.
    uint8_t *salt2 = nullptr, *verifier2 = nullptr, *hash2 = nullptr;
    ASSERT_TRUE(CR::CreateSaltAndVerifer(u"s3cret"_s, &salt2, &verifier2, &hash2));
    CloudCryptoBlock salt2Block(salt2), verifier2Block(verifier2), hash2Block(hash2);
    EXPECT_NE(cloudCryptoBytes(salt, 16), cloudCryptoBytes(salt2, 16));
    EXPECT_NE(cloudCryptoBytes(verifier, 16), cloudCryptoBytes(verifier2, 16));
}

TEST(CloudCrypto, BlockWiseEncryption) {
    std::vector<uint8_t> region(1000);
    for (size_t i = 0; i < region.size(); ++i) region[i] = static_cast<uint8_t>(i);
    // Encryption works in place, so the plain bytes are kept aside for predicting and checking the
    // result.
    const std::vector<uint8_t> original = region;
    CloudCopyEverything copier;
    ASSERT_TRUE(CR::EncryptBytes(region.data(), 1000, u"pw"_s, kCloudSalt, 512, &copier, 0));
    // Pieces of 512 and 488 bytes under the keys of blocks 0 and 1.
    for (const auto& [start, count, block] : {std::tuple<size_t, uint32_t, uint32_t>{0, 512, 0}, {512, 488, 1}}) {
        // Each piece is encrypted from the start of a fresh stream under its own key, so it can be
        // predicted without the piece before it.
        CloudCryptoBlock key(CR::GenerateEncryptionKey(u"pw"_s, kCloudSalt, block));
        CloudCryptoBlock expected(CR::RC4_Encrypt_Data(original.data() + start, count, key.get(), false));
        EXPECT_EQ(std::vector<uint8_t>(region.begin() + start, region.begin() + start + count),
                  cloudCryptoBytes(expected.get(), count))
            << block;
    }
    // Decryption must use the same block size and first block number as encryption, or the keys
    // would fall on other bytes.
    ASSERT_TRUE(CR::DecryptBytes(region.data(), 1000, u"pw"_s, kCloudSalt, 512, &copier, 0));
    EXPECT_EQ(region, original);

    // A block size of 0 would never advance: the region is left as it is.
    EXPECT_FALSE(CR::EncryptBytes(region.data(), 1000, u"pw"_s, kCloudSalt, 0, &copier, 0));
    // Without a copier a region with bytes in it is refused too.
    EXPECT_FALSE(CR::EncryptBytes(region.data(), 1000, u"pw"_s, kCloudSalt, 512, nullptr, 0));
    EXPECT_EQ(region, original);

    // An empty region succeeds even with a null pointer, and the copier is still called at least
    // once.
    const int before = copier.calls;
    EXPECT_TRUE(CR::EncryptBytes(nullptr, 0, u"pw"_s, kCloudSalt, 512, &copier, 0));
    EXPECT_GT(copier.calls, before);

    Ref<MutableData> data = MutableData::create();
    // Empty data succeeds even without a copier, unlike the call on raw bytes above.
    EXPECT_TRUE(CR::EncryptData(data, u"pw"_s, kCloudSalt, 512, nullptr, 0));
    data->appendBytes(original.data(), 100);
    // 100 bytes in blocks of 64 make pieces of 64 and 36, so the second key is used here as well.
    ASSERT_TRUE(CR::EncryptData(data, u"pw"_s, kCloudSalt, 64, &copier, 0));
    EXPECT_NE(cloudCryptoBytes(data->mutableBytes(), 100),
              std::vector<uint8_t>(original.begin(), original.begin() + 100));
    ASSERT_TRUE(CR::DecryptData(data, u"pw"_s, kCloudSalt, 64, &copier, 0));
    EXPECT_EQ(cloudCryptoBytes(data->mutableBytes(), 100),
              std::vector<uint8_t>(original.begin(), original.begin() + 100));
}
