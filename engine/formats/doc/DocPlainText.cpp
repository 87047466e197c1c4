#include "engine/formats/doc/DocPlainText.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {
namespace DocPlainText {

namespace {

constexpr uint16_t kDocSprmPFTtp = 0x2417;
constexpr uint16_t kDocSprmPFInnerTtp = 0x244C;
constexpr uint16_t kDocSprmPFInTable = 0x2416;
constexpr uint16_t kDocSprmPItap = 0x6649;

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

bool docRunSetsFlag(const PAPX* paragraph, uint16_t opCode) {
    const SPRM* sprm = paragraph ? paragraph->FindSPRM(opCode) : nullptr;
    return sprm && sprm->m_wParam != 0;
}

bool docMarkEndsRow(DOCDocument* /*document*/, const DocParagraphRunFinder& paragraphs, uint32_t cp) {
    return paragraphs.MarkEndsRow(cp);
}

// The number each automatically numbered note reference of a plex shows, by its CP: the notes
// count from the document's first number in the plex's (CP) order. References with a mark of
// their own (nAuto 0) keep their mark in the text and get none.
void addDocNoteNumbers(GenericPLC* references, uint32_t first, std::map<uint32_t, uint32_t>& numbers) {
    if (!references) return;
    const uint32_t count = std::min<uint32_t>(references->GetElementCount(), references->m_pElements->count());
    uint32_t next = first;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* frd = dynamic_cast<GenericPLCElement*>(references->m_pElements->objectAtIndex(i));
        if (!frd || frd->m_pData.size() < 2 || (frd->m_pData[0] == 0 && frd->m_pData[1] == 0)) continue;
        numbers[references->GetElementPosition(i)] = next++;
    }
}

// A note number in the document's format for it: lower or upper roman, lower or upper letters
// (a, ..., z, aa, ...), otherwise decimal. The first number comes from the file: past what a
// letter repeated 30 times or roman numerals show, the number is decimal, so that a hostile first
// number cannot make every reference thousands of letters long.
std::string docNoteNumberText(uint32_t number, uint16_t format) {
    static const char* const kRomanDigits[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    static const uint32_t kRomanValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    std::string text;
    if ((format == 1 || format == 2) && number > 0 && number < 4000) {
        for (size_t i = 0; i < 13; ++i)
            for (; number >= kRomanValues[i]; number -= kRomanValues[i]) text += kRomanDigits[i];
    } else if ((format == 3 || format == 4) && number > 0 && number <= 26 * 30) {
        text.assign((number - 1) / 26 + 1, char('a' + (number - 1) % 26));
    } else {
        return std::to_string(number);
    }
    if (format == 1 || format == 3)
        for (char& c : text) c = char(c - 'a' + 'A');
    return text;
}

// Text handed on once this much has gathered: small enough to stay in the cache, large enough
// that the sink's calls do not count.
constexpr size_t kDocPlainTextChunk = 64 * 1024;

}  // namespace

std::string MainStoryUTF8(DOCDocument* document) {
    std::string out;
    // Mostly one byte a character, and room for the caller's closing newline: growing by doubling
    // held the old and the new buffer at once, at the read's peak.
    out.reserve(size_t(std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength)) + 1);
    WriteMainStoryUTF8(document, [&out](const char* bytes, size_t length) {
        out.append(bytes, length);
        return true;
    });
    return out;
}

