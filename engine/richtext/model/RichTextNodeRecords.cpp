// The node records of the engine's byte format: the child framing with its type codes, and the
// records of runs, paragraphs, lines and fields. Reading refuses what the writers never produce (a code
// without a class here, a child its parent cannot hold, nesting beyond the cap, an odd text byte
// count), raising "Read Error" from the context.
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/RichTextTypeCodes.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

// Turns a tree of nodes into bytes and back through GetLength, Write and Read, which must agree
// byte for byte: one sizes a record, one fills it, one consumes it in the same order.
// BaseChildObject1 frames the children as a count, then a type code and a record for each; a class
// with data of its own puts it after that frame, and Tsr_Field writes a zero count in the frame's
// place. On reading, a code is first checked against the parent, then turned into a new object
// that reads itself before it is attached. The calls share one offset, which moves on with each
// value, and one context, which carries the layout number and the nesting depth.
bool isParagraphLeafTypeCode(uint8_t code) {
    switch (code) {
        case DocTypeCode::kTextRun:
        case DocTypeCode::kInlineItem:
        case DocTypeCode::kField:
        case DocTypeCode::kFootEndNote:
        case DocTypeCode::kCommentReference:
        case DocTypeCode::kPageBreak:
        case DocTypeCode::kColumnBreak:
        case DocTypeCode::kLine:
        case DocTypeCode::kObjectAnchor:
        case DocTypeCode::kHiddenTextRun:
        case DocTypeCode::kDeletedContent:
        case DocTypeCode::kDataAnchor: return true;
        default: return false;
    }
}

// The nestings the writers produce; anything else in the data is not a tree of this model.
bool parentTakesTypeCode(BaseChildObject1* parent, uint8_t code) {
    // The first class that matches decides, so a content object takes sections and nothing else,
    // not even a bare paragraph.
    if (dynamic_cast<DocumentContent*>(parent)) return code == DocTypeCode::kSection;
    if (dynamic_cast<Section1*>(parent) || dynamic_cast<TableCell1*>(parent) || dynamic_cast<HeaderFooter1*>(parent) ||
        dynamic_cast<FieldContent*>(parent))
        return code == DocTypeCode::kParagraph || code == DocTypeCode::kTable;
    if (dynamic_cast<Table1*>(parent)) return code == DocTypeCode::kTableRow;
    if (dynamic_cast<TableRow1*>(parent)) return code == DocTypeCode::kTableCell;
    // A field's contents follow in its own record, not among its children.
    if (dynamic_cast<Paragraph1*>(parent)) return isParagraphLeafTypeCode(code);
    // Leaves such as a text run end up here. Their record still starts with a child count, so a
    // run whose count is 1 fails on that first child, while a count of 0 never gets this far.
    return false;
}

// The object the reader fills for a type code, created as the writers expect it; none for the
// codes whose classes the model does not hold yet.
Ref<BaseChildObject1> newObjectForTypeCode(uint8_t code) {
    // Each object starts out empty and its own Read fills it. A new child class needs a case here,
    // a line in DocTypeCode::Of and a place in the nesting check; with one of them left out, it
    // does not survive a write and a read.
    switch (code) {
        case DocTypeCode::kSection: return make<Section1>();
        case DocTypeCode::kParagraph: return make<Paragraph1>(true);
        case DocTypeCode::kTable: return make<Table1>();
        case DocTypeCode::kTableRow: return make<TableRow1>();
        case DocTypeCode::kTableCell: return make<TableCell1>();
        case DocTypeCode::kTextRun: return make<TextRun>();
        case DocTypeCode::kInlineItem: return make<InlineItem>();
        case DocTypeCode::kObjectAnchor: return make<ObjectAnchor>();
        case DocTypeCode::kField: return make<Tsr_Field>();
        case DocTypeCode::kFootEndNote: return make<FootEndNote>();
        case DocTypeCode::kCommentReference: return make<CommentReference>();
        case DocTypeCode::kPageBreak: return make<PageBreak>();
        case DocTypeCode::kColumnBreak: return make<ColumnBreak>();
        // The constructor argument does not decide the result of a read, since Line1::Read sets
        // m_bLong from the record.
        case DocTypeCode::kLine: return make<Line1>(true);
        case DocTypeCode::kHeaderFooter: return make<HeaderFooter1>();
        case DocTypeCode::kFieldContent: return make<FieldContent>();
        case DocTypeCode::kHiddenTextRun: return make<HiddenTextRun>();
        case DocTypeCode::kDeletedContent: return make<DeletedContent>();
        case DocTypeCode::kDataAnchor: return make<DataAnchor>();
        default: return nullptr;
    }
}

}  // namespace

