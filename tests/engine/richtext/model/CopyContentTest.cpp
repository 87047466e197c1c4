/*
 * Checks copying of a rich text tree and putting the copied pieces back. The helpers build
 * paragraphs of visible and hidden runs, take a snapshot of an offset range with setContent, and
 * turn a tree into one line of text so that a whole shape is compared at once. The tests then
 * change the live tree by hand, feed a snapshot to InsertContent and check the text, the returned
 * offset and the object numbers. Offsets count a paragraph mark as one and a hidden run as
 * nothing. Offsets are cached on the nodes, so DoClearCache comes between a manual change and the
 * next position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/UndoAction.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The index 0xFFFFFFFF puts the new run after the paragraph's existing children, so successive
// calls build the text from left to right.
TextRun* addCopyTestRun(Paragraph1* paragraph, std::u16string_view text) {
    TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    run->SetText(String::create(text).get());
    return run;
}

// A hidden run is made on its own and then added, while the paragraph makes a visible run itself.
// The returned pointer owns nothing: once the local reference ends, the run lives only as long as
// the paragraph or another reference keeps it.
HiddenTextRun* addCopyTestHiddenRun(Paragraph1* paragraph, std::u16string_view text) {
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::create(text).get());
    paragraph->AddObject_(hidden.get(), 0xFFFFFFFFu);
    return hidden.get();
}

// A paragraph of runs, hidden runs in brackets: {"ab", "[x]", "cd"}.
Paragraph1* addCopyTestParagraph(DocumentObjectContainer1* container, std::vector<std::u16string_view> runs) {
    Paragraph1* paragraph = container->NewParagraph(0xFFFFFFFFu);
    for (std::u16string_view text : runs) {
        // Only the opening bracket and a length above 2 are tested, so "[x]" gives a hidden "x"
        // through substr(1, 1), while "[]" stays a visible run of two characters. A longer text
        // that starts with a bracket must also end with one, because its last character is dropped
        // either way.
        if (text.size() > 2 && text.front() == u'[') addCopyTestHiddenRun(paragraph, text.substr(1, text.size() - 2));
        else addCopyTestRun(paragraph, text);
    }
    return paragraph;
}

// The shape of a snapshot: kinds, placeholders marked, texts of runs, children in parentheses.
std::string snapshotShape(const Array* list);

// Calls snapshotShape for its children, which calls back here, so one call prints the whole
// subtree. A paragraph placeholder over one run comes out as Paragraph1Placeholder(TextRun "cd").
std::string snapshotNodeShape(BaseChildObject1* node) {
    std::string out;
    if (cast<Section1Placeholder>(node)) out = "Section1Placeholder";
    else if (cast<Paragraph1Placeholder>(node)) out = "Paragraph1Placeholder";
    else if (cast<TextRunPlaceholder>(node)) out = "TextRunPlaceholder";
    else if (cast<Table1Placeholder>(node)) out = "Table1Placeholder";
    else if (cast<TableRow1Placeholder>(node)) out = "TableRow1Placeholder";
    else if (cast<TableCell1Placeholder>(node)) out = "TableCell1Placeholder";
    else if (cast<FieldPlaceholder>(node)) out = "FieldPlaceholder";
    else out = rt::nodeKindName(node);
    if (auto* run = cast<TextRunBase>(node); run && run->GetText())
        out += " \"" + rt::escapeForDump(run->GetText()->view()) + "\"";
    if (node->objects && node->objects->count()) out += "(" + snapshotShape(node->objects.get()) + ")";
    return out;
}

std::string snapshotShape(const Array* list) {
    std::string out;
    for (uint32_t i = 0; i < list->count(); ++i) {
        if (i) out += ", ";
        out += snapshotNodeShape(cast<BaseChildObject1>(list->objectAtIndex(i)));
    }
    return out;
}

// The offsets are relative to node, and the list receives node's children rather than node itself:
// taken from the document content a snapshot starts with a section, taken from a paragraph it
// starts with runs.
Ref<MutableArray> snapshotOf(BaseChildObject1* node, uint32_t from, uint32_t to, const CopyParams* params) {
    auto list = MutableArray::create();
    Ref<DocumentPosition> start = node->newOffsetPosition(from);
    Ref<DocumentPosition> end = node->newOffsetPosition(to);
    node->setContent(start.get(), end.get(), list.get(), params);
    return list;
}

// Keeps every number fix-up it is told of.
class RenumberingRecord : public UndoAction {
public:
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override {
        updates.push_back({oldNumber, newNumber, object});
    }
    struct Update {
        uint32_t oldNumber;
        uint32_t newNumber;
        Object* object;
    };
    std::vector<Update> updates;
};

TEST(CopyContent, CopyTakesCachesAsAskedAndChildrenOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool withParams;
        CopyParams params;
        uint32_t children;
        bool glyphLoaded;
    };
    const Case cases[] = {
        {"none", false, CopyParams::init(), 2, false},
        {"children, fresh glyph offsets", true, CopyParams::initWithFlags(true, true, false), 2, true},
        {"no children, fresh glyph offsets", true, CopyParams::initWithFlags(false, true, false), 0, true},
    };
    for (const Case& c : cases) {
        auto document = make<Document1>();
        Section1* section = document->GetDocumentContent()->NewSection(0);
        // This paragraph in front gives the source an offset other than 0: "x" and its mark make
        // 2, and the source's own length is 2 + 2 + 1 = 5.
        addCopyTestParagraph(section, {u"x"});
        Paragraph1* source = addCopyTestParagraph(section, {u"ab", u"cd"});
        source->m_b3RTL = 1;
        // Cached values are cleared first, so that loaded offsets on the copy have to be worked
        // out for the copy.
        source->DoClearCache();
        Ref<BaseChildObject1> copy = source->copy(c.withParams ? &c.params : nullptr);
        ASSERT_TRUE(cast<Paragraph1>(copy.get())) << c.name;
        EXPECT_EQ(copy->BaseChildObject1::GetObjectCount(), c.children) << c.name;
        EXPECT_EQ(copy->m_bGlyphOffsetLoaded, c.glyphLoaded) << c.name;
        EXPECT_EQ(copy->m_bGlyphLengthLoaded, c.glyphLoaded) << c.name;
        if (c.glyphLoaded) {
            EXPECT_EQ(copy->m_ulGlyphOffset, 2u) << c.name;
            EXPECT_EQ(copy->m_ulGlyphLength, 5u) << c.name;
        }
        EXPECT_FALSE(copy->m_bDOCOffsetLoaded) << c.name;
        EXPECT_FALSE(copy->m_bDOCLengthLoaded) << c.name;
        EXPECT_EQ(copy->m_ulOriginalObjectNumber, source->m_ulObjectNumber) << c.name;
        EXPECT_NE(copy->m_ulObjectNumber, source->m_ulObjectNumber) << c.name;
        // The link to the parent goes one way: the copy knows the section, but the section does
        // not list it, so copying leaves the live tree's children as they were.
        EXPECT_EQ(copy->GetParent(), section) << c.name;
        EXPECT_EQ(section->GetObjectIndex(copy.get()), -1) << c.name << ": not among the parent's children";
        EXPECT_EQ(copy->m_b3RTL, 1) << c.name;
        if (c.children) {
            EXPECT_EQ(copy->GetObject(0)->m_ulOriginalObjectNumber, source->GetObject(0)->m_ulObjectNumber);
        }
    }
    // The flags go in the order sub-objects, glyph offsets, DOC offsets. Copying the parameters
    // keeps the first and last of these and m_bExcludeDeletedObjects, but turns
    // m_bCopyLowLevelObjects back to false.
    CopyParams carried = CopyParams::initWithFlags(false, true, true);
    carried.m_bExcludeDeletedObjects = true;
    carried.m_bCopyLowLevelObjects = true;
    const CopyParams copied = carried.copy();
    EXPECT_TRUE(copied.m_bExcludeDeletedObjects);
    EXPECT_FALSE(copied.m_bCopyLowLevelObjects) << "only a whole-document copy reads it";
    EXPECT_FALSE(copied.m_bCopySubObjects);
    EXPECT_TRUE(copied.m_bSetupDOCOffsets);
}

TEST(CopyContent, SnapshotsCopyWhatLiesInsideAndStandInForWhatTheEdgesCut) {
    // The range stops before to, so a paragraph is copied whole only when its mark is inside as
    // well: 2 to 8 leaves out "ab" and the mark and gives a placeholder, 0 to 9 takes in
    // everything. The hidden run has no width and sits at 2. A range from 5 cuts through the
    // field, which lies at 4 to 6.
    struct Case {
        const char* name;
        uint32_t from, to;
        bool convertHidden, excludeDeleted;
        std::string shape;
    };
    // "ab", a hidden "x" between, "cd", a field showing "42", "ef", the mark at 8.
    const Case cases[] = {
        {"an empty range at the hidden run", 2, 2, false, false,
         "Section1Placeholder(Paragraph1Placeholder(HiddenTextRun \"x\", TextRunPlaceholder))"},
        {"hidden text kept", 1, 3, false, false,
         "Section1Placeholder(Paragraph1Placeholder(TextRunPlaceholder, HiddenTextRun \"x\", TextRunPlaceholder))"},
        {"hidden text left out", 1, 3, false, true,
         "Section1Placeholder(Paragraph1Placeholder(TextRunPlaceholder, TextRunPlaceholder))"},
        {"hidden text made visible", 1, 3, true, false,
         "Section1Placeholder(Paragraph1Placeholder(TextRunPlaceholder, TextRun \"x\", TextRunPlaceholder))"},
        {"a field inside becomes its result", 2, 8, false, false,
         "Section1Placeholder(Paragraph1Placeholder(HiddenTextRun \"x\", TextRun \"cd\", TextRun \"42\", "
         "TextRun \"ef\"))"},
        {"a field at an edge is a placeholder", 5, 8, false, false,
         "Section1Placeholder(Paragraph1Placeholder(FieldPlaceholder, TextRun \"ef\"))"},
        {"the whole paragraph", 0, 9, false, false,
         "Section1(Paragraph1(TextRun \"ab\", HiddenTextRun \"x\", TextRun \"cd\", TextRun \"42\", "
         "TextRun \"ef\"))"},
    };
    for (const Case& c : cases) {
        auto document = make<Document1>();
        Section1* section = document->GetDocumentContent()->NewSection(0);
        Paragraph1* paragraph = addCopyTestParagraph(section, {u"ab", u"[x]", u"cd"});
        Tsr_Field* field = paragraph->NewField();
        auto result = make<FieldContent>();
        addCopyTestRun(result->NewParagraphEx(0, false), u"42");
        field->SetFieldContent(result.get());
        addCopyTestRun(paragraph, u"ef");
        // 2 for "ab", 0 for the hidden run, 2 for "cd", 2 for the field's shown result, 2 for "ef"
        // and 1 for the mark.
        ASSERT_EQ(paragraph->GetGlyphLength(), 9u);

        CopyParams params = CopyParams::init();
        params.m_bConvertHiddenToActualText = c.convertHidden;
        params.m_bExcludeDeletedObjects = c.excludeDeleted;
        Ref<MutableArray> list = snapshotOf(document->GetDocumentContent(), c.from, c.to, &params);
        EXPECT_EQ(snapshotShape(list.get()), c.shape) << c.name;
    }
}

TEST(CopyContent, ReinsertingOverAMergedPairMakesOneBreakAndRepointsRecords) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* first = addCopyTestParagraph(section, {u"ab", u"cd"});
    Paragraph1* second = addCopyTestParagraph(section, {u"ef", u"gh"});
    const uint32_t deletedRun = first->GetObject(1)->m_ulObjectNumber;
    // Positions 0 to 5 are "abcd" and its mark, 5 to 10 "efgh" and its mark, so 2 to 7 covers
    // "cd", the first mark and "ef".
    Ref<MutableArray> list = snapshotOf(document->GetDocumentContent(), 2, 7, nullptr);
    ASSERT_EQ(snapshotShape(list.get()),
              "Section1Placeholder(Paragraph1Placeholder(TextRun \"cd\"), Paragraph1Placeholder(TextRun \"ef\"))");

    // What deleting "cd", the mark and "ef" leaves: one paragraph "abgh".
    first->GetObject(1)->DeleteObjectFromParent(false);
    second->GetObject(0)->DeleteObjectFromParent(false);
    // After "ef" is gone, "gh" is child 0; it moves to the end of the first paragraph, and only
    // then is the emptied second paragraph removed.
    second->MoveObject(second->GetObject(0), 0, first, 0xFFFFFFFFu);
    second->DeleteObjectFromParent(false);
    document->GetDocumentContent()->DoClearCache();
    ASSERT_EQ(rt::escapeForDump(document->GetDocumentContent()->GetText(false)->view()), "abgh\\r\\n");

    auto record = make<RenumberingRecord>();
    // Registered after the manual deletion, so the record hears only of the renumbering done from
    // here on.
    document->RegisterUndoAction_(record.get());
    Ref<DocumentPosition> at = document->GetDocumentContent()->newOffsetPosition(2);
    bool lost = false;
    const uint32_t after = document->GetDocumentContent()->InsertContent(at.get(), list.get(), &lost);
    EXPECT_FALSE(lost);
    EXPECT_EQ(after, 2u + 4u + 1u) << "the start, the characters and the one break";
    ASSERT_EQ(section->BaseChildObject1::GetObjectCount(), 2u);
    EXPECT_EQ(rt::escapeForDump(section->GetObject(0)->GetText(false)->view()), "abcd\\r\\n");
    EXPECT_EQ(rt::escapeForDump(section->GetObject(1)->GetText(false)->view()), "efgh\\r\\n");
    EXPECT_EQ(document->GetDocumentContent()->GetGlyphLength(), 10u);

    BaseChildObject1* restored = section->GetObject(0)->GetObject(1);
    bool repointed = false;
    for (const auto& update : record->updates) {
        if (update.oldNumber == deletedRun) {
            repointed = true;
            EXPECT_EQ(update.newNumber, restored->m_ulObjectNumber);
            EXPECT_EQ(update.object, restored);
        }
    }
    EXPECT_TRUE(repointed) << "the record that knew the deleted run now knows the new one";
    EXPECT_EQ(document->GetDocumentContent()->FindObjectWithOriginalObjectNumber(0), document->GetDocumentContent())
        << "the root is no copy";

    // The snapshot stays intact for the next time the undo is applied.
    EXPECT_EQ(snapshotShape(list.get()),
              "Section1Placeholder(Paragraph1Placeholder(TextRun \"cd\"), Paragraph1Placeholder(TextRun \"ef\"))");
}

TEST(CopyContent, ReinsertionTakesThePlaceOfTheReplacingHiddenRun) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* paragraph = addCopyTestParagraph(section, {u"ab", u"cd", u"ef"});
    Ref<MutableArray> list = snapshotOf(paragraph, 2, 4, nullptr);
    ASSERT_EQ(snapshotShape(list.get()), "TextRun \"cd\"");

    // Deleted under review: a hidden run keeps the text in the run's place.
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::create(std::u16string_view(u"cd")).get());
    paragraph->GetObject(1)->DeleteObjectFromParent(false);
    paragraph->AddObject_(hidden.get(), 1);
    // A second hidden run at the same offset, after it: the lookup by offset would put the copy
    // after that one.
    addCopyTestHiddenRun(paragraph, u"zz");
    // The children are now "ab", hidden "cd", "ef" and hidden "zz"; moving index 3 to 2 leaves
    // both hidden runs at offset 2, before "ef".
    paragraph->MoveObject(paragraph->GetObject(3), 3, paragraph, 2);
    // This link, not the offset, decides where the copy goes: it takes the place of the hidden
    // run, which then leaves the paragraph, and the link is cleared.
    cast<BaseChildObject1>(list->objectAtIndex(0))->m_pReplacedBy = hidden.get();
    document->GetDocumentContent()->DoClearCache();

    Ref<DocumentPosition> at = paragraph->newOffsetPosition(2);
    EXPECT_EQ(paragraph->InsertContent(at.get(), list.get()), 4u);
    std::string kinds;
    for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i)
        kinds += snapshotNodeShape(paragraph->GetObject(i)) + ";";
    EXPECT_EQ(kinds, "TextRun \"ab\";TextRun \"cd\";HiddenTextRun \"zz\";TextRun \"ef\";");
    EXPECT_EQ(hidden->GetParent(), nullptr);
    EXPECT_EQ(cast<BaseChildObject1>(list->objectAtIndex(0))->m_pReplacedBy.get(), nullptr);
}

TEST(CopyContent, APlaceholderWithoutLiveNodeIsReported) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    addCopyTestParagraph(section, {u"ab"});
    Paragraph1* second = addCopyTestParagraph(section, {u"cd", u"ef"});
    // Position 3 starts the second paragraph, so 4 to 5 cuts into "cd" and gives only
    // placeholders, which bring no text of their own to restore.
    Ref<MutableArray> list = snapshotOf(section, 4, 5, nullptr);
    ASSERT_EQ(snapshotShape(list.get()), "Paragraph1Placeholder(TextRunPlaceholder)");
    second->DeleteObjectFromParent(true);
    document->GetDocumentContent()->DoClearCache();

    Ref<DocumentPosition> at = section->newOffsetPosition(3);
    bool lost = false;
    // With the paragraph that the placeholders stand for gone, nothing goes in: the returned
    // offset is still the insertion offset 3, and the loss is told through the last argument.
    EXPECT_EQ(section->InsertContent(at.get(), list.get(), &lost), 3u);
    EXPECT_TRUE(lost);
    EXPECT_EQ(rt::escapeForDump(document->GetDocumentContent()->GetText(false)->view()), "ab\\r\\n");
}

}  // namespace
}  // namespace tsr
