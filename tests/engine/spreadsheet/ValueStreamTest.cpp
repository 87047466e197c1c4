// Value stream records: round trips of cells, formula trees, references, ranges and array
// constants; the layouts of older versions; and hostile records (truncated, bad kinds, absurd
// counts, runaway nesting), which must fail cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using Node = CalculatedCell;
using tsr::testing::Text;
namespace RR = RirizoReruzu;
using Bytes = std::vector<uint8_t>;

class ValueStreamTest : public tsr::testing::FormulaTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> first = book->CreateEmptyWorksheet(String::literal(u"First").get());
    Ref<Worksheet> second = book->CreateEmptyWorksheet(String::literal(u"Second Sheet").get());

    void SetUp() override {
        tsr::testing::FormulaTest::SetUp();
        sheet = first;
    }

    static Bytes Write(CellBase* value) {
        return tsr::testing::BytesWrittenBy(
            [&](BaseBinaryOutputStream* out) { return WorkbookHelper::WriteCellBaseToStream(value, out); });
    }
    // Reads one value record into the first sheet; the read's result in ok.
    Ref<CellBase> Read(const Bytes& bytes, bool* ok, int32_t version = 20, Workbook* workbook = nullptr) {
        Ref<MemoryInputStream> in = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        Ref<WBReadContext> context = make<WBReadContext>(version, workbook ? workbook : book.get());
        Ref<CellBase> value;
        *ok = WorkbookHelper::ReadCellBaseFromStream(first.get(), in.get(), context.get(), &value);
        return value;
    }
    Ref<CellBase> RoundTrip(CellBase* value) {
        bool ok = false;
        Ref<CellBase> back = Read(Write(value), &ok);
        EXPECT_TRUE(ok);
        return back;
    }
    Ref<CellArray> Array2D(std::vector<std::vector<Ref<CellBase>>> rows) {
        Ref<MutableArray> list = MutableArray::create();
        for (auto& row : rows) {
            Ref<MutableArray> entries = MutableArray::create();
            for (auto& entry : row) {
                if (entry) entries->addObject(entry);
                else entries->addObject(Null::null());
            }
            list->addObject(entries);
        }
        return CellArray::cellArray(first.get(), list);
    }
};

TEST_F(ValueStreamTest, ConstantCellsRoundTrip) {
    Ref<Cell> text = Str(u"h\u00e9llo \"x\"");
    text->SetBracketed(true);
    Ref<Cell> number = Cell::cell(first.get());
    WorksheetError error;
    number->SetValue(String::literal(u"12%").get(), &error, CellBase::CellTypeNumber,
                     CellFormat::DisplayTypePercentage);
    number->GetFormat()->SetDecimalPlaces(3);
    const std::vector<Ref<Cell>> cells = {text, number, Bool(true), DateSerial(45000.25), Cell::cell(first.get())};
    for (const Ref<Cell>& cell : cells) {
        auto back = cast<Cell>(RoundTrip(cell));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCellType(), cell->GetCellType());
        EXPECT_EQ(Text(back->GetTextValue()), Text(cell->GetTextValue()));
        EXPECT_EQ(back->GetNumber_(), cell->GetNumber_());
        EXPECT_EQ(back->GetBracketed(), cell->GetBracketed());
        EXPECT_EQ(back->GetFormat() != nullptr, cell->GetFormat() != nullptr);
        EXPECT_EQ(Show(back), Show(cell));
    }
    auto back = cast<Cell>(RoundTrip(number));
    EXPECT_EQ(back->GetFormat()->GetDisplayType(), CellFormat::DisplayTypePercentage);
    EXPECT_EQ(back->GetFormat()->GetDecimalPlaces(), 3);
    // No value at all is kind -1 and reads back as nothing.
    bool ok = false;
    EXPECT_FALSE(Read(Write(nullptr), &ok));
    EXPECT_TRUE(ok);
}

