/*
 * Flattens a light document tree into a run of UTF-16 units in two walks, one that counts and one
 * that stores. Both walks feed the same two templates, and the sink passed in decides whether a
 * unit adds to a total or lands in the buffer. The count matches what is written only while the
 * tree, the terminate flag and the textual flag are the same for both walks.
 */
#include "app/wordprocessor/light/TextDocumentIterators.h"

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace {

// The one description of what a node's end and a block emit, followed by both passes so that the
// length counted is the length written. Sink::put takes one UTF-16 unit, Sink::putText a run.
template <class Sink>
void emitTextOfNodeEnd(DocumentIterator& pass, BaseChildObject* node, int32_t index, int32_t count, bool textual,
                       bool terminate, Sink& sink) {
    // The document's own end depends on the terminate flag alone; for other nodes EmitEndParagraph
    // decides from the node's place among its siblings.
    if (cast<Document>(node) ? !terminate : !pass.EmitEndParagraph(node, index, count)) return;
    // Leaves before the CR LF below, so a cell in the textual form ends with exactly one unit.
    if (textual && cast<TableCell>(node)) {
        sink.put(0x0007);
        return;
    }
    sink.put(0x000D);
    if (textual) sink.put(0x000A);
}

template <class Sink>
void emitTextOfBlock(Block* block, Sink& sink) {
    auto* text = cast<TextBlock>(block);
    if (!text) {
        sink.put(0x0001);
        return;
    }
    const String* characters = text->text();
    // Comes before the link test, so a link without text emits nothing at all, neither field marks
    // nor address.
    if (!characters || characters->length() == 0) return;
    auto* link = cast<HyperTextBlock>(text);
    if (!link) {
        sink.putText(characters->view());
        return;
    }
    // Address "a" with text "b" gives 17 units: 0x13, the 11 of the opening literal, a, the
    // closing quote, 0x14, b, 0x15. Without an address the quotes stay, with nothing between them.
    sink.put(0x0013);
    sink.putText(u"HYPERLINK \"");
    if (const String* url = link->urlString()) sink.putText(url->view());
    sink.put(0x0022);
    sink.put(0x0014);
    sink.putText(characters->view());
    sink.put(0x0015);
}

// Holds only a reference, so a new sink for each callback still adds to the totals kept in the
// pass.
struct TextLengthSink {
    TextLengthDocumentIterator& pass;
    void put(char16_t unit) {
        ++pass.m_ulTextLength;
        if (unit >= 0x0100) pass.m_bUnicode = true;
    }
    void putText(std::u16string_view units) {
        pass.m_ulTextLength += uint32_t(units.size());
        // Once the flag is set it stays set, so later runs need no scan.
        if (!pass.m_bUnicode)
            for (char16_t unit : units)
                if (unit >= 0x0100) {
                    pass.m_bUnicode = true;
                    break;
                }
    }
};

struct TextCopySink {
    TextCopyDocumentIterator& pass;
    void put(char16_t unit) { pass.AddCharacter(unit); }
    void putText(std::u16string_view units) {
        // A run that fits is stored in one go; one that does not goes a unit at a time, to fail
        // where the first unit that does not fit would.
        const uint64_t size = uint64_t(units.size()) * (pass.m_bUnicode ? 2 : 1);
        // The first test keeps the unsigned subtraction from wrapping when the offset was moved
        // past the end. With 10 bytes, offset 8 and a wide run of 3 units, 6 bytes are needed and
        // 2 are left: the loop stores one unit and the second raises.
        if (pass.m_ulOffset > pass.m_ulBufferSize || pass.m_ulBufferSize - pass.m_ulOffset < size) {
            for (char16_t unit : units) pass.AddCharacter(unit);
            return;
        }
        uint8_t* out = pass.m_szTextBuffer + pass.m_ulOffset;
        if (pass.m_bUnicode) {
            for (size_t i = 0; i < units.size(); ++i) {
                out[2 * i] = uint8_t(units[i] & 0xFF);
                out[2 * i + 1] = uint8_t(units[i] >> 8);
            }
        } else {
            // Only the low byte is kept, so U+2026 would become 0x26; the narrow form suits only
            // text whose length pass left m_bUnicode false.
            for (size_t i = 0; i < units.size(); ++i) out[i] = uint8_t(units[i] & 0xFF);
        }
        pass.m_ulOffset += uint32_t(size);
    }
};

}  // namespace

TextLengthDocumentIterator::TextLengthDocumentIterator(bool terminate) : m_bTerminateText(terminate) {}

void TextLengthDocumentIterator::HandleObjectEnd(BaseChildObject* node, int32_t, int32_t index, int32_t count) {
    TextLengthSink sink{*this};
    emitTextOfNodeEnd(*this, node, index, count, m_bTextualOutput, m_bTerminateText, sink);
}

void TextLengthDocumentIterator::HandleLeaf(Block* block, int32_t) {
    TextLengthSink sink{*this};
    emitTextOfBlock(block, sink);
}

// A null buffer counts as size 0, so the first character raises instead of being written through
// the null pointer.
TextCopyDocumentIterator::TextCopyDocumentIterator(bool wide, uint8_t* buffer, uint32_t bufferSize, bool terminate)
    : m_bUnicode(wide), m_szTextBuffer(buffer), m_bTerminateText(terminate), m_ulBufferSize(buffer ? bufferSize : 0) {}

void TextCopyDocumentIterator::HandleObjectEnd(BaseChildObject* node, int32_t, int32_t index, int32_t count) {
    TextCopySink sink{*this};
    emitTextOfNodeEnd(*this, node, index, count, m_bTextualOutput, m_bTerminateText, sink);
}

void TextCopyDocumentIterator::HandleLeaf(Block* block, int32_t) {
    TextCopySink sink{*this};
    emitTextOfBlock(block, sink);
}

void TextCopyDocumentIterator::AddCharacter(uint16_t character) {
    const uint32_t size = m_bUnicode ? 2 : 1;
    if (m_ulOffset > m_ulBufferSize || m_ulBufferSize - m_ulOffset < size)
        throw Exception("NSRangeException", "the text does not fit the buffer its length was counted for");
    m_szTextBuffer[m_ulOffset++] = uint8_t(character & 0xFF);
    if (m_bUnicode) m_szTextBuffer[m_ulOffset++] = uint8_t(character >> 8);
}

void TextCopyDocumentIterator::AddString(const String* string) {
    if (!string) return;
    for (char16_t unit : string->view()) AddCharacter(unit);
}

}  // namespace tsr
