// The node's side of a function call: handler lookup, result kinds, the argument count check, the
// flattening of ranges and the call iterator, seen through a probe handler registered for the test.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Text;

constexpr int32_t kProbe = 9001;  // records what its callbacks see; 1 to 3 arguments, flattened
constexpr int32_t kProbeAsIs = 9002;  // the same with ranges as written and any number of arguments
constexpr int32_t kText12 = 9003;  // a text result "12abc"
constexpr int32_t kHalf = 9004;  // the number 0.5 with display type 0
constexpr int32_t kNoMemory = 9005;  // runs out of memory while it computes

struct Seen {
    bool present;
    int32_t kind;
    int32_t index;
    int32_t count;
};

std::vector<Seen> g_seen;

class ProbeHandler : public FunctionHandler {
public:
    ProbeHandler(int32_t id, uint32_t minArgs, uint32_t maxArgs, bool asIs)
        : FunctionHandler(GroupGeneral, id, String::literal(u"PROBE").get(), CellBase::CellTypeNumber, 0, minArgs,
                          maxArgs, nullptr) {
        m_bPassRangesAsIs = asIs;
    }
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count, ArgumentIterator*,
                                MutableArray*, uint32_t, uint32_t, bool, WorksheetError*) override {
        g_seen.push_back({argument != nullptr, argument ? argument->GetType() : -9, index, count});
        if (result) *result += 1;
    }
};

class TextHandler : public FunctionHandler {
public:
    TextHandler()
        : FunctionHandler(GroupGeneral, kText12, String::literal(u"TEXT12").get(), CellBase::CellTypeText, 0, 0, 0,
                          nullptr) {}
    void StringFunctionCallback(CellBase*, CellFormat*, MutableString* result, int32_t, int32_t, ArgumentIterator*,
                                MutableArray*, uint32_t, uint32_t, WorksheetError*) override {
        if (result) result->setString(u"12abc");
    }
};

class HalfHandler : public FunctionHandler {
public:
    HalfHandler()
        : FunctionHandler(GroupGeneral, kHalf, String::literal(u"HALF").get(), CellBase::CellTypeNumber, 0, 0, 0,
                          nullptr) {}
    void NumberFunctionCallback(CellBase*, double* result, int32_t, int32_t, ArgumentIterator*, MutableArray*, uint32_t,
                                uint32_t, bool, WorksheetError*) override {
        if (result) *result = 0.5;
    }
};

class NoMemoryHandler : public FunctionHandler {
public:
    NoMemoryHandler()
        : FunctionHandler(GroupGeneral, kNoMemory, String::literal(u"NOMEMORY").get(), CellBase::CellTypeNumber, 0, 0,
                          1, nullptr) {}
    void NumberFunctionCallback(CellBase*, double*, int32_t, int32_t, ArgumentIterator*, MutableArray*, uint32_t,
                                uint32_t, bool, WorksheetError*) override {
        throw std::bad_alloc();
    }
};

class FunctionCallTest : public tsr::testing::FormulaTest {
protected:
    void SetUp() override {
        FormulaTest::SetUp();
        FunctionHandler::CleanUp();
        FunctionHandler::AddFunctions();
        FunctionHandler::AddFunction(make<ProbeHandler>(kProbe, 1, 3, false));
        FunctionHandler::AddFunction(make<ProbeHandler>(kProbeAsIs, 0, FunctionHandler::UnlimitedArgs, true));
        FunctionHandler::AddFunction(make<TextHandler>());
        FunctionHandler::AddFunction(make<HalfHandler>());
        FunctionHandler::AddFunction(make<NoMemoryHandler>());
        g_seen.clear();
    }
    void TearDown() override {
        FunctionHandler::CleanUp();
        FormulaTest::TearDown();
    }
};

TEST_F(FunctionCallTest, RangesAreFlattenedRowByRowIntoTheirStoredCells) {
    Put(0, 0, Num(1));
    Put(1, 1, Str(u"b"));
    // PROBE(A1:B2, 7, A1): one range of four positions, two of them stored, a constant and a
    // reference. The empty positions are no longer handed over one by one (the list functions
    // skip them, and a large range would cost one entry each).
    int32_t error = -1;
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(0, 0, 1, 1), Num(7), At(0, 0)}), &error), 4);
    EXPECT_EQ(error, ErrorNone);
    ASSERT_EQ(g_seen.size(), 4u);
    const int32_t kinds[] = {0, 0, 0, 1};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(g_seen[i].present) << i;
        EXPECT_EQ(g_seen[i].kind, kinds[i]) << i;
        EXPECT_EQ(g_seen[i].index, i);
        EXPECT_EQ(g_seen[i].count, 4);
    }
    // A range of one position keeps its place, empty or not, for the functions of one value.
    g_seen.clear();
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(1, 0, 1, 0)})), 1);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_FALSE(g_seen[0].present);
    // As written: the range arrives as a range, counted as one.
    g_seen.clear();
    EXPECT_EQ(NumberOf(Call(kProbeAsIs, {Area(0, 0, 1, 1), Num(7)})), 2);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].kind, CellBase::ValueKindRange);
    EXPECT_EQ(g_seen[1].count, 2);
}

TEST_F(FunctionCallTest, NoArgumentsCallTheIteratorOnceWithNothing) {
    EXPECT_EQ(NumberOf(Call(kProbeAsIs, {})), 1);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_FALSE(g_seen[0].present);
    EXPECT_EQ(g_seen[0].index, 0);
    EXPECT_EQ(g_seen[0].count, 0);
    // An omitted argument keeps its place as a null value.
    g_seen.clear();
    EXPECT_EQ(NumberOf(Call(kProbe, {Num(1), nullptr})), 2);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_FALSE(g_seen[1].present);
}

