/*
 * Keeps a workbook's sheet list and each worksheet's tree in step with the wrapper objects for
 * sheets, rows, columns and cells. A worksheet part is parsed when the sheet is first asked for;
 * where its rows can be told apart, they stay out of the tree as text runs that a reader can take
 * one after another. GetSheetDataXMLTag is the gate that brings those rows into the tree, after
 * which the edits queued by EditRows run. Code that needs rows in the tree has to pass that gate,
 * and code that adds or renumbers rows has to keep the row search table and the dimension element
 * current. Style requests are handed on to the styles part.
 */
#include "engine/formats/xlsx/XLSXWorkbook.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_WriteTags.h"
#include "engine/formats/xlsx/XLSXSheetDataText.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/foundation/RirizoReruzu_Buffers.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

using XLSXHelper::kNoIndex;

constexpr char16_t kWorkbookSpreadsheetNamespace[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char16_t kWorkbookRelationshipsNamespace[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

Ref<String> workbookLiteral(const char16_t* text) { return String::literal(text); }

// The attribute as a checked unsigned number; kNoIndex when absent, not a number or too large.
uint32_t workbookUnsignedAttribute(const XMLTag* tag, const char16_t* name) {
    uint32_t value = 0;
    if (!tag ||
        !XLSXHelper::ParseUnsignedAttribute(tag->GetUnquotedAttributeValue(workbookLiteral(name).get()).get(), &value))
        return kNoIndex;
    return value;
}

// Takes 64 bits so that a caller can pass a zero-based index plus one without wrapping at the top
// of uint32_t.
void workbookSetNumber(XMLTag* tag, const char16_t* name, uint64_t value) {
    const std::string digits = std::to_string(value);
    // Decimal digits are ASCII, so widening each char by itself gives correct UTF-16 text.
    tag->SetAttribute(workbookLiteral(name).get(), String::create(std::u16string(digits.begin(), digits.end())).get());
}

// A child in its parent's namespace, under whatever prefix the parent is written with.
XMLTag* workbookChild(const XMLTag* parent, const char16_t* name) {
    if (!parent) return nullptr;
    const Ref<String> prefix = parent->GetNamespace();
    return parent->FindSubTagEx(prefix.get(), workbookLiteral(name).get(), 0);
}

XMLTag* workbookFindOrAppend(XMLTag* parent, const char16_t* name) {
    return parent->GetOrCreateSubTag(workbookLiteral(name).get(), false);
}

void workbookRemoveAll(XMLTag* parent, const char16_t* name) {
    const Ref<String> tagName = workbookLiteral(name);
    // Repeats until the call reports a negative result, so that duplicates go as well and not just
    // the first match.
    while (parent->DeleteSubTagByName(tagName.get()) >= 0) {
    }
}

// The text as an attribute value: escaped once, with characters beyond ASCII kept as they are.
Ref<String> workbookEncodedName(const String* name) {
    // A null name stays null, while a failed encoding gives an empty string, so the two remain
    // distinct for the caller.
    if (!name) return nullptr;
    Ref<MutableString> encoded = RirizoReruzu::XMLEncode(name, true);
    return encoded ? Ref<String>(std::move(encoded)) : String::create(std::u16string_view());
}

}  // namespace

// --- XLSXWorkbook ----------------------------------------------------------------------------

XLSXWorkbook::XLSXWorkbook() : m_pWorksheets(MutableArray::create()) {}
XLSXWorkbook::~XLSXWorkbook() = default;

// Loads the sheet's tree on the way, so asking for a worksheet can inflate and parse its part. The
// worksheet is returned even when that fails, and its tree is then still null.
XLSXWorksheet* XLSXWorkbook::GetWorksheet(uint32_t index) const {
    if (index >= m_pWorksheets->count()) return nullptr;
    auto* worksheet = static_cast<XLSXWorksheet*>(m_pWorksheets->objectAtIndex(index));
    worksheet->SetupXMLWorksheetDocument();
    return worksheet;
}

int32_t XLSXWorkbook::FindWorksheetIndex(const XLSXWorksheet* worksheet) const {
    return int32_t(m_pWorksheets->indexOfObjectIdenticalTo(worksheet));
}

// Gives the largest sheet id plus one, looking only at sheets added since the last call. Ids 1, 5
// and 3 lead to 6; gaps are not filled again, and an id that does not read as a number is passed
// over.
Ref<String> XLSXWorkbook::GetUniqueSheetID() const {
    const uint32_t count = m_pWorksheets->count();
    // The running maximum can be carried on only while the counted sheets still stand at the
    // front. A shorter list, or another object at the last counted place, makes the count start
    // over.
    if (m_uiCountedSheets > count ||
        (m_uiCountedSheets > 0 && m_pWorksheets->objectAtIndex(m_uiCountedSheets - 1) != m_pLastCountedSheet)) {
        m_uiLargestCountedSheetId = 0;
        m_uiCountedSheets = 0;
    }
    for (; m_uiCountedSheets < count; ++m_uiCountedSheets) {
        uint32_t id = 0;
        auto* worksheet = static_cast<XLSXWorksheet*>(m_pWorksheets->objectAtIndex(m_uiCountedSheets));
        if (XLSXHelper::ParseUnsignedAttribute(worksheet->m_psSheetId.get(), &id))
            m_uiLargestCountedSheetId = std::max<uint64_t>(m_uiLargestCountedSheetId, id);
    }
    m_pLastCountedSheet = count > 0 ? m_pWorksheets->objectAtIndex(count - 1) : nullptr;
    const std::string digits = std::to_string(m_uiLargestCountedSheetId + 1);
    return String::create(std::u16string(digits.begin(), digits.end()));
}

// The order of the steps matters: the relationship supplies the id that CreateSheetTag writes as
// r:id, and AddContentTypeWorksheet finds the part's path through the same id. The sheet id is
// drawn before the sheet joins the list.
XLSXWorksheet* XLSXWorkbook::NewWorksheet(const String* name, uint32_t index) {
    auto worksheet = make<XLSXWorksheet>(this);
    worksheet->m_psName = workbookEncodedName(name);
    worksheet->m_psSheetId = GetUniqueSheetID();
    AddWorksheetRelationship(worksheet.get());
    CreateSheetTag(worksheet.get(), index);
    // With a tree in place, SetupXMLWorksheetDocument returns at once later on and does not look
    // for a part in the package.
    worksheet->m_pXMLWorksheetDocument_ = CreateWorksheetDocument(worksheet.get());
    AddContentTypeWorksheet(worksheet.get());
    // Taken before the reference is moved into the list, which from then on keeps the worksheet
    // alive.
    XLSXWorksheet* result = worksheet.get();
    if (index >= m_pWorksheets->count()) m_pWorksheets->addObject(std::move(worksheet));
    else m_pWorksheets->insertObject(std::move(worksheet), index);
    return result;
}

XMLTag* XLSXWorkbook::CreateSheetTag(XLSXWorksheet* worksheet, uint32_t index) {
    if (!worksheet || !m_pWorkbookXML_ || !m_pWorkbookXML_->GetRootTag()) return nullptr;
    XMLTag* sheets = workbookFindOrAppend(m_pWorkbookXML_->GetRootTag(), u"sheets");
    // The position is held to the number of children, so an index past the end appends the
    // element, just as the sheet list does in NewWorksheet.
    XMLTag* sheet =
        sheets->CreateSubTagEx(workbookLiteral(u"sheet").get(), false, std::min(index, sheets->GetSubTagCount()));
    // The name is stored encoded already; an attribute value is written as it is stored.
    sheet->AddAttribute(workbookLiteral(u"name").get(), worksheet->m_psName.get());
    sheet->AddAttribute(workbookLiteral(u"sheetId").get(), worksheet->m_psSheetId.get());
    sheet->AddAttribute(workbookLiteral(u"r:id").get(), worksheet->m_psId.get());
    worksheet->m_pXMLSheetTag = sheet;
    return sheet;
}

// Builds the tree of an empty sheet. The children are made in the order the spreadsheet schema
// lays down (dimension, sheetViews, sheetFormatPr, sheetData, pageMargins), so a new one has to be
// put at its proper place and not just at the end.
Ref<XMLDocument> XLSXWorkbook::CreateWorksheetDocument(XLSXWorksheet*) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(workbookLiteral(u"worksheet"));
    root->AddAttribute(workbookLiteral(u"xmlns").get(), workbookLiteral(kWorkbookSpreadsheetNamespace).get());
    root->AddAttribute(workbookLiteral(u"xmlns:r").get(), workbookLiteral(kWorkbookRelationshipsNamespace).get());
    // The range of an empty sheet; IncreaseWorksheetHeight and UpdateWorksheetDimensions widen it
    // as content comes in.
    root->CreateSubTag(workbookLiteral(u"dimension").get(), false)
        ->AddAttribute(workbookLiteral(u"ref").get(), workbookLiteral(u"A1").get());
    // The view id 0 refers to the first workbookView in the workbook's bookViews.
    root->CreateSubTag(workbookLiteral(u"sheetViews").get(), false)
        ->CreateSubTag(workbookLiteral(u"sheetView").get(), false)
        ->AddAttribute(workbookLiteral(u"workbookViewId").get(), workbookLiteral(u"0").get());
    root->CreateSubTag(workbookLiteral(u"sheetFormatPr").get(), false)
        ->AddAttribute(workbookLiteral(u"defaultRowHeight").get(), workbookLiteral(u"15").get());
    root->CreateSubTag(workbookLiteral(u"sheetData").get(), false);
    XMLTag* margins = root->CreateSubTag(workbookLiteral(u"pageMargins").get(), false);
    // Page margins are measured in inches.
    static constexpr const char16_t* kMargins[][2] = {{u"left", u"0.7"},    {u"right", u"0.7"},  {u"top", u"0.75"},
                                                      {u"bottom", u"0.75"}, {u"header", u"0.3"}, {u"footer", u"0.3"}};
    for (const auto& margin : kMargins)
        margins->AddAttribute(workbookLiteral(margin[0]).get(), workbookLiteral(margin[1]).get());
    return document;
}

