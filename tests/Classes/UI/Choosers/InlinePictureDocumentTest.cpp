// The inline picture panel floating a picture of a document python-docx made (tests/fixtures/ui/
// style/NOTE): on the headless tablet the Arrange page's wrap list is opened and "Around" picked,
// an editor-like listener converts the selected inline picture as the word-processing editor
// does, the document is saved through the package writer and python-docx with lxml reads the
// picture as anchored with square wrapping.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Section1.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

InlineItem* firstInlinePictureIn(BaseChildObject1* container) {
    for (uint32_t i = 0; container && i < container->GetObjectCount(); ++i) {
        BaseChildObject1* child = container->GetObject(i);
        if (auto* item = cast<InlineItem>(child)) return item;
        if (InlineItem* deeper = firstInlinePictureIn(child)) return deeper;
    }
    return nullptr;
}

// The word-processing editor's side: the selection is the inline picture; floating it converts
// it in place and gives the new floating item the wrap chosen.
struct SelectionEditor : InlineImageStyleViewControllerDelegate {
    InlineItem* selected;
    FloatingItem* floated = nullptr;
    int calls = 0;
    explicit SelectionEditor(InlineItem* item) : selected(item) {}
    bool IsFloating(InlineItem*) override { return floated != nullptr; }
    void SetIsFloating(bool floating, InlineItem* picture, int32_t wrapType) override {
        ++calls;
        EXPECT_EQ(picture, nullptr) << "the panel names no picture";
        if (!floating || !selected) return;
        ObjectAnchor* anchor = selected->ConvertToFloatingItem(0, 0);
        ASSERT_TRUE(anchor);
        floated = anchor->GetFloatingItem();
        ASSERT_TRUE(floated);
        floated->SetWrapType(wrapType);
        selected = nullptr;
    }
    void SetWrapType(int32_t wrapType, InlineItem*) override {
        if (floated) floated->SetWrapType(wrapType);
    }
    int32_t GetWrapType(InlineItem*) override { return floated ? floated->GetWrapType() : 0; }
};

TEST(InlinePictureDocument, TheInlinePictureFloatsWithSquareWrapInTheSavedDocument) {
    Ref<ErrorOb> error = make<ErrorOb>();
    const Ref<String> source = String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/ui/style/pictures.docx");
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(source.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    InlineItem* picture = nullptr;
    for (uint32_t s = 0; !picture && s < document->GetSectionCount(); ++s)
        picture = firstInlinePictureIn(document->GetSection(s));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->CanConvertToFloatingItem());

    SelectionEditor editor(picture);
    Ref<InlineImageStyleViewController> panel = make<InlineImageStyleViewController>(nullptr);
    panel->setViewDelegate(&editor);
    {
        testing::PresentedStylePanel shown(panel);
        ArrangeObjectChooserView* arrange = panel->arrangeView();
        ASSERT_TRUE(arrange);
        EXPECT_EQ(arrange->cellForRowAtIndexPath({1, 0})->detailText()->toUTF8(), "Inline with text");
        shown.tapRow(arrange, {1, 0});
        auto* list = dynamic_cast<GenericChooserViewController*>(shown.navigation->topViewController());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->selections().size(), 4u);
        EXPECT_EQ(list->selections()[3]->description()->toUTF8(), "Around");
        shown.tapRow(list->myTableView(), {0, 3});
    }
    EXPECT_EQ(editor.calls, 1) << "an inline picture is floated by one call";
    ASSERT_TRUE(editor.floated);
    EXPECT_EQ(editor.floated->GetWrapType(), 1);

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("floated.docx");
    const Ref<String> savedPath = String::fromUTF8(saved);
    Ref<ErrorOb> saveError = make<ErrorOb>();
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document.get(), savedPath.get(), saveError.get(), nullptr));
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/ui/style/pictures_listing.py '" + saved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "anchor wrapSquare\nanchor wrapNone\n");
}

}  // namespace
}  // namespace tsr
