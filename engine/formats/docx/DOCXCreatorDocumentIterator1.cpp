#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListGrouping.h"
#include "engine/richtext/model/ListStyle.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

// Line heights in 240ths of a line or in twips, truncated and held to what the attribute takes.
uint32_t creatorLineValue(double value) {
    if (!(value > 0)) return 0;
    return value >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(value);
}

Ref<String> creatorTwipsText(double inches) { return DOCXHelper::decimalText(twipsFromInches16(inches)); }

TessaryImage* creatorPicture(TessaryObjectBase* graphic) { return dynamic_cast<TessaryImage*>(graphic); }

// The media name of a picture the writer stores: its own names for JPEG and PNG, the package
// names of the picture operations for the other kinds, none for an unknown kind.
Ref<String> creatorPictureMediaName(int32_t type, uint32_t drawingNumber) {
    if (type == ImageAttributes1::JPEG)
        return DOCXHelper::PictureMediaName(String::literal(u"media/image%d.jpeg").get(), drawingNumber);
    if (type == ImageAttributes1::PNG)
        return DOCXHelper::PictureMediaName(String::literal(u"media/image%d.png").get(), drawingNumber);
    return DOCXHelper::PictureMediaName(OpenXMLHelper::GetImageTypeMediaFormat(type).get(), drawingNumber);
}

}  // namespace

DOCXCreatorDocumentIterator1::~DOCXCreatorDocumentIterator1() = default;

void DOCXCreatorDocumentIterator1::init(DOCXDocument* document) {
    m_pDOCXDocument = document;
    m_pDOCXObjectStack = MutableArray::create();
    if (document && document->m_pDOCXMainDocument) m_pDOCXObjectStack->addObject(document->m_pDOCXMainDocument);
    m_uiCellIndex = 0;
}

DOCXBaseChildObject* DOCXCreatorDocumentIterator1::topObject() const {
    const uint32_t count = m_pDOCXObjectStack ? m_pDOCXObjectStack->count() : 0;
    return count ? static_cast<DOCXBaseChildObject*>(m_pDOCXObjectStack->objectAtIndex(count - 1)) : nullptr;
}

DOCXParagraph* DOCXCreatorDocumentIterator1::topParagraph() const { return dynamic_cast<DOCXParagraph*>(topObject()); }

void DOCXCreatorDocumentIterator1::pushObject(DOCXBaseChildObject* object) {
    // A missing object would shift every later pop onto the wrong container.
    if (!object) throw std::runtime_error("package object not created");
    m_pDOCXObjectStack->addObject(Ref<Object>(object));
}

void DOCXCreatorDocumentIterator1::popObject() {
    if (m_pDOCXObjectStack->count() > 1) m_pDOCXObjectStack->removeLastObject();
}

template <class Node, class PackageObject>
void DOCXCreatorDocumentIterator1::linkToModel(Node* node, PackageObject* object) {
    if (!m_bWriteBodyBlocksOut) node->SetDOCXDocumentObject(object);
}

void DOCXCreatorDocumentIterator1::writeOutFinishedBodyBlocks() {
    DOCXMainDocument* main = m_pDOCXDocument->m_pDOCXMainDocument.get();
    if (!m_bWriteBodyBlocksOut || m_inHeaderFooter || !main || topObject() != main) return;
    main->WriteOutFinishedBlocks();
}

// --- containers ---------------------------------------------------------------------------------

void DOCXCreatorDocumentIterator1::HandleObjectStart(BaseChildObject1* node, int32_t, int32_t index, int32_t count) {
    if (!m_fieldResultParagraphs.empty()) {
        // A result's later paragraphs continue the paragraph on top on a new line.
        if (dynamic_cast<Paragraph1*>(node) && m_fieldResultParagraphs.back()++ > 0) writeSpecialRun(u"br", nullptr);
        return;
    }
    if (auto* paragraph = dynamic_cast<Paragraph1*>(node)) {
        startParagraph(paragraph);
    } else if (auto* table = dynamic_cast<Table1*>(node)) {
        auto* container = dynamic_cast<DOCXDocumentObjectContainer*>(topObject());
        if (!container) throw std::runtime_error("table outside a story");
        Ref<DOCXTable> docxTable = container->NewTable(container->GetDocumentObjectCount());
        docxTable->InsertColumns(0, table->GetColumnCount(), false);
        // The table's named style goes over by name; its look stays the cells' own.
        NamedStyle* tableStyle = table->m_pNamedStyle.get();
        if (Ref<String> styleId =
                tableStyle && tableStyle->m_eKind == NamedStyle::kTableKind ? styleIdOf(tableStyle, 0) : nullptr) {
            DOCXTableProperties* properties = docxTable->GetTableProperties();
            properties->SetupXMLPropertiesTag();
            if (XMLTag* element = properties->m_pXMLPropertiesTag) {
                element->DeleteSubTagByName(String::literal(u"w:tblStyle").get());
                element->CreateSubTagEx(String::literal(u"w:tblStyle").get(), false, 0)
                    ->AddAttribute(String::literal(u"w:val").get(), styleId.get());
            }
        }
        linkToModel(table, docxTable.get());
        pushObject(docxTable.get());
    } else if (auto* row = dynamic_cast<TableRow1*>(node)) {
        auto* docxTable = dynamic_cast<DOCXTable*>(topObject());
        if (!docxTable) throw std::runtime_error("row outside a table");
        // A row of more cells than the table's columns widens the grid, so that no cell's text is
        // lost; the rows written so far get a cell with an empty paragraph for each new column.
        const uint32_t cells = row->GetObjectCount();
        const uint32_t columns = docxTable->GetColumnCount();
        if (cells > columns) docxTable->InsertColumns(columns, cells - columns, true);
        pushObject(docxTable->InsertRow(docxTable->GetRowCount(), false));
        m_outerCellIndexes.push_back(m_uiCellIndex);
        m_uiCellIndex = 0;
    } else if (auto* cell = dynamic_cast<TableCell1*>(node)) {
        auto* docxRow = dynamic_cast<DOCXTableRow*>(topObject());
        DOCXTableCell* docxCell = docxRow ? docxRow->GetCell(m_uiCellIndex++) : nullptr;
        if (!docxCell) throw std::runtime_error("cell outside a row");
        docxCell->SetBackgroundColor(cell->GetBackgroundColor_());
        if (const MarginInfo* margins = cell->GetMarginInfo(); margins && docxCell->GetTableCellProperties()) {
            auto twipsOf = [&](uint16_t bit, double inches) {
                return (margins->GetMask_() & bit) != 0 && std::isfinite(inches) && inches >= 0 && inches < 22.75
                           ? int32_t(std::lround(inches * 1440))
                           : -1;
            };
            docxCell->GetTableCellProperties()->SetCellMargins(
                {twipsOf(MarginInfo::kTopMarginBit, margins->GetTopMargin_()),
                 twipsOf(MarginInfo::kLeftMarginBit, margins->GetLeftMargin_()),
                 twipsOf(MarginInfo::kBottomMarginBit, margins->GetBottomMargin_()),
                 twipsOf(MarginInfo::kRightMarginBit, margins->GetRightMargin_())});
        }
        pushObject(docxCell);
    } else if (auto* section = dynamic_cast<Section1*>(node)) {
        if (index == count - 1) {
            DOCXSectionProperties* properties = m_pDOCXDocument->m_pDOCXMainDocument->GetSectionProperties();
            SetupDOCXSectionPropertiesFromSection(properties, section);
            writeSectionHeadersFooters(properties, section);
        }
    }
}

void DOCXCreatorDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t index, int32_t count) {
    if (!m_fieldResultParagraphs.empty() || dynamic_cast<DocumentContent*>(node)) return;
    if (dynamic_cast<Paragraph1*>(node) || dynamic_cast<Table1*>(node)) {
        popObject();
        writeOutFinishedBodyBlocks();
    } else if (dynamic_cast<TableCell1*>(node)) {
        popObject();
    } else if (dynamic_cast<TableRow1*>(node)) {
        auto* docxRow = dynamic_cast<DOCXTableRow*>(topObject());
        popObject();
        auto* docxTable = dynamic_cast<DOCXTable*>(topObject());
        // A cell needs a paragraph: those the model row did not fill get an empty one.
        const uint32_t columns = docxTable ? docxTable->GetColumnCount() : 0;
        for (uint32_t column = m_uiCellIndex; docxRow && column < columns; ++column)
            if (DOCXTableCell* cell = docxRow->GetCell(column)) cell->NewParagraph(0);
        m_uiCellIndex = m_outerCellIndexes.empty() ? 0 : m_outerCellIndexes.back();
        if (!m_outerCellIndexes.empty()) m_outerCellIndexes.pop_back();
    } else if (auto* section = dynamic_cast<Section1*>(node)) {
        if (index >= count - 1) return;
        DOCXMainDocument* main = m_pDOCXDocument->m_pDOCXMainDocument.get();
        const uint32_t objects = main->GetDocumentObjectCount();
        auto* last = dynamic_cast<DOCXParagraph*>(objects ? main->GetDocumentObject(objects - 1) : nullptr);
        // A section ending with a table gets an empty paragraph to carry its properties.
        Ref<DOCXParagraph> added;
        if (!last) {
            added = main->NewParagraph(objects);
            last = added.get();
        }
        DOCXParagraphProperties* properties = last->GetParagraphProperties();
        properties->SetupXMLPropertiesTag();
        SetupDOCXSectionPropertiesFromSection(properties->GetSectionProperties(), section);
        writeSectionHeadersFooters(properties->GetSectionProperties(), section);
    }
}

void DOCXCreatorDocumentIterator1::writeSectionHeadersFooters(DOCXSectionProperties* properties, Section1* section) {
    if (!properties || !section) return;
    // clang-format off
    static constexpr struct {
        uint32_t kind;
        bool header;
        void (DOCXSectionProperties::*name)(const String*);
    } kCreatorHeaderFooterKinds[] = {
        {Section1::kDefaultHeaderKind, true, &DOCXSectionProperties::SetDefaultHeaderReference},
        {Section1::kDefaultFooterKind, false, &DOCXSectionProperties::SetDefaultFooterReference},
        {Section1::kEvenHeaderKind, true, &DOCXSectionProperties::SetEvenHeaderReference},
        {Section1::kEvenFooterKind, false, &DOCXSectionProperties::SetEvenFooterReference},
        {Section1::kFirstHeaderKind, true, &DOCXSectionProperties::SetFirstHeaderReference},
        {Section1::kFirstFooterKind, false, &DOCXSectionProperties::SetFirstFooterReference},
    };
    // clang-format on
    bool firstPage = false;
    for (const auto& slot : kCreatorHeaderFooterKinds) {
        HeaderFooter1* model = section->GetHeaderFooter(slot.kind);
        if (!model || model->GetInheritFrom() || model->GetObjectCount() == 0) continue;
        Ref<String> id;
        Ref<DOCXHeaderFooter> part = m_pDOCXDocument->CreateHeaderFooter(slot.header, &id);
        pushObject(part.get());
        m_inHeaderFooter = true;
        const uint32_t children = model->GetObjectCount();
        for (uint32_t i = 0; i < children; ++i)
            if (BaseChildObject1* child = model->GetObject(i)) child->DoIterate(1, int32_t(i), int32_t(children), this);
        m_inHeaderFooter = false;
        popObject();
        // A part needs a paragraph.
        if (part->GetDocumentObjectCount() == 0) part->NewParagraph(0);
        (properties->*slot.name)(id.get());
        const bool even = slot.kind == Section1::kEvenHeaderKind || slot.kind == Section1::kEvenFooterKind;
        const bool first = slot.kind == Section1::kFirstHeaderKind || slot.kind == Section1::kFirstFooterKind;
        firstPage = firstPage || first;
        if (even && !m_evenHeadersWritten) {
            m_evenHeadersWritten = true;
            if (XMLDocument* settings = m_pDOCXDocument->GetSettingsXMLDocument())
                settings->GetRootTag()->CreateSubTag(String::literal(u"w:evenAndOddHeaders").get(), false);
        }
    }
    // A first page's own header shows only where the section says its first page differs.
    if (firstPage && section->m_bDifferentFirstPage) properties->SetTitlePage(true);
}

namespace {

// The paragraph's named style: its paragraph style's, else, as a binary document's reader links
// it, that of its first text run's character style where that is a paragraph style.
NamedStyle* creatorParagraphNamedStyle(Paragraph1* paragraph, ParagraphStyle1* style) {
    if (NamedStyle* named = style ? style->GetNamedStyle() : nullptr) return named;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(i));
        if (!run) continue;
        CharacterStyle* character = run->GetCharacterStyle();
        NamedStyle* named = character ? character->GetNamedStyle() : nullptr;
        return named && named->m_eKind == NamedStyle::kParagraphKind ? named : nullptr;
    }
    return nullptr;
}

