#pragma once
// The main story of a read DOC file as plain UTF-8, for the command line until the conversion
// into the rich-text model lands: paragraph marks, section marks and line breaks become newlines,
// the cells of a table row are separated by tabs, field instructions are left out (their results
// stay), and the other control characters are dropped. For a text file of one line per paragraph,
// each cell ends its line instead and the references of automatically numbered notes show their
// numbers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tsr {

class DOCDocument;

namespace DocPlainText {

std::string MainStoryUTF8(DOCDocument* document);
// The same text handed to sink a few kilobytes at a time as it is made, so that a caller writing
// it out never holds the whole of it beside the document; stops and answers false as soon as the
// sink answers false.
bool WriteMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink,
                        bool textFile = false);

// What the main story holds, counted from its text and runs: paragraphs (paragraph marks and the
// ends of cells and sections, not of rows), tables (outermost ones: a run of rows that a paragraph
// outside any table ends), and pictures: the special characters of inline pictures (and embedded
// objects, which show as one) and of floating drawings (pictures and drawn shapes).
struct MainStoryCounts {
    uint32_t paragraphs = 0;
    uint32_t tables = 0;
    uint32_t inlinePictures = 0;
    uint32_t floatingDrawings = 0;
};
MainStoryCounts CountMainStory(DOCDocument* document);

// What one UTF-16 unit of the text adds to plain text, for both writers: 0 for nothing (a control
// character, a C1 code — the bytes the 8-bit code page leaves unassigned keep such values — a high
// surrogate, which waits in pendingHigh for its pair, or a low one without it), else the code point.
inline uint32_t PlainCodePoint(uint16_t ch, uint16_t& pendingHigh) {
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
    if (ch >= 0xD800 && ch < 0xDC00) {
        pendingHigh = ch;
        return 0;
    }
    const uint16_t high = pendingHigh;
    pendingHigh = 0;
    if (ch >= 0xDC00 && ch < 0xE000) return high ? 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (ch - 0xDC00) : 0;
    return ch;
}

}  // namespace DocPlainText
}  // namespace tsr