// Derives the code from the object's dynamic type; no node stores its own code. A null node
// matches none of the casts and gives kNone.
uint8_t DocTypeCode::Of(BaseChildObject1* node) {
    // In the order of the code table, so a subclass takes the first class it belongs to.
    if (dynamic_cast<Section1*>(node)) return kSection;
    if (dynamic_cast<Paragraph1*>(node)) return kParagraph;
    if (dynamic_cast<Table1*>(node)) return kTable;
    if (dynamic_cast<TableRow1*>(node)) return kTableRow;
    if (dynamic_cast<TableCell1*>(node)) return kTableCell;
    if (dynamic_cast<TextRun*>(node)) return kTextRun;
    if (dynamic_cast<InlineItem*>(node)) return kInlineItem;
    if (dynamic_cast<ObjectAnchor*>(node)) return kObjectAnchor;
    if (dynamic_cast<Tsr_Field*>(node)) return kField;
    if (dynamic_cast<FootEndNote*>(node)) return kFootEndNote;
    if (dynamic_cast<CommentReference*>(node)) return kCommentReference;
    if (dynamic_cast<PageBreak*>(node)) return kPageBreak;
    if (dynamic_cast<ColumnBreak*>(node)) return kColumnBreak;
    if (dynamic_cast<Line1*>(node)) return kLine;
    if (dynamic_cast<HeaderFooter1*>(node)) return kHeaderFooter;
    if (dynamic_cast<FieldContent*>(node)) return kFieldContent;
    // Tested long after TextRun: a class that derived from TextRun would already have left with
    // kTextRun and would come back as a plain run.
    if (dynamic_cast<HiddenTextRun*>(node)) return kHiddenTextRun;
    if (dynamic_cast<DeletedContent*>(node)) return kDeletedContent;
    if (dynamic_cast<DocumentContent*>(node)) return kDocumentContent;
    if (dynamic_cast<DataAnchor*>(node)) return kDataAnchor;
    // No parent accepts kNone, so a child of a class missing from the list above can be written
    // but is refused on reading.
    return kNone;
}

// --- BaseChildObject1: the node part

uint32_t BaseChildObject1::GetLength(DocSerializeHelper* context) {
    // Four bytes hold the child count, so a node without children takes 4. Each child adds one
    // byte for its type code plus its own record; null slots add nothing, just as Write skips
    // them.
    uint32_t length = 4;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i)
        if (BaseChildObject1* child = GetObject(i)) length += 1 + child->GetLength(context);
    return length;
}

void BaseChildObject1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const uint32_t count = GetObjectCount();
    // The count goes out before the children, so the filled slots are counted first. With three
    // slots of which one is null, 2 is written; writing GetObjectCount() would make the reader
    // take following bytes for a third child.
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i) written += GetObject(i) ? 1 : 0;
    context->WriteUInt32(buffer, offset, written);
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObject(i);
        if (!child) continue;
        context->WriteUInt8(buffer, offset, DocTypeCode::Of(child));
        child->Write(buffer, offset, context);
    }
}

