/*
 * Turns edits of a hidden text field into edits of a document at its caret. A change of the field
 * runs through textChanged to processChanges, which compares the field's text with its previous
 * text and writes or deletes the difference; a deletion the field cannot show is made straight
 * from the should-change callback. Text on its way in is first offered to handleSpecialCharacters,
 * through which the note view adds table rows. The note view also fits its height to the document
 * and reports to an optional delegate. The previous text has to catch up after each processed
 * change, or the next comparison would apply the same edit again.
 */
#include "Classes/UI/EncapsulatedDocumentView.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"

namespace tsr {

namespace {

// Whether the unit at the index continues the character before it: the low half of a surrogate
// pair, or a mark (or joiner, or variation selector) that extends a grapheme.
bool continuesCharacter(std::u16string_view text, uint32_t index) {
    // The first unit has nothing to continue, and an index at the end is a boundary by itself, so
    // both answer false before the text is read.
    if (index == 0 || index >= text.size()) return false;
    const char16_t unit = text[index];
    if (U16_IS_TRAIL(unit) && U16_IS_LEAD(text[index - 1])) return true;
    UChar32 c = unit;
    // A mark beyond the first plane takes two units, and its property belongs to the joined code
    // point: the variation selector U+E0100, stored as DB40 DD00, is looked up whole.
    if (U16_IS_LEAD(unit) && index + 1 < text.size() && U16_IS_TRAIL(text[index + 1]))
        c = U16_GET_SUPPLEMENTARY(unit, text[index + 1]);
    return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || c == 0x200D;
}

}  // namespace

// The view is the field's delegate, its document view and its own document-view delegate at once.
// The field has an empty frame, so it takes the keyboard without being seen.
EncapsulatedDocumentView::EncapsulatedDocumentView(const Rect& frame)
    : DocumentView(frame), m_pHiddenField(make<HiddenField>(RectMake(0, 0, 0, 0))) {
    m_pHiddenField->setDelegate(this);
    m_pHiddenField->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    m_pHiddenField->traits().autocorrectionType = UITextInputTraits::Autocorrection::Yes;
    m_pHiddenField->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::Sentences;
    m_pHiddenField->setText(String::literal(u""));
    m_pHiddenField->SetPreviousHiddenField(nullptr);
    m_pHiddenField->setDocumentView(this);
    hiddenField = m_pHiddenField.get();
    setDocumentViewDelegate(this);
    // The change handler is added last, so the field's set-up above, its empty text included, does
    // not reach textChanged through it.
    m_pHiddenField->addTarget([this](UIControl* sender, UIEvent*) { textChanged(sender); },
                              UIControlEventEditingChanged);
}

EncapsulatedDocumentView::~EncapsulatedDocumentView() {
    // The field is reference counted and may outlive the view, so its pointers back to the view
    // are cleared here.
    m_pHiddenField->setDelegate(nullptr);
    m_pHiddenField->setDocumentView(nullptr);
}

// While changes are ignored the previous text does not catch up either, so a difference made
// meanwhile is still there for the next processChanges.
void EncapsulatedDocumentView::textChanged(UIControl*) {
    if (!_ignoreChangesToHiddenField) processChanges();
}

// Counts UTF-16 units, not characters. When one text begins the other the answer is the shorter
// length: "abc" against "abcd" gives 3, and equal texts give their full length.
uint32_t EncapsulatedDocumentView::getIndexOfFirstDifferenceBetween(std::u16string_view a, std::u16string_view b) {
    const size_t shorter = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < shorter && a[i] == b[i]) ++i;
    return uint32_t(i);
}

bool EncapsulatedDocumentView::textFieldShouldChangeCharactersInRange(UITextField*, uint32_t, uint32_t length,
                                                                      const std::u16string& replacement) {
    // The answer decides who makes the edit. True lets the field change, and the change event then
    // brings processChanges; false leaves the field as it was because the document has been edited
    // here.
    HiddenField* field = m_pHiddenField.get();
    if (length > 0) {
        const bool nothingSelected = !selectedRange()->selected();
        const uint32_t previous = field->previousText() ? field->previousText()->length() : 0;
        const uint32_t prefix = field->prefix() ? field->prefix()->length() : 0;
        // With a prefix of 2 units and a previous text of 5, three typed units remain and the
        // field can show the loss. At 2 against 2 only the prefix is left, so the document must be
        // edited directly.
        if (previous > prefix && nothingSelected) {
            // The field changes, and processChanges takes what it lost from the document, whole
            // characters and as many as went: deleting here too would take one more.
            return true;
        }
        // The field keeps its prefix (or the selection goes): the deletion is the document's alone.
        deleteCharacterBeforeCurrentInsertionPoint(true, nothingSelected);
        SetDirty(true);
        textChanged();
        return false;
    }
    // The line feed goes through writeAtCaret so that handleSpecialCharacters can claim it before
    // it is written as text.
    if (!replacement.empty() && replacement[0] == u'\n') writeAtCaret(u"\n");
    return true;
}

