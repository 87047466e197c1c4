// Hands parsed XML to the element classes: the first byte picks a root class among those with a
// factory, the rest is XML text. The root tag and each tag of the first two levels below it are
// made into objects of that class, and each object tree must give back its tag less only what
// its classes may drop (the conservation walk of the tests).
//
// The roots are first the classes other parts of the engine make directly, in a fixed order, then
// every other class with a factory in the order of the reflection table. A seed's first byte below
// the number of named roots keeps picking the class it was written for as families are added.
// Six named roots are not made over a tag: the table-style list takes the whole input as its
// document and is then searched for every style identifier it holds, the chart text body is fed
// every child of the root tag, the theme, the presentation and the slide each take the whole input
// as a document they share, and the universal measure converts every text and attribute value of
// the first two levels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/A4_1_CT_TextBody.h"
#include "engine/ooxml/DML_TableStyles.h"
#include "engine/ooxml/DML_Text.h"
#include "engine/ooxml/DML_Theme.h"
#include "engine/ooxml/SML_ST_UniversalMeasure.h"
#include "engine/ooxml/presentation/PML_Presentation.h"
#include "engine/ooxml/presentation/PML_Slide.h"
#include "tests/support/ElementConservation.h"

namespace {

// New roots go at the end, so that the seeds keep their classes.
const char* const kNamedFuzzRoots[] = {
    "DML_20_1_2_2_extLst",
    "DML_20_1_2_3_hslClr",
    "DML_20_1_2_3_prstClr",
    "DML_20_1_2_3_schemeClr",
    "DML_20_1_2_3_scrgbClr",
    "DML_20_1_2_3_srgbClr",
    "DML_20_1_2_3_sysClr",
    "DML_20_1_8_solidFill",
    "DML_20_1_8_blipFill",
    "DML_20_1_8_gradFill",
    "DML_20_1_8_grpFill",
    "DML_20_1_8_noFill",
    "DML_20_1_8_pattFill",
    "DML_20_1_8_effectDag",
    "DML_20_1_8_effectLst",
    "DML_20_1_9_custGeom",
    "DML_20_1_9_prstGeom",
    "DML_20_1_4_1_scene3d",
    "DML_20_1_5_sp3d",
    "DML_20_1_7_6_xfrm",
    "DML_20_1_2_2_ln",
    "DML_21_1_3_tbl",
    "DML_20_1_4_2_tblStyleLst",
    "DML_20_1_4_1_fmtScheme",
    "DML_20_1_4_1_fontScheme",
    "A4_1_CT_TextBody",
    "WML_20_4_inline",
    "WML_20_4_anchor",
    "SML_wsDr",
    "DML_20_1_6_theme",
    "SML_ST_UniversalMeasure",
    "PML_19_2_1_presentation",
    "PML_19_3_1_sld",
    "PML_19_3_1_spTree",
    "PML_19_3_1_transition",
    "PML_19_2_2_viewPr",
};
const char* const kFuzzedTableStyleList = "DML_20_1_4_2_tblStyleLst";
const char* const kFuzzedTextBody = "A4_1_CT_TextBody";
const char* const kFuzzedTheme = "DML_20_1_6_theme";
const char* const kFuzzedMeasure = "SML_ST_UniversalMeasure";
const char* const kFuzzedPresentation = "PML_19_2_1_presentation";
const char* const kFuzzedSlide = "PML_19_3_1_sld";

bool drivenByHand(std::string_view name) {
    return name == kFuzzedTableStyleList || name == kFuzzedTextBody || name == kFuzzedTheme || name == kFuzzedMeasure ||
           name == kFuzzedPresentation || name == kFuzzedSlide;
}

// A named root, or null for the two that are driven by hand.
struct FuzzedRoot {
    const char* name;
    const tsr::testing::ReflectedClass* cls;
};

const std::vector<FuzzedRoot>& fuzzedRootClasses() {
    static const std::vector<FuzzedRoot> roots = [] {
        std::vector<FuzzedRoot> made;
        for (const char* name : kNamedFuzzRoots) {
            if (drivenByHand(name)) {
                made.push_back({name, nullptr});
                continue;
            }
            const tsr::testing::ReflectedClass* cls = tsr::testing::FindReflectedClass(name);
            if (!cls || !cls->parse) std::abort();
            made.push_back({name, cls});
        }
        for (const tsr::testing::ReflectedClass& cls : tsr::testing::ReflectedClasses()) {
            const bool named =
                std::any_of(made.begin(), made.end(), [&](const FuzzedRoot& r) { return r.cls == &cls; });
            if (cls.parse && !named) made.push_back({cls.name, &cls});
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

void walkMadeElement(const tsr::OpenXMLBase* element, const char* className) {
    if (!element || !tsr::testing::ConservationDifferences(element, className).empty()) std::abort();
}

// The whole input is the table-style part; every identifier a style holds finds a style that holds
// it, the first of that identifier.
void fuzzTableStyleList(tsr::Ref<tsr::XMLDocument> document) {
    tsr::Ref<tsr::DML_20_1_4_2_tblStyleLst> list =
        tsr::DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(std::move(document), nullptr);
    walkMadeElement(list.get(), kFuzzedTableStyleList);
    const auto& styles = list->m_pTblStyles;
    for (size_t i = 0; i < styles.size(); ++i) {
        const tsr::DML_20_1_4_2_tblStyle* found = list->FindTblStyle(styles[i]->m_psStyleId.get());
        const auto at = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.get() == found; });
        if (at == styles.end() || size_t(at - styles.begin()) > i) std::abort();
    }
    list->FindTblStyle(list->m_psDef.get());
}

// The whole input is a theme part, sharing its document: the theme gives back its root tag, and
// the document outlives it.
void fuzzTheme(const tsr::Ref<tsr::XMLDocument>& document) {
    tsr::Ref<tsr::DML_20_1_6_theme> theme = tsr::DML_20_1_6_theme::ParseTheme(document.get(), nullptr);
    if (!theme || theme->m_pXMLDocument.get() != document.get()) std::abort();
    walkMadeElement(theme.get(), kFuzzedTheme);
}

// The whole input is a presentation or slide part, sharing its document as the theme does.
template <class Root>
void fuzzPresentationPart(const tsr::Ref<tsr::XMLDocument>& document, const char* className) {
    tsr::Ref<Root> root;
    if constexpr (requires { Root::ParsePresentation(document.get(), nullptr); }) {
        root = Root::ParsePresentation(document.get(), nullptr);
    } else {
        root = Root::ParseSld(document.get(), nullptr);
    }
    if (!root || root->m_pXMLDocument.get() != document.get()) std::abort();
    walkMadeElement(root.get(), className);
}

// Every tag's text and every attribute value of the first two levels, as a universal measure: a
// finite number of inches within the 32-bit range of EMU.
void fuzzUniversalMeasure(tsr::XMLTag* tag, int level) {
    auto check = [](const tsr::String* text) {
        const double inches = tsr::SML_ST_UniversalMeasure::ToLogicalUnit(text);
        if (!(inches >= -2147483648.0 / 914400.0 && inches <= 2147483647.0 / 914400.0)) std::abort();
    };
    check(tag->GetCText(true).get());
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) check(tag->m_pAttributes[i]->GetUnquotedValue(true).get());
    for (uint32_t i = 0; level < 2 && i < tag->GetSubTagCount() && i < 16; ++i)
        fuzzUniversalMeasure(tag->GetSubTag(i), level + 1);
}

// Every child of the root offered to a text body: what it takes must be an object over that child.
void fuzzTextBody(tsr::XMLTag* root) {
    tsr::Ref<tsr::A4_1_CT_TextBody> body = tsr::make<tsr::A4_1_CT_TextBody>();
    size_t paragraphs = 0;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        tsr::XMLTag* child = root->GetSubTag(i);
        const bool taken = body->ParseSubTag(child, nullptr);
        const bool paragraph = child->MatchName(std::u16string_view(u"a:p"));
        if (taken != (paragraph || child->MatchName(std::u16string_view(u"a:bodyPr")) ||
                      child->MatchName(std::u16string_view(u"a:lstStyle")))) {
            std::abort();
        }
        if (paragraph && (++paragraphs != body->m_pPs.size() || body->m_pPs.back()->m_pXMLTag != child)) std::abort();
    }
    if (body->m_bodyPr) walkMadeElement(body->m_bodyPr.get(), "DML_21_1_2_1_bodyPr");
    if (body->m_lstStyle) walkMadeElement(body->m_lstStyle.get(), "DML_21_1_2_4_lstStyle");
    for (const tsr::Ref<tsr::DML_21_1_2_2_p>& p : body->m_pPs) walkMadeElement(p.get(), "DML_21_1_2_2_p");
    const uint32_t before = root->GetSubTagCount();
    body->AddSubTags(root);
    if (root->GetSubTagCount() != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 18)) return 0;
    const auto& roots = fuzzedRootClasses();
    const FuzzedRoot& picked = roots[data[0] % roots.size()];
    tsr::Ref<tsr::String> text =
        tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
    if (!document || !document->GetRootTag()) return 0;
    tsr::XMLTag* root = document->GetRootTag();
    if (!picked.cls) {
        if (std::string_view(picked.name) == kFuzzedTextBody) {
            fuzzTextBody(root);
        } else if (std::string_view(picked.name) == kFuzzedTheme) {
            fuzzTheme(document);
        } else if (std::string_view(picked.name) == kFuzzedMeasure) {
            fuzzUniversalMeasure(root, 0);
        } else if (std::string_view(picked.name) == kFuzzedPresentation) {
            fuzzPresentationPart<tsr::PML_19_2_1_presentation>(document, kFuzzedPresentation);
        } else if (std::string_view(picked.name) == kFuzzedSlide) {
            fuzzPresentationPart<tsr::PML_19_3_1_sld>(document, kFuzzedSlide);
        } else {
            fuzzTableStyleList(std::move(document));
        }
        return 0;
    }
    const tsr::testing::ReflectedClass& cls = *picked.cls;
    parseAndWalkElement(cls, root);
    for (uint32_t i = 0; i < root->GetSubTagCount() && i < 16; ++i) {
        tsr::XMLTag* child = root->GetSubTag(i);
        parseAndWalkElement(cls, child);
        for (uint32_t j = 0; j < child->GetSubTagCount() && j < 16; ++j) parseAndWalkElement(cls, child->GetSubTag(j));
    }
    return 0;
}
