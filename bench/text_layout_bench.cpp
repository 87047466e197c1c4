// Text layout: 1 MB of mixed paragraphs (English and German in Liberation Sans, some with Chinese
// sentences, Arabic and Hebrew ones) laid out by framesetters into frames of a page's text area
// (468 by 648 points), frame after frame until the text ends, against Pango laying out the same
// paragraphs with a PangoLayout each at the same width, word wrapped, in the same face and size
// (goal: at most 1 / 1.5 of Pango's processor time). Both see only the faces of the project's font
// configuration: FONTCONFIG_FILE points Pango at a configuration of the same folders.
//   build/release/bench/bench_text_layout_bench
// prints both runs and the ratio. With --once COPIES the program lays out COPIES copies of the
// text once and exits, for callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*textLayoutBenchPass*'
//       build/release/bench/bench_text_layout_bench --once 1
// and the same with --once 2: twice the text should take at most 2.1 times the instructions.
#include <benchmark/benchmark.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Utf.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/TextFont.h"

namespace {

using namespace tsr;

constexpr double kTextLayoutBenchWidth = 468, kTextLayoutBenchHeight = 648;

// Paragraphs of words drawn from a fixed seed: mostly Latin, one in ten with a Chinese sentence,
// one in twenty Arabic and one in twenty Hebrew.
std::vector<std::string> textLayoutBenchParagraphs(size_t bytes) {
    static const char* kWords[] = {"the", "layout", "of",       "text",   "Tabelle",  "Größe",  "paragraph", "frame",
                                   "and", "words",  "line",     "breaks", "über",     "Straße", "number",    "cells",
                                   "in",  "a",      "document", "is",     "measured", "once",   "every",     "page"};
    static const char* kChinese = "电子表格把数字保存在单元格里，每个单元格可以包含一个数值。";
    static const char* kArabic = "يحفظ الجدول الأرقام في خلايا ويمكن أن تحتوي كل خلية على قيمة أو صيغة أو نص";
    static const char* kHebrew = "הגיליון שומר את המספרים בתאים וכל תא יכול להכיל ערך נוסחה או טקסט";
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> word(0, int(std::size(kWords)) - 1), kind(0, 19), length(40, 160);
    std::vector<std::string> paragraphs;
    size_t total = 0;
    while (total < bytes) {
        std::string paragraph;
        const int k = kind(random);
        if (k == 0) {
            for (int i = 0; i < 4; ++i) paragraph += std::string(i ? " " : "") + kArabic;
        } else if (k == 1) {
            for (int i = 0; i < 4; ++i) paragraph += std::string(i ? " " : "") + kHebrew;
        } else {
            for (int n = length(random); n > 0; --n)
                paragraph += std::string(paragraph.empty() ? "" : " ") + kWords[word(random)];
            if (k == 2 || k == 3) paragraph += std::string(" ") + kChinese;
        }
        total += paragraph.size() + 1;
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

struct TextLayoutBenchInput {
    std::vector<std::string> paragraphs;
    Ref<AttributedString> string;
};

TextLayoutBenchInput& textLayoutBenchInput() {
    static TextLayoutBenchInput input = [] {
        TextLayoutBenchInput made;
        made.paragraphs = textLayoutBenchParagraphs(1 << 20);
        std::string all;
        for (const std::string& paragraph : made.paragraphs) all += paragraph + "\n";
        Ref<MutableAttributedString> string =
            make<MutableAttributedString>(String::create(utf::decodeUTF8Lossy(all)).get());
        string->addAttribute(kCTFontAttributeName(), text::TextFont::fontWithName(u"LiberationSans", 11),
                             {0, string->length()});
        made.string = string;
        return made;
    }();
    return input;
}

// Frames of the page's size, one after another, until the text is laid out; answers the lines.
size_t textLayoutBenchPass(const AttributedString* string) {
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string);
    graphics::Path page;
    page.addRect({{0, 0}, {float(kTextLayoutBenchWidth), float(kTextLayoutBenchHeight)}});
    size_t lines = 0;
    int64_t at = 0;
    while (at < string->length()) {
        Ref<CTFrame> frame = setter->createFrame({at, 0}, page, nullptr);
        const CFRange visible = frame->visibleStringRange();
        if (visible.length <= 0) break;
        lines += frame->lines().size();
        at = visible.location + visible.length;
    }
    return lines;
}

void FramesetterPages(benchmark::State& state) {
    const AttributedString* string = textLayoutBenchInput().string.get();
    size_t lines = 0;
    for (auto _ : state) lines = textLayoutBenchPass(string);
    state.counters["lines"] = double(lines);
}

void PangoLayouts(benchmark::State& state) {
    const std::vector<std::string>& paragraphs = textLayoutBenchInput().paragraphs;
    PangoFontMap* fonts = pango_ft2_font_map_new();
    PangoContext* context = pango_font_map_create_context(fonts);
    PangoFontDescription* face = pango_font_description_from_string("Liberation Sans 11");
    // Pango's sizes are in points at its resolution: 72 dots an inch makes them the frame's points.
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(fonts), 72, 72);
    size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& paragraph : paragraphs) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, face);
            pango_layout_set_width(layout, int(kTextLayoutBenchWidth * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
            pango_layout_set_text(layout, paragraph.data(), int(paragraph.size()));
            lines += size_t(pango_layout_get_line_count(layout));
            g_object_unref(layout);
        }
    }
    state.counters["lines"] = double(lines);
    pango_font_description_free(face);
    g_object_unref(context);
    g_object_unref(fonts);
}

// The project's font folders, for Pango's fontconfig.
void textLayoutBenchFontConfiguration() {
    const char* path = "/tmp/tsr-text-layout-bench-fonts.conf";
    if (FILE* file = std::fopen(path, "w")) {
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig>\n", file);
        for (const char* dir : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/crosextra",
                                "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
                                "/usr/share/fonts/opentype/fonts-hosny-amiri", "/usr/share/fonts/truetype/ezra"})
            std::fprintf(file, "  <dir>%s</dir>\n", dir);
        std::fputs("  <cachedir prefix=\"xdg\">tessary/fontconfig</cachedir>\n</fontconfig>\n", file);
        std::fclose(file);
        setenv("FONTCONFIG_FILE", path, 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    textLayoutBenchFontConfiguration();
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int copies = std::atoi(argv[2]);
        if (copies <= 0) return 1;
        Ref<MutableAttributedString> string = make<MutableAttributedString>();
        for (int i = 0; i < copies; ++i) string->appendAttributedString(textLayoutBenchInput().string.get());
        const size_t lines = textLayoutBenchPass(string.get());
        std::printf("%d copies of %u units: %zu lines\n", copies, textLayoutBenchInput().string->length(), lines);
        return 0;
    }
    benchmark::RegisterBenchmark("FramesetterPages", FramesetterPages)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PangoLayouts", PangoLayouts)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"framesetter / Pango", "FramesetterPages", "PangoLayouts", 1 / 1.5},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
