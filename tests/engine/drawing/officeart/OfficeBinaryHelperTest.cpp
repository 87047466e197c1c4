// The setters that carry drawing edits into a kept shape container, the line and arrowhead
// conversions, and the builders of new shape containers in a kept drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "tests/support/drawing/BuildingProtocolInfo.h"

using namespace tsr;
namespace OBH = OfficeBinaryHelper;

namespace {

uint32_t primaryValue(OfficeArtSpContainer* container, uint16_t id) {
    OfficeArtFOPTE* entry = container->shapePrimaryOptions ? container->shapePrimaryOptions->GetProperty(id) : nullptr;
    return entry ? entry->op : 0xDEADBEEFu;  // a value no setter writes
}

bool hasPrimary(OfficeArtSpContainer* container, uint16_t id) {
    return container->shapePrimaryOptions && container->shapePrimaryOptions->GetProperty(id);
}

}  // namespace

TEST(OfficeBinaryHelper, SettersStoreTheirFieldsInThePrimaryTable) {
    struct Case {
        const char* what;
        std::function<void(OfficeArtSpContainer*)> set;
        uint16_t id;
        uint32_t expected;
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {"thickness 0.75 pt", [](auto* c) { OBH::SetShapeLineThickness(c, 0.75); }, 0x1CB, 9525},
        {"thickness -0.5 pt", [](auto* c) { OBH::SetShapeLineThickness(c, -0.5); }, 0x1CB, uint32_t(-6350)},
        {"thickness -0.75 pt", [](auto* c) { OBH::SetShapeLineThickness(c, -0.75); }, 0x1CB, uint32_t(-9525)},
        {"thickness rounds to the nearest unit", [](auto* c) { OBH::SetShapeLineThickness(c, 1e-4); }, 0x1CB, 1},
        {"thickness beyond 32 bits is held", [](auto* c) { OBH::SetShapeLineThickness(c, 1e12); }, 0x1CB, 0x7FFFFFFF},
        {"thickness NaN", [](auto* c) { OBH::SetShapeLineThickness(c, NAN); }, 0x1CB, 0},
        {"fill opacity 0.5", [](auto* c) { OBH::SetShapeFillOpacity(c, 0.5); }, 0x182, 0x8000},
        {"fill opacity 1", [](auto* c) { OBH::SetShapeFillOpacity(c, 1); }, 0x182, 0x10000},
        {"fill opacity beyond 16 bits is held", [](auto* c) { OBH::SetShapeFillOpacity(c, 1e9); }, 0x182, 0x7FFFFFFF},
        {"fill opacity NaN", [](auto* c) { OBH::SetShapeFillOpacity(c, NAN); }, 0x182, 0},
        {"rotation pi/2", [=](auto* c) { OBH::SetShapeRotation(c, pi / 2); }, 0x4, 90u << 16},
        {"rotation -pi/4", [=](auto* c) { OBH::SetShapeRotation(c, -pi / 4); }, 0x4, 0xFFD30000},
        {"line opacity 0.5", [](auto* c) { OBH::SetShapeLineOpacity(c, 0.5); }, 0x1C1, 0x8000},
        {"line opacity negative", [](auto* c) { OBH::SetShapeLineOpacity(c, -2); }, 0x1C1, 0},
        {"apex 0.5", [](auto* c) { OBH::SetTriangleApexRatio(c, 0.5); }, 0x147, 10800},
        {"apex beyond 32 bits", [](auto* c) { OBH::SetTriangleApexRatio(c, 1e9); }, 0x147, 0xFFFFFFFF},
        {"corner radius 0.25", [](auto* c) { OBH::SetRectangleCornerRadiusRatio(c, 0.25); }, 0x147, 5400},
        {"corner radius NaN", [](auto* c) { OBH::SetRectangleCornerRadiusRatio(c, NAN); }, 0x147, 0},
        {"alignment 3", [](auto* c) { OBH::SetShapeAlignment(c, 3); }, 0x87, 3},
        {"alignment 6", [](auto* c) { OBH::SetShapeAlignment(c, 6); }, 0x87, 0},
        {"alignment -1", [](auto* c) { OBH::SetShapeAlignment(c, -1); }, 0x87, 0},
        {"line colour", [](auto* c) { OBH::SetShapeLineColor(c, 0x336699FF); }, 0x1C0, 0x04996633},
        {"start arrow 3", [](auto* c) { OBH::SetLineStartArrow(c, 3); }, 0x1D0, 3},
        {"end arrow 6", [](auto* c) { OBH::SetLineEndArrow(c, 6); }, 0x1D1, 0},
        {"start width 0.15", [](auto* c) { OBH::SetLineStartArrowWidth(c, 0.15); }, 0x1D2, 1},
        {"end width 0.3", [](auto* c) { OBH::SetLineEndArrowWidth(c, 0.3); }, 0x1D4, 2},
        {"start length 0.1", [](auto* c) { OBH::SetLineStartArrowLength(c, 0.1); }, 0x1D3, 0},
        {"end length 0.2", [](auto* c) { OBH::SetLineEndArrowLength(c, 0.2); }, 0x1D5, 1},
        {"dot style's cap", [](auto* c) { OBH::SetShapeLineStyle(c, 4); }, 0x1D7, 0},
        {"dot style's dashing", [](auto* c) { OBH::SetShapeLineStyle(c, 4); }, 0x1CE, 5},
        {"long dash style's cap", [](auto* c) { OBH::SetShapeLineStyle(c, 3); }, 0x1D7, 2},
        {"flags set and cleared", [](auto* c) { OBH::SetShapePropertyFlags(c, 0x33F, 0x11, 0x1); }, 0x33F, 0x10},
    };
    for (const auto& c : cases) {
        auto container = make<OfficeArtSpContainer>();
        c.set(container.get());
        EXPECT_EQ(primaryValue(container.get(), c.id), c.expected) << c.what;
    }
}

