#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "platform/foundation/Exception.h"
#include "tests/support/LittleEndian.h"

namespace tsr {
namespace {

std::vector<uint8_t> Palette(const std::vector<uint32_t>& rgb, uint16_t declaredCount) {
    std::vector<uint8_t> body = {static_cast<uint8_t>(declaredCount), static_cast<uint8_t>(declaredCount >> 8)};
    for (uint32_t c : rgb) {
        body.push_back(static_cast<uint8_t>(c >> 16));
        body.push_back(static_cast<uint8_t>(c >> 8));
        body.push_back(static_cast<uint8_t>(c));
        body.push_back(0);
    }
    return body;
}

using tsr::testing::LE32At;

TEST(XLSInfo, FreshContext) {
    XLSInfo info(nullptr, nullptr);
    EXPECT_EQ(info.GetBiffVersion(), 0x0600);
    EXPECT_EQ(info.GetCurrentWorksheetBiffVersion(), 0x0600);
    EXPECT_EQ(info.m_wPrevRecordNumber, 0x0809);
    EXPECT_TRUE(info.AnyNameFunctions());
    EXPECT_TRUE(info.AnyExternalNameFunctions());
    EXPECT_FALSE(info.EncryptedFile());
    ASSERT_TRUE(info.m_formats.m_pStyles);
    EXPECT_EQ(info.m_formats.m_pStyles->GetCount(), 0u);
    EXPECT_TRUE(info.m_sharedStrings.m_sst.empty());
    EXPECT_EQ(info.FindXFRecordByIndex(0), nullptr);
    EXPECT_EQ(info.FindFormatRecordByIndex(0), nullptr);
    EXPECT_EQ(info.FindFontRecordByIndex(0), nullptr);
    info.m_encryption.m_pEncryptionSalt.assign(16, 0xAB);
    EXPECT_TRUE(info.EncryptedFile());
}

TEST(XLSInfo, DefaultPalette) {
    const std::vector<uint32_t>* palette = XLSInfo::GetDefaultColorPalette();
    ASSERT_EQ(palette->size(), 56u);
    const std::vector<uint32_t> firstEight = {0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF,
                                              0x0000FFFF, 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF};
    EXPECT_EQ(std::vector<uint32_t>(palette->begin(), palette->begin() + 8), firstEight);
    EXPECT_EQ((*palette)[55], 0x333333FF);
    EXPECT_EQ((*palette)[22 - 8], 0xC0C0C0FF);  // silver
    EXPECT_EQ(XLSInfo::GetDefaultColorPalette(), palette);  // built once
    EXPECT_EQ(XLSInfo::get_pColaDefaultColorPalette(), palette);
}

TEST(XLSInfo, ColorWithoutFilePalette) {
    XLSInfo info(nullptr, nullptr);
    struct Case {
        uint16_t index;
        uint32_t color;
    } cases[] = {
        {0x40, 0x000000FF}, {0x41, 0xFFFFFF00}, {0x7FFF, 0x000000FF}, {5, 0xFFFF00FF},  {0, 0x000000FF},
        {8, 0x000000FF},    {10, 0xFF0000FF},   {63, 0x333333FF},     {66, 0x000000FF},
    };
    for (const auto& c : cases) EXPECT_EQ(info.GetColor(c.index), c.color) << "index " << c.index;

    EXPECT_EQ(info.GetColorIndex(0xFFFFFF00), 1);
    EXPECT_EQ(info.GetColorIndex(0xFFFFFFFF), 9);  // never the low eight
    EXPECT_EQ(info.GetColorIndex(0x333333FF), 63);
    EXPECT_EQ(info.GetColorIndex(0x123456FF), 0xFFFF);
}

TEST(XLSInfo, ColorWithFilePalette) {
    XLSInfo info(nullptr, nullptr);
    info.m_formats.m_bHasColorPalette = true;
    info.m_formats.m_pColorPalette = Palette({0x112233, 0x445566}, 2);
    EXPECT_EQ(info.GetColor(8), 0x112233FF);
    EXPECT_EQ(info.GetColor(9), 0x445566FF);
    EXPECT_EQ(info.GetColor(10), 0x000000FF);  // not the default red
    EXPECT_EQ(info.GetColor(5), 0xFFFF00FF);  // the low eight stay the defaults
    EXPECT_EQ(info.GetColorIndex(0x445566FF), 9);
    EXPECT_EQ(info.GetColorIndex(0xFF0000FF), 0xFFFF);

    // A count beyond the body reads only the entries present.
    info.m_formats.m_pColorPalette = Palette({0x112233}, 56);
    EXPECT_EQ(info.GetColor(8), 0x112233FF);
    EXPECT_EQ(info.GetColor(9), 0x000000FF);
    EXPECT_EQ(info.GetColorIndex(0x000000FF), 0xFFFF);

    // A palette record with no colours (or too short for its count) matches nothing.
    info.m_formats.m_pColorPalette = {0x05};
    EXPECT_EQ(info.GetColor(8), 0x000000FF);
    EXPECT_EQ(info.GetColorIndex(0x000000FF), 0xFFFF);
    EXPECT_EQ(info.GetColorIndex(0xFFFFFF00), 1);
}

TEST(XLSInfo, AlignmentCodes) {
    const int32_t vFromFile[] = {0, 1, 2, 2, 2, 2, 2};
    for (uint16_t code = 0; code < 7; ++code) EXPECT_EQ(XLSInfo::GetVAlign(code), vFromFile[code]) << code;
    EXPECT_EQ(XLSInfo::GetVAlign(0xFFFF), 2);
    const uint16_t vToFile[] = {0, 1, 2, 2};
    for (int32_t code = 0; code < 4; ++code) EXPECT_EQ(XLSInfo::GetVAlignIndex(code), vToFile[code]) << code;
    EXPECT_EQ(XLSInfo::GetVAlignIndex(-1), 2);

    const int32_t hFromFile[] = {0, 3, 1, 2, 0, 0, 0, 0, 0};
    for (uint16_t code = 0; code < 9; ++code) EXPECT_EQ(XLSInfo::GetHAlign(code), hFromFile[code]) << code;
    const uint16_t hToFile[] = {0, 2, 3, 1, 0};
    for (int32_t code = 0; code < 5; ++code) EXPECT_EQ(XLSInfo::GetHAlignIndex(code), hToFile[code]) << code;
    // Left, centre and right survive a round trip.
    for (uint16_t code = 0; code <= 3; ++code) EXPECT_EQ(XLSInfo::GetHAlignIndex(XLSInfo::GetHAlign(code)), code);
}

TEST(XLSInfo, LineStyleCodes) {
    const int32_t modelFromFile[] = {0, 1, 11, 3, 2, 12, 13, 4, 10, 6, 9, 5, 7, 8, 0};
    const int32_t fileFromModel[] = {0, 1, 4, 3, 7, 11, 9, 12, 13, 10, 8, 2, 5, 6, 0};
    for (int32_t code = 0; code < 15; ++code) {
        EXPECT_EQ(XLSInfo::GetBorderStyle(code), modelFromFile[code]) << code;
        EXPECT_EQ(XLSInfo::GetLineStyle(code), fileFromModel[code]) << code;
    }
    for (int32_t file = 0; file <= 13; ++file) EXPECT_EQ(XLSInfo::GetLineStyle(XLSInfo::GetBorderStyle(file)), file);
    EXPECT_EQ(XLSInfo::GetBorderStyle(-3), 0);
    EXPECT_EQ(XLSInfo::GetLineStyle(99), 0);
}

TEST(XLSInfo, FontTableSkipsIndexFour) {
    XLSInfo info(nullptr, nullptr);
    for (uint32_t i = 0; i < 4; ++i) {
        auto font = make<FontRecord>();
        font->m_iFontSize = static_cast<int32_t>(10 + i);
        EXPECT_EQ(info.AddFontRecord(font), i);
    }
    auto fifth = make<FontRecord>(true, false, 1, false, 12);
    fifth->m_psFontName_ = u"Arial"_s;
    fifth->m_iFontSize = 14;
    EXPECT_EQ(info.AddFontRecord(fifth), 5u);
    EXPECT_EQ(info.FindFontRecordByIndex(4), nullptr);
    EXPECT_EQ(info.FindFontRecordByIndex(5), fifth.get());
    EXPECT_EQ(info.FindFontRecordByIndex(6), nullptr);
    EXPECT_EQ(info.AddFontRecord(make<FontRecord>()), 6u);

    EXPECT_EQ(info.FindFontRecord(u"Arial"_s.get(), 14, 0, 0, true, false, 1, false, 12), fifth.get());
    EXPECT_EQ(info.FindFontRecord(u"Arial"_s.get(), 14, 0, 0, true, false, 1, false, 13), nullptr);
    EXPECT_EQ(info.FindFontRecord(u"Times"_s.get(), 14, 0, 0, true, false, 1, false, 12), nullptr);
    // Two empty names match; the first font of the table wins.
    EXPECT_EQ(info.FindFontRecord(nullptr, 10, 0, 0, false, false, 0, false, 0), info.FindFontRecordByIndex(0));
}

TEST(XLSInfo, RecordConstructors) {
    FontRecord plain;
    EXPECT_EQ(plain.m_wFontIndex, 0xFFFF);
    EXPECT_FALSE(plain.m_psFontName_);
    FontRecord styled(true, true, 2, true, 10);
    EXPECT_TRUE(styled.m_bBold && styled.m_bItalic && styled.m_bStrikethrough);
    EXPECT_EQ(styled.m_iUnderlineStyle, 2);
    EXPECT_EQ(styled.m_wColorIndex, 10);
    EXPECT_EQ(styled.m_wFontIndex, 0xFFFF);

    auto text = MutableString::create(u"0.00");
    FormatRecord format(164, text.get());
    text->appendString(u"%"_s.get());
    EXPECT_EQ(format.m_wFormatIndexCode, 164);
    EXPECT_EQ(format.m_psFormat->u16(), u"0.00");  // kept as it was given
    EXPECT_FALSE(FormatRecord(5, nullptr).m_psFormat);
}

TEST(XLSInfo, FormatAndXFLookups) {
    XLSInfo info(nullptr, nullptr);
    info.m_formats.m_pFormatTable.resize(165);
    info.m_formats.m_pFormatTable[164] = make<FormatRecord>(164, u"0.0"_s.get());
    EXPECT_EQ(info.FindFormatRecordByIndex(164), info.m_formats.m_pFormatTable[164].get());
    EXPECT_EQ(info.FindFormatRecordByIndex(100), nullptr);  // empty slot
    EXPECT_EQ(info.FindFormatRecordByIndex(165), nullptr);

    auto a = make<XFExtRecord>();
    a->m_wXFIndex = 3;
    auto b = make<XFExtRecord>();
    b->m_wXFIndex = 3;
    info.m_formats.m_pXFExtTable = {a, b};
    EXPECT_EQ(info.FindXFExtRecord(3), a.get());
    EXPECT_EQ(info.FindXFExtRecord(4), nullptr);
}

TEST(XLSInfo, SharedStringsForOutput) {
    XLSInfo info(nullptr, nullptr);
    EXPECT_EQ(info.AddSSTEntry(u"ab"_s.get()), 0u);
    EXPECT_EQ(info.AddSSTEntry(u"ab"_s.get()), 1u);  // no lookup: a second entry
    EXPECT_EQ(info.AddSSTEntry(u"\u00e9\u4e2d"_s.get()), 2u);
    EXPECT_EQ(LE32At(info.m_sharedStrings.m_sst, 0), 3u);
    EXPECT_EQ(LE32At(info.m_sharedStrings.m_sst, 4), 3u);
    const std::vector<uint8_t> expected = {
        3, 0, 0, 0,    3,    0,    0,    0,  // counts
        2, 0, 1, 'a',  0,    'b',  0,  // "ab"
        2, 0, 1, 'a',  0,    'b',  0,  // "ab" again
        2, 0, 1, 0xE9, 0x00, 0x2D, 0x4E,  // two 16-bit characters
    };
    EXPECT_EQ(info.m_sharedStrings.m_sst, expected);

    XLSInfo empty(nullptr, nullptr);
    EXPECT_EQ(empty.AddSSTEntry(u""_s.get()), 0u);
    EXPECT_EQ(empty.m_sharedStrings.m_sst, (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

TEST(XLSInfo, SharedStringLongerThanOneEntryIsCut) {
    XLSInfo info(nullptr, nullptr);
    std::u16string longText(40000, u'x');
    EXPECT_EQ(info.AddSSTEntry(String::create(longText).get()), 0u);
    ASSERT_EQ(info.m_sharedStrings.m_sst.size(), 8u + 3u + 2u * 32767u);
    EXPECT_EQ(info.m_sharedStrings.m_sst[8] | (info.m_sharedStrings.m_sst[9] << 8), 32767);

    // The cut never leaves half of a surrogate pair behind.
    std::u16string paired(32766, u'y');
    paired += u"\U0001F600tail";
    EXPECT_EQ(info.AddSSTEntry(String::create(paired).get()), 1u);
    size_t second = 8 + 3 + 2 * 32767;
    EXPECT_EQ(info.m_sharedStrings.m_sst[second] | (info.m_sharedStrings.m_sst[second + 1] << 8), 32766);
    EXPECT_EQ(info.m_sharedStrings.m_sst.size(), second + 3 + 2 * 32766);

    // Exactly the limit is kept whole.
    EXPECT_EQ(info.AddSSTEntry(String::create(std::u16string(32767, u'z')).get()), 2u);
    EXPECT_EQ(LE32At(info.m_sharedStrings.m_sst, 4), 3u);
}

TEST(XLSInfo, SharedStringOfNullRaisesAndChangesNothing) {
    XLSInfo info(nullptr, nullptr);
    info.AddSSTEntry(u"a"_s.get());
    std::vector<uint8_t> before = info.m_sharedStrings.m_sst;
    try {
        info.AddSSTEntry(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), "Error");
        EXPECT_EQ(e.reason(), "Error");
    }
    EXPECT_EQ(info.m_sharedStrings.m_sst, before);
}

TEST(XLSInfo, ExternalSheetEntries) {
    XLSInfo info(nullptr, nullptr);
    uint16_t sup = 7, first = 7, last = 7;
    EXPECT_EQ(info.GetXTICount(), 0);
    EXPECT_FALSE(info.GetXTI(0, &sup, &first, &last));
    EXPECT_EQ(sup + first + last, 0);

    info.m_names.m_bHasExternSheet = true;
    // Three entries declared, two and a half present: only the whole ones count.
    info.m_names.m_pExternSheet = {3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 9, 9, 9};
    EXPECT_EQ(info.GetXTICount(), 2);
    ASSERT_TRUE(info.GetXTI(1, &sup, &first, &last));
    EXPECT_EQ(sup, 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(info.GetXTI(0, nullptr, &first, nullptr));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(info.GetXTI(2, &sup, &first, &last));
    EXPECT_EQ(sup + first + last, 0);

    info.m_names.m_pExternSheet = {1};  // too short even for its count
    EXPECT_EQ(info.GetXTICount(), 0);
}

TEST(XLSInfo, SupportingWorkbooks) {
    struct Case {
        std::vector<uint8_t> body;
        uint16_t tabs;
        uint16_t marker;
        bool self;
    } cases[] = {
        {{3, 0, 0x01, 0x04}, 3, 0x0401, true},
        {{1, 0, 0x01, 0x3A}, 1, 0x3A01, false},
        {{2, 0, 5, 0, 1, 'a', 'b', 'c', 'd', 'e'}, 2, 5, false},
        {{3, 0}, 3, 0, false},  // too short for its marker
        {{}, 0, 0, false},
    };
    XLSInfo info(nullptr, nullptr);
    for (const auto& c : cases) {
        auto book = make<SupportingWorkbook>(c.body.data(), static_cast<uint32_t>(c.body.size()));
        EXPECT_EQ(book->m_wCTab, c.tabs);
        EXPECT_EQ(book->m_wCCH, c.marker);
        EXPECT_EQ(book->IsSelf(), c.self);
        EXPECT_EQ(book->m_pSupBook, c.body);
        info.m_names.m_pSupportingWorkbooks.push_back(book);
    }
    EXPECT_TRUE(info.IsSupBookThis(0));
    EXPECT_FALSE(info.IsSupBookThis(1));
    EXPECT_FALSE(info.IsSupBookThis(2));
    EXPECT_FALSE(info.IsSupBookThis(5));
}

TEST(XLSInfo, SharedExpressions) {
    XLSInfo info(nullptr, nullptr);
    const std::vector<uint8_t> record = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03};
    info.AddSharedExpression(2, 5, 1, 3, record.data(), static_cast<uint32_t>(record.size()), 10, 7, 4 * 3 - 1);
    SharedExpression* found = info.FindSharedExpression(5, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_iSharedFormulaRecords, 11);
    EXPECT_EQ(found->m_wSharedExpressionLength, 7);
    EXPECT_EQ(found->m_pSharedExpression, std::vector<uint8_t>(record.begin() + 10, record.end()));
    EXPECT_EQ(info.FindSharedExpression(2, 1), found);
    EXPECT_EQ(info.FindSharedExpression(6, 1), nullptr);
    EXPECT_EQ(info.FindSharedExpression(3, 0), nullptr);

    // A length past the record's end is cut to the bytes present; an offset past it copies nothing.
    info.AddSharedExpression(10, 10, 0, 0, record.data(), static_cast<uint32_t>(record.size()), 10, 300, 0);
    EXPECT_EQ(info.FindSharedExpression(10, 0)->m_wSharedExpressionLength, 7);
    info.AddSharedExpression(20, 20, 0, 0, record.data(), static_cast<uint32_t>(record.size()), 40, 4, 0);
    EXPECT_EQ(info.FindSharedExpression(20, 0)->m_wSharedExpressionLength, 0);
    EXPECT_TRUE(info.FindSharedExpression(20, 0)->m_pSharedExpression.empty());

    SharedExpression stranger;
    info.DeleteSharedExpression(&stranger);
    EXPECT_EQ(info.m_currentSheet.m_pSharedExpressions.size(), 3u);
    info.DeleteSharedExpression(found);
    EXPECT_EQ(info.m_currentSheet.m_pSharedExpressions.size(), 2u);
    EXPECT_EQ(info.FindSharedExpression(5, 3), nullptr);
}

TEST(XLSInfo, FirstOfOverlappingSharedExpressionsWins) {
    XLSInfo info(nullptr, nullptr);
    const uint8_t tokens[] = {0x1E, 0x01, 0x00};
    info.AddSharedExpression(0, 9, 0, 9, tokens, 3, 0, 3, 99);
    info.AddSharedExpression(0, 0, 0, 0, tokens, 3, 0, 1, 0);
    EXPECT_EQ(info.FindSharedExpression(0, 0), info.m_currentSheet.m_pSharedExpressions[0].get());
}

}  // namespace
}  // namespace tsr
