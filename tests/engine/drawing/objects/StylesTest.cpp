// Fills (with their gradients, patterns and colours), line styles and the effect and info holders:
// defaults, what the plain setters tell the document and in which order, copies, and their records
// in the object stream, which comes from the clipboard and so is read as outside input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryStyles.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/engine/drawing/objects/StyleWriteBackProbe.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using Log = std::vector<std::string>;

template <typename Record>
std::vector<uint8_t> recordBytes(const Record& record) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return record.Write(out, nullptr); });
}

template <typename Record>
bool readRecord(Record& record, const std::vector<uint8_t>& bytes) {
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return record.Read(&in, nullptr);
}

Ref<ImageAttributes1> samplePicture() {
    auto picture = make<ImageAttributes1>();
    picture->m_uiOriginalWidth = -3;
    picture->m_uiOriginalHeight = 200;
    picture->m_usXRatio = 1000;
    picture->m_usYRatio = 500;
    picture->m_type = ImageAttributes1::PNG;
    picture->m_pData_ = Data::create(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1});
    return picture;
}

// Restores the engine's client colour form when a test that changes it ends.
class ClientColourFormGuard {
public:
    ClientColourFormGuard() : m_saved(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType()) {}
    ~ClientColourFormGuard() { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(m_saved); }

private:
    int32_t m_saved;
};

TEST(FillStyleTest, ANewFillIsEmptyOpaqueAndWritesItsNoColourMarker) {
    auto fill = make<TessaryFillStyle>(nullptr);
    EXPECT_EQ(0, fill->GetFillType());
    EXPECT_EQ(0xFFFFFFFFu, fill->GetColor_());
    EXPECT_EQ(1.0, fill->GetOpacity());
    const auto bytes = recordBytes(*fill);
    ASSERT_EQ(14u, bytes.size());
    EXPECT_EQ(fill->GetLength(), bytes.size());
    EXPECT_EQ(0xFFFFFF00u, tsr::testing::LE32At(bytes, 2));

    fill->SetColor_(0x11223300);
    EXPECT_EQ(0x112233FFu, fill->GetColor_());
    EXPECT_EQ(0x112233FFu, fill->m_color);
}

TEST(FillStyleTest, APictureMakesAPictureFillAndTheSamePictureAgainChangesNothing) {
    auto fill = make<TessaryFillStyle>(nullptr);
    auto picture = samplePicture();
    fill->SetImage_(picture);
    EXPECT_EQ(2, fill->GetFillType());
    EXPECT_EQ(picture.get(), fill->GetImage());

    fill->SetFillType_(1);
    fill->SetImage_(picture);
    EXPECT_EQ(1, fill->GetFillType());

    fill->SetImage_(nullptr);
    EXPECT_EQ(0, fill->GetFillType());
    EXPECT_EQ(nullptr, fill->GetImage());
}

TEST(FillStyleTest, GradientAndPatternStayWhenTheFillTurnsFromOneToTheOther) {
    auto fill = make<TessaryFillStyle>(nullptr);
    TessaryGradient* gradient = fill->GetOrCreateGradient();
    EXPECT_EQ(3, fill->GetFillType());
    EXPECT_EQ(fill.get(), gradient->m_pParent);
    TessaryPattern* pattern = fill->GetOrCreatePattern();
    EXPECT_EQ(4, fill->GetFillType());
    EXPECT_EQ(gradient, fill->m_pGradient.get());
    EXPECT_EQ(gradient, fill->GetOrCreateGradient());
    EXPECT_EQ(3, fill->GetFillType());
    EXPECT_EQ(pattern, fill->GetOrCreatePattern());
}

