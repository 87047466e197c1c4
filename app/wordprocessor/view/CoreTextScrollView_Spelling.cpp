// Spelling correction in the document view: a first tap on a misspelt word selects it and offers
// the checker's guesses in the edit menu, a guess replaces the word, and a second tap selects the
// word as text. A tap on a tracked change selects it for the accept and reject menu the same way.
// The pages keep the misspellings they show; the view keeps its own copy of the selected one and
// the word it held, so a guess chosen after the text changed under the menu replaces nothing.
#include <string>
#include <string_view>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/foundation/StringTable.h"
#include "platform/services/TextChecker.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

// Turns taps on misspelt words and tracked changes into a selection, a menu and, if the user picks
// one, an edit. SpellErrorTouchHandled finds the page's misspelling at the insertion point, marks
// it and fills the shared menu with guesses, whose action names come from this table; the menu
// appears after a short delay. A choice returns by name through performSpellingMenuAction, which
// turns it into an index, reads the word off the menu item and replaces the marked range. The
// view's range and the page's highlight must change together, so both go through
// SetSelectedSpellError. A non-null range also tells the menu that it is in spelling mode.
const char* const CoreTextScrollView::kSpellCorrectionActions[CoreTextScrollView::kSpellCorrectionItems] = {
    "spellCorrectionChosen0:", "spellCorrectionChosen1:", "spellCorrectionChosen2:", "spellCorrectionChosen3:",
    "spellCorrectionChosen4:", "spellCorrectionChosen5:", "spellCorrectionChosen6:"};

namespace {

// The placeholder item, the menu filter and the dispatcher all compare this name by its text, so
// they have to share one constant.
constexpr const char* kNoReplacementsAction = "noReplacementsFound:";
constexpr double kSpellMenuDelay = 0.2;

// Null when the layout, the range or a page for its start is missing, so callers test a single
// result. A range that runs over a page break belongs to the page it begins on.
CoreTextPageInfo* pageHoldingStartOf(DocumentInfo* info, const DocumentRange* range) {
    return info && range ? info->GetPageContainingDocumentPosition(range->GetStart(), true) : nullptr;
}

// The change while a page still lists it: the page drops its changes with its layout, and the view
// does not hold the one it selected.
bool trackChangeStillListed(DocumentInfo* info, const TrackChangeInfo* change) {
    if (!info || !change) return false;
    // Compares addresses and does not read through change, because the pointer may be left over
    // from a layout that is gone.
    for (const Ref<CoreTextPageInfo>& page : info->pageInfos())
        for (const Ref<TrackChangeInfo>& each : page->trackChanges())
            if (each.get() == change) return true;
    return false;
}

// A range whose ends still lie within the document's text.
bool spellRangeInsideText(DocumentInfo* info, const DocumentRange* range) {
    Document1* document = info ? info->document() : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content || !range) return false;
    const uint32_t length = content->GetGlyphLength();
    const uint32_t start = range->GetStart()->GetGlyphOffset(), end = range->GetEnd()->GetGlyphOffset();
    // An empty range fails as well, since start has to lie below end. In a text of 10 glyphs, 7 to
    // 10 passes, while 7 to 11 and 7 to 7 fail.
    return start < end && end <= length;
}

// An empty string covers a range outside the text as well as a range without text, so callers read
// empty as nothing to correct.
std::u16string spellRangeText(DocumentInfo* info, const DocumentRange* range) {
    if (!spellRangeInsideText(info, range)) return {};
    Ref<String> text = info->textFromSelection(range);
    return text ? std::u16string(text->view()) : std::u16string();
}

// The language part of the locale's name ("en" of "en_US").
std::string spellingLanguageCode() {
    const std::string locale = UITextChecker::currentLanguage();
    // Without an underscore find() gives npos and substr() then takes the whole name, so "en"
    // stays "en".
    return locale.substr(0, locale.find('_'));
}

}  // namespace

// Callers get a pointer the pages still list, or null. A stale member is left in place and merely
// not handed out.
TrackChangeInfo* CoreTextScrollView::selectedTrackChange() const {
    return trackChangeStillListed(documentInfo(), m_pSelectedTrackChange) ? m_pSelectedTrackChange : nullptr;
}

// Moves the mark instead of adding one: another page that holds the old range is cleared first,
// while the old range is still known. A null range deselects, and page is then the one whose mark
// is removed.
void CoreTextScrollView::SetSelectedSpellError(DocumentRange* range, CoreTextPageInfo* page) {
    DocumentInfo* info = documentInfo();
    if (m_pSpellErrorSelectionRange && info) {
        CoreTextPageInfo* holder = pageHoldingStartOf(info, m_pSpellErrorSelectionRange.get());
        if (holder && holder != page) holder->SetSelectedSpellError(nullptr);
    }
    m_pSpellErrorSelectionRange = range ? range->copy() : nullptr;
    // The word is dropped with the range. On a new selection it is left alone here, and
    // showSpellCorrectionChoicesForErrorRange sets it afterwards.
    if (!range) m_spellErrorWord.clear();
    if (page) page->SetSelectedSpellError(range);
    redrawPages();
}

