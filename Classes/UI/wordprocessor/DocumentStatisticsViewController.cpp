/*
 * Counts a document's text and shows the totals in a fixed table with one section. Each
 * constructor sets one of two document pointers, and computeCounts turns whichever is set into an
 * engine document to count. The totals sit in public fields between counting and drawing:
 * viewWillAppear fills them and then reloads the table, and the cell method only reads them. Edits
 * made while the screen is up therefore show only after computeCounts and a reload have run again.
 */
#include "Classes/UI/wordprocessor/DocumentStatisticsViewController.h"

#include "Classes/UI/DialogBarButtons.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "engine/formats/doc/DocHelper1_FromDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/String.h"
#include "platform/ui/UINavigationController.h"

#include <string>

namespace tsr {

DocumentStatisticsViewController::DocumentStatisticsViewController(Document* document)
    : UITableViewController(UITableView::StyleGrouped), m_pLightDocument(document) {}

DocumentStatisticsViewController::DocumentStatisticsViewController(Document1* document)
    : UITableViewController(UITableView::StyleGrouped), m_pDocument1(document) {}

Ref<DocumentStatisticsViewController> DocumentStatisticsViewController::controllerWithDocument(Document* document) {
    return make<DocumentStatisticsViewController>(document);
}

Ref<DocumentStatisticsViewController> DocumentStatisticsViewController::controllerWithDocument1(Document1* document) {
    return make<DocumentStatisticsViewController>(document);
}

// The table can outlive this controller if something else still holds it, so its data source and
// delegate are cleared. A screen that was never shown has no table to detach, hence the check.
DocumentStatisticsViewController::~DocumentStatisticsViewController() {
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void DocumentStatisticsViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    // The button belongs to this controller's own navigation item. A strong reference in its
    // handler would form a cycle and keep the controller alive for good.
    WeakRef<DocumentStatisticsViewController> weak(this);
    navigationItem()->setRightBarButtonItem(make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [weak] {
        if (Ref<DocumentStatisticsViewController> screen = weak.lock()) screen->done();
    }));
    setTitle(DialogText(u"WORD_COUNT"));
}

void DocumentStatisticsViewController::done() {
    // Shown inside a navigation controller: that controller is the one presented.
    UIViewController* presented =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presented->dismissModalViewControllerAnimated(true);
}

void DocumentStatisticsViewController::computeCounts() {
    // Zeroed before the null check below, so a screen without a document shows zeros instead of
    // the totals of an earlier count.
    wordCount = nonWSCharCount = spaceCharCount = paragraphs = 0;
    // Declared outside the branch because counted is a plain pointer: the converted document has
    // to live until GetDocumentStats has returned.
    Ref<Document1> converted;
    Document1* counted = m_pDocument1;
    if (m_pLightDocument) {
        converted = CreateEngineDocumentFromDocument(m_pLightDocument);
        counted = converted.get();
    }
    if (!counted) return;
    // The line count is one of the call's outputs but has no row, so it is dropped.
    uint32_t lines = 0;
    DocHelper1::GetDocumentStats(counted, &wordCount, &nonWSCharCount, &spaceCharCount, &paragraphs, &lines);
}

void DocumentStatisticsViewController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    computeCounts();
    tableView()->reloadData();
}

int32_t DocumentStatisticsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) { return kRowCount; }

Ref<String> DocumentStatisticsViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t) {
    return DialogText(u"STATISTICS");
}

Ref<UITableViewCell> DocumentStatisticsViewController::tableViewCellForRowAtIndexPath(UITableView* table,
                                                                                      UIIndexPath indexPath) {
    Ref<String> identifier = String::literal(u"Cell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleValue1, identifier);
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    static constexpr const char16_t* kLabels[kRowCount] = {u"WORDS", u"CHARACTERS_NO_SPACES", u"CHARACTERS_WITH_SPACES",
                                                           u"PARAGRAPHS"};
    // The third value is a sum: 10 visible characters and 2 spaces give 12. The order here must
    // match kLabels, as one row index reads both arrays.
    const uint32_t values[kRowCount] = {wordCount, nonWSCharCount, nonWSCharCount + spaceCharCount, paragraphs};
    // A row outside 0 to 3 falls back to row 0, which keeps both array reads in bounds.
    const int32_t row = indexPath.row >= 0 && indexPath.row < kRowCount ? indexPath.row : 0;
    cell->textLabel()->setText(DialogText(kLabels[row]));
    cell->detailTextLabel()->setText(String::fromUTF8(std::to_string(values[row])));
    return cell;
}

}  // namespace tsr
