#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;
using tsr::testing::LE32Bytes;
using tsr::testing::OfficeArtRecordBytes;
using tsr::testing::OfficeArtWrittenBytes;

namespace {

// Reads the record at the start of bytes into record, which must take all of them.
bool readWholeOfficeArtRecord(OfficeArtBase* record, const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    const bool ok = record->Read(&stream);
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    return ok;
}

std::vector<uint8_t> fsPBody(uint32_t spid, uint32_t flags) { return LE32Bytes({spid, flags}); }

// A property table body: (id word, value) entries, then the complex area.
std::vector<uint8_t> foptBody(std::initializer_list<std::pair<uint16_t, uint32_t>> entries,
                              const std::vector<uint8_t>& area = {}) {
    std::vector<uint8_t> body;
    for (auto [id, value] : entries) {
        tsr::testing::AppendLE16(body, id);
        tsr::testing::AppendLE32(body, value);
    }
    body.insert(body.end(), area.begin(), area.end());
    return body;
}

std::vector<uint8_t> foptOrder(const OfficeArtPropertyBase& table) {
    std::vector<uint8_t> ids;
    for (const auto& entry : table.fopt) ids.push_back(uint8_t(entry->opid.opid & 0xFF));
    return ids;
}

std::vector<uint8_t> bytesOf(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

}  // namespace

TEST(OfficeArtRecords, HeaderWordSplitsAndWritesBackMasked) {
    struct Case {
        uint8_t version;
        uint16_t instance;
        uint16_t word;  // as written
    };
    const Case cases[] = {{0xF, 1, 0x001F}, {0x1F, 0, 0x000F}, {2, 0x1ABC, 0xABC2}, {0, 0xFFF, 0xFFF0}};
    for (const auto& c : cases) {
        OfficeArtRecordHeader header;
        header.Setup(c.version, c.instance, 0xF00A);
        header.recLen = 7;
        MemoryOutputStream out;
        ASSERT_TRUE(header.Write(&out));
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(out);
        ASSERT_EQ(bytes.size(), 8u);
        EXPECT_EQ(tsr::testing::LE16At(bytes, 0), c.word) << int(c.version) << " " << c.instance;
        EXPECT_EQ(tsr::testing::LE16At(bytes, 2), 0xF00Au);
        EXPECT_EQ(tsr::testing::LE32At(bytes, 4), 7u);
    }
    const std::vector<uint8_t> word = {0x1F, 0x00, 0x0A, 0xF0, 0, 0, 0, 0};
    MemoryInputStream in(word.data(), uint32_t(word.size()));
    OfficeArtRecordHeader read;
    ASSERT_TRUE(read.Read(&in));
    EXPECT_EQ(read.recVer, 0xF);
    EXPECT_EQ(read.recInstance, 1);
}

TEST(OfficeArtRecords, ShapeIdsCountAboveEveryIdRead) {
    OfficeBinaryReadWriteHelper helper;
    helper.UpdateNextContainerID(5000);
    EXPECT_EQ(helper.GetNextContainerID(), 5001u);
    helper.UpdateNextContainerID(100);
    EXPECT_EQ(helper.GetNextContainerID(), 5001u);
    OfficeBinaryReadWriteHelper fresh;
    fresh.UpdateNextContainerID(100);
    EXPECT_EQ(fresh.GetNextContainerID(), 2048u);

    auto info = make<OfficeBinaryInfo>();
    EXPECT_EQ(info->GetHighestContainerID(), 2047u);
    info->m_pReadWriteHelper_ = make<OfficeBinaryReadWriteHelper>();
    info->m_pReadWriteHelper_->UpdateNextContainerID(3000);
    EXPECT_EQ(info->GetHighestContainerID(), 3000u);
    EXPECT_EQ(info->GetNextContainerID(), 3001u);
    EXPECT_EQ(info->GetNextContainerID(), 3002u);
}

TEST(OfficeArtRecords, TraversersForwardPropertiesToTheirParentAndKeepTheOpenRecords) {
    struct CountingTraverser : OfficeBinaryTraverserBase {
        int properties = 0;
        size_t deepest = 0;
        bool HandleProperty(OfficeArtFOPTE*, const uint8_t*, uint32_t*) override {
            ++properties;
            return true;
        }
    };
    OfficeBinaryTraverserBase orphan;
    EXPECT_FALSE(orphan.HandleProperty(nullptr, nullptr, nullptr));

    CountingTraverser parent;
    struct DepthTraverser : OfficeBinaryTraverserBase {
        size_t deepest = 0;
        bool HandleProperty(OfficeArtFOPTE* e, const uint8_t* d, uint32_t* o) override {
            deepest = std::max(deepest, m_pStack.size());
            return OfficeBinaryTraverserBase::HandleProperty(e, d, o);
        }
    } child;
    child.m_pParentTraverser = &parent;
    auto shape = make<OfficeArtSpContainer>();
    shape->GetOrCreateShapePrimaryOptions()->AddProperty(0x180, false, false, 1);
    shape->GetOrCreateShapePrimaryOptions()->AddProperty(0x181, false, false, 2);
    shape->Traverse(&child);
    EXPECT_EQ(parent.properties, 2);
    EXPECT_EQ(child.deepest, 2u);  // the shape container and its property table
    EXPECT_TRUE(child.m_pStack.empty());
}

TEST(OfficeArtRecords, PropertiesAreAddedInAscendingIdOrder) {
    auto table = make<OfficeArtFOPT>();
    table->GetOrCreateProperty(0x181, 5);
    table->GetOrCreateProperty(0x180, 1);
    table->GetOrCreateProperty(0x1BF, 0x10);
    EXPECT_EQ(table->GetOrCreateProperty(0x180, 9)->op, 1u);  // an existing entry keeps its value
    const std::vector<uint8_t> expected =
        OfficeArtRecordBytes(3, 3, 0xF00B, foptBody({{0x180, 1}, {0x181, 5}, {0x1BF, 0x10}}));
    EXPECT_EQ(OfficeArtWrittenBytes(table.get()), expected);
    table->AddProperty(0x181, false, false, 6);  // a second entry with an id goes after the first
    EXPECT_EQ(foptOrder(*table), (std::vector<uint8_t>{0x80, 0x81, 0x81, 0xBF}));
    EXPECT_EQ(table->GetProperty(0x181)->op, 5u);
    EXPECT_EQ(table->GetInstance(), 4);
}

TEST(OfficeArtRecords, ComplexDataFollowTheirEntriesThroughInsertionAndDeletion) {
    // A table read from a file: 0x145 with 4 bytes of vertices, then 0x181 (simple).
    const std::vector<uint8_t> file =
        OfficeArtRecordBytes(3, 2, 0xF00B, foptBody({{0xC145, 4}, {0x181, 7}}, bytesOf("VVVV")));
    auto table = make<OfficeArtFOPT>();
    ASSERT_TRUE(readWholeOfficeArtRecord(table.get(), file));
    EXPECT_EQ(OfficeArtWrittenBytes(table.get()), file);  // unchanged, area included
    ASSERT_NE(table->GetProperty(0x145)->GetComplexData(), nullptr);

    struct Step {
        const char* name;
        uint16_t id;
        const char* data;  // nullptr: delete the id
        const char* area;  // the area afterwards
    };
    const Step steps[] = {
        {"a name after the vertices", 0x380, "NNNNNN", "VVVVNNNNNN"},
        {"a picture before them", 0x104, "PP", "PPVVVVNNNNNN"},
        {"deleting the vertices", 0x145, nullptr, "PPNNNNNN"},
        {"deleting a simple entry", 0x181, nullptr, "PPNNNNNN"},
        {"deleting a missing id", 0x999, nullptr, "PPNNNNNN"},
    };
    for (const auto& s : steps) {
        if (s.data)
            table->AddPropertyWithComplexData(s.id, reinterpret_cast<const uint8_t*>(s.data),
                                              uint32_t(std::strlen(s.data)));
        else table->DeleteProperty(s.id);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table->GetComplexData()), table->GetComplexDataLength()),
                  s.area)
            << s.name;
        EXPECT_EQ(table->GetInstance(), table->fopt.size()) << s.name;
    }
    // What is written is entries in id order, then the area.
    const std::vector<uint8_t> expected =
        OfficeArtRecordBytes(3, 2, 0xF00B, foptBody({{0xC104, 2}, {0xC380, 6}}, bytesOf("PPNNNNNN")));
    EXPECT_EQ(OfficeArtWrittenBytes(table.get()), expected);
}