void CoreTextScrollView::SetSelectedTrackChange(TrackChangeInfo* change, CoreTextPageInfo* page) {
    DocumentInfo* info = documentInfo();
    // The listing test has to come first, because reviewObject() would otherwise be called through
    // a pointer whose object may no longer exist.
    if (trackChangeStillListed(info, m_pSelectedTrackChange) && m_pSelectedTrackChange->reviewObject()) {
        // The old change's page is looked up from a fresh range of its review object, so it is
        // found where the change lies now.
        Ref<DocumentRange> range = m_pSelectedTrackChange->reviewObject()->newRange();
        CoreTextPageInfo* holder = pageHoldingStartOf(info, range.get());
        if (holder && holder != page) holder->SetSelectedTrackChange(nullptr);
    }
    if (page) page->SetSelectedTrackChange(change);
    m_pSelectedTrackChange = change;
    redrawPages();
}

// True is returned only for a first tap made with no earlier selection. The second tap returns
// false even though it has selected the word and shown a menu.
bool CoreTextScrollView::SpellErrorTouchHandled(CoreTextPageInfo* page, bool hadSelection) {
    DocumentInfo* info = documentInfo();
    if (!page || !info || !info->insertionPoint()) return false;
    DocumentRange* found = page->spellErrorFromDocumentPosition(info->insertionPoint());
    if (!found) return false;
    bool secondTap = false;
    // Start offsets are compared, not objects, because the view holds a copy. With 40 to 45
    // stored, an error found at 40 is a second tap and one found at 52 is a first.
    if (m_pSpellErrorSelectionRange && !m_pSpellErrorSelectionRange->IsEmpty() &&
        m_pSpellErrorSelectionRange->GetStart()->GetGlyphOffset() == found->GetStart()->GetGlyphOffset()) {
        // Runs before the hadSelection test, so a repeated tap drops the mark even when the word
        // is then not selected.
        SetSelectedSpellError(nullptr, page);
        secondTap = true;
    }
    if (hadSelection) return false;
    if (!secondTap) {
        // The range must be set before the choices are shown, since the delayed menu does nothing
        // without it.
        SetSelectedSpellError(found, page);
        SetCaretVisible(false);
        hideMenu(true);
        showSpellCorrectionChoicesForErrorRange(found);
        return true;
    }
    hideMenu(true);
    info->SetSelectionRange(found);
    updateCursorPosition();
    // The ordinary edit menu: no spelling items, at the selected word.
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setMenuItems({});
    menu->setTargetRect(CaretRectFromDocumentPosition(found->GetStart(), info, this), this);
    menu->setMenuVisible(true, true);
    return false;
}

bool CoreTextScrollView::TrackChangeTouchHandled(CoreTextPageInfo* page, bool hadSelection) {
    DocumentInfo* info = documentInfo();
    if (!page || !info || !info->insertionPoint()) return false;
    Document1* document = info->document();
    TrackChangeInfo* change =
        page->trackChangeFromDocumentPosition(info->insertionPoint(), document && document->isFinalDocument());
    // A comment counts as no change here, and a tap that finds nothing also clears the change
    // selected so far.
    if (!change || change->type() == TrackChangeInfo::kComment) {
        SetSelectedTrackChange(nullptr, page);
        return false;
    }
    // Read before the call below makes the page forget its selection. The page is asked rather
    // than the view, and it must hold the very same object.
    const bool secondTap = page->GetSelectedTrackChange() == change;
    if (secondTap) SetSelectedTrackChange(nullptr, page);
    if (hadSelection) return false;
    // The view's own menu, whose Accept, Reject and More... items are what a selected change
    // offers: an empty list showed a menu with nothing in it.
    if (!secondTap) {
        SetSelectedTrackChange(change, page);
        SetCaretVisible(false);
        hideMenu(true);
        showMenu();
        SetCaretVisible(false);
        return true;
    }
    hideMenu(true);
    // A change without a review object has no range: the selection stays as it was, but the caret
    // and the menu are still updated.
    Ref<DocumentRange> range = change->reviewObject() ? change->reviewObject()->newRange() : nullptr;
    if (range) info->SetSelectionRange(range.get());
    updateCursorPosition();
    showMenu();
    return false;
}

std::vector<std::u16string> CoreTextScrollView::guessesForErrorRange(const DocumentRange* range) {
    const std::u16string word = spellRangeText(documentInfo(), range);
    Ref<TextChecker> checker = TextChecker::create();
    if (word.empty() || !checker) return {};
    // The checker is given the word alone, with a range covering all of it, so the surrounding
    // text has no influence on the guesses.
    return checker->guessesForWordRange({0, word.size()}, word, spellingLanguageCode());
}

