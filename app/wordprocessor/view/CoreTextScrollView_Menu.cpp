// The document view's edit menu: which commands it offers in which state, where it points, when it
// is shown and shown again around scrolling, and the commands behind its own items. The insert
// commands hand over to the owner, which asks for a note's or a comment's text and makes the
// break; the view itself only marks paragraphs' writing direction and opens a hyperlink field.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/foundation/InputLanguage.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

// Builds the edit menu and answers for it. showMenu installs the extra items and picks a target
// rectangle, canPerformAction decides from the selection state which action names apply, and
// performAction maps the names to member functions. The action strings are what ties the three
// together, so a new item needs its name in each of them. The scroll callbacks and the delayed
// call go through showMenu, while showMenuForTable works beside it, gives the overlay the first
// responder role and aims at the selected cells.
struct DocMenuItem {
    // Passed through LocalizedText in showMenu, so the title on screen can differ from this text.
    const char16_t* key;
    // Must equal, colon included, a name tested in canPerformAction and an entry of kCommands in
    // performAction.
    const char* action;
};
// In the order the menu shows them, after the standard ones.
constexpr DocMenuItem kDocMenuItems[] = {
    {u"Footnote", "insertFootnote:"},
    {u"Endnote", "insertEndnote:"},
    {u"Comment", "insertComment:"},
    {u"Tab", "insertTab:"},
    {u"Page Break", "insertPageBreak:"},
    {u"Column Break", "insertColumnBreak:"},
    {u"Section Break", "insertSectionBreak:"},
    {u"Go to", "openFieldURL:"},
    {u"Accept", "acceptSelectedChange:"},
    {u"Reject", "rejectSelectedChange:"},
    {u"More...", "ShowTrackChangeReviewPane:"},
};

// Compares whole names: "insertTab" without its colon does not match "insertTab:".
bool isDocMenuAction(const std::string& action, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (action == name) return true;
    return false;
}

// The hyperlink as a URL: the quotes the field's instruction may keep around it dropped,
// characters a URL may not hold escaped as UTF-8; what already is an escape stays one.
std::string escapedFieldURL(const String* address) {
    // The percent sign is in the list, which is why "a%20b" passes unchanged and does not become
    // "a%2520b".
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = address->toUTF8();
    // The size test keeps a lone quote from counting as both the first and the last; it is escaped
    // as "%22" instead. Two quotes with nothing between them leave an empty text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string out;
    // The byte has to be unsigned: 0xC3 as a negative char would make c >> 4 negative too, and no
    // index into kHex.
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           kAllowed.find(char(c)) != std::string_view::npos;
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            // High half first, then the low half. A space, 0x20, gives "%20"; a character of two
            // UTF-8 bytes, 0xC3 0xA9, gives "%C3%A9", since each byte is escaped by itself.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The selected field: the insertion point stands at its first glyph, which the model counts to
// what comes before it.
Tsr_Field* selectedDocField(DocumentPosition* insertionPoint) {
    if (!insertionPoint) return nullptr;
    if (Tsr_Field* field = CoreTextScrollView::GetFieldAtDocumentPosition(insertionPoint)) return field;
    // The step forward is made on a copy, because moving insertionPoint itself would shift the
    // document's caret.
    Ref<DocumentPosition> inside = insertionPoint->copy();
    inside->Move(1);
    return CoreTextScrollView::GetFieldAtDocumentPosition(inside.get());
}

// Works on edges, not sizes: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}. An empty
// rectangle still counts with its origin, so a union must not be started from a zero one.
Rect unionOfDocMenuRects(const Rect& a, const Rect& b) {
    const float left = std::min(a.origin.x, b.origin.x);
    const float top = std::min(a.origin.y, b.origin.y);
    const float right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const float bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{left, top}, {right - left, bottom - top}};
}

}  // namespace

