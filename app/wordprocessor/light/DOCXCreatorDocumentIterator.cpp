#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

constexpr int32_t kLightDOCXPageMarginTwips = 1440;
constexpr int32_t kLightDOCXJPEGType = 1;
constexpr int32_t kLightDOCXPNGType = ImageAttributes::kPNGImage;
// List levels a numbering definition has: 0 to 8.
constexpr int32_t kLightDOCXDeepestListLevel = 8;
constexpr const char16_t* kLightDOCXImageRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Paragraph margins beyond what the paragraph properties take stop at the ends of that range
// rather than wrapping into the opposite sign.
int16_t lightDOCXMarginTwips(int32_t twips) { return int16_t(std::clamp<int32_t>(twips, INT16_MIN, INT16_MAX)); }

// From the whole twips value, so that a picture wider or taller than 32,767 twips keeps its size;
// an extent past what the drawing's 32-bit field holds stops there.
int32_t lightDOCXTwipsToEMU(uint32_t twips) { return SaturatingCast<int32_t>(double(twips) * 635.0); }

// The shown size in whole twips: the natural size times the ratio in thousandths, truncated; a
// ratio of up to 65.535 can take it past 32 bits, where it stops.
uint32_t lightDOCXShownTwips(uint32_t naturalTwips, uint16_t ratio) {
    return SaturatingCast<uint32_t>(double(ratio) * double(naturalTwips) / 1000.0);
}

// Space before and after is kept in points (the editor's "Space Above" and "Space Below"), not in
// the pixels of the side margins.
int16_t lightDOCXSpacingTwips(int32_t points) { return lightDOCXMarginTwips(SaturatingCast<int32_t>(points * 20.0)); }

// "w:jc" of the light alignments (left, centre, right, justified); none for left, the default.
const char16_t* lightDOCXAlignment(int32_t alignment) {
    switch (alignment) {
        case 1: return u"center";
        case 2: return u"right";
        case 3: return u"both";
        default: return nullptr;
    }
}

Ref<String> lightDOCXPictureName(int32_t type, uint32_t drawingNumber) {
    if (type == kLightDOCXPNGType)
        return DOCXHelper::PictureMediaName(String::literal(u"media/image%d.png").get(), drawingNumber);
    if (type == kLightDOCXJPEGType)
        return DOCXHelper::PictureMediaName(String::literal(u"media/image%d.jpeg").get(), drawingNumber);
    return nullptr;
}

// The light level counts from 1 for a list item; an item that never got a level, or one deeper
// than a definition goes, is held to the levels a list has.
uint32_t lightDOCXListLevel(int32_t level) {
    return uint32_t(std::clamp<int64_t>(int64_t(level) - 1, 0, kLightDOCXDeepestListLevel));
}

void applyLightDOCXRunStyle(DOCXRun* run, const StyleChange* style) {
    if (!style) return;
    DOCXRunProperties* properties = run->GetRunProperties();
    properties->SetFont(style->savedFontName().get());
    properties->SetFontSize(double(style->fontSize()));
    properties->SetBold(style->bold());
    properties->SetItalic(style->italic());
    properties->SetUnderlineStyle(style->underline() ? 1 : 0);
    // The text colour as hexadecimal digits even where it has a highlight name: the colour
    // attribute takes only digits or "auto", and readers reject or drop a name there.
    properties->SetColor(OpenXMLHelper::ColorStringFromColor(style->color(), false, true, false, false).get());
    properties->SetHighlight(OpenXMLHelper::ColorStringFromColor(style->backColor(), true, false, false, false).get());
}

}  // namespace

DOCXCreatorDocumentIterator::~DOCXCreatorDocumentIterator() = default;

void DOCXCreatorDocumentIterator::init(DOCXDocument* document) {
    m_pDOCXDocument = document;
    m_pDOCXObjectStack = MutableArray::create();
    if (document && document->m_pDOCXMainDocument) m_pDOCXObjectStack->addObject(document->m_pDOCXMainDocument);
    m_uiCellIndex = 0;
}

Object* DOCXCreatorDocumentIterator::topObject() const {
    const uint32_t count = stackDepth();
    return count ? m_pDOCXObjectStack->objectAtIndex(count - 1) : nullptr;
}

DOCXParagraph* DOCXCreatorDocumentIterator::topParagraph() const { return dynamic_cast<DOCXParagraph*>(topObject()); }

void DOCXCreatorDocumentIterator::pushObject(Object* object) {
    // A missing object would put every later pop onto the wrong container.
    if (!object) throw std::runtime_error("package object not created");
    m_pDOCXObjectStack->addObject(Ref<Object>(object));
}

