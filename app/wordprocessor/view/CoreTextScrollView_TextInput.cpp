// The document view as the input system's text input and tokenizer: typing, composition, the
// text around the caret, positions moved by glyphs, keys, words, paragraphs and lines, and the
// rectangles of the caret and of a range. Positions and ranges cross in CoreTextPosition and
// CoreTextRange; everything the input system hands over is brought inside the document before the
// layout sees it.
#include <cstdint>
#include <string>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Text from the input system as the document may hold it: a lone surrogate becomes U+FFFD, and a
// control character other than tab, line feed and carriage return is dropped.
std::u16string sanitizeTypedText(const std::u16string& text) {
    std::u16string out;
    // Every input unit yields at most one output unit, so the input's size is enough and the
    // string does not grow while it is filled.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A complete pair is copied whole, and ++i passes over its second half. D83D DE00
            // comes out unchanged, while D83D followed by "a" becomes U+FFFD and "a".
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out.push_back(c);
                out.push_back(text[++i]);
            } else {
                out.push_back(0xFFFD);
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // The second half of a complete pair was consumed above, so a low surrogate that gets
            // here has no partner.
            out.push_back(0xFFFD);
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F)) {
            // Dropped without a substitute: "a", U+0007, "b" becomes "ab". The upper range takes
            // in DEL and the controls up to U+009F.
            continue;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The cast gives null for a null pointer as well as for a position of another class, so callers
// cover both with one test.
const CoreTextPosition* asDocumentViewPosition(UITextPosition* position) {
    return dynamic_cast<const CoreTextPosition*>(position);
}

Ref<DocumentRange> documentRangeOf(UITextRange* range) {
    const auto* r = dynamic_cast<const CoreTextRange*>(range);
    return r ? r->GetDocumentRange() : nullptr;
}

Ref<UITextPosition> wrapDocumentViewPosition(const DocumentPosition* position) {
    return CoreTextPosition::initWithDocumentPosition(position);
}

// The end is exclusive: an offset of 0 and a length of 12 give 12, one past the last glyph. A
// missing document gives 0.
uint32_t documentGlyphEnd(const Document1* document) {
    return document ? document->GetGlyphOffset() + document->GetGlyphLength() : 0;
}

}  // namespace

bool CoreTextScrollView::hasText() const {
    const DocumentInfo* info = documentInfo();
    // A document of a single glyph is reported as having no text.
    return info && info->document() && info->document()->GetGlyphLength() > 1;
}

void CoreTextScrollView::insertText(const std::u16string& text) {
    if (m_pRangeOfMarkedText) {
        // Typing during a composition replaces it. Empty marked text deletes the composed text and
        // puts the caret where it began; unmarkText then clears the mark if setMarkedText returned
        // early.
        setMarkedText(u"", kNotFound, 0);
        unmarkText();
    }
    const std::u16string clean = sanitizeTypedText(text);
    // Text made up entirely of dropped characters inserts nothing, although a composition has been
    // removed by this point.
    if (clean.empty()) return;
    Ref<String> s = String::create(clean);
    insertTextAtCurrentInsertionPoint(s.get());
}

void CoreTextScrollView::deleteBackward() { deleteBackwardFromInsertionPoint(); }

Ref<UITextRange> CoreTextScrollView::selectedTextRange() {
    DocumentInfo* info = documentInfo();
    // A bare caret is still reported, as an empty range; null means that there is no layout or no
    // selection.
    return info && info->GetSelectionRange() ? CoreTextRange::initWithDocumentRange(info->GetSelectionRange())
                                             : nullptr;
}

void CoreTextScrollView::setSelectedTextRange(UITextRange* range) {
    auto* r = dynamic_cast<CoreTextRange*>(range);
    // A null range, or one of another class, is ignored, and no undo boundary is set for it.
    if (!r) return;
    doSetSelectedTextRange(r, true);
    SetUndoBoundary();
}

std::u16string CoreTextScrollView::textInRange(UITextRange* range) {
    DocumentInfo* info = documentInfo();
    Ref<DocumentRange> r = documentRangeOf(range);
    if (!info || !r) return {};
    Ref<String> text = info->textFromSelection(r.get());
    return text ? std::u16string(text->view()) : std::u16string();
}

