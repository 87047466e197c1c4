// The walks that write a rich-text body as a new DOC main text: text, runs, paragraph runs with the
// table-row marks, and the field plex. Every character the text holds is counted by the same rules
// in every walk (a field's containers are walked, not taken from the field's cached DOC length), so
// the CPs and FCs of the runs and the plex always land on the characters the text holds.
#include "engine/formats/doc/DocHelper1_WriterPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/STTB.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

constexpr char16_t kWriterParagraphMark = 0x0D;
constexpr char16_t kWriterCellMark = 0x07;
constexpr char16_t kWriterPictureChar = 0x01;
constexpr char16_t kWriterAnchorChar = 0x08;
// The drawing's shape type of a text box.
constexpr uint32_t kWriterTextBoxShapeType = 202;
constexpr char16_t kWriterFieldBegin = 0x13;
constexpr char16_t kWriterFieldSeparator = 0x14;
constexpr char16_t kWriterFieldEnd = 0x15;
constexpr char16_t kWriterColumnBreak = 0x0E;
constexpr char16_t kWriterPageBreak = 0x0C;
// Leaves whose story or record the converted file does not carry (note and comment references,
// separator lines, non-picture items) are written as this plain character: a reference mark would
// send readers after a note, comment or picture record that is not there.
constexpr char16_t kWriterPlainStandIn = 0x20;

constexpr uint16_t kWriterCFBold = 0x0835;
constexpr uint16_t kWriterCFItalic = 0x0836;
constexpr uint16_t kWriterCFStrike = 0x0837;
constexpr uint16_t kWriterCFVanish = 0x083C;
constexpr uint16_t kWriterCKul = 0x2A3E;
constexpr uint16_t kWriterCIco = 0x2A42;
constexpr uint16_t kWriterCCv = 0x6870;
constexpr uint16_t kWriterCHighlight = 0x2A0C;
constexpr uint16_t kWriterCShd = 0xCA71;
constexpr uint16_t kWriterCHps = 0x4A43;
constexpr uint16_t kWriterCHpsBi = 0x4A61;
constexpr uint16_t kWriterCRgFtc0 = 0x4A4F;
constexpr uint16_t kWriterCRgFtc2 = 0x4A51;
constexpr uint16_t kWriterTSetShdTable = 0xD660;

constexpr uint32_t kWriterOpaqueBlack = 0x000000FF;
constexpr uint32_t kWriterNoHighlight = 0xFFFFFF00;

// A variable operand's size is one byte: the older cell shading holds 127 cells at most, and the
// third group of the newer one (from cell 44 to the row's end) 25.
constexpr uint32_t kWriterMostShd80Cells = 255 / 2;
constexpr uint32_t kWriterMostShdCellsInLastGroup = 255 / 10;

// The inline item's picture record position, when the Data-stream walk wrote one for it.
ImageDataHolder* writerInlinePicture(InlineItem* item) {
    auto* picture = dynamic_cast<TessaryImage*>(item->GetGraphic());
    if (!picture || !picture->m_image) return nullptr;
    return dynamic_cast<ImageDataHolder*>(item->GetSaveLoadCookie());
}

TessaryImage* writerFloatingPicture(ObjectAnchor* anchor) {
    FloatingItem* floating = anchor->GetFloatingItem();
    auto* picture = floating ? dynamic_cast<TessaryImage*>(floating->GetGraphic()) : nullptr;
    return picture && picture->m_image ? picture : nullptr;
}

// The floating shape whose text a converted file carries as a text box, when the anchor holds one:
// a drawn shape other than a picture, with a text of its own.
TessaryGraphicObjectBase* writerFloatingTextBox(ObjectAnchor* anchor) {
    FloatingItem* floating = anchor->GetFloatingItem();
    auto* shape = floating ? dynamic_cast<TessaryGraphicObjectBase*>(floating->GetGraphic()) : nullptr;
    if (!shape || dynamic_cast<TessaryImage*>(shape)) return nullptr;
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    return text && text->GetDocument() ? shape : nullptr;
}

// What a leaf other than a text run or a field writes, and whether it is one of the special
// characters that a run with sprmCFSpec must cover. Inside a field's containers no picture or
// anchor is written: the Data-stream walk and the drawing layer never see those leaves.
struct WriterLeafCharacter {
    char16_t character;
    bool special;
};

WriterLeafCharacter writerLeafCharacter(BaseChildObject1* leaf, bool insideField) {
    if (auto* item = dynamic_cast<InlineItem*>(leaf)) {
        if (!insideField && writerInlinePicture(item)) return {kWriterPictureChar, true};
        return {kWriterPlainStandIn, false};
    }
    if (auto* anchor = dynamic_cast<ObjectAnchor*>(leaf)) {
        if (!insideField && (writerFloatingPicture(anchor) || writerFloatingTextBox(anchor)))
            return {kWriterAnchorChar, true};
        return {kWriterPlainStandIn, false};
    }
    if (dynamic_cast<ColumnBreak*>(leaf)) return {kWriterColumnBreak, false};
    if (dynamic_cast<PageBreak*>(leaf)) return {kWriterPageBreak, false};
    return {kWriterPlainStandIn, false};
}

// Without the pass's shared modifiers (a style's exceptions), each run gets its own.
void writerAddByte(PX* run, uint16_t opCode, uint8_t value, WriterModifiers* shared) {
    run->m_pSPRMs->addObject(shared ? shared->Byte(opCode, value) : SPRM::initWithByte(opCode, value));
}

void writerAddWord(PX* run, uint16_t opCode, uint16_t value, WriterModifiers* shared) {
    run->m_pSPRMs->addObject(shared ? shared->Word(opCode, value) : SPRM::initWithWord(opCode, value));
}

