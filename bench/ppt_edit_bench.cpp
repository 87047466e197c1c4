// Edits of a slide show through the presentation model, which writes them into the kept records,
// for bench/ppt_edit_bench.py:
//   bench_ppt_edit_bench objects DECK.ppt RECTANGLES PICTURES PICTURE.png OUT.ppt [ROUNDS]
// opens the deck (PPTReaderWriter::PresentationFromPPTFile), adds the rectangles and then the
// pictures (the file's bytes each), spread over the slides in turn, and saves it
// (PresentationToPPTFile); the edits and the save are pptEditBenchObjects.
//   bench_ppt_edit_bench notes DECK.ppt OUT.ppt [ROUNDS]
// opens the deck, gives every slide without notes a notes page holding "Notes of slide N" (the
// model makes the notes master first where the deck has none) and saves it: pptEditBenchNotes.
//   bench_ppt_edit_bench text DECK.ppt RECTANGLES OUT.ppt [ROUNDS]
// opens the deck, adds the rectangles as objects does, gives each a text of three paragraphs of
// two runs (bold, italic, colour, size, and four fonts, one of them new to the deck) and saves it:
// pptEditBenchText.
//   bench_ppt_edit_bench blank SLIDES OUT.ppt
// writes the deck the notes are given to: the blank presentation with that many slides, none of
// them with notes.
// Each round opens the deck again; the program prints the median processor time of the rounds
// (open, edits and save; this process's user and system time), and what it added. Under
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*pptEditBench*'
// with ROUNDS 1 the edits and the save alone are counted.
#include <ctime>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Data.h"

namespace {

using namespace tsr;

double pptEditBenchProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool pptEditBenchSave(PresentationDocument* document, const char* out) {
    Ref<ErrorOb> error = make<ErrorOb>();
    return PPTReaderWriter::PresentationToPPTFile(document, String::fromUTF8(out).get(), error.get(), nullptr);
}

// Rectangles of an inch, then pictures of an inch and a half, each on the next slide in turn and
// a little further down it; saved. Answers the objects added.
__attribute__((noinline)) uint32_t pptEditBenchObjects(PresentationDocument* document, uint32_t rectangles,
                                                       uint32_t pictures, Data* picture, const char* out) {
    const uint32_t slides = document->GetSlideCount();
    if (!slides) return 0;
    uint32_t added = 0;
    for (uint32_t i = 0; i < rectangles; ++i, ++added) {
        Slide* slide = document->FindSlideByIndex(i % slides);
        const double at = 0.01 * (i / slides);
        slide->NewRectangle(1 + at, 1 + at, 2 + at, 2 + at);
    }
    for (uint32_t i = 0; i < pictures; ++i, ++added) {
        Slide* slide = document->FindSlideByIndex(i % slides);
        const double at = 0.01 * (i / slides);
        slide->NewImageWithDataEx(4 + at, 1 + at, 1.5, 1.5, picture, ImageAttributes1::PNG);
    }
    return pptEditBenchSave(document, out) ? added : 0;
}

// Three paragraphs of two runs; the fonts go round, so every text names all four: three a deck
// written by LibreOffice holds and one it does not.
Ref<Document1> pptEditBenchShapeText(uint32_t shape) {
    static const char16_t* const fonts[] = {u"Arial", u"Times New Roman", u"DejaVu Sans", u"Bench Serif Tessary"};
    Ref<Document1> text = make<Document1>();
    Section1* section = text->GetSection(0);
    for (uint32_t p = 0; p < 3; ++p) {
        Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
        if (p == 1) paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignCenter);
        for (uint32_t r = 0; r < 2; ++r) {
            TextRun* run = paragraph->NewTextRun(static_cast<uint32_t>(-1));
            run->SetText(String::fromUTF8(r == 0 ? "Rectangle " + std::to_string(shape + 1) + ", "
                                                 : "paragraph " + std::to_string(p + 1))
                             .get());
            CharacterStyle* style = run->GetOrCreateCharacterStyle();
            style->SetFontName_(String::literal(fonts[(2 * p + r) % 4]).get());
            if (r == 0) style->SetBold_(true);
            else {
                style->SetItalic_(true);
                style->SetTextColor_(0x1F4E79FF);
                style->SetFontSize_(14, 1.0);
            }
        }
    }
    return text;
}

// The rectangles of pptEditBenchObjects, each given its text; saved. Answers the texts set.
__attribute__((noinline)) uint32_t pptEditBenchText(PresentationDocument* document, uint32_t rectangles,
                                                    const char* out) {
    const uint32_t slides = document->GetSlideCount();
    if (!slides) return 0;
    uint32_t set = 0;
    for (uint32_t i = 0; i < rectangles; ++i) {
        Slide* slide = document->FindSlideByIndex(i % slides);
        const double at = 0.01 * (i / slides);
        TessaryGraphicObjectBase* rectangle = slide->NewRectangle(1 + at, 1 + at, 3 + at, 2 + at);
        if (!rectangle) continue;
        rectangle->GetEmbeddedText(true)->SetDocument(pptEditBenchShapeText(i).get());
        ++set;
    }
    return pptEditBenchSave(document, out) ? set : 0;
}

