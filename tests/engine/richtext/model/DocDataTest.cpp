// The engine byte format and the clipboard content: exact records, what survives a round trip,
// and the refusal of data the writers never produce (clipboard data can come from elsewhere).
#include "engine/richtext/model/DocData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentHelper.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/richtext/DocRecordBytes.h"

namespace tsr {
namespace {

using tsr::testing::richtext::readRecordInto;
using tsr::testing::richtext::recordBytesOf;

TextRun* docDataRun(Paragraph1* paragraph, std::u16string_view text) {
    TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    run->SetText(String::create(text).get());
    return run;
}

// The true asks for a paragraph mark; a paragraph made with false has none, and GetHasEndMarker
// then says so. It belongs to no document, so it carries just what the test puts in.
Ref<Paragraph1> docDataParagraph(std::u16string_view text) {
    auto paragraph = make<Paragraph1>(true);
    docDataRun(paragraph.get(), text);
    return paragraph;
}

// A conversion that fails returns null, which reads here as no bytes, so a comparison with real
// bytes fails as an expectation and does not crash.
std::vector<uint8_t> bytesOfData(const Data* data) { return data ? data->vector() : std::vector<uint8_t>{}; }

Ref<Data> dataOf(const std::vector<uint8_t>& bytes) { return Data::create(bytes); }

std::u16string textOfRun(BaseChildObject1* paragraph, uint32_t index) {
    auto* run = dynamic_cast<TextRunBase*>(paragraph->GetObject(index));
    return run && run->GetText() ? std::u16string(run->GetText()->view()) : u"<none>";
}

// Builds each record by hand and compares it whole with what the writer gives, so a moved or
// widened field fails here even if reading and writing still agree with each other.
TEST(DocByteFormat, InfoRecordsHaveTheirExactBytes) {
    using namespace tsr::testing;
    // The part before the font name is 31 bytes: seven bytes that start with the mask, two colours
    // of four bytes and two doubles, the font size and its scale. Apart from the mask it holds
    // only defaults, so both records below start from it.
    std::vector<uint8_t> plainCharacterStyle = {0, 0, 0, 0, 0, 0, 0};
    AppendLE32(plainCharacterStyle, 0x000000FF);  // black text
    AppendLE32(plainCharacterStyle, 0xFFFFFF00);  // no highlight
    AppendLEDouble(plainCharacterStyle, 11.0);
    AppendLEDouble(plainCharacterStyle, 1.0);
    std::vector<uint8_t> noName = plainCharacterStyle;
    noName[0] = 0x40;  // the font-name bit
    noName.insert(noName.end(), {0, 0});  // absent font name, caps 0
    auto unnamed = make<CharacterStyle>();
    // Setting a null name still counts as setting it: the mask bit is on, and the name itself is a
    // single 0 byte. With the caps byte the record is 31 + 1 + 1 = 33 bytes.
    unnamed->SetFontName_(nullptr);
    EXPECT_EQ(recordBytesOf(unnamed.get()), noName);
    EXPECT_EQ(noName.size(), 33u);

    auto named = make<CharacterStyle>();
    named->SetFontName_(String::literal(u"Times").get());
    std::vector<uint8_t> withName = plainCharacterStyle;
    withName[0] = 0x40;  // the font-name bit
    withName.push_back(1);
    // The font name's length counts characters, not bytes: 5 for 10 bytes of text, giving 31 + 1 +
    // 4 + 10 + 1 = 47. A run's text and a named style's name count bytes instead.
    AppendLE32(withName, 5);
    for (char16_t c : std::u16string(u"Times")) AppendLE16(withName, c);
    withName.push_back(0);
    EXPECT_EQ(recordBytesOf(named.get()), withName);
    EXPECT_EQ(withName.size(), 47u);

    // An ownerless paragraph style: mask, four absent sub-objects, the three values and an
    // empty list info, all zero.
    EXPECT_EQ(recordBytesOf(make<ParagraphStyle1>().get()), std::vector<uint8_t>(31, 0));

    auto margins = make<MarginInfo>();
    margins->SetLeftMargin_(0.5);
    std::vector<uint8_t> marginBytes;
    // A margin record is the two-byte mask and four doubles, 2 + 32 = 34; margins that are not set
    // are written as 0, and the mask says which one counts.
    AppendLE16(marginBytes, MarginInfo::kLeftMarginBit);
    for (double value : {0.5, 0.0, 0.0, 0.0}) AppendLEDouble(marginBytes, value);
    EXPECT_EQ(recordBytesOf(margins.get()), marginBytes);
    EXPECT_EQ(marginBytes.size(), 34u);

    std::vector<uint8_t> spacingBytes;
    // A new line spacing sets no mask bit yet still writes its defaults, so the record has the
    // size 2 + 8 + 1 + 8 = 19.
    AppendLE16(spacingBytes, 0);
    AppendLEDouble(spacingBytes, 1.15);
    spacingBytes.push_back(1);
    AppendLEDouble(spacingBytes, 0.0);
    EXPECT_EQ(recordBytesOf(make<LineSpacing>().get()), spacingBytes);
    EXPECT_EQ(spacingBytes.size(), 19u);

    auto tabs = make<TabInfo>();
    tabs->AddTabStop_(0.5, TabStop1::kLeft, TabStop1::kNoLeader);
    tabs->AddTabStop_(1.0, TabStop1::kRight, TabStop1::kDotLeader);
    tabs->AddTabStop_(2.0, TabStop1::kBar, TabStop1::kUnderscoreLeader);
    std::vector<uint8_t> tabBytes;
    // Mask, count, then twelve bytes a stop: an eight-byte position, a two-byte type and a
    // two-byte leader, so three stops make 4 + 3 * 12 = 40. The count is written even when there
    // are no stops, which is why an empty record has four bytes.
    AppendLE16(tabBytes, TabInfo::kTabStopsBit);
    AppendLE16(tabBytes, 3);
    for (auto [position, type, leader] : {std::tuple{0.5, 0, 0}, {1.0, 2, 1}, {2.0, 4, 3}}) {
        AppendLEDouble(tabBytes, position);
        AppendLE16(tabBytes, type);
        AppendLE16(tabBytes, leader);
    }
    EXPECT_EQ(recordBytesOf(tabs.get()), tabBytes);
    EXPECT_EQ(tabBytes.size(), 40u);
    EXPECT_EQ(recordBytesOf(make<TabInfo>().get()), std::vector<uint8_t>(4, 0));
}

TEST(DocByteFormat, ParagraphWithOneRunWritesTheFramedRun) {
    using namespace tsr::testing;
    auto paragraph = docDataParagraph(u"ab");
    std::vector<uint8_t> expected;
    // The paragraph's child count comes first, then for each child a type code and its record. The
    // run's record has its own child count, 0, the text's length in bytes, 4 for two characters,
    // the text, and a 0 for no character style.
    AppendLE32(expected, 1);
    expected.push_back(6);  // a text run
    AppendLE32(expected, 0);
    AppendLE32(expected, 4);
    expected.insert(expected.end(), {'a', 0, 'b', 0, 0});
    expected.insert(expected.end(), {0, 1});  // no own style, the paragraph mark
    EXPECT_EQ(recordBytesOf(paragraph.get()), expected);
}

TEST(DocByteFormat, CharacterStyleSurvivesButItsUnderlineColour) {
    auto style = make<CharacterStyle>();
    style->SetBold_(true);
    style->SetItalic_(true);
    style->SetUnderlineStyle_(7);
    style->SetStrikethroughStyle_(2);
    // 300 is 0x12C, so one byte keeps 0x2C, which is 44.
    style->SetSuperSubscriptStyle_(300);  // only the low byte is kept
    style->SetTextColor_(0x11223344);
    style->SetHighlightColor_(0x55667788);
    style->SetFontSize_(14.0, 2.0);
    style->SetFontName_(String::literal(u"Courier").get());
    style->SetCapsStyle_(3);
    style->SetUnderlineColor_(0xAABBCCDD);

    auto back = make<CharacterStyle>();
    readRecordInto(back.get(), recordBytesOf(style.get()));
    // The masks agree although the underline colour is lost; the value read back is the default of
    // a new style, as the last check shows.
    EXPECT_EQ(back->GetMask_(), style->GetMask_());
    EXPECT_TRUE(back->GetBold_());
    EXPECT_TRUE(back->GetItalic_());
    EXPECT_EQ(back->GetUnderlineStyle_(), 7);
    EXPECT_EQ(back->GetStrikethroughStyle_(), 2);
    EXPECT_EQ(back->GetSuperSubscriptStyle_(), 300 & 0xFF);
    EXPECT_EQ(back->GetTextColor_(), 0x11223344u);
    EXPECT_EQ(back->GetHighlightColor_(), 0x55667788u);
    EXPECT_EQ(back->GetFontSize_(), 14.0);
    EXPECT_EQ(back->GetFontScale_(), 2.0);
    ASSERT_NE(back->GetFontName_(), nullptr);
    EXPECT_EQ(back->GetFontName_()->view(), u"Courier");
    EXPECT_EQ(back->GetCapsStyle_(), 3);
    EXPECT_EQ(back->GetUnderlineColor_(), make<CharacterStyle>()->GetUnderlineColor_());
}

// The background colour, the fraction flags and the ignore-stop flag travel with the record; a
// record without them keeps the plain layout (checked by the exact bytes above).
TEST(DocByteFormat, ParagraphStyleCarriesColourFractionsAndIgnoreStops) {
    auto style = make<ParagraphStyle1>();
    style->SetAlignment_(ParagraphStyle1::kAlignDistributed);
    style->SetFirstLineOffset_(0.25);
    style->SetBackgroundColor_(0x12345678);
    style->GetOrCreateMarginInfo()->SetTopMarginPercentage_(1.0);
    style->GetOrCreateMarginInfo()->SetBottomMargin_(0.2);
    style->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(12);
    // Ignored stops and real stops share one list, so the record holds two stops, the ignored one
    // at 1.5 first.
    style->GetOrCreateTabInfo()->AddIgnoreTabStop_(1.5);
    style->GetOrCreateTabInfo()->AddTabStop_(2.0, TabStop1::kDecimal, TabStop1::kHyphenLeader);
    style->GetOrCreateBorderInfo()->SetLeftBorder_(true);
    style->SetIndentLevel_(4);
    style->SetNumber_(17);

    const std::vector<uint8_t> bytes = recordBytesOf(style.get());
    // 31 is the bare style with its presence bytes. Added to it are the margins (34), the line
    // spacing (19), a tab record with two stops (4 + 2 * 12), the borders (6) and the colour (4).
    // The percentage flag and the ignore flag take no bytes of their own.
    EXPECT_EQ(bytes.size(), 31u + 34 + 19 + (4 + 24) + 6 + 4);
    auto back = make<ParagraphStyle1>();
    readRecordInto(back.get(), bytes);
    EXPECT_EQ(back->GetMask_(), style->GetMask_());
    EXPECT_EQ(back->GetAlignment_(), ParagraphStyle1::kAlignDistributed);
    EXPECT_EQ(back->GetFirstLineOffset_(), 0.25);
    uint32_t colour = 0;
    EXPECT_TRUE(back->GetBackgroundColor_(&colour));
    EXPECT_EQ(colour, 0x12345678u);
    ASSERT_NE(back->GetMarginInfo_(), nullptr);
    EXPECT_TRUE(back->GetMarginInfo_()->GetTopMarginIsPercentage_());
    EXPECT_FALSE(back->GetMarginInfo_()->GetBottomMarginIsPercentage_());
    EXPECT_EQ(back->GetMarginInfo_()->GetMask_(), style->GetMarginInfo_()->GetMask_());
    EXPECT_EQ(back->GetMarginInfo_()->GetBottomMargin_(), 0.2);
    ASSERT_NE(back->GetLineSpacing_(), nullptr);
    EXPECT_FALSE(back->GetLineSpacing_()->IsMultiplier());
    EXPECT_EQ(back->GetLineSpacing_()->GetPointSize(), 12);
    ASSERT_NE(back->GetTabInfo_(), nullptr);
    MutableArray* stops = back->GetTabInfo_()->GetTabStops_();
    ASSERT_EQ(stops->count(), 2u);
    EXPECT_TRUE(cast<TabStop1>(stops->objectAtIndex(0))->IsIgnoreStop());
    EXPECT_EQ(cast<TabStop1>(stops->objectAtIndex(0))->GetPosition(), 1.5);
    EXPECT_FALSE(cast<TabStop1>(stops->objectAtIndex(1))->IsIgnoreStop());
    EXPECT_EQ(cast<TabStop1>(stops->objectAtIndex(1))->GetType(), TabStop1::kDecimal);
    EXPECT_EQ(cast<TabStop1>(stops->objectAtIndex(1))->GetLeaderType(), TabStop1::kHyphenLeader);
    ASSERT_NE(back->GetBorderInfo_(), nullptr);
    EXPECT_TRUE(back->GetBorderInfo_()->GetLeftBorder());
    uint32_t level = 0, number = 0;
    EXPECT_TRUE(back->GetIndentLevel(&level));
    EXPECT_TRUE(back->GetNumber(&number));
    EXPECT_EQ(level, 4u);
    EXPECT_EQ(number, 17u);
    // Writing the result again covers the fields that are not checked one by one above.
    EXPECT_EQ(recordBytesOf(back.get()), bytes);
}

// A bullet's text, font and size follow a list info's fixed fields only when it has them: a list
// info without them writes the plain ten bytes, and each travels alone.
TEST(DocByteFormat, ListInfoCarriesABulletsTextAndFontOnlyWhereSet) {
    // The size has two meanings by its sign: above 0 it is a share of the text's size, below 0 it
    // is in points, so -14.5 is 14.5 points. Since 0 stands for no size in this table, it is not
    // passed to SetBulletSize_.
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* font;
        double size;  // 0: none set
        size_t extra;  // bytes past the plain record
    } cases[] = {
        {"neither", nullptr, nullptr, 0, 0},
        {"text", u"\uF0B7", nullptr, 0, 1 + 4 + 2},
        {"font", nullptr, u"Wingdings", 0, 1 + 4 + 18},
        {"both", u"\u2013", u"Symbol", 0, (1 + 4 + 2) + (1 + 4 + 12)},
        {"an empty text", u"", u"Symbol", 0, (1 + 4) + (1 + 4 + 12)},
        {"a share of the text's size", nullptr, nullptr, 0.45, 4},
        {"points, with a text", u"\u2013", nullptr, -14.5, (1 + 4 + 2) + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = make<ListInfo>();
        info->SetList_(true);
        info->SetNumbered_(false);
        info->SetIndentLevel_(2);
        if (c.text) info->SetBulletText_(String::create(std::u16string_view(c.text)).get());
        if (c.font) info->SetBulletFontName_(String::create(std::u16string_view(c.font)).get());
        if (c.size != 0) info->SetBulletSize_(c.size);
        const std::vector<uint8_t> bytes = recordBytesOf(info.get());
        // Two bytes of mask and ten fixed bytes, then the optional parts. A text or font takes one
        // byte, a four-byte length and two bytes a character, so "Wingdings" adds 1 + 4 + 18 = 23.
        EXPECT_EQ(bytes.size(), 2u + 10 + c.extra);
        auto back = make<ListInfo>();
        readRecordInto(back.get(), bytes);
        EXPECT_EQ(back->GetMask_(), info->GetMask_());
        Ref<String> text, font;
        EXPECT_EQ(back->GetBulletText(&text), c.text != nullptr);
        EXPECT_EQ(back->GetBulletFontName(&font), c.font != nullptr);
        if (c.text) EXPECT_TRUE(text && text->view() == c.text);
        if (c.font) EXPECT_TRUE(font && font->view() == c.font);
        double size = 0;
        EXPECT_EQ(back->GetBulletSize(&size), c.size != 0);
        // The size takes only four bytes in the record, yet 0.45 must come back to within double
        // precision, which a stored float would not manage.
        if (c.size != 0) EXPECT_DOUBLE_EQ(size, c.size);
        uint32_t level = 0;
        EXPECT_TRUE(back->GetIndentLevel(&level));
        EXPECT_EQ(level, 2u);
        EXPECT_EQ(recordBytesOf(back.get()), bytes);
    }
}

// A file's label for a numbered level travels with the record, after the fixed fields, and is
// filled from the counts the paragraph asks for: each pair a level and its format, a deeper level
// than the paragraph's left out.
TEST(DocByteFormat, ListInfoCarriesANumberTextAndFillsItsCounts) {
    // Built from single characters because a level of 0 is the character 0, which would end a
    // plain literal. The text reads: "(", level 0 in upper Roman, ".", level 1 in lower letters,
    // ")", level 2 in decimal.
    const std::u16string text{u'(', char16_t(0), char16_t(DocumentHelper::kListUpperRoman),
                              u'.', char16_t(1), char16_t(DocumentHelper::kListLowerLetter),
                              u')', char16_t(2), char16_t(DocumentHelper::kListDecimal)};
    auto info = make<ListInfo>();
    info->SetNumbered_(true);
    info->SetNumberText_(String::create(text).get());
    const std::vector<uint8_t> bytes = recordBytesOf(info.get());
    auto back = make<ListInfo>();
    readRecordInto(back.get(), bytes);
    Ref<String> read;
    ASSERT_TRUE(back->GetNumberText(&read) && read);
    EXPECT_EQ(read->u16(), text);
    EXPECT_EQ(recordBytesOf(back.get()), bytes);
    // Level 0 counts 4, which is IV, and the others 27, which is aa in letters, the step after z
    // at 26.
    const auto counts = [](uint32_t level) { return level == 0 ? 4u : 27u; };
    // At level 1 the pair for level 2 is dropped, but the plain characters stay, including the
    // closing bracket.
    EXPECT_EQ(ListInfo::FillNumberText(text, 1, counts), u"(IV.aa)");
    EXPECT_EQ(ListInfo::FillNumberText(text, 2, counts), u"(IV.aa)27");
    // A level with no number format gives no characters, and only the dot is left.
    const std::u16string none{char16_t(0), char16_t(DocumentHelper::kListNone), u'.'};
    EXPECT_EQ(ListInfo::FillNumberText(none, 0, counts), u".");
    // The list it counts in, a count of 0 of its own and what follows the label travel with it too.
    info->SetListKey_(7);
    info->SetNumberFromZero_(true);
    info->SetLabelFollow_(ListInfo::kFollowSpace);
    const std::vector<uint8_t> keyed = recordBytesOf(info.get());
    auto keyedBack = make<ListInfo>();
    readRecordInto(keyedBack.get(), keyed);
    uint32_t key = 0;
    bool fromZero = false;
    EXPECT_TRUE(keyedBack->GetListKey(&key) && key == 7);
    EXPECT_TRUE(keyedBack->GetNumberFromZero(&fromZero) && fromZero);
    uint32_t follow = 0;
    EXPECT_TRUE(keyedBack->GetLabelFollow(&follow) && follow == ListInfo::kFollowSpace);
    EXPECT_EQ(recordBytesOf(keyedBack.get()), keyed);
}

TEST(DocByteFormat, NamedStyleRoundTripsAndRefusesAnOddNameByteCount) {
    auto style = make<NamedStyle>();
    style->setStyleName(String::literal(u"Heading").get());
    style->m_pCharacterStyle->SetBold_(true);
    style->m_pParagraphStyle->SetAlignment_(ParagraphStyle1::kAlignCenter);
    std::vector<uint8_t> bytes = recordBytesOf(style.get());
    // This helper only measures: GetLength needs one, but nothing is written through it, so its
    // size can be 0. The record is the name's four-byte length, 14 bytes for seven characters, the
    // character style and the 31 bytes of the paragraph style, whose alignment has its place there
    // already.
    DocSerializeHelper sizing(false, 0);
    EXPECT_EQ(bytes.size(), 4u + 14 + style->m_pCharacterStyle->GetLength(&sizing) + 31);
    auto back = make<NamedStyle>();
    readRecordInto(back.get(), bytes);
    ASSERT_NE(back->styleName(), nullptr);
    EXPECT_EQ(back->styleName()->view(), u"Heading");
    EXPECT_TRUE(back->m_pCharacterStyle->GetBold_());
    EXPECT_EQ(back->m_pParagraphStyle->GetAlignment_(), ParagraphStyle1::kAlignCenter);

    // This is the low byte of the name's length: 13 bytes cannot hold whole UTF-16 characters.
    // Read signals this by raising a read error, where the DocData conversions return null.
    bytes[0] = 13;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
        DocSerializeHelper context(true, uint32_t(bytes.size()));
        uint32_t offset = 0;
        make<NamedStyle>()->Read(bytes.data(), offset, &context);
    }));
}