TEST(OfficeBinaryHelper, FillColourAndHasLineKeepTheOtherBits) {
    auto container = make<OfficeArtSpContainer>();
    OBH::SetShapePropertyValue(container.get(), 0x33F, 0x80001);
    OBH::SetShapeFillColor(container.get(), 0x336699FF);
    EXPECT_EQ(primaryValue(container.get(), 0x180), 0u);
    EXPECT_EQ(primaryValue(container.get(), 0x181), 0x04996633u);  // red low, fSystemRGB, alpha dropped
    EXPECT_EQ(primaryValue(container.get(), 0x1BF), 0x100010u);
    EXPECT_EQ(primaryValue(container.get(), 0x33F), 0x90000u);

    OBH::SetShapeFillColor(container.get(), 0xFFFFFF00);  // no fill colour
    EXPECT_FALSE(hasPrimary(container.get(), 0x181));
    EXPECT_EQ(primaryValue(container.get(), 0x180), 9u);
    EXPECT_EQ(primaryValue(container.get(), 0x1BF), 0x100000u);
    // The entries stay in ascending id order whatever order they were made in.
    uint16_t last = 0;
    for (const auto& entry : container->shapePrimaryOptions->fopt) {
        EXPECT_LT(last, entry->opid.opid);
        last = entry->opid.opid;
    }

    OBH::SetShapePropertyValue(container.get(), 0x1FF, 0x180018);  // a new line's value
    OBH::SetShapeHasLine(container.get(), false);
    EXPECT_EQ(primaryValue(container.get(), 0x1FF), 0x180010u);  // bits 4, 19 and 20 left
    OBH::SetShapePropertyValue(container.get(), 0x1FF, 0x80000);  // a new rectangle's value
    OBH::SetShapeHasLine(container.get(), true);
    EXPECT_EQ(primaryValue(container.get(), 0x1FF), 0x80008u);
}

