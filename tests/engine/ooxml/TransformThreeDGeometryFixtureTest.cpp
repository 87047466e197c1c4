#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ooxml/DML_Geometry.h"
#include "engine/ooxml/DML_ThreeD.h"
#include "engine/ooxml/DML_Transforms.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

// The class a holder would make of a transform, 3-D or geometry tag: "a:xfrm" is a group's under
// group shape properties and a single shape's under any other shape properties; null for a tag
// of none of these.
const char* transformThreeDGeometryClassOf(const XMLTag* tag, const XMLTag* parent) {
    if (tag->MatchName(std::u16string_view(u"a:xfrm")) && parent) {
        const std::string holder = parent->GetName_()->toUTF8();
        if (holder.ends_with(":grpSpPr")) return "DML_20_1_7_5_xfrm";
        if (holder.ends_with(":spPr")) return "DML_20_1_7_6_xfrm";
        return nullptr;
    }
    for (const char* name : {"DML_20_1_9_prstGeom", "DML_20_1_9_custGeom", "DML_20_1_4_1_scene3d", "DML_20_1_5_sp3d"}) {
        if (tag->MatchName(std::u16string_view(testing::FindReflectedClass(name)->element))) return name;
    }
    return nullptr;
}

void collectTransformThreeDGeometryTags(XMLTag* tag, const XMLTag* parent,
                                        std::vector<std::pair<const char*, XMLTag*>>& found) {
    if (const char* className = transformThreeDGeometryClassOf(tag, parent)) found.emplace_back(className, tag);
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        collectTransformThreeDGeometryTags(tag->GetSubTag(i), tag, found);
    }
}

// Every transform, 3-D and geometry tag LibreOffice wrote into the fixture packages gives back its
// tag, and what stays unrecognised is what no class of these reads.
TEST(TransformThreeDGeometryFixtures, ReadWhatLibreOfficeWrote) {
    const std::regex partNames(
        "(slides/slide\\d+|slideMasters/slideMaster\\d+|slideLayouts/slideLayout\\d+|"
        "theme/theme\\d+|drawings/drawing\\d+|charts/chart\\d+|word/document)\\.xml$");
    std::map<std::string, size_t> counts;
    std::vector<std::pair<std::string, std::string>> inventory;
    for (const char* package : {"elements.docx", "elements.pptx", "elements.xlsx"}) {
        for (const testing::ElementFixturePart& part : testing::ReadElementFixtureParts(package, partNames)) {
            std::vector<std::pair<const char*, XMLTag*>> found;
            collectTransformThreeDGeometryTags(part.document->GetRootTag(), nullptr, found);
            for (const auto& [className, tag] : found) {
                SCOPED_TRACE(std::string(package) + " " + part.name + " " + className);
                Ref<OpenXMLBase> element = testing::FindReflectedClass(className)->parse(tag, nullptr);
                const std::vector<std::string> lost = testing::ConservationDifferences(element.get(), className);
                EXPECT_TRUE(lost.empty()) << lost.front();
                testing::CollectUnrecognised(element.get(), className, inventory);
                ++counts[className];
            }
        }
    }
    // Counted with lxml over the same parts, by the same rule, when this test was written: every
    // shape and group shape of the slides, layouts and master, the two shapes of the .docx, and one
    // effect style of the theme.
    const std::map<std::string, size_t> expectedCounts = {
        {"DML_20_1_4_1_scene3d", 1}, {"DML_20_1_5_sp3d", 1},      {"DML_20_1_7_5_xfrm", 15},
        {"DML_20_1_7_6_xfrm", 46},   {"DML_20_1_9_prstGeom", 46},
    };
    EXPECT_EQ(counts, expectedCounts);
    // Only the preset name and the adjust value list that a preset geometry keeps by design: every
    // attribute and child of the transforms and the 3-D tags is read into a field.
    const std::vector<std::pair<std::string, std::string>> expectedUnrecognised = {
        {"DML_20_1_9_prstGeom", "@prst"},
        {"DML_20_1_9_prstGeom", "a:avLst"},
    };
    EXPECT_EQ(inventory, expectedUnrecognised);
}

}  // namespace
}  // namespace tsr
