/*
 * Parses a chart title's rich text into a text body, flattens it to a plain string and writes the
 * element's tag; the flattening rereads the paragraphs' source tags, so these must still be alive
 * when GetString is called.
 */
#include "engine/ooxml/charts/DML_ChartRichText.h"

#include <string>

#include "engine/ooxml/DML_Text.h"

namespace tsr {

DML_21_2_rich::DML_21_2_rich(XMLTag* tag) : DML_21_2_Base(tag), m_pCT_TextBody(make<A4_1_CT_TextBody>()) {}
DML_21_2_rich::~DML_21_2_rich() = default;

Ref<DML_21_2_rich> DML_21_2_rich::ParseRich(XMLTag* tag, Object* context) {
    return ParseOpenXMLElement<DML_21_2_rich>(tag, context);
}

bool DML_21_2_rich::ParseSubTag(XMLTag* tag, Object* context) {
    if (m_pCT_TextBody->ParseSubTag(tag, context)) return true;
    return DML_21_2_Base::ParseSubTag(tag, context);
}

namespace {

// The qualified name a paragraph's runs and texts carry: the paragraph's own prefix, if any.
std::u16string richTextPartName(const String* prefix, std::u16string_view local) {
    // Prefix "a" with local "r" gives "a:r"; without a prefix the name stays "r", with no stray
    // colon that would spoil the match.
    if (!prefix) return std::u16string(local);
    return std::u16string(prefix->view()) + u":" + std::u16string(local);
}

}  // namespace

Ref<String> DML_21_2_rich::GetString() const {
    std::u16string text;
    const auto& paragraphs = m_pCT_TextBody->m_pPs;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // A null paragraph, or one without a source tag, adds no text but still counts for the
        // separators below.
        const XMLTag* paragraph = paragraphs[i] ? paragraphs[i]->m_pXMLTag : nullptr;
        if (paragraph) {
            const Ref<String> prefix = paragraph->GetNamespace();
            const std::u16string run = richTextPartName(prefix.get(), u"r");
            const std::u16string runText = richTextPartName(prefix.get(), u"t");
            for (uint32_t r = 0; r < paragraph->GetSubTagCount(); ++r) {
                const XMLTag* runTag = paragraph->GetSubTag(r);
                // Only direct children named as runs count, so text nested in any other child of
                // the paragraph is left out.
                if (!runTag->MatchName(run)) continue;
                for (uint32_t t = 0; t < runTag->GetSubTagCount(); ++t) {
                    const XMLTag* textTag = runTag->GetSubTag(t);
                    if (textTag->MatchName(runText)) text += textTag->GetCText(true)->view();
                }
            }
        }
        // Texts "A", "" and "B" give "A\r\rB": an empty paragraph keeps its place, and nothing
        // trails the last.
        if (i + 1 < paragraphs.size()) text += u'\r';
    }
    return String::create(std::move(text));
}

void DML_21_2_rich::CreateXMLTag(XMLTag* parent) {
    static const Ref<String> kName = String::literal(u"c:rich");
    // Without a parent the element's tag becomes null; GetString is unaffected, as it reads the
    // paragraphs' tags.
    m_pXMLTag = parent ? parent->CreateSubTag(kName.get(), false) : nullptr;
    if (m_pXMLTag) m_pCT_TextBody->AddSubTags(m_pXMLTag);
}

}  // namespace tsr