TEST(OfficeArtRecords, TextEntriesWriteTheirTextAfterTheEntries) {
    auto table = make<OfficeArtFOPT>();
    table->fopt.push_back(OfficeArtFOPTE::initWithText(0x380, String::fromUTF8("Ab").get()));
    table->SetInstance(1);
    EXPECT_EQ(table->fopt[0]->op, 6u);
    EXPECT_EQ(table->GetBodyLength(), 12u);
    std::vector<uint8_t> area = {'A', 0, 'b', 0, 0, 0};
    EXPECT_EQ(OfficeArtWrittenBytes(table.get()), OfficeArtRecordBytes(3, 1, 0xF00B, foptBody({{0xC380, 6}}, area)));
}

TEST(OfficeArtRecords, ColourValues) {
    struct Case {
        uint32_t value;
        bool ignored;
        uint8_t red, green, blue;
        bool scheme;
        uint32_t op;  // GetOp afterwards
    };
    const Case cases[] = {
        {0xFF000000, true, 0, 0, 0, false, 0xFF000000},
        {0xFFFFFFFF, true, 0, 0, 0, false, 0xFF000000},
        {0x08FF0000, false, 0, 0, 0xFF, true, 0x08FF0000},
        {0xE0123456, false, 0x56, 0x34, 0x12, false, 0x00123456},
    };
    for (const auto& c : cases) {
        OfficeArtCOLORREF colour;
        colour.SetupFromOp(c.value);
        EXPECT_EQ(colour.Ignore(), c.ignored) << std::hex << c.value;
        EXPECT_EQ(colour.red, c.red) << std::hex << c.value;
        EXPECT_EQ(colour.green, c.green) << std::hex << c.value;
        EXPECT_EQ(colour.blue, c.blue) << std::hex << c.value;
        EXPECT_EQ(colour.fSchemeIndex, c.scheme) << std::hex << c.value;
        EXPECT_EQ(colour.GetOp(), c.op) << std::hex << c.value;
    }
}