// True for a list whose defined levels all show nothing, neither number nor text: its paragraphs
// (a binary document's headings under an outline list without numbers) are no list items to a
// reader, and written as such they would take the written definition's indents. A level that
// shows nothing beside others that show numbers still counts for them, so only a list silent at
// every level is left out.
bool creatorListShowsNothing(const ListGrouping* list) {
    bool defined = false;
    for (uint32_t level = 0; level <= ListGrouping::kMaxListLevel; ++level) {
        const ListStyle* style = list->GetStyleAtLevel(level);
        if (!style) continue;
        if (style->GetStyle() != ListStyle::kNone || (style->GetFormat() && !style->GetFormat()->empty())) return false;
        defined = true;
    }
    return defined;
}

}  // namespace

void DOCXCreatorDocumentIterator1::startParagraph(Paragraph1* paragraph) {
    auto* container = dynamic_cast<DOCXDocumentObjectContainer*>(topObject());
    if (!container) throw std::runtime_error("paragraph outside a story");
    Ref<DOCXParagraph> docxParagraph = container->NewParagraph(container->GetDocumentObjectCount());
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    bool inList = false;
    const auto grouping = m_listOfParagraph.find(paragraph);
    if (style && style->GetList(&inList) && inList &&
        (grouping == m_listOfParagraph.end() || !creatorListShowsNothing(grouping->second))) {
        bool numbered = false;
        uint32_t level = 0;
        style->GetNumbered(&numbered);
        style->GetIndentLevel(&level);
        uint32_t number = 0;
        if (numbered) style->GetNumber(&number);
        const auto written =
            grouping != m_listOfParagraph.end() ? m_listParagraphs.find(grouping->second) : m_listParagraphs.end();
        if (written != m_listParagraphs.end() && written->second->m_bBulleted_ == !numbered) {
            // A later paragraph of a list written already (text between them) goes on with that
            // list, as in the model, rather than starting a list of its own.
            DOCXParagraph* member = written->second.get();
            docxParagraph->JoinParagraphToParagraphList(member);
            docxParagraph->m_bInList_ = true;
            docxParagraph->m_bBulleted_ = !numbered;
            docxParagraph->m_uiNumber_ = number;
            docxParagraph->m_uiLevel = level;
            docxParagraph->AddParagraphListXML(member->GetStyle());
        } else {
            if (numbered) docxParagraph->SetNumbered(number, level);
            else docxParagraph->SetBulleted(level);
            if (grouping != m_listOfParagraph.end()) m_listParagraphs[grouping->second] = docxParagraph;
        }
        applyListLevels(paragraph, docxParagraph.get());
    } else {
        int32_t alignment = 0;
        double left = 0, right = 0, top = 0, bottom = 0;
        if (style) {
            style->GetAlignment(&alignment);
            if (MarginInfo* margins = style->GetMarginInfo()) {
                left = margins->GetLeftMargin();
                right = margins->GetRightMargin();
                top = margins->GetTopMargin();
                bottom = margins->GetBottomMargin();
            }
        }
        docxParagraph->SetAlign(DOCXModifier::TextAlignmentToString(alignment).get());
        docxParagraph->SetLeftMargin(twipsFromInches16(left));
        docxParagraph->SetRightMargin(twipsFromInches16(right));
        docxParagraph->SetTopMargin(twipsFromInches16(top));
        docxParagraph->SetBottomMargin(twipsFromInches16(bottom));
    }
    // The named style goes over by its name and formatting (a heading stays a heading, a numbered
    // one too, in place of the list paragraphs' own); the paragraph's own formatting follows it.
    NamedStyle* named = creatorParagraphNamedStyle(paragraph, style);
    m_pParagraphBaseline = nullptr;
    if (Ref<String> styleId = styleIdOf(named, 0)) {
        docxParagraph->GetParagraphProperties()->SetStyle(styleId.get());
        if (auto baseline = m_styleBaselines.find(named); baseline != m_styleBaselines.end())
            m_pParagraphBaseline = &baseline->second;
    }
    // The page's flow properties, which the styles written here do not carry: without them a
    // converted document breaks its pages elsewhere.
    if (style) {
        DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
        bool pageBreak = false;
        if (style->GetPageBreakBefore(&pageBreak) && pageBreak) properties->SetToggle(u"pageBreakBefore", true);
        if (style->GetKeepTogether_()) properties->SetToggle(u"keepLines", true);
        if (style->GetKeepWithNext_()) properties->SetToggle(u"keepNext", true);
    }
    // The paragraph's own tab stops: without them its tabs went to the default stops.
    if (TabInfo* tabs = style ? style->GetTabInfo() : nullptr; tabs && tabs->GetTabStopCount())
        m_pDOCXDocument->SetParagraphTabStops(docxParagraph.get(), tabs->GetTabStops_());
    if (LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr) {
        if (spacing->IsMultiplier()) {
            docxParagraph->SetSpacingLine(creatorLineValue(spacing->GetMultipler() * 240), 1);
        } else {
            docxParagraph->SetSpacingLine(creatorLineValue(spacing->GetPointSize() * 20), 2);
        }
    }
    linkToModel(paragraph, docxParagraph.get());
    pushObject(docxParagraph.get());
}

void DOCXCreatorDocumentIterator1::SetLists(const Array* lists) {
    m_listOfParagraph.clear();
    for (uint32_t i = 0; lists && i < lists->count(); ++i) {
        const auto* grouping = cast<ListGrouping>(lists->objectAtIndex(i));
        if (!grouping) continue;
        for (const Ref<Object>& member : grouping->GetParagraphs()->objects())
            if (auto* listed = cast<Paragraph1>(member.get())) m_listOfParagraph.emplace(listed, grouping);
    }
}