// A field after the paragraph's other leaves, with an instruction and a result of one paragraph
// each, and an original result, which the format does not keep.
Tsr_Field* appendDocDataField(Paragraph1* paragraph, std::u16string_view instruction, std::u16string_view result) {
    Tsr_Field* field = paragraph->NewField();
    auto instructions = make<FieldContent>();
    docDataRun(instructions->NewParagraph(0), instruction);
    field->SetFieldInstructions(instructions.get());
    auto shown = make<FieldContent>();
    docDataRun(shown->NewParagraph(0), result);
    field->SetFieldContent(shown.get());
    auto original = make<FieldContent>();
    docDataRun(original->NewParagraph(0), u"old");
    field->SetOriginalFieldContent(original.get());
    return field;
}

// Paragraphs, a table and a row, each kind once, with styles on runs and paragraphs, and a field.
Ref<DocData> mixedDocData() {
    // No document stands behind this content or its nodes, so it can be written and read with a
    // null document.
    auto content = make<DocData>(nullptr, DocData::kRangeType);
    auto first = docDataParagraph(u"Hello");
    first->GetOrCreateParagraphStyle()->GetOrCreateTabInfo()->AddTabStop_(1.0, TabStop1::kCenter, 0);
    auto style = make<CharacterStyle>();
    style->SetFontName_(String::literal(u"Sans").get());
    cast<TextRun>(first->GetObject(0))->SetStyle(style.get());
    content->AddDataObject(first.get());
    auto table = make<Table1>();
    TableRow1* row = table->NewRow(0);
    // A new cell already has a paragraph as its first child, which is why the text can be put in
    // at once; nothing is added to the second cell.
    docDataRun(cast<Paragraph1>(row->NewCell(0)->GetObject(0)), u"x");
    row->NewCell(1);
    content->AddDataObject(table.get());
    // Without a mark, so that the missing mark has to survive the round trip too. The page break
    // is made first and the field comes after it.
    auto last = make<Paragraph1>(false);
    last->NewPageBreak(0);
    appendDocDataField(last.get(), u"PAGE", u"7");
    content->AddDataObject(last.get());
    return content;
}

