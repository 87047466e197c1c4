// Writing and reading the light model's byte format: the records of every class, the container
// form that wraps a list of paragraphs and tables, and the whole byte string of a selection.
#include "app/wordprocessor/light/LightByteFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {

static_assert(kLightPastedPixelBudget == picture::kMaximumPixels,
              "a paste may hold as many pixels as one picture the decoder allows");

namespace {

// The PNG of each picture block for the innermost write session alive on this thread.
thread_local std::unordered_map<const ImageBlock*, Ref<Data>>* lightWriteSessionPNGs = nullptr;
thread_local LightFormatWriteSession::Encodings* lightWriteSessionCurrent = nullptr;

constexpr uint64_t kLightNodeHeaderLength = 8;
constexpr uint64_t kLightObjectHeaderLength = 13;
constexpr uint64_t kLightContainerFormOverhead = 12;
// A document object's record before what it holds: its node's fields and its own.
constexpr uint64_t kLightDocumentObjectHeadLength = kLightNodeHeaderLength + kLightObjectHeaderLength;

// The lengths of the records that hold others, from what they hold: the general writers and the
// table row writer's cells of one text both take them from here.
constexpr uint64_t lightTextRecordLength(uint64_t units) { return StyleChange::kSerializedLength + 4 + 2 * units; }
constexpr uint64_t lightParagraphRecordLength(uint64_t blockEntries) {
    return kLightDocumentObjectHeadLength + 4 + blockEntries;
}
constexpr uint64_t lightContainerFormLength(uint64_t entries) { return kLightContainerFormOverhead + entries; }

// Sizes are floats; the record holds them as whole unsigned numbers, cut toward zero.
uint32_t lightFontSizeField(float size) {
    if (!(size > 0.0f)) return 0;
    if (size >= 4294967295.0f) return std::numeric_limits<uint32_t>::max();
    return uint32_t(std::trunc(size));
}

// The blocks the format has a kind for.
bool isLightFormatBlock(Object* object) { return cast<TextBlock>(object) || cast<ImageBlock>(object); }
bool isLightFormatObject(Object* object) { return cast<Paragraph>(object) || cast<Table>(object); }

// The record a block writes its style as: its own, its effective one, else the defaults.
void serializeLightBlockStyle(const Block* block, uint8_t*& cursor, uint32_t blockFlags = 0) {
    if (const StyleChange* style = block->style()) {
        style->serializeTo(cursor, blockFlags);
        return;
    }
    Ref<StyleChange> defaults = make<StyleChange>();
    defaults->serializeTo(cursor, blockFlags);
}

// A text block's record, with the units given: the block's own, or those a caller writes in their
// place.
void serializeLightTextRecord(const TextBlock* block, std::u16string_view units, uint8_t*& cursor) {
    serializeLightBlockStyle(block, cursor, block->slideNumberField() ? kLightSlideNumberFieldFlag : 0);
    writeLightU32(cursor, uint32_t(units.size()));
    for (char16_t unit : units) writeLightU16(cursor, uint16_t(unit));
}

Ref<StyleChange> deserializeLightBlockStyle(LightByteReader& cursor, uint32_t version, uint32_t* blockFlags = nullptr) {
    Ref<StyleChange> style = make<StyleChange>();
    return style->deserialize(cursor, version, blockFlags) ? style : nullptr;
}

}  // namespace

struct LightFormatWriteSession::Encodings {
    std::unordered_map<const ImageBlock*, Ref<Data>> pngs;
    // The file's face names the styles of the form being written keep, in the order of the list
    // after the form, and the number (from 1) of each.
    std::vector<Ref<String>> faces;
    std::unordered_map<std::u16string, uint32_t> faceNumbers;
};

