// Between a package and the rich-text model: the document, its change-tracking switch, the walk
// of the body into sections, and each section's page setup, headers and footers. No package is
// built from a model yet, so the save of a document without one fails.
#include "engine/formats/docx/DOCXReaderWriter_Model.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

DocFromDOCXHelper::DocFromDOCXHelper(DOCXDocument* document)
    : ParseOpenXMLHelper(document), m_pFieldStack(MutableArray::create()) {}

DocFromDOCXHelper::~DocFromDOCXHelper() = default;

DOCXDocument* DocFromDOCXHelper::GetDOCXDocument() const { return static_cast<DOCXDocument*>(m_pOpenXMLDocument); }

bool DocFromDOCXHelper::GetRelationships(OpenXMLDocument* document, ObjectRef* relationships, ObjectRef* zipFile) {
    if (m_pDOCXHeaderFooter && m_pDOCXHeaderFooter->m_pHeaderFooterRelationships) {
        if (relationships) relationships->SetRef(Ref<Object>(m_pDOCXHeaderFooter->m_pHeaderFooterRelationships.get()));
        DOCXMainDocument* main = m_pDOCXHeaderFooter->GetMainDocument();
        DOCXDocument* owner = main ? main->m_pDOCXDocument.get() : nullptr;
        if (zipFile) zipFile->SetRef(Ref<Object>(owner ? owner->m_pZipFile.get() : nullptr));
        return true;
    }
    auto* package = static_cast<DOCXDocument*>(document ? document : m_pOpenXMLDocument);
    if (relationships)
        relationships->SetRef(Ref<Object>(package ? package->m_pMainDocumentRelationships.get() : nullptr));
    if (zipFile) zipFile->SetRef(Ref<Object>(package ? package->m_pZipFile.get() : nullptr));
    return true;
}

Tsr_Field* DocFromDOCXHelper::GetOpenField() const {
    const uint32_t count = m_pFieldStack->count();
    return count ? cast<Tsr_Field>(m_pFieldStack->objectAtIndex(count - 1)) : nullptr;
}

Ref<MutableArray> DocFromDOCXHelper::BeginStoryFields() {
    Ref<MutableArray> saved = std::move(m_pFieldStack);
    m_pFieldStack = MutableArray::create();
    return saved;
}

void DocFromDOCXHelper::EndStoryFields(Ref<MutableArray> saved) { m_pFieldStack = std::move(saved); }

namespace DOCXReaderWriter {

namespace {

constexpr const char16_t* kDOCXSettingsRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// A part named by a main-document relationship: its target read from the "word" folder.
Ref<XMLDocument> docxModelPartOfTarget(DOCXDocument* document, const String* target) {
    if (!target || target->empty()) return nullptr;
    return document->GetXMLDocumentFromZippedFileEx(String::literal(u"/word").get(), target);
}

}  // namespace

int64_t IntegerValueOfDOCXText(const String* text) {
    if (!text) return 0;
    const std::u16string_view view = text->view();
    size_t i = 0;
    while (i < view.size() && (view[i] == u' ' || view[i] == u'\t')) ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'-' || view[i] == u'+')) negative = view[i++] == u'-';
    int64_t value = 0;
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10 - 9;
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i) {
        if (value < kLimit) value = value * 10 + (view[i] - u'0');
    }
    return negative ? -value : value;
}

int16_t TwipsValueOfDOCXText(const String* text) {
    return int16_t(std::clamp<int64_t>(IntegerValueOfDOCXText(text), INT16_MIN, INT16_MAX));
}

Ref<Document1> DocumentFromDOCXDocument(DOCXDocument* document) {
    if (!document) return nullptr;
    Ref<Document1> model = make<Document1>();
    InternalCallsScope internalCalls(model.get());
    model->m_pDocumentInfo = make<DocumentInfo_>();
    model->GetDocumentModifier()->m_pDOCXDocument = document;
    DocumentContent* content = model->GetDocumentContent();
    // Notes and comment references are entered in the content's lists once, in document order,
    // after the walk, rather than each searched into place as it is made.
    content->m_bRegistrationDeferred_ = true;
    {
        Ref<DocFromDOCXHelper> context = make<DocFromDOCXHelper>(document);
        SetupDocument1FromDOCXDocument(model.get(), document, context.get());
        if (document->m_pDOCXMainDocument)
            SetupSection1FromDOCXMainDocument(cast<Section1>(content->GetObject(0)),
                                              document->m_pDOCXMainDocument.get(), context.get());
    }
    content->RegisterNotesAndCommentsInOrder_();
    SetupComments(model.get(), document);
    content->ClearCache();
    return model;
}