TEST_F(ValueStreamTest, FormulaTreesRoundTrip) {
    std::vector<Ref<Cell>> formulas = {
        Op(At(0, 0), Node::NodeAdd, Num(1)),
        Op(Op(At(1, 1), Node::NodeSubtract, Num(2), true), Node::NodeMultiply, Num(3)),
        Op(Num(1), Node::NodeDivide, Op(Num(2), Node::NodePower, Num(3))),
        Op(Str(u"a"), Node::NodeConcatenate, Unary(Node::NodeNegate, Unary(Node::NodeUnaryPlus, At(2, 2)))),
        Call(Node::FunctionPI, {}),
        Call(Node::FunctionVLOOKUP, {At(0, 0), Area(1, 0, 2, 8), Num(2), nullptr}),
        RefFormula(At(3, 3, second.get())),
        // Whole columns and an argument left empty in the middle, as typed.
        Call(Node::FunctionVLOOKUP,
             {Num(1), CellRange::cellRange(first.get(), first.get(), 0, 0, 1, 1048575, false, true, true, true),
              nullptr, Bool(false)}),
    };
    for (int32_t kind : {Node::NodeEqual, Node::NodeNotEqual, Node::NodeLess, Node::NodeGreater, Node::NodeGreaterEqual,
                         Node::NodeLessEqual})
        formulas.push_back(Op(Num(1), kind, Str(u"b")));
    Ref<Cell> constant = Cell::cell(first.get());
    constant->SetConstantValue(Num(4));
    formulas.push_back(constant);
    // Range and array leaves, as the binary workbook reader builds them.
    Ref<Cell> range = Cell::cell(first.get());
    range->SetRangeValue(Area(0, 0, 1, 4));
    range->GetCalculatedCell()->SetRefWorksheet_(second.get());
    formulas.push_back(range);
    Ref<Cell> array = Cell::cell(first.get());
    array->SetArrayValue(Array2D({{Num(1), Num(2)}, {Bool(true), Str(u"a")}}));
    formulas.push_back(array);

    for (const Ref<Cell>& formula : formulas) {
        Ref<CellBase> back = RoundTrip(formula);
        ASSERT_TRUE(back);
        EXPECT_EQ(Edit(back), Edit(formula));
        EXPECT_EQ(Show(back), Show(formula)) << tsr::testing::U8(Edit(formula).c_str());
    }
    Ref<CellBase> rangeBack = RoundTrip(range);
    EXPECT_EQ(cast<Cell>(rangeBack)->GetCalculatedCell()->GetRefWorksheet_(), second.get());
    // A call without arguments writes a count of 0 and reads back with none.
    auto pi = cast<Cell>(RoundTrip(formulas[4]));
    EXPECT_EQ(pi->GetCalculatedCell()->GetArgumentCount(), 0u);
    auto lookup = cast<Cell>(RoundTrip(formulas[5]));
    EXPECT_EQ(lookup->GetCalculatedCell()->GetArgumentCount(), 4u);
    EXPECT_EQ(lookup->GetCalculatedCell()->GetArgument(3), nullptr);
    EXPECT_EQ(Edit(RoundTrip(formulas[7])), u"=VLOOKUP(1,A:$B,,FALSE)");
}

// A formula's uses of defined names come back as the names, a sheet written before one with it;
// a stream of a version before names had their record refuses one.
TEST_F(ValueStreamTest, DefinedNamesRoundTrip) {
    ASSERT_TRUE(book->AddNamedValueFromText(String::literal(u"Rate").get(), String::literal(u"0.5").get(), nullptr));
    ASSERT_TRUE(book->AddNamedValueFromText(String::literal(u"Own").get(), String::literal(u"3").get(), second.get()));
    tsr::testing::TypeIntoCell(first.get(), 0, 0, u"=(Rate)*2+'Second Sheet'!Own");
    Ref<Cell> formula = first->GetCell(0, 0);
    ASSERT_TRUE(formula);
    ASSERT_EQ(Show(formula), u"4");
    bool ok = false;
    Ref<CellBase> back = Read(Write(formula), &ok, WBReadContext::kNewestVersion);
    ASSERT_TRUE(ok && back);
    EXPECT_EQ(Edit(back), u"=(Rate)*2+'Second Sheet'!Own");
    EXPECT_EQ(Show(back), u"4");
    Read(Write(formula), &ok, WBReadContext::kFirstVersionWithNames - 1);
    EXPECT_FALSE(ok);
}