void writerAddDWord(PX* run, uint16_t opCode, uint32_t value, WriterModifiers* shared) {
    run->m_pSPRMs->addObject(shared ? shared->DWord(opCode, value) : SPRM::initWithDWord(opCode, value));
}

template <class Operand>
void writerAddOperand(PX* run, uint16_t opCode, const Operand& operand, uint16_t length) {
    std::vector<uint8_t> bytes(length);
    operand.Write(bytes.data());
    run->m_pSPRMs->addObject(SPRM::initWithData(opCode, bytes.data(), length));
}

// The character formatting of a text run that the DOC file can hold, in the order readers expect.
void writerAddCharacterProperties(CHPX* run, const CharacterStyle* style, DOCDocument* document,
                                  WriterModifiers* shared) {
    bool flag = false;
    if (style->GetBold(&flag) && flag) writerAddByte(run, kWriterCFBold, 1, shared);
    flag = false;
    if (style->GetItalic(&flag) && flag) writerAddByte(run, kWriterCFItalic, 1, shared);
    flag = false;
    if (style->GetUnderline(&flag) && flag) writerAddByte(run, kWriterCKul, 1, shared);
    flag = false;
    if (style->GetStrikethrough(&flag) && flag) writerAddByte(run, kWriterCFStrike, 1, shared);
    flag = false;
    if (style->GetHidden(&flag) && flag) writerAddByte(run, kWriterCFVanish, 1, shared);
    uint32_t color = kWriterOpaqueBlack;
    if (style->GetTextColorInternal(&color) && color != kWriterOpaqueBlack) {
        if (const uint8_t ico = DocHelper::IcoFromColor(color, kWriterOpaqueBlack))
            writerAddByte(run, kWriterCIco, ico, shared);
        writerAddDWord(run, kWriterCCv, docColorRef(color), shared);
    }
    uint32_t highlight = kWriterNoHighlight;
    if (style->GetHighlightColorInternal(&highlight) && highlight != kWriterNoHighlight) {
        if (const uint8_t ico = DocHelper::IcoFromColor(highlight, kWriterNoHighlight)) {
            writerAddByte(run, kWriterCHighlight, ico, shared);
        }
        SHDOperand shading;
        shading.shd->ipat = 1;
        shading.shd->cvFore = docColorRef(highlight);
        shading.shd->cvBack = docColorRef(highlight);
        writerAddOperand(run, kWriterCShd, shading, SHDOperand::GetOperandLength());
    }
    double size = 0;
    if (style->GetFontSize(&size) && !std::isnan(size)) {
        const uint16_t halfPoints = uint16_t(docClampTruncated(size * 2, 0, INT16_MAX));
        writerAddWord(run, kWriterCHps, halfPoints, shared);
        writerAddWord(run, kWriterCHpsBi, halfPoints, shared);
    }
    ObjectRef name;
    // A name the table lacks gets an entry: left out, the run would show the style's font.
    if (document && style->GetFontName(&name) && name.Str() && !name.Str()->empty()) {
        const uint32_t index = document->FontTableIndexForName(name.Str());
        if (index <= UINT16_MAX) {
            writerAddWord(run, kWriterCRgFtc0, uint16_t(index), shared);
            writerAddWord(run, kWriterCRgFtc2, uint16_t(index), shared);
        }
    }
}

// The line-spacing operand: a multiple in 240ths of a line, or a height in twentieths of a point.
// Held to 0 to 32767: a larger value would read back as a negative, exact height.
uint32_t writerLineSpacingOperand(const LineSpacing* spacing) {
    LSPD operand;
    int32_t line = 0;
    if (spacing->IsMultiplier()) {
        line = int32_t(docClampTruncated(spacing->GetMultipler() * 240, 0, INT16_MAX));
        operand.fMultLinespace = 1;
    } else {
        line = saturatingTwips16(spacing->GetPointSize() * 20);
        operand.fMultLinespace = 0;
    }
    // A negative height is taken by its size, as 65536 minus it leaves in the low 16 bits.
    operand.dyaLine = uint16_t(line < 0 ? -line : line);
    return operand.GetValue();
}