void SetupDocument1FromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context) {
    SetupEnableTrackChangesFromDOCXDocument(model, document, context);
    SetupNamedStylesFromDOCXDocument(model, document, context);
    SetupListsFromDOCXDocument(model, document, context);
}

bool DocxUsesHTMLAutoSpacing(DOCXDocument* document) {
    XMLTag* root = document->m_pSettingsXMLDocument ? document->m_pSettingsXMLDocument->GetRootTag() : nullptr;
    XMLTag* compat = root ? root->FindSubTag(String::literal(u"w:compat").get(), 0) : nullptr;
    return !compat || !compat->FindSubTag(String::literal(u"w:doNotUseHTMLParagraphAutoSpacing").get(), 0);
}

namespace {

// The value of the settings part's "w:compatSetting" of that name in "w:compat", or none.
Ref<String> docxCompatSetting(DOCXDocument* document, std::u16string_view wanted) {
    XMLTag* root = document->m_pSettingsXMLDocument ? document->m_pSettingsXMLDocument->GetRootTag() : nullptr;
    XMLTag* compat = root ? root->FindSubTag(String::literal(u"w:compat").get(), 0) : nullptr;
    for (uint32_t i = 0; compat && i < compat->GetSubTagCount(); ++i) {
        const XMLTag* setting = compat->GetSubTag(i);
        const Ref<String> name = setting->GetUnquotedAttributeValue(String::literal(u"w:name").get());
        if (name && name->view() == wanted)
            return setting->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    }
    return nullptr;
}

}  // namespace

int32_t DocxLayoutMode(DOCXDocument* document) {
    const Ref<String> value = docxCompatSetting(document, u"compatibilityMode");
    if (!value) return 0;
    return int32_t(std::clamp<int64_t>(IntegerValueOfDOCXText(value.get()), 0, INT32_MAX));
}

bool DocxTableStylesKeepNormalSizes(DOCXDocument* document) {
    const Ref<String> value = docxCompatSetting(document, u"overrideTableStyleFontSizeAndJustification");
    return value && (value->view() == u"1" || value->view() == u"true" || value->view() == u"on");
}

void SetupEnableTrackChangesFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper*) {
    Relationships* relationships = document->m_pMainDocumentRelationships.get();
    const String* target =
        relationships ? relationships->GetTargetForType(String::literal(kDOCXSettingsRelationshipType).get()) : nullptr;
    if (!target) return;
    document->m_pSettingsXMLDocument = docxModelPartOfTarget(document, target);
    XMLTag* root = document->m_pSettingsXMLDocument ? document->m_pSettingsXMLDocument->GetRootTag() : nullptr;
    if (root && root->FindSubTag(String::literal(u"w:trackRevisions").get(), 0)) model->EnableTrackChanges_(true);
    model->GetDocumentContent()->m_bParagraphSpacesAdd = !DocxUsesHTMLAutoSpacing(document);
    // A tab past the paragraph's stops goes to the settings' interval; none, or none above 0,
    // leaves the half inch.
    if (XMLTag* tab = root ? root->FindSubTag(String::literal(u"w:defaultTabStop").get(), 0) : nullptr) {
        const int16_t twips =
            TwipsValueOfDOCXText(tab->GetUnquotedAttributeValue(String::literal(u"w:val").get()).get());
        if (twips > 0) model->GetDocumentContent()->m_dDefaultTabInterval = twips / 1440.0;
    }
    // Even pages show the even header and footer only where the settings say so.
    if (XMLTag* even = root ? root->FindSubTag(String::literal(u"w:evenAndOddHeaders").get(), 0) : nullptr) {
        Ref<String> value = even->GetUnquotedAttributeValue(String::literal(u"w:val").get());
        model->GetDocumentContent()->m_bDifferentOddEvenHeaders =
            !value || (value->view() != u"0" && value->view() != u"false" && value->view() != u"off");
    }
}

