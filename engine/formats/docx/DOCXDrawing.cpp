#include "engine/formats/docx/DOCXDrawing.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

DOCXDrawing::DOCXDrawing(DOCXRun* run, bool inlineImage) : m_pDOCXRun(run), m_bInlineImage(inlineImage) {}

Ref<String> DOCXDrawing::GetBlipEmbedRefId() const {
    using OpenXMLHelper::findDrawingChildNamed;
    XMLTag* frame = findDrawingChildNamed(m_pXMLDrawingTag_, u"wp:inline");
    if (!frame) frame = findDrawingChildNamed(m_pXMLDrawingTag_, u"wp:anchor");
    XMLTag* tag = frame;
    for (const char16_t* name : {u"a:graphic", u"a:graphicData", u"pic:pic", u"pic:blipFill", u"a:blip"})
        tag = findDrawingChildNamed(tag, name);
    return tag ? tag->GetUnquotedAttributeValue(String::literal(u"r:embed").get()) : nullptr;
}

XMLTag* DOCXDrawing::DoGetShapeTypeXMLTag(const String* reference) const {
    return DOCXHelper::GetShapeTypeXMLTag(m_pXMLDrawingTag_, reference);
}

}  // namespace tsr
