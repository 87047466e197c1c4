// The dictionary between the function numbers of binary workbook formulas and the engine's
// function identifiers, in both directions, and the names under which the functions the format
// has no number for travel (future functions through NAME records, add-in functions through
// EXTERNNAME records of the add-in supporting workbook).
#include <array>

#include "engine/formats/xls/XLSReaderWriter.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

struct NumberedFunction {
    uint16_t number;
    int32_t function;
    int32_t fixedArguments;
};

// Function numbers with an identifier. Numbers 205-211 are older spellings of text functions;
// their identifiers write back under the numbers listed first.
constexpr NumberedFunction kNumberedFunctions[] = {
    {0, 50, 1},  // COUNT
    {1, 250, 1},  // IF
    {2, 604, 1},  // ISNA
    {3, 602, 1},  // ISERROR
    {4, 0, 1},  // SUM
    {5, 3, 1},  // AVERAGE
    {6, 1, 1},  // MIN
    {7, 2, 1},  // MAX
    {8, 51, 0},  // ROW
    {9, 52, 0},  // COLUMN
    {10, 60, 0},  // NA
    {11, 505, 2},  // NPV
    {12, 400, 1},  // STDEV
    {13, 62, 1},  // DOLLAR
    {14, 42, 1},  // FIXED
    {15, 4, 1},  // SIN
    {16, 5, 1},  // COS
    {17, 6, 1},  // TAN
    {18, 9, 1},  // ATAN
    {19, 27, 0},  // PI
    {20, 11, 1},  // SQRT
    {21, 20, 1},  // EXP
    {22, 28, 1},  // LN
    {23, 19, 1},  // LOG10
    {24, 14, 1},  // ABS
    {25, 32, 1},  // INT
    {26, 44, 1},  // SIGN
    {27, 15, 2},  // ROUND
    {28, 65, 2},  // LOOKUP
    {29, 66, 2},  // INDEX
    {30, 110, 2},  // REPT
    {31, 102, 3},  // MID
    {32, 113, 1},  // LEN
    {33, 74, 1},  // VALUE
    {34, 254, 0},  // TRUE
    {35, 255, 0},  // FALSE
    {36, 251, 1},  // AND
    {37, 252, 1},  // OR
    {38, 253, 1},  // NOT
    {39, 29, 2},  // MOD
    {40, 2000, 3},  // DCOUNT
    {41, 2001, 3},  // DSUM
    {42, 2002, 3},  // DAVERAGE
    {43, 2003, 3},  // DMIN
    {44, 2004, 3},  // DMAX
    {45, 2005, 3},  // DSTDEV
    {46, 408, 1},  // VAR
    {47, 2006, 3},  // DVAR
    {48, 58, 2},  // TEXT
    {49, 409, 1},  // LINEST
    {50, 410, 1},  // TREND
    {51, 411, 1},  // LOGEST
    {52, 412, 1},  // GROWTH
    {56, 501, 3},  // PV
    {57, 502, 3},  // FV
    {58, 504, 3},  // NPER
    {59, 500, 3},  // PMT
    {60, 503, 3},  // RATE
    {61, 510, 3},  // MIRR
    {62, 506, 1},  // IRR
    {63, 70, 0},  // RAND
    {64, 71, 2},  // MATCH
    {65, 200, 3},  // DATE
    {66, 201, 3},  // TIME
    {67, 206, 1},  // DAY
    {68, 205, 1},  // MONTH
    {69, 204, 1},  // YEAR
    {70, 211, 1},  // WEEKDAY
    {71, 207, 1},  // HOUR
    {72, 208, 1},  // MINUTE
    {73, 209, 1},  // SECOND
    {74, 202, 0},  // NOW
    {75, 73, 1},  // AREAS
    {76, 75, 1},  // ROWS
    {77, 76, 1},  // COLUMNS
    {78, 78, 3},  // OFFSET
    {82, 104, 2},  // SEARCH
    {83, 57, 1},  // TRANSPOSE
    {84, 1109, 1},  // ERROR
    {86, 61, 1},  // TYPE
    {97, 43, 2},  // ATAN2
    {98, 7, 1},  // ASIN
    {99, 8, 1},  // ACOS
    {100, 63, 2},  // CHOOSE
    {101, 56, 3},  // HLOOKUP
    {102, 55, 3},  // VLOOKUP
    {105, 607, 1},  // ISREF
    {109, 18, 1},  // LOG
    {111, 111, 1},  // CHAR
    {112, 106, 1},  // LOWER
    {113, 107, 1},  // UPPER
    {114, 112, 1},  // PROPER
    {115, 100, 1},  // LEFT
    {116, 101, 1},  // RIGHT
    {117, 72, 2},  // EXACT
    {118, 109, 1},  // TRIM
    {119, 114, 4},  // REPLACE
    {120, 115, 3},  // SUBSTITUTE
    {121, 116, 1},  // CODE
    {124, 103, 2},  // FIND
    {125, 79, 1},  // CELL
    {126, 601, 1},  // ISERR
    {127, 608, 1},  // ISTEXT
    {128, 606, 1},  // ISNUMBER
    {129, 600, 1},  // ISBLANK
    {130, 54, 1},  // T
    {131, 53, 1},  // N
    {140, 224, 1},  // DATEVALUE
    {141, 225, 1},  // TIMEVALUE
    {142, 507, 3},  // SLN
    {143, 508, 4},  // SYD
    {144, 509, 4},  // DDB
    {148, 64, 1},  // INDIRECT
    {162, 108, 1},  // CLEAN
    {163, 67, 1},  // MDETERM
    {164, 68, 1},  // MINVERSE
    {165, 69, 2},  // MMULT
    {167, 551, 4},  // IPMT
    {168, 552, 4},  // PPMT
    {169, 77, 1},  // COUNTA
    {183, 30, 1},  // PRODUCT
    {184, 21, 1},  // FACT
    {190, 605, 1},  // ISNONTEXT
    {193, 402, 1},  // STDEVP
    {194, 413, 1},  // VARP
    {195, 2009, 3},  // DSTDEVP
    {196, 2007, 3},  // DVARP
    {197, 33, 1},  // TRUNC
    {198, 603, 1},  // ISLOGICAL
    {199, 2008, 3},  // DCOUNTA
    {205, 103, 2},  // FIND
    {206, 104, 2},  // SEARCH
    {207, 114, 4},  // REPLACE
    {208, 100, 1},  // LEFT
    {209, 101, 1},  // RIGHT
    {210, 102, 3},  // MID
    {211, 113, 1},  // LEN
    {212, 38, 2},  // ROUNDUP
    {213, 37, 2},  // ROUNDDOWN
    {214, 117, 1},  // ASC
    {216, 453, 2},  // RANK
    {217, 465, 1},  // RANK.EQ
    {218, 466, 1},  // RANK.AVG
    {219, 81, 2},  // ADDRESS
    {220, 1086, 2},  // DAYS360
    {221, 203, 0},  // TODAY
    {222, 1095, 5},  // VDB
    {227, 22, 1},  // MEDIAN
    {228, 31, 1},  // SUMPRODUCT
    {229, 24, 1},  // SINH
    {230, 25, 1},  // COSH
    {231, 26, 1},  // TANH
    {232, 704, 1},  // ASINH
    {233, 705, 1},  // ACOSH
    {234, 706, 1},  // ATANH
    {244, 82, 1},  // INFO
    {247, 1087, 4},  // DB
    {252, 433, 2},  // FREQUENCY
    {261, 59, 1},  // ERROR.TYPE
    {269, 418, 1},  // AVEDEV
    {270, 1084, 3},  // BETADIST
    {271, 437, 1},  // GAMMALN
    {272, 1085, 3},  // BETAINV
    {273, 419, 4},  // BINOMDIST
    {274, 420, 2},  // CHIDIST
    {275, 421, 2},  // CHIINV
    {276, 47, 2},  // COMBIN
    {277, 423, 3},  // CONFIDENCE
    {278, 426, 3},  // CRITBINOM
    {279, 16, 1},  // EVEN
    {280, 427, 3},  // EXPONDIST
    {281, 428, 3},  // FDIST
    {282, 429, 3},  // FINV
    {283, 430, 1},  // FISHER
    {284, 431, 1},  // FISHERINV
    {285, 13, 2},  // FLOOR
    {286, 435, 4},  // GAMMADIST
    {287, 436, 3},  // GAMMAINV
    {288, 12, 2},  // CEILING
    {289, 439, 4},  // HYPGEOMDIST
    {290, 443, 3},  // LOGNORMDIST
    {291, 442, 3},  // LOGINV
    {292, 446, 3},  // NEGBINOMDIST
    {293, 404, 4},  // NORMDIST
    {294, 406, 1},  // NORMSDIST
    {295, 405, 3},  // NORMINV
    {296, 407, 1},  // NORMSINV
    {297, 457, 3},  // STANDARDIZE
    {298, 17, 1},  // ODD
    {299, 48, 2},  // PERMUT
    {300, 450, 3},  // POISSON
    {301, 459, 3},  // TDIST
    {302, 463, 4},  // WEIBULL
    {303, 1083, 2},  // SUMXMY2
    {304, 1081, 2},  // SUMX2MY2
    {305, 1082, 2},  // SUMX2PY2
    {306, 422, 2},  // CHITEST
    {307, 424, 2},  // CORREL
    {308, 425, 2},  // COVAR
    {309, 432, 3},  // FORECAST
    {310, 434, 2},  // FTEST
    {311, 440, 2},  // INTERCEPT
    {312, 447, 2},  // PEARSON
    {313, 454, 2},  // RSQ
    {314, 458, 2},  // STEYX
    {315, 456, 2},  // SLOPE
    {316, 462, 4},  // TTEST
    {317, 451, 3},  // PROB
    {318, 1088, 1},  // DEVSQ
    {319, 438, 1},  // GEOMEAN
    {320, 1091, 1},  // HARMEAN
    {321, 1094, 1},  // SUMSQ
    {322, 441, 1},  // KURT
    {323, 455, 1},  // SKEW
    {324, 464, 2},  // ZTEST
    {325, 416, 2},  // LARGE
    {326, 417, 2},  // SMALL
    {327, 452, 2},  // QUARTILE
    {328, 448, 2},  // PERCENTILE
    {329, 449, 2},  // PERCENTRANK
    {330, 23, 1},  // MODE
    {331, 461, 2},  // TRIMMEAN
    {332, 460, 2},  // TINV
    {336, 105, 1},  // CONCATENATE
    {337, 10, 2},  // POWER
    {342, 36, 1},  // RADIANS
    {343, 35, 1},  // DEGREES
    {344, 39, 2},  // SUBTOTAL
    {345, 40, 2},  // SUMIF
    {346, 41, 2},  // COUNTIF
    {347, 703, 1},  // COUNTBLANK
    {350, 557, 4},  // ISPMT
    {351, 226, 3},  // DATEDIF
    {354, 1093, 1},  // ROMAN
    {358, 1090, 2},  // GETPIVOTDATA
    {359, 1092, 1},  // HYPERLINK
    {360, 1080, 1},  // PHONETIC
    {361, 46, 1},  // AVERAGEA
    {362, 444, 1},  // MAXA
    {363, 445, 1},  // MINA
    {364, 403, 1},  // STDEVPA
    {365, 415, 1},  // VARPA
    {366, 401, 1},  // STDEVA
    {367, 414, 1},  // VARA
};

