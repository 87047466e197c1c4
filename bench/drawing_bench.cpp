// The drawing layer against plain Cairo, and a tiled layer's redraw of one damaged tile.
//
// Page: one letter page (612 x 792 pixels) of 10,000 mixed operations drawn from a fixed seed
// (filled and dashed stroked paths of lines and curves, linear and radial gradients in clips,
// paths filled inside a clip, lines of text, scaled images) through graphics::Context into a
// bitmap context, against the same operations as plain Cairo calls on an image surface of the
// same size (the same font face, font options, image surfaces made once). Goal: the layer within
// 1.1x of Cairo's processor time.
//
// Tiles: a tiled layer of a 100-page document (pages of 612 x 792 one under another, tiles of
// 256 x 256), its delegate drawing the pages its clip touches with 100 of those operations each,
// as a page view does. A full redraw is every page drawn once into a page-sized bitmap; the
// damaged redraw is the tiles a small damaged rectangle in page 50 touches (one tile), through
// drawTilesInRect. Goal: at most 1/50 of the full redraw. A delegate that draws every page
// whatever the clip is measured beside it, for information.
//   build/release/bench/bench_drawing_bench
// prints the runs and the ratios; with --compare it draws the page both ways once and prints how
// many pixels differ (and writes both as PNGs into the folder TSR_DRAWING_BENCH_PNGS names).
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/graphics/CALayer.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace {

using namespace tsr;
using graphics::Color;

// Builds lists of drawing operations from fixed seeds and plays the same list through two
// interpreters, drawThroughLayer and drawWithCairo, so that their times and pixels can be
// compared. The two switches must stay in step: a change to how one draws a kind needs the same
// change in the other, or the ratio compares different work. The list for the single page, with
// its fonts, lines and pictures, lives in one shared input built before timing starts. The
// tiled-layer runs make their own lists, a hundred short ones, and play them through the layer
// alone.
constexpr int kDrawingBenchWidth = 612, kDrawingBenchHeight = 792;

// One flat record serves all the kinds. The generator fills every field whatever the kind, and
// each case of the two switches reads just the fields it needs.
struct DrawingBenchOp {
    enum class Kind { FillPath, StrokePath, LinearGradient, RadialGradient, ClippedFill, Text, Image };
    Kind kind;
    std::vector<Point> points;  // a polygon (curves through every other point for some)
    bool curved = false;
    Color color;
    Color other;
    double width = 1;
    bool dashed = false;
    // A picture is square and uses the width alone; the height counts for gradients and clips.
    Rect box;  // gradients, clips, images; a text line's origin
    size_t line = 0;  // which text line
    size_t image = 0;
};

// The glyphs and xs run in parallel: entry i of one belongs to entry i of the other. The text is
// kept as well because the layer's glyph run carries it, while the Cairo side needs glyphs alone.
struct DrawingBenchLine {
    std::vector<uint32_t> glyphs;
    std::vector<double> xs;  // pen positions from the line's origin
    std::u16string text;
};

// What both interpreters share. The face is a plain pointer that the font keeps alive, so the two
// stay together; images and cairoImages hold the same pictures at the same index, and the Cairo
// surfaces are released by hand at the end of main.
struct DrawingBenchInput {
    std::vector<DrawingBenchOp> ops;
    Ref<text::TextFont> font;  // keeps the face
    const text::FontFace* face = nullptr;
    std::vector<DrawingBenchLine> lines;
    std::vector<Ref<graphics::Image>> images;
    std::vector<cairo_surface_t*> cairoImages;
    cairo_font_face_t* cairoFace = nullptr;
};

// Used three times over: to open the font, to scale the pen positions, and to set the size in both
// interpreters. The stored positions are right for this size alone.
constexpr double kDrawingBenchPointSize = 11;

// The same count, seed and height give the same list within a build, which is what lets two
// renderers or two delegates be compared. Centres fall inside the page, but shapes may reach past
// its edges: a corner lies up to half the extent, at most 45, from its centre.
std::vector<DrawingBenchOp> drawingBenchOps(size_t count, uint32_t seed, double height) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, kDrawingBenchWidth), y(0, height), unit(0, 1), size(8, 90);
    std::uniform_int_distribution<int> kind(0, 9), corners(3, 7);
    // Alpha runs from 0.5 to 1, so the operations blend with what lies under them and their order
    // shows in the pixels.
    const auto colour = [&] { return Color::rgb(unit(random), unit(random), unit(random), 0.5 + unit(random) / 2); };
    std::vector<DrawingBenchOp> ops;
    for (size_t i = 0; i < count; ++i) {
        DrawingBenchOp op;
        // Four in ten are paths, one each gradients and clipped fills, two text, one image.
        static constexpr DrawingBenchOp::Kind kKinds[10] = {
            DrawingBenchOp::Kind::FillPath,       DrawingBenchOp::Kind::FillPath,
            DrawingBenchOp::Kind::StrokePath,     DrawingBenchOp::Kind::StrokePath,
            DrawingBenchOp::Kind::LinearGradient, DrawingBenchOp::Kind::RadialGradient,
            DrawingBenchOp::Kind::ClippedFill,    DrawingBenchOp::Kind::Text,
            DrawingBenchOp::Kind::Text,           DrawingBenchOp::Kind::Image};
        // The kind is one random draw into the table, and the draws after it do not depend on the
        // result. Changing an entry of the table therefore changes the kinds but leaves positions,
        // colours and sizes as they were.
        op.kind = kKinds[kind(random)];
        const double cx = x(random), cy = y(random), extent = size(random);
        // Three to seven corners, so a path has at least the first point that the path builders
        // read without a check.
        for (int n = corners(random); n > 0; --n)
            op.points.push_back({float(cx + (unit(random) - 0.5) * extent), float(cy + (unit(random) - 0.5) * extent)});
        op.curved = unit(random) < 0.3;
        op.color = colour();
        op.other = colour();
        op.width = 0.5 + unit(random) * 3;
        op.dashed = unit(random) < 0.3;
        op.box = {{float(cx), float(cy)}, {float(extent), float(extent * (0.4 + unit(random)))}};
        // Cutting a number from 0 up to 1 times 8 down to a whole number gives 0 to 7, one for
        // each text line: 0.99 gives 7. The factors here and on the next line must follow the
        // number of lines and pictures made in drawingBenchInput.
        op.line = size_t(unit(random) * 8);
        op.image = size_t(unit(random) * 2);
        ops.push_back(std::move(op));
    }
    return ops;
}

