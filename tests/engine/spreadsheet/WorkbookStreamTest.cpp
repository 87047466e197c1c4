#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class WorkbookStreamTest : public tsr::testing::SpreadsheetTest {};

TEST_F(WorkbookStreamTest, ReadContextResolvesSheetNamesOfItsWorkbook) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> data = book->CreateEmptyWorksheet(String::literal(u"Data"));
    WBReadContext context(17, book);
    EXPECT_EQ(context.GetVersion(), 17);
    EXPECT_EQ(context.FindWorksheetByName(String::literal(u"data")), data.get());
    EXPECT_EQ(context.FindWorksheetByName(String::literal(u"Other")), nullptr);
    EXPECT_EQ(context.FindWorksheetByName(nullptr), nullptr);
    EXPECT_EQ(WBReadContext(20).FindWorksheetByName(String::literal(u"Data")), nullptr);

    // The context never keeps the workbook alive.
    Ref<WBReadContext> orphan = [] {
        Ref<Workbook> gone = make<Workbook>();
        gone->CreateEmptyWorksheet(String::literal(u"Data"));
        return make<WBReadContext>(20, gone.get());
    }();
    EXPECT_EQ(orphan->FindWorksheetByName(String::literal(u"Data")), nullptr);
}

// The sheet kept from the last look-up must never outlive a rename, a removal or a change of
// name between references: each step of one context's life against what a fresh search finds.
TEST_F(WorkbookStreamTest, ReadContextsKeptSheetFollowsRenamesAndRemovals) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> data = book->CreateEmptyWorksheet(String::literal(u"Data"));
    Ref<Worksheet> other = book->CreateEmptyWorksheet(String::literal(u"Other"));
    WBReadContext context(20, book);
    enum Change { None, RenameDataToMoved, RemoveOther, AddThird };
    struct Step {
        Change change;
        const char16_t* name;
        const Ref<Worksheet>* expected;  // none for no sheet
    };
    Ref<Worksheet> third;
    const Step steps[] = {
        {None, u"Data", &data},
        {None, u"Data", &data},
        {None, u"DATA", &data},  // letter case aside, as the search
        {None, u"Other", &other},
        {None, u"Data", &data},
        {None, u"", nullptr},
        {None, u"Data", &data},
        {RenameDataToMoved, u"Data", nullptr},
        {None, u"Moved", &data},
        {None, u"Other", &other},
        {RemoveOther, u"Other", nullptr},
        {AddThird, u"Other", &third},  // the new sheet, not the removed one of that name
    };
    for (const Step& step : steps) {
        switch (step.change) {
            case None: break;
            case RenameDataToMoved: data->SetName(String::literal(u"Moved")); break;
            case RemoveOther: book->DeleteWorksheet(1); break;
            case AddThird: third = book->CreateEmptyWorksheet(String::literal(u"Other")); break;
        }
        SCOPED_TRACE(String::create(std::u16string_view(step.name))->toUTF8());
        Worksheet* found = context.FindWorksheetByNameUnits(step.name);
        EXPECT_EQ(found, step.expected ? step.expected->get() : nullptr);
        EXPECT_EQ(found, book->FindWorksheetByName(String::create(std::u16string_view(step.name)).get()));
    }
    EXPECT_EQ(WBReadContext(20).FindWorksheetByNameUnits(u"Data"), nullptr);
}

namespace RR = RirizoReruzu;