void EncapsulatedDocumentView::processChanges() {
    // Without a loaded document the previous text stays as it is, so what was typed still counts
    // as new once processChanges runs again.
    if (!DocumentIsLoaded()) return;
    HiddenField* field = m_pHiddenField.get();
    const std::u16string_view now = field->textValue();
    // A missing previous text counts as empty, which makes the field's whole text an addition.
    const std::u16string_view before = field->previousText() ? field->previousText()->view() : std::u16string_view();
    // The two are compared only past the units the field knows they share: a key at the end of a
    // long field is found without reading the field.
    const uint32_t agreed = std::min({field->previousTextAgreesFor(), uint32_t(now.size()), uint32_t(before.size())});
    // The agreed count is cut to both lengths, which keeps the two substr calls in range. For
    // "car" becoming "cat" the result is 2, so one unit is removed and "t" is added.
    uint32_t i = agreed + getIndexOfFirstDifferenceBetween(now.substr(agreed), before.substr(agreed));
    while (i > 0 && (continuesCharacter(now, i) || continuesCharacter(before, i))) --i;
    // Everything from the first difference to the end is replaced, even a tail that did not
    // change: "abcd" becoming "axbcd" removes three units and adds "xbcd".
    const uint32_t removed = uint32_t(before.size() - i);
    // Held apart from the field, which the document's edits may set again.
    const std::u16string added(now.substr(i));
    const String* prefix = field->prefix();
    // This holds only when the field contained nothing but its two-unit prefix and one space was
    // added. With "end " before the caret, the last space is deleted and ". " written, giving
    // "end. ".
    if (removed == 0 && added.size() == 1 && field->bPrefixContainsRealWhitespace() && added[0] == u' ' && prefix &&
        prefix->length() == 2 && prefix->view() == before) {
        // The keyboard made a double space a full stop.
        replaceCharsBeforeCaret(1, u". ");
    } else if (removed == 0) {
        // With nothing removed and nothing added the document is left alone and is not marked as
        // changed.
        if (!added.empty()) writeAtCaret(added);
    } else {
        replaceCharsBeforeCaret(removed, added);
    }
    // Reached from every branch above; without it this difference would be found and applied a
    // second time.
    field->previousTextCatchesUp();
}

void EncapsulatedDocumentView::replaceCharsBeforeCaret(uint32_t removedLength, std::u16string_view added) {
    // The removed characters are the last before the caret; a shown selection goes with the
    // first deletion.
    for (uint32_t k = 0; k < removedLength; ++k) deleteCharacterBeforeCurrentInsertionPoint(true, k == 0);
    // writeAtCaret marks the document and sends the change itself, so this path returns early
    // rather than doing both twice.
    if (!added.empty()) {
        writeAtCaret(added);
        return;
    }
    SetDirty(true);
    textChanged();
}

void EncapsulatedDocumentView::writeAtCaret(std::u16string_view text) {
    Ref<String> string = String::create(text);
    if (!handleSpecialCharacters(string.get())) {
        // One write of the whole text: a paste of any length is one insertion.
        writeCharacterAtCurrentInsertionPoint(string.get(), true);
    }
    // Also runs when handleSpecialCharacters took the text, because handling it may have changed
    // the document as well.
    SetDirty(true);
    textChanged();
}

// --- the note view ---

DocumentNoteView::DocumentNoteView(const Rect& frame) : EncapsulatedDocumentView(frame) {
    setBackgroundColor(UIColor::colorWithWhite(0, 0));
    m_bScrollingDisabled = true;
    setScrollEnabled(false);
    Ref<Document> text = make<Document>();
    // Called from a constructor, defaultParagraphStyle resolves to this class's version; an
    // override in a derived class has no effect here. The style is set before NewParagraph so that
    // it stands when the first paragraph is made.
    text->setDefaultParagraphStyle(defaultParagraphStyle());
    text->setScaleLeftAndRightMargins(true);
    text->NewParagraph();
    setDocument(text);
    // The margins follow the scale, and the cast drops the fraction: at a scale of 1.25 the left
    // margin of 12.5 becomes 12 and the bottom one of 18.75 becomes 18.
    text->setTopMargin(int32_t(GetTopMargin()));
    text->setBottomMargin(int32_t(GetBottomMargin()));
    text->setLeftMargin(int32_t(GetLeftMargin()));
    text->setRightMargin(int32_t(GetRightMargin()));
    updateInsertionPointPosition();
}

Ref<StyleChange> DocumentNoteView::defaultParagraphStyle() const {
    return make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 10.0f, 0x000000FFu, 0xFFFFFF00u);
}

