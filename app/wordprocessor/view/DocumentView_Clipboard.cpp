// Copy, cut and paste of the light view through the general pasteboard. A copy writes the light
// form (so formatting, pictures and tables survive within the application) and the plain text
// (for everything else); a paste prefers the light form, then a picture, then text.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/view/UndoRecords.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIImage.h"

namespace tsr {

namespace {

// The picture types a paste takes, JPEG first.
constexpr std::array<std::u16string_view, 2> kClipboardPictureTypes = {u"public.jpeg", kUTTypePNG};
// The text types a paste takes, in the order it tries them.
constexpr std::array<std::u16string_view, 5> kClipboardTextTypes = {kUTTypeUTF8PlainText, u"public.plain-text",
                                                                    u"public.utf16-external-plain-text",
                                                                    u"public.utf16-plain-text", u"public.text"};

// Fetches the data itself rather than a list of types, so an object of length zero still counts as
// present.
bool clipboardHasType(std::u16string_view type) {
    return Pasteboard::generalPasteboard()->dataForPasteboardType(type) != nullptr;
}

// The text of the first item of the type: UTF-16 for the UTF-16 types (a byte-order mark read
// when there is one, else the machine's order), UTF-8 for the others.
Ref<String> clipboardTextOfType(std::u16string_view type) {
    Ref<Data> data = Pasteboard::generalPasteboard()->dataForPasteboardType(type);
    if (!data) return nullptr;
    const auto* bytes = data->bytes();
    const size_t length = data->length();
    if (type == u"public.utf16-external-plain-text" || type == u"public.utf16-plain-text") {
        std::u16string text;
        size_t at = 0;
        bool big = false;
        // The mark is stepped over so that it does not become the first character of the text. FE
        // FF 00 41 sets big and at = 2, and the pair 00 41 then reads as 0x0041, "A".
        if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) big = true, at = 2;
        else if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) at = 2;
        // Two bytes make one code unit, and the test on at + 1 drops an odd last byte instead of
        // reading past the end. Surrogates are copied as they come.
        for (; at + 1 < length; at += 2)
            text.push_back(char16_t(big ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8)));
        return String::create(text);
    }
    // The length goes along with the pointer, so the bytes need no terminating zero.
    return String::fromUTF8(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

bool isPlatformNewline(char16_t c) {
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

}  // namespace

void DocumentView::copy(Object*) { performCopy(); }

void DocumentView::performCopy() {
    if (Document* document = m_pDocument.get()) document->copySelection(m_pSelectionRange.get());
}

// The copy has to come first, since the deletion removes the very text and objects that
// copySelection reads. Spell checking follows the deletion so that it sees the text as it now
// stands.
void DocumentView::cut(Object*) {
    if (!m_pDocument) return;
    performCopy();
    deleteCharacterBeforeCurrentInsertionPoint(true, !m_pSelectionRange->selected(), false);
    if (spellCheckEnabled) m_pDocument->spellCheck();
    hideSelectionOverlayForTable();
}

// Only one form is pasted. The light form goes to performPaste, which has its own fallback to
// plain text; otherwise the first picture type present settles the matter, and the text types are
// tried only when no picture type was there.
void DocumentView::paste(Object*) {
    if (m_pDocument) {
        if (clipboardHasType(kLightPasteboardType)) {
            performPaste();
        } else {
            bool done = false;
            for (std::u16string_view type : kClipboardPictureTypes) {
                if (!clipboardHasType(type)) continue;
                Ref<UIImage> image =
                    UIImage::imageWithData(Pasteboard::generalPasteboard()->dataForPasteboardType(type).get());
                if (image) insertImage(image.get());
                done = true;
                break;
            }
            for (size_t k = 0; !done && k < kClipboardTextTypes.size(); ++k) {
                if (!clipboardHasType(kClipboardTextTypes[k])) continue;
                if (Ref<String> text = clipboardTextOfType(kClipboardTextTypes[k]))
                    pasteTextHandlingNewlines(text.get());
                done = true;
            }
        }
    }
    hideSelectionOverlayForTable();
}

// Replaces the selection, if there is one, with the objects read from the light data, then brings
// lines, caret, selection and document size up to date in that order, each step relying on the one
// before.
void DocumentView::performPaste() {
    if (!m_pDocument) return;
    Ref<Data> data = Pasteboard::generalPasteboard()->dataForPasteboardType(kLightPasteboardType);
    Ref<MutableArray> objects = data ? m_pDocument->documentObjectsFromData(data.get()) : nullptr;
    PrepareLightObjectsForPaste(objects.get());
    if (!objects || objects->count() == 0) {
        // Nothing of the light item is taken: its plain text, when there is one, goes in whole.
        if (Ref<String> text = clipboardTextOfType(kUTTypeUTF8PlainText)) pasteTextHandlingNewlines(text.get());
        return;
    }
    // The deletion is closed off by its own undo boundary, so the objects pasted next do not share
    // a step with it.
    if (m_pSelectionRange->selected()) {
        deleteCharacterBeforeCurrentInsertionPoint(true, false, false);
        setUndoBoundary();
    }
    setUndoBoundary();
    DocumentObjectContainer::takeCopiedMarkAt(objects.get(), m_pInsertionPoint->paragraph());
    pasteObjects(objects.get(), true);
    setUndoBoundary();
    // Looked up after pasteObjects, because the caret may by now stand in another paragraph or
    // container. It can be null, hence the tests on it below.
    auto* container = m_pInsertionPoint->paragraph()
                          ? cast<DocumentObjectContainer>(m_pInsertionPoint->paragraph()->parent())
                          : nullptr;
    if (m_bLaysOutDocument) SetupDocumentDimensions();
    if (container && container->containsTable()) container->recalculateLines();
    selectionWillChange();
    // The caret is placed against the recalculated lines first, and the selection range is then
    // copied from it. The other way round, the range would keep the caret's old position.
    if (container) container->updateInsertionPointPosition(m_pInsertionPoint.get());
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    selectionDidChange();
    pasteFinished();
    if (container) container->layoutDocumentObjects();
    if (m_bLaysOutDocument) updateDocumentSize();
    hideMenu();
    scrollCaretIntoView();
    SetDirty(true);
    if (spellCheckEnabled && container) container->spellCheck();
    setNeedsDisplay();
}

// The first line joins the text before the caret, the last joins the text after it, and those
// between become paragraphs of their own. Pasting "a", "b", "c" on three lines between the x and y
// of "xy" gives "xa", "b" and "cy", with the caret after the c.
void DocumentView::pasteTextHandlingNewlines(const String* text) {
    if (!m_pDocument || !text) return;
    std::u16string all(text->view());
    // No-break spaces become ordinary ones before the text is split.
    for (char16_t& c : all)
        if (c == 0x00A0) c = u' ';
    // Starting with one empty line keeps front() and back() valid even for empty text. There is
    // one entry more than there are newlines: "a" and a newline give "a" and "", so two or more
    // entries mean that the paragraph must be split.
    std::vector<std::u16string> lines(1);
    for (char16_t c : all) {
        if (isPlatformNewline(c)) lines.emplace_back();
        else lines.back().push_back(c);
    }
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    if (!paragraph) return;
    if (!lines.front().empty()) {
        if (m_pSelectionRange->selected()) {
            setInsertionPointToSelectionStart();
            paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
            if (!paragraph) return;
        }
        Ref<String> first = String::create(lines.front());
        writeCharacterAtCurrentInsertionPoint(first.get(), true);
        // The write may have replaced a selection that reached into another paragraph: the
        // caret's paragraph is where the text went.
        paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
        if (!paragraph) return;
        recalculateLinesForParagraph(paragraph);
    }
    if (lines.size() >= 2) {
        auto* container = cast<DocumentObjectContainer>(paragraph->parent());
        if (!container) return;
        // The split comes after the first line was written, so the caret stands behind that line
        // and rest takes only what followed it.
        Ref<Paragraph> rest = container->splitParagraph(paragraph, m_pInsertionPoint.get());
        if (!rest) return;
        const int32_t at = container->hintedIndexOf(rest.get());
        if (at == kLightNotFound) return;
        for (size_t j = 1; j + 1 < lines.size(); ++j) {
            Ref<String> line = String::create(lines[j]);
            Ref<Paragraph> middle = Paragraph::initWithText(line.get());
            // The new paragraph takes over the attributes of the one pasted into.
            paragraph->copyAttributes(middle.get());
            // Each insertion pushes rest down by one, so the index grows with j. With rest at 5,
            // the first middle line goes in at 5 and rest moves to 6; the second goes in at 6,
            // after the first and still ahead of rest.
            container->insertDocumentObject(middle, at + int32_t(j) - 1);
            middle->recalculateLines();
        }
        rest->moveInsertionPointToStart(m_pInsertionPoint.get());
        Ref<String> last = String::create(lines.back());
        rest->insertString(last.get(), m_pInsertionPoint.get());
        // The last line was put in at the start of rest, so its length is the character index just
        // behind it. For an empty last line that is 0, the start of the paragraph.
        rest->updateInsertionPointFromCharIndex(m_pInsertionPoint.get(), int32_t(lines.back().size()));
        // Both halves need new lines: the first lost its tail to the split, and rest gained the
        // last pasted line.
        paragraph->recalculateLines();
        rest->recalculateLines();
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        m_pSelectionRange->setSelected(false);
    }
    updateInsertionPointPosition();
    m_pDocument->layoutDocumentObjects();
    if (m_bLaysOutDocument) updateDocumentSize();
    SetDirty(true);
    setNeedsDisplay();
}

}  // namespace tsr
