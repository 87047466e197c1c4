/*
 * Turns caret moves and edits in a small primed text into key notifications. A move arrives in
 * textViewDidChangeSelection and is read from where the selection ended up; Return arrives in
 * textViewDidChange and is read from the resulting text. Both handlers finish by calling prime(),
 * because the next key can be recognised only from the same text and caret. While prime() works, a
 * flag shared with the delegate keeps its own selection changes from being taken for keys.
 */
#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"

#include <string_view>

#include "platform/foundation/NotificationCenter.h"

namespace tsr {

const char16_t* const kCursorKeyUp = u"kCursorKeyUp";
const char16_t* const kCursorKeyDown = u"kCursorKeyDown";
const char16_t* const kCursorKeyLeft = u"kCursorKeyLeft";
const char16_t* const kCursorKeyRight = u"kCursorKeyRight";
const char16_t* const kCursorKeyShiftUp = u"kCursorKeyShiftUp";
const char16_t* const kCursorKeyShiftDown = u"kCursorKeyShiftDown";
const char16_t* const kCursorKeyShiftLeft = u"kCursorKeyShiftLeft";
const char16_t* const kCursorKeyShiftRight = u"kCursorKeyShiftRight";
const char16_t* const kReturnPressedKey = u"kReturnPressedKey";

namespace {

// Return inserts a line feed at the caret of the primed text.
constexpr std::u16string_view kTrapTextAfterReturn = u"12\n3\n4\n56";

void postTrapNotification(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

// Which key left the primed text's selection at [start, start + length); none for another.
const char16_t* trapKeyForSelection(uint32_t start, uint32_t length) {
    // Offsets count the line feeds, and the caret starts at 4, between the 3 and the 4. Up lands
    // at 1 and Down at 7, the same column one line away. With Shift the caret's start stays as one
    // end of the selection: Shift-Up gives [1, 4) and Shift-Down [4, 7), both of length 3, while
    // Shift-Left gives [3, 4) and Shift-Right [4, 5).
    if (length == 0) {
        switch (start) {
            case 1: return kCursorKeyUp;
            case 3: return kCursorKeyLeft;
            case 5: return kCursorKeyRight;
            case 7: return kCursorKeyDown;
            default: return nullptr;
        }
    }
    if (length == 1 && start == 4) return kCursorKeyShiftRight;
    if (length == 1 && start == 3) return kCursorKeyShiftLeft;
    if (length >= 2 && start == 1) return kCursorKeyShiftUp;
    if (length >= 2 && start == 4) return kCursorKeyShiftDown;
    return nullptr;
}

}  // namespace

void CursorKeyTrapperDelegate::textViewDidChangeSelection(UITextView* textView) {
    if (m_ignoreNextSelectionChange) return;
    auto* trap = dynamic_cast<CursorKeyTrapper*>(textView);
    if (!trap) return;
    // A key that edits the text moves the caret before the text change is told; only a caret
    // move over the primed text is read as a cursor key.
    if (trap->textValue() == CursorKeyTrapper::kPrimedText) {
        const uint32_t start = trap->selectionStart(), length = trap->selectionEnd() - trap->selectionStart();
        if (const char16_t* name = trapKeyForSelection(start, length)) postTrapNotification(name);
        // Done even when no key was recognised, so that a stray selection does not become the
        // starting point of the next key.
        trap->prime();
    }
}

void CursorKeyTrapperDelegate::textViewDidChange(UITextView* textView) {
    auto* trap = dynamic_cast<CursorKeyTrapper*>(textView);
    if (!trap) return;
    Ref<String> typed = String::create(trap->textValue());
    Ref<String> afterReturn = String::create(std::u16string(kTrapTextAfterReturn));
    if (typed->compare(afterReturn.get()) == 0) postTrapNotification(kReturnPressedKey);
    // Any other typed text is dropped here without a notification.
    trap->prime();
}

CursorKeyTrapper::CursorKeyTrapper() : UITextView(RectMake(-1000, -1000, 100, 100)) {
    // The delegate must exist before prime(), which sets its flag without a null check.
    m_delegate = make<CursorKeyTrapperDelegate>();
    setTextViewDelegate(m_delegate.get());
    prime();
    m_delegate->setIgnoreNextSelectionChange(true);
    resetPosition();
    m_keyboardHiddenView = make<UIView>(RectMake(-1100, -1100, 1, 1));
    setEditable(true);
}

// Detaches the delegate while m_delegate still holds it; members are released only after this
// body.
CursorKeyTrapper::~CursorKeyTrapper() { setTextViewDelegate(nullptr); }

void CursorKeyTrapper::prime() {
    m_delegate->setIgnoreNextSelectionChange(true);
    setText(String::create(std::u16string(kPrimedText)));
    // resetPosition() clears the ignore flag on its way out, so the text has to be set before this
    // call, not after it.
    resetPosition();
    m_delegate->setIgnoreNextSelectionChange(false);
}

void CursorKeyTrapper::resetPosition() {
    m_delegate->setIgnoreNextSelectionChange(true);
    setSelection(kPrimedCaret, kPrimedCaret);
    m_delegate->setIgnoreNextSelectionChange(false);
}

// m_inputView does not own its view; m_keyboardHiddenView keeps it alive for the trap's lifetime.
// The tiny off-screen view takes the keyboard's place, and null brings the standard one back.
void CursorKeyTrapper::hideInputView(bool hide) { m_inputView = hide ? m_keyboardHiddenView.get() : nullptr; }

bool CursorKeyTrapper::resignFirstResponder() {
    UITextView::resignFirstResponder();
    // The base class's answer is dropped, so callers are told the focus was given up whatever it
    // returned.
    return true;
}

}  // namespace tsr
