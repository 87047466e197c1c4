// VML shapes of runs into drawing objects: the members of a group, the outline of a free-form
// shape from its path text, and the fill from "fillcolor", "v:fill" and "v:imagedata".
//
// The path interpreter gathers every character that is not a command letter into one argument
// text and takes arguments from its front; the text is never emptied between commands, so what
// a command leaves unread leads the next one's arguments, as files written that way expect.
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr::DOCXReaderWriter {

namespace {

// The second argument of each colour parse here, so shape fills, gradient stops and pattern
// colours all pass the same value.
constexpr uint32_t kVMLNoColor = 0xFFFFFF00u;

// The argument text of one path: characters are appended at the end and taken from the front, so
// the front is an offset rather than a deletion, and a long path stays linear.
struct VMLPathArguments {
    std::u16string text;
    size_t start = 0;

    bool empty() const { return start >= text.size(); }
    void append(char16_t c) {
        // What was read is dropped once it is most of the text.
        if (start > 64 && start * 2 > text.size()) {
            // With start at 70 and 130 characters held, 140 exceeds 130, so the 60 unread ones
            // move to the front. The offset must return to 0 with the erase, or take() would skip
            // unread text.
            text.erase(0, start);
            start = 0;
        }
        text.push_back(c);
    }
    // Takes one argument, up to the next comma or the end: "10,-20" gives 10 and then -20. An
    // empty place between two commas gives 0, and so does reading past the end, so a command short
    // of arguments is filled up with zeros.
    int32_t take() {
        if (empty()) return 0;
        const size_t comma = text.find(u',', start);
        const size_t end = comma == std::u16string::npos ? text.size() : comma;
        bool negative = false;
        // Unsigned folding: a long run of digits wraps instead of overflowing.
        uint32_t value = 0;
        for (size_t i = start; i < end; ++i) {
            if (text[i] == u'-') negative = true;
            else value = value * 10u + uint32_t(int32_t(text[i]) - 48);
        }
        start = comma == std::u16string::npos ? text.size() : comma + 1;
        // Negating while unsigned lets the lowest value through: "-2147483648" folds to
        // 2147483648, whose negation has the same bits and converts to the smallest int32_t
        // without signed overflow.
        if (negative) value = 0u - value;
        return int32_t(value);
    }
};

// What is carried from one command to the next. x and y hold the last point before the division by
// the size, because relative arguments are added to them as whole numbers; path is null between
// outlines.
struct VMLPathState {
    TessaryComplexShape* shape;
    TessaryPath* path;
    int32_t x = 0, y = 0;
    double width, height;
};

// Relative coordinates are added in 32 bits and wrap, as the folded arguments themselves do.
int32_t vmlPathSum(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Runs one command with the gathered arguments and returns the path that is current afterwards.
// Points reach the path as fractions of the size: 50,25 in a 100 by 50 shape becomes 0.5,0.5.
TessaryPath* runVMLPathCommand(VMLPathState& state, int32_t command, VMLPathArguments& arguments, bool relative) {
    // Tested before a path is made, so that -1, which stands for no pending command, adds no empty
    // path to the shape.
    if (command != TessaryPathPoint::kMove && command != TessaryPathPoint::kLine &&
        command != TessaryPathPoint::kCubic && command != TessaryPathPoint::kClose)
        return state.path;
    if (!state.path) state.path = state.shape->CreatePath();
    TessaryPath* path = state.path;
    const double w = state.width, h = state.height;
    switch (command) {
        case TessaryPathPoint::kMove: {
            // Declarators of one declaration are evaluated left to right, so x takes the first
            // argument. As arguments of a single call, the two takes would have no fixed order.
            int32_t x = arguments.take(), y = arguments.take();
            if (relative) x = vmlPathSum(x, state.x), y = vmlPathSum(y, state.y);
            path->MoveToPoint(x / w, y / h);
            state.x = x, state.y = y;
            break;
        }
        case TessaryPathPoint::kLine:
            while (!arguments.empty()) {
                int32_t x = arguments.take(), y = arguments.take();
                if (relative) x = vmlPathSum(x, state.x), y = vmlPathSum(y, state.y);
                path->LineToPoint(x / w, y / h);
                // Updated inside the loop, so each relative pair counts from the point before it:
                // "r5,0,5,0" from 0,0 ends at 10,0.
                state.x = x, state.y = y;
            }
            break;
        case TessaryPathPoint::kCubic:
            while (!arguments.empty()) {
                int32_t p[6];
                for (int32_t& value : p) value = arguments.take();
                // All three points are offsets from the same start, because x and y change only
                // after the curve: from 10,10, "v1,0,2,0,3,0" gives 11,10, then 12,10, then 13,10.
                if (relative)
                    for (int i = 0; i < 6; i += 2)
                        p[i] = vmlPathSum(p[i], state.x), p[i + 1] = vmlPathSum(p[i + 1], state.y);
                path->CubicBezToPoint(p[0] / w, p[1] / h, p[2] / w, p[3] / h, p[4] / w, p[5] / h);
                state.x = p[4], state.y = p[5];
            }
            break;
        // Only a close gets here, as the test at the top lets four commands through. The last
        // point is kept for a relative command that follows.
        default: path->Close(); break;
    }
    return path;
}

// A decimal number at the front of a VML value ("90", "-45.5"); 0 without digits.
double vmlFillDecimal(const String* text) {
    if (!text) return 0;
    const std::u16string_view view = text->view();
    size_t i = 0;
    bool negative = false;
    if (i < view.size() && (view[i] == u'-' || view[i] == u'+')) negative = view[i++] == u'-';
    double value = 0;
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i) value = value * 10 + (view[i] - u'0');
    if (i < view.size() && view[i] == u'.') {
        // Each digit after the point weighs a tenth of the one before: "-45.5" reads 45, adds 5 *
        // 0.1 and is negated on return.
        double scale = 0.1;
        for (++i; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i, scale /= 10)
            value += (view[i] - u'0') * scale;
    }
    return negative ? -value : value;
}

Ref<String> vmlAttribute(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
}

Ref<ImageAttributes1> vmlImageOfReference(const String* id, DOCXMainDocument* mainDocument,
                                          DocFromDOCXHelper* context) {
    Ref<ImageAttributes1> image = make<ImageAttributes1>();
    SetupImageAttributesFromImageRef(image.get(), id, mainDocument, context);
    return image;
}

}  // namespace

// Builds objects to match the tag tree, one level a call. The drawing tag goes down unchanged,
// because a member's shape type is looked up with it at every depth.
void SetupGroupFromXMLGroupTag(TessaryObjectGroup* group, XMLTag* drawingTag, XMLTag* groupTag) {
    if (!group || !groupTag) return;
    const std::u16string_view name = groupTag->NameView();
    const size_t colon = name.find(u':');
    // A nested group is recognised by the prefix of this group's own tag; a tag without a prefix
    // looks for plain "group".
    std::u16string nestedName(colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon + 1));
    nestedName += u"group";
    for (uint32_t i = 0; i < groupTag->GetSubTagCount(); ++i) {
        XMLTag* child = groupTag->GetSubTag(i);
        Ref<TessaryObjectBase> member;
        if (child->NameView() == nestedName) {
            member = make<TessaryObjectGroup>(group, false);
        } else {
            const Ref<String> preset = DOCXHelper::GetShapeTypeFromXMLShapeTag(drawingTag, child);
            member = TessaryObjectBase::CreateObjectFromType_(OpenXMLReaderWriter::ShapeTypeFromPrst(preset.get()),
                                                              preset.get(), group);
        }
        if (!member) continue;
        group->GetSubObjects().push_back(member);
        if (auto* nested = cast<TessaryObjectGroup>(member.get())) SetupGroupFromXMLGroupTag(nested, drawingTag, child);
    }
}