void XLSXWorkbook::AddContentTypeWorksheet(XLSXWorksheet* worksheet) {
    XLSXContentTypes* contentTypes = m_pXLSXDocument ? m_pXLSXDocument->GetXLSXContentTypes() : nullptr;
    if (!worksheet || !contentTypes) return;
    Ref<MutableString> path = worksheet->GetPath();
    if (!path) return;
    contentTypes->AddPartNameOverride(
        path.get(),
        workbookLiteral(u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml").get());
}

void XLSXWorkbook::AddWorksheetRelationship(XLSXWorksheet* worksheet) {
    if (!worksheet || !m_pXLSXDocument) return;
    if (!m_pXLSXDocument->m_pWorkbookRelationships)
        m_pXLSXDocument->m_pWorkbookRelationships = make<XLSXRelationships>();
    XLSXRelationships* relationships = m_pXLSXDocument->m_pWorkbookRelationships.get();
    relationships->GetOrCreateXMLDocument();
    Ref<String> target = relationships->GetNextUniqueSheetFilename();
    // Kept on the sheet because GetPath starts from this id and CreateSheetTag writes it into the
    // workbook.
    worksheet->m_psId = relationships->AddRelationship(
        workbookLiteral(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet").get(),
        target.get());
}

bool XLSXWorkbook::MoveWorksheet(XLSXWorksheet* worksheet, uint32_t index) {
    const int32_t position = FindWorksheetIndex(worksheet);
    if (position < 0) return false;
    // Already in place: nothing is touched, and the move counts as done.
    if (uint32_t(position) == index) return true;
    // This reference keeps the worksheet alive between its removal from the list and its return to
    // it.
    Ref<XLSXWorksheet> kept(worksheet);
    // The count of sheet ids follows the order of the list, so it starts over after a move.
    m_uiCountedSheets = 0;
    m_uiLargestCountedSheetId = 0;
    m_pWorksheets->removeObjectAtIndex(uint32_t(position));
    // The index counts the list without the moved sheet: in A, B, C, D, moving A to 2 leaves B, C,
    // D and then gives B, C, A, D.
    if (index >= m_pWorksheets->count()) m_pWorksheets->addObject(kept);
    else m_pWorksheets->insertObject(kept, index);
    XMLTag* sheet = worksheet->m_pXMLSheetTag;
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    XMLTag* sheets = workbookChild(root, u"sheets");
    // The element follows only when it is still a child of sheets; otherwise the list alone
    // changes.
    const int32_t tagPosition = sheet && sheets ? sheets->GetSubTagIndex(sheet) : -1;
    if (tagPosition >= 0) {
        Ref<XMLTag> keptTag(sheet);
        sheets->m_pSubTags.removeObjectAtIndex(uint32_t(tagPosition));
        sheets->m_pSubTags.insertObject(std::move(keptTag), index);
    }
    return true;
}

bool XLSXWorkbook::DeleteWorksheet(XLSXWorksheet* worksheet) {
    const int32_t position = FindWorksheetIndex(worksheet);
    if (position < 0) return false;
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    XMLTag* sheets = workbookChild(root, u"sheets");
    if (sheets && worksheet->m_pXMLSheetTag) sheets->DeleteSubTag(worksheet->m_pXMLSheetTag);
    // The element has just left the tree, but the worksheet object may live on with another
    // holder, and SetName would write through a pointer left here.
    worksheet->m_pXMLSheetTag = nullptr;
    m_uiCountedSheets = 0;
    m_uiLargestCountedSheetId = 0;
    // This may release the last reference to the worksheet, so nothing reads it from here on.
    m_pWorksheets->removeObjectAtIndex(uint32_t(position));
    return true;
}

// A missing view or attribute reads as 0, the first sheet. The number is returned as written and
// not held to the count of sheets.
uint32_t XLSXWorkbook::GetActiveTab() const {
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    XMLTag* views = workbookChild(root, u"bookViews");
    XMLTag* view = workbookChild(views, u"workbookView");
    const uint32_t tab = workbookUnsignedAttribute(view, u"activeTab");
    return tab == kNoIndex ? 0 : tab;
}

bool XLSXWorkbook::SetActiveTab(uint32_t index) {
    if (index >= GetWorksheetCount()) return false;
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root) return false;
    XMLTag* view = workbookFindOrAppend(workbookFindOrAppend(root, u"bookViews"), u"workbookView");
    workbookSetNumber(view, u"activeTab", index);
    return true;
}

bool XLSXWorkbook::SelectWorksheet(uint32_t index) {
    if (!SetActiveTab(index)) return false;
    // All sheets are walked so that the mark also comes off the others; several marked sheets
    // would open as a selected group. GetWorksheet parses each sheet that is not loaded yet.
    for (uint32_t i = 0; i < GetWorksheetCount(); ++i) GetWorksheet(i)->SetTabSelected(i == index);
    return true;
}

// Null without a package, or when its styles object is of another class; the style functions below
// pass that null on to their callers.
XLSXStyles* XLSXWorkbook::styles() const {
    return m_pXLSXDocument ? dynamic_cast<XLSXStyles*>(m_pXLSXDocument->m_pStyles.get()) : nullptr;
}

XLSXXfStyle* XLSXWorkbook::GetXLSXXfStyle(uint32_t index) const {
    return styles() ? styles()->GetXLSXXfStyle(index) : nullptr;
}

XLSXFontStyle* XLSXWorkbook::GetXLSXFontStyle(uint32_t index) const {
    return styles() ? styles()->GetXLSXFontStyle(index) : nullptr;
}

XLSXBorderStyle* XLSXWorkbook::GetXLSXBorderStyle(uint32_t index) const {
    return styles() ? styles()->GetXLSXBorderStyle(index) : nullptr;
}

XLSXXfStyle* XLSXWorkbook::CopyXLSXXfStyle(XLSXXfStyle* style) const {
    return styles() ? styles()->CopyXLSXXfStyle(style) : nullptr;
}

XLSXFontStyle* XLSXWorkbook::CopyXLSXFontStyle(XLSXFontStyle* style) const {
    return styles() ? styles()->CopyXLSXFontStyle(style) : nullptr;
}

XLSXBorderStyle* XLSXWorkbook::CopyXLSXBorderStyle(XLSXBorderStyle* style) const {
    return styles() ? styles()->CopyXLSXBorderStyle(style) : nullptr;
}

// --- XLSXCol ---------------------------------------------------------------------------------

uint32_t XLSXCol::GetMin() {
    // The attribute counts from 1 and the result from 0, so a min of 3 gives 2. The value is kept
    // once read, but kNoIndex stands both for not yet read and for unreadable, so a bad attribute
    // is parsed again on each call.
    if (m_uiMin == kNoIndex && m_pXMLColTag)
        m_uiMin = XLSXHelper::OneBasedIndexFromText(
            m_pXMLColTag->GetUnquotedAttributeValue(workbookLiteral(u"min").get()).get(), XLSXHelper::kMaxColumnCount);
    return m_uiMin;
}

uint32_t XLSXCol::GetMax() {
    if (m_uiMax == kNoIndex && m_pXMLColTag)
        m_uiMax = XLSXHelper::OneBasedIndexFromText(
            m_pXMLColTag->GetUnquotedAttributeValue(workbookLiteral(u"max").get()).get(), XLSXHelper::kMaxColumnCount);
    return m_uiMax;
}

uint32_t XLSXCol::GetStyleIndex() const { return workbookUnsignedAttribute(m_pXMLColTag, u"style"); }

// --- XLSXRow ---------------------------------------------------------------------------------

XLSXRow::XLSXRow(XLSXWorksheet* worksheet) : m_pXLSXWorksheet(worksheet) {}
XLSXRow::~XLSXRow() = default;

uint32_t XLSXRow::GetRowIndex() {
    if (m_uiRow == kNoIndex && m_pXMLRowTag)
        m_uiRow = XLSXHelper::OneBasedIndexFromText(
            m_pXMLRowTag->GetUnquotedAttributeValue(workbookLiteral(u"r").get()).get(), XLSXHelper::kMaxRowCount);
    return m_uiRow;
}

void XLSXRow::SetRowIndex(uint32_t row) {
    // Setting the number a row already has changes nothing, so the search table of the worksheet
    // stays usable.
    if (GetRowIndex() == row || !m_pXMLRowTag) return;
    // Tells rowSearchTable that a row was renumbered, which neither the list object nor its length
    // would show.
    if (m_pXLSXWorksheet) ++m_pXLSXWorksheet->m_uiRowChanges;
    m_uiRow = row;
    workbookSetNumber(m_pXMLRowTag, u"r", uint64_t(row) + 1);
}

uint32_t XLSXRow::GetStyleIndex() const {
    // The row's s attribute takes effect only when customFormat is true, so without that flag the
    // row counts as having no style.
    if (!m_pXMLRowTag ||
        OpenXMLHelper::GetAttributeBooleanEx(m_pXMLRowTag, workbookLiteral(u"customFormat").get()) != 1)
        return kNoIndex;
    return workbookUnsignedAttribute(m_pXMLRowTag, u"s");
}

MutableArray* XLSXRow::GetXLSXCells() {
    SetupXLSXCells();
    return m_pXLSXCells.get();
}

void XLSXRow::SetupXLSXCells() {
    // The existence of the list marks the work as done. It is therefore made even for a row
    // without an element, and a cell element later added straight to the tree gets no wrapper
    // through this method.
    if (m_pXLSXCells) return;
    m_pXLSXCells = MutableArray::create();
    if (!m_pXMLRowTag) return;
    Ref<String> prefix = m_pXMLRowTag->GetNamespace();
    const Ref<String> cellName = workbookLiteral(u"c");
    for (uint32_t i = 0; i < m_pXMLRowTag->GetSubTagCount(); ++i) {
        XMLTag* tag = m_pXMLRowTag->GetSubTag(i);
        if (!tag->MatchFullName(prefix.get(), cellName.get())) continue;
        auto cell = make<XLSXCell>(this);
        cell->SetXMLCellTag(tag);
        m_pXLSXCells->addObject(std::move(cell));
    }
}

XLSXCell* XLSXRow::GetXLSXCell(uint32_t column) {
    // The walk takes no order for granted, and of two cells with the same column it gives the
    // first.
    for (const auto& object : *GetXLSXCells()) {
        auto* cell = static_cast<XLSXCell*>(object.get());
        if (cell->GetColumnIndex() == column) return cell;
    }
    return nullptr;
}

XLSXCell* XLSXRow::CreateXLSXCell(uint32_t column) {
    MutableArray* cells = GetXLSXCells();
    if (!m_pXMLRowTag) return nullptr;
    uint32_t position = cells->count();
    // Looks for the first cell to the right of the new one and passes over cells whose column is
    // unknown. With columns 0, 2 and 5, a new column 3 gets position 2; when nothing lies to the
    // right, the cell goes last.
    for (uint32_t i = 0; i < cells->count(); ++i) {
        const uint32_t index = static_cast<XLSXCell*>(cells->objectAtIndex(i))->GetColumnIndex();
        if (index != kNoIndex && index > column) {
            position = i;
            break;
        }
    }
    auto cell = make<XLSXCell>(this);
    cell->SetColumnIndex_(column);
    // The cell takes the prefix its row is written with, so it falls into the same namespace and
    // matches the test in SetupXLSXCells.
    Ref<String> name = OpenXMLHelper::CreateXMLTagName(m_pXMLRowTag->GetNamespace().get(), workbookLiteral(u"c").get());
    XMLTag* tag = m_pXMLRowTag->CreateSubTagEx(name.get(), false, std::min(position, m_pXMLRowTag->GetSubTagCount()));
    tag->AddAttribute(workbookLiteral(u"r").get(),
                      SpreadsheetBaseHelper::GetReferenceString(GetRowIndex(), column, false, false).get());
    cell->SetXMLCellTag(tag);
    XLSXCell* result = cell.get();
    cells->insertObject(std::move(cell), position);
    return result;
}

XLSXCell* XLSXRow::GetOrCreateXLSXCell(uint32_t column) {
    if (XLSXCell* existing = GetXLSXCell(column)) return existing;
    return CreateXLSXCell(column);
}

// --- XLSXWorksheet: parts and names -----------------------------------------------------------

XLSXWorksheet::XLSXWorksheet(XLSXWorkbook* workbook) : m_pXLSXWorkbook(workbook) {}
XLSXWorksheet::~XLSXWorksheet() = default;

// Does not load anything: null until SetupXMLWorksheetDocument has succeeded or a new sheet was
// given its tree. The methods below depend on that having happened and do nothing, or return an
// empty result, on null.
XMLTag* XLSXWorksheet::rootTag() const {
    return m_pXMLWorksheetDocument_ ? m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
}

Ref<String> XLSXWorksheet::spreadsheetPrefix() const {
    XMLTag* root = rootTag();
    return root ? root->GetTagAttributeNamespaceForURI(workbookLiteral(kWorkbookSpreadsheetNamespace).get()) : nullptr;
}

Ref<Data> XLSXWorksheet::inflatePart() const {
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    Ref<MutableString> path = GetPath();
    // The inflated bytes are not kept. The first load and the later parsing of the rows each
    // inflate the part anew, so it does not stay in memory in between.
    ZippedFile* entry = package && path ? package->FindZippedFileForTarget(nullptr, path.get()) : nullptr;
    return entry ? package->DecompressPart(entry) : nullptr;
}

// Parses the part on first use. When the sheetData element can be found in the raw bytes, its rows
// are gathered as text runs and only the rest becomes the tree; otherwise the whole part does.
// After a failure the tree stays null, and the next call tries again.
void XLSXWorksheet::SetupXMLWorksheetDocument() {
    if (m_pXMLWorksheetDocument_) return;
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    Ref<Data> data = package ? inflatePart() : nullptr;
    if (!data) return;
    const std::string_view bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    XLSXSheetDataText::XLSXSheetDataSpan span;
    std::deque<RowRunBlock> runs;
    // Each run is stored with the element's start and end tags around its rows, so that it can be
    // parsed by itself.
    const XLSXSheetDataText::RowRunVisitor keepRun = [&runs](std::string_view startTag, std::string_view rows,
                                                             std::string_view endTag) {
        const size_t size = startTag.size() + rows.size() + endTag.size();
        // A run is never split between blocks. Were the limit 100, runs of 60, 30 and 20 bytes
        // would give one block of 90 and a second one starting with 20. A run above the limit gets
        // a block of its own size.
        if (runs.empty() || runs.back().text.size() + size > kRowRunBlockBytes) {
            runs.emplace_back().text.reserve(std::max(size, kRowRunBlockBytes));
        }
        RowRunBlock& block = runs.back();
        block.text.append(startTag).append(rows).append(endTag);
        // Only the ends are noted, since each run starts where the one before it stops.
        block.ends.push_back(block.text.size());
        return true;
    };
    bool bigEndian = false;
    // The search reads the part as single-byte text, so data that IsDataUnicode reports is parsed
    // whole instead. Runs gathered before a search fails are dropped with the local deque.
    const bool apart = !RirizoReruzu::IsDataUnicode(data->bytes(), uint32_t(data->length()), &bigEndian) &&
                       XLSXSheetDataText::FindSheetData(bytes, &span, XLSXSheetDataText::kRowRunBytes, &keepRun);
    Ref<MutableString> path = GetPath();
    if (!apart) {
        m_pXMLWorksheetDocument_ =
            package->XMLDocumentFromPartBytes(data->bytes(), uint32_t(data->length()), path.get());
        return;
    }
    // The part without its rows: the sheetData element stays, empty, in the tree.
    std::string frame;
    // Of 10000 bytes with the content from 400 to 9400, the frame keeps 1000: the first 400 and
    // the last 600.
    frame.reserve(bytes.size() - (span.contentEnd - span.contentBegin));
    frame.append(bytes.substr(0, span.contentBegin));
    frame.append(bytes.substr(span.contentEnd));
    // The views bytes and span refer to this data and must not be used after this line; the frame
    // is a copy. Letting go here means the inflated part and the new tree need not be in memory
    // together.
    data.reset();
    m_pXMLWorksheetDocument_ = package->XMLDocumentFromPartBytes(reinterpret_cast<const uint8_t*>(frame.data()),
                                                                 uint32_t(frame.size()), path.get());
    // The runs and the flag are set only once there is a tree, because the flag promises rows that
    // can later be moved into its sheetData element.
    if (!m_pXMLWorksheetDocument_) return;
    m_sheetDataRowRuns = std::move(runs);
    m_bSheetDataRowsInPart = true;
}

// Hands out the runs in the order of the part, each of them once, and returns false when none is
// left. The view is good until the next call, or until the rows are parsed into the tree, which
// clears the blocks.
bool XLSXWorksheet::TakeSheetDataRowRun(std::string_view* run) {
    // A run is handed out where it lies, not copied: its block stays until the next take.
    if (m_bFirstRowRunBlockTaken && !m_sheetDataRowRuns.empty()) m_sheetDataRowRuns.pop_front();
    m_bFirstRowRunBlockTaken = false;
    if (m_sheetDataRowRuns.empty()) return false;
    RowRunBlock& block = m_sheetDataRowRuns.front();
    // With ends at 40, 95 and 130, the second run (taken is 1) starts at 40 and is 55 bytes long.
    const size_t begin = block.taken == 0 ? 0 : block.ends[block.taken - 1];
    *run = std::string_view(block.text).substr(begin, block.ends[block.taken] - begin);
    if (++block.taken == block.ends.size()) m_bFirstRowRunBlockTaken = true;
    return true;
}

Ref<String> XLSXWorksheet::GetWorksheetRelationshipID() const {
    // Read under whatever prefix the file bound to the relationships namespace (or set by a new
    // sheet); the literal "r:id" is only the element's own spelling of a sheet made here.
    if (m_psId) return m_psId;
    return m_pXMLSheetTag ? m_pXMLSheetTag->GetUnquotedAttributeValue(workbookLiteral(u"r:id").get()) : nullptr;
}

// Goes from the relationship id to its target and from there to the name of the part; null as soon
// as one link is missing. Each call builds a new string, which the caller may change.
Ref<MutableString> XLSXWorksheet::GetPath() const {
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    if (!package) return nullptr;
    Ref<String> id = GetWorksheetRelationshipID();
    String* target = package->GetWorksheetTargetForID(id.get());
    if (!target) return nullptr;
    // Read against the workbook part's folder, which a minimal package keeps at its root.
    Ref<String> name = package->WorkbookTargetPartName(target);
    if (!name) return nullptr;
    Ref<MutableString> path = MutableString::create();
    path->append(name->view());
    return path;
}

Ref<String> XLSXWorksheet::GetName() const {
    if (!m_psName) return nullptr;
    // The name is held in its escaped form, so an ampersand stored as its five-character entity
    // comes back as one character.
    return XMLHelper::XMLDecode(m_psName.get());
}

void XLSXWorksheet::SetName(const String* name) {
    // The stored name is already encoded, so being handed that very object must not encode it a
    // second time. An equal text in another object is simply encoded and written again.
    if (name == m_psName.get()) return;
    m_psName = workbookEncodedName(name);
    if (!m_pXMLSheetTag) return;
    const Ref<String> attributeName = workbookLiteral(u"name");
    // An element without a name attribute is not given one; the worksheet's own name has changed
    // all the same.
    if (XMLAttribute* attribute = m_pXMLSheetTag->FindAttribute(attributeName.get(), nullptr))
        attribute->SetValue_(m_psName.get(), true, true);
}

String* XLSXWorksheet::LookupString(uint32_t index) const {
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    XLSXStringTable* table = package ? package->GetStringTable() : nullptr;
    XLSXStringTableEntry* entry = table ? table->GetEntry(index) : nullptr;
    return entry ? entry->m_psString.get() : nullptr;
}

XLSXRelationships* XLSXWorksheet::GetXLSXRelationships() {
    // Only a found part is remembered, so a sheet without relationships is looked up again on each
    // call.
    if (m_pXLSXRelationships) return m_pXLSXRelationships.get();
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    String* target = package ? package->GetWorksheetTargetForID(m_psId.get()) : nullptr;
    if (!target) return nullptr;
    // By the package convention the relationships of sheet1.xml lie in _rels/sheet1.xml.rels
    // beside it.
    Ref<String> relsName = OpenXMLHelper::RelTargetFromTarget(target);
    Ref<XMLDocument> document = package->GetXMLDocumentFromZippedFileEx(workbookLiteral(u"/xl").get(), relsName.get());
    if (!document) return nullptr;
    Ref<Relationships> relationships = package->RelationshipsFromXML(std::move(document));
    m_pXLSXRelationships = Ref<XLSXRelationships>(dynamic_cast<XLSXRelationships*>(relationships.get()));
    return m_pXLSXRelationships.get();
}

// --- cached elements --------------------------------------------------------------------------

XMLTag* XLSXWorksheet::GetColsXMLTag() {
    // An element once found is kept, while a missing one is looked for again on the next call, as
    // it may have been added since.
    if (!m_pXMLColsTag && rootTag())
        m_pXMLColsTag = rootTag()->FindSubTagEx(spreadsheetPrefix().get(), workbookLiteral(u"cols").get(), 0);
    return m_pXMLColsTag;
}

XMLTag* XLSXWorksheet::GetSheetDataXMLTag(bool create) {
    // Rows still outside the tree come in before the element is handed out, so that no caller
    // takes it for an empty sheet. adoptPartSheetDataRows clears the flag before it calls back
    // here, which ends the recursion.
    if (m_bSheetDataRowsInPart) adoptPartSheetDataRows();
    // Rows waiting as text come in the same way, and that method also empties its source before it
    // calls back.
    if (!m_sSheetDataText.empty()) adoptSheetDataText();
    if (sheetDataTagAsLoaded() || !create) return m_pXMLSheetDataTag;
    XMLTag* root = rootTag();
    if (root) {
        Ref<String> prefix = spreadsheetPrefix();
        Ref<String> name = OpenXMLHelper::CreateXMLTagName(prefix.get(), workbookLiteral(u"sheetData").get());
        // The schema puts sheetData before mergeCells, so a new element goes in front of an
        // existing mergeCells and otherwise last.
        XMLTag* merge = root->FindSubTagEx(prefix.get(), workbookLiteral(u"mergeCells").get(), 0);
        m_pXMLSheetDataTag = merge ? root->CreateSubTagEx(name.get(), false, uint32_t(root->GetSubTagIndex(merge)))
                                   : root->CreateSubTag(name.get(), false);
    }
    return m_pXMLSheetDataTag;
}

namespace {

// The parsed rows are moved, in order, into the tree's empty sheetData element.
void adoptXLSXParsedRows(XMLTag* sheetData, XMLDocument* parsed) {
    XMLTag* parsedData = parsed ? parsed->GetRootTag() : nullptr;
    if (!sheetData || !parsedData) return;
    std::vector<XMLTag*> rows;
    rows.reserve(parsedData->GetSubTagCount());
    // The pointers taken out carry their references with them, and adopt below takes these over
    // without counting again.
    parsedData->m_pSubTags.TakeAll([&rows](XMLTag* row) { rows.push_back(row); });
    // Walked from the last row to the first because each row goes in front of those already added:
    // rows 1, 2 and 3 enter as 3, 2, 1 and end up as 1, 2, 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) sheetData->AddTag(Ref<XMLTag>::adopt(*row), true);
}

}  // namespace

void XLSXWorksheet::adoptSheetDataText() {
    // The text must be out of the member before GetSheetDataXMLTag is called, which would
    // otherwise come back here. A moved-from string has no promised content, hence the clear that
    // follows.
    const std::string text = std::move(m_sSheetDataText);
    m_sSheetDataText.clear();
    XMLTag* sheetData = GetSheetDataXMLTag(false);
    if (!sheetData) return;
    // White space is kept as written: the text of a formula's value may begin with it.
    Ref<XMLDocument> parsed = XMLHelper::ParseXML(String::create(utf::decodeUTF8Lossy(text)).get(), false, true);
    adoptXLSXParsedRows(sheetData, parsed.get());
}

// Runs the edit at once when the rows are in the tree, and queues it while they are not, so that a
// few edits do not force the whole sheet to be parsed.
void XLSXWorksheet::EditRows(std::function<void(XLSXWorksheet*)> edit) {
    if (!edit) return;
    // A full queue brings the rows in, which runs the waiting edits in order and clears the flag.
    // The edit at hand then runs directly and so still comes after them.
    if (m_pendingRowEdits.size() >= kMostWaitingRowEdits) GetSheetDataXMLTag(false);
    if (m_bSheetDataRowsInPart) m_pendingRowEdits.push_back(std::move(edit));
    else edit(this);
}

void XLSXWorksheet::RunWaitingRowEdits() {
    // Edits wait only while the rows are outside the tree, so asking for the element is enough to
    // run them.
    if (!m_pendingRowEdits.empty()) GetSheetDataXMLTag(false);
}

void XLSXWorksheet::adoptPartSheetDataRows() {
    // Cleared first because both the parsing and the edits ask for the sheetData element, and with
    // the flag still set that would lead back here without end.
    m_bSheetDataRowsInPart = false;
    // From now on the tree is the one source of the rows. Any view handed out by
    // TakeSheetDataRowRun ends here.
    m_sheetDataRowRuns.clear();
    m_bFirstRowRunBlockTaken = false;
    parsePartSheetDataRows();
    // The edits wait for nothing now: they run as they came, and any they cause run at once.
    std::vector<std::function<void(XLSXWorksheet*)>> edits = std::move(m_pendingRowEdits);
    // The queue is empty before the first edit runs, so an edit that reaches RunWaitingRowEdits
    // finds nothing to start again, and the vector being walked cannot grow.
    m_pendingRowEdits.clear();
    for (const auto& edit : edits) edit(this);
}

// Finds the element without bringing the rows in, so while they are still outside the tree the
// element it gives is empty.
XMLTag* XLSXWorksheet::sheetDataTagAsLoaded() {
    XMLTag* root = rootTag();
    if (m_pXMLSheetDataTag || !root) return m_pXMLSheetDataTag;
    const Ref<String> prefix = spreadsheetPrefix();
    m_pXMLSheetDataTag = root->FindSubTagEx(prefix.get(), workbookLiteral(u"sheetData").get(), 0);
    return m_pXMLSheetDataTag;
}

void XLSXWorksheet::parsePartSheetDataRows() {
    XMLTag* sheetData = GetSheetDataXMLTag(false);
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    Ref<Data> data = sheetData && package ? inflatePart() : nullptr;
    if (!data) return;
    const std::string_view bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    XLSXSheetDataText::XLSXSheetDataSpan span;
    if (!XLSXSheetDataText::FindSheetData(bytes, &span)) return;
    // Only the slice from start tag to end tag is parsed, which gives the rows a single root. The
    // rest of the part is in the tree already, may have been edited since, and is left alone.
    const std::string_view element = bytes.substr(span.startTag, span.endTagEnd - span.startTag);
    adoptXLSXParsedRows(
        sheetData,
        package->XMLDocumentFromPartBytes(reinterpret_cast<const uint8_t*>(element.data()), uint32_t(element.size()))
            .get());
}

XMLTag* XLSXWorksheet::GetMergeCellsXMLTag(bool create) {
    XMLTag* root = rootTag();
    if (m_pXMLMergeCellsTag || !root) return m_pXMLMergeCellsTag;
    Ref<String> prefix = spreadsheetPrefix();
    m_pXMLMergeCellsTag = root->FindSubTagEx(prefix.get(), workbookLiteral(u"mergeCells").get(), 0);
    if (!m_pXMLMergeCellsTag && create) {
        Ref<String> name = OpenXMLHelper::CreateXMLTagName(prefix.get(), workbookLiteral(u"mergeCells").get());
        // Looked up directly and not through GetSheetDataXMLTag, so that adding a merge does not
        // force the rows to be parsed.
        XMLTag* sheetData = root->FindSubTagEx(prefix.get(), workbookLiteral(u"sheetData").get(), 0);
        // Directly behind sheetData: when that is child 3, the new element becomes child 4.
        // Without sheetData it goes to the front.
        const uint32_t at = sheetData ? uint32_t(root->GetSubTagIndex(sheetData)) + 1 : 0;
        m_pXMLMergeCellsTag = root->CreateSubTagEx(name.get(), false, at);
    }
    return m_pXMLMergeCellsTag;
}

// --- row and column wrappers ------------------------------------------------------------------

MutableArray* XLSXWorksheet::GetXLSXCols() {
    if (!m_pXLSXCols) {
        m_pXLSXCols = MutableArray::create();
        if (XMLTag* cols = GetColsXMLTag()) {
            for (uint32_t i = 0; i < cols->GetSubTagCount(); ++i) {
                auto col = make<XLSXCol>(this);
                col->m_pXMLColTag = cols->GetSubTag(i);
                m_pXLSXCols->addObject(std::move(col));
            }
        }
    }
    return m_pXLSXCols.get();
}

XLSXCol* XLSXWorksheet::GetXLSXCol(uint32_t column) {
    for (const auto& object : *GetXLSXCols()) {
        auto* col = static_cast<XLSXCol*>(object.get());
        const uint32_t first = col->GetMin();
        const uint32_t last = col->GetMax();
        // A range with a missing or out-of-sheet bound, or reversed, covers nothing.
        if (first == kNoIndex || last == kNoIndex || first > last) continue;
        // Both bounds belong to the range: min 2 and max 4 read as 1 and 3 and cover the columns
        // 1, 2 and 3. Where ranges overlap, the first one wins.
        if (first <= column && column <= last) return col;
    }
    return nullptr;
}

MutableArray* XLSXWorksheet::GetXLSXRows() {
    if (!m_pXLSXRows) {
        // Asked for first: row edits waiting for the rows run as they are parsed, and those make
        // the wrappers they walk.
        XMLTag* sheetData = GetSheetDataXMLTag(false);
        // Making a second list here would drop the wrappers those edits created, along with any
        // pointers taken to them.
        if (m_pXLSXRows) return m_pXLSXRows.get();
        m_pXLSXRows = MutableArray::create();
        if (sheetData) {
            Ref<String> prefix = sheetData->GetNamespace();
            const Ref<String> rowName = workbookLiteral(u"row");
            for (uint32_t i = 0; i < sheetData->GetSubTagCount(); ++i) {
                XMLTag* tag = sheetData->GetSubTag(i);
                if (!tag->MatchFullName(prefix.get(), rowName.get())) continue;
                auto row = make<XLSXRow>(this);
                row->m_pXMLRowTag = tag;
                m_pXLSXRows->addObject(std::move(row));
            }
        }
    }
    return m_pXLSXRows.get();
}

// Keeps for each place in the row list the largest row index up to there. Rows 0, 3, 2, 7 give 0,
// 3, 3, 7, which ascends even where the rows do not, so a binary search can run on it.
const XLSXWorksheet::RowSearchTable& XLSXWorksheet::rowSearchTable() {
    MutableArray* rows = GetXLSXRows();
    RowSearchTable& table = m_rowSearch;
    // The table holds while the list object, its length and the change counter are what they were.
    // The counter is needed for a renumbered row, which leaves the other two as they are.
    if (table.rows == rows && table.count == rows->count() && table.changes == m_uiRowChanges) return table;
    table.rows = rows;
    table.count = rows->count();
    table.changes = m_uiRowChanges;
    table.largestUpTo.clear();
    table.largestUpTo.reserve(table.count);
    // A wrapper whose r does not read is read again on each look, so nothing about it can be
    // kept: with one in the list every look walks.
    table.usable = true;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < table.count && table.usable; ++i) {
        const uint32_t index = static_cast<XLSXRow*>(rows->objectAtIndex(i))->GetRowIndex();
        table.usable = index != kNoIndex;
        largest = std::max(largest, index);
        table.largestUpTo.push_back(largest);
    }
    return table;
}

XLSXRow* XLSXWorksheet::GetXLSXRow(uint32_t row) {
    MutableArray* rows = GetXLSXRows();
    const RowSearchTable& table = rowSearchTable();
    if (table.usable) {
        // The search stops where the running maximum first reaches the row; it has just risen
        // there, so that wrapper holds it. For rows 0, 3, 2, 7, asking for 3 finds place 1. Asking
        // for 2 stops there too, meets a 3 and gives null, just as the walk below gives up at the
        // first larger index.
        const auto stop = std::lower_bound(table.largestUpTo.begin(), table.largestUpTo.end(), row);
        if (stop == table.largestUpTo.end()) return nullptr;
        auto* wrapper = static_cast<XLSXRow*>(rows->objectAtIndex(uint32_t(stop - table.largestUpTo.begin())));
        return wrapper->GetRowIndex() == row ? wrapper : nullptr;
    }
    for (const auto& object : *rows) {
        auto* wrapper = static_cast<XLSXRow*>(object.get());
        const uint32_t index = wrapper->GetRowIndex();
        if (index == row) return wrapper;
        if (index > row) return nullptr;
    }
    return nullptr;
}

XLSXRow* XLSXWorksheet::CreateXLSXRow(uint32_t row) {
    // The wrappers are fetched before the element is made; a list built afterwards would already
    // include the new row.
    MutableArray* rows = GetXLSXRows();
    uint32_t position = rows->count();
    for (uint32_t i = 0; i < rows->count(); ++i) {
        // With rows 0, 3 and 7, a new row 5 gets position 2, in front of the first larger one.
        if (static_cast<XLSXRow*>(rows->objectAtIndex(i))->GetRowIndex() > row) {
            position = i;
            break;
        }
    }
    XMLTag* sheetData = GetSheetDataXMLTag(true);
    if (!sheetData) return nullptr;
    auto wrapper = make<XLSXRow>(this);
    Ref<String> name = OpenXMLHelper::CreateXMLTagName(sheetData->GetNamespace().get(), workbookLiteral(u"row").get());
    wrapper->m_pXMLRowTag =
        sheetData->CreateSubTagEx(name.get(), false, std::min(position, sheetData->GetSubTagCount()));
    // The element has to be set before this call, which does nothing without one. It writes the
    // number counted from 1.
    wrapper->SetRowIndex(row);
    XLSXRow* result = wrapper.get();
    rows->insertObject(std::move(wrapper), position);
    // The insertion shifts the places that rowSearchTable has kept, so the table must be built
    // again.
    ++m_uiRowChanges;
    return result;
}

XLSXRow* XLSXWorksheet::GetOrCreateXLSXRow(uint32_t row) {
    if (XLSXRow* existing = GetXLSXRow(row)) return existing;
    return CreateXLSXRow(row);
}

// --- the writer's elements --------------------------------------------------------------------

void XLSXWorksheet::DoAddColumnInfo(XMLTag* colsTag, uint32_t firstColumn, uint32_t lastColumn, double width,
                                    uint32_t style) {
    if (!colsTag) return;
    XMLTag* col = colsTag->CreateSubTag(workbookLiteral(u"col").get(), false);
    // The file counts columns from 1: columns 0 to 2 are written as min 1 and max 3.
    workbookSetNumber(col, u"min", uint64_t(firstColumn) + 1);
    workbookSetNumber(col, u"max", uint64_t(lastColumn) + 1);
    char digits[64];
    // Widths are written with two decimals, so 8.4333 becomes 8.43.
    std::snprintf(digits, sizeof digits, "%.2lf", width);
    col->AddAttribute(workbookLiteral(u"width").get(), String::fromUTF8(digits).get());
    col->AddAttribute(workbookLiteral(u"customWidth").get(), workbookLiteral(u"1").get());
    // The model holds a hidden column as one of no width.
    if (width == 0.0) col->AddAttribute(workbookLiteral(u"hidden").get(), workbookLiteral(u"1").get());
    // kNoIndex means that the column has no style of its own, and the attribute is left out.
    if (style != kNoIndex) workbookSetNumber(col, u"style", style);
}

// Gives the number counted from 0, or kNoIndex when r is missing, unreadable or beyond the sheet.
uint32_t XLSXWorksheet::rowNumberOfTag(const XMLTag* tag) {
    return XLSXHelper::OneBasedIndexFromText(tag->GetUnquotedAttributeValue(workbookLiteral(u"r").get()).get(),
                                             XLSXHelper::kMaxRowCount);
}

void XLSXWorksheet::refreshRowAppendState(XMLTag* sheetData) {
    const uint32_t count = sheetData->GetSubTagCount();
    XMLTag* last = count ? sheetData->GetSubTag(count - 1) : nullptr;
    // Kept while only InsertRowOld changed the rows: same element, same number of children, and
    // the last child still carries the number it had.
    if (m_rowAppend.sheetData == sheetData && m_rowAppend.count == count && m_rowAppend.last == last &&
        (!last || rowNumberOfTag(last) == m_rowAppend.lastRow))
        return;
    // Starts from a fresh state so that neither the unbounded mark nor the largest number of the
    // former rows lingers.
    m_rowAppend = RowAppendState{};
    m_rowAppend.sheetData = sheetData;
    m_rowAppend.count = count;
    m_rowAppend.last = last;
    m_rowAppend.lastRow = last ? rowNumberOfTag(last) : XLSXHelper::kNoIndex;
    const Ref<String> rowName = workbookLiteral(u"row");
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = sheetData->GetSubTag(i);
        if (!child->MatchName(rowName.get())) continue;
        const uint32_t number = rowNumberOfTag(child);
        // A row without a usable number takes every new row in front of it.
        if (number == XLSXHelper::kNoIndex) m_rowAppend.unbounded = true;
        // Row 0 is a valid number, so a separate flag has to tell whether the maximum holds
        // anything yet.
        m_rowAppend.largest = m_rowAppend.anyRow ? std::max(m_rowAppend.largest, number) : number;
        m_rowAppend.anyRow = true;
    }
}

