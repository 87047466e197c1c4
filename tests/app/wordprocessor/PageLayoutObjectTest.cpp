/*
 * Sets each of the four page margins in turn through member function pointers and reads all four
 * back, so that a setter writing to the wrong field, or a range limit on the value, would show.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/wordprocessor/light/PageLayoutObject.h"

namespace tsr {
namespace {

TEST(LightPageLayout, EachMarginIsStoredAsGivenAndAlone) {
    struct Margin {
        const char* name;
        void (PageLayoutObject::*set)(int32_t);
        int32_t (PageLayoutObject::*get)() const;
    } margins[] = {
        {"top", &PageLayoutObject::setTopMargin, &PageLayoutObject::topMargin},
        {"bottom", &PageLayoutObject::setBottomMargin, &PageLayoutObject::bottomMargin},
        {"left", &PageLayoutObject::setLeftMargin, &PageLayoutObject::leftMargin},
        {"right", &PageLayoutObject::setRightMargin, &PageLayoutObject::rightMargin},
    };
    for (const Margin& m : margins)
        for (int32_t value : {50, -40, INT32_MIN, INT32_MAX}) {
            // A new object for each value keeps the other three margins at their initial zero.
            Ref<PageLayoutObject> layout = make<PageLayoutObject>();
            (layout.get()->*m.set)(value);
            // Both loops refer to the same array, so comparing addresses tells whether this is the
            // margin that was set.
            for (const Margin& other : margins)
                EXPECT_EQ((layout.get()->*other.get)(), &other == &m ? value : 0) << m.name << " set, " << other.name;
        }
}

}  // namespace
}  // namespace tsr
