// RSA, SHA-1 signatures, X.509 and PKCS #12 against the openssl program on the same keys: the same
// signature bytes, each side decrypting what the other encrypted, the same certificate fields,
// and identities exported by it (modern and legacy ciphers) opening here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/PublicKey.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::crypto {
namespace {

// Files come back from the folder as strings while the crypto calls give byte vectors; converting
// the string lets one comparison cover the length and all the bytes.
std::vector<uint8_t> bytesOfText(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// GoogleTest builds a new fixture object for each test, so each one has its own folder and freshly
// generated keys. The fixed file names therefore can't collide, and no test can lean on files that
// another one wrote.
class OpenSSLKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns from it at once and keeps the test body from running, so the
        // bodies may take the key files for granted.
        if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "the openssl program is not installed";
        // A certificate authority, a leaf it signs, and the leaf's key.
        run("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=Exchange\\ CA -keyout ca.key -out ca.pem");
        // The leaf takes two steps, a request and then a signature by the authority, so that its
        // issuer differs from its subject. With -nodes the key is written unencrypted, which is
        // why key() passes no password.
        run("openssl req -newkey rsa:2048 -nodes -subj /CN=peer.example -keyout leaf.key -out leaf.csr");
        // The serial number and the 10 days are repeated as expected values in the certificate
        // test; change them together.
        run("openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 0x1F2E3D -days 10 -out leaf.pem");
        // Self-signed and unrelated to the authority: it serves as the wrong key and as the wrong
        // anchor.
        run("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=Other -keyout other.key -out other.pem");
    }
    // Runs inside the test's folder, so commands can use bare file names. A non-zero exit is
    // recorded as a failure but doesn't stop the test. Commands that are allowed or meant to fail
    // call RunShell directly.
    std::string run(const std::string& command) {
        const testing::ToolRun result = testing::RunShell("cd '" + folder.native("") + "' && " + command);
        EXPECT_EQ(result.status, 0) << command << "\n" << result.output;
        return result.output;
    }
    std::unique_ptr<RSAKey> key(const std::string& name) {
        const std::string text = folder.read(name);
        return RSAKey::fromPEM(text.data(), text.size());
    }
    std::unique_ptr<Certificate> certificate(const std::string& name) {
        const std::string text = folder.read(name);
        return Certificate::fromPEM(text.data(), text.size());
    }
    testing::TemporaryFolder folder;
};