// Builds model streams by hand, as an old version of the engine wrote them.
class StreamBuilder {
public:
    explicit StreamBuilder(int32_t version) : m_version(version) {}
    StreamBuilder& Int(int32_t v) {
        RR::WriteInt(m_out, v);
        return *this;
    }
    StreamBuilder& UInt(uint32_t v) {
        RR::WriteUInt(m_out, v);
        return *this;
    }
    StreamBuilder& Byte(uint8_t v) {
        RR::WriteByte(m_out, v);
        return *this;
    }
    StreamBuilder& Text(const char16_t* text) {
        if (m_version > 17) Byte(1);
        const std::u16string units(text);
        UInt(uint32_t(units.size()));
        for (char16_t c : units) RR::WriteChar(m_out, c);
        return *this;
    }
    // A default cell format body in this version's layout.
    StreamBuilder& Format() {
        Int(0);  // display type
        if (m_version >= 14) Int(0).Int(0);  // date and time format types
        Int(0).Int(2).Int(2);  // alignments, decimal places
        Byte(0).Byte(1).Byte(0).Byte(0);  // thousands, minus sign, brackets, red
        if (m_version <= 16) RR::WriteChar(m_out, u'$');
        else UInt(1002);
        if (m_version <= 18) Byte(1);
        else Int(0);
        Byte(1);  // percent sign
        UInt(0xFFFFFF00).UInt(0x000000FF);  // colours
        Text(u"Arial");
        if (m_version >= 20) Int(0);
        else if (m_version >= 10) Text(u"Swiss");
        Int(11);
        if (m_version >= 20) Int(0);
        Byte(0).Byte(0);
        if (m_version <= 16) Byte(0);
        else Int(0);
        Byte(0).Byte(0);
        RR::WriteDouble(m_out, 84.0);
        RR::WriteDouble(m_out, 20.0);
        if (m_version >= 7) UInt(0).UInt(0).UInt(0).UInt(0).Int(0).Int(0).Int(0).Int(0);
        if (m_version >= 12) Byte(0);
        if (m_version >= 13) Int(0).Int(0);
        return *this;
    }
    Ref<MutableData> Data() { return m_out->TakeData(); }
    // A stream that owns a copy of the bytes, so it outlives the builder.
    Ref<MemoryInputStream> Stream() { return OwningStream(m_out->TakeData()); }
    static Ref<MemoryInputStream> OwningStream(const tsr::Data* data, uint32_t length = 0xFFFFFFFFu) {
        length = std::min<uint32_t>(length, uint32_t(data->length()));
        void* copy = std::malloc(length ? length : 1);
        if (length) std::memcpy(copy, data->bytes(), length);
        return make<MemoryInputStream>(copy, 0, length, true);
    }

private:
    int32_t m_version;
    Ref<MemoryOutputStream> m_out = make<MemoryOutputStream>();
};

// A workbook stream of one sheet without cells: header, name, formats, rows, then the frozen panes.
Ref<MemoryInputStream> OneSheet(int32_t version, bool withFrozen = true) {
    StreamBuilder b(version);
    b.Int(version);
    if (version == 8) b.UInt(77);
    if (version >= 11) b.Text(u"ignored");
    b.Int(1).Text(u"Only").Format();
    b.Int(2).Byte(1).Format().Byte(0);  // column defaults: a format for column 0, none for column 1
    b.Int(0);  // row defaults
    b.Int(0);  // rows
    if (withFrozen && version >= 6) b.UInt(3).UInt(1);
    if (withFrozen && version >= 10) b.UInt(5).UInt(2);
    return b.Stream();
}