// Numbers the format defines as fixed-argument calls but the engine has no function for: the
// decoder needs their argument count to tell a well-formed formula from a broken one.
constexpr NumberedFunction kUnsupportedFixedFunctions[] = {
    {189, -1, 3},  // DPRODUCT
    {235, -1, 3},  // DGET
};

enum class NamedBy { Name, ExternName, Number };

struct NamedFunction {
    const char16_t* name;
    int32_t function;
    NamedBy writtenAs;
    uint16_t position;  // 1-based NAME or EXTERNNAME position, or the function number
};

// The order of the NAME and EXTERNNAME entries is the order the writer emits those records in, so
// a position here is the position a written formula refers to.
constexpr NamedFunction kNamedFunctions[] = {
    {u"_xlfn.AVERAGEIF", 45, NamedBy::Name, 1},
    {u"_xlfn.AVERAGEIFS", 702, NamedBy::Name, 2},
    {u"_xlfn.BAHTTEXT", 1097, NamedBy::Name, 3},
    {u"_xlfn.COUNTIFS", 701, NamedBy::Name, 4},
    {u"_xlfn.CUBEKPIMEMBER", 1000, NamedBy::Name, 5},
    {u"_xlfn.CUBEMEMBER", 1001, NamedBy::Name, 6},
    {u"_xlfn.CUBEMEMBERPROPERTY", 1002, NamedBy::Name, 7},
    {u"_xlfn.CUBERANKEDMEMBER", 1003, NamedBy::Name, 8},
    {u"_xlfn.CUBESET", 1004, NamedBy::Name, 9},
    {u"_xlfn.CUBESETCOUNT", 1005, NamedBy::Name, 10},
    {u"_xlfn.CUBEVALUE", 1006, NamedBy::Name, 11},
    {u"_xlfn.IFERROR", 256, NamedBy::Name, 12},
    {u"_xlfn.SUMIFS", 700, NamedBy::Name, 13},
    {u"SQRTPI", 34, NamedBy::ExternName, 1},
    {u"YIELDMAT", 1079, NamedBy::ExternName, 2},
    {u"YIELDDISC", 1078, NamedBy::ExternName, 3},
    {u"YIELD", 1077, NamedBy::ExternName, 4},
    {u"YEARFRAC", 1076, NamedBy::ExternName, 5},
    {u"XNPV", 1075, NamedBy::ExternName, 6},
    {u"XIRR", 1074, NamedBy::ExternName, 7},
    {u"WORKDAY", 1073, NamedBy::ExternName, 8},
    {u"WEEKNUM", 210, NamedBy::ExternName, 9},
    {u"TBILLYIELD", 1072, NamedBy::ExternName, 10},
    {u"TBILLPRICE", 1071, NamedBy::ExternName, 11},
    {u"TBILLEQ", 1070, NamedBy::ExternName, 12},
    {u"SERIESSUM", 1069, NamedBy::ExternName, 13},
    {u"RECEIVED", 1068, NamedBy::ExternName, 14},
    {u"RANDBETWEEN", 80, NamedBy::ExternName, 15},
    {u"QUOTIENT", 1066, NamedBy::ExternName, 16},
    {u"PRICEMAT", 1065, NamedBy::ExternName, 17},
    {u"PRICEDISC", 1064, NamedBy::ExternName, 18},
    {u"PRICE", 1063, NamedBy::ExternName, 19},
    {u"ODDLYIELD", 1062, NamedBy::ExternName, 20},
    {u"ODDLPRICE", 1061, NamedBy::ExternName, 21},
    {u"ODDFYIELD", 1060, NamedBy::ExternName, 22},
    {u"ODDFPRICE", 1059, NamedBy::ExternName, 23},
    {u"OCT2HEX", 314, NamedBy::ExternName, 24},
    {u"OCT2DEC", 312, NamedBy::ExternName, 25},
    {u"OCT2BIN", 316, NamedBy::ExternName, 26},
    {u"NOMINAL", 1055, NamedBy::ExternName, 27},
    {u"NETWORKDAYS", 1054, NamedBy::ExternName, 28},
    {u"MULTINOMIAL", 1053, NamedBy::ExternName, 29},
    {u"MROUND", 1052, NamedBy::ExternName, 30},
    {u"MDURATION", 1051, NamedBy::ExternName, 31},
    {u"LCM", 1050, NamedBy::ExternName, 32},
    {u"ISODD", 610, NamedBy::ExternName, 33},
    {u"ISEVEN", 609, NamedBy::ExternName, 34},
    {u"INTRATE", 1047, NamedBy::ExternName, 35},
    {u"IMSUM", 1046, NamedBy::ExternName, 36},
    {u"IMSUB", 1045, NamedBy::ExternName, 37},
    {u"IMSQRT", 1044, NamedBy::ExternName, 38},
    {u"IMSIN", 1043, NamedBy::ExternName, 39},
    {u"IMREAL", 1042, NamedBy::ExternName, 40},
    {u"IMPRODUCT", 1041, NamedBy::ExternName, 41},
    {u"IMPOWER", 1040, NamedBy::ExternName, 42},
    {u"IMLOG2", 1039, NamedBy::ExternName, 43},
    {u"IMLOG10", 1038, NamedBy::ExternName, 44},
    {u"IMLN", 1037, NamedBy::ExternName, 45},
    {u"IMEXP", 1036, NamedBy::ExternName, 46},
    {u"IMDIV", 1035, NamedBy::ExternName, 47},
    {u"IMCOS", 1034, NamedBy::ExternName, 48},
    {u"IMCONJUGATE", 1033, NamedBy::ExternName, 49},
    {u"IMARGUMENT", 1032, NamedBy::ExternName, 50},
    {u"IMAGINARY", 1031, NamedBy::ExternName, 51},
    {u"IMABS", 1030, NamedBy::ExternName, 52},
    {u"HEX2OCT", 313, NamedBy::ExternName, 53},
    {u"HEX2DEC", 307, NamedBy::ExternName, 54},
    {u"HEX2BIN", 309, NamedBy::ExternName, 55},
    {u"GESTEP", 1026, NamedBy::ExternName, 56},
    {u"GCD", 1025, NamedBy::ExternName, 57},
    {u"FVSCHEDULE", 1024, NamedBy::ExternName, 58},
    {u"FACTDOUBLE", 1023, NamedBy::ExternName, 59},
    {u"ERFC", 1022, NamedBy::ExternName, 60},
    {u"ERF", 1021, NamedBy::ExternName, 61},
    {u"EOMONTH", 1020, NamedBy::ExternName, 62},
    {u"EFFECT", 1019, NamedBy::ExternName, 63},
    {u"EDATE", 1018, NamedBy::ExternName, 64},
    {u"DURATION", 1017, NamedBy::ExternName, 65},
    {u"DOLLARFR", 1016, NamedBy::ExternName, 66},
    {u"DOLLARDE", 1015, NamedBy::ExternName, 67},
    {u"DISC", 1014, NamedBy::ExternName, 68},
    {u"DELTA", 1013, NamedBy::ExternName, 69},
    {u"DEC2OCT", 311, NamedBy::ExternName, 70},
    {u"DEC2HEX", 308, NamedBy::ExternName, 71},
    {u"DEC2BIN", 306, NamedBy::ExternName, 72},
    {u"CUMPRINC", 1009, NamedBy::ExternName, 73},
    {u"CUMIPMT", 1008, NamedBy::ExternName, 74},
    {u"COUPPCD", 1108, NamedBy::ExternName, 75},
    {u"COUPNUM", 1107, NamedBy::ExternName, 76},
    {u"COUPNCD", 1106, NamedBy::ExternName, 77},
    {u"COUPDAYSNC", 1105, NamedBy::ExternName, 78},
    {u"COUPDAYS", 1104, NamedBy::ExternName, 79},
    {u"COUPDAYBS", 1103, NamedBy::ExternName, 80},
    {u"CONVERT", 1096, NamedBy::ExternName, 81},
    {u"COMPLEX", 1102, NamedBy::ExternName, 82},
    {u"BIN2OCT", 315, NamedBy::ExternName, 83},
    {u"BIN2HEX", 310, NamedBy::ExternName, 84},
    {u"BIN2DEC", 305, NamedBy::ExternName, 85},
    {u"BESSELY", 1101, NamedBy::ExternName, 86},
    {u"BESSELK", 1100, NamedBy::ExternName, 87},
    {u"BESSELJ", 1099, NamedBy::ExternName, 88},
    {u"BESSELI", 1098, NamedBy::ExternName, 89},
    {u"AMORLINC", 556, NamedBy::ExternName, 90},
    {u"AMORDEGRC", 555, NamedBy::ExternName, 91},
    {u"ACCRINTM", 554, NamedBy::ExternName, 92},
    {u"ACCRINT", 553, NamedBy::ExternName, 93},
    {u"_xlfn.RANK_EQ", 465, NamedBy::Number, 217},
    {u"_xlfn.RANK_AVG", 466, NamedBy::Number, 218},
    {u"_xlfn.DATEDIF", 226, NamedBy::Number, 351},
};

