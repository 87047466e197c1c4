// Custom geometry as LibreOffice writes it into a presentation: the presets of a slide, which it
// stores as vertex arrays over an empty geometry box, and a freeform polygon, checked against the
// same program's SVG export (see tests/fixtures/drawing/officeart/NOTE).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// One shape of a drawing: its type and its primary property table.
struct GeometryFixtureShape {
    uint32_t type = 0;
    OfficeArtPropertyBase* options = nullptr;
};

struct GeometryFixtureShapes : OfficeBinaryTraverserBase {
    std::vector<GeometryFixtureShape> shapes;
    void RecordStart(Object* record) override {
        OfficeBinaryTraverserBase::RecordStart(record);
        if (auto* fsp = dynamic_cast<OfficeArtFSP*>(record)) shapes.push_back({fsp->GetInstance(), nullptr});
        auto* table = dynamic_cast<OfficeArtPropertyBase*>(record);
        if (table && table->rh.recType == 0xF00B && !shapes.empty()) shapes.back().options = table;
    }
};

struct GeometryFixtureDrawing {
    Ref<OfficeArtDgContainer> drawing;
    std::vector<GeometryFixtureShape> shapes;
};

GeometryFixtureDrawing readGeometryFixture(const char* name) {
    GeometryFixtureDrawing read;
    const std::vector<uint8_t> bytes =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath(std::string("drawing/officeart/") + name));
    ErrorOb error;
    read.drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
    if (!read.drawing) return read;
    GeometryFixtureShapes walk;
    read.drawing->Traverse(&walk);
    read.shapes = std::move(walk.shapes);
    return read;
}

// The array of a complex property, read from exactly the bytes the table gives it; null when the
// array does not fill them.
Ref<IMsoArray> geometryFixtureArray(const OfficeArtPropertyBase* table, uint16_t id) {
    const OfficeArtFOPTE* entry = table->GetProperty(id);
    if (!entry || !entry->GetComplexData()) return nullptr;
    auto array = make<IMsoArray>();
    uint32_t offset = 0;
    if (!array->ReadFromByteArray(entry->GetComplexData(), entry->GetComplexLength(), &offset)) return nullptr;
    return offset == entry->GetComplexLength() ? array : nullptr;
}

Ref<TessaryComplexShape> geometryFixtureShape(const OfficeArtPropertyBase* table) {
    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"").get());
    shape->SetExtent_(0, 0, 1, 1);
    for (uint16_t id : {TessaryComplexShape::kGeometryLeftId, TessaryComplexShape::kGeometryTopId,
                        TessaryComplexShape::kGeometryRightId, TessaryComplexShape::kGeometryBottomId}) {
        if (const OfficeArtFOPTE* entry = table->GetProperty(id)) shape->SetGeometryValue_(int32_t(entry->op), id);
    }
    if (const OfficeArtFOPTE* path = table->GetProperty(0x144)) shape->SetShapePath_(int32_t(path->op));
    shape->SetVertices_(geometryFixtureArray(table, 0x145).get());
    if (Ref<IMsoArray> segments = geometryFixtureArray(table, 0x146)) shape->SetSegmentInfo_(segments.get());
    return shape;
}

// The move and line points of the outline, in order.
std::vector<std::pair<double, double>> geometryFixtureCorners(const TessaryPathList& paths) {
    std::vector<std::pair<double, double>> corners;
    for (const auto& path : paths) {
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
            const TessaryPathPoint* p = path->GetPathPoint(i);
            if (p->m_type == TessaryPathPoint::kMove || p->m_type == TessaryPathPoint::kLine)
                corners.emplace_back(p->m_x1_, p->m_y1_);
        }
    }
    return corners;
}

