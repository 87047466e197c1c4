// The function table and its lookups. The lookups by id and by function number go through indexes
// made when the program is compiled, so each is one array read; the checks below keep the table
// from holding two rows that would answer one id, number or name record.
#include "engine/spreadsheet/functions/FunctionCatalogue.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr {

namespace {

// Builds the binary-format entry of a function that has a number of its own. The older number is
// optional: LEFT is BiffNumber(115, 1, 208), and both 115 and 208 then lead to its row. Zero is a
// real number here (COUNT has it), which is why absence is written as kNoNumber and not as 0. The
// second value is kept apart from the row's minArgs and can't be derived from it: MID has 3 with
// minArgs 2, IF has 1 with minArgs 2.
constexpr BiffFunction BiffNumber(uint16_t number, uint8_t fixedArguments,
                                  uint16_t olderNumber = BiffFunction::kNoNumber) {
    // The name kind and name position are left to the defaults of BiffFunction. Rows that need
    // both a number and a name record, such as RANK.EQ and DATEDIF, spell out the braces
    // themselves because this helper can't set them together.
    return {.number = number, .fixedArguments = fixedArguments, .olderNumber = olderNumber};
}
// Builds the entry of a function known by a name record of the Future kind and not by a number, so
// FindBiffNumber can't reach such a row. A position must be from 1 to 255 and free within this
// kind to pass BiffFactsAreUnique. The table uses 1 (AVERAGEIF) to 20 (XMATCH) without a gap, two
// of them in the rank rows, which don't call this helper.
constexpr BiffFunction BiffFutureName(uint16_t position) {
    // Both numbers stay at their defaults, which must mean kNoNumber: the repeated rows with an
    // empty entry pass HasBiffFacts as having nothing only because of those defaults.
    return {.nameKind = BiffNameKind::Future, .namePosition = position};
}
// The same for the AddIn kind, whose positions are counted apart from the Future ones: SQRTPI has
// AddIn position 1 while AVERAGEIF has Future position 1, and the two don't clash. The table uses
// 1 (SQRTPI) to 93 (ACCRINT) without a gap, so a new add-in function has to take a position above
// these.
constexpr BiffFunction BiffAddInName(uint16_t position) {
    // The kind has to be set together with the position: BiffFactsAreUnique skips a row whose kind
    // is None, so a position given alone would go unchecked.
    return {.nameKind = BiffNameKind::AddIn, .namePosition = position};
}

// Registration order. FIXED, ADDRESS and CORREL appear twice: lookups answer the first entry,
// the working one, so the later entries are never reached. They stay so that the registry keeps
// the shape every list of it (the picker's group of unimplemented names) was built on.
// clang-format off
constexpr FunctionRegistration kFunctionRegistrations[] = {
    {.function = 50, .name = u"COUNT", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(0, 1),
     .description = u"The COUNT() function counts the number of values and cells referred to by the arguments."},
    {.function = 51, .name = u"ROW", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 0, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(8, 0),
     .description = u"The ROW() function returns the row number of a reference."},
    {.function = 52, .name = u"COLUMN", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 0, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(9, 0),
     .description = u"The COLUMN() function returns the column number of a reference."},
    {.function = 75, .name = u"ROWS", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(76, 1),
     .description = u"The ROWS() function returns the number of rows in an array."},
    {.function = 76, .name = u"COLUMNS", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(77, 1),
     .description = u"The COLUMNS() function returns the number of columns in an array."},
    {.function = 81, .name = u"ADDRESS", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 5, .biff = BiffNumber(219, 2),
     .description = u"The ADDRESS() function returns the reference address of a cell as text."},
    {.function = 0, .name = u"SUM",
     .group = FunctionHandler::GroupMathematical, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(4, 1),
     .description = u"The SUM() function adds all the numbers in a range of cells."},
    {.function = 1, .name = u"MIN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(6, 1),
     .description = u"The MIN() function returns the smallest value in a set of values. Ignores logical values and "
                    u"text."},
    {.function = 445, .name = u"MINA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(363, 1),
     .description = u"The MINA() function returns the smallest value in the list of arguments. In addition to "
                    u"numbers, text and logical values such as TRUE and FALSE are included in the calculation."},
    {.function = 2, .name = u"MAX", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(7, 1),
     .description = u"The MAX() function returns the largest value in a set of values. Ignores logical values and "
                    u"text."},
    {.function = 444, .name = u"MAXA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(362, 1),
     .description = u"The MAXA() function returns the largest value in a list of arguments. In addition to numbers, "
                    u"text and logical values such as TRUE and FALSE are included in the calculation."},
    {.function = 3, .name = u"AVERAGE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(5, 1),
     .description = u"The AVERAGE() function returns the average of all number arguments."},
    {.function = 22, .name = u"MEDIAN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(227, 1),
     .description = u"The MEDIAN() function returns the median, or the number in the middle of a set of numbers."},
    {.function = 23, .name = u"MODE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(330, 1),
     .description = u"The MODE() function returns the most frequently occurring value of a set of numbers."},
    {.function = 30, .name = u"PRODUCT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(183, 1),
     .description = u"The PRODUCT() function multiplies all the numbers given as arguments."},
    {.function = 53, .name = u"N", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(131, 1),
     .description = u"The N() function converts non-number values to a number, dates to a serial number, TRUE to 1, "
                    u"anything else to zero."},
    {.function = 100, .name = u"LEFT", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(115, 1, 208),
     .description = u"The LEFT() function returns the specified number of characters from the start of a text string."},
    {.function = 101, .name = u"RIGHT", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(116, 1, 209),
     .description = u"The RIGHT() function returns the specified number of characters from the end of a text string."},
    {.function = 102, .name = u"MID", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 3, .biff = BiffNumber(31, 3, 210),
     .description = u"The MID() function returns the characters from the middle of a text string, given a starting "
                    u"position and length."},
    {.function = 105, .name = u"CONCATENATE", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(336, 1),
     .description = u"The CONCATENATE() function joins text together."},
    {.function = 107, .name = u"UPPER", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(113, 1),
     .description = u"The UPPER() function converts all the letters in a text string to upper case."},
    {.function = 106, .name = u"LOWER", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(112, 1),
     .description = u"The LOWER() function converts all the letters in a text string to lower case."},
    {.function = 11, .name = u"SQRT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(20, 1),
     .description = u"The SQRT() function returns the square root of a number."},
    {.function = 20, .name = u"EXP", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(21, 1),
     .description = u"The EXP() function returns e raised to the power of a given function."},
    {.function = 14, .name = u"ABS", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(24, 1),
     .description = u"The ABS() function returns the absolute value of a number."},
    {.function = 16, .name = u"EVEN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(279, 1),
     .description = u"The EVEN() function rounds a number to the nearest even integer."},
    {.function = 17, .name = u"ODD", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(298, 1),
     .description = u"The ODD() function rounds a number to the nearest odd integer."},
    {.function = 21, .name = u"FACT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(184, 1),
     .description = u"The FACT() function returns the factorial of a number."},
    {.function = 19, .name = u"LOG10", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(23, 1),
     .description = u"The LOG10() function returns the base-10 logarithm of a number."},
    {.function = 28, .name = u"LN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(22, 1),
     .description = u"The LN() function returns the natural logarithm of a number."},
    {.function = 13, .name = u"FLOOR", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(285, 2),
     .description = u"The FLOOR() function function rounds a number down, towards zero, to the nearest multiple of "
                    u"significance."},
    {.function = 12, .name = u"CEILING", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(288, 2),
     .description = u"The CEILING() function rounds a number up to the nearest integer or the nearest multiple of "
                    u"significance."},
    {.function = 15, .name = u"ROUND", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(27, 2),
     .description = u"The ROUND() function rounds a number to a specified number of digits."},
    {.function = 10, .name = u"POWER", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(337, 2),
     .description = u"The POWER() function returns the result of a number raised to a power."},
    {.function = 29, .name = u"MOD", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(39, 2),
     .description = u"The MOD() function returns the remainder after a number is divided by the divisor."},
    {.function = 18, .name = u"LOG", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(109, 1),
     .description = u"The LOG() function returns the logarithm of a number to the base you specify."},
    {.function = 4, .name = u"SIN", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(15, 1),
     .description = u"The SIN() function returns the sine of the degree angle argument."},
    {.function = 5, .name = u"COS", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(16, 1),
     .description = u"The COS() function returns the cosine of the degree angle argument."},
    {.function = 6, .name = u"TAN", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(17, 1),
     .description = u"The TAN() function returns the tangent of the degree angle argument."},
    {.function = 7, .name = u"ASIN", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(98, 1),
     .description = u"The ASIN() function returns the arcsine of a number in radians in the range -PI/2 to PI/2."},
    {.function = 8, .name = u"ACOS", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(99, 1),
     .description = u"The ACOS() function returns the arccosine of a number in radians in the range 0 to PI."},
    {.function = 9, .name = u"ATAN", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(18, 1),
     .description = u"The ATAN() function returns the arctangent of a number in radians in the range -PI/2 to PI/2."},
    {.function = 24, .name = u"SINH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(229, 1),
     .description = u"The SINH() function returns the hyperbolic sine of a number."},
    {.function = 25, .name = u"COSH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(230, 1),
     .description = u"The COSH() function returns the hyperbolic cosine of a number."},
    {.function = 26, .name = u"TANH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(231, 1),
     .description = u"The TANH() function returns the hyperbolic tangent of a number."},
    {.function = 704, .name = u"ASINH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(232, 1),
     .description = u"The ASINH() function returns the hyperbolic arcsine of a number."},
    {.function = 705, .name = u"ACOSH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(233, 1),
     .description = u"The ACOSH() function returns the hyperbolic arccosine of a number."},
    {.function = 706, .name = u"ATANH", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(234, 1),
     .description = u"The ATANH() function returns the hyperbolic arctangent of a number."},
    {.function = 43, .name = u"ATAN2", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(97, 2),
     .description = u"The ATAN2() function returns the arctangent for the angle create by the x and y arguments."},
    {.function = 32, .name = u"INT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(25, 1),
     .description = u"The INT() function rounds a number down to the nearest integer."},
    {.function = 33, .name = u"TRUNC", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(197, 1),
     .description = u"The TRUNC() function converts a number to an integer by removing the decimal (fractional) part."},
    {.function = 34, .name = u"SQRTPI", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(1),
     .description = u"The SQRTPI() function returns the square root of (number * PI)."},
    {.function = 36, .name = u"RADIANS", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(342, 1),
     .description = u"The RADIANS() function converts an angle in degrees into radians."},
    {.function = 35, .name = u"DEGREES", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(343, 1),
     .description = u"The DEGREES() function converts an angle in radians into degrees."},
    {.function = 37, .name = u"ROUNDDOWN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(213, 2),
     .description = u"The ROUNDDOWN() function rounds a number down, towards zero."},
    {.function = 38, .name = u"ROUNDUP", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(212, 2),
     .description = u"The ROUNDUP() function rounds a number up, away from zero."},
    {.function = 200, .name = u"DATE",
     .group = FunctionHandler::GroupDateTime, .baseType = CellTypeDateTime, .displayType = CellFormat::DisplayTypeDate,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(65, 3),
     .description = u"The DATE() function returns the current date."},
    {.function = 201, .name = u"TIME",
     .group = FunctionHandler::GroupDateTime, .baseType = CellTypeDateTime, .displayType = CellFormat::DisplayTypeTime,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(66, 3),
     .description = u"The TIME() function converts hours, minutes and seconds to a serial number, formatted as a "
                    u"time."},
    {.function = 202, .name = u"NOW", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeDateTime,
     .displayType = CellFormat::DisplayTypeDateTime, .timeFormatType = 3, .minArgs = 0, .maxArgs = 0,
     .biff = BiffNumber(74, 0),
     .description = u"The NOW() function returns the current date and time formatted as a date and time."},
    {.function = 203, .name = u"TODAY",
     .group = FunctionHandler::GroupDateTime, .baseType = CellTypeDateTime, .displayType = CellFormat::DisplayTypeDate,
     .minArgs = 0, .maxArgs = 0, .biff = BiffNumber(221, 0),
     .description = u"The TODAY() function returns the current date formatted as a date."},
    {.function = 204, .name = u"YEAR", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(69, 1),
     .description = u"The YEAR() function returns the year of the date argument."},
    {.function = 205, .name = u"MONTH", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(68, 1),
     .description = u"The MONTH() function returns the month of the date argument."},
    {.function = 1020, .name = u"EOMONTH", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(62),
     .description = u"The EOMONTH() function returns the serial number for the last day of the month that is a "
                    u"specified number of months before or after start_date. Use EOMONTH to calculate maturity dates "
                    u"or due dates that fall on the last day of the month."},
    {.function = 206, .name = u"DAY", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(67, 1),
     .description = u"The DAY() function returns the day of the date argument."},
    {.function = 207, .name = u"HOUR", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(71, 1),
     .description = u"The HOUR() function returns the hour of the date argument."},
    {.function = 208, .name = u"MINUTE", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(72, 1),
     .description = u"The MINUTE() function returns the minute of the date argument."},
    {.function = 209, .name = u"SECOND", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(73, 1),
     .description = u"The SECOND() function returns the second of the date argument."},
    {.function = 210, .name = u"WEEKNUM", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(9),
     .description = u"The WEEKNUM() function returns the week number of the year of a date."},
    {.function = 211, .name = u"WEEKDAY", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(70, 1),
     .description = u"The WEEKDAY() function returns a number from 1 to 7 identifying the day of the week of a date."},
    {.function = 250, .name = u"IF",
     .group = FunctionHandler::GroupLogical, .baseType = FunctionHandler::BaseTypePerCall, .minArgs = 2, .maxArgs = 3,
     .biff = BiffNumber(1, 1),
     .description = u"The IF() function returns the second argument if the first evaluates to true and the third "
                    u"argument otherwise."},
    {.function = 256, .name = u"IFERROR",
     .group = FunctionHandler::GroupLogical, .baseType = FunctionHandler::BaseTypePerCall, .minArgs = 2, .maxArgs = 2,
     .biff = BiffFutureName(12),
     .description = u"The IFERROR() function returns the first argument if it is not an error and the second "
                    u"argument otherwise."},
    {.function = 251, .name = u"AND", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(36, 1),
     .description = u"The AND() function performs a logical AND operation on all arguments."},
    {.function = 252, .name = u"OR", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(37, 1),
     .description = u"The OR() function performs a logical OR operation on all arguments."},
    {.function = 253, .name = u"NOT", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(38, 1),
     .description = u"The NOT() function changes FALSE to TRUE or TRUE to FALSE."},
    {.function = 254, .name = u"TRUE", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 0, .maxArgs = 0, .biff = BiffNumber(34, 0),
     .description = u"The TRUE() function returns the logical value TRUE."},
    {.function = 255, .name = u"FALSE", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 0, .maxArgs = 0, .biff = BiffNumber(35, 0),
     .description = u"The FALSE() function returns the logical value FALSE."},
    {.function = 400, .name = u"STDEV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(12, 1),
     .description = u"The STDEV() function estimates the standard deviation based on a sample. Logical values and "
                    u"text are ignored."},
    {.function = 402, .name = u"STDEVP", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(193, 1),
     .description = u"The STDEVP() function estimates the standard deviation based on the entire population. Logical "
                    u"values and text are ignored."},
    {.function = 401, .name = u"STDEVA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(366, 1),
     .description = u"The STDEVA() function estimates the standard deviation based on a sample. Text and the logical "
                    u"value FALSE are treated as zero. The logical value TRUE is treated as 1."},
    {.function = 403, .name = u"STDEVPA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(364, 1),
     .description = u"The STDEVPA() function estimates the standard deviation based on the entire population. Text "
                    u"and the logical value FALSE are treated as zero. The logical value TRUE is treated as 1."},
    {.function = 418, .name = u"AVEDEV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(269, 1),
     .description = u"The AVEDEV() function returns the average of the absolute deviation of data points from their "
                    u"mean."},
    {.function = 408, .name = u"VAR", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(46, 1),
     .description = u"The VAR() function estimates variance based on a sample (ignores logical values and text in "
                    u"the sample)."},
    {.function = 413, .name = u"VARP", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(194, 1),
     .description = u"The VARP() function calculates variance based on the entire population (ignores logical values "
                    u"and text in the population)."},
    {.function = 414, .name = u"VARA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(367, 1),
     .description = u"The VARA() function estimates variance based on a sample including logical values and text. "
                    u"Text and the logical value FALSE have a value of zero. The logical value TRUE has a value of 1."},
    {.function = 415, .name = u"VARPA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(365, 1),
     .description = u"The VARPA() function calculates variance based on the entire population including logical "
                    u"values and text. Text and the logical value FALSE have a value of zero. The logical value TRUE "
                    u"has a value of 1."},
    {.function = 404, .name = u"NORMDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(293, 4),
     .description = u"The NORMDIST() function returns the normal distribution for the specified mean and standard "
                    u"deviation."},
    {.function = 500, .name = u"PMT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(59, 3),
     .description = u"The PMT() function calculates the payment value for a loan based on constant payments and a "
                    u"constant interest rate."},
    {.function = 501, .name = u"PV", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(56, 3),
     .description = u"The PV() function returns the present value of an investment (i.e. the total amount that a "
                    u"series of future payments is worth now)."},
    {.function = 502, .name = u"FV", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(57, 3),
     .description = u"The FV() function returns the future value of an investment."},
    {.function = 503, .name = u"RATE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .displayType = CellFormat::DisplayTypePercentage, .minArgs = 3, .maxArgs = 6, .biff = BiffNumber(60, 3),
     .description = u"The RATE() function returns the interest rate per period of a loan or an investment."},
    {.function = 504, .name = u"NPER", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(58, 3),
     .description = u"The NPER() function returns the number of periods for an investment based on periodic constant "
                    u"payments and a constant interest rate."},
    {.function = 453, .name = u"RANK", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 3, .biff = BiffNumber(216, 2),
     .description = u"The RANK() function returns the rank of a number in a list of numbers. The rank of a number is "
                    u"its size relative to other values in a list. (If you were to sort the list, the rank of the "
                    u"number would be its position.)"},
    // The rank functions have numbers, but are also read under their future names; the writer's NAME
    // records end with those two names, which no written formula refers to.
    {.function = 465, .name = u"RANK.EQ", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 3, .packagePrefixed = true,
     .biff = {.number = 217, .fixedArguments = 1, .nameKind = BiffNameKind::Future, .namePosition = 15},
     .description = u"The RANK.EQ() function returns the rank of a number in a list of numbers. Its size is relative "
                    u"to other values in the list; if more than one value has the same rank, the top rank of that "
                    u"set of values is returned. (If you were to sort the list, the rank of the number would be its "
                    u"position.)"},
    {.function = 466, .name = u"RANK.AVG", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 3, .packagePrefixed = true,
     .biff = {.number = 218, .fixedArguments = 1, .nameKind = BiffNameKind::Future, .namePosition = 14},
     .description = u"The RANK.AVG() function returns the rank of a number in a list of numbers. Its size is "
                    u"relative to other values in the list; if more than one value has the same rank, the average "
                    u"rank is returned."},
    {.function = 42, .name = u"FIXED", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 3, .biff = BiffNumber(14, 1),
     .description = u"The FIXED() function rounds a number to the specified number of decimals, formats the number "
                    u"in decimal format using a period and commas, and returns the result as text."},
    {.function = 1052, .name = u"MROUND", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(30),
     .description = u"The MROUND() function returns a number rounded to the desired multiple."},
    {.function = 1076, .name = u"YEARFRAC", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .biff = BiffAddInName(5),
     .description = u"The YEARFRAC() function calculates the fraction of a year represented by the number of whole "
                    u"days from start_date to end_date. Use the YEARFRAC function to identify the proportion of a "
                    u"whole year's benefits or obligations to assign to a specific term."},
    {.function = 1086, .name = u"DAYS360", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .biff = BiffNumber(220, 2),
     .description = u"The DAYS360() function calculates the number of days from one date to another date based on a "
                    u"360-day year (twelve 30-day months), which is used in some accounting calculations. Use this "
                    u"function to help compute payments if your accounting system is based on twelve 30-day months."},
    {.function = 226, .name = u"DATEDIF", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = {.number = 351, .fixedArguments = 3, .nameKind = BiffNameKind::Future},
     .description = u"The DATEDIF() function calculates the time period or difference between two dates."},
    {.function = 424, .name = u"CORREL", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(307, 2),
     .description = u"The CORREL() function returns the correlation coefficient of the array1 and array2 cell "
                    u"ranges. Use the correlation coefficient to determine the relationship between two properties. "
                    u"For example, you can examine the relationship between a location's average temperature and the "
                    u"use of air conditioners."},
    {.function = 1098, .name = u"BESSELI", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(89),
     .description = u"The BESSELI() function returns the Bessel function In(x), which is equivalent to the Bessel "
                    u"functions evaluated for purely imaginary arguments."},
    {.function = 1099, .name = u"BESSELJ", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(88),
     .description = u"The BESSELJ() function returns the Bessel function Jn(x)."},
    {.function = 1100, .name = u"BESSELK", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(87),
     .description = u"The BESSELK() function returns the modified Bessel function Kn(x), which is equivalent to the "
                    u"Bessel functions evaluated for purely imaginary arguments."},
    {.function = 1101, .name = u"BESSELY", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(86),
     .description = u"The BESSELY() function returns the Bessel function Yn(x), which is also called the Weber "
                    u"function or the Neumann function."},
    {.function = 506, .name = u"IRR", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .displayType = CellFormat::DisplayTypePercentage, .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(62, 1),
     .description = u"The IRR() function returns the internal rate of return for a series of cash flows."},
    {.function = 1074, .name = u"XIRR", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .biff = BiffAddInName(7),
     .description = u"The XIRR() function returns the internal rate of return for a schedule of cash flows."},
    {.function = 505, .name = u"NPV", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .displayType = CellFormat::DisplayTypeCurrency, .minArgs = 2, .maxArgs = 255, .biff = BiffNumber(11, 2),
     .description = u"The NPV() function returns the net present value of an investment based on a discount rate and "
                    u"a series of future payments (negative values) and income (positive values)."},
    {.function = 1075, .name = u"XNPV", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffAddInName(6),
     .description = u"The XNPV() function returns the net present value for a schedule of cash flows."},
    {.function = 58, .name = u"TEXT", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(48, 2),
     .description = u"The TEXT() function converts a value to text in a specific number format."},
    {.function = 600, .name = u"ISBLANK", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(129, 1),
     .description = u"The ISBLANK() function returns TRUE if the reference is to an empty cell and FALSE otherwise."},
    {.function = 601, .name = u"ISERR", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(126, 1),
     .description = u"The ISERR() function returns TRUE if the argument is an error other than #N/A and FALSE "
                    u"otherwise."},
    {.function = 602, .name = u"ISERROR", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(3, 1),
     .description = u"The ISERROR() function returns TRUE if the argument is an error and FALSE otherwise."},
    {.function = 603, .name = u"ISLOGICAL", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(198, 1),
     .description = u"The ISLOGICAL() function returns TRUE if the argument is a logical value and FALSE otherwise."},
    {.function = 604, .name = u"ISNA", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(2, 1),
     .description = u"The ISNA() function returns TRUE is the argument is the #N/A error and FALSE otherwise."},
    {.function = 605, .name = u"ISNONTEXT", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(190, 1),
     .description = u"The ISNONTEXT() function returns TRUE if the argument is non-text (or a reference to non-text. "
                    u"Blank cells are non-text."},
    {.function = 606, .name = u"ISNUMBER", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(128, 1),
     .description = u"The ISNUMBER() function returns TRUE if the argument is a number and FALSE otherwise."},
    {.function = 607, .name = u"ISREF", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(105, 1),
     .description = u"The ISREF() function returns TRUE if the argument is a reference and FALSE otherwise."},
    {.function = 608, .name = u"ISTEXT", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(127, 1),
     .description = u"The ISTEXT() function returns TRUE if the argument is text and false otherwise."},
    {.function = 108, .name = u"CLEAN", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(162, 1),
     .description = u"The CLEAN() function removes non-printable characters."},
    {.function = 109, .name = u"TRIM", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(118, 1),
     .description = u"The TRIM() function removes all spaces from a text string except single spaces between words."},
    {.function = 66, .name = u"INDEX",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 2, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(29, 2),
     .description = u"The INDEX() function returns a value or reference of the cell at the intersection of the "
                    u"particular row and column in a given range."},
    {.function = 71, .name = u"MATCH", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(64, 2),
     .description = u"The MATCH() function returns the relative position of an item in an array that matches a "
                    u"specified value in a specified order."},
    {.function = 44, .name = u"SIGN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(26, 1),
     .description = u"The SIGN() function returns the sign of a number."},
    {.function = 62, .name = u"DOLLAR", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(13, 1),
     .description = u"The DOLLAR() function returns the number argument formatted as a currency text string."},
    {.function = 70, .name = u"RAND", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 0, .maxArgs = 0, .biff = BiffNumber(63, 0),
     .description = u"The RAND() function returns a random number between 0 and 1."},
    {.function = 77, .name = u"COUNTA", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(169, 1),
     .description = u"The COUNTA() function returns the nummber of non-empty arguments."},
    {.function = 46, .name = u"AVERAGEA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(361, 1),
     .description = u"The AVERAGEA() function returns the average value of all arguments (including text)."},
    {.function = 110, .name = u"REPT", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(30, 2),
     .description = u"The REPT() function repeats the text argument a number of times."},
    {.function = 111, .name = u"CHAR", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(111, 1),
     .description = u"The CHAR() function returns a text that is the character of the ASCII code argument."},
    {.function = 112, .name = u"PROPER", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(114, 1),
     .description = u"The PROPER() function converts the first letter of each word to upper case and the rest to "
                    u"lower case."},
    {.function = 113, .name = u"LEN", .group = FunctionHandler::GroupString, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(32, 1, 211),
     .description = u"The LEN() function returns the length of the text argument."},
    {.function = 114, .name = u"REPLACE", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(119, 4, 207),
     .description = u"The REPLACE() function replaces specified characters with a text string."},
    {.function = 115, .name = u"SUBSTITUTE", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 3, .maxArgs = 4, .biff = BiffNumber(120, 3),
     .description = u"The SUBSTITUTE() function replaces an occurrence of one string with another."},
    {.function = 116, .name = u"CODE", .group = FunctionHandler::GroupString, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(121, 1),
     .description = u"The CODE() function returns the ASCII code of the first character of the text argument."},
    {.function = 224, .name = u"DATEVALUE", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(140, 1),
     .description = u"The DATEVALUE() function converts a date string to a date serial number."},
    {.function = 225, .name = u"TIMEVALUE", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(141, 1),
     .description = u"The TIMEVALUE() function converts a time string to a time serial number."},
    {.function = 416, .name = u"LARGE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(325, 2),
     .description = u"The LARGE() function returns the nth largest number."},
    {.function = 417, .name = u"SMALL", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(326, 2),
     .description = u"The SMALL() function returns the nth smallest number."},
    {.function = 47, .name = u"COMBIN", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(276, 2),
     .description = u"The COMBIN() function returns the number of combinations of choosing the second argument from "
                    u"a population the size of the first argument."},
    {.function = 48, .name = u"PERMUT", .group = FunctionHandler::GroupTrigonometric, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(299, 2),
     .description = u"The PERMUT() function returns the number of permutation of choosing the second argument from a "
                    u"population the size of the first argument."},
    {.function = 41, .name = u"COUNTIF", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(346, 2),
     .description = u"The COUNTIF() function counts the number of values that match a given criteria."},
    {.function = 40, .name = u"SUMIF", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(345, 2),
     .description = u"The SUMIF() function sums the values that match a given criteria."},
    {.function = 703, .name = u"COUNTBLANK", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(347, 1),
     .description = u"The COUNTBLANK() function returns the number of empty cells in a range."},
    {.function = 72, .name = u"EXACT", .group = FunctionHandler::GroupString, .baseType = CellTypeLogical,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(117, 2),
     .description = u"The EXACT() function returns TRUE if the two text arguments are identical (case-sensitive)."},
    {.function = 305, .name = u"BIN2DEC",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(85),
     .description = nullptr},
    {.function = 306, .name = u"DEC2BIN",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(72),
     .description = nullptr},
    {.function = 307, .name = u"HEX2DEC",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(54),
     .description = nullptr},
    {.function = 308, .name = u"DEC2HEX",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(71),
     .description = nullptr},
    {.function = 309, .name = u"HEX2BIN",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(55),
     .description = nullptr},
    {.function = 310, .name = u"BIN2HEX",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(84),
     .description = nullptr},
    {.function = 311, .name = u"DEC2OCT",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(70),
     .description = nullptr},
    {.function = 312, .name = u"OCT2DEC",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(25),
     .description = nullptr},
    {.function = 313, .name = u"HEX2OCT",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(53),
     .description = nullptr},
    {.function = 314, .name = u"OCT2HEX",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(24),
     .description = nullptr},
    {.function = 315, .name = u"BIN2OCT",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(83),
     .description = nullptr},
    {.function = 316, .name = u"OCT2BIN",
     .group = FunctionHandler::GroupBaseConversion, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(26),
     .description = nullptr},
    {.function = 45, .name = u"AVERAGEIF", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffFutureName(1),
     .description = u"The AVERAGEIF() function returns the average of the cells that meet a given criteria."},
    {.function = 702, .name = u"AVERAGEIFS", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = FunctionHandler::UnlimitedArgs, .passRangesAsIs = true, .biff = BiffFutureName(2),
     .description = u"The AVERAGEIFS() function returns the average of the cells that meet all of the given "
                    u"criteria."},
    {.function = 701, .name = u"COUNTIFS", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = FunctionHandler::UnlimitedArgs, .passRangesAsIs = true, .biff = BiffFutureName(4),
     .description = u"The COUNTIFS() function counts the positions of the ranges that meet all of the given "
                    u"criteria."},
    {.function = 700, .name = u"SUMIFS", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = FunctionHandler::UnlimitedArgs, .passRangesAsIs = true, .biff = BiffFutureName(13),
     .description = u"The SUMIFS() function adds the cells of a range that meet all of the given criteria, each "
                    u"tested on its own range."},
    {.function = 59, .name = u"ERROR.TYPE", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(261, 1),
     .description = u"The ERROR.TYPE() function returns a number representing the error argument."},
    {.function = 60, .name = u"NA", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeError,
     .minArgs = 0, .maxArgs = 0, .biff = BiffNumber(10, 0),
     .description = u"The NA() function returns the #N/A error."},
    {.function = 39, .name = u"SUBTOTAL", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = FunctionHandler::UnlimitedArgs, .passRangesAsIs = true, .biff = BiffNumber(344, 2),
     .description = u"The SUBTOTAL() function returns a subtotal of the ranges by the function its number names, "
                    u"leaving out the subtotals inside them."},
    {.function = 42, .name = u"FIXED", .kind = FunctionKind::Unimplemented, .biff = {}},
    {.function = 57, .name = u"TRANSPOSE", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(83, 1),
     .description = u"The TRANSPOSE() function returns an array with the rows and columns of the array or range given "
                    u"turned the other way."},
    {.function = 61, .name = u"TYPE", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(86, 1),
     .description = u"The TYPE() function returns the type of the value. Number=1, text=2, logical=4, error=16, "
                    u"array=64"},
    {.function = 63, .name = u"CHOOSE",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 2, .maxArgs = FunctionHandler::UnlimitedArgs, .passRangesAsIs = true, .biff = BiffNumber(100, 2),
     .description = u"The CHOOSE() function returns the value of the list of values that an index selects."},
    {.function = 64, .name = u"INDIRECT",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(148, 1),
     .description = u"The INDIRECT() function returns the reference specified by a text string."},
    {.function = 65, .name = u"LOOKUP",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(28, 2),
     .description = u"The LOOKUP() function looks a value up in a sorted row or column and returns the value at the "
                    u"same position in a second row or column."},
    {.function = 67, .name = u"MDETERM", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(163, 1),
     .description = u"The MDETERM() function returns the matrix determinant of an array."},
    {.function = 68, .name = u"MINVERSE", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(164, 1),
     .description = u"The MINVERSE() function returns the inverse matrix of a square array."},
    {.function = 69, .name = u"MMULT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(165, 2),
     .description = u"The MMULT() function returns the matrix product of two arrays."},
    {.function = 73, .name = u"AREAS", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(75, 1),
     .description = u"The AREAS() function returns the number of areas in a reference."},
    {.function = 74, .name = u"VALUE", .group = FunctionHandler::GroupString, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(33, 1),
     .description = u"The VALUE() function converts a text string that represents a number to a number."},
    {.function = 78, .name = u"OFFSET",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 3, .maxArgs = 5, .passRangesAsIs = true, .biff = BiffNumber(78, 3),
     .description = u"The OFFSET() function returns a reference to a range that is a given number of rows and "
                    u"columns from a given reference."},
    {.function = 79, .name = u"CELL",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(125, 1),
     .description = u"The CELL() function returns information about the formatting, location or contents of a "
                    u"cell."},
    {.function = 405, .name = u"NORMINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(295, 3),
     .description = u"The NORMINV() function returns the inverse of the normal cumulative distribution for the "
                    u"specified mean and standard deviation."},
    {.function = 406, .name = u"NORMSDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(294, 1),
     .description = u"The NORMSDIST() function returns the standard normal cumulative distribution function."},
    {.function = 407, .name = u"NORMSINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(296, 1),
     .description = u"The NORMSINV() function returns the inverse of the standard normal cumulative "
                    u"distribution."},
    {.function = 409, .name = u"LINEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(49, 1),
     .description = u"The LINEST() function returns the slope and intercept of the straight line that best fits the "
                    u"known values, and optionally the statistics of the fit."},
    {.function = 410, .name = u"TREND", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(50, 1),
     .description = u"The TREND() function returns the values on the straight line that best fits the known values, "
                    u"at the x values given."},
    {.function = 411, .name = u"LOGEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(51, 1),
     .description = u"The LOGEST() function returns the base and factor of the exponential curve that best fits the "
                    u"known values, and optionally the statistics of the fit."},
    {.function = 412, .name = u"GROWTH", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(52, 1),
     .description = u"The GROWTH() function returns the values on the exponential curve that best fits the known "
                    u"values, at the x values given."},
    {.function = 507, .name = u"SLN", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(142, 3),
     .description = u"The SLN() function returns the straight-line depreciation of an asset for one period."},
    {.function = 508, .name = u"SYD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(143, 4),
     .description = u"The SYD() function returns the sum-of-years' digits depreciation of an asset for a "
                    u"specified period."},
    {.function = 509, .name = u"DDB", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffNumber(144, 4),
     .description = u"The DDB() function returns the depreciation of an asset for a specified period using the "
                    u"double-declining balance method or some other method you specify."},
    {.function = 510, .name = u"MIRR", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(61, 3),
     .description = u"The MIRR() function returns the modified internal rate of return for a series of periodic "
                    u"cash flows, with the cost of the investment and the interest on reinvested cash."},
    {.function = 551, .name = u"IPMT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 6, .biff = BiffNumber(167, 4),
     .description = u"The IPMT() function returns the interest payment for a given period of an investment of "
                    u"periodic, constant payments and a constant interest rate."},
    {.function = 552, .name = u"PPMT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 6, .biff = BiffNumber(168, 4),
     .description = u"The PPMT() function returns the payment on the principal for a given period of an "
                    u"investment of periodic, constant payments and a constant interest rate."},
    {.function = 553, .name = u"ACCRINT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 8, .biff = BiffAddInName(93),
     .description = u"The ACCRINT() function returns the accrued interest for a security that pays periodic "
                    u"interest."},
    {.function = 554, .name = u"ACCRINTM", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffAddInName(92),
     .description = u"The ACCRINTM() function returns the accrued interest for a security that pays interest at "
                    u"maturity."},
    {.function = 555, .name = u"AMORDEGRC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 7, .biff = BiffAddInName(91),
     .description = u"The AMORDEGRC() function returns the depreciation for each accounting period, by the French "
                    u"declining method."},
    {.function = 556, .name = u"AMORLINC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 7, .biff = BiffAddInName(90),
     .description = u"The AMORLINC() function returns the depreciation for each accounting period, by the French "
                    u"straight-line method."},
    {.function = 81, .name = u"ADDRESS", .kind = FunctionKind::Unimplemented, .biff = {}},
    {.function = 117, .name = u"ASC", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(214, 1),
     .description = u"The ASC() function changes full-width (double-byte) characters to half-width (single-byte) "
                    u"characters."},
    {.function = 419, .name = u"BINOMDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(273, 4),
     .description = u"The BINOMDIST() function returns the individual term binomial distribution probability."},
    {.function = 420, .name = u"CHIDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(274, 2),
     .description = u"The CHIDIST() function returns the one-tailed probability of the chi-squared distribution."},
    {.function = 421, .name = u"CHIINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(275, 2),
     .description = u"The CHIINV() function returns the inverse of the one-tailed probability of the chi-squared "
                    u"distribution."},
    {.function = 422, .name = u"CHITEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(306, 2),
     .description = u"The CHITEST() function returns the test for independence: the chi-squared probability of "
                    u"observed against expected values."},
    {.function = 423, .name = u"CONFIDENCE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(277, 3),
     .description = u"The CONFIDENCE() function returns the confidence interval for a population mean."},
    {.function = 424, .name = u"CORREL", .kind = FunctionKind::Unimplemented, .biff = {}},
    {.function = 425, .name = u"COVAR", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(308, 2),
     .description = u"The COVAR() function returns the covariance, the average of the products of paired "
                    u"deviations."},
    {.function = 426, .name = u"CRITBINOM", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(278, 3),
     .description = u"The CRITBINOM() function returns the smallest value for which the cumulative binomial "
                    u"distribution is greater than or equal to a criterion value."},
    {.function = 427, .name = u"EXPONDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(280, 3),
     .description = u"The EXPONDIST() function returns the exponential distribution."},
    {.function = 428, .name = u"FDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(281, 3),
     .description = u"The FDIST() function returns the F probability distribution."},
    {.function = 429, .name = u"FINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(282, 3),
     .description = u"The FINV() function returns the inverse of the F probability distribution."},
    {.function = 430, .name = u"FISHER", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(283, 1),
     .description = u"The FISHER() function returns the Fisher transformation at x."},
    {.function = 431, .name = u"FISHERINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(284, 1),
     .description = u"The FISHERINV() function returns the inverse of the Fisher transformation."},
    {.function = 432, .name = u"FORECAST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(309, 3),
     .description = u"The FORECAST() function returns the value at x of the linear regression line through the "
                    u"known y's and x's."},
    {.function = 433, .name = u"FREQUENCY", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(252, 2),
     .description = u"The FREQUENCY() function returns how many of the values fall into each interval that the bins "
                    u"give, and how many lie above the last."},
    {.function = 434, .name = u"FTEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffNumber(310, 2),
     .description = u"The FTEST() function returns the result of an F-test: the probability that the variances of "
                    u"two samples do not differ."},
    {.function = 435, .name = u"GAMMADIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(286, 4),
     .description = u"The GAMMADIST() function returns the gamma distribution."},
    {.function = 436, .name = u"GAMMAINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(287, 3),
     .description = u"The GAMMAINV() function returns the inverse of the gamma cumulative distribution."},
    {.function = 437, .name = u"GAMMALN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(271, 1),
     .description = u"The GAMMALN() function returns the natural logarithm of the gamma function."},
    {.function = 438, .name = u"GEOMEAN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(319, 1),
     .description = u"The GEOMEAN() function returns the geometric mean of an array or range of positive "
                    u"numbers."},
    {.function = 439, .name = u"HYPGEOMDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(289, 4),
     .description = u"The HYPGEOMDIST() function returns the hypergeometric distribution."},
    {.function = 440, .name = u"INTERCEPT", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(311, 2),
     .description = u"The INTERCEPT() function returns the point at which the linear regression line crosses the "
                    u"y-axis."},
    {.function = 441, .name = u"KURT", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(322, 1),
     .description = u"The KURT() function returns the kurtosis of a data set."},
    {.function = 442, .name = u"LOGINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(291, 3),
     .description = u"The LOGINV() function returns the inverse of the lognormal cumulative distribution "
                    u"function."},
    {.function = 443, .name = u"LOGNORMDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(290, 3),
     .description = u"The LOGNORMDIST() function returns the cumulative lognormal distribution of x."},
    {.function = 446, .name = u"NEGBINOMDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(292, 3),
     .description = u"The NEGBINOMDIST() function returns the negative binomial distribution."},
    {.function = 447, .name = u"PEARSON", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(312, 2),
     .description = u"The PEARSON() function returns the Pearson product moment correlation coefficient."},
    {.function = 448, .name = u"PERCENTILE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(328, 2),
     .description = u"The PERCENTILE() function returns the k-th percentile of values in a range."},
    {.function = 449, .name = u"PERCENTRANK", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(329, 2),
     .description = u"The PERCENTRANK() function returns the rank of a value in a data set as a percentage of the "
                    u"data set."},
    {.function = 450, .name = u"POISSON", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(300, 3),
     .description = u"The POISSON() function returns the Poisson distribution."},
    {.function = 451, .name = u"PROB", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(317, 3),
     .description = u"The PROB() function returns the probability that values in a range are between two limits."},
    {.function = 452, .name = u"QUARTILE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(327, 2),
     .description = u"The QUARTILE() function returns the quartile of a data set."},
    {.function = 454, .name = u"RSQ", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(313, 2),
     .description = u"The RSQ() function returns the square of the Pearson product moment correlation "
                    u"coefficient."},
    {.function = 455, .name = u"SKEW", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(323, 1),
     .description = u"The SKEW() function returns the skewness of a distribution."},
    {.function = 456, .name = u"SLOPE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(315, 2),
     .description = u"The SLOPE() function returns the slope of the linear regression line through the known y's "
                    u"and x's."},
    {.function = 457, .name = u"STANDARDIZE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(297, 3),
     .description = u"The STANDARDIZE() function returns a normalized value from a distribution of a given mean "
                    u"and standard deviation."},
    {.function = 458, .name = u"STEYX", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(314, 2),
     .description = u"The STEYX() function returns the standard error of the predicted y-value for each x in the "
                    u"regression."},
    {.function = 459, .name = u"TDIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffNumber(301, 3),
     .description = u"The TDIST() function returns the Student's t-distribution."},
    {.function = 460, .name = u"TINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(332, 2),
     .description = u"The TINV() function returns the two-tailed inverse of the Student's t-distribution."},
    {.function = 461, .name = u"TRIMMEAN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(331, 2),
     .description = u"The TRIMMEAN() function returns the mean of the interior of a data set, leaving out a "
                    u"share of the points at its top and bottom."},
    {.function = 462, .name = u"TTEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffNumber(316, 4),
     .description = u"The TTEST() function returns the probability associated with a Student's t-test."},
    {.function = 463, .name = u"WEIBULL", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(302, 4),
     .description = u"The WEIBULL() function returns the Weibull distribution."},
    {.function = 464, .name = u"ZTEST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(324, 2),
     .description = u"The ZTEST() function returns the one-tailed probability value of a z-test."},
    {.function = 82, .name = u"INFO",
     .group = FunctionHandler::GroupGeneral, .baseType = FunctionHandler::BaseTypePerCall,
     .minArgs = 1, .maxArgs = 1, .biff = BiffNumber(244, 1),
     .description = u"The INFO() function returns information about the current operating environment."},
    {.function = 557, .name = u"ISPMT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .biff = BiffNumber(350, 4),
     .description = u"The ISPMT() function returns the interest paid during a specific period of an investment "
                    u"repaid in equal parts of its principal."},
    {.function = 1080, .name = u"PHONETIC", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .passRangesAsIs = true, .biff = BiffNumber(360, 1),
     .description = u"The PHONETIC() function extracts the phonetic (furigana) characters from a text string."},
    {.function = 1081, .name = u"SUMX2MY2", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(304, 2),
     .description = u"The SUMX2MY2() function returns the sum of the difference of squares of corresponding "
                    u"values in two arrays."},
    {.function = 1082, .name = u"SUMX2PY2", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(305, 2),
     .description = u"The SUMX2PY2() function returns the sum of the sum of squares of corresponding values in "
                    u"two arrays."},
    {.function = 1083, .name = u"SUMXMY2", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffNumber(303, 2),
     .description = u"The SUMXMY2() function returns the sum of squares of differences of corresponding values "
                    u"in two arrays."},
    {.function = 1084, .name = u"BETADIST", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(270, 3),
     .description = u"The BETADIST() function returns the beta cumulative distribution function."},
    {.function = 1085, .name = u"BETAINV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 5, .biff = BiffNumber(272, 3),
     .description = u"The BETAINV() function returns the inverse of the cumulative distribution function for a "
                    u"specified beta distribution."},
    {.function = 1087, .name = u"DB", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffNumber(247, 4),
     .description = u"The DB() function returns the depreciation of an asset for a specified period using the "
                    u"fixed-declining balance method."},
    {.function = 1088, .name = u"DEVSQ", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(318, 1),
     .description = u"The DEVSQ() function returns the sum of squares of deviations of data points from their "
                    u"sample mean."},
    {.function = 1090, .name = u"GETPIVOTDATA", .kind = FunctionKind::Unimplemented, .biff = BiffNumber(358, 2)},
    {.function = 1091, .name = u"HARMEAN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(320, 1),
     .description = u"The HARMEAN() function returns the harmonic mean of a data set."},
    {.function = 1092, .name = u"HYPERLINK", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(359, 1),
     .description = u"The HYPERLINK() function creates a shortcut that opens a document or web page; the cell shows "
                    u"its friendly name."},
    {.function = 1093, .name = u"ROMAN", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 2, .biff = BiffNumber(354, 1),
     .description = u"The ROMAN() function converts a number to Roman numerals, as text."},
    {.function = 1094, .name = u"SUMSQ", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffNumber(321, 1),
     .description = u"The SUMSQ() function returns the sum of the squares of the arguments."},
    {.function = 1095, .name = u"VDB", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 5, .maxArgs = 7, .biff = BiffNumber(222, 5),
     .description = u"The VDB() function returns the depreciation of an asset for a period, by the variable "
                    u"declining balance method."},
    {.function = 1109, .name = u"ERROR", .kind = FunctionKind::Unimplemented, .biff = BiffNumber(84, 1)},
    {.function = 610, .name = u"ISODD", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(33),
     .description = u"The ISODD() function returns true if the number argument is odd."},
    {.function = 609, .name = u"ISEVEN", .group = FunctionHandler::GroupGeneral, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(34),
     .description = u"The ISEVEN() function returns true if the number argument is even."},
    {.function = 80, .name = u"RANDBETWEEN", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(15),
     .description = u"The RANDBETWEEN() function returns a random whole number between the numbers you specify."},
    {.function = 1000, .name = u"CUBEKPIMEMBER", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(5)},
    {.function = 1001, .name = u"CUBEMEMBER", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(6)},
    {.function = 1002, .name = u"CUBEMEMBERPROPERTY", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(7)},
    {.function = 1003, .name = u"CUBERANKEDMEMBER", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(8)},
    {.function = 1004, .name = u"CUBESET", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(9)},
    {.function = 1005, .name = u"CUBESETCOUNT", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(10)},
    {.function = 1006, .name = u"CUBEVALUE", .kind = FunctionKind::Unimplemented, .biff = BiffFutureName(11)},
    {.function = 1097, .name = u"BAHTTEXT", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffFutureName(3),
     .description = u"The BAHTTEXT() function converts a number to Thai text and adds a suffix of \"Baht\"."},
    {.function = 1102, .name = u"COMPLEX", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 3, .biff = BiffAddInName(82),
     .description = u"The COMPLEX() function converts real and imaginary coefficients into a complex number of the "
                    u"form x + yi or x + yj."},
    {.function = 1096, .name = u"CONVERT", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffAddInName(81),
     .description = u"The CONVERT() function converts a number from one measurement system to another."},
    {.function = 1103, .name = u"COUPDAYBS", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(80),
     .description = u"The COUPDAYBS() function returns the number of days from the beginning of the coupon period "
                    u"to the settlement date."},
    {.function = 1104, .name = u"COUPDAYS", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(79),
     .description = u"The COUPDAYS() function returns the number of days in the coupon period that contains the "
                    u"settlement date."},
    {.function = 1105, .name = u"COUPDAYSNC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(78),
     .description = u"The COUPDAYSNC() function returns the number of days from the settlement date to the next "
                    u"coupon date."},
    {.function = 1106, .name = u"COUPNCD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(77),
     .description = u"The COUPNCD() function returns the next coupon date after the settlement date."},
    {.function = 1107, .name = u"COUPNUM", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(76),
     .description = u"The COUPNUM() function returns the number of coupons payable between the settlement date and "
                    u"maturity."},
    {.function = 1108, .name = u"COUPPCD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 4, .biff = BiffAddInName(75),
     .description = u"The COUPPCD() function returns the previous coupon date before the settlement date."},
    {.function = 1008, .name = u"CUMIPMT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 6, .biff = BiffAddInName(74),
     .description = u"The CUMIPMT() function returns the cumulative interest paid on a loan between two periods."},
    {.function = 1009, .name = u"CUMPRINC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 6, .biff = BiffAddInName(73),
     .description = u"The CUMPRINC() function returns the cumulative principal paid on a loan between two "
                    u"periods."},
    {.function = 1013, .name = u"DELTA", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(69),
     .description = u"The DELTA() function tests whether two values are equal: 1 when they are, 0 otherwise."},
    {.function = 1014, .name = u"DISC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffAddInName(68),
     .description = u"The DISC() function returns the discount rate for a security."},
    {.function = 1015, .name = u"DOLLARDE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(67),
     .description = u"The DOLLARDE() function converts a dollar price expressed as a fraction into a dollar "
                    u"price expressed as a decimal number."},
    {.function = 1016, .name = u"DOLLARFR", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(66),
     .description = u"The DOLLARFR() function converts a dollar price expressed as a decimal number into a "
                    u"dollar price expressed as a fraction."},
    {.function = 1017, .name = u"DURATION", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 5, .maxArgs = 6, .biff = BiffAddInName(65),
     .description = u"The DURATION() function returns the Macaulay duration of a security with periodic interest "
                    u"payments."},
    {.function = 1018, .name = u"EDATE", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(64),
     .description = u"The EDATE() function returns the serial number of the date that is the indicated number of "
                    u"months before or after the start date."},
    {.function = 1019, .name = u"EFFECT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(63),
     .description = u"The EFFECT() function returns the effective annual interest rate for a nominal rate and "
                    u"the number of compounding periods per year."},
    {.function = 1021, .name = u"ERF", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(61),
     .description = u"The ERF() function returns the error function integrated between a lower limit and an "
                    u"upper limit (or 0 and the lower limit)."},
    {.function = 1022, .name = u"ERFC", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(60),
     .description = u"The ERFC() function returns the complementary error function integrated between x and "
                    u"infinity."},
    {.function = 1023, .name = u"FACTDOUBLE", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(59),
     .description = u"The FACTDOUBLE() function returns the double factorial of a number."},
    {.function = 1024, .name = u"FVSCHEDULE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .passRangesAsIs = true, .biff = BiffAddInName(58),
     .description = u"The FVSCHEDULE() function returns the future value of an initial principal after applying a "
                    u"series of compound interest rates."},
    {.function = 1025, .name = u"GCD", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffAddInName(57),
     .description = u"The GCD() function returns the greatest common divisor of two or more integers."},
    {.function = 1026, .name = u"GESTEP", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 2, .biff = BiffAddInName(56),
     .description = u"The GESTEP() function returns 1 if a number is greater than or equal to a step value, 0 "
                    u"otherwise."},
    {.function = 1030, .name = u"IMABS", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(52),
     .description = u"The IMABS() function returns the absolute value (modulus) of a complex number."},
    {.function = 1031, .name = u"IMAGINARY", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(51),
     .description = u"The IMAGINARY() function returns the imaginary coefficient of a complex number."},
    {.function = 1032, .name = u"IMARGUMENT", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(50),
     .description = u"The IMARGUMENT() function returns the argument theta, an angle expressed in radians."},
    {.function = 1033, .name = u"IMCONJUGATE", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(49),
     .description = u"The IMCONJUGATE() function returns the complex conjugate of a complex number."},
    {.function = 1034, .name = u"IMCOS", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(48),
     .description = u"The IMCOS() function returns the cosine of a complex number."},
    {.function = 1035, .name = u"IMDIV", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(47),
     .description = u"The IMDIV() function returns the quotient of two complex numbers."},
    {.function = 1036, .name = u"IMEXP", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(46),
     .description = u"The IMEXP() function returns the exponential of a complex number."},
    {.function = 1037, .name = u"IMLN", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(45),
     .description = u"The IMLN() function returns the natural logarithm of a complex number."},
    {.function = 1038, .name = u"IMLOG10", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(44),
     .description = u"The IMLOG10() function returns the base-10 logarithm of a complex number."},
    {.function = 1039, .name = u"IMLOG2", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(43),
     .description = u"The IMLOG2() function returns the base-2 logarithm of a complex number."},
    {.function = 1040, .name = u"IMPOWER", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(42),
     .description = u"The IMPOWER() function returns a complex number raised to a power."},
    {.function = 1041, .name = u"IMPRODUCT", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffAddInName(41),
     .description = u"The IMPRODUCT() function returns the product of complex numbers."},
    {.function = 1042, .name = u"IMREAL", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(40),
     .description = u"The IMREAL() function returns the real coefficient of a complex number."},
    {.function = 1043, .name = u"IMSIN", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(39),
     .description = u"The IMSIN() function returns the sine of a complex number."},
    {.function = 1044, .name = u"IMSQRT", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = 1, .biff = BiffAddInName(38),
     .description = u"The IMSQRT() function returns the square root of a complex number."},
    {.function = 1045, .name = u"IMSUB", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(37),
     .description = u"The IMSUB() function returns the difference of two complex numbers."},
    {.function = 1046, .name = u"IMSUM", .group = FunctionHandler::GroupEngineering, .baseType = CellTypeText,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffAddInName(36),
     .description = u"The IMSUM() function returns the sum of complex numbers."},
    {.function = 1047, .name = u"INTRATE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffAddInName(35),
     .description = u"The INTRATE() function returns the interest rate for a fully invested security."},
    {.function = 1050, .name = u"LCM", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffAddInName(32),
     .description = u"The LCM() function returns the least common multiple of integers."},
    {.function = 1051, .name = u"MDURATION", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 5, .maxArgs = 6, .biff = BiffAddInName(31),
     .description = u"The MDURATION() function returns the modified Macaulay duration of a security."},
    {.function = 1053, .name = u"MULTINOMIAL", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .biff = BiffAddInName(29),
     .description = u"The MULTINOMIAL() function returns the ratio of the factorial of a sum of values to the "
                    u"product of their factorials."},
    {.function = 1054, .name = u"NETWORKDAYS", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .biff = BiffAddInName(28),
     .description = u"The NETWORKDAYS() function returns the number of whole working days between two dates, "
                    u"weekends and the given holidays left out."},
    {.function = 1055, .name = u"NOMINAL", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(27),
     .description = u"The NOMINAL() function returns the nominal annual interest rate for an effective rate and "
                    u"the number of compounding periods per year."},
    {.function = 1059, .name = u"ODDFPRICE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 8, .maxArgs = 9, .biff = BiffAddInName(23),
     .description = u"The ODDFPRICE() function returns the price per $100 face value of a security with an odd first period."},
    {.function = 1060, .name = u"ODDFYIELD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 8, .maxArgs = 9, .biff = BiffAddInName(22),
     .description = u"The ODDFYIELD() function returns the yield of a security that has an odd first period."},
    {.function = 1061, .name = u"ODDLPRICE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 7, .maxArgs = 8, .biff = BiffAddInName(21),
     .description = u"The ODDLPRICE() function returns the price per $100 face value of a security with an odd last period."},
    {.function = 1062, .name = u"ODDLYIELD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 7, .maxArgs = 8, .biff = BiffAddInName(20),
     .description = u"The ODDLYIELD() function returns the yield of a security that has an odd last period."},
    {.function = 1063, .name = u"PRICE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 7, .biff = BiffAddInName(19),
     .description = u"The PRICE() function returns the price per $100 face value of a security that pays periodic "
                    u"interest."},
    {.function = 1064, .name = u"PRICEDISC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffAddInName(18),
     .description = u"The PRICEDISC() function returns the price per $100 face value of a discounted security."},
    {.function = 1065, .name = u"PRICEMAT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 5, .maxArgs = 6, .biff = BiffAddInName(17),
     .description = u"The PRICEMAT() function returns the price per $100 face value of a security that pays "
                    u"interest at maturity."},
    {.function = 1066, .name = u"QUOTIENT", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .biff = BiffAddInName(16),
     .description = u"The QUOTIENT() function returns the integer portion of a division."},
    {.function = 1068, .name = u"RECEIVED", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffAddInName(14),
     .description = u"The RECEIVED() function returns the amount received at maturity for a fully invested "
                    u"security."},
    {.function = 1069, .name = u"SERIESSUM", .group = FunctionHandler::GroupMathematical, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 4, .passRangesAsIs = true, .biff = BiffAddInName(13),
     .description = u"The SERIESSUM() function returns the sum of a power series."},
    {.function = 1070, .name = u"TBILLEQ", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffAddInName(12),
     .description = u"The TBILLEQ() function returns the bond-equivalent yield for a Treasury bill."},
    {.function = 1071, .name = u"TBILLPRICE", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffAddInName(11),
     .description = u"The TBILLPRICE() function returns the price per $100 face value for a Treasury bill."},
    {.function = 1072, .name = u"TBILLYIELD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .biff = BiffAddInName(10),
     .description = u"The TBILLYIELD() function returns the yield for a Treasury bill."},
    {.function = 1073, .name = u"WORKDAY", .group = FunctionHandler::GroupDateTime, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .biff = BiffAddInName(8),
     .description = u"The WORKDAY() function returns the serial number of the date that is the indicated number "
                    u"of working days before or after a date, weekends and the given holidays left out."},
    {.function = 1077, .name = u"YIELD", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 6, .maxArgs = 7, .biff = BiffAddInName(4),
     .description = u"The YIELD() function returns the yield on a security that pays periodic interest."},
    {.function = 1078, .name = u"YIELDDISC", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 4, .maxArgs = 5, .biff = BiffAddInName(3),
     .description = u"The YIELDDISC() function returns the annual yield of a discounted security."},
    {.function = 1079, .name = u"YIELDMAT", .group = FunctionHandler::GroupFinancial, .baseType = CellTypeNumber,
     .minArgs = 5, .maxArgs = 6, .biff = BiffAddInName(2),
     .description = u"The YIELDMAT() function returns the annual yield of a security that pays interest at "
                    u"maturity."},
    {.function = 2000, .name = u"DCOUNT", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(40, 3),
     .description = u"The DCOUNT() function counts the cells holding numbers in a field of the records of a "
                    u"database that match the conditions you specify."},
    {.function = 2001, .name = u"DSUM", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(41, 3),
     .description = u"The DSUM() function adds the numbers in a field of the records of a database that match "
                    u"the conditions you specify."},
    {.function = 2002, .name = u"DAVERAGE", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(42, 3),
     .description = u"The DAVERAGE() function averages the numbers in a field of the records of a database that "
                    u"match the conditions you specify."},
    {.function = 2003, .name = u"DMIN", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(43, 3),
     .description = u"The DMIN() function returns the smallest number in a field of the records of a database "
                    u"that match the conditions you specify."},
    {.function = 2004, .name = u"DMAX", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(44, 3),
     .description = u"The DMAX() function returns the largest number in a field of the records of a database "
                    u"that match the conditions you specify."},
    {.function = 2005, .name = u"DSTDEV", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(45, 3),
     .description = u"The DSTDEV() function estimates the standard deviation of a sample from the numbers in a "
                    u"field of the matching records of a database."},
    {.function = 2006, .name = u"DVAR", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(47, 3),
     .description = u"The DVAR() function estimates the variance of a sample from the numbers in a field of the "
                    u"matching records of a database."},
    {.function = 2007, .name = u"DVARP", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(196, 3),
     .description = u"The DVARP() function returns the variance of the population of the numbers in a field of "
                    u"the matching records of a database."},
    {.function = 2008, .name = u"DCOUNTA", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(199, 3),
     .description = u"The DCOUNTA() function counts the nonblank cells in a field of the records of a database "
                    u"that match the conditions you specify."},
    {.function = 2009, .name = u"DSTDEVP", .group = FunctionHandler::GroupStatistical, .baseType = CellTypeNumber,
     .minArgs = 3, .maxArgs = 3, .passRangesAsIs = true, .biff = BiffNumber(195, 3),
     .description = u"The DSTDEVP() function returns the standard deviation of the population of the numbers in "
                    u"a field of the matching records of a database."},
    // Functions of later versions that workbooks of other programs use; the package names each
    // with "_xlfn.", a binary workbook under an "_xlfn." NAME record.
    {.function = 2010, .name = u"BASE", .group = FunctionHandler::GroupString, .baseType = CellTypeText,
     .minArgs = 2, .maxArgs = 3, .packagePrefixed = true, .biff = BiffFutureName(16),
     .description = u"The BASE() function converts a number into text in the given base (radix), padded with "
                    u"zeros to a minimum length."},
    {.function = 2011, .name = u"DECIMAL", .group = FunctionHandler::GroupString, .baseType = CellTypeNumber,
     .minArgs = 2, .maxArgs = 2, .packagePrefixed = true, .biff = BiffFutureName(17),
     .description = u"The DECIMAL() function converts text of digits in the given base (radix) into a number."},
    {.function = 2012, .name = u"XOR", .group = FunctionHandler::GroupLogical, .baseType = CellTypeLogical,
     .minArgs = 1, .maxArgs = FunctionHandler::UnlimitedArgs, .packagePrefixed = true, .biff = BiffFutureName(18),
     .description = u"The XOR() function returns TRUE if an odd number of its arguments are TRUE."},
    {.function = 2013, .name = u"XLOOKUP", .kind = FunctionKind::Unimplemented, .packagePrefixed = true,
     .biff = BiffFutureName(19)},
    {.function = 2014, .name = u"XMATCH", .kind = FunctionKind::Unimplemented, .packagePrefixed = true,
     .biff = BiffFutureName(20)},
    // Computed by the formula node itself: no handler is registered. They stay last.
    {.function = 54, .name = u"T", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupGeneral,
     .biff = BiffNumber(130, 1),
     .description = u"The T() function checks whether a value is text and returns the text if it is and the empty "
                    u"string if it is not."},
    {.function = 55, .name = u"VLOOKUP", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupGeneral,
     .biff = BiffNumber(102, 3),
     .description = u"The VLOOKUP() function looks for a value in the leftmost column of a table and returns a value "
                    u"in the same row from a column you specify. By default, the table must be sorted in ascending "
                    u"order."},
    {.function = 56, .name = u"HLOOKUP", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupGeneral,
     .biff = BiffNumber(101, 3),
     .description = u"The HLOOKUP() function looks for a value in the top row of a table and returns a value in the "
                    u"same column from a row you specify."},
    {.function = 27, .name = u"PI", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupMathematical,
     .biff = BiffNumber(19, 0),
     .description = u"The PI() function returns the value of PI (3.14159265358979) accurate to 15 digits."},
    {.function = 31, .name = u"SUMPRODUCT", .kind = FunctionKind::FormulaNode,
     .group = FunctionHandler::GroupMathematical, .biff = BiffNumber(228, 1),
     .description = u"The SUMPRODUCT() function returns the sum of the products of corresponding values."},
    {.function = 103, .name = u"FIND", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupString,
     .biff = BiffNumber(124, 2, 205),
     .description = u"The FIND() function returns the starting position of one text string within another. FIND() is "
                    u"case sensitive."},
    {.function = 104, .name = u"SEARCH", .kind = FunctionKind::FormulaNode, .group = FunctionHandler::GroupString,
     .biff = BiffNumber(82, 2, 206),
     .description = u"The SEARCH() function returns the starting position of one text string within another. FIND() "
                    u"is case insensitive."},
};
// clang-format on

// The registered rows come first, then the formula node's.
constexpr size_t kRegisteredRows = [] {
    // Counts the rows in front of the first formula node row. The lambda is called on the spot and
    // its result is a compile-time constant, so the split follows the table by itself when rows
    // are added, with no figure to keep in step by hand.
    size_t count = 0;
    // The bound is tested before the row is read. With no formula node row in the table the loop
    // would end at the table's size, and the formula node part would simply be empty. As it is,
    // the loop stops at the row of T.
    while (count < std::size(kFunctionRegistrations) && kFunctionRegistrations[count].kind != FunctionKind::FormulaNode)
        ++count;
    // The result is both the length of the first part and the index where the second part begins,
    // which is how Registrations and FormulaNodeFunctions share it without overlapping or leaving
    // a row out.
    return count;
}();
// The count above stops at the first formula node row and doesn't look further, so this checks the
// rest. A Working or Unimplemented row appended after SEARCH would otherwise drop out of
// Registrations and turn up in FormulaNodeFunctions; with this check the build stops instead. Such
// a row belongs before T.
static_assert(std::all_of(std::begin(kFunctionRegistrations) + kRegisteredRows, std::end(kFunctionRegistrations),
                          [](const FunctionRegistration& row) { return row.kind == FunctionKind::FormulaNode; }));

// The largest id in the table, which sizes the index by id and bounds Find. It has to be searched
// for, because the rows are not in order of id: the last row is SEARCH with 104, while the largest
// id is 2014, that of XMATCH. A new function with a higher id widens the index without further
// change.
constexpr int32_t kLastFunctionId = [] {
    // Starting from 0 loses nothing, as EveryRowIsNamed refuses negative ids.
    int32_t last = 0;
    // The repeated rows take part too, but they bring ids that an earlier row already has, so they
    // can't change the maximum.
    for (const FunctionRegistration& row : kFunctionRegistrations) last = std::max(last, row.function);
    // The index needs one slot more than this value, since id 0 (SUM) has a slot as well: 2014
    // makes 2015 slots.
    return last;
}();

// The largest function number in the table, own or older, which sizes the index by number and
// bounds FindBiffNumber. Positions of name records play no part in it.
constexpr uint16_t kLastBiffNumber = [] {
    // Over the first rows the value goes 0 (COUNT), 8 (ROW), 9 (COLUMN), 76 (ROWS), 77 (COLUMNS),
    // 219 (ADDRESS), stays there for SUM and MIN, and rises to 363 at MINA. STDEVA lifts it to 366
    // and VARA to 367, where it remains to the end of the table.
    uint16_t last = 0;
    // Unimplemented and formula node rows are included on purpose: their numbers are looked up as
    // well, for example 358 for GETPIVOTDATA and 102 for VLOOKUP.
    for (const FunctionRegistration& row : kFunctionRegistrations) {
        // Both numbers of a row must be looked at, since either may be the larger one: LEFT has
        // 115 and 208. kNoNumber has to be left out, because it marks absence; taken as a number
        // it would make the bound depend on the marker's value and not on the functions in the
        // table.
        for (uint16_t number : {row.biff.number, row.biff.olderNumber})
            if (number != BiffFunction::kNoNumber) last = std::max(last, number);
    }
    // With 367 as the result the index by number has 368 slots, from 0 to 367.
    return last;
}();

// The row of each id's first registration; -1 for an id the table lacks.
constexpr auto kRowOfFunction = [] {
    // The array has one slot for each id from 0 to the largest, so the id itself is the index and
    // no search is needed at run time. Most slots belong to no function, as the ids are sparse (82
    // is followed by 100); two bytes for each slot keep that cheap. The row index must fit
    // int16_t, so the table may not grow beyond 32767 rows.
    std::array<int16_t, kLastFunctionId + 1> rows{};
    // The zeros from the initialisation can't serve as the mark for an empty slot, because row 0
    // is a real row, that of COUNT. Without this fill, an id the table lacks would be answered
    // with COUNT, and the test for a free slot below would fail for every id.
    rows.fill(-1);
    // The walk goes from the front of the table to its end, and the rule that the first
    // registration wins depends on that direction.
    for (size_t i = 0; i < std::size(kFunctionRegistrations); ++i) {
        // Taken by reference so that the assignment below reaches the array. The index is in range
        // for each row, as the array was sized by the largest id; a negative id would turn into a
        // huge index here, which a constant expression can't evaluate, so the build would stop.
        int16_t& row = rows[static_cast<size_t>(kFunctionRegistrations[i].function)];
        // Writes only into a free slot, so a later row with the same id changes nothing. For id 42
        // the working FIXED row is stored first; the unimplemented FIXED row further down finds
        // the slot taken. Without the test the last row would win and Find(42) would answer the
        // unimplemented one; RepeatsAreInertNames would then see an unimplemented row as the first
        // registration and stop the build.
        if (row < 0) row = static_cast<int16_t>(i);
    }
    // The finished array is a constant of the program: nothing fills it at start-up, so lookups
    // work even while other static objects are still being constructed, and there is no state to
    // guard between threads.
    return rows;
}();

// The row of each function number, its own or older; -1 for a number no row has.
constexpr auto kRowOfBiffNumber = [] {
    // Built like the index by id, but a row may fill two slots here, one for its own number and
    // one for the older one, and rows known by name records alone fill none.
    std::array<int16_t, kLastBiffNumber + 1> rows{};
    // Zero would again be taken for the row of COUNT, so the slots start at -1. Gaps are normal:
    // 53, for example, belongs to no row.
    rows.fill(-1);
    // There is no rule for the first row here. If two rows had the same number, the later one
    // would silently take the slot, and it's left to BiffFactsAreUnique to find that out: the
    // earlier row would no longer find itself under its own number.
    for (size_t i = 0; i < std::size(kFunctionRegistrations); ++i) {
        // For LEFT this stores the same row index in slots 115 and 208. The marker must be
        // skipped, since it is not a number and need not lie inside the array. The repeated rows
        // of FIXED, ADDRESS and CORREL have neither number, so they can't push the working rows
        // out of slots 14, 219 and 307.
        for (uint16_t number : {kFunctionRegistrations[i].biff.number, kFunctionRegistrations[i].biff.olderNumber})
            if (number != BiffFunction::kNoNumber) rows[number] = static_cast<int16_t>(i);
    }
    // After this, a slot that still holds -1 means that no row claims the number, and
    // FindBiffNumber turns it into null.
    return rows;
}();

// Tells whether a row says anything about the binary format that could identify it: a number, an
// older number or a kind of name record. An entry written as {} has none of these. The fixed
// argument count and a name position without a kind are not looked at, as neither identifies a
// function by itself.
constexpr bool HasBiffFacts(const FunctionRegistration& row) {
    // One of the three is enough. Add-in functions such as SQRTPI count by their name kind alone,
    // though they have no number.
    return row.biff.number != BiffFunction::kNoNumber || row.biff.olderNumber != BiffFunction::kNoNumber ||
           row.biff.nameKind != BiffNameKind::None;
}

// Checks what the rest of this code takes for granted about each row: an id that can serve as an
// array index and a name that can be read. Unimplemented rows are held to it as well, since they
// are listed by name. A missing description is allowed: the base conversion rows such as BIN2DEC
// have a null one, so whoever shows descriptions must be ready for that.
constexpr bool EveryRowIsNamed() {
    // The order of the conditions matters: the name is compared with null before its first
    // character is read. The empty name is refused along with the null one.
    for (const FunctionRegistration& row : kFunctionRegistrations)
        if (row.function < 0 || row.name == nullptr || row.name[0] == u'\0') return false;
    // Reached only when no row failed. The function doesn't say which row is at fault, so after a
    // failed build the rows added last are the ones to look at.
    return true;
}
// Evaluated by the compiler, so a bad row is a build error and costs nothing at run time.
// RepeatsAreInertNames depends on this as well, because it makes string views from the names,
// which needs them to be non-null.
static_assert(EveryRowIsNamed());

// Only a working function may be registered again, and only as an unimplemented name without
// anything of its own for the binary format: lookups never reach the later row.
constexpr bool RepeatsAreInertNames() {
    // Compares each row with the first registration of its id, which is found through
    // kRowOfFunction and not by a nested search, so the work stays linear in the number of rows. A
    // third row with the same id would also be held against the first one, not against the second.
    for (size_t i = 0; i < std::size(kFunctionRegistrations); ++i) {
        // Held by reference, not copied, because the test below compares addresses.
        const FunctionRegistration& row = kFunctionRegistrations[i];
        // The slot can't be -1 here: kRowOfFunction was filled from this same table, so each id
        // met in the loop has a row.
        const FunctionRegistration& first = kFunctionRegistrations[static_cast<size_t>(kRowOfFunction[row.function])];
        // Both references point into the one table, so equal addresses mean that this row is
        // itself the first registration and there is nothing to compare. Nearly all rows leave
        // here; only the later FIXED, ADDRESS and CORREL rows go on.
        if (&first == &row) continue;
        // ADDRESS shows a pair that passes: the first row is Working with number 219, the later
        // one is Unimplemented with an empty entry. Giving the later row BiffNumber(219, 2) would
        // fail here, and rightly so, because kRowOfBiffNumber would then lead number 219 to the
        // unimplemented row. Two working rows with one id fail as well, so an id copied by mistake
        // to a new function is caught.
        if (first.kind != FunctionKind::Working || row.kind != FunctionKind::Unimplemented || HasBiffFacts(row))
            return false;
        // The names are compared as views, character by character. Comparing the pointers would
        // compare the addresses of two string literals, and whether equal literals share an
        // address is up to the compiler. A differing name means that two different functions were
        // given the same id, even if the later one is only an unimplemented name.
        if (std::u16string_view(first.name) != std::u16string_view(row.name)) return false;
    }
    // Reached when each repeated id is a harmless pair, and also when the table has no repeats at
    // all.
    return true;
}
// A function that becomes implemented while its unimplemented row is still in the table must get
// its working row in front of that one. Placed behind it, the working row would be the repeat, and
// the build would stop here.
static_assert(RepeatsAreInertNames());

// Each function number, own or older, and each name record position reads as one function.
constexpr bool BiffFactsAreUnique() {
    // One flag for each pair of name kind and position. The first 256 slots are for Future, the
    // second 256 for AddIn, so the same position may be used once in each kind. The flags start
    // out false, and they are needed because, unlike the numbers, positions have no index that
    // could be asked who holds them.
    std::array<bool, 2 * 256> positionTaken{};
    // The loop runs by index and not over the rows themselves, since the row's own index is what
    // kRowOfBiffNumber is compared with.
    for (size_t i = 0; i < std::size(kFunctionRegistrations); ++i) {
        // Unimplemented and formula node rows are checked too: XMATCH holds a name position and
        // SEARCH holds two numbers, and a clash with either would be just as ambiguous as one
        // between working functions.
        const BiffFunction& biff = kFunctionRegistrations[i].biff;
        // An older number is an addition to an own number, so it may not stand alone, and it must
        // differ from the own one. The uniqueness test below would not notice an equal pair: both
        // lookups would lead back to this same row and pass.
        if (biff.olderNumber != BiffFunction::kNoNumber &&
            (biff.number == BiffFunction::kNoNumber || biff.olderNumber == biff.number))
            return false;
        // Asks the index who holds the number. If two rows claimed one number, the later row would
        // have overwritten the slot, so the check fails when the loop comes to the earlier row.
        // This also covers one row's older number being another row's own number: a new function
        // with number 208 would clash with LEFT.
        for (uint16_t number : {biff.number, biff.olderNumber})
            if (number != BiffFunction::kNoNumber && kRowOfBiffNumber[number] != static_cast<int16_t>(i)) return false;
        // Only rows with a place among the name records go on. DATEDIF has the kind Future but no
        // position, so it is left out here, and any number of such rows could exist side by side.
        // Since 0 stands for no position, slots 0 and 256 of the flags stay unused.
        if (biff.nameKind == BiffNameKind::None || biff.namePosition == 0) continue;
        // This must come before the flag is read. Position 256 of the Future kind would land on
        // slot 256, in the part for AddIn, and position 256 of the AddIn kind would give 512, one
        // past the end of the array.
        if (biff.namePosition > 255) return false;
        // AVERAGEIF (Future, 1) gives slot 1, SQRTPI (AddIn, 1) gives 257, and ACCRINT (AddIn, 93)
        // gives 349. The parentheses around the choice are needed: addition binds tighter than the
        // conditional operator, so without them the position would be added in the Future case
        // only, and all AddIn rows would share slot 256. The reference lets the flag be read and
        // then set through one name.
        bool& taken = positionTaken[(biff.nameKind == BiffNameKind::AddIn ? 256 : 0) + biff.namePosition];
        // A second row with the same kind and position. A new Future name at position 20, for
        // example, would meet the flag that XMATCH uses.
        if (taken) return false;
        // Marks the position for the rows that follow, so of two clashing rows it is the later one
        // that fails. With the numbers it is the other way round: there the earlier row fails.
        taken = true;
    }
    // At this point each number leads to exactly the row that claims it, and each position is held
    // by one row within its kind. A function may still have both a number and a position, as
    // RANK.EQ does with 217 and Future position 15.
    return true;
}
// FindBiffNumber depends on this: it answers whatever row is in the slot and has no means to
// notice that a second row wanted the same number.
static_assert(BiffFactsAreUnique());

}  // namespace

