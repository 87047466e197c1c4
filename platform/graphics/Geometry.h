#pragma once
// Points, sizes and rectangles of the drawing and text layers, in floats as views measure them.

namespace tsr {

struct Point {
    float x = 0;
    float y = 0;
};

struct Size {
    float width = 0;
    float height = 0;
};

struct Rect {
    Point origin;
    Size size;
};

}  // namespace tsr
