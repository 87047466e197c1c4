#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Hex.h"

using namespace tsr;

// Expected values: hash and cipher vectors are the published ones (RFC 1321, FIPS 180, RFC 2202,
// FIPS 197, NIST SP 800-38A, RFC 6229). The binary RC4 scheme's keys, verifier and block-wise
// output were computed with python3-msoffcrypto-tool 5.0.0 (msoffcrypto.method.rc4 and
// rc4_cryptoapi), an independent implementation of the published scheme.

namespace {

using tsr::testing::HexBytes;
using tsr::testing::HexText;

// Takes over a buffer handed out by the family and frees it.
std::string Take(uint8_t* buffer, size_t length) {
    EXPECT_NE(buffer, nullptr);
    if (!buffer) return "(null)";
    std::string hex = HexText(buffer, length);
    std::free(buffer);
    return hex;
}

Ref<String> Str(const std::u16string& text) { return String::create(text); }

std::vector<uint8_t> Ascii(const std::string& text) { return {text.begin(), text.end()}; }

const std::vector<uint8_t> kSalt = HexBytes("101112131415161718191a1b1c1d1e1f");

// A copier that treats everything from clearPrefix on as ciphertext and keys blocks with the
// binary RC4 scheme; it records what it was asked.
struct TestCopier : EncryptionDataCopier {
    uint32_t clearPrefix = 0;
    int64_t failAtBlock = -1;
    std::vector<uint32_t> blocks;
    std::vector<int32_t> kinds;
    void CopyDataToBuffer(const uint8_t*, uint32_t length, const uint8_t* source, uint8_t* target,
                          int32_t kind) override {
        kinds.push_back(kind);
        for (uint32_t i = clearPrefix; i < length; ++i) target[i] = source[i];
    }
    uint8_t* GenerateEncryptionKey(const String* password, uint32_t block) override {
        blocks.push_back(block);
        if (block == failAtBlock) return nullptr;
        return RirizoReruzu::GenerateEncryptionKey(password, kSalt.data(), block);
    }
};

std::vector<uint8_t> Pattern(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((i * 37 + 11) & 255);
    return bytes;
}

}  // namespace

// --- hashes ----------------------------------------------------------------

