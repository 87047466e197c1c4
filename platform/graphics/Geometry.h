#pragma once
// Points, sizes and rectangles of the drawing, text and view layers alike, in floats as views
// measure them: a view's frame is the rectangle a drawing context fills.

namespace tsr {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;
};

}  // namespace tsr
