#include "Classes/UI/Viewers/MoviePlayerViewController.h"

namespace tsr {

MoviePlayerViewController::MoviePlayerViewController(Ref<String> path, MoviePlayerViewControllerDelegate* parent)
    : m_path(std::move(path)), m_parent(parent) {}

void MoviePlayerViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (m_parent) m_parent->moviePlayerWasDismissed();
}

}  // namespace tsr