// Each plain setter of the fill and line of a drawn shape: the write-back calls and change marks
// it makes, in order. Every write-back call must see the values from before the edit, and the
// value must be stored afterwards.
TEST(StyleWriteBackTest, EachSetterCallsTheDocumentBeforeStoringAndMarksAsItShould) {
    struct Case {
        const char* name;
        std::function<void(TessaryGraphicObjectBase*)> edit;
        Log expected;
    };
    auto picture = samplePicture();
    const Case cases[] = {
        {"fill type", [](auto* s) { s->GetFillStyle()->SetFillType(1); }, {"SetShapeFillType(1)"}},
        {"fill colour",
         [](auto* s) { s->GetFillStyle()->SetColor(0x11223344); },
         {"SetShapeFillColor(0x11223344)", "dirty"}},
        {"fill colour given as 0xRRGGBBAA",
         [](auto* s) { s->GetFillStyle()->DoSetColor(0x55667700); },
         {"SetShapeFillColor(0x55667700)", "dirty"}},
        {"fill opacity", [](auto* s) { s->GetFillStyle()->SetOpacity(0.25); }, {"SetShapeFillOpacity(0.25)", "dirty"}},
        {"fill picture", [&](auto* s) { s->GetFillStyle()->SetImage(picture); }, {"dirty"}},
        {"line on", [](auto* s) { s->GetLineStyle()->SetHasLine(true); }, {"SetShapeHasLine(true)", "dirty"}},
        {"line colour",
         [](auto* s) { s->GetLineStyle()->SetColor(0xA0B0C0D0); },
         {"SetShapeLineColor(0xA0B0C0D0)", "dirty"}},
        // The shape's own thickness setter marks the change; the line style leaves it to it.
        {"line thickness", [](auto* s) { s->GetLineStyle()->SetThickness(2.5); }, {"SetShapeLineThickness(2.5)"}},
        {"line dash style", [](auto* s) { s->GetLineStyle()->SetStyle(3); }, {"SetShapeLineStyle(3)", "dirty"}},
        {"line opacity", [](auto* s) { s->GetLineStyle()->SetOpacity(0.5); }, {"SetShapeLineOpacity(0.5)", "dirty"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = make<tsr::testing::StyleProbeOwner>();
        auto shape = make<QuilletRectangle>(owner.get());
        const std::string before = tsr::testing::StyleSnapshot(shape.get());
        c.edit(shape.get());
        auto* probe = owner->Probe();
        EXPECT_EQ(c.expected, probe->Texts());
        for (const auto& seen : probe->m_snapshotsAtCall) EXPECT_EQ(before, seen);
        for (const auto& call : probe->m_calls)
            if (call.name != "dirty") {
                EXPECT_EQ(shape.get(), call.shape);
            }
        EXPECT_NE(before, tsr::testing::StyleSnapshot(shape.get()));
    }
}

TEST(StyleWriteBackTest, TheDocumentGetsTheClientFormAndTheStyleKeepsTheModelForm) {
    ClientColourFormGuard guard;
    EngineDefaults::GetEngineDefaults()->SetClientColorTypeARGB();
    auto owner = make<tsr::testing::StyleProbeOwner>();
    auto shape = make<QuilletRectangle>(owner.get());

    shape->GetLineStyle()->SetColor(0x80112233);
    EXPECT_EQ(0x112233FFu, shape->GetLineStyle()->GetColor_());
    EXPECT_EQ(0xFF112233u, shape->GetLineStyle()->GetColor());
    // The fill converts before writing back: its interface takes 0xRRGGBBAA.
    shape->GetFillStyle()->SetColor(0x80445566);
    EXPECT_EQ(0x445566FFu, shape->GetFillStyle()->GetColor_());
    EXPECT_EQ((Log{"SetShapeLineColor(0x80112233)", "dirty", "SetShapeFillColor(0x44556680)", "dirty"}),
              owner->Texts());
}

TEST(StyleWriteBackTest, StylesWithoutADocumentOnlyStore) {
    auto loose = make<QuilletRectangle>(nullptr);
    loose->GetFillStyle()->SetColor(0x01020304);
    loose->GetLineStyle()->SetStyle(4);
    EXPECT_EQ(0x010203FFu, loose->GetFillStyle()->GetColor_());
    EXPECT_EQ(4, loose->GetLineStyle()->GetStyle());

    auto ownerless = make<TessaryLineStyle>(nullptr);
    ownerless->SetThickness(3);
    EXPECT_EQ(3, ownerless->GetThickness());
    auto fillOfNothing = make<TessaryFillStyle>(nullptr);
    fillOfNothing->SetFillType(4);
    fillOfNothing->SetOpacity(0.1);
    EXPECT_EQ(4, fillOfNothing->GetFillType());
    EXPECT_EQ(0.1, fillOfNothing->GetOpacity());
}

// A slide that notes being marked changed.
class DirtyCountingSlide : public Slide {
public:
    using Slide::Slide;
    void SetDirty() override { ++m_dirtyMarks; }
    int m_dirtyMarks = 0;
};

TEST(FillStyleTest, ASlideBackgroundIsMarkedChangedByColourAndPictureOnly) {
    auto document = make<PresentationDocument>();
    document->m_pPPTInfo = make<PPTInfo>();
    // A slide's kept record; its drawing holds no OfficeArt records, so the background goes
    // nowhere in it.
    auto keptRecordHolder = make<SlideContainer>();
    SlideContainerBase* keptRecord = keptRecordHolder.get();
    struct Case {
        const char* name;
        std::function<void(TessaryFillStyle*)> edit;
        int dirtyMarks;
    };
    auto picture = samplePicture();
    const Case cases[] = {
        {"type", [](auto* f) { f->SetFillType(1); }, 0},
        {"colour", [](auto* f) { f->SetColor(0x11223344); }, 1},
        {"opacity", [](auto* f) { f->SetOpacity(0.5); }, 0},
        {"picture", [&](auto* f) { f->SetImage(picture); }, 1},
    };
    for (const auto& c : cases) {
        for (bool binary : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? " on a binary slide" : " on a slide without records"));
            auto slide = make<DirtyCountingSlide>(document.get());
            if (binary) slide->m_pContainer = keptRecord;
            auto fill = make<TessaryFillStyle>(slide.get());
            c.edit(fill.get());
            EXPECT_EQ(c.dirtyMarks, slide->m_dirtyMarks);
        }
    }
    // A slide outside any presentation still stores what it is given.
    auto loose = make<Slide>(nullptr);
    auto fill = make<TessaryFillStyle>(loose.get());
    fill->SetColor(0x11223344);
    fill->SetImage(picture);
    EXPECT_EQ(0x112233FFu, fill->GetColor_());
    EXPECT_EQ(2, fill->GetFillType());
}