void DOCXCreatorDocumentIterator1::applyListLevels(const Paragraph1* paragraph, DOCXParagraph* docxParagraph) {
    const auto found = m_listOfParagraph.find(paragraph);
    DOCXListNum* num = found != m_listOfParagraph.end() ? docxParagraph->m_pDOCXListNum.get() : nullptr;
    DOCXNumbering* numbering = num ? m_pDOCXDocument->GetNumbering() : nullptr;
    DOCXListAbstractNum* abstractNum =
        numbering ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    XMLTag* definition = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    // A list written for several model lists (adjacent ones join) takes the first one's levels.
    if (!definition || !m_leveledLists.insert(definition).second) return;
    const ListGrouping* grouping = found->second;
    const Ref<String> levelName = String::literal(u"w:ilvl"), valueName = String::literal(u"w:val");
    for (uint32_t i = 0; i < definition->GetSubTagCount(); ++i) {
        XMLTag* lvl = definition->GetSubTag(i);
        if (!lvl->MatchName(std::u16string_view(u"w:lvl"))) continue;
        const int64_t index =
            DOCXReaderWriter::IntegerValueOfDOCXText(lvl->GetUnquotedAttributeValue(levelName.get()).get());
        ListStyle* level =
            index >= 0 && index <= ListGrouping::kMaxListLevel ? grouping->GetStyleAtLevel(uint32_t(index)) : nullptr;
        // Bullets keep the written definition's, whose fonts draw them.
        if (!level || level->GetStyle() == ListStyle::kBullet) continue;
        if (XMLTag* start = lvl->FindSubTag(String::literal(u"w:start").get(), 0))
            start->SetAttribute(valueName.get(), DOCXHelper::decimalText(level->GetStartAt()).get());
        if (XMLTag* format = lvl->FindSubTag(String::literal(u"w:numFmt").get(), 0))
            format->SetAttribute(valueName.get(), DOCXReaderWriter::ListStyleToNumFmt(level->GetStyle()).get());
        if (XMLTag* text = lvl->FindSubTag(String::literal(u"w:lvlText").get(), 0))
            DOCXHelper::setEscapedAttribute(text, valueName.get(),
                                            level->GetFormat() ? level->GetFormat() : String::literal(u"").get());
    }
}

namespace {

std::u16string lowerASCII(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& ch : lower)
        if (ch >= u'A' && ch <= u'Z') ch = char16_t(ch - u'A' + u'a');
    return lower;
}

// The value of a style element's child ("w:name"), or none.
Ref<String> creatorStyleChildValue(const XMLTag* style, const char16_t* child) {
    XMLTag* tag = style ? style->FindSubTag(String::literal(child).get(), 0) : nullptr;
    return tag ? tag->GetUnquotedAttributeValue(String::literal(u"w:val").get()) : nullptr;
}

XMLTag* creatorValuedChild(XMLTag* parent, const char16_t* name, const String* value) {
    XMLTag* tag = parent->CreateSubTag(String::literal(name).get(), false);
    if (value) tag->AddAttribute(String::literal(u"w:val").get(), value);
    return tag;
}

// "heading 3" gives 2, the outline level of that heading; none for other names.
std::optional<uint32_t> creatorHeadingOutlineLevel(std::u16string_view name) {
    constexpr std::u16string_view kHeading = u"heading ";
    if (name.size() != kHeading.size() + 1 || lowerASCII(name.substr(0, kHeading.size())) != kHeading) return {};
    const char16_t digit = name.back();
    if (digit < u'1' || digit > u'9') return {};
    return uint32_t(digit - u'1');
}

// The named style's paragraph formatting as a style element's paragraph properties: its
// alignment, and a heading's outline level.
void writeCreatorStyleParagraphFormatting(XMLTag* element, NamedStyle* named) {
    XMLTag* properties = nullptr;
    auto paragraphProperties = [&] {
        if (!properties) properties = element->CreateSubTag(String::literal(u"w:pPr").get(), false);
        return properties;
    };
    if (ParagraphStyle1* paragraph = named->m_pParagraphStyle.get()) {
        int32_t alignment = 0;
        // An alignment the element has no value for (the natural one) is left to the base.
        if (paragraph->GetAlignment(&alignment))
            if (Ref<String> value = DOCXModifier::TextAlignmentToString(alignment))
                creatorValuedChild(paragraphProperties(), u"w:jc", value.get());
    }
    if (const std::optional<uint32_t> level = creatorHeadingOutlineLevel(named->styleName()->view()))
        creatorValuedChild(paragraphProperties(), u"w:outlineLvl", DOCXHelper::decimalText(*level).get());
}

}  // namespace

DOCXCreatorDocumentIterator1::RunBaseline DOCXCreatorDocumentIterator1::writeStyleRunFormatting(XMLTag* element,
                                                                                                NamedStyle* named) {
    RunBaseline baseline;
    CharacterStyle* character = named->m_pCharacterStyle.get();
    if (!character) return baseline;
    XMLTag* run = element->CreateSubTag(String::literal(u"w:rPr").get(), false);
    ObjectRef font;
    if (character->GetFontName(&font) && font.Str()) {
        XMLTag* fonts = run->CreateSubTag(String::literal(u"w:rFonts").get(), false);
        const Ref<String> escaped = DOCXHelper::escapedAttributeValue(font.Str());
        fonts->AddAttribute(String::literal(u"w:ascii").get(), escaped.get());
        fonts->AddAttribute(String::literal(u"w:hAnsi").get(), escaped.get());
        baseline.font = std::u16string(font.Str()->view());
    }
    bool flag = false;
    if (character->GetBold(&flag)) {
        creatorValuedChild(run, u"w:b", String::literal(flag ? u"1" : u"0").get());
        baseline.bold = flag;
    }
    flag = false;
    if (character->GetItalic(&flag)) {
        creatorValuedChild(run, u"w:i", String::literal(flag ? u"1" : u"0").get());
        baseline.italic = flag;
    }
    uint32_t color = 0;
    if (character->GetTextColor(&color))
        if (Ref<String> hex = OpenXMLHelper::ColorStringFromColor(color, false, true, false, false)) {
            creatorValuedChild(run, u"w:color", hex.get());
            baseline.color = color;
        }
    double size = 0;
    if (character->GetFontSize(&size) && size > 0 && size < 1638) {
        const int64_t halfPoints = int64_t(std::lround(size * 2));
        creatorValuedChild(run, u"w:sz", DOCXHelper::decimalText(halfPoints).get());
        creatorValuedChild(run, u"w:szCs", DOCXHelper::decimalText(halfPoints).get());
        baseline.halfPoints = halfPoints;
    }
    return baseline;
}


