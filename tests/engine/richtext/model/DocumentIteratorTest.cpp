// The depth-first walk, the end-of-paragraph rule and the visitors built on it.
#include "engine/richtext/model/DocumentIterator1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TextSelection.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace {

// Records "name:true/false" for every node end, and the leaves as "leaf".
class EndMarkRecorder : public DocumentIterator1 {
public:
    void HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t index, int32_t count) override {
        std::string name = dynamic_cast<DocumentContent*>(node) ? "content"
                           : dynamic_cast<Section1*>(node)      ? "section"
                           : dynamic_cast<Table1*>(node)        ? "table"
                           : dynamic_cast<TableRow1*>(node)     ? "row"
                           : dynamic_cast<TableCell1*>(node)    ? "cell"
                           : dynamic_cast<Paragraph1*>(node)    ? "paragraph"
                                                                : "other";
        // The node's index and count are handed on because the rule depends on whether the node is
        // the last among its siblings. A walk that passed wrong numbers would change the answers
        // recorded here.
        ends.push_back(name + (EmitEndParagraph(node, index, count) ? ":true" : ":false"));
    }
    // Levels are counted down from the content, so a run in a section's paragraph is at level 3.
    void HandleLeaf(BaseChildObject1*, int32_t level) override { ends.push_back("leaf@" + std::to_string(level)); }
    std::vector<std::string> ends;
};

// Adds a run at the end of the paragraph. The index 0xFFFFFFFF stands for the end, so calls made
// one after the other keep their text in order.
void iteratorRun(Paragraph1* paragraph, std::u16string_view text) {
    paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::create(text).get());
}

// A node is recorded when it ends, so children stand before their parent. Nodes that end at the
// same place share one mark: paragraph B is the last in its section and answers false, and the
// section's true stands for both. In the last section the closing paragraph and the section itself
// both answer false, and the content gives the mark.
TEST(DocumentIterator1, EmitEndParagraphFollowsTheDOCMarks) {
    auto content = make<DocumentContent>(nullptr);
    Section1* section = content->NewSection(0);
    iteratorRun(section->NewParagraph(0), u"A");
    iteratorRun(section->NewParagraph(1), u"B");
    Section1* tableSection = content->NewSection(1);
    TableRow1* row = tableSection->NewTable(0)->NewRow(0);
    // No paragraph is added by hand. A new cell already has an empty one, which is why the
    // expected list has a paragraph end but no leaf for each cell.
    row->NewCell(0);
    row->NewCell(1);
    // The paragraph after the table ends the section.
    tableSection->NewParagraph(1);

    EndMarkRecorder recorder;
    EXPECT_TRUE(content->Iterate(&recorder));
    const std::vector<std::string> expected = {"leaf@3", "paragraph:true", "leaf@3", "paragraph:false", "section:true",
                                               // the cells' paragraphs end in their cells' marks
                                               "paragraph:false", "cell:true", "paragraph:false", "cell:true",
                                               "row:true", "table:false", "paragraph:false", "section:false",
                                               "content:true"};
    EXPECT_EQ(recorder.ends, expected);
}

// A walk can change the content it goes over. Even the plain base visitor leaves a new paragraph
// with an end marker in a section that had none, so a walk must not be taken as read-only.
TEST(DocumentIterator1, AWalkGivesAnEmptySectionItsParagraph) {
    auto content = make<DocumentContent>(nullptr);
    Section1* section = content->NewSection(0);
    ASSERT_TRUE(!section->objects || section->objects->count() == 0);
    DocumentIterator1 walker;
    EXPECT_TRUE(content->Iterate(&walker));
    ASSERT_EQ(section->objects->count(), 1u);
    auto* paragraph = dynamic_cast<Paragraph1*>(section->objects->objectAtIndex(0));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_TRUE(paragraph->GetHasEndMarker());
    EXPECT_EQ(paragraph->GetObjectCount(), 0u);
}

// A visitor that raises in the middle: the root's walk answers false and stops there.
class RaisingVisitor : public DocumentIterator1 {
public:
    void HandleLeaf(BaseChildObject1*, int32_t) override {
        ++leaves;
        throw Exception("Test", "raised by the visitor");
    }
    int leaves = 0;
};