// Built on the first call and kept. main makes that call to test the face, so shaping and picture
// making fall outside the timed loops. Without a face the lines stay empty and there is no Cairo
// face, and main stops before anything is drawn.
DrawingBenchInput& drawingBenchInput() {
    static DrawingBenchInput input = [] {
        DrawingBenchInput made;
        made.ops = drawingBenchOps(10000, 2026, kDrawingBenchHeight);
        made.font = text::TextFont::fontWithName(u"LiberationSans", kDrawingBenchPointSize);
        made.face = made.font ? made.font->face() : nullptr;
        static const char16_t* kLines[8] = {u"The quarterly figures, cell by cell, as the sheet holds them",
                                            u"Revenue 1,234,567.89 against a budget of 1,200,000.00",
                                            u"A paragraph of the document, set in eleven points",
                                            u"Headers and footers repeat on every printed page",
                                            u"Chart titles and axis labels are lines of text too",
                                            u"Größe, Straße und Übersicht: accents in the face",
                                            u"0123456789 +-*/ () [] {} <> = % $ # @ & ! ?",
                                            u"The last line of the page, before the footer"};
        for (const char16_t* text : kLines) {
            DrawingBenchLine line;
            line.text = text;
            std::vector<text::DesignGlyph> glyphs;
            if (made.face) made.face->shape(text, &glyphs);
            double pen = 0;
            // From the face's design units to page units. With 2048 units to the em, an advance of
            // 1024 becomes 1024 * 11 / 2048 = 5.5.
            const double scale = kDrawingBenchPointSize / (made.face ? made.face->unitsPerEm() : 1000);
            for (const text::DesignGlyph& g : glyphs) {
                line.glyphs.push_back(g.glyph);
                // The offset moves this glyph alone; the pen goes on by the advance, so the glyphs
                // after it keep their places.
                line.xs.push_back(pen + g.xOffset * scale);
                pen += g.xAdvance * scale;
            }
            made.lines.push_back(std::move(line));
        }
        // Two 32 x 32 pictures, one opaque, one with alpha (premultiplied).
        for (int which = 0; which < 2; ++which) {
            std::vector<uint32_t> words(32 * 32);
            for (int py = 0; py < 32; ++py)
                for (int px = 0; px < 32; ++px) {
                    // The second picture fades from clear at the left to 248 at the right, in
                    // steps of 8.
                    const uint32_t a = which == 0 ? 255 : uint32_t(px * 8);
                    // Colours are multiplied by alpha, as Cairo's ARGB32 wants them. In the second
                    // picture at px 16, alpha is 128 and green is 128 * 128 / 255 = 64; in the
                    // opaque one the factor cancels out and green stays 128.
                    const uint32_t r = uint32_t(py * 8) * a / 255, g = uint32_t(px * 8) * a / 255, b = 128 * a / 255;
                    // Alpha in the top byte of a native 32-bit word, Cairo's layout for both
                    // formats; RGB24 ignores that byte.
                    words[size_t(py) * 32 + size_t(px)] = a << 24 | r << 16 | g << 8 | b;
                }
            // 128 is the bytes of a row, 32 pixels of 4 bytes.
            made.images.push_back(graphics::Image::create(
                32, 32, which == 0 ? graphics::ImageFormat::RGB24 : graphics::ImageFormat::ARGB32, 128,
                reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4));
            cairo_surface_t* surface =
                cairo_image_surface_create(which == 0 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, 32, 32);
            // Cairo asks for a flush before its pixels are written directly and for mark_dirty
            // afterwards; without the second it may go on using what it had cached.
            cairo_surface_flush(surface);
            // Row by row, because Cairo chooses the surface's stride and it need not equal the 128
            // bytes of the source.
            for (int row = 0; row < 32; ++row)
                std::memcpy(cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface),
                            &words[size_t(row) * 32], 128);
            cairo_surface_mark_dirty(surface);
            made.cairoImages.push_back(surface);
        }
        // Made from the same FreeType face the layer draws with, so both sides rasterize the same
        // outlines.
        if (made.face) made.cairoFace = cairo_ft_font_face_create_for_ft_face(made.face->freetypeFace(), 0);
        return made;
    }();
    return input;
}

