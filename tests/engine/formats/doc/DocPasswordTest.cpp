/*
 * Opens encrypted .doc files with the right password, a wrong one, an empty one and none, and
 * checks the error code, the decrypted streams and the text. Whole fixtures go through the file
 * reader, while bare streams are given straight to the reading, encrypting and decrypting calls.
 * The FIB's lKey ties the steps together: it is the length of the encryption header at the front
 * of the table stream, and decryption starts behind it. Fixtures decrypted or encrypted by other
 * tools keep the checks from resting on this code's own encryption alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/Files.h"

namespace {

// Opens the protected fixtures and is also the password of the round trip below. One of the wrong
// passwords differs from it in letter case alone.
const char* const kDocPassword = "Secret 7";

// A null password leaves m_psPassword unset, which is not the same as an empty string: the first
// is reported as a missing password and the second as a wrong one.
tsr::Ref<tsr::DocumentUIInfo> docPasswordInfo(const char* password) {
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    if (password) info->m_psPassword = tsr::String::fromUTF8(password);
    return info;
}

// Returns null when the read fails, with the reason, if there is one, in error. The info may be
// null for files that need no password.
tsr::Ref<tsr::DOCDocument> docPasswordRead(const std::string& name, tsr::DocumentUIInfo* info, tsr::ErrorOb* error) {
    return tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
        tsr::String::fromUTF8(tsr::testing::FixturePath("doc/" + name + ".doc")).get(), error, nullptr, info);
}

// Copies the stream out of the compound file that the document keeps. A stream that is not there
// gives an empty vector, so the comparison fails instead of reading through null.
std::vector<uint8_t> docKeptStream(tsr::DOCDocument* document, const char16_t* path) {
    uint32_t length = 0;
    const uint8_t* bytes = document->m_pCompoundFile_->GetStreamData(tsr::String::literal(path).get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The part behind the clear bytes. An offset at or past the end gives an empty vector, which keeps
// the iterator within the stream.
std::vector<uint8_t> docTail(const std::vector<uint8_t>& bytes, size_t from) {
    return from < bytes.size() ? std::vector<uint8_t>(bytes.begin() + from, bytes.end()) : std::vector<uint8_t>();
}

// The document's decrypted Data stream, when the file has one (data not empty).
void expectDocDataStream(tsr::DOCDocument* document, const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    // ASSERT returns from this helper and not from the calling test. It is here to keep the lines
    // below from using a null stream.
    ASSERT_TRUE(document->m_dataStream);
    EXPECT_EQ(std::vector<uint8_t>(document->m_dataStream->bytes(),
                                   document->m_dataStream->bytes() + document->m_dataStream->length()),
              data);
}

// The count is cut to the stream's length, so a short stream fails the comparison instead of being
// read past its end.
std::vector<uint8_t> docHead(const std::vector<uint8_t>& bytes, size_t count) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}

}  // namespace

// LibreOffice's password saves (binary RC4) and the RC4 CryptoAPI copies of make_cryptoapi.py:
// without a password, with an empty or a wrong one, each read fails with its code; with the right
// one the text is the unprotected file's.
TEST(DocPasswordTest, LibreOfficeRC4SavesNeedTheirPassword) {
    struct Case {
        bool withInfo;
        const char* password;
        int32_t code;
    };
    // No info and an info without a password give the same code. An empty password and one in the
    // wrong case count as wrong ones, which lets a caller tell when to ask and when to say that
    // the answer was not right.
    const Case cases[] = {{false, nullptr, tsr::DocHelper::kDocErrorPasswordRequired},
                          {true, nullptr, tsr::DocHelper::kDocErrorPasswordRequired},
                          {true, "", tsr::DocHelper::kDocErrorWrongPassword},
                          {true, "secret 7", tsr::DocHelper::kDocErrorWrongPassword},
                          {true, kDocPassword, 0}};
    for (const char* name :
         {"lo_rc4_paragraphs", "lo_rc4_table13", "lo_cryptoapi_paragraphs", "lo_cryptoapi40_table13"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + (c.password ? c.password : "(none)"));
            tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(c.password);
            tsr::ErrorOb error;
            // A new error object for each read, so a code from an earlier case cannot show up in
            // this one.
            tsr::Ref<tsr::DOCDocument> document = docPasswordRead(name, c.withInfo ? info.get() : nullptr, &error);
            EXPECT_EQ(error.GetErrorCode(), c.code);
            // A document comes back exactly when the code is 0, so a failed read hands out no
            // half-read document.
            EXPECT_EQ(bool(document), c.code == 0);
        }
    }
    tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
    tsr::ErrorOb error;
    tsr::Ref<tsr::DOCDocument> document = docPasswordRead("lo_rc4_paragraphs", info.get(), &error);
    ASSERT_TRUE(document);
    tsr::Ref<tsr::DOCDocument> plain = docPasswordRead("lo_paragraphs", nullptr, &error);
    ASSERT_TRUE(plain);
    // Comparing with the unprotected file shows that the text was decrypted and not just that the
    // password was accepted.
    EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(document.get()), tsr::DocPlainText::MainStoryUTF8(plain.get()));
}

// The kept compound file holds the decrypted streams: past the clear bytes they equal what
// msoffcrypto-tool decrypted (the .decrypted.doc fixtures), and the clear bytes (68 of
// WordDocument, lKey of the table stream) are as in the protected file. The Data stream is
// decrypted whole.
TEST(DocPasswordTest, DecryptedStreamsMatchAnIndependentDecryption) {
    for (const char* name : {"lo_rc4_paragraphs", "lo_rc4_table13"}) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document = docPasswordRead(name, info.get(), &error);
        ASSERT_TRUE(document);
        const uint32_t lKey = uint32_t(document->m_pFIB->lKey);
        // The binary RC4 header has a fixed size: 4 bytes of version, then salt, verifier and
        // verifier hash of 16 bytes each, 52 together.
        EXPECT_EQ(lKey, 52u);
        const std::string decrypted = std::string(name) + ".decrypted";
        const std::vector<uint8_t> word = docKeptStream(document.get(), u"\\WordDocument");
        const std::vector<uint8_t> table = docKeptStream(document.get(), u"\\1Table");
        const std::vector<uint8_t> fileWord = tsr::testing::LibreOfficeDocStream(name, u"\\WordDocument");
        const std::vector<uint8_t> fileTable = tsr::testing::LibreOfficeDocStream(name, u"\\1Table");
        // The clear parts are compared with the protected file, since decrypting them would turn
        // readable bytes into noise.
        EXPECT_EQ(docHead(word, 68), docHead(fileWord, 68));
        EXPECT_EQ(docHead(table, lKey), docHead(fileTable, lKey));
        // The protected file must differ behind the clear bytes. Without this, a fixture that was
        // not encrypted would pass the comparisons that follow.
        EXPECT_NE(docTail(word, 68), docTail(fileWord, 68));
        EXPECT_EQ(docTail(word, 68), docTail(tsr::testing::LibreOfficeDocStream(decrypted, u"\\WordDocument"), 68));
        EXPECT_EQ(docTail(table, lKey), docTail(tsr::testing::LibreOfficeDocStream(decrypted, u"\\1Table"), lKey));
        expectDocDataStream(document.get(), tsr::testing::LibreOfficeDocStream(decrypted, u"\\Data"));
    }
}

// The RC4 save opens from its bare streams; with the XOR obfuscation bit set as well it is
// refused, and no error code says why.
TEST(DocPasswordTest, ObfuscatedFileIsRefusedWithoutCode) {
    // The first pass shows that the streams open as they are, so the refusal in the second is due
    // to the one changed bit.
    for (bool obfuscated : {false, true}) {
        SCOPED_TRACE(obfuscated);
        std::vector<uint8_t> word = tsr::testing::LibreOfficeDocStream("lo_rc4_paragraphs", u"\\WordDocument");
        std::vector<uint8_t> table = tsr::testing::LibreOfficeDocStream("lo_rc4_paragraphs", u"\\1Table");
        ASSERT_GT(word.size(), 12u);
        ASSERT_TRUE(word[11] & 0x01);  // fEncrypted
        if (obfuscated) word[11] |= 0x80;
        tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
        tsr::MemoryInputStream tableStream(table.data(), uint32_t(table.size()));
        tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
        tsr::ErrorOb error;
        // The table stream is passed in the third place, the one for 1Table, and the second stays
        // null because the file has no use for 0Table.
        EXPECT_EQ(bool(tsr::DocHelper::DoReadDOCDocumentFromDOC(&wordStream, nullptr, &tableStream, nullptr, &error,
                                                                nullptr, info.get())),
                  !obfuscated);
        // The code is 0 for the opened file and for the refused one, so a caller has to look at
        // the returned document.
        EXPECT_EQ(error.GetErrorCode(), 0);
    }
}

// RC4 CryptoAPI (any major version but 1): streams encrypted by EncryptIfNecessary keep their
// clear bytes, open only with the password, and decrypt back to what was written.
TEST(DocPasswordTest, CryptoApiStreamsRoundTrip) {
    for (uint16_t major : {2, 3, 4}) {
        SCOPED_TRACE(major);
        tsr::Ref<tsr::RC4_CryptoAPI_Encryption_Header> header = tsr::make<tsr::RC4_CryptoAPI_Encryption_Header>();
        header->EncryptionVersionInfo->vMajor = major;
        uint8_t *salt = nullptr, *verifier = nullptr, *verifierHash = nullptr;
        tsr::Ref<tsr::String> password = tsr::String::fromUTF8(kDocPassword);
        // Makes a salt for a 128-bit key and a verifier with its hash, both encrypted under the
        // password. Reading repeats the derivation with the salt to test a password before any
        // stream is changed.
        ASSERT_TRUE(
            tsr::RirizoReruzu::CreateRC4CryptoAPISaltAndVerifier(password.get(), 128, &salt, &verifier, &verifierHash));
        tsr::EncryptionVerifier* v = header->EncryptionVerifier_.get();
        v->SetSalt(salt, 16);
        v->EncryptedVerifier = verifier;
        v->EncryptedVerifierHash = verifierHash;
        // The verifier hash is SHA-1, which is 20 bytes long.
        v->VerifierHashSize = 20;
        tsr::MemoryOutputStream headerBytes;
        // The header is written out before the document is set up, because its length becomes lKey
        // and its bytes the front of the table stream.
        ASSERT_TRUE(header->WriteToStream(&headerBytes));
        uint32_t lKey = 0;
        const uint8_t* headerData = headerBytes.GetBytes(&lKey);

        tsr::Ref<tsr::DOCDocument> document = tsr::make<tsr::DOCDocument>();
        document->m_pFIB->lKey = int32_t(lKey);
        document->m_pFIB->fEncrypted = true;
        document->m_pFIB->fWhichTblStm = true;
        // The .doc encryption takes a new RC4 key for each 512 bytes. The lengths go past that,
        // 1300 bytes over three blocks and 700 over two, so a mistake in changing keys shows.
        std::vector<uint8_t> word(1300), table(lKey + 900), data(700);
        // Odd factors run through all 256 byte values before repeating, so shifted or swapped data
        // does not pass for the right data.
        for (size_t i = 0; i < word.size(); ++i) word[i] = uint8_t(i * 7);
        for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 13);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 5);
        // The header replaces the first lKey pattern bytes. A reader finds the salt and verifier
        // there, so they have to stay clear.
        std::memcpy(table.data(), headerData, lKey);
        tsr::MemoryOutputStream wordOut, tableOut, dataOut;
        wordOut.WriteData(word.data(), 0, uint32_t(word.size()));
        tableOut.WriteData(table.data(), 0, uint32_t(table.size()));
        dataOut.WriteData(data.data(), 0, uint32_t(data.size()));
        tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
        // The three streams are encrypted where they are, each from the position at which its
        // clear bytes end. The Data stream has none.
        ASSERT_TRUE(tsr::DocHelper::EncryptIfNecessary(header.get(), &wordOut, &tableOut, &dataOut, document.get(),
                                                       info.get()));
        uint32_t length = 0;
        // RC4 is a stream cipher and keeps the length, so the plain sizes also serve for the
        // encrypted copies.
        std::vector<uint8_t> wordEnc(wordOut.GetBytes(&length), wordOut.GetBytes() + word.size());
        std::vector<uint8_t> tableEnc(tableOut.GetBytes(), tableOut.GetBytes() + table.size());
        tsr::Ref<tsr::MutableData> dataEnc = tsr::MutableData::create();
        dataEnc->appendBytes(dataOut.GetBytes(), data.size());
        EXPECT_EQ(docHead(wordEnc, 68), docHead(word, 68));
        EXPECT_EQ(docHead(tableEnc, lKey), docHead(table, lKey));
        EXPECT_NE(docTail(wordEnc, 68), docTail(word, 68));
        EXPECT_NE(docTail(tableEnc, lKey), docTail(table, lKey));
        EXPECT_NE(std::vector<uint8_t>(dataEnc->bytes(), dataEnc->bytes() + data.size()), data);

        // The wrong password goes first on the same document, which shows that a failed try does
        // not spoil the next one.
        for (const char* attempt : {"wrong", kDocPassword}) {
            // Decryption writes into the buffers under the input streams, so each try starts from
            // new copies of the encrypted bytes.
            std::vector<uint8_t> wordIn = wordEnc, tableIn = tableEnc;
            tsr::Ref<tsr::MutableData> dataIn = tsr::MutableData::create();
            dataIn->appendBytes(dataEnc->bytes(), dataEnc->length());
            // The Data stream reaches the call through the document and not as an argument. dataIn
            // refers to the same object, so the decrypted bytes are read from it below.
            document->m_dataStream = dataIn;
            tsr::MemoryInputStream wordStream(wordIn.data(), uint32_t(wordIn.size()));
            tsr::MemoryInputStream tableStream(tableIn.data(), uint32_t(tableIn.size()));
            tsr::Ref<tsr::DocumentUIInfo> readInfo = docPasswordInfo(attempt);
            tsr::ErrorOb error;
            const bool opened = tsr::DocHelper::DecryptIfNecessary(&wordStream, nullptr, &tableStream, document.get(),
                                                                   readInfo.get(), &error);
            if (std::string(attempt) == "wrong") {
                EXPECT_FALSE(opened);
                EXPECT_EQ(error.GetErrorCode(), tsr::DocHelper::kDocErrorWrongPassword);
                // The verifier is checked before decryption starts. A wrong key applied to the
                // stream would have changed these bytes.
                EXPECT_EQ(wordIn, wordEnc);
                continue;
            }
            ASSERT_TRUE(opened);
            EXPECT_EQ(wordIn, word);
            EXPECT_EQ(tableIn, table);
            EXPECT_EQ(std::vector<uint8_t>(dataIn->bytes(), dataIn->bytes() + dataIn->length()), data);
        }
    }
}

// A header longer than the table stream cannot be read; no header means nothing to encrypt.
TEST(DocPasswordTest, HeaderBoundsAndNoHeader) {
    tsr::Ref<tsr::DOCDocument> document = tsr::make<tsr::DOCDocument>();
    document->m_pFIB->fEncrypted = true;
    // The header would need 1000 bytes and the table stream has 200. The length is refused before
    // it is used, with no password code, since the password was not what failed.
    document->m_pFIB->lKey = 1000;
    std::vector<uint8_t> word(100, 1), table(200, 2);
    tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
    tsr::MemoryInputStream tableStream(table.data(), uint32_t(table.size()));
    tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
    tsr::ErrorOb error;
    // The table stream is in the second place here, the one for 0Table, because fWhichTblStm is
    // not set.
    EXPECT_FALSE(
        tsr::DocHelper::DecryptIfNecessary(&wordStream, &tableStream, nullptr, document.get(), info.get(), &error));
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_EQ(word, std::vector<uint8_t>(100, 1));

    tsr::MemoryOutputStream out;
    out.WriteData(word.data(), 0, uint32_t(word.size()));
    // The null header decides: fEncrypted is still true, but the call returns success without
    // touching a stream or needing an info, so one stream can stand for both.
    EXPECT_TRUE(tsr::DocHelper::EncryptIfNecessary(nullptr, &out, &out, nullptr, document.get(), nullptr));
    EXPECT_EQ(std::vector<uint8_t>(out.GetBytes(), out.GetBytes() + 100), word);
}

// RC4 CryptoAPI copies encrypted by an independent script (make_cryptoapi.py, checked with
// msoffcrypto-tool): a 128-bit key under version 4.2 and a 40-bit key under 2.2 with a Data
// stream. Opened with the password, each holds its plain source's table stream behind the clear
// header, its Data stream and its text.
TEST(DocPasswordTest, IndependentCryptoApiCopiesDecryptToTheirSource) {
    // Each protected copy with the plain file it was made from. The key length is read from the
    // header, so both go through the same call with the same password.
    const std::pair<const char*, const char*> files[] = {{"lo_cryptoapi_paragraphs", "lo_paragraphs"},
                                                         {"lo_cryptoapi40_table13", "lo_table13"}};
    for (const auto& [name, source] : files) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(kDocPassword);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document = docPasswordRead(name, info.get(), &error);
        ASSERT_TRUE(document);
        tsr::Ref<tsr::DOCDocument> plain = docPasswordRead(source, nullptr, &error);
        ASSERT_TRUE(plain);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(document.get()), tsr::DocPlainText::MainStoryUTF8(plain.get()));
        const uint32_t lKey = uint32_t(document->m_pFIB->lKey);
        // The CryptoAPI header holds a provider name and so has no fixed length. It is longer than
        // the 52 bytes of the binary RC4 header, and the offset below comes from the file.
        EXPECT_GT(lKey, 68u);
        // The copy has the header put in front of the source's table stream, so its bytes from
        // lKey on equal the whole source stream from byte 0.
        EXPECT_EQ(docTail(docKeptStream(document.get(), u"\\1Table"), lKey),
                  tsr::testing::LibreOfficeDocStream(source, u"\\1Table"));
        expectDocDataStream(document.get(), tsr::testing::LibreOfficeDocStream(source, u"\\Data"));
    }
}

// A header made by hand (make_xor.py): fEncrypted and fObfuscated with the password's verifier
// in lKey. XOR-obfuscated files are not opened, with or without the right password, and no error
// code says why.
TEST(DocPasswordTest, HandMadeXorHeaderIsRefusedWithoutCode) {
    // The cast gives the list one element type. A bare nullptr beside strings would leave the type
    // of the braced list undeduced.
    for (const char* password : {static_cast<const char*>(nullptr), "wrong", kDocPassword}) {
        SCOPED_TRACE(password ? password : "(none)");
        tsr::Ref<tsr::DocumentUIInfo> info = docPasswordInfo(password);
        tsr::ErrorOb error;
        EXPECT_FALSE(docPasswordRead("lo_xor_paragraphs", info.get(), &error));
        // Even without a password the code is not the one for a missing password, so a caller is
        // not led to ask for one that could not open the file.
        EXPECT_EQ(error.GetErrorCode(), 0);
    }
}
