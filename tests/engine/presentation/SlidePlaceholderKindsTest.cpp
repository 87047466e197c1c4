// The placeholder kinds of a slide's boxes through a save: boxes given a kind on a new slide, and
// the title of a duplicated slide, read back with that kind from the saved package and records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Data.h"

namespace tsr {
namespace {

// Groups are walked depth first and their members taken in order, so the shapes come out in the
// slide's object order. A group itself is never collected, and background shapes are left out.
void collectPlaceholderKindShapes(TessaryObjectGroup* group, std::vector<TessaryGraphicObjectBase*>& shapes) {
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
        if (auto* inner = cast<TessaryObjectGroup>(member.get())) collectPlaceholderKindShapes(inner, shapes);
        else if (auto* shape = cast<TessaryGraphicObjectBase>(member.get()); shape && !shape->m_bBackground_)
            shapes.push_back(shape);
    }
}

// Kind 0 means no placeholder, so such boxes drop out of the answer, as do shapes that are not
// rectangles. The order is kept, which lets the tests compare whole lists.
std::vector<int32_t> placeholderKindsOf(Slide* slide) {
    std::vector<TessaryGraphicObjectBase*> shapes;
    collectPlaceholderKindShapes(slide->m_pTopLevelObjects.get(), shapes);
    std::vector<int32_t> kinds;
    for (TessaryGraphicObjectBase* shape : shapes)
        if (cast<QuilletRectangle>(shape) && shape->GetShapeType() != 0) kinds.push_back(shape->GetShapeType());
    return kinds;
}

// A reader and a writer with the same signatures for each format let one test body run the same
// steps on both.
struct PlaceholderKindsFormat {
    const char* fixture;
    Ref<PresentationDocument> (*read)(const Data*);
    Ref<Data> (*save)(PresentationDocument*);
};

Ref<PresentationDocument> readPlaceholderKindsPPTX(const Data* data) {
    // The error object is not looked at after the call. The tests notice a failure by the null
    // answer, so callers must check for it before using the deck.
    auto error = make<ErrorOb>();
    return PPTXReaderWriter::PresentationFromPPTXData(data, error.get(), nullptr);
}
Ref<Data> savePlaceholderKindsPPTX(PresentationDocument* deck) {
    auto error = make<ErrorOb>();
    return PPTXReaderWriter::PresentationToPPTXData(deck, error.get(), nullptr);
}
Ref<PresentationDocument> readPlaceholderKindsPPT(const Data* data) {
    auto error = make<ErrorOb>();
    return PPTReaderWriter::PresentationFromPPTData(data, error.get(), nullptr);
}
Ref<Data> savePlaceholderKindsPPT(PresentationDocument* deck) {
    auto error = make<ErrorOb>();
    return PPTReaderWriter::PresentationToPPTData(deck, error.get(), nullptr);
}

TEST(SlidePlaceholderKinds, NewBoxesAndADuplicatedTitleKeepTheirKindThroughASave) {
    const PlaceholderKindsFormat formats[] = {
        {"editor.pptx", readPlaceholderKindsPPTX, savePlaceholderKindsPPTX},
        {"editor.ppt", readPlaceholderKindsPPT, savePlaceholderKindsPPT},
    };
    for (const PlaceholderKindsFormat& format : formats) {
        SCOPED_TRACE(format.fixture);
        const std::string path = std::string(TSR_FIXTURES_DIR) + "/presentation/editor/" + format.fixture;
        Ref<Data> source = Data::createWithContentsOfFile(path.c_str());
        ASSERT_NE(source, nullptr);
        Ref<PresentationDocument> deck = format.read(source.get());
        ASSERT_NE(deck, nullptr);
        // The count is taken before any slide is added. It then serves as the index of the new
        // slide, and count + 1 as that of the copy.
        const uint32_t count = deck->GetSlideCount();
        ASSERT_GE(count, 2u);
        // The deck's own first slide has a title: LibreOffice wrote it as the layout's.
        const std::vector<int32_t> sourceKinds = placeholderKindsOf(deck->FindSlideByIndex(0));
        // This must stop the test when it fails, because front() on an empty list is undefined.
        ASSERT_FALSE(sourceKinds.empty());
        EXPECT_EQ(sourceKinds.front(), 1);

        Slide* added = deck->CreateSlide(count, deck->FindMasterSlideByIndex(0));
        ASSERT_NE(added, nullptr);
        // These are a title, a subtitle, two bodies and a box of no kind. The repeated 2 checks
        // that two boxes of one kind both survive, and the 0 that a plain box does not come back
        // as a placeholder.
        const int32_t kinds[] = {1, 18, 2, 2, 0};
        double top = 0.2;
        for (int32_t kind : kinds) {
            QuilletRectangle* box = added->NewRectangle(1, top, 9, top + 1);
            ASSERT_NE(box, nullptr);
            box->SetShapeType(kind);
            // Each box is 1 high and the step is 1.3, so the tops are 0.2, 1.5, 2.8, 4.1 and 5.4
            // and the boxes do not overlap.
            top += 1.3;
        }
        // The new slide already stands at index count, so the copy goes right behind it as the
        // last slide.
        Slide* copy = deck->CloneSlide(deck->FindSlideByIndex(0), count + 1);
        ASSERT_NE(copy, nullptr);

        Ref<Data> saved = format.save(deck.get());
        ASSERT_NE(saved, nullptr);
        Ref<PresentationDocument> back = format.read(saved.get());
        ASSERT_NE(back, nullptr);
        // This has to hold before the lookups below, which use the two last indexes.
        ASSERT_EQ(back->GetSlideCount(), count + 2);
        // Five boxes were added but four kinds are expected, since the box of kind 0 is not
        // listed.
        EXPECT_EQ(placeholderKindsOf(back->FindSlideByIndex(count)), (std::vector<int32_t>{1, 18, 2, 2}));
        // The copy is compared with all the kinds of its source, not just the title, and in the
        // same order.
        EXPECT_EQ(placeholderKindsOf(back->FindSlideByIndex(count + 1)), sourceKinds);
    }
}

// Two bodies on one slide are told apart by their index; a title takes none, and a box of no
// placeholder kind gets no placeholder.
TEST(SlidePlaceholderKinds, APackagePlaceholderGetsItsTypeAndAnIndexOfItsOwn) {
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/presentation/editor/editor.pptx";
    Ref<Data> source = Data::createWithContentsOfFile(path.c_str());
    ASSERT_NE(source, nullptr);
    Ref<PresentationDocument> deck = readPlaceholderKindsPPTX(source.get());
    ASSERT_NE(deck, nullptr);
    Slide* added = deck->CreateSlide(deck->GetSlideCount(), deck->FindMasterSlideByIndex(0));
    ASSERT_NE(added, nullptr);
    struct Case {
        int32_t kind;
        const char* type;
        const char* index;
    };
    // The index counts on across the kinds of one slide: the bodies take 1 and 2 and the subtitle
    // 3, not a 1 of its own. The title uses up no number.
    const Case cases[] = {{1, "title", ""}, {2, "body", "1"}, {2, "body", "2"}, {18, "subTitle", "3"}, {0, "", ""}};
    std::vector<QuilletRectangle*> boxes;
    // The kinds are set in table order, because the index a box gets depends on the boxes numbered
    // before it.
    for (const Case& c : cases) {
        boxes.push_back(added->NewRectangle(1, 1, 2, 2));
        ASSERT_NE(boxes.back(), nullptr);
        boxes.back()->SetShapeType(c.kind);
    }
    // Checking starts only after all the kinds are set, so it would also show a later box
    // disturbing an earlier one's index.
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        XMLTag* shape = boxes[i]->m_pXMLShapeTag;
        // The shape tag is there as soon as the box is made and given its kind, with no save in
        // between.
        ASSERT_NE(shape, nullptr);
        XMLTag* placeholder = OpenXMLHelper::GetShapePlaceholderTag(shape);
        // A missing placeholder and a missing attribute both read as an empty string. The title
        // without an index and the box without a placeholder therefore look alike here, and the
        // check on the placeholder itself tells them apart.
        auto attribute = [&](const char16_t* name) {
            Ref<String> value =
                placeholder ? placeholder->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
            return value ? value->toUTF8() : std::string();
        };
        EXPECT_EQ(placeholder != nullptr, cases[i].kind != 0);
        EXPECT_EQ(attribute(u"type"), cases[i].type);
        EXPECT_EQ(attribute(u"idx"), cases[i].index);
        // The way back from the tag must give the same kind, for example 18 from subTitle, and 0
        // where there is no placeholder.
        EXPECT_EQ(PPTXHelper::ShapeTypeOfPlaceholder(shape), cases[i].kind);
    }
}

}  // namespace
}  // namespace tsr