// The states are asked in order of precedence, and the first that applies gives the final answer:
// spelling, selected field, selected tracked change, then the general rules on range, table and
// frame.
bool CoreTextScrollView::canPerformAction(const std::string& action, Object*) const {
    auto* self = const_cast<CoreTextScrollView*>(this);
    // An empty optional means the hook has no opinion and the search goes on; an answer of false
    // is final.
    if (spellingMenuQuery)
        if (const std::optional<bool> answer = spellingMenuQuery(action)) return *answer;
    // While a misspelling is selected only its guesses are offered.
    if (bool allowed = false; spellingMenuAllowsAction(action, &allowed)) return allowed;
    DocumentInfo* info = documentInfo();
    // SelectObjectAtDocumentPosition sets this flag together with a glyph range over the field.
    // The test has to come before the range rules, or copy: and cut: would be offered for that
    // range.
    if (m_bFieldSelected) {
        if (action != "openFieldURL:") return false;
        Tsr_Field* field = info ? selectedDocField(info->insertionPoint()) : nullptr;
        return field && field->GetType() == Tsr_Field::kTypeHyperlink;
    }
    // Accept and reject need nothing but the selected change; the review pane also depends on
    // GetShowCommentsPanel.
    if (m_pSelectedTrackChange) {
        if (isDocMenuAction(action, {"acceptSelectedChange:", "rejectSelectedChange:"})) return true;
        return action == "ShowTrackChangeReviewPane:" && GetShowCommentsPanel();
    }
    // E: no range is selected. Missing document info or a missing range counts as empty too.
    const bool E = !info || !info->GetSelectionRange() || info->GetSelectionRange()->IsEmpty();
    const bool O = TableSelectionOverlayVisible();
    TableSelectionOverlayView* overlay = O ? tableSelectionOverlay() : nullptr;
    // T and K stay false while no overlay is up. A selected column is kept apart in K because it
    // turns off cut:, copy: and paste: below, while delete: stays offered through O.
    const bool T = overlay && overlay->IsTableCellRowOrColumnSelected();
    const bool K = overlay && overlay->IsColumnSelected();
    CoreTextPageView* page = self->GetActivePageView();
    const bool F = page && page->activeFrameView();
    // L: the direction commands apply at all, which takes a right-to-left input language and a
    // paragraph at the caret. D: that paragraph already runs right to left. Only the change to the
    // other direction is offered, so L with D false gives the right-to-left commands alone.
    bool L = false, D = false;
    if (info && info->insertionPoint() && IsRightToLeftInputLanguage()) {
        if (Paragraph1* paragraph = info->insertionPoint()->GetParagraph()) {
            L = true;
            D = paragraph->GetRTL();
        }
    }
    // With a plain text range (all of E, O, T, K and F false) cut:, copy:, paste: and the note and
    // comment commands come out true. With a bare caret (E alone true) it is select:, selectAll:,
    // paste: and the tab and break commands.
    if (action == "select:" || action == "selectAll:") return !T && !F && E;
    if (action == "cut:") return (T || !E) && !K;
    // Wider than cut: an overlay that is merely up, or an active frame, can be copied, but cutting
    // takes a text range or a selected row, column or table.
    if (action == "copy:") return (!E || O || F || T) && !K;
    if (action == "paste:") return !F && !K;
    // Offered for objects only; a text range alone does not bring it up.
    if (action == "delete:") return F || O;
    if (isDocMenuAction(action, {"insertFootnote:", "insertEndnote:", "insertComment:"})) return !E && !O;
    // Breaks go in at a caret and notes attach to a range, so E keeps the two groups from being
    // offered together.
    if (isDocMenuAction(action, {"insertTab:", "insertPageBreak:", "insertColumnBreak:", "insertSectionBreak:"}))
        return E && !O;
    if (isDocMenuAction(action, {"_setRtoLTextDirection:", "makeTextWritingDirectionRightToLeft:"})) return L && !D;
    if (isDocMenuAction(action, {"_setLtoRTextDirection:", "makeTextWritingDirectionLeftToRight:"})) return L && D;
    // Names not listed are refused here and not passed to the base class, unlike in performAction.
    return false;
}

