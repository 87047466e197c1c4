#pragma once
// The navigation controller the Save As form is presented in: every orientation on a tablet,
// upright portrait only on a phone.
#include "Classes/UI/Tinting.h"

namespace tsr {

class GenericNavigationController : public TintedNavigationController {
public:
    explicit GenericNavigationController(Ref<UIViewController> root) : TintedNavigationController(std::move(root)) {}
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    // The rule the form itself follows too.
    static bool allowsOrientation(UIInterfaceOrientation orientation);
};

}  // namespace tsr
