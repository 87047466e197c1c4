// The exchange's cryptography: key and IV lengths, padding and ciphertext lengths, RSA wrapping,
// SHA-1 and signatures, each also against the openssl command line on the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/PayloadCrypto.h"
#include "platform/crypto/Crypto.h"
#include "tests/exchange/ExchangeTestIdentities.h"
#include "tests/support/Hex.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr {
namespace {

Ref<Data> bytesOf(const std::string& text) { return Data::create(text.data(), text.size()); }
// Byte i is start + i * 7 cut to eight bits: start 1 gives 1, 8, 15, and start 17 at i = 35 gives
// 262, stored as 6. Because 7 shares no factor with 256, the pattern repeats only after 256 bytes,
// and two different starts differ at every position. The values are fixed, so a failure repeats on
// the next run.
Ref<Data> sequence(size_t length, uint8_t start = 0) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(start + i * 7);
    return Data::create(std::move(bytes));
}

TEST(PayloadCrypto, RandomKeyAndIVHaveTheirLengthsAndDiffer) {
    Ref<Data> key = NSData::randomKey();
    Ref<Data> iv = NSData::randomIV();
    ASSERT_TRUE(key && iv);
    EXPECT_EQ(key->length(), 32u);
    EXPECT_EQ(iv->length(), 16u);
    // Draws a second key to compare with the first. A generator that returned a constant would
    // pass the length checks and fail here; two honest 32-byte draws coincide with a chance of one
    // in 2^256.
    EXPECT_FALSE(key->isEqual(NSData::randomKey().get()));
}

TEST(PayloadCrypto, RoundTripsAndCiphertextLengths) {
    const Ref<Data> key = sequence(32, 1);
    const Ref<Data> iv = sequence(16, 2);
    // Padding adds 1 to 16 bytes, a whole block when the length is already a multiple of 16, so
    // the ciphertext is (length / 16 + 1) * 16 bytes: 15 gives 16, 16 gives 32, and 1000 gives (62
    // + 1) * 16 = 1008. Even an empty document becomes one block.
    for (const auto& [length, cipherLength] : std::vector<std::pair<size_t, size_t>>{
             {0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {1000, 1008}}) {
        SCOPED_TRACE(length);
        Ref<Data> plain = sequence(length, 3);
        Ref<MutableData> sealed = NSData::encryptWithSymmetricKey(plain.get(), key.get(), iv.get());
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->length(), cipherLength);
        Ref<MutableData> opened = NSData::decryptWithSymmetricKey(sealed.get(), key.get(), iv.get());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->vector(), plain->vector());
    }
}

TEST(PayloadCrypto, KeyAndIVLengthsDecideWhatIsUsed) {
    const Ref<Data> plain = bytesOf("a document of some length");
    const Ref<Data> key32 = sequence(32, 9);
    // Starts with the same 32 bytes as key32 and adds eight more, 200 to 249 in steps of 7, so
    // equal ciphertexts under both keys show that the tail is ignored.
    Ref<MutableData> key40 = MutableData::create(key32->vector());
    key40->appendData(sequence(8, 200).get());
    const Ref<Data> zeroIV = Data::create(std::vector<uint8_t>(16));
    const Ref<Data> shortIV = sequence(15, 5);

    // A key of 31 bytes is one short of what AES-256 needs, and it is refused in both directions
    // rather than filled up. A null key is refused as well.
    EXPECT_EQ(NSData::encryptWithSymmetricKey(plain.get(), sequence(31).get(), nullptr), nullptr);
    EXPECT_EQ(NSData::encryptWithSymmetricKey(plain.get(), nullptr, nullptr), nullptr);
    EXPECT_EQ(NSData::decryptWithSymmetricKey(plain.get(), sequence(31).get(), nullptr), nullptr);
    // The first 32 bytes of a longer key; a short IV encrypts with the zero IV.
    Ref<MutableData> withKey40 = NSData::encryptWithSymmetricKey(plain.get(), key40.get(), zeroIV.get());
    Ref<MutableData> withKey32 = NSData::encryptWithSymmetricKey(plain.get(), key32.get(), zeroIV.get());
    ASSERT_TRUE(withKey40 && withKey32);
    // Encryption under a fixed key and IV is deterministic, which is what lets two separate
    // ciphertexts be compared byte for byte.
    EXPECT_EQ(withKey40->vector(), withKey32->vector());
    Ref<MutableData> withShortIV = NSData::encryptWithSymmetricKey(plain.get(), key32.get(), shortIV.get());
    ASSERT_TRUE(withShortIV);
    EXPECT_EQ(withShortIV->vector(), withKey32->vector());
    // Decryption refuses that short IV, and an absent IV is the zero IV.
    EXPECT_EQ(NSData::decryptWithSymmetricKey(withShortIV.get(), key32.get(), shortIV.get()), nullptr);
    Ref<MutableData> opened = NSData::decryptWithSymmetricKey(withShortIV.get(), key32.get(), nullptr);
    ASSERT_TRUE(opened);
    // The contents must be compared, since a result alone proves little: in CBC a wrong IV garbles
    // only the first 16 of these 25 bytes and leaves the padding in the second block intact.
    EXPECT_EQ(opened->vector(), plain->vector());
}

