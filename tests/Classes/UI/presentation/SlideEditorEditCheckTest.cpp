// The slide editor's edit check driven through the editor on the headless host, as a person edits:
// a seeded script of slides chosen, added through "+" and its chooser, duplicated, hidden, shown
// and deleted through the strip's menu and moved by a long press and drag on the strip; words typed
// into a shape's text after a double tap, ended by a tap on the slide or beside it, which must also
// let the selection go, as after every edit of a shape; rectangles added through the insert
// chooser's answer, moved by dragging them and resized by dragging their corner handle; and saves
// from the command menu. The .pptx form edits LibreOffice's deck on a tablet, the .ppt form
// the same deck as slide-show records on a phone. The script keeps its own record of every slide's
// hidden flag and its shapes' texts and boxes (a box it did not place stands as the editor read
// it); after each edit the deck must hold the record, every save read back by our reader must too,
// and every Nth save (TSR_EDIT_CHECK_READ_EVERY) is read by lxml (.pptx) or LibreOffice (.ppt)
// through tests/fixtures/editcheck/read_saves.py, texts and the boxes of the shapes the script
// added. TSR_EDIT_CHECK_EDITS asks for more edits, TSR_EDIT_CHECK_SEED for another seed,
// TSR_EDIT_CHECK_FORM (".pptx" or ".ppt") for that form alone. The editor has no undo to drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "platform/foundation/Data.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIMenuController.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/EditCheckRuns.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct ShapeRecord {
    std::u16string text;  // paragraphs joined by '\r', none at the end
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool added = false;  // placed by the script, its box listed for the other readers
    bool background = false;  // a drawing's background shape, which the slide paints: no view of its own
};

struct SlideRecord {
    bool hidden = false;
    std::vector<ShapeRecord> shapes;
};

std::string slideUTF8(const std::u16string& text) {
    std::u16string shown;
    for (char16_t c : text) shown += c == u'\r' ? u'/' : c;
    return String::create(shown)->toUTF8();
}

std::u16string shapeTextOf(TessaryObjectBase* object) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    Ref<TessaryDocumentObject> embedded = shape ? shape->GetEmbeddedText(false) : nullptr;
    Document1* document = embedded ? embedded->GetDocument() : nullptr;
    if (!document || !document->GetDocumentContent()) return u"";
    Ref<String> text = document->GetDocumentContent()->GetText(false);
    std::u16string out = text ? std::u16string(text->view()) : std::u16string();
    while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n')) out.pop_back();
    for (char16_t& c : out)
        if (c == u'\n' || c == u'\v') c = u'\r';
    return out;
}

// A slide's objects in order, the members of its groups in their places (a slide-show record keeps
// its placeholders in a group): each has a view of its own on the slide.
std::vector<TessaryObjectBase*> slideLeavesOf(SlideBase* slide) {
    std::vector<TessaryObjectBase*> leaves;
    std::function<void(TessaryObjectBase*)> walk = [&](TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object)) {
            for (const auto& member : group->m_pSubObjects) walk(member.get());
            return;
        }
        if (object) leaves.push_back(object);
    };
    for (uint32_t j = 0; slide && j < slide->GetObjectCount(); ++j) walk(slide->GetObjectAtIndex(j));
    return leaves;
}

std::vector<SlideRecord> deckRecordOf(PresentationDocument* deck) {
    std::vector<SlideRecord> record;
    for (uint32_t i = 0; i < deck->GetSlideCount(); ++i) {
        SlideBase* slide = deck->slideAtIndex(i);
        SlideRecord r;
        r.hidden = cast<Slide>(slide) && cast<Slide>(slide)->GetHidden();
        for (TessaryObjectBase* object : slideLeavesOf(slide)) {
            ShapeRecord s;
            s.text = shapeTextOf(object);
            if (auto* shape = cast<TessaryGraphicObjectBase>(object))
                s.background = IsDrawingBackgroundShape(shape) || shape->m_bBackground_;
            object->GetExtent(&s.x0, &s.y0, &s.x1, &s.y1);
            r.shapes.push_back(s);
        }
        record.push_back(r);
    }
    return record;
}

// Where the deck differs from the record, boxes within the tolerance; empty when it does not.
// A drawing's background shape has no place among the shapes a person sees (the slide-show writer
// keeps it at the drawing's end): it is left out of the comparison.
std::vector<ShapeRecord> seenShapes(const SlideRecord& slide) {
    std::vector<ShapeRecord> seen;
    for (const ShapeRecord& shape : slide.shapes)
        if (!shape.background) seen.push_back(shape);
    return seen;
}

