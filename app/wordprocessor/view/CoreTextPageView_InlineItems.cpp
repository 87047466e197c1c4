// Inline pictures and drawing objects: each drawn from a bitmap made once and kept in the page
// layout's record of the item, scaled into the place the layout reserved for it in its line.
#include <cmath>

#include "Classes/UI/frames/PathAction.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "app/drawing/UIEMFHelper.h"
#include "app/drawing/UIWMFHelper.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

// A bitmap side in pixels from a length in view pixels: none for a length that is not finite or
// under one pixel, at most the bitmap cap.
bool inlineBitmapSide(double length, uint32_t& side) {
    if (!std::isfinite(length) || length < 1) return false;
    side = uint32_t(std::min<double>(length, graphics::kMaximumImageSide));
    return true;
}

// An embedded object's preview: a picture read as one, or one in the result of an EMBED field.
// It prints as the bitmap the screen shows, as LibreOffice prints an object's stand-in picture;
// the records of such a preview are another program's drawing of its content.
bool isEmbeddedObjectPreview(const InlineItem* item) {
    if (item->m_bPrintsAsRecords) return false;
    if (item->m_bObjectPreview) return true;
    for (BaseChildObject1* node = item->GetParent(); node; node = node->GetParent()) {
        auto* field = cast<Tsr_Field>(node);
        if (!field || !field->m_pFieldInstructions) continue;
        Ref<MutableString> code = RirizoReruzu::TrimString(field->m_pFieldInstructions->GetText(false).get());
        if (code && code->view().starts_with(u"EMBED")) return true;
    }
    return false;
}

// The picture's metafile where it holds one to print as its records: none for a bitmap, an empty
// one, one past a 32-bit length or an embedded object's preview.
const ImageAttributes1* printedMetafileOf(const InlineItem* item, const TessaryImage* picture) {
    if (isEmbeddedObjectPreview(item)) return nullptr;
    const ImageAttributes1* attributes = picture ? picture->GetImage() : nullptr;
    const Data* data = attributes ? attributes->m_pData_.get() : nullptr;
    if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
    return attributes->m_type == ImageAttributes1::EMF || attributes->m_type == ImageAttributes1::WMF ? attributes
                                                                                                      : nullptr;
}

// The rectangle the whole of a cropped picture takes so that the part its crops leave (fractions
// of each side; a negative one adds room) fills the item's place; the place itself for a picture
// not cropped or one whose crops leave nothing.
Rect uncroppedPictureRect(TessaryObjectBase* graphic, const Rect& place) {
    const auto* picture = cast<TessaryImage>(graphic);
    if (!picture || !picture->IsCropped()) return place;
    double l = 0, t = 0, r = 0, b = 0;
    picture->GetCropInfo(&l, &t, &r, &b);
    const double shownWidth = 1 - l - r, shownHeight = 1 - t - b;
    if (!(shownWidth > 0) || !(shownHeight > 0) || !std::isfinite(shownWidth) || !std::isfinite(shownHeight))
        return place;
    const double width = double(place.size.width) / shownWidth, height = double(place.size.height) / shownHeight;
    return {float(double(place.origin.x) - l * width), float(double(place.origin.y) - t * height), float(width),
            float(height)};
}

}  // namespace

void CoreTextPageView::SetupCachedImageForTessaryImage(InlineImageInfo* record) {
    if (!record || record->cachedImage() || !record->image()) return;
    auto* picture = cast<TessaryImage>(record->image()->GetGraphic());
    const ImageAttributes1* attributes = picture ? picture->GetImage() : nullptr;
    const Data* data = attributes ? attributes->m_pData_.get() : nullptr;
    if (!data || data->length() == 0) return;
    try {
        Ref<graphics::Image> bitmap;
        if (attributes->m_type == ImageAttributes1::EMF || attributes->m_type == ImageAttributes1::WMF) {
            // The picture's own size at the zoom of the moment; a size of 0 or past any number
            // makes no bitmap.
            const CoreTextScrollView* scrollView = GetCoreTextScrollView();
            if (!scrollView) return;
            uint32_t w = 0, h = 0;
            if (!inlineBitmapSide(scrollView->LogicalUnitToUnit(attributes->GetWidth() / 1440.0), w) ||
                !inlineBitmapSide(scrollView->LogicalUnitToUnit(attributes->GetHeight() / 1440.0), h))
                return;
            const Size size{float(w), float(h)};
            Ref<ErrorOb> error = make<ErrorOb>();
            if (data->length() > UINT32_MAX) return;
            if (attributes->m_type == ImageAttributes1::EMF) {
                if (Ref<EMFObject> metafile =
                        EMFHelper::ReadFromEMFData(data->bytes(), uint32_t(data->length()), error.get()))
                    bitmap = UIEMFHelper::CGImageFromEMFObjectImageSize(metafile.get(), size);
            } else if (Ref<WMFObject> metafile =
                           WMFHelper::ReadFromWMFData(data->bytes(), uint32_t(data->length()), error.get())) {
                bitmap = UIWMFHelper::CGImageFromWMFObjectImageSize(metafile.get(), size);
            }
        } else {
            bitmap = PremultipliedImageOfEncodedPicture(data, attributes->m_type);
        }
        record->setCachedImage(std::move(bitmap));
    } catch (const std::exception&) {
        record->setCachedImage(nullptr);
    }
}