void SetupSection1FromDOCXMainDocument(Section1* section, DOCXMainDocument* mainDocument, DocFromDOCXHelper* context) {
    ObjectRef holder;
    holder.SetRef(Ref<Object>(section));
    DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(&holder, mainDocument, context, false);
    if (auto* last = cast<Section1>(holder.Object()))
        SetupSection1FromDOCXSectionProperties(last, mainDocument->GetSectionProperties(), context);
}

namespace {

// The model paragraph whose mark a section's end takes: the package paragraph's own, or, where a
// field whose result runs over package paragraphs ends in it, the paragraph holding the field. The
// model shows that paragraph's mark after the field and the result's last paragraph's mark inside
// the result; taken from the result, the mark between its last two lines went instead.
Paragraph1* docxSectionEndParagraph(Paragraph1* paragraph, Section1* section, DocFromDOCXHelper* context) {
    if (context->GetOpenField()) return paragraph;
    for (BaseChildObject1* node = paragraph->GetParent(); node && node != section; node = node->GetParent()) {
        auto* holding = cast<Paragraph1>(node);
        if (holding && holding->GetParent() == section) return holding;
    }
    return paragraph;
}

}  // namespace

void DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(ObjectRef* holder,
                                                                    DOCXDocumentObjectContainer* container,
                                                                    DocFromDOCXHelper* context, bool inTable) {
    if (!container) return;
    const uint32_t count = container->GetDocumentObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        DOCXDocumentObject* object = container->GetDocumentObject(i);
        auto* current = cast<DocumentObjectContainer1>(holder->Object());
        if (!current) return;
        if (auto* docxParagraph = cast<DOCXParagraph>(object)) {
            DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
            // A hidden mark (its own or its style's) makes no paragraph of its own where nothing
            // of its paragraph shows, as LibreOffice gives such a paragraph no line. Where some of
            // it shows, it is a paragraph with its text, as LibreOffice prints it (it does not
            // join it to the next), linked to its own package paragraph so that saves write that
            // text back there; its mark stays hidden in the package.
            const bool hiddenMark = DOCXParagraphMarkIsHidden(docxParagraph);
            Tsr_Field* field = context->GetOpenField();
            DocumentObjectContainer1* into = field && field->GetFieldContent() ? field->GetFieldContent() : current;
            // A result that runs on from a paragraph where nothing followed the separator
            // gets that paragraph's empty part first (without a mark, as such a first part
            // has), or the paragraph break between the two would be lost.
            if (FieldContent* result = field ? field->GetFieldContent() : nullptr;
                result && result->BaseChildObject1::GetObjectCount() == 0)
                result->NewParagraphEx(0, false);
            Paragraph1* paragraph = into->NewParagraph(0xFFFFFFFFu);
            paragraph->SetDOCXDocumentObject(docxParagraph);
            SetupParagraph1FromDOCXParagraph(paragraph, docxParagraph, context, inTable);
            // Kept where a field is open on either side: its runs went into a field's
            // result or changed the fields open, which a paragraph taken away would lose.
            if (hiddenMark && !field && !context->GetOpenField() && paragraph->HoldsOnlyHiddenText()) {
                into->DeleteObject(uint32_t(paragraph->GetIndexInParent()));
                paragraph = nullptr;
            }
            DOCXSectionProperties* section = properties ? properties->FindSectionProperties() : nullptr;
            // Only a paragraph of the body ends a section: elsewhere (a cell, a header, a note)
            // the current container is no section and the properties stay in the file.
            auto* currentSection = cast<Section1>(current);
            if (section && section->HasProperties() && currentSection) {
                if (paragraph) docxSectionEndParagraph(paragraph, currentSection, context)->SetHasEndMarker(false);
                currentSection->SetDOCXParagraph(docxParagraph);
                SetupSection1FromDOCXSectionProperties(currentSection, section, context);
                auto* content = cast<DocumentContent>(currentSection->GetParent());
                if (content) holder->SetRef(Ref<Object>(content->NewSection(0xFFFFFFFFu)));
            }
        } else if (auto* control = cast<DOCXStructuredDocumentTag>(object)) {
            DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(holder, control->m_pSDTContent.get(),
                                                                           context, inTable);
        } else if (auto* docxTable = cast<DOCXTable>(object)) {
            Table1* table = current->NewTable(0xFFFFFFFFu);
            SetupTable1FromDOCXTable(table, docxTable, context);
        }
    }
}