std::string deckDifference(const std::vector<SlideRecord>& held, const std::vector<SlideRecord>& record,
                           double tolerance) {
    if (held.size() != record.size())
        return std::to_string(held.size()) + " slides, the record has " + std::to_string(record.size());
    for (size_t i = 0; i < record.size(); ++i) {
        const std::string slide = "slide " + std::to_string(i);
        if (held[i].hidden != record[i].hidden) return slide + " hidden " + std::to_string(held[i].hidden);
        const std::vector<ShapeRecord> heldShapes = seenShapes(held[i]), recordShapes = seenShapes(record[i]);
        if (heldShapes.size() != recordShapes.size())
            return slide + " has " + std::to_string(heldShapes.size()) + " shapes, the record " +
                   std::to_string(recordShapes.size());
        for (size_t j = 0; j < recordShapes.size(); ++j) {
            const ShapeRecord &h = heldShapes[j], &r = recordShapes[j];
            const std::string shape = slide + " shape " + std::to_string(j);
            if (h.text != r.text)
                return shape + " reads \"" + slideUTF8(h.text) + "\", the record \"" + slideUTF8(r.text) + "\"";
            if (std::abs(h.x0 - r.x0) > tolerance || std::abs(h.y0 - r.y0) > tolerance ||
                std::abs(h.x1 - r.x1) > tolerance || std::abs(h.y1 - r.y1) > tolerance)
                return shape + " is at " + std::to_string(h.x0) + "," + std::to_string(h.y0) + "-" +
                       std::to_string(h.x1) + "," + std::to_string(h.y1) + ", the record " + std::to_string(r.x0) +
                       "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," + std::to_string(r.y1);
        }
    }
    return "";
}

// The record as read_saves.py lists a deck: "slide|HIDDEN|" (no notes are typed), then
// "shape|X|Y|W|H|TEXT" a shape in order, in inches, "?" for a box the script did not place.
std::string deckListing(const std::vector<SlideRecord>& record) {
    std::string lines;
    auto inches = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", v);
        return std::string(buffer);
    };
    for (const SlideRecord& slide : record) {
        lines += std::string("slide|") + (slide.hidden ? "1" : "0") + "|\n";
        for (const ShapeRecord& s : slide.shapes) {
            if (s.background) continue;
            lines += "shape|";
            if (s.added)
                lines += inches(s.x0) + "|" + inches(s.y0) + "|" + inches(s.x1 - s.x0) + "|" + inches(s.y1 - s.y0);
            else lines += "?|?|?|?";
            lines += "|" + slideUTF8(s.text) + "\n";
        }
    }
    return lines;
}

struct SlideEditCase {
    const char* name;
    const char* fixture;  // under tests/fixtures/presentation/editor
    Size window;
};

// The deck copied into a fresh documents folder and opened as the file browser opens it.
struct SlideCheckEditor {
    HeadlessHost host;
    TemporaryFolder folder;
    ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string path;

    explicit SlideCheckEditor(const SlideEditCase& c) : host(c.window) {
        std::filesystem::create_directory(folder.native("Documents"));
        platformstore::setDocumentsFolder(folder.native("Documents"));
        path = folder.native(std::string("Documents/") + c.fixture);
        std::filesystem::copy_file(std::string(TSR_FIXTURES_DIR) + "/presentation/editor/" + c.fixture, path);
        item->setFilename(String::fromUTF8(path));
        item->setName(String::fromUTF8(c.fixture));
        bool asynchronous = false, password = false;
        EXPECT_TRUE(item->load(true, &asynchronous, &password)) << c.fixture;
        Ref<AbstractOfficeDocumentViewController> made =
            DetailViewController::makeEditor(DetailViewController::editorKindForItem(item.get()));
        editor = Ref<PresentationViewController>(dynamic_cast<PresentationViewController*>(made.get()));
        if (!editor) return;
        editor->setShowSaveButton(true);
        OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
    }
    ~SlideCheckEditor() {
        if (editor) editor->StopAutoSaveTimer();
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        PresentationViewController::setExternalWindowSource(nullptr);
        platformstore::setDocumentsFolder(std::nullopt);
    }
    PresentationDocument* deck() const { return editor->presentationDocument(); }
    ScrollingSlideList* strip() const { return editor->scrollingSlideList(); }
    SingleSlideView* slideView() const { return editor->singleSlideView(); }
    // The slide the editor shows, which edits on the slide go to (after a carry the strip selects
    // the slide carried while the editor goes on showing the one it showed).
    int32_t current() const { return deck()->FindSlideIndex(slideView()->GetSlide()); }

