// Picture data, the effect records, charts with their data and layouts, diagrams and shape text
// bodies: their values, copies and their part of the drawing-object stream, including the records
// of charts read with blank cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::BytesWrittenBy;

// The fields are filled directly, with values chosen to differ from a new picture's: the negative
// height shows whether the sign survives, and an x ratio of 500 differs from the initial 1000. The
// y ratio and the description stay as the constructor left them.
Ref<ImageAttributes1> pictureWithBytes(std::vector<uint8_t> bytes, int32_t type) {
    auto picture = make<ImageAttributes1>();
    picture->m_pData_ = Data::create(std::move(bytes));
    picture->m_type = type;
    picture->m_uiOriginalWidth = 1440;
    picture->m_uiOriginalHeight = -720;
    picture->m_usXRatio = 500;
    return picture;
}

// Ratios are thousandths of the original size, and width and height must follow the same rule, so
// both get the same numbers.
TEST(PictureData, ScaledSizeTruncatesTowardZero) {
    struct Case {
        int16_t original;
        uint16_t ratio;
        int16_t expected;
    };
    // 1440 at 500 gives 1440 * 500 / 1000 = 720. The odd sizes fix the rounding: 3 gives 1.5 and
    // becomes 1, -3 gives -1.5 and becomes -1, where rounding down would give -2. A ratio of 0
    // gives a size of 0.
    const std::vector<Case> cases = {{0, 1000, 0}, {1440, 500, 720}, {-3, 500, -1}, {3, 500, 1}, {1000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original);
        auto picture = make<ImageAttributes1>();
        picture->m_uiOriginalWidth = c.original;
        picture->m_uiOriginalHeight = c.original;
        picture->m_usXRatio = c.ratio;
        picture->m_usYRatio = c.ratio;
        EXPECT_EQ(picture->GetWidth(), c.expected);
        EXPECT_EQ(picture->GetHeight(), c.expected);
    }
    auto fresh = make<ImageAttributes1>();
    EXPECT_EQ(fresh->m_usXRatio, 1000);
    // Without picture bytes the record is its fixed part alone, 14 bytes.
    EXPECT_EQ(fresh->GetLength(nullptr), 14u);
}

TEST(PictureData, RecordRoundTripsAndCopiesShareTheBytes) {
    Ref<ImageAttributes1> picture = pictureWithBytes({1, 2, 3}, ImageAttributes1::GIF);
    picture->SetDescription(String::literal(u"cat.gif").get());
    auto buffer = MutableData::create();
    uint32_t offset = 0;
    picture->Write(buffer.get(), offset, nullptr);
    // 14 fixed bytes plus the 3 picture bytes. The description was set before writing and adds
    // nothing, so it isn't part of the record.
    ASSERT_EQ(offset, 17u);
    EXPECT_EQ(picture->GetLength(nullptr), 17u);
    auto back = make<ImageAttributes1>();
    uint32_t readOffset = 0;
    ASSERT_TRUE(back->Read(buffer.get(), readOffset, nullptr));
    EXPECT_EQ(readOffset, 17u);
    // The picture read back has no description, yet it matches: Match leaves the description out
    // of the comparison.
    EXPECT_TRUE(back->Match(picture.get()));
    EXPECT_EQ(back->m_uiOriginalHeight, -720);
    EXPECT_EQ(back->GetDescription(), nullptr);

    Ref<ImageAttributes1> copy = picture->copy();
    // A copy points at the same Data object instead of duplicating the bytes, so anything that
    // changed those bytes in place would change both pictures.
    EXPECT_EQ(copy->m_pData_.get(), picture->m_pData_.get());
    EXPECT_EQ(copy->GetDescription(), nullptr);
    EXPECT_TRUE(copy->Match(picture.get()));
    copy->m_usYRatio = 999;
    EXPECT_FALSE(copy->Match(picture.get()));
    // Same size, type and ratios, with only the last picture byte different, so a mismatch here
    // shows that Match compares the contents of the data.
    Ref<ImageAttributes1> other = pictureWithBytes({1, 2, 4}, ImageAttributes1::GIF);
    EXPECT_FALSE(other->Match(picture.get()));
}