TEST(DocData, DocumentDataRoundTripsAndWritesTheSameBytesAgain) {
    // An empty content is just the eight-byte header, in little-endian order: the layout, the type
    // passed in, here 2, and an object count of 0.
    EXPECT_EQ(bytesOfData(make<DocData>(nullptr, 2)->ConvertToDocumentNSData().get()),
              (std::vector<uint8_t>{2, 0, 2, 0, 0, 0, 0, 0}));

    // True asks for the document form, false for plain text.
    Ref<Data> data = mixedDocData()->ConvertToNSData(true);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> bytes = bytesOfData(data.get());
    EXPECT_EQ(bytes[0], DocSerializeHelper::kMarkStyleLayout);  // the layout, once reserved
    // Byte 2 is the low byte of the type; changing it shows that the reader takes the type from
    // the data. Before writing again the test sets it back to 0, the range type, so that the bytes
    // can match.
    bytes[2] = 1;
    Ref<DocData> back = DocData::ConvertFromDocumentNSData(nullptr, dataOf(bytes).get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_iType, 1);
    EXPECT_FALSE(back->GetAddParagraphTerminator());
    ASSERT_EQ(back->GetData()->count(), 3u);
    auto* paragraph = dynamic_cast<Paragraph1*>(back->GetData()->objectAtIndex(0));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(textOfRun(paragraph, 0), u"Hello");
    EXPECT_EQ(cast<TextRun>(paragraph->GetObject(0))->GetStyle()->GetFontName_()->view(), u"Sans");
    auto* table = dynamic_cast<Table1*>(back->GetData()->objectAtIndex(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetObject(0)->GetObjectCount(), 2u);
    auto* last = dynamic_cast<Paragraph1*>(back->GetData()->objectAtIndex(2));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->GetHasEndMarker());
    EXPECT_NE(dynamic_cast<PageBreak*>(last->GetObject(0)), nullptr);

    back->m_iType = 0;
    std::vector<uint8_t> again = bytesOfData(back->ConvertToDocumentNSData().get());
    EXPECT_EQ(again, bytesOfData(data.get()));
}

