#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "Classes/UI/ViewFactories.h"

namespace tsr::formatcells {

Ref<UIView> MakePageView() {
    Ref<UIView> view = make<UIView>(UIScreen::mainScreen()->applicationFrame());
    view->setBackgroundColor(UIColor::blackColor());
    view->setAutoresizesSubviews(true);
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return view;
}

Ref<UITableView> BuildPageTable(UIView* view, UITableViewDataSource* source, UITableViewDelegate* delegate) {
    Ref<UITableView> table = make<UITableView>(view->bounds(), UITableView::StyleGrouped);
    table->setDataSource(source);
    table->setDelegate(delegate);
    table->setScrollEnabled(true);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->addSubview(table);
    return table;
}

Ref<UISegmentedControl> MakeSegments(const std::vector<const char16_t*>& keys, const Rect& frame, int32_t selected,
                                     std::function<void()> changed) {
    std::vector<Ref<String>> titles;
    for (const char16_t* key : keys) titles.push_back(Text(key));
    Ref<UISegmentedControl> control = make<UISegmentedControl>(titles);
    control->setFrame(frame);
    control->setSelectedSegmentIndex(selected);
    control->addTarget([changed = std::move(changed)](UIControl*, UIEvent*) { changed(); }, UIControlEventValueChanged);
    return control;
}

Ref<UITableViewCell> NewRowCell(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell =
        ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"MyIdentifier").get());
    objectstyle::SizeNewCellForTable(table, cell.get(), path);
    return cell;
}

}  // namespace tsr::formatcells
