#pragma once
// The thumbnail strip's record of one slide: its picture, made once from a slide view and again
// whenever the slide's content changes, and whether the slide is hidden in shows.
#include "platform/ui/UIImage.h"

namespace tsr {

class UIView;

class SlideObject : public Object {
public:
    // The width in pixels of every thumbnail, whatever the size of the view it is made from.
    static constexpr double kThumbnailPixelWidth = 100;

    SlideObject() = default;

    UIImage* thumbnail() const { return m_thumbnail.get(); }
    void setThumbnail(Ref<UIImage> thumbnail) { m_thumbnail = std::move(thumbnail); }
    bool GetHidden() const { return m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }

    // Renders the view (and its subviews) into the thumbnail; a hidden slide's picture is washed
    // out in white and carries a "not shown" sign. A view without size leaves the old thumbnail.
    void updateThumbnailImageFromView(UIView* view);

private:
    Ref<UIImage> m_thumbnail;
    bool m_bHidden = false;
    Ref<UIImage> _slideImage;
};

}  // namespace tsr
