#pragma once
// The SpreadsheetML package: the XML office package with the parts a workbook adds (the workbook
// part model, its relationships, the styles part, the shared-string table and the calculation
// chain). The workbook part is found by its content type, else by the package's relationship, else
// at "/xl/workbook.xml"; its relationships beside it; the styles and shared strings by their
// content types, else by the workbook's relationships, and relationship targets are read against
// the workbook part's folder, so a package with every part at its root reads. Shared strings, the calculation chain and
// the worksheet parts are parsed when first asked for. Saving writes the parts in a fixed order, then every other
// source entry.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/Relationships.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class XLSXWorkbook;
class XLSXWorksheet;

class XLSXContentTypes : public ContentTypes {
public:
    explicit XLSXContentTypes(OpenXMLDocument* document);

    String* GetWorkbookPartName() const;
    String* GetSharedStringsPartName() const;
    // Worksheet parts only: the new part is recorded in m_pWorksheets.
    ContentTypePart* AddPartNameOverride(const String* partName, const String* contentType) override;

    Ref<ContentTypePart> m_pWorkbook_;
    Ref<MutableArray> m_pWorksheets;
    Ref<ContentTypePart> m_pSharedStrings;
    Ref<ContentTypePart> m_pCalcChain;
};

class XLSXRelationships : public Relationships {
public:
    XLSXRelationships() = default;

    // "worksheets/sheet<n>.xml" with the first n from 2 that no worksheet relationship targets.
    Ref<String> GetNextUniqueSheetFilename() const;
};

class XLSXStringTableEntry : public Object {
public:
    explicit XLSXStringTableEntry(uint32_t index) : m_uiIndex(index) {}

    uint32_t m_uiIndex = 0;
    Ref<String> m_psString;
    // The si element in the table's tree, which owns it; null for an added entry, and while the
    // tree of a read table is left in the part (XLSXDocument::GetStringTableXMLDocument).
    XMLTag* m_pXMLTag = nullptr;
};

class XLSXStringTable : public Object {
public:
    XLSXStringTable();

    uint32_t GetEntryCount() const { return m_pEntries->count(); }
    XLSXStringTableEntry* GetEntry(uint32_t index) const;
    // The first entry whose text equals the argument exactly, by a scan in index order.
    XLSXStringTableEntry* FindEntry(const String* text) const;
    XLSXStringTableEntry* AddEntry(const String* text);
    // The same answer as FindEntry, else a new entry, through a hash index of the texts so that a
    // writer adding every cell's text does not scan the table each time.
    XLSXStringTableEntry* FindOrAddEntry(const String* text);

    Ref<MutableArray> m_pEntries;
    Ref<XMLDocument> m_pXMLDocument_;
    // Set when the table was read from the package and its tree let go: a workbook's texts are
    // read by the hundred thousand, and the table's elements would outweigh the texts several
    // times over for the whole life of the workbook. Whatever needs the tree has it read again.
    bool m_bXMLDocumentInPart = false;

private:
    // The first index of each text among the entries before m_uiIndexedCount.
    // Looked up by a view of the cell's text, without a copy of it per cell.
    struct TextIndexHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, uint32_t, TextIndexHash, std::equal_to<>> m_textIndex;
    uint32_t m_uiIndexedCount = 0;
};

class XLSXDocument : public OpenXMLDocument {
public:
    XLSXDocument();
    ~XLSXDocument() override;

    bool DoReadFromStream(BaseBinaryInputStream* stream) override;
    Ref<ContentTypes> CreateContentTypes() override;
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) override;
    Ref<Relationships> CreateRelationships() override;
    Ref<MutableArray> GetSaveZipFiles() override;

    bool ReadStylesFromZipFile();
    bool ReadWorkbookFromZipFile();
    bool ReadWorkbookRelationshipsFromZipFile();
    Ref<XLSXWorkbook> XLSXWorkbookFromXML(Ref<XMLDocument> document);
    String* DetermineWorkbookPartName() const;
    String* DetermineSharedStringsPartName() const;
    // The workbook part's folder ("/xl"; empty at the package root), a target of its relationships
    // as a part name, and the part of the first relationship of a type ("styles", ...).
    Ref<String> WorkbookPartFolder() const;
    Ref<String> WorkbookTargetPartName(const String* target) const;
    Ref<String> WorkbookRelatedPartName(std::u16string_view typeName) const;
    XLSXContentTypes* GetXLSXContentTypes() const;

    XLSXWorkbook* GetXLSXWorkbook() const { return m_pXLSXWorkbook_.get(); }
    // Read once from the shared-strings part: the texts are kept, the part's tree is not (see
    // XLSXStringTable::m_bXMLDocumentInPart).
    XLSXStringTable* GetStringTable();
    // The string table's tree, read again from the part when the table let it go, its si elements
    // given back to the entries in order; null without a table or when the part no longer parses.
    XMLDocument* GetStringTableXMLDocument();
    Ref<XLSXStringTable> StringTableFromXML(Ref<XMLDocument> document);
    XMLDocument* GetCalcChainXMLDocument();
    String* GetWorksheetTargetForID(const String* id) const;
    // 0xRRGGBBAA of an indexed colour: the styles part's indexedColors list by position, else the
    // default palette; 0 and indexes past 65 are opaque black.
    uint32_t GetIndexedColor(uint32_t index);

    bool MoveWorksheetByIndex(uint32_t from, uint32_t to);
    bool DeleteWorksheetByIndex(uint32_t index);
    bool SelectWorksheet(uint32_t index);

    bool AddSharedStringsZipFile(MutableArray* list);
    bool AddCalcChainZipFile(MutableArray* list);
    bool AddWorkbookZipFile(MutableArray* list);
    bool AddWorkbookXMLRelsZipFile(MutableArray* list);
    bool AddWorksheetsZipFiles(MutableArray* list);
    bool addSheetDataTextZipFile(const String* path, XLSXWorksheet* worksheet, MutableArray* list);

    Ref<XLSXWorkbook> m_pXLSXWorkbook_;
    Ref<XLSXRelationships> m_pWorkbookRelationships;
    Ref<XMLDocument> m_pCalcChainXMLDocument;
    Ref<XLSXStringTable> m_pStringTable;

private:
    // Part names the package's relationships give where its content types say nothing.
    Ref<String> m_psWorkbookPartName_;
    Ref<String> m_psSharedStringsPartName_;
    // Where the workbook part's relationships were read, and are saved again.
    Ref<String> m_psWorkbookRelationshipsPartName_;
};

}  // namespace tsr