TEST(PictureData, ARecordWhoseByteCountRunsPastTheBufferIsRefused) {
    Ref<ImageAttributes1> picture = pictureWithBytes({1, 2, 3}, ImageAttributes1::PNG);
    auto buffer = MutableData::create();
    uint32_t offset = 0;
    picture->Write(buffer.get(), offset, nullptr);
    buffer->mutableBytes()[10] = 4;  // four picture bytes announced, three present
    auto back = make<ImageAttributes1>();
    uint32_t readOffset = 0;
    // The changed count asks for 14 + 4 = 18 bytes of a 17-byte buffer. Refusal must leave the
    // caller's offset at 0 and the picture without data, so a failed read can't be taken for a
    // partly finished one.
    EXPECT_FALSE(back->Read(buffer.get(), readOffset, nullptr));
    EXPECT_EQ(readOffset, 0u);
    EXPECT_EQ(back->m_pData_, nullptr);

    // Inside a picture's stream the refused record fails the whole object.
    auto image = make<TessaryImage>(nullptr);
    image->SetImage(picture.get());
    std::vector<uint8_t> bytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return image->Write(s, nullptr); });
    // The qualified call gives the length of the base class's part only; the picture record starts
    // four bytes after it. If the image stream gains a field before the record, this offset must
    // change too, or the next line alters some other byte.
    const uint32_t recordAt = image->TessaryGraphicObjectBase::GetLength() + 4;
    bytes[recordAt + 10] = 4;
    auto readBack = make<TessaryImage>(nullptr);
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    // The bad count is reported by returning false, unlike a stream that ends early, which raises
    // the read error.
    EXPECT_FALSE(readBack->Read(&in, nullptr));
}

TEST(EffectRecords, InitialValuesSharedColoursAndTheStreamKeepsOnlyPresence) {
    auto shape = make<QuilletRectangle>(nullptr);
    Tessary3DFormatStyle* format = shape->Get3DFormatStyle();
    EXPECT_EQ(format->GetSurfaceMaterial(), 1);
    EXPECT_EQ(format->GetBevelTopWidth(), 0);
    EXPECT_EQ(format->GetDepthColor(), nullptr);
    auto red = make<TessaryColor>(0xFF0000FFu);
    format->SetDepthColor_(red.get());
    // Setting the same colour twice and then clearing it checks the reference counting: afterwards
    // the local variable must be the only owner of the colour. A setter that kept an extra
    // reference, or released one too many, would upset that.
    format->SetDepthColor_(red.get());
    EXPECT_EQ(format->GetDepthColor(), red.get());
    format->SetDepthColor_(nullptr);
    EXPECT_EQ(format->GetDepthColor(), nullptr);
    EXPECT_TRUE(red->isSolelyOwned());

    auto plain = make<QuilletRectangle>(nullptr);
    const uint32_t plainLength = plain->GetLength();
    format->SetDepth_(12);
    shape->GetReflectionStyle()->SetHasReflection_(true);
    shape->Get3DRotationStyle()->SetRotationX_(30);
    shape->GetAdjustPictureStyle()->SetBrightness_(0.4);
    // The plain rectangle was never asked for a style, while this shape holds four records with
    // values set. Equal lengths mean that a record takes the same room in the stream whether it is
    // present or absent, and that its values are not stored.
    EXPECT_EQ(shape->GetLength(), plainLength);
    std::vector<uint8_t> bytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return shape->Write(s, nullptr); });
    auto back = make<QuilletRectangle>(nullptr);
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(back->Read(&in, nullptr));
    // The holders are inspected directly because a getter hands out a usable record even on a new
    // shape, so calling it here wouldn't show whether Read had restored the record.
    ASSERT_NE(nullptr, back->m_pRareHolders);
    ASSERT_NE(back->m_pRareHolders->m_p3DFormatStyle, nullptr);
    // The depth of 12 comes back as 0. Each record checked here exists again but holds initial
    // values; the rotation of 30 and the brightness of 0.4 are lost in the same way.
    EXPECT_EQ(back->m_pRareHolders->m_p3DFormatStyle->GetDepth(), 0);
    EXPECT_EQ(back->m_pRareHolders->m_p3DFormatStyle->GetSurfaceMaterial(), 1);
    ASSERT_NE(back->m_pRareHolders->m_pReflectionStyle, nullptr);
    EXPECT_FALSE(back->m_pRareHolders->m_pReflectionStyle->GetHasReflection());
    EXPECT_EQ(back->m_pRareHolders->m_p3DRotationStyle->GetRotationX(), 0);
    EXPECT_EQ(back->m_pRareHolders->m_pAdjustPictureStyle->GetBrightness(), 0);
}

