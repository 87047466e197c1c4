#include "engine/formats/doc/DocPlainText_Print.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCTextEncoding.h"
#include "engine/formats/doc/DocHelper_Text.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/MappedFileInputStream.h"

namespace tsr {
namespace DocPlainText {

namespace {

// Text handed on once this much has gathered; a character adds at most a held tab and four bytes,
// a run of printable ones eight at once.
constexpr size_t kDocPrintChunk = 64 * 1024;
constexpr size_t kDocPrintSlack = 16;
// The text behind the print position is let go this much at a time.
constexpr size_t kDocPrintReleaseStep = 1024 * 1024;

// Whether each 16-bit character of a little-endian word is printable ASCII (0x20-0x7E): with every
// lane at most 0x7F, adding 0x60 sets a lane's bit 7 from 0x20 up and adding 1 sets it at 0x7F
// only, no carry leaving its lane.
constexpr bool docPrintableWide4(uint64_t v) {
    constexpr uint64_t kBit7 = 0x0080008000800080ull;
    return (v & 0xFF80FF80FF80FF80ull) == 0 && ((v + 0x0060006000600060ull) & kBit7) == kBit7 &&
           ((v + 0x0001000100010001ull) & kBit7) == 0;
}

// The same for eight 8-bit characters, which the code page leaves as they are below 0x80.
constexpr bool docPrintableNarrow8(uint64_t v) {
    constexpr uint64_t kBit7 = 0x8080808080808080ull;
    return (v & kBit7) == 0 && ((v + 0x6060606060606060ull) & kBit7) == kBit7 &&
           ((v + 0x0101010101010101ull) & kBit7) == 0;
}

char* putDocPrintUTF8(char* out, uint32_t ch) {
    if (ch < 0x80) {
        *out++ = char(ch);
    } else if (ch < 0x800) {
        *out++ = char(0xC0 | (ch >> 6));
        *out++ = char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        *out++ = char(0xE0 | (ch >> 12));
        *out++ = char(0x80 | ((ch >> 6) & 0x3F));
        *out++ = char(0x80 | (ch & 0x3F));
    } else {
        *out++ = char(0xF0 | (ch >> 18));
        *out++ = char(0x80 | ((ch >> 12) & 0x3F));
        *out++ = char(0x80 | ((ch >> 6) & 0x3F));
        *out++ = char(0x80 | (ch & 0x3F));
    }
    return out;
}

}  // namespace

bool PrintMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink) {
    const bool unicode = document->m_bUnicodeText;
    const size_t width = unicode ? 2 : 1;
    // The text in CP order: where it lies in the file, or the text buffer. Past the buffer a
    // character reads as 0, which prints nothing and changes no state; so do the zeros that fill
    // the buffer past its pieces.
    std::vector<DOCDocument::DocTextInFilePiece> pieces = document->m_TextInFile_;
    if (pieces.empty()) {
        pieces.push_back(
            {document->m_szTextBuffer.data(),
             uint32_t(std::min<size_t>(document->m_cpFullTextLength, document->m_szTextBuffer.size() / width))});
    }
    // The main story's stretches of text in CP order, the deleted and the hidden text cut out.
    // A symbol's stand-in ("(") is a stretch of its own that names the symbol's code.
    struct DocPrintStretch {
        const uint8_t* bytes;
        uint32_t count;
        uint32_t cp;
        uint16_t symbol = 0;
    };
    std::vector<DocPrintStretch> stretches;
    {
        const std::vector<std::pair<uint32_t, uint32_t>> deleted = DocHelper::GetTextLeftOutOfPlainText(document);
        const std::vector<std::pair<uint32_t, uint16_t>> symbols = DocHelper::GetSymbolCharacters(document);
        auto symbol = symbols.begin();
        const auto addStretch = [&](const uint8_t* bytes, uint32_t from, uint32_t stop) {
            while (symbol != symbols.end() && symbol->first < from) ++symbol;
            for (; symbol != symbols.end() && symbol->first < stop; ++symbol) {
                if (symbol->first > from) stretches.push_back({bytes, symbol->first - from, from});
                bytes += size_t(symbol->first - from) * width;
                stretches.push_back({bytes, 1, symbol->first, symbol->second});
                bytes += width;
                from = symbol->first + 1;
            }
            if (stop > from) stretches.push_back({bytes, stop - from, from});
        };
        size_t next = 0;
        uint32_t remaining = document->GetMainDocumentSize();
        uint32_t at = 0;
        for (const DOCDocument::DocTextInFilePiece& piece : pieces) {
            const uint32_t count = std::min(piece.cpCount, remaining);
            remaining -= count;
            uint32_t from = at;
            const uint32_t end = at + count;
            while (from < end) {
                while (next < deleted.size() && deleted[next].second <= from) ++next;
                const uint32_t cut = next < deleted.size() ? std::max(deleted[next].first, from) : end;
                const uint32_t stop = std::min(cut, end);
                if (stop > from) addStretch(piece.bytes + size_t(from - at) * width, from, stop);
                from = next < deleted.size() && cut < end ? std::min(deleted[next].second, end) : end;
            }
            at = end;
        }
    }
    const DocParagraphRunFinder paragraphs(document);
    const std::unique_ptr<char[]> buffer(new char[kDocPrintChunk + kDocPrintSlack]);
    char* const chunkEnd = buffer.get() + kDocPrintChunk;
    char* out = buffer.get();
    // One entry per open field, true while its instruction is being read; inInstructions counts the
    // true ones, and text inside any instruction is left out.
    std::vector<bool> fields;
    size_t inInstructions = 0;
    // The instruction of the innermost field, kept while short, for a phonetic guide's base text.
    std::u16string instruction;
    uint16_t pendingHigh = 0;
    // The last tab is held back until something follows it: a row end takes back the tab before
    // it, which may belong to the block already handed on.
    bool tabHeld = false;
    // A list paragraph's label and a note reference's number, as the plain-text writer shows them.
    ReaderMarks marks(document);
    bool paragraphStart = true;
    // Puts a mark's text, the held tab first, after handing on the block where the text would
    // not leave the slack whole; false where the sink refused the block.
    const auto putMark = [&](const std::string& mark) {
        if (mark.empty()) return true;
        if (out + mark.size() + 1 > chunkEnd) {
            if (!sink(buffer.get(), size_t(out - buffer.get()))) return false;
            out = buffer.get();
        }
        if (tabHeld) *out++ = '\t';
        tabHeld = false;
        // Labels and note numbers are at most a few hundred bytes, far under a block.
        const size_t length = std::min(mark.size(), size_t(chunkEnd - out));
        std::memcpy(out, mark.data(), length);
        out += length;
        return true;
    };
    const auto putLabel = [&](uint32_t cp) {
        paragraphStart = false;
        return !fields.empty() || putMark(marks.LabelAt(paragraphs, cp));
    };
    for (const DocPrintStretch& stretch : stretches) {
        const uint32_t count = stretch.count;
        const uint8_t* text = stretch.bytes;
        uint32_t cp = stretch.cp;
        // Printed from a file's mapping, the text's pages behind the print position are let go as
        // it moves on (pages still the file's only, so a buffer or a changed page stays): at the
        // end the whole text was resident beside the runs, a fifth of the peak.
        const uint8_t* releasedTo = text;
        if (paragraphStart && !putLabel(cp)) return false;
        if (stretch.symbol && inInstructions == 0 &&
            (unicode ? uint16_t(text[0] | (text[1] << 8)) : DOCTextEncoding::ByteToChar(text[0])) == u'(') {
            if (out >= chunkEnd) {
                if (!sink(buffer.get(), size_t(out - buffer.get()))) return false;
                out = buffer.get();
            }
            if (tabHeld) *out++ = '\t';
            tabHeld = false;
            out = putDocPrintUTF8(out, stretch.symbol);
            continue;
        }
        for (uint32_t i = 0; i < count; ++i, ++cp) {
            if (out >= chunkEnd) {
                if (!sink(buffer.get(), size_t(out - buffer.get()))) return false;
                out = buffer.get();
                const uint8_t* printedTo = text + size_t(i) * width;
                if (size_t(printedTo - releasedTo) >= kDocPrintReleaseStep) {
                    MappedFileInputStream::ReleaseUnchangedPages(releasedTo, uint32_t(printedTo - releasedTo));
                    releasedTo = printedTo;
                }
            }
            if (paragraphStart && !putLabel(cp)) return false;
            const uint16_t ch = unicode ? uint16_t(text[2 * size_t(i)] | (text[2 * size_t(i) + 1] << 8))
                                        : DOCTextEncoding::ByteToChar(text[i]);
            // Most of a document: printable ASCII outside field instructions, taken a run at a
            // time up to the block's end; a run changes no state after its first character.
            if (ch >= 0x20 && ch < 0x7F && inInstructions == 0) {
                if (tabHeld) *out++ = '\t';
                tabHeld = false;
                pendingHigh = 0;
                *out++ = char(ch);
                // A word of characters at a time while the run lasts.
                if constexpr (std::endian::native == std::endian::little) {
                    uint64_t word = 0;
                    if (unicode) {
#if defined(__SSE2__)
                        // Eight characters at a time where the processor compares them side by side:
                        // as signed 16-bit lanes, 0x20-0x7E is above 0x1F and below 0x7F, and any
                        // lane from 0x8000 is below 0x1F.
                        const __m128i below = _mm_set1_epi16(0x1F), above = _mm_set1_epi16(0x7F);
                        while (i + 8 < count && out < chunkEnd) {
                            const __m128i lanes =
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * size_t(i + 1)));
                            const __m128i printable =
                                _mm_and_si128(_mm_cmpgt_epi16(lanes, below), _mm_cmplt_epi16(lanes, above));
                            if (_mm_movemask_epi8(printable) != 0xFFFF) break;
                            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lanes, lanes));
                            out += 8;
                            i += 8;
                            cp += 8;
                        }
#endif
                        while (i + 4 < count && out < chunkEnd) {
                            std::memcpy(&word, text + 2 * size_t(i + 1), sizeof word);
                            if (!docPrintableWide4(word)) break;
                            out[0] = char(word);
                            out[1] = char(word >> 16);
                            out[2] = char(word >> 32);
                            out[3] = char(word >> 48);
                            out += 4;
                            i += 4;
                            cp += 4;
                        }
                    } else {
                        while (i + 8 < count && out < chunkEnd) {
                            std::memcpy(&word, text + size_t(i + 1), sizeof word);
                            if (!docPrintableNarrow8(word)) break;
                            std::memcpy(out, &word, sizeof word);
                            out += 8;
                            i += 8;
                            cp += 8;
                        }
                    }
                }
                while (i + 1 < count && out < chunkEnd) {
                    const uint16_t next =
                        unicode ? uint16_t(text[2 * size_t(i + 1)] | (text[2 * size_t(i + 1) + 1] << 8)) : text[i + 1];
                    if (next < 0x20 || next >= 0x7F) break;
                    *out++ = char(next);
                    ++i;
                    ++cp;
                }
                continue;
            }
            if (ch == 0x13) {
                fields.push_back(true);
                ++inInstructions;
                instruction.clear();
                continue;
            }
            if (ch == 0x14) {
                if (!fields.empty() && fields.back()) {
                    fields.back() = false;
                    --inInstructions;
                }
                continue;
            }
            if (ch == 0x15) {
                if (!fields.empty()) {
                    // A field that ends in its instruction shows no result: a phonetic guide
                    // shows its base.
                    std::u16string base;
                    if (fields.back()) {
                        --inInstructions;
                        PhoneticGuideBaseText(instruction, base);
                    }
                    fields.pop_back();
                    instruction.clear();
                    for (char16_t unit : base) {
                        if (inInstructions != 0) break;
                        if (out >= chunkEnd) {
                            if (!sink(buffer.get(), size_t(out - buffer.get()))) return false;
                            out = buffer.get();
                        }
                        if (const uint32_t point = PlainCodePoint(unit, pendingHigh)) {
                            if (tabHeld) *out++ = '\t';
                            tabHeld = false;
                            out = putDocPrintUTF8(out, point);
                        }
                    }
                }
                continue;
            }
            if (inInstructions != 0) {
                if (fields.back() && instruction.size() < kMaxKeptFieldInstruction) instruction += char16_t(ch);
                continue;
            }
            switch (ch) {
                case 0x0D:
                case 0x0B:
                case 0x0C:
                    if (tabHeld) *out++ = '\t';
                    tabHeld = false;
                    *out++ = '\n';
                    paragraphStart = ch != 0x0B;
                    continue;
                case 0x02:
                    if (!putMark(marks.NoteNumberAt(cp))) return false;
                    continue;
                case 0x07:
                    paragraphStart = true;
                    if (paragraphs.MarkEndsRow(cp)) {
                        // The row's last cell has ended its line already.
                        *out++ = '\n';
                        tabHeld = false;
                        continue;
                    }
                    [[fallthrough]];
                case 0x09:
                    if (tabHeld) *out++ = '\t';
                    tabHeld = true;
                    continue;
                case 0x1E:
                    if (tabHeld) *out++ = '\t';
                    tabHeld = false;
                    *out++ = '-';
                    continue;
                case kDocOptionalHyphen:
                    if (tabHeld) *out++ = '\t';
                    tabHeld = false;
                    out = putDocPrintUTF8(out, kSoftHyphen);
                    continue;
                default: break;
            }
            const uint32_t point = PlainCodePoint(ch, pendingHigh);
            if (!point) continue;
            if (tabHeld) *out++ = '\t';
            tabHeld = false;
            out = putDocPrintUTF8(out, point);
        }
    }
    if (tabHeld) *out++ = '\t';
    return out == buffer.get() || sink(buffer.get(), size_t(out - buffer.get()));
}

}  // namespace DocPlainText
}  // namespace tsr
