/*
 * Finds what a window shows by drawing it into a recording and reading the recorded operations
 * instead of pixels. Each public call settles the layout, records one drawing and converts it from
 * the recording's y-up space to window points through WindowSpace. Text runs become DrawnText with
 * an edge for each character boundary, which lets the word search cut a part out of a run. The
 * picture check walks the view tree beside the recording and reports controls that were given an
 * image where no image operation landed. Nothing is kept between calls, so a result holds only for
 * the window as it was drawn then.
 */
#include "platform/ui/host/DrawnRecord.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

using graphics::RecordedOperation;

// The recording of what the window draws, as its compositor draws it. Its base space is a
// flipped context's: one point a unit as a host's bitmap at scale 1, y up from the window's foot.
std::vector<RecordedOperation> recordingOf(UIWindow* window) {
    // WindowSpace must be given this same height, or everything converted from the recording is
    // shifted vertically.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(window->bounds().size.height);
    window->drawHierarchyInContext(context.get(), window->bounds());
    return std::move(graphics::RecordingOf(context.get())->operations);
}

// The advance of the text in base units at the run's size: how far its last glyph reaches.
double advanceOf(const graphics::GlyphRun& run, std::u16string_view text, double scale) {
    // Without a usable face or any text, half the point size serves as the advance.
    if (!run.face || text.empty() || run.face->unitsPerEm() == 0) return 0.5 * run.pointSize * scale;
    const int64_t units = run.face->shape(text, nullptr);
    // Font units become points: 1000 units at 16 points in a face of 2000 units per em are 8, then
    // multiplied by scale.
    return double(units) * run.pointSize / run.face->unitsPerEm() * scale;
}

// From the recording's base space to the window's points.
struct WindowSpace {
    double height;
    Point point(Point base) const { return {base.x, float(height - base.y)}; }
    Rect rect(const Rect& base) const {
        // With y turned over, the rectangle's greatest y becomes its top: in a height of 800, a
        // base y of 700 and a height of 20 give 800 - 720 = 80.
        return RectMake(base.origin.x, height - RectGetMaxY(base), base.size.width, base.size.height);
    }
};

// edges gets one entry more than the text has units: edges[k] is where unit k begins and the last
// entry is where the run ends.
DrawnText drawnTextOf(const RecordedOperation& op, const WindowSpace& space) {
    const graphics::GlyphRun& run = op.glyphs;
    DrawnText drawn;
    drawn.text = run.text;
    // The root of the area factor gives one length scale whatever the rotation or flip: doubling
    // both axes has determinant 4, so the scale is 2.
    const double scale = std::sqrt(std::abs(op.ctm.determinant()));
    const size_t n = run.text.size();
    std::vector<double> xs;
    double baseline = 0;
    for (size_t g = 0; g < run.positions.size(); ++g) {
        const Point at = space.point(op.ctm.apply(run.positions[g]));
        xs.push_back(at.x);
        if (g == 0) baseline = at.y;
    }
    // Where the last glyph's characters begin: what of the text its advance covers.
    size_t lastStart = 0;
    if (!run.clusters.empty() && run.clusters.size() == xs.size()) lastStart = std::min<size_t>(run.clusters.back(), n);
    else if (xs.size() == n && n > 0) lastStart = n - 1;
    const double end =
        xs.empty() ? 0 : xs.back() + advanceOf(run, std::u16string_view(run.text).substr(lastStart), scale);
    drawn.edges.assign(n + 1, 0);
    for (size_t k = 0; k < n; ++k) {
        if (xs.empty()) break;
        if (!run.clusters.empty() && run.clusters.size() == xs.size()) {
            // Takes the last glyph whose cluster begins at or before k, counting on clusters that
            // rise. With clusters {0, 2}, units 0 and 1 share xs[0] and unit 2 gets xs[1].
            size_t g = 0;
            while (g + 1 < xs.size() && run.clusters[g + 1] <= k) ++g;
            drawn.edges[k] = float(xs[g]);
        } else if (xs.size() == n) {
            drawn.edges[k] = float(xs[k]);
        } else {
            // Nothing ties glyphs to units here, so the units share the run evenly: from 10 to an
            // end of 50, four units begin at 10, 20, 30 and 40.
            drawn.edges[k] = float(xs.front() + (end - xs.front()) * double(k) / double(n));
        }
    }
    drawn.edges[n] = float(end);
    // Shares of the point size above and below the baseline when the face gives none. At 10
    // points, scale 1 and baseline 100, the frame runs from y 92 to 102.
    double ascent = 0.8, descent = 0.2;
    if (run.face && run.face->unitsPerEm()) {
        ascent = double(run.face->ascender()) / run.face->unitsPerEm();
        descent = double(std::abs(run.face->descender())) / run.face->unitsPerEm();
    }
    const double size = run.pointSize * scale;
    // Starting from end makes the frame cover the last glyph's advance, and taking both extremes
    // does not assume that positions rise.
    double left = end, right = end;
    for (const double x : xs) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
    drawn.frame = RectMake(left, baseline - ascent * size, right - left, (ascent + descent) * size);
    return drawn;
}

