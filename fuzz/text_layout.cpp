// Attributed strings from bytes laid out in small paths. The input: one byte choosing the path
// (a rectangle, one with a hole by the even-odd rule, an ellipse, a sliver, nothing), one byte of
// its width and one of its height; then runs, each one byte of attributes (size, alignment,
// direction, tab stops, tracking, a run delegate), one byte of length and that many UTF-16 units
// in pairs of bytes. Layout must end, bounded; the lines must follow each other through the
// visible range without overlap, and every caret offset and position look-up stay in its line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/foundation/Number.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/TextFont.h"

namespace {

using namespace tsr;

// The refCon is no address here but the run's attribute byte cast to a pointer, so it is never
// dereferenced. A delegate is attached only when bits 0x60 are both set, and the mask keeps bit
// 0x20, so sizes run from 32 to 63: 0x65 gives 37.
double fuzzDelegateSize(void* refCon) { return double(reinterpret_cast<uintptr_t>(refCon) & 0x3F); }

// Aborts in every build, where assert would vanish under NDEBUG.
void requireTextLayout(bool holds) {
    if (!holds) std::abort();
}

graphics::Path fuzzLayoutPath(uint8_t kind, double width, double height) {
    graphics::Path path;
    switch (kind % 5) {
        case 0: path.addRect({{0, 0}, {float(width), float(height)}}); break;
        case 1:
            // The second rectangle is the middle third of the first. It is a hole only because the
            // frame is created with the even-odd fill rule.
            path.addRect({{0, 0}, {float(width), float(height)}});
            path.addRect({{float(width / 3), float(height / 3)}, {float(width / 3), float(height / 3)}});
            break;
        case 2: path.addEllipseInRect({{0, 0}, {float(width), float(height)}}); break;
        case 3: path.addRect({{0, 0}, {0.5f, float(height)}}); break;
        default: break;
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 8192) return 0;
    static Ref<text::TextFont> fonts[] = {
        text::TextFont::fontWithName(u"LiberationSans", 12), text::TextFont::fontWithName(u"LiberationSerif-Bold", 7),
        text::TextFont::fontWithName(u"DejaVuSans", 30), text::TextFont::fontWithName(u"LiberationMono", 0.5f)};
    const uint8_t kind = data[0];
    // Doubling a byte gives even sizes from 0 to 510, so a path of no width or height also occurs.
    const double width = data[1] * 2, height = data[2] * 2;
    Ref<MutableAttributedString> string = make<MutableAttributedString>();
    size_t at = 3;
    // A run needs both its header bytes; a single byte left at the end is ignored.
    while (at + 2 <= size) {
        const uint8_t attributes = data[at], count = data[at + 1];
        at += 2;
        std::u16string units;
        // Input that ends early shortens the run instead of rejecting it. The low byte comes
        // first, so 41 00 is U+0041, and unpaired surrogates pass through unchanged.
        for (size_t k = 0; k < count && at + 1 < size; ++k, at += 2)
            units.push_back(char16_t(data[at] | (data[at + 1] << 8)));
        Ref<MutableDictionary> dictionary = MutableDictionary::create();
        if (fonts[attributes & 3])
            dictionary->setObjectForKey(fonts[attributes & 3], Ref<String>(kCTFontAttributeName()));
        // The attribute fields share bits, so one byte sets several at once. For 0x95: font 1,
        // alignment 37 % 5 = 2, direction 4 % 3 - 1 = 0, line height multiple 1.7, tracking 5 - 4
        // = 1 and no delegate.
        const uint8_t alignment = (attributes >> 2) % 5;
        const int8_t direction = int8_t((attributes >> 5) % 3) - 1;
        const std::vector<CTTextTab> tabs = {{kCTTextAlignmentRight, 40}, {kCTTextAlignmentCenter, 90}};
        const double lineHeight = attributes & 0x80 ? 1.7 : 0;
        // Each setting holds the address of a local, which must still be alive when
        // CTParagraphStyleCreate reads it. For the tab stops that is the vector itself, not its
        // elements.
        const CTParagraphStyleSetting settings[] = {
            {kCTParagraphStyleSpecifierAlignment, 1, &alignment},
            {kCTParagraphStyleSpecifierBaseWritingDirection, 1, &direction},
            {kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs},
            {kCTParagraphStyleSpecifierLineHeightMultiple, sizeof lineHeight, &lineHeight},
        };
        dictionary->setObjectForKey(CTParagraphStyleCreate(settings, std::size(settings)),
                                    Ref<String>(kCTParagraphStyleAttributeName()));
        // Tracking runs from -4 to 11, so glyphs may be pulled together as well as spread.
        if (attributes & 0x10)
            dictionary->setObjectForKey(Number::withDouble((attributes & 0x0F) - 4.0),
                                        Ref<String>(kCTKernAttributeName()));
        if ((attributes & 0x60) == 0x60) {
            CTRunDelegateCallbacks callbacks;
            callbacks.getAscent = callbacks.getDescent = callbacks.getWidth = fuzzDelegateSize;
            dictionary->setObjectForKey(CTRunDelegateCreate(&callbacks, reinterpret_cast<void*>(uintptr_t(attributes))),
                                        Ref<String>(kCTRunDelegateAttributeName()));
        }
        Ref<AttributedString> run = make<AttributedString>(String::create(units).get(), dictionary.get());
        string->appendAttributedString(run.get());
    }
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string.get());
    Ref<MutableDictionary> frameAttributes = MutableDictionary::create();
    frameAttributes->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                                     Ref<String>(kCTFramePathFillRuleAttributeName()));
    // A zero-length range asks for everything from its start to the end of the string.
    Ref<CTFrame> frame = setter->createFrame({0, 0}, fuzzLayoutPath(kind, width, height), frameAttributes.get());
    const CFRange visible = frame->visibleStringRange();
    // The visible range may be shorter than the string, since a small or empty path cannot hold
    // all of it.
    requireTextLayout(visible.location == 0 && visible.length >= 0 && visible.length <= string->length());
    int64_t next = 0;
    for (const Ref<CTLine>& line : frame->lines()) {
        const CFRange range = line->stringRange();
        // Starting exactly at next rules out gaps as well as overlaps, and a positive length makes
        // every line advance.
        requireTextLayout(range.location == next && range.length > 0);
        next = range.location + range.length;
        const double lineWidth = line->typographicBounds(nullptr, nullptr, nullptr);
        requireTextLayout(std::isfinite(lineWidth));
        // The end index is included because a caret can stand after the last unit: a line of 4
        // units from 3 is checked at 3 to 7.
        for (int64_t i = range.location; i <= next; ++i) {
            double secondary = 0;
            const double offset = line->offsetForStringIndex(i, &secondary);
            requireTextLayout(std::isfinite(offset) && std::isfinite(secondary));
            // The index found need not equal i; it only has to stay within the line's bounds, both
            // ends included.
            const int64_t index = line->stringIndexForPosition({float(offset), 0});
            requireTextLayout(index >= range.location && index <= next);
        }
    }
    // The lines must also reach the end of the visible range; with no lines, that range must be
    // empty.
    requireTextLayout(next == visible.length);
    CFRange fit;
    // This measures the string without the path, so it runs even when the frame had no room for a
    // line.
    const Size suggested = setter->suggestFrameSizeWithConstraints({0, 0}, nullptr, {float(width), 0}, &fit);
    requireTextLayout(std::isfinite(suggested.width) && std::isfinite(suggested.height) && fit.length >= 0);
    return 0;
}
