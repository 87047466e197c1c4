// The records of the engine's byte format above the paragraphs: a section with its page setup and
// its headers and footers, and the root content with its styles, defaults and registries. A
// header or footer has the plain container record: its link and start offset are not kept.
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The six headers and footers of a section, in the order of its record.
constexpr uint32_t kSectionRecordHeaderFooterKinds[] = {
    Section1::kDefaultHeaderKind, Section1::kDefaultFooterKind, Section1::kFirstHeaderKind,
    Section1::kFirstFooterKind,   Section1::kEvenHeaderKind,    Section1::kEvenFooterKind,
};

// A column count the record can hold: at least one column, in 16 bits.
bool sectionRecordHoldsColumnCount(uint32_t columns) { return columns >= 1 && columns <= 0xFFFF; }

// The entries of a registry of the root content, each with its node record.
BaseChildObject1* rootRecordRegistryEntry(MutableArray* registry, uint32_t index) {
    // The array holds general objects, so the cast picks out the nodes. GetLength comes through
    // here as well, so a wrong entry can already raise the error while the record is being sized.
    auto* node = dynamic_cast<BaseChildObject1*>(registry->objectAtIndex(index));
    if (!node) throw Exception("Write Error", "a registry entry that is not a node");
    return node;
}

uint32_t rootRecordRegistryLength(MutableArray* registry, DocSerializeHelper* context) {
    // The 2 bytes are the entry count. No type code precedes an entry, because its class follows
    // from the registry it is in.
    uint32_t length = 2;
    for (uint32_t i = 0; i < registry->count(); ++i) length += rootRecordRegistryEntry(registry, i)->GetLength(context);
    return length;
}

void writeRootRecordRegistry(MutableArray* registry, uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // The reader takes this count as 16 bits, so a registry can record at most 65535 entries.
    context->WriteCount16(buffer, offset, registry->count());
    for (uint32_t i = 0; i < registry->count(); ++i)
        rootRecordRegistryEntry(registry, i)->Write(buffer, offset, context);
}

// The model has no comment-reference class to read a registered entry into yet, so only an empty
// registry of those reads.
void readRootRecordRegistry(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    if (context->ReadUInt16(buffer, offset) != 0) DocSerializeHelper::Fail();
}

void readRootNoteRegistry(MutableArray* registry, const uint8_t* buffer, uint32_t& offset,
                          DocSerializeHelper* context) {
    const uint32_t count = context->ReadUInt16(buffer, offset);
    for (uint32_t i = 0; i < count; ++i) {
        // Each entry becomes a new note, separate from the notes that paragraphs read as their
        // children. It is added only after its own record has been read.
        auto note = make<FootEndNote>();
        note->Read(buffer, offset, context);
        registry->addObject(note);
    }
}

}  // namespace

// --- Section1

uint32_t Section1::GetLength(DocSerializeHelper* context) {
    // The 3 * 8 stands for the gutter margin and the header and footer distances, each written as
    // a double.
    uint32_t length = BaseChildObject1::GetLength(context) + context->OptionalRecordLength(m_pPaperInfo.get()) +
                      context->OptionalRecordLength(m_pMarginInfo.get()) + 3 * 8;
    for (uint32_t kind : kSectionRecordHeaderFooterKinds)
        length += context->OptionalRecordLength(GetHeaderFooter(kind));
    // The fixed tail in the order of Write: break type 1, column count 2, column spacing 8,
    // restart flag 1, page number 4, end note flag 1, which makes 17 bytes.
    return length + 1 + 2 + 8 + 1 + 4 + 1;
}