TEST_F(WorkbookStreamTest, WorkbookStreamVersionsAndFrozenPanes) {
    struct Case {
        int32_t version;
        uint32_t frozen[4];
    };
    const Case cases[] = {{0, {0, 0, 0, 0}},  {5, {0, 0, 0, 0}},  {6, {3, 1, 0, 0}},  {8, {3, 1, 0, 0}},
                          {10, {3, 1, 5, 2}}, {17, {3, 1, 5, 2}}, {18, {3, 1, 5, 2}}, {20, {3, 1, 5, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Ref<Workbook> book = Workbook::LoadFromStream(OneSheet(c.version), nullptr);
        ASSERT_TRUE(book);
        ASSERT_EQ(book->GetWorksheetCount(), 1u);
        Worksheet* sheet = book->FindWorksheetByIndex(0);
        EXPECT_EQ(Text(sheet->GetName()), u"Only");
        EXPECT_EQ(sheet->GetFrozenRows(), c.frozen[0]);
        EXPECT_EQ(sheet->GetFrozenCols(), c.frozen[1]);
        EXPECT_EQ(sheet->GetFrozenRowStart(), c.frozen[2]);
        EXPECT_EQ(sheet->GetFrozenColStart(), c.frozen[3]);
        EXPECT_NE(sheet->GetColDefaultFormat(0), nullptr);
        EXPECT_EQ(sheet->GetColDefaultFormat(1), nullptr);
    }
    EXPECT_FALSE(Workbook::LoadFromStream(OneSheet(WBReadContext::kNewestVersion + 1), nullptr));
    EXPECT_FALSE(Workbook::LoadFromStream(OneSheet(-1), nullptr));
    // A stream that ends before the frozen panes fails.
    EXPECT_FALSE(Workbook::LoadFromStream(OneSheet(10, false), nullptr));
}

TEST_F(WorkbookStreamTest, ShortAndLyingStreamsFailCleanly) {
    // Every prefix of a good stream is refused.
    StreamBuilder good(20);
    good.Int(20).Text(u"x").Int(1).Text(u"S").Format().Int(0).Int(0).Int(0).UInt(0).UInt(0).UInt(0).UInt(0);
    Ref<MutableData> bytes = good.Data();
    ASSERT_TRUE(Workbook::LoadFromStream(StreamBuilder::OwningStream(bytes), nullptr));
    for (uint32_t length = 0; length < bytes->length(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Workbook::LoadFromStream(StreamBuilder::OwningStream(bytes, length), nullptr));
    }
    // Counts that the bytes cannot hold are refused before anything is sized by them.
    struct Case {
        const char* name;
        int32_t sheets, columns, rows;
    };
    const Case cases[] = {
        {"sheets", 0x7FFFFFFF, 0, 0},
        {"negative sheets", -5, 0, 0},
        {"column defaults", 1, 0x7FFFFFFF, 0},
        {"rows", 1, 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuilder b(20);
        b.Int(20).Text(u"").Int(c.sheets).Text(u"S").Format().Int(c.columns).Int(0).Int(c.rows);
        EXPECT_FALSE(Workbook::LoadFromStream(b.Stream(), nullptr));
    }
}

class ClipboardTest : public tsr::testing::FormulaTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> source = book->CreateEmptyWorksheet(String::literal(u"Src"));
    Ref<Worksheet> target = book->CreateEmptyWorksheet(String::literal(u"Dst"));

    void SetUp() override {
        FormulaTest::SetUp();
        sheet = source;  // the builders make cells of the source sheet
    }
    std::u16string Shown(Worksheet* s, uint32_t column, uint32_t row) { return Text(s->GetCellValue(column, row)); }
};

// The frame fields of clipboard data, read the way the format lays them out.
struct Frame {
    uint32_t version, left, top, cols, rows;
    int32_t lastCol, lastRow;
    std::u16string sheet;
};

Frame ReadFrame(const tsr::Data* data) {
    Ref<MemoryInputStream> in = make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
    Frame f{};
    f.version = RirizoReruzu::ReadUIntX(in);
    EXPECT_EQ(RirizoReruzu::ReadByteX(in), 1);  // a sheet link follows
    EXPECT_EQ(RirizoReruzu::ReadByteX(in), 1);  // the name is present
    const uint32_t length = RirizoReruzu::ReadUIntX(in);
    for (uint32_t i = 0; i < length; ++i) f.sheet.push_back(char16_t(RirizoReruzu::ReadUShortX(in)));
    f.left = RirizoReruzu::ReadUIntX(in);
    f.top = RirizoReruzu::ReadUIntX(in);
    f.cols = RirizoReruzu::ReadUIntX(in);
    f.rows = RirizoReruzu::ReadUIntX(in);
    f.lastCol = RirizoReruzu::ReadIntX(in);
    f.lastRow = RirizoReruzu::ReadIntX(in);
    return f;
}

TEST_F(ClipboardTest, CopyWritesOnlyTheUsedPartOfTheArea) {
    // A sheet that uses 4 columns and 10 rows.
    source->SetCell(3, 9, Num(1));
    Ref<MutableData> data = source->GetClipboardData(2, 3, 5, 4, nullptr);
    ASSERT_TRUE(data);
    const Frame f = ReadFrame(data);
    EXPECT_EQ(f.version, uint32_t(WBReadContext::kNewestVersion));
    EXPECT_EQ(f.sheet, u"Src");
    EXPECT_EQ(f.left, 2u);
    EXPECT_EQ(f.top, 3u);
    EXPECT_EQ(f.cols, 5u);
    EXPECT_EQ(f.rows, 4u);
    EXPECT_EQ(f.lastCol, 3);
    EXPECT_EQ(f.lastRow, 6);

    // Wholly right of the used columns: no cell entries at all.
    data = source->GetClipboardData(10, 0, 2, 2, nullptr);
    ASSERT_TRUE(data);
    EXPECT_LT(ReadFrame(data).lastCol, 10);
}

TEST_F(ClipboardTest, PasteCopiesValuesAndMovesRelativeReferences) {
    source->SetCell(0, 0, Num(5));
    source->SetCell(1, 0, Str(u"text"));
    source->SetCell(0, 1, Op(At(0, 0), CalculatedCell::NodeMultiply, Num(2)));  // =A1*2
    source->SetCell(
        1, 1, Op(CellReference::cellReference(source, source, 0, 0, true, true), CalculatedCell::NodeAdd, Num(1)));
    Ref<MutableData> data = source->GetClipboardData(0, 0, 2, 2, nullptr);
    ASSERT_TRUE(data);

    // Keeping the source sheet, into the same sheet two columns right: the relative reference
    // follows, the absolute one stays.
    ASSERT_TRUE(source->SetClipboardData(data, true, 2, 0, nullptr));
    EXPECT_EQ(Shown(source, 2, 0), u"5");
    EXPECT_EQ(Shown(source, 3, 0), u"text");
    EXPECT_EQ(Text(source->GetEditString(2, 1)), u"=C1*2");
    EXPECT_EQ(Shown(source, 2, 1), u"10");
    EXPECT_EQ(Text(source->GetEditString(3, 1)), u"=$A$1+1");
    // The source is untouched.
    EXPECT_EQ(Text(source->GetEditString(0, 1)), u"=A1*2");
    // Without the source sheet the references are pasted as they were written.
    ASSERT_TRUE(target->SetClipboardData(data, false, 2, 0, nullptr));
    EXPECT_EQ(Text(target->GetEditString(2, 1)), u"=Src!A1*2");
    EXPECT_EQ(Shown(target, 2, 1), u"10");

    uint32_t cols = 0, rows = 0;
    Ref<MemoryInputStream> in = make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
    ASSERT_TRUE(source->GetClipboardDataExtentFromStream(in, &cols, &rows, nullptr));
    EXPECT_EQ(cols, 2u);
    EXPECT_EQ(rows, 2u);
}

TEST_F(ClipboardTest, TilingAndTheRequestedArea) {
    source->SetCell(0, 0, Num(1));
    source->SetCell(1, 0, Num(2));
    source->SetCell(0, 1, Num(3));
    source->SetCell(1, 1, Num(4));
    Ref<MutableData> data = source->GetClipboardData(0, 0, 2, 2, nullptr);
    ASSERT_TRUE(data);

    // A 6-by-4 target takes the 2-by-2 block six times.
    ASSERT_TRUE(target->SetClipboardDataEx(data, false, 0, 0, 6, 4, nullptr));
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 6; ++column) {
            EXPECT_EQ(Shown(target, column, row), Shown(source, column % 2, row % 2)) << column << "," << row;
        }
    }
    // A 5-by-4 target is not a multiple: one copy only.
    Ref<Worksheet> other = book->CreateEmptyWorksheet(String::literal(u"Other"));
    ASSERT_TRUE(other->SetClipboardDataEx(data, false, 0, 0, 5, 4, nullptr));
    EXPECT_EQ(Shown(other, 1, 1), u"4");
    EXPECT_EQ(other->GetCell(2, 0), nullptr);
    EXPECT_EQ(other->GetCell(0, 2), nullptr);

    // An area larger than what the source uses pastes as the source is: empty beyond its cells.
    Ref<MutableData> wide = source->GetClipboardData(0, 0, 3, 3, nullptr);
    ASSERT_TRUE(wide);
    ASSERT_TRUE(target->SetClipboardData(wide, false, 0, 0, nullptr));
    EXPECT_EQ(Shown(target, 1, 1), u"4");
    EXPECT_EQ(target->GetCell(2, 0), nullptr);  // right of the block
    EXPECT_EQ(target->GetCell(0, 2), nullptr);  // below the block
    EXPECT_EQ(target->GetCell(2, 2), nullptr);
    EXPECT_EQ(Shown(target, 3, 0), u"2");  // outside the requested area
}