TEST(PayloadCrypto, DecryptionRefusesWrongKeysAndPartBlocks) {
    const Ref<Data> key = sequence(32, 1);
    // Twenty bytes are not a whole number of blocks. Empty input is refused too, because the
    // shortest ciphertext encryption gives is one block, even for an empty document.
    EXPECT_EQ(NSData::decryptWithSymmetricKey(sequence(20).get(), key.get(), nullptr), nullptr);
    EXPECT_EQ(NSData::decryptWithSymmetricKey(Data::create().get(), key.get(), nullptr), nullptr);
    // Every wrong key whose last block does not end in valid padding gives nothing; with 64 keys
    // some would, by chance, end in 0x01: those must still not give the document.
    Ref<MutableData> sealed = NSData::encryptWithSymmetricKey(bytesOf("secret text").get(), key.get(), nullptr);
    ASSERT_TRUE(sealed);
    // The right key is the sequence starting at 1, so the loop begins at 2 and tries the 64 starts
    // up to 65. The keys are fixed, so which of them happen to yield valid padding does not change
    // between runs.
    for (uint8_t start = 2; start < 66; ++start) {
        Ref<MutableData> opened = NSData::decryptWithSymmetricKey(sealed.get(), sequence(32, start).get(), nullptr);
        if (opened) EXPECT_NE(opened->vector(), bytesOf("secret text")->vector());
    }
    // Bad padding in a block decrypted under the right key: last byte 0, 17, and a mismatch.
    for (uint8_t last : {uint8_t(0), uint8_t(17)}) {
        // Sixteen bytes of 3 with the last one replaced. A padding count must lie between 1 and
        // 16, so 0 and 17 fall just outside the range on either side.
        std::vector<uint8_t> block(16, 3);
        block[15] = last;
        Ref<Data> raw = Data::create(block);
        std::vector<uint8_t> cipher(16);
        // Encrypts the block as it stands, sixteen bytes in and sixteen out. Going through
        // encryptWithSymmetricKey would append a valid padding block after it, and the bad count
        // would no longer be in the last byte.
        ASSERT_TRUE(crypto::AESCrypt(crypto::Operation::Encrypt, true, key->bytes(), 32,
                                     std::vector<uint8_t>(16).data(), block.data(), 16, cipher.data()));
        EXPECT_EQ(NSData::decryptWithSymmetricKey(Data::create(cipher).get(), key.get(), nullptr), nullptr);
    }
}

