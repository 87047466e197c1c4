#pragma once
// What the word-processing benchmarks share: the flat text document they have LibreOffice convert
// (paragraphs of plain, bold and italic runs, a 4 x 3 table every so many paragraphs, a footnote
// every 10), the thread's processor time, medians, and whole files read.
#include <time.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tsr::bench {

inline const char* const kBenchTextWords[] = {"alpha",   "beta", "gamma", "delta",  "epsilon", "zeta",    "eta",
                                              "theta",   "iota", "kappa", "lambda", "mu",      "nu",      "xi",
                                              "omicron", "pi",   "rho",   "sigma",  "tau",     "upsilon", "phi"};

inline std::string BenchTextWords(int seed, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += kBenchTextWords[(seed * 7 + i * 3) % 21];
    }
    return out;
}

// A flat text document of that many paragraphs (about 200 characters each, 27 words), a table
// after every tableEvery-th (24 words) and, with notes, a footnote in every 10th (8 words).
// words, when given, receives the number of words.
inline std::string BenchTextDocument(int paragraphs, int tableEvery, bool notes, long* words = nullptr) {
    long count = 0;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>"
           "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
           "</style:style><style:style style:name=\"I\" style:family=\"text\"><style:text-properties "
           "fo:font-style=\"italic\"/></style:style></office:automatic-styles><office:body><office:text>\n";
    for (int n = 0; n < paragraphs; ++n) {
        out << "<text:p>" << n << ". " << BenchTextWords(n, 8) << " <text:span text:style-name=\"B\">"
            << BenchTextWords(n + 1, 4) << "</text:span> " << BenchTextWords(n + 2, 6)
            << " <text:span text:style-name=\"I\">" << BenchTextWords(n + 3, 3) << "</text:span> "
            << BenchTextWords(n + 4, 5);
        count += 27;
        if (n % 10 == 9 && notes) {
            out << "<text:note text:note-class=\"footnote\"><text:note-body><text:p>Note " << n << ": "
                << BenchTextWords(n + 5, 6) << "</text:p></text:note-body></text:note>";
            count += 8;
        }
        out << ".</text:p>\n";
        if (n % tableEvery == tableEvery - 1) {
            out << "<table:table table:name=\"T" << n << "\"><table:table-column table:number-columns-repeated=\"3\"/>";
            for (int r = 0; r < 4; ++r) {
                out << "<table:table-row>";
                for (int c = 0; c < 3; ++c)
                    out << "<table:table-cell><text:p>" << kBenchTextWords[(r * 3 + c + n) % 21] << ' ' << r << '.' << c
                        << "</text:p></table:table-cell>";
                out << "</table:table-row>";
            }
            out << "</table:table>\n";
            count += 24;
        }
    }
    out << "</office:text></office:body></office:document>\n";
    if (words) *words = count;
    return out.str();
}

// The thread's processor time in seconds.
inline double BenchThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double BenchMedian(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline std::vector<uint8_t> BenchReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tsr::bench