TEST(FillStyleTest, CopyingWritesThroughTheTargetAndTheStoringCopyWritesNothing) {
    auto sourceOwner = make<tsr::testing::StyleProbeOwner>();
    auto source = make<QuilletRectangle>(sourceOwner.get());
    source->GetFillStyle()->SetFillType_(1);
    source->GetFillStyle()->SetColor_(0x10203040);
    source->GetFillStyle()->SetOpacity_(0.75);

    auto targetOwner = make<tsr::testing::StyleProbeOwner>();
    auto target = make<QuilletRectangle>(targetOwner.get());
    source->GetFillStyle()->setContent(target->GetFillStyle());
    EXPECT_EQ(
        (Log{"SetShapeFillType(1)", "SetShapeFillColor(0x102030FF)", "dirty", "SetShapeFillOpacity(0.75)", "dirty"}),
        targetOwner->Texts());
    EXPECT_TRUE(sourceOwner->Texts().empty());
    EXPECT_EQ(0x102030FFu, target->GetFillStyle()->GetColor_());
    EXPECT_EQ(0.75, target->GetFillStyle()->GetOpacity());

    auto quiet = make<QuilletRectangle>(targetOwner.get());
    targetOwner->Probe()->Clear();
    source->GetFillStyle()->setContent_(quiet->GetFillStyle());
    EXPECT_TRUE(targetOwner->Texts().empty());
    EXPECT_EQ(1, quiet->GetFillStyle()->GetFillType());
    EXPECT_EQ(0x102030FFu, quiet->GetFillStyle()->GetColor_());
    EXPECT_EQ(0.75, quiet->GetFillStyle()->GetOpacity());

    // A picture is shared, not copied.
    auto pictureFill = make<TessaryFillStyle>(nullptr);
    pictureFill->SetImage_(samplePicture());
    auto pictureCopy = pictureFill->copy();
    EXPECT_EQ(2, pictureCopy->GetFillType());
    EXPECT_EQ(pictureFill->GetImage(), pictureCopy->GetImage());
}