TEST(OfficeBinaryHelper, ShapeRecordSetters) {
    auto container = make<OfficeArtSpContainer>();
    // Without a shape record these two change nothing.
    OBH::SetRectangleTextBox(container.get(), true);
    OBH::SetRectangleRoundedCorners(container.get(), true);
    EXPECT_FALSE(container->shapeProp);

    auto info = make<OfficeBinaryInfo>();
    OBH::SetShapeFlipX(container.get(), true, info.get());
    OfficeArtFSP* shape = container->shapeProp.get();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetInstance(), 1);  // made as a rectangle
    EXPECT_EQ(shape->spid, 2048u);
    EXPECT_TRUE(shape->fFlipH && shape->fBackground && shape->fHaveSpt);
    EXPECT_FALSE(shape->fHaveAnchor);
    bool created = true;
    EXPECT_EQ(OBH::GetOrCreateShapeProp(container.get(), info.get(), &created), shape);
    EXPECT_FALSE(created);
    OBH::SetShapeFlipY(container.get(), true, info.get());
    OBH::SetShapeFlipX(container.get(), false, info.get());
    EXPECT_TRUE(shape->fFlipV && !shape->fFlipH);
    EXPECT_EQ(shape->spid, 2048u);

    const std::pair<std::function<void()>, uint16_t> steps[] = {
        {[&] { OBH::SetRectangleTextBox(container.get(), true); }, 202},
        {[&] { OBH::SetRectangleTextBox(container.get(), false); }, 1},
        {[&] { OBH::SetRectangleRoundedCorners(container.get(), true); }, 2},
        {[&] { OBH::SetRectangleRoundedCorners(container.get(), false); }, 1},
    };
    for (const auto& [step, instance] : steps) {
        step();
        EXPECT_EQ(shape->GetInstance(), instance);
    }
}

TEST(OfficeBinaryHelper, LineStyleAndArrowheadConversions) {
    struct StyleCase {
        int32_t style, dashing, cap;
    };
    for (auto c : {StyleCase{0, 0, 2}, StyleCase{1, 2, 2}, StyleCase{2, 1, 2}, StyleCase{3, 7, 2}, StyleCase{4, 5, 0},
                   StyleCase{9, 0, 2}}) {
        int32_t cap = -1;
        EXPECT_EQ(OBH::LineStyleToMSOLineStyles(c.style, &cap), c.dashing) << c.style;
        EXPECT_EQ(cap, c.cap) << c.style;
    }
    EXPECT_EQ(OBH::LineStyleToMSOLineStyles(4, nullptr), 5);

    struct ReadCase {
        int32_t dashing, cap, style;
    };
    for (auto c : {ReadCase{0, 2, 0}, ReadCase{11, 2, 0}, ReadCase{1, 2, 2}, ReadCase{2, 2, 2}, ReadCase{8, 0, 2},
                   ReadCase{5, 0, 4}, ReadCase{5, 1, 1}, ReadCase{5, 2, 1}, ReadCase{5, 3, 0}, ReadCase{7, 2, 3},
                   ReadCase{10, 2, 3}, ReadCase{-1, 2, 0}})
        EXPECT_EQ(OBH::MSOLineStylesToLineStyle(c.dashing, c.cap), c.style) << c.dashing << " " << c.cap;
    // Not inverse: style 1 (dotted) goes out as dashing 2 and comes back as style 2.
    int32_t cap = 0;
    EXPECT_EQ(OBH::MSOLineStylesToLineStyle(OBH::LineStyleToMSOLineStyles(1, &cap), cap), 2);

    for (int32_t style : {-1, 0, 1, 3, 5, 6}) {
        const int32_t expected = style >= 1 && style <= 5 ? style : 0;
        EXPECT_EQ(OBH::MSOLINEENDFromArrowheadStyle(style), expected) << style;
        EXPECT_EQ(OBH::ArrowheadStyleMSOLINEEND(style), expected) << style;
    }
    const std::pair<double, int32_t> sizes[] = {{0.1, 0},  {0.1499, 0}, {0.15, 1}, {0.2, 1},
                                                {0.25, 2}, {9, 2},      {NAN, 0}};
    for (auto [size, sizeClass] : sizes) {
        EXPECT_EQ(OBH::WidthToLineEndWidth(size), sizeClass) << size;
        EXPECT_EQ(OBH::LengthToLineEndLength(size), sizeClass) << size;
    }
    const std::pair<int32_t, double> back[] = {{0, 0.1}, {1, 0.2}, {2, 0.3}, {7, 0.2}, {-1, 0.2}};
    for (auto [sizeClass, size] : back) {
        EXPECT_EQ(OBH::LineEndWidthToWidth(sizeClass), size) << sizeClass;
        EXPECT_EQ(OBH::LineEndLengthToLength(sizeClass), size) << sizeClass;
    }
}