void SetupTableCell1FromDOCXDocumentObjectContainer(TableCell1* cell, DOCXTableCell* docxCell,
                                                    DocFromDOCXHelper* context) {
    SetupCellMargins(cell, docxCell);
    SetupCellBorderWidths(cell, docxCell);
    // The paragraph a new cell comes with gives way to the cell's own; a cell the file leaves
    // empty gets it back.
    while (cell->BaseChildObject1::GetObjectCount() > 0) cell->DeleteObject(0);
    ObjectRef holder;
    holder.SetRef(Ref<Object>(cell));
    DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(&holder, docxCell, context, true);
    cell->EnsureHasAParagraph();
}

namespace {

// The twips of a side of "w:tcMar" or "w:tblCellMar" (the first of its names there): "w:w" of
// type "dxa" or of no type, 0 for "nil"; none for a fraction ("pct") or "auto".
std::optional<int16_t> docxCellMarginSide(const XMLTag* margins, const String* prefix,
                                          std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
        const XMLTag* side = margins ? margins->FindSubTagEx(prefix, String::literal(name).get(), 0) : nullptr;
        if (!side) continue;
        const Ref<String> type = side->GetUnquotedAttributeValueEx(prefix, String::literal(u"type").get());
        if (type && type->view() == u"nil") return int16_t(0);
        if (type && type->view() != u"dxa") return std::nullopt;
        const Ref<String> width = side->GetUnquotedAttributeValueEx(prefix, String::literal(u"w").get());
        if (!width) return std::nullopt;
        return TwipsValueOfDOCXText(width.get());
    }
    return std::nullopt;
}

}  // namespace

namespace {

const XMLTag* docxTableCellMargins(DOCXTable* table, const String* prefix) {
    DOCXTableProperties* tableProperties = table ? table->GetTableProperties() : nullptr;
    return tableProperties && tableProperties->m_pXMLPropertiesTag
               ? tableProperties->m_pXMLPropertiesTag->FindSubTagEx(prefix, String::literal(u"tblCellMar").get(), 0)
               : nullptr;
}

}  // namespace

int32_t DOCXTableCellLeftMarginTwips(DOCXTable* table) {
    if (!table) return 108;
    const Ref<String> prefix = table->GetNamespace();
    const int16_t twips =
        docxCellMarginSide(docxTableCellMargins(table, prefix.get()), prefix.get(), {u"left", u"start"})
            .value_or(int16_t(108));
    return std::max<int32_t>(0, twips);
}

void SetupCellMargins(TableCell1* cell, DOCXTableCell* docxCell) {
    if (!cell || !docxCell) return;
    const Ref<String> prefix = docxCell->GetNamespace();
    DOCXTableCellProperties* cellProperties = docxCell->GetTableCellProperties();
    const XMLTag* own =
        cellProperties && cellProperties->m_pXMLPropertiesTag
            ? cellProperties->m_pXMLPropertiesTag->FindSubTagEx(prefix.get(), String::literal(u"tcMar").get(), 0)
            : nullptr;
    // A side the cell does not give is the table's, for all its cells.
    DOCXTable* table = docxCell->GetTableRow() ? docxCell->GetTableRow()->GetTable() : nullptr;
    const XMLTag* shared = docxTableCellMargins(table, prefix.get());
    auto side = [&](std::initializer_list<const char16_t*> names) {
        const std::optional<int16_t> value = docxCellMarginSide(own, prefix.get(), names);
        return value ? value : docxCellMarginSide(shared, prefix.get(), names);
    };
    // Left and right are also named by the reading direction's start and end.
    const std::optional<int16_t> top = side({u"top"}), bottom = side({u"bottom"});
    const std::optional<int16_t> left = side({u"left", u"start"}), right = side({u"right", u"end"});
    if (!top && !bottom && !left && !right) return;
    MarginInfo* margins = cell->GetOrCreateMarginInfo();
    if (left) margins->SetLeftMargin_(*left / 1440.0);
    if (right) margins->SetRightMargin_(*right / 1440.0);
    if (top) margins->SetTopMargin_(*top / 1440.0);
    if (bottom) margins->SetBottomMargin_(*bottom / 1440.0);
}

