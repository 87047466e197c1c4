// Pictures and shapes in the scenario table, with a recording DOC document attached: inline and
// floating items inserted, moved, resized, wrapped, converted into each other and deleted. After
// every step, and every undo and redo of the steps, the tree dumps as listed, survives the byte
// format and a copy, and the DOC text equals what the model shows.
#include <gtest/gtest.h>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Offsets in the edits refer to the tree left by the edit before, so they can be read off the g
// values in the previous entry of the states.
Ref<DocumentPosition> itemsScenarioPositionAt(rt::Scenario& s, uint32_t glyphOffset) {
    return s.content()->newOffsetPosition(glyphOffset);
}

// The offset is that of the anchor's own glyph. If nothing is anchored there, the failure is
// recorded and null returned, and the edits test for null so the scenario can go on and report the
// differing dump as well.
FloatingItem* itemsScenarioFloatingAt(rt::Scenario& s, uint32_t glyphOffset) {
    ObjectAnchor* anchor = itemsScenarioPositionAt(s, glyphOffset)->GetObjectAnchorAtDocumentPosition();
    EXPECT_NE(anchor, nullptr) << "no floating item at " << glyphOffset;
    return anchor ? anchor->GetFloatingItem() : nullptr;
}

// The item found is the one that starts at the offset: with an inline item at g3+1, the offset to
// ask for is 3.
InlineItem* itemsScenarioInlineAt(rt::Scenario& s, uint32_t glyphOffset) {
    auto* item = cast<InlineItem>(itemsScenarioPositionAt(s, glyphOffset)->GetParagraphObjectEx(false, nullptr, true));
    EXPECT_NE(item, nullptr) << "no inline item at " << glyphOffset;
    return item;
}

std::vector<rt::ScenarioEdit> itemsEdits() {
    return {
        rt::paragraphReadFromDOC(u"abcdef"),
        {"an inline picture inside the run",
         [](rt::Scenario& s) {
             // Offset 2 lies inside the run, so "abcdef" is cut into "ab" at 0 and "cdef" at 3,
             // with the picture's single glyph at 2 between them.
             s.document->InsertImage(itemsScenarioPositionAt(s, 2).get(), rt::smallPicture().get());
         }},
        {"a floating rectangle before the paragraph mark",
         [](rt::Scenario& s) {
             // Offset 7 is 2 + 1 + 4, after all the text and before the paragraph mark. Lengths
             // become box edges at 1440 to the unit: left 1.0 gives 1440, top 2.0 gives 2880,
             // right 1.0 + 0.5 gives 2160 and bottom 2.0 + 0.25 gives 3240.
             s.document->AddFloatingShape(8, itemsScenarioPositionAt(s, 7).get(), 1.0, 2.0, 0.5, 0.25);
         }},
        {"the rectangle wraps tightly",
         [](rt::Scenario& s) {
             // Only the wrap value changes, from 1 to 2; the anchor, the box and the DOC text stay
             // as they were.
             if (FloatingItem* item = itemsScenarioFloatingAt(s, 7)) item->SetWrapType(2);
         }},
        {"the rectangle moved back to the start and resized",
         [](rt::Scenario& s) {
             // The anchor moves from glyph 7 to glyph 0, so the text and the picture before it
             // shift up by one. The new box starts at 0.5 * 1440 = 720 and ends at 2.5 * 1440 =
             // 3600 across and 1.5 * 1440 = 2160 down. The wrap set earlier must survive the move.
             if (FloatingItem* item = itemsScenarioFloatingAt(s, 7)) item->SetExtent(0, 0.5, 0.5, 2.0, 1.0);
         }},
        {"an inline ellipse after the picture",
         [](rt::Scenario& s) { s.document->InsertShape(itemsScenarioPositionAt(s, 4).get(), 6, 0.75, 0.75); }},
        {"the picture made floating",
         [](rt::Scenario& s) {
             if (InlineItem* item = itemsScenarioInlineAt(s, 3)) item->ConvertToFloatingItem(0, 0);
         }},
        {"the rectangle made inline",
         [](rt::Scenario& s) {
             // The reverse change, on the anchor at 0: the rectangle stays the first glyph and
             // keeps its size of 2 by 1, while its box and wrap are no longer part of the dump.
             if (FloatingItem* item = itemsScenarioFloatingAt(s, 0)) item->ConvertToInlineItem();
         }},
        {"the ellipse deleted",
         [](rt::Scenario& s) {
             // The ellipse is still at 4, since both conversions exchanged one glyph for one
             // glyph. Deleting it moves "cdef" from 5 to 4.
             if (InlineItem* item = itemsScenarioInlineAt(s, 4)) item->Delete();
         }},
        {"the floating picture deleted",
         [](rt::Scenario& s) {
             // Deleting the anchor at 3 leaves "ab" and "cdef" next to each other as two runs.
             // They are not joined, and the last dump expects them that way.
             if (FloatingItem* item = itemsScenarioFloatingAt(s, 3)) item->Delete();
         }},
    };
}

