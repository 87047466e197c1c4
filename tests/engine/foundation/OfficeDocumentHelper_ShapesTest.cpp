#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"

using namespace tsr;
namespace ODH = tsr::OfficeDocumentHelper;

namespace {

// zlib.compress(b"metafile bytes " * 10), made with Python's zlib.
const std::vector<uint8_t> kZlibStream = {0x78, 0x9C, 0xCB, 0x4D, 0x2D, 0x49, 0x4C, 0xCB, 0xCC, 0x49, 0x55, 0x48, 0xAA,
                                          0x2C, 0x49, 0x2D, 0x56, 0xC8, 0x1D, 0x1C, 0x5C, 0x00, 0xD4, 0xB6, 0x38, 0xCD};
std::string metafileText() {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "metafile bytes ";
    return s;
}

uint32_t prop(OfficeArtSpContainer* c, uint16_t id) {
    OfficeArtFOPTE* p = c->GetOrCreateShapePrimaryOptions()->GetProperty(id);
    return p ? p->op : 0xDEADBEEF;
}

}  // namespace

TEST(OfficeDocumentHelperShapes, ObjectNumbersStartAtOneAndWrapPastZero) {
    ODH::set_ulNextObjectNumber(0);
    EXPECT_EQ(ODH::GetNextObjectNumber(), 1u);
    EXPECT_EQ(ODH::GetNextObjectNumber(), 2u);
    EXPECT_EQ(ODH::get_ulNextObjectNumber(), 2u);
    // 0 stands for "not a copy" in a node's original number, so the wrap skips it.
    ODH::set_ulNextObjectNumber(0xFFFFFFFFu);
    EXPECT_EQ(ODH::GetNextObjectNumber(), 1u);
}

TEST(OfficeDocumentHelperShapes, PresetNamesAndShapeTypes) {
    struct Case {
        const char* name;  // nullptr: a null name
        bool found;
        int32_t type;
    };
    const Case cases[] = {{"ROUNDRECT", true, 2}, {"rect", true, 1},         {"cloud", false, -7},
                          {"", true, 0},          {"NotPrimitive", true, 0}, {nullptr, true, 1},
                          {"plus", true, 11},     {"mathPlus", true, 11},    {"actionButtonMovie", true, 200}};
    for (const auto& c : cases) {
        int32_t type = -7;
        Ref<String> name = c.name ? String::fromUTF8(c.name) : nullptr;
        EXPECT_EQ(ODH::MSOSPTFromPrst(name.get(), &type), c.found) << (c.name ? c.name : "(null)");
        EXPECT_EQ(type, c.type) << (c.name ? c.name : "(null)");
    }
    struct Back {
        int32_t type;
        const char* name;  // nullptr: none
    };
    const Back back[] = {{100, nullptr},     {0, "notPrimitive"},  {203, "notPrimitive"}, {-1, "notPrimitive"},
                         {24, "rect"},       {11, "plus"},         {140, "chevron"},      {55, "chevron"},
                         {14, "thickArrow"}, {201, "hostControl"}, {202, "rect"},         {34, "bentConnector3"}};
    for (const auto& b : back) {
        Ref<String> s = ODH::PrstFromMSOSPT(b.type);
        if (b.name) EXPECT_EQ(s ? s->toUTF8() : "(null)", b.name) << b.type;
        else EXPECT_FALSE(s) << b.type;
    }
    // Every name that a shape type gives back leads to that type again (none of them is shared).
    for (int32_t t = 1; t <= 202; ++t) {
        Ref<String> s = ODH::PrstFromMSOSPT(t);
        int32_t again = -1;
        if (!s || s->toUTF8() == "rect" || s->toUTF8() == "chevron" || t == 14 || t == 17 || t == 18 || t == 37 ||
            t == 39 || t == 40 || t == 129 || t == 201)
            continue;
        EXPECT_TRUE(ODH::MSOSPTFromPrst(s.get(), &again)) << t;
        EXPECT_EQ(again, t) << s->toUTF8();
    }
}