// The older indents name the page's sides: a right-to-left paragraph's logical left indent is its
// physical right one, read so once the paragraph's direction is set before them.
void writerAddParagraphProperties(PAPX* run, ParagraphStyle1* style, bool rightToLeft, WriterModifiers* shared) {
    if (MarginInfo* margins = style->GetMarginInfo()) {
        const auto left = uint16_t(twipsFromInches16(margins->GetLeftMargin()));
        const auto right = uint16_t(twipsFromInches16(margins->GetRightMargin()));
        writerAddWord(run, sprmPDxaLeft, left, shared);
        writerAddWord(run, sprmPDxaLeft80, rightToLeft ? right : left, shared);
        writerAddWord(run, sprmPDxaRight, right, shared);
        writerAddWord(run, sprmPDxaRight80, rightToLeft ? left : right, shared);
        writerAddWord(run, sprmPDyaBefore, uint16_t(twipsFromInches16(margins->GetTopMargin())), shared);
        writerAddWord(run, sprmPDyaAfter, uint16_t(twipsFromInches16(margins->GetBottomMargin())), shared);
    }
    double firstLine = 0;
    if (style->GetFirstLineOffset(&firstLine) && firstLine != 0) {
        const auto first = uint16_t(twipsFromInches16(firstLine));
        writerAddWord(run, sprmPDxaLeft180, first, shared);
        writerAddWord(run, sprmPDxaLeft1, first, shared);
    }
    // Stops the paragraph only clears name no stop of the styles this writer lays down, and the
    // stops they hide are not the paragraph's.
    if (TabInfo* tabs = style->GetTabInfo(); tabs && tabs->GetTabStops_()) {
        tabs->SetupIgnoredStops();
        Ref<MutableArray> stops = MutableArray::create();
        for (const Ref<Object>& object : tabs->GetTabStops_()->objects()) {
            const auto* stop = cast<TabStop1>(object.get());
            if (stop && !stop->IsIgnoreStop() && !stop->IsIgnored_()) stops->addObject(object);
        }
        if (stops->count() != 0) {
            Ref<Data> operand = DocHelper1::CreateTabsPapxOperand(stops.get());
            run->m_pSPRMs->addObject(SPRM::initWithData(sprmPChgTabsPapx, operand->bytes() + 1, operand->bytes()[0]));
        }
    }
    if (LineSpacing* spacing = style->GetLineSpacing()) {
        writerAddDWord(run, sprmPDyaLine, writerLineSpacingOperand(spacing), shared);
    }
    int32_t alignment = 0;
    style->GetAlignment(&alignment);
    const uint8_t jc = alignment >= 0 && alignment <= 3 ? uint8_t(alignment) : 0;
    writerAddByte(run, sprmPJc80, jc, shared);
    writerAddByte(run, sprmPJc, jc, shared);
    // The page's flow properties: written where on, and off where the style below would turn them
    // on, so a converted document breaks its pages where the source did.
    const NamedStyle* named = style->GetNamedStyle();
    const ParagraphStyle1* below = named ? named->m_pParagraphStyle.get() : nullptr;
    const auto addFlow = [run, shared](uint16_t opCode, bool own, bool inherited) {
        if (own || inherited) writerAddByte(run, opCode, own ? 1 : 0, shared);
    };
    bool pageBreak = false, pageBreakBelow = false;
    style->GetPageBreakBefore(&pageBreak);
    if (below && below != style) below->GetPageBreakBefore(&pageBreakBelow);
    addFlow(sprmPFPageBreakBefore, pageBreak, pageBreakBelow);
    addFlow(sprmPFKeepFollow, style->GetKeepWithNext_(), below && below != style && below->GetKeepWithNext_());
    addFlow(sprmPFKeep, style->GetKeepTogether_(), below && below != style && below->GetKeepTogether_());
}

// endsCell: the mark is its cell's own. In a nested table only that mark says it ends the cell: the
// other paragraphs' marks end paragraphs of the cell.
void writerAddInTableProperties(PAPX* run, uint32_t level, bool endsCell, WriterModifiers* shared) {
    writerAddByte(run, sprmPFInTable, 1, shared);
    writerAddDWord(run, sprmPItap, level, shared);
    if (level >= 2 && endsCell) writerAddByte(run, sprmPFInnerTableCell, 1, shared);
}

uint32_t writerWalkedLength(FieldContent* content, int32_t level) {
    if (!content) return 0;
    Ref<TextLengthDocumentIterator1> length = TextLengthDocumentIterator1::init();
    content->DoIterate(level, 0, 1, length.get());
    return length->m_ulTextLength;
}

// A field's parts walked with the visitor itself, so that its marks and its containers' characters
// are handled in text order: before, each container, then the marks between and after.
template <class OnMark>
void writerWalkField(Tsr_Field* field, int32_t level, DocumentIterator1* iterator, OnMark onMark) {
    onMark(kWriterFieldBegin);
    if (FieldContent* instruction = field->m_pFieldInstructions.get())
        instruction->DoIterate(level + 1, 0, 1, iterator);
    onMark(kWriterFieldSeparator);
    if (FieldContent* result = field->GetWrittenFieldContent()) result->DoIterate(level + 1, 0, 1, iterator);
    onMark(kWriterFieldEnd);
}

// The fixed styles of a converted file a named style of the same name (letter case aside) is.
uint16_t writerFixedStyleIstd(std::u16string_view name) {
    struct Fixed {
        std::u16string_view name;
        uint16_t istd;
    };
    static constexpr Fixed kFixed[] = {{u"normal", 0},        {u"default paragraph font", 10},
                                       {u"table normal", 11}, {u"no list", 12},
                                       {u"table grid", 15},   {u"hyperlink", 16}};
    std::u16string lower(name);
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
    for (const Fixed& fixed : kFixed)
        if (fixed.name == lower) return fixed.istd;
    return kNoStyleIstd;
}

// The base of a named style of the kind it is; none where it is of another kind.
NamedStyle* writerStyleBase(const NamedStyle* named) {
    const bool character = named->m_eKind == NamedStyle::kCharacterKind;
    const FormatStyleBase* own = character ? static_cast<const FormatStyleBase*>(named->m_pCharacterStyle.get())
                                           : named->m_pParagraphStyle.get();
    NamedStyle* base = own ? own->GetNamedStyle() : nullptr;
    return base && (base->m_eKind == NamedStyle::kCharacterKind) == character ? base : nullptr;
}

// What the run's paragraph style and character style give it together, as a file's reader
// resolves a run: the character style over the paragraph's.
struct WriterStyledRun {
    bool bold = false, italic = false, underline = false;
    uint32_t color = kWriterOpaqueBlack;
};

WriterStyledRun writerStyledRun(const NamedStyle* paragraph, const NamedStyle* character) {
    WriterStyledRun styled;
    for (const NamedStyle* named : {paragraph, character}) {
        const CharacterStyle* style = named ? named->m_pCharacterStyle.get() : nullptr;
        if (!style) continue;
        style->GetBold(&styled.bold);
        style->GetItalic(&styled.italic);
        style->GetUnderline(&styled.underline);
        style->GetTextColorInternal(&styled.color);
    }
    return styled;
}

}  // namespace

