/*
 * Builds in memory the parts of a package that has no sheets yet. SetupEmptyXLSXDocument drives
 * the rest: it creates the archive, content types, package relationships, styles, workbook and
 * workbook relationships in turn, and stores each on the document. The trees come from
 * newEmptyPackageDocument, which supplies declaration, root and namespace, and AppendTemplateTag
 * then adds the fixed elements in call order. Part paths are spelled separately in the content
 * types and in the relationships, so a renamed part has to be changed in both.
 */
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"

#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_TemplateTags.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::XLSXHelper {

namespace {

// A tree with the declaration and a root of the name, with its default namespace.
Ref<XMLDocument> newEmptyPackageDocument(const char16_t* rootName, const char16_t* xmlns) {
    // The new document already has a header tag and a root tag; they are filled in here rather
    // than created.
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(rootName));
    root->AddAttribute(String::literal(u"xmlns").get(), String::literal(xmlns).get());
    return document;
}

// The path is absolute within the package, with a leading slash, unlike the relationship targets,
// which are relative.
Ref<ContentTypePart> newEmptyPackagePart(const char16_t* path, const char16_t* contentType) {
    return make<ContentTypePart>(String::literal(path), String::literal(contentType));
}

}  // namespace

// Replaces the document's archive, content types, relationships, styles and workbook, so whatever
// these members held before is let go. A null document is ignored.
void SetupEmptyXLSXDocument(XLSXDocument* document, bool flag) {
    if (!document) return;
    document->m_pZipFile = make<ZipFile>();
    document->m_pContentTypes = SetupContentTypes(document);
    document->m_pRelationships = SetupRelationships();
    auto styles = make<XLSXStyles>(document);
    styles->m_pXMLDocument = SetupStyles(document);
    document->m_pStyles = std::move(styles);
    auto workbook = make<XLSXWorkbook>();
    // The workbook gets its pointer back to the document before its tree is built and before the
    // document takes ownership of it.
    workbook->m_pXLSXDocument = document;
    SetupWorkbook(workbook.get(), flag);
    document->m_pXLSXWorkbook_ = std::move(workbook);
    SetupWorkbookRelationships(document);
}

Ref<XLSXContentTypes> SetupContentTypes(XLSXDocument* document) {
    auto contentTypes = make<XLSXContentTypes>(document);
    contentTypes->m_pXMLDocument =
        newEmptyPackageDocument(u"Types", u"http://schemas.openxmlformats.org/package/2006/content-types");
    XMLTag* root = contentTypes->m_pXMLDocument->GetRootTag();
    AppendTemplateTag(
        root, u"Default",
        {{u"Extension", u"rels"}, {u"ContentType", u"application/vnd.openxmlformats-package.relationships+xml"}});
    AppendTemplateTag(root, u"Default", {{u"Extension", u"xml"}, {u"ContentType", u"application/xml"}});
    contentTypes->m_pWorkbook_ = newEmptyPackagePart(
        u"/xl/workbook.xml", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    contentTypes->m_pStyles = newEmptyPackagePart(
        u"/xl/styles.xml", u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    // The part objects must exist before this step, because the override elements are made from
    // them. They go into the tree after the two defaults.
    contentTypes->CreateOverrideTag(contentTypes->m_pWorkbook_.get());
    contentTypes->CreateOverrideTag(contentTypes->m_pStyles.get());
    return contentTypes;
}

Ref<Relationships> SetupRelationships() { return OpenXMLHelper::NewPackageRelationshipsTree(u"xl/workbook.xml"); }

// The flag has no name because the tree does not depend on it. The tree is built in a local and
// handed to the workbook only at the end, replacing any earlier one.
void SetupWorkbook(XLSXWorkbook* workbook, bool) {
    if (!workbook) return;
    Ref<XMLDocument> document =
        newEmptyPackageDocument(u"workbook", u"http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    XMLTag* root = document->GetRootTag();
    root->AddAttribute(String::literal(u"xmlns:r").get(),
                       String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships").get());
    // From here the children follow the sequence the SpreadsheetML schema sets for a workbook:
    // fileVersion, workbookPr, bookViews, sheets, calcPr. A new element has to be put in at its
    // schema position, since appending places it last.
    AppendTemplateTag(root, u"fileVersion",
                      {{u"appName", u"xl"}, {u"lastEdited", u"4"}, {u"lowestEdited", u"4"}, {u"rupBuild", u"4506"}});
    AppendTemplateTag(root, u"workbookPr", {{u"defaultThemeVersion", u"124226"}});
    AppendTemplateTag(
        AppendTemplateTag(root, u"bookViews"), u"workbookView",
        {{u"xWindow", u"240"}, {u"yWindow", u"240"}, {u"windowWidth", u"25360"}, {u"windowHeight", u"18780"}});
    AppendTemplateTag(root, u"sheets");
    AppendTemplateTag(root, u"calcPr", {{u"calcId", u"125725"}});
    workbook->m_pWorkbookXML_ = std::move(document);
}

void SetupWorkbookRelationships(XLSXDocument* document) {
    if (!document) return;
    auto relationships = make<XLSXRelationships>();
    relationships->GetOrCreateXMLDocument();
    // The target is relative to the folder of the workbook part, so "styles.xml" means
    // /xl/styles.xml, the path given in the content types.
    relationships->AddRelationship(
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles").get(),
        String::literal(u"styles.xml").get());
    document->m_pWorkbookRelationships = std::move(relationships);
}

}  // namespace tsr::XLSXHelper