TEST(DocumentIterator1, IterateAnswersFalseWhenTheWalkRaises) {
    auto content = make<DocumentContent>(nullptr);
    Paragraph1* paragraph = content->NewSection(0)->NewParagraph(0);
    iteratorRun(paragraph, u"x");
    iteratorRun(paragraph, u"y");
    RaisingVisitor visitor;
    EXPECT_FALSE(content->Iterate(&visitor));
    EXPECT_EQ(visitor.leaves, 1);
}

TEST(ParagraphBoundaryDocumentIterator, SearchTextHasASpaceForEachGlyphThatIsNoText) {
    auto content = make<DocumentContent>(nullptr);
    Section1* section = content->NewSection(0);
    Paragraph1* first = section->NewParagraph(0);
    iteratorRun(first, u"ab");
    first->NewPageBreak(0xFFFFFFFFu);
    iteratorRun(first, u"cd");
    Paragraph1* second = section->NewParagraph(1);
    // The hidden run stands first in its paragraph. If its six letters counted, the next paragraph
    // would start at 14 and not at 8.
    second->NewHiddenTextRun(0)->SetText(String::literal(u"hidden").get());
    iteratorRun(second, u"e");
    TableRow1* row = section->NewTable(2)->NewRow(0);
    iteratorRun(cast<Paragraph1>(row->NewCell(0)->GetObject(0)), u"f");

    auto text = MutableString::create();
    auto boundaries = MutableArray::create();
    ParagraphBoundaryDocumentIterator visitor(text.get(), nullptr, boundaries.get());
    EXPECT_TRUE(content->Iterate(&visitor));
    // One unit per glyph: the hidden run adds nothing; the cell's paragraph mark (which is the
    // cell's end) and the row's end are a space each.
    EXPECT_EQ(text->view(), u"ab cd e f  ");
    // Equal lengths let an offset found in the search text be used as a glyph position without any
    // conversion.
    EXPECT_EQ(text->length(), content->GetGlyphLength());
    std::vector<uint32_t> starts;
    for (uint32_t i = 0; i < boundaries->count(); ++i)
        starts.push_back(cast<TextBoundary>(boundaries->objectAtIndex(i))->GetStart());
    // The first paragraph takes up 0 to 5: ab, the page break, cd and its mark. The second has e
    // and its mark at 6 and 7, so the cell's paragraph starts at 8.
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 6, 8}));
    EXPECT_EQ(cast<TextBoundary>(boundaries->objectAtIndex(1))->GetParagraph(), second);
}

// The two visible runs cover two cases. The first has no style, so one is made for it. The second
// has a style, which is changed in place, so the italic object the test holds shows the new bits
// itself.
TEST(SetBoldDocumentIterator, ShapeTextFormattingReachesEveryVisibleRunOnly) {
    auto content = make<DocumentContent>(nullptr);
    Paragraph1* paragraph = content->NewSection(0)->NewParagraph(0);
    iteratorRun(paragraph, u"plain");
    iteratorRun(paragraph, u"styled");
    auto italic = make<CharacterStyle>();
    italic->SetItalic_(true);
    cast<TextRun>(paragraph->GetObject(1))->SetStyle(italic.get());
    HiddenTextRun* hidden = paragraph->NewHiddenTextRun(0xFFFFFFFFu);
    paragraph->NewColumnBreak(0xFFFFFFFFu);

    SetBoldDocumentIterator bold(true);
    SetTextColorDocumentIterator colour(0x11223344);
    SetItalicDocumentIterator notItalic(false);
    EXPECT_TRUE(content->Iterate(&bold));
    EXPECT_TRUE(content->Iterate(&colour));
    CharacterStyle* created = cast<TextRun>(paragraph->GetObject(0))->GetStyle();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetMask_(), CharacterStyle::kBoldBit | CharacterStyle::kTextColorBit);
    EXPECT_TRUE(created->GetBold_());
    EXPECT_EQ(created->GetTextColor_(), 0x11223344u);
    EXPECT_EQ(italic->GetMask_(),
              CharacterStyle::kBoldBit | CharacterStyle::kItalicBit | CharacterStyle::kTextColorBit);
    EXPECT_TRUE(content->Iterate(&notItalic));
    EXPECT_FALSE(italic->GetItalic_());
    // Three visitors have passed the hidden run by now, and none has made a style for it.
    EXPECT_EQ(hidden->GetStyle(), nullptr);
}

}  // namespace
}  // namespace tsr