namespace {

// The number a style's kept face name has in the list the form being written ends with; 0 for
// none (no name, or a form written without the list, as a worksheet's rows are).
uint32_t lightFileFaceNumber(const StyleObject* style) {
    const String* name = style ? style->fileFontName() : nullptr;
    if (!name || name->empty() || !lightWriteSessionCurrent) return 0;
    const auto found = lightWriteSessionCurrent->faceNumbers.find(std::u16string(name->view()));
    return found == lightWriteSessionCurrent->faceNumbers.end() ? 0 : found->second;
}

void addLightFileFace(const Block* block, LightFormatWriteSession::Encodings& encodings) {
    const StyleChange* style = block->style();
    const String* name = style ? style->fileFontName() : nullptr;
    if (!name || name->empty() || encodings.faces.size() >= kLightMostFileFaces) return;
    if (encodings.faceNumbers.emplace(std::u16string(name->view()), uint32_t(encodings.faces.size() + 1)).second)
        encodings.faces.emplace_back(const_cast<String*>(name));
}

// Every kept face name of the blocks written for the list, cells and all, in the order written.
void collectLightFileFaces(const Array* list, LightFormatWriteSession::Encodings& encodings) {
    if (!list) return;
    for (const Ref<Object>& object : *list) {
        if (const auto* paragraph = cast<Paragraph>(object.get())) {
            if (paragraph->objects())
                for (const Ref<Object>& block : paragraph->objects()->objects())
                    if (isLightFormatBlock(block.get())) addLightFileFace(cast<Block>(block.get()), encodings);
        } else if (const auto* table = cast<Table>(object.get())) {
            if (!table->objects()) continue;
            for (const Ref<Object>& rowObject : table->objects()->objects())
                if (const auto* row = cast<TableRow>(rowObject.get()))
                    for (int32_t k = 0, n = row->cellCount(); k < n; ++k)
                        if (const TableCell* cell = row->cellAtIndex(k))
                            collectLightFileFaces(cell->objects(), encodings);
        }
    }
}

uint64_t lightFileFaceListLength(const LightFormatWriteSession::Encodings& encodings) {
    if (encodings.faces.empty()) return 0;
    uint64_t length = 4;
    for (const Ref<String>& name : encodings.faces) length += 4 + 2 * uint64_t(name->length());
    return length;
}

void writeLightFileFaceList(const LightFormatWriteSession::Encodings& encodings, uint8_t*& cursor) {
    if (encodings.faces.empty()) return;
    writeLightU32(cursor, uint32_t(encodings.faces.size()));
    for (const Ref<String>& name : encodings.faces) {
        writeLightU32(cursor, uint32_t(name->length()));
        for (char16_t unit : name->view()) writeLightU16(cursor, uint16_t(unit));
    }
}

// The face list after the outermost form, given to the styles that number its names. A list that
// does not read whole is taken for bytes after the form, which the format ignores.
void readLightFileFaceList(LightByteReader& cursor) {
    if (cursor.fileFaceNumbers.empty()) return;
    uint32_t count = 0;
    if (!cursor.readU32(count)) return;
    std::vector<Ref<String>> names;
    for (uint32_t k = 0; k < count && k < kLightMostFileFaces; ++k) {
        uint32_t length = 0;
        const uint8_t* bytes = nullptr;
        if (!cursor.readU32(length) || !cursor.readBytes(size_t(length) * 2, bytes)) return;
        std::u16string units(length, u'\0');
        for (uint32_t i = 0; i < length; ++i) units[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        names.push_back(String::create(std::move(units)));
    }
    for (const auto& [style, number] : cursor.fileFaceNumbers)
        if (number <= names.size() && !names[number - 1]->empty())
            style->setFontNameIndex(style->fontNameIndex(), names[number - 1]);
}

}  // namespace

LightFormatWriteSession::LightFormatWriteSession()
    : m_encodings(std::make_unique<Encodings>()), m_previous(lightWriteSessionCurrent) {
    lightWriteSessionCurrent = m_encodings.get();
    lightWriteSessionPNGs = &m_encodings->pngs;
}

LightFormatWriteSession::~LightFormatWriteSession() {
    lightWriteSessionCurrent = m_previous;
    lightWriteSessionPNGs = m_previous ? &m_previous->pngs : nullptr;
}

// --- character style and picture attributes -------------------------------------------------

void StyleChange::serializeTo(uint8_t*& cursor, uint32_t blockFlags) const {
    writeLightI32(cursor, mask());
    writeLightU32(cursor, (bold() ? 1u : 0u) | (italic() ? 2u : 0u) | (underline() ? 4u : 0u) |
                              (blockFlags & kLightBlockFlagsMask) |
                              (lightFileFaceNumber(this) << kLightFileFaceNumberShift));
    writeLightU32(cursor, color());
    writeLightU32(cursor, backColor());
    writeLightU32(cursor, lightFontSizeField(fontSize()));
    writeLightI32(cursor, fontNameIndex());
}

bool StyleChange::deserialize(LightByteReader& cursor, uint32_t, uint32_t* blockFlagsRead) {
    int32_t maskField = 0, fontIndex = 0;
    uint32_t flags = 0, colour = 0, background = 0, size = 0;
    if (!cursor.readI32(maskField) || !cursor.readU32(flags) || !cursor.readU32(colour) ||
        !cursor.readU32(background) || !cursor.readU32(size) || !cursor.readI32(fontIndex))
        return false;
    setMask(maskField);
    if (blockFlagsRead) *blockFlagsRead = flags & kLightBlockFlagsMask;
    if (const uint32_t face = flags >> kLightFileFaceNumberShift) cursor.fileFaceNumbers.emplace_back(this, face);
    // Only the low byte of the flags carries the style's meaning.
    setBold((flags & 1u) != 0);
    setItalic((flags & 2u) != 0);
    setUnderline((flags & 4u) != 0);
    setColor(colour);
    setBackColor(background);
    setFontSize(LightFontSizeWithinModel(float(size)));
    setFontNameIndex(fontIndex);
    return true;
}

void ImageAttributes::serializeTo(uint8_t*& cursor) const {
    writeLightU32(cursor, m_uiOriginalWidth);
    writeLightU32(cursor, m_uiOriginalHeight);
    writeLightU16(cursor, m_usXRatio);
    writeLightU16(cursor, m_usYRatio);
}

bool ImageAttributes::deserialize(LightByteReader& cursor, uint32_t) {
    uint32_t width = 0, height = 0;
    uint16_t xRatio = 0, yRatio = 0;
    if (!cursor.readU32(width) || !cursor.readU32(height) || !cursor.readU16(xRatio) || !cursor.readU16(yRatio))
        return false;
    m_uiOriginalWidth = width;
    m_uiOriginalHeight = height;
    m_usXRatio = xRatio;
    m_usYRatio = yRatio;
    return true;
}

// --- nodes and document objects -------------------------------------------------------------

uint64_t BaseChildObject::serializedLength() const { return kLightNodeHeaderLength; }

void BaseChildObject::serializeTo(uint8_t*& cursor) const {
    writeLightI32(cursor, width());
    writeLightI32(cursor, leftMargin());
}

bool BaseChildObject::deserialize(LightByteReader& cursor, uint32_t) {
    int32_t nodeWidth = 0, margin = 0;
    if (!cursor.readI32(nodeWidth) || !cursor.readI32(margin)) return false;
    setWidth(nodeWidth);
    setLeftMargin(margin);
    return true;
}

uint64_t DocumentObject::serializedLength() const { return kLightDocumentObjectHeadLength; }

void DocumentObject::serializeTo(uint8_t*& cursor) const {
    BaseChildObject::serializeTo(cursor);
    // The object's own fields: a table answers the list questions for its first cell, but keeps
    // fields of its own, and those are what the form carries.
    writeLightU8(cursor, m_bBulleted.load(std::memory_order_relaxed) ? 1 : 0);
    writeLightI32(cursor, bulletNumber.load(std::memory_order_relaxed));
    writeLightI32(cursor, level.load(std::memory_order_relaxed));
    writeLightI32(cursor, alignment());
}

bool DocumentObject::deserialize(LightByteReader& cursor, uint32_t version) {
    if (!BaseChildObject::deserialize(cursor, version)) return false;
    uint8_t bulleted = 0;
    int32_t number = 0, depth = 0, align = 0;
    if (!cursor.readU8(bulleted) || !cursor.readI32(number) || !cursor.readI32(depth) || !cursor.readI32(align))
        return false;
    m_bBulleted.store(bulleted != 0, std::memory_order_relaxed);
    bulletNumber.store(number, std::memory_order_relaxed);
    level.store(depth, std::memory_order_relaxed);
    _alignment.store(align, std::memory_order_relaxed);
    return true;
}

// --- blocks ---------------------------------------------------------------------------------

uint64_t TextBlock::serializedLength() const { return lightTextRecordLength(uint64_t(blockLength())); }

void TextBlock::serializeTo(uint8_t*& cursor) const {
    serializeLightTextRecord(this, text() ? text()->view() : std::u16string_view(), cursor);
}

bool TextBlock::deserialize(LightByteReader& cursor, uint32_t version) {
    uint32_t blockFlags = 0;
    Ref<StyleChange> style = deserializeLightBlockStyle(cursor, version, &blockFlags);
    uint32_t length = 0;
    if (!style || !cursor.readU32(length)) return false;
    const uint8_t* bytes = nullptr;
    if (!cursor.readBytes(size_t(length) * 2, bytes)) return false;
    std::u16string units(length, u'\0');
    for (uint32_t k = 0; k < length; ++k) units[k] = char16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    setStyle(std::move(style));
    setMText(MutableString::create(std::move(units)));
    setSlideNumberField((blockFlags & kLightSlideNumberFieldFlag) != 0);
    return true;
}

Ref<Data> ImageBlock::pngForWriting() const {
    if (lightWriteSessionPNGs) {
        auto found = lightWriteSessionPNGs->find(this);
        if (found != lightWriteSessionPNGs->end()) return found->second;
    }
    Picture* shown = const_cast<ImageBlock*>(this)->image();
    Ref<Data> png = shown ? picture::EncodePictureAsPNG(shown) : nullptr;
    if (!png) png = Data::create();
    if (lightWriteSessionPNGs) lightWriteSessionPNGs->emplace(this, png);
    return png;
}

uint64_t ImageBlock::serializedLength() const {
    return StyleChange::kSerializedLength + 4 + uint64_t(pngForWriting()->length()) +
           ImageAttributes::kSerializedLength;
}

void ImageBlock::serializeTo(uint8_t*& cursor) const {
    serializeLightBlockStyle(this, cursor);
    Ref<Data> png = pngForWriting();
    writeLightU32(cursor, uint32_t(png->length()));
    if (png->length() > 0) std::memcpy(cursor, png->bytes(), png->length());
    cursor += png->length();
    m_pImageAttributes->serializeTo(cursor);
}

bool ImageBlock::deserialize(LightByteReader& cursor, uint32_t version) {
    Ref<StyleChange> style = deserializeLightBlockStyle(cursor, version);
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    if (!style || !cursor.readU32(length) || !cursor.readBytes(length, bytes)) return false;
    Ref<ImageAttributes> read = make<ImageAttributes>();
    if (!read->deserialize(cursor, version)) return false;
    setStyle(std::move(style));
    // The decoder refuses pictures past its pixel limit: pasted data cannot ask for more.
    Ref<Picture> picture = picture::DecodePicture(bytes, length);
    if (picture) {
        const uint64_t pixels = uint64_t(picture->pixelWidth()) * picture->pixelHeight();
        if (pixels > cursor.picturePixelsLeft) picture = nullptr;
        else cursor.picturePixelsLeft -= pixels;
    }
    _image = nullptr;
    updateAttributes(picture.get());
    m_pImageAttributes->m_uiOriginalWidth = read->m_uiOriginalWidth;
    m_pImageAttributes->m_uiOriginalHeight = read->m_uiOriginalHeight;
    m_pImageAttributes->m_usXRatio = read->m_usXRatio;
    m_pImageAttributes->m_usYRatio = read->m_usYRatio;
    if (picture) {
        // What setupFromAttributes would decode again from the bytes just recorded.
        _image = std::move(picture);
        setWidth(TwipsToPixels(int32_t(std::min<uint32_t>(read->m_uiOriginalWidth, 0x7FFFFFFF))));
        setHeight(
            uint32_t(std::max(0, TwipsToPixels(int32_t(std::min<uint32_t>(read->m_uiOriginalHeight, 0x7FFFFFFF))))));
    } else {
        setupFromAttributes();
    }
    return true;
}

// --- paragraphs and tables ------------------------------------------------------------------

uint64_t Paragraph::serializedLength() const {
    uint64_t entries = 0;
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (isLightFormatBlock(object.get())) entries += 4 + cast<Block>(object.get())->serializedLength();
    return lightParagraphRecordLength(entries);
}

void Paragraph::serializeTo(uint8_t*& cursor) const {
    DocumentObject::serializeTo(cursor);
    uint32_t count = 0;
    if (objects())
        for (const Ref<Object>& object : objects()->objects()) count += isLightFormatBlock(object.get()) ? 1 : 0;
    writeLightU32(cursor, count);
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects()) {
        if (const auto* image = cast<ImageBlock>(object.get())) {
            writeLightU32(cursor, kLightImageBlockKind);
            image->serializeTo(cursor);
        } else if (const auto* text = cast<TextBlock>(object.get())) {
            writeLightU32(cursor, kLightTextBlockKind);
            text->serializeTo(cursor);
        }
    }
}

