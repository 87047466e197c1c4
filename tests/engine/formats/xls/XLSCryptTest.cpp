/*
 * Checks RC4 protection of the Workbook stream in both directions, against LibreOffice files and
 * an independent decrypter. For reading, the stream is taken out of its compound file, its
 * FILEPASS record is found, HandleFilePass checks the password and leaves the salt in XLSInfo, and
 * DecryptXLS then uses that salt to decrypt the buffer in place. The order matters, because
 * decryption fails without a salt and the salt is gone afterwards. For writing, a fresh salt and
 * verifier are put into a plain stream's FILEPASS body, and EncryptXLS encrypts the rest with the
 * same salt. Failures are told apart by their error codes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSEncryptionDataCopier.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/String.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using Bytes = std::vector<uint8_t>;
namespace RW = XLSReaderWriter;

const std::string kFixtureDir = tsr::testing::FixturePath("xls/crypt/");
constexpr const char* kPassword = "tessary-pw";

using tsr::testing::ReadFileBytes;

// Gives no bytes when the stream cannot be read, so tests check for an empty or too small result
// before relying on it.
Bytes WorkbookStream(const std::string& name) {
    ErrorOb error;
    uint32_t length = 0;
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::createFromUTF8(kFixtureDir + name).get(), u"\\Workbook"_s.get(), &length, &error);
    return data ? Bytes(data->bytes(), data->bytes() + data->length()) : Bytes();
}

struct CryptRecord {
    uint16_t number;
    uint32_t offset;  // of the header
    // Counts the body only, without the four header bytes, and is the length as stated, which may
    // reach past the end of a cut stream.
    uint16_t length;
};

std::vector<CryptRecord> CryptRecords(const Bytes& stream) {
    std::vector<CryptRecord> records;
    // The condition makes sure a whole header is present before its four bytes are read; a stream
    // cut inside a header just ends the list.
    for (uint32_t pos = 0; pos + 4 <= stream.size();) {
        const uint16_t number = uint16_t(stream[pos] | stream[pos + 1] << 8);
        const uint16_t length = uint16_t(stream[pos + 2] | stream[pos + 3] << 8);
        // Number and length must both be zero to end the walk; a record of another number with an
        // empty body does not stop it.
        if (number == 0 && length == 0) break;
        records.push_back({number, pos, length});
        // A header at offset 0 with length 6 puts the next header at 10.
        pos += 4 + length;
    }
    return records;
}

CryptRecord FilePassOf(const Bytes& stream) {
    for (const CryptRecord& r : CryptRecords(stream)) {
        if (r.number == kXLSRecordFilePass) return r;
    }
    // ADD_FAILURE does not leave the function, so the test is marked failed and the caller goes on
    // with an all-zero record.
    ADD_FAILURE() << "no FILEPASS";
    return {0, 0, 0};
}

struct Opened {
    bool ok = false;
    int32_t code = 0;
    // Whether XLSInfo still holds a salt at the end, which would make the file count as encrypted
    // still.
    bool saltPendingAfter = false;
    // The password left in the UI information, which shows whether the default was filled in for a
    // missing one.
    Ref<String> uiPassword;
    Bytes stream;
};

// Missing hands XLSInfo no UI information at all; ProtectionOff hands it over with password
// support switched off.
enum class UI { Given, Missing, ProtectionOff };

// What the globals reader does with a FILEPASS record: check it, then decrypt the stream in place.
Opened Open(Bytes stream, const String* password, UI ui = UI::Given, uint16_t biffVersion = 0x0600) {
    Ref<WorkbookUIInfo> uiInfo = make<WorkbookUIInfo>();
    // Null stays null, which stands for "no password given" and makes the default one be tried. A
    // given password is copied into a new String, so the caller's is not the one held here.
    uiInfo->m_psPassword = password ? make<String>(password->u16()) : nullptr;
    uiInfo->m_bSupportPasswordProtection = ui != UI::ProtectionOff;
    Ref<XLSInfo> info = make<XLSInfo>(nullptr, ui == UI::Missing ? nullptr : uiInfo.get());
    info->m_wBIFFVersion = biffVersion;
    const CryptRecord filePass = FilePassOf(stream);
    ErrorOb error;
    Opened result;
    // The body starts four bytes after the record's offset, behind its header.
    result.ok = RW::HandleFilePass(info.get(), nullptr, stream.data() + filePass.offset + 4, filePass.length, &error);
    if (result.ok) {
        // A successful check leaves the salt pending; DecryptXLS needs it and clears it.
        EXPECT_TRUE(info->EncryptedFile());
        MemoryInputStream input(stream.data(), uint32_t(stream.size()));
        result.ok = RW::DecryptXLS(&input, info.get());
    }
    result.code = error.GetErrorCode();
    result.saltPendingAfter = info->EncryptedFile();
    result.uiPassword = uiInfo->m_psPassword;
    result.stream = std::move(stream);
    return result;
}

// Our decryption keeps the FILEPASS record; the independent decrypter blanks it. Everything else
// must match byte for byte.
void ExpectSameOutsideFilePass(const Bytes& ours, const Bytes& theirs, const Bytes& encrypted) {
    // ASSERT leaves only this helper, but it keeps the loop from reading past the shorter buffer.
    ASSERT_EQ(ours.size(), theirs.size());
    // The range is looked up in the encrypted stream, where the record is sure to be intact; the
    // independent decrypter has blanked it in its output.
    const CryptRecord filePass = FilePassOf(encrypted);
    const uint32_t end = filePass.offset + 4 + filePass.length;
    for (uint32_t i = 0; i < ours.size(); ++i) {
        if (i >= filePass.offset && i < end) {
            ASSERT_EQ(ours[i], encrypted[i]) << "FILEPASS byte " << i << " changed";
        } else {
            ASSERT_EQ(ours[i], theirs[i]) << "first difference at offset " << i;
        }
    }
}

TEST(XLSCrypt, RecordToBeEncryptedSparesOnlyBOFFilePassAndInterfaceHeader) {
    // 0x0085, BOUNDSHEET, counts as encrypted although its first four bytes stay clear; that
    // exception is made in the copying, not here.
    const struct {
        uint16_t number;
        bool encrypted;
    } cases[] = {{0x0809, false}, {0x002F, false}, {0x00E1, false}, {0x0085, true}, {0x00FC, true},
                 {0x000A, true},  {0x0000, true},  {0x0409, true},  {0xFFFF, true}};
    for (const auto& c : cases) EXPECT_EQ(RW::RecordToBeEncrypted(c.number), c.encrypted) << c.number;
}

TEST(XLSCrypt, CopierSelectsTheEncryptedBytesOfEachRecordAfterFilePass) {
    // record number, body length as stored, body bytes present
    const struct {
        uint16_t number;
        uint16_t length;
    } layout[] = {{0x0809, 4},  {0x0085, 6}, {0x002F, 6}, {0x0809, 4}, {0x00E1, 2},
                  {0x0085, 10}, {0x0085, 3}, {0x0204, 5}, {0x0000, 0}};
    Bytes stream;
    std::vector<uint32_t> bodies;
    for (const auto& r : layout) {
        stream.insert(stream.end(),
                      {uint8_t(r.number), uint8_t(r.number >> 8), uint8_t(r.length), uint8_t(r.length >> 8)});
        bodies.push_back(uint32_t(stream.size()));
        stream.insert(stream.end(), r.length, 0x11);
    }
    // A record after the zero-number end marker is never reached.
    stream.insert(stream.end(), {0x04, 0x02, 0x02, 0x00, 0x11, 0x11});
    // The stream only steers the copy and the bytes come from source, so an 0xEE in target marks
    // exactly a selected position and 0x11 must never appear.
    const Bytes source(stream.size(), 0xEE);
    Bytes target(stream.size(), 0x00);
    RW::CopyXLSDataToBuffer(stream.data(), uint32_t(stream.size()), source.data(), target.data());

    Bytes expected(stream.size(), 0x00);
    auto mark = [&](uint32_t from, uint32_t count) { std::fill_n(expected.begin() + from, count, 0xEE); };
    // Body 5 starts at offset 46 and has 10 bytes, so 50 to 55 are expected; body 7 adds 67 to 71.
    mark(bodies[5] + 4, 6);  // BOUNDSHEET: all but the sheet position
    mark(bodies[7], 5);  // an ordinary record: the whole body
    EXPECT_EQ(target, expected);

    // The copier object passes the same selection on.
    Bytes viaCopier(stream.size(), 0x00);
    XLSEncryptionDataCopier::init(nullptr)->CopyDataToBuffer(stream.data(), uint32_t(stream.size()), source.data(),
                                                             viaCopier.data(), 0);
    EXPECT_EQ(viaCopier, expected);
}

TEST(XLSCrypt, CopierStopsAtTheBytesPresent) {
    // FILEPASS, then a record claiming 100 bytes of which 3 are there; then streams cut inside a header.
    const Bytes stream = {0x2F, 0x00, 0x00, 0x00, 0x04, 0x02, 0x64, 0x00, 0x01, 0x02, 0x03};
    // Runs through each length from 0 to 11. Bytes 0 to 3 are the FILEPASS header and 4 to 7 the
    // next one, so the first byte that can be copied is at 8, and at full length 8 to 10 are
    // copied despite the claimed 100.
    for (uint32_t length = 0; length <= stream.size(); ++length) {
        SCOPED_TRACE(length);
        // Exactly as long as the stream: a sanitizer reports any access past it.
        Bytes records(stream.begin(), stream.begin() + length);
        Bytes source(length, 0xEE);
        Bytes target(length, 0x00);
        RW::CopyXLSDataToBuffer(records.data(), length, source.data(), target.data());
        for (uint32_t i = 0; i < length; ++i) EXPECT_EQ(target[i], i >= 8 ? 0xEE : 0x00) << i;
    }
}

TEST(XLSCrypt, DecryptsLibreOfficeFilesToTheSameStreamAsTheIndependentDecrypter) {
    const struct {
        const char* file;
        const char* password;  // null: none given
        // With no password given, a successful open stores the default in the UI information, so
        // the same password is at hand for later use.
        const char* expectedUIPassword;
    } cases[] = {{"rc4_password", kPassword, kPassword},
                 {"rc4_default_password", nullptr, "VelvetSweatshop"},
                 {"rc4_default_password", "VelvetSweatshop", "VelvetSweatshop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + (c.password ? c.password : "(none)"));
        const Bytes encrypted = WorkbookStream(std::string(c.file) + ".xls");
        const Bytes expected = ReadFileBytes(kFixtureDir + c.file + ".decrypted.Workbook.bin");
        // RC4 in this format changes its key every 1024 bytes, so a larger stream makes sure that
        // several key blocks are crossed.
        ASSERT_GT(encrypted.size(), 8u * 1024);
        Ref<String> password = c.password ? String::createFromUTF8(c.password) : nullptr;
        const Opened opened = Open(encrypted, password.get());
        ASSERT_TRUE(opened.ok);
        EXPECT_EQ(opened.code, 0);
        EXPECT_FALSE(opened.saltPendingAfter);
        ASSERT_NE(opened.uiPassword, nullptr);
        EXPECT_EQ(opened.uiPassword->toUTF8(), c.expectedUIPassword);
        ExpectSameOutsideFilePass(opened.stream, expected, encrypted);
    }
}

TEST(XLSCrypt, DecryptsAStreamCutShortAsFarAsItGoes) {
    const Bytes encrypted = WorkbookStream("rc4_password.xls");
    Ref<String> password = String::createFromUTF8(kPassword);
    // The fully decrypted stream is the reference: a cut one must give exactly its beginning.
    const Opened whole = Open(encrypted, password.get());
    ASSERT_TRUE(whole.ok);
    // Cut inside a record body, inside a header, and on a key-block boundary.
    for (uint32_t cut : {5000u, CryptRecords(encrypted)[40].offset + 2, 4096u}) {
        SCOPED_TRACE(cut);
        // FILEPASS has to lie before each cut, since Open looks for it in the shortened stream.
        const Opened part = Open(Bytes(encrypted.begin(), encrypted.begin() + cut), password.get());
        ASSERT_TRUE(part.ok);
        EXPECT_TRUE(std::equal(part.stream.begin(), part.stream.end(), whole.stream.begin()));
    }
}

TEST(XLSCrypt, PasswordProblemsGiveTheirCodes) {
    const Bytes encrypted = WorkbookStream("rc4_password.xls");
    const Bytes withDefault = WorkbookStream("rc4_default_password.xls");
    ASSERT_FALSE(encrypted.empty());
    Ref<String> right = String::createFromUTF8(kPassword);
    // Differs from the right password only in the case of its last letter.
    Ref<String> wrong = String::createFromUTF8("tessary-pW");
    Ref<String> empty = String::createFromUTF8("");
    const struct {
        const char* what;
        const Bytes* stream;
        const String* password;
        UI ui;
        uint16_t biff;
        // 0x8000 means no password was given and the default did not fit, 0x8002 that the given
        // one was refused, and 0x8003 that the file cannot be opened under these conditions even
        // with the right password.
        int32_t code;
    } cases[] = {
        {"wrong password", &encrypted, wrong.get(), UI::Given, 0x0600, 0x8002},
        {"no password, default does not open it", &encrypted, nullptr, UI::Given, 0x0600, 0x8000},
        {"empty password is tried as it is", &encrypted, empty.get(), UI::Given, 0x0600, 0x8002},
        {"empty password: the default is not tried", &withDefault, empty.get(), UI::Given, 0x0600, 0x8002},
        {"no UI information", &encrypted, right.get(), UI::Missing, 0x0600, 0x8003},
        {"protection switched off", &encrypted, right.get(), UI::ProtectionOff, 0x0600, 0x8003},
        {"older than BIFF8", &encrypted, right.get(), UI::Given, 0x0500, 0x8002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened opened = Open(*c.stream, c.password, c.ui, c.biff);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.code, c.code);
        EXPECT_FALSE(opened.saltPendingAfter);
        // Nothing was decrypted.
        EXPECT_EQ(opened.stream, *c.stream);
    }
}

TEST(XLSCrypt, FilePassKindsAndTruncatedRecordsGiveTheirCodes) {
    const Bytes encrypted = WorkbookStream("rc4_password.xls");
    const CryptRecord filePass = FilePassOf(encrypted);
    // The offsets used below hold for this layout only: three words, then salt, verifier and
    // verifier hash of 16 bytes each, 6 + 48 = 54 bytes.
    ASSERT_EQ(filePass.length, RW::kXLSFilePassRC4Length);
    const Bytes rc4(encrypted.begin() + filePass.offset + 4, encrypted.begin() + filePass.offset + 4 + filePass.length);
    // Overwrites the encryption type at bytes 0 and 1 and the minor version at 4 and 5, low byte
    // first, and keeps the rest of the intact body.
    auto withWords = [&](uint16_t type, uint16_t minor) {
        Bytes body = rc4;
        body[0] = uint8_t(type);
        body[1] = uint8_t(type >> 8);
        body[4] = uint8_t(minor);
        body[5] = uint8_t(minor >> 8);
        return body;
    };
    const Bytes xorBody = {0x00, 0x00, 0x34, 0x12, 0x78, 0x56};
    // CryptoAPI bodies are longer than the standard one; the right password does not help.
    Bytes cryptoAPI = withWords(1, 2);
    cryptoAPI.resize(200, 0x5A);
    const Bytes truncated53(rc4.begin(), rc4.begin() + 53);
    // Ends after the first byte of the minor version, so that word must not be read.
    const Bytes truncated5(rc4.begin(), rc4.begin() + 5);
    const Bytes truncated1(rc4.begin(), rc4.begin() + 1);
    const Bytes none;
    Ref<String> right = String::createFromUTF8(kPassword);
    const struct {
        const char* what;
        Bytes body;
        int32_t withPassword;
        // For records long enough to tell their kind, a missing password is reported before an
        // unsupported kind, hence 0x8000. Cut records give 0x8001 with or without a password.
        int32_t withoutPassword;
    } cases[] = {
        {"XOR obfuscation", xorBody, 0x8002, 0x8000},
        {"RC4 CryptoAPI", cryptoAPI, 0x8003, 0x8000},
        {"RC4, unknown minor version", withWords(1, 3), 0x8001, 0x8000},
        {"unknown encryption type", withWords(2, 1), 0x8001, 0x8000},
        {"RC4 cut before the verifier hash ends", truncated53, 0x8001, 0x8001},
        {"RC4 cut inside the version", truncated5, 0x8001, 0x8001},
        {"cut inside the type", truncated1, 0x8001, 0x8001},
        {"empty body", none, 0x8001, 0x8001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both elements are cast to one pointer type, as a braced list in a range for needs.
        for (const String* password : {static_cast<const String*>(right.get()), static_cast<const String*>(nullptr)}) {
            Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
            ui->m_psPassword = password ? make<String>(password->u16()) : nullptr;
            Ref<XLSInfo> info = make<XLSInfo>(nullptr, ui.get());
            // Exactly as long as the body: a sanitizer reports any read past it.
            Bytes body = c.body;
            ErrorOb error;
            // An empty body is passed as null with length 0, so the length has to be checked
            // before the pointer is used.
            EXPECT_FALSE(RW::HandleFilePass(info.get(), nullptr, body.empty() ? nullptr : body.data(),
                                            uint32_t(body.size()), &error));
            EXPECT_EQ(error.GetErrorCode(), password ? c.withPassword : c.withoutPassword);
            EXPECT_FALSE(info->EncryptedFile());
            // A refused record must not leave the default password behind in the UI information,
            // nor remove a given one.
            EXPECT_EQ(ui->m_psPassword.get() != nullptr, password != nullptr);
        }
    }
    // The intact record opens with the right password: the cases above fail for their own reason.
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    ui->m_psPassword = right;
    Ref<XLSInfo> info = make<XLSInfo>(nullptr, ui.get());
    // The error object may be null.
    EXPECT_TRUE(RW::HandleFilePass(info.get(), nullptr, rc4.data(), uint32_t(rc4.size()), nullptr));
}

TEST(XLSCrypt, DecryptionWithoutSaltOrUIInformationFails) {
    Bytes stream = ReadFileBytes(kFixtureDir + "rc4_password.decrypted.Workbook.bin");
    const Bytes before = stream;
    MemoryInputStream input(stream.data(), uint32_t(stream.size()));
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    Ref<XLSInfo> noSalt = make<XLSInfo>(nullptr, ui.get());
    EXPECT_FALSE(RW::DecryptXLS(&input, noSalt.get()));
    Ref<XLSInfo> noUI = make<XLSInfo>(nullptr, nullptr);
    // Sixteen bytes of any value make a salt, which is enough to get past the salt check and reach
    // the missing UI information.
    noUI->m_encryption.m_pEncryptionSalt.assign(16, 0x42);
    EXPECT_FALSE(RW::DecryptXLS(&input, noUI.get()));
    // The salt is dropped on failure as well, so a failed attempt does not leave the file marked
    // as encrypted.
    EXPECT_FALSE(noUI->EncryptedFile());
    EXPECT_FALSE(RW::DecryptXLS(&input, nullptr));
    EXPECT_EQ(stream, before);
    MemoryOutputStream output;
    // Encryption needs a salt just as decryption does; it does not make one of its own.
    EXPECT_FALSE(RW::EncryptXLS(&output, noSalt.get()));
}

// A plain stream with a FILEPASS record of its own: our decryption of the LibreOffice file with a
// new salt and verifier for password written into the FILEPASS body; the salt comes back.
Bytes PlainStreamWithFreshFilePass(const String* password, Bytes* saltOut) {
    const Opened opened = Open(WorkbookStream("rc4_password.xls"), String::createFromUTF8(kPassword).get());
    EXPECT_TRUE(opened.ok);
    Bytes plain = opened.stream;
    // The call allocates all three buffers and hands them to the caller, who releases them with
    // free.
    uint8_t *salt = nullptr, *verifier = nullptr, *hash = nullptr;
    EXPECT_TRUE(RirizoReruzu::CreateRC4SaltAndVerifier(password, &salt, &verifier, &hash));
    // Callers assert that the result is not empty, so a failure here ends their test instead of
    // giving a stream with the old verifier.
    if (!salt) return {};
    const uint32_t body = FilePassOf(plain).offset + 4;
    // Salt, verifier and hash follow the six bytes of type and version: 6, 6 + 16 = 22 and 22 + 16
    // = 38.
    std::memcpy(plain.data() + body + 6, salt, 16);
    std::memcpy(plain.data() + body + 22, verifier, 16);
    std::memcpy(plain.data() + body + 38, hash, 16);
    saltOut->assign(salt, salt + 16);
    std::free(salt);
    std::free(verifier);
    std::free(hash);
    return plain;
}

// No FILEPASS is checked on this path, so the salt is set by hand. It must be the one written into
// the plain stream's FILEPASS body, or the output cannot be opened with this password.
Bytes Encrypt(const Bytes& plain, const String* password, const Bytes& salt) {
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    ui->m_psPassword = make<String>(password->u16());
    Ref<XLSInfo> info = make<XLSInfo>(nullptr, ui.get());
    info->m_encryption.m_pEncryptionSalt = salt;
    MemoryOutputStream output;
    // The plain bytes go into the output first; EncryptXLS then works on what is already written
    // there.
    output.WriteData(plain.data(), 0, uint32_t(plain.size()));
    EXPECT_TRUE(RW::EncryptXLS(&output, info.get()));
    EXPECT_FALSE(info->EncryptedFile());
    return tsr::testing::WrittenBytes(output);
}

TEST(XLSCrypt, EncryptionLeavesHeadersAndClearBodiesAndDecryptsBack) {
    // The letter outside ASCII makes the round trip depend on the password's UTF-16 units and not
    // on plain ASCII text.
    Ref<String> password = String::createFromUTF8("round trip pässword");
    Bytes salt;
    const Bytes plain = PlainStreamWithFreshFilePass(password.get(), &salt);
    ASSERT_FALSE(plain.empty());
    const Bytes encrypted = Encrypt(plain, password.get(), salt);
    // RC4 gives one byte for each byte, so record offsets found in the plain stream are valid in
    // the encrypted one.
    ASSERT_EQ(encrypted.size(), plain.size());

    bool afterFilePass = false;
    int encryptedBodies = 0;
    for (const CryptRecord& r : CryptRecords(plain)) {
        SCOPED_TRACE(r.offset);
        auto same = [&](uint32_t from, uint32_t count) {
            return std::equal(plain.begin() + from, plain.begin() + from + count, encrypted.begin() + from);
        };
        EXPECT_TRUE(same(r.offset, 4)) << "header";
        const uint32_t body = r.offset + 4;
        if (!afterFilePass || !RW::RecordToBeEncrypted(r.number)) {
            EXPECT_TRUE(same(body, r.length)) << "clear body of record " << r.number;
        } else if (r.number == kXLSRecordBoundSheet) {
            EXPECT_TRUE(same(body, 4)) << "sheet position";
            EXPECT_FALSE(same(body + 4, r.length - 4u));
        } else if (r.length >= 8) {
            // Bodies under eight bytes are not tested for change, since a short one may encrypt to
            // itself by chance: one byte does so once in 256 times.
            EXPECT_FALSE(same(body, r.length)) << "body of record " << r.number;
            ++encryptedBodies;
        }
        // Set after the record has been checked, so FILEPASS itself still counts as clear and
        // encryption is expected from the next record on.
        afterFilePass = afterFilePass || r.number == kXLSRecordFilePass;
    }
    // Guards against a loop that met hardly any encrypted record and so proved nothing.
    EXPECT_GT(encryptedBodies, 50);

    const Opened opened = Open(encrypted, password.get());
    ASSERT_TRUE(opened.ok);
    // The whole stream can be compared, FILEPASS included, because our decryption keeps that
    // record.
    EXPECT_EQ(opened.stream, plain);
    // A different password with the same salt is refused.
    EXPECT_EQ(Open(encrypted, String::createFromUTF8(kPassword).get()).code, 0x8002);
}

TEST(XLSCrypt, OurEncryptedOutputOpensInTheIndependentDecrypter) {
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    Ref<String> password = String::createFromUTF8("Ouvre-toi 42");
    Bytes salt;
    const Bytes plain = PlainStreamWithFreshFilePass(password.get(), &salt);
    ASSERT_FALSE(plain.empty());
    const Bytes encrypted = Encrypt(plain, password.get(), salt);

    tsr::testing::TemporaryFolder dir;
    const std::string xls = dir.native("ours.xls");
    const std::string plainPath = dir.native("plain.bin");
    ErrorOb error;
    ASSERT_TRUE(CompoundFileHelper::WriteDataToCompoundFile(String::createFromUTF8(xls).get(), 4, encrypted.data(),
                                                            uint32_t(encrypted.size()), u"Workbook"_s.get(), &error));
    tsr::testing::WriteFileBytes(plainPath, plain);
    // The password contains a space, so it is quoted for the shell; one with a single quote in it
    // would break the command.
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(kFixtureDir + "check_decrypts.py " + xls + " '" +
                                                                     password->toUTF8() + "' " + plainPath);
    ASSERT_NE(run.status, -1) << run.output;
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "msoffcrypto-tool or olefile is not installed";
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(XLSCrypt, DefaultReadOnlyPasswordIsOneSetting) {
    EXPECT_EQ(RW::GetDefaultReadOnlyPassword()->toUTF8(), "VelvetSweatshop");
    const Bytes withDefault = WorkbookStream("rc4_default_password.xls");
    // The setting is shared by the whole process, so any open without a password uses it until it
    // is set again.
    RW::SetDefaultReadOnlyPassword(String::createFromUTF8("something else").get());
    const Opened changed = Open(withDefault, nullptr);
    // Null brings the built-in default back. It is restored before the checks, so the later opens
    // here and in other tests find it again.
    RW::SetDefaultReadOnlyPassword(nullptr);
    EXPECT_FALSE(changed.ok);
    // The file is protected with the built-in default, so trying another one fails and is reported
    // as a missing password, not a wrong one.
    EXPECT_EQ(changed.code, 0x8000);
    EXPECT_EQ(RW::GetDefaultReadOnlyPassword()->toUTF8(), "VelvetSweatshop");
    EXPECT_TRUE(Open(withDefault, nullptr).ok);
}

}  // namespace
}  // namespace tsr