TEST(OfficeArtRecords, ArraysStoredWithTheirHeaderLeftOutOfTheSizeAreReadWhole) {
    // Two 16-bit vertices (element size 2 × 2 bytes) after their 6-byte header, then a name "NN".
    const std::vector<uint8_t> vertices = {2, 0, 2, 0, 0xF0, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0};
    struct Case {
        const char* name;
        uint16_t arrayId;
        uint32_t size;  // the value the array's entry gives
        uint32_t expectedLength;  // the bytes the entry's data take
    };
    const Case cases[] = {
        {"the header counted", 0xC145, 14, 14},
        {"the header left out", 0xC145, 8, 14},
        {"another array property, the header left out", 0xC156, 8, 14},
        // Bytes that merely look like an array are not moved in a property that holds none.
        {"not an array property", 0xC380, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array's bytes as far as the entry takes them, then the name's.
        std::vector<uint8_t> area(vertices.begin(), vertices.begin() + c.expectedLength);
        area.insert(area.end(), {'N', 'N'});
        const std::vector<uint8_t> file =
            OfficeArtRecordBytes(3, 2, 0xF00B, foptBody({{c.arrayId, c.size}, {0xC381, 2}}, area));
        auto table = make<OfficeArtFOPT>();
        ASSERT_TRUE(readWholeOfficeArtRecord(table.get(), file));
        const OfficeArtFOPTE* array = table->GetProperty(uint16_t(c.arrayId & 0x3FFF));
        ASSERT_TRUE(array && array->GetComplexData());
        EXPECT_EQ(array->GetComplexLength(), c.expectedLength);
        const OfficeArtFOPTE* name = table->GetProperty(0x381);
        ASSERT_TRUE(name && name->GetComplexData());
        EXPECT_EQ(name->GetComplexData()[0], 'N');
        EXPECT_EQ(OfficeArtWrittenBytes(table.get()), file);  // the stored bytes stay as they were
        // Deleting the array removes all of its bytes and leaves the name.
        table->DeleteProperty(uint16_t(c.arrayId & 0x3FFF));
        EXPECT_EQ(table->GetComplexDataLength(), 2u);
        EXPECT_EQ(table->GetComplexData()[0], 'N');
    }

    // Left out of the size, but with no room for the header in the area: the entry keeps its value.
    const std::vector<uint8_t> shortArea = {2, 0, 2, 0, 0xF0, 0xFF, 1, 0};
    auto table = make<OfficeArtFOPT>();
    ASSERT_TRUE(
        readWholeOfficeArtRecord(table.get(), OfficeArtRecordBytes(3, 1, 0xF00B, foptBody({{0xC145, 8}}, shortArea))));
    EXPECT_EQ(table->GetProperty(0x145)->GetComplexLength(), 8u);
}

TEST(OfficeArtRecords, ArraysInComplexDataAreBoundedByTheData) {
    // 3 elements of the 4-byte kind (0xFFF0), then one byte more.
    std::vector<uint8_t> bytes = {3, 0, 3, 0, 0xF0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xAA};
    IMsoArray array;
    uint32_t offset = 0;
    ASSERT_TRUE(array.ReadFromByteArray(bytes.data(), uint32_t(bytes.size()), &offset));
    EXPECT_EQ(offset, 18u);
    EXPECT_EQ(array.GetDataLength(), 12u);
    EXPECT_EQ(array.GetLength(), 18u);
    std::vector<uint8_t> written(18);
    uint32_t at = 0;
    ASSERT_TRUE(array.copy()->WriteToByteArray(written.data(), &at));
    EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18));

    struct Case {
        const char* name;
        uint32_t length;
        uint32_t offset;
    };
    const Case cases[] = {{"elements cut short", 17, 0},
                          {"fields cut short", 5, 0},
                          {"offset past the data", 18, 19},
                          {"fields at the end", 18, 18}};
    for (const auto& c : cases) {
        IMsoArray cut;
        uint32_t o = c.offset;
        EXPECT_FALSE(cut.ReadFromByteArray(bytes.data(), c.length, &o)) << c.name;
        EXPECT_EQ(o, c.offset) << c.name;
        EXPECT_EQ(cut.nElems, 0) << c.name;
    }
    bytes[0] = 0xFF;  // 65535 elements claimed
    bytes[1] = 0xFF;
    offset = 0;
    EXPECT_FALSE(array.ReadFromByteArray(bytes.data(), uint32_t(bytes.size()), &offset));
}

