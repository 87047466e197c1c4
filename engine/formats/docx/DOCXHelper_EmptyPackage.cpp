#include "engine/formats/docx/DOCXHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::DOCXHelper {

Ref<XMLDocument> newFixedPartDocument(const char16_t* rootName, OpenXMLHelper::TemplateAttributes rootAttributes) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(rootName));
    for (const auto& [name, value] : rootAttributes)
        root->AddAttribute(String::literal(name).get(), String::literal(value).get());
    return document;
}

Ref<XMLDocument> newPartWithWordDeclarations(const char16_t* rootName) {
    return newFixedPartDocument(
        rootName, {{u"xmlns:ve", u"http://schemas.openxmlformats.org/markup-compatibility/2006"},
                   {u"xmlns:o", u"urn:schemas-microsoft-com:office:office"},
                   {u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                   {u"xmlns:m", u"http://schemas.openxmlformats.org/officeDocument/2006/math"},
                   {u"xmlns:v", u"urn:schemas-microsoft-com:vml"},
                   {u"xmlns:wp", u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
                   {u"xmlns:w10", u"urn:schemas-microsoft-com:office:word"},
                   {u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
                   {u"xmlns:wne", u"http://schemas.microsoft.com/office/word/2006/wordml"}});
}

Ref<XMLDocument> SetupNumbering() { return newPartWithWordDeclarations(u"w:numbering"); }
Ref<XMLDocument> SetupFootnotes() { return newPartWithWordDeclarations(u"w:footnotes"); }
Ref<XMLDocument> SetupEndnotes() { return newPartWithWordDeclarations(u"w:endnotes"); }

}  // namespace tsr::DOCXHelper