constexpr uint16_t kNamedFunctionNumber = 255;
constexpr uint32_t kNamedFunctionNameRecords = 15;
constexpr uint16_t kLastFunctionNumber = 367;

// Identifiers whose number in the table above is an alias; they write back as the first number.
struct Alias {
    int32_t function;
    uint16_t number;
};
// clang-format off
constexpr Alias kWrittenNumbers[] = {
    {103, 124}, {104, 82}, {114, 119}, {100, 115}, {101, 116}, {102, 31}, {113, 32},
};
// clang-format on

const NumberedFunction* FindNumbered(uint16_t number) {
    for (const NumberedFunction& row : kNumberedFunctions)
        if (row.number == number) return &row;
    return nullptr;
}

bool SameText(const String* text, const char16_t* name) {
    return text != nullptr && text->u16() == std::u16string_view(name);
}

}  // namespace

int32_t GetFunctionFromExcelFunction(uint16_t number, int32_t* fixedArguments, bool* namedFunction) {
    if (fixedArguments != nullptr) *fixedArguments = 0;
    if (namedFunction != nullptr) *namedFunction = false;
    if (number > kLastFunctionNumber) return -1;
    if (number == kNamedFunctionNumber) {
        if (namedFunction != nullptr) *namedFunction = true;
        return -1;
    }
    const NumberedFunction* row = FindNumbered(number);
    if (row == nullptr) {
        for (const NumberedFunction& unsupported : kUnsupportedFixedFunctions)
            if (unsupported.number == number && fixedArguments != nullptr) *fixedArguments = unsupported.fixedArguments;
        return -1;
    }
    if (fixedArguments != nullptr) *fixedArguments = row->fixedArguments;
    return row->function;
}