// --- through the layer ------------------------------------------------------------------------

void layerPath(graphics::Context& context, const DrawingBenchOp& op) {
    context.beginPath();
    context.moveToPoint(op.points[0].x, op.points[0].y);
    for (size_t i = 1; i < op.points.size(); ++i) {
        const Point& p = op.points[i];
        // A curve takes two points: p gives the control points (p.x, p.y) and (q.x, p.y), and q is
        // the end. A last point without a partner gets a line. Six points thus make curves to
        // points 2 and 4 and a line to point 5. cairoPath must pair them the same way.
        if (op.curved && i + 1 < op.points.size()) {
            const Point& q = op.points[i + 1];
            context.addCurveToPoint(p.x, p.y, q.x, p.y, q.x, q.y);
            // Steps over q, which the curve has used; the loop's own increment then passes p.
            ++i;
        } else {
            context.addLineToPoint(p.x, p.y);
        }
    }
    context.closePath();
}

// Everything is drawn relative to the context's current matrix, which lets drawPage place a page
// by a translation. Fill and stroke settings carry over between operations, so each case sets what
// it uses; clips and matrix changes are put inside a save and restore.
void drawThroughLayer(graphics::Context& context, const std::vector<DrawingBenchOp>& ops) {
    DrawingBenchInput& input = drawingBenchInput();
    static const std::vector<double> kDashes = {6, 3};
    for (const DrawingBenchOp& op : ops) {
        switch (op.kind) {
            case DrawingBenchOp::Kind::FillPath:
                layerPath(context, op);
                context.setFillColor(op.color);
                context.fillPath();
                break;
            case DrawingBenchOp::Kind::StrokePath:
                layerPath(context, op);
                context.setStrokeColor(op.color);
                context.setLineWidth(op.width);
                // Set for solid strokes too, with an empty pattern, since the dashes of an earlier
                // stroke would otherwise still hold.
                context.setLineDash(0, op.dashed ? kDashes : std::vector<double>{});
                context.strokePath();
                break;
            case DrawingBenchOp::Kind::LinearGradient:
            case DrawingBenchOp::Kind::RadialGradient: {
                // A clip can only be narrowed, so the restore is what gives the next operation the
                // whole page back.
                context.saveGState();
                context.clipToRect(op.box);
                const graphics::Gradient gradient{{{0, op.color}, {1, op.other}}};
                const Point start = op.box.origin;
                const Point end{op.box.origin.x + op.box.size.width, op.box.origin.y + op.box.size.height};
                // The linear gradient runs from corner to corner of the box. The radial one is
                // centred on the box's origin with its width as radius, so it does not reach the
                // far corner: in a box of 50 x 60 that corner is about 78 away. The last two
                // arguments have the end colours carry on there.
                if (op.kind == DrawingBenchOp::Kind::LinearGradient)
                    context.drawLinearGradient(gradient, start, end, true, true);
                else context.drawRadialGradient(gradient, start, 0, start, op.box.size.width, true, true);
                context.restoreGState();
                break;
            }
            case DrawingBenchOp::Kind::ClippedFill:
                context.saveGState();
                context.clipToRect(op.box);
                layerPath(context, op);
                context.setFillColor(op.color);
                context.fillPath();
                context.restoreGState();
                break;
            case DrawingBenchOp::Kind::Text: {
                const DrawingBenchLine& line = input.lines[op.line];
                graphics::GlyphRun run;
                run.face = input.face;
                run.pointSize = kDrawingBenchPointSize;
                run.glyphs = line.glyphs;
                run.text = line.text;
                // Positions are relative to the line's origin, which the text matrix below
                // supplies. The Cairo side adds the origin to each glyph instead.
                for (double x : line.xs) run.positions.push_back({float(x), 0});
                context.setTextMatrix({1, 0, 0, 1, op.box.origin.x, op.box.origin.y});
                context.setFillColor(op.color);
                context.showGlyphRun(run);
                break;
            }
            case DrawingBenchOp::Kind::Image: {
                // Upright in the flipped context, as views draw pictures.
                const float side = op.box.size.width;
                context.saveGState();
                // The origin moves to the lower edge and y is then turned over. With the box at y
                // 100 and a side of 40, the picture's y 0 lands at 140 and its y 40 at 100. The
                // order matters: scaling first would turn the translation over too.
                context.translateCTM(op.box.origin.x, op.box.origin.y + side);
                context.scaleCTM(1, -1);
                context.drawImage({{0, 0}, {side, side}}, *input.images[op.image]);
                context.restoreGState();
                break;
            }
        }
    }
}