void DOCXCreatorDocumentIterator::popObject() {
    if (stackDepth() > 1) m_pDOCXObjectStack->removeLastObject();
}

// --- containers ---------------------------------------------------------------------------------

void DOCXCreatorDocumentIterator::HandleObjectStart(BaseChildObject* node, int32_t, int32_t, int32_t) {
    if (dynamic_cast<DocumentHeaderFooter*>(node)) return;
    if (dynamic_cast<Document*>(node)) {
        DOCXMainDocument* main = m_pDOCXDocument ? m_pDOCXDocument->m_pDOCXMainDocument.get() : nullptr;
        if (!main) throw std::runtime_error("package without a main document");
        main->SetTopMargin(kLightDOCXPageMarginTwips);
        main->SetBottomMargin(kLightDOCXPageMarginTwips);
        main->SetLeftMargin(kLightDOCXPageMarginTwips);
        main->SetRightMargin(kLightDOCXPageMarginTwips);
    } else if (dynamic_cast<Paragraph*>(node)) {
        startParagraph(node);
    } else if (auto* table = dynamic_cast<Table*>(node)) {
        auto* container = dynamic_cast<DOCXDocumentObjectContainer*>(topObject());
        if (!container) throw std::runtime_error("table outside a story");
        Ref<DOCXTable> docxTable = container->NewTable(container->GetDocumentObjectCount());
        if (!docxTable) throw std::runtime_error("table not created");
        // The grid is as wide as the widest row, so that a row with more cells than the first one
        // keeps all of them; shorter rows end in empty cells.
        uint32_t columns = 0;
        const uint32_t rows = table->objects() ? table->objects()->count() : 0;
        for (uint32_t i = 0; i < rows; ++i)
            if (auto* row = dynamic_cast<TableRow*>(table->GetObjectAtIndex(int32_t(i))))
                columns = std::max(columns, uint32_t(std::max(row->cellCount(), 0)));
        if (columns) docxTable->InsertColumns(0, columns, false);
        pushObject(docxTable.get());
    } else if (dynamic_cast<TableRow*>(node)) {
        auto* docxTable = dynamic_cast<DOCXTable*>(topObject());
        if (!docxTable) throw std::runtime_error("row outside a table");
        pushObject(docxTable->InsertRow(docxTable->GetRowCount(), false));
        m_uiCellIndex = 0;
    } else if (auto* cell = dynamic_cast<TableCell*>(node)) {
        auto* docxRow = dynamic_cast<DOCXTableRow*>(topObject());
        DOCXTableCell* docxCell = docxRow ? docxRow->GetCell(m_uiCellIndex++) : nullptr;
        if (!docxCell) throw std::runtime_error("cell outside a row");
        docxCell->SetBackgroundColor(cell->m_colBackground());
        pushObject(docxCell);
    }
}

void DOCXCreatorDocumentIterator::HandleObjectEnd(BaseChildObject* node, int32_t, int32_t, int32_t) {
    if (dynamic_cast<Paragraph*>(node) || dynamic_cast<Table*>(node)) {
        popObject();
        writeOutFinishedBodyBlocks();
    } else if (dynamic_cast<TableCell*>(node)) {
        // A cell holds at least a paragraph in the package's schema, even when the light cell is
        // empty.
        if (auto* docxCell = dynamic_cast<DOCXTableCell*>(topObject()); docxCell && !docxCell->GetDocumentObjectCount())
            docxCell->NewParagraph(0);
        popObject();
    } else if (dynamic_cast<TableRow*>(node)) {
        auto* docxRow = dynamic_cast<DOCXTableRow*>(topObject());
        popObject();
        auto* docxTable = dynamic_cast<DOCXTable*>(topObject());
        const uint32_t columns = docxTable ? docxTable->GetColumnCount() : 0;
        for (uint32_t column = m_uiCellIndex; docxRow && column < columns; ++column)
            if (DOCXTableCell* cell = docxRow->GetCell(column)) cell->NewParagraph(0);
        m_uiCellIndex = 0;
    }
}

void DOCXCreatorDocumentIterator::writeOutFinishedBodyBlocks() {
    // A header's or footer's blocks, or a cell's, stay in their tree.
    DOCXMainDocument* main = m_pDOCXDocument ? m_pDOCXDocument->m_pDOCXMainDocument.get() : nullptr;
    if (m_bWriteBodyBlocksOut && main && topObject() == main) main->WriteOutFinishedBlocks();
}