bool Paragraph::deserialize(LightByteReader& cursor, uint32_t version) {
    uint32_t count = 0;
    if (!DocumentObject::deserialize(cursor, version) || !cursor.readU32(count)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t kind = 0;
        if (!cursor.readU32(kind)) return false;
        Ref<Block> block;
        if (kind == kLightTextBlockKind) block = make<TextBlock>();
        else block = make<ImageBlock>();
        if (!block->deserialize(cursor, version)) return false;
        AddObject(std::move(block));
    }
    return true;
}

uint64_t Table::serializedLength() const {
    uint64_t length = DocumentObject::serializedLength() + 4;
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (const auto* row = cast<TableRow>(object.get())) length += row->serializedLength();
    return length;
}

void Table::serializeTo(uint8_t*& cursor) const {
    DocumentObject::serializeTo(cursor);
    uint32_t count = 0;
    if (objects())
        for (const Ref<Object>& object : objects()->objects()) count += cast<TableRow>(object.get()) ? 1 : 0;
    writeLightU32(cursor, count);
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects())
        if (const auto* row = cast<TableRow>(object.get())) row->serializeTo(cursor);
}

bool Table::deserialize(LightByteReader& cursor, uint32_t version) {
    if (cursor.tableDepth >= kLightMaximumTableDepth) return false;
    uint32_t count = 0;
    if (!DocumentObject::deserialize(cursor, version) || !cursor.readU32(count)) return false;
    ++cursor.tableDepth;
    bool complete = true;
    for (uint32_t k = 0; k < count && complete; ++k) {
        Ref<TableRow> row = make<TableRow>();
        // The cells share the row's width as they come: it is the table's from the start.
        row->setWidth(width());
        complete = row->deserialize(cursor, version);
        if (complete) AddObject(std::move(row));
    }
    --cursor.tableDepth;
    return complete;
}