void Section1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // Tested before the first byte goes out, so a refused section writes nothing. Without the test
    // the 16-bit cast below would turn 65536 into 0, which Read refuses, and 65537 into 1, which
    // it would accept as a different layout.
    if (!sectionRecordHoldsColumnCount(m_uiColumns)) throw Exception("Write Error", "a column count outside 1-65535");
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteOptionalRecord(buffer, offset, m_pPaperInfo.get());
    context->WriteOptionalRecord(buffer, offset, m_pMarginInfo.get());
    context->WriteDouble(buffer, offset, m_gutterMargin);
    context->WriteDouble(buffer, offset, m_headerDistance);
    context->WriteDouble(buffer, offset, m_footerDistance);
    // No kind is recorded; the position alone tells which one follows, so the third flag belongs
    // to the first-page header. Reordering the array would give existing data other headers and
    // footers.
    for (uint32_t kind : kSectionRecordHeaderFooterKinds)
        context->WriteOptionalRecord(buffer, offset, GetHeaderFooter(kind));
    context->WriteUInt8(buffer, offset, uint8_t(m_breakType_));
    context->WriteUInt16(buffer, offset, uint16_t(m_uiColumns));
    context->WriteDouble(buffer, offset, m_columnSpacing);
    context->WriteFlag(buffer, offset, m_bPageNumberRestart);
    context->WriteUInt32(buffer, offset, m_uiPageNumber);
    context->WriteFlag(buffer, offset, m_bShowEndNotes);
}

void Section1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    // The object is created only when the flag is set. With the flag clear, the section keeps what
    // it had and no further bytes are consumed.
    if (context->ReadFlag(buffer, offset)) GetOrCreatePaperInfo()->Read(buffer, offset, context);
    if (context->ReadFlag(buffer, offset)) GetOrCreateMarginInfo()->Read(buffer, offset, context);
    m_gutterMargin = context->ReadDouble(buffer, offset);
    m_headerDistance = context->ReadDouble(buffer, offset);
    m_footerDistance = context->ReadDouble(buffer, offset);
    // Uses the same array as Write, and creates a header or footer only for a flag that is set, so
    // absent ones do not come back as empty ones.
    for (uint32_t kind : kSectionRecordHeaderFooterKinds)
        if (context->ReadFlag(buffer, offset)) GetOrCreateHeaderFooter(kind)->Read(buffer, offset, context);
    m_breakType_ = context->ReadUInt8(buffer, offset);
    // Sixteen bits cannot exceed 65535, so the only value the check below can refuse is 0.
    const uint16_t columns = context->ReadUInt16(buffer, offset);
    // The page layout divides the text width among the columns.
    if (!sectionRecordHoldsColumnCount(columns)) DocSerializeHelper::Fail();
    // Replaces the low 16 bits and keeps the upper ones. A section that held 1 and reads 3 gets (1
    // & 0xFFFF0000) | 3 = 3.
    m_uiColumns = (m_uiColumns & 0xFFFF0000u) | columns;
    m_columnSpacing = context->ReadDouble(buffer, offset);
    m_bPageNumberRestart = context->ReadFlag(buffer, offset);
    m_uiPageNumber = context->ReadUInt32(buffer, offset);
    m_bShowEndNotes = context->ReadFlag(buffer, offset);
}

// --- DocumentContent

uint32_t DocumentContent::GetLength(DocSerializeHelper* context) {
    // The frame with the sections comes first; the 2 bytes are the count of named styles.
    uint32_t length = BaseChildObject1::GetLength(context) + 2;
    for (uint32_t i = 0; i < GetStyleCount(); ++i) length += GetStyle(i)->GetLength(context);
    length += context->OptionalRecordLength(m_pDefaultPaperInfo.get()) +
              context->OptionalRecordLength(m_pDefaultMarginInfo.get()) +
              context->OptionalRecordLength(m_pDefaultParagraphStyle.get()) +
              context->OptionalRecordLength(m_pDefaultCharacterStyle.get());
    // The default, first-page and even pairs, header before footer. The same list stands in Write
    // and Read, and the three must keep one order because the record names none of them.
    for (HeaderFooter1* headerFooter :
         {m_pDefaultDefaultHeader.get(), m_pDefaultDefaultFooter.get(), m_pDefaultFirstHeader.get(),
          m_pDefaultFirstFooter.get(), m_pDefaultEvenHeader.get(), m_pDefaultEvenFooter.get()})
        length += context->OptionalRecordLength(headerFooter);
    // Both registries must exist, as their count is taken without a null test. An empty one still
    // takes 2 bytes.
    return length + rootRecordRegistryLength(m_pFootEndNotes.get(), context) +
           rootRecordRegistryLength(m_pCommentReferences.get(), context);
}