void SetupComplexShapePath(TessaryComplexShape* shape, DOCXDrawing* drawing, int32_t width, int32_t height) {
    if (!shape || !drawing || !drawing->IsPicture()) return;
    const XMLTag* vmlShape = OpenXMLHelper::findDrawingChildNamed(drawing->m_pXMLDrawingTag_, u"v:shape");
    const Ref<String> path = vmlAttribute(vmlShape, u"path");
    if (!path || path->empty()) return;
    SetupComplexShapePathFromPathString(shape, path.get(), width, height);
}

// A command letter runs the command before it, whose arguments are complete by then, and becomes
// the pending one. Take "m0,0l10,0,10,10xe" in a 10 by 10 shape: "l" runs the move to 0,0, "x"
// runs the lines to 1,0 and 1,1, and "e" runs the close and drops the path. The result is true on
// every return, also when nothing was drawn.
bool SetupComplexShapePathFromPathString(TessaryComplexShape* shape, const String* pathText, int32_t width,
                                         int32_t height) {
    // Every point is divided by the size: a flat shape has no outline to draw.
    if (!shape || !pathText || width == 0 || height == 0) return true;
    VMLPathState state{shape, shape->CreatePath(), 0, 0, double(width), double(height)};
    VMLPathArguments arguments;
    int32_t command = -1;
    bool relative = false;
    bool noFlag = false, skipFlag = false;
    // Uses command and relative as they stand at the call, so each case has to flush before it
    // assigns them.
    const auto flush = [&] { state.path = runVMLPathCommand(state, command, arguments, relative); };
    for (const char16_t c : pathText->view()) {
        if (noFlag) {
            noFlag = false;
            if (state.path && c == u's') state.path->m_bBorders = false;
            if (state.path && c == u'f') state.path->m_bFill = false;
            continue;
        }
        // Drops the second letter of a two-letter command. Otherwise the "x" of "qx" would be
        // taken as a close and the "e" of "ae" as the end of the path.
        if (skipFlag) {
            skipFlag = false;
            continue;
        }
        switch (c) {
            case u'm': flush(), command = TessaryPathPoint::kMove, relative = false; break;
            case u't': flush(), command = TessaryPathPoint::kMove, relative = true; break;
            case u'l': flush(), command = TessaryPathPoint::kLine, relative = false; break;
            case u'r': flush(), command = TessaryPathPoint::kLine, relative = true; break;
            case u'c': flush(), command = TessaryPathPoint::kCubic, relative = false; break;
            case u'v': flush(), command = TessaryPathPoint::kCubic, relative = true; break;
            case u'x': flush(), command = TessaryPathPoint::kClose, relative = false; break;
            case u'e':
                flush();
                command = -1, relative = false;
                state.path = nullptr;
                break;
            // Flushing first lets the flag that follows reach a path which the pending command has
            // only just made.
            case u'n': flush(), command = -1, noFlag = true; break;
            case u'a':
            case u'w':
            case u'q': flush(), command = -1, skipFlag = true; break;
            default: arguments.append(c); break;
        }
    }
    // The last command has no letter after it to set it off: a text that ends in "x" closes its
    // outline here.
    flush();
    return true;
}

