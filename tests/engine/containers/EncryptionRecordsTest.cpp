/*
 * Checks the binary records that describe an encrypted Office document: the standard, agile and
 * RC4 CryptoAPI encryption headers, and the data space map that names the encrypted stream. Input
 * bytes are built by hand or taken from a fixture, read into a record through a memory stream,
 * compared field by field and often written back and compared as bytes. Damaged input is tested
 * for how it fails as well as that it fails: some records return false, others throw, and callers
 * have to handle both. Each test builds its own streams and records, so the tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/containers/DataSpaces.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"
#include "tests/engine/containers/EncryptionTestBytes.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;

namespace {

using encryptiontest::Bytes;
using encryptiontest::dataSpaceMap;
using encryptiontest::lp;
using encryptiontest::password;
using encryptiontest::readFixture;
using tsr::testing::AppendLE32;

// The cast lets tests pass const records to WriteToStream, which is called here on a non-const
// reference. The result is exactly the bytes the record put on the stream, so comparing it with
// GetLength shows whether the two agree.
template <typename Record>
Bytes writtenRecord(const Record& record) {
    return tsr::testing::BytesWrittenBy(
        [&](BaseBinaryOutputStream* out) { return const_cast<Record&>(record).WriteToStream(out); });
}

}  // namespace

TEST(EncryptionRecords, HeaderFlags) {
    struct Case {
        // Only bits 2 to 5 survive a round trip: with all 32 bits set on reading, 0x3C is written
        // back. 0x24 sets bits 2 and 5 and turns both properties on, while 0x08 sets bit 3 alone
        // and turns on neither.
        uint32_t stored, writtenBack;
        bool cryptoAPI, aes;
    } cases[] = {{0x24, 0x24, true, true}, {0xFFFFFFFF, 0x3C, true, true}, {0x08, 0x08, false, false}};
    for (const Case& c : cases) {
        Bytes b;
        AppendLE32(b, c.stored);
        MemoryInputStream in(b.data(), 4);
        EncryptionHeaderFlags flags;
        ASSERT_TRUE(flags.ReadFromStream(&in));
        EXPECT_EQ(flags.fCryptoAPI, c.cryptoAPI);
        EXPECT_EQ(flags.fAES, c.aes);
        Bytes expected;
        AppendLE32(expected, c.writtenBack);
        EXPECT_EQ(writtenRecord(flags), expected);
    }
}

TEST(EncryptionRecords, HeaderCSPNameIsBoundedByTheHeaderSize) {
    EncryptionHeader empty;
    // With no provider name the header is 32 bytes of fixed fields plus the two-byte UTF-16
    // terminator, which is still written and counted. That makes 34, with the terminator at bytes
    // 32 and 33.
    EXPECT_EQ(empty.GetLength(), 34u);
    const Bytes bytes = writtenRecord(empty);
    ASSERT_EQ(bytes.size(), 34u);
    EXPECT_EQ(bytes[32], 0);
    EXPECT_EQ(bytes[33], 0);

    // The stored size delimits the header, as other readers take it (this used to refuse a name
    // without its terminator; such files open elsewhere): the verifier starts where the size
    // says, whether the writer left the terminator out or padded after it. Written back, the
    // header has its terminator and a size that says so.
    const Bytes info = readFixture("standard-aes128.info");
    // The header size field sits at offset 8, after four bytes of version and four of flags. The
    // header it measures starts right behind it, at offset 12.
    const uint32_t headerSize = tsr::testing::LE32At(info, 8);
    const size_t nameEnd = 12 + headerSize;  // just past the terminator
    MemoryInputStream original(info.data(), uint32_t(info.size()));
    EncryptionInfoStandard reference;
    ASSERT_TRUE(reference.ReadFromStream(&original));
    const std::u16string name = reference.EncryptionHeader_->m_psCSPName->u16();
    ASSERT_FALSE(name.empty());

    struct Case {
        const char* what;
        // Has to equal the change the erase or insert below really makes, because it is added to
        // the stored size. If they differed, the verifier would be looked for at the wrong offset.
        int sizeChange;  // bytes added to (or taken from) the header at its end
        Bytes inserted;
    } cases[] = {
        {"terminator left out", -2, {}},
        {"padded after the terminator", 4, {0, 0, 0x41, 0}},
        {"odd padding", 1, {0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = info;
        // Takes out the two bytes of the UTF-16 terminator, so the name runs right up to the
        // verifier.
        if (c.sizeChange < 0) b.erase(b.begin() + nameEnd - 2, b.begin() + nameEnd);
        else b.insert(b.begin() + nameEnd, c.inserted.begin(), c.inserted.end());
        tsr::testing::PutLE32At(b, 8, uint32_t(int(headerSize) + c.sizeChange));
        MemoryInputStream in(b.data(), uint32_t(b.size()));
        EncryptionInfoStandard standard;
        ASSERT_TRUE(standard.ReadFromStream(&in));
        EXPECT_EQ(standard.EncryptionHeader_->m_psCSPName->u16(), name);
        EXPECT_EQ(standard.EncryptionVerifier_->SaltSize, 16u);
        // Nothing left over shows that the verifier was read from the right place to the end. A
        // wrong start would shift its salt size and everything after it.
        EXPECT_EQ(in.GetBytesRemaining(), 0u);
        // All three variants are written back as the untouched fixture: a missing terminator is
        // restored, padding is dropped and the size is set to match.
        EXPECT_EQ(writtenRecord(standard), info);
    }

    // A size too small for the fixed fields is damage; one beyond the stream cannot be read.
    Bytes tooSmall = info;
    // Replaces the low byte of the size. With the higher bytes zero the header claims 30 bytes,
    // two fewer than its fixed fields take, and the read returns false instead of throwing.
    tooSmall[8] = 30;
    MemoryInputStream smallIn(tooSmall.data(), uint32_t(tooSmall.size()));
    EncryptionInfoStandard small;
    EXPECT_FALSE(small.ReadFromStream(&smallIn));
    Bytes tooLarge = info;
    // 65,536 bytes is more than the fixture holds, so this read runs off the stream and throws,
    // unlike the undersized header above.
    tsr::testing::PutLE32At(tooLarge, 8, 0x10000);
    MemoryInputStream largeIn(tooLarge.data(), uint32_t(tooLarge.size()));
    EncryptionInfoStandard large;
    EXPECT_THROW(large.ReadFromStream(&largeIn), Exception);
}

TEST(EncryptionRecords, StandardInfoWritesBackAsRead) {
    const Bytes info = readFixture("standard-aes128.info");
    MemoryInputStream in(info.data(), uint32_t(info.size()));
    EncryptionInfoStandard standard;
    ASSERT_TRUE(standard.ReadFromStream(&in));
    EXPECT_EQ(standard.EncryptionHeader_->AlgID, 0x660E);
    EXPECT_EQ(standard.EncryptionHeader_->KeySize, 128u);
    EXPECT_EQ(standard.EncryptionVerifier_->SaltSize, 16u);
    EXPECT_EQ(standard.GetLength(), info.size());
    EXPECT_EQ(writtenRecord(standard), info);
    // Under RC4 the verifier hash is 20 bytes, else 32.
    EXPECT_EQ(standard.EncryptionVerifier_->GetLength(0x6801), 16u + 44u);
    // Apart from the 16 salt bytes, 24 bytes are the same for both algorithms: two four-byte sizes
    // and the 16-byte verifier. So 24 + 20 gives the 44 above and 24 + 32 gives 56 here.
    EXPECT_EQ(standard.EncryptionVerifier_->GetLength(0x660E), 16u + 56u);
}

TEST(EncryptionRecords, VerifierSaltSizeCannotOutgrowTheStream) {
    Bytes b;
    // The largest positive signed 32-bit value, so a test for negative sizes alone would let it
    // through. Only 60 bytes follow it, and the read has to throw.
    AppendLE32(b, 0x7FFFFFFF);
    b.resize(64, 0);
    MemoryInputStream in(b.data(), uint32_t(b.size()));
    EncryptionVerifier verifier;
    EXPECT_THROW(verifier.ReadFromStream(&in, 0x660E), Exception);
}

TEST(EncryptionRecords, AgileDescriptor) {
    const Bytes info = readFixture("agile-sha1-aes128.info");
    // The first eight bytes are the binary prefix, version and reserved value; the XML descriptor
    // starts at offset 8. The byte order mark therefore goes between the two, where the reader
    // must skip it.
    Bytes withBOM(info.begin(), info.begin() + 8);
    withBOM.insert(withBOM.end(), {0xEF, 0xBB, 0xBF});
    withBOM.insert(withBOM.end(), info.begin() + 8, info.end());
    withBOM[4] = 0x7F;  // another reserved value
    MemoryInputStream in(withBOM.data(), uint32_t(withBOM.size()));
    EncryptionInfoAgile agile;
    ASSERT_TRUE(agile.ReadFromStream(&in));
    EXPECT_EQ(agile.GetKeyBlockSize(), 16);
    EXPECT_EQ(agile.GetKeyHashSize(), 20);
    EXPECT_EQ(agile.GetKeySaltSize(), 16);
    uint32_t size = 0;
    // The returned buffer belongs to the caller and is released with free, not delete. Its length
    // comes back through the pointer argument.
    uint8_t* salt = agile.GetEncryptedKeySaltValue(&size);
    EXPECT_NE(salt, nullptr);
    EXPECT_EQ(size, 16u);
    free(salt);
    // Changes the descriptor after it was read. The text checks below show that the new values
    // reach the written XML while values from the file, such as the spin count, are kept.
    ASSERT_TRUE(agile.SetEncryptedHmac(String::literal(u"AAAA"), String::literal(u"BBBB")));
    const Bytes out = writtenRecord(agile);
    EXPECT_EQ(agile.GetLength(), out.size());
    // The reserved value is not carried over from the input: 0x7F was read, and 0x40 is written.
    EXPECT_EQ(out[4], 0x40);
    EXPECT_EQ(out[5], 0);
    const std::string text(out.begin() + 8, out.end());
    EXPECT_NE(text.find("encryptedHmacKey=\"AAAA\""), std::string::npos);
    EXPECT_NE(text.find("encryptedHmacValue=\"BBBB\""), std::string::npos);
    EXPECT_NE(text.find("spinCount=\"100000\""), std::string::npos);

    // Another prefix for the password key encryptor yields no encrypted key.
    std::string other(info.begin() + 8, info.end());
    // Both strings are 14 characters long, so the text keeps its size. Every occurrence is
    // replaced, closing tags included, which keeps the elements matched, and the loop ends because
    // the new text does not contain the old.
    for (size_t at; (at = other.find("p:encryptedKey")) != std::string::npos;) other.replace(at, 14, "q:encryptedKey");
    Bytes otherInfo(info.begin(), info.begin() + 8);
    otherInfo.insert(otherInfo.end(), other.begin(), other.end());
    MemoryInputStream in2(otherInfo.data(), uint32_t(otherInfo.size()));
    EncryptionInfoAgile agile2;
    // The read itself still succeeds, so callers have to check the key tag for null before using
    // it.
    ASSERT_TRUE(agile2.ReadFromStream(&in2));
    EXPECT_EQ(agile2.GetXMLEncryptedKeyTag(), nullptr);

    // A descriptor that is not UTF-8 is refused.
    Bytes bad = info;
    // Offset 60 lies in the XML text, and 0xFF cannot occur anywhere in valid UTF-8.
    bad[60] = 0xFF;
    MemoryInputStream in3(bad.data(), uint32_t(bad.size()));
    EncryptionInfoAgile agile3;
    EXPECT_FALSE(agile3.ReadFromStream(&in3));
    EXPECT_EQ(agile3.GetKeyBlockSize(), 0);
}

TEST(EncryptionRecords, NewRC4CryptoAPIHeaderDefaults) {
    RC4_CryptoAPI_Encryption_Header header;
    const uint32_t name = uint32_t(std::u16string(u"Microsoft Enhanced Cryptographic Provider v1.0").size());
    // The size already counts the default provider name and its terminator: the name has 46
    // characters, so 34 + 92 = 126 bytes.
    EXPECT_EQ(header.EncryptionHeaderSize, 34 + 2 * name);
    EXPECT_EQ(header.EncryptionVersionInfo->vMajor, 4);
    EXPECT_EQ(header.EncryptionVersionInfo->vMinor, 2);
    EXPECT_EQ(header.EncryptionHeader_->AlgID, 0x6801);
    // Bits 2 and 3. The AES bit, 0x20, stays clear, as suits a header whose algorithm is RC4.
    EXPECT_EQ(header.EncryptionHeader_Flags->GetValue(), 0x0Cu);
}

TEST(EncryptionRecords, StreamDescriptor) {
    Bytes b;
    AppendLE32(b, 0x100);
    AppendLE32(b, 0x200);
    b.insert(b.end(), {3, 0, 18, 0xFF});  // block 3, 18 units, every flag bit set
    AppendLE32(b, 0xFFFFFFFF);
    for (char16_t c : std::u16string(u"SummaryInformation")) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8)});
    b.insert(b.end(), {0, 0});
    // The fixed part is 4 + 4 + 2 + 1 + 1 + 4 = 16 bytes. The name takes 18 × 2 bytes plus a
    // two-byte terminator, 38 in all, although the stored count of 18 leaves the terminator out.
    ASSERT_EQ(b.size(), 16u + 38u);
    MemoryInputStream in(b.data(), uint32_t(b.size()));
    RC4_CryptoAPI_EncryptedStreamDescriptor descriptor;
    ASSERT_TRUE(descriptor.ReadFromStream(&in));
    EXPECT_TRUE(descriptor.fStream);
    EXPECT_EQ(descriptor.Block, 3);
    EXPECT_EQ(std::u16string(descriptor.StreamName), u"SummaryInformation");
    Bytes expected = b;
    // The flags are the byte at offset 11, after two four-byte fields, the two-byte block and the
    // one-byte name length.
    expected[11] = 1;  // only bit 0 is written back
    std::fill(expected.begin() + 12, expected.begin() + 16, 0);  // reserved
    EXPECT_EQ(writtenRecord(descriptor), expected);
}

TEST(DataSpaces, LengthPrefixedStrings) {
    struct Case {
        // The length is the four-byte prefix plus two bytes a unit, rounded up to a multiple of
        // four: 25 units give 4 + 50 = 54, hence 56. An empty string is the prefix alone.
        uint32_t units, length;
    } unicode[] = {{16, 36}, {25, 56}, {0, 4}};
    for (const Case& c : unicode) {
        UNICODE_LP_P4 s;
        s.SetString(String::create(std::u16string(c.units, u'a')));
        EXPECT_EQ(s.GetLength(), c.length);
        const Bytes b = writtenRecord(s);
        ASSERT_EQ(b.size(), c.length);
        MemoryInputStream in(b.data(), uint32_t(b.size()));
        UNICODE_LP_P4 back;
        ASSERT_TRUE(back.ReadFromStream(&in));
        // The reader has to consume the padding too, or the next record in a stream would be read
        // from the wrong offset.
        EXPECT_EQ(in.GetOffset(), c.length);
        EXPECT_EQ(back.GetString()->view(), std::u16string(c.units, u'a'));
    }
    struct Utf8Case {
        // Here the prefix counts bytes: 5 gives 4 + 5 = 9, padded to 12, while 8 gives 12 with no
        // padding.
        uint32_t bytes, length;
    } utf8[] = {{0, 4}, {5, 12}, {8, 12}};
    for (const Utf8Case& c : utf8) {
        UTF_8_LP_P4 s;
        // Length and Data are set separately in this record and have to agree, as the prefix is
        // held apart from the bytes.
        s.Length = c.bytes;
        s.Data.assign(c.bytes, 'x');
        EXPECT_EQ(s.GetLength(), c.length);
        const Bytes b = writtenRecord(s);
        EXPECT_EQ(b.size(), c.length);
        MemoryInputStream in(b.data(), uint32_t(b.size()));
        UTF_8_LP_P4 back;
        ASSERT_TRUE(back.ReadFromStream(&in));
        EXPECT_EQ(in.GetOffset(), c.length);
    }
}

TEST(DataSpaces, MapOfAProtectedFile) {
    const Bytes bytes = dataSpaceMap(u"EncryptedPackage");
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    DataSpaceMap map;
    ASSERT_TRUE(map.ReadFromStream(&in));
    ASSERT_EQ(map.MapEntries->count(), 1u);
    // The array hands back general objects, so the cast also checks that the reader created
    // entries of the right type.
    auto* entry = dynamic_cast<DataSpaceMapEntry*>(map.MapEntries->objectAtIndex(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->ReferenceComponents->count(), 1u);
    auto* component = dynamic_cast<DataSpaceReferenceComponent*>(entry->ReferenceComponents->objectAtIndex(0));
    EXPECT_EQ(component->ReferenceComponent->GetString()->view(), u"EncryptedPackage");
    EXPECT_EQ(entry->DataSpaceName->GetString()->view(), u"StrongEncryptionDataSpace");
    EXPECT_EQ(map.GetLength(), bytes.size());
    EXPECT_EQ(writtenRecord(map), bytes);

    // The count written is that of the entries written.
    map.MapEntries->addObject(make<DataSpaceMapEntry>());
    const Bytes two = writtenRecord(map);
    // The count follows the four-byte header length, so its low byte is at offset 4. It rises from
    // 1 to 2 with the added entry, whose default, empty fields must also be readable again below.
    EXPECT_EQ(two[4], 2);
    MemoryInputStream in2(two.data(), uint32_t(two.size()));
    DataSpaceMap back;
    ASSERT_TRUE(back.ReadFromStream(&in2));
    EXPECT_EQ(back.MapEntries->count(), 2u);
}

TEST(DataSpaces, HostileCountsRaiseReadError) {
    Bytes map;
    AppendLE32(map, 8);
    // Claims over four billion entries with only four bytes behind the count. The read must end in
    // an exception when the data runs out.
    AppendLE32(map, 0xFFFFFFFF);
    AppendLE32(map, 0);
    MemoryInputStream in(map.data(), uint32_t(map.size()));
    DataSpaceMap m;
    EXPECT_THROW(m.ReadFromStream(&in), Exception);

    Bytes definition;
    AppendLE32(definition, 8);
    AppendLE32(definition, 1);
    AppendLE32(definition, 0x10000000);  // a string longer than the stream
    MemoryInputStream in2(definition.data(), uint32_t(definition.size()));
    DataSpaceDefinition d;
    EXPECT_THROW(d.ReadFromStream(&in2), Exception);

    const Bytes good = dataSpaceMap(u"EncryptedPackage");
    // Tries every proper prefix of the 112-byte map, from 0 to 111 bytes. A cut may be reported by
    // false or by an exception, but an exception has to be the named read error, and no prefix may
    // pass as a whole map.
    for (size_t n = 0; n < good.size(); ++n) {
        MemoryInputStream cut(good.data(), uint32_t(n));
        DataSpaceMap partial;
        bool ok = true;
        try {
            ok = partial.ReadFromStream(&cut);
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), "Read Error");
            ok = false;
        }
        EXPECT_FALSE(ok) << n;
    }
}

TEST(DataSpaces, TransformRecordsRoundTrip) {
    IRMDSTransformInfo irm;
    irm.TransformInfoHeader_->TransformType = 1;
    irm.TransformInfoHeader_->TransformID->SetString(String::literal(u"{C73DFACD-061F-43B0-8B64-0C620D2A8B50}"));
    irm.TransformInfoHeader_->TransformName->SetString(String::literal(u"Microsoft.Metadata.DRMTransform"));
    irm.XrMLLicense->Length = 3;
    irm.XrMLLicense->Data = {'<', 'a', '>'};
    const Bytes b = writtenRecord(irm);
    EXPECT_EQ(irm.GetLength(), b.size());
    MemoryInputStream in(b.data(), uint32_t(b.size()));
    IRMDSTransformInfo back;
    ASSERT_TRUE(back.ReadFromStream(&in));
    // Comparing the rewritten bytes covers every stored field at once, without listing them.
    EXPECT_EQ(writtenRecord(back), b);

    EncryptionTransformInfo transform;
    transform.EncryptionName->Length = 5;
    transform.EncryptionName->Data = {'A', 'E', 'S', '-', '1'};
    transform.EncryptionBlockSize = 16;
    const Bytes t = writtenRecord(transform);
    // The name takes 4 + 5 bytes padded to 12, and the fixed fields behind it take another 12.
    EXPECT_EQ(t.size(), 24u);
    EXPECT_EQ(transform.GetLength(), 24u);
}

TEST(DataSpaces, PackageStreamOfAnAgileFile) {
    Ref<String> space;
    const Bytes map = dataSpaceMap(u"EncryptedPackage");
    Ref<String> name =
        MSOffCryptoHelper::GetPackageStreamNameFromDataSpaceMap(map.data(), uint32_t(map.size()), &space);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->view(), u"EncryptedPackage");
    EXPECT_EQ(space->view(), u"StrongEncryptionDataSpace");

    Bytes twoEntries = map;
    twoEntries[4] = 2;  // the second entry is missing: the read fails
    EXPECT_EQ(
        MSOffCryptoHelper::GetPackageStreamNameFromDataSpaceMap(twoEntries.data(), uint32_t(twoEntries.size()), &space),
        nullptr);
    // The output still held the name from the successful call above. A failed call must clear it,
    // so that no caller goes on with a stale data space.
    EXPECT_EQ(space, nullptr);
    Bytes noEntries(map.begin(), map.begin() + 8);
    noEntries[4] = 0;
    // Eight bytes are just the header length and a count of zero. That map has no stream to name,
    // so the result is null; the call also shows that the output pointer is optional.
    EXPECT_EQ(MSOffCryptoHelper::GetPackageStreamNameFromDataSpaceMap(noEntries.data(), 8, nullptr), nullptr);

    Bytes definition;
    AppendLE32(definition, 8);
    AppendLE32(definition, 1);
    lp(&definition, u"StrongEncryptionTransform");
    EXPECT_TRUE(MSOffCryptoHelper::CheckDataSpaceDefinition(definition.data(), uint32_t(definition.size())));
    // Now two transforms are announced but one string follows. The helper answers false, where
    // reading a truncated DataSpaceDefinition directly throws.
    definition[4] = 2;
    EXPECT_FALSE(MSOffCryptoHelper::CheckDataSpaceDefinition(definition.data(), uint32_t(definition.size())));
}