void CoreTextScrollView::replaceRange(UITextRange* range, const std::u16string& text) {
    Ref<DocumentRange> r = documentRangeOf(range);
    if (!r) return;
    // Text that is empty is passed on and not ignored as in insertText, so a range can be replaced
    // by nothing.
    Ref<String> s = String::create(sanitizeTypedText(text));
    ReplaceTextInRange(r.get(), s.get());
}

// Replaces the composed text in a fixed order: insert the new text behind the old, find out
// whether it went in, delete the old, then place the caret and the marked range. Empty text ends
// the composition. location counts from the start of the composed text, and kNotFound leaves the
// caret at that start. The last parameter is not used.
void CoreTextScrollView::setMarkedText(const std::u16string& rawText, uint32_t location, uint32_t) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (!document || !info->insertionPoint() || !info->GetSelectionRange()) return;
    const std::u16string text = sanitizeTypedText(rawText);
    DocumentRange* selection = info->GetSelectionRange();

    // While composing, the new text goes in at the composed text's end, so that the old range
    // still covers exactly the old text whatever caret the input method placed inside it.
    if (m_pRangeOfMarkedText && !text.empty()) {
        Ref<DocumentRange> old = m_pRangeOfMarkedText->GetDocumentRange();
        if (old) info->setInsertionPoint(old->GetEnd());
    }
    // Taken before the insertion moves the caret. The offset is used only when a new composition
    // begins, as the place where its range starts.
    Ref<DocumentPosition> begin = selection->IsEmpty() ? info->insertionPoint()->copy() : selection->GetStart()->copy();
    const uint32_t at = begin->GetGlyphOffset();

    uint32_t written = 0;
    if (!text.empty()) {
        const uint32_t lengthBefore = document->GetGlyphLength();
        // The insertion overwrites a selection, so its size belongs in the check below. With 100
        // glyphs, 3 of them selected, and 5 inserted, the new length is 102, and 102 + 3 equals
        // 100 + 5.
        const uint32_t selected =
            selection->IsEmpty() ? 0 : uint32_t(selection->GetStart()->GetCharacterOffset(selection->GetEnd()));
        OfficeUndoManager* undo = document->GetUndoManager();
        const uint32_t recordsBefore = undo ? undo->GetUndoActionCount() : 0;
        Ref<String> s = String::create(text);
        insertTextAtCurrentInsertionPoint(s.get());
        const uint32_t lengthAfter = document->GetGlyphLength();
        // Length alone would miss an edit that replaces 4 selected glyphs by 4 new ones; the
        // number of undo records shows that one too.
        const bool changed = lengthAfter != lengthBefore || (undo && undo->GetUndoActionCount() != recordsBefore);
        // A refused insertion writes nothing; the marked range must not claim text that is not there.
        if (changed && lengthAfter + selected == lengthBefore + text.size()) written = uint32_t(text.size());
    }

    if (m_pRangeOfMarkedText) {
        Ref<DocumentRange> old = m_pRangeOfMarkedText->GetDocumentRange();
        // The new text lies right behind the old, so this deletion moves it to the start of the
        // marked range. With the old text at 10 to 12 and three new units at 12 to 15, the new
        // text ends up at 10 to 13.
        if (old && !old->IsEmpty()) deleteContentInRange(old.get());
        // The end still points behind the deleted text and is brought back to the start, which the
        // deletion did not move. The new end is set further down from what was written.
        m_pRangeOfMarkedText->end()->fromCoreTextPosition(m_pRangeOfMarkedText->start());
        Ref<DocumentPosition> start = m_pRangeOfMarkedText->start()->GetDocumentPosition();
        Ref<DocumentPosition> caret = info->insertionPoint()->copy();
        caret->setContent(start.get());
        // Held to the length written, so the caret cannot leave the composed text: location 5 with
        // 3 units written gives 3, and a refused insertion gives 0.
        if (location != kNotFound) caret->Move(int32_t(std::min(location, written)));
        info->setInsertionPoint(caret.get());
        // Both ends of the selection go to the caret, so that selection and insertion point agree
        // and the next insertion overwrites nothing.
        info->GetSelectionRange()->SetStart(caret.get());
        info->GetSelectionRange()->SetEnd(caret.get());
        updateCursorPosition();
    } else {
        // A new composition begins as an empty range where the text went in, and its end is moved
        // below.
        Ref<DocumentRange> empty = document->newRange(at, at);
        m_pRangeOfMarkedText = CoreTextRange::initWithDocumentRange(empty.get());
    }

    // The mark covers only what was written. With nothing written, because the text was empty or
    // was refused, the composition ends and the range is dropped.
    if (written > 0 && m_pRangeOfMarkedText) {
        Ref<DocumentPosition> end = m_pRangeOfMarkedText->start()->GetDocumentPosition();
        end->Move(int32_t(written));
        m_pRangeOfMarkedText->end()->fromDocumentPosition(end.get());
    } else {
        m_pRangeOfMarkedText = nullptr;
    }
    m_markedTextString = written > 0 ? text : std::u16string();
}

