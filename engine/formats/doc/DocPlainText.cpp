#include "engine/formats/doc/DocPlainText.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Text.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/model/DocumentHelper.h"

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

constexpr uint8_t kDocBulletFormat = 23;
constexpr uint8_t kDocNoNumberFormat = 0xFF;
constexpr uint32_t kDocListLevels = 9;

}  // namespace

// The numbering format of a list level's nfc in the rich-text model's codes, for its number text.
int32_t ListStyleOfNumberFormat(uint8_t nfc) {
    switch (nfc) {
        case 1: return DocumentHelper::kListUpperRoman;
        case 2: return DocumentHelper::kListLowerRoman;
        case 3: return DocumentHelper::kListUpperLetter;
        case 4: return DocumentHelper::kListLowerLetter;
        case 5: return DocumentHelper::kListOrdinal;
        case 9: return DocumentHelper::kListChicago;
        case 14: return DocumentHelper::kListDecimalFullWidth;
        case 18: return DocumentHelper::kListDecimalEnclosedCircle;
        case 22: return DocumentHelper::kListDecimalZero;
        default: return DocumentHelper::kListDecimal;
    }
}

namespace {

const LFOLVL* docLevelOverrideOf(const LFOData* data, uint32_t level) {
    if (!data) return nullptr;
    for (const Ref<Object>& object : data->rgLfoLvl->objects()) {
        const auto* entry = static_cast<const LFOLVL*>(object.get());
        if (entry->iLvl == level) return entry;
    }
    return nullptr;
}

}  // namespace

const LVL* DocListCounter::LevelOf(const LSTF* list, const LFOData* data, uint32_t level) {
    if (const LFOLVL* entry = docLevelOverrideOf(data, level); entry && entry->fFormatting && entry->lvl)
        return entry->lvl.get();
    return level < list->m_pLVLs->count() ? static_cast<const LVL*>(list->m_pLVLs->objectAtIndex(level)) : nullptr;
}

uint32_t DocListCounter::startOf(const LSTF* list, const LFOData* data, uint32_t level) {
    if (const LFOLVL* entry = docLevelOverrideOf(data, level); entry && entry->fStartAt) return entry->iStartAt;
    const LVL* format = LevelOf(list, data, level);
    return format ? format->pLvlf->iStartAt : 1;
}

void ListLevelHistory::Add(uint32_t level, uint32_t count) {
    ++m_items;
    if (level >= kLevels) return;
    m_newest[level] = m_items;
    m_count[level] = count;
}

uint32_t ListLevelHistory::ContinuedStart(uint32_t level, uint32_t restartLimit) const {
    if (level >= kLevels || m_newest[level] == 0) return 1;
    for (uint32_t other = 0; other <= restartLimit && other < kLevels; ++other) {
        ++m_levelsLookedAt;
        if (m_newest[other] > m_newest[level]) return 1;
    }
    return m_count[level] + 1;
}

bool DocListCounter::PlaceOf(const PAP& pap, Place* place) const {
    const uint16_t ilfo = pap.m_ilfo;
    const PlfLfo* overrides = m_document->m_pListInfo.get();
    if (ilfo == 0 || ilfo > overrides->rgLfo->count() || pap.m_ilvl >= kLevels) return false;
    const LFO* override_ = overrides->LFOAt(ilfo - 1u);
    const LSTF* list = override_ ? m_document->m_pPlfLst->FindLSTF(uint32_t(override_->lsid)) : nullptr;
    if (!list) return false;
    const LFOData* data = ilfo - 1u < overrides->rgLfoData->count() ? overrides->LFODataAt(ilfo - 1u) : nullptr;
    const bool ownCount = data && data->rgLfoLvl->count() != 0;
    place->list = list;
    place->data = data;
    place->level = list->fSimpleList ? 0 : pap.m_ilvl;
    place->format = LevelOf(list, data, place->level);
    place->listId = override_->lsid;
    place->key = ownCount ? (uint64_t(1) << 32) | ilfo : uint32_t(override_->lsid);
    return place->format != nullptr && place->format->pLvlf && place->format->pXst;
}

