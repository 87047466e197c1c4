/*
 * Tests the engine's zip container by building archives in memory, reading them back and comparing
 * bytes, contents and refusal messages. The usual path is entry() to make a ZippedFile,
 * writtenZip() to serialise a list of them, readBytes() to parse the result and contents() to
 * decompress one entry. Damage is applied to the bytes in between or to a parsed header, so that a
 * refusal can be tied to one cause. Read limits and entry dates are set outside the entries, so
 * tests that change them hold a guard object. Fixtures, Python and unzip check the engine against
 * other zip implementations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_CRC.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ReadProblem.h"
#include "platform/foundation/Exception.h"
#include "tests/support/EngineText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ZipEntryDates.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

using tsr::testing::HavePythonModule;
using tsr::testing::LE32At;
using tsr::testing::RunShell;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;
using tsr::testing::Utf8;
using tsr::testing::WrittenBytes;

Bytes readZipFixture(const std::string& name) {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/" + name));
}

// Gives a null Ref when the data is not a readable archive and drops the reason; tests that check
// the reason call ReadZipFileFromStream with a ReadProblem instead.
Ref<ZipFile> readBytes(const Bytes& b) { return ZipHelper::ReadZipFileFromData(b.data(), uint32_t(b.size())); }

// A refused entry becomes the text "(null)", which keeps it apart from an entry that decompresses
// to nothing and gives an empty string.
std::string contents(ZippedFile* entry) {
    Ref<Data> d = ZipHelper::Decompress(entry);
    return d ? std::string(reinterpret_cast<const char*>(d->bytes()), d->length()) : std::string("(null)");
}

// Returns whatever reached the stream even when the writer reports failure, so a test that cares
// about success has to pass ok and check it.
Bytes writtenZip(const Array* entries, bool* ok = nullptr) {
    auto out = make<MemoryOutputStream>(0);
    const bool result = ZipHelper::WriteZipFileToStream(out.get(), entries);
    if (ok) *ok = result;
    return WrittenBytes(*out);
}

// The path is a null-terminated UTF-8 string, while the content goes by its size and may hold zero
// bytes. The result is null when the entry cannot be made, for instance when the name is too long.
Ref<ZippedFile> entry(const char* path, const std::string& content, bool compress,
                      ZipHelper::DeflateSearch search = ZipHelper::DeflateSearch::Long) {
    return ZipHelper::CreateZippedFile(String::fromUTF8(path).get(), reinterpret_cast<const uint8_t*>(content.data()),
                                       uint32_t(content.size()), compress, search);
}

// Restores the default limits when a test that narrows them ends.
struct LimitsGuard {
    // The limits are copied when the guard is constructed, so it has to be declared before
    // SetZipReadLimits is called. The destructor also runs when a failed ASSERT returns from the
    // test early, which keeps narrowed limits from leaking into later tests.
    ZipHelper::ZipReadLimits saved = ZipHelper::GetZipReadLimits();
    ~LimitsGuard() { ZipHelper::SetZipReadLimits(saved); }
};

}  // namespace

// ---- records ----------------------------------------------------------------------------------

TEST(ZipRecords, OneEntryArchiveHasTheDocumentedLayout) {
    // Three bytes do not shrink under deflate: asked to be compressed, they are stored as they are.
    tsr::testing::FixedZipEntryDates fixed;
    // The offsets in the expected bytes follow from the sizes. A 30-byte local header, the 5-byte
    // name and 3 bytes of data put the central directory at 38 (0x26), and its single header of 46
    // + 5 bytes makes it 51 (0x33) long.
    auto list = MutableArray::create({entry("x.txt", "abc", true)});
    bool ok = false;
    Bytes b = writtenZip(list.get(), &ok);
    ASSERT_TRUE(ok);
    // clang-format off
    const Bytes expected = {
        0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,  // local header, version 20, method 0
        0x00, 0x00, 0x21, 0x00,                                      // 00:00:00, 1980-01-01
        0xC2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
        'x', '.', 't', 'x', 't', 'a', 'b', 'c',
        0x50, 0x4B, 0x01, 0x02, 0x2D, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,  // central header
        0x00, 0x00, 0x21, 0x00,
        0xC2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        'x', '.', 't', 'x', 't',
        0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,  // end record
        0x33, 0x00, 0x00, 0x00, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00};
    // clang-format on
    EXPECT_EQ(b, expected);
}

TEST(ZipRecords, ReadConsumesExactlyTheRecord) {
    // An entry without content leaves the three records back to back: 30 + 5 bytes of local header
    // and name, 46 + 5 of central header and name, then 22 for the end record. One stream can
    // therefore be read by the three record types in turn, with no data to step over.
    auto list = MutableArray::create({entry("hello", "", false)});
    Bytes b = writtenZip(list.get());
    auto in = make<MemoryInputStream>(b.data(), uint32_t(b.size()));
    auto local = make<ZipLocalFileHeader>();
    EXPECT_TRUE(local->Read(in.get()));
    EXPECT_EQ(in->GetOffset(), 35u);
    EXPECT_STREQ(local->m_szFileName, "hello");
    EXPECT_EQ(local->m_pExtraField, nullptr);
    auto central = make<ZipFileHeader>();
    EXPECT_TRUE(central->Read(in.get()));
    EXPECT_EQ(in->GetOffset(), 35u + 46 + 5);
    EXPECT_EQ(central->m_szFileComment, nullptr);
    auto end = make<ZipEndOfCentralDirectoryRecord>();
    EXPECT_TRUE(end->Read(in.get()));
    EXPECT_EQ(in->GetOffset(), b.size());

    // Short data raises the stream's read error; a data length beyond the bytes present does so
    // before anything is allocated.
    auto cut = make<MemoryInputStream>(b.data(), 20u);
    EXPECT_THROW(make<ZipLocalFileHeader>()->Read(cut.get()), Exception);
    auto rest = make<MemoryInputStream>(b.data(), uint32_t(b.size()));
    EXPECT_THROW(make<ZipFileData>()->Read(rest.get(), 0xFFFFFFF0u), Exception);
    // Run on the same stream after the failed read: a length of zero is a valid read, not an
    // error.
    EXPECT_TRUE(make<ZipFileData>()->Read(rest.get(), 0));
}

// ---- writing ----------------------------------------------------------------------------------

namespace {

// Parts of a package: empty, too short or too random to shrink, and markup that deflates well.
Bytes zipTestPart(const std::string& kind, size_t size) {
    Bytes part;
    if (kind == "rows") {
        // Whole rows are added until the size is reached or passed, and the resize below cuts the
        // surplus, so the last row may end in the middle of a tag. The cell values jump about
        // instead of counting up: row 1 holds 7919 and row 2 holds 15838 % 10007 = 5831.
        for (uint32_t r = 1; part.size() < size; ++r) {
            const std::string row = "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                                    std::to_string(r * 7919 % 10007) + "</v></c></row>";
            part.insert(part.end(), row.begin(), row.end());
        }
        part.resize(size);
    } else if (kind == "random") {
        uint32_t state = 12345;
        for (size_t i = 0; i < size; ++i) {
            // A linear congruential generator that wraps modulo 2^32. Its low bits repeat after
            // short periods, so the top byte is taken; a low byte could give deflate a pattern to
            // shrink.
            state = state * 1103515245u + 12345u;
            part.push_back(uint8_t(state >> 24));
        }
    } else {
        part.assign(size, uint8_t('a'));
    }
    return part;
}

}  // namespace

TEST(ZipWriting, CompressedEntriesRoundTrip) {
    struct Case {
        const char* kind;
        size_t size;
        uint16_t method;  // what the entry is stored with when compression is asked for
        size_t atMost;  // its stored size
    };
    // The method column tells whether compression paid off: 0 where the packed form would be no
    // smaller, 8 where deflate was kept. 70000 random bytes are also more than the 65535 that one
    // stored deflate block can hold. The last column is a loose ceiling, such as 40000 for the
    // 200000 bytes of rows, so the compressor can be tuned without changing the test.
    const Case cases[] = {
        {"same", 0, 0, 0},  // an empty part
        {"same", 3, 0, 3},
        {"random", 70000, 0, 70000},
        {"rows", 200000, 8, 200000 / 5},
        {"same", 1 << 20, 8, 1 << 12},  // a match distance of one, over blocks
    };
    // Both match searches: a worksheet's rows take the short one, every other part the long one.
    for (const ZipHelper::DeflateSearch search : {ZipHelper::DeflateSearch::Long, ZipHelper::DeflateSearch::Short})
        for (const auto& c : cases) {
            const Bytes part = zipTestPart(c.kind, c.size);
            const std::string label = std::string(c.kind) + " " + std::to_string(c.size) +
                                      (search == ZipHelper::DeflateSearch::Short ? " short" : " long");
            auto data = make<ZipFileData>();
            // The deflate stream itself, kept or not, decodes back.
            ASSERT_TRUE(ZipHelper::Deflate(part.data(), uint32_t(part.size()), data.get(), search)) << label;
            Bytes back(part.size());
            EXPECT_EQ(ZipHelper::InflateInto(data->m_pData, data->m_ulDataLength, back.data(), uint32_t(back.size())),
                      ZipHelper::InflateStatus::Ok)
                << label;
            EXPECT_EQ(back, part) << label;

            const std::string content(part.begin(), part.end());
            auto made = entry("part", content, true, search);
            ASSERT_TRUE(made) << label;
            const ZipLocalFileHeader* header = made->m_pZipLocalFileHeader.get();
            // The header has to describe what was really kept: the method that won, the length of
            // the data held by the entry, and the original size whichever method that is.
            EXPECT_EQ(header->m_wCompressionMethod, c.method) << label;
            EXPECT_LE(header->m_ulCompressedSize, c.atMost) << label;
            EXPECT_EQ(header->m_ulCompressedSize, made->m_pZipFileData->m_ulDataLength) << label;
            EXPECT_EQ(header->m_ulUncompressedSize, part.size()) << label;
            // The last step goes through a complete archive, so the sizes and method checked above
            // are also proved to be enough for the reader to recover the content.
            Ref<ZipFile> zip = readBytes(writtenZip(MutableArray::create({made}).get()));
            ASSERT_TRUE(zip) << label;
            EXPECT_EQ(contents(static_cast<ZippedFile*>(zip->m_pZippedFiles->objectAtIndex(0))), content) << label;
        }
    // Stored entries stay stored, however well they would compress.
    auto picture = entry("media/p.bin", std::string(4096, 'x'), false);
    EXPECT_EQ(picture->m_pZipLocalFileHeader->m_wCompressionMethod, 0);
    EXPECT_EQ(picture->m_pZipLocalFileHeader->m_ulCompressedSize, 4096u);
}

TEST(ZipWriting, EntryDates) {
    struct Case {
        int year, month, day, hour, minute, second;
        uint16_t time, date;
    };
    // The time packs hour, minute and half the seconds as 5, 6 and 5 bits; the date packs years
    // since 1980, month and day as 7, 4 and 5 bits. So 59 seconds become 29, 2024 becomes 44, and
    // 1 January 1980 is (1 << 5) | 1 = 0x21. Second 60 is held at 58, since 60 / 2 = 30 would not
    // be a valid value. A year outside 1980 to 2107 yields the first day at midnight, with the
    // time of day dropped as well.
    const Case cases[] = {
        {2024, 2, 29, 13, 45, 59, (13 << 11) | (45 << 5) | 29, (44 << 9) | (2 << 5) | 29},
        {1980, 1, 1, 0, 0, 0, 0, 0x21},
        {2107, 12, 31, 23, 59, 58, 0xBF7D, 0xFF9F},
        {2016, 12, 31, 23, 59, 60, 0xBF7D, (36 << 9) | (12 << 5) | 31},  // a leap second
        {1979, 12, 31, 23, 59, 59, 0, 0x21},  // before the form's first day
        {2108, 1, 1, 0, 0, 0, 0, 0x21},  // after its last
    };
    for (const auto& c : cases) {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, hence the two subtractions.
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        const ZipHelper::DosDateTime dos = ZipHelper::DosDateTimeFromLocalTime(local);
        EXPECT_EQ(dos.time, c.time) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(dos.date, c.date) << c.year << "-" << c.month << "-" << c.day;
    }

    {
        // The inner block ends the guard's life here, so that the entry made further down is
        // stamped from the clock again.
        tsr::testing::FixedZipEntryDates fixed;
        auto made = entry("a.xml", "<a/>", true);
        EXPECT_EQ(made->m_pZipLocalFileHeader->m_wModDate, 0x21);
        EXPECT_EQ(made->m_pZipLocalFileHeader->m_wModTime, 0);
    }
    // From the clock: the local time of the save, to the form's two seconds.
    const std::time_t before = std::time(nullptr);
    auto made = entry("a.xml", "<a/>", true);
    const std::time_t after = std::time(nullptr);
    const uint16_t date = made->m_pZipLocalFileHeader->m_wModDate, time = made->m_pZipLocalFileHeader->m_wModTime;
    std::tm shown{};
    // Undoes the packing: the stored year counts from 1980 and tm_year from 1900, so 80 is added,
    // and the month goes back to counting from 0.
    shown.tm_year = (date >> 9) + 80;
    shown.tm_mon = ((date >> 5) & 0xF) - 1;
    shown.tm_mday = date & 0x1F;
    shown.tm_hour = time >> 11;
    shown.tm_min = (time >> 5) & 0x3F;
    shown.tm_sec = (time & 0x1F) * 2;
    // A negative value makes mktime work out by itself whether daylight saving time applies. A
    // fixed 0 would shift the result by an hour in summer for zones that observe it.
    shown.tm_isdst = -1;
    const std::time_t stamped = std::mktime(&shown);
    // Halving the seconds can put the stamp a second before the real time, so the lower bound
    // allows for the lost precision. The upper bound needs no slack because rounding only goes
    // down.
    EXPECT_GE(stamped, before - 2);
    EXPECT_LE(stamped, after);

    // The central header carries the local header's date.
    const Bytes b = writtenZip(MutableArray::create({made}).get());
    // Counted from the back: 22 bytes of end record, then 46 fixed bytes and the 5-byte name of
    // the single central header.
    const size_t central = b.size() - 22 - 46 - 5;
    EXPECT_EQ(LE32At(b, central), 0x02014B50u);
    // Time and date are neighbouring 16-bit fields, so one 32-bit read covers both, with the time
    // in the low half. They start at byte 12 of a central header but at byte 10 of a local one,
    // because the central header has one more version field in front.
    EXPECT_EQ(LE32At(b, central + 12), uint32_t(time) | (uint32_t(date) << 16));
    EXPECT_EQ(LE32At(b, 10), uint32_t(time) | (uint32_t(date) << 16));
}

TEST(ZipWriting, EntriesAndArchiveLayout) {
    // Empty content: CRC 0, nothing stored, whichever method was asked for.
    for (bool compress : {true, false}) {
        auto empty = entry("e", "", compress);
        EXPECT_EQ(empty->m_pZipLocalFileHeader->m_ulCompressedSize, 0u) << compress;
        EXPECT_EQ(empty->m_pZipLocalFileHeader->m_dwCRC32, 0u) << compress;
        EXPECT_EQ(empty->m_pZipLocalFileHeader->m_wCompressionMethod, 0) << compress;
    }

    // An empty list is the end record alone.
    auto none = MutableArray::create();
    Bytes b = writtenZip(none.get());
    EXPECT_EQ(b.size(), 22u);
    EXPECT_EQ(LE32At(b, 0), 0x06054B50u);

    // Offsets: the second central header points at the end of the first local entry.
    const std::string rows(3000, 'r');
    auto two = MutableArray::create({entry("a.txt", "first", false), entry("b.txt", rows, true)});
    const uint32_t packed = static_cast<ZippedFile*>(two->objectAtIndex(1))->m_pZipLocalFileHeader->m_ulCompressedSize;
    // The second entry really has to shrink. If its packed and original sizes were equal, offsets
    // computed from the wrong one of the two would still pass the checks below.
    ASSERT_LT(packed, rows.size());
    b = writtenZip(two.get());
    // Lengths of the two local records: header, 5-byte name, then the data as stored. The first
    // one is 40 bytes, so the second local header starts at 40.
    const size_t a = 30 + 5 + 5, bLen = 30 + 5 + packed;
    EXPECT_EQ(LE32At(b, a + bLen), 0x02014B50u);
    // Skips the first central header (46 bytes and its name) and reads the local header offset at
    // byte 42 of the second.
    EXPECT_EQ(LE32At(b, a + bLen + 46 + 5 + 42), a);
    const size_t endAt = b.size() - 22;
    // Byte 16 of the end record holds the start of the central directory, which is where the local
    // records end.
    EXPECT_EQ(LE32At(b, endAt + 16), a + bLen);
}

TEST(ZipWriting, NamesBeyondAsciiAreUtf8AndFlagged) {
    auto plain = entry("xl/workbook.xml", "w", true);
    EXPECT_EQ(plain->m_pZipLocalFileHeader->m_wFlags, 0);
    auto accented = entry("xl/media/\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD.png", "p", false);
    EXPECT_EQ(accented->m_pZipLocalFileHeader->m_wFlags, ZipFlag::UTF8Name);
    // 9 bytes of folder, 2 + 1 + 2 for the accented word, 1 for the space, 3 for the Chinese
    // character and 4 for the extension make 22. As UTF-16 the name would be 18 units, so a writer
    // that stored that count would cut the name short.
    EXPECT_EQ(accented->m_pZipLocalFileHeader->m_usFileNameLength, 22);  // UTF-8 bytes, not code units

    auto list = MutableArray::create({plain, accented});
    Ref<ZipFile> back = readBytes(writtenZip(list.get()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_pZippedFiles->count(), 2u);
    EXPECT_EQ(Utf8(static_cast<ZippedFile*>(back->m_pZippedFiles->objectAtIndex(1))->GetFilePath()),
              "xl/media/\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD.png");

    // A name that does not fit 16 bits is refused, not cut.
    std::string longName(70000, 'n');
    // The name length field ends at 65535. Cutting would store the entry under a different name,
    // so no entry is made at all.
    EXPECT_FALSE(entry(longName.c_str(), "x", true));
}

TEST(ZipWriting, FailedSaveLeavesTheOldFile) {
    TemporaryFolder dir;
    const std::string path = dir.native("out.zip");
    auto pathString = String::fromUTF8(path);
    auto good = MutableArray::create({entry("a.xml", "<a/>", true)});
    ASSERT_TRUE(ZipHelper::WriteZipFile(pathString.get(), good.get()));
    Ref<ZipFile> first = ZipHelper::ReadZipFile(pathString.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(contents(first->FindZippedFile(String::fromUTF8("a.xml").get())), "<a/>");

    // A list holding something other than an entry cannot be written: the file stays as it was.
    auto bad = MutableArray::create({entry("b.xml", "<b/>", true), String::fromUTF8("not an entry")});
    EXPECT_FALSE(ZipHelper::WriteZipFile(pathString.get(), bad.get()));
    Ref<ZipFile> again = ZipHelper::ReadZipFile(pathString.get());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->FindZippedFile(String::fromUTF8("a.xml").get()));
}

// Archives we write are read by independent readers: methods, sizes, dates and contents.
TEST(ZipWriting, IndependentReadersReadOurArchives) {
    // Without Python the test is skipped, while a missing unzip further down just ends it, since
    // the main comparison has been made by then.
    if (!HavePythonModule("zipfile")) GTEST_SKIP() << "python3 with zipfile not available";
    tsr::testing::FixedZipEntryDates fixed;
    TemporaryFolder dir;
    const std::string path = dir.native("ours.zip");
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "<row r=\"" + std::to_string(i) + "\"/>";
    const Bytes noise = zipTestPart("random", 40000);
    auto list = MutableArray::create({entry("[Content_Types].xml", "<Types/>", true), entry("xl/big.xml", big, true),
                                      entry("xl/media/\xC3\xA9t\xC3\xA9.png", "picture", false),
                                      entry("xl/noise.bin", std::string(noise.begin(), noise.end()), true),
                                      entry("empty", "", true)});
    ASSERT_TRUE(ZipHelper::WriteZipFile(String::fromUTF8(path).get(), list.get()));
    // The script fails on a CRC error, because testzip returns None only when no bad entry is
    // found. It then prints name, original size, compression type and date for the entries in
    // directory order. Type 0 means stored and 8 deflated, so the expected text also fixes which
    // entries were worth compressing.
    dir.write("check.py",
              "import sys, zipfile\n"
              "z = zipfile.ZipFile(sys.argv[1])\n"
              "assert z.testzip() is None\n"
              "print('|'.join('%s=%d,%d,%s' % (i.filename, i.file_size, i.compress_type, i.date_time[:3])\n"
              "               for i in z.infolist()))\n");
    // The output encoding is set so that the accented name is printed as UTF-8 whatever the locale
    // of the machine running the test.
    const ToolRun run =
        RunShell("PYTHONIOENCODING=utf-8 " + tsr::testing::PythonProgram() + " " + dir.native("check.py") + " " + path);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "[Content_Types].xml=8,0,(1980, 1, 1)|xl/big.xml=" + std::to_string(big.size()) +
                              ",8,(1980, 1, 1)|xl/media/\xC3\xA9t\xC3\xA9.png=7,0,(1980, 1, 1)|xl/noise.bin=40000,0,"
                              "(1980, 1, 1)|empty=0,0,(1980, 1, 1)\n");
    if (!tsr::testing::HaveCommand("unzip")) return;
    const ToolRun unzip = RunShell("unzip -t '" + path + "'");
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    EXPECT_NE(unzip.output.find("No errors detected"), std::string::npos) << unzip.output;
}

// More entries than the end record's 16-bit counts hold are counted by the ZIP64 end record: our
// reader and independent ones find every entry.
TEST(ZipWriting, ArchivesOfMoreThan65535EntriesCountThemAll) {
    tsr::testing::FixedZipEntryDates fixed;
    // In 16 bits this count would wrap to 70000 - 65536 = 4464, so a reader or writer that relied
    // on the short field would lose most of the entries.
    constexpr uint32_t kEntries = 70000;
    std::vector<Ref<Object>> entries;
    entries.reserve(kEntries);
    for (uint32_t i = 0; i < kEntries; ++i)
        entries.push_back(entry(("p/" + std::to_string(i) + ".xml").c_str(), std::to_string(i), false));
    const Ref<Array> list = Array::create(std::move(entries));
    bool ok = false;
    const Bytes bytes = writtenZip(list.get(), &ok);
    ASSERT_TRUE(ok);
    // The size predicted from the list has to agree with what was written, the extra ZIP64 records
    // included.
    EXPECT_EQ(ZipHelper::GetZipFileSize(list.get()), bytes.size());
    const Ref<ZipFile> read = readBytes(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->m_pZippedFiles->count(), kEntries);
    // The last entry can be found only if the reader went through the whole directory.
    EXPECT_EQ(contents(read->FindZippedFile(String::fromUTF8("p/69999.xml").get())), "69999");
    // The engine's own checks are complete at this point, so the test ends as passed and not as
    // skipped.
    if (!HavePythonModule("zipfile")) return;
    TemporaryFolder dir;
    tsr::testing::WriteFileBytes(dir.native("many.zip"), bytes);
    // Entry 65536 is the first whose index does not fit 16 bits. Python reports the count, the
    // result of its CRC check and that entry's content.
    const ToolRun run = RunShell(tsr::testing::PythonProgram() +
                                 " -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                 "print(len(z.infolist()), z.testzip(), z.read(\"p/65536.xml\").decode())' '" +
                                 dir.native("many.zip") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "70000 None 65536\n");
}

// ---- reading ------------------------------------------------------------------------------------

TEST(ZipReading, ArchivesOfIndependentWriters) {
    struct Expect {
        const char* name;
        size_t size;
        const char* prefix;
    };
    struct Case {
        const char* file;
        std::vector<Expect> entries;
    };
    // The folder entries of the first archive are listed too, as entries with no content, so the
    // counts include them. The texts that begin with a descriptor signature matter for streamed
    // archives: a reader that stopped at the first signature found would end those entries at
    // length 0.
    const Case cases[] = {
        {"infozip.zip",
         {{"word/", 0, ""},
          {"word/document.xml", 4463, "<?xml version=\"1.0\"?><w:document><w:body><w:p>Hello, zip."},
          {"word/_rels/", 0, ""},
          {"word/_rels/document.xml.rels", 15, "stored as it is"},
          {"empty.txt", 0, ""}}},
        {"infozip_streamed.zip", {{"-", 4463, "<?xml version=\"1.0\"?><w:document>"}}},
        {"python.zip",
         {{"[Content_Types].xml", 8, "<Types/>"},
          {"xl/workbook.xml", 6034, "<?xml version=\"1.0\"?><root><item>zipfile</item>"},
          {"xl/media/\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD.png", 15, "\x89PNG not really"},  // UTF-8, flag bit 11
          {"caf\xC3\xA9.txt", 18, "code page 437 name"}}},  // byte 0x82, no flag
        {"python_descriptor.zip",
         {{"a.xml", 6034, "<?xml version=\"1.0\"?><root>"}, {"b.txt", 780, "PK\x07\x08 looks like"}}},
        // ZIP64 extra fields in local headers: with the sizes, and zero with 64-bit descriptors.
        {"python_zip64.zip", {{"big.xml", 6034, "<?xml version=\"1.0\"?><root>"}}},
        {"python_zip64_streamed.zip",
         {{"a.xml", 6034, "<?xml version=\"1.0\"?><root>"}, {"b.txt", 780, "PK\x07\x08 looks like"}}},
    };
    for (const auto& c : cases) {
        Ref<ZipFile> zip = readBytes(readZipFixture(c.file));
        ASSERT_TRUE(zip) << c.file;
        ASSERT_EQ(zip->m_pZippedFiles->count(), c.entries.size()) << c.file;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            auto* e = static_cast<ZippedFile*>(zip->m_pZippedFiles->objectAtIndex(uint32_t(i)));
            EXPECT_EQ(Utf8(e->GetFilePath()), c.entries[i].name) << c.file;
            // An entry that is refused comes back as the six characters of "(null)". No size in
            // the table is 6, so the size check catches it even where the expected prefix is
            // empty.
            const std::string content = contents(e);
            EXPECT_EQ(content.size(), c.entries[i].size) << c.file << " " << c.entries[i].name;
            // rfind with position 0 tests whether the content starts with the prefix, without
            // searching the rest of it.
            EXPECT_EQ(content.rfind(c.entries[i].prefix, 0), 0u) << c.file << " " << c.entries[i].name;
        }
    }
    // From a file path as well.
    const std::string path = tsr::testing::FixturePath("containers/python.zip");
    Ref<ZipFile> fromFile = ZipHelper::ReadZipFile(String::fromUTF8(path).get());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->m_pZippedFiles->count(), 4u);
    EXPECT_FALSE(ZipHelper::ReadZipFile(String::fromUTF8("/nonexistent/missing.zip").get()));
}

const uint8_t kZip64DescriptorSignature[] = {'P', 'K', 7, 8};

TEST(ZipReading, RefusesWhatItCannotReadSafely) {
    // Encrypted entries are refused at decompression; ZIP64 entries of 4 GB or more, in the extra
    // field (its uncompressed size starts at byte 41 of the archive) or in a 64-bit descriptor,
    // are not read at all.
    Ref<ZipFile> encrypted = readBytes(readZipFixture("infozip_encrypted.zip"));
    // Opening succeeds and the entry is listed; it is only its content that cannot be had.
    ASSERT_TRUE(encrypted);
    ASSERT_EQ(encrypted->m_pZippedFiles->count(), 1u);
    EXPECT_FALSE(ZipHelper::Decompress(static_cast<ZippedFile*>(encrypted->m_pZippedFiles->objectAtIndex(0))));
    Bytes huge = readZipFixture("python_zip64.zip");
    ASSERT_GT(huge.size(), 48u);
    // The size starts at 30 bytes of header + 7 of name + 4 of extra field header = 41. Byte 45 is
    // therefore the fifth byte of a little-endian 64-bit number, and setting it adds 4 GB while
    // the lower 32 bits still look harmless.
    huge[45] = 1;
    EXPECT_FALSE(readBytes(huge));
    Bytes streamed = readZipFixture("python_zip64_streamed.zip");
    const auto descriptor = std::search(streamed.begin(), streamed.end(), std::begin(kZip64DescriptorSignature),
                                        std::end(kZip64DescriptorSignature));
    ASSERT_NE(descriptor, streamed.end());
    // The descriptor is 4 bytes of signature, 4 of CRC and two 8-byte sizes, 24 in total, so index
    // 23 is its last byte.
    descriptor[23] = 1;  // the high byte of the first entry's 64-bit uncompressed size
    EXPECT_FALSE(readBytes(streamed));

    Ref<ZipFile> zip = readBytes(readZipFixture("python.zip"));
    ASSERT_TRUE(zip);
    ZippedFile* workbook = zip->FindZippedFile(String::fromUTF8("xl/workbook.xml").get());
    ZippedFile* stored = zip->FindZippedFile(String::fromUTF8("[Content_Types].xml").get());
    ASSERT_TRUE(workbook && stored);
    // Both headers belong to entries owned by zip, so zip has to outlive them. The cases below
    // change these parsed headers in place; the archive's bytes are not touched again.
    ZipLocalFileHeader* wh = workbook->m_pZipLocalFileHeader.get();
    ZipLocalFileHeader* sh = stored->m_pZipLocalFileHeader.get();
    // Each refusal says why, naming the entry.
    using Kind = ReadProblem::Kind;
    struct Case {
        const char* name;
        ZipLocalFileHeader* header;
        // A pointer to the 32-bit member to change. The compression method is a 16-bit field and
        // does not fit this type, so null stands for it.
        uint32_t ZipLocalFileHeader::*field;
        uint32_t value;
        Kind kind;
        const char* said;
    };
    const uint32_t wCrc = wh->m_dwCRC32, wSize = wh->m_ulUncompressedSize, sSize = sh->m_ulUncompressedSize;
    // The two large sizes are picked to fall on either side of the 512 MiB cap. 0x1FFFFFFF is one
    // byte below it and so reaches the ratio check, which calls the entry damaged. 0x7FFFFFFF is
    // past it and is reported as unsupported, since the entry may be sound but is too big. The
    // sizes that are off by one check that the result must match the declared size exactly, in
    // both directions.
    const Case cases[] = {
        {"CRC mismatch", wh, &ZipLocalFileHeader::m_dwCRC32, wCrc ^ 1, Kind::Damaged,
         "xl/workbook.xml does not decompress (CRC mismatch)"},
        {"declared size one short", wh, &ZipLocalFileHeader::m_ulUncompressedSize, wSize - 1, Kind::Damaged,
         "xl/workbook.xml does not decompress (more data than the declared size)"},
        {"declared size one long", wh, &ZipLocalFileHeader::m_ulUncompressedSize, wSize + 1, Kind::Damaged,
         "xl/workbook.xml does not decompress (less data than the declared size)"},
        {"declared size beyond the deflate ratio", wh, &ZipLocalFileHeader::m_ulUncompressedSize, 0x1FFFFFFF,
         Kind::Damaged, "xl/workbook.xml does not decompress (a declared size the compressed data cannot reach)"},
        {"declared size past the entry cap", wh, &ZipLocalFileHeader::m_ulUncompressedSize, 0x7FFFFFFF,
         Kind::Unsupported, "xl/workbook.xml is larger than 512 MiB uncompressed"},
        {"stored sizes differ", sh, &ZipLocalFileHeader::m_ulUncompressedSize, sSize + 1, Kind::Damaged,
         "[Content_Types].xml does not decompress (its stored and declared sizes differ)"},
        {"method 6", wh, nullptr, 6, Kind::Unsupported,
         "xl/workbook.xml is compressed with method 6 (imploded), which is not read"},
        {"method 12", wh, nullptr, 12, Kind::Unsupported,
         "xl/workbook.xml is compressed with method 12 (bzip2), which is not read"},
        {"method 99", wh, nullptr, 99, Kind::Unsupported,
         "xl/workbook.xml is compressed with method 99, which is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One variable serves both kinds of field; the 16-bit method widens here and is narrowed
        // again when restored.
        const uint32_t saved = c.field ? c.header->*c.field : c.header->m_wCompressionMethod;
        if (c.field) c.header->*c.field = c.value;
        else c.header->m_wCompressionMethod = uint16_t(c.value);
        // Inside this loop the name refers to the entry under test and hides the entry() helper.
        ZippedFile* entry = c.header == wh ? workbook : stored;
        ReadProblem problem;
        EXPECT_FALSE(ZipHelper::Decompress(entry, &problem));
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_EQ(problem.text, c.said);
        // The report is optional: the same refusal has to come without a ReadProblem, and from the
        // overload that takes header and data separately.
        EXPECT_FALSE(ZipHelper::Decompress(entry));
        EXPECT_EQ(ZipHelper::Decompress(c.header, entry->m_pZipFileData.get()), nullptr);
        // Put back before the next case, since the cases share two headers and a leftover change
        // could trigger the wrong refusal.
        if (c.field) c.header->*c.field = saved;
        else c.header->m_wCompressionMethod = uint16_t(saved);
    }
    // Proves that the restoring worked and that the refused attempts did not harm the compressed
    // data.
    EXPECT_EQ(contents(workbook).size(), wSize);
    ReadProblem none;
    EXPECT_TRUE(ZipHelper::Decompress(workbook, &none));
    // A successful call leaves the problem empty, which it shows by converting to false.
    EXPECT_FALSE(none);
}

TEST(ZipReading, BombLimits) {
    LimitsGuard guard;
    const Bytes python = readZipFixture("python.zip");
    ZipHelper::ZipReadLimits limits;
    limits.maxEntrySize = 5000;  // the workbook holds 6034 bytes
    // The entry limit does not stop the archive from opening. The workbook is refused when it is
    // decompressed, and the 8-byte entry beside it can still be read.
    ZipHelper::SetZipReadLimits(limits);
    Ref<ZipFile> zip = readBytes(python);
    ASSERT_TRUE(zip);
    EXPECT_FALSE(ZipHelper::Decompress(zip->FindZippedFile(String::fromUTF8("xl/workbook.xml").get())));
    EXPECT_TRUE(ZipHelper::Decompress(zip->FindZippedFile(String::fromUTF8("[Content_Types].xml").get())));

    // Back to the defaults first, so that the ratio is the only narrowed limit and the entry size
    // cannot be what refuses.
    limits = {};
    limits.maxRatio = 10;  // the workbook expands about 40 times
    ZipHelper::SetZipReadLimits(limits);
    zip = readBytes(python);
    ASSERT_TRUE(zip);
    EXPECT_FALSE(ZipHelper::Decompress(zip->FindZippedFile(String::fromUTF8("xl/workbook.xml").get())));

    limits = {};
    // The total is 8 + 6034 + 15 + 18 = 6075. Unlike the two limits above, this one refuses the
    // package when it is read, before an entry is asked for.
    limits.maxPackageSize = 6000;  // the entries declare 6075 bytes together
    ZipHelper::SetZipReadLimits(limits);
    EXPECT_FALSE(readBytes(python));
}

TEST(ZipReading, WalkEdgeCases) {
    auto two = MutableArray::create({entry("a.xml", "first", true), entry("b.xml", "other", false)});
    const Bytes good = writtenZip(two.get());
    // Byte 16 of the end record gives the start of the central directory, which is the end of the
    // local entries.
    const size_t localsEnd = LE32At(good, good.size() - 22 + 16);

    struct Case {
        const char* name;
        Bytes bytes;
        int entries;  // -1: no archive
    };
    // Local entries have to be followed by another record: with nothing behind them there is no
    // archive, which tells a cut file from a finished one. Data that starts with a central header
    // or the end record is an archive without entries, even though the directory in the second of
    // these still names two. Bytes in front of the first signature are not searched past.
    std::vector<Case> cases = {
        {"end record only", Bytes(good.end() - 22, good.end()), 0},
        {"three bytes", {0x50, 0x4B, 0x03}, -1},
        {"other leading bytes", {0x00, 0x50, 0x4B, 0x03, 0x04, 0, 0, 0}, -1},
        {"central directory first", Bytes(good.begin() + long(localsEnd), good.end()), 0},
        {"local entries then nothing", Bytes(good.begin(), good.begin() + long(localsEnd)), -1},
        {"whole archive", good, 2},
    };
    Bytes trailing(good.begin(), good.begin() + long(localsEnd));
    // A signature that belongs neither to a local header nor to a directory. It ends the walk, and
    // the two entries read so far are kept.
    for (uint8_t b : {0x50, 0x4B, 0x07, 0x08, 0, 0, 0, 0}) trailing.push_back(b);
    cases.push_back({"unexpected record after the entries", trailing, 2});
    Bytes cutShort = good;
    // Bytes 18 to 21 of a local header are the compressed size in little-endian order. The real
    // size fits the lowest byte, so setting the first and last gives 0x7F0000F0.
    cutShort[18] = 0xF0;  // compressed size far beyond the data
    cutShort[21] = 0x7F;
    // The central directory's size is read in its place (ALocalSizePastTheArchiveIsTheDirectorys).
    cases.push_back({"compressed size beyond the data", cutShort, 2});
    for (const auto& c : cases) {
        Ref<ZipFile> zip = readBytes(c.bytes);
        if (c.entries < 0) {
            EXPECT_FALSE(zip) << c.name;
        } else {
            ASSERT_TRUE(zip) << c.name;
            EXPECT_EQ(int(zip->m_pZippedFiles->count()), c.entries) << c.name;
        }
    }
    // The pointer is valid but the length is zero, so there is not even a first signature to read.
    EXPECT_FALSE(ZipHelper::ReadZipFileFromData(good.data(), 0));
}

TEST(ZipReading, DataDescriptorMustMatchItsDistance) {
    // A stored entry with flag bit 3 whose data holds a descriptor signature of its own.
    const std::string payload = std::string("xxPK\x07\x08", 6) + "1234567890ab" + "tail";
    // Writes the records one by one, because the layout wanted here has a descriptor behind the
    // data. Sizes and CRC are not filled in on the local header; the descriptor carries them.
    auto build = [&](bool signedDescriptor) {
        auto header = make<ZipLocalFileHeader>();
        header->m_wVersion = 20;
        header->m_wFlags = ZipFlag::DataDescriptor;
        header->m_usFileNameLength = 1;
        // A single byte with no terminator: the name's extent comes from m_usFileNameLength.
        header->m_szFileName = static_cast<char*>(std::malloc(1));
        header->m_szFileName[0] = 'd';
        auto out = make<MemoryOutputStream>(0);
        header->Write(out.get());
        auto data = make<ZipFileData>();
        ZipHelper::CopyUncompressed(reinterpret_cast<const uint8_t*>(payload.data()), uint32_t(payload.size()),
                                    data.get());
        data->Write(out.get());
        // The signature is written by hand since the descriptor's own Write puts out only the CRC
        // and the sizes. Leaving it off gives the unsigned form.
        if (signedDescriptor) {
            const uint8_t sig[4] = {0x50, 0x4B, 0x07, 0x08};
            out->WriteData(sig, 0, 4);
        }
        ZipDataDescriptor d;
        d.m_dwCRC32 =
            ZipHelper::CalculteCRC(reinterpret_cast<const uint8_t*>(payload.data()), uint32_t(payload.size()));
        d.m_ulCompressedSize = d.m_ulUncompressedSize = uint32_t(payload.size());
        d.Write(out.get());
        // No central header is written, so the reader has to find the entry from its local header
        // alone.
        make<ZipEndOfCentralDirectoryRecord>()->Write(out.get());
        return WrittenBytes(*out);
    };
    Ref<ZipFile> zip = readBytes(build(true));
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->m_pZippedFiles->count(), 1u);
    auto* e = static_cast<ZippedFile*>(zip->m_pZippedFiles->objectAtIndex(0));
    // The reader copies the size from the descriptor into the local header, so later code need not
    // ask where it came from.
    EXPECT_EQ(e->m_pZipLocalFileHeader->m_ulCompressedSize, payload.size());
    ASSERT_TRUE(e->m_pZipDataDescriptor);
    EXPECT_EQ(contents(e), payload);
    EXPECT_FALSE(readBytes(build(false)));  // an unsigned descriptor is not found
}

// The central directory of an archive written by the writer, as records to edit and write again.
struct EditedDirectory {
    Bytes locals;  // everything before the directory
    std::vector<Bytes> headers;

    // Expects an archive that ends in a plain 22-byte end record, with no comment behind it. The
    // entry count is at byte 10 of that record and the directory's offset at byte 16.
    explicit EditedDirectory(const Bytes& archive) {
        const size_t end = archive.size() - 22;
        const uint32_t count = archive[end + 10] | archive[end + 11] << 8;
        size_t at = LE32At(archive, end + 16);
        locals.assign(archive.begin(), archive.begin() + long(at));
        for (uint32_t i = 0; i < count; ++i) {
            // A central header is 46 fixed bytes followed by name, extra field and comment, whose
            // 16-bit lengths are at bytes 28, 30 and 32. Keeping them together lets a test drop,
            // swap or repeat a header as one unit.
            const size_t length = 46 + (archive[at + 28] | archive[at + 29] << 8) +
                                  (archive[at + 30] | archive[at + 31] << 8) +
                                  (archive[at + 32] | archive[at + 33] << 8);
            headers.emplace_back(archive.begin() + long(at), archive.begin() + long(at + length));
            at += length;
        }
    }
    // Joins the parts and computes a fresh end record, so headers may be added, removed or made
    // longer. The offsets inside the headers are left alone, which is right only while locals
    // keeps its length. The count is written as one byte, so this works for up to 255 headers.
    Bytes Written() const {
        Bytes out = locals;
        size_t size = 0;
        for (const Bytes& h : headers) {
            out.insert(out.end(), h.begin(), h.end());
            size += h.size();
        }
        const uint8_t end[22] = {0x50,
                                 0x4B,
                                 0x05,
                                 0x06,
                                 0,
                                 0,
                                 0,
                                 0,
                                 uint8_t(headers.size()),
                                 0,
                                 uint8_t(headers.size()),
                                 0,
                                 uint8_t(size),
                                 uint8_t(size >> 8),
                                 uint8_t(size >> 16),
                                 uint8_t(size >> 24),
                                 uint8_t(locals.size()),
                                 uint8_t(locals.size() >> 8),
                                 uint8_t(locals.size() >> 16),
                                 uint8_t(locals.size() >> 24),
                                 0,
                                 0};
        out.insert(out.end(), std::begin(end), std::end(end));
        return out;
    }
};

// The entries are those the central directory names: a copy it leaves out (an update appended
// after it) is passed over, and local headers that disagree with it, or two entries that one
// look-up would find, make the archive unreadable.
TEST(ZipReading, CentralDirectoryIsTheTableOfContents) {
    // The writer accepts a repeated name; it is the reader that refuses it, as the first refused
    // case shows.
    auto three = MutableArray::create(
        {entry("a.xml", "first copy", true), entry("b.xml", "bee", false), entry("a.xml", "second copy", true)});
    const EditedDirectory written(writtenZip(three.get()));
    ASSERT_EQ(written.headers.size(), 3u);

    EditedDirectory appended = written;
    // Only the directory forgets the first a.xml. Its local header and data stay in the bytes, as
    // in an archive that was updated by appending.
    appended.headers.erase(appended.headers.begin());
    Ref<ZipFile> updated = readBytes(appended.Written());
    ASSERT_TRUE(updated);
    ASSERT_EQ(updated->m_pZippedFiles->count(), 2u);
    EXPECT_EQ(Utf8(static_cast<ZippedFile*>(updated->m_pZippedFiles->objectAtIndex(0))->GetFilePath()), "b.xml");
    EXPECT_EQ(contents(updated->FindZippedFile(String::fromUTF8("a.xml").get())), "second copy");

    // The directory's order is the archive's.
    EditedDirectory reordered = appended;
    std::swap(reordered.headers[0], reordered.headers[1]);
    Ref<ZipFile> swapped = readBytes(reordered.Written());
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Utf8(static_cast<ZippedFile*>(swapped->m_pZippedFiles->objectAtIndex(0))->GetFilePath()), "a.xml");

    // The second header's offset moved into a ZIP64 extra field.
    EditedDirectory zip64 = appended;
    Bytes& moved = zip64.headers[1];
    // Read before the field is overwritten, since the value moves into the extra field.
    const uint32_t offset = LE32At(moved, 42);
    // All ones in the 32-bit offset tell the reader to take the offset from the ZIP64 extra field.
    for (int i = 0; i < 4; ++i) moved[42 + i] = 0xFF;
    moved[30] = 12;
    // Field id 1, a length of 8, then the offset as 64 bits, 12 bytes in total. That is the extra
    // length set at byte 30, and the field goes in behind the 46 fixed bytes and the 5-byte name.
    const uint8_t extra[12] = {
        1, 0, 8, 0, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24), 0, 0, 0, 0};
    moved.insert(moved.begin() + 46 + 5, std::begin(extra), std::end(extra));
    Ref<ZipFile> fromZip64 = readBytes(zip64.Written());
    ASSERT_TRUE(fromZip64);
    EXPECT_EQ(contents(fromZip64->FindZippedFile(String::fromUTF8("a.xml").get())), "second copy");

    struct Refused {
        const char* name;
        Bytes bytes;
        const char* said;
    };
    EditedDirectory renamed = written;
    // The fixed part of a local header is 30 bytes, so byte 30 is the first letter of the name and
    // a.xml turns into c.xml. The length stays the same and the offsets remain right.
    renamed.locals[30] = 'c';  // the first local header's name
    EditedDirectory misplaced = appended;
    misplaced.headers[0][42] += 1;
    EditedDirectory twice = appended;
    // Two directory headers now point at one local header. That is reported in other words than
    // two separate entries that share a name.
    twice.headers.push_back(twice.headers[1]);
    auto cased = MutableArray::create({entry("xl/a.xml", "one", true), entry("XL/A.XML", "other", true)});
    Bytes undirected(written.locals);
    // When two entries collide, the message names the later one as it is spelled in the archive,
    // which is why the second case expects the capital letters.
    const Refused refused[] = {
        {"two entries of one name", writtenZip(three.get()), "the package holds two entries named a.xml"},
        {"names that differ in letter case", writtenZip(cased.get()), "the package holds two entries named XL/A.XML"},
        {"a local header of another name", renamed.Written(),
         "the central directory names a.xml where the local header names c.xml"},
        {"an offset where no local header starts", misplaced.Written(),
         "the central directory names b.xml where no local header stands"},
        {"one entry named twice", twice.Written(), "the central directory names a.xml twice"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        auto stream = make<MemoryInputStream>(c.bytes.data(), uint32_t(c.bytes.size()));
        ReadProblem problem;
        EXPECT_FALSE(ZipHelper::ReadZipFileFromStream(stream.get(), &problem));
        EXPECT_EQ(problem.kind, ReadProblem::Kind::Damaged);
        EXPECT_EQ(problem.text, c.said);
    }
    // Without a directory the local headers alone must not hold one name twice either.
    undirected.insert(undirected.end(), {0x50, 0x4B, 0x07, 0x08, 0, 0, 0, 0});
    EXPECT_FALSE(readBytes(undirected));
}

// A local header whose compressed size runs past the archive (a fuzzed package's, with its top
// bit set) is read by the size the central directory gives it, as readers that go by the
// directory read it; where the directory's size does not fit either, or there is no directory,
// the archive is refused as before.
TEST(ZipReading, ALocalSizePastTheArchiveIsTheDirectorys) {
    auto two = MutableArray::create({entry("a.xml", "first entry's text", true), entry("b.xml", "bee", true)});
    const Bytes archive = writtenZip(two.get());
    // Takes the bytes by value, so the good archive stays as it was. The compressed size is at
    // byte 18 because the first local header starts at 0.
    const auto setLocalSize = [](Bytes bytes, uint32_t size) {
        for (int i = 0; i < 4; ++i) bytes[18 + i] = uint8_t(size >> (8 * i));
        return bytes;
    };
    const uint32_t size = LE32At(archive, 18);
    const Bytes damaged = setLocalSize(archive, size | 0x80000000u);
    Ref<ZipFile> read = readBytes(damaged);
    ASSERT_TRUE(read);
    // Reading b.xml as well shows that the corrected size is also used to step to the next local
    // header; with the damaged one the walk would have left the data.
    EXPECT_EQ(contents(read->FindZippedFile(String::fromUTF8("a.xml").get())), "first entry's text");
    EXPECT_EQ(contents(read->FindZippedFile(String::fromUTF8("b.xml").get())), "bee");

    // The damaged archive can still be taken apart, because its directory is intact. Byte 20 of a
    // central header is the compressed size, and all ones is too large for the data here as well.
    EditedDirectory bothDamaged(damaged);
    for (int i = 0; i < 4; ++i) bothDamaged.headers[0][20 + i] = 0xFF;
    Bytes undirected(EditedDirectory(damaged).locals);
    // Neither form leaves a usable size for the first entry, so both have to end in the same
    // message.
    for (const Bytes& refused : {bothDamaged.Written(), undirected}) {
        auto stream = make<MemoryInputStream>(refused.data(), uint32_t(refused.size()));
        ReadProblem problem;
        EXPECT_FALSE(ZipHelper::ReadZipFileFromStream(stream.get(), &problem));
        EXPECT_EQ(problem.kind, ReadProblem::Kind::Damaged);
        EXPECT_EQ(problem.text, "the zip archive ends inside a record");
    }
}

// ---- model and paths ------------------------------------------------------------------------------

TEST(ZipPaths, ResolvingRelativePaths) {
    struct Case {
        const char* start;  // nullptr: none
        const char* relative;
        const char* expected;  // nullptr: not found
    };
    // Only "../" steps at the front of the relative path are resolved, by cutting the start at its
    // last slash; "./" and a later "../" stay as they are. With "/ppt/slides", "../x" cuts to
    // "/ppt" and then appends "/x". A trailing slash counts as an empty last part: it gives a
    // double slash with a plain name, and the first "../" removes just that part. A relative path
    // that begins with a slash is taken whole. A step with no slash left to cut at gives null, as
    // with "ppt" or three steps from a folder two deep.
    const Case cases[] = {
        {"/ppt/slides", "../slideLayouts/slideLayout1.xml", "/ppt/slideLayouts/slideLayout1.xml"},
        {"/ppt/slides", "slide2.xml", "/ppt/slides/slide2.xml"},
        {"/ppt/slides", "../../docProps/app.xml", "/docProps/app.xml"},
        {"/ppt", "/ppt/media/image1.png", "/ppt/media/image1.png"},
        {"/ppt/slides", "./slide2.xml", "/ppt/slides/./slide2.xml"},
        {"/ppt/slides", "media/../x.xml", "/ppt/slides/media/../x.xml"},
        {"/ppt/slides/", "x.xml", "/ppt/slides//x.xml"},
        {"/ppt/slides/", "../x.xml", "/ppt/slides/x.xml"},
        {"/ppt/slides", "../", "/ppt/"},
        {"/ppt/slides", "", "/ppt/slides/"},
        {nullptr, "../x.xml", "/x.xml"},
        {"", "x.xml", "/x.xml"},
        {"ppt", "x.xml", "ppt/x.xml"},
        {"/ppt/slides", "../../../etc/passwd", nullptr},
        {"ppt", "../x.xml", nullptr},
    };
    for (const auto& c : cases) {
        Ref<String> start = c.start ? String::fromUTF8(c.start) : nullptr;
        Ref<String> r =
            ZipFile::GetAbsolutePathFromStartAndRelativePath(start.get(), String::fromUTF8(c.relative).get());
        const char* shown = c.start ? c.start : "(none)";
        if (c.expected) EXPECT_EQ(Utf8(r.get()), c.expected) << shown << " + " << c.relative;
        else EXPECT_FALSE(r) << shown << " + " << c.relative;
    }
    EXPECT_FALSE(ZipFile::GetRelativePathFromAbsolutePath(String::fromUTF8("/a").get(), String::fromUTF8("/b").get()));
    EXPECT_EQ(Utf8(ZipHelper::StandardizeZipPath(String::fromUTF8("/xl/workbook.xml").get()).get()), "xl/workbook.xml");
    // Only one leading slash is removed, which is why a look-up with two slashes fails in the next
    // test.
    EXPECT_EQ(Utf8(ZipHelper::StandardizeZipPath(String::fromUTF8("//x").get()).get()), "/x");
    EXPECT_FALSE(ZipHelper::StandardizeZipPath(nullptr));
}

TEST(ZipPaths, LookUpAndDelete) {
    // The container is filled by hand because a.xml and A.XML could not come from the reader,
    // which refuses names that differ only in case.
    auto zip = make<ZipFile>();
    zip->m_pZippedFiles->addObject(entry("word/document.xml", "doc", true));
    zip->m_pZippedFiles->addObject(entry("a.xml", "first", false));
    zip->m_pZippedFiles->addObject(entry("A.XML", "second", false));
    zip->m_pZippedFiles->addObject(entry("/", "root", false));
    zip->m_pZippedFiles->addObject(entry("\xC3\x89T\xC3\x89.xml", "accented", false));
    auto find = [&](const char* p) { return zip->FindZippedFile(String::fromUTF8(p).get()); };

    for (const char* p : {"/word/document.xml", "word/document.xml", "WORD/Document.XML"})
        EXPECT_EQ(find(p), zip->m_pZippedFiles->objectAtIndex(0)) << p;
    EXPECT_FALSE(find("//word/document.xml"));
    // An empty path and "/" become the same once the leading slash is dropped, so they find each
    // other.
    EXPECT_EQ(find(""), zip->m_pZippedFiles->objectAtIndex(3));
    EXPECT_EQ(contents(find("\xC3\xA9t\xC3\xA9.XML")), "accented");  // case folded beyond ASCII too
    // Without a start folder the path is looked up directly. With one it is first resolved:
    // "/word/_rels" and "../document.xml" give "/word/document.xml". A path that climbs above the
    // root finds nothing, even though a.xml exists.
    EXPECT_EQ(zip->FindZippedFileEx(nullptr, String::fromUTF8("word/document.xml").get()), find("word/document.xml"));
    EXPECT_EQ(zip->FindZippedFileEx(String::fromUTF8("/word/_rels").get(), String::fromUTF8("../document.xml").get()),
              find("word/document.xml"));
    EXPECT_FALSE(zip->FindZippedFileEx(String::fromUTF8("/word").get(), String::fromUTF8("../../a.xml").get()));
    EXPECT_FALSE(zip->FindZippedFile(nullptr));

    // The look-up returns the first match in list order, and a delete removes one match per call.
    // The first call therefore uncovers A.XML, the second removes it, and the third finds nothing
    // and changes nothing, leaving 5 - 2 = 3 entries.
    EXPECT_EQ(contents(find("a.xml")), "first");
    zip->DeleteZippedFile(String::fromUTF8("a.xml").get());
    EXPECT_EQ(contents(find("a.xml")), "second");
    zip->DeleteZippedFile(String::fromUTF8("/a.xml").get());
    EXPECT_FALSE(find("a.xml"));
    zip->DeleteZippedFile(String::fromUTF8("a.xml").get());
    EXPECT_EQ(zip->m_pZippedFiles->count(), 3u);
}

TEST(ZipPaths, EntryNames) {
    struct Case {
        const char* bytes;
        bool flagged;
        const char* expected;
    };
    // Without the flag, bytes that form valid UTF-8 are still read as UTF-8, and only others fall
    // back to code page 437, where 0x82 is an accented e. With the flag there is no such fallback,
    // so a broken byte becomes the replacement character and not a letter. Slashes and backslashes
    // pass through unchanged, since decoding does not normalise paths.
    const Case cases[] = {
        {"", false, ""},
        {"/Word\\Doc.xml", false, "/Word\\Doc.xml"},
        {"\xC3\xA9t\xC3\xA9", false, "\xC3\xA9t\xC3\xA9"},  // valid UTF-8 without the flag
        {"caf\x82", false, "caf\xC3\xA9"},  // code page 437
        {"\x80\x9A\xE1", false, "\xC3\x87\xC3\x9C\xC3\x9F"},
        {"bad\xFF", true, "bad\xEF\xBF\xBD"},  // flagged but broken: the replacement character
    };
    for (const auto& c : cases) {
        Ref<String> s = ZipHelper::DecodeEntryName(c.bytes, uint32_t(std::strlen(c.bytes)), c.flagged);
        EXPECT_EQ(Utf8(s.get()), c.expected) << c.bytes;
    }
    auto e = entry("", "", false);
    // With the stored path cleared, GetFilePath has to make one. The second call must return the
    // same object, so the string is kept and a caller's pointer stays valid across calls.
    e->m_psFilePath = nullptr;
    String* first = e->GetFilePath();
    EXPECT_EQ(Utf8(first), "");
    EXPECT_EQ(e->GetFilePath(), first);
}