// Runs a single command on an argument text and last point held by the caller. A null x or y
// counts as 0 and is not written back. The width and height must not be zero, since points are
// divided by them.
TessaryPath* HandleCommand(TessaryComplexShape* shape, TessaryPath* path, int32_t command, MutableString* arguments,
                           int32_t* x, int32_t* y, bool relative, int32_t width, int32_t height) {
    if (!shape) return path;
    VMLPathState state{shape, path, x ? *x : 0, y ? *y : 0, double(width), double(height)};
    VMLPathArguments text;
    if (arguments) text.text = std::u16string(arguments->view());
    TessaryPath* result = runVMLPathCommand(state, command, text, relative);
    // The offset equals the number of characters read only because nothing was appended to the
    // copy, which could have moved it.
    if (arguments && text.start > 0) arguments->deleteCharactersInRange(0, uint32_t(text.start));
    if (x) *x = state.x;
    if (y) *y = state.y;
    return result;
}

// "12,34" gives 12 and leaves "34", the comma going with the number. The argument is removed even
// when value is null.
void ExtractPathArgument(MutableString* arguments, int32_t* value) {
    VMLPathArguments text;
    if (arguments) text.text = std::u16string(arguments->view());
    const int32_t read = text.take();
    if (arguments && text.start > 0) arguments->deleteCharactersInRange(0, uint32_t(text.start));
    if (value) *value = read;
}

