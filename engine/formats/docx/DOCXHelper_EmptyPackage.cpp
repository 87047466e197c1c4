/*
 * Builds the parts of a minimal word-processing package as XML trees in memory and hangs them on a
 * DOCXDocument. SetupEmptyDOCXDocumentEx drives the work: content types and package relationships
 * first, then styles, font table and main document, and last the relationships from the main
 * document to the styles and font table. The part paths recorded in the content types and the
 * relationship targets have to agree, so a renamed part must change in both. The numbering,
 * footnote and endnote builders stand apart from that sequence and return a fresh tree for the
 * caller to attach.
 */
#include <string>
#include <utility>

#include "engine/containers/ZipFile.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::DOCXHelper {

using OpenXMLHelper::AppendTemplateTag;

namespace {

// An element named prefix + ":" + the local name, with the attributes named the same way.
XMLTag* appendPrefixedEmptyPackageTag(XMLTag* parent, const String* prefix, const char16_t* localName,
                                      OpenXMLHelper::TemplateAttributes attributes, bool expandEmpty = false) {
    // Joins the names at run time because the prefix is the caller's choice: "w" and "pgSz" give
    // "w:pgSz". The prefix must not be null, as it is read without a check.
    auto prefixed = [prefix](const char16_t* local) {
        std::u16string name(prefix->view());
        name += u':';
        name += local;
        return String::create(std::move(name));
    };
    XMLTag* tag = parent->CreateSubTag(prefixed(localName).get(), expandEmpty);
    for (const auto& [attribute, value] : attributes)
        tag->AddAttribute(prefixed(attribute).get(), String::literal(value).get());
    return tag;
}

// Records the part twice: as an override tag in the content types, and as the returned object,
// which the caller keeps in the member for that part.
Ref<ContentTypePart> recordEmptyPackagePart(DOCXContentTypes* contentTypes, const char16_t* path,
                                            const char16_t* contentType) {
    auto part = make<ContentTypePart>(String::literal(path), String::literal(contentType));
    contentTypes->CreateOverrideTag(part.get());
    return part;
}

}  // namespace

// The new document already has a root, so the root is renamed here and not added. Attributes are
// added in the order of the list, with their values as they stand, so a value needing escapes must
// arrive escaped.
Ref<XMLDocument> newFixedPartDocument(const char16_t* rootName, OpenXMLHelper::TemplateAttributes rootAttributes) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(rootName));
    for (const auto& [name, value] : rootAttributes)
        root->AddAttribute(String::literal(name).get(), String::literal(value).get());
    return document;
}

// A prefix must be declared on the element using it or on an ancestor. With these on the root,
// content added later can use any of the nine prefixes without declaring it again.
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

void SetupEmptyDOCXDocument(DOCXDocument* document, bool addParagraph) {
    SetupEmptyDOCXDocumentEx(document, addParagraph, String::literal(u"w").get());
}

// Replaces the members it assigns without looking at what they hold, so it suits a new document
// and not one whose content is still wanted. A null document is left alone.
void SetupEmptyDOCXDocumentEx(DOCXDocument* document, bool addParagraph, const String* prefix) {
    if (!document) return;
    document->m_pZipFile = make<ZipFile>();
    document->m_pContentTypes = SetupContentTypes(document);
    document->m_pRelationships = SetupRelationships();
    // Listed as a package read lists them, so that list and style look-ups find the defaults.
    document->m_pStyles = document->StylesFromXML(SetupStyles(document));
    // SetupFontTable returns a bare tree; the document holds it through this wrapper object.
    auto fontTable = make<DOCXFontTable>();
    fontTable->m_pXMLDocument = SetupFontTable();
    document->m_pFontTable_ = std::move(fontTable);
    auto mainDocument = make<DOCXMainDocument>();
    mainDocument->m_pDOCXDocument = document;
    // Has to be set before SetupMainDocument runs, because that call asks the main document for
    // its prefix once and names the new tags with it. A null prefix counts as "w".
    mainDocument->m_psNamespaceOverride = prefix ? String::create(prefix->view()) : String::literal(u"w");
    SetupMainDocument(mainDocument.get(), addParagraph);
    // The pointer is moved away here, so mainDocument must not be used below this line.
    document->m_pDOCXMainDocument = std::move(mainDocument);
    // Links the styles and font table made above. In the package format a part is reached through
    // relationships, so without these entries a reader would not find the two parts from the main
    // document.
    SetupMainDocumentRelationships(document);
}