void BaseChildObject1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const uint32_t count = context->ReadUInt32(buffer, offset);
    // Leaves return before the depth check, so only nodes that do have children use up nesting
    // depth.
    if (count == 0) return;
    // The depth lives in the context, not in the call, so it also counts through records that are
    // read outside the child list, such as a field's contents. The check stands before the
    // recursion, which bounds the stack that nested data can use.
    if (context->m_uiDepth >= DocSerializeHelper::kMaxNestingDepth) DocSerializeHelper::Fail();
    ++context->m_uiDepth;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t code = context->ReadUInt8(buffer, offset);
        // Checked before the object is created, so a refused code builds nothing. Children read
        // before it are already attached by then.
        if (!parentTakesTypeCode(this, code)) DocSerializeHelper::Fail();
        Ref<BaseChildObject1> child = newObjectForTypeCode(code);
        // Catches a code that the nesting check lets through but newObjectForTypeCode has no case
        // for; without it the next line would call through null.
        if (!child) DocSerializeHelper::Fail();
        // The child reads its whole subtree before it is attached, so during its Read it has no
        // parent to reach. Paragraph1::Read relies on this when it sets its end marker directly.
        child->Read(buffer, offset, context);
        AddObject_(child.get(), 0xFFFFFFFFu);
    }
    // Steps back so that siblings do not add up: ten tables side by side in a section count as one
    // level, not ten.
    --context->m_uiDepth;
}

// --- TextRunBase (TextRun and HiddenTextRun add nothing)

namespace {

// Layouts from kStyleNamesLayout follow a run's or a paragraph's style with its named style.
bool recordsStyleNames(const DocSerializeHelper* context) {
    return context->m_uiLayout >= DocSerializeHelper::kStyleNamesLayout;
}

// Layouts from kMarkStyleLayout end a paragraph's record with its mark's character style.
bool recordsMarkStyle(const DocSerializeHelper* context) {
    return context->m_uiLayout >= DocSerializeHelper::kMarkStyleLayout;
}

}  // namespace

// The parts are the frame, a 4-byte text size, two bytes per code unit, the style flag and then
// the style with its name. A run of three code units without a style takes 4 + 4 + 6 + 1 = 15
// bytes, and 16 as a child with its type code.
uint32_t TextRunBase::GetLength(DocSerializeHelper* context) {
    return BaseChildObject1::GetLength(context) + 4 + 2 * GetTextLength() + 1 +
           (m_pStyle ? m_pStyle->GetLength(context) : 0) +
           (m_pStyle && recordsStyleNames(context) ? context->StyleNameLength(m_pStyle.get()) : 0);
}

void TextRunBase::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    const uint32_t length = GetTextLength();
    // The prefix counts bytes, not code units: 6 for a text of three. GetTextLength must match the
    // length of m_psText, or the reader would look for the style flag in the wrong place.
    context->WriteUInt32(buffer, offset, 2 * length);
    if (m_psText) context->WriteCodeUnits(buffer, offset, m_psText->view());
    context->WriteFlag(buffer, offset, m_pStyle != nullptr);
    if (m_pStyle) m_pStyle->Write(buffer, offset, context);
    if (m_pStyle && recordsStyleNames(context)) context->WriteStyleName(buffer, offset, m_pStyle.get());
}

void TextRunBase::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    const uint32_t byteCount = context->ReadUInt32(buffer, offset);
    const std::u16string text = context->ReadCodeUnits(buffer, offset, byteCount);
    // A size of 0 leaves m_psText as it is, so a run without a text and one with an empty text
    // have the same record.
    if (byteCount != 0) m_psText = MutableString::create(text);
    if (context->ReadFlag(buffer, offset)) {
        Ref<CharacterStyle> style = make<CharacterStyle>(this);
        style->Read(buffer, offset, context);
        // The name follows the style record only in layouts that have it. Reading it for an
        // earlier layout would eat bytes of the next record.
        if (recordsStyleNames(context)) context->ReadStyleName(buffer, offset, style.get());
        SetStyle(style.get());
    }
}

// --- Paragraph1

uint32_t Paragraph1::GetLength(DocSerializeHelper* context) {
    const bool markStyle = recordsMarkStyle(context);
    // A paragraph with no style, holding just an unstyled run of three code units, takes 4 + 1 +
    // 15 for the frame and the run, then 1 for the style flag and 1 for the end marker: 22 bytes,
    // or 23 in layouts that add the mark style flag.
    return BaseChildObject1::GetLength(context) + 1 + (m_style ? m_style->GetLength(context) : 0) +
           (m_style && recordsStyleNames(context) ? context->StyleNameLength(m_style.get()) : 0) + 1 +
           (markStyle ? 1 : 0) +
           (markStyle && m_markStyle ? m_markStyle->GetLength(context) + context->StyleNameLength(m_markStyle.get())
                                     : 0);
}