TEST(OfficeArtRecords, ShapeContainerKeepsUnknownChildrenAfterItsMembersInOrder) {
    const std::vector<uint8_t> fsp = OfficeArtRecordBytes(2, 12, 0xF00A, fsPBody(1026, 0xA00));
    const std::vector<uint8_t> fopt = OfficeArtRecordBytes(3, 1, 0xF00B, foptBody({{0x181, 0x123456}}));
    const std::vector<uint8_t> spgr = OfficeArtRecordBytes(1, 0, 0xF009, LE32Bytes({1, 2, 3, 4}));
    const std::vector<uint8_t> odd = OfficeArtRecordBytes(0, 0, 0xF00E, bytesOf("12345"));
    // Read in another order, with a child of no member's type.
    const std::vector<uint8_t> file =
        OfficeArtRecordBytes(0xF, 0, 0xF004, tsr::testing::ConcatBytes({fopt, odd, fsp, spgr}));
    auto shape = make<OfficeArtSpContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(shape.get(), file));
    ASSERT_TRUE(shape->shapeProp && shape->shapePrimaryOptions && shape->shapeGroup);
    EXPECT_EQ(shape->shapeProp->GetInstance(), 12);
    EXPECT_EQ(shape->shapeProp->spid, 1026u);
    EXPECT_TRUE(shape->shapeProp->fHaveAnchor && shape->shapeProp->fHaveSpt && !shape->shapeProp->fGroup);
    ASSERT_EQ(shape->m_pUnknownOARecords.size(), 1u);
    const std::vector<uint8_t> written = OfficeArtWrittenBytes(shape.get());
    EXPECT_EQ(written, OfficeArtRecordBytes(0xF, 0, 0xF004, tsr::testing::ConcatBytes({spgr, fsp, fopt, odd})));
    EXPECT_EQ(tsr::testing::LE32At(written, 4), tsr::testing::LE32At(file, 4));

    auto again = make<OfficeArtSpContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(again.get(), written));
    EXPECT_TRUE(again->Match(shape.get()));
    again->shapeProp->fFlipV = true;
    EXPECT_FALSE(again->Match(shape.get()));
    again->shapeProp = nullptr;  // a member this side lacks is not compared
    EXPECT_TRUE(again->Match(shape.get()));
    EXPECT_FALSE(shape->Match(again.get()));

    bool created = true;
    EXPECT_EQ(shape->GetOrCreateShapePrimaryOptions(&created), shape->shapePrimaryOptions.get());
    EXPECT_FALSE(created);
    // The base class has no client data or text box of its own: such a child fails the read.
    const std::vector<uint8_t> withClientData = OfficeArtRecordBytes(
        0xF, 0, 0xF004, tsr::testing::ConcatBytes({fsp, OfficeArtRecordBytes(0, 0, 0xF011, LE32Bytes({1}))}));
    EXPECT_FALSE(make<OfficeArtSpContainer>()->Read(
        make<MemoryInputStream>(withClientData.data(), uint32_t(withClientData.size())).get()));
    EXPECT_TRUE(readWholeOfficeArtRecord(make<GenericOfficeArtSpContainer>().get(), withClientData));
}

TEST(OfficeArtRecords, ShapeRecordsAndSmallRecordsWriteTheirFields) {
    auto fsp = OfficeArtFSP::initWithShapeType(20);
    fsp->spid = 1025;
    fsp->fFlipH = true;
    fsp->fHaveSpt = true;
    EXPECT_EQ(OfficeArtWrittenBytes(fsp.get()), OfficeArtRecordBytes(2, 20, 0xF00A, fsPBody(1025, 0x840)));
    fsp->SetFlags(0xFFFFFFFF);
    EXPECT_EQ(fsp->GetFlags(), 0xFFFu);  // bits 12-31 are not kept

    auto former = make<OfficeArtFPSPL>();
    former->spid = 0xFFFFFFFF;
    former->fLast = true;
    const std::vector<uint8_t> written = OfficeArtWrittenBytes(former.get());
    EXPECT_EQ(tsr::testing::LE32At(written, 8), 0xBFFFFFFFu);

    // Records whose body is longer than their fields keep their siblings where they are.
    const std::vector<uint8_t> fdgLong = OfficeArtRecordBytes(0, 3, 0xF008, LE32Bytes({2, 1026, 99}));
    const std::vector<uint8_t> group = OfficeArtRecordBytes(0xF, 0, 0xF003, {});
    auto drawing = make<GenericOfficeArtDgContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(
        drawing.get(), OfficeArtRecordBytes(0xF, 0, 0xF002, tsr::testing::ConcatBytes({fdgLong, group}))));
    EXPECT_EQ(drawing->drawingData->csp, 2u);
    EXPECT_EQ(drawing->drawingData->GetInstance(), 3);  // the drawing id
    EXPECT_TRUE(drawing->groupShape);
}

TEST(OfficeArtRecords, DrawingContainerStopsAtItsLengthAndKeepsWhatFollowsTheMembers) {
    const std::vector<uint8_t> fdg = OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({1, 1025}));
    const std::vector<uint8_t> group = OfficeArtRecordBytes(
        0xF, 0, 0xF003, OfficeArtRecordBytes(0xF, 0, 0xF004, OfficeArtRecordBytes(2, 0, 0xF00A, fsPBody(1024, 5))));
    const std::vector<uint8_t> background =
        OfficeArtRecordBytes(0xF, 0, 0xF004, OfficeArtRecordBytes(2, 1, 0xF00A, fsPBody(1025, 0xE00)));
    const std::vector<uint8_t> odd = OfficeArtRecordBytes(0, 0, 0xF00E, bytesOf("xy"));
    const std::vector<uint8_t> next = OfficeArtRecordBytes(0, 0, 0xF00B, {});

    // A drawing that ends its buffer reads; one followed by another record leaves the stream there.
    const std::vector<uint8_t> drawingBytes =
        OfficeArtRecordBytes(0xF, 0, 0xF002, tsr::testing::ConcatBytes({fdg, group, background}));
    const std::vector<uint8_t> followed = tsr::testing::ConcatBytes({drawingBytes, next});
    for (const auto* bytes : {&drawingBytes, &followed}) {
        MemoryInputStream stream(bytes->data(), uint32_t(bytes->size()));
        auto drawing = make<GenericOfficeArtDgContainer>();
        ASSERT_TRUE(drawing->Read(&stream));
        EXPECT_EQ(stream.GetOffset(), drawingBytes.size());
        ASSERT_TRUE(drawing->groupShape && drawing->shape);
        EXPECT_EQ(drawing->shape->shapeProp->GetFlags(), 0xE00u);
        EXPECT_FALSE(drawing->solvers2);
        EXPECT_EQ(OfficeArtWrittenBytes(drawing.get()), drawingBytes);  // and no 0xF005 record
    }
    // Inside the drawing, a record that is no member of it is kept and written after the members.
    const std::vector<uint8_t> withOdd =
        OfficeArtRecordBytes(0xF, 0, 0xF002, tsr::testing::ConcatBytes({fdg, group, odd, background}));
    auto drawing = make<GenericOfficeArtDgContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(drawing.get(), withOdd));
    EXPECT_FALSE(drawing->shape);
    ASSERT_EQ(drawing->m_pUnknownOARecords.size(), 2u);
    EXPECT_EQ(OfficeArtWrittenBytes(drawing.get()), withOdd);

    bool created = false;
    OfficeArtSpContainer* made = drawing->GetOrCreateShape(&created);
    EXPECT_TRUE(created);
    EXPECT_EQ(drawing->GetOrCreateShape(&created), made);
    EXPECT_FALSE(created);
}

