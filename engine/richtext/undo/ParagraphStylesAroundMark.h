#pragma once
// The own styles of the two paragraphs either side of a paragraph or section mark that an edit
// takes away. Joined, the paragraphs keep one style between them; putting the mark back splits
// the survivor and both halves would carry that one, so the records that put a mark back give
// each half the style it had before.
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1;
class Paragraph1;

class ParagraphStylesAroundMark {
public:
    // Either may be none: a table after the mark, or a section that holds no paragraph there.
    void Keep(Paragraph1* before, Paragraph1* after);
    // Each paragraph takes its kept style again, in the kept file too; a side kept as none is
    // left as it stands.
    void Restore(Paragraph1* before, Paragraph1* after) const;

private:
    Ref<BaseChildObject1> m_pBefore;
    Ref<BaseChildObject1> m_pAfter;
};

}  // namespace tsr
