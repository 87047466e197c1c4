// One read and save of a slide-show package, as bench/pptx_package_bench.py times it against a
// Python script (zipfile and lxml) and counts its instructions under callgrind:
//   build/release/bench/bench_pptx_package_bench IN.pptx OUT.pptx [--free]
// reads IN into a PPTXDocument, loads every slide with its layout and that layout's master (each
// slide makes its own, as the part objects do), and saves the package unchanged to OUT; it prints
// the number of slides and parts it loaded. A plain program rather than a Google Benchmark one:
// the script times whole processes, the yardstick's interpreter start included on its side.
// Freeing the package is not part of reading and saving it: the program ends without, unless
// --free is given, which releases the package first so that its cost can be seen apart.
//   build/release/bench/bench_pptx_package_bench IN.pptx OUT.pptx --floor
// does the yardstick's own work with the engine's parts: every entry inflated, every XML part
// (".xml", ".rels") parsed into a tree that is kept, as the package keeps its trees, and written
// again from it, the other entries copied, the whole written as a new archive. No part object is
// made: what it costs is the floor under the package's read and save.
//   build/release/bench/bench_pptx_package_bench IN.pptx --read-floor
// the read half of that alone: every XML part inflated and parsed into a tree that is kept,
// nothing written. It is the floor under `tessary cat` of the deck, which reads these
// parts and keeps their trees (bench/pptx_read_bench.py times it and takes its peak memory).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"

namespace {

// The yardstick's work done with the engine's archive, parser and writer (see above); without
// out, only the parts read and their trees kept.
int rewritePackageParts(const char* in, const char* out) {
    tsr::Ref<tsr::Data> file = tsr::RirizoReruzu::ReadDataFromFile(tsr::String::fromUTF8(in).get());
    tsr::Ref<tsr::ZipFile> archive =
        file ? tsr::ZipHelper::ReadZipFileFromData(file->bytes(), uint32_t(file->length())) : nullptr;
    if (!archive) return 1;
    auto reader = tsr::make<tsr::PPTXDocument>();
    std::vector<tsr::Ref<tsr::XMLDocument>> trees;
    tsr::Ref<tsr::MutableArray> list = tsr::MutableArray::create();
    for (const auto& object : *archive->m_pZippedFiles) {
        auto* entry = static_cast<tsr::ZippedFile*>(object.get());
        const std::u16string_view name = entry->GetFilePath()->view();
        const bool isXML = name.ends_with(u".xml") || name.ends_with(u".rels");
        // Reading alone leaves pictures and other entries packed, as the package does until asked.
        if (!isXML && !out) continue;
        tsr::Ref<tsr::Data> data = tsr::ZipHelper::Decompress(entry);
        if (!data) return 1;
        tsr::Ref<tsr::XMLDocument> tree =
            isXML ? reader->XMLDocumentFromPartBytes(data->bytes(), uint32_t(data->length())) : nullptr;
        if (tree && !out) {
            trees.push_back(std::move(tree));
        } else if (tree) {
            tsr::MemoryOutputStream stream(10240);
            if (!tree->WriteToStream(&stream, -1)) return 1;
            uint32_t length = 0;
            const uint8_t* bytes = stream.GetBytes(&length);
            list->addObject(tsr::ZipHelper::CreateZippedFile(entry->GetFilePath(), bytes, length, true));
            trees.push_back(std::move(tree));
        } else if (out) {
            list->addObject(
                tsr::ZipHelper::CreateZippedFile(entry->GetFilePath(), data->bytes(), uint32_t(data->length()), true));
        }
    }
    if (!out) {
        std::printf("%zu parts read into trees\n", trees.size());
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (!tsr::ZipHelper::WriteZipFile(tsr::String::fromUTF8(out).get(), list.get())) return 1;
    std::printf("%zu parts rewritten from trees\n", trees.size());
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[3], "--floor") == 0) return rewritePackageParts(argv[1], argv[2]);
    if (argc == 3 && std::strcmp(argv[2], "--read-floor") == 0) return rewritePackageParts(argv[1], nullptr);
    const bool free = argc == 4 && std::strcmp(argv[3], "--free") == 0;
    if (argc != 3 && !free) {
        std::fprintf(stderr, "usage: %s IN.pptx OUT.pptx [--free | --floor]\n       %s IN.pptx --read-floor\n", argv[0],
                     argv[0]);
        return 2;
    }
    auto package = tsr::make<tsr::PPTXDocument>();
    if (!package->DoReadFromFile(tsr::String::fromUTF8(argv[1]).get())) {
        std::fprintf(stderr, "%s: not read\n", argv[1]);
        return 1;
    }
    tsr::PPTXPresentation* presentation = package->GetPPTXPresentation();
    unsigned loaded = 0;
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
        tsr::PPTXSlide* slide = presentation->GetSlide(i);
        tsr::Ref<tsr::PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
        tsr::Ref<tsr::PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
        loaded += (slide->m_pXMLSlideDocument ? 1 : 0) + (layout->m_pXMLSlideDocument ? 1 : 0) +
                  (master->m_pXMLSlideDocument ? 1 : 0);
    }
    if (!package->SaveToFile(tsr::String::fromUTF8(argv[2]).get())) {
        std::fprintf(stderr, "%s: not saved\n", argv[2]);
        return 1;
    }
    std::printf("%u slides, %u parts loaded\n", presentation->GetSlideCount(), loaded);
    if (free) return 0;
    std::fflush(stdout);
    std::_Exit(0);
}