TEST(OfficeArtRecords, UnknownAndWrappedRecords) {
    const std::vector<uint8_t> empty = OfficeArtRecordBytes(0, 0, 0xF0FF, {});
    const std::vector<uint8_t> some = OfficeArtRecordBytes(3, 0x123, 0xF0FE, bytesOf("abc"));
    for (const auto* bytes : {&empty, &some}) {
        auto unknown = make<OfficeArtUnknownRecord>();
        ASSERT_TRUE(readWholeOfficeArtRecord(unknown.get(), *bytes));
        EXPECT_EQ(OfficeArtWrittenBytes(unknown.get()), *bytes);
    }
    // Bodies of up to 8 bytes are kept in the record itself, longer ones in a buffer: one record read
    // again and again across that edge keeps each body whole and writes it back as read.
    Ref<OfficeArtBase> records[] = {make<OfficeArtUnknownRecord>(), make<GenericOfficeArtClientAnchor>()};
    for (const Ref<OfficeArtBase>& record : records) {
        for (size_t length : {0, 8, 9, 1, 40, 8, 0}) {
            std::vector<uint8_t> body(length);
            for (size_t i = 0; i < length; ++i) body[i] = uint8_t(0xA0 + i);
            const std::vector<uint8_t> bytes = OfficeArtRecordBytes(0, 0, 0xF010, body);
            ASSERT_TRUE(readWholeOfficeArtRecord(record.get(), bytes)) << length;
            EXPECT_EQ(OfficeArtWrittenBytes(record.get()), bytes) << length;
            const uint8_t* kept = dynamic_cast<OfficeArtUnknownRecord*>(record.get())
                                      ? static_cast<OfficeArtUnknownRecord*>(record.get())->m_pData
                                      : static_cast<GenericOfficeArtClientAnchor*>(record.get())->m_pData;
            EXPECT_EQ(std::vector<uint8_t>(kept, kept + record->GetBodyLength()), body) << length;
        }
    }

    // The wrapper's header is the one written, and the wrapped record's instance reaches it.
    auto block = make<OfficeArtSolverContainerFileBlock>();
    auto rule = make<OfficeArtFConnectorRule>();
    block->SetContainedObject(rule);
    rule->SetInstance(5);
    EXPECT_EQ(block->GetInstance(), 5);
    const std::vector<uint8_t> written = OfficeArtWrittenBytes(block.get());
    EXPECT_EQ(written, OfficeArtRecordBytes(1, 5, 0xF012, LE32Bytes({0, 0, 0, 0, 0, 0})));

    // A solver container reads its counted rules by type; a rule of no known type, and a record
    // past the counted rules, are kept as read.
    const std::vector<uint8_t> rules = OfficeArtRecordBytes(
        0xF, 2, 0xF005, tsr::testing::ConcatBytes({OfficeArtRecordBytes(0, 0, 0xF014, LE32Bytes({1, 2})), written}));
    auto solver = make<OfficeArtSolverContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(solver.get(), rules));
    ASSERT_EQ(solver->rgfb.size(), 2u);
    EXPECT_NE(dynamic_cast<OfficeArtFArcRule*>(solver->rgfb[0]->m_pContainedObject_.get()), nullptr);
    EXPECT_EQ(OfficeArtWrittenBytes(solver.get()), rules);
    const std::vector<uint8_t> otherRules = OfficeArtRecordBytes(
        0xF, 1, 0xF005, tsr::testing::ConcatBytes({OfficeArtRecordBytes(0, 0, 0xF013, LE32Bytes({1, 2})), written}));
    auto other = make<OfficeArtSolverContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(other.get(), otherRules));
    ASSERT_EQ(other->rgfb.size(), 1u);
    EXPECT_NE(dynamic_cast<OfficeArtUnknownRecord*>(other->rgfb[0]->m_pContainedObject_.get()), nullptr);
    EXPECT_EQ(other->m_pUnknownOARecords.size(), 1u);
    EXPECT_EQ(OfficeArtWrittenBytes(other.get()), otherRules);
}

TEST(OfficeArtRecords, SkippingToTheEndKeepsTheRestAsUnknownRecords) {
    const std::vector<uint8_t> children = tsr::testing::ConcatBytes(
        {OfficeArtRecordBytes(0, 0, 0xF0F0, bytesOf("ab")), OfficeArtRecordBytes(0, 0, 0xF0F1, {})});
    const std::vector<uint8_t> after = OfficeArtRecordBytes(0, 0, 0xF0F2, {});
    const std::vector<uint8_t> bytes = tsr::testing::ConcatBytes({children, after});
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    OfficeArtBase record;
    ASSERT_TRUE(record.SkipToEndOfRecord(&stream, 0, uint32_t(children.size())));
    EXPECT_EQ(stream.GetOffset(), children.size());
    EXPECT_EQ(record.m_pUnknownOARecords.size(), 2u);
    EXPECT_EQ(record.GetUnknownRecordsLength(), children.size());
}