// The dump and DOC text each edit leaves, in the order of itemsEdits.
const char* const kItemsStates[][2] = {
    {"DocumentContent g0+7 d0+7\n"
     "  Section1 g0+7 d0+7\n"
     "    Paragraph1 g0+7 d0+7 mark\n"
     "      TextRun g0+6 d0+6 \"abcdef\"\n",
     "abcdef\\r"},
    {"DocumentContent g0+8 d0+8\n"
     "  Section1 g0+8 d0+8\n"
     "    Paragraph1 g0+8 d0+8 mark\n"
     "      TextRun g0+2 d0+2 \"ab\"\n"
     "      InlineItem g2+1 d2+1 picture 1x0.5\n"
     "      TextRun g3+4 d3+4 \"cdef\"\n",
     "ab\\u0001cdef\\r"},
    {"DocumentContent g0+9 d0+9\n"
     "  Section1 g0+9 d0+9\n"
     "    Paragraph1 g0+9 d0+9 mark\n"
     "      TextRun g0+2 d0+2 \"ab\"\n"
     "      InlineItem g2+1 d2+1 picture 1x0.5\n"
     "      TextRun g3+4 d3+4 \"cdef\"\n"
     "      ObjectAnchor g7+1 d7+1 rect 0.5x0.25 box=1440,2880,2160,3240 wrap=1\n",
     "ab\\u0001cdef\\u0008\\r"},
    {"DocumentContent g0+9 d0+9\n"
     "  Section1 g0+9 d0+9\n"
     "    Paragraph1 g0+9 d0+9 mark\n"
     "      TextRun g0+2 d0+2 \"ab\"\n"
     "      InlineItem g2+1 d2+1 picture 1x0.5\n"
     "      TextRun g3+4 d3+4 \"cdef\"\n"
     "      ObjectAnchor g7+1 d7+1 rect 0.5x0.25 box=1440,2880,2160,3240 wrap=2\n",
     "ab\\u0001cdef\\u0008\\r"},
    {"DocumentContent g0+9 d0+9\n"
     "  Section1 g0+9 d0+9\n"
     "    Paragraph1 g0+9 d0+9 mark\n"
     "      ObjectAnchor g0+1 d0+1 rect 2x1 box=720,720,3600,2160 wrap=2\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      InlineItem g3+1 d3+1 picture 1x0.5\n"
     "      TextRun g4+4 d4+4 \"cdef\"\n",
     "\\u0008ab\\u0001cdef\\r"},
    {"DocumentContent g0+10 d0+10\n"
     "  Section1 g0+10 d0+10\n"
     "    Paragraph1 g0+10 d0+10 mark\n"
     "      ObjectAnchor g0+1 d0+1 rect 2x1 box=720,720,3600,2160 wrap=2\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      InlineItem g3+1 d3+1 picture 1x0.5\n"
     "      InlineItem g4+1 d4+1 ellipse 0.75x0.75\n"
     "      TextRun g5+4 d5+4 \"cdef\"\n",
     "\\u0008ab\\u0001\\u0001cdef\\r"},
    {"DocumentContent g0+10 d0+10\n"
     "  Section1 g0+10 d0+10\n"
     "    Paragraph1 g0+10 d0+10 mark\n"
     "      ObjectAnchor g0+1 d0+1 rect 2x1 box=720,720,3600,2160 wrap=2\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      ObjectAnchor g3+1 d3+1 picture 1x0.5 box=0,0,1440,720 wrap=1\n"
     "      InlineItem g4+1 d4+1 ellipse 0.75x0.75\n"
     "      TextRun g5+4 d5+4 \"cdef\"\n",
     "\\u0008ab\\u0008\\u0001cdef\\r"},
    {"DocumentContent g0+10 d0+10\n"
     "  Section1 g0+10 d0+10\n"
     "    Paragraph1 g0+10 d0+10 mark\n"
     "      InlineItem g0+1 d0+1 rect 2x1\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      ObjectAnchor g3+1 d3+1 picture 1x0.5 box=0,0,1440,720 wrap=1\n"
     "      InlineItem g4+1 d4+1 ellipse 0.75x0.75\n"
     "      TextRun g5+4 d5+4 \"cdef\"\n",
     "\\u0001ab\\u0008\\u0001cdef\\r"},
    {"DocumentContent g0+9 d0+9\n"
     "  Section1 g0+9 d0+9\n"
     "    Paragraph1 g0+9 d0+9 mark\n"
     "      InlineItem g0+1 d0+1 rect 2x1\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      ObjectAnchor g3+1 d3+1 picture 1x0.5 box=0,0,1440,720 wrap=1\n"
     "      TextRun g4+4 d4+4 \"cdef\"\n",
     "\\u0001ab\\u0008cdef\\r"},
    {"DocumentContent g0+8 d0+8\n"
     "  Section1 g0+8 d0+8\n"
     "    Paragraph1 g0+8 d0+8 mark\n"
     "      InlineItem g0+1 d0+1 rect 2x1\n"
     "      TextRun g1+2 d1+2 \"ab\"\n"
     "      TextRun g3+4 d3+4 \"cdef\"\n",
     "\\u0001abcdef\\r"},
};

// Edits and states are matched by position, ten of each, with the paragraph read from DOC as the
// first. An edit added or moved needs its state in the same place, and the states after it change
// too, as every edit starts from the tree the one before left.
TEST(ItemsScenario, InlineAndFloatingItemsThroughEditsUndoAndRedo) { rt::runScenarioEdits(itemsEdits(), kItemsStates); }

}  // namespace
}  // namespace tsr