void DOCXCreatorDocumentIterator::startParagraph(BaseChildObject* node) {
    auto* paragraph = static_cast<Paragraph*>(node);
    auto* container = dynamic_cast<DOCXDocumentObjectContainer*>(topObject());
    if (!container) throw std::runtime_error("paragraph outside a story");
    Ref<DOCXParagraph> docxParagraph = container->NewParagraph(container->GetDocumentObjectCount());
    if (!docxParagraph) throw std::runtime_error("paragraph not created");
    // A list item keeps its margins too (its left one is where the editor indented it); one it
    // has none of is left to its list level's definition, which places the number or bullet.
    const bool listItem = paragraph->isBulleted();
    if (!listItem || paragraph->leftMarginTwips() != 0)
        docxParagraph->SetLeftMargin(lightDOCXMarginTwips(paragraph->leftMarginTwips()));
    if (!listItem || paragraph->rightMarginTwips() != 0)
        docxParagraph->SetRightMargin(lightDOCXMarginTwips(paragraph->rightMarginTwips()));
    docxParagraph->SetTopMargin(lightDOCXSpacingTwips(paragraph->topMargin()));
    docxParagraph->SetBottomMargin(lightDOCXSpacingTwips(paragraph->bottomMargin()));
    if (listItem && paragraph->numbering())
        docxParagraph->SetNumbered(uint32_t(paragraph->GetBulletNumber()), lightDOCXListLevel(paragraph->GetLevel()));
    else if (listItem) docxParagraph->SetBulleted(lightDOCXListLevel(paragraph->GetLevel()));
    if (const char16_t* alignment = lightDOCXAlignment(paragraph->alignment()))
        docxParagraph->SetAlign(String::create(std::u16string_view(alignment)).get());
    // The light model keeps multiplier spacing in 240ths of a line, the unit of the "auto" rule;
    // spacing in points is not written.
    if (paragraph->lineSpacing() != 0 && paragraph->bLineSpacingIsMultiplier())
        docxParagraph->SetSpacingLine(paragraph->lineSpacing(), 1);
    pushObject(docxParagraph.get());
}

bool DOCXCreatorDocumentIterator::SetupHeaderFooter(DocumentHeaderFooter* headerFooter,
                                                    DOCXDocumentObjectContainer* container, uint32_t depth,
                                                    uint32_t index) {
    if (!headerFooter || !container) return false;
    const uint32_t before = stackDepth();
    pushObject(container);
    bool walked = false;
    try {
        walked = headerFooter->DoIterate(int32_t(depth), int32_t(index), 6, this);
    } catch (...) {
        while (stackDepth() > before) m_pDOCXObjectStack->removeLastObject();
        throw;
    }
    // A walk that stopped early leaves what it opened: the stack goes back to how it was found.
    while (stackDepth() > before) m_pDOCXObjectStack->removeLastObject();
    return walked;
}

// --- leaves -------------------------------------------------------------------------------------

void DOCXCreatorDocumentIterator::HandleLeaf(Block* block, int32_t) {
    if (!topParagraph()) return;
    if (auto* text = dynamic_cast<TextBlock*>(block)) writeTextBlock(text);
    else if (auto* picture = dynamic_cast<ImageBlock*>(block)) writePicture(picture);
}

void DOCXCreatorDocumentIterator::writeTextBlock(TextBlock* block) {
    DOCXParagraph* paragraph = topParagraph();
    DOCXRun* run = paragraph->NewRun(paragraph->GetObjectCount());
    // Tabs, line feeds and carriage returns stay in the run's text; other controls cannot.
    run->AppendText(DOCXHelper::ProcessTextForOutput(block->text()).get());
    applyLightDOCXRunStyle(run, block->style());
}