bool WriteMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink, bool textFile) {
    std::string out;
    out.reserve(kDocPlainTextChunk + 8);
    const uint32_t end = std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength);
    const DocParagraphRunFinder paragraphs(document);
    // In a text file a note reference shows its number, as a reader of the document sees it.
    std::map<uint32_t, uint32_t> footnoteNumbers, endnoteNumbers;
    const DOP2007* properties = document->m_pDOP->m_pDOP.get();
    if (textFile) {
        addDocNoteNumbers(document->m_pPlcffndRef.get(), properties->nFtn, footnoteNumbers);
        addDocNoteNumbers(document->m_pPlcfendRef.get(), properties->nEdn, endnoteNumbers);
    }
    // One entry per open field: true while its instruction is being read.
    std::vector<bool> fields;
    uint16_t pendingHigh = 0;
    // The last tab is held back until something follows it: a row end takes back the tab before
    // it, which may belong to the chunk already handed on.
    bool tabHeld = false;
    auto releaseTab = [&]() {
        if (tabHeld) out += '\t';
        tabHeld = false;
    };
    for (uint32_t cp = 0; cp < end; ++cp) {
        if (out.size() >= kDocPlainTextChunk) {
            if (!sink(out.data(), out.size())) return false;
            out.clear();
        }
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
            case 0x0C:
                releaseTab();
                out += '\n';
                continue;
            case 0x07:
                if (docMarkEndsRow(document, paragraphs, cp)) {
                    // The row's last cell has ended its line already.
                    if (!textFile) out += '\n';
                    tabHeld = false;
                    continue;
                }
                if (textFile) {
                    releaseTab();
                    out += '\n';
                    continue;
                }
                [[fallthrough]];
            case 0x09:
                releaseTab();
                tabHeld = true;
                continue;
            case 0x1E:
                releaseTab();
                out += '-';
                continue;
            case 0x02:
                if (const auto note = footnoteNumbers.find(cp); note != footnoteNumbers.end()) {
                    releaseTab();
                    out += docNoteNumberText(note->second, properties->nfcFtnRef);
                } else if (const auto endnote = endnoteNumbers.find(cp); endnote != endnoteNumbers.end()) {
                    releaseTab();
                    out += docNoteNumberText(endnote->second, properties->nfcEdnRef);
                }
                continue;
            default: break;
        }
        const uint32_t point = PlainCodePoint(ch, pendingHigh);
        if (!point) continue;
        releaseTab();
        appendDocUTF8(out, point);
    }
    releaseTab();
    return out.empty() || sink(out.data(), out.size());
}

MainStoryCounts CountMainStory(DOCDocument* document) {
    MainStoryCounts counts;
    const uint32_t end = std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength);
    const DocParagraphRunFinder paragraphs(document);
    // A section mark (a page-break character that ends a section) also ends its paragraph.
    std::vector<uint32_t> sectionEnds;
    PLC* sections = document->m_pSectionTable.get();
    for (uint32_t i = 1; sections && i <= sections->GetElementCount(); ++i)
        sectionEnds.push_back(sections->GetElementPosition(i));
    std::sort(sectionEnds.begin(), sectionEnds.end());
    bool inTable = false;
    for (uint32_t cp = 0; cp < end; ++cp) {
        const uint16_t ch = document->GetTextChar(cp);
        if (ch == 0x0C && std::binary_search(sectionEnds.begin(), sectionEnds.end(), cp + 1)) {
            ++counts.paragraphs;
            inTable = false;
        } else if (ch == 0x0D) {
            ++counts.paragraphs;
            const PAPX* paragraph = paragraphs.Find(document->GetTextPosition(cp));
            if (!docRunSetsFlag(paragraph, kDocSprmPFInTable) && !docRunSetsFlag(paragraph, kDocSprmPItap))
                inTable = false;
        } else if (ch == 0x07) {
            const PAPX* paragraph = paragraphs.Find(document->GetTextPosition(cp));
            if (!paragraph || !paragraph->FindSPRM(kDocSprmPFTtp)) {
                if (!paragraph || !paragraph->FindSPRM(kDocSprmPFInnerTtp)) ++counts.paragraphs;
                continue;
            }
            // An outermost row end: the first after text outside tables starts a table.
            if (!inTable) ++counts.tables;
            inTable = true;
        } else if (ch == 0x01 || ch == 0x08) {
            bool picture = false;
            if (const CHPX* run = document->GetCHPXAtOffset(cp, nullptr, nullptr))
                picture = DocHelper::GetSpecialCharacterPictureInfo(run, nullptr, nullptr, nullptr, nullptr);
            if (picture) ++(ch == 0x01 ? counts.inlinePictures : counts.floatingDrawings);
        }
    }
    return counts;
}

}  // namespace DocPlainText
}  // namespace tsr