Ref<String> DOCXCreatorDocumentIterator1::styleIdOf(NamedStyle* named, uint32_t depth) {
    // Bases chain as deep as the file's style sheet; the reader refuses cycles, the depth bounds.
    constexpr uint32_t kMostStyleBases = 32;
    String* name = named ? named->styleName() : nullptr;
    if (!name || name->empty() || depth > kMostStyleBases) return nullptr;
    if (auto known = m_styleIds.find(named); known != m_styleIds.end()) return known->second;
    DOCXStyles* styles = m_pDOCXDocument->GetStyles();
    if (!styles || !styles->m_pXMLDocument) return nullptr;
    if (!m_partStylesRead) {
        m_partStylesRead = true;
        for (const Ref<Object>& object : styles->m_pStyles_->objects()) {
            auto* style = cast<OXMLStyle_>(object.get());
            if (!style || !style->m_psStyleId) continue;
            m_takenStyleIds.insert(std::u16string(style->m_psStyleId->view()));
            if (Ref<String> partName = creatorStyleChildValue(style->m_pXMLStyleTag, u"w:name"))
                m_partStylesByName.emplace(lowerASCII(partName->view()),
                                           PartStyle{style->m_psStyleId, style->m_pXMLStyleTag});
        }
    }
    if (auto same = m_partStylesByName.find(lowerASCII(name->view())); same != m_partStylesByName.end()) {
        // The part's style of that name takes the document's run formatting, which its runs then
        // leave to it.
        XMLTag* element = same->second.element;
        // A table style's formatting is its regions' too, and the cells hold their own look.
        if (named->m_eKind != NamedStyle::kTableKind) {
            element->DeleteSubTagByName(String::literal(u"w:rPr").get());
            m_styleBaselines[named] = writeStyleRunFormatting(element, named);
        }
        m_styleIds.emplace(named, same->second.id);
        return same->second.id;
    }
    // A table style the part lacks is not made here: its regions' formatting is not in the model.
    if (named->m_eKind == NamedStyle::kTableKind || named->m_eKind == NamedStyle::kNumberingKind) return nullptr;
    // Taken before the base is asked for, so that a base chain back to the style ends here.
    std::u16string id;
    for (char16_t ch : name->view())
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) id += ch;
    if (id.empty()) id = u"Style";
    const std::u16string stem = id;
    for (uint32_t n = 2; m_takenStyleIds.count(id); ++n) id = stem + DOCXHelper::decimalText(n)->u16();
    m_takenStyleIds.insert(id);
    Ref<String> styleId = String::create(id);
    m_styleIds.emplace(named, styleId);
    const bool character = named->m_eKind == NamedStyle::kCharacterKind;
    FormatStyleBase* own =
        character ? static_cast<FormatStyleBase*>(named->m_pCharacterStyle.get()) : named->m_pParagraphStyle.get();
    NamedStyle* base = own ? own->GetNamedStyle() : nullptr;
    // A base of the other kind (a binary document's character style on a paragraph style) is none.
    if (base && (base->m_eKind == NamedStyle::kCharacterKind) != character) base = nullptr;
    Ref<String> baseId = base && base != named ? styleIdOf(base, depth + 1) : nullptr;
    const Ref<String> shownName = DOCXHelper::escapedAttributeValue(name);
    Ref<OXMLStyle_> style =
        character
            ? styles->CreateCharacterStyle(styleId.get(), shownName.get(), baseId.get(), nullptr, false)
            : styles->CreateParagraphStyle(styleId.get(), shownName.get(),
                                           baseId ? baseId.get() : String::literal(u"Normal").get(), nullptr, false);
    if (!style) return nullptr;
    // A style the document uses is shown among the styles, not hidden as the part's own helpers are.
    style->m_pXMLStyleTag->DeleteSubTagByName(String::literal(u"w:semiHidden").get());
    if (!character) writeCreatorStyleParagraphFormatting(style->m_pXMLStyleTag, named);
    m_styleBaselines[named] = writeStyleRunFormatting(style->m_pXMLStyleTag, named);
    // The style a paragraph typed after this one takes goes after the name and base, where the
    // part's order has it.
    NamedStyle* next = character ? nullptr : named->m_pNextStyle.get();
    if (next && next != named && next->m_eKind == NamedStyle::kParagraphKind)
        if (Ref<String> nextId = styleIdOf(next, depth + 1)) {
            XMLTag* element = style->m_pXMLStyleTag;
            uint32_t at = 0;
            for (uint32_t i = 0; i < element->GetSubTagCount(); ++i)
                if (element->GetSubTag(i)->MatchName(std::u16string_view(u"w:name")) ||
                    element->GetSubTag(i)->MatchName(std::u16string_view(u"w:basedOn")))
                    at = i + 1;
            element->CreateSubTagEx(String::literal(u"w:next").get(), false, at)
                ->AddAttribute(String::literal(u"w:val").get(), nextId.get());
        }
    styles->AddStyle(std::move(style));
    return styleId;
}

void DOCXCreatorDocumentIterator1::SetupDOCXSectionPropertiesFromSection(DOCXSectionProperties* properties,
                                                                         Section1* section) {
    if (!properties || !section) return;
    properties->SetType(DOCXModifier::SectionBreakTypeToString(section->GetBreakType()).get());
    Ref<String> spacing(properties->GetColsSpace());
    properties->SetCols(DOCXHelper::decimalText(section->GetColumnCount()).get(), spacing.get());
    if (Ref<PaperInfo> paper = section->GetPaperInfo())
        properties->SetPageSize(creatorTwipsText(paper->GetWidth()).get(), creatorTwipsText(paper->GetHeight()).get());
    if (Ref<MarginInfo> margins = section->GetMarginInfo()) {
        properties->SetTopMargin(creatorTwipsText(margins->GetTopMargin()).get());
        properties->SetBottomMargin(creatorTwipsText(margins->GetBottomMargin()).get());
        properties->SetLeftMargin(creatorTwipsText(margins->GetLeftMargin()).get());
        properties->SetRightMargin(creatorTwipsText(margins->GetRightMargin()).get());
    }
}