TEST(PayloadCrypto, WrappingUnwrappingAndSignatures) {
    const testing::ExchangeIdentity ours = testing::MakeExchangeIdentity("ours");
    const Ref<Data> key = sequence(32, 11);
    Ref<Data> wrapped = NSData::encryptWithCertificate(key.get(), ours.certificate.get());
    ASSERT_TRUE(wrapped);
    // The identity has the default 2048-bit key, and an RSA block is as long as the modulus: 2048
    // / 8 = 256 bytes, though only 32 went in.
    EXPECT_EQ(wrapped->length(), 256u);
    Ref<Data> unwrapped = NSData::decryptWithCertificate(wrapped.get(), ours.pkcs12.get(), ours.passphrase.get());
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(unwrapped->vector(), key->vector());
    // The private key sits in the PKCS #12 data under the passphrase, so a wrong passphrase and an
    // absent one both end in null.
    EXPECT_EQ(NSData::decryptWithCertificate(wrapped.get(), ours.pkcs12.get(), String::literal(u"wrong").get()),
              nullptr);
    EXPECT_EQ(NSData::decryptWithCertificate(wrapped.get(), ours.pkcs12.get(), nullptr), nullptr);
    EXPECT_EQ(NSData::encryptWithCertificate(key.get(), bytesOf("not a certificate").get()), nullptr);

    // Longer than one block: chunks of k - 11 bytes, each k bytes sealed; a cut chunk fails.
    const Ref<Data> long600 = sequence(600, 4);
    Ref<Data> wrappedLong = NSData::encryptWithCertificate(long600.get(), ours.certificate.get());
    ASSERT_TRUE(wrappedLong);
    // With k = 256 a chunk holds 245 bytes, so 600 bytes split into 245, 245 and 110. The short
    // last chunk still seals to a full block, giving 768 bytes.
    EXPECT_EQ(wrappedLong->length(), 3u * 256);
    Ref<Data> back = NSData::decryptWithCertificate(wrappedLong.get(), ours.pkcs12.get(), ours.passphrase.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vector(), long600->vector());
    // Leaves 767 bytes: two whole blocks and one of 255. The first two could still be unwrapped,
    // but the result must be null and not the first 490 bytes.
    Ref<Data> cut = Data::create(wrappedLong->bytes(), wrappedLong->length() - 1);
    EXPECT_EQ(NSData::decryptWithCertificate(cut.get(), ours.pkcs12.get(), ours.passphrase.get()), nullptr);
    // No bytes make no chunks, so the answer is an empty object and not null. Callers can
    // therefore tell an empty input from a failure.
    Ref<Data> empty = NSData::encryptWithCertificate(Data::create().get(), ours.certificate.get());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0u);

    const Ref<Data> message = bytesOf("digest and wrapped key");
    Ref<Data> signature = NSData::signWithCertificate(message.get(), ours.pkcs12.get(), ours.passphrase.get());
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->length(), 256u);
    EXPECT_TRUE(NSData::verifySignature(message.get(), signature.get(), ours.certificate.get()));
    std::vector<uint8_t> changedMessage = message->vector();
    // One flipped bit gives another SHA-1 digest, so the unchanged signature no longer fits.
    // Below, the message stays and one bit of the signature changes instead.
    changedMessage[3] ^= 1;
    EXPECT_FALSE(NSData::verifySignature(Data::create(changedMessage).get(), signature.get(), ours.certificate.get()));
    std::vector<uint8_t> changedSignature = signature->vector();
    changedSignature[100] ^= 0x80;
    EXPECT_FALSE(NSData::verifySignature(message.get(), Data::create(changedSignature).get(), ours.certificate.get()));
    EXPECT_FALSE(NSData::verifySignature(message.get(), nullptr, ours.certificate.get()));
    // An identity with a key of the same size, so the signature's length suits it and the refusal
    // comes from the key itself.
    const testing::ExchangeIdentity other = testing::MakeExchangeIdentity("other");
    EXPECT_FALSE(NSData::verifySignature(message.get(), signature.get(), other.certificate.get()));
}

TEST(PayloadCrypto, AnExpiredCertificateGivesNoKey) {
    // Minus two days puts the end of validity in the past. Key and passphrase are otherwise made
    // as for a current identity.
    const testing::ExchangeIdentity expired = testing::MakeExchangeIdentity("expired", -2);
    Ref<Data> signature =
        NSData::signWithCertificate(bytesOf("x").get(), expired.pkcs12.get(), expired.passphrase.get());
    ASSERT_TRUE(signature);  // the private key still signs; the certificate no longer vouches
    EXPECT_FALSE(NSData::verifySignature(bytesOf("x").get(), signature.get(), expired.certificate.get()));
    // A key of 32 bytes wraps under a current certificate, as the wrapping test shows, so the null
    // here is due to the expiry.
    EXPECT_EQ(NSData::encryptWithCertificate(sequence(32).get(), expired.certificate.get()), nullptr);
}