const std::array<uint32_t, DocListCounter::kLevels>& DocListCounter::Count(const Place& place) {
    Counter& counter = m_counters[place.key];
    const uint32_t level = place.level;
    for (uint32_t shallower = 0; shallower < level; ++shallower) {
        const auto& text = place.format->pXst->rgtchar;
        if (counter.started[shallower] || std::find(text.begin(), text.end(), char16_t(shallower)) == text.end())
            continue;
        counter.value[shallower] = startOf(place.list, place.data, shallower);
        counter.started[shallower] = true;
    }
    const LVLF* own = place.format->pLvlf.get();
    if (counter.started[level]) counter.value[level] += 1;
    else if (own->fNoRestart && !docLevelOverrideOf(place.data, level))
        counter.value[level] = m_history.ContinuedStart(level, own->ilvlRestartLim);
    else counter.value[level] = startOf(place.list, place.data, level);
    counter.started[level] = true;
    m_history.Add(level, own->nfc == kDocBulletFormat ? 0 : counter.value[level]);
    for (uint32_t deeper = level + 1; deeper < kLevels; ++deeper) {
        const LVL* lower = LevelOf(place.list, place.data, deeper);
        if (!lower || !lower->pLvlf->fNoRestart || level <= lower->pLvlf->ilvlRestartLim)
            counter.started[deeper] = false;
    }
    return counter.value;
}

namespace {

// The labels of the main story's list paragraphs, counted in reading order.
class DocListLabeler {
public:
    explicit DocListLabeler(DOCDocument* document) : m_counter(document) {}

    // The label text, indent and following space included, of the paragraph whose run is given;
    // empty for a paragraph outside any list, and for a level whose label shows nothing.
    std::string LabelOf(DOCDocument* document, const PAPX* paragraph) {
        if (!paragraph) return {};
        PAP pap;
        pap.AdjustWithPAPX(document, paragraph);
        DocListCounter::Place place;
        if (!m_counter.PlaceOf(pap, &place)) return {};
        const std::array<uint32_t, DocListCounter::kLevels>& counts = m_counter.Count(place);
        std::u16string label;
        const LVL* format = place.format;
        const bool bullet = format->pLvlf->nfc == kDocBulletFormat;
        for (char16_t ch : format->pXst->rgtchar) {
            if (ch >= kDocListLevels) {
                label += bullet ? BulletCharacterOfSymbolCode(ch) : ch;
                continue;
            }
            const LVL* shown = DocListCounter::LevelOf(place.list, place.data, ch);
            if (!shown || ch > place.level) continue;
            const uint8_t nfc = format->pLvlf->fLegal ? 0 : shown->pLvlf->nfc;
            if (nfc == kDocNoNumberFormat || nfc == kDocBulletFormat) continue;
            Ref<String> text = DocumentHelper::GetNumberStringForListStyle(ListStyleOfNumberFormat(nfc), counts[ch]);
            if (text) label += text->u16();
        }
        if (label.empty()) return {};
        std::string out(4 * (size_t(pap.m_ilvl) + 1), ' ');
        uint16_t pendingHigh = 0;
        for (char16_t ch : label)
            if (const uint32_t point = PlainCodePoint(ch, pendingHigh)) appendDocUTF8(out, point);
        out += ' ';
        return out;
    }

private:
    DocListCounter m_counter;
};

// The ranges of the text left out, deleted or hidden (as the pages leave them out), met in CP
// order: Resume answers where the text goes on from cp, which is cp itself outside them.
class DocDeletedTextCursor {
public:
    explicit DocDeletedTextCursor(DOCDocument* document) : m_ranges(DocHelper::GetTextLeftOutOfPlainText(document)) {}
    uint32_t Resume(uint32_t cp) {
        while (m_next < m_ranges.size() && m_ranges[m_next].second <= cp) ++m_next;
        return m_next < m_ranges.size() && m_ranges[m_next].first <= cp ? m_ranges[m_next].second : cp;
    }
    // The first CP from cp on that starts a deleted range; UINT32_MAX for none.
    uint32_t NextStart(uint32_t cp) {
        while (m_next < m_ranges.size() && m_ranges[m_next].second <= cp) ++m_next;
        return m_next < m_ranges.size() ? std::max(m_ranges[m_next].first, cp) : UINT32_MAX;
    }

private:
    const std::vector<std::pair<uint32_t, uint32_t>> m_ranges;
    size_t m_next = 0;
};

bool docAsciiEqualsIgnoringCase(std::u16string_view text, const char* word) {
    for (size_t i = 0; word[i]; ++i) {
        if (i >= text.size()) return false;
        const char16_t ch = text[i] >= 'A' && text[i] <= 'Z' ? char16_t(text[i] - 'A' + 'a') : text[i];
        if (ch != char16_t(word[i])) return false;
    }
    return true;
}

std::u16string_view docTrimmed(std::u16string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

char16_t BulletCharacterOfSymbolCode(char16_t ch) {
    switch (ch) {
        case 0xF0B7: return 0x2022;
        case 0xF0A7: return 0x25AA;
        case 0xF0D8: return 0x27A2;
        case 0xF076: return 0x2756;
        case 0xF0FC: return 0x2714;
        case 0xF0A8: return 0x25A1;
        case 0xF06F: return 0x25A1;
        default: return ch;
    }
}

bool PhoneticGuideBaseText(std::u16string_view instruction, std::u16string& base) {
    instruction = docTrimmed(instruction);
    if (!docAsciiEqualsIgnoringCase(instruction, "eq") || instruction.size() < 3 ||
        (instruction[2] != ' ' && instruction[2] != '\\'))
        return false;
    // The overstrike switch, then its parenthesised arguments.
    size_t at = 2;
    for (; at + 1 < instruction.size(); ++at) {
        if (instruction[at] == '\\' && (instruction[at + 1] == 'o' || instruction[at + 1] == 'O')) break;
    }
    if (at + 1 >= instruction.size()) return false;
    const size_t open = instruction.find(u'(', at);
    if (open == std::u16string_view::npos) return false;
    std::vector<std::u16string_view> arguments;
    int depth = 0;
    size_t start = open + 1;
    size_t close = std::u16string_view::npos;
    for (size_t i = open + 1; i < instruction.size() && close == std::u16string_view::npos; ++i) {
        const char16_t ch = instruction[i];
        if (ch == '\\' && i + 1 < instruction.size() &&
            (instruction[i + 1] == '(' || instruction[i + 1] == ')' || instruction[i + 1] == ',' ||
             instruction[i + 1] == ';')) {
            ++i;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')' && depth > 0) {
            --depth;
        } else if (ch == ')') {
            arguments.push_back(instruction.substr(start, i - start));
            close = i;
        } else if ((ch == ',' || ch == ';') && depth == 0) {
            arguments.push_back(instruction.substr(start, i - start));
            start = i + 1;
        }
    }
    if (close == std::u16string_view::npos) return false;
    base.clear();
    for (std::u16string_view argument : arguments) {
        argument = docTrimmed(argument);
        // The raised argument is the reading.
        if (argument.size() >= 2 && argument[0] == '\\' && (argument[1] == 's' || argument[1] == 'S')) continue;
        for (size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] == '\\' && i + 1 < argument.size()) ++i;
            base += argument[i];
        }
    }
    return true;
}