TEST(OfficeDocumentHelperShapes, CodeMaps) {
    const std::pair<int32_t, uint8_t> blips[] = {{1, 5}, {0, 5}, {2, 6},  {3, 2}, {4, 3},
                                                 {5, 4}, {6, 7}, {7, 17}, {8, 5}};
    for (auto [image, blip] : blips) EXPECT_EQ(ODH::ImageTypeToMSOBlipType(image), blip) << image;
    EXPECT_EQ(ODH::ConnectorTypeFromMSOCXSTYLE(2), 1);
    EXPECT_EQ(ODH::ConnectorTypeFromMSOCXSTYLE(1), 2);
    EXPECT_EQ(ODH::ConnectorTypeFromMSOCXSTYLE(3), 0);
    EXPECT_EQ(ODH::MSOCXSTYLEFromConnectorType(1), 2);
    EXPECT_EQ(ODH::MSOCXSTYLEFromConnectorType(2), 1);
    EXPECT_EQ(ODH::SectionBreakTypeToSBkc(0), 0);
    EXPECT_EQ(ODH::SectionBreakTypeToSBkc(5), 0);
    EXPECT_EQ(ODH::SectionBreakTypeToSBkc(4), 4);
    EXPECT_EQ(ODH::SBkcToSectionBreakType(3), 3);
    EXPECT_EQ(ODH::SBkcToSectionBreakType(9), 0);

    int complex = 0;
    for (int32_t c = -1; c <= 300; ++c) {
        EXPECT_NE(ODH::IsComplexShape(c), ODH::IsNonComplexShape(c));
        complex += ODH::IsComplexShape(c);
    }
    EXPECT_EQ(complex, 196 - 13);
    EXPECT_FALSE(ODH::IsComplexShape(0));
    EXPECT_FALSE(ODH::IsComplexShape(92));
    EXPECT_TRUE(ODH::IsComplexShape(196));
    EXPECT_FALSE(ODH::IsComplexShape(197));
    EXPECT_TRUE(ODH::IsLineShape(70));
    EXPECT_TRUE(ODH::IsRectangleShape(111));
    EXPECT_TRUE(ODH::IsTriangleShape(50));
    EXPECT_TRUE(ODH::IsPolygonShape(92));
    EXPECT_FALSE(ODH::IsPolygonShape(91));
}

TEST(OfficeDocumentHelperShapes, ShapePropertyWriters) {
    auto shape = make<OfficeArtSpContainer>();
    OfficeBinaryHelper::SetShapePropertyValue(shape.get(), 0x0181, 0x00FF00);  // a fill colour
    OfficeBinaryHelper::SetShapePropertyValue(shape.get(), 0x0180, 0);
    shape->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(0x01BF, 0x10)->op = 0x10;  // filled
    ODH::SetShapeFillType(shape.get(), 0, nullptr);
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    EXPECT_FALSE(options->GetProperty(0x0180));
    EXPECT_FALSE(options->GetProperty(0x0181));
    EXPECT_EQ(prop(shape.get(), 0x01BF), 1u << 20);
    EXPECT_EQ(prop(shape.get(), 0x033F), 1u << 16);
    EXPECT_EQ(options->GetInstance(), options->fopt.size());

    auto other = make<OfficeArtSpContainer>();
    ODH::SetShapeFillType(other.get(), 5, nullptr);
    ASSERT_EQ(other->GetOrCreateShapePrimaryOptions()->fopt.size(), 1u);
    EXPECT_EQ(prop(other.get(), 0x033F), 1u << 16);
    ODH::SetShapeFillType(other.get(), 2, nullptr);
    EXPECT_EQ(prop(other.get(), 0x0180), 3u);

    auto line = make<OfficeArtSpContainer>();
    auto info = make<OfficeBinaryInfo>();
    ODH::SetLineConnectorType(line.get(), 2, info.get());
    ASSERT_TRUE(line->shapeProp);
    EXPECT_EQ(line->shapeProp->GetInstance(), 34);
    // The shape record is a member of its container, not wrapped by it: the container's own
    // header keeps its instance (a wrapping file block would take the instance instead).
    EXPECT_EQ(line->GetInstance(), 0);
    EXPECT_EQ(line->shapeProp->spid, 2048u);  // the first id of a new drawing's counter
    // A shape record made on demand is marked as a background shape with a shape type, not as
    // anchored: the write-back setters make it for slide backgrounds and flips, which have no anchor.
    EXPECT_TRUE(line->shapeProp->fHaveSpt && line->shapeProp->fBackground);
    EXPECT_FALSE(line->shapeProp->fHaveAnchor);
    EXPECT_EQ(prop(line.get(), 0x0303), 1u);
    ODH::SetLineConnectorType(line.get(), 1, info.get());
    EXPECT_EQ(line->shapeProp->GetInstance(), 38);
    EXPECT_EQ(line->shapeProp->spid, 2048u);  // the record is kept, not made again
    EXPECT_EQ(prop(line.get(), 0x0303), 2u);
    ODH::SetLineConnectorType(line.get(), 0, info.get());
    EXPECT_EQ(line->shapeProp->GetInstance(), 20);

    const std::pair<double, uint32_t> points[] = {
        {0.5, 10800}, {0.33333, 7199}, {-1, 0}, {1e12, 0xFFFFFFFFu}, {NAN, 0}};
    for (auto [fraction, expected] : points) {
        ODH::SetLineConnectionPoint(line.get(), fraction, nullptr);
        EXPECT_EQ(prop(line.get(), 0x0147), expected) << fraction;
    }
}