TEST(FillStyleTest, ACopiedGradientOrPatternBelongsToTheFillItWasCopiedInto) {
    Ref<TessaryFillStyle> gradientCopy, patternCopy;
    {
        auto source = make<TessaryFillStyle>(nullptr);
        TessaryGradient* gradient = source->GetOrCreateGradient();
        gradient->SetGradientStyle(2);
        gradient->SetAngle(45);
        gradient->m_direction = 7;
        gradient->m_bRotateWithShape = false;
        gradient->SetGradientColor_(0, 0x000000FF);
        gradient->SetGradientColor_(1, 0xFFFFFFFF);
        gradientCopy = make<TessaryFillStyle>(nullptr);
        source->setContent_(gradientCopy.get());

        TessaryPattern* pattern = source->GetOrCreatePattern();
        pattern->SetPatternType(12);
        pattern->SetForegroundColor_(0x11111100);
        pattern->SetImage_(samplePicture());
        patternCopy = source->copy();
    }
    // The source is gone: the copies must not lean on it.
    ASSERT_TRUE(gradientCopy->m_pGradient);
    TessaryGradient* gradient = gradientCopy->m_pGradient.get();
    EXPECT_EQ(gradientCopy.get(), gradient->m_pParent);
    EXPECT_EQ(3, gradientCopy->GetFillType());
    EXPECT_EQ(2, gradient->GetGradientStyle());
    EXPECT_EQ(45, gradient->GetAngle());
    EXPECT_EQ(7, gradient->m_direction);
    EXPECT_FALSE(gradient->m_bRotateWithShape);
    ASSERT_EQ(2u, gradient->GetGraduationColors().size());
    EXPECT_EQ(0xFFFFFFFFu, gradient->GetGraduationColors()[0]->GetColor_());

    ASSERT_TRUE(patternCopy->m_pPattern);
    TessaryPattern* pattern = patternCopy->m_pPattern.get();
    EXPECT_EQ(patternCopy.get(), pattern->m_pParent);
    EXPECT_EQ(4, patternCopy->GetFillType());
    EXPECT_EQ(12, pattern->GetPatternType());
    EXPECT_EQ(0x11111100u, pattern->GetForegroundColor_());
    EXPECT_EQ(0xFFFFFF00u, pattern->GetBackgroundColor_());
    EXPECT_NE(nullptr, pattern->GetImage());
}

TEST(GradientTest, AnglesAreKeptWithinHalfATurnEitherWay) {
    struct Case {
        double given, kept;
    } cases[] = {{190, -170}, {-180, -180}, {180, -180}, {0, 0}, {-190, 170}, {540, -180}, {179.5, 179.5}};
    auto gradient = make<TessaryGradient>(nullptr);
    for (const auto& c : cases) {
        gradient->SetAngle(c.given);
        EXPECT_EQ(c.kept, gradient->GetAngle()) << c.given;
    }
}