// Puts a new row element at its place by row number and returns it, or null when the tree has no
// sheetData. The dimension is widened in both cases.
XMLTag* XLSXWorksheet::InsertRowOld(uint32_t row) {
    XMLTag* sheetData = GetSheetDataXMLTag(false);
    XMLTag* rowTag = nullptr;
    if (sheetData) {
        const Ref<String> rowName = workbookLiteral(u"row");
        const uint32_t count = sheetData->GetSubTagCount();
        refreshRowAppendState(sheetData);
        uint32_t position = count;
        // The writer adds rows in ascending order: when every row lies before the new one, the
        // scan could find no place, and the row is appended without it.
        if (m_rowAppend.unbounded || (m_rowAppend.anyRow && m_rowAppend.largest >= row)) {
            for (uint32_t i = 0; i < count; ++i) {
                XMLTag* child = sheetData->GetSubTag(i);
                // Rows 0, 2 and 5 with a new 3 give position 2. A row that already has the same
                // number ends up behind the new one.
                if (child->MatchName(rowName.get()) && rowNumberOfTag(child) >= row) {
                    position = i;
                    break;
                }
            }
        }
        rowTag = sheetData->CreateSubTagEx(rowName.get(), false, position);
        XLSXHelper::AddWriteAttribute(rowTag, u"r", XLSXHelper::WriteDecimalText(uint64_t(row) + 1));
        // The state is carried forward by hand, so that the next call's refresh finds it matching
        // and need not walk the rows.
        m_rowAppend.largest = m_rowAppend.anyRow ? std::max(m_rowAppend.largest, row) : row;
        m_rowAppend.anyRow = true;
        m_rowAppend.count = count + 1;
        // The count is the one from before the insertion, so it is now the index of the last
        // child.
        m_rowAppend.last = sheetData->GetSubTag(count);
        // Appended, the last row is the new one; inserted, it kept its number.
        m_rowAppend.lastRow =
            position == count && row < XLSXHelper::kMaxRowCount ? row : rowNumberOfTag(m_rowAppend.last);
    }
    IncreaseWorksheetHeight(row, 1);
    return rowTag;
}