TEST_F(ClipboardTest, LongCopiesAreNotCut) {
    for (uint32_t row = 0; row < 2000; ++row) source->SetCell(0, row, Num(row));
    Ref<MutableData> data = source->GetClipboardData(0, 0, 1, 2000, nullptr);
    ASSERT_TRUE(data);
    ASSERT_TRUE(target->SetClipboardData(data, false, 0, 0, nullptr));
    EXPECT_EQ(Shown(target, 0, 1999), u"1999");
}

// Data that breaks off partway pastes nothing: the cells it would have covered keep what they
// held, and a formula reading them shows what a full recalculation gives, never an answer kept
// from before a partial paste.
TEST_F(ClipboardTest, BrokenDataLeavesTheSheetAsItWas) {
    source->SetCell(0, 0, Num(7));
    source->SetCell(1, 0, Str(u"seven"));
    source->SetCell(1, 1, Op(At(0, 0), CalculatedCell::NodeAdd, Num(1)));
    Ref<MutableData> data = source->GetClipboardData(0, 0, 2, 2, nullptr);
    ASSERT_TRUE(data);
    // The block would land on E5:F6; H1 = E5 + F6, its answer asked for and kept.
    source->SetCell(4, 4, Num(100));
    source->SetCell(5, 5, Num(200));
    source->SetCell(7, 0, Op(At(4, 4), CalculatedCell::NodeAdd, At(5, 5)));
    ASSERT_EQ(Shown(source, 7, 0), u"300");
    const auto expectUntouched = [&] {
        // What H1 shows now against what it shows worked out afresh, before the cells are read.
        const std::u16string kept = Shown(source, 7, 0);
        source->ClearCache();
        EXPECT_EQ(kept, Shown(source, 7, 0));
        EXPECT_EQ(Shown(source, 4, 4), u"100");
        EXPECT_EQ(Shown(source, 5, 5), u"200");
        EXPECT_EQ(source->GetCell(5, 4), nullptr);
        EXPECT_EQ(source->GetCell(4, 5), nullptr);
        EXPECT_EQ(Shown(source, 7, 0), u"300");
    };
    for (uint32_t length = 0; length < data->length(); ++length) {
        SCOPED_TRACE(length);
        Ref<MutableData> cut = MutableData::create();
        cut->appendBytes(data->bytes(), length);
        EXPECT_FALSE(source->SetClipboardData(cut, true, 4, 4, nullptr));
        expectUntouched();
        EXPECT_FALSE(source->SetClipboardDataEx(cut, true, 4, 4, 2, 2, nullptr));
        expectUntouched();
        // Tiled: the block would repeat over E5:H8.
        EXPECT_FALSE(source->SetClipboardDataEx(cut, true, 4, 4, 4, 4, nullptr));
        expectUntouched();
    }
    // The whole data pastes, and the formula's answer follows its new cells.
    ASSERT_TRUE(source->SetClipboardDataEx(data, true, 4, 4, 2, 2, nullptr));
    EXPECT_EQ(Shown(source, 4, 4), u"7");
    EXPECT_EQ(Text(source->GetEditString(5, 5)), u"=E5+1");
    EXPECT_EQ(Shown(source, 7, 0), u"15");
}