void DocumentContent::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteCount16(buffer, offset, GetStyleCount());
    // The style records follow one another with neither flag nor type code; the count before them
    // is all that tells the reader where they end.
    for (uint32_t i = 0; i < GetStyleCount(); ++i) GetStyle(i)->Write(buffer, offset, context);
    context->WriteOptionalRecord(buffer, offset, m_pDefaultPaperInfo.get());
    context->WriteOptionalRecord(buffer, offset, m_pDefaultMarginInfo.get());
    context->WriteOptionalRecord(buffer, offset, m_pDefaultParagraphStyle.get());
    context->WriteOptionalRecord(buffer, offset, m_pDefaultCharacterStyle.get());
    for (HeaderFooter1* headerFooter :
         {m_pDefaultDefaultHeader.get(), m_pDefaultDefaultFooter.get(), m_pDefaultFirstHeader.get(),
          m_pDefaultFirstFooter.get(), m_pDefaultEvenHeader.get(), m_pDefaultEvenFooter.get()})
        context->WriteOptionalRecord(buffer, offset, headerFooter);
    writeRootRecordRegistry(m_pFootEndNotes.get(), buffer, offset, context);
    writeRootRecordRegistry(m_pCommentReferences.get(), buffer, offset, context);
}

namespace {

// Reads an optional info owned by the content into the slot.
template <class Info>
void readRootRecordDefault(DocumentContent* content, Ref<Info>& slot, const uint8_t* buffer, uint32_t& offset,
                           DocSerializeHelper* context) {
    // An absent default leaves the slot as it was.
    if (!context->ReadFlag(buffer, offset)) return;
    auto info = make<Info>(content);
    info->Read(buffer, offset, context);
    // The slot changes only after the whole record has been read, so an info that fails halfway
    // never reaches the content.
    slot = info;
}

}  // namespace

void DocumentContent::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // The sections come first in the record, so while their runs and paragraphs are read, the
    // named styles of this record are not in m_namedStyles yet.
    BaseChildObject1::Read(buffer, offset, context);
    const uint16_t styles = context->ReadUInt16(buffer, offset);
    // The counter and the count are both 16 bits wide; with the largest count, 65535, the loop
    // ends when i reaches it, before i could wrap to 0.
    for (uint16_t i = 0; i < styles; ++i) {
        auto style = make<NamedStyle>(GetDocument());
        style->Read(buffer, offset, context);
        // Appends, so the styles keep the order of the record, behind whatever the array already
        // held.
        m_namedStyles->addObject(style);
    }
    readRootRecordDefault(this, m_pDefaultPaperInfo, buffer, offset, context);
    readRootRecordDefault(this, m_pDefaultMarginInfo, buffer, offset, context);
    readRootRecordDefault(this, m_pDefaultParagraphStyle, buffer, offset, context);
    readRootRecordDefault(this, m_pDefaultCharacterStyle, buffer, offset, context);
    // Read without parent: they belong to no section.
    for (Ref<HeaderFooter1>* slot : {&m_pDefaultDefaultHeader, &m_pDefaultDefaultFooter, &m_pDefaultFirstHeader,
                                     &m_pDefaultFirstFooter, &m_pDefaultEvenHeader, &m_pDefaultEvenFooter}) {
        // A clear flag moves on to the next slot and leaves this one unchanged; the remaining
        // flags still have to be read in turn.
        if (!context->ReadFlag(buffer, offset)) continue;
        auto headerFooter = make<HeaderFooter1>();
        headerFooter->Read(buffer, offset, context);
        *slot = headerFooter;
    }
    // A new array drops earlier entries and is created even when the record lists no notes, since
    // GetLength and Write need one to count.
    m_pFootEndNotes = MutableArray::create();
    readRootNoteRegistry(m_pFootEndNotes.get(), buffer, offset, context);
    // Takes the closing count of the record. Leaving it out would put the offset 2 bytes short of
    // the record's end.
    readRootRecordRegistry(buffer, offset, context);
}

}  // namespace tsr