TEST(OfficeArtRecords, DrawingGroupKeepsUnknownRecordsLastAndCountsItsClusters) {
    const std::vector<uint8_t> fdgg = OfficeArtRecordBytes(0, 0, 0xF006, LE32Bytes({3074, 3, 4, 2, 1, 3, 2, 2}));
    const std::vector<uint8_t> odd = OfficeArtRecordBytes(0, 0, 0xF0AA, bytesOf("?"));
    const std::vector<uint8_t> store = OfficeArtRecordBytes(0xF, 0, 0xF001, {});
    const std::vector<uint8_t> split =
        OfficeArtRecordBytes(0, 4, 0xF11E, LE32Bytes({0x0800000D, 0x0800000C, 0x08000017, 0x100000F7}));
    auto group = make<OfficeArtDggContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(
        group.get(), OfficeArtRecordBytes(0xF, 0, 0xF000, tsr::testing::ConcatBytes({fdgg, odd, split, store}))));
    ASSERT_TRUE(group->drawingGroup && group->blipStore && group->splitColors);
    ASSERT_EQ(group->drawingGroup->Rgidcl.size(), 2u);  // cidcl 3
    EXPECT_EQ(group->drawingGroup->Rgidcl[1].dgid, 2u);
    EXPECT_EQ(group->splitColors->smca[3].fSchemeIndex, false);  // 0x10 is not the scheme bit
    EXPECT_EQ(
        OfficeArtWrittenBytes(group.get()),
        OfficeArtRecordBytes(
            0xF, 0, 0xF000,
            tsr::testing::ConcatBytes(
                {fdgg, store, OfficeArtRecordBytes(0, 4, 0xF11E, LE32Bytes({0x0800000D, 0x0800000C, 0x08000017, 0xF7})),
                 odd})));
    auto block = make<OfficeArtFDGGBlock>();
    ASSERT_TRUE(readWholeOfficeArtRecord(block.get(), OfficeArtRecordBytes(0, 0, 0xF006, LE32Bytes({1, 1, 0, 0}))));
    EXPECT_TRUE(block->Rgidcl.empty());
    block->AddIDCL(4, 2);
    EXPECT_EQ(block->head.cidcl, 1u);
    EXPECT_EQ(block->GetBodyLength(), 24u);
}

TEST(OfficeArtRecords, PictureRecordsByKind) {
    struct Case {
        const char* name;
        Ref<OfficeArtBlip> blip;
        uint16_t instance;
        uint32_t fixed;  // the bytes before the data
        bool uid2;
    };
    const Case cases[] = {
        {"EMF", make<OfficeArtBlipEMF>(), 0x3D4, 16 + 34, false},
        {"EMF, two uids", make<OfficeArtBlipEMF>(), 0x3D5, 16 + 16 + 34, true},
        {"WMF, two uids", make<OfficeArtBlipWMF>(), 0x217, 16 + 16 + 34, true},
        {"PICT", make<OfficeArtBlipPICT>(), 0x542, 16 + 1, false},
        {"JPEG", make<OfficeArtBlipJPEG>(), 0x46A, 16 + 1, false},
        {"JPEG, CMYK uids", make<OfficeArtBlipJPEG>(), 0x6E3, 16 + 16 + 1, true},
        {"PNG, two uids", make<OfficeArtBlipPNG>(), 0x6E1, 16 + 16 + 1, true},
        {"DIB", make<OfficeArtBlipDIB>(), 0x7A9, 16 + 16 + 1, true},
        {"TIFF", make<OfficeArtBlipTIFF>(), 0x6E4, 16 + 1, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> body(c.fixed);
        for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i + 1);
        if (c.blip->m_bUseMetaFileHeader) body[c.fixed - 1] = 0xFE;  // the filter byte, always 0xFE
        body.insert(body.end(), {'d', 'a', 't', 'a'});
        const std::vector<uint8_t> bytes = OfficeArtRecordBytes(0, c.instance, c.blip->rh.recType, body);
        ASSERT_TRUE(readWholeOfficeArtRecord(c.blip.get(), bytes)) << c.name;
        EXPECT_EQ(c.blip->UsesUid2(), c.uid2) << c.name;
        EXPECT_EQ(bool(c.blip->rgbUid2), c.uid2) << c.name;
        ASSERT_EQ(c.blip->m_ulDataLength, 4u) << c.name;
        EXPECT_EQ(std::memcmp(c.blip->m_data, "data", 4), 0) << c.name;
        EXPECT_EQ(OfficeArtWrittenBytes(c.blip.get()), bytes) << c.name;
    }
    EXPECT_EQ(cases[1].blip->metafileHeader->cbSize, 0x24232221u);  // bytes 33 to 36: after the two uids
    EXPECT_EQ(make<OfficeArtBlipPNG>()->rgbUid1.data[0], 0xB8);
    // A record shorter than its fields cannot be read.
    const std::vector<uint8_t> tooShort = OfficeArtRecordBytes(0, 0x3D4, 0xF01A, std::vector<uint8_t>(49));
    MemoryInputStream stream(tooShort.data(), uint32_t(tooShort.size()));
    EXPECT_THROW(make<OfficeArtBlipEMF>()->Read(&stream), Exception);
}