// An empty paragraph's mark keeps its character style through document data, which the line's
// height comes from; data of the layout before it (style names alone) reads its paragraphs as
// before, with no mark style, and so does data whose paragraph keeps none.
TEST(DocData, AParagraphsMarkStyleGoesWithItsRecord) {
    auto marked = make<Paragraph1>(true);
    auto mark = make<CharacterStyle>();
    mark->SetFontName_(String::literal(u"Serif").get());
    mark->SetFontSize_(28.0, 1.0);
    marked->m_markStyle = mark;
    auto plain = docDataParagraph(u"plain");
    // Writes the two paragraphs by hand, so that the layout can be chosen. The layout must be set
    // alike on both helpers, because it decides which parts of a record are measured and written;
    // with different layouts the final offset and the measured length would part.
    const auto dataOfLayout = [&](uint16_t layout) {
        DocSerializeHelper sizing(false, 0);
        sizing.m_uiLayout = layout;
        // The eight-byte header and one kind byte for each of the two objects, besides the
        // records. Kind 0 is a paragraph.
        const uint32_t length = 8 + 2 + marked->GetLength(&sizing) + plain->GetLength(&sizing);
        std::vector<uint8_t> bytes(length);
        DocSerializeHelper writing(false, length);
        writing.m_uiLayout = layout;
        uint32_t offset = 0;
        writing.WriteUInt16(bytes.data(), offset, layout);
        writing.WriteUInt16(bytes.data(), offset, DocData::kRangeType);
        writing.WriteUInt32(bytes.data(), offset, 2);
        for (Paragraph1* paragraph : {marked.get(), plain.get()}) {
            writing.WriteUInt8(bytes.data(), offset, 0);
            paragraph->Write(bytes.data(), offset, &writing);
        }
        EXPECT_EQ(offset, length);
        return dataOf(bytes);
    };
    auto data = make<DocData>(nullptr, DocData::kRangeType);
    data->AddDataObject(marked.get());
    data->AddDataObject(plain.get());
    const Ref<Data> current = data->ConvertToNSData(true);
    ASSERT_NE(current, nullptr);
    // Ties the handwritten form to the real writer: in the mark style layout both give the same
    // bytes, so the forms with other layouts can be taken as built the same way.
    EXPECT_EQ(bytesOfData(current.get()), bytesOfData(dataOfLayout(DocSerializeHelper::kMarkStyleLayout).get()));
    const struct {
        const char* name;
        Ref<Data> bytes;
        bool keepsMark;
    } cases[] = {{"current", current, true},
                 {"style names alone", dataOfLayout(DocSerializeHelper::kStyleNamesLayout), false},
                 {"reserved 0", dataOfLayout(0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocData> back = DocData::ConvertFromDocumentNSData(nullptr, c.bytes.get());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetData()->count(), 2u);
        auto* first = dynamic_cast<Paragraph1*>(back->GetData()->objectAtIndex(0));
        auto* second = dynamic_cast<Paragraph1*>(back->GetData()->objectAtIndex(1));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(textOfRun(second, 0), u"plain");
        // Even in the current layout a paragraph without a mark style reads back with none.
        EXPECT_EQ(second->m_markStyle, nullptr);
        if (!c.keepsMark) {
            EXPECT_EQ(first->m_markStyle, nullptr);
            continue;
        }
        ASSERT_NE(first->m_markStyle, nullptr);
        double size = 0;
        EXPECT_TRUE(first->m_markStyle->GetFontSize(&size));
        EXPECT_EQ(size, 28.0);
        ASSERT_NE(first->m_markStyle->GetFontName_(), nullptr);
        EXPECT_EQ(first->m_markStyle->GetFontName_()->view(), u"Serif");
    }
}

namespace {

// The document's list of named styles keeps the style alive, so the returned pointer is good only
// as long as that list holds it.
NamedStyle* addNamedStyle(Document1* document, const char16_t* name, NamedStyle::Kind kind) {
    auto style = make<NamedStyle>(document);
    style->setStyleName(String::create(std::u16string(name)).get());
    style->m_eKind = kind;
    document->GetDocumentContent()->m_namedStyles->addObject(style);
    return style.get();
}

// Gives "-" both when there is no style at all and when the style is in no named one.
std::string namedStyleOf(const FormatStyleBase* style) {
    const NamedStyle* named = style ? style->GetNamedStyle() : nullptr;
    return named ? named->styleName()->toUTF8() : "-";
}

}  // namespace

// Document data names the styles its paragraphs and runs are in, and the reader links them to
// the reading document's styles of those names and kinds; a document without them, or data of
// the layout before names, reads the same text and formatting in no named style.
TEST(DocData, ParagraphsAndRunsKeepTheirNamedStylesByName) {
    auto source = make<Document1>();
    NamedStyle* quote = addNamedStyle(source.get(), u"Quote", NamedStyle::kParagraphKind);
    NamedStyle* term = addNamedStyle(source.get(), u"Term", NamedStyle::kCharacterKind);
    auto data = make<DocData>(source.get(), DocData::kRangeType);
    auto paragraph = docDataParagraph(u"quoted ");
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
    paragraph->GetParagraphStyle()->SetNamedStyle_(quote);
    // A run may be in a style of the paragraph kind; the record stores the kind with the name, so
    // the reader finds it again from a run as well.
    cast<TextRun>(paragraph->GetObject(0))->GetOrCreateCharacterStyle()->SetNamedStyle_(quote);
    TextRun* termed = docDataRun(paragraph.get(), u"term");
    termed->GetOrCreateCharacterStyle()->SetBold_(true);
    termed->GetCharacterStyle()->SetNamedStyle_(term);
    data->AddDataObject(paragraph.get());
    Ref<Data> named = data->ConvertToNSData(true);
    ASSERT_NE(named, nullptr);

    // The same objects in the layout before names: its reserved 0, then the records without them.
    DocSerializeHelper sizing(false, 0);
    // The eight-byte header, one kind byte and the paragraph, measured in the layout the helper
    // starts with, which leaves out the names.
    const uint32_t length = 8 + 1 + paragraph->GetLength(&sizing);
    std::vector<uint8_t> older(length);
    DocSerializeHelper writing(false, length);
    uint32_t offset = 0;
    writing.WriteUInt16(older.data(), offset, 0);
    writing.WriteUInt16(older.data(), offset, DocData::kRangeType);
    writing.WriteUInt32(older.data(), offset, 1);
    writing.WriteUInt8(older.data(), offset, 0);
    paragraph->Write(older.data(), offset, &writing);
    ASSERT_EQ(offset, length);
    EXPECT_GT(named->length(), older.size());
    Ref<Data> olderData = dataOf(older);

    auto other = make<Document1>();
    NamedStyle* otherQuote = addNamedStyle(other.get(), u"Quote", NamedStyle::kParagraphKind);
    NamedStyle* otherTerm = addNamedStyle(other.get(), u"Term", NamedStyle::kCharacterKind);
    // Names alone do not make the style: here "Term" is a paragraph style and there is no "Quote".
    auto unlike = make<Document1>();
    addNamedStyle(unlike.get(), u"Term", NamedStyle::kParagraphKind);
    // paragraph is the style expected of the paragraph and of its first run, run the one expected
    // of the second run; null means the text and formatting arrive without a named style.
    struct Case {
        const char* name;
        Document1* reader;
        const Data* data;
        NamedStyle *paragraph, *run;
    };
    const Case cases[] = {
        {"the copying document", source.get(), named.get(), quote, term},
        {"another with the styles", other.get(), named.get(), otherQuote, otherTerm},
        {"one with other kinds", unlike.get(), named.get(), nullptr, nullptr},
        {"no document", nullptr, named.get(), nullptr, nullptr},
        {"the layout before names", source.get(), olderData.get(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocData> back = DocData::ConvertFromDocumentNSData(c.reader, c.data);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetData()->count(), 1u);
        auto* read = dynamic_cast<Paragraph1*>(back->GetData()->objectAtIndex(0));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetObjectCount(), 2u);
        EXPECT_EQ(textOfRun(read, 0) + textOfRun(read, 1), u"quoted term");
        int32_t alignment = 0;
        EXPECT_TRUE(read->GetParagraphStyle()->GetAlignment(&alignment));
        EXPECT_EQ(alignment, ParagraphStyle1::kAlignRight);
        bool bold = false;
        EXPECT_TRUE(cast<TextRun>(read->GetObject(1))->GetCharacterStyle()->GetBold(&bold) && bold);
        EXPECT_EQ(read->GetParagraphStyle()->GetNamedStyle(), c.paragraph);
        EXPECT_EQ(cast<TextRun>(read->GetObject(0))->GetCharacterStyle()->GetNamedStyle(), c.paragraph);
        EXPECT_EQ(cast<TextRun>(read->GetObject(1))->GetCharacterStyle()->GetNamedStyle(), c.run);
        // What reads writes again: the names where the reader has the styles.
        Ref<Data> again = back->ConvertToNSData(true);
        ASSERT_NE(again, nullptr);
        // Where the styles were found the same bytes come out again. Otherwise the names are gone
        // from the nodes, so the bytes are not compared.
        if (c.paragraph) EXPECT_EQ(bytesOfData(again.get()), bytesOfData(named.get()));
        else EXPECT_EQ(namedStyleOf(read->GetParagraphStyle()), "-");
    }
    // A name's kind past the kinds there are is data no writer produces.
    std::vector<uint8_t> bytes = bytesOfData(named.get());
    const std::u16string quoteName = u"Quote";
    // Finds the first place where the name is stored. The comparison uses the string's bytes in
    // memory, which match the little-endian record on a little-endian machine. The kind follows
    // the name directly, 2 * 5 = 10 bytes after its start.
    const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(quoteName.data()),
                                reinterpret_cast<const uint8_t*>(quoteName.data() + quoteName.size()));
    ASSERT_NE(at, bytes.end());
    *(at + 2 * quoteName.size()) = 9;
    EXPECT_EQ(DocData::ConvertFromDocumentNSData(source.get(), dataOf(bytes).get()), nullptr);
}