namespace FunctionCatalogue {

// The whole table in its own order, repeats included: a caller that walks it meets FIXED, ADDRESS
// and CORREL twice, while Find answers only their first rows. The span is a view of constant data
// that lives as long as the program, so it may be kept, and nothing has to be freed.
std::span<const FunctionRegistration> All() { return kFunctionRegistrations; }

// The leading part of the table, up to but not including T. Unimplemented rows are among these, so
// being listed here does not mean that a function can be computed; the row's kind has to be looked
// at for that.
std::span<const FunctionRegistration> Registrations() {
    // Takes a prefix of the view without copying rows. The length can't exceed the table, because
    // kRegisteredRows was counted on it.
    return std::span<const FunctionRegistration>(kFunctionRegistrations).first(kRegisteredRows);
}

// The trailing part of the table, from T to SEARCH. Together with Registrations it covers each row
// of All exactly once, in the same order. The static check next to kRegisteredRows is what
// guarantees that no row of another kind is among these.
std::span<const FunctionRegistration> FormulaNodeFunctions() {
    // With only an offset given, the view runs to the end of the table, so a formula node function
    // added at the end shows up here without any change. An offset equal to the table's size would
    // be valid as well and give an empty span.
    return std::span<const FunctionRegistration>(kFunctionRegistrations).subspan(kRegisteredRows);
}

// Gives the row for a function id in constant time, or null for an id the table doesn't have.
// Where an id is registered twice the working row is answered: Find(42) gives the FIXED row with a
// description, not the bare one. The pointer leads into the constant table, so it stays valid and
// is not to be freed. Rows of any kind can come back, unimplemented ones included, so an answer
// other than null doesn't promise a handler.
const FunctionRegistration* Find(int32_t function) {
    // Any int32_t may be passed in, for instance an id that didn't come from this table, so both
    // ends are tested before the array is read. The largest id itself is still valid: 2014 passes
    // and 2015 does not. The test for negative values also has to come before the cast below,
    // which would turn -1 into a huge index.
    if (function < 0 || function > kLastFunctionId) return nullptr;
    // Being within the bounds doesn't mean that the id exists, because the ids have gaps; the slot
    // may still hold -1.
    const int16_t row = kRowOfFunction[static_cast<size_t>(function)];
    // Find(0) reads row 6 and answers SUM, and Find(83) reads -1 and answers null. The comparison
    // must be with less than zero, not with zero or less: row 0 is COUNT, which Find(50) has to
    // reach.
    return row < 0 ? nullptr : &kFunctionRegistrations[row];
}

// Gives the row for a function number, whether it is the function's own or its older one: 115 and
// 208 both answer LEFT. Which of the two matched is not reported; a caller that needs to know can
// compare with the row's entry. Functions known only by a name record, such as IFERROR or SQRTPI,
// can't be found this way. The row may be an unimplemented one, as with 358 for GETPIVOTDATA.
const FunctionRegistration* FindBiffNumber(uint16_t number) {
    // The parameter is unsigned, so only the upper end needs a test; 367 is the last number that
    // passes. kNoNumber is answered with null whatever its value: either it lies above the bound,
    // or its slot still holds -1, because the index was built without it.
    if (number > kLastBiffNumber) return nullptr;
    // The uint16_t can index the array directly, while Find has to cast its signed id first.
    const int16_t row = kRowOfBiffNumber[number];
    // Number 0 is an ordinary one: it leads to row 0, COUNT. Number 53 lies within the bounds but
    // belongs to no row, so it gives null.
    return row < 0 ? nullptr : &kFunctionRegistrations[row];
}

}  // namespace FunctionCatalogue

}  // namespace tsr