// --- plain Cairo --------------------------------------------------------------------------------

void cairoPath(cairo_t* cr, const DrawingBenchOp& op) {
    cairo_new_path(cr);
    cairo_move_to(cr, op.points[0].x, op.points[0].y);
    for (size_t i = 1; i < op.points.size(); ++i) {
        const Point& p = op.points[i];
        if (op.curved && i + 1 < op.points.size()) {
            const Point& q = op.points[i + 1];
            cairo_curve_to(cr, p.x, p.y, q.x, p.y, q.x, q.y);
            ++i;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    cairo_close_path(cr);
}

void cairoSetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// The yardstick: each case does in direct Cairo calls what the same case of drawThroughLayer asks
// of the layer.
void drawWithCairo(cairo_t* cr, const std::vector<DrawingBenchOp>& ops) {
    DrawingBenchInput& input = drawingBenchInput();
    static const double kDashes[2] = {6, 3};
    cairo_font_options_t* options = cairo_font_options_create();
    // These have to match how the layer draws text. With other hinting or antialiasing the glyphs
    // would differ in pixels and in cost, and the ratio would no longer measure the layer alone.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Kept outside the loop so that its memory serves line after line.
    std::vector<cairo_glyph_t> glyphs;
    for (const DrawingBenchOp& op : ops) {
        switch (op.kind) {
            case DrawingBenchOp::Kind::FillPath:
                cairoPath(cr, op);
                cairoSetColor(cr, op.color);
                cairo_fill(cr);
                break;
            case DrawingBenchOp::Kind::StrokePath:
                cairoPath(cr, op);
                cairoSetColor(cr, op.color);
                cairo_set_line_width(cr, op.width);
                // A count of 0 turns dashing off, which clears the pattern left by an earlier
                // dashed stroke.
                cairo_set_dash(cr, kDashes, op.dashed ? 2 : 0, 0);
                cairo_stroke(cr);
                break;
            case DrawingBenchOp::Kind::LinearGradient:
            case DrawingBenchOp::Kind::RadialGradient: {
                cairo_save(cr);
                cairo_rectangle(cr, op.box.origin.x, op.box.origin.y, op.box.size.width, op.box.size.height);
                cairo_clip(cr);
                const double x0 = op.box.origin.x, y0 = op.box.origin.y;
                cairo_pattern_t* pattern =
                    op.kind == DrawingBenchOp::Kind::LinearGradient
                        ? cairo_pattern_create_linear(x0, y0, x0 + op.box.size.width, y0 + op.box.size.height)
                        : cairo_pattern_create_radial(x0, y0, 0, x0, y0, op.box.size.width);
                cairo_pattern_add_color_stop_rgba(pattern, 0, op.color.red, op.color.green, op.color.blue,
                                                  op.color.alpha);
                cairo_pattern_add_color_stop_rgba(pattern, 1, op.other.red, op.other.green, op.other.blue,
                                                  op.other.alpha);
                // Cairo's counterpart of the two extend arguments on the layer side. Without it a
                // radial gradient leaves the part of the box beyond its radius unpainted.
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
                cairo_set_source(cr, pattern);
                cairo_paint(cr);
                // The context took a reference of its own when the pattern became its source, so
                // this gives up just the reference made here.
                cairo_pattern_destroy(pattern);
                cairo_restore(cr);
                break;
            }
            case DrawingBenchOp::Kind::ClippedFill:
                cairo_save(cr);
                cairo_rectangle(cr, op.box.origin.x, op.box.origin.y, op.box.size.width, op.box.size.height);
                cairo_clip(cr);
                // Built after the clip because cairo_clip uses up the current path; a path added
                // earlier would have become part of the clip.
                cairoPath(cr, op);
                cairoSetColor(cr, op.color);
                cairo_fill(cr);
                cairo_restore(cr);
                break;
            case DrawingBenchOp::Kind::Text: {
                const DrawingBenchLine& line = input.lines[op.line];
                glyphs.resize(line.glyphs.size());
                for (size_t i = 0; i < glyphs.size(); ++i)
                    glyphs[i] = {line.glyphs[i], op.box.origin.x + line.xs[i], op.box.origin.y};
                cairo_set_font_face(cr, input.cairoFace);
                cairo_set_font_size(cr, kDrawingBenchPointSize);
                cairo_set_font_options(cr, options);
                cairoSetColor(cr, op.color);
                // A FreeType face must not be used by two threads at once, and cairo_show_glyphs
                // may load glyphs through it. The guard covers that call and ends with the case.
                std::lock_guard<std::mutex> guard(input.face->faceLock());
                cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
                break;
            }
            case DrawingBenchOp::Kind::Image: {
                cairo_save(cr);
                const double side = op.box.size.width;
                cairo_translate(cr, op.box.origin.x, op.box.origin.y);
                // Makes one unit one picture pixel, so the source and the rectangle below can be
                // given as 32 x 32 whatever the side.
                cairo_scale(cr, side / 32, side / 32);
                cairo_set_source_surface(cr, input.cairoImages[op.image], 0, 0);
                // Set after the source, because cairo_set_source_surface makes a new pattern with
                // default settings each time. Padding repeats the edge pixels, so a scaled picture
                // does not fade out at its border.
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_rectangle(cr, 0, 0, 32, 32);
                cairo_clip(cr);
                cairo_paint(cr);
                cairo_restore(cr);
                break;
            }
        }
    }
    cairo_font_options_destroy(options);
}

// Each round pays for a new bitmap context and for taking the image as well as for the drawing;
// the Cairo run pays likewise for making and freeing its surface.
void PageThroughLayer(benchmark::State& state) {
    const std::vector<DrawingBenchOp>& ops = drawingBenchInput().ops;
    for (auto _ : state) {
        Ref<graphics::Context> context = graphics::CreateBitmapContext(kDrawingBenchWidth, kDrawingBenchHeight);
        drawThroughLayer(*context, ops);
        benchmark::DoNotOptimize(context->makeImage());
    }
}

void PageWithCairo(benchmark::State& state) {
    const std::vector<DrawingBenchOp>& ops = drawingBenchInput().ops;
    for (auto _ : state) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDrawingBenchWidth, kDrawingBenchHeight);
        cairo_t* cr = cairo_create(surface);
        drawWithCairo(cr, ops);
        cairo_destroy(cr);
        // Finishes any drawing Cairo has still pending, so that it counts in this round.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
    }
}