// A field keeps its instruction and result through the format; its own child list stays empty in
// the record, and data that puts a child there is refused.
TEST(DocByteFormat, FieldWritesItsInstructionAndResultAndReadsThemBack) {
    using namespace tsr::testing;
    auto paragraph = make<Paragraph1>(true);
    Tsr_Field* field = appendDocDataField(paragraph.get(), u"PAGE", u"7");
    const std::vector<uint8_t> bytes = recordBytesOf(field);
    // The four zeros are the field's own child count. Each content then follows a 1 for present;
    // the instructions come first, the result second.
    const std::vector<uint8_t> expected = ConcatBytes({{0, 0, 0, 0, 1},
                                                       recordBytesOf(field->m_pFieldInstructions.get()),
                                                       {1},
                                                       recordBytesOf(field->m_pFieldContent.get())});
    EXPECT_EQ(bytes, expected);

    auto content = make<DocData>(nullptr, DocData::kRangeType);
    content->AddDataObject(paragraph.get());
    Ref<Data> data = content->ConvertToDocumentNSData();
    ASSERT_NE(data, nullptr);
    // Eight bytes of header, one of kind and four of child count put the first child's type code
    // at 13.
    EXPECT_EQ(data->vector()[8 + 1 + 4], 8);  // the field's type code
    Ref<DocData> back = DocData::ConvertFromDocumentNSData(nullptr, data.get());
    ASSERT_NE(back, nullptr);
    auto* read = dynamic_cast<Tsr_Field*>(cast<Paragraph1>(back->GetData()->objectAtIndex(0))->GetObject(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->m_pFieldInstructions, nullptr);
    ASSERT_NE(read->m_pFieldContent, nullptr);
    // The contents hang off the field by their own members, not by its child list, so their parent
    // links are checked separately.
    EXPECT_EQ(read->m_pFieldInstructions->parent.get(), read);
    EXPECT_EQ(read->m_pFieldContent->parent.get(), read);
    EXPECT_EQ(textOfRun(read->m_pFieldInstructions->GetObject(0), 0), u"PAGE");
    EXPECT_EQ(textOfRun(read->m_pFieldContent->GetObject(0), 0), u"7");
    EXPECT_EQ(read->m_pOriginalFieldContent, nullptr);
    EXPECT_EQ(read->GetGlyphLength(), field->GetGlyphLength());
    EXPECT_EQ(bytesOfData(back->ConvertToDocumentNSData().get()), data->vector());

    // Without contents: the empty node part and two absent markers.
    auto bare = make<Paragraph1>(true);
    EXPECT_EQ(recordBytesOf(bare->NewField()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));

    std::vector<uint8_t> withChild = data->vector();
    // The field's child count follows its type code, at 14. The field writes 0 there, even with an
    // instruction and a result, so a 1 is refused.
    PutLE32At(withChild, 8 + 1 + 4 + 1, 1);
    EXPECT_EQ(DocData::ConvertFromDocumentNSData(nullptr, dataOf(withChild).get()), nullptr);
}

TEST(DocData, EveryPrefixOfValidDocumentDataIsRefused) {
    const std::vector<uint8_t> bytes = bytesOfData(mixedDocData()->ConvertToDocumentNSData().get());
    ASSERT_GT(bytes.size(), 100u);
    // Runs from no bytes at all to one byte short. The content must have no closing mark byte,
    // since data with just that byte cut off is valid.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(DocData::ConvertFromDocumentNSData(nullptr, dataOf(prefix).get()), nullptr) << "cut at " << cut;
    }
}