// The cell goes last without a look at the others, so cells have to be added in ascending column
// order. No wrapper is made for it.
XMLTag* XLSXWorksheet::AppendCell(XMLTag* rowTag, uint32_t row, uint32_t column) {
    if (!rowTag) return nullptr;
    XMLTag* cell = XLSXHelper::AppendWriteTag(rowTag, u"c");
    XLSXHelper::AddWriteAttribute(cell, u"r", XLSXHelper::WriteCellReferenceText(row, column));
    return cell;
}

// --- dimensions ---------------------------------------------------------------------------------

XMLTag* XLSXWorksheet::findDimensionTag() {
    // Row edits waiting for the rows to be parsed change the dimension too.
    RunWaitingRowEdits();
    XMLTag* root = rootTag();
    return workbookChild(root, u"dimension");
}

void XLSXWorksheet::writeDimension(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn) {
    XMLTag* root = rootTag();
    if (!root) return;
    XMLTag* dimension = findDimensionTag();
    // A missing dimension element is made as the first child of the worksheet, ahead of the views
    // and the rows.
    if (!dimension) dimension = root->CreateSubTagEx(workbookLiteral(u"dimension").get(), false, 0);
    // Never a reference beyond the sheet, whatever the caller's arithmetic gave.
    const auto clampRow = [](uint32_t v) { return std::min(v, XLSXHelper::kMaxRowCount - 1); };
    // Indices count from 0, so the largest one allowed is the count minus one.
    const auto clampColumn = [](uint32_t v) { return std::min(v, XLSXHelper::kMaxColumnCount - 1); };
    dimension->SetAttribute(workbookLiteral(u"ref").get(),
                            XLSXHelper::GetRefFromDimension(clampRow(firstRow), clampColumn(firstColumn),
                                                            clampRow(lastRow), clampColumn(lastColumn))
                                .get());
}

