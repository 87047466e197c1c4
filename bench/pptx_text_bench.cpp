// The text of every shape of a slide-show package read with what it inherits, as
// bench/pptx_text_bench.py times it against a Python script (lxml) and counts its instructions
// under callgrind:
//   build/release/bench/bench_pptx_text_bench IN.pptx
// reads IN into a PPTXDocument and loads every slide with its layout, master and theme first;
// then, timed in processor time, reads every "p:sp" text body of every slide through the slide's
// set-up helper into a document (body values, paragraph and run properties looked up through
// the layout, master, text styles and theme). It prints the bodies, paragraphs and runs read and
// the processor seconds of that phase only. Under callgrind only that phase is collected when
// valgrind is started with --collect-atstart=no.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// Without valgrind's headers the program still builds; callgrind then counts the whole run.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"

namespace {

struct TextBenchCounts {
    unsigned bodies = 0, paragraphs = 0, objects = 0;
};

// Shapes in groups too: their text inherits as a top-level shape's does.
void readTextOfShapeTree(tsr::PPTXSlide* slide, tsr::XMLTag* tree, TextBenchCounts& counts) {
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        tsr::XMLTag* shape = tree->GetSubTag(i);
        if (shape->MatchName(u"p:grpSp")) {
            readTextOfShapeTree(slide, shape, counts);
            continue;
        }
        tsr::XMLTag* body =
            shape->MatchName(u"p:sp") ? tsr::OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody") : nullptr;
        if (!body) continue;
        auto helper = tsr::make<tsr::PPTXSetupShapeHelper>(slide);
        auto nvSpPr = tsr::make<tsr::OpenXMLNvSpPr>(shape);
        helper->GetETAT(body, nvSpPr.get());
        helper->GetLeftInset(body, nvSpPr.get());
        helper->GetWrapText(body, nvSpPr.get());
        tsr::Ref<tsr::Document1> document = helper->DocumentFromTxBody_(body, nvSpPr.get(), nullptr, nullptr);
        tsr::Section1* section = document ? document->GetSection(0) : nullptr;
        ++counts.bodies;
        for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
            auto* paragraph = tsr::cast<tsr::Paragraph1>(section->GetObjectEx(p));
            if (!paragraph) continue;
            ++counts.paragraphs;
            counts.objects += paragraph->GetObjectCount();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IN.pptx\n", argv[0]);
        return 2;
    }
    auto package = tsr::make<tsr::PPTXDocument>();
    if (!package->DoReadFromFile(tsr::String::fromUTF8(argv[1]).get())) {
        std::fprintf(stderr, "%s: not read\n", argv[1]);
        return 1;
    }
    tsr::PPTXPresentation* presentation = package->GetPPTXPresentation();
    std::vector<tsr::XMLTag*> trees;
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
        tsr::PPTXSlide* slide = presentation->GetSlide(i);
        tsr::Ref<tsr::PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
        tsr::Ref<tsr::PPTXSlideMaster> master = layout ? layout->GetPPTXSlideMaster() : nullptr;
        if (master) master->GetThemeXMLDocument();
        tsr::XMLTag* common = tsr::OpenXMLHelper::findDrawingChildNamed(slide->GetRootTag(), u"p:cSld");
        trees.push_back(common ? tsr::OpenXMLHelper::findDrawingChildNamed(common, u"p:spTree") : nullptr);
    }
    TextBenchCounts counts;
    CALLGRIND_TOGGLE_COLLECT;
    const std::clock_t start = std::clock();
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i)
        readTextOfShapeTree(presentation->GetSlide(i), trees[i], counts);
    const std::clock_t end = std::clock();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%u slides, %u bodies, %u paragraphs, %u runs and marks; %.6f s\n", presentation->GetSlideCount(),
                counts.bodies, counts.paragraphs, counts.objects, double(end - start) / CLOCKS_PER_SEC);
    std::fflush(stdout);
    std::_Exit(0);
}
