#include <gtest/gtest.h>

#include <set>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace {

struct NumberName {
    uint16_t number;
    const char16_t* name;
};

// Every function number the format defines that the engine has a function for, with the name the
// engine prints for it: a wrong identifier in the table shows up as a wrong name.
// clang-format off
constexpr NumberName kNumberNames[] = {
    {0, u"COUNT"}, {1, u"IF"}, {2, u"ISNA"}, {3, u"ISERROR"}, {4, u"SUM"}, {5, u"AVERAGE"}, {6, u"MIN"},
    {7, u"MAX"}, {8, u"ROW"}, {9, u"COLUMN"}, {10, u"NA"}, {11, u"NPV"}, {12, u"STDEV"}, {13, u"DOLLAR"},
    {14, u"FIXED"}, {15, u"SIN"}, {16, u"COS"}, {17, u"TAN"}, {18, u"ATAN"}, {19, u"PI"}, {20, u"SQRT"},
    {21, u"EXP"}, {22, u"LN"}, {23, u"LOG10"}, {24, u"ABS"}, {25, u"INT"}, {26, u"SIGN"}, {27, u"ROUND"},
    {28, u"LOOKUP"}, {29, u"INDEX"}, {30, u"REPT"}, {31, u"MID"}, {32, u"LEN"}, {33, u"VALUE"}, {34, u"TRUE"},
    {35, u"FALSE"}, {36, u"AND"}, {37, u"OR"}, {38, u"NOT"}, {39, u"MOD"}, {40, u"DCOUNT"}, {41, u"DSUM"},
    {42, u"DAVERAGE"}, {43, u"DMIN"}, {44, u"DMAX"}, {45, u"DSTDEV"}, {46, u"VAR"}, {47, u"DVAR"},
    {48, u"TEXT"}, {49, u"LINEST"}, {50, u"TREND"}, {51, u"LOGEST"}, {52, u"GROWTH"}, {56, u"PV"}, {57, u"FV"},
    {58, u"NPER"}, {59, u"PMT"}, {60, u"RATE"}, {61, u"MIRR"}, {62, u"IRR"}, {63, u"RAND"}, {64, u"MATCH"},
    {65, u"DATE"}, {66, u"TIME"}, {67, u"DAY"}, {68, u"MONTH"}, {69, u"YEAR"}, {70, u"WEEKDAY"}, {71, u"HOUR"},
    {72, u"MINUTE"}, {73, u"SECOND"}, {74, u"NOW"}, {75, u"AREAS"}, {76, u"ROWS"}, {77, u"COLUMNS"},
    {78, u"OFFSET"}, {82, u"SEARCH"}, {83, u"TRANSPOSE"}, {84, u"ERROR"}, {86, u"TYPE"}, {97, u"ATAN2"},
    {98, u"ASIN"}, {99, u"ACOS"}, {100, u"CHOOSE"}, {101, u"HLOOKUP"}, {102, u"VLOOKUP"}, {105, u"ISREF"},
    {109, u"LOG"}, {111, u"CHAR"}, {112, u"LOWER"}, {113, u"UPPER"}, {114, u"PROPER"}, {115, u"LEFT"},
    {116, u"RIGHT"}, {117, u"EXACT"}, {118, u"TRIM"}, {119, u"REPLACE"}, {120, u"SUBSTITUTE"}, {121, u"CODE"},
    {124, u"FIND"}, {125, u"CELL"}, {126, u"ISERR"}, {127, u"ISTEXT"}, {128, u"ISNUMBER"}, {129, u"ISBLANK"},
    {130, u"T"}, {131, u"N"}, {140, u"DATEVALUE"}, {141, u"TIMEVALUE"}, {142, u"SLN"}, {143, u"SYD"},
    {144, u"DDB"}, {148, u"INDIRECT"}, {162, u"CLEAN"}, {163, u"MDETERM"}, {164, u"MINVERSE"}, {165, u"MMULT"},
    {167, u"IPMT"}, {168, u"PPMT"}, {169, u"COUNTA"}, {183, u"PRODUCT"}, {184, u"FACT"}, {190, u"ISNONTEXT"},
    {193, u"STDEVP"}, {194, u"VARP"}, {195, u"DSTDEVP"}, {196, u"DVARP"}, {197, u"TRUNC"}, {198, u"ISLOGICAL"},
    {199, u"DCOUNTA"}, {205, u"FIND"}, {206, u"SEARCH"}, {207, u"REPLACE"}, {208, u"LEFT"}, {209, u"RIGHT"},
    {210, u"MID"}, {211, u"LEN"}, {212, u"ROUNDUP"}, {213, u"ROUNDDOWN"}, {214, u"ASC"}, {216, u"RANK"},
    {217, u"RANK.EQ"}, {218, u"RANK.AVG"}, {219, u"ADDRESS"}, {220, u"DAYS360"}, {221, u"TODAY"}, {222, u"VDB"},
    {227, u"MEDIAN"}, {228, u"SUMPRODUCT"}, {229, u"SINH"}, {230, u"COSH"}, {231, u"TANH"}, {232, u"ASINH"},
    {233, u"ACOSH"}, {234, u"ATANH"}, {244, u"INFO"}, {247, u"DB"}, {252, u"FREQUENCY"}, {261, u"ERROR.TYPE"},
    {269, u"AVEDEV"}, {270, u"BETADIST"}, {271, u"GAMMALN"}, {272, u"BETAINV"}, {273, u"BINOMDIST"},
    {274, u"CHIDIST"}, {275, u"CHIINV"}, {276, u"COMBIN"}, {277, u"CONFIDENCE"}, {278, u"CRITBINOM"},
    {279, u"EVEN"}, {280, u"EXPONDIST"}, {281, u"FDIST"}, {282, u"FINV"}, {283, u"FISHER"}, {284, u"FISHERINV"},
    {285, u"FLOOR"}, {286, u"GAMMADIST"}, {287, u"GAMMAINV"}, {288, u"CEILING"}, {289, u"HYPGEOMDIST"},
    {290, u"LOGNORMDIST"}, {291, u"LOGINV"}, {292, u"NEGBINOMDIST"}, {293, u"NORMDIST"}, {294, u"NORMSDIST"},
    {295, u"NORMINV"}, {296, u"NORMSINV"}, {297, u"STANDARDIZE"}, {298, u"ODD"}, {299, u"PERMUT"},
    {300, u"POISSON"}, {301, u"TDIST"}, {302, u"WEIBULL"}, {303, u"SUMXMY2"}, {304, u"SUMX2MY2"},
    {305, u"SUMX2PY2"}, {306, u"CHITEST"}, {307, u"CORREL"}, {308, u"COVAR"}, {309, u"FORECAST"},
    {310, u"FTEST"}, {311, u"INTERCEPT"}, {312, u"PEARSON"}, {313, u"RSQ"}, {314, u"STEYX"}, {315, u"SLOPE"},
    {316, u"TTEST"}, {317, u"PROB"}, {318, u"DEVSQ"}, {319, u"GEOMEAN"}, {320, u"HARMEAN"}, {321, u"SUMSQ"},
    {322, u"KURT"}, {323, u"SKEW"}, {324, u"ZTEST"}, {325, u"LARGE"}, {326, u"SMALL"}, {327, u"QUARTILE"},
    {328, u"PERCENTILE"}, {329, u"PERCENTRANK"}, {330, u"MODE"}, {331, u"TRIMMEAN"}, {332, u"TINV"},
    {336, u"CONCATENATE"}, {337, u"POWER"}, {342, u"RADIANS"}, {343, u"DEGREES"}, {344, u"SUBTOTAL"},
    {345, u"SUMIF"}, {346, u"COUNTIF"}, {347, u"COUNTBLANK"}, {350, u"ISPMT"}, {351, u"DATEDIF"},
    {354, u"ROMAN"}, {358, u"GETPIVOTDATA"}, {359, u"HYPERLINK"}, {360, u"PHONETIC"}, {361, u"AVERAGEA"},
    {362, u"MAXA"}, {363, u"MINA"}, {364, u"STDEVPA"}, {365, u"VARPA"}, {366, u"STDEVA"}, {367, u"VARA"},
};
// clang-format on