namespace {

const XMLTag* docxSubTag(const XMLTag* tag, const String* prefix, const char16_t* name) {
    return tag ? tag->FindSubTagEx(prefix, String::literal(name).get(), 0) : nullptr;
}

// A border side of "tcBorders" or "tblBorders": its points ("w:sz" in eighths of a point, 0 for
// "none" or "nil") and its colour ("w:color", black for "auto" or none).
struct DOCXBorderSide {
    float width = 0;
    uint32_t color = 0x000000FFu;
};

// The side of that name; none when it is not there.
std::optional<DOCXBorderSide> docxBorderSide(const XMLTag* borders, const String* prefix, const char16_t* name) {
    const XMLTag* side = docxSubTag(borders, prefix, name);
    if (!side) return std::nullopt;
    DOCXBorderSide found;
    const Ref<String> kind = side->GetUnquotedAttributeValueEx(prefix, String::literal(u"val").get());
    if (!kind || kind->view() == u"none" || kind->view() == u"nil") return found;
    const Ref<String> size = side->GetUnquotedAttributeValueEx(prefix, String::literal(u"sz").get());
    if (size) found.width = std::max(0.0f, float(IntegerValueOfDOCXText(size.get())) / 8.0f);
    found.color = OpenXMLHelper::ColorFromColorString(
        side->GetUnquotedAttributeValueEx(prefix, String::literal(u"color").get()).get(), found.color);
    return found;
}

}  // namespace

void SetupCellBorderWidths(TableCell1* cell, DOCXTableCell* docxCell) {
    if (!cell || !docxCell) return;
    const Ref<String> prefix = docxCell->GetNamespace();
    DOCXTableRow* row = docxCell->GetTableRow();
    DOCXTable* table = row ? row->GetTable() : nullptr;
    if (!table) return;
    // A row stands once in its table: only its two ends matter, not the row's index.
    const uint32_t rows = table->GetRowCount();
    const bool first = rows > 0 && table->GetRow(0) == row;
    const bool last = rows > 0 && table->GetRow(rows - 1) == row;
    // Nearest first: the cell's own, its table style's regions' (a banded row's, the first
    // row's), the table's, then the style chain's.
    std::vector<const XMLTag*> sources;
    DOCXTableCellProperties* cellProperties = docxCell->GetTableCellProperties();
    sources.push_back(
        docxSubTag(cellProperties ? cellProperties->m_pXMLPropertiesTag : nullptr, prefix.get(), u"tcBorders"));
    for (const DOCXTableCell::RegionBorders& region : docxCell->GetRegionBorders()) sources.push_back(region.borders);
    DOCXTableProperties* tableProperties = table->GetTableProperties();
    sources.push_back(
        docxSubTag(tableProperties ? tableProperties->m_pXMLPropertiesTag : nullptr, prefix.get(), u"tblBorders"));
    StyleChainWalk walk;
    for (DOCXStyle* style = table->GetStyle(nullptr); walk.Enter(style); style = style->basedOnStyle())
        sources.push_back(
            docxSubTag(docxSubTag(style->m_pXMLStyleTag, prefix.get(), u"tblPr"), prefix.get(), u"tblBorders"));
    // The cell's own borders name its sides; the table's name the rows' edges.
    auto edge = [&](const char16_t* own, const char16_t* shared) {
        for (size_t i = 0; i < sources.size(); ++i)
            if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[i], prefix.get(), i == 0 ? own : shared))
                return *found;
        return DOCXBorderSide{};
    };
    using Side = TableCell1::BorderSide;
    // The line between two rows is the upper cell's own bottom where it draws one, else its row's
    // region's bottom (a first row underlined), before what the lower cell's own regions and the
    // table say; the lower cell's own top goes before them all.
    uint32_t index = 0;
    while (index < row->GetCellCount() && row->GetCell(index) != docxCell) ++index;
    const auto lineUnderRowAbove = [&]() -> std::optional<DOCXBorderSide> {
        uint32_t r = 0;
        while (r < rows && table->GetRow(r) != row) ++r;
        DOCXTableCell* above = r > 0 && r < rows ? table->GetRow(r - 1)->GetCell(index) : nullptr;
        if (!above) return std::nullopt;
        DOCXTableCellProperties* aboveProperties = above->GetTableCellProperties();
        if (std::optional<DOCXBorderSide> found =
                docxBorderSide(docxSubTag(aboveProperties ? aboveProperties->m_pXMLPropertiesTag : nullptr,
                                          prefix.get(), u"tcBorders"),
                               prefix.get(), u"bottom");
            found && found->width > 0)
            return found;
        for (const DOCXTableCell::RegionBorders& region : above->GetRegionBorders())
            if (std::optional<DOCXBorderSide> found = docxBorderSide(region.borders, prefix.get(), u"bottom");
                region.row && found && found->width > 0)
                return found;
        return std::nullopt;
    };
    const std::optional<DOCXBorderSide> ownTop = docxBorderSide(sources[0], prefix.get(), u"top");
    const std::optional<DOCXBorderSide> underAbove = first || ownTop ? std::nullopt : lineUnderRowAbove();
    const DOCXBorderSide top = underAbove ? *underAbove : edge(u"top", first ? u"top" : u"insideH");
    const DOCXBorderSide bottom = last ? edge(u"bottom", u"bottom") : DOCXBorderSide{};
    cell->SetBorderWidths_(top.width, bottom.width);
    cell->SetBorderColor_(Side::kTop, top.color);
    cell->SetBorderColor_(Side::kBottom, bottom.color);
    // The row's first and last cells take the table's outer sides, the others the lines between
    // columns; a cell and a table name their sides "left" and "right", or "start" and "end".
    const bool leftmost = index == 0, rightmost = index + 1 >= row->GetCellCount();
    auto side = [&](const char16_t* own, const char16_t* logical, bool outer) {
        if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[0], prefix.get(), own)) return *found;
        if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[0], prefix.get(), logical)) return *found;
        for (size_t i = 1; i < sources.size(); ++i) {
            if (!outer) {
                if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[i], prefix.get(), u"insideV"))
                    return *found;
                continue;
            }
            if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[i], prefix.get(), own)) return *found;
            if (std::optional<DOCXBorderSide> found = docxBorderSide(sources[i], prefix.get(), logical)) return *found;
        }
        return DOCXBorderSide{};
    };
    const DOCXBorderSide left = side(u"left", u"start", leftmost);
    const DOCXBorderSide right = side(u"right", u"end", rightmost);
    cell->SetSideBorderWidths_(left.width, right.width);
    cell->SetBorderColor_(Side::kLeft, left.color);
    cell->SetBorderColor_(Side::kRight, right.color);
}