uint64_t TableRow::serializedLength() const {
    uint64_t length = 4;
    for (int32_t k = 0, n = cellCount(); k < n; ++k)
        if (const TableCell* cell = cellAtIndex(k)) length += cell->serializedLength(cell->objects());
    return length;
}

void TableRow::serializeTo(uint8_t*& cursor) const {
    uint32_t count = 0;
    for (int32_t k = 0, n = cellCount(); k < n; ++k) count += cellAtIndex(k) ? 1 : 0;
    writeLightU32(cursor, count);
    for (int32_t k = 0, n = cellCount(); k < n; ++k)
        if (const TableCell* cell = cellAtIndex(k)) cell->serialize(cell->objects(), cursor);
}

bool TableRow::deserialize(LightByteReader& cursor, uint32_t) {
    uint32_t count = 0;
    if (!cursor.readU32(count)) return false;
    bool complete = true;
    for (uint32_t k = 0; k < count && complete; ++k) {
        Ref<TableCell> cell = make<TableCell>();
        complete = cell->deserialize(cursor, cell->objects());
        // Shared out once below: sharing after every cell costs the square of the count.
        if (complete) BaseChildObject::AddObject(std::move(cell));
    }
    updateCellWidths();
    return complete;
}

bool TableCell::deserialize(LightByteReader& cursor, MutableArray* list, uint32_t version) {
    if (version == 0 && !cursor.skip(4)) return false;
    return DocumentObjectContainer::deserialize(cursor, list, version);
}