// Document data of one paragraph holding one run, with a field of the record changed.
struct RefusedDocDataCase {
    const char* name;
    // Works on the test's own copy of the valid bytes; it may change them in place or add to the
    // end.
    std::function<void(std::vector<uint8_t>&)> change;
};

TEST(DocData, DataTheWritersNeverProduceIsRefused) {
    using namespace tsr::testing;
    auto paragraph = docDataParagraph(u"ab");
    auto style = make<CharacterStyle>();
    // With a null font name the character style has its shortest form of 33 bytes, which the
    // offsets below count on.
    style->SetFontName_(nullptr);
    cast<TextRun>(paragraph->GetObject(0))->SetStyle(style.get());
    paragraph->GetOrCreateParagraphStyle()->GetOrCreateTabInfo()->AddTabStop_(1.0, 0, 0);
    auto content = make<DocData>(nullptr, 0);
    content->AddDataObject(paragraph.get());
    const std::vector<uint8_t> valid = bytesOfData(content->ConvertToDocumentNSData().get());
    // The starting bytes must read, otherwise a refusal below would prove nothing about the
    // changed field.
    ASSERT_NE(DocData::ConvertFromDocumentNSData(nullptr, dataOf(valid).get()), nullptr);
    // Offsets: header 8, kind 1, paragraph count 4, code at 13, run count at 14, text length at
    // 18, text at 22, style presence at 26, character style at 27 (scale at 27 + 23), its font
    // name at 27 + 31, caps, its named style (none: a zero byte count and kind 0), then the
    // paragraph style presence and record.
    const size_t characterStyle = 27, paragraphStyle = characterStyle + 33 + 5 + 1;
    // 66 + 13 = 79, past the two-byte mask, three single bytes and one double.
    const size_t alignment = paragraphStyle + 2 + 1 + 8 + 1 + 1;
    // The list info is at 79 + 4 = 83 and the tab record at 83 + 12 + 1 = 96, the last 1 being its
    // presence byte. The stops start four bytes into the tab record, so the first type is at 108
    // and its leader at 110.
    const size_t listInfo = alignment + 4, tabInfo = listInfo + 12 + 1;
    // Each case breaks one rule of the valid data. Where a field has a range, the value is one
    // past its end: alignment 5 after 4, indent level 10 after 9, tab type 5 after 4, leader 4
    // after 3. After the last object only a single byte 1 is accepted.
    const RefusedDocDataCase cases[] = {
        {"kind above 3", [](auto& b) { b[8] = 4; }},
        {"type code 0", [](auto& b) { b[13] = 0; }},
        {"type code 10", [](auto& b) { b[13] = 10; }},
        {"type code 22", [](auto& b) { b[13] = 22; }},
        {"a paragraph inside a paragraph", [](auto& b) { b[13] = 2; }},
        {"a section inside a paragraph", [](auto& b) { b[13] = 1; }},
        {"a child under a run", [](auto& b) { PutLE32At(b, 14, 1); }},
        {"odd text byte count", [](auto& b) { PutLE32At(b, 18, 3); }},
        {"text past the end", [](auto& b) { PutLE32At(b, 18, 0x7FFFFFFE); }},
        {"font scale 0", [=](auto& b) { std::fill_n(b.begin() + characterStyle + 23, 8, 0); }},
        {"font scale not finite",
         [=](auto& b) {
             // Infinity would pass a plain test for a scale above 0, so the reader has to check as
             // well that the value is finite.
             std::vector<uint8_t> inf;
             AppendLEDouble(inf, std::numeric_limits<double>::infinity());
             std::copy(inf.begin(), inf.end(), b.begin() + characterStyle + 23);
         }},
        {"alignment 5", [=](auto& b) { b[alignment] = 5; }},
        {"indent level 10", [=](auto& b) { b[listInfo + 8] = 10; }},
        {"tab type 5", [=](auto& b) { b[tabInfo + 4 + 8] = 5; }},
        {"tab leader 4", [=](auto& b) { b[tabInfo + 4 + 10] = 4; }},
        {"more objects than the data holds", [](auto& b) { PutLE32At(b, 4, 2); }},
        {"a closing byte other than the mark's", [](auto& b) { b.push_back(2); }},
        {"a closing byte 0", [](auto& b) { b.push_back(0); }},
        {"bytes after the closing mark",
         [](auto& b) {
             b.insert(b.end(), {1, 1});
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one change from hiding another.
        std::vector<uint8_t> bytes = valid;
        c.change(bytes);
        EXPECT_EQ(DocData::ConvertFromDocumentNSData(nullptr, dataOf(bytes).get()), nullptr) << c.name;
    }
    // The offsets above point where they say: the unchanged maximum values read.
    std::vector<uint8_t> limits = valid;
    limits[alignment] = 4;
    limits[listInfo + 8] = 9;
    limits[tabInfo + 4 + 8] = 4;
    limits[tabInfo + 4 + 10] = 3;
    EXPECT_NE(DocData::ConvertFromDocumentNSData(nullptr, dataOf(limits).get()), nullptr);
}

// A copy that took its last paragraph's mark keeps it through the document form, one byte after
// the objects; without it the bytes are those of before, and data of before, which has no such
// byte, pastes with no closing mark.
TEST(DocData, TheLastParagraphsMarkSurvivesTheDocumentForm) {
    auto content = make<DocData>(nullptr, DocData::kRangeType);
    content->AddDataObject(docDataParagraph(u"whole").get());
    const std::vector<uint8_t> open = bytesOfData(content->ConvertToDocumentNSData().get());
    // Only this flag changes between the two writings, so the one extra byte comes from it alone.
    content->SetAddParagraphTerminator(true);
    const std::vector<uint8_t> closed = bytesOfData(content->ConvertToDocumentNSData().get());
    std::vector<uint8_t> expected = open;
    expected.push_back(1);
    EXPECT_EQ(closed, expected);
    for (const auto& [bytes, mark] : {std::pair{open, false}, std::pair{closed, true}}) {
        SCOPED_TRACE(mark ? "closed" : "open");
        Ref<DocData> back = DocData::ConvertFromDocumentNSData(nullptr, dataOf(bytes).get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetAddParagraphTerminator(), mark);
        ASSERT_EQ(back->GetData()->count(), 1u);
        EXPECT_EQ(textOfRun(cast<Paragraph1>(back->GetData()->objectAtIndex(0)), 0), u"whole");
        EXPECT_EQ(bytesOfData(back->ConvertToDocumentNSData().get()), bytes);
    }
}

// Tables nested in cells as deep as the data says: the reader stops at its cap instead of
// recursing without bound.
TEST(DocData, NestingBeyondTheCapIsRefused) {
    // Builds depth tables, each in the first cell of the one before; the loop starts at 1 as the
    // outer table exists already. The innermost gets a row and a cell too, so the tables make 3 *
    // depth levels: 30 for 10 tables, 120 for 40, with the reader's cap somewhere between.
    auto nestedTables = [](uint32_t depth) {
        auto table = make<Table1>();
        Table1* current = table.get();
        for (uint32_t i = 1; i < depth; ++i) {
            TableCell1* cell = current->NewRow(0)->NewCell(0);
            current = cell->NewTable(0xFFFFFFFFu);
        }
        current->NewRow(0)->NewCell(0);
        auto content = make<DocData>(nullptr, 0);
        content->AddDataObject(table.get());
        return content->ConvertToDocumentNSData();
    };
    // Each level of tables is three nodes deep (table, row, cell).
    EXPECT_NE(DocData::ConvertFromDocumentNSData(nullptr, nestedTables(10).get()), nullptr);
    EXPECT_EQ(DocData::ConvertFromDocumentNSData(nullptr, nestedTables(40).get()), nullptr);
}

TEST(DocData, SixteenBitCountsFailAboveTheirRange) {
    auto paragraph = make<Paragraph1>(true);
    TabInfo* tabs = paragraph->GetOrCreateParagraphStyle()->GetOrCreateTabInfo();
    MutableArray* stops = tabs->GetOrCreateTabStops();
    // 0xFFFF, or 65535, is the largest count that two bytes hold. One stop more would wrap to 0 in
    // the record, so the conversion returns null instead.
    for (uint32_t i = 0; i < 0xFFFF; ++i) stops->addObject(make<TabStop1>(false));
    auto content = make<DocData>(nullptr, 0);
    content->AddDataObject(paragraph.get());
    EXPECT_NE(content->ConvertToDocumentNSData(), nullptr);
    stops->addObject(make<TabStop1>(false));
    EXPECT_EQ(content->ConvertToDocumentNSData(), nullptr);
}

// Writes each code unit low byte first, whatever the machine's own order, with no byte order mark
// and no closing zero.
std::vector<uint8_t> utf16Bytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) tsr::testing::AppendLE16(bytes, c);
    return bytes;
}