int32_t LookupNamedFunction(const String* name) {
    for (const NamedFunction& row : kNamedFunctions)
        if (SameText(name, row.name)) return row.function;
    return -1;
}

uint16_t GetFunctionIndex(int32_t function) {
    for (const Alias& alias : kWrittenNumbers)
        if (alias.function == function) return alias.number;
    for (const NumberedFunction& row : kNumberedFunctions)
        if (row.function == function) return row.number;
    for (const NamedFunction& row : kNamedFunctions) {
        if (row.function != function) continue;
        return row.writtenAs == NamedBy::Number ? row.position : kNamedFunctionNumber;
    }
    return 0xFFFF;
}

uint32_t GetNamedFunctionPosition(int32_t function, bool* externalName) {
    if (externalName != nullptr) *externalName = false;
    for (const NamedFunction& row : kNamedFunctions) {
        if (row.function != function || row.writtenAs == NamedBy::Number) continue;
        if (externalName != nullptr) *externalName = row.writtenAs == NamedBy::ExternName;
        return row.position;
    }
    return 0;
}

Ref<String> GetNamedFunctionName(uint32_t position, bool externalName) {
    const NamedBy wanted = externalName ? NamedBy::ExternName : NamedBy::Name;
    for (const NamedFunction& row : kNamedFunctions)
        if (row.writtenAs == wanted && row.position == position) return String::literal(row.name);
    // The NAME records end with the two rank names, which no written formula refers to.
    if (!externalName && position == kNamedFunctionNameRecords - 1) return String::literal(u"_xlfn.RANK_AVG");
    if (!externalName && position == kNamedFunctionNameRecords) return String::literal(u"_xlfn.RANK_EQ");
    return nullptr;
}

}  // namespace XLSReaderWriter
}  // namespace tsr
