// The worksheet editor's title in the navigation bar: the document's name (or the title the shell
// gave) over the name of the sheet shown.
#include <algorithm>

#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetTitleView.h"

namespace tsr {

namespace {

// Room for the bar's buttons on either side of the title.
constexpr double kTitleSideMargin = 85;

}  // namespace

Rect WorkSheetViewController::titleViewFrame() const {
    const Rect bar = m_barHost ? m_barHost->navigationBarFrame() : Rect{};
    return RectMake(kTitleSideMargin, 0, std::max(0.0, bar.size.width - 2 * kTitleSideMargin), bar.size.height);
}

void WorkSheetViewController::setTitleView() {
    Ref<WorksheetTitleView> view = make<WorksheetTitleView>(titleViewFrame());
    view->setMainText(m_titleOverride ? m_titleOverride : (m_barHost ? m_barHost->documentItemName() : nullptr));
    view->setTarget(this);
    view->setAction([](Object* target) { static_cast<WorkSheetViewController*>(target)->titleTouched(); });
    m_titleView = view;
    if (m_barHost) m_barHost->setNavigationTitleView(view);
}

void WorkSheetViewController::setTitle(Ref<String> title) {
    m_titleOverride = std::move(title);
    if (m_titleView) m_titleView->setMainText(m_titleOverride);
}

void WorkSheetViewController::setWorksheetTitleName(Ref<String> name) {
    m_worksheetTitleName = std::move(name);
    if (m_titleView) m_titleView->setSubText(m_worksheetTitleName);
}

}  // namespace tsr