void XLSXWorksheet::GetPositionFromRef(const String* ref, uint32_t* row, uint32_t* column) const {
    XLSXHelper::CellPositionFromRef(ref ? ref->view() : std::u16string_view(), row, column);
}

void XLSXWorksheet::GetDimensionFromRef(const String* ref, uint32_t* firstRow, uint32_t* firstColumn, uint32_t* lastRow,
                                        uint32_t* lastColumn) const {
    const std::u16string_view text = ref ? ref->view() : std::u16string_view();
    const size_t colon = text.find(u':');
    // kNoIndex is what callers test for when a reference does not read. Each output pointer may be
    // null if that value is not wanted.
    uint32_t r1 = kNoIndex, c1 = kNoIndex, r2 = kNoIndex, c2 = kNoIndex;
    // A single cell is a range with both corners equal: B3 gives row 2 and column 1 twice. A1:C5
    // gives rows 0 to 4 and columns 0 to 2.
    if (colon == std::u16string_view::npos) {
        XLSXHelper::CellPositionFromRef(text, &r1, &c1);
        r2 = r1;
        c2 = c1;
    } else {
        XLSXHelper::CellPositionFromRef(text.substr(0, colon), &r1, &c1);
        XLSXHelper::CellPositionFromRef(text.substr(colon + 1), &r2, &c2);
    }
    if (firstRow) *firstRow = r1;
    if (firstColumn) *firstColumn = c1;
    if (lastRow) *lastRow = r2;
    if (lastColumn) *lastColumn = c2;
}