void AppendConvertedNamedStyles(DOCDocument* document, Document1* model) {
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    if (!document || !content) return;
    auto& istds = document->m_convertedStyleIstds;
    istds.clear();
    // Indexes first: bases and next styles name styles written later too.
    std::vector<NamedStyle*> own;
    uint32_t next = document->m_pSTDs->count();
    for (uint32_t i = 0; i < content->GetStyleCount(); ++i) {
        NamedStyle* named = content->GetStyle(i);
        if (!named || !named->styleName()) continue;
        if (const uint16_t fixed = writerFixedStyleIstd(named->styleName()->view()); fixed != kNoStyleIstd) {
            istds.emplace(named, fixed);
            continue;
        }
        // Table and list styles format nothing a converted file's paragraphs carry.
        if (named->m_eKind != NamedStyle::kParagraphKind && named->m_eKind != NamedStyle::kCharacterKind) continue;
        // Style indexes are 12 bits, kNoStyleIstd the first that is none.
        if (next >= kNoStyleIstd || named->styleName()->empty()) continue;
        istds.emplace(named, uint16_t(next++));
        own.push_back(named);
    }
    const auto istdOf = [&](const NamedStyle* named, uint16_t otherwise) {
        const auto found = named ? istds.find(named) : istds.end();
        return found != istds.end() ? found->second : otherwise;
    };
    for (NamedStyle* named : own) {
        const bool paragraph = named->m_eKind == NamedStyle::kParagraphKind;
        const uint16_t istd = istds[named];
        CHPX characters(0, 0);
        writerAddCharacterProperties(&characters, named->m_pCharacterStyle.get(), document, nullptr);
        PAPX paragraphs(0, 0);
        if (paragraph) writerAddParagraphProperties(&paragraphs, named->m_pParagraphStyle.get(), false, nullptr);
        const uint16_t base = istdOf(writerStyleBase(named), paragraph ? 0 : 10);
        NamedStyle* following = paragraph ? named->m_pNextStyle.get() : nullptr;
        DocHelper::AddOwnStyleSheetEntry(document, named->styleName(), paragraph ? 1 : 2, base == istd ? 0 : base,
                                         istdOf(following, istd), paragraphs.m_pSPRMs.get(), characters.m_pSPRMs.get());
    }
}

uint32_t DocWriterFieldInstructionLength(Tsr_Field* field) {
    return writerWalkedLength(field->m_pFieldInstructions.get(), 0);
}

uint32_t DocWriterFieldResultLength(Tsr_Field* field) {
    return writerWalkedLength(field->GetWrittenFieldContent(), 0);
}

uint32_t DocWriterLeafLength(BaseChildObject1* leaf) {
    if (auto* run = dynamic_cast<TextRunBase*>(leaf)) return run->GetTextLength();
    if (auto* field = dynamic_cast<Tsr_Field*>(leaf)) {
        return 3 + DocWriterFieldInstructionLength(field) + DocWriterFieldResultLength(field);
    }
    return leaf->GetDOCLength();
}

char16_t DocWriterEndMark(DocumentIterator1* iterator, BaseChildObject1* node, int32_t level, int32_t index,
                          int32_t count) {
    if (!iterator->EmitEndParagraph(node, index, count)) return 0;
    if (dynamic_cast<TableCell1*>(node)) return level == 4 ? kWriterCellMark : kWriterParagraphMark;
    if (dynamic_cast<TableRow1*>(node)) return level == 3 ? kWriterCellMark : kWriterParagraphMark;
    return kWriterParagraphMark;
}

// ---- text length

Ref<TextLengthDocumentIterator1> TextLengthDocumentIterator1::init() { return make<TextLengthDocumentIterator1>(); }

void TextLengthDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    if (auto* run = dynamic_cast<TextRunBase*>(node)) {
        if (const MutableString* text = run->GetText()) {
            for (const char16_t c : text->view()) {
                if (c >= 0x100 || (c >= 0x80 && c <= 0x9F)) {
                    m_bUnicode = true;
                    break;
                }
            }
        }
        m_ulTextLength += run->GetTextLength();
        return;
    }
    if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
        writerWalkField(field, level, this, [this](char16_t) { m_ulTextLength += 1; });
        return;
    }
    m_ulTextLength += node->GetDOCLength();
}

void TextLengthDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) {
    if (DocWriterEndMark(this, node, level, index, count)) m_ulTextLength += 1;
}

// ---- text copy

Ref<TextCopyDocumentIterator1> TextCopyDocumentIterator1::init(bool unicode, uint8_t* buffer, uint32_t byteCount) {
    auto iterator = make<TextCopyDocumentIterator1>();
    iterator->m_bUnicode = unicode;
    iterator->m_szTextBuffer = buffer;
    iterator->m_ulBufferLength = buffer ? byteCount : 0;
    return iterator;
}

void TextCopyDocumentIterator1::AddCharacter(char16_t character) {
    const uint32_t width = m_bUnicode ? 2 : 1;
    if (m_ulOffset <= m_ulBufferLength && m_ulBufferLength - m_ulOffset >= width) {
        m_szTextBuffer[m_ulOffset] = uint8_t(character & 0xFF);
        if (m_bUnicode) m_szTextBuffer[m_ulOffset + 1] = uint8_t(character >> 8);
    }
    m_ulOffset += width;
}

void TextCopyDocumentIterator1::AddString(const String* text) {
    if (!text) return;
    for (const char16_t c : text->view()) AddCharacter(c);
}

void TextCopyDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    if (auto* run = dynamic_cast<TextRunBase*>(node)) {
        AddString(run->GetText());
        return;
    }
    if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
        m_uiFieldNesting += 1;
        writerWalkField(field, level, this, [this](char16_t mark) { AddCharacter(mark); });
        m_uiFieldNesting -= 1;
        return;
    }
    const WriterLeafCharacter written = writerLeafCharacter(node, m_uiFieldNesting > 0);
    for (uint32_t n = node->GetDOCLength(); n > 0; --n) AddCharacter(written.character);
}

void TextCopyDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) {
    if (const char16_t mark = DocWriterEndMark(this, node, level, index, count)) AddCharacter(mark);
}

// ---- shared modifiers

template <class Make>
Ref<SPRM> WriterModifiers::find(uint64_t key, Make make) {
    Slot& slot = m_slots[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits))];
    if (slot.key != key || !slot.sprm) {
        slot.sprm = make();
        slot.sprm->m_bShared = true;
        slot.key = key;
    }
    return slot.sprm;
}

// The key: the operand's size (never 0, so no key is 0), the opcode and the operand.
Ref<SPRM> WriterModifiers::Byte(uint16_t opCode, uint8_t value) {
    return find((uint64_t(1) << 48) | (uint64_t(opCode) << 32) | value,
                [&] { return SPRM::initWithByte(opCode, value); });
}

Ref<SPRM> WriterModifiers::Word(uint16_t opCode, uint16_t value) {
    return find((uint64_t(2) << 48) | (uint64_t(opCode) << 32) | value,
                [&] { return SPRM::initWithWord(opCode, value); });
}

Ref<SPRM> WriterModifiers::DWord(uint16_t opCode, uint32_t value) {
    return find((uint64_t(4) << 48) | (uint64_t(opCode) << 32) | value,
                [&] { return SPRM::initWithDWord(opCode, value); });
}

// ---- character runs

Ref<CHPXDocumentIterator1> CHPXDocumentIterator1::init(DOCDocument* document, MutableArray* runs, int32_t fc,
                                                       bool unicode, STTB_FontTable* fontTable) {
    auto iterator = make<CHPXDocumentIterator1>();
    iterator->m_pDOCDocument = document;
    iterator->m_pCHPXs = runs;
    iterator->m_fc = fc;
    iterator->m_bUnicode = unicode;
    iterator->m_pFontTable = fontTable;
    return iterator;
}

CHPX* CHPXDocumentIterator1::CreateCHPX(uint32_t characterCount) {
    const uint32_t first = uint32_t(m_fc);
    const uint32_t end = first + characterCount * (m_bUnicode ? 2 : 1);
    Ref<CHPX> run = make<CHPX>(first, end);
    CHPX* created = run.get();
    if (m_pCHPXs) m_pCHPXs->addObject(std::move(run));
    m_fc = int32_t(end);
    return created;
}

void CHPXDocumentIterator1::addSpecialCharacterRun(uint32_t pictureLocation, bool picture) {
    CHPX* run = CreateCHPX(1);
    writerAddByte(run, sprmCFSpec, 1, &m_modifiers);
    if (picture) {
        writerAddDWord(run, sprmCPicLocation, pictureLocation, &m_modifiers);
        writerAddByte(run, sprmCFNoProof, 1, &m_modifiers);
    }
    m_cp += 1;
}

void CHPXDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    if (auto* run = dynamic_cast<TextRunBase*>(node)) {
        const uint32_t length = run->GetTextLength();
        if (length == 0) return;
        CHPX* chpx = CreateCHPX(length);
        const CharacterStyle* style = run->GetStyle() ? run->GetStyle() : run->GetCharacterStyle();
        if (style) {
            writerAddCharacterProperties(chpx, style, m_pDOCDocument, &m_modifiers);
            writeNamedStyleOfRun(chpx, run, style);
        }
        // The text of a tracked change stays marked as one: deleted text written as plain text
        // would come back in every reader, and a hidden run is the model's deleted text.
        if (dynamic_cast<HiddenTextRun*>(run) || run->m_pTrackDeleteInfo_)
            writerAddByte(chpx, sprmCFRMarkDel, 1, &m_modifiers);
        else if (run->m_pTrackInsertInfo) writerAddByte(chpx, sprmCFRMarkIns, 1, &m_modifiers);
        m_cp += length;
        return;
    }
    if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
        m_uiFieldNesting += 1;
        writerWalkField(field, level, this, [this](char16_t) { addSpecialCharacterRun(0, false); });
        m_uiFieldNesting -= 1;
        return;
    }
    const uint32_t length = node->GetDOCLength();
    if (length == 0) return;
    const WriterLeafCharacter written = writerLeafCharacter(node, m_uiFieldNesting > 0);
    if (!written.special) {
        CreateCHPX(length);
        m_cp += length;
        return;
    }
    if (auto* item = dynamic_cast<InlineItem*>(node)) {
        addSpecialCharacterRun(writerInlinePicture(item)->m_ulDataPosition, true);
        return;
    }
    auto* anchor = static_cast<ObjectAnchor*>(node);
    TessaryImage* picture = writerFloatingPicture(anchor);
    const uint32_t cp = m_cp;
    addSpecialCharacterRun(0, true);
    if (!m_pDOCDocument) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!picture) {
        // A text box: the shape now, its text once the stories before the text-box story stand.
        TessaryGraphicObjectBase* box = writerFloatingTextBox(anchor);
        box->GetExtent(&x1, &y1, &x2, &y2);
        OfficeArtSpContainer* shape = m_pDOCDocument->AttachFloatingShape(
            cp, kWriterTextBoxShapeType, twipsFromInches16(x1), twipsFromInches16(y1), twipsFromInches16(x2 - x1),
            twipsFromInches16(y2 - y1));
        if (!shape) return;
        box->m_pShapeContainer = shape;
        m_pDOCDocument->m_convertedShapeTexts.emplace_back(shape, box->GetEmbeddedText(false)->GetDocument());
        return;
    }
    picture->GetExtent(&x1, &y1, &x2, &y2);
    ImageAttributes1* image = picture->m_image.get();
    const Data* bytes = image->m_pData_.get();
    ObjectRef blip;
    OfficeArtSpContainer* shape = m_pDOCDocument->InsertFloatingImageSpa(
        cp, twipsFromInches16(x1), twipsFromInches16(y1), twipsFromInches16(x2 - x1), twipsFromInches16(y2 - y1),
        uint32_t(image->m_type), bytes ? bytes->bytes() : nullptr, bytes ? uint32_t(bytes->length()) : 0, nullptr,
        &blip, anchor->GetFloatingItem()->GetWrapDistances());
    picture->m_pShapeContainer = shape;
    picture->m_pOfficeArtFBSE = cast<OfficeArtFBSE>(blip.Object());
}

