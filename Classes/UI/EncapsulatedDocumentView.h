#pragma once
// The light text view made fit for a text box inside a drawing object: the keyboard types into a
// hidden text field of its own, each change of which is worked out against the field's previous
// text as typing, replacing or deleting at the caret; and it is its own document-view delegate
// with empty answers, so that no editor controller needs to stand around it.
//
// The note view below it is a text box that does not scroll, with margins in proportion to its
// scale, whose height follows its text and whose width its owner fixes.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/view/HiddenField.h"

namespace tsr {

class TableCell;

class EncapsulatedDocumentView : public DocumentView, public UITextFieldDelegate, public DocumentViewProtocol {
public:
    explicit EncapsulatedDocumentView(const Rect& frame);
    ~EncapsulatedDocumentView() override;

    HiddenField* hiddenTextField() const { return m_pHiddenField.get(); }
    bool ignoreChangesToHiddenField() const { return _ignoreChangesToHiddenField; }
    void setIgnoreChangesToHiddenField(bool ignore) { _ignoreChangesToHiddenField = ignore; }

    bool StartCaretTimerOnInit() const override { return false; }
    // The field changed: processChanges, unless changes are ignored.
    void textChanged(UIControl* field);
    using DocumentView::textChanged;
    // The field's text against its previous text: what was typed, replaced or removed goes to
    // the document at the caret, and the field's text becomes the previous text. The first
    // difference is taken back to a whole character (a surrogate pair, a base and its combining
    // marks), so that no half character reaches the document; what was added is written in one
    // piece, however long.
    void processChanges();
    bool textFieldShouldChangeCharactersInRange(UITextField* field, uint32_t location, uint32_t length,
                                                const std::u16string& replacement) override;
    static uint32_t getIndexOfFirstDifferenceBetween(std::u16string_view a, std::u16string_view b);
    // A character the view handles itself (a return, a tab); false leaves it to be written.
    virtual bool handleSpecialCharacters(const String* text) {
        (void)text;
        return false;
    }

    // The document-view delegate's answers: nothing, no scroll view.
    void tapped() override {}
    void insertionPointChanged() override {}
    void viewDidEndZooming(UIView*) override {}
    void showKeyboard() override {}
    void caretLineChanged() override {}
    UIView* documentScrollView() override { return nullptr; }

protected:
    // The removed text before the caret (characters counted back from it) replaced by the added.
    void replaceCharsBeforeCaret(uint32_t removedLength, std::u16string_view added);
    // Text written at the caret, a special character first offered to handleSpecialCharacters.
    void writeAtCaret(std::u16string_view text);

private:
    Ref<HiddenField> m_pHiddenField;
    bool _ignoreChangesToHiddenField = false;
};

class DocumentNoteViewDelegate {
public:
    virtual ~DocumentNoteViewDelegate() = default;
    // Each answer says whether the owner answers the message: asked before sending those the
    // note asks first.
    virtual bool respondsToBoundsDidChange() const { return false; }
    virtual void boundsDidChange() {}
    virtual int32_t availableWidth() { return 0; }
    virtual bool isWidthFixed() { return false; }
    virtual bool respondsToViewWasSelected() const { return false; }
    virtual void viewWasSelected() {}
    virtual void viewLostFocus() {}
    virtual bool respondsToInsertionPointChanged() const { return false; }
    virtual void insertionPointChanged() {}
    virtual bool respondsToPossibleScrollCaret() const { return false; }
    virtual void possibleScrollCaret() {}
};

class DocumentNoteView : public EncapsulatedDocumentView {
public:
    explicit DocumentNoteView(const Rect& frame);

    // The scale setNoteScaleFactor multiplies: the document view's initial one.
    virtual float noteInitialScaleFactor() const { return getInitialScaleFactor(); }
    DocumentNoteViewDelegate* delegate() const { return m_pNoteDelegate; }
    void setDelegate(DocumentNoteViewDelegate* delegate) { m_pNoteDelegate = delegate; }
    int32_t additionalBottomSpace() const { return m_iAdditionalBottomSpace; }
    void setAdditionalBottomSpace(int32_t space) { m_iAdditionalBottomSpace = space; }
    bool frameHasFocus() const { return m_bFrameHasFocus; }
    void setFrameHasFocus(bool focus) { m_bFrameHasFocus = focus; }
    bool needsReflow() const { return m_bNeedsReflow; }
    bool hideSelectionWhenLostFocus() const override { return m_bHideSelectionWhenLostFocus; }

    // The default style of a new note's text.
    virtual Ref<StyleChange> defaultParagraphStyle() const;
    // The document view's scale is the initial factor times s.
    void setNoteScaleFactor(float s);
    float GetLeftMargin() const { return 10.0f * getScaleFactor(); }
    float GetRightMargin() const { return 10.0f * getScaleFactor(); }
    float GetTopMargin() const { return 2.0f * getScaleFactor(); }
    float GetBottomMargin() const { return 15.0f * getScaleFactor(); }
    int32_t GetHeight() const { return documentHeight() + m_iAdditionalBottomSpace; }
    void updateDocumentHeightIfNecessary();
    void updateDocumentWidthIfNecessary(bool force);
    void updateDocumentWidthIfNecessary() { updateDocumentWidthIfNecessary(false); }
    int32_t GetAdditionalRightSpace() const;
    void updateDocumentSize() override;
    Rect getAppRect() override { return frame(); }
    void fontChanged() override {}

    // A line feed or a tab of its own; anything else is written.
    bool handleSpecialCharacters(const String* text) override;
    // A line feed at the very end of a table's bottom-right cell adds a row.
    bool handleReturn();
    virtual bool handleTab() { return false; }
    void AddRowToTable(Table* table);
    void insertionPointChanged() override;

    // --- the edit menu and the caret's scrolling ---
    // Nothing while the frame has the focus, else the document view's answer.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    // A note never scrolls its own content: the owner is told instead, when it listens.
    using DocumentView::scrollCaretIntoView;
    void scrollCaretIntoView(bool evenWithSelection) override;
    // The height follows a paste.
    void pasteFinished() override { updateDocumentHeightIfNecessary(); }
    // The menu goes with the focus, and the owner is told.
    bool resignFirstResponder() override;

private:
    DocumentNoteViewDelegate* m_pNoteDelegate = nullptr;  // not retained
    int32_t m_iAdditionalBottomSpace = 5;
    bool m_bFrameHasFocus = false;
    bool m_bNeedsReflow = true;
    bool m_bHideSelectionWhenLostFocus = true;
};

}  // namespace tsr
