/*
 * Feeds hand-built record bytes to the shared record bases and checks the decoded fields, the
 * reported length and the bytes written back. Most cases are rows of a table whose factory makes a
 * new record, which is then read, measured and written. Reads leave nothing behind: bytes that
 * fill no whole character stay with the record and return on writing. Bodies too short for their
 * fixed part must raise an error, while a colour operand that sets up no colour just returns
 * false. Two small subclasses supply the hooks that the difference container and the colour
 * operand leave to their derived classes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTRecordBases.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A record with nothing left over may hold no byte list at all, so null counts as 0.
uint32_t keptBytesOf(const PPTRecordBase* record) {
    return record->m_pUnknownTrailingBytes ? uint32_t(record->m_pUnknownTrailingBytes->size()) : 0;
}

// A difference container with a flags word and nothing else, as the simplest of them are.
class FlagsOnlyDiffContainer : public DiffContainerBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream, Object*) override {
        flags = RirizoReruzu::ReadULongX(stream);
        return true;
    }
    bool WriteBody(BaseBinaryOutputStream* stream, Object*) override { return RirizoReruzu::WriteULong(stream, flags); }
    // Adds the flags word to what the base counts: 24 bytes of headers and leading fields plus 4
    // gives the 28 expected below.
    uint32_t GetLength() override { return DiffContainerBase::GetLength() + 4; }
    uint32_t flags = 0;
};

}  // namespace

TEST(PPTRecordBases, StringAtomsReadTheirCharactersAndKeepWhatIsLeft) {
    // A body of 0x20002 bytes keeps only 2 under a 17-bit mask (0x20002 & 0x1FFFF), so one
    // character is read and 0x20000 bytes are left over. The 0xFF filling would show up if it were
    // taken as text or lost on writing.
    std::vector<uint8_t> beyondTheMask(0x20002, 0xFF);
    beyondTheMask[0] = 'x';
    beyondTheMask[1] = 0;
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        uint16_t instance;
        std::vector<uint8_t> body;
        uint32_t characters;
        uint32_t keptBytes;
    };
    const Case cases[] = {
        {"unicode, empty", [] { return make<FriendlyNameAtom>(); }, 0, {}, 0, 0},
        {"unicode", [] { return make<TargetAtom>(); }, 1, {'a', 0, 'b', 0, 'c', 0}, 3, 0},
        {"unicode, odd length", [] { return make<TargetAtom>(); }, 1, {'a', 0, 'b', 0, 'c', 0, '!'}, 3, 1},
        {"printable, empty", [] { return make<AuthorNameAtom>(); }, 0, {}, 0, 0},
        {"printable", [] { return make<FooterAtom>(); }, 2, {'h', 0, 'i', 0}, 2, 0},
        {"printable, odd length", [] { return make<FooterAtom>(); }, 2, {'h', 0, 'i', 0, '!'}, 2, 1},
        {"printable, beyond 17 bits", [] { return make<FooterAtom>(); }, 2, beyondTheMask, 1, 0x20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, c.instance, 0x0FBA, c.body);
        Ref<PPTRecordBase> atom = c.make();
        // Checked before the read, so the instance is the one the atom's own constructor sets, not
        // one taken from the bytes.
        EXPECT_EQ(atom->rh_.recInstance, c.instance);
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), bytes));
        // The two string families share no text member: one holds the characters and their count
        // itself, the other in a nested string, so the cast picks which to check.
        if (auto* unicode = dynamic_cast<UnicodeStringRecordBase*>(atom.get())) {
            EXPECT_EQ(unicode->m_ulChars, c.characters);
            // An empty body has no first byte to compare with.
            if (c.characters) {
                EXPECT_EQ(unicode->m_str[0], c.body[0]);
            }
        } else {
            auto* printable = dynamic_cast<PrintableUnicodeStringRecordBase*>(atom.get());
            ASSERT_NE(printable, nullptr);
            EXPECT_EQ(printable->m_str.m_ulChars, c.characters);
            if (c.characters) {
                EXPECT_EQ(printable->m_str.m_pBytes[0], c.body[0]);
            }
        }
        EXPECT_EQ(keptBytesOf(atom.get()), c.keptBytes);
        EXPECT_EQ(PPTWrittenBytes(atom.get()), bytes);
        EXPECT_EQ(atom->GetLength(), bytes.size());
    }

    std::vector<uint8_t> cut = PPTRecordBytes(0, 0, 0x0FBA, {'a', 0});
    // The length field sits at offset 4 of the header. It now claims 4 body bytes where the stream
    // holds 2.
    tsr::testing::PutLE32At(cut, 4, 4);
    EXPECT_FALSE(PPTReadErrorReason([&] { ReadPPTRecordFrom(make<FriendlyNameAtom>().get(), cut); }).empty());
}

TEST(PPTRecordBases, UnicodeStringAtomsMatchByTheirCharacters) {
    auto read = [](const std::vector<uint8_t>& body) {
        auto atom = make<TargetAtom>();
        EXPECT_TRUE(ReadPPTRecordFrom(atom.get(), PPTRecordBytes(0, 1, 0x0FBA, body)));
        return atom;
    };
    EXPECT_TRUE(read({'a', 0, 'b', 0})->Match(read({'a', 0, 'b', 0}).get()));
    EXPECT_FALSE(read({'a', 0, 'b', 0})->Match(read({'a', 0, 'c', 0}).get()));
}

TEST(PPTRecordBases, TimingValuesCountTheirHeaderInTheirLength) {
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        uint16_t type;
        std::vector<uint8_t> body;
        // Whole record length: the 8-byte header plus the body, so a one-byte value gives 9 and
        // five 32-bit fields give 28. The odd byte after a string counts too: 8 + 1 type byte + 2
        // for the character + 1 = 12.
        uint32_t length;
    };
    const Case cases[] = {
        {"one value", [] { return make<TimeRecordBase>(0); }, 0xF142, {5}, 9},
        {"a string value", [] { return make<TimeStringBase>(); }, 0xF142, {3, 'o', 0, 'n', 0}, 13},
        {"a string value with an odd byte", [] { return make<TimeStringBase>(); }, 0xF142, {3, 'o', 0, 'n'}, 12},
        {"an element", [] { return make<VisualAtomBase>(0, 0, 0x2AFC, 0); }, 0x2AFC, LE32Bytes({0xFFFFFFFE}), 12},
        {"a sound or shape target", [] { return make<VisualSoundShapeBase>(0, 0); }, 0x2AFB,
         LE32Bytes({1, 0xFFFFFFFF, 3, 4, 0x80000000}), 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, c.type, c.body);
        Ref<PPTRecordBase> record = c.make();
        ASSERT_TRUE(ReadPPTRecordFrom(record.get(), bytes));
        EXPECT_EQ(record->GetLength(), c.length);
        EXPECT_EQ(PPTWrittenBytes(record.get()), bytes);
    }

    // Values given to the constructor stand until a read replaces them.
    auto target = make<VisualSoundShapeBase>(7, 8);
    EXPECT_EQ(target->type, 7);
    EXPECT_EQ(target->refType, 8);
    ASSERT_TRUE(
        ReadPPTRecordFrom(target.get(), PPTRecordBytes(0, 0, 0x2AFB, LE32Bytes({1, 0xFFFFFFFF, 3, 4, 0x80000000}))));
    EXPECT_EQ(target->type, 1);
    // The same 32 bits read differently by field: refType and data2 are signed, so 0xFFFFFFFF
    // becomes -1 and 0x80000000 becomes INT32_MIN.
    EXPECT_EQ(target->refType, -1);
    EXPECT_EQ(target->soundIdRef, 3u);
    EXPECT_EQ(target->data1, 4u);
    EXPECT_EQ(target->data2, INT32_MIN);

    auto text = make<TimeStringBase>();
    ASSERT_TRUE(ReadPPTRecordFrom(text.get(), PPTRecordBytes(0, 0, 0xF142, {3, 'o', 0, 'n', 0})));
    // Built from pointer and count, so no terminator is relied on. The count is 2: five body bytes
    // less the type byte, halved.
    EXPECT_EQ(std::u16string(text->stringValue, text->m_ulChars), u"on");
    // A string value without even its type byte.
    EXPECT_FALSE(PPTReadErrorReason([&] {
                     ReadPPTRecordFrom(make<TimeStringBase>().get(), PPTRecordBytes(0, 0, 0xF142, {}));
                 }).empty());
}

TEST(PPTRecordBases, ColourOperandsForwardToTheColourTheyHold) {
    class ModelOnlyColor : public VariableTypeColorRecord {
    public:
        // Makes the colour without touching the stream, leaving all four bytes for the colour's
        // own read.
        bool SetupContainedColor(BaseBinaryInputStream*, Object*) override {
            m_pContainedColor = make<ColorBase>();
            return true;
        }
    };
    const std::vector<uint8_t> bytes = LE32Bytes({0x01020304});
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    VariableTypeColorRecord none;
    // With no colour set up the read fails and must consume nothing, since the next read takes its
    // four bytes from the same stream.
    EXPECT_FALSE(none.ReadFromStream(&stream, nullptr));
    EXPECT_EQ(none.GetLength(), 0u);

    auto color = make<ModelOnlyColor>();
    ASSERT_TRUE(color->ReadFromStream(&stream, nullptr));
    EXPECT_EQ(color->m_pContainedColor->model, 0x01020304u);
    EXPECT_EQ(color->GetLength(), 4u);
    EXPECT_EQ(
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return color->WriteToStream(out, nullptr); }),
        bytes);
}

TEST(PPTRecordBases, DifferenceContainersLeadWithTheirHeadersAndCountEveryByteAfterTheFirst) {
    // Container header, atom header (its length kept as read), fIndex, three reserved bytes,
    // gmiTag, then this container's flags word.
    const std::vector<uint8_t> atomHeader = PPTRecordBytes(0, 0, 0x2EEE, {});
    std::vector<uint8_t> bytes = ConcatBytes(
        {PPTRecordBytes(0xF, 0, 0x2EED, ConcatBytes({atomHeader, {7, 1, 2, 3}, LE32Bytes({0xFFFFFFFB, 0x8001})}))});
    // Offset 12 is the length field of the inner atom header, which starts at 8 after the
    // container's own header.
    tsr::testing::PutLE32At(bytes, 12, 12);
    auto container = make<FlagsOnlyDiffContainer>();
    uint32_t end = 0;
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), bytes, &end));
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(container->rhs->rhAtom.recType, 0x2EEE);
    EXPECT_EQ(container->rhs->rhAtom.recLen, 12u);
    EXPECT_EQ(container->rhs->fIndex, 7);
    EXPECT_EQ(container->rhs->gmiTag, -5);
    EXPECT_EQ(container->flags, 0x8001u);
    EXPECT_EQ(container->GetLength(), 28u);

    // A wrong length set here must not reach the output: writing restores 20, the 28 bytes less
    // the container's 8-byte header.
    container->rhs->rh_.recLen = 3;
    std::vector<uint8_t> expected = bytes;
    // Bytes 17 to 19 are the reserved ones after fIndex at 16. They were read as 1, 2, 3 but are
    // written as zeros, the one difference from the input.
    expected[17] = expected[18] = expected[19] = 0;
    EXPECT_EQ(PPTWrittenBytes(container.get()), expected);
    EXPECT_EQ(container->GetHeader()->recLen, 20u);

    // Headers a parent read ahead, handed over.
    auto other = make<FlagsOnlyDiffContainer>();
    // No stream is read here, so the values checked next can only have come from the first
    // container's headers.
    other->SetupRecordHeaders(container->rhs.get());
    EXPECT_TRUE(other->rhs->rhAtom.Match(&container->rhs->rhAtom));
    EXPECT_EQ(other->rhs->gmiTag, -5);
    EXPECT_EQ(other->rhs->fIndex, 7);

    // The leading bytes must lie inside the container.
    std::vector<uint8_t> shortContainer = PPTRecordBytes(0xF, 0, 0x2EED, ConcatBytes({atomHeader, {7, 1, 2}}));
    // The body holds 11 of the 16 leading bytes. The zeros after it let the stream supply the
    // rest, but they lie outside the container and must not be used.
    shortContainer.insert(shortContainer.end(), 8, 0);
    EXPECT_FALSE(
        PPTReadErrorReason([&] { ReadPPTRecordFrom(make<FlagsOnlyDiffContainer>().get(), shortContainer); }).empty());
}