    void bringIntoView(int32_t i) {
        const Rect r = strip()->GetSlideRectAtIndex(i), visible = strip()->bounds();
        if (r.origin.x >= visible.origin.x && r.origin.y >= visible.origin.y &&
            r.origin.x + r.size.width <= visible.origin.x + visible.size.width &&
            r.origin.y + r.size.height <= visible.origin.y + visible.size.height - 40)
            return;
        strip()->setContentOffset({strip()->isVertical() ? 0 : std::max(0.0, double(r.origin.x) - 20),
                                   strip()->isVertical() ? std::max(0.0, double(r.origin.y) - 20) : 0});
        host.runUntilIdle();
    }
    // The strip scrolled so that the two thumbnails lie about its middle, clear of the ends where a
    // carried thumbnail scrolls the strip on.
    void centreOn(int32_t a, int32_t b) {
        const Rect ra = strip()->GetSlideRectAtIndex(a), rb = strip()->GetSlideRectAtIndex(b);
        const bool vertical = strip()->isVertical();
        const double middle = vertical ? (ra.origin.y + rb.origin.y + rb.size.height) / 2
                                       : (ra.origin.x + rb.origin.x + rb.size.width) / 2;
        const double visible = vertical ? strip()->bounds().size.height : strip()->bounds().size.width;
        const double content = vertical ? strip()->contentSize().height : strip()->contentSize().width;
        const double offset = std::clamp(middle - visible / 2, 0.0, std::max(0.0, content - visible));
        strip()->setContentOffset({vertical ? 0 : float(offset), vertical ? float(offset) : 0});
        host.runUntilIdle();
    }
    void tapThumbnail(int32_t i) {
        bringIntoView(i);
        host.advance(1);
        host.tap(StripThumbnailCentre(strip(), i));
        host.advance(0.4);
        host.runUntilIdle();
    }
    // A second tap on the selected slide opens its menu; then a tap on the item.
    void menuCommand(int32_t slide, const std::string& action) {
        tapThumbnail(slide);
        host.tap(StripThumbnailCentre(strip(), slide));
        host.runUntilIdle();
        TapShownMenuAction(host, action);
    }
    // The frame view of the shown slide's object, and its rectangle in the window.
    BaseOfficeDocumentFrameView* frameOf(size_t object) const {
        const std::vector<TessaryObjectBase*> leaves = slideLeavesOf(slideView()->GetSlide());
        if (object >= leaves.size()) return nullptr;
        TessaryObjectBase* wanted = leaves[object];
        for (const Ref<BaseOfficeDocumentFrameView>& view : slideView()->viewObjects())
            if (view->GetQuilletObjectBase() == wanted) return view.get();
        return nullptr;
    }
    static Rect inWindow(UIView* view) { return view->convertRectToView(view->bounds(), nullptr); }
    // The point in the window of the double tap that starts typing at the end of the object's
    // first line, and whether a shape above it covers that point.
    Point typingPoint(size_t object) const {
        auto* view = dynamic_cast<ShapeFrameView*>(frameOf(object));
        if (!view) return {-1, -1};
        const Rect box = view->convertRectToView(view->GetTextFrame(), nullptr);
        return {float(box.origin.x + box.size.width - 12), float(box.origin.y + 12)};
    }
    bool coveredAbove(size_t object, Point p) const {
        const size_t count = slideLeavesOf(slideView()->GetSlide()).size();
        for (size_t above = object + 1; above < count; ++above)
            if (BaseOfficeDocumentFrameView* view = frameOf(above)) {
                const Rect f = inWindow(view);
                if (p.x >= f.origin.x && p.x <= f.origin.x + f.size.width && p.y >= f.origin.y &&
                    p.y <= f.origin.y + f.size.height)
                    return true;
            }
        return false;
    }
    // Window points an inch of the slide takes as it is shown.
    double pointsPerInch() const { return inWindow(slideView()).size.width / slideView()->slideWidth(); }
    void tapAt(Point at) {
        host.advance(1);
        host.touchDown(0, at);
        host.advance(0.02);
        host.touchUp(0, at);
        host.advance(1);
        host.runUntilIdle();
    }
    // A place on the slide clear of every shape's view, handles and all: a corner or an edge's
    // middle; none when shapes cover them all.
    std::optional<Point> clearPlace() const {
        // What shows of the slide: the scroll view it lies in stands above the keyboard.
        const Rect r = RectIntersection(inWindow(slideView()), inWindow(slideView()->superview()));
        if (!(r.size.width > 8 && r.size.height > 8)) return std::nullopt;
        const float x0 = r.origin.x + 3, y0 = r.origin.y + 3, x1 = r.origin.x + r.size.width - 3,
                    y1 = r.origin.y + r.size.height - 3, xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        for (const Point p : {Point{x1, y1}, Point{x0, y1}, Point{x1, y0}, Point{x0, y0}, Point{xm, y1}, Point{xm, y0},
                              Point{x0, ym}, Point{x1, ym}}) {
            bool covered = false;
            for (const Ref<BaseOfficeDocumentFrameView>& view : slideView()->viewObjects()) {
                const Rect f = inWindow(view.get());
                covered = covered || (p.x >= f.origin.x && p.x <= f.origin.x + f.size.width && p.y >= f.origin.y &&
                                      p.y <= f.origin.y + f.size.height);
            }
            if (!covered) return p;
        }
        return std::nullopt;
    }
    // A place in sight on the scroll view beside the slide, where a finger lands on the scroll view
    // itself; none when the slide fills what shows.
    std::optional<Point> besideSlide() const {
        UIView* scroll = slideView()->superview();
        const Rect shows = inWindow(scroll), slide = inWindow(slideView());
        const Rect face = RectIntersection(slide, shows);
        const float xm = face.origin.x + face.size.width / 2, ym = face.origin.y + face.size.height / 2;
        const float left = (shows.origin.x + slide.origin.x) / 2, top = (shows.origin.y + slide.origin.y) / 2;
        const float right = (slide.origin.x + slide.size.width + shows.origin.x + shows.size.width) / 2;
        const float bottom = (slide.origin.y + slide.size.height + shows.origin.y + shows.size.height) / 2;
        for (const Point p : {Point{left, ym}, Point{right, ym}, Point{xm, top}, Point{xm, bottom}})
            if (!RectContainsPoint(slide, p) && RectContainsPoint(RectInset(shows, 2, 2), p) &&
                host.window()->hitTest(p, nullptr) == scroll)
                return p;
        return std::nullopt;
    }
    // A tap on nothing, which ends an editing and lets the selection go: on the slide clear of its
    // shapes or beside the slide, every other time beside it where both are in sight. The editor's
    // scrolling to the text edited and back is let end first, so that the finger lands where it
    // was aimed.
    void tapNothing() {
        host.advance(1);
        host.runUntilIdle();
        const std::optional<Point> face = clearPlace(), beside = besideSlide();
        const bool besideNow = beside && (!face || ++tapsOnNothing % 2 == 0);
        ASSERT_TRUE(face || beside) << "no place clear of the slide's shapes";
        tapAt(besideNow ? *beside : *face);
        ASSERT_EQ(slideView()->activeFrameView(), nullptr) << "a tap " << (besideNow ? "beside" : "on") << " the slide";
    }
    uint64_t tapsOnNothing = 0;
    // A double tap at the right end of the shape's first line, the words typed there, and a tap on
    // nothing to end the editing.
    void typeInto(size_t object, const std::u16string& typed) {
        auto* view = dynamic_cast<ShapeFrameView*>(frameOf(object));
        ASSERT_NE(view, nullptr);
        const Rect box = view->convertRectToView(view->GetTextFrame(), nullptr);
        const Point at{float(box.origin.x + box.size.width - 12), float(box.origin.y + 12)};
        DoubleTapToType(host, at);
        ASSERT_TRUE(view->IsEditingText()) << "shape " << object;
        ASSERT_TRUE(host.insertText(typed));
        // Where the keyboard leaves no part of the slide clear in sight (a phone), the keyboard
        // button ends the editing first and leaves the shape selected.
        UIBarButtonItem* keyboard = editor->navigationItem()->rightBarButtonItem();
        if (!clearPlace() && keyboard) {
            EXPECT_TRUE(keyboard->sendAction());
            host.advance(0.5);
            host.runUntilIdle();
            EXPECT_FALSE(view->IsEditingText());
        }
        tapNothing();
        EXPECT_FALSE(view->IsEditingText());
    }
    // Saved as a person saves: the tablet's "Save" beside "Close" and its sheet's "Save", the
    // phone's command menu.
    void save() {
        if (PresentationToolbar* toolbar = editor->presentationToolbar()) {
            for (const Ref<UIBarButtonItem>& entry : toolbar->itemsToAdd())
                if (auto* group = dynamic_cast<MenuItem*>(entry.get()))
                    for (const Ref<MenuItem>& sub : group->subItems())
                        if (sub->title() && sub->title()->toUTF8() == "Save") {
                            ASSERT_TRUE(sub->sendAction());
                            host.advance(1);
                            host.runUntilIdle();
                            return;
                        }
            FAIL() << "no Save entry";
        }
        UIBarButtonItem* substitute = editor->substituteLeftBarButtonItem();
        auto* bar = substitute ? dynamic_cast<UIToolbar*>(substitute->customView()) : nullptr;
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->items().size(), 2u);
        ASSERT_TRUE(bar->items()[1]->sendAction());
        host.runUntilIdle();
        ASSERT_TRUE(TapActionSheetButton(host, 0)) << "the save button shows its sheet";
        host.advance(1);
        host.runUntilIdle();
    }
};

}  // namespace

