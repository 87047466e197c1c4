/*
 * Builds colour objects from their components with no clamping or checking of the values; a grey
 * is the white value used for red, green and blue.
 */
#include "platform/ui/UIColor.h"

namespace tsr {

Ref<UIColor> UIColor::colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
    return make<UIColor>(red, green, blue, alpha);
}

Ref<UIColor> UIColor::colorWithWhite(double white, double alpha) { return make<UIColor>(white, white, white, alpha); }

Ref<UIColor> UIColor::darkTintColor() { return colorWithRedGreenBlueAlpha(0.11, 0.20, 0.33, 1.0); }

}  // namespace tsr