// Only the mark goes: the composed text stays in the document as ordinary text.
void CoreTextScrollView::unmarkText() {
    if (!m_pRangeOfMarkedText) return;
    m_markedTextString.clear();
    m_pRangeOfMarkedText = nullptr;
}

Ref<UITextRange> CoreTextScrollView::markedTextRange() { return m_pRangeOfMarkedText; }

Ref<UITextPosition> CoreTextScrollView::beginningOfDocument() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->document()) return nullptr;
    return wrapDocumentViewPosition(info->document()->startPosition().get());
}

Ref<UITextPosition> CoreTextScrollView::endOfDocument() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->document()) return nullptr;
    Ref<DocumentPosition> end = info->document()->startPosition();
    end->MoveToEnd();
    return wrapDocumentViewPosition(end.get());
}

Ref<UITextRange> CoreTextScrollView::textRangeFromPosition(UITextPosition* from, UITextPosition* to) {
    DocumentInfo* info = documentInfo();
    // Both ends must be positions of this view's class; a null or foreign one gives null instead
    // of a range.
    const CoreTextPosition* a = asDocumentViewPosition(from);
    const CoreTextPosition* b = asDocumentViewPosition(to);
    if (!info || !info->document() || !a || !b) return nullptr;
    Ref<DocumentRange> r = info->document()->newRange(a->glyphOffset(), b->glyphOffset());
    return r ? make<CoreTextRange>(r->GetStart(), r->GetEnd()) : nullptr;
}

Ref<UITextPosition> CoreTextScrollView::positionFromPosition(UITextPosition* position, int32_t offset) {
    DocumentInfo* info = documentInfo();
    const CoreTextPosition* p = asDocumentViewPosition(position);
    if (!info || !info->document() || !p) return nullptr;
    Ref<DocumentPosition> moved = p->GetDocumentPosition();
    moved->Move(offset);
    const uint32_t end = documentGlyphEnd(info->document());
    // The input system is never handed the final glyph position.
    if (moved->GetGlyphOffset() >= end) {
        moved->MoveToStart();
        moved->Move(int32_t(end > 0 ? end - 1 : 0));
    }
    return wrapDocumentViewPosition(moved.get());
}

Ref<UITextPosition> CoreTextScrollView::positionFromPositionInDirectionOffset(UITextPosition* position,
                                                                              int32_t direction, int32_t offset) {
    DocumentInfo* info = documentInfo();
    const CoreTextPosition* p = asDocumentViewPosition(position);
    if (!p) return nullptr;
    Ref<DocumentPosition> moved = p->GetDocumentPosition();
    // Stores where the caret lands after a sideways move. Later moves up or down take their x from
    // this point.
    const auto rememberPoint = [&] {
        m_lastTouchedPoint =
            info ? info->GetPointFromDocumentPosition(moved.get(), false, info->GetFavourStartOfLine()) : Point{0, 0};
    };
    switch (direction) {
        case kDirectionRight:
            // At the end of the document the position stays, but the line favour and the
            // remembered point are still refreshed.
            if (!moved->IsAtEndOfDocument()) {
                moved->Move(offset);
                // The end of a row is no resting place, so one more step in the same direction
                // leaves it. The leftward case does the same with -1.
                if (moved->IsAtEndOfRow()) moved->Move(1);
            }
            if (info) {
                info->setFavoursStartOfLine(true);
                info->SetFavourEarlierPage(false);
            }
            rememberPoint();
            break;
        case kDirectionLeft:
            moved->Move(-offset);
            if (moved->IsAtEndOfRow()) moved->Move(-1);
            if (info) {
                info->setFavoursStartOfLine(true);
                info->SetFavourEarlierPage(false);
            }
            rememberPoint();
            break;
        case kDirectionUp:
        case kDirectionDown:
            if (info) {
                info->setFavoursStartOfLine(true);
                info->SetFavourEarlierPage(false);
                // A vertical move reads the remembered x but does not store a new one, so the
                // caret finds its column again after a short line. Coming from x 200 through a
                // line that ends at 80, it still aims for 200 on the next.
                DocumentLayoutHelper::MoveDocumentPositionByLineOffsetFromXPosition(
                    moved.get(), direction == kDirectionUp ? -offset : offset, m_lastTouchedPoint.x, info);
            }
            break;
        // An unknown direction returns the position unmoved, though the menu is hidden all the
        // same.
        default: break;
    }
    hideMenuIfShowing();
    return wrapDocumentViewPosition(moved.get());
}