TEST_F(ValueStreamTest, ReferencesResolveSheetsByNameInTheWorkbookReadInto) {
    Ref<CellReference> reference = At(1, 2, second.get());
    reference->SetBracketed(true);
    Ref<CellRange> range = CellRange::cellRange(first.get(), second.get(), 0, 5, 2, 1, true, false, false, true);
    auto refBack = cast<CellReference>(RoundTrip(reference));
    ASSERT_TRUE(refBack);
    EXPECT_EQ(refBack->GetRefWorksheet(), second.get());
    EXPECT_EQ(Edit(refBack), u"('Second Sheet'!B3)");
    auto rangeBack = cast<CellRange>(RoundTrip(range));
    ASSERT_TRUE(rangeBack);
    EXPECT_EQ(Edit(rangeBack), u"'Second Sheet'!$A6:C$2");
    EXPECT_TRUE(rangeBack->GetValid());

    // Into a workbook without that sheet: no referred sheet, so the cell is missing and empty.
    Ref<Workbook> elsewhere = make<Workbook>();
    elsewhere->CreateEmptyWorksheet(String::literal(u"First").get());
    bool ok = false;
    auto lost = cast<CellReference>(Read(Write(reference), &ok, 20, elsewhere.get()));
    ASSERT_TRUE(ok && lost);
    EXPECT_EQ(lost->GetRefWorksheet(), nullptr);
    EXPECT_EQ(Show(lost), u"");

    // An invalid reference stays invalid.
    auto invalid = cast<CellReference>(RoundTrip(At(0, -1)));
    EXPECT_FALSE(invalid->GetValid());
}

TEST_F(ValueStreamTest, ArrayConstants) {
    Ref<CellArray> array = Array2D({{Num(1), Num(2)}, {Num(3)}});
    EXPECT_EQ(array->GetRowCount(), 2u);
    EXPECT_EQ(array->GetColumnCount(), 2u);
    EXPECT_EQ(array->GetValueCount(), 4);
    Ref<MutableArray> cells = MutableArray::create();
    WorksheetError error;
    EXPECT_TRUE(array->GetCellsInArray(cells, &error));
    ASSERT_EQ(cells->count(), 4u);
    EXPECT_EQ(NumberOf(dynamic_cast<CellBase*>(cells->objectAtIndex(2))), 3);
    EXPECT_EQ(cells->objectAtIndex(3), Null::null());
    EXPECT_EQ(array->GetCellInArray(1, 1, &error), nullptr);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);
    WorksheetError fine;
    EXPECT_NE(array->GetCellInArray(1, 0, &fine), nullptr);
    EXPECT_EQ(fine.GetErrorType(), WorksheetError::ErrorNone);
    EXPECT_EQ(Edit(array), u"{1,2;3}");
    EXPECT_EQ(NumberOf(array), 1);
    EXPECT_EQ(Show(array), u"1");
    EXPECT_EQ(Edit(Array2D({{Num(1), Num(2)}, {Bool(true), Str(u"a")}})), u"{1,2;TRUE,\"a\"}");
    EXPECT_EQ(Array2D({})->GetColumnCount(), 0u);
    EXPECT_EQ(TypeOf(Array2D({})), CellBase::BaseTypeUnset);

    // A copy owns its own values.
    auto copy = cast<CellArray>(array->copy(second.get()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetFirstCell(), array->GetFirstCell());
    array = nullptr;
    EXPECT_EQ(Edit(copy), u"{1,2;3}");

    // Round trip: the short row comes back padded with no value.
    auto back = cast<CellArray>(RoundTrip(Array2D({{Num(1), Num(2)}, {Num(3)}})));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRowCount(), 2u);
    EXPECT_EQ(back->GetValueCount(), 4);
    EXPECT_EQ(Edit(back), u"{1,2;3,}");
}

