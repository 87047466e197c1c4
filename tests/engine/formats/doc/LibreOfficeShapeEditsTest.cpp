// The drawn shapes of LibreOffice's .doc with shapes (tests/fixtures/doc/lo_drawings.*, see NOTE)
// through the word-processing traverser, checked against the shapes of LibreOffice's own .fodt
// export (lo_drawings_shapes.txt, listed by fodt_shapes.py); then a shape inside the group edited
// through the write-back object's record route, saved, and exported again by LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCTraverser.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/OfficeArtContent.h"
#include "engine/formats/doc/Spa.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string rgbText(uint32_t rgba) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgba >> 8);
    return text;
}

// The drawing objects the traverser makes of each anchored shape, a group's members in its place.
struct TraversedDrawings {
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    Ref<DOCDocument> document;
    std::vector<Ref<TessaryObjectBase>> kept;  // the objects made, alive while the test runs
    std::vector<TessaryGraphicObjectBase*> shapes;  // every non-picture object, in anchor order

    explicit TraversedDrawings(const std::string& path) {
        ErrorOb error;
        document = DocHelper::ReadDOCDocumentFromDOCFileNew(String::fromUTF8(path).get(), &error, info.get(), nullptr);
        if (!document || !document->m_pOAContent) return;
        OfficeArtSpgrContainer* top = document->m_pOAContent->GetDrawing(0)->container->groupShape.get();
        PlcfSpa* plex = document->m_pPlcspaMom.get();
        for (uint32_t i = 0; i < plex->m_pElements->count(); ++i) {
            const auto* spa = static_cast<const Spa*>(plex->m_pElements->objectAtIndex(i));
            OfficeArtBase* anchored = tsr::testing::FindDocAnchoredShape(top, spa->lid);
            if (!anchored) continue;
            DOCTraverser traverser(info.get());
            anchored->Traverse(&traverser);
            Ref<TessaryGraphicObjectBase> shape = traverser.TakeCurrentShape();
            if (!traverser.m_pGroupStack.empty()) {
                Ref<TessaryObjectGroup> group = traverser.m_pGroupStack.front();
                kept.push_back(group);
                for (uint32_t m = 0; m < group->GetSubObjectCount(); ++m) add(group->GetObjectAtIndex(m));
            } else if (shape) {
                kept.push_back(shape);
                add(shape.get());
            }
        }
    }
    void add(TessaryObjectBase* object) {
        if (dynamic_cast<QuilletRectangle*>(object) || dynamic_cast<QuilletEllipse*>(object) ||
            dynamic_cast<TessaryLine*>(object))
            shapes.push_back(static_cast<TessaryGraphicObjectBase*>(object));
    }
};

std::vector<std::string> sortedLines(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) all.push_back(line);
    std::sort(all.begin(), all.end());
    return all;
}

TEST(LibreOfficeShapeEdits, TraversedShapesHaveTheColoursLibreOfficeShows) {
    TraversedDrawings drawings(tsr::testing::FixturePath("doc/lo_drawings.doc"));
    ASSERT_NE(drawings.document, nullptr);
    std::string ours;
    for (TessaryGraphicObjectBase* shape : drawings.shapes) {
        const bool line = dynamic_cast<TessaryLine*>(shape) != nullptr;
        const char* kind = line ? "line" : dynamic_cast<QuilletEllipse*>(shape) ? "ellipse" : "rectangle";
        // A line has no fill; LibreOffice lists white for it.
        const std::string fill = line ? "#ffffff" : rgbText(shape->GetFillStyle()->GetColor_());
        ours += std::string(kind) + " " + fill + " " + rgbText(shape->GetLineStyle()->GetColor_()) + " 0 plain\n";
    }
    EXPECT_EQ(sortedLines(ours),
              sortedLines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_drawings_shapes.txt"))));
}

TEST(LibreOfficeShapeEdits, AGroupMembersRotationFlipAndFillReachTheSavedFile) {
    if (!tsr::testing::HaveCommand("soffice") || !tsr::testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "LibreOffice or python3-lxml is not installed";
    TraversedDrawings drawings(tsr::testing::FixturePath("doc/lo_drawings.doc"));
    ASSERT_NE(drawings.document, nullptr);
    ASSERT_NE(drawings.document->m_pCompoundFile_, nullptr);
    // The group's members come first: its anchor is the first in the plex that holds a group.
    TessaryGraphicObjectBase* member = nullptr;
    for (TessaryGraphicObjectBase* shape : drawings.shapes)
        if (dynamic_cast<TessaryObjectGroup*>(shape->m_pParent) && dynamic_cast<QuilletRectangle*>(shape))
            member = shape;
    ASSERT_NE(member, nullptr);
    ASSERT_NE(member->m_pShapeContainer, nullptr);
    drawings.info->SetShapeRotation(member, std::numbers::pi / 6);
    drawings.info->SetShapeFlipX(member, true);
    drawings.info->SetShapeFillColor(member, 0x00FF00FF);

    tsr::testing::TemporaryFolder folder;
    ErrorOb error;
    ASSERT_TRUE(DocHelper::WriteDOCDocumentToDOCFile(drawings.document.get(), folder.engine("edited.doc").get(), &error,
                                                     nullptr));
    const tsr::testing::ToolRun convert = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("") + "' '" + folder.native("edited.doc") + "'");
    ASSERT_EQ(convert.status, 0) << convert.output;
    const tsr::testing::ToolRun listed =
        tsr::testing::RunShell(tsr::testing::PythonProgram() + " '" + tsr::testing::FixturePath("doc/fodt_shapes.py") +
                               "' '" + folder.native("edited.fodt") + "'");
    ASSERT_EQ(listed.status, 0) << listed.output;

    // Only the group's rectangle differs from the original's listing.
    std::vector<std::string> expected =
        sortedLines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_drawings_shapes.txt")));
    auto rectangle = std::find(expected.begin(), expected.end(), "rectangle #3366ff #3465a4 0 plain");
    ASSERT_NE(rectangle, expected.end());
    // ODF counts angles anticlockwise: the record's 30 degrees clockwise show as 330.
    *rectangle = "rectangle #00ff00 #3465a4 330 mirrored";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedLines(listed.output), expected) << listed.output;
}

}  // namespace
}  // namespace tsr