int CoreTextScrollView::comparePosition(UITextPosition* position, UITextPosition* other) {
    const CoreTextPosition* a = asDocumentViewPosition(position);
    const CoreTextPosition* b = asDocumentViewPosition(other);
    // Zero means equal and also stands for a position that cannot be compared.
    if (!a || !b || a == b) return 0;
    const uint32_t x = a->glyphOffset(), y = b->glyphOffset();
    // With position at 4 and other at 9 the result is -1, and the other way round it is 1. The
    // offsets are unsigned, so they are compared and not subtracted.
    return y > x ? -1 : (y < x ? 1 : 0);
}

int32_t CoreTextScrollView::offsetFromPosition(UITextPosition* from, UITextPosition* to) {
    const CoreTextPosition* a = asDocumentViewPosition(from);
    const CoreTextPosition* b = asDocumentViewPosition(to);
    // As in comparePosition, 0 also stands for a null or foreign position.
    if (!a || !b) return 0;
    return a->GetDocumentPosition()->GetCharacterOffset(b->GetDocumentPosition().get());
}

Rect CoreTextScrollView::caretRectForPosition(UITextPosition* position) {
    const CoreTextPosition* p = asDocumentViewPosition(position);
    CursorController* cursor = GetOrCreateCursorController();
    if (!p || !cursor) return {};
    return cursor->GetCursorRect(p->GetDocumentPosition().get());
}

Rect CoreTextScrollView::firstRectForRange(UITextRange* range) {
    DocumentInfo* info = documentInfo();
    Ref<DocumentRange> r = documentRangeOf(range);
    // A foreign range gives an empty rectangle. Without a layout, the points and the height keep
    // their zeros.
    if (!r) return {};
    Point p1{0, 0}, p2{0, 0};
    float h = 0, y = 0;
    if (info) {
        // The last argument picks the side of a line break. The start favours the line that begins
        // there and the end favours the line that finishes there, so a range that runs to a break
        // does not take its end from the following line.
        p1 = info->GetPointFromDocumentPosition(r->GetStart(), false, true);
        p2 = info->GetPointFromDocumentPosition(r->GetEnd(), true, false);
        if (CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(r->GetStart(), false))
            h = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(r->GetStart(), page,
                                                                                               true);
        if (CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(r->GetEnd(), true))
            y = PixelsToTextUnits(YFromPage(page->pageNumber()));
    }
    return TextRectToPixelRect({{p1.x, p1.y + y}, {p2.x - p1.x, h}});
}

CoreTextScrollView::TextStyling CoreTextScrollView::textStylingAtPosition(UITextPosition* position, int32_t) {
    TextStyling styling;
    // Begins with the default size, which stays if the position is unusable, has no style, or has
    // a style giving no size or one that is not above zero.
    double size = DocumentInfo::kDefaultFontSize;
    ObjectRef name;
    const CoreTextPosition* p = asDocumentViewPosition(position);
    Ref<DocumentPosition> at = p ? p->GetDocumentPosition() : nullptr;
    if (CharacterStyle* style = at ? at->GetCharacterStyle() : nullptr) {
        double given = 0;
        if (style->GetFontSize(&given) && given > 0) size = given;
        style->GetFontName(&name);
        uint32_t colour = 0;
        if (style->GetTextColor(&colour)) styling.textColor = colour;
    }
    int32_t index = FontManager::IndexOfFontFamilyName(name.Str());
    // A family that is not in the font list gets the default font, so the name below is looked up
    // with an index that was found or is the default.
    if (index < 0) index = FontManager::GetDefaultFontIndex();
    styling.fontName = FontManager::FontFamilyNameFromIndex(index);
    styling.fontSize = naturalScaleFactorForPoint(float(size));
    return styling;
}

