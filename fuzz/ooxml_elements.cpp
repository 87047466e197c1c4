// Hands parsed XML to the element classes: the first byte picks a root class among those with a
// factory, the rest is XML text. The root tag and each tag of the first two levels below it are
// made into objects of that class, and each object tree must give back its tag less only what
// its classes may drop (the conservation walk of the tests).
//
// The roots are first the classes other parts of the engine make directly, in a fixed order, then
// every other class with a factory in the order of the reflection table. A seed's first byte below
// the number of named roots keeps picking the class it was written for as families are added.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "tests/support/ElementConservation.h"

namespace {

// New roots go at the end, so that the seeds keep their classes.
const char* const kNamedFuzzRoots[] = {
    "DML_20_1_2_2_extLst",   "DML_20_1_2_3_hslClr",  "DML_20_1_2_3_prstClr", "DML_20_1_2_3_schemeClr",
    "DML_20_1_2_3_scrgbClr", "DML_20_1_2_3_srgbClr", "DML_20_1_2_3_sysClr",  "DML_20_1_8_solidFill",
    "DML_20_1_8_blipFill",   "DML_20_1_8_gradFill",  "DML_20_1_8_grpFill",   "DML_20_1_8_noFill",
    "DML_20_1_8_pattFill",   "DML_20_1_8_effectDag", "DML_20_1_8_effectLst", "DML_20_1_9_custGeom",
    "DML_20_1_9_prstGeom",   "DML_20_1_4_1_scene3d", "DML_20_1_5_sp3d",      "DML_20_1_7_6_xfrm",
    "DML_20_1_2_2_ln",
};

const std::vector<const tsr::testing::ReflectedClass*>& fuzzedRootClasses() {
    static const std::vector<const tsr::testing::ReflectedClass*> roots = [] {
        std::vector<const tsr::testing::ReflectedClass*> made;
        for (const char* name : kNamedFuzzRoots) {
            const tsr::testing::ReflectedClass* cls = tsr::testing::FindReflectedClass(name);
            if (!cls || !cls->parse) std::abort();
            made.push_back(cls);
        }
        for (const tsr::testing::ReflectedClass& cls : tsr::testing::ReflectedClasses()) {
            if (cls.parse && std::find(made.begin(), made.end(), &cls) == made.end()) made.push_back(&cls);
        }
        return made;
    }();
    return roots;
}

void parseAndWalkElement(const tsr::testing::ReflectedClass& cls, tsr::XMLTag* tag) {
    tsr::Ref<tsr::OpenXMLBase> element = cls.parse(tag, nullptr);
    if (!element) std::abort();
    if (!tsr::testing::ConservationDifferences(element.get(), cls.name).empty()) std::abort();
    std::vector<std::pair<std::string, std::string>> inventory;
    tsr::testing::CollectUnrecognised(element.get(), cls.name, inventory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 18)) return 0;
    const auto& roots = fuzzedRootClasses();
    const tsr::testing::ReflectedClass& cls = *roots[data[0] % roots.size()];
    tsr::Ref<tsr::String> text =
        tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
    if (!document || !document->GetRootTag()) return 0;
    tsr::XMLTag* root = document->GetRootTag();
    parseAndWalkElement(cls, root);
    for (uint32_t i = 0; i < root->GetSubTagCount() && i < 16; ++i) {
        tsr::XMLTag* child = root->GetSubTag(i);
        parseAndWalkElement(cls, child);
        for (uint32_t j = 0; j < child->GetSubTagCount() && j < 16; ++j) parseAndWalkElement(cls, child->GetSubTag(j));
    }
    return 0;
}