void DocumentNoteView::setNoteScaleFactor(float s) {
    // Multiplies the initial factor, not the current one, so repeated calls do not build up: an
    // initial 2 with s at 1.5 gives 3 each time.
    setScaleFactor(noteInitialScaleFactor() * s);
    if (isFirstResponder()) updateInsertionPointPosition();
}

void DocumentNoteView::updateDocumentHeightIfNecessary() {
    const int32_t height = GetHeight();
    Rect box = frame();
    // Equal heights end here, so the owner hears only of real changes. A document height of 95
    // with the default extra 5 asks for a frame of 100, which is set before the owner is told.
    if (double(height) == box.size.height) return;
    box.size.height = height;
    setFrame(box);
    if (m_pNoteDelegate && m_pNoteDelegate->respondsToBoundsDidChange()) m_pNoteDelegate->boundsDidChange();
}

int32_t DocumentNoteView::GetAdditionalRightSpace() const {
    Document* text = document();
    if (!text) return 5;
    // The order matters: a document that starts with a table needs no extra room, whether or not
    // it counts as empty. Text gets 140 and an empty note 5.
    if (cast<Table>(text->firstDocumentObject())) return 0;
    return text->isEmpty() ? 5 : 140;
}

void DocumentNoteView::updateDocumentWidthIfNecessary(bool force) {
    Document* text = document();
    Line* first = text ? text->firstLine() : nullptr;
    if (!first || !(force || first == text->lastLine())) return;
    if (double(first->width()) + GetAdditionalRightSpace() <= frame().size.width) return;
    // An owner that fixes the width keeps it; none here widens the note by itself.
    if (m_pNoteDelegate) (void)m_pNoteDelegate->isWidthFixed();
}

void DocumentNoteView::updateDocumentSize() {
    m_bNeedsReflow = true;
    // The base update comes first because the height and width checks read the document's
    // measurements.
    DocumentView::updateDocumentSize();
    updateDocumentHeightIfNecessary();
    updateDocumentWidthIfNecessary();
}

bool DocumentNoteView::handleSpecialCharacters(const String* text) {
    // Only a one-unit string can be special, so a longer paste that holds tabs or line feeds is
    // written as plain text.
    if (!text || text->length() != 1) return false;
    if (text->view()[0] == u'\n') return handleReturn();
    if (text->view()[0] == u'\t') return handleTab();
    return false;
}

bool DocumentNoteView::handleReturn() {
    // Climbs from the caret's paragraph through cell and row to the table. A missing link anywhere
    // leaves table null, and the false answer lets the line feed be written as usual.
    DocumentObject* paragraph = insertionPoint()->paragraph();
    auto* cell = paragraph ? cast<TableCell>(paragraph->parent()) : nullptr;
    BaseChildObject* row = cell ? cell->parent() : nullptr;
    auto* table = row ? cast<Table>(row->parent()) : nullptr;
    if (!table || !table->isBottomRightCell(cell) || !cell->insertionPointIsAtEnd(insertionPoint())) return false;
    AddRowToTable(table);
    return true;
}

void DocumentNoteView::AddRowToTable(Table* table) {
    Ref<TableRow> row = table->NewRowWithCells();
    // The lines and containers are laid out before the caret moves, so that its position is worked
    // out in a table that already has the new row.
    table->recalculateLines();
    table->layoutDocumentObjectContainers();
    TableCell* first = row ? row->cellAtIndex(0) : nullptr;
    // The caret moves only when the new row's first cell begins with a paragraph; otherwise it
    // stays, and its position and the note's height are still brought up to date.
    if (auto* paragraph = first ? cast<Paragraph>(first->firstDocumentObject()) : nullptr) {
        insertionPoint()->setParagraph(paragraph);
        paragraph->moveInsertionPointToStart(insertionPoint());
    }
    updateInsertionPointPosition();
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::insertionPointChanged() {
    if (m_pNoteDelegate && m_pNoteDelegate->respondsToInsertionPointChanged()) m_pNoteDelegate->insertionPointChanged();
}

bool DocumentNoteView::canPerformAction(const std::string& action, Object* sender) const {
    if (m_bFrameHasFocus) return false;
    return EncapsulatedDocumentView::canPerformAction(action, sender);
}

bool DocumentNoteView::resignFirstResponder() {
    const bool resigned = EncapsulatedDocumentView::resignFirstResponder();
    hideMenu();
    // The owner is told whatever the base class answered, and that answer is returned unchanged.
    if (m_pNoteDelegate) m_pNoteDelegate->viewLostFocus();
    m_bShowSelectionUntilKeyboardAppears = false;
    setNeedsDisplay();
    return resigned;
}

void DocumentNoteView::scrollCaretIntoView(bool) {
    if (m_pNoteDelegate && m_pNoteDelegate->respondsToPossibleScrollCaret()) m_pNoteDelegate->possibleScrollCaret();
}

}  // namespace tsr