TEST(GradientTest, StopsAreKeptFromTheHighestPositionDown) {
    const std::vector<std::vector<double>> orders = {{0, 0.5, 1}, {1, 0.5, 0}, {0.5, 0, 1}, {1, 0, 0.5}};
    for (const auto& order : orders) {
        auto gradient = make<TessaryGradient>(nullptr);
        for (double position : order) gradient->SetGradientColor_(position, static_cast<uint32_t>(position * 100));
        const auto& stops = gradient->GetGraduationColors();
        ASSERT_EQ(3u, stops.size());
        EXPECT_EQ(1, stops[0]->GetPercentage());
        EXPECT_EQ(0.5, stops[1]->GetPercentage());
        EXPECT_EQ(0, stops[2]->GetPercentage());
        EXPECT_EQ(50u, stops[1]->GetColor_());
    }
    auto gradient = make<TessaryGradient>(nullptr);
    gradient->SetGradientColor_(0.5, 1);
    gradient->SetGradientColor_(0.25, 2);
    gradient->SetGradientColor_(0.5, 3);
    ASSERT_EQ(2u, gradient->GetGraduationColors().size());
    EXPECT_EQ(3u, gradient->GetGraduationColors()[0]->GetColor_());
}

TEST(LineStyleTest, ANewLineStyleIsAnOpaqueBlackHairlineThatIsNotDrawn) {
    auto line = make<TessaryLineStyle>(nullptr);
    EXPECT_FALSE(line->GetHasLine());
    EXPECT_EQ(0x000000FFu, line->GetColor_());
    EXPECT_EQ(0.75, line->GetThickness());
    EXPECT_EQ(0, line->GetStyle());
    EXPECT_EQ(1.0, line->GetOpacity());
    line->SetColor_(0xABCDEF00);
    EXPECT_EQ(0xABCDEFFFu, line->GetColor_());
}

TEST(LineStyleTest, ACopyKeepsItsShapeAndEverythingButTheDashStyle) {
    auto owner = make<tsr::testing::StyleProbeOwner>();
    auto shape = make<QuilletRectangle>(owner.get());
    TessaryLineStyle* line = shape->GetLineStyle();
    line->SetHasLine_(true);
    line->SetColor_(0x12345678);
    line->SetThickness_(4);
    line->SetStyle_(kTessaryLineDashed);
    line->SetOpacity_(0.3);

    auto copy = line->copy();
    EXPECT_EQ(shape.get(), copy->m_pShape);
    EXPECT_EQ(kTessaryLineSolid, copy->GetStyle());
    EXPECT_TRUE(copy->GetHasLine());
    EXPECT_EQ(0x123456FFu, copy->GetColor_());
    EXPECT_EQ(4, copy->GetThickness());
    EXPECT_EQ(0.3, copy->GetOpacity());
    // The copy is filled through the writing setters, so the shape's document hears of it.
    EXPECT_EQ((Log{"SetShapeHasLine(true)", "dirty", "SetShapeLineThickness(4)", "SetShapeLineOpacity(0.3)", "dirty"}),
              owner->Texts());
}

TEST(StyleRecordsTest, LineRecordIs23BytesAndComesBackEqual) {
    auto line = make<TessaryLineStyle>(nullptr);
    line->SetHasLine_(true);
    line->m_color = 0x11223344;
    line->SetThickness_(1.25);
    line->SetStyle_(-2);
    line->SetOpacity_(0.4);
    const auto bytes = recordBytes(*line);
    ASSERT_EQ(23u, bytes.size());
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(0x11223344u, tsr::testing::LE32At(bytes, 1));

    auto back = make<TessaryLineStyle>(nullptr);
    EXPECT_TRUE(readRecord(*back, bytes));
    EXPECT_TRUE(back->GetHasLine());
    EXPECT_EQ(0x11223344u, back->m_color);
    EXPECT_EQ(1.25, back->GetThickness());
    EXPECT_EQ(-2, back->GetStyle());
    EXPECT_EQ(0.4, back->GetOpacity());
}