void CoreTextScrollView::showSpellCorrectionChoicesForErrorRange(const DocumentRange* range) {
    // Records what the guesses are for; spellCorrectionChosen compares the text with it before
    // replacing anything.
    m_spellErrorWord = spellRangeText(documentInfo(), range);
    const std::vector<std::u16string> guesses = guessesForErrorRange(range);
    std::vector<Ref<UIMenuItem>> items;
    // With no guesses the menu holds one notice, and choosing it just removes the mark.
    if (guesses.empty()) {
        const std::u16string title(stringtable::Lookup(u"NO_REPLACEMENTS_FOUND").value_or(u""));
        items.push_back(make<UIMenuItem>(String::create(title), kNoReplacementsAction));
    } else {
        // Item k is given action k, the index by which spellCorrectionChosenAt finds its title
        // again. Guesses beyond the last action name are left out.
        for (size_t k = 0; k < guesses.size() && k < size_t(kSpellCorrectionItems); ++k)
            items.push_back(make<UIMenuItem>(String::create(guesses[k]), kSpellCorrectionActions[k]));
    }
    UIMenuController::sharedMenuController()->setMenuItems(std::move(items));
    UIScrollView::becomeFirstResponder();
    // The weak reference lets the view be destroyed during the delay without being kept alive or
    // called.
    WeakRef<CoreTextScrollView> weak(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kSpellMenuDelay,
        [weak] {
            if (Ref<CoreTextScrollView> alive = weak.lock()) alive->showSpellMenuAtInsertionPoint();
        },
        this);
}

void CoreTextScrollView::showSpellMenuAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    // The error may have been deselected during the delay, and the menu then stays away.
    if (!m_pSpellErrorSelectionRange || !info) return;
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(CaretRectFromDocumentPosition(info->insertionPoint(), info, this), this);
    menu->setMenuVisible(true, true);
}

void CoreTextScrollView::spellCorrectionChosenAt(int index, Object*) {
    // The items are read at the moment of choice, so the shared menu must still hold the list
    // built for this error. An index past its end does nothing.
    const std::vector<Ref<UIMenuItem>>& items = UIMenuController::sharedMenuController()->menuItems();
    if (index >= 0 && size_t(index) < items.size()) spellCorrectionChosen(items[size_t(index)].get());
}

void CoreTextScrollView::spellCorrectionChosen(UIMenuItem* item) {
    DocumentInfo* info = documentInfo();
    // This local reference keeps the range alive through the edit, whatever happens to the member
    // meanwhile.
    Ref<DocumentRange> error = m_pSpellErrorSelectionRange;
    if (!info || !error || !item || !item->title()) return;
    hideMenu(true);
    // The text changed under the menu: the range no longer holds the word the guesses were for.
    if (m_spellErrorWord.empty() || spellRangeText(info, error.get()) != m_spellErrorWord) {
        noReplacementsFound(nullptr);
        return;
    }
    Ref<String> replacement = String::create(item->title()->view());
    // Selecting the error makes the insertion overwrite it; the selection is collapsed afterwards
    // so that the new word is not left selected.
    info->SetSelectionRange(error.get());
    insertTextAtCurrentInsertionPoint(replacement.get());
    CollapseSelectionRange();
    noReplacementsFound(nullptr);
}

// Serves both the notice item and the end of a correction. The page is looked up while the range
// is still set, because clearing it removes the only clue to that page.
void CoreTextScrollView::noReplacementsFound(Object*) {
    DocumentInfo* info = documentInfo();
    CoreTextPageInfo* page = pageHoldingStartOf(info, m_pSpellErrorSelectionRange.get());
    SetSelectedSpellError(nullptr, page);
}

// The result says whether the spelling menu decides at all, and *allowed carries the decision.
// With no error selected it returns false and leaves *allowed untouched; with one selected,
// actions other than the spelling ones are refused.
bool CoreTextScrollView::spellingMenuAllowsAction(const std::string& action, bool* allowed) const {
    if (!m_pSpellErrorSelectionRange) return false;
    bool spelling = action == kNoReplacementsAction;
    for (const char* each : kSpellCorrectionActions) spelling = spelling || action == each;
    if (allowed) *allowed = spelling;
    return true;
}

// True means that the name was recognised, not that text was replaced: a guess for a word that has
// since changed also gives true.
bool CoreTextScrollView::performSpellingMenuAction(const std::string& action, Object* sender) {
    if (action == kNoReplacementsAction) {
        noReplacementsFound(sender);
        return true;
    }
    for (int k = 0; k < kSpellCorrectionItems; ++k) {
        if (action != kSpellCorrectionActions[k]) continue;
        spellCorrectionChosenAt(k, sender);
        return true;
    }
    return false;
}

}  // namespace tsr
