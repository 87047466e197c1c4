// Objects picked in the insert screens reaching saved files read by independent tools: on the
// headless tablet the presentation editor's insert chooser places a picture from the photo
// library and each of the 48 shapes of the shape chooser's four pages on a slide of a deck
// LibreOffice made, and LibreOffice's reading of the saved deck shows each with the geometry,
// fill, line and arrowheads of its preview; the light editor's create-table screen inserts table
// styles tapped on its pages, and python-docx's reading of the .docx saved shows each table's
// rows, columns and cell fills as the editor made them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/Choosers/TableChooserView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/wordprocessor/WordProcessorViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The chooser the editor's insert button put in its popover.
NewNoteObjectViewController* insertChooserShown(AbstractOfficeDocumentViewController* editor) {
    UIPopoverController* popover = editor->popOverController();
    auto* navigation = popover ? dynamic_cast<UINavigationController*>(popover->contentViewController()) : nullptr;
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return dynamic_cast<NewNoteObjectViewController*>(navigation->viewControllers().front().get());
}

// A finger on the preview, held past the frame view's selection delay.
void pressInsertPreview(HeadlessHost& host, UIView* preview) {
    const Point at =
        preview->convertPointToView({preview->bounds().size.width / 2, preview->bounds().size.height / 2}, nullptr);
    host.touchDown(0, at);
    host.advance(0.3);
    host.touchUp(0, at);
    host.advance(1);
}

std::string insertedHex(uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", rgba >> 8);
    return text;
}

constexpr size_t kInsertedShapesPerPage = 12;

// What LibreOffice names each preview's geometry on the chooser's four pages, in the previews'
// order, with the adjustments its corners, apex or adjust values give: the first row
// of the first three pages (a text box, which LibreOffice reads as a rectangle, and lines; elbow
// connectors; curved connectors), the nine basic shapes under it, and the twelve arrows, callouts
// and figures of the last page.
const std::vector<std::string> kInsertedShapeKinds = [] {
    const char* basic[] = {"ooxml-rect",
                           "ooxml-roundRect adjust=10000",
                           "ooxml-ellipse",
                           "ooxml-triangle adjust=0",
                           "ooxml-triangle adjust=50000",
                           "ooxml-triangle adjust=100000",
                           "ooxml-diamond",
                           "ooxml-pentagon",
                           "ooxml-hexagon"};
    const char* rows[][3] = {{"ooxml-rect", "line", "line"},
                             {"ooxml-bentConnector3", "ooxml-bentConnector3", "ooxml-bentConnector3"},
                             {"ooxml-curvedConnector3", "ooxml-curvedConnector3", "ooxml-curvedConnector3"}};
    std::vector<std::string> kinds;
    for (const auto& row : rows) {
        kinds.insert(kinds.end(), std::begin(row), std::end(row));
        kinds.insert(kinds.end(), std::begin(basic), std::end(basic));
    }
    // The last page's shapes keep the adjust values their previews set, as the presets' guides of a
    // square frame (LibreOffice lists every guide, those left at its defaults too). The up and
    // left-right arrows' value is their head's end, a quarter of the box in: the head's length,
    // a quarter of the square's side, is their second guide. The chevron's and notched arrow's
    // value is the point's or head's base three quarters in (a point and head a quarter long); the
    // curved arrows keep the preset's defaults.
    for (const char* preset :
         {"rightArrow adjust=50000 25000", "upArrow adjust=50000 25000", "leftRightArrow adjust=50000 25000",
          "curvedLeftArrow adjust=25000 50000 25000", "curvedRightArrow adjust=25000 50000 25000",
          "chevron adjust=25000", "leftArrowCallout adjust=40000 25000 20000 50000",
          "notchedRightArrow adjust=50000 25000", "upArrowCallout adjust=40000 25000 20000 50000",
          "wedgeEllipseCallout adjust=-20833 62500", "lightningBolt", "sun adjust=25000"})
        kinds.push_back(std::string("ooxml-") + preset);
    return kinds;
}();