TEST(StyleRecordsTest, FillGradientPatternAndColourRecordsComeBackEqual) {
    auto fill = make<TessaryFillStyle>(nullptr);
    fill->SetImage_(samplePicture());
    fill->SetOpacity_(0.6);
    fill->m_color = 0x01020300;
    const auto fillBytes = recordBytes(*fill);
    EXPECT_EQ(18u + 14u + 6u, fillBytes.size());
    EXPECT_EQ(fill->GetLength(), fillBytes.size());
    auto fillBack = make<TessaryFillStyle>(nullptr);
    EXPECT_TRUE(readRecord(*fillBack, fillBytes));
    EXPECT_EQ(2, fillBack->GetFillType());
    EXPECT_EQ(0x01020300u, fillBack->m_color);
    EXPECT_EQ(0.6, fillBack->GetOpacity());
    ImageAttributes1* picture = fillBack->GetImage();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(-3, picture->m_uiOriginalWidth);
    EXPECT_EQ(200, picture->m_uiOriginalHeight);
    EXPECT_EQ(1000, picture->m_usXRatio);
    EXPECT_EQ(500, picture->m_usYRatio);
    EXPECT_EQ(ImageAttributes1::PNG, picture->m_type);
    EXPECT_EQ(fill->GetImage()->m_pData_->vector(), picture->m_pData_->vector());

    auto gradient = make<TessaryGradient>(nullptr);
    gradient->SetGradientStyle_(1);
    gradient->SetAngle_(-30);
    gradient->m_direction = 3;
    gradient->m_bRotateWithShape = false;
    gradient->SetGradientColor_(0.2, 0xAA0000FF);
    gradient->SetGradientColor_(0.8, 0x00BB00FF);
    const auto gradientBytes = recordBytes(*gradient);
    EXPECT_EQ(15u + 2 * 12u, gradientBytes.size());
    EXPECT_EQ(gradient->GetLength(), gradientBytes.size());
    auto gradientBack = make<TessaryGradient>(nullptr);
    EXPECT_TRUE(readRecord(*gradientBack, gradientBytes));
    EXPECT_EQ(1, gradientBack->GetGradientStyle());
    EXPECT_EQ(-30, gradientBack->GetAngle());
    EXPECT_EQ(3, gradientBack->m_direction);
    EXPECT_FALSE(gradientBack->m_bRotateWithShape);
    ASSERT_EQ(2u, gradientBack->GetGraduationColors().size());
    EXPECT_EQ(0.8, gradientBack->GetGraduationColors()[0]->GetPercentage());
    EXPECT_EQ(0x00BB00FFu, gradientBack->GetGraduationColors()[0]->GetColor_());
    EXPECT_EQ(0.2, gradientBack->GetGraduationColors()[1]->GetPercentage());

    auto pattern = make<TessaryPattern>(nullptr);
    pattern->SetPatternType_(53);
    pattern->SetForegroundColor_(0x12345600);
    pattern->SetBackgroundColor_(0x654321FF);
    const auto patternBytes = recordBytes(*pattern);
    EXPECT_EQ(10u, patternBytes.size());
    auto patternBack = make<TessaryPattern>(nullptr);
    EXPECT_TRUE(readRecord(*patternBack, patternBytes));
    EXPECT_EQ(53, patternBack->GetPatternType());
    EXPECT_EQ(0x12345600u, patternBack->GetForegroundColor_());
    EXPECT_EQ(0x654321FFu, patternBack->GetBackgroundColor_());

    auto colour = make<TessaryColor>(0xCAFE0042);
    auto colourBack = make<TessaryColor>();
    EXPECT_TRUE(readRecord(*colourBack, recordBytes(*colour)));
    EXPECT_EQ(0xCAFE0042u, colourBack->GetColor());
}

TEST(StyleRecordsTest, AGradientOrPatternFillReadBackHasItsTypeOnly) {
    for (bool gradient : {true, false}) {
        auto fill = make<TessaryFillStyle>(nullptr);
        if (gradient) fill->GetOrCreateGradient()->SetGradientColor_(0.5, 1);
        else fill->GetOrCreatePattern()->SetPatternType(3);
        const auto bytes = recordBytes(*fill);
        EXPECT_EQ(14u, bytes.size());
        auto back = make<TessaryFillStyle>(nullptr);
        EXPECT_TRUE(readRecord(*back, bytes));
        EXPECT_EQ(gradient ? 3 : 4, back->GetFillType());
        EXPECT_EQ(nullptr, back->m_pGradient.get());
        EXPECT_EQ(nullptr, back->m_pPattern.get());
    }
}