const std::set<uint16_t> kAliases = {205, 206, 207, 208, 209, 210, 211};

TEST(XLSFunctionTable, EveryKnownNumberReadsAsTheFunctionOfThatName) {
    std::set<uint16_t> known;
    for (const NumberName& row : kNumberNames) {
        SCOPED_TRACE(row.number);
        int32_t count = -5;
        bool named = true;
        int32_t function = XLSReaderWriter::GetFunctionFromExcelFunction(row.number, &count, &named);
        ASSERT_GE(function, 0);
        EXPECT_FALSE(named);
        EXPECT_GE(count, 0);
        EXPECT_EQ(CalculatedCell::GetFunctionString(function)->u16(), std::u16string(row.name));
        // Only the older spellings of the text functions come back under another number.
        uint16_t written = XLSReaderWriter::GetFunctionIndex(function);
        if (kAliases.count(row.number) == 0) EXPECT_EQ(written, row.number);
        else EXPECT_EQ(XLSReaderWriter::GetFunctionFromExcelFunction(written), function);
        known.insert(row.number);
    }
    EXPECT_EQ(known.size(), 244u);
    // The rest of the numbers, and everything past the table, are unknown.
    for (uint32_t number = 0; number <= 0xFFFF; ++number) {
        if (known.count(static_cast<uint16_t>(number)) != 0) continue;
        bool named = false;
        int32_t count = -5;
        int32_t function = XLSReaderWriter::GetFunctionFromExcelFunction(static_cast<uint16_t>(number), &count, &named);
        ASSERT_EQ(function, -1) << number;
        EXPECT_EQ(named, number == 255) << number;
        if (number != 189 && number != 235) {
            EXPECT_EQ(count, 0) << number;
        }
    }
}