// The spelling handlers come first, as they do in canPerformAction, and one that returns true ends
// the call. canPerformAction is not asked again, so a command must itself cope with a missing
// document or selection.
bool CoreTextScrollView::performAction(const std::string& action, Object* sender) {
    if (spellingMenuAction && spellingMenuAction(action, sender)) return true;
    if (performSpellingMenuAction(action, sender)) return true;
    using Command = void (CoreTextScrollView::*)();
    using SenderCommand = void (CoreTextScrollView::*)(Object*);
    // An entry fills exactly one of the two pointers. The loop calls plain without a test whenever
    // withSender is null, so an entry with both null would crash.
    static const struct {
        const char* action;
        SenderCommand withSender;
        Command plain;
    } kCommands[] = {
        {"copy:", &CoreTextScrollView::copy, nullptr},
        {"cut:", &CoreTextScrollView::cut, nullptr},
        {"paste:", &CoreTextScrollView::paste, nullptr},
        {"delete:", &CoreTextScrollView::delete_, nullptr},
        {"select:", &CoreTextScrollView::select, nullptr},
        {"selectAll:", &CoreTextScrollView::selectAll, nullptr},
        {"_setRtoLTextDirection:", &CoreTextScrollView::makeTextWritingDirectionRightToLeft, nullptr},
        {"makeTextWritingDirectionRightToLeft:", &CoreTextScrollView::makeTextWritingDirectionRightToLeft, nullptr},
        {"_setLtoRTextDirection:", &CoreTextScrollView::makeTextWritingDirectionLeftToRight, nullptr},
        {"makeTextWritingDirectionLeftToRight:", &CoreTextScrollView::makeTextWritingDirectionLeftToRight, nullptr},
        {"insertFootnote:", nullptr, &CoreTextScrollView::insertFootnote},
        {"insertEndnote:", nullptr, &CoreTextScrollView::insertEndnote},
        {"insertComment:", nullptr, &CoreTextScrollView::insertComment},
        {"insertTab:", nullptr, &CoreTextScrollView::insertTab},
        {"insertPageBreak:", nullptr, &CoreTextScrollView::insertPageBreak},
        {"insertColumnBreak:", nullptr, &CoreTextScrollView::insertColumnBreak},
        {"insertSectionBreak:", nullptr, &CoreTextScrollView::insertSectionBreak},
        {"openFieldURL:", nullptr, &CoreTextScrollView::openFieldURL},
        {"acceptSelectedChange:", nullptr, &CoreTextScrollView::acceptSelectedChange},
        {"rejectSelectedChange:", nullptr, &CoreTextScrollView::rejectSelectedChange},
        {"ShowTrackChangeReviewPane:", nullptr, &CoreTextScrollView::ShowTrackChangeReviewPane},
    };
    for (const auto& command : kCommands) {
        if (action != command.action) continue;
        if (command.withSender) (this->*command.withSender)(sender);
        else (this->*command.plain)();
        return true;
    }
    // Reached only by names the table lacks; the base class then says whether the action was
    // handled.
    return UIScrollView::performAction(action, sender);
}

void CoreTextScrollView::showMenu() {
    if (m_bReadOnly) return;
    std::vector<Ref<UIMenuItem>> items;
    // The items go in whatever is selected, since canPerformAction is what tells which of them
    // apply. The controller is shared, so the list is set again on each showing.
    for (const DocMenuItem& item : kDocMenuItems)
        items.push_back(make<UIMenuItem>(LocalizedText(String::literal(item.key).get()), item.action));
    UIMenuController::sharedMenuController()->setMenuItems(std::move(items));
    // Has to come before the menu is made visible, because the menu puts its canPerformAction
    // questions to the responder chain.
    becomeFirstResponder();
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange() || info->GetSelectionRange()->IsEmpty()) showMenuAtInsertionPoint();
    else showMenuAtSelectedRange();
    // Ends the wait that showMenuWithDelay marked with this flag.
    m_bWillShowMenu = false;
}

void CoreTextScrollView::showMenuWithDelay() {
    // The block holds the view weakly, so a view released during the delay is not kept alive and
    // the block does nothing.
    WeakRef<CoreTextScrollView> weak(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kMenuDelay,
        [weak] {
            if (Ref<CoreTextScrollView> alive = weak.lock()) alive->showMenu();
        },
        this);
    // Stays true until showMenu reaches its last line.
    m_bWillShowMenu = true;
}

namespace {

// The line's height in pixels, the unit of the menu's target; 0 when no page holds the position,
// which leaves the target flat but still placed.
float docMenuLineHeight(CoreTextScrollView* view, DocumentInfo* info, const DocumentPosition* position) {
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    if (!page) return 0;
    return view->TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
        position, page, info->GetFavourStartOfLine()));
}

}  // namespace

void CoreTextScrollView::showMenuAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint()) return;
    const Point p = GetPointFromDocumentPosition(info->insertionPoint());
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // A caret has no width of its own, so the target is made 10 wide and as high as the caret's
    // line.
    menu->setTargetRect({p, {10, docMenuLineHeight(this, info, info->insertionPoint())}}, this);
    menu->setMenuVisible(true, true);
}

void CoreTextScrollView::showMenuAtSelectedRange() {
    DocumentInfo* info = documentInfo();
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    if (!range) return;
    const Point s = GetPointFromDocumentPosition(range->GetStart(), true);
    const Point n = GetPointFromDocumentPosition(range->GetEnd());
    const float h = docMenuLineHeight(this, info, range->GetEnd());
    // A later line's end left of the start gives a negative width; the menu takes it as it is.
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // The last line's height is added so that the target covers that line too. A start at (50,
    // 100), an end at (120, 140) and a line height of 20 give a size of 70 by 60; within a single
    // line the height is h alone.
    menu->setTargetRect({s, {n.x - s.x, n.y - s.y + h}}, this);
    menu->setMenuVisible(true, true);
}