// The result is 1 when the selection's start lies at the end of a line and 0 otherwise.
int32_t CoreTextScrollView::selectionAffinity() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange()) return 0;
    Ref<DocumentPosition> start = info->GetSelectionRange()->GetStart()->copy();
    if (!DocumentLayoutHelper::IsPositionAtEndOfLine(start.get(), info)) return 0;
    // On an empty line the end is also the beginning, so at the start of a paragraph such a
    // position is not counted as a line's end.
    if (DocumentLayoutHelper::IsLineEmptyAtDocumentPosition(start.get(), info, true) && start->IsAtStartOfParagraph())
        return 0;
    return 1;
}

// --- the tokenizer

bool CoreTextScrollView::isPositionAtBoundaryInDirection(UITextPosition* position, int32_t granularity,
                                                         int32_t direction) {
    // Answered by trying: the position is moved to the boundary, and it was there already if the
    // result is the same. The trial carries the other method's side effects, so asking about a
    // line also sets the line favour and the remembered x.
    const CoreTextPosition* p = asDocumentViewPosition(position);
    Ref<UITextPosition> moved = positionFromPositionToBoundaryInDirection(position, granularity, direction);
    const CoreTextPosition* m = asDocumentViewPosition(moved.get());
    return p && m && m->isSameAs(p);
}

bool CoreTextScrollView::isPositionWithinTextUnitInDirection(UITextPosition* position, int32_t granularity,
                                                             int32_t direction) {
    const CoreTextPosition* p = asDocumentViewPosition(position);
    // A position that cannot be read, or a direction other than forward and backward, answers
    // true, as do granularities not listed below.
    if (!p || (direction != kDirectionForward && direction != kDirectionBackward)) return true;
    Ref<DocumentPosition> at = p->GetDocumentPosition();
    const bool forward = direction == kDirectionForward;
    switch (granularity) {
        // For a word at 0 to 3, offset 3 is outside it going forward but inside it going backward.
        case kGranularityWord: return forward ? !at->IsAtEndOfWord() : !at->IsAtStartOfWord();
        case kGranularityParagraph: return forward ? !at->IsAtEndOfParagraph() : !at->IsAtStartOfParagraph();
        case kGranularityDocument: return forward ? !at->IsAtEndOfDocument() : !at->IsAtStartOfDocument();
        default: return true;
    }
}

Ref<UITextPosition> CoreTextScrollView::positionFromPositionToBoundaryInDirection(UITextPosition* position,
                                                                                  int32_t granularity,
                                                                                  int32_t direction) {
    const CoreTextPosition* p = asDocumentViewPosition(position);
    if (!p) return nullptr;
    DocumentInfo* info = documentInfo();
    Ref<DocumentPosition> at = p->GetDocumentPosition()->documentPosition(0, 0);
    switch (granularity) {
        // Sentences are not looked for. The null result makes isPositionAtBoundaryInDirection
        // answer false for them.
        case kGranularitySentence: return nullptr;
        case kGranularityWord:
            if (direction == kDirectionBackward) {
                // From inside a word, or from its end, the move goes to its start; from the start
                // it goes on to the end of the word before. In "one two" a caret at 5 goes to 4,
                // and the next call takes it to 3.
                if (!at->IsAtStartOfWord()) {
                    at->MoveToWordEnd(true);
                } else if (!at->IsAtEndOfWord()) {
                    // Steps back over whatever separates the words. The start of the document ends
                    // the loop when no earlier word exists.
                    do at->Move(-1);
                    while (!at->IsAtEndOfWord() && !at->IsAtStartOfDocument());
                }
            } else if (direction == kDirectionForward) {
                // The mirror of the backward case: in "one two" a caret at 1 goes to 3, and from
                // there to 4, where the next word starts.
                if (!at->IsAtEndOfWord()) {
                    at->MoveToWordEnd(false);
                } else if (!at->IsAtStartOfWord()) {
                    uint32_t last = at->GetGlyphOffset();
                    do {
                        at->Move(1);
                        // A step that leaves the offset unchanged means that the position cannot
                        // advance, and without this test the loop would not end.
                        if (at->GetGlyphOffset() == last) break;
                        last = at->GetGlyphOffset();
                    } while (!at->IsAtStartOfWord() && !at->IsAtEndOfDocument());
                }
            }
            break;
        case kGranularityParagraph:
            if (direction == kDirectionForward || direction == kDirectionRight) {
                if (info) info->setFavoursStartOfLine(true);
                // At the end of a paragraph the position first steps into the next one, so
                // repeated calls go on instead of staying put. The backward case steps out the
                // same way.
                if (at->IsAtEndOfParagraph() && !at->IsAtEndOfDocument()) at->Move(1);
                at->MoveToParagraphEnd(false);
            } else if (direction == kDirectionBackward || direction == kDirectionLeft) {
                if (at->IsAtStartOfParagraph()) at->Move(-1);
                at->MoveToParagraphEnd(true);
            }
            break;
        case kGranularityLine:
            if (info && (direction == kDirectionForward || direction == kDirectionRight)) {
                DocumentLayoutHelper::MoveDocumentPositionToEndOfLine(at.get(), info);
                // Where a line wraps, its end and the start of the next line can share one offset.
                // Clearing the favour keeps the caret on the line it was sent to, and the backward
                // case sets it for the same reason.
                info->setFavoursStartOfLine(false);
            } else if (info && (direction == kDirectionBackward || direction == kDirectionLeft)) {
                DocumentLayoutHelper::MoveDocumentPositionToStartOfLine(at.get(), info);
                info->setFavoursStartOfLine(true);
            }
            if (info) {
                const Point point = info->GetPointFromDocumentPosition(at.get(), false, info->GetFavourStartOfLine());
                // Keeps x for moves up or down that follow; y is left as it was.
                m_lastTouchedPoint.x = point.x;
            }
            break;
        // Other granularities hand back the position where it stood.
        default: break;
    }
    return wrapDocumentViewPosition(at.get());
}

