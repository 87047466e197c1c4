#pragma once
// The quick colour grid the word-processing editors show for their text and fill colour commands:
// laid over the editor's grey overlay, it bulges in, a second press of the command takes it down,
// and a tap applies the colour picked (or opens the full chooser for "More colors") and takes it
// down. Both editors hold one; they say where it stands and what a colour does.
#include <cstdint>
#include <functional>

#include "Classes/UI/Choosers/QuickColorView.h"

namespace tsr {

class AbstractOfficeDocumentViewController;
class ColorChooserViewController;

class QuickColorGrid {
public:
    // What a colour does: the command's tag (text or fill) and the colour, packed 0xRRGGBBAA.
    using Apply = std::function<void(int32_t colorTag, uint32_t color)>;

    explicit QuickColorGrid(int32_t overlayTag) : m_overlayTag(overlayTag) {}

    // The grid, made hidden on first use in the frame given then, telling owner of "Cancel" and
    // calling picked after a tap.
    QuickColorView* view(const Rect& frame, QuickColorViewOwner* owner, Object* target,
                         QuickColorView::ColorSelectedAction picked);
    QuickColorView* made() const { return m_view.get(); }
    // Whether the grid stands in the editor's view, shown: the command then takes it down.
    bool shows() const;
    // Shows the grid for the command's tag over the overlay in the editor's view, with the bulge.
    void show(AbstractOfficeDocumentViewController* editor, int32_t colorTag);
    // Hides the grid and the overlay under it.
    void hide(AbstractOfficeDocumentViewController* editor);
    // After a tap on the grid: "More colors" opens the full chooser, which calls moreChosen when
    // its colour is chosen; a colour is applied. The grid goes down either way.
    void picked(AbstractOfficeDocumentViewController* editor, ColorChooserViewController* moreColors,
                const Apply& apply, std::function<void()> moreChosen);

private:
    int32_t m_overlayTag;
    Ref<QuickColorView> m_view;
};

}  // namespace tsr