void SetupSection1FromDOCXSectionProperties(Section1* section, DOCXSectionProperties* properties,
                                            DocFromDOCXHelper* context) {
    if (!section || !properties) return;
    Ref<String> width, height;
    if (properties->GetPageSize(&width, &height)) {
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(TwipsValueOfDOCXText(width.get()) / 1440.0);
        paper->SetHeight_(TwipsValueOfDOCXText(height.get()) / 1440.0);
    }
    Ref<String> top, right, bottom, left, header, footer, gutter;
    if (properties->GetPageMargins(&top, &right, &bottom, &left, &header, &footer, &gutter)) {
        MarginInfo* margins = section->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(TwipsValueOfDOCXText(left.get()) / 1440.0);
        margins->SetRightMargin_(TwipsValueOfDOCXText(right.get()) / 1440.0);
        margins->SetTopMargin_(TwipsValueOfDOCXText(top.get()) / 1440.0);
        margins->SetBottomMargin_(TwipsValueOfDOCXText(bottom.get()) / 1440.0);
        if (header && !header->empty()) section->m_headerDistance = TwipsValueOfDOCXText(header.get()) / 1440.0;
        if (footer && !footer->empty()) section->m_footerDistance = TwipsValueOfDOCXText(footer.get()) / 1440.0;
    }
    if (String* columns = properties->GetColsNum(); columns && !columns->empty()) {
        const int64_t count = IntegerValueOfDOCXText(columns);
        section->SetColumnCount_(count <= 0 ? 1u : uint32_t(std::min<int64_t>(count, UINT32_MAX)));
    }
    if (String* type = properties->GetType(); type && !type->empty())
        section->SetBreakType_(SectionBreakTypeFromString(type));
    // A grid of lines alone; one of characters as well ("linesAndChars", "snapToChars") spaces
    // the letters too, which the page does not follow, so its lines are left as they are.
    // A pitch over the height between the margins gives the page no grid line: LibreOffice then
    // lays the section out as though it had no grid.
    if (String* grid = properties->GetGridType(); grid && grid->view() == u"lines") {
        const double pitch = properties->GetLinePitch() ? TwipsValueOfDOCXText(properties->GetLinePitch()) / 1440.0 : 0;
        const Ref<PaperInfo> paper = section->GetPaperInfo();
        const Ref<MarginInfo> margins = section->GetMarginInfo();
        const double body = paper && margins ? paper->GetHeight() - margins->GetTopMargin() - margins->GetBottomMargin() : 0;
        section->m_lineGridPitch = pitch > 0 && pitch <= body ? pitch : 0;
    }
    SetupSection1HeadersFootersFromDOCXSectionProperties(section, properties, context);
    section->m_bDifferentFirstPage = properties->GetTitlePage();
    section->m_b3RTL = properties->GetRTL();
}