Ref<UITextRange> CoreTextScrollView::rangeEnclosingPosition(UITextPosition* position, int32_t granularity,
                                                            int32_t direction) {
    const CoreTextPosition* p = asDocumentViewPosition(position);
    // Only words are answered; other granularities give null.
    if (!p || granularity != kGranularityWord) return nullptr;
    Ref<DocumentPosition> at = p->GetDocumentPosition();
    Ref<DocumentRange> word = at->GetWordRange(direction == kDirectionForward, false);
    // At a word's end there is nothing of that word ahead, so going forward gives null, and its
    // start does the same going backward. For a word at 4 to 7, offset 7 gives null forward but
    // passes this test backward.
    if (direction == kDirectionForward && (at->IsAtEndOfWord() || at->IsAtEndOfParagraph())) return nullptr;
    if (direction == kDirectionBackward && (at->IsAtStartOfWord() || at->IsAtStartOfParagraph())) return nullptr;
    return word ? CoreTextRange::initWithDocumentRange(word.get()) : nullptr;
}

namespace {
// Converts by value, so the numbers of UITextGranularity have to match the view's kGranularity
// constants.
int32_t documentViewGranularity(UITextGranularity g) { return int32_t(g); }
int32_t documentViewDirection(UITextStorageDirection d) {
    // Storage directions have just two outcomes here, and whatever is not Forward counts as
    // Backward.
    return d == UITextStorageDirection::Forward ? CoreTextScrollView::kDirectionForward
                                                : CoreTextScrollView::kDirectionBackward;
}
}  // namespace

bool CoreTextScrollView::isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                                              UITextStorageDirection direction) {
    return isPositionAtBoundaryInDirection(position, documentViewGranularity(granularity),
                                           documentViewDirection(direction));
}

bool CoreTextScrollView::isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                                  UITextStorageDirection direction) {
    return isPositionWithinTextUnitInDirection(position, documentViewGranularity(granularity),
                                               documentViewDirection(direction));
}

Ref<UITextPosition> CoreTextScrollView::positionFromPositionToBoundary(UITextPosition* position,
                                                                       UITextGranularity granularity,
                                                                       UITextStorageDirection direction) {
    return positionFromPositionToBoundaryInDirection(position, documentViewGranularity(granularity),
                                                     documentViewDirection(direction));
}

Ref<UITextRange> CoreTextScrollView::rangeEnclosingPosition(UITextPosition* position, UITextGranularity granularity,
                                                            UITextStorageDirection direction) {
    // The converted int32_t arguments select the other overload, so this call does not come back
    // to itself.
    return rangeEnclosingPosition(position, documentViewGranularity(granularity), documentViewDirection(direction));
}

// --- keys and motions