TEST_F(ClipboardTest, BrokenDataFailsWithoutHarm) {
    source->SetCell(0, 0, Num(7));
    source->SetCell(1, 1, Op(At(0, 0), CalculatedCell::NodeAdd, Num(1)));
    Ref<MutableData> data = source->GetClipboardData(0, 0, 2, 2, nullptr);
    ASSERT_TRUE(data);
    // Every cut of the data fails, both ways of pasting, and never crashes.
    for (uint32_t length = 0; length < data->length(); ++length) {
        SCOPED_TRACE(length);
        Ref<MutableData> cut = MutableData::create();
        cut->appendBytes(data->bytes(), length);
        EXPECT_FALSE(target->SetClipboardData(cut, false, 4, 4, nullptr));
        EXPECT_FALSE(target->SetClipboardDataEx(cut, false, 4, 4, 4, 4, nullptr));
    }
    // Old versions are refused before anything is touched.
    Ref<MutableData> old = MutableData::create();
    old->appendBytes(data->bytes(), data->length());
    old->mutableBytes()[0] = 16;
    book->SetClean(true);
    EXPECT_FALSE(target->SetClipboardData(old, false, 0, 0, nullptr));
    EXPECT_FALSE(book->IsDirty());

    // A written block larger than the bytes that follow is refused before it is read.
    Ref<MemoryOutputStream> out = make<MemoryOutputStream>();
    RirizoReruzu::WriteUInt(out, 20);
    RirizoReruzu::WriteByte(out, 0);  // no sheet link
    for (uint32_t v : {0u, 0u, 0x7FFFFFFFu, 0x7FFFFFFFu}) RirizoReruzu::WriteUInt(out, v);
    RirizoReruzu::WriteInt(out, 0x7FFFFFFE);
    RirizoReruzu::WriteInt(out, 0x7FFFFFFE);
    Ref<Worksheet> fresh = book->CreateEmptyWorksheet(String::literal(u"Fresh"));
    EXPECT_FALSE(fresh->SetClipboardData(out->TakeData(), false, 0, 0, nullptr));
    EXPECT_EQ(fresh->GetRowCount(), 0u);
}

}  // namespace
