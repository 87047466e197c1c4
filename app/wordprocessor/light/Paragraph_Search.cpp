// A paragraph's plain text before and after a position, finding a string in it, and its
// misspelt words. Matches and words are found in the plain text and mapped back to blocks by
// character index: a picture is one character (one space) of that text.
#include <algorithm>

#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/StringSearch.h"
#include "platform/foundation/TextServices.h"
#include "platform/services/TextChecker.h"

namespace tsr {

Ref<String> Paragraph::textFromInsertionPoint(InsertionPoint* p) const {
    if (!p || indexOfObject(p->block()) == kLightNotFound) return String::create(std::u16string());
    Ref<SelectionRange> range = rangeToEndFrom(p);
    return textFromSelection(range.get());
}

Ref<String> Paragraph::textToInsertionPoint(InsertionPoint* p) const {
    if (!p || indexOfObject(p->block()) == kLightNotFound) return String::create(std::u16string());
    Ref<SelectionRange> range = rangeFromStartTo(p);
    return textFromSelection(range.get());
}

namespace {

// The position just after the character before the index, in that character's own block: where
// stepping forward over a match leaves the caret.
void placeParagraphPositionAfter(Paragraph* paragraph, InsertionPoint* p, int32_t endIndex) {
    if (endIndex <= 0) {
        paragraph->moveInsertionPointToStart(p);
        return;
    }
    paragraph->updateInsertionPointFromCharIndex(p, endIndex - 1);
    p->setUiBlockIndex(p->uiBlockIndex() + 1);
}

void takeParagraphPosition(InsertionPoint* target, const InsertionPoint* source) {
    target->setParagraph(source->paragraph());
    target->setBlock(source->block());
    target->setUiBlockIndex(source->uiBlockIndex());
}

}  // namespace

bool Paragraph::searchText(const String* text, bool forwardDirection, InsertionPoint* p, SelectionRange* range,
                           bool caseSensitive, bool wholeWord) {
    if (!text || !p || !range || !range->ipstart() || !range->ipend()) return false;
    if (range->selected()) {
        const InsertionPoint* edge = forwardDirection ? range->ipend() : range->ipstart();
        if (edge->paragraph() == this) {
            takeParagraphPosition(p, edge);
            p->setPt(edge->pt());
        }
    }
    const Ref<String> whole = textFromDocumentObject();
    const std::u16string_view all = whole->view();
    const int32_t c = std::min<int32_t>(charIndexOfInsertionPoint(p), int32_t(all.size()));
    const std::u16string_view haystack = forwardDirection ? all.substr(size_t(c)) : all.substr(0, size_t(c));
    uint32_t options = caseSensitive ? 0u : uint32_t(text::kStringSearchCaseInsensitive);
    if (!forwardDirection) options |= text::kStringSearchBackwards;
    const size_t location = text::FindString(haystack, text->view(), options);
    if (location == text::kStringNotFound) return false;
    const size_t length = text->length();
    const int32_t start = int32_t(forwardDirection ? size_t(c) + location : location);
    updateInsertionPointFromCharIndex(range->ipstart(), start);
    placeParagraphPositionAfter(this, range->ipend(), start + int32_t(length));
    takeParagraphPosition(p, range->ipend());
    if (!wholeWord) return true;
    const bool letterBefore = location >= 1 && text::IsLetter(haystack[location - 1]);
    const bool letterAfter = location + length < haystack.size() && text::IsLetter(haystack[location + length]);
    return !letterBefore && !letterAfter;
}

Ref<SelectionRange> Paragraph::selectionRangeOfMisspelledWordInDocumentObjectUsing(TextChecker* checker,
                                                                                   const String* text,
                                                                                   InsertionPoint* p,
                                                                                   std::string_view language) {
    if (!checker || !text || text->length() == 0) return nullptr;
    const size_t start = p ? size_t(std::max(charIndexOfInsertionPoint(p), 0)) : 0;
    const TextCheckerRange word = checker->rangeOfMisspelledWordInString(text->view(), start, false, language);
    if (!word.found() || word.length == 0) return nullptr;
    Ref<SelectionRange> range = make<SelectionRange>();
    updateInsertionPointFromCharIndex(range->ipstart(), int32_t(word.location));
    updateInsertionPointFromCharIndex(range->ipend(), int32_t(word.location + word.length));
    return range;
}

void Paragraph::spellCheckUsing(TextChecker* checker, std::string_view language) {
    clearSpellingErrors();
    const Ref<String> text = textFromDocumentObject();
    Ref<InsertionPoint> at = make<InsertionPoint>();
    moveInsertionPointToStart(at.get());
    while (Ref<SelectionRange> word =
               selectionRangeOfMisspelledWordInDocumentObjectUsing(checker, text.get(), at.get(), language)) {
        const int32_t before = charIndexOfInsertionPoint(at.get());
        // The paragraph holds its errors: a range that held the paragraph too would keep both
        // alive for good. The blocks place the range; whoever needs the paragraph has it.
        word->ipstart()->setParagraph(nullptr);
        word->ipend()->setParagraph(nullptr);
        spellingErrors()->addObject(word);
        at->fromInsertionPoint(word->ipend());
        // A checker answering a word that ends where the search began would never let go.
        if (charIndexOfInsertionPoint(at.get()) <= before) break;
    }
}

void Paragraph::clearSpellingErrors() { spellingErrors()->removeAllObjects(); }

bool Paragraph::range(SelectionRange* range, InsertionPoint* p) const {
    if (!range || !p || !range->ipstart() || !range->ipend()) return false;
    if (p->paragraph() != this) return false;
    for (const InsertionPoint* end : {range->ipstart(), range->ipend()})
        if ((end->paragraph() && end->paragraph() != this) || indexOfObject(end->block()) == kLightNotFound)
            return false;
    const int32_t at = charIndexOfInsertionPoint(p);
    return at >= charIndexOfInsertionPoint(range->ipstart()) && at <= charIndexOfInsertionPoint(range->ipend());
}

SelectionRange* Paragraph::spellErrorFromInsertionPoint(InsertionPoint* p) const {
    for (const Ref<Object>& object : spellingErrors()->objects())
        if (auto* error = cast<SelectionRange>(object.get()); error && range(error, p)) return error;
    return nullptr;
}

}  // namespace tsr