// Relies on the stated dimension and does not look at the cells: A1:D9 has last column 3 and so
// gives 4. Without a dimension or a readable reference the count is 0.
uint32_t XLSXWorksheet::GetColumnCount() {
    uint32_t lastColumn = kNoIndex;
    if (XMLTag* dimension = findDimensionTag())
        GetDimensionFromRef(dimension->GetUnquotedAttributeValue(workbookLiteral(u"ref").get()).get(), nullptr, nullptr,
                            nullptr, &lastColumn);
    return lastColumn == kNoIndex ? 0 : lastColumn + 1;
}

uint32_t XLSXWorksheet::GetRowCount() {
    uint32_t lastRow = kNoIndex;
    if (XMLTag* dimension = findDimensionTag())
        GetDimensionFromRef(dimension->GetUnquotedAttributeValue(workbookLiteral(u"ref").get()).get(), nullptr, nullptr,
                            &lastRow, nullptr);
    return lastRow == kNoIndex ? 0 : lastRow + 1;
}

void XLSXWorksheet::IncreaseWorksheetHeight(uint32_t row, uint32_t count) {
    if (!rootTag()) return;
    XMLTag* dimension = findDimensionTag();
    if (!dimension) {
        // The new range starts at A1 and ends at the last of the added rows: row 4 with count 2
        // gives last row 5, written as A1:A6. A count of 0 leaves the end at the row itself, and
        // the sum is made in 64 bits so that it cannot wrap.
        writeDimension(0, 0, uint32_t(std::min<uint64_t>(uint64_t(row) + count - (count ? 1 : 0), kNoIndex - 1)), 0);
        return;
    }
    Ref<String> ref = dimension->GetUnquotedAttributeValue(workbookLiteral(u"ref").get());
    uint32_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    if (ref) GetDimensionFromRef(ref.get(), &firstRow, &firstColumn, &lastRow, &lastColumn);
    if (!ref || firstRow == kNoIndex || firstColumn == kNoIndex || lastRow == kNoIndex || lastColumn == kNoIndex) {
        // No usable range: the sheet's first cell, as for a dimension without ref.
        writeDimension(0, 0, 0, 0);
        return;
    }
    firstRow = std::min(firstRow, row);
    uint64_t last = lastRow;
    // Rows added inside the range push its end down, while rows added beyond it first move the end
    // up to them. With last row 9, adding 2 at row 4 gives 11, and adding 2 at row 20 gives 19 + 2
    // = 21. The subtraction cannot go below 0, as row is larger than last here.
    if (last < row) last = uint64_t(row) - 1;
    last += count;
    writeDimension(firstRow, firstColumn, uint32_t(std::min<uint64_t>(last, kNoIndex - 1)), lastColumn);
}