// --- the tiled layer ----------------------------------------------------------------------------

constexpr int kDrawingBenchPages = 100;
// With 100 pages this makes 10,000 operations in the whole document, as many as the single page of
// the first comparison.
constexpr size_t kDrawingBenchOpsAPage = 100;

// Pages one under another, each with its own operations; draws the pages the clip touches, or
// every page when told to.
class DrawingBenchDocument : public CALayerDelegate {
public:
    // Seeds 1 to 100, one for each page, so both kinds of delegate hold the same pages. The lists
    // are made here, before the timed loop of whoever owns the document.
    explicit DrawingBenchDocument(bool everyPage) : m_everyPage(everyPage) {
        for (int page = 0; page < kDrawingBenchPages; ++page)
            m_pages.push_back(drawingBenchOps(kDrawingBenchOpsAPage, uint32_t(page + 1), kDrawingBenchHeight));
    }
    void drawLayerInContext(CALayer*, graphics::Context* context) override {
        // The clip is in document coordinates, the same as the page tops below, because the layer
        // covers the whole document.
        const Rect clip = context->getClipBoundingBox();
        for (int page = 0; page < kDrawingBenchPages; ++page) {
            const double top = double(page) * kDrawingBenchHeight;
            // A page that merely touches the clip's edge is drawn too. A clip from y 39680 to
            // 39936 leaves page 50 alone, which spans 39600 to 40392.
            if (!m_everyPage && (clip.origin.y > top + kDrawingBenchHeight || clip.origin.y + clip.size.height < top))
                continue;
            drawPage(context, page);
        }
    }
    // Draws without looking at the clip, and DocumentFullRedraw calls it directly for that reason.
    // The restore keeps the offsets from adding up from page to page.
    void drawPage(graphics::Context* context, int page) {
        context->saveGState();
        context->translateCTM(0, double(page) * kDrawingBenchHeight);
        drawThroughLayer(*context, m_pages[size_t(page)]);
        context->restoreGState();
    }

private:
    bool m_everyPage;
    std::vector<std::vector<DrawingBenchOp>> m_pages;
};

