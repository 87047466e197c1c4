#pragma once
// The own styles of the two paragraphs either side of a paragraph or section mark that an edit
// takes away, and their marks' character styles. Joined, the paragraphs keep one style and one
// mark style between them; putting the mark back splits the survivor and both halves would carry
// those, or the new half none, so the records that put a mark back give each half the styles it
// had before (an empty paragraph's line is as tall as its mark makes it).
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1;
class CharacterStyle;
class Paragraph1;

class ParagraphStylesAroundMark {
public:
    // Either may be none: a table after the mark, or a section that holds no paragraph there.
    void Keep(Paragraph1* before, Paragraph1* after);
    // Each paragraph takes its kept styles again, the paragraph style in the kept file too; a side
    // kept as none is left as it stands.
    void Restore(Paragraph1* before, Paragraph1* after) const;

private:
    struct Side {
        bool kept = false;
        Ref<BaseChildObject1> style;
        Ref<CharacterStyle> mark;  // shared: a mark style is never changed once set
    };
    static Side KeepSide(Paragraph1* paragraph);
    static void RestoreSide(Paragraph1* paragraph, const Side& side);
    Side m_before;
    Side m_after;
};

}  // namespace tsr