// Returns what a chart writes after the graphic object's own part, so that expected bytes can be
// listed without the shape fields. On the way it checks that GetLength agrees with the number of
// bytes really written.
std::vector<uint8_t> chartTail(const TessaryChartBase* chart) {
    std::vector<uint8_t> bytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return chart->Write(s, nullptr); });
    EXPECT_EQ(bytes.size(), chart->GetLength());
    const size_t shapePart = chart->TessaryGraphicObjectBase::GetLength();
    return std::vector<uint8_t>(bytes.begin() + shapePart, bytes.end());
}

// Writes a chart and reads it into a new one of the given kind. The result of Read goes out
// through ok because gtest's ASSERT macros can't be used in a function that returns a value;
// callers should assert ok before they look at the members.
template <class Chart>
Ref<Chart> readChartBack(const TessaryChartBase* chart, bool* ok) {
    std::vector<uint8_t> bytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return chart->Write(s, nullptr); });
    auto back = make<Chart>(nullptr);
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    *ok = back->Read(&in, nullptr);
    // Read has to consume exactly what Write produced. Bytes left over would mean that the two
    // disagree on the layout, even if Read reported success.
    EXPECT_EQ(in.GetBytesRemaining(), 0u);
    return back;
}

TEST(ChartRecords, EmptyChartLayoutsAndSeriesHaveTheirLengths) {
    auto chart = make<TessaryBarChart>(nullptr);
    EXPECT_TRUE(chart->m_bVertical && chart->m_bClustered && chart->m_bShowLegend);
    EXPECT_EQ(chart->m_eBarType, 0);
    // Three flags were just seen to be true, yet every byte here is zero: the chart's flags leave
    // no trace in the stream.
    EXPECT_EQ(chartTail(chart.get()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0}));

    auto layout = make<TessaryChartLayout>();
    layout->SetLayout_(0.1, 0.2, 0.5, 0.4);
    std::vector<uint8_t> layoutBytes =
        BytesWrittenBy([&](BaseBinaryOutputStream* s) { return layout->Write(s, nullptr); });
    // Two bytes and four doubles: 2 + 4 * 8 = 34. The first byte is the inner flag and the second
    // tells whether an area follows, so a layout without an area is only the two bytes checked
    // below.
    ASSERT_EQ(layoutBytes.size(), 34u);
    EXPECT_EQ(layout->GetLength(), 34u);
    EXPECT_EQ(layoutBytes[0], 0);
    EXPECT_EQ(layoutBytes[1], 1);
    auto inner = make<TessaryChartLayout>();
    inner->m_bInner = true;
    EXPECT_EQ(BytesWrittenBy([&](BaseBinaryOutputStream* s) { return inner->Write(s, nullptr); }),
              (std::vector<uint8_t>{1, 0}));
    auto layoutBack = make<TessaryChartLayout>();
    MemoryInputStream layoutIn(layoutBytes.data(), uint32_t(layoutBytes.size()));
    ASSERT_TRUE(layoutBack->Read(&layoutIn, nullptr));
    ASSERT_NE(layoutBack->m_pArea, nullptr);
    // The third argument of SetLayout_ comes back as the width and the second as y, which fixes
    // the order as x, y, width, height.
    EXPECT_EQ(layoutBack->m_pArea->GetWidth(), 0.5);
    EXPECT_EQ(layoutBack->m_pArea->GetY(), 0.2);

    // Label absent, two values: colour and presence byte, count, and per slot a presence byte
    // and the two doubles.
    auto series = make<TessaryDataSeries>();
    series->GetOrCreateDataValue(0)->m_dYValue = 1.5;
    series->GetOrCreateDataValue(1)->m_dYValue = -2;
    std::vector<uint8_t> seriesBytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return series->Write(s); });
    EXPECT_EQ(seriesBytes.size(), 5u + 2 + 2 * (1 + 16));
    EXPECT_EQ(series->GetLength(), seriesBytes.size());
    auto category = make<TessaryDataCategory>();
    // A category without a label is the same five bytes that open a series, four of colour and one
    // zero for the missing label, with no value count after them.
    EXPECT_EQ(BytesWrittenBy([&](BaseBinaryOutputStream* s) { return category->Write(s); }),
              (std::vector<uint8_t>{0xFF, 0, 0, 0, 0}));
}