namespace {

// The model's line break is U+000B, as in DOC text; a carriage return or line feed in a run
// cannot stay in a text element either.
bool isCreatorLineBreak(char16_t unit) { return unit == 0x000B || unit == 0x000D || unit == 0x000A; }

// The model keeps a binary document's optional and non-breaking hyphens as that text has them
// (U+001F, U+001E): controls that no text element may hold, so each is an element of its own.
constexpr char16_t kCreatorOptionalHyphen = 0x001F;
constexpr char16_t kCreatorNonBreakingHyphen = 0x001E;

// The element a unit of the text is written as when it cannot stand in a text element, or null.
const char16_t* creatorSpecialRunName(char16_t unit) {
    if (unit == u'\t') return u"tab";
    if (isCreatorLineBreak(unit)) return u"br";
    if (unit == kCreatorOptionalHyphen) return u"softHyphen";
    if (unit == kCreatorNonBreakingHyphen) return u"noBreakHyphen";
    return nullptr;
}

// What a reader sees of those units in the text: the hyphens as their characters.
char16_t creatorShownUnit(char16_t unit) {
    if (unit == kCreatorOptionalHyphen) return 0x00AD;
    if (unit == kCreatorNonBreakingHyphen) return 0x2011;
    return unit;
}

TextRun* creatorFirstTextRun(BaseChildObject1* node) {
    if (!node) return nullptr;
    if (auto* run = dynamic_cast<TextRun*>(node)) return run;
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
        if (TextRun* run = creatorFirstTextRun(node->GetObject(i))) return run;
    return nullptr;
}

// A phonetic guide read from a binary document is a field with no result: what it shows is its
// base text (the reading above it is lost with the field's code).
bool creatorPhoneticGuideBase(Tsr_Field* field, std::u16string* base) {
    if (!field || field->GetFieldContent() || !field->m_pFieldInstructions) return false;
    Ref<MutableString> instruction = MutableString::create();
    field->m_pFieldInstructions->AppendText(instruction.get(), true);
    return DocPlainText::PhoneticGuideBaseText(instruction->view(), *base) && !base->empty();
}

}  // namespace

// --- leaves -------------------------------------------------------------------------------------

void DOCXCreatorDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    if (!topParagraph()) return;
    if (auto* run = dynamic_cast<TextRun*>(node)) {
        writeTextRun(run);
    } else if (auto* item = dynamic_cast<InlineItem*>(node)) {
        if (!m_inHeaderFooter) writeInlinePicture(item);
    } else if (auto* note = dynamic_cast<FootEndNote*>(node)) {
        if (m_inHeaderFooter) return;
        DOCXParagraph* paragraph = topParagraph();
        // The paragraph mark is the last glyph: the reference goes after what is written so far.
        const uint32_t offset = paragraph->GetGlyphLength() - 1;
        writeNote(paragraph, offset, note);
    } else if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
        // The code is not written, but what the field shows is the paragraph's text.
        if (FieldContent* result = field->GetWrittenFieldContent()) {
            m_fieldResultParagraphs.push_back(0);
            result->DoIterate(level + 1, 0, 1, this);
            m_fieldResultParagraphs.pop_back();
        } else if (std::u16string base; creatorPhoneticGuideBase(field, &base)) {
            writeTextPieces(base, creatorFirstTextRun(field->m_pFieldInstructions.get()));
        }
    } else if (auto* anchor = dynamic_cast<ObjectAnchor*>(node)) {
        FloatingItem* floating = anchor->GetFloatingItem();
        TessaryImage* picture = floating ? creatorPicture(floating->GetGraphic()) : nullptr;
        if (!picture || !picture->GetImage() || m_inHeaderFooter) return;
        DOCXParagraph* paragraph = topParagraph();
        // The paragraph mark is the last glyph: the anchor goes after what is written so far.
        m_pDOCXDocument->AddFloatingImage(paragraph, paragraph->GetGlyphLength() - 1, floating->GetLeft(),
                                          floating->GetTop(), picture->GetImage(), floating->GetWrapDistances());
    }
}

namespace {

// A toggle the paragraph's style turns on, turned off for the run.
void creatorRunToggleOff(DOCXRunProperties* properties, const char16_t* name) {
    properties->SetupXMLPropertiesTag();
    if (XMLTag* element = properties->m_pXMLPropertiesTag)
        creatorValuedChild(element, name, String::literal(u"0").get());
}

}  // namespace

void DOCXCreatorDocumentIterator1::applyCharacterStyle(DOCXRun* docxRun, CharacterStyle* style) {
    if (!style) return;
    // A run in a character style names it first; what the style gives, over what the paragraph's
    // gives, is then left to it as the paragraph's is.
    RunBaseline styled;
    const RunBaseline* characterBaseline = nullptr;
    if (NamedStyle* named = style->GetNamedStyle(); named && named->m_eKind == NamedStyle::kCharacterKind)
        if (Ref<String> styleId = styleIdOf(named, 0)) {
            DOCXRunProperties* properties = docxRun->GetRunProperties();
            properties->SetupXMLPropertiesTag();
            properties->m_pXMLPropertiesTag->CreateSubTagEx(String::literal(u"w:rStyle").get(), false, 0)
                ->AddAttribute(String::literal(u"w:val").get(), styleId.get());
            if (auto found = m_styleBaselines.find(named); found != m_styleBaselines.end()) {
                if (m_pParagraphBaseline) styled = *m_pParagraphBaseline;
                const RunBaseline& own = found->second;
                if (own.font) styled.font = own.font;
                if (own.bold) styled.bold = own.bold;
                if (own.italic) styled.italic = own.italic;
                if (own.color) styled.color = own.color;
                if (own.halfPoints) styled.halfPoints = own.halfPoints;
                characterBaseline = &styled;
            }
        }
    bool bold = false, italic = false, underline = false;
    uint32_t color = 0x000000FF, highlight = 0xFFFFFF00;
    double size = 12.0;
    ObjectRef font;
    style->GetBold(&bold);
    style->GetItalic(&italic);
    style->GetUnderline(&underline);
    style->GetTextColor(&color);
    style->GetHighlightColor(&highlight);
    style->GetFontSize(&size);
    style->GetFontName(&font);
    // What the paragraph's style gives the run is left to it: only what differs is the run's own.
    static const RunBaseline kNoBaseline;
    const RunBaseline& base = characterBaseline      ? *characterBaseline
                              : m_pParagraphBaseline ? *m_pParagraphBaseline
                                                     : kNoBaseline;
    DOCXRunProperties* properties = docxRun->GetRunProperties();
    if (font.Str() && (!base.font || *base.font != font.Str()->view())) properties->SetFont(font.Str());
    if (!base.halfPoints || *base.halfPoints != int64_t(std::lround(size * 2))) properties->SetFontSize(size);
    if (base.bold.value_or(false) != bold) {
        if (bold) properties->SetBold(true);
        else creatorRunToggleOff(properties, u"w:b");
    }
    if (base.italic.value_or(false) != italic) {
        if (italic) properties->SetItalic(true);
        else creatorRunToggleOff(properties, u"w:i");
    }
    if (underline) properties->SetUnderlineStyle(1);
    // A line through the text and a raised or lowered run are the run's own, as the reader takes
    // them; the styles written for the package carry neither.
    if (int32_t strike = 0; style->GetStrikethroughStyle(&strike) && strike != 0) {
        if (strike == 2) properties->SetDoubleStrike(true);
        else properties->SetStrike(true);
    }
    if (int32_t script = 0; style->GetSuperSubscriptStyle(&script) && script != 0) properties->SetVerticalAlign(script);
    // The run's own, whatever gives it: the styles written for the package do not carry it.
    if (bool hidden = false; style->GetHidden(&hidden) && hidden) properties->SetVanish(true);
    // A text colour is six hexadecimal digits; only a highlight goes by name.
    if (!base.color || *base.color != color)
        properties->SetColor(OpenXMLHelper::ColorStringFromColor(color, false, true, false, false).get());
    if (Ref<String> shown = OpenXMLHelper::ColorStringFromColor(highlight, true, false, false, false))
        properties->SetHighlight(shown.get());
}

