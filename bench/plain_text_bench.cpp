// What a plain-text file read into a light document and saved again cannot cost less than, for
// bench/text_bench.py to time beside `tessary convert big.txt out.txt` and iconv (processor time of
// each process). One job a run:
//   bench_plain_text_bench bare IN OUT        the file read, decoded from UTF-8, written as
//                                             UTF-16LE after FF FE: iconv's job with the engine's
//                                             own pieces and no document
//   bench_plain_text_bench paragraphs IN OUT  the same, and one empty paragraph of a document
//                                             made for each line, as the import must make
//   bench_plain_text_bench convert IN OUT     the import and export themselves, as the program
//                                             runs them
// Each run reserves the heap as the program does before a read, and leaves its memory to the
// process's exit as the program does.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/LargePageHeap.h"
#include "platform/foundation/String.h"

namespace {

// The file as UTF-16 units, or none.
tsr::Ref<tsr::String> readPlainTextBenchUnits(const char* path) {
    tsr::Ref<tsr::Data> data = tsr::RirizoReruzu::ReadDataFromFile(tsr::String::createFromUTF8(path));
    if (!data) return nullptr;
    return tsr::String::createFromUTF8(
        std::string_view(reinterpret_cast<const char*>(data->bytes()), size_t(data->length())));
}

bool writePlainTextBenchUnits(const char* path, std::u16string_view units) {
    std::string bytes;
    bytes.resize(2 + 2 * units.size());
    bytes[0] = char(0xFF);
    bytes[1] = char(0xFE);
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 + 2 * i] = char(units[i] & 0xFF);
        bytes[3 + 2 * i] = char(units[i] >> 8);
    }
    return tsr::FileOutputStream::WriteBinaryDataToFile(tsr::String::createFromUTF8(path), bytes.data(),
                                                        uint32_t(bytes.size()));
}

// One empty paragraph for each line break of the text, and one for the text after the last.
size_t makePlainTextBenchParagraphs(tsr::Document* document, std::u16string_view units) {
    size_t made = 1;
    document->NewParagraph();
    for (char16_t unit : units)
        if (unit == u'\n') {
            document->NewParagraph();
            ++made;
        }
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_plain_text_bench bare|paragraphs|convert IN OUT\n");
        return 2;
    }
    const std::string job = argv[1];
    tsr::LargePageHeap::ReserveForRead();
    if (job == "convert") {
        tsr::Ref<tsr::Document> document = tsr::ReadDocumentFromTextFile(tsr::String::createFromUTF8(argv[2]));
        const bool written = document && tsr::WriteDocumentToTextFile(document, tsr::String::createFromUTF8(argv[3]));
        document.detach();
        return written ? 0 : 1;
    }
    if (job != "bare" && job != "paragraphs") {
        std::fprintf(stderr, "the job is bare, paragraphs or convert\n");
        return 2;
    }
    tsr::Ref<tsr::String> units = readPlainTextBenchUnits(argv[2]);
    if (!units) return 1;
    size_t paragraphs = 0;
    tsr::Ref<tsr::Document> document = tsr::make<tsr::Document>();
    if (job == "paragraphs") paragraphs = makePlainTextBenchParagraphs(document, units->view());
    const bool written = writePlainTextBenchUnits(argv[3], units->view());
    std::printf("%zu paragraphs\n", paragraphs);
    document.detach();
    units.detach();
    return written ? 0 : 1;
}