struct ReaderMarks::Lists {
    explicit Lists(DOCDocument* document) : labeler(document) {}
    DocListLabeler labeler;
};

ReaderMarks::ReaderMarks(DOCDocument* document)
    : m_document(document), m_properties(document->m_pDOP ? document->m_pDOP->m_pDOP.get() : nullptr) {
    if (m_properties) {
        addDocNoteNumbers(document->m_pPlcffndRef.get(), m_properties->nFtn, m_footnotes);
        addDocNoteNumbers(document->m_pPlcfendRef.get(), m_properties->nEdn, m_endnotes);
    }
    // A document without list overrides has no labels: its paragraphs' properties are not looked at.
    const PlfLfo* overrides = document->m_pListInfo.get();
    if (overrides && overrides->rgLfo && overrides->rgLfo->count() != 0) m_lists = std::make_unique<Lists>(document);
}

ReaderMarks::~ReaderMarks() = default;

std::string ReaderMarks::LabelAt(const DocParagraphRunFinder& paragraphs, uint32_t cp) {
    if (!m_lists) return {};
    const PAPX* paragraph = paragraphs.Find(paragraphs.TextPosition(cp));
    if (!paragraph || paragraph == m_labelled) return {};
    m_labelled = paragraph;
    return m_lists->labeler.LabelOf(m_document, paragraph);
}