bool CoreTextScrollView::keyPressed(UIEvent* event) {
    DocumentInfo* info = documentInfo();
    // Keys are left to the scroll view when the document is read-only or has no selection to act
    // on.
    if (!event || !info || !info->GetSelectionRange() || m_bReadOnly) return UIScrollView::keyPressed(event);
    const UIKey& key = event->key();
    if (key.is(UIKey::Code::Backspace)) {
        deleteBackward();
        return true;
    }
    if (key.is(UIKey::Code::Delete)) {
        deleteForward();
        return true;
    }
    if (key.is(UIKey::Code::Enter)) {
        insertText(u"\n");
        return true;
    }
    // Compared for equality and not tested as a bit, so Shift together with another modifier is no
    // extension and goes to the scroll view.
    const bool extend = key.modifiers == UIKey::kShift;
    if (!key.isArrow() || (key.modifiers != 0 && !extend)) return UIScrollView::keyPressed(event);
    // Down is the starting value because isArrow() has already turned other keys away, and the
    // tests below pick out the remaining three.
    int32_t direction = kDirectionDown;
    if (key.code == UIKey::Code::Right) direction = kDirectionRight;
    else if (key.code == UIKey::Code::Left) direction = kDirectionLeft;
    else if (key.code == UIKey::Code::Up) direction = kDirectionUp;
    // The caret is about to leave the composed text, so the composition ends first and its text
    // stays.
    if (m_pRangeOfMarkedText) unmarkText();
    DocumentRange* selection = info->GetSelectionRange();
    if (!extend && !selection->IsEmpty() && (direction == kDirectionLeft || direction == kDirectionRight)) {
        // An arrow without Shift collapses a selection onto the end it points to.
        const DocumentPosition* end = direction == kDirectionLeft ? selection->GetStart() : selection->GetEnd();
        Ref<CoreTextRange> caret = make<CoreTextRange>(end, end);
        setSelectedTextRange(caret.get());
        return true;
    }
    // Shift moves the end away from the anchor, which is where the caret stood when the
    // extension began.
    const uint32_t startOffset = selection->GetStart()->GetGlyphOffset();
    const uint32_t endOffset = selection->GetEnd()->GetGlyphOffset();
    // The anchor is kept only while Shift is held and it still matches an end of the selection. If
    // the selection was changed in some other way, or is empty, the anchor is set afresh at its
    // start.
    if (!extend || selection->IsEmpty() || !m_pKeyboardSelectionAnchor ||
        (m_pKeyboardSelectionAnchor->GetGlyphOffset() != startOffset &&
         m_pKeyboardSelectionAnchor->GetGlyphOffset() != endOffset))
        m_pKeyboardSelectionAnchor = selection->GetStart()->copy();
    // The selection does not say which end is moving, so this is read off the anchor. With 5 to 8
    // selected and the anchor at 8 the start moves, and Left gives 4 to 8; with the anchor at 5
    // the end moves, and Left gives 5 to 7.
    const bool startMoves = !selection->IsEmpty() && m_pKeyboardSelectionAnchor->GetGlyphOffset() == endOffset;
    // Without Shift the move begins at the selection's start. For a selection that is not empty
    // this concerns Up and Down, since Left and Right have returned above.
    Ref<CoreTextPosition> focus = CoreTextPosition::initWithDocumentPosition(
        extend ? (startMoves ? selection->GetStart() : selection->GetEnd()) : selection->GetStart());
    Ref<UITextPosition> moved = positionFromPositionInDirectionOffset(focus.get(), direction, 1);
    const auto* to = asDocumentViewPosition(moved.get());
    // The key counts as handled even when it leads to no position.
    if (!to) return true;
    // Without Shift both ends are the new position, which makes a caret.
    Ref<CoreTextRange> range =
        make<CoreTextRange>(extend ? m_pKeyboardSelectionAnchor.get() : to->position(), to->position());
    // The moving end may have crossed the anchor, so the range is built again from its document
    // range before it becomes the selection.
    if (Ref<DocumentRange> ordered = range->GetDocumentRange()) range = make<CoreTextRange>(ordered.get());
    setSelectedTextRange(range.get());
    return true;
}

void CoreTextScrollView::motionEnded(UIEvent::Subtype, UIEvent*) {
    if (m_viewDelegate) m_viewDelegate->shakeGestureReceived();
}

}  // namespace tsr