TEST(SlideEditorEditCheck, SeededEditsThroughTheEditorReadBackByOurReaderAndOthers) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", 40);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    const uint64_t every = EditCheckSetting("TSR_EDIT_CHECK_READ_EVERY", 3);
    const SlideEditCase cases[] = {
        {".pptx", "editor.pptx", HeadlessHost::kTabletSize},
        {".ppt", "editor.ppt", HeadlessHost::kPhoneSize},
    };
    const char* onlyForm = std::getenv("TSR_EDIT_CHECK_FORM");
    for (const SlideEditCase& c : cases) {
        if (onlyForm && *onlyForm && std::string(onlyForm) != c.name) continue;
        SCOPED_TRACE(c.name);
        const bool ppt = std::string(c.name) == ".ppt";
        std::mt19937_64 random(seed + (ppt ? 1 : 0));
        IndependentSaveReading reading(every);
        uint64_t edits = 0, saves = 0, editors = 0;
        while (edits < wanted) {
            SlideCheckEditor on(c);
            ++editors;
            ASSERT_NE(on.editor, nullptr);
            std::vector<SlideRecord> record = deckRecordOf(on.deck());
            ASSERT_EQ(record.size(), 6u);
            std::string steps;
            for (int step = 0; step < 25 && edits < wanted; ++step, ++edits) {
                const int32_t shown = on.current();
                ASSERT_GE(shown, 0);
                std::string what;
                switch (random() % 12) {
                    case 0: {  // another slide chosen on the strip
                        const int32_t to = int32_t(random() % record.size());
                        on.tapThumbnail(to);
                        what = "chose slide " + std::to_string(to);
                        break;
                    }
                    case 1: {  // a slide added through "+" and the chooser's cell of a layout
                        if (record.size() >= 9) break;
                        static const int32_t kLayouts[] = {kSlideLayoutBlank, kSlideLayoutTitleSlide,
                                                           kSlideLayoutTitleAndContent, kSlideLayoutTwoContent};
                        const int32_t layout = kLayouts[random() % 4];
                        AddSlideThroughChooser(on.host, on.editor.get(), layout);
                        // It goes at the end, with its layout's placeholders, as the editor placed them.
                        const std::vector<SlideRecord> now = deckRecordOf(on.deck());
                        ASSERT_EQ(now.size(), record.size() + 1);
                        for (const ShapeRecord& s : now.back().shapes) EXPECT_EQ(s.text, u"");
                        record.push_back(now.back());
                        what = "added a slide of layout " + std::to_string(layout);
                        break;
                    }
                    case 2: {  // a slide duplicated through the strip's menu
                        if (record.size() >= 9) break;
                        const int32_t i = int32_t(random() % record.size());
                        on.menuCommand(i, "duplicate");
                        // The copy leaves out a slide-show drawing's background shape, which
                        // the copy's own drawing makes again when it is written.
                        SlideRecord copy = record[size_t(i)];
                        std::erase_if(copy.shapes, [](const ShapeRecord& shape) { return shape.background; });
                        record.insert(record.begin() + i + 1, copy);
                        what = "duplicated slide " + std::to_string(i);
                        break;
                    }
                    case 3: {  // hidden or shown again through the strip's menu
                        const int32_t i = int32_t(random() % record.size());
                        const bool hide = !record[size_t(i)].hidden;
                        on.menuCommand(i, hide ? "hideSlide" : "unhideSlide");
                        record[size_t(i)].hidden = hide;
                        what = std::string(hide ? "hid" : "showed") + " slide " + std::to_string(i);
                        break;
                    }
                    case 4: {  // deleted through the strip's menu while another stays
                        if (record.size() < 2) break;
                        const int32_t i = int32_t(random() % record.size());
                        on.menuCommand(i, "delete:");
                        record.erase(record.begin() + i);
                        what = "deleted slide " + std::to_string(i);
                        break;
                    }
                    case 5: {  // moved on the strip by a long press and a drag
                        if (record.size() < 2) break;
                        // Up to two places up or down, the strip scrolled to show both clear of
                        // its ends (a finger held near an end scrolls the strip on under it).
                        const int32_t from = int32_t(random() % record.size());
                        const int32_t last = int32_t(record.size()) - 1;
                        int32_t to = std::clamp(from + int32_t(random() % 5) - 2, 0, last);
                        if (to == from) to = from == last ? from - 1 : from + 1;
                        on.centreOn(std::min(from, to), std::max(from, to));
                        ASSERT_TRUE(DragStripThumbnail(on.host, on.strip(), from, to));
                        const SlideRecord moved = record[size_t(from)];
                        record.erase(record.begin() + from);
                        record.insert(record.begin() + to, moved);
                        what = "moved slide " + std::to_string(from) + " to " + std::to_string(to);
                        break;
                    }
                    case 6:
                    case 7: {  // a word typed at the end of a one-line text of the shown slide
                        SlideRecord& slide = record[size_t(shown)];
                        if (slide.shapes.empty()) break;
                        const size_t j = random() % slide.shapes.size();
                        ShapeRecord& shape = slide.shapes[j];
                        // Into a short text, which lies on one line: the double tap at its line's
                        // end puts the caret at the text's end.
                        if (shape.text.size() > 8 || shape.text.find(u'\r') != std::u16string::npos || shape.added ||
                            shape.background || on.coveredAbove(j, on.typingPoint(j)))
                            break;
                        std::u16string typed = shape.text.empty() ? u"" : u" ";
                        for (uint64_t n = 2 + random() % 5; n > 0; --n) typed.push_back(char16_t(u'a' + random() % 26));
                        on.typeInto(j, typed);
                        shape.text += typed;
                        what = "typed \"" + slideUTF8(typed) + "\" into shape " + std::to_string(j);
                        break;
                    }
                    case 8: {  // a rectangle added through the insert chooser's answer
                        if (record[size_t(shown)].shapes.size() >= 6) break;
                        on.editor->shapeChosen(make<QuilletRectangle>(nullptr).get());
                        on.host.runUntilIdle();
                        const std::vector<SlideRecord> now = deckRecordOf(on.deck());
                        ASSERT_EQ(now[size_t(shown)].shapes.size(), record[size_t(shown)].shapes.size() + 1) << steps;
                        ShapeRecord added = now[size_t(shown)].shapes.back();
                        added.added = true;
                        record[size_t(shown)].shapes.push_back(added);
                        on.tapNothing();
                        what = "added a rectangle";
                        break;
                    }
                    case 9:
                    case 10: {  // an added shape moved by a drag, or resized by its corner handle
                        SlideRecord& slide = record[size_t(shown)];
                        std::vector<size_t> added;
                        for (size_t j = 0; j < slide.shapes.size(); ++j)
                            if (slide.shapes[j].added) added.push_back(j);
                        if (added.empty()) break;
                        // The one on top, whose middle and corner no other shape covers.
                        const size_t j = added.back();
                        if (j + 1 != slide.shapes.size()) break;
                        BaseOfficeDocumentFrameView* view = on.frameOf(j);
                        ASSERT_NE(view, nullptr);
                        const Rect r = SlideCheckEditor::inWindow(view);
                        const Point middle{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
                        on.tapAt(middle);
                        const double dx = double(int(random() % 41) - 20), dy = double(int(random() % 41) - 20);
                        const double ppi = on.pointsPerInch();
                        ShapeRecord& shape = slide.shapes[j];
                        if (random() % 2) {
                            on.host.drag(middle, {float(middle.x + dx), float(middle.y + dy)}, 6, 0.3);
                            shape.x0 += dx / ppi;
                            shape.x1 += dx / ppi;
                            shape.y0 += dy / ppi;
                            shape.y1 += dy / ppi;
                            what = "moved shape " + std::to_string(j) + " by " + std::to_string(int(dx)) + "," +
                                   std::to_string(int(dy));
                        } else {
                            // The handle sits 18 view points inside the frame's corner.
                            const double inset = 18 * r.size.width / view->bounds().size.width;
                            const Point corner{float(r.origin.x + r.size.width - inset),
                                               float(r.origin.y + r.size.height - inset)};
                            const double grow = std::abs(dx) + 8, taller = std::abs(dy) + 8;
                            const Point end{float(corner.x + grow), float(corner.y + taller)};
                            // Within what shows of the slide: past it the finger is on the strip
                            // or the toolbar.
                            const Rect shows =
                                RectIntersection(SlideCheckEditor::inWindow(on.slideView()),
                                                 SlideCheckEditor::inWindow(on.slideView()->superview()));
                            if (end.x > shows.origin.x + shows.size.width - 4 ||
                                end.y > shows.origin.y + shows.size.height - 4) {
                                on.tapNothing();
                                break;
                            }
                            on.host.drag(corner, end, 4, 0.2);
                            // The handle follows the finger: the corner goes where the finger let go.
                            const Rect page = SlideCheckEditor::inWindow(on.slideView());
                            shape.x1 = (end.x - page.origin.x) / ppi;
                            shape.y1 = (end.y - page.origin.y) / ppi;
                            what = "resized shape " + std::to_string(j);
                        }
                        on.host.runUntilIdle();
                        on.tapNothing();
                        break;
                    }
                    case 11: {  // saved from the command menu, and read back
                        on.save();
                        const std::vector<uint8_t> bytes = ReadFileBytes(on.path);
                        Ref<Data> saved = Data::create(bytes.data(), bytes.size());
                        ErrorOb error;
                        Ref<PresentationDocument> read =
                            ppt ? PPTReaderWriter::PresentationFromPPTData(saved.get(), &error, nullptr)
                                : PPTXReaderWriter::PresentationFromPPTXData(saved.get(), &error, nullptr);
                        ASSERT_NE(read, nullptr) << steps;
                        // The slide-show records keep 1/576 inch, the package 1/914400.
                        ASSERT_EQ(deckDifference(deckRecordOf(read.get()), record, 0.004), "")
                            << "our reader, seed " << seed << ", editor " << editors << ", after:" << steps;
                        reading.Take(saved.get(), c.name, deckListing(record));
                        ++saves;
                        what = "saved";
                        break;
                    }
                }
                steps += "\n  " + std::to_string(step) + ": " + (what.empty() ? "nothing" : what);
                ASSERT_EQ(deckDifference(deckRecordOf(on.deck()), record, 0.004), "")
                    << "seed " << seed << ", editor " << editors << ", after:" << steps;
            }
        }
        PrintEditorCheckRun(c.name, editors, edits, saves, reading, seed);
    }
}