TEST_F(ValueStreamTest, OldLayouts) {
    // A version-3 cell: no leading bracketed flag; length and characters without a presence flag;
    // a date-time value, a logical value, then the flags, and the bracketed flag at the end.
    Bytes v3 = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, 0) && RR::WriteInt(out, CellBase::CellTypeNumber) && RR::WriteUInt(out, 2) &&
               RR::WriteChar(out, u'4') && RR::WriteChar(out, u'2') && RR::WriteDouble(out, 42) &&
               RR::WriteBool(out, false) /* no date */ && RR::WriteBool(out, false) /* no formula */ &&
               RR::WriteBool(out, false) /* no format */ && RR::WriteBool(out, true) /* bracketed */;
    });
    bool ok = false;
    auto cell = cast<Cell>(Read(v3, &ok, 3));
    ASSERT_TRUE(ok && cell);
    EXPECT_EQ(cell->GetNumber_(), 42);
    EXPECT_EQ(Text(cell->GetTextValue()), u"42");
    EXPECT_TRUE(cell->GetBracketed());

    // Version 15: a logical cell whose number comes from the logical value.
    Bytes v15 = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, 0) && RR::WriteBool(out, false) && RR::WriteInt(out, CellBase::CellTypeLogical) &&
               RR::WriteUInt(out, 0) && RR::WriteDouble(out, 0) && RR::WriteBool(out, true) &&
               RR::WriteBool(out, false) && RR::WriteBool(out, false);
    });
    auto logical = cast<Cell>(Read(v15, &ok, 15));
    ASSERT_TRUE(ok && logical);
    EXPECT_EQ(logical->GetNumber_(), 1.0);

    // A remainder node of a version-1 stream becomes MOD(7,3).
    Bytes remainder = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) {
        // Version 1 cells: no bracketed flag, a bare string, a date-time value.
        auto number = [&](double value) {
            return RR::WriteInt(out, 0) && RR::WriteInt(out, CellBase::CellTypeNumber) && RR::WriteUInt(out, 0) &&
                   RR::WriteDouble(out, value) && RR::WriteBool(out, false) && RR::WriteBool(out, false) &&
                   RR::WriteBool(out, false);
        };
        return RR::WriteInt(out, 0) && RR::WriteInt(out, CellBase::CellTypeFormula) && RR::WriteUInt(out, 0) &&
               RR::WriteDouble(out, 0) && RR::WriteBool(out, false) && RR::WriteBool(out, true) &&
               RR::WriteInt(out, Node::NodeOldRemainder) && number(7) && number(3) && RR::WriteBool(out, false);
    });
    auto mod = cast<Cell>(Read(remainder, &ok, 1));
    ASSERT_TRUE(ok && mod);
    CalculatedCell* node = mod->GetCalculatedCell();
    EXPECT_EQ(node->GetType(), Node::NodeFunction);
    EXPECT_EQ(node->GetFunction(), 29);
    EXPECT_EQ(node->GetLHS(), nullptr);
    ASSERT_EQ(node->GetArgumentCount(), 2u);
    EXPECT_EQ(Edit(node->GetArgument(0)), u"7");
    EXPECT_EQ(Edit(node->GetArgument(1)), u"3");
    // The same node in a later stream means nothing and is refused.
    Read(remainder, &ok, 2);
    EXPECT_FALSE(ok);

    // ROW(A5) of a version-0 stream reads back as ROW()-1. Version 0 records have no leading
    // bracketed flags and carry a date-time value.
    auto rowCall = [](int32_t function) {
        return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) {
            return RR::WriteInt(out, 0) && RR::WriteInt(out, CellBase::CellTypeFormula) && RR::WriteUInt(out, 0) &&
                   RR::WriteDouble(out, 0) && RR::WriteBool(out, false) /* no date */ && RR::WriteBool(out, true) &&
                   RR::WriteInt(out, Node::NodeFunction) && RR::WriteInt(out, function) && RR::WriteInt(out, 1) &&
                   RR::WriteInt(out, CellBase::ValueKindReference) && RR::WriteBool(out, true) &&
                   RR::WriteBool(out, false) && RR::WriteInt(out, 4) && RR::WriteInt(out, 0) &&
                   RR::WriteBool(out, false) && RR::WriteBool(out, false) && RR::WriteBool(out, false) /* no format */;
        });
    };
    for (int32_t function : {51, 52}) {
        auto migrated = cast<Cell>(Read(rowCall(function), &ok, 0));
        ASSERT_TRUE(ok && migrated);
        CalculatedCell* subtraction = migrated->GetCalculatedCell();
        EXPECT_EQ(subtraction->GetType(), Node::NodeSubtract);
        auto call = dynamic_cast<Cell*>(subtraction->GetLHS());
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->GetCalculatedCell()->GetFunction(), function);
        EXPECT_EQ(call->GetCalculatedCell()->GetArgumentCount(), 0u);
        EXPECT_EQ(Edit(subtraction->GetRHS()), u"1");
    }
    // Other functions of version 0 stay as they are.
    auto other = cast<Cell>(Read(rowCall(27), &ok, 0));
    ASSERT_TRUE(ok && other);
    EXPECT_EQ(other->GetCalculatedCell()->GetType(), Node::NodeFunction);
    EXPECT_EQ(other->GetCalculatedCell()->GetArgumentCount(), 1u);
}

