// What the plain setters of a drawn shape tell the document's write-back interface, with which
// values, and in which order relative to storing and marking the owner changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Texts = std::vector<std::string>;

// A rectangle owned by a recording group, so its setters' calls and change marks land in one log.
struct RecordedRectangle {
    Ref<tsr::testing::RecordingDrawingOwner> owner = make<tsr::testing::RecordingDrawingOwner>();
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(owner.get());

    explicit RecordedRectangle(double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0, double rotation = 0) {
        shape->SetExtent_(x1, y1, x2, y2);
        shape->SetRotation_(rotation);
    }
};

TEST(GraphicWriteBackTest, MovingARotatedBoxReportsTheAnchorBoxAfterStoring) {
    RecordedRectangle fixture(0, 0, 4, 2, 1.5707963267948966);
    fixture.shape->SetPosition(10, 10);
    EXPECT_EQ((Texts{"dirty", "SetShapeAdjustedPosition(11, 9)"}), fixture.owner->Texts());
    double x1, y1, x2, y2;
    fixture.shape->GetExtent(&x1, &y1, &x2, &y2);
    EXPECT_EQ((std::vector<double>{10, 10, 14, 12}), (std::vector<double>{x1, y1, x2, y2}));

    fixture.owner->Clear();
    fixture.shape->SetEnd(14, 12);
    EXPECT_EQ((Texts{"SetShapeAdjustedExtent(2, 4)", "dirty"}), fixture.owner->Texts());
}

TEST(GraphicWriteBackTest, OnlyRotationsNearAQuarterTurnAdjustTheAnchorBox) {
    struct Case {
        double rotation;
        const char* position;
        const char* extent;
    };
    const Case cases[] = {
        {1.5707963267948966, "SetShapeAdjustedPosition(11, 9)", "SetShapeAdjustedExtent(2, 4)"},
        {-1.5707963267948966, "SetShapeAdjustedPosition(11, 9)", "SetShapeAdjustedExtent(2, 4)"},
        {0.7853981633974475, "SetShapeAdjustedPosition(11, 9)", "SetShapeAdjustedExtent(2, 4)"},
        {2.3561944901923426, "SetShapeAdjustedPosition(10, 10)", "SetShapeAdjustedExtent(4, 2)"},
        {0, "SetShapeAdjustedPosition(10, 10)", "SetShapeAdjustedExtent(4, 2)"},
    };
    for (const Case& c : cases) {
        RecordedRectangle fixture(0, 0, 4, 2, c.rotation);
        fixture.shape->SetPosition(10, 10);
        fixture.shape->SetEnd(14, 12);
        EXPECT_EQ((Texts{"dirty", c.position, c.extent, "dirty"}), fixture.owner->Texts()) << c.rotation;
    }
}

TEST(GraphicWriteBackTest, RotationIsReportedUnnormalisedAndTheTurnedBoxAfterStoring) {
    RecordedRectangle fixture(0, 0, 4, 2);
    fixture.shape->SetRotation(7.0);
    EXPECT_EQ((Texts{"SetShapeRotation(7)", "dirty", "SetShapeAdjustedPosition(0, 0)", "SetShapeAdjustedExtent(4, 2)"}),
              fixture.owner->Texts());
    EXPECT_EQ(fixture.shape.get(), fixture.owner->Info()->m_calls[0].shape);
    EXPECT_NEAR(0.71681469282042, fixture.shape->GetRotation(), 1e-12);

    fixture.owner->Clear();
    fixture.shape->SetRotation(1.5707963267948966);
    EXPECT_EQ((Texts{"SetShapeRotation(1.5707963267949)", "dirty", "SetShapeAdjustedPosition(1, -1)",
                     "SetShapeAdjustedExtent(2, 4)"}),
              fixture.owner->Texts());
}

TEST(GraphicWriteBackTest, RotatingAFlatBoxReportsTheRotationOnly) {
    RecordedRectangle fixture(0, 0, 0, 2);
    fixture.shape->SetRotation(1);
    EXPECT_EQ((Texts{"SetShapeRotation(1)", "dirty"}), fixture.owner->Texts());
}

// Captures what the shape holds when the document is told of a change.
class ShapeStateAtCall : public OfficeProtocolInfo {
public:
    void SetShapeRotation(TessaryObjectBase* shape, double) override { seen.push_back(shape->GetRotation()); }
    void SetShapeFlipX(TessaryObjectBase* shape, bool) override { seen.push_back(shape->GetFlipX()); }
    void SetShapeType(TessaryObjectBase* shape, int32_t) override {
        seen.push_back(cast<TessaryGraphicObjectBase>(shape)->GetShapeType());
    }
    std::vector<double> seen;
};