TEST_F(OpenSSLKeys, SignaturesAndKeyWrappingAgreeWithTheOpensslProgram) {
    const std::string message = "the document key and its nonce";
    folder.write("message", message);
    std::unique_ptr<RSAKey> privateKey = key("leaf.key");
    ASSERT_TRUE(privateKey);
    EXPECT_TRUE(privateKey->isPrivate());
    // A 2048-bit modulus takes 2048 / 8 = 256 bytes, which is also the length of each signature
    // and each wrapped block below.
    EXPECT_EQ(privateKey->modulusBytes(), 256u);

    // PKCS #1 v1.5 signatures are deterministic: the same bytes as the program's.
    run("openssl dgst -sha1 -sign leaf.key -out message.sig message");
    const std::optional<std::vector<uint8_t>> signature = privateKey->signSHA1(message.data(), message.size());
    ASSERT_TRUE(signature);
    EXPECT_EQ(*signature, bytesOfText(folder.read("message.sig")));

    std::unique_ptr<Certificate> leaf = certificate("leaf.pem");
    ASSERT_TRUE(leaf);
    // A certificate carries only the public half. The key taken from it must verify and encrypt,
    // while signing and decrypting with it give an empty result.
    std::unique_ptr<RSAKey> publicKey = leaf->publicKey();
    ASSERT_TRUE(publicKey);
    EXPECT_FALSE(publicKey->isPrivate());
    EXPECT_EQ(publicKey->publicKeyDER(), privateKey->publicKeyDER());
    EXPECT_TRUE(publicKey->verifySHA1(message.data(), message.size(), signature->data(), signature->size()));
    std::vector<uint8_t> altered = *signature;
    // One flipped bit is enough to break the signature; index 100 is well inside its 256 bytes.
    altered[100] ^= 1;
    EXPECT_FALSE(publicKey->verifySHA1(message.data(), message.size(), altered.data(), altered.size()));
    EXPECT_FALSE(publicKey->verifySHA1("other", 5, signature->data(), signature->size()));
    EXPECT_FALSE(publicKey->signSHA1(message.data(), message.size()));
    // The program accepts our signature too, and refuses it for another key.
    folder.write("ours.sig", std::string(signature->begin(), signature->end()));
    // The extracted public key is used twice: to verify here and to encrypt for the other
    // direction further down.
    run("openssl x509 -in leaf.pem -pubkey -noout > leaf.pub");
    run("openssl dgst -sha1 -verify leaf.pub -signature ours.sig message");
    run("openssl x509 -in other.pem -pubkey -noout > other.pub");
    // This verification has to fail, so it goes round run(), which would count the non-zero exit
    // as an error.
    EXPECT_NE(testing::RunShell("cd '" + folder.native("") +
                                "' && openssl dgst -sha1 -verify other.pub -signature ours.sig message")
                  .status,
              0);

    // Wrapping: what we encrypt the program decrypts, and the other way round.
    const std::optional<std::vector<uint8_t>> wrapped = publicKey->encryptPKCS1(message.data(), message.size());
    // This padding contains random bytes, so two encryptions of one message differ. Unlike the
    // signatures, the wrapped blocks can only be compared by decrypting them.
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), 256u);
    folder.write("wrapped", std::string(wrapped->begin(), wrapped->end()));
    run("openssl pkeyutl -decrypt -inkey leaf.key -pkeyopt rsa_padding_mode:pkcs1 -in wrapped -out unwrapped");
    EXPECT_EQ(folder.read("unwrapped"), message);
    run("openssl pkeyutl -encrypt -pubin -inkey leaf.pub -pkeyopt rsa_padding_mode:pkcs1 -in message -out theirs");
    const std::string theirs = folder.read("theirs");
    const std::optional<std::vector<uint8_t>> unwrapped = privateKey->decryptPKCS1(theirs.data(), theirs.size());
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(*unwrapped, bytesOfText(message));
    // Too long to wrap, the wrong key, a cut block: nothing, not a wrong answer.
    EXPECT_FALSE(publicKey->encryptPKCS1(std::string(246, 'x').data(), 246));
    // The padding takes at least 11 bytes of the block, so 256 - 11 = 245 bytes is the longest
    // message that fits and 246 is the first one refused.
    EXPECT_TRUE(publicKey->encryptPKCS1(std::string(245, 'x').data(), 245));
    EXPECT_FALSE(publicKey->decryptPKCS1(theirs.data(), theirs.size()));
    EXPECT_FALSE(key("other.key")->decryptPKCS1(theirs.data(), theirs.size()));
    // A wrapped block is exactly as long as the modulus, so 255 bytes are refused even with the
    // right key.
    EXPECT_FALSE(privateKey->decryptPKCS1(theirs.data(), theirs.size() - 1));

    EXPECT_FALSE(RSAKey::fromPEM("not a key", 9));
    const std::string der = run("openssl pkey -in leaf.key -outform DER -out leaf.der");
    // The key is read from the file, because run() returns what the command printed and not what
    // it wrote with -out.
    const std::string keyDER = folder.read("leaf.der");
    std::unique_ptr<RSAKey> fromDER = RSAKey::fromDER(keyDER.data(), keyDER.size());
    ASSERT_TRUE(fromDER);
    EXPECT_TRUE(fromDER->isPrivate());
}