void CoreTextScrollView::showMenuForTable(Object*) {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    TableFrame* table = overlay ? overlay->table() : nullptr;
    if (!table) return;
    // The overlay takes the responder role here in place of the view, and the items are left as
    // the controller has them.
    overlay->becomeFirstResponder();
    const Rect V = overlay->frame();
    // The selected region's rectangle in the overlay, which spans the table's rectangle.
    Rect R{};
    if (overlay->IsCellSelected()) {
        const _table_region& region = overlay->selectedRegion();
        const Rect whole = TextRectToPixelRect(table->GetRect());
        bool first = true;
        // The test for r >= 0 comes before the cast, where a negative row would turn into a huge
        // index.
        for (int32_t r = region.row; r >= 0 && size_t(r) < table->rows().size(); ++r) {
            // A column selection ignores rowExtent and runs on to the last row; a row selection
            // ignores colExtent in the same way below. With row 1, rowExtent 1 and colSelected set
            // in a table of 4 rows, rows 1 to 3 are joined.
            if (!region.colSelected && r >= region.row + region.rowExtent) break;
            TableRowFrame* row = table->rows()[size_t(r)].get();
            // Bounded by this row's own cell count, as rows need not have equally many cells.
            for (int32_t c = region.col; c >= 0 && size_t(c) < row->cells().size(); ++c) {
                if (!region.rowSelected && c >= region.col + region.colExtent) break;
                const Rect cell = TextRectToPixelRect(row->cells()[size_t(c)]->GetRect());
                // The first cell replaces the zero rectangle; a union with it would stretch the
                // result to the origin.
                R = first ? cell : unionOfDocMenuRects(R, cell);
                first = false;
            }
        }
        // Cell and table rectangles share one origin, so subtracting the table's corner makes R
        // relative to the overlay. A table at x 100 and a cell at 180 give 80, to which the
        // overlay's own x is added below.
        R.origin.x -= whole.origin.x;
        R.origin.y -= whole.origin.y;
    }
    Rect target;
    // A row gets a strip 10 wide at its left edge, a column one 10 high along its top, other cells
    // a 10 by 10 spot at their corner, and a table without selected cells a strip down from the
    // middle of its top. Cells are tested last because R is filled only under IsCellSelected, so
    // that test can hold for rows and columns as well.
    if (overlay->IsRowSelected()) target = {{V.origin.x + R.origin.x, V.origin.y + R.origin.y}, {10, R.size.height}};
    else if (overlay->IsColumnSelected())
        target = {{V.origin.x + R.origin.x, V.origin.y + R.origin.y}, {R.size.width, 10}};
    else if (overlay->IsCellSelected()) target = {{V.origin.x + R.origin.x, V.origin.y + R.origin.y}, {10, 10}};
    else target = {{V.origin.x + V.size.width / 2, V.origin.y}, {10, V.size.height}};
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(target, this);
    menu->setMenuVisible(true, true);
}

void CoreTextScrollView::scrollViewDidScroll() {
    // Only a scroll under the finger hides the menu; one started by code leaves it up.
    if (isTracking()) hideMenu(false);
}

void CoreTextScrollView::scrollViewDidEndDragging(bool willDecelerate) {
    DocumentInfo* info = documentInfo();
    // When the view goes on gliding, scrollViewDidEndDecelerating shows the menu, so it does not
    // appear over moving text.
    if (willDecelerate || !info || !info->GetSelectionRange()) return;
    // showMenu takes the first responder role itself. Without the isFirstResponder test, the end
    // of a scroll would pull it away from whichever view holds it, such as the table overlay.
    if (!info->GetSelectionRange()->IsEmpty() && isFirstResponder()) showMenu();
}

void CoreTextScrollView::scrollViewDidEndDecelerating() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange()) return;
    if (!info->GetSelectionRange()->IsEmpty() && isFirstResponder()) showMenu();
}

void CoreTextScrollView::scrollViewDidEndScrollingAnimation() {
    // Unlike the two callbacks above, this one does not look at the selection, so the menu comes
    // back for a bare caret too. The flag serves for one scroll and is cleared below.
    if (!m_bReshowMenuAfterScroll) return;
    showMenu();
    m_bReshowMenuAfterScroll = false;
}