Ref<DOCXContentTypes> SetupContentTypes(DOCXDocument* document) {
    auto contentTypes = make<DOCXContentTypes>(document);
    // The tree must be in place before its root is taken below.
    contentTypes->m_pXMLDocument =
        newFixedPartDocument(u"Types", {{u"xmlns", u"http://schemas.openxmlformats.org/package/2006/content-types"}});
    XMLTag* root = contentTypes->m_pXMLDocument->GetRootTag();
    // clang-format off
    static constexpr const char16_t* kEmptyPackageDefaults[][2] = {
        {u"jpeg", u"image/jpeg"},
        {u"png", u"image/png"},
        {u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
        {u"xml", u"application/xml"},
    };
    // clang-format on
    for (const auto& [extension, contentType] : kEmptyPackageDefaults)
        AppendTemplateTag(root, u"Default", {{u"Extension", extension}, {u"ContentType", contentType}});
    // In the package format an override for one part beats the default for its extension. Without
    // it "/word/document.xml" would fall under the "xml" default and count as plain
    // "application/xml". The names are absolute, with a leading slash.
    contentTypes->m_pMainDocument =
        recordEmptyPackagePart(contentTypes.get(), u"/word/document.xml",
                               u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    contentTypes->m_pFontTable =
        recordEmptyPackagePart(contentTypes.get(), u"/word/fontTable.xml",
                               u"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml");
    contentTypes->m_pStyles =
        recordEmptyPackagePart(contentTypes.get(), u"/word/styles.xml",
                               u"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    return contentTypes;
}

// This target is taken from the package root, so "word/document.xml" means the part recorded above
// as "/word/document.xml".
Ref<Relationships> SetupRelationships() { return OpenXMLHelper::NewPackageRelationshipsTree(u"word/document.xml"); }

// Fills a main document with a body, an optional empty paragraph and the section settings. The
// object must already have its prefix; a null one is ignored.
void SetupMainDocument(DOCXMainDocument* mainDocument, bool addParagraph) {
    if (!mainDocument) return;
    const Ref<String> prefix = mainDocument->GetNamespace();
    Ref<XMLDocument> tree = newPartWithWordDeclarations(u"w:document");
    XMLTag* body = AppendTemplateTag(tree->GetRootTag(), u"w:body");
    // The body belongs to the tree, which is handed to the main document at the end of this
    // function. The container tag is of use just as long as that tree is kept, so the two must be
    // replaced together.
    mainDocument->m_pXMLContainerTag = body;
    // The paragraph has to come before the section properties, because the format wants the
    // section properties of a body as its last child.
    if (addParagraph) appendPrefixedEmptyPackageTag(body, prefix.get(), u"p", {}, true);
    XMLTag* section = appendPrefixedEmptyPackageTag(body, prefix.get(), u"sectPr", {}, true);
    // Sizes are in twips, 1440 to the inch: 11906 by 16838 is about 8.27 by 11.69 inches, or A4.
    // The one-inch margins below leave 11906 - 2 * 1440 = 9026 twips of text width.
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"pgSz", {{u"w", u"11906"}, {u"h", u"16838"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"pgMar",
                                  {{u"top", u"1440"},
                                   {u"right", u"1440"},
                                   {u"bottom", u"1440"},
                                   {u"left", u"1440"},
                                   {u"header", u"708"},
                                   {u"footer", u"708"},
                                   {u"gutter", u"0"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"formProt", {{u"val", u"off"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"textDirection", {{u"val", u"lrTb"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"pgNumType", {});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"type", {{u"val", u"nextPage"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"cols", {{u"space", u"708"}});
    appendPrefixedEmptyPackageTag(section, prefix.get(), u"docGrid", {{u"linePitch", u"360"}});
    mainDocument->m_pXMLMainDocument_ = std::move(tree);
}

// Does nothing for a null document. Otherwise the finished list replaces the one the document had.
void SetupMainDocumentRelationships(DOCXDocument* document) {
    if (!document) return;
    auto relationships = make<DOCXRelationships>();
    // The return value is not needed: the call is there so that the tree exists before
    // relationships are added to it.
    relationships->GetOrCreateXMLDocument();
    // Targets are relative to the folder of the source part: from "/word/document.xml",
    // "styles.xml" means "/word/styles.xml", the path recorded in the content types.
    relationships->AddRelationship(
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles").get(),
        String::literal(u"styles.xml").get());
    relationships->AddRelationship(
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable").get(),
        String::literal(u"fontTable.xml").get());
    document->m_pMainDocumentRelationships = std::move(relationships);
}

// Each row of the table lists its columns in the order of AddFont's parameters: name, panose,
// charset, family, pitch, four usb values and two csb values. A column moved here must move there
// too.
Ref<XMLDocument> SetupFontTable() {
    Ref<XMLDocument> document = newFixedPartDocument(
        u"w:fonts", {{u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                     {u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"}});
    // clang-format off
    static constexpr const char16_t* kEmptyPackageFonts[][11] = {
        {u"Symbol", u"05050102010706020507", u"02", u"roman", u"variable", u"00000000", u"10000000", u"00000000", u"00000000", u"80000000", u"00000000"},
        {u"Times New Roman", u"02020603050405020304", u"00", u"roman", u"variable", u"E0002AEF", u"C0007841", u"00000009", u"00000000", u"000001FF", u"00000000"},
        {u"Courier New", u"02070309020205020404", u"00", u"modern", u"fixed", u"E0002AFF", u"C0007843", u"00000009", u"00000000", u"000001FF", u"00000000"},
        {u"Wingdings", u"05000000000000000000", u"02", u"auto", u"variable", u"00000000", u"10000000", u"00000000", u"00000000", u"80000000", u"00000000"},
        {u"Calibri", u"020F0502020204030204", u"00", u"swiss", u"variable", u"A00002EF", u"4000207B", u"00000000", u"00000000", u"0000009F", u"00000000"},
        {u"Verdana", u"020B0604030504040204", u"00", u"swiss", u"variable", u"A10006FF", u"4000205B", u"00000010", u"00000000", u"0000019F", u"00000000"},
        {u"Cambria", u"02040503050406030204", u"00", u"roman", u"variable", u"A00002EF", u"4000004B", u"00000000", u"00000000", u"0000009F", u"00000000"},
    };
    // clang-format on
    for (const auto& font : kEmptyPackageFonts) {
        // The array keeps the strings alive while AddFont works with the raw pointers taken from
        // them. Its size, the loop bound and the row width must stay equal.
        Ref<String> values[11];
        for (int i = 0; i < 11; ++i) values[i] = String::literal(font[i]);
        AddFont(document.get(), values[0].get(), values[1].get(), values[2].get(), values[3].get(), values[4].get(),
                values[5].get(), values[6].get(), values[7].get(), values[8].get(), values[9].get(), values[10].get());
    }
    return document;
}

// Adds one font entry at the end of the table without looking for an existing one, so the same
// name added twice gives two entries. A null table or one without a root is left unchanged.
void AddFont(XMLDocument* fontTable, const String* name, const String* panose, const String* charset,
             const String* family, const String* pitch, const String* usb0, const String* usb1, const String* usb2,
             const String* usb3, const String* csb0, const String* csb1) {
    if (!fontTable || !fontTable->GetRootTag()) return;
    auto val = String::literal(u"w:val");
    XMLTag* font = AppendTemplateTag(fontTable->GetRootTag(), u"w:font");
    // The values go through the escaping setter, so a name holding "&" or a quote may be passed as
    // plain text.
    setEscapedAttribute(font, String::literal(u"w:name").get(), name);
    // These four values each get a child element of their own, in the order the format expects,
    // with the signature after them. The element is added even when its value is null.
    const struct {
        const char16_t* element;
        const String* value;
    } simple[] = {{u"w:panose1", panose}, {u"w:charset", charset}, {u"w:family", family}, {u"w:pitch", pitch}};
    for (const auto& entry : simple)
        setEscapedAttribute(AppendTemplateTag(font, entry.element), val.get(), entry.value);
    XMLTag* signature = AppendTemplateTag(font, u"w:sig");
    // Unlike the values above, these six become attributes of the single "w:sig" element.
    const struct {
        const char16_t* attribute;
        const String* value;
    } signatures[] = {{u"w:usb0", usb0}, {u"w:usb1", usb1}, {u"w:usb2", usb2},
                      {u"w:usb3", usb3}, {u"w:csb0", csb0}, {u"w:csb1", csb1}};
    for (const auto& entry : signatures)
        setEscapedAttribute(signature, String::literal(entry.attribute).get(), entry.value);
}

// Just the root with its namespace declarations; it defines no lists yet.
Ref<XMLDocument> SetupNumbering() { return newPartWithWordDeclarations(u"w:numbering"); }
Ref<XMLDocument> SetupFootnotes() { return DoSetupFootEndnotes(u"w:footnotes", u"w:footnote"); }
Ref<XMLDocument> SetupEndnotes() { return DoSetupFootEndnotes(u"w:endnotes", u"w:endnote"); }

// Footnotes and endnotes differ in the names of the root and of its entries, so both share this
// builder. It adds the two entries for the lines that divide notes from text; they take the ids -1
// and 0, which ordinary notes must therefore not use.
Ref<XMLDocument> DoSetupFootEndnotes(const char16_t* rootName, const char16_t* entryName) {
    Ref<XMLDocument> document = newPartWithWordDeclarations(rootName);
    const struct {
        const char16_t* type;
        const char16_t* id;
        const char16_t* mark;
    } separators[] = {{u"separator", u"-1", u"w:separator"},
                      {u"continuationSeparator", u"0", u"w:continuationSeparator"}};
    for (const auto& separator : separators) {
        XMLTag* entry = AppendTemplateTag(document->GetRootTag(), entryName,
                                          {{u"w:type", separator.type}, {u"w:id", separator.id}});
        // The properties are added before the run because the format requires "w:pPr" to be the
        // first child of a paragraph.
        XMLTag* paragraph = AppendTemplateTag(entry, u"w:p");
        // With the "auto" rule the line value counts in 240ths of a line, so 240 is single
        // spacing. Together with 0 after the paragraph, the separator takes up one plain line.
        AppendTemplateTag(AppendTemplateTag(paragraph, u"w:pPr"), u"w:spacing",
                          {{u"w:after", u"0"}, {u"w:line", u"240"}, {u"w:lineRule", u"auto"}});
        AppendTemplateTag(AppendTemplateTag(paragraph, u"w:r"), separator.mark);
    }
    return document;
}

}  // namespace tsr::DOCXHelper
