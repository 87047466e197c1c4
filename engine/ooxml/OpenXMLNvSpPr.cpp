/*
 * Looks up the placeholder element and the text-box flag in a shape's non-visual group and caches
 * both. Each getter runs Setup first, so callers need no set-up call of their own. The two getters
 * treat the overriding object differently: the placeholder prefers the shape's own element, while
 * the text-box flag prefers the overriding object's answer.
 */
#include "engine/ooxml/OpenXMLNvSpPr.h"

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

struct NvSpPrNames {
    Ref<String> pic = String::literal(u"pic");
    Ref<String> nvPicPr = String::literal(u"nvPicPr");
    Ref<String> nvSpPr = String::literal(u"nvSpPr");
    Ref<String> cNvSpPr = String::literal(u"cNvSpPr");
    Ref<String> nvPr = String::literal(u"nvPr");
    Ref<String> ph = String::literal(u"ph");
    Ref<String> txBox = String::literal(u"txBox");
};

const NvSpPrNames& nvSpPrNames() {
    static const NvSpPrNames names;
    return names;
}

}  // namespace

void OpenXMLNvSpPr::Setup() {
    if (m_bSetup) return;
    // Set before the early returns, so a null shape element or a missing group is not looked up
    // again and the fields keep the values they had.
    m_bSetup = true;
    if (!m_pXMLShapeTag) return;
    const NvSpPrNames& names = nvSpPrNames();
    // The non-visual group is in the shape's own namespace prefix (none when it has none).
    const Ref<String> prefix = m_pXMLShapeTag->GetNamespace();
    const bool picture = m_pXMLShapeTag->MatchFullName(prefix.get(), names.pic.get());
    XMLTag* group = m_pXMLShapeTag->FindSubTagEx(prefix.get(), picture ? names.nvPicPr.get() : names.nvSpPr.get(), 0);
    if (!group) return;
    if (XMLTag* shapeProperties = group->FindSubTagEx(prefix.get(), names.cNvSpPr.get(), 0))
        m_b3TxBox = OpenXMLHelper::GetAttributeBooleanEx(shapeProperties, names.txBox.get());
    if (XMLTag* properties = group->FindSubTagEx(prefix.get(), names.nvPr.get(), 0))
        m_pXMLPlaceholderTag_ = properties->FindSubTagEx(prefix.get(), names.ph.get(), 0);
}

XMLTag* OpenXMLNvSpPr::GetPlaceholderTag() {
    Setup();
    if (m_pXMLPlaceholderTag_ || !m_pOverridingOpenXMLNvSpPr) return m_pXMLPlaceholderTag_;
    return m_pOverridingOpenXMLNvSpPr->GetPlaceholderTag();
}

int32_t OpenXMLNvSpPr::DoIsTextBox() {
    Setup();
    if (m_pOverridingOpenXMLNvSpPr) {
        const int32_t overriding = m_pOverridingOpenXMLNvSpPr->DoIsTextBox();
        // An overriding 0 wins too: with 0 there and 1 here the result is 0.
        if (overriding != -1) return overriding;
    }
    return m_b3TxBox;
}

}  // namespace tsr