TEST(OfficeArtRecords, BlipStoreEntries) {
    auto entryBody = [](uint8_t cbName, uint32_t size) {
        std::vector<uint8_t> body = {6, 6};
        for (int i = 0; i < 16; ++i) body.push_back(uint8_t(0xA0 + i));
        tsr::testing::AppendLE16(body, 0xFF);
        for (uint32_t v : {size, 1u, 0x1234u}) tsr::testing::AppendLE32(body, v);
        body.insert(body.end(), {0, cbName, 0, 0});
        return body;
    };
    const std::vector<uint8_t> png = OfficeArtRecordBytes(
        0, 0x6E0, 0xF01E, tsr::testing::ConcatBytes({std::vector<uint8_t>(17, 7), bytesOf("png")}));

    // A name is skipped and not written back; an embedded PNG stays inside its entry.
    std::vector<uint8_t> named = entryBody(10, 0);
    named.insert(named.end(), 10, 'n');
    named.insert(named.end(), png.begin(), png.end());
    auto entry = make<OfficeArtFBSE>();
    ASSERT_TRUE(readWholeOfficeArtRecord(entry.get(), OfficeArtRecordBytes(2, 6, 0xF007, named)));
    ASSERT_TRUE(entry->nameData && entry->embeddedBlip);
    EXPECT_EQ(entry->nameData->view().size(), 0u);
    EXPECT_EQ(entry->embeddedBlip->m_pOfficeArtFBSE, entry.get());
    const std::vector<uint8_t> written = OfficeArtWrittenBytes(entry.get());
    EXPECT_EQ(written,
              OfficeArtRecordBytes(2, 6, 0xF007, tsr::testing::ConcatBytes({entryBody(0, uint32_t(png.size())), png})));
    EXPECT_EQ(written.size(), 8 + named.size() - 10);

    // A length of exactly 36 has no picture; an embedded DIB becomes the next entry of the store.
    const std::vector<uint8_t> dib = OfficeArtRecordBytes(0, 0x7A8, 0xF01F, std::vector<uint8_t>(20, 1));
    const std::vector<uint8_t> plain = OfficeArtRecordBytes(2, 6, 0xF007, entryBody(0, 40));
    const std::vector<uint8_t> withDib =
        OfficeArtRecordBytes(2, 5, 0xF007, tsr::testing::ConcatBytes({entryBody(0, 28), dib}));
    auto store = make<OfficeArtBStoreContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(
        store.get(), OfficeArtRecordBytes(0xF, 2, 0xF001, tsr::testing::ConcatBytes({plain, withDib}))));
    ASSERT_EQ(store->rgfb.size(), 3u);
    EXPECT_FALSE(dynamic_cast<OfficeArtFBSE*>(store->rgfb[0]->m_pContainedObject_.get())->embeddedBlip);
    EXPECT_FALSE(dynamic_cast<OfficeArtFBSE*>(store->rgfb[1]->m_pContainedObject_.get())->embeddedBlip);
    EXPECT_EQ(store->rgfb[2]->rh.recType, 0xF01F);
    EXPECT_EQ(store->GetNextOffset(), 40u + 28u);
    const std::vector<uint8_t> storeWritten = OfficeArtWrittenBytes(store.get());
    EXPECT_EQ(storeWritten,
              OfficeArtRecordBytes(
                  0xF, 2, 0xF001,
                  tsr::testing::ConcatBytes({plain, OfficeArtRecordBytes(2, 5, 0xF007, entryBody(0, 28)), dib})));
    // A store entry of no picture type is kept as read.
    const std::vector<uint8_t> other =
        OfficeArtRecordBytes(0xF, 1, 0xF001, OfficeArtRecordBytes(0, 0, 0xF008, LE32Bytes({1, 2})));
    auto otherStore = make<OfficeArtBStoreContainer>();
    ASSERT_TRUE(readWholeOfficeArtRecord(otherStore.get(), other));
    ASSERT_EQ(otherStore->rgfb.size(), 1u);
    EXPECT_NE(dynamic_cast<OfficeArtUnknownRecord*>(otherStore->rgfb[0]->m_pContainedObject_.get()), nullptr);
    EXPECT_EQ(otherStore->GetNextOffset(), 0u);
    EXPECT_EQ(OfficeArtWrittenBytes(otherStore.get()), other);
}

TEST(OfficeArtRecords, InlineShapeContainerCannotWriteASkippedPicture) {
    struct InlineContainer : OfficeArtInlineSpContainer {
        void SetupShape() override { shape = make<GenericOfficeArtSpContainer>(); }
    };
    const std::vector<uint8_t> sp =
        OfficeArtRecordBytes(0xF, 0, 0xF004, OfficeArtRecordBytes(2, 75, 0xF00A, fsPBody(1, 0)));
    std::vector<uint8_t> fbseBody(36, 0);
    const std::vector<uint8_t> fbse = OfficeArtRecordBytes(2, 6, 0xF007, fbseBody);
    const std::vector<uint8_t> picture = OfficeArtRecordBytes(0, 0x6E0, 0xF01E, std::vector<uint8_t>(20, 3));
    const std::vector<uint8_t> tail = OfficeArtRecordBytes(0, 0, 0x0001, {});
    const std::vector<uint8_t> bytes = tsr::testing::ConcatBytes({sp, fbse, picture, tail});
    InlineContainer container;
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(container.Read(&stream));
    EXPECT_EQ(stream.GetOffset(), bytes.size() - tail.size());
    ASSERT_EQ(container.rgfb.size(), 2u);
    EXPECT_FALSE(container.rgfb[1]);
    EXPECT_EQ(container.GetLength(), sp.size() + fbse.size());
    MemoryOutputStream out;
    EXPECT_FALSE(container.Write(&out));
    container.rgfb.pop_back();
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return container.Write(s); }),
              tsr::testing::ConcatBytes({sp, fbse}));
}

