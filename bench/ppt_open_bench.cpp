// Opening slide shows into a presentation by the file road: decks of 300 and 600 slides, and the
// 600-slide deck encrypted with RC4 CryptoAPI (which the file road decrypts); and listing the
// persist objects of the 600-slide deck (the user-edit chain, the merged persist directory and
// each object's record type), the job ppt_walk.py's listing does.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_ppt_open_bench
//   PPT_OPEN_BENCH_DIR=DIR build/release/bench/bench_ppt_open_bench
// DIR holds deck-300.ppt, deck-600.ppt and deck-600-rc4.ppt (password "Bench 2026"), which
// bench/ppt_open_bench.py makes (it also times the yardsticks beside this program); without it
// the program says so and stops. With --once N it opens deck-N.ppt once and exits: callgrind
// counts the instructions of openPPTBenchDeck. With --texts N it opens deck-N.ppt and prints how
// many drawing objects of its masters, slides, notes pages and notes master hold text, the count
// the script checks against the text atoms its yardstick pulls out of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PersistObjectDirectory.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/String.h"

namespace {

std::string pptOpenBenchPath(const std::string& name) {
    const char* folder = std::getenv("PPT_OPEN_BENCH_DIR");
    return folder ? std::string(folder) + "/" + name : std::string();
}

tsr::Ref<tsr::PresentationDocument> readPPTBenchDeck(const std::string& path, const char* password) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::PresentationUIInfo> info = tsr::make<tsr::PresentationUIInfo>();
    if (password) info->m_psPassword = tsr::String::fromUTF8(password);
    tsr::Ref<tsr::PresentationDocument> document =
        tsr::PPTHelper::ReadPresentationFromPPTFile(tsr::String::fromUTF8(path).get(), &error, info.get());
    return error.GetErrorCode() == 0 ? document : nullptr;
}

// The slides of the deck opened, 0 when it did not open.
[[gnu::noinline]] uint32_t openPPTBenchDeck(const std::string& path, const char* password) {
    tsr::Ref<tsr::PresentationDocument> document = readPPTBenchDeck(path, password);
    return document ? document->GetSlideCount() : 0;
}

bool pptBenchShapeHasText(tsr::TessaryGraphicObjectBase* shape) {
    tsr::Ref<tsr::TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    tsr::Document1* document = text ? text->GetDocument() : nullptr;
    tsr::Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = tsr::cast<tsr::Paragraph1>(section->GetObject(i));
        for (uint32_t j = 0; paragraph && j < paragraph->GetObjectCount(); ++j) {
            auto* run = tsr::cast<tsr::TextRun>(paragraph->GetObject(j));
            if (run && run->GetTextLength() > 0) return true;
        }
    }
    return false;
}

size_t countPPTBenchTexts(tsr::TessaryObjectGroup* group) {
    size_t texts = 0;
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
        tsr::TessaryObjectBase* object = group->GetObjectAtIndex(i);
        if (auto* inner = tsr::cast<tsr::TessaryObjectGroup>(object)) texts += countPPTBenchTexts(inner);
        else if (auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object)) texts += pptBenchShapeHasText(shape);
    }
    return texts;
}

// The drawing objects holding text in the masters, the slides, their notes pages and the notes
// master (counted once).
size_t countPPTBenchDeckTexts(tsr::PresentationDocument* document) {
    size_t texts = 0;
    for (const tsr::Ref<tsr::MasterSlideBase>& master : document->GetMasterSlides())
        texts += countPPTBenchTexts(master->m_pTopLevelObjects.get());
    tsr::SlideBase* notesMaster = nullptr;
    for (const tsr::Ref<tsr::Slide>& slide : document->GetSlides()) {
        texts += countPPTBenchTexts(slide->m_pTopLevelObjects.get());
        tsr::SlideNotes* notes = slide->m_pSlideNotes.get();
        tsr::SlideBase* page = notes ? notes->GetNotesSlide() : nullptr;
        if (!page) continue;
        texts += countPPTBenchTexts(page->m_pTopLevelObjects.get());
        if (!notesMaster) notesMaster = page->m_pMasterSlide.get();
    }
    if (notesMaster) texts += countPPTBenchTexts(notesMaster->m_pTopLevelObjects.get());
    return texts;
}

