#pragma once
// The statistics screen of both word processors: words, characters without and with spaces, and
// paragraphs of the document's text, counted afresh each time the screen is about to appear. A
// light document is counted through a converted engine document, so both editors count alike.
#include <cstdint>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class Document;
class Document1;

class DocumentStatisticsViewController : public UITableViewController {
public:
    // clang-format off
    static constexpr float kPopoverWidth = 320;
    static constexpr int32_t kRowCount = 4;
    // clang-format on

    // Neither document is held: the editor that opens the screen keeps its document alive.
    explicit DocumentStatisticsViewController(Document* document);
    explicit DocumentStatisticsViewController(Document1* document);
    static Ref<DocumentStatisticsViewController> controllerWithDocument(Document* document);
    static Ref<DocumentStatisticsViewController> controllerWithDocument1(Document1* document);
    ~DocumentStatisticsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void done();
    // The counts from the document as it is now.
    void computeCounts();

    uint32_t wordCount = 0;
    uint32_t nonWSCharCount = 0;
    uint32_t spaceCharCount = 0;
    uint32_t paragraphs = 0;

    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) override {
        return std::nullopt;
    }

private:
    Document* m_pLightDocument = nullptr;
    Document1* m_pDocument1 = nullptr;
};

}  // namespace tsr