TEST(CustomGeometryFixtures, PresetsWrittenAsCustomGeometryDecodeWithoutFault) {
    const GeometryFixtureDrawing read = readGeometryFixture("ppt_presets_dg.bin");
    ASSERT_TRUE(read.drawing);
    size_t withVertices = 0, customShapes = 0;
    for (const GeometryFixtureShape& found : read.shapes) {
        if (!found.options || !found.options->GetProperty(0x145)) continue;
        SCOPED_TRACE(found.type);
        ++withVertices;
        if (found.type == 0xFFF) ++customShapes;
        // The arrays are stored with the header left out of their size: each must still be read
        // whole, and the next property's data found after it.
        Ref<IMsoArray> vertices = geometryFixtureArray(found.options, 0x145);
        ASSERT_TRUE(vertices);
        ASSERT_TRUE(geometryFixtureArray(found.options, 0x146));
        Ref<TessaryComplexShape> shape = geometryFixtureShape(found.options);
        EXPECT_EQ(shape->GetVertexCount(), vertices->nElems);
        // The presets' box is empty, so every vertex maps to 0 on both axes.
        int32_t left, top, right, bottom;
        shape->GetGeometryBox(&left, &top, &right, &bottom);
        EXPECT_EQ(left, right);
        EXPECT_EQ(top, bottom);
        for (uint32_t i = 0; i < shape->GetVertexCount(); ++i) {
            double x = 1, y = 1;
            ASSERT_TRUE(shape->GetVertex(i, &x, &y));
            EXPECT_EQ(x, 0.0);
            EXPECT_EQ(y, 0.0);
        }
        for (const auto& [x, y] : geometryFixtureCorners(shape->GetPaths())) {
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        }
    }
    // The slide's rotated ellipse, right arrow, grouped ellipse and polygon are written as custom
    // shapes; the three rectangles with a vertex array keep their rectangle type.
    EXPECT_EQ(customShapes, 4u);
    EXPECT_EQ(withVertices, 7u);
}

// The SVG path's corners, normalised by the shape's bounding box, the point that closes the
// outline included: the polygon's vertex array repeats its first corner last, too.
std::vector<std::pair<double, double>> svgFixtureCorners(const std::string& text) {
    double x0 = 0, y0 = 0, width = 0, height = 0;
    const size_t box = text.find("x=\"");
    EXPECT_NE(box, std::string::npos);
    if (box == std::string::npos || std::sscanf(text.c_str() + box, "x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"",
                                                &x0, &y0, &width, &height) != 4)
        return {};
    std::vector<std::pair<double, double>> corners;
    const std::string path = text.substr(text.find('\n') + 1);
    for (size_t at = 0; at < path.size();) {
        double x, y;
        int used = 0;
        if (std::sscanf(path.c_str() + at, " %*[ML] %lf,%lf%n", &x, &y, &used) == 2 ||
            std::sscanf(path.c_str() + at, " %lf,%lf%n", &x, &y, &used) == 2) {
            corners.emplace_back((x - x0) / width, (y - y0) / height);
            at += size_t(used);
        } else {
            ++at;
        }
    }
    return corners;
}

TEST(CustomGeometryFixtures, AFreeformPolygonDecodesToTheOutlineOfTheSvgExport) {
    const GeometryFixtureDrawing read = readGeometryFixture("ppt_freeform_dg.bin");
    ASSERT_TRUE(read.drawing);
    const GeometryFixtureShape* polygon = nullptr;
    for (const GeometryFixtureShape& found : read.shapes)
        if (found.options && found.options->GetProperty(0x145)) polygon = &found;
    ASSERT_TRUE(polygon);
    Ref<TessaryComplexShape> shape = geometryFixtureShape(polygon->options);
    const std::vector<std::pair<double, double>> ours = geometryFixtureCorners(shape->GetPaths());

    std::vector<std::pair<double, double>> theirs =
        svgFixtureCorners(tsr::testing::ReadFileText(tsr::testing::FixturePath("drawing/officeart/freeform_svg.txt")));
    // Six corners, the path back to the first among them.
    ASSERT_EQ(theirs.size(), 7u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ours[i].first, theirs[i].first, 1e-3);
        EXPECT_NEAR(ours[i].second, theirs[i].second, 1e-3);
    }
}

}  // namespace
}  // namespace tsr
