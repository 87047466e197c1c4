/*
 * Builds a complete slide-show package in memory from constants, so that a document that was never
 * read can be edited and saved like one that was. SetupEmptyPPTXDocument drives the rest: it
 * refuses a document already in use, then fills its fields in a fixed order, since later steps
 * write into the trees and relationship lists that earlier ones made. Each part is assembled as an
 * XML tree, stored in its document field and, for the property parts, linked from the
 * presentation's relationship list. A content type and a relationship are separate records of one
 * part, and their paths must agree.
 */
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"

#include <string>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXEmptyPackageTags.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/foundation/DebugHelper.h"

namespace tsr::PPTXHelper {

namespace {

using namespace PPTXPackageNames;

// Nothing read or built yet: no archive entry, no content types, no presentation part.
bool packageIsStillEmpty(const PPTXDocument* document) {
    // The archive counts as empty at any of three stages: no archive object, one without an entry
    // collection, or a collection of zero entries.
    const bool archiveEmpty = !document->m_pZipFile || !document->m_pZipFile->m_pZippedFiles ||
                              document->m_pZipFile->m_pZippedFiles->count() == 0;
    return archiveEmpty && !document->m_pContentTypes && !document->m_pRelationships &&
           !document->m_pPPTXPresentation && !document->m_pPresentationRelationships;
}

// The target is relative to the folder of the presentation part, so "presProps.xml" here is the
// part listed as "/ppt/presProps.xml" in the content types.
void addPresentationRelationship(PPTXDocument* document, const char16_t* type, const char16_t* target, uint32_t first) {
    // Made only when absent: SetupPresentationRelationships replaces the list, so calling it each
    // time would drop the relationships added before.
    if (!document->m_pPresentationRelationships) SetupPresentationRelationships(document);
    document->m_pPresentationRelationships->AddRelationshipEx(String::literal(type).get(),
                                                              String::literal(target).get(), first);
}

}  // namespace

void SetupEmptyPPTXDocument(PPTXDocument* document, bool flag) {
    if (!document) return;
    // A document in use is left here, before the first field is written.
    if (!DebugHelper::Assert(packageIsStillEmpty(document))) return;
    document->m_pZipFile = make<ZipFile>();
    document->m_pContentTypes = SetupContentTypes(document);
    document->m_pRelationships = SetupRelationships();
    // This must precede every step that adds a relationship, because it installs a fresh list and
    // would discard the earlier entries.
    SetupPresentationRelationships(document);
    SetupPresentation(document, flag);
    // The master is listed in the presentation's tree, so it comes after SetupPresentation; the
    // layout then needs the master returned here.
    PPTXSlideMaster* master = AddSlideMaster(document);
    AddSlideLayout(document, master);
    // The ids these four steps start from, 3, 4, 5 and 6, rise in call order and leave the lower
    // numbers to the master.
    SetupPresProps(document);
    SetupViewProps(document);
    SetupTheme(document);
    SetupTableStyles(document);
}

// The result is only returned; the caller stores it in the document.
Ref<PPTXContentTypes> SetupContentTypes(PPTXDocument* document) {
    auto contentTypes = make<PPTXContentTypes>(document);
    contentTypes->m_pXMLDocument =
        newEmptyPackageTree(u"Types", {{u"xmlns", u"http://schemas.openxmlformats.org/package/2006/content-types"}});
    // clang-format off
    static constexpr const char16_t* kDefaults[][2] = {
        {u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
        {u"xml", u"application/xml"},
        {u"jpeg", u"image/jpeg"},
        {u"png", u"image/png"},
    };
    // clang-format on
    for (const auto& [extension, contentType] : kDefaults)
        contentTypes->SetExtensionContentType(String::literal(extension).get(), String::literal(contentType).get());
    // Each row ties a part's field to its path and content type, so another fixed part needs just
    // one more row.
    const struct {
        Ref<ContentTypePart> PPTXContentTypes::*field;
        const char16_t* path;
        const char16_t* contentType;
    } parts[] = {
        {&PPTXContentTypes::m_pPresentation, u"/ppt/presentation.xml", kPresentationContentType},
        {&PPTXContentTypes::m_pPresProps, u"/ppt/presProps.xml", kPresPropsContentType},
        {&PPTXContentTypes::m_pViewProps, u"/ppt/viewProps.xml", kViewPropsContentType},
        {&PPTXContentTypes::m_pTableStyles, u"/ppt/tableStyles.xml", kTableStylesContentType},
    };
    for (const auto& part : parts) {
        contentTypes.get()->*part.field =
            make<ContentTypePart>(String::literal(part.path), String::literal(part.contentType));
        // The override is made from the object just stored in the field, so both carry the same
        // path and type.
        contentTypes->CreateOverrideTag((contentTypes.get()->*part.field).get());
    }
    return contentTypes;
}

Ref<Relationships> SetupRelationships() {
    auto relationships = make<PPTXRelationships>();
    relationships->GetOrCreateXMLDocument();
    // This target has no "ppt" folder to start from: package relationships resolve against the
    // package root.
    relationships->AddRelationshipEx(
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument").get(),
        String::literal(u"ppt/presentation.xml").get(), 1);
    return relationships;
}

void SetupPresentationRelationships(PPTXDocument* document) {
    if (!document) return;
    document->m_pPresentationRelationships = make<PPTXRelationships>();
    document->m_pPresentationRelationships->GetOrCreateXMLDocument();
}

// The unnamed flag is ignored. The part is built completely before the document receives it.
void SetupPresentation(PPTXDocument* document, bool) {
    if (!document) return;
    auto presentation = make<PPTXPresentation>();
    presentation->m_pPPTXDocument = document;
    Ref<XMLDocument> tree = newEmptyPackageTree(u"p:presentation", {{u"xmlns:a", kDrawingNamespace},
                                                                    {u"xmlns:r", kRelationshipsNamespace},
                                                                    {u"xmlns:p", kPresentationNamespace},
                                                                    {u"saveSubsetFonts", u"1"}});
    XMLTag* root = tree->GetRootTag();
    // The children are appended in the sequence the PresentationML schema prescribes; a new
    // element has to go in at its schema position.
    AppendTemplateTag(root, u"p:sldMasterIdLst");
    AppendTemplateTag(root, u"p:sldIdLst");
    // At 914400 EMU to the inch, 9144000 is 10 inches and 6858000 is 7.5. The notes page below
    // swaps the two and stands upright.
    AppendTemplateTag(root, u"p:sldSz", {{u"cx", u"9144000"}, {u"cy", u"6858000"}, {u"type", u"screen4x3"}});
    AppendTemplateTag(root, u"p:notesSz", {{u"cx", u"6858000"}, {u"cy", u"9144000"}});
    XMLTag* textStyle = AppendTemplateTag(root, u"p:defaultTextStyle");
    AppendTemplateTag(AppendTemplateTag(textStyle, u"a:defPPr"), u"a:defRPr", {{u"lang", u"en-US"}});
    for (int32_t level = 1; level <= 9; ++level) AddLevelPropertiesTag(textStyle, level, levelLeftMargin(level));
    // The move hands over the reference, not the tree, so it comes once nothing more is appended
    // through the local pointers.
    presentation->m_pPresentationXML_ = std::move(tree);
    document->m_pPPTXPresentation = std::move(presentation);
}

// Every level gets left alignment and the same 18-point size, written as 1800 hundredths of a
// point; only the margin and level number differ.
XMLTag* AddLevelPropertiesTag(XMLTag* parent, int32_t level, const char16_t* leftMargin) {
    if (!parent) return nullptr;
    XMLTag* properties = appendTextStyleLevel(parent, level, leftMargin, nullptr, u"l");
    appendTextStyleRunDefaults(properties, u"1800", u"mn");
    return properties;
}

void SetupPresProps(PPTXDocument* document) {
    if (!document) return;
    document->m_pPresPropsXMLDocument = newPresentationMLTree(u"p:presentationPr");
    addPresentationRelationship(document,
                                u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/presProps",
                                u"presProps.xml", 3);
}

void SetupViewProps(PPTXDocument* document) {
    if (!document) return;
    Ref<XMLDocument> tree = newPresentationMLTree(u"p:viewPr");
    XMLTag* root = tree->GetRootTag();
    XMLTag* normal = AppendTemplateTag(root, u"p:normalViewPr");
    AppendTemplateTag(normal, u"p:restoredLeft", {{u"sz", u"15620"}});
    AppendTemplateTag(normal, u"p:restoredTop", {{u"sz", u"94660"}});
    // The scale and origin of a view, as both views write them.
    const auto addView = [](XMLTag* commonView, const char16_t* scale, const char16_t* x, const char16_t* y) {
        // A scale is a fraction, n over d: 66 over 100 shows the slide at 66 percent, alike in
        // both directions.
        XMLTag* scaleTag = AppendTemplateTag(commonView, u"p:scale");
        AppendTemplateTag(scaleTag, u"a:sx", {{u"n", scale}, {u"d", u"100"}});
        AppendTemplateTag(scaleTag, u"a:sy", {{u"n", scale}, {u"d", u"100"}});
        AppendTemplateTag(commonView, u"p:origin", {{u"x", x}, {u"y", y}});
    };
    // Each append returns the new tag, so the nested call leaves slideView at the inner element,
    // which takes both the view and the guides.
    XMLTag* slideView = AppendTemplateTag(AppendTemplateTag(root, u"p:slideViewPr"), u"p:cSldViewPr");
    addView(AppendTemplateTag(slideView, u"p:cViewPr", {{u"varScale", u"1"}}), u"66", u"-1242", u"-96");
    XMLTag* guides = AppendTemplateTag(slideView, u"p:guideLst");
    // Guide positions count 576 to the inch: 2160 is 3.75 inches, half the slide's height, and
    // 2880 is 5 inches, half its width. The second guide states no orientation and is vertical by
    // default.
    AppendTemplateTag(guides, u"p:guide", {{u"orient", u"horz"}, {u"pos", u"2160"}});
    AppendTemplateTag(guides, u"p:guide", {{u"pos", u"2880"}});
    addView(AppendTemplateTag(AppendTemplateTag(root, u"p:notesTextViewPr"), u"p:cViewPr"), u"100", u"0", u"0");
    AppendTemplateTag(root, u"p:gridSpacing", {{u"cx", u"73736200"}, {u"cy", u"73736200"}});
    document->m_pViewPropsXMLDocument = std::move(tree);
    addPresentationRelationship(document,
                                u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/viewProps",
                                u"viewProps.xml", 4);
}

void SetupTableStyles(PPTXDocument* document) {
    if (!document) return;
    // The list holds no style of its own; it only names the default one by its id.
    document->m_pTableStylesXMLDocument = newEmptyPackageTree(
        u"a:tblStyleLst", {{u"xmlns:a", kDrawingNamespace}, {u"def", u"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"}});
    addPresentationRelationship(document,
                                u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles",
                                u"tableStyles.xml", 6);
}

}  // namespace tsr::PPTXHelper