TEST(DocData, TextDataHasOneBreakPerParagraph) {
    auto content = make<DocData>(nullptr, 0);
    content->AddDataObject(docDataParagraph(u"a").get());
    content->AddDataObject(docDataParagraph(u"b").get());
    EXPECT_EQ(bytesOfData(content->ConvertToNSData(false).get()), utf16Bytes(u"a\r\nb\r\n"));
    // A paragraph without its mark, and a table, still get their one break.
    auto other = make<DocData>(nullptr, 0);
    // With no mark of its own, the paragraph gets its break from the text form. The tab inside the
    // run passes through unchanged.
    auto noMark = make<Paragraph1>(false);
    docDataRun(noMark.get(), u"c\td");
    other->AddDataObject(noMark.get());
    EXPECT_EQ(bytesOfData(other->ConvertToTextNSData().get()), utf16Bytes(u"c\td\r\n"));
}

// A carriage return with its line feed is one break, so the text form's own data reads back as
// the paragraphs it was written from; either character alone is a break too.
TEST(DocData, TextDataBreaksAtEachLineEnd) {
    // A break ends a paragraph, so one at the very end opens no further one: "a\n" is a single
    // paragraph. In "a\r\r\nb" the first return stands alone and the second pairs with the line
    // feed, leaving an empty paragraph between. "a\n\rb" also has two breaks, as the pair counts
    // only in the order return, line feed.
    const struct {
        std::u16string text;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\r\n\r\nb", {u"a", u"<none>", u"b"}},
        {u"a\r\r\nb", {u"a", u"<none>", u"b"}},
        {u"a\n\rb", {u"a", u"<none>", u"b"}},
        {u"whole text\twith a tab", {u"whole text\twith a tab"}},
        {u"a\n", {u"a"}},
        {u"", {u"<none>"}},
        {u"a\rb", {u"a", u"b"}},
        {u"\n\nz", {u"<none>", u"<none>", u"z"}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = utf16Bytes(c.text);
        bytes.push_back('!');  // an odd last byte is not a code unit
        Ref<DocData> content = DocData::ConvertFromNSData(nullptr, dataOf(bytes).get(), false);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->m_iType, DocData::kRangeType);
        std::vector<std::u16string> texts;
        for (uint32_t i = 0; i < content->GetData()->count(); ++i) {
            auto* paragraph = cast<Paragraph1>(content->GetData()->objectAtIndex(i));
            EXPECT_EQ(paragraph->GetObjectCount(), 1u);
            EXPECT_EQ(cast<TextRun>(paragraph->GetObject(0))->GetStyle(), nullptr);
            texts.push_back(textOfRun(paragraph, 0));
        }
        EXPECT_EQ(texts, c.paragraphs) << std::string(c.text.begin(), c.text.end());
    }
}