TEST(OfficeBinaryHelper, FixedFieldsFromDoubles) {
    const std::pair<double, uint32_t> unsignedCases[] = {
        {0, 0}, {1.9, 1}, {-0.5, 0}, {4294967295.0, 0xFFFFFFFF}, {1e300, 0xFFFFFFFF}, {-INFINITY, 0}, {NAN, 0}};
    for (auto [value, expected] : unsignedCases) EXPECT_EQ(OBH::UInt32FromDouble(value), expected) << value;
    const std::pair<double, uint32_t> fixedCases[] = {
        {0.5, 0x8000},
        {-1, 0xFFFF0000},
        {1.25, 0x14000},
        {32767.5, 0x7FFF8000},
        {40000, 0x7FFFFFFF},
        {-40000, 0x80000000},
        {INFINITY, 0x7FFFFFFF},
        {NAN, 0},
        // A negative fraction borrows one from the whole part: -0.5 is -1 + 0x8000 / 65536.
        {-0.5, 0xFFFF8000},
        {-1.25, 0xFFFEC000},
        {-32767.5, 0x80008000}};
    for (auto [value, expected] : fixedCases) EXPECT_EQ(OBH::FixedPointFromDouble(value), expected) << value;
    EXPECT_EQ(OBH::AdjustValueFromFraction(0.5), 10800u);
    EXPECT_EQ(OBH::AdjustValueFromFraction(-0.1), 0u);
}

TEST(OfficeBinaryHelper, BuildersMakeNamedShapesWithTheirDefaults) {
    auto drawing = tsr::testing::EmptyKeptDrawing(1024);
    auto info = make<tsr::testing::BuildingProtocolInfo>(1027);
    OfficeArtSpContainer* rectangle = OBH::CreateRectangleContainer(drawing.get(), info.get());
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(drawing->drawingData->spidCur, 1027u);
    EXPECT_EQ(drawing->drawingData->csp, 2u);
    ASSERT_EQ(drawing->groupShape->rgfb.size(), 2u);
    EXPECT_EQ(drawing->groupShape->rgfb[1]->m_pContainedObject_.get(), rectangle);
    EXPECT_EQ(rectangle->shapeProp->GetInstance(), 1);
    EXPECT_EQ(rectangle->shapeProp->spid, 1027u);
    EXPECT_EQ(rectangle->shapeProp->GetFlags(), 0xA00u);  // fHaveAnchor and fHaveSpt alone
    OfficeArtFOPTE* name = rectangle->shapePrimaryOptions->GetProperty(0x380);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->opid.fBid && name->opid.fComplex);
    EXPECT_EQ(name->op, 30u);
    ASSERT_EQ(rectangle->shapePrimaryOptions->GetComplexDataLength(), 30u);
    const uint8_t* area = rectangle->shapePrimaryOptions->GetComplexData();
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(area), 15), std::u16string(u"Rectangle 1027\0", 15));
    EXPECT_EQ(info->Calls(), "anchor data textbox");

    struct Case {
        const char* what;
        std::function<OfficeArtSpContainer*()> build;
        uint16_t instance;
        const char16_t* name;
        const char* clients;
        std::vector<std::pair<uint16_t, uint32_t>> properties;  // besides the name
    };
    const Case cases[] = {
        {"ellipse",
         [&] { return OBH::CreateEllipseContainer(drawing.get(), info.get()); },
         3,
         u"Oval 3",
         "anchor textbox",
         {{0x7F, 0x40000}, {0x87, 1}, {0xBF, 0}, {0x3BF, 0x20000}}},
        {"triangle",
         [&] { return OBH::CreateTriangleContainer(drawing.get(), info.get()); },
         5,
         u"Isosceles Triangle 4",
         "anchor textbox data",
         {{0x7F, 0x40000}, {0x87, 1}, {0xBF, 0}, {0x147, 10800}, {0x33F, 0x80000}, {0x3BF, 0x20000}}},
        {"star",
         [&] { return OBH::CreateShapeContainer(drawing.get(), 12, info.get()); },
         12,
         u"Shape 1",
         "anchor textbox",
         {{0x7F, 0x40000}, {0x87, 1}, {0xBF, 0}, {0x3BF, 0x20000}}},
        {"line",
         [&] { return OBH::CreateLineContainer(drawing.get(), 20, 0, info.get()); },
         20,
         u"Connector",
         "anchor",
         {{0xBF, 0},
          {0x17F, 0x10000},
          {0x1BF, 0x100000},
          {0x1C0, 0x04000000},
          {0x1D0, 0},
          {0x1D1, 0},
          {0x1FF, 0x180018},
          {0x303, 0},
          {0x3BF, 0x20000}}},
    };
    uint32_t id = 1027;
    for (const auto& c : cases) {
        info->ClearCalls();
        OfficeArtSpContainer* shape = c.build();
        ASSERT_TRUE(shape) << c.what;
        ++id;
        EXPECT_EQ(shape->shapeProp->spid, id) << c.what;
        EXPECT_EQ(shape->shapeProp->GetInstance(), c.instance) << c.what;
        EXPECT_EQ(drawing->drawingData->spidCur, id) << c.what;
        EXPECT_EQ(drawing->drawingData->csp, id - 1025) << c.what;
        EXPECT_EQ(info->Calls(), c.clients) << c.what;
        const std::u16string nameText(c.name);
        const uint32_t nameLength = uint32_t(2 * nameText.size() + 2);
        ASSERT_EQ(shape->shapePrimaryOptions->GetComplexDataLength(), nameLength) << c.what;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shape->shapePrimaryOptions->GetComplexData()),
                                 nameText.size()),
                  nameText)
            << c.what;
        std::vector<std::pair<uint16_t, uint32_t>> expected = c.properties;
        expected.emplace_back(0x380, nameLength);
        std::sort(expected.begin(), expected.end());
        std::vector<std::pair<uint16_t, uint32_t>> actual;
        for (const auto& entry : shape->shapePrimaryOptions->fopt) actual.emplace_back(entry->opid.opid, entry->op);
        EXPECT_EQ(actual, expected) << c.what;
    }
}