void DOCXCreatorDocumentIterator::writePicture(ImageBlock* block) {
    ImageAttributes* image = block->imageAttributes();
    if (!image) return;
    // A kind without a part name writes nothing: no relationship may point at a nameless part.
    const int32_t type = image->m_type;
    if (type != kLightDOCXPNGType && type != kLightDOCXJPEGType) return;
    const uint32_t drawingNumber = m_pDOCXDocument->GetNextDrawingNumber_();
    Ref<String> name = lightDOCXPictureName(type, drawingNumber);
    if (!name) return;
    if (!m_pDOCXDocument->m_pMainDocumentRelationships) throw std::runtime_error("package without relationships");
    Ref<String> relationshipId = m_pDOCXDocument->m_pMainDocumentRelationships->AddRelationship(
        String::literal(kLightDOCXImageRelationshipType).get(), name.get());

    DOCXParagraph* paragraph = topParagraph();
    DOCXRun* run = paragraph->NewRun(paragraph->GetObjectCount());
    auto drawing = make<DOCXDrawing>(run, true);
    const uint32_t naturalWidth = image->m_uiOriginalWidth;
    const uint32_t naturalHeight = image->m_uiOriginalHeight;
    // The page shows the picture at its shown size, which both the drawing's extent and the
    // picture's own frame take; its natural size is the picture part's.
    const int32_t shownWidth = lightDOCXTwipsToEMU(lightDOCXShownTwips(naturalWidth, image->m_usXRatio));
    const int32_t shownHeight = lightDOCXTwipsToEMU(lightDOCXShownTwips(naturalHeight, image->m_usYRatio));
    drawing->m_pXMLDrawingTag_ = DOCXHelper::AddDrawing(m_pDOCXDocument, run, drawingNumber, relationshipId.get(), type,
                                                        shownWidth, shownHeight, shownWidth, shownHeight);
    run->m_pDrawing = std::move(drawing);

    if (!m_pDOCXDocument->m_pZipFile) m_pDOCXDocument->m_pZipFile = make<ZipFile>();
    std::u16string path(u"word/");
    path += name->view();
    if (!m_pDOCXDocument->DoAddZippedFile(String::create(std::move(path)).get(), image->m_pData.get(),
                                          image->m_ulDataLength, m_pDOCXDocument->m_pZipFile->m_pZippedFiles.get(),
                                          false))
        throw std::runtime_error("picture part not added");
}

// --- entry points -------------------------------------------------------------------------------

Ref<DOCXDocument> CreateDOCXDocumentFromDocument(Document* document) {
    if (!document) return nullptr;
    try {
        // The document is written as it stands: a paragraph of nothing but spaces keeps them, in
        // the file and on screen (a save that emptied such paragraphs changed the open document
        // behind its undo, and lost what was typed).
        Ref<DOCXDocument> package = make<DOCXDocument>();
        DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
        auto iterator = make<DOCXCreatorDocumentIterator>();
        iterator->init(package.get());
        if (!document->Iterate(iterator.get())) return nullptr;
        return package;
    } catch (...) {
        return nullptr;
    }
}

Ref<DOCXDocument> CreateDOCXDocumentFromParagraphs(
    const std::function<void(const std::function<void(Paragraph*)>&)>& forEach, uint64_t characters) {
    try {
        Ref<DOCXDocument> package = make<DOCXDocument>();
        DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
        if (!package->m_pDOCXMainDocument) return nullptr;
        // A paragraph of plain text is some 390 bytes of markup beside its characters: 100,000
        // lines of 98 characters come to 3.8 bytes a character. Room for more is taken at once,
        // as room never written is never touched, while a buffer that grows by doubling holds
        // its old copy beside the new one and leaves the part's splice no room.
        constexpr uint64_t kMarkupBytesPerCharacter = 8, kMarkupMinimum = 64 * 1024;
        package->m_pDOCXMainDocument->m_sWrittenBlocks_.reserve(
            size_t(std::min<uint64_t>(characters * kMarkupBytesPerCharacter + kMarkupMinimum, UINT32_MAX)));
        auto iterator = make<DOCXCreatorDocumentIterator>();
        iterator->init(package.get());
        iterator->WriteBodyBlocksOut();
        // The walk of a whole document, its paragraphs given one at a time: the document's own
        // start, then each paragraph as it stands, as the whole document's save writes it.
        Ref<Document> start = make<Document>();
        iterator->HandleObjectStart(start.get(), 0, 0, 1);
        int32_t index = 0;
        bool walked = true;
        forEach([&](Paragraph* paragraph) {
            if (!walked) return;
            walked = paragraph->DoIterate(1, index++, 0, iterator.get());
        });
        if (!walked) return nullptr;
        iterator->HandleObjectEnd(start.get(), 0, 0, 1);
        return package;
    } catch (...) {
        return nullptr;
    }
}

bool WriteDocumentToDOCXFile(Document* document, const String* path) {
    if (!path) return false;
    try {
        Ref<DOCXDocument> package = CreateDOCXDocumentFromDocument(document);
        return package && package->SaveToFile(path);
    } catch (...) {
        return false;
    }
}

bool SaveDocumentToDOCXFile(Document* document, const String* path) { return WriteDocumentToDOCXFile(document, path); }

}  // namespace tsr
