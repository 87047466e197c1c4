/*
 * Exercises the binary streams over memory and files, together with the RirizoReruzu functions
 * that read and write little-endian values through them. Those functions take a short cut straight
 * into the buffer when a stream is marked as memory-backed and otherwise call its virtual
 * operations, so several tests run both routes and demand equal results. The rest covers position
 * rules, alignment, streams that deliver slowly, and files that cannot be opened or written.
 * Output failures show in return values, while input streams raise a read error for a file they
 * cannot open. File replacement is held to all or nothing: a failed save keeps the old contents
 * and leaves no temporary file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/DataOutputStream.h"
#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/LengthOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/MemoryChecking.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using tsr::testing::RaisesReadError;
using tsr::testing::TemporaryFolder;
using tsr::testing::WrittenBytes;

TEST(MemoryOutputStream, GrowsByWhatIsWrittenPastTheEnd) {
    // The 16 is only room set aside: the reported length is the 3 bytes written, not the capacity.
    auto stream = make<MemoryOutputStream>(16);
    const uint8_t abc[] = {1, 2, 3};
    EXPECT_EQ(stream->WriteData(abc, 0, 3), 3);
    uint32_t length = 99;
    EXPECT_NE(stream->GetBytes(&length), nullptr);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(stream->GetPosition(), 3u);
}

TEST(MemoryOutputStream, WritesOverExistingBytesThenAppends) {
    auto stream = make<MemoryOutputStream>();
    const uint8_t four[] = {10, 11, 12, 13};
    const uint8_t five[] = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(RirizoReruzu::WriteData(stream, four, 0, 4));
    ASSERT_TRUE(stream->SetPosition(1));
    // The second argument is an offset into the source, so the leading 0 is skipped and 1 to 5 are
    // written. From position 1 they replace three bytes and append two.
    EXPECT_EQ(stream->WriteData(five, 1, 5), 5);
    EXPECT_EQ(WrittenBytes(*stream), (std::vector<uint8_t>{10, 1, 2, 3, 4, 5}));
    EXPECT_EQ(stream->GetPosition(), 6u);

    // The position may equal the length, which is where appending happens, but may not pass it. A
    // refused move leaves the position as it was.
    EXPECT_FALSE(stream->SetPosition(7));
    EXPECT_EQ(stream->GetPosition(), 6u);
    EXPECT_TRUE(stream->SetPosition(6));
    ASSERT_TRUE(stream->SetPosition(0));
    EXPECT_TRUE(stream->WriteByte(0xEE));
    EXPECT_EQ(WrittenBytes(*stream)[0], 0xEE);
    EXPECT_EQ(WrittenBytes(*stream).size(), 6u);
}

// The value writers put small writes straight into the buffer; the same stream with every write
// through its virtual operations must end with the same bytes and position: growing from no
// room, writing back over bytes already written and across their end, and over a caller's
// buffer, which always holds exactly the bytes written.
class VirtualWritesStream : public MemoryOutputStream {
public:
    // Clearing the mark is the only difference from the base class; it sends the value writers
    // through WriteData and WriteByte instead of straight into the buffer.
    explicit VirtualWritesStream(uint32_t capacity) : MemoryOutputStream(capacity) { m_bWritesToMemory = false; }
};

// The first three writes take 4 + 1 + 8 = 13 bytes. The short then replaces bytes 2 and 3, the int
// at 11 stretches the length to 15, and the byte and the nine characters bring it to 25. Used on
// two streams, this must produce equal pairs of bytes and end position.
std::pair<std::vector<uint8_t>, uint32_t> AfterWrites(MemoryOutputStream& stream) {
    EXPECT_TRUE(RirizoReruzu::WriteUInt(&stream, 0x04030201));
    EXPECT_TRUE(RirizoReruzu::WriteBool(&stream, true));
    EXPECT_TRUE(RirizoReruzu::WriteDouble(&stream, -2.5));
    EXPECT_TRUE(stream.SetPosition(2));
    EXPECT_TRUE(RirizoReruzu::WriteUShort(&stream, 0xBEEF));
    EXPECT_TRUE(stream.SetPosition(11));
    EXPECT_TRUE(RirizoReruzu::WriteInt(&stream, -7));  // two bytes over, two past the end
    EXPECT_TRUE(RirizoReruzu::WriteByte(&stream, 0x5A));
    EXPECT_TRUE(RirizoReruzu::WriteData(&stream, "abcdefghij", 1, 9));
    const uint32_t position = stream.GetPosition();
    return {WrittenBytes(stream), position};
}

TEST(MemoryOutputStream, ValueWritesIntoTheBufferMatchItsVirtualWrites) {
    // 0 forces growth on the first write, 5 is used up exactly by the int and the bool so that the
    // double has to grow the buffer, and 64 holds all 25 bytes without growing.
    for (const uint32_t capacity : {0u, 5u, 64u}) {
        SCOPED_TRACE(capacity);
        MemoryOutputStream direct(capacity);
        VirtualWritesStream virtualWrites(capacity);
        ASSERT_TRUE(direct.WritesToMemory());
        EXPECT_EQ(AfterWrites(direct), AfterWrites(virtualWrites));
    }
    // A caller's buffer of 14 bytes, every one of which the writes cover.
    VirtualWritesStream fresh(0);
    // The stream that began empty gives the reference. In the 14-byte buffer the int at 11 covers
    // three old bytes and appends one, so none of the initial 9s may remain in the result.
    const auto expected = AfterWrites(fresh);
    Ref<MemoryOutputStream> callers =
        MemoryOutputStream::initWithData(MutableData::create(std::vector<uint8_t>(14, 9)), true);
    ASSERT_TRUE(callers->WritesToMemory());
    EXPECT_EQ(AfterWrites(*callers), expected);
    EXPECT_EQ(expected.first.size(), 25u);
}

// Streams that carry the direct-write mark without being a MemoryOutputStream itself: one that
// counts its writes but did not clear the mark (its count would stay 0), and one of another
// class altogether (the value writers would write through it as if it were a memory stream).
class CountingMemoryStream : public MemoryOutputStream {
public:
    explicit CountingMemoryStream(bool clearsMark) {
        if (clearsMark) m_bWritesToMemory = false;
    }
    // Counts only the writes that arrive through the virtual call; a value copied directly into
    // the buffer never gets here.
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        ++m_writes;
        return MemoryOutputStream::WriteData(buffer, offset, count);
    }
    int m_writes = 0;
};

class ForeignStreamWithTheMark : public BaseBinaryOutputStream {
public:
    ForeignStreamWithTheMark() { m_bWritesToMemory = true; }
    // Reports success without storing anything, so there is no buffer behind the mark that this
    // class sets.
    int32_t WriteData(const void*, uint32_t, uint32_t count) override { return int32_t(count); }
};

TEST(MemoryOutputStream, ADirectWriteIntoAStreamOfAnotherClassStopsACheckedBuild) {
#if !defined(NDEBUG) || defined(TSR_MEMORY_CHECKED)
    // A value, a single byte and a short block are tried separately, so that the check is shown to
    // cover each of these ways of writing.
    const std::vector<std::pair<const char*, std::function<bool(BaseBinaryOutputStream*)>>> writes = {
        {"a value", [](BaseBinaryOutputStream* s) { return RirizoReruzu::WriteUInt(s, 7); }},
        {"a byte", [](BaseBinaryOutputStream* s) { return RirizoReruzu::WriteByte(s, 7); }},
        {"a short block", [](BaseBinaryOutputStream* s) { return RirizoReruzu::WriteData(s, "abc", 0, 3); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // The stream is built inside the statement, so it exists only in the child process that is
        // expected to die, and the message must match as well.
        EXPECT_DEATH(
            {
                CountingMemoryStream stream(false);
                write(&stream);
            },
            "carries the direct-write mark");
        EXPECT_DEATH(
            {
                ForeignStreamWithTheMark stream;
                write(&stream);
            },
            "carries the direct-write mark");
    }
    // Cleared, the mark sends every write through the class's own.
    CountingMemoryStream cleared(true);
    EXPECT_TRUE(RirizoReruzu::WriteUInt(&cleared, 7));
    // A four-byte value must arrive as one WriteData call, not as four single bytes.
    EXPECT_EQ(cleared.m_writes, 1);
#else
    GTEST_SKIP() << "only the checked builds look at the class of a stream written into directly";
#endif
}

TEST(MemoryOutputStream, TakeDataHandsOverTheBufferAndStartsAfresh) {
    auto stream = make<MemoryOutputStream>();
    ASSERT_TRUE(RirizoReruzu::WriteUInt(stream, 0x01020304));
    // After this the stream is empty and back at position 0, with a null buffer and length 0. The
    // byte written next must land in new storage, which is why the taken data is checked again at
    // the end.
    Ref<MutableData> taken = stream->TakeData();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->vector(), (std::vector<uint8_t>{4, 3, 2, 1}));
    uint32_t length = 99;
    EXPECT_EQ(stream->GetBytes(&length), nullptr);
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(RirizoReruzu::WriteByte(stream, 7));
    EXPECT_EQ(WrittenBytes(*stream), std::vector<uint8_t>{7});
    EXPECT_EQ(taken->length(), 4u);
}

// The buffer runs ahead of the bytes written: what is handed out is the bytes written alone, and
// writing on after a look at them picks up where they end.
TEST(MemoryOutputStream, HandsOutOnlyTheBytesWrittenAcrossManySmallWrites) {
    MemoryOutputStream stream;
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(RirizoReruzu::WriteUShort(&stream, uint16_t(i)));
        expected.push_back(uint8_t(i));
        expected.push_back(uint8_t(i >> 8));
        // Looks at the 602 bytes written so far in the middle of the run, because handing them out
        // may trim the spare room and the later writes must still continue correctly.
        if (i == 300) {
            EXPECT_EQ(WrittenBytes(stream), expected);
        }
    }
    EXPECT_EQ(WrittenBytes(stream), expected);
    EXPECT_EQ(stream.GetPosition(), 2000u);
    EXPECT_FALSE(stream.SetPosition(2001));
    // Two bytes before the end, so the four-byte write replaces two and appends two, giving 2002
    // in all. The expected bytes are cut to 1998 to match.
    ASSERT_TRUE(stream.SetPosition(1998));
    ASSERT_TRUE(RirizoReruzu::WriteUInt(&stream, 0x0A0B0C0D));
    expected.resize(1998);
    for (uint8_t byte : {0x0D, 0x0C, 0x0B, 0x0A}) expected.push_back(byte);
    Ref<MutableData> taken = stream.TakeData();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->vector(), expected);
}

TEST(MemoryOutputStream, InitWithDataKeepsTheCallersBufferExactWhenAppending) {
    auto data = MutableData::create({1, 2});
    // The stream writes into the caller's own object rather than a copy, and its vector must show
    // exactly four bytes with no spare room at the end. The position has to be moved to 2 first,
    // because such a stream starts at 0.
    auto stream = MemoryOutputStream::initWithData(data, false);
    ASSERT_TRUE(stream->SetPosition(2));
    ASSERT_TRUE(RirizoReruzu::WriteUShort(stream, 0x0403));
    EXPECT_EQ(data->vector(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(MemoryOutputStream, InitWithDataOverwritesFromTheStart) {
    auto data = MutableData::create({1, 2, 3});
    auto stream = MemoryOutputStream::initWithData(data, false);
    ASSERT_TRUE(RirizoReruzu::WriteUShort(stream, 0xBBAA));
    // Writing does not shorten the data: the third byte lies beyond the two written and stays.
    EXPECT_EQ(data->vector(), (std::vector<uint8_t>{0xAA, 0xBB, 3}));
}

TEST(MemoryInputStream, ReadsOnlyItsWindow) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    // With three arguments the first number is where the window starts and the second its length,
    // so only 5 and 6 can be read. With two arguments, as in the tests below, the number is the
    // length.
    auto stream = make<MemoryInputStream>(bytes, 4, 2);
    uint8_t out[4] = {};
    // Asks for four bytes and gets the two there are, stored from index 1 of the target. Once the
    // window is used up a read returns 0, which means the end and not an error.
    EXPECT_EQ(stream->ReadData(out, 1, 4), 2);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 6);
    bool more = true;
    EXPECT_FALSE(stream->HasBytesAvailable(&more));
    EXPECT_FALSE(more);
    EXPECT_EQ(stream->ReadData(out, 0, 1), 0);
}

TEST(MemoryInputStream, PositionsPastTheWindowReadNothing) {
    const uint8_t bytes[] = {1, 2, 3, 4};
    auto stream = make<MemoryInputStream>(bytes, 4);
    uint8_t out = 0;
    // Far beyond 32 bits: must not wrap round to the start of the data.
    EXPECT_TRUE(stream->SetOffset((uint64_t{1} << 32) + 1));
    EXPECT_EQ(stream->ReadData(&out, 0, 1), 0);
    EXPECT_FALSE(stream->HasBytesAvailable());
    stream->SetOffset(10);
    EXPECT_EQ(stream->ReadData(&out, 0, 1), 0);
    // 10 + 0xFFFFFFF9 is 0x100000003, which would wrap to 3 and make the last byte readable again.
    // The offset stops at the largest 32-bit value instead.
    EXPECT_EQ(stream->Skip(0xFFFFFFF9u), 0xFFFFFFFFu);  // 10 + count passes 32 bits
    EXPECT_EQ(stream->ReadData(&out, 0, 1), 0);
}

// The value readers copy straight from a memory window; the same window read through its
// virtual operations must give the same values, failures and positions, at a window that starts
// inside its buffer and with reads that run past its end.
class VirtualReadsWindow : public MemoryInputStream {
public:
    // Same window with the read mark cleared, so the value readers have to go through
    // HasBytesAvailable and ReadData.
    VirtualReadsWindow(const void* bytes, uint32_t windowOffset, uint32_t length)
        : MemoryInputStream(bytes, windowOffset, length) {
        m_bReadsFromMemory = false;
    }
};

// Runs a fixed series of reads and records each one as text, so two streams can be compared step
// by step and a mismatch shows where they part. The variables start with recognisable junk, which
// reveals whether a failed read changed its target.
std::vector<std::string> ReadsOfWindow(BaseBinaryInputStream* stream) {
    std::vector<std::string> steps;
    // Each read's answer (a raised read error included), the value it leaves and the position.
    auto step = [&](const char* what, const std::function<bool()>& read, const std::function<uint64_t()>& value) {
        std::string answer;
        try {
            answer = read() ? " ok " : " failed ";
        } catch (const Exception&) {
            answer = " raised ";
        }
        steps.push_back(what + answer + std::to_string(value()) + " at " + std::to_string(stream->GetOffset()));
        return answer == " ok ";
    };
    uint8_t byte = 0xAA;
    step(
        "byte", [&] { return RirizoReruzu::ReadByte(stream, &byte); }, [&] { return byte; });
    uint16_t word = 0xBBBB;
    step(
        "word", [&] { return RirizoReruzu::ReadUShort(stream, &word, false); }, [&] { return word; });
    uint32_t dword = 0xCCCCCCCC;
    step(
        "dword", [&] { return RirizoReruzu::ReadUInt(stream, &dword, true); }, [&] { return dword; });
    double number = -1.0;
    // Compared as raw bits, so that a NaN or a difference in the last digit is not hidden by
    // conversion to text.
    step(
        "double", [&] { return RirizoReruzu::ReadDouble(stream, &number); },
        [&] { return std::bit_cast<uint64_t>(number); });
    uint8_t three[3] = {7, 7, 7};
    step(
        "array", [&] { return RirizoReruzu::ReadCharArray(stream, three, 3, false); },
        [&] { return uint64_t(three[0] | three[1] << 8 | three[2] << 16); });
    // Resets the value before every attempt, so a failed read cannot show the previous one. The
    // window is finite, so some read must fail or raise, and that ends the loop.
    do dword = 0xDDDDDDDD;
    while (step(
        "tail", [&] { return RirizoReruzu::ReadUInt(stream, &dword, false); }, [&] { return dword; }));
    return steps;
}

TEST(MemoryInputStream, ValueReadsFromTheWindowMatchItsVirtualReads) {
    std::vector<uint8_t> buffer(40);
    // 0x11 is odd, so all 40 bytes differ even after wrapping at 256, and a read from the wrong
    // place gives a different value.
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(0x11 * i + 3);
    // The fixed reads take 1 + 2 + 4 + 8 + 3 = 18 bytes. A length of 10 therefore ends inside the
    // double, 17 inside the array, 26 exactly after two tail values, and 31 one byte into the
    // fourth.
    struct Window {
        uint32_t offset, length;
    };
    // Ends inside the first value, inside the double, inside the array, on a tail value's edge
    // and inside one.
    for (const Window w : {Window{0, 0}, Window{0, 2}, Window{5, 10}, Window{3, 17}, Window{1, 26}, Window{4, 31}}) {
        SCOPED_TRACE(std::to_string(w.offset) + "+" + std::to_string(w.length));
        auto direct = make<MemoryInputStream>(buffer.data(), w.offset, w.length);
        auto virtualReads = make<VirtualReadsWindow>(buffer.data(), w.offset, w.length);
        ASSERT_TRUE(direct->ReadsFromMemory());
        EXPECT_EQ(ReadsOfWindow(direct.get()), ReadsOfWindow(virtualReads.get()));
        // Past the end the raising reads raise on both paths.
        EXPECT_TRUE(RaisesReadError([&] { RirizoReruzu::ReadIntX(direct); }));
    }
}

TEST(MemoryInputStream, OwnedBufferIsFreedWithTheStream) {
    // The sanitizer reports a leak when an owning stream forgets its buffer.
    auto* buffer = static_cast<uint8_t*>(std::malloc(8));
    std::memset(buffer, 0x5A, 8);
    {
        // The window starts two bytes into the block, so the stream has to keep the pointer it was
        // given for freeing and not just the start of its window.
        auto stream = make<MemoryInputStream>(buffer, 2, 4, true);
        EXPECT_EQ(RirizoReruzu::ReadULongX(stream), 0x5A5A5A5Au);
    }
}

// The offset moves forward to the next point that lies a whole number of boundaries from the base.
// From 5 with base 2 and boundary 4 the distance is 3, so one more byte leads to 6. A start below
// the base, 1 against 3, moves up to the base itself, and an offset already on a boundary stays.
struct MoveCase {
    uint32_t start, base;
    uint16_t boundary;
    uint32_t expected;
};

class MoveToBoundaryTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveToBoundaryTest, AlignsFromTheBase) {
    const auto c = GetParam();
    std::vector<uint8_t> bytes(64);
    auto stream = make<MemoryInputStream>(bytes.data(), 64);
    stream->SetOffset(c.start);
    EXPECT_EQ(stream->MoveToBoundary(c.base, c.boundary), c.expected);
    EXPECT_EQ(stream->GetOffset(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveToBoundaryTest,
                         ::testing::Values(MoveCase{5, 0, 4, 8}, MoveCase{8, 0, 4, 8}, MoveCase{5, 2, 4, 6},
                                           MoveCase{1, 3, 4, 3}, MoveCase{0, 0, 512, 0},
                                           MoveCase{5, 0, 0, 5}));  // boundary 0 is refused

TEST(BaseBinaryInputStream, RewindStopsAtTheStart) {
    std::vector<uint8_t> bytes(16);
    auto stream = make<MemoryInputStream>(bytes.data(), 16);
    stream->SetOffset(3);
    // Rewinding further than the current offset stops at 0 instead of wrapping below it. Rewind
    // and Skip both return the new offset: 9 - 4 = 5, then 5 + 6 = 11, which leaves 5 of the 16
    // bytes.
    EXPECT_EQ(stream->Rewind(10), 0u);
    EXPECT_EQ(stream->GetOffset(), 0u);
    stream->SetOffset(9);
    EXPECT_EQ(stream->Rewind(4), 5u);
    EXPECT_EQ(stream->Skip(6), 11u);
    EXPECT_EQ(stream->GetBytesRemaining(), 5u);
}

// Position 10 lies 6 past base 4, so a boundary of 8 needs 2 zeros. A position already on a
// boundary gets none, rather than a whole block.
struct PadCase {
    uint32_t position, base, boundary;
    uint32_t zeros;
};

class PadToBoundaryTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadToBoundaryTest, WritesZerosUpToTheBoundary) {
    const auto c = GetParam();
    auto stream = make<MemoryOutputStream>();
    // Filled with 0xFF so that the zeros checked below can only come from the padding.
    std::vector<uint8_t> prefix(c.position, 0xFF);
    ASSERT_TRUE(RirizoReruzu::WriteData(stream, prefix.data(), 0, c.position));
    EXPECT_TRUE(stream->PadToBoundary(c.base, c.boundary));
    const auto bytes = WrittenBytes(*stream);
    ASSERT_EQ(bytes.size(), c.position + c.zeros);
    for (uint32_t i = c.position; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, PadToBoundaryTest,
                         ::testing::Values(PadCase{100, 0, 512, 412}, PadCase{512, 0, 512, 0}, PadCase{0, 0, 512, 0},
                                           PadCase{10, 4, 8, 2}, PadCase{1, 0, 70000, 69999}));  // beyond 16 bits

TEST(BaseBinaryOutputStream, PaddingReportsAFailedWrite) {
    // The base class cannot store anything, so its writes fail, and the padding has to pass that
    // failure on.
    auto cannotWrite = make<BaseBinaryOutputStream>();
    EXPECT_FALSE(cannotWrite->Pad(3));
    // Position 0 measured from base 1 lies 3 short of the next multiple of 4.
    EXPECT_FALSE(cannotWrite->PadToBoundary(1, 4));
    auto stream = make<MemoryOutputStream>();
    // A boundary of 0 has no multiples to reach and is refused, while padding by 0 bytes has
    // nothing to write and succeeds.
    EXPECT_FALSE(stream->PadToBoundary(0, 0));
    EXPECT_TRUE(stream->Pad(0));
}

TEST(LengthOutputStream, CountsWithoutStoring) {
    auto stream = make<LengthOutputStream>();
    std::vector<uint8_t> ten(10);
    EXPECT_EQ(stream->WriteData(ten.data(), 0, 10), 10);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(stream->WriteByte(1));
    // Ten bytes in one block and three single ones. The position stays 0 and cannot be set, even
    // to 0, so a writer that needs to go back and patch earlier bytes cannot use this stream. The
    // double later adds 8 to make 21.
    EXPECT_EQ(stream->GetLength(), 13u);
    EXPECT_EQ(stream->GetPosition(), 0u);
    EXPECT_FALSE(stream->SetPosition(0));
    ASSERT_TRUE(RirizoReruzu::WriteDouble(stream, 1.0));
    EXPECT_EQ(stream->GetLength(), 21u);
}

// A stream that has nothing yet but says more may arrive, then delivers.
class SlowStream : public BaseBinaryInputStream {
public:
    // While waits remain, each call uses one up and answers "nothing now, but more may come".
    // After that the answer is final: bytes are there until two have been delivered, and then
    // neither bytes nor hope of more.
    bool HasBytesAvailable(bool* more) override {
        if (m_waits > 0) {
            --m_waits;
            if (more) *more = true;
            return false;
        }
        if (more) *more = false;
        return m_position < 2;
    }
    int32_t ReadData(void* buffer, uint32_t offset, uint32_t count) override {
        if (count == 0 || m_position >= 2) return 0;
        static_cast<uint8_t*>(buffer)[offset] = static_cast<uint8_t>(0x40 + m_position++);
        // Each byte delivered is followed by another wait, so a reader that asks for two gets one
        // at a time and has to poll again in between.
        m_waits = 1;
        return 1;
    }
    int m_waits = 2;
    uint32_t m_position = 0;
};

TEST(RirizoReruzuReadData, WaitsWhileMoreMayArriveThenStopsAtTheEnd) {
    auto stream = make<SlowStream>();
    // The bytes arrive as 0x40 and then 0x41, and the low byte comes first. Giving up at the first
    // empty answer would fail here, and ignoring the final "no more" would make the next read wait
    // for ever.
    EXPECT_EQ(RirizoReruzu::ReadUShortX(stream), 0x4140);
    uint8_t b = 0;
    EXPECT_FALSE(RirizoReruzu::ReadCharArray(stream, &b, 1, false));
}

class FileStreams : public ::testing::Test {
protected:
    // A new fixture object is made for every test, so each one starts with a folder of its own and
    // file names may repeat between tests.
    TemporaryFolder folder;
};

TEST_F(FileStreams, AppendingStartsAtTheFileSize) {
    folder.write("a.bin", std::vector<uint8_t>(100, 7));
    {
        // The inner block destroys the stream before the file is read back. The value is stored
        // low byte first, so 0x64636261 appears in the file as "abcd".
        auto stream = make<FileOutputStream>(folder.engine("a.bin"), true);
        EXPECT_EQ(stream->GetPosition(), 100u);
        EXPECT_TRUE(RirizoReruzu::WriteUInt(stream, 0x64636261));
        EXPECT_EQ(stream->GetPosition(), 104u);
    }
    const std::string contents = folder.read("a.bin");
    ASSERT_EQ(contents.size(), 104u);
    EXPECT_EQ(contents.substr(100), "abcd");
}

TEST_F(FileStreams, CreatingEmptiesAnExistingFile) {
    folder.write("a.bin", "old contents");
    {
        auto stream = make<FileOutputStream>(folder.engine("a.bin"), false);
        EXPECT_EQ(stream->GetPosition(), 0u);
        EXPECT_TRUE(RirizoReruzu::WriteByte(stream, 'x'));
    }
    EXPECT_EQ(folder.read("a.bin"), "x");
}

TEST_F(FileStreams, SetPositionMovesWhereTheNextBytesGo) {
    {
        auto stream = make<FileOutputStream>(folder.engine("p.bin"), false);
        ASSERT_TRUE(RirizoReruzu::WriteData(stream, "abcdef", 0, 6));
        // Follows the same rule as the memory stream: a position past the end is refused and the
        // old one kept, so no gap can appear in the file. Writing at 2 replaces "cd" without
        // cutting off "ef", and position 6 appends again.
        EXPECT_FALSE(stream->SetPosition(7));
        EXPECT_EQ(stream->GetPosition(), 6u);
        ASSERT_TRUE(stream->SetPosition(2));
        EXPECT_EQ(stream->GetPosition(), 2u);
        ASSERT_TRUE(RirizoReruzu::WriteData(stream, "XY", 0, 2));
        EXPECT_EQ(stream->GetPosition(), 4u);
        ASSERT_TRUE(stream->SetPosition(6));
        ASSERT_TRUE(RirizoReruzu::WriteByte(stream, '!'));
    }
    EXPECT_EQ(folder.read("p.bin"), "abXYef!");
}

TEST_F(FileStreams, UnopenableOutputFailsWithoutHanging) {
    // Opening for output does not raise when the folder is missing. The stream exists but has no
    // space, and every write and pad on it has to return false instead of waiting for space to
    // appear.
    auto stream = make<FileOutputStream>(folder.engine("missing/folder/x.bin"), false);
    EXPECT_FALSE(stream->HasSpaceAvailable());
    EXPECT_FALSE(RirizoReruzu::WriteUInt(stream, 1));
    EXPECT_FALSE(RirizoReruzu::WriteByte(stream, 1));
    EXPECT_FALSE(stream->Pad(4));
}

TEST_F(FileStreams, InputReadsToTheEndThenStops) {
    folder.write("in.bin", std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05});
    auto stream = make<FileInputStream>(folder.engine("in.bin"));
    EXPECT_EQ(stream->GetLength(), 5u);
    EXPECT_EQ(RirizoReruzu::ReadULongX(stream), 0x04030201u);
    EXPECT_EQ(stream->GetOffset(), 4u);
    EXPECT_EQ(RirizoReruzu::ReadByteX(stream), 5);
    bool more = true;
    EXPECT_FALSE(stream->HasBytesAvailable(&more));
    EXPECT_FALSE(more);
    uint16_t value = 0xAAAA;
    EXPECT_FALSE(RirizoReruzu::ReadUShort(stream, &value, false));
    // A read that fails for lack of bytes leaves the caller's variable as it was.
    EXPECT_EQ(value, 0xAAAA);
    EXPECT_TRUE(RaisesReadError([&] { RirizoReruzu::ReadByteX(stream); }));

    // Reaching the end is not permanent: after moving back the stream reads again, here bytes 1
    // and 2.
    ASSERT_TRUE(stream->SetOffset(1));
    EXPECT_EQ(RirizoReruzu::ReadUShortX(stream), 0x0302);
}

TEST_F(FileStreams, InputRaisesReadErrorForWhatCannotBeRead) {
    folder.write("empty.bin", "");
    std::filesystem::create_directory(folder.path() / "sub");
    EXPECT_TRUE(RaisesReadError([&] { make<FileInputStream>(folder.engine("none.bin")); }));
    EXPECT_TRUE(RaisesReadError([&] { make<FileInputStream>(folder.engine("sub")); }));
    EXPECT_TRUE(RaisesReadError([&] { make<FileInputStream>(nullptr); }));
    // A path holding U+0000 would name a different file once cut as a C string.
    folder.write("cut", "x");
    // The zero byte is added as a counted string, since a literal would lose it. Cut there, the
    // path would name the file just written and open without an error, which is what the test
    // rules out.
    auto cut = String::fromUTF8(folder.native("cut") + std::string(1, '\0') + "x");
    EXPECT_TRUE(RaisesReadError([&] { make<FileInputStream>(cut.get()); }));
    auto empty = make<FileInputStream>(folder.engine("empty.bin"));
    EXPECT_EQ(empty->GetLength(), 0u);
    EXPECT_FALSE(empty->HasBytesAvailable());
    auto none = make<FileInputStream>();
    EXPECT_FALSE(none->HasBytesAvailable());
    // A stream that was never given a file answers -1, while one that has reached its end answers
    // 0.
    EXPECT_EQ(none->ReadData(nullptr, 0, 0), -1);
}

TEST_F(FileStreams, FilesBeyond32BitsAreRefused) {
    const std::string path = folder.native("huge.bin");
    { std::ofstream create(path); }
    // Sparse: takes no disk space.
    ASSERT_EQ(::truncate(path.c_str(), (off_t{1} << 32) + 5), 0);
    EXPECT_TRUE(RaisesReadError([&] { make<FileInputStream>(folder.engine("huge.bin")); }));
    // Positions are 32-bit, and this size cut to 32 bits would be 5, so appending would start near
    // the front of the file. The output stream refuses by offering no space, and the file must
    // keep its size.
    auto append = make<FileOutputStream>(folder.engine("huge.bin"), true);
    EXPECT_FALSE(append->HasSpaceAvailable());
    EXPECT_EQ(std::filesystem::file_size(path), (uint64_t{1} << 32) + 5);
}

TEST_F(FileStreams, WriteBinaryDataToFileReplacesTheWholeFile) {
    folder.write("doc.bin", "a much longer old content");
    const uint8_t bytes[] = {'n', 'e', 'w'};
    // The new contents are shorter than the old, so any old bytes left behind would show. Null
    // with a count of 0 is allowed and creates an empty file, and the folder listing at the end
    // shows that no helper file remains.
    EXPECT_TRUE(FileOutputStream::WriteBinaryDataToFile(folder.engine("doc.bin"), bytes, 3));
    EXPECT_EQ(folder.read("doc.bin"), "new");
    EXPECT_TRUE(FileOutputStream::WriteBinaryDataToFile(folder.engine("empty.bin"), nullptr, 0));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "empty.bin"), 0u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"doc.bin", "empty.bin"}));
}

TEST_F(FileStreams, WriteBinaryDataToFileKeepsThePermissionsOfTheFileItReplaces) {
    folder.write("doc.bin", "old");
    // 0640 differs from the 0644 that a new file commonly gets, so a replacement that ignored the
    // old permissions would be noticed.
    std::filesystem::permissions(folder.path() / "doc.bin", std::filesystem::perms(0640));
    ASSERT_TRUE(FileOutputStream::WriteBinaryDataToFile(folder.engine("doc.bin"), "new", 3));
    EXPECT_EQ(std::filesystem::status(folder.path() / "doc.bin").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

TEST_F(FileStreams, FailedSaveLeavesTheOldFileIntact) {
    folder.write("doc.bin", "old content");
    std::filesystem::create_directory(folder.path() / "dir");
    std::vector<uint8_t> big(100000, 'z');

    // A write that runs out of room part way (file size limit: works as root too).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the code under test can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. 4096 is well below the
    // 100000 bytes to be saved, so the write fails part way.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the handler are restored, because
    // both apply to the whole process and would also affect the test's own output files.
    const bool written = FileOutputStream::WriteBinaryDataToFile(folder.engine("doc.bin"), big.data(), 100000);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(folder.read("doc.bin"), "old content");
    // A folder cannot be replaced by a file.
    EXPECT_FALSE(FileOutputStream::WriteBinaryDataToFile(folder.engine("dir"), "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "dir"));
    EXPECT_FALSE(FileOutputStream::WriteBinaryDataToFile(folder.engine("missing/doc.bin"), "x", 1));
    // Three saves have failed by now, and none may leave a temporary file behind.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"dir", "doc.bin"}));
}

TEST_F(FileStreams, DataOutputStreamWritesUTF8TextAndCountsCodeUnits) {
    {
        DataOutputStream out(folder.engine("export.csv"));
        // The return value counts UTF-16 units, not bytes: the accented letter is one unit and two
        // bytes, so 5 units become 6 bytes. The emoji below is a surrogate pair, 2 units and 4
        // bytes.
        EXPECT_EQ(out.WriteANSIString(u"caf\u00E9,"_s), 5);
        EXPECT_EQ(out.WriteANSIStringLiteral(u"\U0001F600"_s), 2);
        EXPECT_EQ(out.WriteANSIString(nullptr), 0);
        EXPECT_EQ(out.WriteData("\r\n", 0, 2), 2);
    }
    EXPECT_EQ(folder.read("export.csv"), "caf\xC3\xA9,\xF0\x9F\x98\x80\r\n");

    DataOutputStream none;
    // With no file behind it, raw data answers -1 but text answers 0, so a caller has to test the
    // two differently. The base class answers -1 to all three calls.
    EXPECT_EQ(none.WriteData("x", 0, 1), -1);
    EXPECT_EQ(none.WriteANSIString(u"x"_s), 0);
    DataOutputStream unopenable(folder.engine("missing/export.csv"));
    EXPECT_EQ(unopenable.WriteANSIString(u"x"_s), 0);
    auto base = make<WSBaseOutputStream>();
    EXPECT_EQ(base->WriteANSIString(u"x"_s), -1);
    EXPECT_EQ(base->WriteANSIStringLiteral(u"x"_s), -1);
    EXPECT_EQ(base->WriteData("x", 0, 1), -1);
}

// What a signal handler removes: the temporary files of replacements still being written, and
// nothing that was already put in place.
TEST(FileReplacement, UnfinishedFilesAreRemovedOnRequestAndFinishedOnesStay) {
    TemporaryFolder folder;
    folder.write("done.bin", std::string("earlier"));
    {
        // Committed and destroyed before the clean-up runs, so it must no longer count as
        // unfinished.
        FileReplacement finished(folder.engine("done.bin"));
        ASSERT_TRUE(finished.Write("new", 3));
        ASSERT_TRUE(finished.Commit());
    }
    FileReplacement pending(folder.engine("pending.bin"));
    ASSERT_TRUE(pending.Write("half", 4));
    // One entry is done.bin and the other the temporary file; pending.bin itself does not appear
    // before a commit.
    EXPECT_EQ(folder.entries().size(), 2u) << "the temporary file sits beside its target";
    // A static call that needs no object at hand. The pending replacement is still alive here and
    // has to cope with its file disappearing, so the failed commit that follows must not create
    // the target either.
    FileReplacement::RemoveUnfinishedFiles();
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"done.bin"}));
    EXPECT_EQ(folder.read("done.bin"), "new");
    EXPECT_FALSE(pending.Commit()) << "its temporary file is gone, so it cannot be put in place";
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"done.bin"}));
}