TEST(OfficeBinaryHelper, EveryLineAddsAConnectorRule) {
    auto drawing = tsr::testing::EmptyKeptDrawing(1024);
    auto info = make<tsr::testing::BuildingProtocolInfo>(1025);
    ASSERT_TRUE(OBH::CreateLineContainer(drawing.get(), 34, 2, info.get()));
    OfficeArtSpContainer* second = OBH::CreateLineContainer(drawing.get(), 20, 0, info.get());
    ASSERT_TRUE(second && drawing->solvers2);
    EXPECT_TRUE(second->shapeProp->fConnector);
    EXPECT_EQ(drawing->solvers2->rh.recVer, 0xF);
    EXPECT_EQ(drawing->solvers2->rh.recType, 0xF005);
    EXPECT_EQ(drawing->solvers2->GetInstance(), 2);
    ASSERT_EQ(drawing->solvers2->rgfb.size(), 2u);
    uint32_t id = 1025;
    for (const auto& block : drawing->solvers2->rgfb) {
        auto* rule = dynamic_cast<OfficeArtFConnectorRule*>(block->m_pContainedObject_.get());
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->ruid, 1u);  // every rule gets the same one
        EXPECT_EQ(rule->spidA, 0u);
        EXPECT_EQ(rule->spidB, 0u);
        EXPECT_EQ(rule->spidC, id++);
        EXPECT_EQ(rule->cptiA, 0xFFFFFFFFu);
        EXPECT_EQ(rule->cptiB, 0xFFFFFFFFu);
    }
}

TEST(OfficeBinaryHelper, BuildersNeedADrawingAndAFileBlock) {
    auto info = make<tsr::testing::BuildingProtocolInfo>(1025);
    auto bare = make<OfficeArtDgContainer>();  // no top group
    EXPECT_FALSE(OBH::CreateEllipseContainer(bare.get(), info.get()));
    EXPECT_FALSE(OBH::CreateEllipseContainer(nullptr, info.get()));
    auto drawing = tsr::testing::EmptyKeptDrawing(1024);
    auto plain = make<OfficeBinaryInfo>();  // hands out no file block
    EXPECT_FALSE(OBH::CreateRectangleContainer(drawing.get(), plain.get()));
    EXPECT_EQ(drawing->groupShape->rgfb.size(), 1u);
    EXPECT_EQ(drawing->drawingData->csp, 1u);
}