// --- container forms ------------------------------------------------------------------------

uint64_t DocumentObjectContainer::serializedLength(const Array* list) const {
    uint64_t entries = 0;
    if (list)
        for (const Ref<Object>& object : *list)
            if (isLightFormatObject(object.get()))
                entries += 4 + cast<DocumentObject>(object.get())->serializedLength();
    return lightContainerFormLength(entries);
}

void DocumentObjectContainer::serialize(const Array* list, uint8_t*& cursor) const {
    writeLightU32(cursor, kLightFormatVersion);
    uint32_t count = 0;
    if (list)
        for (const Ref<Object>& object : *list) count += isLightFormatObject(object.get()) ? 1 : 0;
    writeLightU32(cursor, count);
    if (list)
        for (const Ref<Object>& object : *list) {
            if (!isLightFormatObject(object.get())) continue;
            writeLightU32(cursor, cast<Paragraph>(object.get()) ? kLightParagraphKind : kLightTableKind);
            cast<DocumentObject>(object.get())->serializeTo(cursor);
        }
    writeLightU32(cursor, m_colBackground());
}

bool DocumentObjectContainer::deserialize(LightByteReader& cursor, MutableArray* list) {
    uint32_t version = 0;
    return cursor.readU32(version) && deserialize(cursor, list, version);
}