TEST(OfficeArtRecords, MalformedRecordsFailWithAReason) {
    auto drawingOf = [](const std::vector<uint8_t>& children) {
        return OfficeArtRecordBytes(
            0xF, 0, 0xF002,
            tsr::testing::ConcatBytes({OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({1, 1025})), children}));
    };
    auto groupOf = [](const std::vector<uint8_t>& children) { return OfficeArtRecordBytes(0xF, 0, 0xF000, children); };
    auto withLength = [](std::vector<uint8_t> bytes, size_t at, uint32_t length) {
        tsr::testing::PutLE32At(bytes, at, length);
        return bytes;
    };
    std::vector<uint8_t> deep = OfficeArtRecordBytes(0xF, 0, 0xF004, {});
    for (int i = 0; i < 100; ++i) deep = OfficeArtRecordBytes(0xF, 0, 0xF003, deep);
    const std::vector<uint8_t> shape = OfficeArtRecordBytes(0xF, 0, 0xF004, OfficeArtRecordBytes(0, 0, 0xF00E, {}));

    struct Case {
        const char* name;
        bool drawing;  // else a drawing group
        std::vector<uint8_t> bytes;
        const char* reason;  // a part of the error's text
    };
    const std::vector<Case> cases = {
        {"a child longer than its parent", true,
         drawingOf(withLength(OfficeArtRecordBytes(0xF, 0, 0xF003, shape), 12, 0x7FFFFFF0)), "runs past"},
        {"a drawing longer than the data", true, withLength(drawingOf({}), 4, 1000), "runs past"},
        {"groups nested too deep", true, drawingOf(deep), "nest"},
        {"a property count past the table", false,
         groupOf(OfficeArtRecordBytes(3, 0xFFF, 0xF00B, foptBody({{0x181, 1}}))), "property entries"},
        {"clusters past the record", false,
         groupOf(OfficeArtRecordBytes(0, 0, 0xF006, LE32Bytes({1, 0xFFFFFFFF, 0, 0}))), "id clusters"},
        {"regroup entries past the record", true, drawingOf(OfficeArtRecordBytes(0, 0xFFF, 0xF118, LE32Bytes({1}))),
         "regroup entries"},
        {"more rules counted than the solver holds", true,
         drawingOf(OfficeArtRecordBytes(0xF, 0xFFF, 0xF005, OfficeArtRecordBytes(0, 0, 0xF014, LE32Bytes({1, 2})))),
         "header"},
        {"split-menu colours cut short", false, groupOf(OfficeArtRecordBytes(0, 4, 0xF11E, LE32Bytes({1, 2, 3}))),
         "split-menu"},
        {"a blip-store name past its entry", false,
         groupOf(OfficeArtRecordBytes(0xF, 1, 0xF001,
                                      OfficeArtRecordBytes(2, 6, 0xF007,
                                                           [] {
                                                               std::vector<uint8_t> b(36, 0);
                                                               b[33] = 20;
                                                               return b;
                                                           }()))),
         "name"},
        {"a header cut by its parent's end", false, groupOf({0x0F, 0, 0x01, 0xF0}), "header"},
        {"a shape with a short shape record", true,
         drawingOf(OfficeArtRecordBytes(
             0xF, 0, 0xF003, OfficeArtRecordBytes(0xF, 0, 0xF004, OfficeArtRecordBytes(2, 0, 0xF00A, {1, 2})))),
         "shape id"},
    };
    for (const auto& c : cases) {
        ErrorOb error;
        const bool read =
            c.drawing ? bool(OfficeArtReader::ReadDrawing(c.bytes.data(), uint32_t(c.bytes.size()), &error))
                      : bool(OfficeArtReader::ReadDrawingGroup(c.bytes.data(), uint32_t(c.bytes.size()), &error));
        EXPECT_FALSE(read) << c.name;
        ASSERT_TRUE(error.HasError()) << c.name;
        EXPECT_NE(error.ErrorString()->toUTF8().find(c.reason), std::string::npos)
            << c.name << ": " << error.ErrorString()->toUTF8();
    }
    // Nesting just inside the cap reads.
    std::vector<uint8_t> allowed = OfficeArtRecordBytes(0xF, 0, 0xF004, {});
    for (uint32_t i = 0; i + 1 < OfficeArtReadDepthGuard::kMaxDepth; ++i)
        allowed = OfficeArtRecordBytes(0xF, 0, 0xF003, allowed);
    const std::vector<uint8_t> drawing = drawingOf(allowed);
    ErrorOb error;
    Ref<OfficeArtDgContainer> read = OfficeArtReader::ReadDrawing(drawing.data(), uint32_t(drawing.size()), &error);
    ASSERT_TRUE(read) << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
    EXPECT_EQ(OfficeArtWrittenBytes(read.get()), drawing);
}