TEST(StyleRecordsTest, EveryRecordCutShortRaisesTheReadError) {
    auto fill = make<TessaryFillStyle>(nullptr);
    fill->SetImage_(samplePicture());
    auto line = make<TessaryLineStyle>(nullptr);
    auto gradient = make<TessaryGradient>(nullptr);
    gradient->SetGradientColor_(0.5, 1);
    gradient->SetGradientColor_(0.1, 2);
    auto pattern = make<TessaryPattern>(nullptr);
    auto colour = make<TessaryColor>();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<void(MemoryInputStream*)> read;
    } cases[] = {
        {"fill", recordBytes(*fill), [](auto* in) { make<TessaryFillStyle>(nullptr)->Read(in, nullptr); }},
        {"line", recordBytes(*line), [](auto* in) { make<TessaryLineStyle>(nullptr)->Read(in, nullptr); }},
        {"gradient", recordBytes(*gradient), [](auto* in) { make<TessaryGradient>(nullptr)->Read(in, nullptr); }},
        {"pattern", recordBytes(*pattern), [](auto* in) { make<TessaryPattern>(nullptr)->Read(in, nullptr); }},
        {"colour", recordBytes(*colour), [](auto* in) { make<TessaryColor>()->Read(in, nullptr); }},
    };
    for (const auto& c : cases) {
        for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
            MemoryInputStream in(c.bytes.data(), static_cast<uint32_t>(cut));
            EXPECT_TRUE(tsr::testing::RaisesReadError([&] { c.read(&in); })) << c.name << " cut at " << cut;
        }
    }
}

std::vector<uint8_t> pictureFillHead(uint32_t pictureLength) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, 2);
    tsr::testing::AppendLE32(bytes, 0xFFFFFFFF);
    tsr::testing::AppendLEDouble(bytes, 1.0);
    tsr::testing::AppendLE32(bytes, pictureLength);
    return bytes;
}

TEST(StyleRecordsTest, APictureLengthIsCheckedAgainstTheStreamAndThePictureAgainstItsLength) {
    // A length past the end is refused before anything is made for it.
    for (uint32_t length : {0xFFFFFFF0u, 15u}) {
        auto bytes = pictureFillHead(length);
        bytes.insert(bytes.end(), 14, 0);
        MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        auto fill = make<TessaryFillStyle>(nullptr);
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { fill->Read(&in, nullptr); })) << length;
    }

    // The picture inside claims more bytes than its length leaves it.
    auto bytes = pictureFillHead(16);
    std::vector<uint8_t> picture(10, 0);
    tsr::testing::AppendLE32(picture, 3);
    picture.insert(picture.end(), {0xAB, 0xCD});
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    auto fill = make<TessaryFillStyle>(nullptr);
    EXPECT_FALSE(readRecord(*fill, bytes));

    // A picture fill written without a picture reads back without one.
    auto empty = make<TessaryFillStyle>(nullptr);
    empty->SetFillType_(2);
    const auto emptyBytes = recordBytes(*empty);
    EXPECT_EQ(18u, emptyBytes.size());
    auto back = make<TessaryFillStyle>(nullptr);
    EXPECT_TRUE(readRecord(*back, emptyBytes));
    EXPECT_EQ(2, back->GetFillType());
    EXPECT_EQ(nullptr, back->GetImage());
}

TEST(StyleRecordsTest, RefusedWritesAnswerNo) {
    tsr::testing::FailingOutputStream refusing;
    auto fill = make<TessaryFillStyle>(nullptr);
    fill->SetImage_(samplePicture());
    auto gradient = make<TessaryGradient>(nullptr);
    gradient->SetGradientColor_(0.5, 1);
    EXPECT_FALSE(fill->Write(&refusing, nullptr));
    EXPECT_FALSE(make<TessaryLineStyle>(nullptr)->Write(&refusing, nullptr));
    EXPECT_FALSE(gradient->Write(&refusing, nullptr));
    EXPECT_FALSE(make<TessaryPattern>(nullptr)->Write(&refusing, nullptr));
}

