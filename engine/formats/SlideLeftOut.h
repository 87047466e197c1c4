#pragma once
// What the pages of a slide show's slides leave out, or draw only as a stand-in: an embedded
// object the reader found no preview picture for, a sound or film (its picture is drawn, the clip
// is not), a diagram without the drawing of its shapes, and an element of a package's shape tree
// that no drawn object comes from (ink, a graphic of an unknown kind). Counted on the slides' own
// trees; what layouts and masters hold is the same on every slide and rarely such objects.
#include <cstdint>
#include <unordered_set>

namespace tsr {

class PresentationDocument;
class Slide;

struct SlideLeftOut {
    uint32_t olePreviews = 0, media = 0, diagrams = 0, other = 0;
};

class SlideLeftOutCounter {
public:
    // The deck's embedded objects and clips by id (a binary slide show's external objects), looked
    // up once for all its slides.
    explicit SlideLeftOutCounter(PresentationDocument* deck);
    // What the slide leaves out, added to leftOut.
    void count(Slide* slide, SlideLeftOut& leftOut) const;

private:
    std::unordered_set<uint32_t> m_embedded, m_clips;
};

}  // namespace tsr