TEST_F(OpenSSLKeys, CertificatesReadAndTrustOnlyTheirAnchors) {
    std::unique_ptr<Certificate> leaf = certificate("leaf.pem");
    std::unique_ptr<Certificate> ca = certificate("ca.pem");
    std::unique_ptr<Certificate> other = certificate("other.pem");
    ASSERT_TRUE(leaf && ca && other);
    EXPECT_EQ(leaf->subjectCommonName(), "peer.example");
    EXPECT_EQ(leaf->subjectName(), "CN=peer.example");
    EXPECT_EQ(leaf->issuerName(), "CN=Exchange CA");
    // The value given to -set_serial, as upper-case hex digits without the 0x.
    EXPECT_EQ(leaf->serialNumberHex(), "1F2E3D");
    run("openssl x509 -in leaf.pem -outform DER -out leaf.cer");
    // The certificate was read from PEM, yet its DER form must equal the program's export byte for
    // byte.
    EXPECT_EQ(leaf->DER(), bytesOfText(folder.read("leaf.cer")));
    const std::string cer = folder.read("leaf.cer");
    ASSERT_TRUE(Certificate::fromDER(cer.data(), cer.size()));
    // The outer DER length promises more bytes than half the file holds, so parsing gives null.
    EXPECT_FALSE(Certificate::fromDER(cer.data(), cer.size() / 2));
    EXPECT_EQ(leaf->notAfter() - leaf->notBefore(), 10 * 86400);

    // One day in lies inside the leaf's 10 days and the 30 days of both self-signed certificates,
    // so cases at this time turn on the anchors alone.
    const std::time_t during = leaf->notBefore() + 86400;
    // The pointers are borrowed from the three owners above, which outlive the loop.
    struct Case {
        const char* what;
        const Certificate* subject;
        std::vector<const Certificate*> anchors;
        std::time_t at;
        bool trusted;
    };
    // An empty anchor list trusts nothing. Being listed as an anchor is enough for the self-signed
    // certificate but not for the leaf, whose issuer is missing from the list. The expired case is
    // set 11 days after the leaf began, when the authority is still valid, so only the leaf's own
    // end date can refuse it.
    for (const Case& c : {Case{"leaf under its authority", leaf.get(), {ca.get()}, during, true},
                          Case{"leaf under another anchor", leaf.get(), {other.get()}, during, false},
                          Case{"leaf with no anchors", leaf.get(), {}, during, false},
                          Case{"self-signed as its own anchor", other.get(), {other.get()}, during, true},
                          Case{"leaf after it expired", leaf.get(), {ca.get()}, leaf->notAfter() + 86400, false},
                          Case{"leaf before it began", leaf.get(), {ca.get()}, leaf->notBefore() - 86400, false},
                          Case{"leaf as its own anchor", leaf.get(), {leaf.get()}, during, false}}) {
        std::string error;
        EXPECT_EQ(c.subject->isTrustedBy(c.anchors, {}, c.at, &error), c.trusted) << c.what;
        // A refusal must come with a reason; on success nothing is asked of the error text.
        if (!c.trusted) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST_F(OpenSSLKeys, IdentitiesOpenWithTheirPasswordModernAndLegacy) {
    run("openssl pkcs12 -export -inkey leaf.key -in leaf.pem -certfile ca.pem -passout pass:s3cret -out modern.p12");
    // Older openssl programs have no -legacy option, so a failure here only drops that case. This
    // export leaves out -certfile, unlike the modern one.
    const bool haveLegacy = testing::RunShell("cd '" + folder.native("") +
                                              "' && openssl pkcs12 -export -legacy -inkey leaf.key -in leaf.pem "
                                              "-passout pass:s3cret -out legacy.p12")
                                .status == 0;
    std::unique_ptr<Certificate> leaf = certificate("leaf.pem");
    for (const char* name : {"modern.p12", "legacy.p12"}) {
        if (std::string(name) == "legacy.p12" && !haveLegacy) continue;
        const std::string file = folder.read(name);
        Identity identity;
        std::string error;
        ASSERT_TRUE(importPKCS12(file.data(), file.size(), "s3cret", &identity, &error)) << name << ": " << error;
        ASSERT_TRUE(identity.privateKey && identity.certificate);
        EXPECT_TRUE(identity.privateKey->isPrivate());
        EXPECT_EQ(identity.certificate->DER(), leaf->DER()) << name;
        // Equal public halves show that the imported key belongs to the imported certificate.
        EXPECT_EQ(identity.privateKey->publicKeyDER(), leaf->publicKey()->publicKeyDER()) << name;
        // The chain holds the extra certificates without the identity's own: one authority in the
        // modern file, none in the legacy one.
        EXPECT_EQ(identity.chain.size(), std::string(name) == "modern.p12" ? 1u : 0u) << name;
        // The key signs what the certificate's key verifies.
        const std::optional<std::vector<uint8_t>> signature = identity.privateKey->signSHA1("x", 1);
        ASSERT_TRUE(signature);
        EXPECT_TRUE(leaf->publicKey()->verifySHA1("x", 1, signature->data(), signature->size()));

        Identity refused;
        EXPECT_FALSE(importPKCS12(file.data(), file.size(), "wrong", &refused, &error)) << name;
        EXPECT_FALSE(error.empty());
        // A failed import must not leave a private key behind in the caller's identity.
        EXPECT_FALSE(refused.privateKey);
        // The password is right this time, so the cut file is the only cause of the refusal.
        EXPECT_FALSE(importPKCS12(file.data(), file.size() / 2, "s3cret", &refused, &error)) << name;
    }
}

TEST(SystemRandomBytes, FillsTheWholeBufferWithFreshBytes) {
    // Both buffers start as zeros so that an unwritten stretch can be recognised. The size matters
    // for sources that limit one request, as getentropy does at 256 bytes: they have to be asked
    // repeatedly.
    std::vector<uint8_t> first(100000, 0), second(100000, 0);
    ASSERT_TRUE(SystemRandomBytes(first.data(), first.size()));
    ASSERT_TRUE(SystemRandomBytes(second.data(), second.size()));
    EXPECT_NE(first, second);
    // Every byte was written: a zero tail this long would be a short read.
    EXPECT_NE(std::vector<uint8_t>(first.end() - 64, first.end()), std::vector<uint8_t>(64, 0));
    // An empty request succeeds, even with a null pointer.
    EXPECT_TRUE(SystemRandomBytes(nullptr, 0));
}

}  // namespace
}  // namespace tsr::crypto