TEST(EffectStylesTest, HoldersStartAtTheirDefaultsAndStreamNothing) {
    auto shadow = make<TessaryShadowStyle>(nullptr);
    EXPECT_FALSE(shadow->GetHasShadow());
    EXPECT_EQ(1, shadow->GetShadowStyle());
    TessaryColor* colour = shadow->GetColor();
    EXPECT_EQ(colour, shadow->GetColor());
    EXPECT_EQ(0x000000FFu, colour->GetColor());

    auto edge = make<TessaryEdgeStyle>(nullptr);
    EXPECT_EQ(0x000000FFu, edge->GetGlowColor()->GetColor());
    auto replacement = make<TessaryColor>(0x00FF00FF);
    edge->SetGlowColor_(replacement);
    EXPECT_EQ(replacement.get(), edge->GetGlowColor());
    edge->SetGlowColor_(nullptr);
    EXPECT_EQ(0x000000FFu, edge->GetGlowColor()->GetColor());
    EXPECT_NE(replacement.get(), edge->GetGlowColor());

    shadow->SetHasShadow_(true);
    shadow->SetDistance_(3);
    MemoryOutputStream out;
    EXPECT_TRUE(shadow->Write(&out, nullptr));
    EXPECT_TRUE(tsr::testing::WrittenBytes(out).empty());
    EXPECT_EQ(0u, shadow->GetLength());
    const uint8_t one = 1;
    MemoryInputStream in(&one, 1);
    EXPECT_TRUE(make<TessaryCropInfo>(nullptr)->Read(&in, nullptr));
    EXPECT_EQ(1u, in.GetBytesRemaining());
}

TEST(EffectStylesTest, AShadowStreamedWithItsShapeComesBackWithItsDefaults) {
    auto shape = make<QuilletRectangle>(nullptr);
    shape->SetExtent_(0, 0, 2, 1);
    const uint32_t lengthWithout = shape->GetLength();
    TessaryShadowStyle* shadow = shape->GetShadowStyle();
    shadow->SetHasShadow_(true);
    shadow->SetDistance_(3);
    // Only the presence byte is counted, and it is there with or without the holder.
    EXPECT_EQ(lengthWithout, shape->GetLength());

    MemoryOutputStream out;
    ASSERT_TRUE(shape->Write(&out, nullptr));
    const auto bytes = tsr::testing::WrittenBytes(out);
    EXPECT_EQ(shape->GetLength(), bytes.size());
    auto back = make<QuilletRectangle>(nullptr);
    EXPECT_TRUE(readRecord(*back, bytes));
    ASSERT_NE(nullptr, back->m_pRareHolders);
    ASSERT_NE(nullptr, back->m_pRareHolders->m_pShadowStyle.get());
    EXPECT_FALSE(back->GetShadowStyle()->GetHasShadow());
    EXPECT_EQ(0, back->GetShadowStyle()->GetDistance());
    EXPECT_EQ(1, back->GetShadowStyle()->GetShadowStyle());
}

TEST(EffectStylesTest, AltTextSharesItsStringsAndNoneClearsThem) {
    auto info = make<TessaryAltTextInfo>(nullptr);
    auto title = String::create(std::u16string(u"Chart of sales"));
    info->SetTitle_(title);
    EXPECT_EQ(title.get(), info->GetTitle());
    info->SetTitle_(title);
    EXPECT_EQ(title.get(), info->GetTitle());
    info->SetTitle_(nullptr);
    EXPECT_EQ(nullptr, info->GetTitle());
    info->SetDescription_(title);
    EXPECT_EQ(title.get(), info->GetDescription());
}

}  // namespace
}  // namespace tsr