std::string ReaderMarks::NoteNumberAt(uint32_t cp) const {
    if (const auto note = m_footnotes.find(cp); note != m_footnotes.end())
        return docNoteNumberText(note->second, m_properties->nfcFtnRef);
    if (const auto endnote = m_endnotes.find(cp); endnote != m_endnotes.end())
        return docNoteNumberText(endnote->second, m_properties->nfcEdnRef);
    return {};
}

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
    // A note reference shows its number, and a list paragraph its label, as a reader of the
    // document sees them.
    ReaderMarks marks(document);
    bool paragraphStart = true;
    DocDeletedTextCursor deleted(document);
    // A symbol's stand-in in the text ("(") gives way to the symbol's code, as the pages show it.
    const std::vector<std::pair<uint32_t, uint16_t>> symbols = DocHelper::GetSymbolCharacters(document);
    auto nextSymbol = symbols.begin();
    // One entry per open field: true while its instruction is being read.
    std::vector<bool> fields;
    // The instruction of the innermost field, kept while short, for a phonetic guide's base text.
    std::u16string instruction;
    uint16_t pendingHigh = 0;
    // The last tab is held back until something follows it: a row end takes back the tab before
    // it, which may belong to the chunk already handed on.
    bool tabHeld = false;
    auto releaseTab = [&]() {
        if (tabHeld) out += '\t';
        tabHeld = false;
    };
    for (uint32_t cp = 0; cp < end; ++cp) {
        if (const uint32_t resume = deleted.Resume(cp); resume != cp) {
            cp = resume - 1;
            continue;
        }
        if (out.size() >= kDocPlainTextChunk) {
            if (!sink(out.data(), out.size())) return false;
            out.clear();
        }
        if (paragraphStart) {
            paragraphStart = false;
            // A page break inside a paragraph leaves the same paragraph going on.
            if (fields.empty()) {
                const std::string label = marks.LabelAt(paragraphs, cp);
                if (!label.empty()) {
                    releaseTab();
                    out += label;
                }
            }
        }
        const uint16_t ch = document->GetTextChar(cp);
        if (ch == 0x13) {
            fields.push_back(true);
            instruction.clear();
            continue;
        }
        if (ch == 0x14) {
            if (!fields.empty()) fields.back() = false;
            continue;
        }
        if (ch == 0x15) {
            if (!fields.empty()) {
                // A field that ends in its instruction shows no result: a phonetic guide shows its base.
                std::u16string base;
                if (fields.back()) PhoneticGuideBaseText(instruction, base);
                fields.pop_back();
                instruction.clear();
                bool outside = true;
                for (bool open : fields) outside = outside && !open;
                for (char16_t unit : base) {
                    if (!outside) break;
                    if (const uint32_t point = PlainCodePoint(unit, pendingHigh)) {
                        releaseTab();
                        appendDocUTF8(out, point);
                    }
                }
            }
            continue;
        }
        bool inInstruction = false;
        for (bool open : fields) inInstruction = inInstruction || open;
        if (inInstruction) {
            if (fields.back() && instruction.size() < kMaxKeptFieldInstruction) instruction += char16_t(ch);
            continue;
        }
        switch (ch) {
            case 0x0D:
            case 0x0B:
            case 0x0C:
                releaseTab();
                out += '\n';
                paragraphStart = ch != 0x0B;
                continue;
            case 0x07:
                paragraphStart = true;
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
            case kDocOptionalHyphen:
                releaseTab();
                appendDocUTF8(out, kSoftHyphen);
                continue;
            case 0x02:
                if (const std::string number = marks.NoteNumberAt(cp); !number.empty()) {
                    releaseTab();
                    out += number;
                }
                continue;
            default: break;
        }
        uint16_t shown = ch;
        if (ch == u'(') {
            while (nextSymbol != symbols.end() && nextSymbol->first < cp) ++nextSymbol;
            if (nextSymbol != symbols.end() && nextSymbol->first == cp) shown = nextSymbol->second;
        }
        const uint32_t point = PlainCodePoint(shown, pendingHigh);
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
    const DocCharacterRunFinder characters(document);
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
            const PAPX* paragraph = paragraphs.Find(paragraphs.TextPosition(cp));
            if (!docRunSetsFlag(paragraph, kDocSprmPFInTable) && !docRunSetsFlag(paragraph, kDocSprmPItap))
                inTable = false;
        } else if (ch == 0x07) {
            const PAPX* paragraph = paragraphs.Find(paragraphs.TextPosition(cp));
            if (!paragraph || !paragraph->FindSPRM(kDocSprmPFTtp)) {
                if (!paragraph || !paragraph->FindSPRM(kDocSprmPFInnerTtp)) ++counts.paragraphs;
                continue;
            }
            // An outermost row end: the first after text outside tables starts a table.
            if (!inTable) ++counts.tables;
            inTable = true;
        } else if (ch == 0x01 || ch == 0x08) {
            bool picture = false;
            if (const CHPX* run = characters.Find(cp))
                picture = DocHelper::GetSpecialCharacterPictureInfo(run, nullptr, nullptr, nullptr, nullptr);
            if (picture) ++(ch == 0x01 ? counts.inlinePictures : counts.floatingDrawings);
        }
    }
    return counts;
}

}  // namespace DocPlainText
}  // namespace tsr