void DOCXCreatorDocumentIterator1::writeTextRun(TextRun* run) {
    const MutableString* text = run->GetText();
    writeTextPieces(text ? text->view() : std::u16string_view(), run);
}

void DOCXCreatorDocumentIterator1::writeTextPieces(std::u16string_view view, TextRun* styleSource) {
    DOCXParagraph* paragraph = topParagraph();
    // A line break or a tab inside the text is a run of its own: every reader takes a text
    // element's tab for a blank, and the words on either side of a break would run together.
    auto isSpecial = [](char16_t unit) { return creatorSpecialRunName(unit) != nullptr; };
    size_t start = 0;
    while (true) {
        const auto end = std::find_if(view.begin() + start, view.end(), isSpecial);
        const size_t stop = size_t(end - view.begin());
        if (stop > start || (start == 0 && end == view.end())) {
            DOCXRun* docxRun = paragraph->NewRun(paragraph->GetObjectCount());
            Ref<String> piece = String::create(view.substr(start, stop - start));
            docxRun->AppendText(DOCXHelper::ProcessTextForOutput(piece.get()).get());
            if (styleSource) applyCharacterStyle(docxRun, styleSource->GetCharacterStyle());
        }
        if (end == view.end()) break;
        writeSpecialRun(creatorSpecialRunName(*end), styleSource);
        start = stop + 1;
    }
}

void DOCXCreatorDocumentIterator1::writeSpecialRun(const char16_t* localName, TextRun* styleSource) {
    DOCXParagraph* paragraph = topParagraph();
    if (!paragraph) return;
    DOCXRun* docxRun = paragraph->NewRun(paragraph->GetObjectCount());
    if (styleSource) applyCharacterStyle(docxRun, styleSource->GetCharacterStyle());
    std::u16string name(docxRun->GetNamespace()->view());
    name += u':';
    name += localName;
    docxRun->m_pXMLContainerTag->CreateSubTag(String::create(std::move(name)).get(), false);
}

namespace {

// A note's text as a binary document's story holds it: its number mark first, a paragraph mark
// after each paragraph. The paragraphs' texts, marks left out and controls no text element holds
// dropped.
std::vector<Ref<String>> creatorNoteParagraphs(std::u16string_view text) {
    constexpr char16_t kNoteNumberMark = 0x0002;
    if (!text.empty() && text.front() == kNoteNumberMark) text.remove_prefix(1);
    std::vector<Ref<String>> paragraphs;
    while (true) {
        const size_t end = std::min(text.find(u'\r'), text.size());
        std::u16string piece(text.substr(0, end));
        std::replace_if(piece.begin(), piece.end(), isCreatorLineBreak, u' ');
        std::erase(piece, kNoteNumberMark);
        paragraphs.push_back(DOCXHelper::ProcessTextForOutput(String::create(std::move(piece)).get()));
        if (end + 1 >= text.size()) break;
        text.remove_prefix(end + 1);
    }
    return paragraphs;
}

}  // namespace

void DOCXCreatorDocumentIterator1::writeNote(DOCXParagraph* paragraph, uint32_t offset, FootEndNote* note) {
    const std::vector<Ref<String>> paragraphs = creatorNoteParagraphs(note->GetShownNoteText()->view());
    if (note->m_bEndnote) m_pDOCXDocument->AddEndnote(paragraph, offset, paragraphs.front().get());
    else m_pDOCXDocument->AddFootnote(paragraph, offset, paragraphs.front().get());
    if (paragraphs.size() == 1) return;
    DOCXFootEndnotes* notes =
        note->m_bEndnote ? m_pDOCXDocument->m_pEndnotes.get() : m_pDOCXDocument->m_pFootnotes.get();
    const uint32_t count = notes ? notes->m_pFootEndnotes->count() : 0;
    auto* written = count ? cast<DOCXFootEndnote>(notes->m_pFootEndnotes->objectAtIndex(count - 1)) : nullptr;
    if (!written || !written->m_pXMLTag) return;
    // The later paragraphs follow the first in its style, without the number.
    const Ref<String> style = String::literal(note->m_bEndnote ? u"EndnoteText" : u"FootnoteText");
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        XMLTag* element = written->m_pXMLTag->CreateSubTag(String::literal(u"w:p").get(), false);
        element->CreateSubTag(String::literal(u"w:pPr").get(), false)
            ->CreateSubTagWithAttribute(String::literal(u"w:pStyle").get(), String::literal(u"w:val").get(),
                                        style.get());
        if (paragraphs[i]->empty()) continue;
        element->CreateSubTag(String::literal(u"w:r").get(), false)
            ->CreateSubTagWithAttribute(String::literal(u"w:t").get(), String::literal(u"xml:space").get(),
                                        String::literal(u"preserve").get())
            ->SetCText(paragraphs[i]);
    }
}

void DOCXCreatorDocumentIterator1::writeInlinePicture(BaseChildObject1* node) {
    auto* item = static_cast<InlineItem*>(node);
    const uint32_t drawingNumber = m_pDOCXDocument->GetNextDrawingNumber_();
    TessaryImage* picture = creatorPicture(item->GetGraphic());
    ImageAttributes1* image = picture ? picture->GetImage() : nullptr;
    if (!image) return;
    Ref<String> media = creatorPictureMediaName(image->m_type, drawingNumber);
    // A kind without a media name would need a relationship without a target: skipped.
    if (!media) return;
    Ref<String> relationshipId = m_pDOCXDocument->AddPictureMedia(media.get(), image);
    DOCXParagraph* paragraph = topParagraph();
    DOCXRun* docxRun = paragraph->NewRun(paragraph->GetObjectCount());
    auto drawing = make<DOCXDrawing>(docxRun, true);
    const auto shownWidth = int16_t(int32_t(image->m_uiOriginalWidth) * image->m_usXRatio / 1000);
    const auto shownHeight = int16_t(int32_t(image->m_uiOriginalHeight) * image->m_usYRatio / 1000);
    drawing->m_pXMLDrawingTag_ = DOCXHelper::AddDrawing(
        m_pDOCXDocument, docxRun, drawingNumber, relationshipId.get(), image->m_type,
        DOCXHelper::TwipsToEMU(image->m_uiOriginalWidth), DOCXHelper::TwipsToEMU(image->m_uiOriginalHeight),
        DOCXHelper::TwipsToEMU(shownWidth), DOCXHelper::TwipsToEMU(shownHeight));
    docxRun->m_pDrawing = std::move(drawing);
}

