/*
 * One static rule answers for both the navigation controller and the form inside it, so the two
 * cannot disagree about an orientation.
 */
#include "Classes/UI/SaveAs/GenericNavigationController.h"

#include "Classes/UI/UIFoundationFunctions.h"

namespace tsr {

bool GenericNavigationController::allowsOrientation(UIInterfaceOrientation orientation) {
    return IsIPad() || orientation == UIInterfaceOrientation::Portrait;
}

bool GenericNavigationController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return allowsOrientation(orientation);
}

}  // namespace tsr