// Words typed into a title placeholder of LibreOffice's deck leave its box where it was.
TEST(SlideEditorEditCheck, TypingIntoATitleLeavesItsBoxWhereItWas) {
    for (const SlideEditCase& c : {SlideEditCase{".pptx", "editor.pptx", HeadlessHost::kTabletSize},
                                   SlideEditCase{".ppt", "editor.ppt", HeadlessHost::kPhoneSize}}) {
        SCOPED_TRACE(c.name);
        SlideCheckEditor on(c);
        ASSERT_NE(on.editor, nullptr);
        std::vector<SlideRecord> record = deckRecordOf(on.deck());
        size_t title = 0;
        while (title < record[0].shapes.size() && !on.frameOf(title)) ++title;
        ASSERT_LT(title, record[0].shapes.size());
        on.typeInto(title, u" typed");
        record[0].shapes[title].text += u" typed";
        EXPECT_EQ(deckDifference(deckRecordOf(on.deck()), record, 0.001), "");
    }
}

// A thumbnail carried on the strip to its neighbour's place lands there, up the strip as down it.
TEST(SlideEditorEditCheck, AThumbnailCarriedToANeighboursPlaceLandsThere) {
    struct Carry {
        int32_t from, to;
    };
    for (const SlideEditCase& c : {SlideEditCase{".pptx", "editor.pptx", HeadlessHost::kTabletSize},
                                   SlideEditCase{".ppt", "editor.ppt", HeadlessHost::kPhoneSize}})
        for (const Carry carry :
             {Carry{0, 1}, Carry{1, 0}, Carry{3, 2}, Carry{2, 3}, Carry{4, 2}, Carry{1, 3}, Carry{5, 4}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(carry.from) + " to " + std::to_string(carry.to));
            SlideCheckEditor on(c);
            ASSERT_NE(on.editor, nullptr);
            std::vector<SlideRecord> record = deckRecordOf(on.deck());
            on.centreOn(std::min(carry.from, carry.to), std::max(carry.from, carry.to));
            ASSERT_TRUE(DragStripThumbnail(on.host, on.strip(), carry.from, carry.to));
            const SlideRecord moved = record[size_t(carry.from)];
            record.erase(record.begin() + carry.from);
            record.insert(record.begin() + carry.to, moved);
            EXPECT_EQ(deckDifference(deckRecordOf(on.deck()), record, 0.001), "");
        }
}

