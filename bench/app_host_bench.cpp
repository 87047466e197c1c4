// The browser host's frames: a full redraw of a 1024 × 768 window (a navigation bar, a text field,
// a button and a table of 30 rows, as the application's folder list) with its encoding into the
// tiles sent down, against the floor of the work: Cairo painting the same window's picture into an
// image and libpng (through Cairo) encoding it. Processor time a frame; goal <= 1.5. One typed
// character into the field: the tiles' count and bytes (goal <= 2 rectangles, < 20 KB).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <string>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserHost.h"

namespace {

using namespace tsr;

// Screen under test, acting as its own table data source: the table asks it for 30 rows and their
// cells while the host lays out and draws. The field is kept as a member because TypedCharacter
// reads and sets its text between turns.
class AppHostBenchList : public UIViewController, public UITableViewDataSource {
public:
    void loadView() override {
        Ref<UIView> root = make<UIView>(Rect{{0, 0}, {1024, 704}});
        root->setBackgroundColor(UIColor::whiteColor());
        root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        field = make<UITextField>(Rect{{10, 8}, {884, 32}});
        field->setBorderStyle(UITextField::BorderStyle::RoundedRect);
        field->setPlaceholder(u"New folder name"_s);
        root->addSubview(field);
        Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
        button->setFrame({{904, 8}, {110, 32}});
        button->setTitle(u"New Folder"_s, UIControlStateNormal);
        root->addSubview(button);
        Ref<UITableView> table = make<UITableView>(Rect{{0, 48}, {1024, 656}}, UITableView::StylePlain);
        table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        table->setDataSource(this);
        root->addSubview(table);
        setView(root);
    }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return 30; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        static const Ref<String> identifier = u"row"_s;
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        // A null result means no cell is free for reuse. The new cell carries the same identifier,
        // so a later dequeue can find it.
        if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
        // Set on every call, since a reused cell still holds another row's text. Rows count from
        // 0, so row 0 reads "Quarterly report 1.xlsx".
        cell->textLabel()->setText(String::fromUTF8("Quarterly report " + std::to_string(path.row + 1) + ".xlsx"));
        return cell;
    }
    Ref<UITextField> field;
};

// Shared starting state of the three benchmarks: the list inside a navigation controller, a tab
// connected and one turn already run.
struct AppHostBenchWindow {
    AppHostBenchWindow() {
        list = make<AppHostBenchList>();
        list->setTitle(u"Documents"_s);
        host.window()->setRootViewController(make<UINavigationController>(list));
        host.tabConnected();
        // The first turn's messages are dropped here, so the first frame stays out of the timed
        // loops. CairoPaintAndPNG also needs this turn, as it reads the compositor's picture
        // without running one itself.
        host.turn();
    }
    BrowserHost host;
    Ref<AppHostBenchList> list;
};

void OursFullRedraw(benchmark::State& state) {
    AppHostBenchWindow window;
    size_t bytes = 0;
    for (auto _ : state) {
        // Nothing in the window changes between iterations, so the whole bounds are marked damaged
        // to make each turn redraw everything.
        window.host.window()->addDamage(window.host.window()->bounds());
        for (const BrowserOutgoing& message : window.host.turn()) bytes += message.bytes.size();
    }
    state.counters["bytes_a_frame"] = double(bytes) / double(state.iterations());
}

// Cairo hands over the PNG in pieces, so each call appends to the string passed as closure. Any
// status other than success would stop the writing.
cairo_status_t appHostBenchAppend(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void CairoPaintAndPNG(benchmark::State& state) {
    AppHostBenchWindow window;
    const graphics::Image* picture = window.host.compositor().image();
    // The copy below moves raw 4-byte pixels without converting them, so any other format has to
    // be turned away first.
    if (!picture || picture->format() != graphics::ImageFormat::ARGB32) {
        state.SkipWithError("no ARGB picture of the window");
        return;
    }
    cairo_surface_t* source =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(picture->width()), int(picture->height()));
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards,
    // or it may go on using stale contents.
    cairo_surface_flush(source);
    const int stride = cairo_image_surface_get_stride(source);
    // Copied row by row because the two images may pad their rows differently. At a width of 1024,
    // each row moves 4096 bytes and the padding is skipped.
    for (uint32_t y = 0; y < picture->height(); ++y)
        std::memcpy(cairo_image_surface_get_data(source) + size_t(y) * stride,
                    picture->bytes() + size_t(y) * picture->bytesPerRow(), size_t(picture->width()) * 4);
    cairo_surface_mark_dirty(source);
    size_t bytes = 0;
    for (auto _ : state) {
        // Target and PNG string are made anew in each iteration, so their allocation is part of
        // the measured floor. RGB24 has no alpha, so the PNG is written without an alpha channel.
        cairo_surface_t* target =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(picture->width()), int(picture->height()));
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::string png;
        cairo_surface_write_to_png_stream(target, appHostBenchAppend, &png);
        bytes += png.size();
        cairo_surface_destroy(target);
    }
    cairo_surface_destroy(source);
    state.counters["bytes_a_frame"] = double(bytes) / double(state.iterations());
}

// A character typed into the focused field: what goes down for it.
void TypedCharacter(benchmark::State& state) {
    AppHostBenchWindow window;
    BrowserMessageError error;
    // The point falls in the field: x 300 lies between 10 and 894, and y 68 is its middle (8 + 32
    // / 2 = 24) when the content starts 44 down, under the navigation bar.
    window.host.receiveText("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":300,\"y\":68}]}", error);
    window.host.receiveText("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":300,\"y\":68}]}", error);
    // Sends what the tap itself changed before the loop, so those bytes are not charged to the
    // first character.
    window.host.turn();
    size_t bytes = 0, tiles = 0, most = 0;
    for (auto _ : state) {
        window.host.receiveText("{\"t\":\"text\",\"text\":\"a\"}", error);
        size_t frame = 0;
        for (const BrowserOutgoing& message : window.host.turn()) {
            frame += message.bytes.size();
            // A binary message holds its tile count in bytes 1 and 2, low byte first: 2 then 1
            // gives 2 + 256 = 258. The casts keep a byte of 128 or more from turning negative
            // where char is signed.
            if (message.binary) tiles += uint8_t(message.bytes[1]) | uint8_t(message.bytes[2]) << 8;
        }
        bytes += frame;
        most = std::max(most, frame);
        // Keeps the text from growing through all 200 iterations. The redraw this causes goes out
        // with the next character's turn, so it counts in that frame's bytes and possibly in
        // most_bytes.
        if (window.list->field->text() && window.list->field->text()->view().size() > 40)
            window.list->field->setText(u""_s);
    }
    state.counters["bytes_a_character"] = double(bytes) / double(state.iterations());
    state.counters["most_bytes"] = double(most);
    state.counters["tiles_a_character"] = double(tiles) / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    // A fixed iteration count becomes part of the reported name, as "/iterations:1000". The
    // reporter's entry below spells out both names, so a changed count must be changed there too.
    benchmark::RegisterBenchmark("OursFullRedraw", OursFullRedraw)->Iterations(1000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CairoPaintAndPNG", CairoPaintAndPNG)->Iterations(1000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TypedCharacter", TypedCharacter)->Iterations(200)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"full redraw and tiles / Cairo paint and PNG", "OursFullRedraw/iterations:1000",
         "CairoPaintAndPNG/iterations:1000", 1.5},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