// The frame is 612 x 79200, or 3 columns by 310 rows of tiles counting the partly filled ones. The
// delegate has to outlive its use by the layer.
Ref<CATiledLayer> drawingBenchTiledLayer(CALayerDelegate* delegate) {
    Ref<CATiledLayer> layer = CATiledLayer::layer();
    layer->frame = {{0, 0}, {float(kDrawingBenchWidth), float(kDrawingBenchHeight) * kDrawingBenchPages}};
    layer->tileSize = {256, 256};
    layer->delegate = delegate;
    return layer;
}

// One bitmap serves all the pages in turn, each painted over the last, so the figure holds a
// hundred pages of drawing but one context and one image.
void DocumentFullRedraw(benchmark::State& state) {
    DrawingBenchDocument document(false);
    for (auto _ : state) {
        Ref<graphics::Context> context = graphics::CreateBitmapContext(kDrawingBenchWidth, kDrawingBenchHeight);
        for (int page = 0; page < kDrawingBenchPages; ++page) {
            context->saveGState();
            // Painted before the translation, while the rectangle still lies at the bitmap's
            // origin; it covers the page drawn before.
            context->setFillColor(Color::whiteColor());
            context->fillRect({{0, 0}, {float(kDrawingBenchWidth), float(kDrawingBenchHeight)}});
            // Cancels the offset drawPage adds: page 2 goes up by 1584 here and down by 1584
            // there, so each page lands on the bitmap.
            context->translateCTM(0, -double(page) * kDrawingBenchHeight);
            document.drawPage(context.get(), page);
            context->restoreGState();
        }
        benchmark::DoNotOptimize(context->makeImage());
    }
}