TEST(GraphicWriteBackTest, TheDocumentIsToldBeforeTheValueIsStored) {
    auto info = make<ShapeStateAtCall>();
    struct Owner : TessaryObjectGroup {
        explicit Owner(OfficeProtocolInfo* i) : TessaryObjectGroup(nullptr, false), info(i) {}
        OfficeProtocolInfo* GetProtocolInfo() const override { return info; }
        OfficeProtocolInfo* info;
    };
    auto owner = make<Owner>(info.get());
    auto shape = make<QuilletEllipse>(owner.get());
    shape->SetRotation(0.5);
    shape->SetFlipX(true);
    shape->SetShapeType(7);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), info->seen);
    EXPECT_EQ(0.5, shape->GetRotation());
    EXPECT_TRUE(shape->GetFlipX());
    EXPECT_EQ(7, shape->GetShapeType());
}

TEST(GraphicWriteBackTest, RoleAndFlipsAreReportedThenStoredThenMarked) {
    RecordedRectangle fixture;
    fixture.shape->SetShapeType(18);
    fixture.shape->SetFlipY(true);
    EXPECT_EQ((Texts{"SetShapeType(18)", "dirty", "SetShapeFlipY(true)", "dirty"}), fixture.owner->Texts());
}

TEST(GraphicWriteBackTest, ShortcutsGoThroughTheStylesWritingSettersInOrder) {
    RecordedRectangle fixture;
    fixture.shape->SetLineStyles(0x11223344, 2.5, 2);
    fixture.shape->SetLineThickness(1.5);
    const Texts texts = fixture.owner->Texts();
    const auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    EXPECT_LT(at("SetShapeLineColor(0x11223344)"), at("SetShapeLineThickness(2.5)"));
    EXPECT_LT(at("SetShapeLineThickness(2.5)"), at("SetShapeLineStyle(2)"));
    // The style's thickness setter marks nothing; the shortcut marks the owner after it.
    ASSERT_EQ("dirty", texts.back());
    EXPECT_EQ("SetShapeLineThickness(1.5)", texts[texts.size() - 2]);
    EXPECT_EQ(2, fixture.shape->GetLineStyle()->GetStyle());
}

TEST(GraphicShortcutsTest, AColoursAlphaByteBecomesTheOpacity) {
    auto shape = make<QuilletEllipse>(nullptr);
    shape->SetLineColorWithOpacity_(0x12345680);
    EXPECT_EQ(0x123456FFu, shape->GetLineStyle()->GetColor_());
    EXPECT_DOUBLE_EQ(0.5019607843137255, shape->GetLineStyle()->GetOpacity());

    shape->SetFillColorWithOpacity_(0x12345680);
    EXPECT_EQ(0x123456FFu, shape->GetFillStyle()->GetColor_());
    EXPECT_DOUBLE_EQ(0.5019607843137255, shape->GetFillStyle()->GetOpacity());
    EXPECT_EQ(1, shape->GetFillStyle()->GetFillType());
}

TEST(GraphicShortcutsTest, TextRotationIsNormalisedLikeTheShapesAndNonFiniteIsNone) {
    struct Case {
        double given, stored;
    };
    const Case cases[] = {{4.0, -2.28318530717958},
                          {3.14159265358979, -3.14159265358979},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& c : cases) {
        auto shape = make<QuilletEllipse>(nullptr);
        shape->SetTextRotation_(c.given);
        EXPECT_NEAR(c.stored, shape->GetTextRotation(), 1e-12) << c.given;
    }
}

TEST(GraphicSetupFromShapeTest, StylesAreMadeOnlyWhenTheirBitsAreAsked) {
    auto source = make<QuilletEllipse>(nullptr);
    source->SetShapeType_(2);
    RecordedRectangle target;
    target.shape->SetupFromShape(source.get(), 0x200);
    EXPECT_EQ(nullptr, source->m_pLineStyle);
    EXPECT_EQ(nullptr, source->m_pFillStyle);
    EXPECT_EQ(nullptr, target.shape->m_pLineStyle);
    EXPECT_EQ(nullptr, target.shape->m_pFillStyle);
    EXPECT_EQ((Texts{"SetShapeType(2)", "dirty"}), target.owner->Texts());
}

TEST(GraphicSetupFromShapeTest, AttributesAreSetInTheMasksFixedOrder) {
    auto source = make<QuilletEllipse>(nullptr);
    source->SetExtent_(1, 2, 3, 4);
    source->SetLineStyles_(0x102030FF, 3, 1);
    source->GetLineStyle()->SetHasLine_(true);
    source->SetRotation_(0.25);
    RecordedRectangle target;
    target.shape->SetupFromShape(source.get(), 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x400);
    Texts calls;
    for (const auto& call : target.owner->Info()->m_calls)
        if (call.name != "dirty") calls.push_back(call.name);
    EXPECT_EQ((Texts{"SetShapeAdjustedPosition", "SetShapeAdjustedExtent", "SetShapeHasLine", "SetShapeLineStyle",
                     "SetShapeLineColor", "SetShapeLineThickness", "SetShapeRotation", "SetShapeAdjustedPosition",
                     "SetShapeAdjustedExtent"}),
              calls);
    EXPECT_EQ(3, target.shape->GetLineStyle()->GetThickness());
    EXPECT_EQ(0x102030FFu, target.shape->GetLineStyle()->GetColor_());
}

}  // namespace
}  // namespace tsr
