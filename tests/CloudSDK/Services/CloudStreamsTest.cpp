// The storage library's binary streams, typed readers and writers, string records, byte blocks,
// the Base64 stream encoder and the stream forms of the block-wise encryption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Buffers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;
using tsr::testing::RaisesReadError;

namespace {

using Bytes = std::vector<uint8_t>;
using CloudStreamBlock = std::unique_ptr<uint8_t, FreeDeleter>;

// Returns a copy, so the result stays as it is when the test goes on writing to the stream. A
// stream without data answers null, which becomes an empty vector.
Bytes cloudStreamWritten(CloudMemoryOutputStream& stream) {
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

// The bytes a writer put into a fresh memory stream, the writer's answer checked too.
Bytes cloudStreamBytesOf(const std::function<bool(CloudBaseBinaryOutputStream*)>& write) {
    // The stream is new for each call, so the bytes compared are those of one writer and start at
    // position 0.
    CloudMemoryOutputStream stream;
    EXPECT_TRUE(write(&stream));
    return cloudStreamWritten(stream);
}

// A stream that never has room, like a file that did not open.
class CloudClosedOutputStream : public CloudBaseBinaryOutputStream {};

// Copies every byte of the region: the whole region takes part in encryption.
class CloudCopyAllCopier : public EncryptionDataCopier {
public:
    // The copier decides which bytes of a region go through the cipher; handing on all of them
    // leaves no part in the clear.
    void CopyDataToBuffer(const uint8_t*, uint32_t length, const uint8_t* source, uint8_t* destination,
                          int32_t) override {
        std::memcpy(destination, source, length);
    }
};

}  // namespace

TEST(CloudBinaryWriters, TypedValuesAreLittleEndian) {
    struct Case {
        const char* what;
        std::function<bool(CloudBaseBinaryOutputStream*)> write;
        Bytes bytes;
    };
    // A string record is a presence byte, a four-byte count of 16-bit units and the units: "AB"
    // gives 1, then 2 0 0 0, then 41 0 42 0. Null is the single byte 0. An ANSI record counts
    // converted bytes instead, so four units beginning with an accented letter give 5. Text that
    // has no UTF-8 form, such as a lone surrogate, is written like an empty one.
    const Case cases[] = {
        {"UShort", [](auto* s) { return CR::WriteUShort(s, 0x1234); }, {0x34, 0x12}},
        {"UInt", [](auto* s) { return CR::WriteUInt(s, 1); }, {1, 0, 0, 0}},
        {"Double", [](auto* s) { return CR::WriteDouble(s, 1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"Float", [](auto* s) { return CR::WriteFloat(s, -2.0f); }, {0, 0, 0, 0xC0}},
        {"Short", [](auto* s) { return CR::WriteShort(s, -2); }, {0xFE, 0xFF}},
        {"ULongLong", [](auto* s) { return CR::WriteULongLong(s, 0x0102030405060708ULL); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"Bool", [](auto* s) { return CR::WriteBool(s, true) && CR::WriteBool(s, false); }, {1, 0}},
        {"Char", [](auto* s) { return CR::WriteChar(s, u'\u20AC'); }, {0xAC, 0x20}},
        {"DWordArray",
         [](auto* s) {
             const uint32_t a[] = {1, 0xA0B0C0D0, 3};
             // The third argument is the first element and the fourth the number of elements, so
             // the leading 1 is left out.
             return CR::WriteDWordArray(s, a, 1, 2);
         },
         {0xD0, 0xC0, 0xB0, 0xA0, 3, 0, 0, 0}},
        {"TCharArray of none", [](auto* s) { return CR::WriteTCharArray(s, u"x", 0, 0); }, {}},
        {"String AB", [](auto* s) { return CR::WriteString_(s, u"AB"_s); }, {1, 2, 0, 0, 0, 0x41, 0, 0x42, 0}},
        {"null String", [](auto* s) { return CR::WriteString_(s, nullptr); }, {0}},
        {"empty String", [](auto* s) { return CR::WriteString_(s, u""_s); }, {1, 0, 0, 0, 0}},
        {"ANSI empty with length", [](auto* s) { return CR::WriteANSIString(s, u""_s, true); }, {0, 0, 0, 0}},
        {"ANSI with length",
         [](auto* s) { return CR::WriteANSIString(s, u"\u00e9a\0b"_s, true); },
         {5, 0, 0, 0, 0xC3, 0xA9, 'a', 0, 'b'}},
        {"ANSI lone surrogate", [](auto* s) { return CR::WriteANSIString(s, u"a\xD800"_s, true); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(cloudStreamBytesOf(c.write), c.bytes) << c.what;
    // With the flag set the answer is null even for plain letters, so callers must be ready for
    // null.
    EXPECT_EQ(CR::ConvertToAnsi(u"abc"_s, true), nullptr);
}

TEST(CloudBinaryWriters, AStreamWithoutRoomEndsTheWrite) {
    CloudClosedOutputStream closed;
    const uint8_t bytes[4] = {};
    // The typed writers below report the refusal of the stream by their return value; none of them
    // raises.
    EXPECT_FALSE(CR::WriteData(&closed, bytes, 0, 4));
    EXPECT_FALSE(CR::WriteByte(&closed, 1));
    EXPECT_FALSE(CR::WriteWordArray(&closed, reinterpret_cast<const uint16_t*>(bytes), 0, 2));
    EXPECT_FALSE(CR::WriteString_(&closed, u"x"_s));
    // Writing nothing needs no room and succeeds even here.
    EXPECT_TRUE(CR::WriteData(&closed, bytes, 0, 0));
}

TEST(CloudBinaryReaders, TypedValuesAndWhichReadersRaise) {
    // Laid out for the reads that follow: a flag at 0, a 16-bit value at 1, a 32-bit value at 3,
    // and three bytes from 7 that are too few for another one.
    const uint8_t bytes[] = {0x02, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC};
    CloudMemoryInputStream stream(bytes, sizeof bytes);
    bool flag = true;
    // The return value says whether a byte was read; the flag itself goes to the out-pointer. It
    // starts as true so that the change to false can be seen.
    EXPECT_TRUE(CR::ReadBool(&stream, &flag));
    EXPECT_FALSE(flag);  // only the byte 1 is true
    EXPECT_EQ(CR::ReadUShortX(&stream), 0x1234);
    EXPECT_EQ(CR::ReadIntX(&stream), 1);
    // Three bytes left: the plain and the X reader both raise.
    EXPECT_TRUE(RaisesReadError([&] {
        int32_t v = 0;
        CR::ReadInt(&stream, &v);
    }));
    // Goes back to the three remaining bytes, so the second reader meets the same shortage
    // wherever the first one stopped.
    stream.SetOffset(7);
    EXPECT_TRUE(RaisesReadError([&] { CR::ReadIntX(&stream); }));
    stream.SetOffset(sizeof bytes);
    uint32_t u = 0;
    EXPECT_FALSE(CR::ReadUInt(&stream, &u, false));  // the caller's flag: no raise
    uint16_t w = 0;
    EXPECT_FALSE(CR::ReadWord(&stream, &w, false));
    EXPECT_TRUE(RaisesReadError([&] { CR::ReadUIntX(&stream); }));
    // The missing out-pointer does not stop the raise at the end of the data.
    EXPECT_TRUE(RaisesReadError([&] { CR::ReadBool(&stream, nullptr); }));
    stream.SetOffset(0);
    EXPECT_TRUE(CR::ReadBool(&stream, nullptr));  // without an out-pointer it only reads
    EXPECT_EQ(stream.GetOffset(), 1u);
    uint16_t units[2] = {};
    // Starts at the odd offset 1, so the reader must not rely on the units being aligned in
    // memory.
    EXPECT_TRUE(CR::ReadWordArray(&stream, units, 2, true));
    EXPECT_EQ(units[0], 0x1234);
    EXPECT_EQ(units[1], 0x0001);
}

TEST(CloudBinaryReaders, RecordsWrittenAreReadBack) {
    CloudMemoryOutputStream out;
    ASSERT_TRUE(CR::WriteByte(&out, 0xFE));
    ASSERT_TRUE(CR::WriteLong(&out, -123456));
    ASSERT_TRUE(CR::WriteULong(&out, 0xFFFFFFFF));
    ASSERT_TRUE(CR::WriteFloat(&out, 0.5f));
    // -1e300 fits no float, so a double that passed through the narrower type would come back as
    // infinity.
    ASSERT_TRUE(CR::WriteDouble(&out, -1e300));
    ASSERT_TRUE(CR::WriteULongLong(&out, 0xFEDCBA9876543210ULL));
    ASSERT_TRUE(CR::WriteString_(&out, u"\u00e9t\u00e9 \U0001F600"_s));
    const Bytes bytes = cloudStreamWritten(out);
    // The input stream works on the caller's memory, so the vector has to outlive it.
    CloudMemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(CR::ReadByteX(&in), 0xFE);
    EXPECT_EQ(CR::ReadLongX(&in), -123456);
    // The value was written by WriteULong: both names stand for the same four unsigned bytes.
    EXPECT_EQ(CR::ReadDWordX(&in), 0xFFFFFFFFu);
    EXPECT_EQ(CR::ReadFloatX(&in), 0.5f);
    EXPECT_EQ(CR::ReadDoubleX(&in), -1e300);
    EXPECT_EQ(CR::ReadULongLongX(&in), 0xFEDCBA9876543210ULL);
    CloudObjectRef holder;
    ASSERT_TRUE(CR::ReadString_(&in, &holder, 1));
    EXPECT_EQ(cast<String>(holder.Object())->view(), u"\u00e9t\u00e9 \U0001F600");
    EXPECT_FALSE(in.HasBytesAvailable());
}

TEST(CloudBinaryReaders, StringRecords) {
    struct Case {
        const char* what;
        Bytes bytes;
        // 1 means that the record starts with a presence byte; with 0 the first byte already
        // belongs to the count.
        uint32_t presence;
        bool result;
        const char16_t* text;  // null: the holder keeps "kept"
        bool raises = false;  // the presence byte is read with the raise flag set
    };
    // A presence byte other than 1 means absent, which is a success that leaves the holder alone,
    // and the bytes after it stay unread. The two huge counts guard the size calculation:
    // 0xFFFFFFFF units are 8589934590 bytes, which wrap to 4294967294 in 32 bits, and 0x40000000
    // units ask for 2 GB from a stream with two bytes left.
    const Case cases[] = {
        {"present", {1, 2, 0, 0, 0, 'A', 0, 'B', 0}, 1, true, u"AB"},
        {"without presence", {2, 0, 0, 0, 'A', 0, 'B', 0}, 0, true, u"AB"},
        {"presence byte 2", {2, 2, 0, 0, 0}, 1, true, nullptr},
        {"absent", {0}, 1, true, nullptr},
        {"empty", {1, 0, 0, 0, 0}, 1, true, u""},
        {"no presence byte", {}, 1, false, nullptr, true},
        {"count cut short", {1, 2, 0}, 1, false, nullptr},
        {"fewer units than counted", {1, 3, 0, 0, 0, 'A', 0, 'B', 0}, 1, false, nullptr},
        {"count beyond 32-bit bytes", {1, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 0}, 1, false, nullptr},
        {"count beyond the stream", {1, 0, 0, 0, 0x40, 'A', 0}, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        CloudMemoryInputStream stream(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        // Filled beforehand, so a failed or absent read that touched the holder would show.
        CloudObjectRef holder(u"kept"_s);
        // When the read raises, the assignment never happens and this false is what the table
        // expects.
        bool result = false;
        EXPECT_EQ(RaisesReadError([&] { result = CR::ReadString_(&stream, &holder, c.presence); }), c.raises) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        if (c.text) EXPECT_EQ(cast<String>(holder.Object())->view(), c.text) << c.what;
        else EXPECT_EQ(cast<String>(holder.Object())->view(), u"kept") << c.what;
    }
    // The empty record stores the shared empty string itself.
    const Bytes empty = {1, 0, 0, 0, 0};
    CloudMemoryInputStream stream(empty.data(), 5);
    CloudObjectRef holder;
    ASSERT_TRUE(CR::ReadString_(&stream, &holder, 1));
    // Compares the objects, not the text, so a newly made empty string would fail.
    EXPECT_EQ(holder.Object(), CR::GetEmptyString().get());
}

TEST(CloudMemoryStreams, OutputOverExistingDataAndPositions) {
    Ref<MutableData> data = MutableData::create({1, 2, 3, 4});
    CloudMemoryOutputStream stream(data, false);
    ASSERT_TRUE(stream.SetPosition(2));
    const uint8_t six[] = {9, 9, 9, 9, 9, 9};
    // Starting at 2 in four bytes, the first two replace and the other four extend the data to 8
    // bytes.
    EXPECT_EQ(stream.WriteData(six, 0, 6), 6);
    EXPECT_EQ(cloudStreamWritten(stream), (Bytes{1, 2, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(stream.GetPosition(), 8u);
    // A position beyond the length is refused and the old one stays, so a write can never leave a
    // gap.
    EXPECT_FALSE(stream.SetPosition(9));
    EXPECT_EQ(stream.GetPosition(), 8u);
    EXPECT_TRUE(stream.WriteByte(7));  // at the length: appends
    EXPECT_EQ(cloudStreamWritten(stream).size(), 9u);
    ASSERT_TRUE(stream.SetPosition(0));
    EXPECT_TRUE(stream.WriteByte(5));  // before it: replaces
    EXPECT_EQ(cloudStreamWritten(stream)[0], 5);
    // The stream writes into the data object it was given and hands back that very object.
    // Afterwards it holds none, and GetBytes answers null.
    EXPECT_EQ(stream.TakeData().get(), data.get());
    EXPECT_EQ(stream.GetBytes(nullptr), nullptr);

    // Over no data at all, the first write makes it.
    CloudMemoryOutputStream fresh(nullptr, true);
    EXPECT_EQ(fresh.GetBytes(nullptr), nullptr);
    EXPECT_TRUE(CR::WriteUInt(&fresh, 7));
    EXPECT_EQ(cloudStreamWritten(fresh), (Bytes{7, 0, 0, 0}));
}

TEST(CloudMemoryStreams, PositioningAndBoundaries) {
    const Bytes bytes(40, 0);
    // The region begins at byte 4 of the block and is 32 bytes long. Offsets count from the start
    // of the region, not from the start of the block.
    CloudMemoryInputStream stream(bytes.data(), 4, 32);
    EXPECT_EQ(stream.GetLength(), 32u);
    stream.SetOffset(13);
    EXPECT_EQ(stream.Skip(0), 13u);
    EXPECT_EQ(stream.Rewind(0), 13u);
    // 13 moves up to the next multiple of 8. On a multiple the position stays, as the repeated
    // call shows.
    EXPECT_EQ(stream.MoveToBoundary(0, 8), 16u);
    EXPECT_EQ(stream.MoveToBoundary(0, 8), 16u);
    EXPECT_EQ(stream.MoveToBoundary(0, 0), 16u);  // no division by zero, no move
    EXPECT_EQ(stream.Skip(3), 19u);
    // Going back further than the 19 bytes before the position stops at 0; plain unsigned
    // subtraction would wrap to a huge offset.
    EXPECT_EQ(stream.Rewind(100), 0u);

    CloudMemoryOutputStream out;
    const uint8_t six[6] = {1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(CR::WriteData(&out, six, 0, 6));
    // Six bytes are filled up with two zeros to reach 8, the next multiple of 4.
    EXPECT_TRUE(out.PadToBoundary(0, 4));
    EXPECT_EQ(cloudStreamWritten(out), (Bytes{1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_TRUE(out.PadToBoundary(0, 0));
    // The boundary counts from the base 1: position 8 is 7 past it, so a single byte brings it to
    // 9. This also shows that the call with boundary 0 wrote nothing.
    EXPECT_TRUE(out.PadToBoundary(1, 4));
    EXPECT_EQ(out.GetPosition(), 9u);
    EXPECT_TRUE(out.Pad(0));
    EXPECT_EQ(out.GetPosition(), 9u);
}

TEST(CloudFileStreams, CopyAFileAndFailPastItsEnd) {
    tsr::testing::TemporaryFolder folder;
    std::string content;
    for (int i = 0; i < 70000; ++i) content.push_back(static_cast<char>(i * 31));
    folder.write("in.bin", content);
    {
        CloudFileInputStream in(folder.engine("in.bin"));
        CloudFileOutputStream out(folder.engine("out.bin"), false);
        EXPECT_EQ(in.GetLength(), 70000u);
        // Smaller than the file, so the copy takes two rounds, 65536 bytes and then 4464, and the
        // streams must carry on where they stopped.
        std::vector<uint8_t> buffer(65536);
        uint32_t left = in.GetLength();
        while (left > 0) {
            const uint32_t n = std::min<uint32_t>(left, 65536);
            ASSERT_TRUE(CR::ReadData(&in, buffer.data(), 0, n, true));
            ASSERT_TRUE(CR::WriteData(&out, buffer.data(), 0, n));
            left -= n;
        }
        // At the end the stream neither has bytes nor asks to wait: the read fails, raising where asked.
        bool wait = true;
        EXPECT_FALSE(in.HasBytesAvailable(&wait));
        EXPECT_FALSE(wait);
        EXPECT_FALSE(CR::ReadData(&in, buffer.data(), 0, 1, false));
        EXPECT_TRUE(RaisesReadError([&] { CR::ReadByteX(&in); }));
        // A failed read does not spoil the stream: after moving back, the last two bytes can be
        // read.
        in.SetOffset(69998);
        EXPECT_EQ(in.GetOffset(), 69998u);
        // The characters go through uint8_t first, because a signed char above 127 would fill the
        // upper byte with ones. The low byte comes first in the file.
        EXPECT_EQ(CR::ReadUShortX(&in), static_cast<uint16_t>(static_cast<uint8_t>(content[69998]) |
                                                              static_cast<uint8_t>(content[69999]) << 8));
    }
    // Compared after the block, when the output stream is gone and its file complete.
    EXPECT_EQ(folder.read("out.bin"), content);

    // Appending, then replacing.
    {
        // The second argument true keeps the existing content and writes behind it, hence 70001
        // bytes.
        CloudFileOutputStream append(folder.engine("out.bin"), true);
        EXPECT_TRUE(CR::WriteByte(&append, 'Z'));
    }
    EXPECT_EQ(folder.read("out.bin").size(), 70001u);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_TRUE(CloudFileOutputStream::WriteBinaryDataToFile(folder.engine("out.bin"), abc, 3));
    EXPECT_EQ(folder.read("out.bin"), "abc");
    // Writing no bytes still empties the file instead of leaving the old content.
    EXPECT_TRUE(CloudFileOutputStream::WriteBinaryDataToFile(folder.engine("out.bin"), abc, 0));
    EXPECT_EQ(folder.read("out.bin"), "");
}

TEST(CloudFileStreams, AFileThatDidNotOpenFailsAtOnce) {
    tsr::testing::TemporaryFolder folder;
    CloudFileInputStream missing(folder.engine("missing"));
    // The constructor reports nothing, so a file that did not open looks like an empty one here;
    // reading from it is what fails.
    EXPECT_EQ(missing.GetLength(), 0u);
    uint8_t byte = 0;
    EXPECT_FALSE(CR::ReadData(&missing, &byte, 0, 1, false));
    EXPECT_TRUE(RaisesReadError([&] { CR::ReadIntX(&missing); }));
    // A folder is no better than a missing file: the read answers false rather than giving bytes.
    CloudFileInputStream folderStream(String::fromUTF8(folder.path().string()));
    EXPECT_FALSE(CR::ReadData(&folderStream, &byte, 0, 1, false));

    // Missing parent folders are not created, so the stream stays closed and every write to it is
    // refused.
    CloudFileOutputStream nowhere(folder.engine("no/such/folder/f"), false);
    EXPECT_FALSE(nowhere.HasSpaceAvailable());
    EXPECT_FALSE(CR::WriteData(&nowhere, &byte, 0, 1));
    EXPECT_FALSE(CR::WriteUInt(&nowhere, 1));
    EXPECT_FALSE(CloudFileOutputStream::WriteBinaryDataToFile(folder.engine("no/such/f"), &byte, 1));
}

TEST(CloudByteBlocks, AppendRemoveFindAndMarks) {
    uint32_t length = 5;
    // The block must come from the malloc family, because AppendDataToData may replace it and
    // std::free releases it at the end.
    auto* block = static_cast<uint8_t*>(CloudSafeMalloc(5));
    for (uint8_t i = 0; i < 5; ++i) block[i] = i + 1;
    EXPECT_EQ(CR::AppendDataToData(block, &length, "xy", 0, 0), block);  // count 0: the very block
    CR::RemoveDataFromData(block, &length, 3, 2);  // the last bytes: unchanged
    EXPECT_EQ(length, 5u);
    // Removes two bytes from position 1 within the same block: 1 2 3 4 5 becomes 1 4 5. The block
    // keeps its address, and the new size is told through the length alone.
    CR::RemoveDataFromData(block, &length, 1, 2);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(Bytes(block, block + 3), (Bytes{1, 4, 5}));
    uint32_t copyLength = 0;
    // This form leaves its input alone and returns a new block even when nothing is appended, so
    // the result has an owner of its own.
    CloudStreamBlock copy(CR::AppendDataToData_(block, length, "x", 0, 0, &copyLength));
    EXPECT_NE(copy.get(), block);
    EXPECT_EQ(copyLength, 3u);
    // The result has to replace the old pointer, which may no longer be valid after growing.
    // Offset 1 and count 2 pick "yz" out of "xyz".
    block = CR::AppendDataToData(block, &length, "xyz", 1, 2);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(Bytes(block, block + 5), (Bytes{1, 4, 5, 'y', 'z'}));
    std::free(block);

    Ref<MutableData> data;
    // The reference is still null here; the first append makes the object and stores it in the
    // caller's variable.
    CR::AppendDataOb(data, Data::create("ab", 2), 16);
    // Takes two bytes from position 1 of "cdef", so the data becomes "ab" followed by "de".
    CR::AppendDataObRange(data, Data::create("cdef", 4), 1, 2, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data->bytes(), data->bytes() + data->length()), "abde");
    // The answer is a position from the start of the data, or -1; the last argument is where the
    // search begins.
    EXPECT_EQ(CR::FindByte(data, 'd', 0), 2);
    EXPECT_EQ(CR::FindByte(data, 'd', 4), -1);
    EXPECT_EQ(CR::GetDataLength(nullptr), 0u);

    const uint8_t feff[] = {0xFE, 0xFF}, fffe[] = {0xFF, 0xFE}, plain[] = {'a', 'b'};
    bool big = false;
    EXPECT_TRUE(CR::IsDataUnicode(feff, 2, &big));
    EXPECT_TRUE(big);
    EXPECT_TRUE(CR::IsDataUnicode(fffe, 2, &big));
    EXPECT_FALSE(big);
    // Set to true first, to tell a flag that was left alone from one that was written as false.
    // One byte is too short to judge and leaves it; two bytes without a mark write false.
    big = true;
    EXPECT_FALSE(CR::IsDataUnicode(feff, 1, &big));
    EXPECT_TRUE(big);  // untouched
    EXPECT_FALSE(CR::IsDataUnicode(plain, 2, &big));
    EXPECT_FALSE(big);
}

TEST(CloudBase64Stream, EncodesInLinesAndChunks) {
    // 9120 bytes are one chunk of 160 full lines; one more byte starts a chunk of its own, whose
    // line count starts afresh.
    for (const uint32_t length : {0u, 57u, 58u, 9120u, 9121u, 20000u}) {
        Bytes input(length);
        for (uint32_t i = 0; i < length; ++i) input[i] = static_cast<uint8_t>(i * 13 + 5);
        CloudMemoryInputStream in(input.data(), length);
        CloudMemoryOutputStream out;
        EXPECT_TRUE(CloudBase64Helper::EncodeBase64(&in, &out));
        const Bytes written = cloudStreamWritten(out);
        std::string expected;
        // Encodes the same pieces one by one with the in-memory encoder and joins them, which is
        // what the stream form has to produce.
        for (uint32_t start = 0; start < length; start += 9120) {
            const uint32_t n = std::min(length - start, 9120u);
            const Ref<String> chunk = CloudBase64Helper::Base64EncodeData(input.data() + start, n, true);
            expected += chunk->toUTF8();
        }
        EXPECT_EQ(std::string(written.begin(), written.end()), expected) << length;
        if (length == 58) {
            // 57 bytes give a full line of 76 characters, the line break takes 2, and the
            // remaining byte gives 4 with its padding. No break follows the last line.
            EXPECT_EQ(written.size(), 76u + 2 + 4);
        }
    }
}

TEST(CloudBase64Stream, SelfTestPasses) {
    auto harness = make<UnitTestHelper>();
    CloudBase64Helper::Test(harness.get());
    // Both counts are checked, so a self-test that ran fewer of its checks would not pass
    // unnoticed.
    EXPECT_EQ(harness->GetTestCount(), 3u);
    EXPECT_EQ(harness->GetSucceededCount(), 3u);
}

TEST(CloudEncryptionStreams, RoundTripThroughTheMemoryStreams) {
    const uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Ref<String> password = u"s\u00e9same"_s;
    CloudCopyAllCopier copier;
    // With blocks of 512 bytes, 1000 bytes make one full block and a short one of 488, so the
    // change of key and the partial end are both covered.
    Bytes plain(1000);
    for (uint32_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);

    CloudMemoryOutputStream out;
    ASSERT_TRUE(CR::WriteData(&out, plain.data(), 0, 1000));
    // Works on the bytes already in the stream and replaces them, so the data has to be written
    // before this call.
    ASSERT_TRUE(CR::EncryptOutputStream(&out, password, salt, 512, &copier, 0));
    Bytes sealed = cloudStreamWritten(out);
    EXPECT_NE(sealed, plain);
    // The second block is under key 1 from a fresh key stream.
    CloudStreamBlock key1(CR::GenerateEncryptionKey(password, salt, 1));
    Bytes second(488);
    // Encrypting the second block alone must give the same bytes as the stream did, which holds
    // just when the key stream starts afresh at the block border.
    ASSERT_TRUE(CR::RC4_Encrypt_Data_(plain.data() + 512, 488, second.data(), key1.get(), false));
    EXPECT_EQ(Bytes(sealed.begin() + 512, sealed.end()), second);

    // Decrypted in place within a region of a larger block.
    Bytes framed(8, 0xEE);
    framed.insert(framed.end(), sealed.begin(), sealed.end());
    // The region skips the eight filler bytes, so block numbers count from its start and not from
    // the start of the memory.
    CloudMemoryInputStream in(framed.data(), 8, 1000);
    in.SetOffset(500);  // the read position does not matter
    ASSERT_TRUE(CR::DecryptInputStream(&in, password, salt, 512, &copier, 0));
    // RC4 combines data and key stream by exclusive or, so the same keys in the same blocks bring
    // the plain bytes back.
    EXPECT_EQ(Bytes(framed.begin() + 8, framed.end()), plain);
    // The filler in front of the region must come through unchanged.
    EXPECT_EQ(framed[0], 0xEE);
    // A block size of 0 is refused by the return value, as no block could ever advance.
    EXPECT_FALSE(CR::DecryptInputStream(&in, password, salt, 0, &copier, 0));  // no block size
}