TEST_F(ValueStreamTest, TruncatedRecordsFailAtEveryLength) {
    Ref<Cell> formula =
        Op(Op(At(0, 0, second.get()), Node::NodeAdd, Call(Node::FunctionFIND, {Str(u"ab"), Area(0, 0, 1, 1)})),
           Node::NodeConcatenate, Unary(Node::NodeNegate, Num(2)));
    formula->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeNumber);
    Ref<Cell> array = Cell::cell(first.get());
    array->SetArrayValue(Array2D({{Num(1), Str(u"x")}, {Bool(false)}}));
    for (Cell* value : {formula.get(), array.get()}) {
        const Bytes whole = Write(value);
        for (size_t length = 0; length < whole.size(); ++length) {
            bool ok = true;
            Read(Bytes(whole.begin(), whole.begin() + length), &ok);
            EXPECT_FALSE(ok) << length << " of " << whole.size();
        }
        bool ok = false;
        Read(whole, &ok);
        EXPECT_TRUE(ok);
    }
}

TEST_F(ValueStreamTest, MalformedRecordsAreRefused) {
    auto formulaCell = [](int32_t nodeKind, const std::function<bool(BaseBinaryOutputStream*)>& rest) {
        return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) {
            return RR::WriteInt(out, 0) && RR::WriteBool(out, false) && RR::WriteInt(out, CellBase::CellTypeFormula) &&
                   RR::WriteBool(out, false) && RR::WriteDouble(out, 0) && RR::WriteBool(out, true) &&
                   RR::WriteInt(out, nodeKind) && rest(out);
        });
    };
    auto twoEmpty = [](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, -1) && RR::WriteInt(out, -1) && RR::WriteBool(out, false);
    };
    bool ok = true;
    // Kinds outside the table, and the old remainder kind in a current stream.
    for (int32_t kind : {13, 23, -1, 1000, Node::NodeOldRemainder}) {
        Read(formulaCell(kind, twoEmpty), &ok);
        EXPECT_FALSE(ok) << kind;
    }
    // The same bytes with a real operator read fine.
    Read(formulaCell(Node::NodeAdd, twoEmpty), &ok);
    EXPECT_TRUE(ok);
    // An argument count far beyond the bytes present fails without reading them.
    Read(
        formulaCell(Node::NodeFunction,
                    [](BaseBinaryOutputStream* out) { return RR::WriteInt(out, 27) && RR::WriteInt(out, 0x7FFFFFFF); }),
        &ok);
    EXPECT_FALSE(ok);
    // An array constant claiming billions of entries.
    Bytes hugeArray = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, CellBase::ValueKindArray) && RR::WriteBool(out, false) &&
               RR::WriteUInt(out, 0xFFFFFFFFu) && RR::WriteUInt(out, 0);
    });
    Read(hugeArray, &ok);
    EXPECT_FALSE(ok);
    // A cell type nothing can show.
    Bytes badType = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, 0) && RR::WriteBool(out, false) && RR::WriteInt(out, 3) && RR::WriteBool(out, false) &&
               RR::WriteDouble(out, 0) && RR::WriteBool(out, false) && RR::WriteBool(out, false);
    });
    Read(badType, &ok);
    EXPECT_FALSE(ok);
    // A display type beyond the table.
    Ref<Cell> formatted = Num(1);
    formatted->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeEngineering);
    Bytes good = Write(formatted);
    Read(good, &ok);
    EXPECT_TRUE(ok);
    // The display type is the first field of the format record, after the has-format flag.
    const size_t displayAt = good.size() - tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) {
                                               return formatted->GetFormat()->WriteToStream_(out);
                                           }).size();
    Bytes badDisplay = good;
    badDisplay[displayAt] = 9;
    Read(badDisplay, &ok);
    EXPECT_FALSE(ok);
    // A reference marked valid but pointing off the sheet reads as invalid.
    Bytes offSheet = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) {
        return RR::WriteInt(out, CellBase::ValueKindReference) && RR::WriteBool(out, false) &&
               RR::WriteBool(out, true) && RR::WriteBool(out, false) && RR::WriteInt(out, 0x7FFFFFFF) &&
               RR::WriteInt(out, 0) && RR::WriteBool(out, false) && RR::WriteBool(out, false);
    });
    auto reference = cast<CellReference>(Read(offSheet, &ok));
    ASSERT_TRUE(ok && reference);
    EXPECT_FALSE(reference->GetValid());
    EXPECT_EQ(Show(reference), u"#REF!");
    // An unknown value kind reads nothing and succeeds.
    Bytes unknown = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* out) { return RR::WriteInt(out, 77); });
    EXPECT_FALSE(Read(unknown, &ok));
    EXPECT_TRUE(ok);
}