TEST(ChartRecords, SlotsGrowToTheIndexAndRefuseIndexesTheStreamCannotCount) {
    auto chart = make<TessaryLineChart>(nullptr);
    // Asking for index 2 in an empty chart makes three slots but only one series. Slots 0 and 1
    // stay null, so code that walks the series must check each one.
    TessaryDataSeries* third = chart->GetOrCreateDataSeries(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(chart->GetSeriesCount(), 3u);
    EXPECT_EQ(chart->GetSeries(0), nullptr);
    EXPECT_EQ(chart->GetSeries(1), nullptr);
    EXPECT_EQ(chart->GetOrCreateDataSeries(2), third);
    // An index that is too large gives null instead of an error, so callers with large indexes
    // must check the result.
    EXPECT_EQ(chart->GetOrCreateDataSeries(65535), nullptr);
    EXPECT_EQ(chart->GetOrCreateDataCategory(70000), nullptr);
    EXPECT_EQ(third->GetOrCreateDataValue(65535), nullptr);
    // The last index allowed: it makes 65535 slots, the largest count that 16 bits hold. Index
    // 65535 would need a count of 65536.
    EXPECT_NE(third->GetOrCreateDataValue(65534), nullptr);
    EXPECT_EQ(third->GetValueCount(), 65535u);
}

TEST(ChartRecords, AChartWithBlankCellsCopiesThroughTheStreamWithoutTitleOrFlags) {
    auto chart = make<TessaryPieChart>(nullptr);
    chart->m_psTitle = String::literal(u"Sales");
    chart->m_b3D = true;
    chart->m_bShowLegend = false;
    chart->m_bDoughnut = true;
    chart->GetOrCreateDataCategory(0)->SetLabel(String::literal(u"North").get());
    // Category slot 1 is skipped, as is value slot 1 below, so the stream must record gaps as well
    // as entries.
    chart->GetOrCreateDataCategory(2)->SetLabel(String::literal(u"East").get());
    TessaryDataSeries* series = chart->GetOrCreateDataSeries(1);
    series->SetLabel(String::literal(u"2024").get());
    series->m_color_ = 0x336699FF;
    series->GetOrCreateDataValue(0)->m_dYValue = 10.5;
    series->GetOrCreateDataValue(2)->m_dYValue = 30;  // slot 1 is a blank cell
    // This link from a value to its category is set only to show that it doesn't survive the
    // stream; a reader has to pair values and categories by index.
    series->GetValue(0)->m_pCategory = chart->GetCategory(0);
    chart->m_pPlotArea = make<TessaryChartLayout>();
    chart->m_pPlotArea->SetLayout_(0.1, 0.1, 0.8, 0.7);

    bool ok = false;
    Ref<TessaryPieChart> back = readChartBack<TessaryPieChart>(chart.get(), &ok);
    ASSERT_TRUE(ok);
    // The title and the three flags come back as a new chart has them, not as they were set. That
    // is why the legend flag is true again after being switched off.
    EXPECT_EQ(back->m_psTitle, nullptr);
    EXPECT_FALSE(back->m_b3D);
    EXPECT_TRUE(back->m_bShowLegend);
    EXPECT_FALSE(back->m_bDoughnut);
    ASSERT_EQ(back->GetCategoryCount(), 3u);
    EXPECT_EQ(back->GetCategory(1), nullptr);
    EXPECT_EQ(back->GetCategory(2)->GetLabel()->u16(), u"East");
    ASSERT_EQ(back->GetSeriesCount(), 2u);
    EXPECT_EQ(back->GetSeries(0), nullptr);
    const TessaryDataSeries* seriesBack = back->GetSeries(1);
    EXPECT_EQ(seriesBack->GetLabel()->u16(), u"2024");
    EXPECT_EQ(seriesBack->m_color_, 0x336699FFu);
    ASSERT_EQ(seriesBack->GetValueCount(), 3u);
    EXPECT_EQ(seriesBack->GetValue(0)->m_dYValue, 10.5);
    EXPECT_EQ(seriesBack->GetValue(0)->m_pCategory, nullptr);
    // A blank cell returns as a null slot, not as a value of 0, and it still counts: the value
    // after it keeps index 2.
    EXPECT_EQ(seriesBack->GetValue(1), nullptr);
    EXPECT_EQ(seriesBack->GetValue(2)->m_dYValue, 30);
    ASSERT_NE(back->m_pPlotArea, nullptr);
    EXPECT_EQ(back->m_pPlotArea->m_pArea->GetHeight(), 0.7);
    EXPECT_EQ(back->m_pTitleArea, nullptr);
}

// The object-stream fuzz target reads a first byte of 0xF1 as a pie chart's stream; its seed is
// this chart with a blank cell. With TSR_WRITE_FUZZ_SEEDS set the test writes it.
TEST(ChartRecords, TheFuzzSeedIsThePieChartWithABlankCell) {
    auto chart = make<TessaryPieChart>(nullptr);
    chart->GetOrCreateDataCategory(1)->SetLabel(String::literal(u"b").get());
    chart->GetOrCreateDataSeries(0)->GetOrCreateDataValue(1)->m_dYValue = 2;
    chart->m_pTitleArea = make<TessaryChartLayout>();
    chart->m_pTitleArea->SetLayout_(0.1, 0.2, 0.3, 0.4);
    std::vector<uint8_t> bytes = {0xF1};
    const std::vector<uint8_t> stream =
        BytesWrittenBy([&](BaseBinaryOutputStream* s) { return chart->Write(s, nullptr); });
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    const std::string path = tsr::testing::FixturePath("../../fuzz/seeds/drawing_object_stream/pie_chart.bin");
    // When the variable is set, the file is rewritten just before the comparison, so the check
    // then passes by itself. In a normal run it compares against the stored seed, and any change
    // to the chart's stream format fails here until the seed is written again.
    if (std::getenv("TSR_WRITE_FUZZ_SEEDS")) tsr::testing::WriteFileBytes(path, bytes);
    EXPECT_EQ(tsr::testing::ReadFileBytes(path), bytes);
}

TEST(ChartRecords, AStreamThatEndsInsideTheRecordRaisesTheReadError) {
    auto chart = make<TessaryBarChart>(nullptr);
    chart->GetOrCreateDataSeries(0)->GetOrCreateDataValue(0)->m_dYValue = 1;
    std::vector<uint8_t> bytes = BytesWrittenBy([&](BaseBinaryOutputStream* s) { return chart->Write(s, nullptr); });
    // Cutting the last five bytes leaves a valid beginning, so Read gets well into the record
    // before it runs out of data. It must then raise the read error instead of returning a
    // half-filled chart.
    bytes.resize(bytes.size() - 5);
    auto back = make<TessaryBarChart>(nullptr);
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { back->Read(&in, nullptr); }));
}