// The chart view sets its texts 18 units high by its text scale, and its title at 1.8 units a
// point: a document's chart takes 10 points where its part names no size, as the format's
// readers set it (the chart part's sizes are read for its title only), at the view's resolution.
void CoreTextPageView::SetChartTextSizes(FloatingItemContainerView* container) const {
    const CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!container || !scrollView) return;
    constexpr float kChartTextPoints = 10, kChartViewTextUnits = 18;
    const float pixelsPerPoint = scrollView->LogicalUnitToUnit(1.0 / 72);
    for (const Ref<BaseOfficeDocumentFrameView>& view : container->viewObjects()) {
        auto* shape = dynamic_cast<ShapeFrameView*>(view.get());
        if (!shape || !dynamic_cast<TessaryChartBase*>(shape->GetQuilletObjectBase()) || !(shape->scaleFactor() > 0))
            continue;
        shape->SetTextScaleFactor(kChartTextPoints / kChartViewTextUnits * pixelsPerPoint / shape->scaleFactor());
    }
}

bool CoreTextPageView::RenderInlineObject(TessaryObjectBase* object, graphics::Context* context, const Rect* place) {
    const CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!object || !scrollView || !context) return false;
    uint32_t w = 0, h = 0;
    if (!inlineBitmapSide(scrollView->LogicalUnitToUnit(object->GetWidth()), w) ||
        !inlineBitmapSide(scrollView->LogicalUnitToUnit(object->GetHeight()), h))
        return false;
    context->saveGState();
    if (place) {
        context->translateCTM(place->origin.x, place->origin.y);
        context->scaleCTM(place->size.width / float(w), place->size.height / float(h));
    }
    Ref<FloatingItemContainerView> container = make<FloatingItemContainerView>(Rect{{0, 0}, {float(w), float(h)}});
    addSubview(container);
    container->insertQuilletObject(object);
    SetChartTextSizes(container.get());
    container->layer()->renderInContext(context);
    context->restoreGState();
    container->removeFromSuperview();
    return true;
}

void CoreTextPageView::SetupCachedImageForTessaryObject(InlineImageInfo* record) {
    if (!record || record->cachedImage() || !record->image()) return;
    TessaryObjectBase* object = record->image()->GetGraphic();
    const CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!object || !scrollView) return;
    uint32_t w = 0, h = 0;
    if (!inlineBitmapSide(scrollView->LogicalUnitToUnit(object->GetWidth()), w) ||
        !inlineBitmapSide(scrollView->LogicalUnitToUnit(object->GetHeight()), h))
        return;
    Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(w, h);
    if (bitmap && RenderInlineObject(object, bitmap.get(), nullptr)) record->setCachedImage(bitmap->makeImage());
}

