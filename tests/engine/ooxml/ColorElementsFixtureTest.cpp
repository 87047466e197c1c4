#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/ooxml/DML_Colors.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The packages LibreOffice saved and what lxml read of their colour elements (see the NOTE in
// tests/fixtures/ooxml/elements).
const char* const kColorFixturePackages[] = {"elements.docx", "elements.pptx", "elements.xlsx"};

std::string colorFixtureJsonString(const String* text) {
    if (!text) return "null";
    return "\"" + text->toUTF8() + "\"";
}

// A colour-model tag, read by its class's factory, written as the fixture script writes what lxml
// reads: keys sorted, one space of indent per level. The transforms come from the object's fields,
// listed in the order of the tag's children.
void writeColorObjectAsJson(const testing::ReflectedClass& cls, XMLTag* tag, std::string& out,
                            std::vector<std::string>& differences,
                            std::vector<std::pair<std::string, std::string>>& inventory) {
    Ref<OpenXMLBase> color = cls.parse(tag, nullptr);
    const std::vector<std::string> lost = testing::ConservationDifferences(color.get(), cls.name);
    differences.insert(differences.end(), lost.begin(), lost.end());
    testing::CollectUnrecognised(color.get(), cls.name, inventory);
    const String* lastClr = nullptr;
    if (std::string_view(cls.name) == "DML_20_1_2_3_sysClr") {
        lastClr = static_cast<DML_20_1_2_3_sysClr*>(color.get())->m_psLastClr.get();
    }
    out += "   {\n    \"lastClr\": " + colorFixtureJsonString(lastClr) + ",\n";
    out += "    \"name\": \"" + tag->GetName_()->toUTF8() + "\",\n";
    const testing::ReflectedClass* base = testing::FindReflectedClass("DML_20_1_2_3_ColorBase");
    std::vector<std::string> transforms;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        for (const testing::ReflectedField& field : base->fields) {
            if (!child->MatchName(std::u16string_view(field.name))) continue;
            const std::vector<const OpenXMLBase*> objects = field.objects(color.get());
            const OpenXMLBase* transform = objects.empty() ? nullptr : objects[0];
            const std::string val = transform && transform->m_pXMLTag == child
                                        ? colorFixtureJsonString(transform->m_psVal_.get())
                                        : std::string("\"(not in its field)\"");
            transforms.push_back("     {\n      \"name\": \"" + child->GetName_()->toUTF8() +
                                 "\",\n      \"val\": " + val + "\n     }");
        }
    }
    out += "    \"transforms\": [";
    for (size_t i = 0; i < transforms.size(); ++i) out += (i ? ",\n" : "\n") + transforms[i];
    out += transforms.empty() ? "],\n" : "\n    ],\n";
    out += "    \"val\": " + colorFixtureJsonString(color->m_psVal_.get()) + "\n   }";
}

void collectColorTags(XMLTag* tag, std::vector<std::pair<const testing::ReflectedClass*, XMLTag*>>& found) {
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        if (cls.element && std::string_view(cls.base) == "DML_20_1_2_3_ColorBase" &&
            tag->MatchName(std::u16string_view(cls.element))) {
            found.emplace_back(&cls, tag);
        }
    }
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) collectColorTags(tag->GetSubTag(i), found);
}

TEST(ColorElementsFixtures, ReadAsLxmlReadsThem) {
    const std::regex partNames(
        "(slides/slide\\d+|slideMasters/slideMaster\\d+|theme/theme\\d+|drawings/drawing\\d+|charts/chart\\d+|"
        "word/document)\\.xml$");
    std::string json = "{";
    std::vector<std::string> differences;
    std::vector<std::pair<std::string, std::string>> inventory;
    size_t colorTags = 0;
    bool firstPackage = true;
    for (const char* package : kColorFixturePackages) {
        SCOPED_TRACE(package);
        std::vector<std::pair<std::string, XMLTag*>> parts;
        std::vector<Ref<XMLDocument>> documents;
        for (const testing::ElementFixturePart& part : testing::ReadElementFixtureParts(package, partNames)) {
            parts.emplace_back(part.name, part.document->GetRootTag());
            documents.push_back(part.document);
        }
        json += std::string(firstPackage ? "\n" : ",\n") + " \"" + package + "\": {";
        firstPackage = false;
        bool firstPart = true;
        for (const auto& [name, root] : parts) {
            std::vector<std::pair<const testing::ReflectedClass*, XMLTag*>> found;
            collectColorTags(root, found);
            if (found.empty()) continue;
            json += std::string(firstPart ? "\n" : ",\n") + "  \"" + name + "\": [";
            firstPart = false;
            for (size_t i = 0; i < found.size(); ++i) {
                json += i ? ",\n" : "\n";
                writeColorObjectAsJson(*found[i].first, found[i].second, json, differences, inventory);
            }
            colorTags += found.size();
            json += "\n  ]";
        }
        json += firstPart ? "}" : "\n }";
    }
    json += "\n}\n";
    testing::ExpectFixtureJsonLines(json, "colors.json");
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GT(colorTags, 80u);
    EXPECT_TRUE(differences.empty()) << differences.front();

    // What these writers put in colour elements that no class reads. A claim misspelt in a
    // descriptor shows up here as a new pair.
    const std::vector<std::pair<std::string, std::string>> expectedUnrecognised = {};
    EXPECT_EQ(inventory, expectedUnrecognised);
}

}  // namespace
}  // namespace tsr