// The runs of text the recording draws, each clipped to the clips in force when it was drawn.
std::vector<DrawnText> textsOf(const std::vector<RecordedOperation>& operations, const WindowSpace& space, Rect clip) {
    std::vector<DrawnText> texts;
    std::vector<Rect> saved;
    for (const RecordedOperation& op : operations) {
        switch (op.kind) {
            case RecordedOperation::Kind::Save: saved.push_back(clip); break;
            case RecordedOperation::Kind::Restore:
                // A Restore with no Save before it leaves the clip alone.
                if (!saved.empty()) {
                    clip = saved.back();
                    saved.pop_back();
                }
                break;
            // A clip counts as its bounding box, so text in the corners of a rounded one is still
            // reported. The path's box is converted without op.ctm, unlike the glyph positions.
            case RecordedOperation::Kind::Clip: clip = RectIntersection(clip, space.rect(op.path.boundingBox())); break;
            case RecordedOperation::Kind::Glyphs: {
                if (op.glyphs.text.empty() || op.glyphs.positions.empty()) break;
                DrawnText drawn = drawnTextOf(op, space);
                // Only the frame is cut. The edges keep their unclipped places, so whoever uses
                // them must intersect with the frame again.
                drawn.frame = RectIntersection(drawn.frame, clip);
                if (drawn.frame.size.width > 0 && drawn.frame.size.height > 0) texts.push_back(std::move(drawn));
                break;
            }
            default: break;
        }
    }
    return texts;
}

bool drawsAPictureWithin(const std::vector<RecordedOperation>& operations, const WindowSpace& space, const Rect& area) {
    for (const RecordedOperation& op : operations) {
        const bool picture =
            op.kind == RecordedOperation::Kind::Image || op.kind == RecordedOperation::Kind::ImageMask ||
            op.kind == RecordedOperation::Kind::TiledImage || op.kind == RecordedOperation::Kind::TiledImageMask;
        if (!picture || !op.image) continue;
        // The image spans 0 to its width and height before the matrix, so one of 32 by 16 has its
        // middle at (16, 8). Testing the middle keeps a neighbour's picture that merely overlaps
        // the area from counting.
        const Point middle =
            space.point(op.ctm.apply({float(op.image->width() / 2.0), float(op.image->height() / 2.0)}));
        if (RectContainsPoint(area, middle)) return true;
    }
    return false;
}

// clip: what of the window the view's superviews leave on show; a control wholly outside it (a
// bar slid away, a strip's page scrolled off) shows nothing to check.
void collectPictureless(UIView* view, UIWindow* window, const std::vector<RecordedOperation>& operations,
                        const WindowSpace& space, const Rect& clip, std::vector<PicturelessControl>& out,
                        int depth = 0) {
    // Returning here leaves out the whole subtree, and the depth test bounds the recursion.
    if (depth > 64 || view->isHidden() || view->alpha() < 0.01) return;
    const Rect shown = view->convertRectToView(view->bounds(), window);
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    // inside is for the subviews only; a view that does not clip hands on clip unchanged, because
    // its subviews may show beyond its bounds.
    const Rect inside = view->clipsToBounds() ? RectIntersection(clip, shown) : clip;
    // The areas of the view where a picture was given it, in the view's coordinates.
    std::vector<Rect> pictured;
    if (auto* item = dynamic_cast<UIBarButtonItemView*>(view); item && item->item()->image())
        pictured.push_back(view->bounds());
    else if (auto* button = dynamic_cast<UIButton*>(view); button && button->currentImage())
        pictured.push_back(view->bounds());
    else if (auto* segments = dynamic_cast<UISegmentedControl*>(view))
        for (size_t i = 0; i < segments->numberOfSegments(); ++i)
            if (segments->imageForSegmentAtIndex(i)) pictured.push_back(segments->rectForSegmentAtIndex(i));
    if (!pictured.empty()) {
        for (const Rect& area : pictured) {
            const Rect inWindow = view->convertRectToView(area, window);
            const Rect visible = RectIntersection(inWindow, clip);
            if (visible.size.width <= 0 || visible.size.height <= 0) continue;
            // The whole area is searched, not just its visible part, so a half-scrolled control
            // whose picture has its middle out of sight still counts as drawn.
            if (drawsAPictureWithin(operations, space, inWindow)) continue;
            // A segment is reported with the label of the whole control but with its own frame.
            const String* label = view->accessibilityLabel();
            out.push_back({label ? std::u16string(label->view()) : std::u16string(), inWindow});
        }
        // The subviews of a control judged here are not visited, whether or not it was reported.
        return;
    }
    for (const Ref<UIView>& child : view->subviews())
        collectPictureless(child.get(), window, operations, space, inside, out, depth + 1);
}

}  // namespace

std::vector<DrawnText> WindowDrawnTexts(UIWindow* window) {
    if (!window) return {};
    window->layoutIfNeeded();
    return textsOf(recordingOf(window), WindowSpace{window->bounds().size.height}, window->bounds());
}

std::vector<Rect> WindowFramesOfWords(UIWindow* window, std::u16string_view words) {
    std::vector<Rect> found;
    if (words.empty()) return found;
    for (const DrawnText& drawn : WindowDrawnTexts(window)) {
        // Only the first match in each run is found, and words split between runs are missed: "Log
        // in" drawn as "Log" and "in" gives nothing.
        const size_t at = drawn.text.find(words);
        if (at == std::u16string::npos) continue;
        // A match ends at or before the text's end, and edges has an entry for that end, so both
        // indices are in range.
        const float a = drawn.edges[at], b = drawn.edges[at + words.size()];
        const Rect part = RectMake(std::min(a, b), drawn.frame.origin.y, std::abs(b - a), drawn.frame.size.height);
        const Rect shown = RectIntersection(part, drawn.frame);
        if (shown.size.width > 0 && shown.size.height > 0) found.push_back(shown);
    }
    // Drawn later is drawn over: front first.
    std::reverse(found.begin(), found.end());
    return found;
}

std::vector<PicturelessControl> WindowPicturelessControls(UIWindow* window) {
    std::vector<PicturelessControl> out;
    if (!window) return out;
    window->layoutIfNeeded();
    collectPictureless(window, window, recordingOf(window), WindowSpace{window->bounds().size.height}, window->bounds(),
                       out);
    return out;
}

}  // namespace tsr