void CoreTextPageView::drawInlineItems(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!page || !context || !scrollView) return;
    // A page that prints draws a drawing object (a chart, a shape with text) itself, so that its
    // text stays text and its lines stay sharp at any size; the screen keeps a bitmap of it,
    // drawn again at every turn.
    const bool printing = scrollView->IsPrinting();
    for (const Ref<InlineImageInfo>& record : page->inlineItems()) {
        InlineItem* item = record->image();
        if (!item) continue;
        TessaryObjectBase* drawn = nullptr;
        const ImageAttributes1* metafile = nullptr;
        if (TessaryObjectBase* graphic = item->GetGraphic()) {
            if (auto* picture = cast<TessaryImage>(graphic)) {
                // A metafile prints as its records, so that its text stays text and its lines
                // sharp, as a drawing object does; the screen keeps a bitmap of it.
                metafile = printing ? printedMetafileOf(item, picture) : nullptr;
                if (!metafile) SetupCachedImageForTessaryImage(record.get());
            } else if (printing) {
                drawn = graphic;
            } else {
                SetupCachedImageForTessaryObject(record.get());
            }
        }
        BaseChildObject1* top = item->GetTopLevelParent_();
        if (!top) continue;
        Ref<DocumentPosition> start = top->newOffsetPosition(item->GetGlyphOffset());
        if (!start) continue;
        Ref<DocumentPosition> end = start->copy();
        end->Move(int32_t(item->GetGlyphLength()));
        ColumnInfo* clip = nullptr;
        if (!cast<HeaderFooter1>(top)) clip = page->ColumnInfoFromDocumentOffset(start->glyphOffset(), true);
        else if (page->headerInfo() && page->headerInfo()->headerOrFooter() == top) clip = page->headerInfo();
        else if (page->footerInfo() && page->footerInfo()->headerOrFooter() == top) clip = page->footerInfo();

        const Point p1 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(start.get(), page, true);
        const Point p2 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(end.get(), page, false);
        // The item stands on the baseline, as the layout measured it (its delegate has no
        // descent): the line's bottom lies the text's descent lower.
        const float b = p2.y +
                        DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(end.get(), page,
                                                                                                      false) -
                        DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(end.get(), page,
                                                                                                       false);
        const float h = float(item->GetHeight() * 72.0);
        const Rect r = scrollView->TextRectToPixelRect({{p1.x, b - h}, {p2.x - p1.x, h}});

        context->saveGState();
        if (clip) {
            Rect column = scrollView->TextRectToPixelRect(clip->rect());
            column.size.width += 2.0f;
            context->clipToRect(column);
        }
        context->setShouldAntialias(true);
        if (drawn) {
            RenderInlineObject(drawn, context, &r);
            context->restoreGState();
            continue;
        }
        // A cropped picture is drawn whole, clipped to its place.
        const Rect whole = uncroppedPictureRect(item->GetGraphic(), r);
        if (whole.size.width != r.size.width || whole.size.height != r.size.height) context->clipToRect(r);
        if (metafile) {
            const Data* data = metafile->m_pData_.get();
            if (DrawPictureMetafile(metafile->m_type, data->bytes(), uint32_t(data->length()), whole.size, context,
                                    whole)) {
                context->restoreGState();
                continue;
            }
            // Records that do not play print as the bitmap the screen shows, if that plays.
            SetupCachedImageForTessaryImage(record.get());
        }
        context->scaleCTM(1, -1);
        context->translateCTM(0, -(2.0 * double(r.origin.y) + double(r.size.height)));
        // Mirrored about the place's middle, the whole picture's rectangle turns about it too.
        const Rect mirrored{whole.origin.x,
                            float(2.0 * double(r.origin.y) + double(r.size.height) - double(whole.origin.y) -
                                  double(whole.size.height)),
                            whole.size.width, whole.size.height};
        if (graphics::Image* image = record->cachedImage()) context->drawImage(mirrored, *image);
        // The outline is stroked on the same mirrored rectangle, which is the item's rectangle.
        const InlineImageInfo* selected = scrollView->GetSelectedInlineImage();
        if (selected && selected->image() == item) {
            context->setStrokeColor(graphics::Color::rgb(0, 0, 1));
            context->setLineWidth(3.0);
            context->setLineDash(0, {3.0, 3.0});
            context->strokeRect(r);
        }
        context->restoreGState();
    }
}

void CoreTextPageView::drawCheckBoxes(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!page || !context || !scrollView) return;
    const float p = pixelsPerTextUnit();
    for (const Ref<CheckBoxInfo>& record : page->checkBoxes()) {
        Tsr_Field* field = record->field();
        BaseChildObject1* top = field ? field->GetTopLevelParent_() : nullptr;
        const double side = record->side;
        // An edit may have put other text in the box's place.
        if (!top || !field->ShowsCheckBox() || !(side > 0)) continue;
        Ref<DocumentPosition> start = top->newOffsetPosition(field->GetGlyphOffset());
        if (!start) continue;
        Ref<DocumentPosition> end = start->copy();
        end->Move(1);
        const Point at = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(start.get(), page, true);
        const Point after =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(end.get(), page, false);
        const float baseline =
            after.y +
            DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(end.get(), page, false) -
            DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(end.get(), page, false);
        // Half a point in from each side of its place, as LibreOffice draws the box (10 twips).
        constexpr float kInset = 0.5f;
        const float length = float(side) - 2 * kInset;
        if (!(length > 0)) continue;
        const Rect r = scrollView->TextRectToPixelRect(
            {{at.x + kInset, baseline + float(record->descent) - float(side) + kInset}, {length, length}});
        context->saveGState();
        context->setShouldAntialias(true);
        context->setLineDash(0, {});
        context->setStrokeColor(graphics::Color::rgb(0, 0, 0));
        // A page written as vector drawing has LibreOffice's hairline (a tenth of a point, which
        // a reader shows a device pixel wide); one of pixels never thinner than a pixel.
        const bool pixels = !context->backend() || context->backend()->isPixelSurface();
        context->setLineWidth(pixels ? std::max(1.0, double(p) * 0.1) : double(p) * 0.1);
        context->strokeRect(r);
        if (field->m_eCheckBox == Tsr_Field::kCheckBoxChecked) {
            const float x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
            context->beginPath();
            context->moveToPoint(x0, y0);
            context->addLineToPoint(x1, y1);
            context->moveToPoint(x1, y0);
            context->addLineToPoint(x0, y1);
            context->strokePath();
        }
        context->restoreGState();
    }
}

}  // namespace tsr
