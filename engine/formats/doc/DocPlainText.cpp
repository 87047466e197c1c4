#include "engine/formats/doc/DocPlainText.h"

#include <algorithm>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/PropertyRuns.h"

namespace tsr {
namespace DocPlainText {

namespace {

constexpr uint16_t kDocSprmPFTtp = 0x2417;
constexpr uint16_t kDocSprmPFInnerTtp = 0x244C;

void appendDocUTF8(std::string& out, uint32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

// A 0x07 ends a row when its paragraph is a row end; otherwise it ends a cell.
bool docMarkEndsRow(DOCDocument* document, uint32_t cp) {
    PAPX* paragraph = document->FindPAPX(document->GetTextPosition(cp));
    if (!paragraph) return false;
    return paragraph->FindSPRM(kDocSprmPFTtp) || paragraph->FindSPRM(kDocSprmPFInnerTtp);
}

}  // namespace

std::string MainStoryUTF8(DOCDocument* document) {
    std::string out;
    const uint32_t end = std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength);
    // Mostly one byte a character, and room for the caller's closing newline: growing by doubling
    // held the old and the new buffer at once, at the read's peak.
    out.reserve(size_t(end) + 1);
    // One entry per open field: true while its instruction is being read.
    std::vector<bool> fields;
    uint16_t pendingHigh = 0;
    for (uint32_t cp = 0; cp < end; ++cp) {
        const uint16_t ch = document->GetTextChar(cp);
        if (ch == 0x13) {
            fields.push_back(true);
            continue;
        }
        if (ch == 0x14) {
            if (!fields.empty()) fields.back() = false;
            continue;
        }
        if (ch == 0x15) {
            if (!fields.empty()) fields.pop_back();
            continue;
        }
        bool inInstruction = false;
        for (bool instruction : fields) inInstruction = inInstruction || instruction;
        if (inInstruction) continue;
        switch (ch) {
            case 0x0D:
            case 0x0B:
            case 0x0C: out += '\n'; continue;
            case 0x07:
                if (docMarkEndsRow(document, cp)) {
                    if (!out.empty() && out.back() == '\t') out.pop_back();
                    out += '\n';
                } else {
                    out += '\t';
                }
                continue;
            case 0x09: out += '\t'; continue;
            case 0x1E: out += '-'; continue;
            default: break;
        }
        // C1 controls too: the bytes the 8-bit code page leaves unassigned keep such values.
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) continue;
        if (ch >= 0xD800 && ch < 0xDC00) {
            pendingHigh = ch;
            continue;
        }
        if (ch >= 0xDC00 && ch < 0xE000) {
            if (pendingHigh) appendDocUTF8(out, 0x10000 + ((uint32_t(pendingHigh) - 0xD800) << 10) + (ch - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        pendingHigh = 0;
        appendDocUTF8(out, ch);
    }
    return out;
}

}  // namespace DocPlainText
}  // namespace tsr