int32_t SectionBreakTypeFromString(const String* text) {
    static constexpr struct {
        const char16_t* name;
        int32_t type;
    } kSectionBreakNames[] = {
        {u"continuous", 0}, {u"nextColumn", 1}, {u"nextPage", 2}, {u"evenPage", 3}, {u"oddPage", 4}};
    if (!text) return 2;
    for (const auto& entry : kSectionBreakNames) {
        if (RirizoReruzu::CompareStringsNoCase(text, String::literal(entry.name).get()) == 0) return entry.type;
    }
    return 2;
}

void SetupSection1HeadersFootersFromDOCXSectionProperties(Section1* section, DOCXSectionProperties* properties,
                                                          DocFromDOCXHelper* context) {
    struct Kind {
        String* id;
        WeakRef<HeaderFooter1>* previous;
        HeaderFooter1* (Section1::*getOrCreate)();
    };
    const Kind kinds[] = {
        {properties->GetDefaultHeaderReference(), &context->m_pPrevDefaultHeader, &Section1::GetOrCreateDefaultHeader},
        {properties->GetDefaultFooterReference(), &context->m_pPrevDefaultFooter, &Section1::GetOrCreateDefaultFooter},
        {properties->GetFirstHeaderReference(), &context->m_pPrevFirstHeader, &Section1::GetOrCreateFirstHeader},
        {properties->GetFirstFooterReference(), &context->m_pPrevFirstFooter, &Section1::GetOrCreateFirstFooter},
        {properties->GetEvenHeaderReference(), &context->m_pPrevEvenHeader, &Section1::GetOrCreateEvenHeader},
        {properties->GetEvenFooterReference(), &context->m_pPrevEvenFooter, &Section1::GetOrCreateEvenFooter},
    };
    for (const Kind& kind : kinds) {
        Ref<HeaderFooter1> earlier = kind.previous->lock();
        if (!kind.id && !earlier) continue;
        HeaderFooter1* headerFooter = (section->*kind.getOrCreate)();
        if (kind.id) {
            SetupSection1HeaderFooter(headerFooter, kind.id, context);
        } else {
            headerFooter->SetInheritFrom(earlier.get());
        }
        *kind.previous = headerFooter;
    }
}

void SetupSection1HeaderFooter(HeaderFooter1* headerFooter, const String* relationshipId, DocFromDOCXHelper* context) {
    DOCXDocument* document = context->GetDOCXDocument();
    Relationships* relationships = document->m_pMainDocumentRelationships.get();
    const String* target = relationships ? relationships->GetTargetForID(relationshipId) : nullptr;
    if (!target || target->empty()) return;
    Ref<MutableString> partName = MutableString::create();
    partName->appendString(String::literal(u"word/").get());
    partName->appendString(target);
    Ref<DOCXRelationships> partRelationships = document->GetHeaderFooterRelationships(partName.get());
    Ref<DOCXHeaderFooter> part = document->ReadHeaderFooter(target);
    if (!part) return;
    part->m_psRelationshipId = String::create(partName->view());
    part->m_pHeaderFooterRelationships = partRelationships;
    SetupHeaderFooter1FromDOCXHeaderFooter(headerFooter, part.get(), context);
}

void SetupHeaderFooter1FromDOCXHeaderFooter(HeaderFooter1* headerFooter, DOCXHeaderFooter* part,
                                            DocFromDOCXHelper* context) {
    context->m_pDOCXHeaderFooter = part;
    headerFooter->SetDOCXDocumentObjectContainer(part);
    Ref<MutableArray> bodyFields = context->BeginStoryFields();
    ObjectRef holder;
    holder.SetRef(Ref<Object>(headerFooter));
    DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(&holder, part, context, false);
    context->EndStoryFields(std::move(bodyFields));
    context->m_pDOCXHeaderFooter = nullptr;
}

}  // namespace DOCXReaderWriter
}  // namespace tsr