void CHPXDocumentIterator1::writeNamedStyleOfRun(CHPX* chpx, TextRunBase* run, const CharacterStyle* style) {
    if (!m_pDOCDocument) return;
    const auto& istds = m_pDOCDocument->m_convertedStyleIstds;
    auto* paragraph = cast<Paragraph1>(run->GetParent());
    ParagraphStyle1* paragraphStyle = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    NamedStyle* paragraphNamed = paragraphStyle ? paragraphStyle->GetNamedStyle() : nullptr;
    if (paragraphNamed && (paragraphNamed->m_eKind != NamedStyle::kParagraphKind || !istds.count(paragraphNamed)))
        paragraphNamed = nullptr;
    NamedStyle* characterNamed = style->GetNamedStyle();
    if (characterNamed && (characterNamed->m_eKind != NamedStyle::kCharacterKind || !istds.count(characterNamed)))
        characterNamed = nullptr;
    // A run of a document without styles of its own is written as before, whole.
    if (!characterNamed && !paragraphNamed) return;
    // What the styles' exceptions give the run already is left to them: the character style's
    // modifiers over those of the paragraph's style (Normal where the paragraph has none of its
    // own in the file), each as its style was written.
    std::vector<const SPRM*> given;
    for (const uint16_t istd : {characterNamed ? istds.at(characterNamed) : kNoStyleIstd,
                                paragraphNamed ? istds.at(paragraphNamed) : uint16_t(0)}) {
        auto* written = istd < m_pDOCDocument->m_pSTDs->count()
                            ? cast<DOC_STD>(m_pDOCDocument->m_pSTDs->objectAtIndex(istd))
                            : nullptr;
        const UPX* upx = written ? written->m_pCharacterUPX.get() : nullptr;
        for (uint32_t i = 0; upx && i < upx->m_sprms->count(); ++i) {
            const auto* sprm = cast<SPRM>(upx->m_sprms->objectAtIndex(i));
            if (!sprm) continue;
            const bool shadowed = std::any_of(given.begin(), given.end(), [&](const SPRM* earlier) {
                return earlier->m_usOpCode == sprm->m_usOpCode;
            });
            if (!shadowed) given.push_back(sprm);
        }
    }
    MutableArray* sprms = chpx->m_pSPRMs.get();
    for (uint32_t i = sprms->count(); i-- > 0;) {
        const auto* sprm = cast<SPRM>(sprms->objectAtIndex(i));
        if (sprm && std::any_of(given.begin(), given.end(), [&](const SPRM* styled) { return styled->Match(sprm); }))
            sprms->removeObjectAtIndex(i);
    }
    if (characterNamed) sprms->insertObject(SPRM::initWithWord(sprmCIstd, istds.at(characterNamed)), 0);
    // What the styles turn on and the run has off is written off: only what is on is written.
    const WriterStyledRun styled = writerStyledRun(paragraphNamed, characterNamed);
    bool flag = false;
    if (styled.bold && !(style->GetBold(&flag) && flag)) writerAddByte(chpx, kWriterCFBold, 0, &m_modifiers);
    flag = false;
    if (styled.italic && !(style->GetItalic(&flag) && flag)) writerAddByte(chpx, kWriterCFItalic, 0, &m_modifiers);
    flag = false;
    if (styled.underline && !(style->GetUnderline(&flag) && flag)) writerAddByte(chpx, kWriterCKul, 0, &m_modifiers);
    uint32_t color = kWriterOpaqueBlack;
    if (styled.color != kWriterOpaqueBlack && (!style->GetTextColorInternal(&color) || color == kWriterOpaqueBlack)) {
        writerAddByte(chpx, kWriterCIco, 1, &m_modifiers);
        writerAddDWord(chpx, kWriterCCv, docColorRef(kWriterOpaqueBlack), &m_modifiers);
    }
}

void CHPXDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) {
    if (!DocWriterEndMark(this, node, level, index, count)) return;
    CreateCHPX(1);
    m_cp += 1;
}

// ---- paragraph runs

Ref<PAPXDocumentIterator1> PAPXDocumentIterator1::init(MutableArray* runs, int32_t fc, bool unicode) {
    auto iterator = make<PAPXDocumentIterator1>();
    iterator->m_pPAPXs = runs;
    iterator->m_fc = fc;
    iterator->m_bUnicode = unicode;
    return iterator;
}

PAPX* PAPXDocumentIterator1::appendRun(uint32_t fcMax) {
    Ref<PAPX> run = make<PAPX>(uint32_t(m_fc), fcMax);
    m_pLastPAPX = run.get();
    if (m_pPAPXs) m_pPAPXs->addObject(std::move(run));
    return m_pLastPAPX;
}