TEST(PayloadCrypto, SHA1AndBundleResources) {
    // The digest is 20 bytes, written as 40 lowercase hexadecimal digits. A fixed expected value
    // catches a mistake that hashing and comparing with the same code would hide.
    EXPECT_EQ(testing::HexText(NSData::getSHA1(bytesOf("abc").get())->vector()),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(NSData::dataWithContentsOfBundleResource(String::literal(u"no such resource.p12").get()), nullptr);
    // A name that climbs out of the resource folder must give null, just as an absent name does.
    EXPECT_EQ(NSData::dataWithContentsOfBundleResource(String::literal(u"../Keychain/key").get()), nullptr);
}

// What we write, openssl reads; what openssl writes, we read.
TEST(PayloadCrypto, AgreesWithTheOpensslCommandLine) {
    testing::TemporaryFolder folder;
    // The commands below run in the temporary folder and reach the partner's files by the relative
    // path "partner/", so this name and theirs must stay the same.
    const std::string dir = folder.native("partner");
    if (!testing::MakePartnerIdentity(dir)) GTEST_SKIP() << "openssl or python3 is not installed";
    const std::string passphrase = testing::ReadFileText(dir + "/passphrase");
    const Ref<Data> certificate = Data::create(testing::ReadFileBytes(dir + "/cert.der"));
    const Ref<Data> document = sequence(5000, 17);
    folder.write("document.bin", document->vector());
    // Runs a command in the temporary folder and returns its output. It uses EXPECT because ASSERT
    // returns without a value and cannot stand in a lambda that returns a string; after a failed
    // command the test goes on and later comparisons may fail too.
    auto shell = [&](const std::string& command) {
        testing::ToolRun run =
            testing::RunShell("cd " + testing::ShellQuoted(folder.path().string()) + " && " + command);
        EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
        return run.output;
    };

    // Symmetric: our ciphertext through openssl enc -d.
    const Ref<Data> key = NSData::randomKey();
    const Ref<Data> iv = NSData::randomIV();
    Ref<MutableData> sealed = NSData::encryptWithSymmetricKey(document.get(), key.get(), iv.get());
    ASSERT_TRUE(sealed);
    folder.write("sealed.bin", sealed->vector());
    // Given -K and -iv in hexadecimal, openssl uses them directly and derives nothing from a
    // password, so the file holds bare ciphertext with no salt header. Its default padding is the
    // one our side writes.
    shell("openssl enc -d -aes-256-cbc -K " + testing::HexText(key->vector()) + " -iv " +
          testing::HexText(iv->vector()) + " -in sealed.bin -out opened.bin");
    EXPECT_EQ(testing::ReadFileBytes(folder.native("opened.bin")), document->vector());
    // And openssl's ciphertext through ours.
    shell("openssl enc -aes-256-cbc -K " + testing::HexText(key->vector()) + " -iv " + testing::HexText(iv->vector()) +
          " -in document.bin -out theirs.bin");
    Ref<MutableData> opened = NSData::decryptWithSymmetricKey(
        Data::create(testing::ReadFileBytes(folder.native("theirs.bin"))).get(), key.get(), iv.get());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->vector(), document->vector());

    // Key wrapping to the partner's certificate, unwrapped by openssl pkeyutl.
    Ref<Data> wrapped = NSData::encryptWithCertificate(key.get(), certificate.get());
    ASSERT_TRUE(wrapped);
    folder.write("wrapped.bin", wrapped->vector());
    // The padding mode has to match the one used in wrapping: PKCS #1 v1.5, whose 11 bytes of
    // overhead give the k - 11 chunks above.
    shell(
        "openssl pkeyutl -decrypt -inkey partner/key.pem -pkeyopt rsa_padding_mode:pkcs1 -in wrapped.bin -out key.bin");
    EXPECT_EQ(testing::ReadFileBytes(folder.native("key.bin")), key->vector());

    // Both PKCS #12 forms import; a signature by each verifies with openssl dgst -verify.
    for (const char* file : {"identity.p12", "identity-legacy.p12"}) {
        SCOPED_TRACE(file);
        const Ref<Data> identity = Data::create(testing::ReadFileBytes(dir + "/" + file));
        Ref<Data> signature =
            NSData::signWithCertificate(document.get(), identity.get(), String::fromUTF8(passphrase).get());
        ASSERT_TRUE(signature);
        folder.write("signature.bin", signature->vector());
        // The verify option takes a public key and not a certificate, so the key is extracted
        // first. A signature that does not fit gives a nonzero exit status, which the shell helper
        // reports as a failure.
        shell(
            "openssl x509 -in partner/cert.pem -pubkey -noout > pub.pem && "
            "openssl dgst -sha1 -verify pub.pem -signature signature.bin document.bin");
        // openssl's own signature of the same bytes is the same (PKCS #1 v1.5 is deterministic).
        shell("openssl dgst -sha1 -sign partner/key.pem -out theirs.sig document.bin");
        EXPECT_EQ(testing::ReadFileBytes(folder.native("theirs.sig")), signature->vector());
        EXPECT_TRUE(NSData::verifySignature(document.get(), signature.get(), certificate.get()));
        // A key openssl wrapped for the partner unwraps with the partner's identity.
        shell(
            "head -c 32 document.bin > k32.bin && openssl pkeyutl -encrypt -certin -inkey partner/cert.pem -pkeyopt "
            "rsa_padding_mode:pkcs1 "
            "-in k32.bin -out short.bin");
        Ref<Data> unwrapped =
            NSData::decryptWithCertificate(Data::create(testing::ReadFileBytes(folder.native("short.bin"))).get(),
                                           identity.get(), String::fromUTF8(passphrase).get());
        ASSERT_TRUE(unwrapped);
        // The wrapped key was simply the document's first 32 bytes, so they are the expected
        // value.
        EXPECT_EQ(unwrapped->vector(), std::vector<uint8_t>(document->bytes(), document->bytes() + 32));
    }

    // The digest is openssl's.
    const std::string digest = shell("openssl dgst -sha1 -r document.bin");
    // With -r openssl prints the digest first and the file name after it; the first 40 characters
    // are the 20 bytes in hexadecimal.
    EXPECT_EQ(digest.substr(0, 40), testing::HexText(NSData::getSHA1(document.get())->vector()));
}

}  // namespace
}  // namespace tsr
