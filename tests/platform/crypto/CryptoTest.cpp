/*
 * Checks the hashing, HMAC, AES, RC4 and random-byte functions against known answers written as
 * hex text, then against the rules for their edge cases. Expected values and keys go through
 * HexBytes, results come back through HexText, so most comparisons are plain string comparisons.
 * One-shot calls and the stateful Hasher and Cryptor objects are held to the same answers, which
 * ties the streaming paths to the single-call ones. An ASSERT guards a result that later lines
 * depend on and ends the test on failure, while an EXPECT lets the remaining rows run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "tests/support/Hex.h"

using namespace tsr;

namespace {

using tsr::testing::HexBytes;
using tsr::testing::HexText;

// Copies the characters alone, without a terminating zero, so the vector's size is exactly the
// message or key length handed to the functions under test.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// 56 bytes, or 448 bits. SHA-1 and SHA-256 append a 0x80 byte and an 8-byte length, and 56 + 9 =
// 65 is one more than their 64-byte block, so the padding has to spill into a second block.
// Shortening the text by a single byte would lose that case.
const std::string kMessage448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The same trick for the 128-byte block of SHA-384 and SHA-512: 112 bytes plus 0x80 plus a 16-byte
// length makes 129, one byte too many for a single block.
const std::string kMessage896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

}  // namespace

// --- hashes ----------------------------------------------------------------

TEST(CryptoHash, MD5MatchesTheReferenceSuite) {
    struct Case {
        std::string message, digest;
    };
    // The lengths run from 0 to 80 bytes. The 62-byte row fits in one 64-byte block but its
    // padding does not, and the 80-byte row has more than a block of data, so both finishing paths
    // are covered.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // The digest is compared as text, so HexText has to give lowercase digits with no
        // separators. The message is streamed in quotes to keep the empty one visible in a failure
        // report.
        EXPECT_EQ(HexText(crypto::MD5(c.message.data(), c.message.size())), c.digest) << '"' << c.message << '"';
        // The general entry point must agree with the dedicated MD5 function, which catches a
        // wrong mapping from the enum value to the algorithm.
        EXPECT_EQ(HexText(crypto::Hash(crypto::HashAlgorithm::MD5, c.message.data(), c.message.size())), c.digest);
    }
}

TEST(CryptoHash, SHAFamilyMatchesTheStandardExamples) {
    struct Case {
        crypto::HashAlgorithm algorithm;
        std::string message, digest;
    };
    // The order of rows matters: the even indexes 0, 2, 4 and 6 hold the "abc" digests that the
    // checks after the loop pick out by number. Insert new rows at the end, or update those
    // indexes too.
    const Case cases[] = {
        {crypto::HashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {crypto::HashAlgorithm::SHA1, kMessage448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {crypto::HashAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {crypto::HashAlgorithm::SHA256, kMessage448,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {crypto::HashAlgorithm::SHA384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {crypto::HashAlgorithm::SHA384, kMessage896,
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
        {crypto::HashAlgorithm::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643"
         "ce80e2a9ac94fa54ca49f"},
        {crypto::HashAlgorithm::SHA512, kMessage896,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb"
         "6dd26545e96e55b874be909"},
    };
    for (const auto& c : cases) {
        auto digest = crypto::Hash(c.algorithm, c.message.data(), c.message.size());
        EXPECT_EQ(HexText(digest), c.digest) << c.message;
        // HashLength is what a caller would size a buffer with, so it has to equal the number of
        // bytes Hash really returns, for example 48 for SHA-384.
        EXPECT_EQ(digest.size(), crypto::HashLength(c.algorithm));
    }
    // The named shortcuts are checked on "abc" alone, reusing the digests from the table.
    const std::string abc = "abc";
    EXPECT_EQ(HexText(crypto::SHA1(abc.data(), 3)), cases[0].digest);
    EXPECT_EQ(HexText(crypto::SHA256(abc.data(), 3)), cases[2].digest);
    EXPECT_EQ(HexText(crypto::SHA384(abc.data(), 3)), cases[4].digest);
    EXPECT_EQ(HexText(crypto::SHA512(abc.data(), 3)), cases[6].digest);
}

// The million-'a' message, fed in uneven pieces, exercises the incremental path across block edges.
TEST(CryptoHash, HasherMatchesTheMillionAMessageFedInPieces) {
    struct Case {
        crypto::HashAlgorithm algorithm;
        std::string digest;
    };
    const Case cases[] = {
        {crypto::HashAlgorithm::MD5, "7707d6ae4e027c70eea2a935c2296f21"},
        {crypto::HashAlgorithm::SHA1, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {crypto::HashAlgorithm::SHA256, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {crypto::HashAlgorithm::SHA384,
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
        {crypto::HashAlgorithm::SHA512,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c4"
         "9aa2e4eadb217ad8cc09b"},
    };
    const std::string piece(997, 'a');  // prime, so pieces straddle every block boundary
    for (const auto& c : cases) {
        // A new Hasher for each row, because finish ends the life of the previous one as a usable
        // object.
        crypto::Hasher hasher(c.algorithm);
        size_t fed = 0;
        while (fed < 1000000) {
            // The last piece is cut short: 1003 full pieces make 999,991 bytes, leaving 9 for the
            // final update. Without the min the total would overshoot a million and no digest
            // would match.
            size_t n = std::min(piece.size(), 1000000 - fed);
            hasher.update(piece.data(), n);
            fed += n;
        }
        // An update of zero bytes with a null pointer must be accepted and leave the state alone.
        // Placing it just before finish means any disturbance would show up in the digest.
        hasher.update(nullptr, 0);
        EXPECT_EQ(HexText(hasher.finish()), c.digest);
    }
}

// Finishing is final: the first finish gives the right digest, and from then on both update and a
// second finish throw std::logic_error rather than return a digest of padded state.
TEST(CryptoHash, HasherRefusesUseAfterFinish) {
    crypto::Hasher hasher(crypto::HashAlgorithm::SHA1);
    hasher.update("abc", 3);
    EXPECT_EQ(HexText(hasher.finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_THROW(hasher.update("x", 1), std::logic_error);
    EXPECT_THROW(hasher.finish(), std::logic_error);
}

// --- HMAC ------------------------------------------------------------------

TEST(CryptoHMAC, MatchesThePublishedMD5AndSHA1Cases) {
    struct Case {
        crypto::HashAlgorithm algorithm;
        std::vector<uint8_t> key, data;
        std::string mac;
    };
    // 54 bytes of data, less than one 64-byte block, so this row isolates the handling of the long
    // key.
    const std::string larger1 = "Test Using Larger Than Block-Size Key - Hash Key First";
    // 73 bytes of data, so here both the key and the message exceed a block.
    const std::string larger2 = "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data";
    std::vector<uint8_t> key25;
    // Gives the bytes 0x01 to 0x19. Since they all differ, a key copied in the wrong order or cut
    // short changes the MAC, which a key of one repeated byte could partly hide.
    for (uint8_t i = 1; i <= 25; ++i) key25.push_back(i);
    // MD5 and SHA-1 both use a 64-byte block. Keys of up to 64 bytes are padded with zeros, while
    // the 80-byte keys must first be hashed, to 16 or 20 bytes, and then padded. The last two rows
    // for each algorithm reach that second branch.
    const Case cases[] = {
        {crypto::HashAlgorithm::MD5, std::vector<uint8_t>(16, 0x0b), Bytes("Hi There"),
         "9294727a3638bb1c13f48ef8158bfc9d"},
        {crypto::HashAlgorithm::MD5, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
         "750c783e6ab0b503eaa86e310a5db738"},
        {crypto::HashAlgorithm::MD5, std::vector<uint8_t>(16, 0xaa), std::vector<uint8_t>(50, 0xdd),
         "56be34521d144c88dbb8c733f0e8b3f6"},
        {crypto::HashAlgorithm::MD5, key25, std::vector<uint8_t>(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
        {crypto::HashAlgorithm::MD5, std::vector<uint8_t>(80, 0xaa), Bytes(larger1),
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {crypto::HashAlgorithm::MD5, std::vector<uint8_t>(80, 0xaa), Bytes(larger2),
         "6f630fad67cda0ee1fb1f562db3aa53e"},
        {crypto::HashAlgorithm::SHA1, std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"),
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {crypto::HashAlgorithm::SHA1, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {crypto::HashAlgorithm::SHA1, std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd),
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {crypto::HashAlgorithm::SHA1, key25, std::vector<uint8_t>(50, 0xcd),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {crypto::HashAlgorithm::SHA1, std::vector<uint8_t>(80, 0xaa), Bytes(larger1),
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {crypto::HashAlgorithm::SHA1, std::vector<uint8_t>(80, 0xaa), Bytes(larger2),
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexText(crypto::HMAC(c.algorithm, c.key.data(), c.key.size(), c.data.data(), c.data.size())), c.mac);
    }
}

TEST(CryptoHMAC, MatchesThePublishedSHA2Cases) {
    struct Case {
        std::vector<uint8_t> key, data;
        std::string sha256, sha384, sha512;
    };
    std::vector<uint8_t> key25;
    for (uint8_t i = 1; i <= 25; ++i) key25.push_back(i);
    // The long keys are 131 bytes because SHA-384 and SHA-512 have a 128-byte block. An 80-byte
    // key would be hashed first under SHA-256 only and would merely be padded under the other two,
    // whereas 131 exceeds both block sizes.
    const Case cases[] = {
        {std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f"
         "1702e696c203a126854"},
        {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649",
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6"
         "b4b636e070a38bce737"},
        {std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
         "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101a34f27",
         "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a337bee89"
         "42674278859e13292fb"},
        {key25, std::vector<uint8_t>(50, 0xcd), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
         "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb",
         "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f19741120c4"
         "f2de2adebeb10a298dd"},
        {std::vector<uint8_t>(131, 0xaa), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952",
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0"
         "aec8b915a985d786598"},
        {std::vector<uint8_t>(131, 0xaa),
         Bytes("This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
               "be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
         "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e",
         "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134676fb6de04"
         "46065c97440fa8c6a58"},
    };
    // Every row is run through all three algorithms with the same key and data, so a mismatch in
    // just one of them points at its block size, digest length or constants and not at the inputs.
    for (const auto& c : cases) {
        EXPECT_EQ(HexText(crypto::HMAC(crypto::HashAlgorithm::SHA256, c.key.data(), c.key.size(), c.data.data(),
                                       c.data.size())),
                  c.sha256);
        EXPECT_EQ(HexText(crypto::HMAC(crypto::HashAlgorithm::SHA384, c.key.data(), c.key.size(), c.data.data(),
                                       c.data.size())),
                  c.sha384);
        EXPECT_EQ(HexText(crypto::HMAC(crypto::HashAlgorithm::SHA512, c.key.data(), c.key.size(), c.data.data(),
                                       c.data.size())),
                  c.sha512);
    }
}

// An empty key is a key of zero bytes (padded to a block of zeros), not "no key".
TEST(CryptoHMAC, EmptyKeyAndEmptyMessage) {
    // Null pointers are allowed when the matching length is 0, and the call still has to produce a
    // full MAC.
    EXPECT_EQ(HexText(crypto::HMAC(crypto::HashAlgorithm::SHA256, nullptr, 0, nullptr, 0)),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    // Zero lengths with pointers that are not null must work just as well: the length decides, not
    // the pointer.
    EXPECT_EQ(HexText(crypto::HMAC(crypto::HashAlgorithm::MD5, "", 0, "", 0)), "74e6f7298a9c2d168935f58c001bad88");
}

// --- AES -------------------------------------------------------------------

TEST(CryptoAES, ECBMatchesTheStandardExamplesBothWays) {
    const auto plain = HexBytes("00112233445566778899aabbccddeeff");
    struct Case {
        std::string key, cipher;
    };
    // One key for each AES size: 16, 24 and 32 bytes. The same plaintext block is used throughout,
    // so only the key schedule and the number of rounds vary.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases) {
        auto key = HexBytes(c.key);
        std::vector<uint8_t> out(16), back(16);
        // The second argument selects the mode: false is ECB, true is CBC. ECB has no chaining,
        // which is why the IV is passed as null here.
        ASSERT_TRUE(crypto::AESCrypt(crypto::Operation::Encrypt, false, key.data(), key.size(), nullptr, plain.data(),
                                     16, out.data()));
        EXPECT_EQ(HexText(out), c.cipher) << key.size() * 8 << "-bit key";
        // Decrypts the ciphertext just produced, so the inverse cipher is tested on a value
        // already compared with the expected one.
        ASSERT_TRUE(crypto::AESCrypt(crypto::Operation::Decrypt, false, key.data(), key.size(), nullptr, out.data(), 16,
                                     back.data()));
        EXPECT_EQ(back, plain);
    }
}

TEST(CryptoAES, CBCMatchesTheModeExamplesAndChainsAcrossUpdates) {
    const auto iv = HexBytes("000102030405060708090a0b0c0d0e0f");
    // Four blocks, 64 bytes. The first depends on the IV and the other three on the preceding
    // ciphertext block, so wrong chaining shows from the second block onwards.
    const auto plain = HexBytes(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        std::string key, cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e22229516"
         "3ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a571b242012fb7ae07fa9baac3df102e0"
         "08b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461"
         "b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        auto key = HexBytes(c.key);
        std::vector<uint8_t> out(64);
        ASSERT_TRUE(crypto::AESCrypt(crypto::Operation::Encrypt, true, key.data(), key.size(), iv.data(), plain.data(),
                                     64, out.data()));
        EXPECT_EQ(HexText(out), c.cipher);

        // One block per update: the chaining value must carry over between calls.
        auto enc = crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::AES_CBC, key.data(),
                                           key.size(), iv.data());
        ASSERT_TRUE(enc);
        std::vector<uint8_t> streamed(64);
        for (size_t at = 0; at < 64; at += 16) ASSERT_TRUE(enc->update(plain.data() + at, 16, streamed.data() + at));
        EXPECT_EQ(HexText(streamed), c.cipher);

        // Decrypt in place, two pieces of different size.
        auto dec = crypto::Cryptor::Create(crypto::Operation::Decrypt, crypto::CipherAlgorithm::AES_CBC, key.data(),
                                           key.size(), iv.data());
        ASSERT_TRUE(dec);
        // Input and output are the same buffer. CBC decryption XORs each decrypted block with the
        // ciphertext block before it, so that ciphertext must be saved before the plaintext
        // overwrites it. The second call depends on this across calls: its first block needs bytes
        // 0 to 15 as they were before this line replaced them.
        ASSERT_TRUE(dec->update(out.data(), 16, out.data()));
        ASSERT_TRUE(dec->update(out.data() + 16, 48, out.data() + 16));
        EXPECT_EQ(out, plain);
    }
}

TEST(CryptoAES, CBCWithoutAnIVStartsFromZeros) {
    const auto key = HexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    const auto plain = HexBytes("6bc1bee22e409f96e93d7e117393172a");
    std::vector<uint8_t> cbc(16), ecb(16);
    ASSERT_TRUE(
        crypto::AESCrypt(crypto::Operation::Encrypt, true, key.data(), 16, nullptr, plain.data(), 16, cbc.data()));
    ASSERT_TRUE(
        crypto::AESCrypt(crypto::Operation::Encrypt, false, key.data(), 16, nullptr, plain.data(), 16, ecb.data()));
    // CBC XORs the first block with the IV before encrypting. With an IV of zeros that changes
    // nothing, so for a single block the result must equal ECB. A longer message would differ from
    // its second block on.
    EXPECT_EQ(cbc, ecb);
}

TEST(CryptoAES, RefusesBadKeysAndPartialBlocks) {
    const std::vector<uint8_t> key(32, 7), data(48, 1);
    std::vector<uint8_t> out(48);
    // Only 16, 24 and 32 bytes are valid AES keys, and the list takes neighbours of those sizes.
    // The key buffer holds 32 bytes, so for 33 and 64 the length has to be rejected before any key
    // byte is read.
    for (size_t keyLength : {0, 8, 15, 17, 20, 31, 33, 64}) {
        EXPECT_FALSE(crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::AES_ECB, key.data(),
                                             keyLength))
            << keyLength;
        EXPECT_FALSE(crypto::AESCrypt(crypto::Operation::Encrypt, true, key.data(), keyLength, nullptr, data.data(), 16,
                                      out.data()));
    }
    // No padding is added, so a length that is not a multiple of 16 is an error in both directions
    // and both modes. For instance, 47 is two whole blocks plus 15 bytes, and the call must fail
    // instead of handling just the whole ones.
    for (size_t length : {1, 15, 17, 47}) {
        EXPECT_FALSE(crypto::AESCrypt(crypto::Operation::Encrypt, false, key.data(), 16, nullptr, data.data(), length,
                                      out.data()))
            << length;
        EXPECT_FALSE(crypto::AESCrypt(crypto::Operation::Decrypt, true, key.data(), 32, nullptr, data.data(), length,
                                      out.data()));
    }
    auto cryptor =
        crypto::Cryptor::Create(crypto::Operation::Decrypt, crypto::CipherAlgorithm::AES_ECB, key.data(), 24);
    ASSERT_TRUE(cryptor);
    // Zero is a multiple of 16, so an empty update succeeds and is not treated as a partial block.
    EXPECT_TRUE(cryptor->update(data.data(), 0, out.data()));
}

// --- RC4 -------------------------------------------------------------------

namespace {

// One key with samples of its key stream at chosen offsets, so that long streams can be checked
// without storing them whole.
struct RC4Vector {
    std::string key;
    std::vector<std::pair<size_t, std::string>> stream;  // (offset, 16 key-stream bytes)
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// and both key-stream tests share a single table. The keys are 5, 7, 8, 16, 24 and 32 bytes long.
const std::vector<RC4Vector>& RC4Vectors() {
    static const std::vector<RC4Vector> vectors = {
        {"0102030405",
         {{0, "b2396305f03dc027ccc3524a0a1118a8"},
          {16, "6982944f18fc82d589c403a47a0d0919"},
          {240, "28cb1132c96ce286421dcaadb8b69eae"},
          {1008, "45129048e6a0ed0b56b490338f078da5"},
          {4096, "ff25b58995996707e51fbdf08b34d875"}}},
        {"01020304050607",
         {{0, "293f02d47f37c9b633f2af5285feb46b"},
          {16, "e620f1390d19bd84e2e0fd752031afc1"},
          {240, "914f02531c9218810df60f67e338154c"},
          {1008, "f3b9a7e3b297bf9ad804512f9063eff1"},
          {4096, "e74b0b9731227fd37c0ec08a47ddd8b8"}}},
        {"0102030405060708",
         {{0, "97ab8a1bf0afb96132f2f67258da15a8"},
          {16, "8263efdb45c4a18684ef87e6b19e5b09"},
          {240, "9636ebc9841926f4f7d1f362bddf6e18"},
          {1008, "273c9c4b27f322e4e716ef53a47de7a4"},
          {4096, "3fb46e2c8f0f068edce8cdcd7dfc5862"}}},
        {"0102030405060708090a0b0c0d0e0f10",
         {{0, "9ac7cc9a609d1ef7b2932899cde41b97"},
          {16, "5248c4959014126a6e8a84f11d1a9e1c"},
          {240, "065902e4b620f6cc36c8589f66432f2b"},
          {1008, "e7a72574f8782ae26aabcf9ebcd66065"},
          {4096, "a36a4c301ae8ac13610ccbc12256cacc"}}},
        {"c109163908ebe51debb46227c6cc8b37641910833222772a",
         {{0, "54b64e6b5a20b5e2ec84593dc7989da7"},
          {16, "c135eee237a85465ff97dc03924f45ce"},
          {240, "cfcc922fb4a14ab45d6175aabbf2d201"},
          {1008, "349682bf588eaa52d0aa1560346aeafa"},
          {4096, "e4dd2e98d6960fae0b43545456743391"}}},
        {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20",
         {{0, "eaa6bd25880bf93d3f5d1e4ca2611d91"},
          {16, "cfa45c9f7e714b54bdfa80027cb14380"},
          {240, "114ae344ded71b35f2e60febad727fd8"},
          {1008, "c799b596738f6b018c76c74b1759bd90"},
          {4096, "f3e4c0a2e02d1d01f7f0a74618af2b48"}}},
    };
    return vectors;
}

}  // namespace

TEST(CryptoRC4, KeyStreamMatchesThePublishedOffsets) {
    for (const auto& v : RC4Vectors()) {
        auto key = HexBytes(v.key);
        // RC4 XORs its key stream into the data, so encrypting zeros in place leaves the key
        // stream itself in the buffer. The size comes from the table: the last sample starts at
        // 4096 and is 16 bytes long, ending at 4112. A sample at a higher offset needs a larger
        // buffer.
        std::vector<uint8_t> stream(4112, 0);
        ASSERT_TRUE(crypto::RC4Crypt(key.data(), key.size(), stream.data(), stream.size(), stream.data()));
        for (const auto& [offset, expected] : v.stream) {
            std::vector<uint8_t> window(stream.begin() + offset, stream.begin() + offset + 16);
            EXPECT_EQ(HexText(window), expected) << "key " << v.key << " offset " << offset;
        }
    }
}

// Pieces of awkward sizes must continue the same key stream, not restart it.
TEST(CryptoRC4, StreamingInPiecesContinuesTheKeyStream) {
    for (const auto& v : RC4Vectors()) {
        auto key = HexBytes(v.key);
        auto cryptor =
            crypto::Cryptor::Create(crypto::Operation::Decrypt, crypto::CipherAlgorithm::RC4, key.data(), key.size());
        ASSERT_TRUE(cryptor);
        std::vector<uint8_t> stream(4112, 0);
        // The sizes add up to 4112, with running totals of 1, 8, 8, 240, 256, 767 and 4112. The
        // first sample is therefore spread over three non-empty pieces, the one at 240 is exactly
        // the 16-byte piece, and the 0 checks that an empty update does not advance the stream.
        const size_t pieces[] = {1, 7, 0, 232, 16, 511, 3345};
        size_t at = 0;
        for (size_t n : pieces) {
            ASSERT_TRUE(cryptor->update(stream.data() + at, n, stream.data() + at));
            at += n;
        }
        // Guards the table of pieces: if an edit changed their sum, the later samples would be
        // compared with bytes that were never processed.
        ASSERT_EQ(at, stream.size());
        for (const auto& [offset, expected] : v.stream) {
            std::vector<uint8_t> window(stream.begin() + offset, stream.begin() + offset + 16);
            EXPECT_EQ(HexText(window), expected) << "key " << v.key << " offset " << offset;
        }
    }
}

TEST(CryptoRC4, RoundTripsAndRefusesBadKeys) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const auto key = Bytes("Secret");
    std::vector<uint8_t> enc(text.size()), dec(text.size());
    ASSERT_TRUE(crypto::RC4Crypt(key.data(), key.size(), text.data(), text.size(), enc.data()));
    // Without this check a function that merely copied its input would pass the round trip below.
    EXPECT_NE(std::memcmp(enc.data(), text.data(), text.size()), 0);
    // The same call undoes itself because each RC4Crypt starts again from the key, so the second
    // XOR uses the same key stream as the first.
    ASSERT_TRUE(crypto::RC4Crypt(key.data(), key.size(), enc.data(), enc.size(), dec.data()));
    EXPECT_EQ(std::string(dec.begin(), dec.end()), text);

    // RC4 keys may be 1 to 256 bytes long. The buffer is one byte longer than that, so 256 and 257
    // test both sides of the upper limit with real data behind them, and 0 tests the lower one.
    const std::vector<uint8_t> big(257, 1);
    EXPECT_FALSE(crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::RC4, big.data(), 0));
    EXPECT_FALSE(crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::RC4, big.data(), 257));
    EXPECT_TRUE(crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::RC4, big.data(), 256));
}

// --- random ----------------------------------------------------------------

TEST(CryptoRandom, FillsTheBufferWithFreshBytes) {
    std::vector<uint8_t> a(64, 0), b(64, 0);
    // Asserted before the comparisons, since a failed call could leave both buffers at their
    // initial zeros and the contents would then say nothing useful.
    ASSERT_TRUE(crypto::RandomBytes(a.data(), a.size()));
    ASSERT_TRUE(crypto::RandomBytes(b.data(), b.size()));
    // 2^-512 odds of a false failure.
    EXPECT_NE(a, b);
    // Comparing a with b is not enough: if only b had been filled, they would still differ. This
    // makes sure the first call wrote to its buffer too.
    EXPECT_NE(a, std::vector<uint8_t>(64, 0));
    // Asking for no bytes succeeds, even with a null pointer.
    EXPECT_TRUE(crypto::RandomBytes(nullptr, 0));
}
