#pragma once
// What the word processors' edit checks keep of a document: the script's own record of every glyph
// with what it knows of its look, every paragraph's alignment and which paragraphs are a table's,
// in the engine's form (a mark ending each paragraph and each table row), read from the engine's
// model; and the listing tests/fixtures/editcheck/read_saves.py compares a save with. The light
// editor's checks (FuzzLightEdit.h) keep theirs in the same form, so that the engine's reading of
// their .docx saves compares with it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/String.h"

namespace tsr::fuzzing {

// A character's look as far as the script knows it: -1 where it does not.
struct WordLook {
    int8_t bold = -1, italic = -1;
    int16_t halfPoints = -1;
    bool operator==(const WordLook&) const = default;
};

struct WordRecord {
    std::u16string text;  // the document's glyphs, '\r' ending each paragraph, '\a' each table row
    std::vector<WordLook> looks;  // one a glyph
    std::vector<int8_t> aligned;  // one a paragraph; -1 unknown
    std::vector<int8_t> tabled;  // one a paragraph: 1 in a table's cell
};

// A table's row mark, and the glyph a picture's anchor holds in the text.
constexpr char16_t kRowMark = u'\a';
constexpr char16_t kAnchorGlyph = u'\0';

inline std::string wordUTF8(const std::u16string& text) {
    std::u16string shown;
    for (char16_t c : text) shown += c == u'\r' ? u'|' : c;
    return String::create(shown)->toUTF8();
}

// Every glyph's look and every paragraph's alignment as the model resolves them, from the text
// runs and paragraphs of the body (the fixtures have no tables, notes or frames).
inline WordRecord wordRecordOf(Document1* document) {
    WordRecord record;
    const uint32_t length = document->GetGlyphLength();
    for (uint32_t g = 0; g < length; ++g) record.text.push_back(document->GetCharacterAtOffset(g));
    record.looks.assign(length, WordLook{});
    std::function<void(BaseChildObject1*, bool)> walk = [&](BaseChildObject1* object, bool inTable) {
        if (!object) return;
        inTable = inTable || dynamic_cast<Table1*>(object) != nullptr;
        if (auto* paragraph = dynamic_cast<Paragraph1*>(object)) {
            int32_t alignment = ParagraphStyle1::kAlignLeft;
            if (ParagraphStyle1* style = paragraph->GetParagraphStyle()) style->GetAlignment(&alignment);
            record.aligned.push_back(int8_t(alignment));
            record.tabled.push_back(int8_t(inTable));
        }
        const uint32_t children = object->GetObjectCount();
        if (children == 0 || dynamic_cast<Paragraph1*>(object) == nullptr) {
            if (CharacterStyle* style = object->GetCharacterStyle(); style && children == 0) {
                bool bold = false, italic = false;
                double size = 0;
                style->GetBold(&bold);
                style->GetItalic(&italic);
                const bool sized = style->GetFontSize(&size) && std::isfinite(size);
                const uint32_t from = object->GetGlyphOffset();
                for (uint32_t g = from; g < std::min(length, from + object->GetGlyphLength()); ++g)
                    record.looks[g] = {int8_t(bold), int8_t(italic), int16_t(sized ? std::lround(size * 2) : -1)};
            }
        }
        for (uint32_t i = 0; i < children; ++i) walk(object->GetObject(i), inTable);
    };
    for (uint32_t s = 0; s < document->GetSectionCount(); ++s) walk(document->GetSection(s), false);
    return record;
}

// Where the held document differs from the record, in the known facts only; empty when it does not.
inline std::string wordDifference(const WordRecord& held, const WordRecord& record) {
    if (held.text != record.text)
        return "the text is \"" + wordUTF8(held.text) + "\", the record \"" + wordUTF8(record.text) + "\"";
    if (held.aligned.size() != record.aligned.size())
        return std::to_string(held.aligned.size()) + " paragraphs, the record has " +
               std::to_string(record.aligned.size());
    if (held.tabled != record.tabled) return "the paragraphs in tables are not the record's";
    for (size_t p = 0; p < record.aligned.size(); ++p)
        if (record.aligned[p] >= 0 && held.aligned[p] != record.aligned[p])
            return "paragraph " + std::to_string(p) + " is aligned " + std::to_string(held.aligned[p]) +
                   ", the record " + std::to_string(record.aligned[p]);
    for (size_t g = 0; g < record.text.size(); ++g) {
        if (record.text[g] == u'\r') continue;  // a mark's look is not shown
        const WordLook& want = record.looks[g];
        const WordLook& has = held.looks[g];
        if ((want.bold >= 0 && has.bold != want.bold) || (want.italic >= 0 && has.italic != want.italic) ||
            (want.halfPoints >= 0 && has.halfPoints >= 0 && has.halfPoints != want.halfPoints))
            return "glyph " + std::to_string(g) + " ('" + wordUTF8(std::u16string(1, record.text[g])) + "') is bold " +
                   std::to_string(has.bold) + " italic " + std::to_string(has.italic) + " size/2 " +
                   std::to_string(has.halfPoints) + ", the record " + std::to_string(want.bold) + " " +
                   std::to_string(want.italic) + " " + std::to_string(want.halfPoints);
    }
    return "";
}

// The record as read_saves.py lists a document: "p|TEXT" a paragraph of the body, then, for the
// readers that read looks, "a|ALIGNMENT" where it is known and "r|BOLD|ITALIC|HALFPOINTS|COUNT"
// runs of the paragraph's characters ("?" where unknown). The paragraphs of tables, row marks
// and pictures' anchors are no body text to those readers.
inline std::string wordListing(const WordRecord& record) {
    std::string lines;
    size_t paragraph = 0;
    std::u16string text;
    std::vector<WordLook> looks;
    for (size_t g = 0; g < record.text.size(); ++g) {
        const char16_t c = record.text[g];
        if (c != u'\r') {
            if (c != kRowMark && c != kAnchorGlyph) {
                text.push_back(c);
                looks.push_back(record.looks[g]);
            }
            continue;
        }
        if (!record.tabled[paragraph]) {
            lines += "p|" + String::create(text)->toUTF8() + "\n";
            if (record.aligned[paragraph] >= 0) lines += "a|" + std::to_string(record.aligned[paragraph]) + "\n";
            auto field = [](int v) { return v < 0 ? std::string("?") : std::to_string(v); };
            for (size_t at = 0; at < looks.size();) {
                size_t end = at;
                while (end < looks.size() && looks[end] == looks[at]) ++end;
                const WordLook& look = looks[at];
                lines += "r|" + field(look.bold) + "|" + field(look.italic) + "|" + field(look.halfPoints) + "|" +
                         std::to_string(end - at) + "\n";
                at = end;
            }
        }
        ++paragraph;
        text.clear();
        looks.clear();
    }
    return lines;
}

inline size_t wordParagraphAt(const WordRecord& record, size_t glyph) {
    return size_t(std::count(record.text.begin(), record.text.begin() + std::ptrdiff_t(glyph), u'\r'));
}

// Glyphs [from, to) removed: each paragraph whose mark goes joins the next, whose alignment the
// script then no longer knows.
inline void wordErase(WordRecord& record, size_t from, size_t to) {
    const size_t first = wordParagraphAt(record, from);
    const size_t marks =
        size_t(std::count(record.text.begin() + std::ptrdiff_t(from), record.text.begin() + std::ptrdiff_t(to), u'\r'));
    record.text.erase(from, to - from);
    record.looks.erase(record.looks.begin() + std::ptrdiff_t(from), record.looks.begin() + std::ptrdiff_t(to));
    if (marks == 0) return;
    record.aligned.erase(record.aligned.begin() + std::ptrdiff_t(first + 1),
                         record.aligned.begin() + std::ptrdiff_t(first + 1 + marks));
    record.tabled.erase(record.tabled.begin() + std::ptrdiff_t(first + 1),
                        record.tabled.begin() + std::ptrdiff_t(first + 1 + marks));
    record.aligned[first] = -1;
}

// Typed text at a place: its characters' looks unknown; a paragraph mark among it splits the
// paragraph, both halves keeping its alignment.
inline void wordInsert(WordRecord& record, size_t at, const std::u16string& typed) {
    size_t paragraph = wordParagraphAt(record, at);
    record.text.insert(at, typed);
    record.looks.insert(record.looks.begin() + std::ptrdiff_t(at), typed.size(), WordLook{});
    for (char16_t c : typed)
        if (c == u'\r') {
            record.aligned.insert(record.aligned.begin() + std::ptrdiff_t(paragraph), record.aligned[paragraph]);
            record.tabled.insert(record.tabled.begin() + std::ptrdiff_t(paragraph), record.tabled[paragraph]);
            ++paragraph;
        }
}

// Whether the glyph is a table row's mark or in a table's cell: the checks edit around their tables.
inline bool wordInTable(const WordRecord& record, size_t glyph) {
    return record.text[glyph] == kRowMark || record.tabled[wordParagraphAt(record, glyph)];
}

// A place to edit outside the tables, before the document's last paragraph mark, which stays:
// the generator's next numbers until one is.
template <class Random>
size_t wordPlaceOutsideTables(const WordRecord& record, Random& random) {
    const size_t editable = record.text.size() - 1;
    size_t at = size_t(random() % (editable + 1));
    while (wordInTable(record, at)) at = size_t(random() % (editable + 1));
    return at;
}

// The records a script's undo and redo go between: the record before each edit, and the ones undo
// took back.
struct WordRecordHistory {
    std::vector<WordRecord> undone, redone;
    void remember(const WordRecord& record) {
        undone.push_back(record);
        redone.clear();
    }
    // The record an undo (or a redo) gives back, in place of the one given; false when there is none.
    bool step(bool redo, WordRecord& record) {
        std::vector<WordRecord>& from = redo ? redone : undone;
        if (from.empty()) return false;
        (redo ? undone : redone).push_back(record);
        record = from.back();
        from.pop_back();
        return true;
    }
};

}  // namespace tsr::fuzzing