TEST(OfficeDocumentHelperShapes, ZlibStreams) {
    const std::string text = metafileText();
    const uint32_t size = uint32_t(text.size());
    uint8_t* out = ODH::RFC1950Inflate(size, kZlibStream.data(), uint32_t(kZlibStream.size()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size), text);
    std::free(out);

    struct Case {
        const char* name;
        size_t at;  // byte to change, or SIZE_MAX
        uint8_t value;
        uint32_t size;
        size_t length;
    };
    const Case cases[] = {
        {"not deflate", 0, 0x79, size, kZlibStream.size()},
        {"header check fails", 1, 0x9D, size, kZlibStream.size()},
        {"preset dictionary", 1, 0xBB, size, kZlibStream.size()},  // 0x78BB passes the check with FDICT
        {"Adler-32 mismatch", kZlibStream.size() - 1, 0xCE, size, kZlibStream.size()},
        {"trailer missing", SIZE_MAX, 0, size, kZlibStream.size() - 4},
        {"wrong size", SIZE_MAX, 0, size + 1, kZlibStream.size()},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> s = kZlibStream;
        if (c.at != SIZE_MAX) s[c.at] = c.value;
        EXPECT_EQ(ODH::RFC1950Inflate(c.size, s.data(), uint32_t(c.length)), nullptr) << c.name;
    }
    EXPECT_EQ(ODH::Adler32(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);
}

TEST(OfficeDocumentHelperShapes, PictureRecords) {
    const std::string text = metafileText();
    auto emf = make<OfficeArtBlipEMF>();
    emf->SetData(kZlibStream.data(), uint32_t(kZlibStream.size()), false);
    emf->metafileHeader->compression = 0;
    emf->metafileHeader->cbSize = uint32_t(text.size());
    Ref<ImageAttributes1> a = ODH::ImageAttributesFromOABlip(emf.get());
    EXPECT_EQ(a->m_type, 3);
    EXPECT_EQ(a->m_uiOriginalWidth, 100);
    EXPECT_EQ(a->m_usYRatio, 1000);
    ASSERT_TRUE(a->m_pData_);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->m_pData_->bytes()), a->m_pData_->length()), text);

    const uint8_t garbage[] = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    emf->SetData(garbage, sizeof garbage, false);
    a = ODH::ImageAttributesFromOABlip(emf.get());
    EXPECT_EQ(a->m_type, 3);
    ASSERT_TRUE(a->m_pData_);
    EXPECT_EQ(a->m_pData_->length(), 0u);

    auto wmf = make<OfficeArtBlipWMF>();
    wmf->SetData(garbage, sizeof garbage, false);
    wmf->metafileHeader->compression = 0xFE;  // kept as it is
    a = ODH::ImageAttributesFromOABlip(wmf.get());
    EXPECT_EQ(a->m_type, 4);
    EXPECT_EQ(a->m_pData_->length(), sizeof garbage);

    auto png = make<OfficeArtBlipPNG>();
    png->SetData(garbage, 3, false);
    a = ODH::ImageAttributesFromOABlip(png.get());
    EXPECT_EQ(a->m_type, 2);
    EXPECT_EQ(a->m_pData_->length(), 3u);
    EXPECT_EQ(ODH::ImageAttributesFromOABlip(make<OfficeArtBlipTIFF>().get())->m_type, 7);
}
