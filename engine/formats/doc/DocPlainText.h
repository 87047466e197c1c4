#pragma once
// The main story of a read DOC file as plain UTF-8, for the command line until the conversion
// into the rich-text model lands: the document as it reads with its tracked changes applied (the
// deleted text left out), paragraph marks, section marks and line breaks become newlines, the
// cells of a table row are separated by tabs, field instructions are left out (their results
// stay; a phonetic guide, which has none, shows its base text), an optional hyphen is U+00AD and
// the other control characters are dropped; the references of automatically numbered notes show
// their numbers, and a list paragraph begins with its label as the list's level gives it, indented
// four spaces a level and followed by a space. For a text file of one line per paragraph, each
// cell ends its line instead.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tsr {

class DOCDocument;
class DocParagraphRunFinder;
class DOP2007;
class LFOData;
class LSTF;
class LVL;
class PAP;
class PAPX;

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

// A bullet drawn from a symbol font is stored as that font's private-use code; text shows the
// character the font draws there (list labels of both word-processing formats).
char16_t BulletCharacterOfSymbolCode(char16_t ch);

// The list style (a number format of the rich-text model) a level's number format stands for.
int32_t ListStyleOfNumberFormat(uint8_t nfc);

// Where a list level that does not restart begins again, from the items counted before it: on
// from the newest count of its level in any list, or at 1 where an item at or above its restart
// limit came since. Only each level's newest item is kept, so a question costs one look at each
// level however many items came before.
class ListLevelHistory {
public:
    static constexpr uint32_t kLevels = 9;
    // Levels deeper than the deepest a list has are not kept.
    void Add(uint32_t level, uint32_t count);
    uint32_t ContinuedStart(uint32_t level, uint32_t restartLimit) const;
    // The levels looked at by every question so far, for a check that the work stays bounded.
    uint64_t LevelsLookedAt() const { return m_levelsLookedAt; }

private:
    // Per level, the newest item's place among all items (from 1; 0 for none) and its count.
    std::array<uint64_t, kLevels> m_newest{};
    std::array<uint32_t, kLevels> m_count{};
    uint64_t m_items = 0;
    mutable uint64_t m_levelsLookedAt = 0;
};

// The counts of a story's list paragraphs as the file gives them, in reading order, for the
// labels of both the plain text and the pages. An override without level overrides numbers on
// with every other such override of its list; one with level overrides counts apart, from its own
// start numbers and in its own level formats. A level restarts after any shallower item unless it
// says it does not (fNoRestart), and then begins on from the newest count of its level in any
// list unless an item at or above its restart limit came since; a shallower level a label shows
// before any item of its own counts as used from its start.
class DocListCounter {
public:
    static constexpr uint32_t kLevels = 9;
    struct Place {
        const LSTF* list = nullptr;
        const LFOData* data = nullptr;
        // The level's definition, an override's own where it has one.
        const LVL* format = nullptr;
        uint32_t level = 0;
        // The list's id, which its overrides share.
        int32_t listId = 0;
        uint64_t key = 0;
    };
    explicit DocListCounter(DOCDocument* document) : m_document(document) {}
    // False for a paragraph outside any list level the file describes.
    bool PlaceOf(const PAP& pap, Place* place) const;
    // Counts the paragraph; each level's count as its label shows it.
    const std::array<uint32_t, kLevels>& Count(const Place& place);
    static const LVL* LevelOf(const LSTF* list, const LFOData* data, uint32_t level);

private:
    struct Counter {
        std::array<uint32_t, kLevels> value{};
        std::array<bool, kLevels> started{};
    };
    static uint32_t startOf(const LSTF* list, const LFOData* data, uint32_t level);
    DOCDocument* m_document;
    std::map<uint64_t, Counter> m_counters;
    // The counted items' levels and counts, bullets counting 0.
    ListLevelHistory m_history;
};

// What a reader sees beside the story's characters, for the text file and the printed text
// alike: a list paragraph's label and an automatically numbered note reference's number.
class ReaderMarks {
public:
    explicit ReaderMarks(DOCDocument* document);
    ~ReaderMarks();
    ReaderMarks(const ReaderMarks&) = delete;
    ReaderMarks& operator=(const ReaderMarks&) = delete;
    // The label of the paragraph whose text goes on at cp, indent and following space included;
    // empty outside any list, for a level that shows nothing, and for a paragraph labelled already.
    std::string LabelAt(const DocParagraphRunFinder& paragraphs, uint32_t cp);
    // The number of the note reference at cp; empty where none stands there.
    std::string NoteNumberAt(uint32_t cp) const;

private:
    struct Lists;
    DOCDocument* m_document;
    const DOP2007* m_properties;
    std::map<uint32_t, uint32_t> m_footnotes, m_endnotes;
    std::unique_ptr<Lists> m_lists;
    const PAPX* m_labelled = nullptr;
};

// The base text of a field instruction that sets a phonetic guide over it (EQ with the overstrike
// switch, as "EQ \* jc0 \* hps12 \o\ad(\s\up 11(reading),base)"): the overstrike's arguments
// but the raised one. False for any other instruction.
bool PhoneticGuideBaseText(std::u16string_view instruction, std::u16string& base);
// Field instructions longer than this are not kept for the look above: a phonetic guide's is short.
constexpr size_t kMaxKeptFieldInstruction = 1024;

// The optional hyphen's character in the text, and what plain text writes for it.
constexpr uint16_t kDocOptionalHyphen = 0x1F;
constexpr uint32_t kSoftHyphen = 0xAD;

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