// The insert commands rely on the menu having offered them: the owner gets the current selection
// even while the table overlay is shown.
void CoreTextScrollView::insertFootnote() {
    DocumentInfo* info = documentInfo();
    // The note goes in behind the selected text, hence the range's end. The last argument tells a
    // footnote (false) from an endnote (true).
    if (m_viewDelegate && info && info->GetSelectionRange())
        m_viewDelegate->showInsertEndFootnoteAt(info->GetSelectionRange()->GetEnd(), false);
}

void CoreTextScrollView::insertEndnote() {
    DocumentInfo* info = documentInfo();
    if (m_viewDelegate && info && info->GetSelectionRange())
        m_viewDelegate->showInsertEndFootnoteAt(info->GetSelectionRange()->GetEnd(), true);
}

void CoreTextScrollView::insertComment() {
    DocumentInfo* info = documentInfo();
    // A comment covers the whole range, not just its end as a note does.
    if (m_viewDelegate && info && info->GetSelectionRange())
        m_viewDelegate->showInsertCommentAt(info->GetSelectionRange());
}

void CoreTextScrollView::insertTab() {
    // The kind of break is handed over as a number: 0 for a tab, and in the commands below 2 for a
    // page, 3 for a column and 4 for a section break.
    if (m_viewDelegate) m_viewDelegate->InsertBreakOfType(0);
}

void CoreTextScrollView::insertPageBreak() {
    if (m_viewDelegate) m_viewDelegate->InsertBreakOfType(2);
}

void CoreTextScrollView::insertColumnBreak() {
    if (m_viewDelegate) m_viewDelegate->InsertBreakOfType(3);
}

void CoreTextScrollView::insertSectionBreak() {
    if (m_viewDelegate) m_viewDelegate->InsertBreakOfType(4);
}

void CoreTextScrollView::openFieldURL() {
    DocumentInfo* info = documentInfo();
    // The same lookup as in canPerformAction, so the field opened is the one the item was offered
    // for.
    Tsr_Field* field = info ? selectedDocField(info->insertionPoint()) : nullptr;
    if (!field || !field->GetHyperlinkURL()) return;
    const Ref<String> url = String::fromUTF8(escapedFieldURL(field->GetHyperlinkURL()));
    // An address of nothing but its two quotes ends up empty here and is not opened.
    if (url->empty()) return;
    UIApplication::sharedApplication()->openURL(url.get());
}

void CoreTextScrollView::acceptSelectedChange() { reviewSelectedChange(true); }

void CoreTextScrollView::rejectSelectedChange() { reviewSelectedChange(false); }

// Direction belongs to whole paragraphs, so the one holding the start changes entirely, even for
// an empty range.
void CoreTextScrollView::SetRTLForDocumentRange(DocumentRange* range, bool rightToLeft) {
    if (!range) return;
    Paragraph1* paragraph = range->GetStart()->GetParagraph();
    if (!paragraph) return;
    paragraph->SetRTL(rightToLeft);
    const uint32_t end = range->GetEnd()->GetGlyphOffset();
    // The comparison is strict: with paragraphs starting at 0, 10 and 25, a range from 5 to 25
    // changes the first two and leaves the one that begins where the range ends.
    for (Paragraph1* next = paragraph->GetNextParagraph(); next && next->GetGlyphOffset() < end;
         next = next->GetNextParagraph())
        next->SetRTL(rightToLeft);
}

namespace {

void setDocSelectionDirection(CoreTextScrollView* view, bool rightToLeft) {
    DocumentInfo* info = view->documentInfo();
    if (!info || !info->GetSelectionRange()) return;
    view->SetRTLForDocumentRange(info->GetSelectionRange(), rightToLeft);
    // The paragraphs' lines run the other way now: lay the pages out again from the first.
    if (CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(info->GetSelectionRange()->GetStart(), true))
        info->invalidateLayoutFrom(page);
    view->updateVisiblePages();
    // Comes after the pages are updated, because a paragraph that changed sides takes the caret
    // with it.
    view->updateCursorPosition();
    if (view->viewDelegate()) view->viewDelegate()->selectionChanged();
}

}  // namespace

void CoreTextScrollView::makeTextWritingDirectionRightToLeft(Object*) { setDocSelectionDirection(this, true); }

void CoreTextScrollView::makeTextWritingDirectionLeftToRight(Object*) { setDocSelectionDirection(this, false); }

}  // namespace tsr
