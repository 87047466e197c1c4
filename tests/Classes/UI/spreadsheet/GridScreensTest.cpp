// The grid of each fixture on the headless host, at 1024 x 768 with a selection and a formula
// region, against the picture kept of it (screens/, its own regressions) at SSIM 0.99. With
// TSR_WRITE_GRID_SCREENS set the test writes the pictures instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

TEST(GridScreens, EachFixtureDrawsAsKept) {
    struct Screen {
        const char* book;
        GridRegion selection;
        GridRegion formula;
        Point offset;
    };
    // A region of whole rows has rowSelected set and a column extent of 0: {2, 0, 2, 0, true,
    // false} covers the rows titled 3 and 4. Whole columns mirror this, so {0, 2, 0, 1, false,
    // true} is column C.
    const Screen screens[] = {
        {"openpyxl-book", GridRegionMake(3, 1, 4, 2, false, false), GridRegionMake(9, 4, 3, 1, false, false), {0, 0}},
        {"calc-book", GridRegionMake(2, 0, 2, 0, true, false), GridRegionMake(5, 1, 2, 2, false, false), {40, 60}},
        {"print-book", GridRegionMake(0, 2, 0, 1, false, true), GridRegionMake(3, 0, 1, 3, false, false), {0, 0}},
    };
    // Only the variable's presence counts, so even an empty value turns writing on.
    const bool write = std::getenv("TSR_WRITE_GRID_SCREENS") != nullptr;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.book);
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(
            String::fromUTF8(FixturePath(std::string("sheet-editor/books/") + s.book + ".xlsx")).get(), error.get(),
            nullptr);
        // A failed assertion leaves the whole test, so the books after this one are not drawn
        // either.
        ASSERT_TRUE(book);
        // Host, controllers and grid are built anew for each book, so no selection or offset
        // carries over to the next picture.
        HeadlessHost host;
        Ref<GridController> controller = make<GridController>();
        controller->setWorkbook(book.get());
        Ref<WorkSheetViewController> viewController = make<WorkSheetViewController>();
        Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
        grid->setViewController(viewController.get());
        grid->setController(controller.get());
        grid->setSelectedRegion(s.selection);
        grid->setBSelectionActive(true);
        grid->setSelectedFormulaRegion(s.formula);
        grid->setSelectedFormulaRegionVisible(true);
        grid->SetContentOffset(s.offset);
        host.window()->addSubview(grid);
        // Composed after the grid is fully set up and in the window, and ahead of the branch, so
        // the written and the compared picture come from the same steps.
        host.composeAll();
        const std::string kept = FixturePath(std::string("sheet-editor/screens/") + s.book + ".png");
        if (write) {
            ASSERT_TRUE(host.writePNG(kept));
            // A writing run compares nothing; it fails only if a book does not load or a picture
            // cannot be written.
            continue;
        }
        const graphics::Image* drawn = host.image();
        ASSERT_TRUE(drawn);
        const std::vector<double> ours = GreyOfImage(*drawn), theirs = GreyOfPNGFile(kept);
        // This has to hold before the comparison below, which takes a single width and height for
        // both pictures.
        ASSERT_EQ(ours.size(), theirs.size()) << "no picture kept at " << kept;
        // An expectation rather than an assertion, so one picture that differs does not keep the
        // remaining books from being compared.
        EXPECT_GE(StructuralSimilarity(ours, theirs, drawn->width(), drawn->height()), 0.99);
    }
}

}  // namespace
}  // namespace tsr::testing