// The damaged rectangle in page 50, in one tile; the context shows that page.
void damagedTileRedraw(benchmark::State& state, bool everyPage) {
    // Declared before the layer, so it is destroyed after the layer that points to it.
    DrawingBenchDocument document(everyPage);
    Ref<CATiledLayer> layer = drawingBenchTiledLayer(&document);
    const double pageTop = 50.0 * kDrawingBenchHeight;
    uint32_t tiles = 0;
    for (auto _ : state) {
        Ref<graphics::Context> context = graphics::CreateBitmapContext(kDrawingBenchWidth, kDrawingBenchHeight);
        // Brings page 50 onto the bitmap: document y 39870 lands at row 270.
        context->translateCTM(0, -pageTop);
        // In document coordinates this is x 300 to 340 and y 39870 to 39900. With tiles of 256
        // both x ends fall in column 1 and both y ends in row 155, hence one tile. Moving the
        // rectangle over a multiple of 256 would double the work. Marking it in every round gives
        // each round damage to draw.
        layer->setNeedsDisplayInRect({{300, float(pageTop + 270)}, {40, 30}});
        tiles = layer->drawTilesInRect(context.get(), layer->dirtyRect());
        benchmark::DoNotOptimize(context->makeImage());
    }
    // The count from the last round, reported so that a change in the number of tiles shows beside
    // the time.
    state.counters["tiles"] = tiles;
}

void DamagedTileRedraw(benchmark::State& state) { damagedTileRedraw(state, false); }
void DamagedTileRedrawEveryPageDelegate(benchmark::State& state) { damagedTileRedraw(state, true); }

