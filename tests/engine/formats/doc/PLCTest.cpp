/*
 * Checks editing, searching, reading and writing of a PLC, a table that holds one more position
 * than it has elements. The table asks its subclass for the element length and for new elements,
 * so a small subclass with two-byte elements is enough to drive it. The edit and lookup tests
 * start from plcOfTwo, while the others build or read a table of their own. Results are compared
 * as two plain lists, from plcPositions and plcValues.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/doc/PLC.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// A two-byte element, enough to tell elements apart after edits.
class PlcTestWord : public PLCElement {
public:
    explicit PlcTestWord(uint16_t value = 0) : m_value(value) {}
    bool Read(BaseBinaryInputStream* stream) override { return RirizoReruzu::ReadWord(stream, &m_value); }
    bool Write(BaseBinaryOutputStream* stream) override { return RirizoReruzu::WriteWord(stream, m_value); }
    uint16_t m_value;
};

class PlcOfTestWords : public PLC {
public:
    // Has to equal the two bytes that PlcTestWord reads and writes, because the number of elements
    // follows from it: 21 bytes give (21 - 4) / (4 + 2) = 2 elements.
    uint32_t GetElementLength() override { return 2; }
    Ref<PLCElement> CreateElement() override { return make<PlcTestWord>(); }
};

std::vector<uint32_t> plcPositions(const PLC& plc) {
    // A table that has had nothing added or read has no position array, which comes back as an
    // empty list.
    if (!plc.m_pCPs) return {};
    // The length comes from m_uiElements, while plcValues walks m_pElements, so each list checks
    // its own member.
    return std::vector<uint32_t>(plc.m_pCPs, plc.m_pCPs + plc.m_uiElements + 1);
}

std::vector<uint16_t> plcValues(const PLC& plc) {
    std::vector<uint16_t> values;
    for (const Ref<Object>& entry : plc.m_pElements->objects()) {
        const PlcTestWord* word = cast<PlcTestWord>(entry.get());
        // An entry with no element behind it shows up as 0xFFFF, so its slot still counts in the
        // comparison.
        values.push_back(word ? word->m_value : 0xFFFF);
    }
    return values;
}

// Positions 0, 5, 9 with elements 1 and 2.
Ref<PlcOfTestWords> plcOfTwo() {
    Ref<PlcOfTestWords> plc = make<PlcOfTestWords>();
    // On a new table the 9 becomes the last position, giving 0, 9. The second call finds a last
    // position in place and only inserts 5 before it.
    plc->AddElementEx(0, make<PlcTestWord>(1), 9, false, 0);
    plc->AddElementEx(5, make<PlcTestWord>(2), 9, false, 0);
    return plc;
}

TEST(PLC, EditsMovePositionsAsTheCallerAsks) {
    struct EditCase {
        const char* name;
        void (*edit)(PLC&);
        std::vector<uint32_t> positions;
        std::vector<uint16_t> values;
    };
    // The last argument of AddElementEx is added to the positions after the new one. Adding at 5
    // with 2 gives 0, 5, 5, 11 when the new element goes after its equal, and 0, 5, 7, 11 when it
    // goes before. Deleting closes the gap: without the first element, 5 and 9 each drop by 5 to 0
    // and 4.
    const EditCase cases[] = {
        {"as built", [](PLC&) {}, {0, 5, 9}, {1, 2}},
        {"add after equal starts",
         [](PLC& p) { EXPECT_EQ(p.AddElementEx(5, make<PlcTestWord>(3), 0, false, 2), 2u); },
         {0, 5, 5, 11},
         {1, 2, 3}},
        {"add before equal starts",
         [](PLC& p) { EXPECT_EQ(p.AddElementEx(5, make<PlcTestWord>(3), 0, true, 2), 1u); },
         {0, 5, 7, 11},
         {1, 3, 2}},
        {"delete the first", [](PLC& p) { EXPECT_EQ(p.DeleteElement(0), 1u); }, {0, 4}, {2}},
        {"drop the last position", [](PLC& p) { EXPECT_EQ(p.DeleteElementEx(2, 0), 1u); }, {0, 5}, {1, 2}},
        {"add at the last position",
         [](PLC& p) { EXPECT_EQ(p.AddElementEx(9, make<PlcTestWord>(3), 0, true, 4), 2u); },
         {0, 5, 9, 13},
         {1, 2, 3}},
        {"add with no element", [](PLC& p) { p.AddCPAndElement(7, nullptr, 2); }, {0, 5, 7, 9}, {1, 2, 0xFFFF}},
        {"empty keeps the first position",
         [](PLC& p) {
             // The position that stays behind, 0, acts as the last one, so the 50 is ignored and 3
             // is placed in front of it.
             p.Empty();
             EXPECT_EQ(p.AddElementEx(3, make<PlcTestWord>(3), 50, false, 0), 0u);
         },
         {3, 0},
         {3}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PlcOfTestWords> plc = plcOfTwo();
        c.edit(*plc);
        EXPECT_EQ(plcPositions(*plc), c.positions);
        EXPECT_EQ(plcValues(*plc), c.values);
    }
}

TEST(PLC, FreshTableTakesTheInitialLastPosition) {
    Ref<PlcOfTestWords> plc = make<PlcOfTestWords>();
    EXPECT_EQ(plc->GetLength(), 4u);
    EXPECT_TRUE(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plc->Write(s); }).empty());
    EXPECT_EQ(plc->AddElementEx(10, make<PlcTestWord>(1), 20, false, 0), 0u);
    EXPECT_EQ(plcPositions(*plc), (std::vector<uint32_t>{10, 20}));
}

TEST(PLC, LookupsByPosition) {
    Ref<PlcOfTestWords> plc = plcOfTwo();
    plc->AddElementEx(5, make<PlcTestWord>(3), 0, true, 0);  // 0, 5, 5, 9: element 1 is empty
    EXPECT_EQ(plc->FindElementByPosition(0, false), 0);
    EXPECT_EQ(plc->FindElementByPosition(8, false), 2);
    EXPECT_EQ(plc->FindElementByPosition(5, false), 2) << "an empty element is skipped";
    EXPECT_EQ(plc->FindElementByPosition(5, true), 1);
    EXPECT_EQ(plc->FindElementByPosition(9, false), -1) << "the last position is in no element";
    EXPECT_EQ(plc->FindElementByPosition(9, true), -1);
    // Three elements have four positions, so index 3 is the end of the last element and 4 is out
    // of range.
    EXPECT_EQ(plc->GetElementPosition(3), 9u);
    EXPECT_EQ(plc->GetElementPosition(4), 0xFFFFFFFFu);
    ASSERT_NE(plc->GetElementByPosition(5), nullptr);
    // GetElementByPosition wants an exact start and takes the first of equal ones: 5 gives the
    // empty element 1, and 6 gives null though it lies inside element 2.
    EXPECT_EQ(static_cast<PlcTestWord*>(plc->GetElementByPosition(5))->m_value, 3);
    EXPECT_EQ(plc->GetElementByPosition(6), nullptr);
    EXPECT_EQ(plc->GetElementByPosition(9), nullptr);
}

TEST(PLC, ReadsWholeElementsAndWritesThemBack) {
    std::vector<uint8_t> bytes;
    for (uint32_t cp : {0u, 5u, 9u}) tsr::testing::AppendLE32(bytes, cp);
    tsr::testing::AppendLE16(bytes, 0x1111);
    tsr::testing::AppendLE16(bytes, 0x2222);
    std::vector<uint8_t> withSpare = bytes;
    withSpare.insert(withSpare.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE});  // less than one more entry
    MemoryInputStream stream(withSpare.data(), uint32_t(withSpare.size()));
    Ref<PlcOfTestWords> plc = make<PlcOfTestWords>();
    // A further element needs 6 bytes, 4 for a position and 2 for the value. The 5 spare bytes
    // cannot hold one, so the stream stops at 16, not 21.
    ASSERT_TRUE(plc->Read(&stream, uint32_t(withSpare.size())));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    EXPECT_EQ(plcPositions(*plc), (std::vector<uint32_t>{0, 5, 9}));
    EXPECT_EQ(plcValues(*plc), (std::vector<uint16_t>{0x1111, 0x2222}));
    EXPECT_EQ(plc->GetLength(), bytes.size());
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plc->Write(s); }), bytes);
}

TEST(PLC, HostileLengthsFailBeforeAnythingIsAllocated) {
    const std::vector<uint8_t> bytes(16, 0);
    // Lengths 0 to 3 cannot hold a single position, and 17 and 0xFFFFFFFF exceed the 16 bytes in
    // the stream. Read has to refuse them before it moves the stream.
    for (uint32_t length : {0u, 1u, 2u, 3u, 17u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<PlcOfTestWords> plc = make<PlcOfTestWords>();
        EXPECT_FALSE(plc->Read(&stream, length));
        EXPECT_EQ(plc->m_pCPs, nullptr);
        EXPECT_EQ(plc->m_uiElements, 0u);
        EXPECT_EQ(stream.GetOffset(), 0u);
    }
    // Exactly 4 bytes: one position and no elements, written as nothing.
    MemoryInputStream stream(bytes.data(), 4);
    Ref<PlcOfTestWords> plc = make<PlcOfTestWords>();
    EXPECT_TRUE(plc->Read(&stream, 4));
    EXPECT_EQ(plc->GetElementCount(), 0u);
}

TEST(PLC, AnElementThatFailsToReadFailsTheTable) {
    // The base element reads nothing and fails: a table of that kind keeps only its positions.
    class PlcOfBaseElements : public PLC {
    public:
        uint32_t GetElementLength() override { return 2; }
        Ref<PLCElement> CreateElement() override { return make<PLCElement>(); }
    };
    std::vector<uint8_t> bytes;
    for (uint32_t cp : {0u, 5u}) tsr::testing::AppendLE32(bytes, cp);
    tsr::testing::AppendLE16(bytes, 0);
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<PlcOfBaseElements> plc = make<PlcOfBaseElements>();
    // Positions precede the elements in the stream, so both are already stored when the first
    // element fails.
    EXPECT_FALSE(plc->Read(&stream, uint32_t(bytes.size())));
    EXPECT_EQ(plcPositions(*plc), (std::vector<uint32_t>{0, 5}));
    EXPECT_EQ(plc->m_pElements->count(), 0u);
}

}  // namespace
}  // namespace tsr
