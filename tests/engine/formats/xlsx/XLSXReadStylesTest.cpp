// Cell formats of the styles part turned into the model's formatting values: apply flags, font
// children and their val, fills, colours by rgb, theme and index, alignment, and the cache.
#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/formats/xlsx/XLSXReadTestSupport.h"

namespace tsr {
namespace {

// One xf per case (index in the comment); fonts, fills and borders by position.
const char* const kReadStylesPart =
    "<fonts count=\"8\">"
    "<font><sz val=\"11\"/><name val=\"Calibri\"/></font>"  // 0
    "<font><b/><sz val=\"14\"/><color rgb=\"FF112233\"/><name val=\"A&amp;B\"/></font>"  // 1
    "<font><b val=\"0\"/><i val=\"false\"/><u val=\"none\"/></font>"  // 2
    "<font><b val=\"1\"/><i/><u val=\"double\"/><sz val=\"10.5\"/></font>"  // 3
    "<font><color theme=\"1\" tint=\"0.5\"/></font>"  // 4
    "<font><color indexed=\"64\"/></font>"  // 5
    "<font><color theme=\"4\"/></font>"  // 6
    "<font><sz val=\"99999\"/></font>"  // 7
    "</fonts>"
    "<fills count=\"5\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor theme=\"5\"/></patternFill></fill>"
    "<fill><patternFill><fgColor rgb=\"FF00FF00\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"none\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill></fills>"
    "<borders count=\"2\"><border/><border><left style=\"thin\"><color rgb=\"FF0000FF\"/></left>"
    "<bottom style=\"double\"/></border></borders>"
    "<cellXfs count=\"21\">"
    "<xf fontId=\"1\"/>"  // 0 no applyFont: applies
    "<xf fontId=\"1\" applyFont=\"1\"/>"  // 1
    "<xf fontId=\"2\" applyFont=\"1\"/>"  // 2
    "<xf fontId=\"3\" applyFont=\"1\"/>"  // 3
    "<xf fontId=\"4\" applyFont=\"1\"/>"  // 4
    "<xf fontId=\"5\" applyFont=\"1\"/>"  // 5
    "<xf fillId=\"1\" applyFill=\"1\"/>"  // 6
    "<xf fillId=\"2\" applyFill=\"1\"/>"  // 7
    "<xf fillId=\"3\" applyFill=\"1\"/>"  // 8
    "<xf fillId=\"4\" applyFill=\"1\"/>"  // 9
    "<xf borderId=\"1\" applyBorder=\"1\"/>"  // 10
    "<xf applyAlignment=\"1\"><alignment horizontal=\"left\" vertical=\"top\"/></xf>"  // 11
    "<xf applyAlignment=\"1\"><alignment horizontal=\"general\" vertical=\"center\"/></xf>"  // 12
    "<xf applyAlignment=\"1\"><alignment horizontal=\"justify\" vertical=\"justify\" wrapText=\"1\"/></xf>"  // 13
    "<xf applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"bottom\"/></xf>"  // 14
    "<xf><alignment horizontal=\"right\" wrapText=\"1\"/></xf>"  // 15 no applyAlignment: applies
    "<xf fontId=\"6\" applyFont=\"1\"/>"  // 16
    "<xf fontId=\"99\" applyFont=\"1\" fillId=\"-1\" applyFill=\"1\"/>"  // 17 ids past the lists
    "<xf fontId=\"7\" applyFont=\"1\"/>"  // 18
    "<xf applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"  // 19
    "<xf fontId=\"1\" applyFont=\"0\"/>"  // 20
    "</cellXfs>";

// The formatting values of one style, both as a test expects them and as the reader returns them.
// The defaults stand for a style that sets nothing, and styleValuesOf hands the same defaults to
// GetStyleAttributes as starting values, so a value the reader leaves unwritten compares equal to
// an untouched expectation.
struct StyleValues {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Colours are RGBA with alpha in the low byte, so this is opaque black, while a styles part
    // writes ARGB: FF112233 there is 0x112233FF here.
    uint32_t textColor = 0x000000FF;
    std::string fontName;
    int32_t fontSize = 0;
    // White with alpha 0, which stands for no fill; the cases with pattern "none" or no pattern
    // type expect exactly this value.
    uint32_t background = 0xFFFFFF00;
    // Border styles are numbers: 0 for no line, and in the border case 1 for "thin" and 13 for
    // "double".
    int32_t leftBorder = 0;
    int32_t bottomBorder = 0;
    uint32_t leftBorderColor = 0x000000FF;
    // 0 is top, 1 center and 2 bottom.
    int32_t vertical = 2;
    // 1 is center, 2 right and 3 left; the numbering differs from the vertical one, so the two
    // must not be swapped.
    int32_t horizontal = 3;
    bool wrap = false;
};

// Reads the style at a cellXfs index through GetStyleAttributes and gathers its out values in one
// struct. The cache belongs to the caller and may serve several calls on the same package.
StyleValues styleValuesOf(XLSXDocument* package, XLSXStyleCache* cache, uint32_t index) {
    StyleValues v;
    Ref<ObjectRef> name = make<ObjectRef>();
    // The top and right sides and the bottom colour are received only to fill the argument list;
    // no case checks them.
    int32_t topBorder = 0, rightBorder = 0;
    uint32_t top = 0, bottom = 0, right = 0;
    // Many neighbouring arguments share a type, so the compiler does not catch a swapped pair. The
    // border sides go top, bottom, left, right, first the four styles and then the four colours,
    // and vertical alignment comes before horizontal.
    XLSXReaderWriter::GetStyleAttributes(package, cache, index, &v.bold, &v.italic, &v.underline, &v.textColor,
                                         name.get(), &v.fontSize, &v.background, &topBorder, &v.bottomBorder,
                                         &v.leftBorder, &rightBorder, &top, &bottom, &v.leftBorderColor, &right,
                                         &v.vertical, &v.horizontal, &v.wrap);
    // A font without a name leaves fontName empty, which is what the cases with "" expect.
    if (name->Str()) v.fontName = name->Str()->toUTF8();
    return v;
}

// Colour transforms round their channels; one step either way is the same colour.
bool sameColorWithinOne(uint32_t a, uint32_t b) {
    // Each byte, alpha included, is compared by itself, so a small difference of the whole numbers
    // does not pass for a small difference of colour: 0x00FF and 0x0100 are one apart as integers,
    // but their low bytes are 255 apart and the answer is false.
    for (int shift = 0; shift < 32; shift += 8) {
        // The conversion to int keeps the differences below signed; in uint32_t, 0 - 1 would wrap
        // to a huge value and a step of one would fail.
        const int x = int((a >> shift) & 0xFF);
        const int y = int((b >> shift) & 0xFF);
        if (x - y > 1 || y - x > 1) return false;
    }
    return true;
}

// One row of the table: a label printed when a check fails, the position of the xf in cellXfs, and
// the values it should give.
struct StyleCase {
    const char* what;
    uint32_t index;
    StyleValues expected;
};

// Builds an expectation by running the edits in order on the defaults, so a later edit overrides
// an earlier one. The cases put font0 first and then change only what their style adds, such as
// the background.
StyleValues values(std::initializer_list<std::function<void(StyleValues&)>> edits) {
    StyleValues v;
    v.fontSize = 0;
    for (const auto& edit : edits) edit(v);
    return v;
}

// Follows each xf from its index through its fontId, fillId or borderId to the values of the
// model. Index 3, for example, names font 3, whose size 10.5 becomes 10, and index 18 names font
// 7, whose 99999 is held to 409.
TEST(XLSXReadStyles, FormattingValuesOfEachStyle) {
    auto font = [](bool b, bool i, bool u, uint32_t color, const char* name, int32_t size) {
        // Captures by value because the returned edit runs after this call has ended; name stays a
        // plain pointer, which holds as the callers pass string literals.
        return [=](StyleValues& v) {
            v.bold = b;
            v.italic = i;
            v.underline = u;
            v.textColor = color;
            v.fontName = name;
            v.fontSize = size;
        };
    };
    // Supplies what the reader should leave alone: the font size where no font applies (indexes 17
    // and 20) and the alignment where the style has none. Taking them from a new CellFormat keeps
    // the test right if its defaults change.
    const CellFormat fresh;
    const int32_t freshSize = fresh.GetFontSize_();
    // A style without fontId applies the part's first font, as every other style piece does.
    const auto font0 = font(false, false, false, 0x000000FF, "Calibri", 11);
    const StyleCase cases[] = {
        // Writers leave the apply flags out (openpyxl writes none), so only an explicit "0" turns a piece off.
        {"fontId without applyFont", 0, values({font(true, false, false, 0x112233FF, "A&B", 14)})},
        {"applyFont 0", 20, values({[&](StyleValues& v) { v.fontSize = freshSize; }})},
        {"applyFont takes the second font", 1, values({font(true, false, false, 0x112233FF, "A&B", 14)})},
        {"val 0, false and none switch off", 2, values({font(false, false, false, 0x000000FF, "", 11)})},
        {"val 1, bare i, u double; size cut to whole points", 3, values({font(true, true, true, 0x000000FF, "", 10)})},
        {"theme 1 is the first dark colour, tint not read", 4, values({font(false, false, false, 0x000000FF, "", 11)})},
        {"indexed 64 is opaque black", 5, values({font(false, false, false, 0x000000FF, "", 11)})},
        {"theme 4 is accent1", 16, values({font(false, false, false, 0x4F81BDFF, "", 11)})},
        {"font size out of range", 18, values({font(false, false, false, 0x000000FF, "", 409)})},
        {"gray125 reads solid in its fgColor", 6, values({font0, [&](StyleValues& v) { v.background = 0xFF0000FF; }})},
        // C0504D darkened by half, as spreadsheet programs show "accent 2, darker 50%".
        {"theme fill with the theme's own transform", 7,
         values({font0, [&](StyleValues& v) { v.background = 0x632523FF; }})},
        {"pattern without type", 8, values({font0})},
        {"pattern none", 9, values({font0})},
        {"border sides", 10,
         values(
             {font0, [&](StyleValues& v) { v.leftBorder = 1, v.leftBorderColor = 0x0000FFFF, v.bottomBorder = 13; }})},
        {"left top", 11, values({font0, [&](StyleValues& v) { v.horizontal = 3, v.vertical = 0; }})},
        {"general reads left, center", 12, values({font0, [&](StyleValues& v) { v.horizontal = 3, v.vertical = 1; }})},
        {"justify reads left and bottom, wrap", 13,
         values({font0, [&](StyleValues& v) { v.horizontal = 3, v.vertical = 2, v.wrap = true; }})},
        {"center bottom", 14, values({font0, [&](StyleValues& v) { v.horizontal = 1, v.vertical = 2; }})},
        {"alignment without applyAlignment", 15,
         values({font0, [&](StyleValues& v) { v.horizontal = 2, v.wrap = true; }})},
        {"ids past the lists", 17, values({[&](StyleValues& v) { v.fontSize = freshSize; }})},
        {"right", 19, values({font0, [&](StyleValues& v) { v.horizontal = 2; }})},
    };
    testing::XLSXReadPackage parts;
    // An empty sheet is enough, since the styles are asked for by index and not through cells.
    parts.sheets = {"<sheetData/>"};
    parts.styles = testing::XLSXStylesXML(kReadStylesPart);
    // Fonts 4 and 6 and fill 2 name theme colours, which resolve only with a theme in the package.
    parts.theme = testing::XLSXTestTheme();
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.package, nullptr);
    // One cache serves all cases, and they do not run in index order, so a format stored for one
    // index must not show up under another.
    XLSXStyleCache cache;
    for (const StyleCase& c : cases) {
        StyleValues expected = c.expected;
        // Alignment a style does not apply keeps a new format's.
        if (c.index < 11 || c.index == 16 || c.index == 17 || c.index == 18 || c.index == 20) {
            // The indexes listed above are those whose xf has no alignment element in
            // kReadStylesPart, so the left and bottom defaults of StyleValues do not apply to
            // them. A new case without alignment must be added to that condition.
            expected.horizontal = fresh.GetHAlign();
            expected.vertical = fresh.GetVAlign();
        }
        const StyleValues got = styleValuesOf(read.package.get(), &cache, c.index);
        // EXPECT rather than ASSERT, so that one run reports every wrong value of every style.
        EXPECT_EQ(got.bold, expected.bold) << c.what;
        EXPECT_EQ(got.italic, expected.italic) << c.what;
        EXPECT_EQ(got.underline, expected.underline) << c.what;
        EXPECT_EQ(got.textColor, expected.textColor) << c.what;
        EXPECT_EQ(got.fontName, expected.fontName) << c.what;
        EXPECT_EQ(got.fontSize, expected.fontSize) << c.what;
        EXPECT_TRUE(sameColorWithinOne(got.background, expected.background))
            << c.what << ": " << std::hex << got.background << " for " << expected.background;
        EXPECT_EQ(got.leftBorder, expected.leftBorder) << c.what;
        EXPECT_EQ(got.leftBorderColor, expected.leftBorderColor) << c.what;
        EXPECT_EQ(got.bottomBorder, expected.bottomBorder) << c.what;
        EXPECT_EQ(got.vertical, expected.vertical) << c.what;
        EXPECT_EQ(got.horizontal, expected.horizontal) << c.what;
        EXPECT_EQ(got.wrap, expected.wrap) << c.what;
    }
}

// One format per index for the whole sheet; indexes past the part's count have none and leave
// the cache its size.
TEST(XLSXReadStyles, CacheIsSizedByTheCellFormatCount) {
    // The temporary String lives until the end of this statement, so its character pointer is
    // valid for the parse but not after it.
    Ref<XLSXStyles> styles =
        testing::XLSXStylesFromXML(String::fromUTF8(testing::XLSXStylesXML(kReadStylesPart))->view().data());
    XLSXStyleCache cache;
    CellFormat* first = XLSXReaderWriter::GetXLSXStylesStyleFormat(styles.get(), &cache, 3);
    ASSERT_NE(first, nullptr);
    // Compares pointers, not contents: the second request must return the very object made by the
    // first.
    EXPECT_EQ(XLSXReaderWriter::GetXLSXStylesStyleFormat(styles.get(), &cache, 3), first);
    EXPECT_EQ(cache.m_formats.size(), 21u);
    // With 21 formats the last valid index is 20, so 21 tests the boundary, and the huge index
    // below would show up as an enormous cache if the size followed the index asked for.
    EXPECT_EQ(XLSXReaderWriter::GetXLSXStylesStyleFormat(styles.get(), &cache, 21), nullptr);
    EXPECT_EQ(XLSXReaderWriter::GetXLSXStylesStyleFormat(styles.get(), &cache, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(cache.m_formats.size(), 21u);
}

// Without a styles part nothing is written, so the caller's starting values stay.
TEST(XLSXReadStyles, NoStylesPartWritesNothing) {
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData/>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.package, nullptr);
    XLSXStyleCache cache;
    // Both starting values are picked to be noticed if overwritten: a new StyleValues has bold
    // false, and 77 is none of the alignment numbers the other cases use.
    bool bold = true;
    int32_t horizontal = 77;
    XLSXReaderWriter::GetStyleAttributes(read.package.get(), &cache, 0, &bold, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, &horizontal, nullptr);
    EXPECT_TRUE(bold);
    EXPECT_EQ(horizontal, 77);
}

// The workbook's default font comes from the first entry of fonts, its size cut to whole points as
// in the cell formats: 10.5 gives 10.
TEST(XLSXReadStyles, DefaultFontFromTheFirstFont) {
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData/>"};
    parts.styles =
        testing::XLSXStylesXML("<fonts><font><sz val=\"10.5\"/><name val=\"Liberation Sans\"/></font></fonts>");
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.workbook, nullptr);
    ASSERT_NE(read.workbook->GetDefaultFont(), nullptr);
    EXPECT_EQ(read.workbook->GetDefaultFont()->GetFontSize_(), 10);
    EXPECT_EQ(read.workbook->GetDefaultFont()->GetFontName()->toUTF8(), "Liberation Sans");
}

// Colours by their first attribute; a theme colour without a theme part names none, so the
// caller's colour stays (a font's black, a fill's none) and the text does not turn invisible.
TEST(XLSXReadStyles, ColorsWithoutATheme) {
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData/>"};
    parts.styles = testing::XLSXStylesXML("<fonts><font/></fonts>");
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.package, nullptr);
    // 0x12345678 is the fallback passed to GetColor, and getting it back means that the element
    // gave no colour. The rgb and indexed colours resolve without a theme; in the second case the
    // rgb value is taken although a theme attribute stands beside it.
    struct {
        const char* element;
        uint32_t expected;
    } cases[] = {
        {"<color theme=\"1\"/>", 0x12345678},   {"<color rgb=\"FF445566\" theme=\"1\"/>", 0x445566FF},
        {"<color auto=\"1\"/>", 0x12345678},    {"<color rgb=\"zz\"/>", 0x12345678},
        {"<color indexed=\"2\"/>", 0xFF0000FF},
    };
    for (const auto& c : cases) {
        // The tree is held in a Ref across the GetColor call, because the root tag passed there is
        // reached through it.
        Ref<XMLDocument> tree = XMLHelper::ParseXML(String::fromUTF8(c.element).get(), false, false);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(XLSXReaderWriter::GetColor(read.package.get(), tree->GetRootTag(), 0x12345678), c.expected)
            << c.element;
    }
}

}  // namespace
}  // namespace tsr