TEST_F(ValueStreamTest, NestingIsCappedBothWays) {
    // Just inside the cap reads back; far beyond it fails to write and, hand-made, to read.
    Ref<Cell> shallow = Num(1);
    for (uint32_t i = 0; i + 1 < CalculatedCell::kMaxStreamNesting; ++i) shallow = Unary(Node::NodeNegate, shallow);
    bool ok = false;
    Ref<CellBase> back = Read(Write(shallow), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(NumberOf(back), NumberOf(shallow));
    EXPECT_EQ(NumberOf(back), -1);

    Ref<Cell> deep = Unary(Node::NodeNegate, shallow);
    Ref<MemoryOutputStream> out = make<MemoryOutputStream>();
    EXPECT_FALSE(WorkbookHelper::WriteCellBaseToStream(deep, out));

    Bytes hostile = tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* stream) {
        for (int i = 0; i < 100000; ++i) {
            if (!(RR::WriteInt(stream, 0) && RR::WriteBool(stream, false) && RR::WriteInt(stream, 100) &&
                  RR::WriteBool(stream, false) && RR::WriteDouble(stream, 0) && RR::WriteBool(stream, true) &&
                  RR::WriteInt(stream, Node::NodeNegate)))
                return false;
        }
        return RR::WriteInt(stream, -1);
    });
    Read(hostile, &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace tsr