Ref<Document1> pptEditBenchNotesText(uint32_t slide) {
    Ref<Document1> text = make<Document1>();
    InternalCallsScope internalCalls(text.get());
    Section1* section = text->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
    section->NewParagraph(0)
        ->NewTextRun(static_cast<uint32_t>(-1))
        ->SetText(String::fromUTF8("Notes of slide " + std::to_string(slide + 1)).get());
    return text;
}

// Notes for every slide that has none; saved. Answers the notes pages added.
__attribute__((noinline)) uint32_t pptEditBenchNotes(PresentationDocument* document, const char* out) {
    uint32_t added = 0;
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i) {
        Slide* slide = document->FindSlideByIndex(i);
        if (slide->m_pSlideNotes && slide->m_pSlideNotes->GetNotesSlide()) continue;
        slide->GetSlideNotes()->SetNotesDocument(pptEditBenchNotesText(i).get());
        if (slide->GetSlideNotes()->GetNotesSlide()) ++added;
    }
    return pptEditBenchSave(document, out) ? added : 0;
}

Ref<PresentationDocument> pptEditBenchOpen(const char* path) {
    Ref<ErrorOb> error = make<ErrorOb>();
    return PPTReaderWriter::PresentationFromPPTFile(String::fromUTF8(path).get(), error.get(), nullptr);
}

// The median of the rounds' processor times, each an open and the edit.
template <class Edit>
int pptEditBenchRounds(const char* deck, int rounds, Edit edit) {
    std::vector<double> seconds;
    uint32_t added = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = pptEditBenchProcessorSeconds();
        Ref<PresentationDocument> document = pptEditBenchOpen(deck);
        if (!document) {
            std::fprintf(stderr, "%s does not open\n", deck);
            return 1;
        }
        added = edit(document.get());
        seconds.push_back(pptEditBenchProcessorSeconds() - start);
        if (!added) {
            std::fprintf(stderr, "nothing was added, or the save failed\n");
            return 1;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("added %u\nseconds %.6f\n", added, seconds[seconds.size() / 2]);
    return 0;
}

int pptEditBenchBlank(uint32_t slides, const char* out) {
    Ref<PresentationDocument> document = PPTReaderWriter::NewPresentationForPPT();
    while (document->GetSlideCount() < slides)
        document->CreateSlide(document->GetSlideCount(), document->FindMasterSlideByIndex(0));
    return pptEditBenchSave(document.get(), out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "objects" && (argc == 7 || argc == 8)) {
        FILE* file = std::fopen(argv[5], "rb");
        if (!file) return 1;
        std::vector<uint8_t> bytes;
        for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(file);
        Ref<Data> picture = Data::create(std::move(bytes));
        const uint32_t rectangles = uint32_t(std::strtoul(argv[3], nullptr, 10));
        const uint32_t pictures = uint32_t(std::strtoul(argv[4], nullptr, 10));
        const char* out = argv[6];
        return pptEditBenchRounds(argv[2], argc == 8 ? std::atoi(argv[7]) : 1, [&](PresentationDocument* document) {
            return pptEditBenchObjects(document, rectangles, pictures, picture.get(), out);
        });
    }
    if (mode == "notes" && (argc == 4 || argc == 5)) {
        const char* out = argv[3];
        return pptEditBenchRounds(argv[2], argc == 5 ? std::atoi(argv[4]) : 1,
                                  [&](PresentationDocument* document) { return pptEditBenchNotes(document, out); });
    }
    if (mode == "text" && (argc == 5 || argc == 6)) {
        const uint32_t rectangles = uint32_t(std::strtoul(argv[3], nullptr, 10));
        const char* out = argv[4];
        return pptEditBenchRounds(argv[2], argc == 6 ? std::atoi(argv[5]) : 1, [&](PresentationDocument* document) {
            return pptEditBenchText(document, rectangles, out);
        });
    }
    if (mode == "blank" && argc == 4) return pptEditBenchBlank(uint32_t(std::strtoul(argv[2], nullptr, 10)), argv[3]);
    std::fprintf(stderr,
                 "usage: %s objects DECK.ppt RECTANGLES PICTURES PICTURE.png OUT.ppt [ROUNDS]\n"
                 "       %s text DECK.ppt RECTANGLES OUT.ppt [ROUNDS]\n"
                 "       %s notes DECK.ppt OUT.ppt [ROUNDS]\n"
                 "       %s blank SLIDES OUT.ppt\n",
                 argv[0], argv[0], argv[0], argv[0]);
    return 2;
}