TEST(RirizoReruzuCrypto, DigestMD5HashesTheUTF8TextUpToTheFirstNul) {
    struct Case {
        std::u16string text;
        std::string digest;
    };
    const Case cases[] = {
        {u"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {u"", "d41d8cd98f00b204e9800998ecf8427e"},
        {u"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::u16string(u"abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
        {u"\u00e9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // hashed as C3 A9
        {u"a\u20acb", "869fbc75d160b2e8b6b044506fd0235a"},
    };
    for (const auto& c : cases) {
        Ref<String> digest = RirizoReruzu::Digest_MD5(Str(c.text).get());
        ASSERT_TRUE(digest);
        EXPECT_EQ(digest->toUTF8(), c.digest);
    }
    EXPECT_FALSE(RirizoReruzu::Digest_MD5(nullptr));
}

TEST(RirizoReruzuCrypto, DataDigests) {
    const auto abc = Ascii("abc");
    EXPECT_EQ(Take(RirizoReruzu::Digest_MD5_Data(abc.data(), 3), 16), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Take(RirizoReruzu::SHA1(abc.data(), 3), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Take(RirizoReruzu::SHA1(nullptr, 0), 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(RirizoReruzuCrypto, HmacMatchesThePublishedCases) {
    const auto hi = Ascii("Hi There");
    const auto jefe = Ascii("Jefe");
    const auto what = Ascii("what do ya want for nothing?");
    const std::vector<uint8_t> k16(16, 0x0b), k20(20, 0x0b);
    EXPECT_EQ(Take(RirizoReruzu::hmac(hi.data(), 8, k16.data(), 16, true), 16), "9294727a3638bb1c13f48ef8158bfc9d");
    EXPECT_EQ(Take(RirizoReruzu::hmac(what.data(), 28, jefe.data(), 4, true), 16), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(Take(RirizoReruzu::hmac(hi.data(), 8, k20.data(), 20, false), 20),
              "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(Take(RirizoReruzu::hmac(what.data(), 28, jefe.data(), 4, false), 20),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

// Keys up to the 64-byte block are used as they are; longer ones are replaced by their hash.
TEST(RirizoReruzuCrypto, HmacHashesOnlyKeysLongerThanABlock) {
    const auto data = Ascii("payload");
    for (bool md5 : {true, false}) {
        const size_t macLength = md5 ? 16 : 20;
        for (size_t keyLength : {64u, 65u}) {
            std::vector<uint8_t> key(keyLength);
            for (size_t i = 0; i < keyLength; ++i) key[i] = static_cast<uint8_t>(i + 1);
            uint8_t* hashedKey = md5 ? RirizoReruzu::Digest_MD5_Data(key.data(), static_cast<uint32_t>(keyLength))
                                     : RirizoReruzu::SHA1(key.data(), static_cast<uint32_t>(keyLength));
            const std::string direct =
                Take(RirizoReruzu::hmac(data.data(), 7, key.data(), static_cast<uint32_t>(keyLength), md5), macLength);
            const std::string viaHash =
                Take(RirizoReruzu::hmac(data.data(), 7, hashedKey, static_cast<uint32_t>(macLength), md5), macLength);
            std::free(hashedKey);
            if (keyLength == 64) EXPECT_NE(direct, viaHash) << "md5=" << md5;
            else EXPECT_EQ(direct, viaHash) << "md5=" << md5;
        }
    }
}

TEST(RirizoReruzuCrypto, CircleShiftRotatesLeftModulo32) {
    struct Case {
        int32_t count;
        uint32_t value, result;
    };
    const Case cases[] = {
        {1, 0x80000001u, 3u},          {0, 0x80000001u, 0x80000001u},  {32, 0x12345678u, 0x12345678u},
        {4, 0x12345678u, 0x23456781u}, {36, 0x12345678u, 0x23456781u}, {31, 3u, 0x80000001u},
        {-1, 3u, 0x80000001u},
    };
    for (const auto& c : cases) EXPECT_EQ(RirizoReruzu::CircleShift(c.count, c.value), c.result) << c.count;
}

// --- ciphers ---------------------------------------------------------------

TEST(RirizoReruzuCrypto, RC4FormsProduceThePublishedKeyStream) {
    const auto key = HexBytes("0102030405");
    const std::string stream0 = "b2396305f03dc027ccc3524a0a1118a8";
    const std::vector<uint8_t> zeros(16, 0);
    std::vector<uint8_t> out(16);
    EXPECT_TRUE(RirizoReruzu::RC4_Encrypt_Data_(zeros.data(), 16, out.data(), key.data(), 5, false));
    EXPECT_EQ(HexText(out), stream0);
    EXPECT_TRUE(RirizoReruzu::RC4_Decrypt_Data_(out.data(), 16, out.data(), key.data(), 5, true));
    EXPECT_EQ(out, zeros);
    EXPECT_EQ(Take(RirizoReruzu::RC4_Encrypt_Data(zeros.data(), 16, key.data(), 5, false), 16), stream0);
    EXPECT_EQ(Take(RirizoReruzu::RC4_Decrypt_Data(zeros.data(), 16, key.data(), 5, false), 16), stream0);

    // In place: only [offset, offset + length) changes.
    using InPlace = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*);
    for (InPlace op : {InPlace(RirizoReruzu::RC4DecryptInPlace), InPlace(RirizoReruzu::RC4EncryptInPlace),
                       InPlace(RirizoReruzu::RC4InPlace)}) {
        std::vector<uint8_t> buffer(20, 0);
        op(key.data(), 5, 16, 2, buffer.data());
        EXPECT_EQ(HexText(buffer), "0000" + stream0 + "0000");
    }
}

TEST(RirizoReruzuCrypto, RC4FailuresLeaveTheBytesAlone) {
    const std::vector<uint8_t> input(8, 0x5a), key(300, 1);
    std::vector<uint8_t> out(8, 0);
    EXPECT_FALSE(RirizoReruzu::RC4_Encrypt_Data_(input.data(), 8, out.data(), key.data(), 0, false));
    EXPECT_FALSE(RirizoReruzu::RC4_Decrypt_Data_(input.data(), 8, out.data(), key.data(), 257, false));
    EXPECT_EQ(RirizoReruzu::RC4_Encrypt_Data(input.data(), 8, key.data(), 0, false), nullptr);
    EXPECT_EQ(RirizoReruzu::RC4_Decrypt_Data(input.data(), 8, nullptr, 16, false), nullptr);
    std::vector<uint8_t> buffer = input;
    RirizoReruzu::RC4EncryptInPlace(key.data(), 0, 8, 0, buffer.data());
    RirizoReruzu::RC4InPlace(key.data(), 257, 8, 0, buffer.data());
    EXPECT_EQ(buffer, input);
}

TEST(RirizoReruzuCrypto, AESMatchesTheStandardVectorsAtAnOffset) {
    const auto key = HexBytes("000102030405060708090a0b0c0d0e0f");
    auto data = HexBytes("ffff00112233445566778899aabbccddeeff");
    EXPECT_EQ(Take(RirizoReruzu::AESEncrypt(0, data.data(), 2, 16, key.data(), nullptr, true), 16),
              "69c4e0d86a7b0430d8cdb78070b4c55a");

    const auto cbcKey = HexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = HexBytes("000102030405060708090a0b0c0d0e0f");
    const auto plain = HexBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const std::string cipher = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2";
    EXPECT_EQ(Take(RirizoReruzu::AESEncrypt(7, plain.data(), 0, 32, cbcKey.data(), iv.data(), false), 32), cipher);
    const auto cipherBytes = HexBytes(cipher);
    EXPECT_EQ(Take(RirizoReruzu::AESDecrypt(0, cipherBytes.data(), 0, 32, cbcKey.data(), iv.data(), false), 32),
              HexText(plain));
}

TEST(RirizoReruzuCrypto, AESRoundTripsWholeBlocksAndRefusesPartialOnes) {
    const auto key = HexBytes("8899aabbccddeeff0011223344556677");
    const auto iv = HexBytes("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    const auto data = Ascii(std::string(160, 'x') + "0123456789abcdef");
    for (bool ecb : {true, false}) {
        for (uint32_t length : {16u, 48u, 176u}) {
            uint8_t* enc = RirizoReruzu::AESEncrypt(0, data.data(), 0, length, key.data(), iv.data(), ecb);
            ASSERT_NE(enc, nullptr);
            EXPECT_NE(std::memcmp(enc, data.data(), length), 0);
            EXPECT_EQ(Take(RirizoReruzu::AESDecrypt(0, enc, 0, length, key.data(), iv.data(), ecb), length),
                      HexText(data.data(), length));
            std::free(enc);
        }
        for (uint32_t length : {1u, 15u, 17u, 100u}) {
            EXPECT_EQ(RirizoReruzu::AESEncrypt(0, data.data(), 0, length, key.data(), iv.data(), ecb), nullptr);
            EXPECT_EQ(RirizoReruzu::AESDecrypt(0, data.data(), 0, length, key.data(), iv.data(), ecb), nullptr);
        }
    }
    EXPECT_EQ(RirizoReruzu::AESEncrypt(0, data.data(), 0, 16, nullptr, iv.data(), true), nullptr);
}

// --- binary RC4 scheme -----------------------------------------------------

TEST(RirizoReruzuCrypto, GenerateEncryptionKeyMatchesTheIndependentImplementation) {
    struct Case {
        std::u16string password;
        uint32_t block;
        std::string key;
    };
    const Case cases[] = {
        {u"Password1", 0, "96f6ac051adbe3d4dc80a822bf5872f2"},
        {u"Password1", 1, "c91a5d8547312d5eec252af11fbee9dc"},
        {u"Password1", 0x12345678, "d5f72c0074edec176fbe03983233c2d6"},
        {u"p\u00e4ssw\u00f6rd", 2, "9527f8001fbabe14e63c712d7e9d0a49"},
        {u"", 0, "806e15b02c67bcf0f1a026d3e7b0df6c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Take(RirizoReruzu::GenerateEncryptionKey(Str(c.password).get(), kSalt.data(), c.block), 16), c.key);
    }
    EXPECT_EQ(Take(RirizoReruzu::GenerateEncryptionKey(nullptr, kSalt.data(), 0), 16), cases[4].key);
    EXPECT_EQ(RirizoReruzu::GenerateEncryptionKey(Str(u"x").get(), nullptr, 0), nullptr);
}

TEST(RirizoReruzuCrypto, ChecksAPasswordAgainstAStoredVerifier) {
    const auto salt = HexBytes("e8772c1d91c56a37964761b280183217");
    const auto verifier = HexBytes("c9e997d454973d310bb1ba701426837e");
    const auto hash = HexBytes("b1de178f07e989c44dae5e4cf96ac407");
    EXPECT_EQ(Take(RirizoReruzu::GenerateEncryptionKey(Str(u"password1").get(), salt.data(), 0), 16),
              "20bf32ddf540858c513744af0f24e03c");
    EXPECT_TRUE(RirizoReruzu::CheckPasswordWithStandardEncryption(Str(u"password1").get(), salt.data(), verifier.data(),
                                                                  hash.data()));
    for (const char16_t* wrong : {u"password2", u"Password1", u"", u"password1 "}) {
        EXPECT_FALSE(RirizoReruzu::CheckPasswordWithStandardEncryption(Str(wrong).get(), salt.data(), verifier.data(),
                                                                       hash.data()));
    }
    EXPECT_FALSE(RirizoReruzu::CheckPasswordWithStandardEncryption(Str(u"password1").get(), nullptr, verifier.data(),
                                                                   hash.data()));
}

TEST(RirizoReruzuCrypto, NewSaltAndVerifierOpenWithTheirPasswordOnly) {
    const Ref<String> password = Str(u"S\u00e9cret 42");
    uint8_t *salt1 = nullptr, *verifier1 = nullptr, *hash1 = nullptr;
    uint8_t *salt2 = nullptr, *verifier2 = nullptr, *hash2 = nullptr;
    ASSERT_TRUE(RirizoReruzu::CreateRC4SaltAndVerifier(password.get(), &salt1, &verifier1, &hash1));
    ASSERT_TRUE(RirizoReruzu::CreateRC4SaltAndVerifier(password.get(), &salt2, &verifier2, &hash2));
    EXPECT_TRUE(RirizoReruzu::CheckPasswordWithStandardEncryption(password.get(), salt1, verifier1, hash1));
    EXPECT_TRUE(RirizoReruzu::CheckPasswordWithStandardEncryption(password.get(), salt2, verifier2, hash2));
    EXPECT_FALSE(
        RirizoReruzu::CheckPasswordWithStandardEncryption(Str(u"S\u00e9cret 43").get(), salt1, verifier1, hash1));
    // Each save draws its own salt.
    EXPECT_NE(HexText(salt1, 16), HexText(salt2, 16));
    for (uint8_t* p : {salt1, verifier1, hash1, salt2, verifier2, hash2}) std::free(p);

    EXPECT_FALSE(RirizoReruzu::CreateRC4SaltAndVerifier(password.get(), &salt1, nullptr, &hash1));
}

TEST(RirizoReruzuCrypto, CryptoAPIKeyMatchesTheIndependentImplementation) {
    struct Case {
        uint32_t keySize, block;
        std::string key;
        uint32_t reported;
    };
    const Case cases[] = {
        {16, 0, "10649f6517282683abf38261ea6396ae", 16},
        {16, 3, "3ad6e87ad07368e1b8e33a361d95536a", 16},
        {20, 0, "10649f6517282683abf38261ea6396ae", 16},  // above 16 is lowered
        {5, 0, "10649f65170000000000000000000000", 16},  // 40-bit key, zero-padded
        {5, 3, "3ad6e87ad00000000000000000000000", 16},
        {8, 0,
         "10649f6517282683"
         "0000000000000000",
         8},
    };
    const Ref<String> password = Str(u"Password1");
    for (const auto& c : cases) {
        uint32_t keySize = c.keySize;
        EXPECT_EQ(
            Take(RirizoReruzu::GenerateKeyForRC4CryptoAPI(password.get(), kSalt.data(), 16, c.block, &keySize), 16),
            c.key);
        EXPECT_EQ(keySize, c.reported);
    }
    uint32_t zero = 0;
    EXPECT_EQ(RirizoReruzu::GenerateKeyForRC4CryptoAPI(password.get(), kSalt.data(), 16, 0, &zero), nullptr);
    EXPECT_EQ(RirizoReruzu::GenerateKeyForRC4CryptoAPI(password.get(), kSalt.data(), 16, 0, nullptr), nullptr);
}

TEST(RirizoReruzuCrypto, CryptoAPISaltAndVerifierRoundTrip) {
    const Ref<String> password = Str(u"Password1");
    uint8_t *salt = nullptr, *verifier = nullptr, *hash = nullptr;
    ASSERT_TRUE(RirizoReruzu::CreateRC4CryptoAPISaltAndVerifier(password.get(), 16, &salt, &verifier, &hash));
    EXPECT_EQ(std::memcmp(verifier + 16, hash, 20), 0);
    uint32_t keySize = 16;
    uint8_t* key = RirizoReruzu::GenerateKeyForRC4CryptoAPI(password.get(), salt, 16, 0, &keySize);
    uint8_t* plain = RirizoReruzu::RC4_Decrypt_Data(verifier, 36, key, 16, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Take(RirizoReruzu::SHA1(plain, 16), 20), HexText(plain + 16, 20));
    for (uint8_t* p : {salt, verifier, hash, key, plain}) std::free(p);

    salt = verifier = hash = reinterpret_cast<uint8_t*>(1);
    EXPECT_FALSE(RirizoReruzu::CreateRC4CryptoAPISaltAndVerifier(password.get(), 0, &salt, &verifier, &hash));
    EXPECT_EQ(salt, nullptr);
    EXPECT_EQ(verifier, nullptr);
    EXPECT_EQ(hash, nullptr);
}

// --- block-wise stream encryption ------------------------------------------

TEST(RirizoReruzuCrypto, DecryptBytesRekeysEveryBlock) {
    auto bytes = Pattern(1100);
    auto copier = make<TestCopier>();
    ASSERT_TRUE(RirizoReruzu::DecryptBytes(bytes.data(), 1100, Str(u"Password1").get(), 512, copier.get(), 2));
    EXPECT_EQ(copier->blocks, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(copier->kinds, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(HexText(bytes.data(), 16), "04efd794ad952c496522a64d9587ca4e");
    EXPECT_EQ(HexText(bytes.data() + 500, 30), "844d8bee21b991c24027c942cc5f26be712c8e0361c3e0a4b2d27136c8f5");
    EXPECT_EQ(HexText(bytes.data() + 1024, 16), "4f6d5f14597e78a6dbb679aa35f5d5cb");
    EXPECT_EQ(HexText(bytes.data() + 1084, 16), "12097fac56b21931101b55a9dffec7e6");

    ASSERT_TRUE(RirizoReruzu::EncryptBytes(bytes.data(), 1100, Str(u"Password1").get(), 512, copier.get(), 2));
    EXPECT_EQ(bytes, Pattern(1100));
}

// Clear bytes keep their values but still use up key stream.
TEST(RirizoReruzuCrypto, ClearBytesStayButKeepTheKeyStreamInStep) {
    const Ref<String> password = Str(u"Password1");
    auto whole = Pattern(1100);
    ASSERT_TRUE(RirizoReruzu::DecryptBytes(whole.data(), 1100, password.get(), 512, make<TestCopier>().get(), 0));

    auto partial = Pattern(1100);
    auto copier = make<TestCopier>();
    copier->clearPrefix = 68;
    ASSERT_TRUE(RirizoReruzu::DecryptBytes(partial.data(), 1100, password.get(), 512, copier.get(), 0));
    const auto original = Pattern(1100);
    EXPECT_TRUE(std::equal(partial.begin(), partial.begin() + 68, original.begin()));
    EXPECT_TRUE(std::equal(partial.begin() + 68, partial.end(), whole.begin() + 68));
}

TEST(RirizoReruzuCrypto, BlockWiseFailuresLeaveTheBytesUnchanged) {
    const Ref<String> password = Str(u"pw");
    auto bytes = Pattern(1100);
    auto failing = make<TestCopier>();
    failing->failAtBlock = 2;
    EXPECT_FALSE(RirizoReruzu::DecryptBytes(bytes.data(), 1100, password.get(), 512, failing.get(), 0));
    EXPECT_EQ(failing->blocks, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(bytes, Pattern(1100));

    auto base = make<EncryptionDataCopier>();  // has no keys
    EXPECT_FALSE(RirizoReruzu::EncryptBytes(bytes.data(), 1100, password.get(), 1024, base.get(), 0));
    EXPECT_FALSE(RirizoReruzu::EncryptBytes(bytes.data(), 1100, password.get(), 1024, nullptr, 0));
    auto copier = make<TestCopier>();
    EXPECT_FALSE(RirizoReruzu::EncryptBytes(bytes.data(), 1100, password.get(), 0, copier.get(), 0));
    EXPECT_EQ(bytes, Pattern(1100));
}

TEST(RirizoReruzuCrypto, DataObjectForms) {
    const Ref<String> password = Str(u"pw");
    auto copier = make<TestCopier>();
    auto empty = MutableData::create();
    EXPECT_TRUE(RirizoReruzu::EncryptData(empty.get(), password.get(), 1024, copier.get(), 0));
    EXPECT_TRUE(copier->kinds.empty());
    EXPECT_TRUE(RirizoReruzu::DecryptData(empty.get(), password.get(), 1024, copier.get(), 0));
    EXPECT_TRUE(copier->blocks.empty());

    auto data = MutableData::create(Pattern(3000));
    ASSERT_TRUE(RirizoReruzu::EncryptData(data.get(), password.get(), 1024, copier.get(), 1));
    EXPECT_NE(data->vector(), Pattern(3000));
    ASSERT_TRUE(RirizoReruzu::DecryptData(data.get(), password.get(), 1024, copier.get(), 1));
    EXPECT_EQ(data->vector(), Pattern(3000));
    EXPECT_FALSE(RirizoReruzu::DecryptData(nullptr, password.get(), 1024, copier.get(), 1));
}

TEST(RirizoReruzuCrypto, DecryptInputStreamCoversTheWholeWindowWhateverThePosition) {
    const Ref<String> password = Str(u"pw");
    auto copier = make<TestCopier>();
    // The window starts 10 bytes into the buffer; the bytes before it must stay as they are.
    auto buffer = Pattern(1310);
    const auto plain = buffer;
    ASSERT_TRUE(RirizoReruzu::EncryptBytes(buffer.data() + 10, 1300, password.get(), 512, copier.get(), 2));
    MemoryInputStream stream(buffer.data(), 10, 1300);
    uint8_t skipped[7];
    ASSERT_EQ(stream.ReadData(skipped, 0, 7), 7);
    ASSERT_TRUE(RirizoReruzu::DecryptInputStream(&stream, password.get(), 512, copier.get(), 2));
    EXPECT_EQ(buffer, plain);
    EXPECT_FALSE(RirizoReruzu::DecryptInputStream(nullptr, password.get(), 512, copier.get(), 2));
}

TEST(RirizoReruzuCrypto, EncryptOutputStreamCoversEveryWrittenByte) {
    const Ref<String> password = Str(u"pw");
    auto copier = make<TestCopier>();
    MemoryOutputStream empty;
    EXPECT_TRUE(RirizoReruzu::EncryptOutputStream(&empty, password.get(), 512, copier.get(), 0));
    EXPECT_TRUE(copier->blocks.empty());

    const auto pattern = Pattern(1300);
    MemoryOutputStream stream(64);
    ASSERT_EQ(stream.WriteData(pattern.data(), 0, 1300), 1300);
    ASSERT_TRUE(RirizoReruzu::EncryptOutputStream(&stream, password.get(), 512, copier.get(), 1));
    auto expected = pattern;
    ASSERT_TRUE(RirizoReruzu::EncryptBytes(expected.data(), 1300, password.get(), 512, copier.get(), 1));
    uint32_t length = 0;
    uint8_t* bytes = stream.GetBytes(&length);
    ASSERT_EQ(length, 1300u);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), expected);
    EXPECT_NE(expected, pattern);
    EXPECT_FALSE(RirizoReruzu::EncryptOutputStream(nullptr, password.get(), 512, copier.get(), 1));
}