// The seeds of the clipboard-data fuzz target are these contents' document data and one whole
// content's own record. With TSR_WRITE_FUZZ_SEEDS set the test writes them; otherwise it checks
// the stored ones still read.
TEST(DocData, FuzzSeedsAreCurrentDocumentData) {
    const std::string folder = tsr::testing::FixturePath("../../fuzz/seeds/richtext_docdata");
    // Covers parts that mixedDocData leaves out, among them a percentage margin, line spacing,
    // borders, a background colour, an ignored tab stop, a hidden run and a column break.
    auto styled = make<DocData>(nullptr, 0);
    auto paragraph = docDataParagraph(u"styled");
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    style->GetOrCreateMarginInfo()->SetTopMarginPercentage_(0.5);
    style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(2, 0.1);
    style->GetOrCreateBorderInfo()->SetTopBorder_(true);
    style->SetBackgroundColor_(0x00FF00FF);
    style->GetOrCreateTabInfo()->AddIgnoreTabStop_(0.75);
    paragraph->NewHiddenTextRun(0)->SetText(String::literal(u"gone").get());
    paragraph->NewLine(true);
    paragraph->NewColumnBreak(0xFFFFFFFFu);
    styled->AddDataObject(paragraph.get());
    auto cell = make<DocData>(nullptr, DocData::kCellType);
    // A cell made by itself gets its paragraph through EnsureHasAParagraph here, where one made by
    // NewCell can be filled at once.
    auto cellNode = make<TableCell1>();
    cellNode->EnsureHasAParagraph();
    cell->AddDataObject(cellNode.get());
    // A whole content with a header, a footer, two sections and default styles. It is written as a
    // bare record, with no document data header, which is why its seed needs a form of its own.
    auto content = make<DocumentContent>(nullptr);
    Section1* first = content->NewSection(0xFFFFFFFFu);
    docDataRun(first->NewParagraph(0), u"first");
    first->GetOrCreatePaperInfo()->SetWidth_(8.5);
    first->GetOrCreateMarginInfo()->SetLeftMargin_(1.5);
    docDataRun(first->GetOrCreateDefaultHeader()->NewParagraph(0), u"header");
    docDataRun(first->GetOrCreateEvenFooter()->NewParagraph(0), u"even footer");
    Section1* second = content->NewSection(0xFFFFFFFFu);
    second->SetColumnCount_(2);
    docDataRun(second->NewParagraph(0), u"second");
    content->m_namedStyles->addObject(make<NamedStyle>());
    content->GetOrCreateDefaultPaperInfo();
    content->GetOrCreateDefaultCharacterStyle()->SetBold_(true);
    const std::pair<const char*, Ref<Data>> seeds[] = {
        {"mixed.bin", mixedDocData()->ConvertToDocumentNSData()},
        {"styled.bin", styled->ConvertToDocumentNSData()},
        {"cell.bin", cell->ConvertToDocumentNSData()},
        {"text.bin", Data::create(utf16Bytes(u"one\r\ntwo\rthree\n"))},
        {"content.bin", Data::create(recordBytesOf(content.get()))},
    };
    // Only whether the variable exists is tested, so any value, even 0, turns writing on.
    const bool write = std::getenv("TSR_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, data] : seeds) {
        ASSERT_NE(data, nullptr) << name;
        // The target's first byte chooses the form: 0 for document data, 1 for text, 2 for a
        // content's own record.
        const std::string seedName = name;
        std::vector<uint8_t> seed = {uint8_t(seedName == "text.bin" ? 1 : seedName == "content.bin" ? 2 : 0)};
        seed.insert(seed.end(), data->vector().begin(), data->vector().end());
        if (write) tsr::testing::WriteFileBytes(folder + "/" + name, seed);
        // Compared byte for byte, after a writing run as well, so a change in the written format
        // shows here until the seeds are written again.
        EXPECT_EQ(tsr::testing::ReadFileBytes(folder + "/" + name), seed) << name;
    }
}

}  // namespace
}  // namespace tsr