TEST_F(FunctionCallTest, TheWrittenArgumentCountIsChecked) {
    // One range of a hundred cells is one written argument.
    for (int32_t row = 0; row < 100; ++row) Put(0, row, Num(row));
    int32_t error = -1;
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(0, 0, 0, 99)}), &error), 100);
    EXPECT_EQ(error, ErrorNone);
    g_seen.clear();
    EXPECT_EQ(Show(Call(kProbe, {}), &error), u"#ARG!");
    EXPECT_EQ(error, ErrorArg);
    EXPECT_EQ(Show(Call(kProbe, {Num(1), Num(2), Num(3), Num(4)}), &error), u"#ARG!");
    EXPECT_EQ(error, ErrorArg);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(FunctionCallTest, AnInvalidRangeEndsTheCallBeforeAnyCallback) {
    Ref<CellRange> gone = Area(0, 0, 1, 1);
    gone->SetValid(false);
    int32_t error = -1;
    EXPECT_EQ(Show(Call(kProbe, {Num(1), gone}), &error), u"#REF!");
    EXPECT_EQ(error, ErrorRef);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(FunctionCallTest, HugeRangesCostWhatTheSheetStores) {
    Put(0, 0, Num(1));
    Put(2, 9, Num(2));
    // A1:Z1048576 covers 27 million positions; only the two stored cells are handed over.
    int32_t error = -1;
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(0, 0, 25, 1048575)}), &error), 2);
    EXPECT_EQ(error, ErrorNone);
    // A whole column with one cell at its foot, and a whole sheet with cells at two far corners,
    // hand over their cells only: neither the column's rows nor the rectangle between the corners.
    g_seen.clear();
    Put(5, 1048575, Num(3));
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(5, 0, 5, 1048575)})), 1);
    g_seen.clear();
    Put(16383, 1048575, Num(4));
    EXPECT_EQ(NumberOf(Call(kProbe, {Area(0, 0, 16383, 1048575)}), &error), 4);
    EXPECT_EQ(error, ErrorNone);
}

// A formula that runs out of memory shows an error value, never an empty cell; so does a formula
// that refers to it, and the cell that ran out is asked again afresh, not from a cache.
TEST_F(FunctionCallTest, RunningOutOfMemoryShowsAnErrorValue) {
    Ref<Cell> starved = Put(0, 0, Call(kNoMemory, {}));
    int32_t error = -1;
    EXPECT_EQ(Show(starved, &error), u"#ERROR!");
    EXPECT_NE(error, ErrorNone);
    Ref<Cell> above = Put(1, 0, Op(At(0, 0), CalculatedCell::NodeAdd, Num(1)));
    EXPECT_EQ(Show(above, &error), u"#ERROR!");
    EXPECT_EQ(Show(starved, &error), u"#ERROR!");
}

TEST_F(FunctionCallTest, UnknownAndUnimplementedFunctions) {
    int32_t error = -1;
    EXPECT_EQ(Show(Call(8888, {Num(1)}), &error), u"#NAME?");
    EXPECT_EQ(error, ErrorName);
    EXPECT_EQ(NumberOf(Call(8888, {}), &error), 0);
    EXPECT_EQ(error, ErrorName);
    EXPECT_EQ(TypeOf(Call(8888, {}), &error), CellBase::BaseTypeUnset);
    EXPECT_EQ(error, ErrorName);
    EXPECT_FALSE(LogicalOf(Call(8888, {}), &error));
    EXPECT_EQ(error, ErrorValue);
    WorksheetError holder;
    EXPECT_EQ(WorkbookHelper::GetCellDateValue(Call(8888, {}), 0, 0, &holder), nullptr);
    EXPECT_FALSE(holder.HasError());
    // Known but not computed: ERROR (1109), CUBEVALUE (1006), GETPIVOTDATA (1090).
    for (int32_t id : {1109, 1006, 1090}) {
        EXPECT_EQ(Show(Call(id, {Num(1), Num(2)}), &error), u"#NAME?") << id;
        EXPECT_EQ(error, ErrorName) << id;
    }
    EXPECT_EQ(Edit(Call(65, {Num(1)})), u"=LOOKUP(1)");
}

TEST_F(FunctionCallTest, ResultKindsChooseTheRendering) {
    // A text result counts as its leading number whatever the text-is-invalid flag.
    int32_t error = -1;
    EXPECT_EQ(Show(Call(kText12, {})), u"12abc");
    EXPECT_EQ(NumberOf(Call(kText12, {}), &error), 12);
    EXPECT_EQ(error, ErrorNone);
    WorksheetError strict;
    Ref<MutableArray> stack = MutableArray::create();
    EXPECT_EQ(Call(kText12, {})->GetNumberValue(stack, 0, 0, true, &strict), 12);
    EXPECT_FALSE(strict.HasError());
    // The cell's own display type wins over the handler's.
    Ref<CellFormat> percent = make<CellFormat>();
    percent->SetDisplayType(CellFormat::DisplayTypePercentage);
    EXPECT_EQ(Show(Call(kHalf, {})), u"0.5");
    EXPECT_EQ(Show(Call(kHalf, {}), &error, percent.get()), Show(Num(0.5), &error, percent.get()));
    EXPECT_NE(Show(Call(kHalf, {}), &error, percent.get()), u"0.5");
}

}  // namespace
}  // namespace tsr