bool DocumentObjectContainer::deserialize(LightByteReader& cursor, MutableArray* list, uint32_t version) {
    uint32_t count = 0;
    if (!list || !cursor.readU32(count)) return false;
    const bool ownChildren = list == objects();
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t kind = 0;
        if (!cursor.readU32(kind)) return false;
        Ref<DocumentObject> object;
        if (kind == kLightParagraphKind) {
            object = Paragraph::initWithText(String::literal(u"").get());
        } else {
            object = make<Table>();
            object->setWidth(width());
        }
        if (!object->deserialize(cursor, version)) return false;
        if (ownChildren) AddObject(std::move(object));
        else list->addObject(std::move(object));
    }
    uint32_t background = 0;
    if (!cursor.readU32(background)) return false;
    setBackgroundColour(background);
    return true;
}

Ref<Data> DocumentObjectContainer::dataFromDocumentObjects(const Array* list) const {
    LightFormatWriteSession session;
    collectLightFileFaces(list, *lightWriteSessionCurrent);
    const uint64_t length = serializedLength(list) + lightFileFaceListLength(*lightWriteSessionCurrent);
    if (length > std::numeric_limits<uint32_t>::max()) return nullptr;
    Ref<MutableData> data;
    try {
        data = MutableData::create();
        data->setLength(size_t(length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    uint8_t* cursor = data->mutableBytes();
    serialize(list, cursor);
    writeLightFileFaceList(*lightWriteSessionCurrent, cursor);
    if (cursor != data->mutableBytes() + length) return nullptr;
    return data;
}

LightTableRowWriter::LightTableRowWriter(const DocumentObjectContainer* container, const Table* table,
                                         uint32_t rowCount)
    : m_container(container), m_rowCount(rowCount) {
    // The container form's head with its one entry, and the table's record up to its rows.
    m_bytes.resize(12 + table->DocumentObject::serializedLength() + 4);
    uint8_t* cursor = m_bytes.data();
    writeLightU32(cursor, kLightFormatVersion);
    writeLightU32(cursor, 1);
    writeLightU32(cursor, kLightTableKind);
    table->DocumentObject::serializeTo(cursor);
    writeLightU32(cursor, rowCount);
    m_failed = cursor != m_bytes.data() + m_bytes.size();
}

LightTableRowWriter::~LightTableRowWriter() = default;

// The rows of a table copied from a sheet are alike, so the first row's length times the rows
// announced is about the whole form: reserved at once, the bytes are not copied at every doubling
// of a form of megabytes. The bound keeps a first row of long texts over a long selection from
// taking far more than the rest will need; past it the vector grows as before.
void LightTableRowWriter::reserveFromFirstRow(uint64_t rowLength) {
    if (m_rowsWritten != 1) return;
    constexpr uint64_t kMostReservedForRows = uint64_t(1) << 26;
    const uint64_t estimate = std::min(uint64_t(m_bytes.size()) + rowLength * m_rowCount + 4, kMostReservedForRows);
    try {
        if (estimate > m_bytes.capacity()) m_bytes.reserve(size_t(estimate));
    } catch (const std::bad_alloc&) {
        // Growing as the rows come still works.
    }
}

uint8_t* LightTableRowWriter::grow(uint64_t length) {
    // The closing colour's four bytes must fit under the bound too.
    if (m_bytes.size() + length + 4 > std::numeric_limits<uint32_t>::max()) return nullptr;
    reserveFromFirstRow(length);
    const size_t start = m_bytes.size();
    try {
        m_bytes.resize(start + size_t(length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_bytes.data() + start;
}

void LightTableRowWriter::writeRow(const TableRow* row) {
    ++m_rowsWritten;
    uint8_t* cursor = m_failed || !row ? nullptr : grow(row->serializedLength());
    if (!cursor) {
        m_failed = true;
        return;
    }
    row->serializeTo(cursor);
    m_failed = cursor != m_bytes.data() + m_bytes.size();
}

namespace {

// The one text block of a cell holding one paragraph of one block, else none.
const TextBlock* lightLoneTextBlock(const TableCell* cell, const Paragraph*& paragraph) {
    const MutableArray* list = cell ? cell->objects() : nullptr;
    if (!list || list->count() != 1) return nullptr;
    paragraph = cast<Paragraph>(list->objectAtIndex(0));
    const MutableArray* blocks = paragraph ? paragraph->objects() : nullptr;
    if (!blocks || blocks->count() != 1) return nullptr;
    return cast<TextBlock>(blocks->objectAtIndex(0));
}

}  // namespace

void LightTableRowWriter::writeRowWithTexts(const TableRow* row, std::span<const std::u16string_view> texts) {
    ++m_rowsWritten;
    if (m_failed || !row || size_t(row->cellCount()) != texts.size()) {
        m_failed = true;
        return;
    }
    // Each cell's container form of one paragraph entry holding one text block entry, less the
    // text's own units.
    constexpr uint64_t kCellFixedLength =
        lightContainerFormLength(4 + lightParagraphRecordLength(4 + lightTextRecordLength(0)));
    uint64_t length = 4;
    for (std::u16string_view text : texts) length += kCellFixedLength + 2 * uint64_t(text.size());
    uint8_t* cursor = grow(length);
    if (!cursor) {
        m_failed = true;
        return;
    }
    writeLightU32(cursor, uint32_t(texts.size()));
    for (size_t k = 0; k < texts.size(); ++k) {
        const TableCell* cell = row->cellAtIndex(int32_t(k));
        const Paragraph* paragraph = nullptr;
        const TextBlock* block = lightLoneTextBlock(cell, paragraph);
        if (!block) {
            m_failed = true;
            return;
        }
        writeLightU32(cursor, kLightFormatVersion);
        writeLightU32(cursor, 1);
        writeLightU32(cursor, kLightParagraphKind);
        paragraph->DocumentObject::serializeTo(cursor);
        writeLightU32(cursor, 1);
        writeLightU32(cursor, kLightTextBlockKind);
        serializeLightTextRecord(block, texts[k], cursor);
        writeLightU32(cursor, cell->m_colBackground());
    }
    m_failed = cursor != m_bytes.data() + m_bytes.size();
}

Ref<Data> LightTableRowWriter::finish() {
    if (m_failed || m_rowsWritten != m_rowCount) return nullptr;
    const size_t start = m_bytes.size();
    m_bytes.resize(start + 4);
    uint8_t* cursor = m_bytes.data() + start;
    writeLightU32(cursor, m_container->m_colBackground());
    m_failed = true;  // the bytes are handed over
    return Data::create(std::move(m_bytes));
}

Ref<MutableArray> DocumentObjectContainer::documentObjectsFromData(const Data* data) {
    if (!data) return nullptr;
    Ref<MutableArray> list = MutableArray::create();
    LightByteReader cursor(data->bytes(), data->length());
    if (!deserialize(cursor, list.get())) return nullptr;
    readLightFileFaceList(cursor);
    return list;
}

// --- pasting ---------------------------------------------------------------------------------

namespace {

bool lightTableHoldsACell(const Table* table) {
    if (const Array* rows = table->objects())
        for (const Ref<Object>& object : rows->objects())
            if (const auto* row = cast<TableRow>(object.get()); row && row->cellCount() > 0) return true;
    return false;
}

}  // namespace

void PrepareLightObjectsForPaste(MutableArray* objects) {
    if (!objects) return;
    for (uint32_t k = objects->count(); k-- > 0;) {
        auto* table = cast<Table>(objects->objectAtIndex(k));
        if (!table) continue;
        if (!lightTableHoldsACell(table)) {
            objects->removeObjectAtIndex(k);
            continue;
        }
        // A row of no cells gives the caret and the undo no cell to find their places in either.
        MutableArray* rows = table->objects();
        for (uint32_t r = rows->count(); r-- > 0;)
            if (auto* row = cast<TableRow>(rows->objectAtIndex(r)); row && row->cellCount() == 0)
                rows->removeObjectAtIndex(r);
        for (const Ref<Object>& rowObject : rows->objects()) {
            auto* row = cast<TableRow>(rowObject.get());
            for (int32_t c = 0, n = row ? row->cellCount() : 0; c < n; ++c) {
                TableCell* cell = row->cellAtIndex(c);
                if (!cell) continue;
                PrepareLightObjectsForPaste(cell->objects());
                if (cell->objects()->count() == 0)
                    cell->addDocumentObject(Paragraph::initWithText(String::literal(u"").get()));
            }
        }
    }
}

}  // namespace tsr
