// Hands parsed XML to the element classes: the first byte picks a root class among those with a
// factory, the rest is XML text. The root tag and each tag of the first two levels below it are
// made into objects of that class, and each object tree must give back its tag less only what
// its classes may drop (the conservation walk of the tests).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "tests/support/ElementConservation.h"

namespace {

const std::vector<const tsr::testing::ReflectedClass*>& fuzzedRootClasses() {
    static const std::vector<const tsr::testing::ReflectedClass*> roots = [] {
        std::vector<const tsr::testing::ReflectedClass*> made;
        for (const tsr::testing::ReflectedClass& cls : tsr::testing::ReflectedClasses()) {
            if (cls.parse) made.push_back(&cls);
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