// The listing's line for a preview's model placed as the given kind: its fill (none where the
// model's is of no opacity or no kind), its line in centimetres as LibreOffice writes it, and a
// line's arrowheads.
std::string insertedShapeLine(const std::string& kind, TessaryGraphicObjectBase* model) {
    std::string geometry = kind, adjust;
    if (const size_t at = kind.find(' '); at != std::string::npos) {
        geometry = kind.substr(0, at);
        adjust = kind.substr(at);
    }
    TessaryFillStyle* fill = model->GetFillStyle();
    const bool filled = fill->GetFillType() != kTessaryFillNone && fill->GetOpacity() > 0;
    TessaryLineStyle* line = model->GetLineStyle();
    std::string text = "shape " + geometry +
                       " fill=" + (filled ? "solid " + insertedHex(fill->GetColor_()) : std::string("none")) + " line=";
    if (line->GetHasLine() && line->GetThickness() > 0) {
        // Points in centimetres to LibreOffice's three places, its trailing zeros dropped.
        char width[32];
        std::snprintf(width, sizeof width, "%.3f", line->GetThickness() * 2.54 / 72);
        std::string cm = width;
        while (cm.back() == '0') cm.pop_back();
        if (cm.back() == '.') cm.pop_back();
        text += "solid " + insertedHex(line->GetColor_()) + " " + cm + "cm";
    } else {
        text += "none";
    }
    if (auto* arrowed = dynamic_cast<TessaryLine*>(model)) {
        if (arrowed->GetStartArrowheadStyle() != 0) text += " start-arrow";
        if (arrowed->GetEndArrowheadStyle() != 0) text += " end-arrow";
    }
    return text + adjust;
}

TEST(InsertObjectsEndToEnd, APictureAndEveryShapePickedReachLibreOffice) {
    testing::TemporaryFolder folder;
    const std::string path = folder.native("deck.pptx");
    std::filesystem::copy_file(std::string(TSR_FIXTURES_DIR) + "/ui/choosers/choosers.pptx", path);
    // A photo of two halves in the library the picker shows.
    std::filesystem::create_directories(folder.path() / "library");
    {
        std::vector<uint8_t> pixels(size_t(64) * 32 * 3, 0);
        for (size_t p = 0; p < pixels.size() / 3; ++p) pixels[p * 3 + (p % 64 < 32 ? 0 : 2)] = 220;
        const Ref<Data> png = picture::EncodePictureAsPNG(make<Picture>(64, 32, PixelLayout::RGB, pixels).get());
        std::ofstream((folder.path() / "library" / "halves.png").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->bytes()), std::streamsize(png->length()));
    }
    UIImagePickerController::setPhotoLibraryFolder((folder.path() / "library").string());

    HeadlessHost host;
    testing::ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(path));
    item->setName(String::literal(u"deck.pptx"));
    bool asynchronous = false, password = false;
    ASSERT_TRUE(item->load(true, &asynchronous, &password));
    testing::OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
    ASSERT_NE(editor->presentationDocument(), nullptr);
    SlideBase* slide = editor->singleSlideView()->GetSlide();
    ASSERT_NE(slide, nullptr);
    const uint32_t before = slide->GetObjectCount();
    // The tablet editor sets its bar's buttons while its view loads, after the navigation bar
    // took the items it shows: the bar shows them again so that the insert button is there to
    // tap.
    navigation->navigationBar()->refresh();
    host.runUntilIdle();
    auto tapInsertButton = [&] {
        UIView* button = UIViewForBarButtonItem(host.window(), editor->insertPictureButtonItem());
        ASSERT_NE(button, nullptr);
        host.tap(
            button->convertPointToView({button->bounds().size.width / 2, button->bounds().size.height / 2}, nullptr));
        host.advance(1);
    };

    // The picture: the insert button's chooser opens on its photo library; a picture picked.
    tapInsertButton();
    NewNoteObjectViewController* chooser = insertChooserShown(editor.get());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->GetSegmentedControl(), nullptr);
    ASSERT_EQ(chooser->GetSegmentedControl()->numberOfSegments(), 2u) << "the slides' chooser has no tables page";
    chooser->imagePicker()->pick("halves.png");
    host.advance(1);
    EXPECT_EQ(editor->popOverController(), nullptr) << "the editor closes the chooser";
    ASSERT_EQ(slide->GetObjectCount(), before + 1);

    // Every one of the 48 shapes, each from the chooser opened again on its shapes page and the
    // pages turned by taps on the right of the page indicator, as a person goes through them.
    std::vector<std::string> expected;
    for (size_t index = 0; index < kInsertedShapeKinds.size(); ++index) {
        SCOPED_TRACE(index);
        const int32_t page = int32_t(index / kInsertedShapesPerPage);
        tapInsertButton();
        chooser = insertChooserShown(editor.get());
        ASSERT_NE(chooser, nullptr);
        const Rect segment = chooser->GetSegmentedControl()->rectForSegmentAtIndex(1);
        host.tap(
            chooser->GetSegmentedControl()->convertPointToView({RectGetMidX(segment), RectGetMidY(segment)}, nullptr));
        host.advance(1);
        auto* shapes = dynamic_cast<PageableShapeChooserView*>(chooser->GetViewContainer()->subviews().front().get());
        ASSERT_NE(shapes, nullptr);
        tsr::UIPageControl* dots = shapes->pageControl();
        for (int32_t turn = 0; turn < page; ++turn) {
            const Rect b = dots->bounds();
            host.tap(dots->convertPointToView({b.size.width - 10, b.size.height / 2}, nullptr));
            host.advance(1);
        }
        ASSERT_EQ(dots->currentPage(), page);
        // The indicator a person taps is inside the popover, in the window.
        const Rect box = dots->convertRectToView(dots->bounds(), nullptr);
        EXPECT_LE(box.origin.y + box.size.height, host.window()->bounds().size.height);
        ASSERT_EQ(shapes->chooserView()->subviews().size(), kInsertedShapeKinds.size());
        UIView* preview = shapes->chooserView()->subviews()[index].get();
        auto* model = dynamic_cast<TessaryGraphicObjectBase*>(
            static_cast<BaseOfficeDocumentFrameView*>(preview)->GetQuilletObjectBase());
        ASSERT_NE(model, nullptr);
        expected.push_back(insertedShapeLine(kInsertedShapeKinds[index], model));
        pressInsertPreview(host, preview);
        EXPECT_EQ(editor->popOverController(), nullptr);
        ASSERT_EQ(slide->GetObjectCount(), before + 2 + index);
    }
    UIImagePickerController::setPhotoLibraryFolder("");
    EXPECT_TRUE(editor->save());
    editor->StopAutoSaveTimer();

    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/ui/insert/inserted_listing.py '" + path + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u + 1u + kInsertedShapeKinds.size()) << run.output;
    // The deck's own three rectangles stay; the picture with its pixels, then the shapes.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i].rfind("shape ooxml-rect fill=solid ", 0), 0u) << lines[i];
    EXPECT_EQ(lines[3], "picture 64x32");
    // LibreOffice lists the adjustments of every preset, its own defaults among them: they are
    // compared where the preview sets them from its own model (corners, apexes and the last
    // page's adjust values) or keeps the preset's own.
    for (size_t i = 0; i < expected.size(); ++i) {
        std::string read = lines[4 + i];
        if (expected[i].find(" adjust=") == std::string::npos) read = read.substr(0, read.find(" adjust="));
        EXPECT_EQ(read, expected[i]) << "shape " << i;
    }
}