// A rectangle just added stays selected; its slide duplicated through the strip's menu, the copy's
// rectangle tapped and dragged by some points moves that far, and the original's stays where it
// was. The selection of the slide shown before was kept, so the drag moved both, each by a part
// of the finger's way.
TEST(SlideEditorEditCheck, AShapeDraggedOnADuplicatedSlideMovesTheCopyAsFarAsTheFinger) {
    for (const SlideEditCase& c : {SlideEditCase{".pptx", "editor.pptx", HeadlessHost::kTabletSize},
                                   SlideEditCase{".ppt", "editor.ppt", HeadlessHost::kPhoneSize}}) {
        SCOPED_TRACE(c.name);
        SlideCheckEditor on(c);
        ASSERT_NE(on.editor, nullptr);
        ASSERT_EQ(on.current(), 0);
        on.editor->shapeChosen(make<QuilletRectangle>(nullptr).get());
        on.host.runUntilIdle();
        ASSERT_NE(on.slideView()->activeFrameView(), nullptr);
        on.menuCommand(0, "duplicate");
        ASSERT_EQ(on.current(), 1);
        std::vector<SlideRecord> record = deckRecordOf(on.deck());
        const size_t j = record[1].shapes.size() - 1;
        BaseOfficeDocumentFrameView* view = on.frameOf(j);
        ASSERT_NE(view, nullptr);
        const Rect r = SlideCheckEditor::inWindow(view);
        const Point middle{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        on.tapAt(middle);
        EXPECT_EQ(on.slideView()->selectedObjects().size(), 1u);
        const double dx = 13, dy = -7, ppi = on.pointsPerInch();
        on.host.drag(middle, {float(middle.x + dx), float(middle.y + dy)}, 6, 0.3);
        on.host.runUntilIdle();
        ShapeRecord& moved = record[1].shapes[j];
        moved.x0 += dx / ppi, moved.x1 += dx / ppi, moved.y0 += dy / ppi, moved.y1 += dy / ppi;
        EXPECT_EQ(deckDifference(deckRecordOf(on.deck()), record, 0.004), "");
    }
}

// A tap on nothing ends the editing of a title slide's subtitle and lets the shape go, on the
// slide's empty face as beside the slide, where the scroll view holding it takes the finger; and
// it lets go of a shape only selected. Beside the slide a tap did nothing: the check's taps aimed
// at the slide's corner while the editor scrolled the subtitle into view landed there.
TEST(SlideEditorEditCheck, ATapOnNothingEndsAnEditingAndLetsTheShapeGo) {
    for (const SlideEditCase& c : {SlideEditCase{".pptx", "editor.pptx", HeadlessHost::kTabletSize},
                                   SlideEditCase{".ppt", "editor.ppt", HeadlessHost::kPhoneSize}})
        for (const bool beside : {false, true})
            for (const bool typing : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (beside ? " beside the slide" : " on the slide") +
                             (typing ? ", typing" : ", selected"));
                SlideCheckEditor on(c);
                ASSERT_NE(on.editor, nullptr);
                AddSlideThroughChooser(on.host, on.editor.get(), kSlideLayoutTitleSlide);
                const std::vector<SlideRecord> record = deckRecordOf(on.deck());
                ASSERT_EQ(on.current(), int32_t(record.size()) - 1);
                auto* subtitle = dynamic_cast<ShapeFrameView*>(on.frameOf(1));
                ASSERT_NE(subtitle, nullptr);
                const Rect box = SlideCheckEditor::inWindow(subtitle);
                const Point middle{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
                if (typing) {
                    DoubleTapToType(on.host, middle);
                    ASSERT_TRUE(subtitle->IsEditingText());
                    ASSERT_TRUE(on.host.insertText(u"words"));
                } else {
                    on.tapAt(middle);
                }
                ASSERT_EQ(on.slideView()->activeFrameView(), subtitle);
                on.host.advance(1);
                on.host.runUntilIdle();
                const std::optional<Point> at = beside ? on.besideSlide() : on.clearPlace();
                ASSERT_TRUE(at.has_value());
                on.tapAt(*at);
                EXPECT_FALSE(subtitle->IsEditingText());
                EXPECT_EQ(on.slideView()->activeFrameView(), nullptr);
                EXPECT_EQ(on.slideView()->selectedObjects().size(), 0u);
            }
}