void XLSXWorksheet::UpdateWorksheetDimensions(uint32_t firstRow, uint32_t lastRow, uint32_t firstColumn,
                                              uint32_t lastColumn, bool replace) {
    if (!rootTag()) return;
    XMLTag* dimension = findDimensionTag();
    if (!dimension || replace) {
        writeDimension(firstRow, firstColumn, lastRow, lastColumn);
        return;
    }
    Ref<String> ref = dimension->GetUnquotedAttributeValue(workbookLiteral(u"ref").get());
    if (!ref) return;
    uint32_t r1 = kNoIndex, c1 = kNoIndex, r2 = kNoIndex, c2 = kNoIndex;
    GetDimensionFromRef(ref.get(), &r1, &c1, &r2, &c2);
    // An unreadable old range has nothing to add.
    if (r1 != kNoIndex && c1 != kNoIndex && r2 != kNoIndex && c2 != kNoIndex) {
        // The result spans both ranges: an old B2:D5 together with rows 0 to 2 and columns 0 to 1
        // gives A1:D5.
        firstRow = std::min(firstRow, r1);
        firstColumn = std::min(firstColumn, c1);
        lastRow = std::max(lastRow, r2);
        lastColumn = std::max(lastColumn, c2);
    }
    writeDimension(firstRow, firstColumn, lastRow, lastColumn);
}