// The light editor on the tablet over a .txt file, as the shell opens it.
struct InsertTableEditor {
    HeadlessHost host{HeadlessHost::kTabletSize};
    testing::TemporaryFolder folder;
    testing::ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WordProcessorViewController> editor = make<WordProcessorViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();

    InsertTableEditor() {
        const std::string path = folder.native("notes.txt");
        std::ofstream(path, std::ios::binary) << "Before the table";
        item->setFilename(String::fromUTF8(path));
        item->setName(String::literal(u"notes.txt"));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        editor->setSupportsAutoSave(false);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
        host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
    ~InsertTableEditor() {
        editor->doCancelDocument();
        host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
};

std::string lowerInsertedText(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(InsertObjectsEndToEnd, FourTableStylesTappedInTheCreateTableScreenReachTheDocx) {
    InsertTableEditor h;
    Document* document = h.editor->lightDocument();
    ASSERT_NE(document, nullptr);
    DocumentView* view = h.editor->documentView();
    // Four styles on four of the screen's pages (by page and place on it), the first page's last
    // style, unbanded, and the second page's banded one among them. The tablet's popover shows
    // little of a page's second row: its styles are dragged up into view first.
    struct TablePick {
        int32_t page;
        size_t place;
    };
    std::vector<std::string> expected;
    for (const TablePick& pick : {TablePick{0, 3}, TablePick{1, 1}, TablePick{3, 2}, TablePick{5, 0}}) {
        SCOPED_TRACE(pick.page);
        // Each table goes in at the end of the document's last paragraph.
        auto* last = cast<Paragraph>(document->GetObjectAtIndex(int32_t(document->objects()->count() - 1)));
        ASSERT_NE(last, nullptr);
        view->insertionPoint()->setParagraph(last);
        last->moveInsertionPointToEnd(view->insertionPoint());
        view->selectedRange()->fromInsertionPoint(view->insertionPoint());
        view->selectedRange()->setSelected(false);
        const uint32_t tablesBefore = [&] {
            uint32_t count = 0;
            for (uint32_t k = 0; k < document->objects()->count(); ++k)
                if (cast<Table>(document->GetObjectAtIndex(int32_t(k)))) ++count;
            return count;
        }();

        h.editor->table();
        h.host.advance(1);
        UIPopoverController* popover = h.editor->popOverController();
        ASSERT_NE(popover, nullptr);
        auto* holder = dynamic_cast<UINavigationController*>(popover->contentViewController());
        ASSERT_NE(holder, nullptr);
        auto* screen = dynamic_cast<CreateTableViewController*>(holder->viewControllers().front().get());
        ASSERT_NE(screen, nullptr);
        PageableTableChooserView* tables = nullptr;
        for (const Ref<UIView>& sub : screen->view()->subviews())
            if (auto* found = dynamic_cast<PageableTableChooserView*>(sub.get())) tables = found;
        ASSERT_NE(tables, nullptr);
        // The page, turned by taps on the right of the indicator; the style tapped.
        tsr::UIPageControl* dots = tables->pageControl();
        ASSERT_EQ(dots->currentPage(), 0);
        while (dots->currentPage() < pick.page) {
            const int32_t was = dots->currentPage();
            const Rect b = dots->bounds();
            h.host.tap(dots->convertPointToView({b.size.width - 10, b.size.height / 2}, nullptr));
            h.host.advance(1);
            ASSERT_EQ(dots->currentPage(), was + 1);
        }
        const auto& previews = tables->chooserView()->subviews();
        const size_t perPage = previews.size() / size_t(dots->numberOfPages());
        ASSERT_LT(pick.place, perPage);
        auto* example = dynamic_cast<ExampleTable*>(previews[size_t(pick.page) * perPage + pick.place].get());
        ASSERT_NE(example, nullptr);
        const Ref<TableProperties> preset(example->tableProperties());
        UIScrollView* strip = tables->chooserView();
        const Rect shown = strip->convertRectToView(strip->bounds(), nullptr);
        if (pick.place >= 2) {
            const Point from{RectGetMidX(shown), shown.origin.y + shown.size.height - 10};
            h.host.drag(from, {from.x, from.y - 80}, 8, 0.3);
            h.host.advance(1);
        }
        const Rect at = example->convertRectToView(example->bounds(), nullptr);
        EXPECT_GE(at.origin.y, shown.origin.y);
        EXPECT_LE(at.origin.y + at.size.height, shown.origin.y + shown.size.height) << "the style is in view";
        h.host.tap(example->convertPointToView({example->bounds().size.width / 2, example->bounds().size.height / 2},
                                               nullptr));
        h.host.advance(1);
        EXPECT_EQ(h.editor->popOverController(), nullptr) << "the screen closes once the table is made";

        // The new table: the one after the tables there were.
        Table* table = nullptr;
        uint32_t seen = 0;
        for (uint32_t k = 0; k < document->objects()->count() && !table; ++k)
            if (auto* t = cast<Table>(document->GetObjectAtIndex(int32_t(k))); t && seen++ == tablesBefore) table = t;
        ASSERT_NE(table, nullptr);
        const int32_t rows = preset->numberOfHeaderRows + preset->numberOfNormalRows + preset->numberOfFooterRows;
        const int32_t columns = preset->numberOfHeaderColumns + preset->numberOfNormalColumns;
        ASSERT_EQ(int32_t(table->objects()->count()), rows);
        // What python-docx must read: the grid, and every cell's fill as the editor made it.
        std::string listing = "table cols=" + std::to_string(columns) + "\n";
        for (int32_t r = 0; r < rows; ++r) {
            auto* row = cast<TableRow>(table->GetObjectAtIndex(r));
            ASSERT_NE(row, nullptr);
            ASSERT_EQ(row->cellCount(), columns);
            listing += "row\n";
            for (int32_t c = 0; c < columns; ++c) {
                const uint32_t fill = row->cellAtIndex(c)->m_colBackground();
                listing += "cell fill=" + ((fill & 0xFF) == 0 ? std::string("none") : insertedHex(fill).substr(1)) +
                           "\n  p line=1\n";
            }
        }
        // The preset's colours are the ones used: its header row, and a body row.
        if (preset->numberOfHeaderRows > 0 && (preset->headerRowColor & 0xFF))
            EXPECT_NE(listing.find("cell fill=" + insertedHex(preset->headerRowColor).substr(1)), std::string::npos);
        if (preset->rowColor & 0xFF)
            EXPECT_NE(listing.find("cell fill=" + insertedHex(preset->rowColor).substr(1)), std::string::npos);
        expected.push_back(listing);
    }
    // Four tables of different grids or fills, so that a style tapped but another inserted shows.
    for (size_t i = 1; i < expected.size(); ++i) EXPECT_NE(expected[i], expected[i - 1]);

    const std::string docx = h.folder.native("notes.docx");
    h.item->setFilename(String::fromUTF8(docx));
    ASSERT_TRUE(h.editor->save());
    const testing::ToolRun run = testing::RunPythonChecker("'" + std::string(TSR_FIXTURES_DIR) +
                                                           "/light/check_light_docx.py' describe '" + docx + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "python-docx is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    // The tables in their order, each followed by the paragraph the editor leaves after it.
    const std::string read = lowerInsertedText(run.output);
    size_t at = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        at = read.find("table cols=", at);
        ASSERT_NE(at, std::string::npos) << "table " << i << "\n" << run.output;
        EXPECT_EQ(read.substr(at, expected[i].size()), expected[i]) << "table " << i << "\n" << run.output;
        at += expected[i].size();
    }
    EXPECT_EQ(read.find("table cols=", at), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tsr
