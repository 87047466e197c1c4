#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/foundation/SafeMalloc.h"
#include "tests/support/LittleEndian.h"

namespace tsr {
namespace {

uint8_t* Body(const std::vector<uint8_t>& bytes) {
    auto* body = static_cast<uint8_t*>(SafeMalloc(bytes.size()));
    std::memcpy(body, bytes.data(), bytes.size());
    return body;
}

using tsr::testing::PutLE32At;

TEST(XFRecord, Biff8StyleAndCellLayouts) {
    std::vector<uint8_t> style(20, 0);
    style[4] = 0x04;
    XFRecord s(3, Body(style), 20, true);
    EXPECT_EQ(s.m_uiXFIndex, 3u);
    EXPECT_TRUE(s.m_bStyleXF);
    EXPECT_EQ(s.m_wParentXFRecord, 0);
    EXPECT_EQ(s.m_wFormatIndex, 0);
    EXPECT_EQ(s.m_wVAlignment, 0);
    EXPECT_EQ(s.m_wForgroundColor, 0);

    std::vector<uint8_t> cell(20, 0);
    cell[0] = 0x05;  // font 5
    cell[2] = 0xA4;  // format 164
    cell[4] = 0x10;  // parent 1, cell XF
    cell[6] = 0x2B;  // h 3, wrap, v 2
    cell[9] = 0x04;  // number format changed
    cell[10] = 0x21;  // left thin, right medium
    cell[11] = 0x76;  // top double, bottom hair
    cell[12] = 0x08;  // left colour 8, right colour 9 (bits 7-13)
    cell[13] = 0x09 >> 1;
    cell[12] |= static_cast<uint8_t>((0x09 & 1) << 7);
    cell[14] = 0x0A;  // top 10, bottom 0
    cell[17] = static_cast<uint8_t>((1 << 2) | 0x02);  // solid fill, XFEXT follows
    cell[18] = 0x0C;  // fore 12, back 64
    cell[19] = 0x20;
    XFRecord c(0, Body(cell), 20, true);
    EXPECT_FALSE(c.m_bStyleXF);
    EXPECT_EQ(c.m_wFontIndex, 5);
    EXPECT_EQ(c.m_wFormatIndex, 164);
    EXPECT_EQ(c.m_wParentXFRecord, 1);
    EXPECT_EQ(c.m_wHAlignment, 3);
    EXPECT_TRUE(c.m_bWrap);
    EXPECT_EQ(c.m_wVAlignment, 2);
    EXPECT_TRUE(c.m_bFormatChanged);
    EXPECT_EQ(c.m_eLeftBorderStyle, 1);
    EXPECT_EQ(c.m_eRightBorderStyle, 2);
    EXPECT_EQ(c.m_eTopBorderStyle, 6);
    EXPECT_EQ(c.m_eBottomBorderStyle, 7);
    EXPECT_EQ(c.m_wLeftBorderColor, 8);
    EXPECT_EQ(c.m_wRightBorderColor, 9);
    EXPECT_EQ(c.m_wTopBorderColor, 10);
    EXPECT_EQ(c.m_wBottomBorderColor, 0);
    EXPECT_TRUE(c.m_bHasXFExt);
    EXPECT_EQ(c.m_eFillPattern, 1);
    EXPECT_EQ(c.m_wForgroundColor, 12);
    EXPECT_EQ(c.m_wBackgroundColor, 64);

    // The same "format changed" bit on a style XF means nothing.
    style[9] = 0x04;
    XFRecord s2(0, Body(style), 20, true);
    EXPECT_FALSE(s2.m_bFormatChanged);
}

TEST(XFRecord, Biff5LayoutPacksFillAndBordersIntoTwoWords) {
    std::vector<uint8_t> body(16, 0);
    PutLE32At(body, 12, 0x3F800000);
    XFRecord a(0, Body(body), 16, false);
    EXPECT_EQ(a.m_wRightBorderColor, 127);
    EXPECT_EQ(a.m_wLeftBorderColor, 0);
    EXPECT_EQ(a.m_wTopBorderColor, 0);
    EXPECT_EQ(a.m_eTopBorderStyle, 0);
    EXPECT_FALSE(a.m_bHasXFExt);

    std::fill(body.begin(), body.end(), 0);
    PutLE32At(body, 8, 0x00002000);
    XFRecord b(0, Body(body), 16, false);
    EXPECT_EQ(b.m_wBackgroundColor, 64);
    EXPECT_EQ(b.m_wForgroundColor, 0);
}

TEST(XFRecord, ShortBodyKeepsThePresets) {
    // A BIFF8 record cut to 16 bytes (and an empty one) must not be read past its end.
    for (uint32_t length : {0u, 16u}) {
        std::vector<uint8_t> body(length == 0 ? 1 : length, 0xFF);
        XFRecord r(1, Body(body), length, true);
        EXPECT_EQ(r.m_wFormatIndex, 0xFFFF);
        EXPECT_EQ(r.m_wParentXFRecord, 0xFFFF);
        EXPECT_EQ(r.m_wVAlignment, 2);
        EXPECT_EQ(r.m_wForgroundColor, 0xFFFF);
        EXPECT_EQ(r.m_wBottomBorderColor, 0xFFFF);
        EXPECT_EQ(r.m_eFillPattern, 0);
    }
    XFRecord none(0, nullptr, 20, true);
    EXPECT_EQ(none.m_wFontIndex, 0);
}

TEST(XFExtRecord, ThemeColours) {
    struct Case {
        uint32_t theme;
        int16_t tint;
        uint32_t rgba;
    };
    const Case cases[] = {
        {4, 0, 0x4F81BDFF},     {4, 32767, 0xFFFFFFFF}, {4, -32767, 0x000000FF}, {12, 0, 0xFFFFFFFF},
        {1, 16384, 0x7F7F7FFF}, {0, 0, 0xFFFFFFFF},     {9, 0, 0xF79646FF},      {2, -16384, 0x777671FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XFExtRecord::GetThemeColor(c.theme, c.tint), c.rgba) << c.theme << " " << c.tint;
}

std::vector<uint8_t> XFExtBodyDeclaring(uint16_t xf, uint16_t declared,
                                        const std::vector<std::vector<uint8_t>>& props) {
    std::vector<uint8_t> body(20, 0);
    body[14] = static_cast<uint8_t>(xf);
    body[15] = static_cast<uint8_t>(xf >> 8);
    body[18] = static_cast<uint8_t>(declared);
    for (const auto& p : props) body.insert(body.end(), p.begin(), p.end());
    return body;
}

TEST(XFExtRecord, PropertiesAreFoundByTypeAndParsingStopsAtABadSize) {
    const std::vector<uint8_t> fill = {0x04, 0x00, 0x0C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x00};
    const std::vector<uint8_t> fill2 = {0x04, 0x00, 0x04, 0x00};
    const std::vector<uint8_t> text = {0x0D, 0x00, 0x06, 0x00, 0xAB, 0xCD};

    XFExtRecord ok;
    auto body = XFExtBodyDeclaring(17, 3, {fill, fill2, text});
    EXPECT_TRUE(ok.ReadFromData(body.data(), static_cast<uint32_t>(body.size())));
    EXPECT_EQ(ok.m_wXFIndex, 17);
    EXPECT_EQ(ok.m_wExtensionProperties, 3);
    ASSERT_NE(ok.FindProperty(4), nullptr);
    EXPECT_EQ(*ok.FindProperty(4), fill);
    EXPECT_EQ(*ok.FindProperty(13), text);
    EXPECT_EQ(ok.FindProperty(5), nullptr);

    XFExtRecord empty;
    EXPECT_EQ(empty.FindProperty(4), nullptr);

    // A size below 4, a size past the end, and a count beyond what is there: the good
    // properties before the fault are kept.
    const std::vector<uint8_t> tooSmall = {0x0D, 0x00, 0x02, 0x00};
    const std::vector<uint8_t> tooLong = {0x0D, 0x00, 0xFF, 0x7F, 0x00};
    for (const auto& bad : {tooSmall, tooLong}) {
        XFExtRecord r;
        auto b = XFExtBodyDeclaring(1, 2, {fill, bad});
        EXPECT_FALSE(r.ReadFromData(b.data(), static_cast<uint32_t>(b.size())));
        EXPECT_EQ(r.m_wExtensionProperties, 1);
        EXPECT_NE(r.FindProperty(4), nullptr);
        EXPECT_EQ(r.FindProperty(13), nullptr);
    }
    XFExtRecord many;
    auto b = XFExtBodyDeclaring(1, 0xFFFF, {fill});
    EXPECT_FALSE(many.ReadFromData(b.data(), static_cast<uint32_t>(b.size())));
    EXPECT_EQ(many.m_paExtensionProperties.size(), 1u);

    XFExtRecord cut;
    EXPECT_FALSE(cut.ReadFromData(body.data(), 19));
}

TEST(CellXFTmp, StartsZeroedAndMatchesByEveryField) {
    CellXFTmp a, b;
    EXPECT_EQ(a.wFontIndex, 0);
    EXPECT_FALSE(a.bHasXFExt);
    EXPECT_TRUE(a.Match(&b));
    b.wFillPattern = 1;
    EXPECT_FALSE(a.Match(&b));
    b.wFillPattern = 0;
    b.wDiagLineStyle = 3;
    EXPECT_FALSE(a.Match(&b));
    EXPECT_FALSE(a.Match(nullptr));
}

}  // namespace
}  // namespace tsr