void PAPXDocumentIterator1::HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) {
    auto* paragraph = dynamic_cast<Paragraph1*>(node);
    if (!paragraph) return;
    PAPX* run = appendRun(uint32_t(m_fc));
    m_bRunAwaitsMark = false;
    paragraph->SetSaveLoadCookie(run);
    const bool rightToLeft = paragraph->GetRTL();
    if (rightToLeft) writerAddByte(run, sprmPFBiDi, 1, &m_modifiers);
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    if (NamedStyle* named = style && m_pDOCDocument ? style->GetNamedStyle() : nullptr)
        if (const auto found = m_pDOCDocument->m_convertedStyleIstds.find(named);
            found != m_pDOCDocument->m_convertedStyleIstds.end() && named->m_eKind == NamedStyle::kParagraphKind)
            run->m_usISTD = found->second;
    if (style) writerAddParagraphProperties(run, style, rightToLeft, &m_modifiers);
    if (!rightToLeft) writerAddByte(run, sprmPFBiDi, 0, &m_modifiers);
}

void PAPXDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t) {
    m_fc += int32_t((m_bUnicode ? 2 : 1) * DocWriterLeafLength(node));
}

void PAPXDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) {
    const char16_t mark = DocWriterEndMark(this, node, level, index, count);
    auto* paragraph = dynamic_cast<Paragraph1*>(node);
    if (!mark) {
        // The last paragraph of a container: its run takes the container's mark.
        if (paragraph) m_bRunAwaitsMark = m_pLastPAPX != nullptr;
        return;
    }
    const uint32_t end = uint32_t(m_fc) + (m_bUnicode ? 2 : 1);
    if (auto* row = dynamic_cast<TableRow1*>(node)) {
        DocHelper1::SetupRowEndParagraphProperties(appendRun(end), row);
        m_bRunAwaitsMark = false;
        m_fc = int32_t(end);
        return;
    }
    PAPX* run = nullptr;
    if (paragraph || m_bRunAwaitsMark) {
        run = m_pLastPAPX;
        run->m_fcMax = end;
    } else {
        // An empty container, or one that ends with a table, has a run of its own for its mark.
        run = appendRun(end);
    }
    m_bRunAwaitsMark = false;
    m_fc = int32_t(end);
    BaseChildObject1* cell = paragraph ? paragraph->GetParent() : node;
    if (dynamic_cast<TableCell1*>(cell))
        writerAddInTableProperties(run, node->GetTableLevel(), !paragraph, &m_modifiers);
}

// ---- fields

Ref<FieldCountDocumentIterator1> FieldCountDocumentIterator1::init() { return make<FieldCountDocumentIterator1>(); }

void FieldCountDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    auto* field = dynamic_cast<Tsr_Field*>(node);
    if (!field) return;
    // Fields nested in a field's containers are in the text with their marks, so they are counted
    // and entered in the plex like any other.
    m_uiFieldCount += 1;
    writerWalkField(field, level, this, [](char16_t) {});
}

Ref<FieldSetupDocumentIterator1> FieldSetupDocumentIterator1::init(DOCDocument* document) {
    auto iterator = make<FieldSetupDocumentIterator1>();
    iterator->m_pDocument = document;
    return iterator;
}

void FieldSetupDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t level) {
    auto* field = dynamic_cast<Tsr_Field*>(node);
    if (!field) {
        m_cp += DocWriterLeafLength(node);
        return;
    }
    const int32_t type = field->GetType();
    writerWalkField(field, level, this, [this, type](char16_t mark) {
        m_entries.push_back({m_cp, uint8_t(mark), DocHelper1::FieldMarkFlags(mark, type)});
        m_cp += 1;
    });
    m_uiFieldIndex += 1;
}

void FieldSetupDocumentIterator1::HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) {
    if (DocWriterEndMark(this, node, level, index, count)) m_cp += 1;
}