// The persist objects' count, each with its record type read, 0 when the chain did not walk.
[[gnu::noinline]] size_t listPPTBenchPersistObjects(const std::string& path) {
    tsr::Ref<tsr::String> file = tsr::String::fromUTF8(path);
    uint32_t userLength = 0, documentLength = 0;
    tsr::Ref<tsr::MutableData> user = tsr::CompoundFileHelper::ReadStreamFromCompoundFile(
        file.get(), tsr::String::literal(u"\\Current User").get(), &userLength, nullptr);
    tsr::Ref<tsr::MutableData> document = tsr::CompoundFileHelper::ReadStreamFromCompoundFile(
        file.get(), tsr::String::literal(u"\\PowerPoint Document").get(), &documentLength, nullptr);
    if (!user || !document) return 0;
    tsr::Ref<tsr::PPTReadWriteHelper> state = tsr::make<tsr::PPTReadWriteHelper>();
    tsr::MemoryInputStream userStream(user->bytes(), userLength);
    if (!state->m_pCurrentUserAtom->ReadFromStream(&userStream, state.get())) return 0;
    tsr::MemoryInputStream documentStream(document->bytes(), documentLength);
    tsr::ObjectRef directory, userEdit;
    if (!tsr::PPTHelper::CreateAndReadUserEditAtomAndPersistObjectDirector(&documentStream, &directory, &userEdit,
                                                                           state.get()))
        return 0;
    size_t types = 0;
    for (const auto& entry : tsr::cast<tsr::PersistObjectDirectory>(directory.Object())->m_pEntries) {
        if (uint64_t(entry->m_dwOffset) + 4 > documentLength) return 0;
        const uint8_t* at = document->bytes() + entry->m_dwOffset;
        types += uint16_t(at[2] | at[3] << 8) != 0;
    }
    return types;
}

void PPTOpenFile(benchmark::State& state) {
    const int slides = int(state.range(0));
    const bool encrypted = state.range(1) != 0;
    const std::string path = pptOpenBenchPath("deck-" + std::to_string(slides) + (encrypted ? "-rc4" : "") + ".ppt");
    if (path.empty()) {
        state.SkipWithError("no decks: set PPT_OPEN_BENCH_DIR (bench/ppt_open_bench.py makes them)");
        return;
    }
    for (auto _ : state) {
        const uint32_t opened = openPPTBenchDeck(path, encrypted ? "Bench 2026" : nullptr);
        if (opened != uint32_t(slides)) {
            state.SkipWithError("the deck did not open with its slides");
            break;
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(PPTOpenFile)->Args({300, 0})->Args({600, 0})->Args({600, 1})->Unit(benchmark::kMillisecond);

void PPTListPersistObjects(benchmark::State& state) {
    const std::string path = pptOpenBenchPath("deck-600.ppt");
    if (path.empty()) {
        state.SkipWithError("no decks: set PPT_OPEN_BENCH_DIR (bench/ppt_open_bench.py makes them)");
        return;
    }
    for (auto _ : state) {
        const size_t listed = listPPTBenchPersistObjects(path);
        if (listed == 0) {
            state.SkipWithError("the persist objects could not be listed");
            break;
        }
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(PPTListPersistObjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string path = pptOpenBenchPath(std::string("deck-") + argv[2] + ".ppt");
        if (path.empty() || !openPPTBenchDeck(path, nullptr)) {
            std::fprintf(stderr, "deck-%s.ppt in PPT_OPEN_BENCH_DIR did not open\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--texts") == 0) {
        const std::string path = pptOpenBenchPath(std::string("deck-") + argv[2] + ".ppt");
        tsr::Ref<tsr::PresentationDocument> document = path.empty() ? nullptr : readPPTBenchDeck(path, nullptr);
        if (!document) {
            std::fprintf(stderr, "deck-%s.ppt in PPT_OPEN_BENCH_DIR did not open\n", argv[2]);
            return 1;
        }
        std::printf("%zu\n", countPPTBenchDeckTexts(document.get()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
