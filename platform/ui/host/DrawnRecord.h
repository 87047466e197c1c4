#pragma once
// What a window draws, read back from a recording of it as the compositor would draw it: the
// texts on show with where they stand, and the controls given a picture that drew none. For the
// checks that look at a screen as a person would (a key of the string table drawn raw, a button
// showing its title where its picture belongs) and for finding a place on the content by the
// words shown there.
#include <string>
#include <vector>

#include "platform/ui/UIWindow.h"

namespace tsr {

struct DrawnText {
    std::u16string text;
    // In window points, clipped to what the clips around it leave on show.
    Rect frame;
    // Where each character of the text begins along the run, and where the last one ends (one
    // more than the text's length), in window points; unclipped.
    std::vector<float> edges;
};

// Every run of text the window draws now that its clips leave something of, in drawing order.
std::vector<DrawnText> WindowDrawnTexts(UIWindow* window);

// Where the window shows the words: within each run holding them, the part that draws them
// (the first occurrence in the run), clipped as the run is. Front to back.
std::vector<Rect> WindowFramesOfWords(UIWindow* window, std::u16string_view words);

struct PicturelessControl {
    std::u16string label;  // its accessibility label, or empty
    Rect frame;  // in window points
};

// The visible controls given a picture (a bar item's, a button's, a segment's) that draw no
// picture where it belongs.
std::vector<PicturelessControl> WindowPicturelessControls(UIWindow* window);

}  // namespace tsr