// Without a "v:fill", picture data goes before the "fillcolor" attribute. With one, its type
// decides and "v:imagedata" is not looked at.
void SetupShapeBackground(DOCXMainDocument* mainDocument, TessaryGraphicObjectBase* shape, DOCXDrawing* drawing,
                          DocFromDOCXHelper* context) {
    if (!shape || !drawing || !drawing->IsPicture()) return;
    const XMLTag* vmlShape = DOCXHelper::GetXMLShapeFromXMLPict(drawing->m_pXMLDrawingTag_);
    if (!vmlShape) return;
    using OpenXMLHelper::ColorFromColorString;
    TessaryFillStyle* fill = shape->GetFillStyle();
    const Ref<String> fillColor = vmlAttribute(vmlShape, u"fillcolor");
    const XMLTag* fillTag = OpenXMLHelper::findDrawingChildNamed(vmlShape, u"v:fill");
    if (!fillTag) {
        if (const XMLTag* imageData = OpenXMLHelper::findDrawingChildNamed(vmlShape, u"v:imagedata")) {
            const Ref<String> id = vmlAttribute(imageData, u"r:id");
            if (id && !id->empty()) fill->SetImage_(vmlImageOfReference(id.get(), mainDocument, context).get());
        } else if (fillColor) {
            shape->SetFillColor_(ColorFromColorString(fillColor.get(), kVMLNoColor));
        }
        return;
    }
    const Ref<String> type = vmlAttribute(fillTag, u"type");
    const Ref<String> color = vmlAttribute(fillTag, u"color");
    const uint32_t first = ColorFromColorString(color ? color.get() : fillColor.get(), kVMLNoColor);
    const uint32_t second = ColorFromColorString(vmlAttribute(fillTag, u"color2").get(), kVMLNoColor);
    // A view into the string that type holds, so type has to live as long as the comparisons
    // below.
    const std::u16string_view kind = type ? type->view() : std::u16string_view();
    if (kind == u"solid") {
        fill->SetFillType_(1);
        fill->SetColor_(first);
    } else if (kind == u"gradient" || kind == u"gradientRadial") {
        fill->SetFillType_(3);
        TessaryGradient* gradient = fill->GetOrCreateGradient();
        if (kind == u"gradient") {
            gradient->SetGradientStyle_(0);
            gradient->SetAngle_(
                AngleHelper::RotateDegrees(vmlFillDecimal(vmlAttribute(fillTag, u"angle").get()), 90.0, false));
        } else {
            gradient->SetGradientStyle_(1);
        }
        gradient->SetGradientColor_(0.0, first);
        gradient->SetGradientColor_(1.0, second);
        // Applied after the two end colours, so the listed stops are set on top of those at 0 and
        // 1.
        const Ref<String> colors = vmlAttribute(fillTag, u"colors");
        if (colors && !colors->empty()) SetupGradientsFromColors(gradient, colors.get());
    } else if (kind == u"pattern") {
        fill->SetFillType_(4);
        TessaryPattern* pattern = fill->GetOrCreatePattern();
        pattern->SetForegroundColor_(first);
        pattern->SetBackgroundColor_(second);
        const Ref<String> id = vmlAttribute(fillTag, u"r:id");
        if (id && !id->empty()) pattern->SetImage_(vmlImageOfReference(id.get(), mainDocument, context).get());
    }
}

void SetupGradientsFromColors(TessaryGradient* gradient, const String* colors) {
    if (!gradient || !colors) return;
    const std::u16string_view text = colors->view();
    size_t start = 0;
    // Runs one step past the last character, so the final entry needs no separator: "0 red;.5
    // blue" hands over "0 red" at i = 5 and ".5 blue" at i = 13.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u',' && text[i] != u';') continue;
        AddGradientFromColor(gradient, text.substr(start, i - start));
        start = i + 1;
    }
}

// Reads a position, one character that ends it, and a colour: "32768f blue" sets blue at 0.5 and
// ".25 red" sets red at 0.25.
void AddGradientFromColor(TessaryGradient* gradient, std::u16string_view entry) {
    if (!gradient || entry.empty()) return;
    double number = 0, scale = 0;
    size_t i = 0;
    for (; i < entry.size(); ++i) {
        const char16_t c = entry[i];
        if (c == u'.') {
            scale = 0.1;
        } else if (c >= u'0' && c <= u'9') {
            if (scale == 0) number = number * 10 + (c - u'0');
            else number += (c - u'0') * scale, scale /= 10;
        } else {
            break;
        }
    }
    // An entry of a number alone names no colour.
    if (i >= entry.size()) return;
    // The factor is 1/65536, so a number marked "f" counts in 65536ths.
    if (entry[i] == u'f') number *= 1.52587890625e-05;
    // Steps over the character that ended the number. i is below the size here, so i + 1 is at
    // most the size, where substr gives an empty view instead of throwing.
    std::u16string_view rest = entry.substr(i + 1);
    while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == u' ' || rest.back() == u'\t')) rest.remove_suffix(1);
    gradient->SetGradientColor_(number, OpenXMLHelper::ColorFromColorString(String::create(rest).get(), kVMLNoColor));
}

}  // namespace tsr::DOCXReaderWriter