TEST(XLSFunctionTable, FixedArgumentCounts) {
    struct Case {
        uint16_t number;
        int32_t count;
    };
    for (Case c : {Case{19, 0}, Case{27, 2}, Case{31, 3}, Case{119, 4}, Case{222, 5}, Case{4, 1}, Case{65, 3},
                   Case{189, 3}, Case{235, 3}, Case{254, 0}, Case{368, 0}}) {
        int32_t count = -1;
        XLSReaderWriter::GetFunctionFromExcelFunction(c.number, &count, nullptr);
        EXPECT_EQ(count, c.count) << c.number;
    }
    // The out values are optional.
    EXPECT_EQ(XLSReaderWriter::GetFunctionFromExcelFunction(205), 103);
}

TEST(XLSFunctionTable, NamedFunctionsReadExactlyAndWriteByPosition) {
    struct Case {
        const char16_t* name;
        int32_t function;
        uint16_t number;
        uint32_t position;
        bool external;
    };
    // clang-format off
    const Case cases[] = {
        {u"_xlfn.IFERROR", 256, 255, 12, false},  {u"_xlfn.AVERAGEIF", 45, 255, 1, false},
        {u"_xlfn.SUMIFS", 700, 255, 13, false},   {u"EDATE", 1018, 255, 64, true},
        {u"SQRTPI", 34, 255, 1, true},            {u"ACCRINT", 553, 255, 93, true},
        {u"WEEKNUM", 210, 255, 9, true},          {u"_xlfn.RANK_EQ", 465, 217, 0, false},
        {u"_xlfn.RANK_AVG", 466, 218, 0, false},  {u"_xlfn.DATEDIF", 226, 351, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(XLSReaderWriter::LookupNamedFunction(String::literal(c.name)), c.function);
        EXPECT_EQ(XLSReaderWriter::GetFunctionIndex(c.function), c.number);
        bool external = !c.external;
        EXPECT_EQ(XLSReaderWriter::GetNamedFunctionPosition(c.function, &external), c.position);
        EXPECT_EQ(external, c.external);
        if (c.position != 0) {
            Ref<String> name = XLSReaderWriter::GetNamedFunctionName(c.position, c.external);
            ASSERT_TRUE(name);
            EXPECT_EQ(name->u16(), std::u16string(c.name));
        }
    }
    EXPECT_EQ(XLSReaderWriter::GetFunctionFromExcelFunction(217), 465);
    for (const char16_t* miss :
         {u"IFERROR", u"edate", u"", u"_xlfn.IFERROR ", u"_xlfn.", u"_xlfn.NOSUCHFUNCTION", u"_xlfnWEEKNUM"})
        EXPECT_EQ(XLSReaderWriter::LookupNamedFunction(String::literal(miss)), -1);
    EXPECT_EQ(XLSReaderWriter::LookupNamedFunction(nullptr), -1);
    EXPECT_EQ(XLSReaderWriter::GetNamedFunctionName(15, false)->u16(), u"_xlfn.RANK_EQ");
    EXPECT_EQ(XLSReaderWriter::GetNamedFunctionName(14, false)->u16(), u"_xlfn.RANK_AVG");
    EXPECT_EQ(XLSReaderWriter::GetNamedFunctionName(16, false)->u16(), u"_xlfn.BASE");
    EXPECT_EQ(XLSReaderWriter::GetNamedFunctionName(20, false)->u16(), u"_xlfn.XMATCH");
    EXPECT_FALSE(XLSReaderWriter::GetNamedFunctionName(21, false));
    EXPECT_FALSE(XLSReaderWriter::GetNamedFunctionName(94, true));
    EXPECT_FALSE(XLSReaderWriter::GetNamedFunctionName(0, true));
}

// Other writers put the "_xlfn." prefix before functions that have a number of their own or are
// add-ins (LibreOffice does so for ERROR.TYPE and WEEKNUM): the name after the prefix identifies
// the function, in any letter case and with a dot written either way. These once read as unknown,
// which left the cell with its cached value only.
TEST(XLSFunctionTable, PrefixedNamesOfOtherWritersFindTheFunctionAfterThePrefix) {
    struct Case {
        const char16_t* name;
        int32_t function;
    };
    const Case cases[] = {
        {u"_xlfn.ERROR.TYPE", 59}, {u"_xlfn.ERROR_TYPE", 59}, {u"_xlfn.WEEKNUM", 210}, {u"_XLFN.weeknum", 210},
        {u"_xlfn.iferror", 256},   {u"_xlfn.RANK.EQ", 465},   {u"_xlfn.EDATE", 1018},  {u"_xlfn.SIN", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(XLSReaderWriter::LookupNamedFunction(String::literal(c.name)), c.function);
    }
}

TEST(XLSFunctionTable, EveryNamedFunctionHasANameInTheEngineAndWritesBack) {
    for (uint32_t position = 1; position <= 93; ++position) {
        Ref<String> name = XLSReaderWriter::GetNamedFunctionName(position, true);
        ASSERT_TRUE(name) << position;
        int32_t function = XLSReaderWriter::LookupNamedFunction(name.get());
        ASSERT_GE(function, 0);
        EXPECT_NO_THROW(CalculatedCell::GetFunctionString(function));
        EXPECT_EQ(XLSReaderWriter::GetFunctionIndex(function), 255);
        bool external = false;
        EXPECT_EQ(XLSReaderWriter::GetNamedFunctionPosition(function, &external), position);
        EXPECT_TRUE(external);
    }
    for (uint32_t position = 1; position <= 13; ++position) {
        int32_t function =
            XLSReaderWriter::LookupNamedFunction(XLSReaderWriter::GetNamedFunctionName(position, false).get());
        ASSERT_GE(function, 0) << position;
        EXPECT_NO_THROW(CalculatedCell::GetFunctionString(function));
        EXPECT_EQ(XLSReaderWriter::GetFunctionIndex(function), 255);
    }
    EXPECT_EQ(XLSReaderWriter::GetFunctionIndex(123456), 0xFFFF);
    EXPECT_EQ(XLSReaderWriter::GetFunctionIndex(-1), 0xFFFF);
}

}  // namespace
}  // namespace tsr
