#pragma once
// A light document as one flat run of characters, in two walks over the same tree: the length
// pass counts the characters and finds whether each fits in 8 bits; the copy pass writes them, one
// byte (ISO 8859-1) or two (UTF-16LE) a character, into a buffer sized from that count. Paragraph
// and row marks are CR, or CR LF in the textual form; a cell ends with CR, or U+0007 in the
// textual form; a picture is U+0001; a link is a HYPERLINK field around its text.
#include <cstdint>

#include "app/wordprocessor/light/DocumentIterator.h"
#include "platform/foundation/String.h"

namespace tsr {

class TextLengthDocumentIterator : public DocumentIterator {
public:
    // Length 0, narrow, not textual; the caller sets m_bTextualOutput before the walk.
    explicit TextLengthDocumentIterator(bool terminate);

    void HandleObjectEnd(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
    void HandleLeaf(Block* block, int32_t depth) override;

    // Set once a character at U+0100 or above was counted; never reset.
    bool m_bUnicode = false;
    // Characters, not bytes.
    uint32_t m_ulTextLength = 0;
    bool m_bTextualOutput = false;
    // One more end mark after the whole document.
    bool m_bTerminateText = false;
};

class TextCopyDocumentIterator : public DocumentIterator {
public:
    // Writes from byte 0 of the buffer, which holds bufferSize bytes and stays the caller's. A
    // character that would not fit ends the walk (Document::Iterate answers false) with what
    // fitted written: the tree changed since the length pass, or that pass had other settings.
    TextCopyDocumentIterator(bool wide, uint8_t* buffer, uint32_t bufferSize, bool terminate);

    void HandleObjectEnd(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
    void HandleLeaf(Block* block, int32_t depth) override;
    // The low byte, then in the wide form the high byte; raises "NSRangeException" and writes
    // nothing when they do not fit.
    void AddCharacter(uint16_t character);
    // Each UTF-16 unit in order; nothing for no string.
    void AddString(const String* string);

    bool m_bUnicode = false;
    uint8_t* m_szTextBuffer = nullptr;
    // The byte of the next write; the caller may move it before the walk (past a byte-order
    // mark). After the walk, the bytes written including that start.
    uint32_t m_ulOffset = 0;
    bool m_bTextualOutput = false;
    bool m_bTerminateText = false;
    const uint32_t m_ulBufferSize;
};

}  // namespace tsr