// Both pages drawn once, and how far their pixels differ: the yardstick must draw what the layer
// draws.
int compareDrawingBenchPages() {
    Ref<graphics::Context> context = graphics::CreateBitmapContext(kDrawingBenchWidth, kDrawingBenchHeight);
    drawThroughLayer(*context, drawingBenchInput().ops);
    Ref<graphics::Image> layer = context->makeImage();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDrawingBenchWidth, kDrawingBenchHeight);
    cairo_t* cr = cairo_create(surface);
    drawWithCairo(cr, drawingBenchInput().ops);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    int largest = 0;
    size_t differing = 0;
    for (int y = 0; y < kDrawingBenchHeight; ++y)
        for (int x = 0; x < kDrawingBenchWidth; ++x) {
            // Each side uses its own row length, since the two bitmaps may pad their rows
            // differently.
            const uint8_t* a = layer->bytes() + size_t(y) * layer->bytesPerRow() + size_t(x) * 4;
            const uint8_t* b =
                cairo_image_surface_get_data(surface) + size_t(y) * cairo_image_surface_get_stride(surface) + x * 4;
            int worst = 0;
            // A pixel's difference is that of its worst byte among the four, alpha included, and
            // the pixel counts once however many of its bytes differ.
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
            largest = std::max(largest, worst);
            differing += worst > 0;
        }
    if (const char* folder = std::getenv("TSR_DRAWING_BENCH_PNGS")) {
        cairo_surface_write_to_png(surface, (std::string(folder) + "/cairo.png").c_str());
        // Wraps the layer's pixels without copying them, so the image must live until this surface
        // is destroyed. The cast is there because Cairo takes a writable pointer; writing the PNG
        // just reads.
        cairo_surface_t* drawn =
            cairo_image_surface_create_for_data(const_cast<uint8_t*>(layer->bytes()), CAIRO_FORMAT_ARGB32,
                                                int(layer->width()), int(layer->height()), int(layer->bytesPerRow()));
        cairo_surface_write_to_png(drawn, (std::string(folder) + "/layer.png").c_str());
        cairo_surface_destroy(drawn);
    }
    cairo_surface_destroy(surface);
    std::printf("pixels differing: %zu of %d; largest difference %d\n", differing,
                kDrawingBenchWidth * kDrawingBenchHeight, largest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Also builds the shared input, ahead of every timed run.
    if (!drawingBenchInput().face) {
        std::fprintf(stderr, "no Liberation Sans face\n");
        return 1;
    }
    // Recognised when it is the sole argument, and handled before the benchmark library reads the
    // command line.
    if (argc == 2 && std::strcmp(argv[1], "--compare") == 0) return compareDrawingBenchPages();
    benchmark::RegisterBenchmark("PageThroughLayer", PageThroughLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PageWithCairo", PageWithCairo)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocumentFullRedraw", DocumentFullRedraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DamagedTileRedraw", DamagedTileRedraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DamagedTileRedrawEveryPageDelegate", DamagedTileRedrawEveryPageDelegate)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // Each row names two runs exactly as registered above, then the goal for the first time over
    // the second; 0 stands for no goal. At 1/50, a full redraw of 500 ms allows the damaged tile
    // 10 ms.
    tsr::bench::CpuTimeRatioReporter reporter({
        {"layer / Cairo", "PageThroughLayer", "PageWithCairo", 1.1},
        {"damaged tile / full redraw", "DamagedTileRedraw", "DocumentFullRedraw", 1.0 / 50},
        {"damaged tile, every-page delegate / full redraw", "DamagedTileRedrawEveryPageDelegate", "DocumentFullRedraw",
         0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These are plain pointers that nothing else releases, and the runs that draw with them are
    // over by now.
    for (cairo_surface_t* surface : drawingBenchInput().cairoImages) cairo_surface_destroy(surface);
    return 0;
}
