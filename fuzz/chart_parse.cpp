// Hands XML text to the chart part's root: the chart space is parsed and its document released at
// once, so every tag the tree still reads is one the root keeps alive. The tree, its plot area with
// the chart groups, series, axes and data labels included, is walked through the reflection table
// (it must give back its tags less only what its classes may drop), each string reference and rich
// text is asked for its text, and the space is then written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/charts/DML_ChartRichText.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/support/ElementConservation.h"

namespace {

void askChartTexts(const tsr::OpenXMLBase* element, const char* className) {
    if (!element) return;
    if (const auto* ref = dynamic_cast<const tsr::DML_21_2_strRef*>(element)) {
        if (tsr::Ref<tsr::String> text = ref->GetString()) (void)text->toUTF8();
    } else if (const auto* rich = dynamic_cast<const tsr::DML_21_2_rich*>(element)) {
        if (!rich->GetString()) std::abort();  // never null
    }
    for (const tsr::testing::ReflectedClass* cls : tsr::testing::ReflectedChain(className)) {
        for (const tsr::testing::ReflectedField& field : cls->fields) {
            if (!field.objects) continue;
            for (const tsr::OpenXMLBase* child : field.objects(element)) askChartTexts(child, field.elementClass);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    tsr::Ref<tsr::DML_21_2_chartSpace> space;
    {
        tsr::Ref<tsr::String> text = tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
        if (!document) return 0;
        space = tsr::DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
    }
    if (!tsr::testing::ConservationDifferences(space.get(), "DML_21_2_chartSpace").empty()) std::abort();
    std::vector<std::pair<std::string, std::string>> inventory;
    tsr::testing::CollectUnrecognised(space.get(), "DML_21_2_chartSpace", inventory);
    askChartTexts(space.get(), "DML_21_2_chartSpace");
    // Writing points the tree's tags into the new document, so it is kept until the tree goes.
    tsr::Ref<tsr::XMLDocument> written = space->CreateXMLDocument();
    if (!written || !written->GetRootTag()) std::abort();
    return 0;
}