TEST(ChartCopies, KindsCopyTheirOwnMembersButNotTheData) {
    auto pie = make<TessaryPieChart>(nullptr);
    pie->m_bDoughnut = true;
    // GetObjectCopy gives a chart of the same kind with initial values, so the doughnut flag is
    // not carried over. Copy_, tested below, is the call that carries members into an existing
    // chart.
    Ref<TessaryObjectBase> empty = pie->GetObjectCopy();
    auto* emptyPie = dynamic_cast<TessaryPieChart*>(empty.get());
    ASSERT_NE(emptyPie, nullptr);
    EXPECT_FALSE(emptyPie->m_bDoughnut);
    EXPECT_NE(dynamic_cast<TessaryRadarChart*>(make<TessaryRadarChart>(nullptr)->GetObjectCopy().get()), nullptr);

    auto source = make<TessaryBarChart>(nullptr);
    source->m_psTitle = String::literal(u"Title");
    source->m_bStacked = true;
    source->m_bVertical = false;
    source->m_eBarType = 2;
    source->m_pPlotArea = make<TessaryChartLayout>();
    source->m_pPlotArea->SetLayout_(0.2, 0.3, 0.4, 0.5);
    source->GetOrCreateDataSeries(0);
    auto target = make<TessaryBarChart>(nullptr);
    // The target starts with a legend area that the source lacks. Copy_ must clear it, not merely
    // skip what the source doesn't have.
    target->m_pLegendArea = make<TessaryChartLayout>();
    source->Copy_(target.get());
    ASSERT_NE(target->m_psTitle, nullptr);
    // The title and the plot area are duplicated, so changing one chart's copy later leaves the
    // other chart alone.
    EXPECT_NE(target->m_psTitle.get(), source->m_psTitle.get());
    EXPECT_EQ(target->m_psTitle->u16(), u"Title");
    EXPECT_TRUE(target->m_bStacked);
    EXPECT_FALSE(target->m_bVertical);
    EXPECT_EQ(target->m_eBarType, 2);
    ASSERT_NE(target->m_pPlotArea, nullptr);
    EXPECT_NE(target->m_pPlotArea->m_pArea.get(), source->m_pPlotArea->m_pArea.get());
    EXPECT_EQ(target->m_pPlotArea->m_pArea->GetX(), 0.2);
    EXPECT_EQ(target->m_pLegendArea, nullptr);
    // The source has one series and the target gets none: chart data has to be carried over
    // separately.
    EXPECT_EQ(target->GetSeriesCount(), 0u);
}

