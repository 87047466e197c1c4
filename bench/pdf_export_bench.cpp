// The editors' PDF export of a long printable of text lines, for bench/pdf_export_bench.py: the
// least editor's saveInPDFFormat over a view of N pages of 50 numbered lines each (the lines of
// the plain-text file the script gives LibreOffice), written to a file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/Classes/UI/NumberedLinesPrintable.h"
#include "tests/Classes/UI/TestEditor.h"

using namespace tsr;

namespace {

constexpr int32_t kBenchLinesPerPage = 36;

class PDFExportBenchEditor : public testing::TestEditor {
public:
    Ref<testing::NumberedLinesPrintable> printable;
    Object* printableObject() override { return printable.get(); }
};

[[gnu::noinline]] bool exportPDFBench(int32_t pages, const std::string& out) {
    Ref<PDFExportBenchEditor> editor = make<PDFExportBenchEditor>();
    editor->printable = make<testing::NumberedLinesPrintable>(pages, kBenchLinesPerPage, false);
    return editor->saveInPDFFormat(String::fromUTF8(out).get());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        // For callgrind: one export into a file of this process's own, removed afterwards.
        const std::string out =
            (std::filesystem::temp_directory_path() / ("tsr-pdf-export-bench-" + std::to_string(::getpid()) + ".pdf"))
                .string();
        const bool written = exportPDFBench(std::atoi(argv[2]), out);
        std::filesystem::remove(out);
        return written ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--export") == 0) {
        const int32_t pages = std::atoi(argv[2]);
        const bool written = pages > 0 && exportPDFBench(pages, argv[3]);
        std::printf("%d pages: %s\n", pages, written ? "exported" : "failed");
        return written ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--lines-per-page") == 0) {
        std::printf("%d\n", kBenchLinesPerPage);
        return 0;
    }
    std::fprintf(stderr, "usage: %s --export PAGES OUT.pdf | --once PAGES | --lines-per-page\n", argv[0]);
    return 2;
}