void Paragraph1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_style != nullptr);
    if (m_style) m_style->Write(buffer, offset, context);
    if (m_style && recordsStyleNames(context)) context->WriteStyleName(buffer, offset, m_style.get());
    context->WriteFlag(buffer, offset, m_bHasEndMarker);
    // Earlier layouts end here without even a flag; GetLength and Read make the same test.
    if (!recordsMarkStyle(context)) return;
    context->WriteFlag(buffer, offset, m_markStyle != nullptr);
    if (!m_markStyle) return;
    m_markStyle->Write(buffer, offset, context);
    // The mark's style name has no layout test of its own: wherever a mark style is recorded, its
    // name is too.
    context->WriteStyleName(buffer, offset, m_markStyle.get());
}

void Paragraph1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    if (context->ReadFlag(buffer, offset)) {
        // Has to leave m_style set, as the next line reads straight into it.
        SetupStyle();
        m_style->Read(buffer, offset, context);
        if (recordsStyleNames(context)) context->ReadStyleName(buffer, offset, m_style.get());
    }
    // Not attached yet: nothing above it counts this paragraph's mark.
    m_bHasEndMarker = context->ReadFlag(buffer, offset);
    // The layout test must come first. In earlier layouts there is no flag, and reading one would
    // take a byte that belongs to the next record.
    if (recordsMarkStyle(context) && context->ReadFlag(buffer, offset)) {
        Ref<CharacterStyle> mark = make<CharacterStyle>();
        mark->Read(buffer, offset, context);
        context->ReadStyleName(buffer, offset, mark.get());
        // Assigned only once the style and its name are complete, so a failing read does not leave
        // half a mark style here.
        m_markStyle = std::move(mark);
    }
    // Comes last, after the members were set directly, so that nothing cached during the read
    // outlives it.
    ClearCache();
}

// --- Line1

uint32_t Line1::GetLength(DocSerializeHelper* context) { return BaseChildObject1::GetLength(context) + 1; }

// The frame comes first even though a line holds no children, so the record is 4 bytes of zero
// count plus the flag, 5 in all.
void Line1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bLong);
}

void Line1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    m_bLong = context->ReadFlag(buffer, offset);
}

// --- Tsr_Field

uint32_t Tsr_Field::GetLength(DocSerializeHelper* context) {
    // The 4 bytes are the zero child count that Write puts out itself instead of calling the base
    // class.
    return 4 + context->OptionalRecordLength(m_pFieldInstructions.get()) +
           context->OptionalRecordLength(m_pFieldContent.get());
}

void Tsr_Field::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // Keeps the field's record in the shape of other nodes, which start with a child count. The
    // instructions and the content follow as optional records without type codes, as their
    // position tells them apart.
    context->WriteUInt32(buffer, offset, 0);
    context->WriteOptionalRecord(buffer, offset, m_pFieldInstructions.get());
    context->WriteOptionalRecord(buffer, offset, m_pFieldContent.get());
}

void Tsr_Field::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // A field has no children in its record, so a count other than zero is refused rather than
    // skipped.
    if (context->ReadUInt32(buffer, offset) != 0) DocSerializeHelper::Fail();
    if (context->ReadFlag(buffer, offset)) {
        auto content = make<FieldContent>();
        // Unlike a child in the frame, the content is attached before it is read, so its
        // paragraphs are added to an object the field already holds. If the flag is not set, no
        // FieldContent is created.
        SetFieldInstructions(content.get());
        content->Read(buffer, offset, context);
    }
    if (context->ReadFlag(buffer, offset)) {
        auto content = make<FieldContent>();
        SetFieldContent(content.get());
        content->Read(buffer, offset, context);
    }
}

}  // namespace tsr
