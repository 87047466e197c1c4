/*
 * Takes one colour grid through showing, tapping and hiding above an overlay found by its tag in
 * the editor's view. view() has to come first: until it has made the grid, show() and picked()
 * return at once. The grid's own tag carries the command from show() to picked(), where its
 * more-colours flag decides which way the tap goes.
 */
#include "Classes/UI/wordprocessor/QuickColorGrid.h"

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "platform/ui/UIKit.h"

namespace tsr {

namespace {

// Each half of the bulge: out to 1.2 times, then back.
constexpr double kQuickColorBulgeSeconds = 0.2;

// The blocks hold the grid by reference count, so it outlives both halves, 0.4 seconds in all.
void bulgeQuickColorGrid(const Ref<QuickColorView>& grid) {
    UIView::animateWithDuration(
        kQuickColorBulgeSeconds, [grid] { grid->setTransform(Transform::scaling(1.2, 1.2)); },
        [grid](bool) {
            UIView::animateWithDuration(
                kQuickColorBulgeSeconds, [grid] { grid->setTransform(Transform::scaling(1, 1)); },
                [grid](bool) { grid->setNeedsDisplay(); });
        });
}

}  // namespace

QuickColorView* QuickColorGrid::view(const Rect& frame, QuickColorViewOwner* owner, Object* target,
                                     QuickColorView::ColorSelectedAction picked) {
    // Later calls return the same grid and ignore all their arguments, the frame included.
    if (!m_view) {
        m_view = make<QuickColorView>(frame);
        m_view->setHidden(true);
        m_view->setViewController(owner);
        m_view->setTarget(target);
        m_view->setColorSelectedAction(std::move(picked));
    }
    return m_view.get();
}

bool QuickColorGrid::shows() const { return m_view && m_view->superview() && !m_view->isHidden(); }

void QuickColorGrid::show(AbstractOfficeDocumentViewController* editor, int32_t colorTag) {
    if (!m_view) return;
    UIView* root = editor->view();
    if (UIView* overlay = root->viewWithTag(m_overlayTag)) {
        overlay->setHidden(false);
        root->bringSubviewToFront(overlay);
    }
    if (m_view->superview() != root) root->addSubview(Ref<UIView>(m_view));
    // Has to follow the overlay's move to the front, or the overlay would cover the grid.
    root->bringSubviewToFront(m_view.get());
    m_view->setHidden(false);
    m_view->setTag(colorTag);
    m_view->setMoreColors(false);
    bulgeQuickColorGrid(m_view);
}

void QuickColorGrid::hide(AbstractOfficeDocumentViewController* editor) {
    if (m_view) m_view->setHidden(true);
    // Asking for view() can load it, so an editor without a loaded view is left alone.
    if (editor->isViewLoaded())
        if (UIView* overlay = editor->view()->viewWithTag(m_overlayTag)) overlay->setHidden(true);
}

void QuickColorGrid::picked(AbstractOfficeDocumentViewController* editor, ColorChooserViewController* moreColors,
                            const Apply& apply, std::function<void()> moreChosen) {
    if (!m_view) return;
    if (m_view->moreColors()) editor->pushMoreColorsChooser(moreColors, std::move(moreChosen));
    else apply(int32_t(m_view->tag()), m_view->color());
    hide(editor);
}

}  // namespace tsr