// Works the range out anew from the row, cell and column wrappers. Only the first and last item of
// each list are read, so the result depends on rows, cells and columns standing in ascending
// order.
void XLSXWorksheet::CalculateWorksheetDimensions() {
    if (!rootTag()) return;
    MutableArray* rows = GetXLSXRows();
    uint32_t firstRow = 0, lastRow = 0;
    if (rows->count()) {
        firstRow = static_cast<XLSXRow*>(rows->firstObject())->GetRowIndex();
        lastRow = static_cast<XLSXRow*>(rows->lastObject())->GetRowIndex();
    }
    // kNoIndex stands for no column found yet; if neither a cell nor a column range supplies one,
    // it is turned into 0 below.
    uint32_t firstColumn = kNoIndex, lastColumn = 0;
    for (const auto& object : *rows) {
        MutableArray* cells = static_cast<XLSXRow*>(object.get())->GetXLSXCells();
        if (!cells->count()) continue;
        const uint32_t first = static_cast<XLSXCell*>(cells->firstObject())->GetColumnIndex();
        const uint32_t last = static_cast<XLSXCell*>(cells->lastObject())->GetColumnIndex();
        if (first != kNoIndex) firstColumn = std::min(firstColumn, first);
        if (last != kNoIndex) lastColumn = std::max(lastColumn, last);
    }
    MutableArray* cols = GetXLSXCols();
    if (cols->count()) {
        // Column ranges widen the result even where no cell lies: cells up to column 3 and a range
        // up to 9 give 9.
        const uint32_t max = static_cast<XLSXCol*>(cols->lastObject())->GetMax();
        const uint32_t min = static_cast<XLSXCol*>(cols->firstObject())->GetMin();
        if (max != kNoIndex) lastColumn = std::max(lastColumn, max);
        if (min != kNoIndex) firstColumn = std::min(firstColumn, min);
    }
    // Rows without a usable number leave the sheet's first cell.
    if (firstRow == kNoIndex) firstRow = 0;
    if (lastRow == kNoIndex) lastRow = firstRow;
    if (firstColumn == kNoIndex) firstColumn = 0;
    // The maxima keep the last corner from lying before the first one.
    writeDimension(firstRow, firstColumn, std::max(firstRow, lastRow), std::max(firstColumn, lastColumn));
}

// --- views, panes and merges -----------------------------------------------------------------

void XLSXWorksheet::SetTabSelected(bool selected) {
    XMLTag* root = rootTag();
    if (!root) return;
    XMLTag* views = workbookChild(root, u"sheetViews");
    // Missing elements are made only in order to select; a sheet without a view has no mark to
    // take off. To deselect, the attribute is removed, as its absence already means not selected.
    if (!views && selected) views = root->CreateSubTag(workbookLiteral(u"sheetViews").get(), false);
    if (!views) return;
    XMLTag* view = workbookChild(views, u"sheetView");
    if (!view && selected) view = views->CreateSubTag(workbookLiteral(u"sheetView").get(), false);
    if (!view) return;
    if (selected) view->SetAttribute(workbookLiteral(u"tabSelected").get(), workbookLiteral(u"1").get());
    else view->DeleteAttributeByName(workbookLiteral(u"tabSelected").get());
}

// Returns true only for a pane whose state is frozen or frozenSplit. The column and row outputs
// are written in that case alone, whereas the top left cell can be written on a false result too.
bool XLSXWorksheet::GetFrozenPaneInfo(uint32_t* column, uint32_t* row, uint32_t* leftColumn, uint32_t* topRow) {
    XMLTag* root = rootTag();
    XMLTag* views = workbookChild(root, u"sheetViews");
    XMLTag* view = workbookChild(views, u"sheetView");
    if (!view) return false;
    // What the caller put into these outputs serves as the top left cell when the view does not
    // name one.
    uint32_t left = leftColumn ? *leftColumn : 0;
    uint32_t top = topRow ? *topRow : 0;
    if (Ref<String> topLeft = view->GetUnquotedAttributeValue(workbookLiteral(u"topLeftCell").get())) {
        uint32_t r = kNoIndex, c = kNoIndex;
        if (XLSXHelper::CellPositionFromRef(topLeft->view(), &r, &c)) {
            left = c;
            top = r;
        }
        // Written before the pane is looked at, so the caller learns the scroll position of a view
        // without a frozen pane as well.
        if (leftColumn) *leftColumn = left;
        if (topRow) *topRow = top;
    }
    XMLTag* pane = workbookChild(view, u"pane");
    if (!pane) return false;
    Ref<String> state = pane->GetUnquotedAttributeValue(workbookLiteral(u"state").get());
    if (!state || !(state->view() == u"frozen" || state->view() == u"frozenSplit")) return false;
    uint32_t xSplit = workbookUnsignedAttribute(pane, u"xSplit");
    uint32_t ySplit = workbookUnsignedAttribute(pane, u"ySplit");
    // A split that reaches past the sheet is no split we can honour.
    if (xSplit == kNoIndex || xSplit >= XLSXHelper::kMaxColumnCount) xSplit = 0;
    if (ySplit == kNoIndex || ySplit >= XLSXHelper::kMaxRowCount) ySplit = 0;
    // A split counts from the top left cell: with C1 at the top left and an xSplit of 2, the first
    // column that scrolls is 2 + 2 = 4, column E.
    if (column) *column = left + xSplit;
    if (row) *row = top + ySplit;
    return true;
}

void XLSXWorksheet::FreezePane(uint32_t column, uint32_t row, uint32_t leftColumn, uint32_t topRow) {
    XMLTag* root = rootTag();
    if (!root) return;
    XMLTag* view = workbookFindOrAppend(workbookFindOrAppend(root, u"sheetViews"), u"sheetView");
    // A1 is where a view starts by default, so it is not written.
    if (leftColumn != 0 || topRow != 0)
        view->SetAttribute(workbookLiteral(u"topLeftCell").get(),
                           SpreadsheetBaseHelper::GetReferenceString(topRow, leftColumn, false, false).get());
    XMLTag* pane = workbookFindOrAppend(view, u"pane");
    // The reverse of the sum in GetFrozenPaneInfo: column 4 with left column 2 is written as 2.
    // The column must not lie left of leftColumn, nor the row above topRow.
    if (column != 0) workbookSetNumber(pane, u"xSplit", column - leftColumn);
    if (row != 0) workbookSetNumber(pane, u"ySplit", row - topRow);
    // This names the first cell of the scrolling part, while the same attribute on the view names
    // the first cell of the frozen part.
    pane->SetAttribute(workbookLiteral(u"topLeftCell").get(),
                       SpreadsheetBaseHelper::GetReferenceString(row, column, false, false).get());
    pane->SetAttribute(workbookLiteral(u"state").get(), workbookLiteral(u"frozen").get());
    // A selection element can name the pane it belongs to, so those written for the former layout
    // are removed.
    workbookRemoveAll(view, u"selection");
}

void XLSXWorksheet::UnfreezePane() {
    XMLTag* root = rootTag();
    XMLTag* views = workbookChild(root, u"sheetViews");
    XMLTag* view = workbookChild(views, u"sheetView");
    if (!view) return;
    view->DeleteAttributeByName(workbookLiteral(u"topLeftCell").get());
    // Without the pane the selections lose what they refer to, so they are removed right after it.
    view->DeleteSubTagByName(workbookLiteral(u"pane").get());
    workbookRemoveAll(view, u"selection");
}

void XLSXWorksheet::MergeCells(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                               bool updateCount) {
    XMLTag* mergeCells = GetMergeCellsXMLTag(true);
    if (!mergeCells) return;
    Ref<String> name =
        OpenXMLHelper::CreateXMLTagName(mergeCells->GetNamespace().get(), workbookLiteral(u"mergeCell").get());
    mergeCells->CreateSubTag(name.get(), false)
        ->AddAttribute(workbookLiteral(u"ref").get(),
                       XLSXHelper::GetRefFromDimension(firstRow, firstColumn, lastRow, lastColumn).get());
    // A caller that adds many ranges can pass false and call SetupMergeCellsCount once at the end.
    if (updateCount) SetupMergeCellsCount();
}

void XLSXWorksheet::SetupMergeCellsCount() {
    XMLTag* mergeCells = GetMergeCellsXMLTag(false);
    // The count comes from the children present now, so calling this again does no harm.
    if (mergeCells) workbookSetNumber(mergeCells, u"count", mergeCells->GetSubTagCount());
}

void XLSXWorksheet::UnmergeAllCells() {
    XMLTag* root = rootTag();
    if (!root) return;
    // Searched for in the tree and not taken from the cached pointer, which is null when nobody
    // has asked for the element yet.
    if (XMLTag* mergeCells = root->FindSubTagEx(spreadsheetPrefix().get(), workbookLiteral(u"mergeCells").get(), 0))
        root->DeleteSubTag(mergeCells);
    // The deleted element must not stay cached: GetMergeCellsXMLTag would hand out the old pointer
    // and not make a new element.
    m_pXMLMergeCellsTag = nullptr;
}

}  // namespace tsr