namespace DocHelper1 {

uint8_t FieldTypeCode(int32_t type) {
    switch (type) {
        case Tsr_Field::kTypeHyperlink: return 88;
        case Tsr_Field::kTypeTOC: return 13;
        case Tsr_Field::kTypeIndex: return 8;
        case Tsr_Field::kTypePage: return 33;
        case Tsr_Field::kTypeNumPages: return 26;
        case Tsr_Field::kTypePageRef: return 37;
        case Tsr_Field::kTypeRef: return 3;
        default: return 1;
    }
}

uint8_t FieldMarkFlags(char16_t mark, int32_t type) {
    return mark == kWriterFieldBegin ? FieldTypeCode(type) : mark == kWriterFieldSeparator ? 0xFF : 0x8C;
}

void SetupFieldInfo(DOCDocument* document, Document1* model) {
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    if (!document || !content) return;
    Ref<FieldSetupDocumentIterator1> fields = FieldSetupDocumentIterator1::init(document);
    content->Iterate(fields.get());
    PLC_FLD* plex = document->m_pPlcffldMom.get();
    plex->Empty();
    const std::vector<FieldSetupDocumentIterator1::Entry>& entries = fields->m_entries;
    auto* positions = static_cast<uint32_t*>(SafeMalloc((entries.size() + 1) * sizeof(uint32_t)));
    for (size_t i = 0; i < entries.size(); ++i) {
        positions[i] = entries[i].cp;
        plex->m_pElements->addObject(make<FLD>(entries[i].fldch, entries[i].grffld));
    }
    positions[entries.size()] = document->m_cpFullTextLength;
    std::free(plex->m_pCPs);
    plex->m_pCPs = positions;
    plex->m_uiElements = uint32_t(entries.size());
}

namespace {

// Where the row's table stands, as the .doc reader places it: the first boundary is the table's
// edge, and its first cell's text starts the row's default left margin after it. The table's
// indent places that text, or in newer .docx layouts the outer side of the edge's border line,
// which is drawn centred on the edge. The edge stands out from the indent by the margin the table
// gives its cells where it keeps one, as the pages lay the table out, else by the first cell's.
DocHelper::RowEdgeTwips writerRowEdge(TableRow1* row) {
    DocHelper::RowEdgeTwips edge;
    auto* first = row->GetObjectCount() > 0 ? dynamic_cast<TableCell1*>(row->GetObject(0)) : nullptr;
    if (const MarginInfo* margins = first ? first->GetMarginInfo() : nullptr) {
        const uint16_t given = margins->GetMask_();
        if (given & MarginInfo::kLeftMarginBit) edge.leftPadding = twipsFromInches16(margins->GetLeftMargin_());
        if (given & MarginInfo::kRightMarginBit) edge.rightPadding = twipsFromInches16(margins->GetRightMargin_());
        edge.leftPadding = std::max<int16_t>(0, edge.leftPadding);
        edge.rightPadding = std::max<int16_t>(0, edge.rightPadding);
    }
    const Table1* table = row->GetTable();
    const int32_t indent = table ? table->m_iIndentTwips : 0;
    const int32_t boundary = table && table->m_bIndentPlacesEdge
                                 ? indent + (first ? int32_t(std::lround(first->GetLeftBorderWidth() * 10.0f)) : 0)
                                 : indent - (table && table->m_iCellLeftMarginTwips >= 0
                                                 ? table->m_iCellLeftMarginTwips
                                                 : int32_t(edge.leftPadding));
    edge.firstBoundary = saturatingTwips16(boundary);
    // Cells as wide as the pages show them, while the boundaries stay in the format's range.
    int32_t right = edge.firstBoundary;
    for (uint32_t i = 0; i < row->GetObjectCount(); ++i) {
        auto* cell = dynamic_cast<TableCell1*>(row->GetObject(i));
        const int16_t width = cell ? cell->CalculateWidthTWIPSEx(true) : 0;
        right += width;
        if (width <= 0 || right > INT16_MAX) {
            edge.widths.clear();
            break;
        }
        edge.widths.push_back(width);
    }
    return edge;
}

}  // namespace

void SetupRowEndParagraphProperties(PAPX* run, TableRow1* row) {
    const uint32_t cells = row->GetObjectCount();
    if (cells > 0)
        DocHelper::SetupRowEndParagraphProperties1(run, int32_t(row->GetTableLevel()), cells, writerRowEdge(row));
    SetupTableShadingProperties(run, row);
}

namespace {

// The cell's colour when it is coloured; the no-colour value otherwise, and for a missing cell.
uint32_t writerCellColor(TableRow1* row, uint32_t index) {
    auto* cell = dynamic_cast<TableCell1*>(row->GetObject(index));
    return cell ? cell->GetBackgroundColor_() : TableCell1::kNoBackground;
}

}  // namespace

void DoSetupTableShading80Properties(PAPX* run, TableRow1* row) {
    const uint32_t cells = std::min(row->GetObjectCount(), kWriterMostShd80Cells);
    DefTableShd80Operand operand;
    for (uint32_t i = 0; i < cells; ++i) {
        const uint32_t color = writerCellColor(row, i);
        operand.AddRow(0, color == TableCell1::kNoBackground ? 0 : DocHelper::IcoFromColor(color, kWriterNoHighlight),
                       0);
    }
    writerAddOperand(run, sprmTDefTableShd80, operand, operand.GetLength());
}

void DoSetupTableShadingProperties(PAPX* run, TableRow1* row, uint16_t opCode, uint32_t firstCell, uint32_t endCell) {
    DefTableShdOperand operand;
    for (uint32_t i = firstCell; i < endCell; ++i) {
        const uint32_t color = writerCellColor(row, i);
        operand.AddRow(0, color == TableCell1::kNoBackground ? 0 : docColorRef(color), 0);
    }
    writerAddOperand(run, opCode, operand, operand.GetLength());
}

void SetupTableShadingProperties(PAPX* run, TableRow1* row) {
    DoSetupTableShading80Properties(run, row);
    struct ShadingGroup {
        uint32_t first;
        uint32_t most;
        uint16_t shading;
        uint16_t raw;
    };
    static constexpr ShadingGroup kGroups[] = {
        {0, 22, sprmTDefTableShd, sprmTDefTableShdRaw},
        {22, 22, sprmTDefTableShd2nd, sprmTDefTableShdRaw2nd},
        {44, kWriterMostShdCellsInLastGroup, sprmTDefTableShd3rd, sprmTDefTableShdRaw3rd}};
    const uint32_t cells = row->GetObjectCount();
    for (const ShadingGroup& group : kGroups) {
        if (group.first >= cells) break;
        const uint32_t end = std::min(cells, group.first + group.most);
        bool coloured = false;
        for (uint32_t i = group.first; i < end && !coloured; ++i) {
            coloured = writerCellColor(row, i) != TableCell1::kNoBackground;
        }
        if (!coloured) continue;
        DoSetupTableShadingProperties(run, row, group.shading, group.first, end);
        DoSetupTableShadingProperties(run, row, group.raw, group.first, end);
    }
    SHDOperand table;
    writerAddOperand(run, kWriterTSetShdTable, table, SHDOperand::GetOperandLength());
}

}  // namespace DocHelper1

}  // namespace tsr