// --- the text written ----------------------------------------------------------------------------

namespace {

class DOCXWrittenTextDocumentIterator1 : public DocumentIterator1 {
public:
    void HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (!dynamic_cast<Paragraph1*>(node) || m_fieldResultParagraphs.empty()) return;
        if (m_fieldResultParagraphs.back()++ > 0) m_line += u'\n';
    }
    void HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (!dynamic_cast<Paragraph1*>(node) || !m_fieldResultParagraphs.empty()) return;
        // The lines of one paragraph are kept or dropped one by one, as empty paragraphs are.
        std::u16string_view rest(m_line);
        while (!rest.empty()) {
            const size_t end = std::min(rest.find(u'\n'), rest.size());
            if (end > 0) {
                m_text += rest.substr(0, end);
                m_text += u'\n';
            }
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        m_line.clear();
    }
    void HandleLeaf(BaseChildObject1* node, int32_t level) override {
        if (auto* run = dynamic_cast<TextRun*>(node)) {
            const MutableString* text = run->GetText();
            if (!text) return;
            AddText(text->view());
        } else if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
            if (FieldContent* result = field->GetWrittenFieldContent()) {
                m_fieldResultParagraphs.push_back(0);
                result->DoIterate(level + 1, 0, 1, this);
                m_fieldResultParagraphs.pop_back();
            } else if (std::u16string base; creatorPhoneticGuideBase(field, &base)) {
                AddText(base);
            }
        } else if (auto* note = dynamic_cast<FootEndNote*>(node); note && m_bNoteNumbers) {
            const uint32_t number = ++(note->m_bEndnote ? m_uiEndnotes : m_uiFootnotes);
            AddText(note->m_bEndnote ? creatorLowerRoman(number) : DOCXHelper::decimalText(number)->u16());
        }
    }

    std::u16string m_text;
    bool m_bNoteNumbers = false;

private:
    void AddText(std::u16string_view text) {
        std::u16string units(text);
        std::replace_if(units.begin(), units.end(), isCreatorLineBreak, u'\n');
        std::transform(units.begin(), units.end(), units.begin(), creatorShownUnit);
        m_line += DOCXHelper::ProcessTextForOutput(String::create(std::move(units)).get())->view();
    }

    // Lower-case roman numerals; numbers past 3999 in decimal.
    static std::u16string creatorLowerRoman(uint32_t number) {
        if (number == 0 || number > 3999) return DOCXHelper::decimalText(number)->u16();
        static constexpr std::pair<uint32_t, const char16_t*> kNumerals[] = {
            {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
            {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
        std::u16string text;
        for (const auto& [value, numeral] : kNumerals)
            for (; number >= value; number -= value) text += numeral;
        return text;
    }

    std::u16string m_line;
    std::vector<uint32_t> m_fieldResultParagraphs;
    uint32_t m_uiFootnotes = 0, m_uiEndnotes = 0;
};

}  // namespace

std::u16string DOCXCreatorDocumentIterator1::GetWrittenText(Document1* model, bool noteNumbers) {
    if (!model || !model->GetDocumentContent()) return {};
    auto iterator = make<DOCXWrittenTextDocumentIterator1>();
    iterator->m_bNoteNumbers = noteNumbers;
    InternalCallsScope internalCalls(model);
    model->GetDocumentContent()->Iterate(iterator.get());
    return iterator->m_text;
}

// --- the driver ---------------------------------------------------------------------------------

namespace DOCXReaderWriter {

namespace {

Ref<DOCXDocument> creatorPackageOf(Document1* model, const String* prefix, bool writeBodyBlocksOut) {
    if (!model || !model->GetDocumentContent()) return nullptr;
    Ref<DOCXDocument> package = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocumentEx(package.get(), false, prefix);
    auto iterator = make<DOCXCreatorDocumentIterator1>();
    iterator->init(package.get());
    if (writeBodyBlocksOut && package->m_pDOCXMainDocument) {
        iterator->WriteBodyBlocksOut();
        // Plain paragraphs come to about 3.5 bytes of markup a glyph. Room for more is taken at
        // once: a buffer that grows is copied and the old one's pages may stay with the process,
        // while room never written is never touched.
        constexpr uint64_t kBlockMarkupBytesPerGlyph = 8, kBlockMarkupMinimum = 64 * 1024;
        const uint64_t room = uint64_t(model->GetGlyphLength()) * kBlockMarkupBytesPerGlyph + kBlockMarkupMinimum;
        package->m_pDOCXMainDocument->m_sWrittenBlocks_.reserve(size_t(std::min<uint64_t>(room, UINT32_MAX)));
    }
    iterator->SetLists(model->GetDocumentContent()->m_pLists.get());
    InternalCallsScope internalCalls(model);
    // A walk that failed leaves a half-filled package, which is never saved.
    if (!model->GetDocumentContent()->Iterate(iterator.get())) return nullptr;
    // The interval the document was read with, so that its tabs stand where they stood.
    const double twips = std::round(model->GetDocumentContent()->m_dDefaultTabInterval * 1440);
    if (twips != 720 && twips >= 1 && twips <= INT16_MAX)
        if (XMLDocument* settings = package->GetSettingsXMLDocument())
            if (XMLTag* tab = settings->GetRootTag()->FindSubTag(String::literal(u"w:defaultTabStop").get(), 0))
                tab->SetAttribute(String::literal(u"w:val").get(),
                                  String::createFromUTF8(std::to_string(int(twips))).get());
    return package;
}

}  // namespace

Ref<DOCXDocument> DOCXDocumentFromDocumentEx(Document1* model, const String* prefix) {
    return creatorPackageOf(model, prefix, false);
}

Ref<DOCXDocument> DOCXDocumentForOneSave(Document1* model) {
    return creatorPackageOf(model, String::literal(u"w").get(), true);
}

}  // namespace DOCXReaderWriter

}  // namespace tsr
