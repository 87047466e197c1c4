// The parts a package document makes when they are first asked for and the package has none:
// numbering, footnotes, endnotes, settings, web settings, comments, and an empty styles object.
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"

namespace tsr {

namespace {

using OpenXMLHelper::AppendTemplateTag;

// The part in its field, made when missing and registered by its content types entry and its
// relationship from the main document.
template <typename Part, typename Make>
Part* docxPartOnRequest(DOCXDocument* document, Ref<Part>& field, Make make, void (DOCXContentTypes::*addEntry)(),
                        void (DOCXRelationships::*addRelationship)()) {
    // A part that was read or made before is returned as it is, so the entry and the relationship
    // are added only once, at the moment the part is made.
    if (!field) {
        // The field takes the part before it is registered, and registration is skipped for a
        // missing content types or relationships object. The caller gets the part either way.
        field = make();
        if (DOCXContentTypes* contentTypes = document->GetDOCXContentTypes()) (contentTypes->*addEntry)();
        if (DOCXRelationships* relationships = document->m_pMainDocumentRelationships.get())
            (relationships->*addRelationship)();
    }
    // The document keeps ownership through its field; the caller's pointer holds no reference of
    // its own.
    return field.get();
}

// Shared by footnotes and endnotes, which differ only in the tree they start from. The note list
// is left as the constructor made it, since the entries of a new tree are not collected here.
Ref<DOCXFootEndnotes> newDOCXNotesPart(DOCXMainDocument* main, Ref<XMLDocument> tree) {
    Ref<DOCXFootEndnotes> notes = make<DOCXFootEndnotes>(main);
    notes->m_pXMLDocument = std::move(tree);
    return notes;
}

}  // namespace

// Asking for the numbering can change the document: the first call on a package without one makes
// the part, and the next save then writes it. Code that only wants to know whether numbering
// exists has to look at the field.
DOCXNumbering* DOCXDocument::GetNumbering() {
    return docxPartOnRequest(
        this, m_pNumbering,
        [] {
            Ref<DOCXNumbering> numbering = make<DOCXNumbering>();
            numbering->m_pXMLDocument = DOCXHelper::SetupNumbering();
            return numbering;
        },
        &DOCXContentTypes::CreateNumberingPart, &DOCXRelationships::CreateNumberingPart);
}

// The main document is read inside the function object, so it is needed only when the part is
// really made. That call happens before docxPartOnRequest returns, so capturing by reference is
// enough.
DOCXFootEndnotes* DOCXDocument::GetFootnotes() {
    return docxPartOnRequest(
        this, m_pFootnotes, [&] { return newDOCXNotesPart(m_pDOCXMainDocument.get(), DOCXHelper::SetupFootnotes()); },
        &DOCXContentTypes::CreateFootnotesPart, &DOCXRelationships::CreateFootnotesPart);
}

DOCXFootEndnotes* DOCXDocument::GetEndnotes() {
    return docxPartOnRequest(
        this, m_pEndnotes, [&] { return newDOCXNotesPart(m_pDOCXMainDocument.get(), DOCXHelper::SetupEndnotes()); },
        &DOCXContentTypes::CreateEndnotesPart, &DOCXRelationships::CreateEndnotesPart);
}

// Settings, web settings and comments are kept as plain trees with no object around them. Their
// setup functions are passed by address and called without a document, so they have to stay
// static.
XMLDocument* DOCXDocument::GetSettingsXMLDocument() {
    return docxPartOnRequest(this, m_pSettingsXMLDocument, &SetupSettingsXMLDocument,
                             &DOCXContentTypes::CreateSettingsPart, &DOCXRelationships::CreateSettingsPart);
}

XMLDocument* DOCXDocument::GetWebSettingsXMLDocument() {
    return docxPartOnRequest(this, m_pWebSettingsXMLDocument, &SetupWebSettingsXMLDocument,
                             &DOCXContentTypes::CreateWebSettingsPart, &DOCXRelationships::CreateWebSettingsPart);
}

XMLDocument* DOCXDocument::GetCommentsXMLDocument() {
    return docxPartOnRequest(this, m_pCommentsXMLDocument, &SetupCommentsXMLDocument,
                             &DOCXContentTypes::CreateCommentsPart, &DOCXRelationships::CreateCommentsPart);
}

// An empty styles object is made without a tree, a content types entry or a relationship, unlike
// the parts above. The cast gives null if the field holds styles of another class.
DOCXStyles* DOCXDocument::GetStyles() {
    if (!m_pStyles) m_pStyles = make<DOCXStyles>(this);
    return dynamic_cast<DOCXStyles*>(m_pStyles.get());
}

Ref<DOCXHeaderFooter> DOCXDocument::CreateHeaderFooter(bool header, Ref<String>* relationshipId) {
    const std::u16string stem = header ? u"header" : u"footer";
    std::u16string file;
    // A package read may already hold a part of that name, which its own relationships name.
    for (uint32_t n = uint32_t(m_createdHeadersFooters.size()) + 1;; ++n) {
        file = stem + DOCXHelper::decimalText(n)->u16() + u".xml";
        if (!FindZippedFileForTarget(nullptr, String::create(u"/word/" + file).get())) break;
    }
    // Bound to the main document as it is now, in the same way as a part that HeaderFooterFromXML
    // reads.
    Ref<DOCXHeaderFooter> part = make<DOCXHeaderFooter>(m_pDOCXMainDocument.get());
    part->m_bHeader = header;
    part->m_pXMLDocument_ = DOCXHelper::newPartWithWordDeclarations(header ? u"w:hdr" : u"w:ftr");
    // The root serves as the container, as it does for a header or footer read from a package, so
    // both kinds can be edited alike.
    part->m_pXMLContainerTag = part->m_pXMLDocument_->GetRootTag();
    // Cutting four characters removes ".xml": "header3.xml" has 11 characters, the first 7 are
    // kept, and the id is "rIdCreatedheader3". The prefix sets it apart from ids of the plain
    // "rId3" form.
    Ref<String> id = String::create(u"rIdCreated" + file.substr(0, file.size() - 4));
    part->m_psRelationshipId = id;
    // The same part is named in three ways: "/word/header3.xml" in the content types,
    // "header3.xml" in the relationship, relative to the main document's folder, and
    // "word/header3.xml" as the zip entry. Mixing these forms would break the link between them.
    if (DOCXContentTypes* contentTypes = GetDOCXContentTypes())
        contentTypes->CreateHeaderFooterPart(String::create(u"/word/" + file).get(), header);
    // Without main document relationships the part is still made and recorded, but no relationship
    // leads to it.
    if (m_pMainDocumentRelationships)
        m_pMainDocumentRelationships->CreateHeaderFooterRelationship(id.get(), header, String::create(file).get());
    // This record is what AddCreatedHeaderFooterZipFiles goes through on a save, and its reference
    // keeps the part alive if the caller drops the result.
    m_createdHeadersFooters.push_back({String::create(u"word/" + file), part});
    // Comes last because moving empties id, which the relationship above still needed. A caller
    // that has no use for the id may pass null.
    if (relationshipId) *relationshipId = std::move(id);
    return part;
}

// Builds a fixed starting tree and reads nothing from the document. The schema defines the
// children of w:settings as a sequence, so a new setting has to be put in its proper place and not
// simply at the end.
Ref<XMLDocument> DOCXDocument::SetupSettingsXMLDocument() {
    Ref<XMLDocument> document = DOCXHelper::newFixedPartDocument(
        u"w:settings", {{u"xmlns:o", u"urn:schemas-microsoft-com:office:office"},
                        {u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                        {u"xmlns:m", u"http://schemas.openxmlformats.org/officeDocument/2006/math"},
                        {u"xmlns:v", u"urn:schemas-microsoft-com:vml"},
                        {u"xmlns:w10", u"urn:schemas-microsoft-com:office:word"},
                        {u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"}});
    XMLTag* root = document->GetRootTag();
    AppendTemplateTag(root, u"w:zoom", {{u"w:percent", u"120"}});
    AppendTemplateTag(root, u"w:proofState", {{u"w:spelling", u"clean"}, {u"w:grammar", u"clean"}});
    // Measured in twentieths of a point: 720 is 36 points, or half an inch.
    AppendTemplateTag(root, u"w:defaultTabStop", {{u"w:val", u"720"}});
    AppendTemplateTag(root, u"w:characterSpacingControl", {{u"w:val", u"doNotCompress"}});
    XMLTag* compat = AppendTemplateTag(root, u"w:compat");
    AppendTemplateTag(compat, u"w:useFELayout");
    // These settings share one element name and one uri and differ only in name and value. The
    // first pair is spelled out because it fixes the element type of the list; the braced entries
    // after it could not do so alone.
    for (const auto& [name, value] : {std::pair{u"compatibilityMode", u"14"},
                                      {u"overrideTableStyleFontSizeAndJustification", u"1"},
                                      {u"enableOpenTypeFeatures", u"1"},
                                      {u"doNotFlipMirrorIndents", u"1"}})
        AppendTemplateTag(
            compat, u"w:compatSetting",
            {{u"w:name", name}, {u"w:uri", u"http://schemas.microsoft.com/office/word"}, {u"w:val", value}});
    XMLTag* rsids = AppendTemplateTag(root, u"w:rsids");
    // The root value appears again in the list below, so it is counted among the document's ids as
    // well.
    AppendTemplateTag(rsids, u"w:rsidRoot", {{u"w:val", u"007E2376"}});
    AppendTemplateTag(rsids, u"w:rsid", {{u"w:val", u"00026B5E"}});
    AppendTemplateTag(rsids, u"w:rsid", {{u"w:val", u"007E2376"}});
    XMLTag* math = AppendTemplateTag(root, u"w:mathPr");
    AppendTemplateTag(math, u"m:mathFont", {{u"m:val", u"Cambria Math"}});
    AppendTemplateTag(math, u"m:brkBin", {{u"m:val", u"before"}});
    AppendTemplateTag(math, u"m:brkBinSub", {{u"m:val", u"--"}});
    AppendTemplateTag(math, u"m:smallFrac", {{u"m:val", u"off"}});
    AppendTemplateTag(math, u"m:dispDef");
    AppendTemplateTag(math, u"m:lMargin", {{u"m:val", u"0"}});
    AppendTemplateTag(math, u"m:rMargin", {{u"m:val", u"0"}});
    AppendTemplateTag(math, u"m:defJc", {{u"m:val", u"centerGroup"}});
    // Also in twentieths of a point, so 1440 is one inch.
    AppendTemplateTag(math, u"m:wrapIndent", {{u"m:val", u"1440"}});
    AppendTemplateTag(math, u"m:intLim", {{u"m:val", u"subSup"}});
    AppendTemplateTag(math, u"m:naryLim", {{u"m:val", u"undOvr"}});
    AppendTemplateTag(root, u"w:themeFontLang", {{u"w:val", u"en-GB"}});
    // Maps the colour names used in the document to slots of the theme: backgrounds to the light
    // ones, text to the dark ones, and accents and links to the slots of the same name.
    AppendTemplateTag(root, u"w:clrSchemeMapping",
                      {{u"w:bg1", u"light1"},
                       {u"w:t1", u"dark1"},
                       {u"w:bg2", u"light2"},
                       {u"w:t2", u"dark2"},
                       {u"w:accent1", u"accent1"},
                       {u"w:accent2", u"accent2"},
                       {u"w:accent3", u"accent3"},
                       {u"w:accent4", u"accent4"},
                       {u"w:accent5", u"accent5"},
                       {u"w:accent6", u"accent6"},
                       {u"w:hyperlink", u"hyperlink"},
                       {u"w:followedHyperlink", u"followedHyperlink"}});
    XMLTag* shapeDefaults = AppendTemplateTag(root, u"w:shapeDefaults");
    // The o: and v: names here depend on the namespaces declared on the root above; dropping a
    // declaration would make the part invalid XML for readers that know namespaces.
    AppendTemplateTag(shapeDefaults, u"o:shapedefaults", {{u"v:ext", u"edit"}, {u"spidmax", u"2050"}});
    XMLTag* layout = AppendTemplateTag(shapeDefaults, u"o:shapelayout", {{u"v:ext", u"edit"}});
    AppendTemplateTag(layout, u"o:idmap", {{u"v:ext", u"edit"}, {u"data", u"1"}});
    // The decimal symbol and the list separator have to differ, or a list of numbers in a field
    // could not be split without doubt.
    AppendTemplateTag(root, u"w:decimalSymbol", {{u"w:val", u"."}});
    AppendTemplateTag(root, u"w:listSeparator", {{u"w:val", u","}});
    return document;
}

Ref<XMLDocument> DOCXDocument::SetupWebSettingsXMLDocument() {
    // mc:Ignorable lists prefixes that a reader may skip if it does not know them, and each has to
    // be declared. Removing xmlns:w14 therefore means removing w14 from that value too.
    Ref<XMLDocument> document = DOCXHelper::newFixedPartDocument(
        u"w:webSettings", {{u"xmlns:mc", u"http://schemas.openxmlformats.org/markup-compatibility/2006"},
                           {u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                           {u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
                           {u"xmlns:w14", u"http://schemas.microsoft.com/office/word/2010/wordml"},
                           {u"mc:Ignorable", u"w14"}});
    AppendTemplateTag(document->GetRootTag(), u"w:allowPNG");
    AppendTemplateTag(document->GetRootTag(), u"w:doNotSaveAsSingleFile");
    return document;
}

// Only the root element is made, so a document that has just been given this part holds no
// comments yet.
Ref<XMLDocument> DOCXDocument::SetupCommentsXMLDocument() {
    return DOCXHelper::newPartWithWordDeclarations(u"w:comments");
}

}  // namespace tsr