TEST(Diagrams, TheShapeGroupFollowsTheFrameAndOnlyTheDiagramsOwnCopyTakesIt) {
    auto diagram = make<TessaryDiagram>(nullptr);
    auto member = make<QuilletRectangle>(diagram->m_pShapes.get());
    member->SetExtent_(2, 2, 10, 20);
    diagram->m_pShapes->GetSubObjects().push_back(member);
    // The qualified calls set the frame to (1, 1)-(4, 3) through the base class, past the
    // diagram's own versions, so the shape group stays where it is. Only the SetEnd_ call after
    // them moves the group.
    diagram->TessaryGraphicObjectBase::SetPosition_(1, 1);
    diagram->TessaryGraphicObjectBase::SetEnd_(4, 3);
    diagram->SetEnd_(5, 5);
    double right = 0, bottom = 0, left = 0, top = 0;
    diagram->m_pShapes->GetExtent(&left, &top, &right, &bottom);
    // The frame's end went from (4, 3) to (5, 5), a shift of 1 and 2. The member's right and
    // bottom edges shift by the same amounts, from 10 to 11 and from 20 to 22; they are not scaled
    // with the frame.
    EXPECT_DOUBLE_EQ(right, 11);
    EXPECT_DOUBLE_EQ(bottom, 22);

    Ref<TessaryObjectBase> general = diagram->copy();
    auto* generalDiagram = dynamic_cast<TessaryDiagram*>(general.get());
    ASSERT_NE(generalDiagram, nullptr);
    // The general copy is a diagram with an empty group, so a caller that needs the shapes must
    // use Copy_.
    EXPECT_TRUE(generalDiagram->m_pShapes->GetSubObjects().empty());
    auto target = make<TessaryDiagram>(nullptr);
    diagram->Copy_(target.get());
    ASSERT_EQ(target->m_pShapes->GetSubObjects().size(), 1u);
    // The target receives its own copy of the member, not a second reference to the source's.
    EXPECT_NE(target->m_pShapes->GetSubObjects()[0].get(), diagram->m_pShapes->GetSubObjects()[0].get());
}

TEST(ShapeTextBody, SizeIsTheShapesLessTheInsets) {
    auto shape = make<QuilletRectangle>(nullptr);
    shape->SetExtent_(0, 0, 3, 2);
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    // The insets take 0.2 from the width and 0.1 from the height: 3 - 0.2 = 2.8 and 2 - 0.1 = 1.9.
    EXPECT_DOUBLE_EQ(text->GetWidth(), 2.8);
    EXPECT_DOUBLE_EQ(text->GetHeight(), 1.9);
    shape->SetExtent_(0, 0, 0.15, 2);
    // The same text object follows the shape's new size without being fetched again. 0.15 - 0.2
    // would be negative, so the width stops at 0.
    EXPECT_EQ(text->GetWidth(), 0);
}

}  // namespace
}  // namespace tsr
