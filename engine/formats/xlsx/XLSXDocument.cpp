/*
 * Opens a spreadsheet package as a workbook with its sheets, and builds the list of zip entries
 * that saves it again. Reading goes from the content types to the workbook part, then to its
 * relationships and the styles, and later steps use the names and targets found by earlier ones.
 * Shared strings and the calculation chain are parsed on first request, and the string table gives
 * up its XML tree until somebody asks for that tree. Saving first runs the edits waiting in the
 * sheets, then adds the parts one after the other, and a failure in any step discards the whole
 * list.
 */
#include "engine/formats/xlsx/XLSXDocument.h"

#include "engine/ooxml/OpenXMLNamespaces.h"

#include <string_view>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/Styles_.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// A worksheet part without its rows: the root, views, columns, merges and the like.
constexpr uint32_t kWorksheetFrameCapacity = 4096;

constexpr char16_t kXLSXSpreadsheetNamespace[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char16_t kXLSXWorksheetRelationshipType[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// The default palette, indexes 1 to 65 (0xRRGGBBAA).
// clang-format off
constexpr uint32_t kXLSXDefaultIndexedPalette[65] = {
    0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF, 0x000000FF,
    0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF, 0x800000FF,
    0x008000FF, 0x000080FF, 0x808000FF, 0x800080FF, 0x008080FF, 0xC0C0C0FF, 0x808080FF, 0x9999FFFF,
    0x993366FF, 0xFFFFCCFF, 0xCCFFFFFF, 0x660066FF, 0xFF8080FF, 0x0066CCFF, 0xCCCCFFFF, 0x000080FF,
    0xFF00FFFF, 0xFFFF00FF, 0x00FFFFFF, 0x800080FF, 0x800000FF, 0x008080FF, 0x0000FFFF, 0x00CCFFFF,
    0xCCFFFFFF, 0xCCFFCCFF, 0xFFFF99FF, 0x99CCFFFF, 0xFF99CCFF, 0xCC99FFFF, 0xFFCC99FF, 0x3366FFFF,
    0x33CCCCFF, 0x99CC00FF, 0xFFCC00FF, 0xFF9900FF, 0xFF6600FF, 0x666699FF, 0x969696FF, 0x003366FF,
    0x339966FF, 0x003300FF, 0x333300FF, 0x993300FF, 0x993366FF, 0x333399FF, 0x333333FF, 0x000000FF,
    0xFFFFFF00,
};
// clang-format on
constexpr uint32_t kXLSXNoColor = 0xFFFFFF00;

// Media types do not depend on case, so the comparison ignores it. A part without a content type
// matches nothing.
bool xlsxContentTypeIs(const ContentTypePart* part, std::u16string_view contentType) {
    return part->m_psContentType && text::EqualIgnoringCase(part->m_psContentType->view(), contentType);
}

// Ends in a slash, so a short type name such as "styles" can be appended to give the full
// relationship type.
constexpr char16_t kXLSXRelationshipTypes[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The names of a part's SpreadsheetML elements under the prefix its root binds to the namespace
// (none for the default namespace): files write it as they please.
struct XLSXPrefixedNames {
    explicit XLSXPrefixedNames(const XMLTag* root) {
        Ref<String> prefix =
            root ? root->GetTagAttributeNamespaceForURI(String::literal(kXLSXSpreadsheetNamespace).get()) : nullptr;
        // When the lookup finds no binding for the namespace, the prefix the root itself is
        // written with is used instead, so the children are still found.
        if (!prefix && root) prefix = root->GetNamespace();
        if (prefix && !prefix->empty()) m_prefix = std::u16string(prefix->view()) + u':';
    }
    // With the prefix "x" the stored text is "x:", and the local name "si" is compared as "x:si".
    // Without a prefix the local name is compared directly and no string is built.
    bool Is(const XMLTag* tag, std::u16string_view localName) const {
        if (m_prefix.empty()) return tag->MatchName(localName);
        std::u16string full = m_prefix;
        full += localName;
        return tag->MatchName(full);
    }
    std::u16string m_prefix;
};

// The text a shared string's si element stands for: t children and the t children of r runs, in
// order; phonetic runs and properties add nothing. Null when si has no child element at all.
Ref<String> sharedStringTextOfSi(const XMLTag* si, const XLSXPrefixedNames& names) {
    if (si->GetSubTagCount() == 0) return nullptr;
    std::u16string text;
    for (uint32_t i = 0; i < si->GetSubTagCount(); ++i) {
        const XMLTag* child = si->GetSubTag(i);
        if (names.Is(child, u"t")) {
            if (Ref<String> part = XLSXHelper::StringItemText(child)) text += part->view();
        } else if (names.Is(child, u"r")) {
            for (uint32_t k = 0; k < child->GetSubTagCount(); ++k) {
                const XMLTag* run = child->GetSubTag(k);
                // Only the text elements directly inside a run count; its other children, such as
                // the run properties, are passed over.
                if (!names.Is(run, u"t")) continue;
                if (Ref<String> part = XLSXHelper::StringItemText(run)) text += part->view();
            }
        }
    }
    return String::create(std::move(text));
}

// The attribute of the element whose prefix is bound to the namespace, on the element or on one
// of the elements around it as far as the root (the nearest binding first).
Ref<String> xlsxAttributeInNamespace(const XMLTag* tag, const std::vector<const XMLTag*>& around, const String* uri,
                                     const String* localName) {
    for (const XMLTag* scope : around) {
        Ref<String> prefix = scope ? scope->GetTagAttributeNamespaceForURI(uri) : nullptr;
        // An empty prefix is the default namespace, which in XML does not apply to attributes, so
        // the search goes on outward for a real prefix.
        if (!prefix || prefix->empty()) continue;
        if (XMLAttribute* attribute = tag->FindAttributeEx(prefix.get(), localName, nullptr))
            return attribute->GetUnquotedValue(false);
        // The nearest prefix bound to the namespace decides. When the element has no such
        // attribute, the outer elements are not tried.
        return nullptr;
    }
    return nullptr;
}

}  // namespace

// --- XLSXContentTypes ------------------------------------------------------------------------

XLSXContentTypes::XLSXContentTypes(OpenXMLDocument* document)
    : ContentTypes(document), m_pWorksheets(MutableArray::create()) {}

String* XLSXContentTypes::GetWorkbookPartName() const { return m_pWorkbook_ ? m_pWorkbook_->m_psPath.get() : nullptr; }

String* XLSXContentTypes::GetSharedStringsPartName() const {
    return m_pSharedStrings ? m_pSharedStrings->m_psPath.get() : nullptr;
}

// Both strings are copied, so the part does not share them with the caller. The part joins the
// worksheet list whatever content type is passed, and that list keeps the returned pointer alive.
ContentTypePart* XLSXContentTypes::AddPartNameOverride(const String* partName, const String* contentType) {
    auto part =
        make<ContentTypePart>(partName ? partName->copy() : nullptr, contentType ? contentType->copy() : nullptr);
    CreateOverrideTag(part.get());
    m_pWorksheets->addObject(part);
    return part.get();
}

// --- XLSXRelationships -----------------------------------------------------------------------

Ref<String> XLSXRelationships::GetNextUniqueSheetFilename() const {
    return DoGetNextUniqueSubItemFilename(String::literal(u"worksheets/sheet%d.xml").get(),
                                          String::literal(kXLSXWorksheetRelationshipType).get());
}

// --- XLSXStringTable -------------------------------------------------------------------------

XLSXStringTable::XLSXStringTable() : m_pEntries(MutableArray::create()) {}

// An index past the end gives null, so an index read from a file can be passed without a range
// check.
XLSXStringTableEntry* XLSXStringTable::GetEntry(uint32_t index) const {
    if (index >= m_pEntries->count()) return nullptr;
    return static_cast<XLSXStringTableEntry*>(m_pEntries->objectAtIndex(index));
}

// Scans from the start, so the lowest index wins among equal texts. The cost grows with the table,
// which is why FindOrAddEntry keeps a map for repeated use.
XLSXStringTableEntry* XLSXStringTable::FindEntry(const String* text) const {
    if (!text) return nullptr;
    for (const auto& object : *m_pEntries) {
        auto* entry = static_cast<XLSXStringTableEntry*>(object.get());
        if (entry->m_psString && entry->m_psString->isEqualToString(text)) return entry;
    }
    return nullptr;
}

// Adds without looking for an equal text. The entry's index is the count before the addition,
// which is its position in the list. The string is shared with the caller and not copied, so it
// must not change afterwards. No XML element is made here.
XLSXStringTableEntry* XLSXStringTable::AddEntry(const String* text) {
    auto entry = make<XLSXStringTableEntry>(m_pEntries->count());
    entry->m_psString = text ? Ref<String>(const_cast<String*>(text)) : nullptr;
    XLSXStringTableEntry* result = entry.get();
    m_pEntries->addObject(std::move(entry));
    return result;
}

// The map is brought up to date by position only. An entry that was indexed once is not looked at
// again, so entries must not be moved, removed or given another text after that.
XLSXStringTableEntry* XLSXStringTable::FindOrAddEntry(const String* text) {
    // A null text has no key in the map, so each such call adds a new entry.
    if (!text) return AddEntry(text);
    // Entries added since the last call (read, or added by AddEntry) join the index first; an
    // earlier entry with the same text keeps its place, as FindEntry's first match does.
    for (; m_uiIndexedCount < m_pEntries->count(); ++m_uiIndexedCount) {
        XLSXStringTableEntry* entry = GetEntry(m_uiIndexedCount);
        // emplace leaves an existing key alone: for the entries "a", "b", "a" the map holds 0 for
        // "a" and 1 for "b", and the third entry is passed over.
        if (entry->m_psString) m_textIndex.emplace(std::u16string(entry->m_psString->view()), m_uiIndexedCount);
    }
    auto found = m_textIndex.find(text->view());
    if (found != m_textIndex.end()) return GetEntry(found->second);
    // The new entry is not put into the map here; the loop above takes it in at the next call.
    return AddEntry(text);
}

// --- XLSXDocument: reading -------------------------------------------------------------------

namespace {

// The drawing and chart parts' readers name elements with these prefixes; a writer that puts a
// chart part in the default namespace (as some libraries do) is read under them. The workbook's
// own parts are read by namespace and are not renamed.
// clang-format off
constexpr OpenXMLHousePrefix kXLSXDrawingHousePrefixes[] = {
    {u"http://schemas.openxmlformats.org/drawingml/2006/chart", u"c"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/main", u"a"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing", u"xdr"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships", u"r"},
};
// clang-format on

}  // namespace

// Both settings are made in the constructor so that they hold before the first part is parsed.
XLSXDocument::XLSXDocument() {
    m_bPreserveWhitespace = false;
    m_housePrefixes = kXLSXDrawingHousePrefixes;
}
XLSXDocument::~XLSXDocument() = default;

bool XLSXDocument::DoReadFromStream(BaseBinaryInputStream* stream) {
    // Has to come first: the content types and the package relationships used below are looked up
    // in what this call leaves behind.
    if (!OpenXMLDocument::DoReadFromStream(stream)) return false;
    // A package whose content types leave the workbook out names it by its relationship.
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    if ((!contentTypes || !contentTypes->GetWorkbookPartName()) && m_pRelationships) {
        Ref<String> type = String::create(std::u16string(kXLSXRelationshipTypes) + u"officeDocument");
        // The null folder stands for the package root, against which the targets of the package's
        // own relationships are resolved.
        m_psWorkbookPartName_ =
            OpenXMLPackagePaths::ResolvePartName(nullptr, m_pRelationships->GetTargetForType(type.get()));
    }
    // The order matters for the styles, whose part name may have to come from the workbook
    // relationships. Their results are not tested, as all three return true; a workbook part that
    // gives no document leaves a workbook without sheets.
    ReadWorkbookFromZipFile();
    ReadWorkbookRelationshipsFromZipFile();
    ReadStylesFromZipFile();
    return true;
}

// The folder comes without its closing slash: "/xl/workbook.xml" gives "/xl". A name without any
// slash gives an empty folder.
Ref<String> XLSXDocument::WorkbookPartFolder() const {
    const std::u16string_view name = DetermineWorkbookPartName()->view();
    const size_t slash = name.rfind(u'/');
    return String::create(slash == std::u16string_view::npos ? std::u16string_view() : name.substr(0, slash));
}

Ref<String> XLSXDocument::WorkbookTargetPartName(const String* target) const {
    Ref<String> folder = WorkbookPartFolder();
    return OpenXMLPackagePaths::ResolvePartName(folder.get(), target);
}

// Takes the last segment of a relationship type, such as "styles". Null means either that no
// relationships were read or that none of this type has a target, and callers then go on to their
// next source.
Ref<String> XLSXDocument::WorkbookRelatedPartName(std::u16string_view typeName) const {
    if (!m_pWorkbookRelationships) return nullptr;
    Ref<String> type = String::create(std::u16string(kXLSXRelationshipTypes) + std::u16string(typeName));
    String* target = m_pWorkbookRelationships->GetTargetForType(type.get());
    return target ? WorkbookTargetPartName(target) : nullptr;
}

Ref<ContentTypes> XLSXDocument::CreateContentTypes() { return make<XLSXContentTypes>(this); }

Ref<Relationships> XLSXDocument::CreateRelationships() { return make<XLSXRelationships>(); }

bool XLSXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) {
    // The base class has the first choice; a part it keeps is not looked at again here.
    if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes)) return true;
    auto* xlsx = dynamic_cast<XLSXContentTypes*>(contentTypes);
    if (!part || !xlsx) return false;
    // Workbook, shared strings and calculation chain have one slot each, so a later part of the
    // same type replaces the earlier one, while worksheets are collected in a list. A workbook
    // under another content type, such as the macro-enabled one, does not match, and its name then
    // comes from the package relationships.
    if (xlsxContentTypeIs(part, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")) {
        xlsx->m_pWorkbook_ = part;
    } else if (xlsxContentTypeIs(part, u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")) {
        xlsx->m_pWorksheets->addObject(Ref<ContentTypePart>(part));
    } else if (xlsxContentTypeIs(part,
                                 u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml")) {
        xlsx->m_pSharedStrings = part;
    } else if (xlsxContentTypeIs(part, u"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml")) {
        xlsx->m_pCalcChain = part;
    } else {
        return false;
    }
    return true;
}

// Gives null while there are no content types, so callers test the result before they use it.
XLSXContentTypes* XLSXDocument::GetXLSXContentTypes() const {
    return dynamic_cast<XLSXContentTypes*>(m_pContentTypes.get());
}

bool XLSXDocument::ReadStylesFromZipFile() {
    // Made even when the package has no styles part. Its document is then null, which
    // GetIndexedColor allows for.
    m_pStyles = make<XLSXStyles>(this);
    // Where the content types or the workbook's relationships put the part; packages that say
    // neither keep it at its usual place.
    Ref<String> name = DetermineStylesPartName();
    if (!name) name = WorkbookRelatedPartName(u"styles");
    if (!name) name = String::literal(u"/xl/styles.xml");
    m_pStyles->m_pXMLDocument = GetXMLDocumentFromZippedFile(name.get());
    return true;
}

bool XLSXDocument::ReadWorkbookFromZipFile() {
    m_pXLSXWorkbook_ = XLSXWorkbookFromXML(GetXMLDocumentFromZippedFile(DetermineWorkbookPartName()));
    return true;
}

bool XLSXDocument::ReadWorkbookRelationshipsFromZipFile() {
    // Beside the workbook part, as packages keep a part's relationships; a workbook part under
    // another name may still have them at the usual place.
    Ref<String> name = OpenXMLHelper::RelTargetFromTarget(DetermineWorkbookPartName());
    Ref<XMLDocument> document = GetXMLDocumentFromZippedFile(name.get());
    const Ref<String> usual = String::literal(u"/xl/_rels/workbook.xml.rels");
    // The name changes only when the usual place really yields a document. Otherwise the name
    // beside the workbook part stays.
    if (!document && (document = GetXMLDocumentFromZippedFile(usual.get()))) name = usual;
    // Remembered so that saving writes the relationships back to the part they were read from.
    m_psWorkbookRelationshipsPartName_ = name;
    Ref<Relationships> relationships = RelationshipsFromXML(std::move(document));
    m_pWorkbookRelationships = Ref<XLSXRelationships>(dynamic_cast<XLSXRelationships*>(relationships.get()));
    // Looks at the relationships stored just above, so it cannot move before them. The name is
    // needed only when the content types do not give one.
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    if (!contentTypes || !contentTypes->GetSharedStringsPartName())
        m_psSharedStringsPartName_ = WorkbookRelatedPartName(u"sharedStrings");
    return true;
}

// The content types come first, then the relationship target, then the usual path. The result is a
// raw pointer, and the static default keeps its string alive after the return.
String* XLSXDocument::DetermineWorkbookPartName() const {
    static const Ref<String> kDefault = String::literal(u"/xl/workbook.xml");
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    String* name = contentTypes ? contentTypes->GetWorkbookPartName() : nullptr;
    if (!name) name = m_psWorkbookPartName_.get();
    return name ? name : kDefault.get();
}

// Unlike the workbook part this one has no default path: null means the package names no shared
// strings, and GetStringTable then returns null.
String* XLSXDocument::DetermineSharedStringsPartName() const {
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    String* name = contentTypes ? contentTypes->GetSharedStringsPartName() : nullptr;
    return name ? name : m_psSharedStringsPartName_.get();
}

Ref<XLSXWorkbook> XLSXDocument::XLSXWorkbookFromXML(Ref<XMLDocument> document) {
    auto workbook = make<XLSXWorkbook>();
    workbook->m_pXLSXDocument = this;
    // Without a document the result is an empty workbook, not null, so callers need no extra case
    // for a missing part.
    if (!document || !document->GetRootTag()) return workbook;
    XMLTag* root = document->GetRootTag();
    Ref<String> prefix = root->GetTagAttributeNamespaceForURI(String::literal(kXLSXSpreadsheetNamespace).get());
    XMLTag* sheets = root->FindSubTagEx(prefix.get(), String::literal(u"sheets").get(), 0);
    if (sheets) {
        const Ref<String> nameAttribute = String::literal(u"name");
        const Ref<String> sheetIdAttribute = String::literal(u"sheetId");
        const Ref<String> relationshipsURI =
            String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        const Ref<String> idAttribute = String::literal(u"id");
        // Each child becomes a worksheet in document order, which is the order of the sheet tabs.
        for (uint32_t i = 0; i < sheets->GetSubTagCount(); ++i) {
            XMLTag* sheet = sheets->GetSubTag(i);
            auto worksheet = make<XLSXWorksheet>(workbook.get());
            // Kept as written (escaped), as a name set later is kept; GetName decodes it once.
            if (XMLAttribute* name = sheet->FindAttribute(nameAttribute.get(), nullptr))
                worksheet->m_psName = name->GetUnquotedValue(false);
            worksheet->m_psSheetId = sheet->GetUnquotedAttributeValue(sheetIdAttribute.get());
            // The relationship id goes by its namespace, whatever prefix the file binds to it.
            worksheet->m_psId =
                xlsxAttributeInNamespace(sheet, {sheet, sheets, root}, relationshipsURI.get(), idAttribute.get());
            // Points into the document's tree, so the tag is valid only while the workbook holds
            // that document.
            worksheet->m_pXMLSheetTag = sheet;
            workbook->m_pWorksheets->addObject(std::move(worksheet));
        }
    }
    // Moving the reference hands over the same tree, so the sheet tags stored in the loop stay
    // valid.
    workbook->m_pWorkbookXML_ = std::move(document);
    return workbook;
}

// --- shared strings, calculation chain, colours ------------------------------------------------

XLSXStringTable* XLSXDocument::GetStringTable() {
    // Only a table that was read is kept. When the name or the document is missing, the next call
    // tries again.
    if (m_pStringTable) return m_pStringTable.get();
    String* name = DetermineSharedStringsPartName();
    if (!name) return nullptr;
    Ref<XMLDocument> document = GetXMLDocumentFromZippedFile(name);
    if (!document) return nullptr;
    m_pStringTable = StringTableFromXML(std::move(document));
    // Lookups need only the texts, so the tree is released here to save memory. The entries' tags
    // point into it and are cleared with it, and the flag set below records that the tree can be
    // parsed again from the part.
    m_pStringTable->m_pXMLDocument_ = nullptr;
    for (const auto& object : *m_pStringTable->m_pEntries)
        static_cast<XLSXStringTableEntry*>(object.get())->m_pXMLTag = nullptr;
    m_pStringTable->m_bXMLDocumentInPart = true;
    return m_pStringTable.get();
}

XMLDocument* XLSXDocument::GetStringTableXMLDocument() {
    XLSXStringTable* table = GetStringTable();
    if (!table) return nullptr;
    // Once the tree is back it stays, so element pointers handed out by the entries are not
    // replaced by another parse.
    if (!table->m_bXMLDocumentInPart) return table->m_pXMLDocument_.get();
    String* name = DetermineSharedStringsPartName();
    Ref<XMLDocument> document = name ? GetXMLDocumentFromZippedFile(name) : nullptr;
    if (!document) return nullptr;
    table->m_bXMLDocumentInPart = false;
    // The part reads as it did the first time, so its si elements fall to the same entries.
    Ref<XLSXStringTable> again = StringTableFromXML(std::move(document));
    // The loop stops at the shorter table. With 3 strings read and 2 added since, entries 0 to 2
    // get their elements back, and entries 3 and 4, which are not in the part, are left as they
    // are.
    for (uint32_t i = 0; i < table->GetEntryCount() && i < again->GetEntryCount(); ++i)
        table->GetEntry(i)->m_pXMLTag = again->GetEntry(i)->m_pXMLTag;
    // The tags copied above belong to this tree, so the table has to take it over before the
    // temporary table goes away.
    table->m_pXMLDocument_ = std::move(again->m_pXMLDocument_);
    return table->m_pXMLDocument_.get();
}

Ref<XLSXStringTable> XLSXDocument::StringTableFromXML(Ref<XMLDocument> document) {
    auto table = make<XLSXStringTable>();
    if (document && document->GetRootTag()) {
        XMLTag* root = document->GetRootTag();
        const XLSXPrefixedNames names(root);
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            XMLTag* si = root->GetSubTag(i);
            // Other children, such as an extension list, are skipped and take no index, so
            // positions match the indexes the cells use.
            if (!names.Is(si, u"si")) continue;
            auto entry = make<XLSXStringTableEntry>(table->m_pEntries->count());
            entry->m_pXMLTag = si;
            // The text may be null for an element without children. The entry is added all the
            // same, as leaving it out would shift the index of each string after it.
            entry->m_psString = sharedStringTextOfSi(si, names);
            table->m_pEntries->addObject(std::move(entry));
        }
    }
    table->m_pXMLDocument_ = std::move(document);
    return table;
}

// Parsed on first request and then kept, so changes made to the returned tree are what
// AddCalcChainZipFile writes.
XMLDocument* XLSXDocument::GetCalcChainXMLDocument() {
    if (m_pCalcChainXMLDocument) return m_pCalcChainXMLDocument.get();
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    if (!contentTypes || !contentTypes->m_pCalcChain) return nullptr;
    m_pCalcChainXMLDocument = GetXMLDocumentFromZippedFile(contentTypes->m_pCalcChain->m_psPath.get());
    return m_pCalcChainXMLDocument.get();
}

String* XLSXDocument::GetWorksheetTargetForID(const String* id) const {
    return m_pWorkbookRelationships ? m_pWorkbookRelationships->GetTargetForID(id) : nullptr;
}

// A colour from the file's own palette goes before the default one. In the file's list the index
// counts from 0, while the default table starts at index 1: without a file palette, index 3 reads
// element 2, which is opaque green, 0x00FF00FF.
uint32_t XLSXDocument::GetIndexedColor(uint32_t index) {
    uint32_t color = kXLSXNoColor;
    XMLDocument* styles = m_pStyles ? m_pStyles->m_pXMLDocument.get() : nullptr;
    XMLTag* root = styles ? styles->GetRootTag() : nullptr;
    const Ref<String> prefix = root ? root->GetNamespace() : nullptr;
    XMLTag* colors = root ? root->FindSubTagEx(prefix.get(), String::literal(u"colors").get(), 0) : nullptr;
    XMLTag* indexed = colors ? colors->FindSubTagEx(prefix.get(), String::literal(u"indexedColors").get(), 0) : nullptr;
    // FindSubTagEx counts occurrences, so a list shorter than the index simply answers null.
    XMLTag* rgbColor =
        indexed ? indexed->FindSubTagEx(prefix.get(), String::literal(u"rgbColor").get(), index) : nullptr;
    if (rgbColor)
        color = OpenXMLHelper::ColorFromColorString(
            rgbColor->GetUnquotedAttributeValue(String::literal(u"rgb").get()).get(), kXLSXNoColor);
    // The "no colour" value also marks that nothing was found, so a file entry with exactly this
    // value falls through to the defaults too.
    if (color != kXLSXNoColor) return color;
    // Keeps index - 1 within the 65 elements of the table; index 0 and anything above 65 give
    // opaque black.
    if (index == 0 || index > 65) return 0x000000FF;
    return kXLSXDefaultIndexedPalette[index - 1];
}

// --- sheet operations forwarded by the workbook model ----------------------------------------

bool XLSXDocument::MoveWorksheetByIndex(uint32_t from, uint32_t to) {
    if (!m_pXLSXWorkbook_) return false;
    // Callers work with tab positions while the workbook moves sheet objects, so the position is
    // turned into its sheet first.
    return m_pXLSXWorkbook_->MoveWorksheet(m_pXLSXWorkbook_->GetWorksheet(from), to);
}

bool XLSXDocument::DeleteWorksheetByIndex(uint32_t index) {
    if (!m_pXLSXWorkbook_) return false;
    return m_pXLSXWorkbook_->DeleteWorksheet(m_pXLSXWorkbook_->GetWorksheet(index));
}

bool XLSXDocument::SelectWorksheet(uint32_t index) {
    return m_pXLSXWorkbook_ && m_pXLSXWorkbook_->SelectWorksheet(index);
}

// --- saving ----------------------------------------------------------------------------------

Ref<MutableArray> XLSXDocument::GetSaveZipFiles() {
    // The styles part goes out first: what the sheets' waiting edits add to it must be there.
    if (m_pXLSXWorkbook_) {
        for (const auto& object : *m_pXLSXWorkbook_->m_pWorksheets)
            static_cast<XLSXWorksheet*>(object.get())->RunWaitingRowEdits();
    }
    Ref<MutableArray> list = MutableArray::create();
    MutableArray* l = list.get();
    // The && chain stops at the first step that fails, and the later parts are then not built. A
    // step with nothing to write returns true, so an absent optional part does not end the save.
    const bool built = AddContentTypesZipFile(l) && AddRelationshipsZipFile(l) && AddAppDocPropsZipFile(l) &&
                       AddCoreDocPropsZipFile(l) && AddStylesZipFile(l) && AddSharedStringsZipFile(l) &&
                       AddCalcChainZipFile(l) && AddThemesZipFile(l) && AddWorkbookZipFile(l) &&
                       AddWorkbookXMLRelsZipFile(l) && AddWorksheetsZipFiles(l) && AddAdditionalZipFiles(l);
    if (!built) {
        // A partial list would make a package with parts missing, so the entries made so far are
        // dropped and null reports the failure.
        list->removeAllObjects();
        return nullptr;
    }
    return list;
}

bool XLSXDocument::AddSharedStringsZipFile(MutableArray* list) {
    // Loads the table if no cell has asked for it yet, since otherwise the part would be missing
    // from the saved package.
    XLSXStringTable* table = GetStringTable();
    if (!table || table->GetEntryCount() == 0) return true;
    String* name = DetermineSharedStringsPartName();
    if (!name) return true;
    // A part that read once and no longer does fails the save rather than leave the texts out.
    XMLDocument* document = GetStringTableXMLDocument();
    return document && DoAddZipFile(ZipHelper::StandardizeZipPath(name).get(), document, list);
}

bool XLSXDocument::AddCalcChainZipFile(MutableArray* list) {
    XLSXContentTypes* contentTypes = GetXLSXContentTypes();
    if (!contentTypes || !contentTypes->m_pCalcChain) return true;
    XMLDocument* document = GetCalcChainXMLDocument();
    // A chain that cannot be read is left out and the save goes on, unlike the shared strings:
    // cells refer to strings by index, but not to the chain.
    if (!document) return true;
    return DoAddZipFile(ZipHelper::StandardizeZipPath(contentTypes->m_pCalcChain->m_psPath.get()).get(), document,
                        list);
}

bool XLSXDocument::AddWorkbookZipFile(MutableArray* list) {
    if (!m_pXLSXWorkbook_ || !m_pXLSXWorkbook_->m_pWorkbookXML_) return true;
    // Goes out under the name DetermineWorkbookPartName gives, the same one the part was read by.
    return DoAddZipFile(ZipHelper::StandardizeZipPath(DetermineWorkbookPartName()).get(),
                        m_pXLSXWorkbook_->m_pWorkbookXML_.get(), list);
}

bool XLSXDocument::AddWorkbookXMLRelsZipFile(MutableArray* list) {
    if (!m_pWorkbookRelationships || !m_pWorkbookRelationships->m_pXMLDocument) return true;
    // Without a remembered name it is derived from the workbook part's name, by the rule used in
    // reading.
    Ref<String> name = m_psWorkbookRelationshipsPartName_
                           ? m_psWorkbookRelationshipsPartName_
                           : OpenXMLHelper::RelTargetFromTarget(DetermineWorkbookPartName());
    return DoAddZipFile(ZipHelper::StandardizeZipPath(name.get()).get(), m_pWorkbookRelationships->m_pXMLDocument.get(),
                        list);
}

bool XLSXDocument::AddWorksheetsZipFiles(MutableArray* list) {
    if (!m_pXLSXWorkbook_) return true;
    bool added = true;
    for (const auto& object : *m_pXLSXWorkbook_->m_pWorksheets) {
        auto* worksheet = static_cast<XLSXWorksheet*>(object.get());
        // Runs for each sheet, even after an earlier one has failed; only the writing below is
        // skipped then.
        worksheet->SetupXMLWorksheetDocument();
        if (!added) continue;
        Ref<MutableString> path = worksheet->GetPath();
        // A sheet without a path has no part to write to. It is passed over and does not count as
        // a failure.
        if (!path) continue;
        Ref<String> name = ZipHelper::StandardizeZipPath(path.get());
        // A read part's rows left out of its tree are parsed into it first.
        if (worksheet->HasSheetDataRowsInPart()) worksheet->GetSheetDataXMLTag(false);
        // Empty row text means the rows are in the tree, which can be written as it stands.
        // Otherwise the text has to be joined into the written part.
        added = worksheet->GetSheetDataText().empty()
                    ? DoAddZipFile(name.get(), worksheet->m_pXMLWorksheetDocument_.get(), list)
                    : addSheetDataTextZipFile(name.get(), worksheet, list);
    }
    return added;
}

// The part with the rows the writer left as text in place of its empty sheetData element. Where
// that element is not written so (a prefixed name), the rows become elements and go out as such.
bool XLSXDocument::addSheetDataTextZipFile(const String* path, XLSXWorksheet* worksheet, MutableArray* list) {
    XMLDocument* document = worksheet->m_pXMLWorksheetDocument_.get();
    if (!document) return true;
    MemoryOutputStream stream(kWorksheetFrameCapacity);
    if (!document->WriteToStream(&stream, -1)) return false;
    uint32_t length = 0;
    // The bytes belong to the stream, and frame is only a view of them, so the stream has to live
    // until the last insert below.
    const uint8_t* bytes = stream.GetBytes(&length);
    const std::string_view frame(reinterpret_cast<const char*>(bytes), length);
    constexpr std::string_view kEmptySheetData = "<sheetData/>";
    const size_t at = frame.find(kEmptySheetData);
    // The element must occur exactly once. With no match there is no place for the rows, and with
    // two it would be open which one to replace; both cases go through the tree.
    if (at == std::string_view::npos || frame.find(kEmptySheetData, at + 1) != std::string_view::npos) {
        worksheet->GetSheetDataXMLTag(false);
        return DoAddZipFile(path, document, list);
    }
    const std::string& rows = worksheet->GetSheetDataText();
    // Computed in 64 bits so that the sum cannot wrap before the test, as the size is passed on in
    // 32 bits. A frame of 1,000 bytes with its 12-byte marker and 50,000 bytes of rows gives
    // 50,988.
    const uint64_t size = uint64_t(length) - kEmptySheetData.size() + rows.size();
    if (size > UINT32_MAX) return false;
    std::vector<uint8_t> part;
    part.reserve(size);
    // The part is put together from three pieces: the frame up to the marker, the rows, and the
    // frame after the marker. With the marker at 600 in that example, these are 600, 50,000 and
    // 388 bytes.
    part.insert(part.end(), bytes, bytes + at);
    part.insert(part.end(), rows.begin(), rows.end());
    part.insert(part.end(), bytes + at + kEmptySheetData.size(), bytes + length);
    // Rows repeat their cell references and styles within a few hundred bytes: the short match
    // search deflates them in half the time for 2% more bytes, less than zlib's default writes.
    return DoAddZippedFile(path, part.data(), uint32_t(part.size()), list, true, ZipHelper::DeflateSearch::Short);
}

}  // namespace tsr
