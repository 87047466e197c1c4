/*
 * Prints to standard output what one file is and what it holds. Run probes the file and hands
 * metafiles, slide shows, presentations and word-processing documents to their own printers; what
 * is left is opened as a workbook and listed sheet by sheet, with used ranges and charts. With
 * --records a separate path lists a binary workbook's records instead. The header is printed
 * before opening where the probe alone can name the format, and after it where only reading can
 * tell. The tests in Run depend on their order, as the later ones count on the earlier ones having
 * taken their kinds.
 */
#include "cli/InfoCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/DOCFiles.h"
#include "cli/DOCXFiles.h"
#include "cli/EMFFiles.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/TessaryCommands.h"
#include "cli/WMFFiles.h"
#include "cli/XLSFiles.h"
#include "cli/XLSXCharts.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr::InfoCommand {

using namespace TessaryCommands;

namespace {

// Turns a zero-based column into letters. The letters have no zero digit, so one is taken off
// before each remainder and division: column 27 starts with n = 28, gives B from 27 % 26 = 1, then
// n = 27 / 26 = 1 puts A in front, making AB. Column 25 gives Z and 26 gives AA.
std::string ColumnName(uint32_t column) {
    std::string name;
    for (uint32_t n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

// The smallest block holding every cell with content, as "A1:C10"; empty for a sheet without cells.
std::string UsedRange(Worksheet* sheet) {
    const uint32_t rows = sheet->GetRowCount();
    uint32_t top = UINT32_MAX, bottom = 0, left = UINT32_MAX, right = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        Ref<MutableArray> cells = sheet->GetRow(row);
        if (!cells) continue;
        const auto& slots = cells->mutableObjects();
        for (uint32_t column = 0; column < slots.size(); ++column) {
            // A slot may be empty or hold something other than a cell; the cast gives null for
            // both. The slot's index is the column number.
            auto* cell = dynamic_cast<Cell*>(slots[column].get());
            // An empty field of comma-separated text still leaves a cell, but no content.
            if (!cell || cell->GetCellType() == CellBase::CellTypeEmpty) continue;
            // Rows come in ascending order, so the first with content fixes top and the latest is
            // bottom. Columns start over in each row, so both sides have to be compared.
            if (top == UINT32_MAX) top = row;
            bottom = row;
            if (column < left) left = column;
            if (column > right) right = column;
        }
    }
    // An untouched top means that no cell had content; otherwise all four bounds were set
    // together. They are zero-based and the printed rows start at one: top 0, bottom 9, left 0 and
    // right 2 give A1:C10.
    if (top == UINT32_MAX) return "";
    return ColumnName(left) + std::to_string(top + 1) + ":" + ColumnName(right) + std::to_string(bottom + 1);
}

// Names the kinds printHeader can meet in Run. Any kind without a case here is printed as
// comma-separated text, so a new workbook format needs its own case.
const char* FormatName(InputProbe::Kind kind) {
    switch (kind) {
        case InputProbe::Kind::XLS: return "binary workbook (XLS, BIFF8)";
        case InputProbe::Kind::Zip: return "SpreadsheetML package (XLSX)";
        case InputProbe::Kind::EncryptedPackage: return "password-protected office package";
        default: return "comma-separated text (CSV)";
    }
}

// What a file that is not a binary workbook holds, for the message that refuses it.
const char* NotAWorkbookStreamName(InputProbe::Kind kind) {
    switch (kind) {
        case InputProbe::Kind::Zip: return "a zip package, such as a SpreadsheetML package (XLSX)";
        case InputProbe::Kind::EncryptedPackage: return "a password-protected XML office package";
        case InputProbe::Kind::DOCX: return "a word-processing package (DOCX)";
        case InputProbe::Kind::DOC:
        case InputProbe::Kind::OlderDOC:
        case InputProbe::Kind::OlderWordFile: return "a word-processing document";
        case InputProbe::Kind::PPT:
        case InputProbe::Kind::OlderPPT: return "a slide show";
        case InputProbe::Kind::OtherCompound: return "a compound file without a \"Workbook\" stream";
        case InputProbe::Kind::WMF: return "a Windows metafile";
        case InputProbe::Kind::EMF: return "an enhanced metafile";
        case InputProbe::Kind::CSV: return "a text file";
        default: return "not an office document";
    }
}

// Only a BIFF8 workbook gets past this switch, and the protection test follows it, so every
// refusal of the input's kind comes before the first record is printed.
int RunRecordsInfo(const std::string& path) {
    const InputProbe probe = InputProbe::Probe(path);
    switch (probe.kind) {
        case InputProbe::Kind::XLS: break;
        case InputProbe::Kind::Missing: return Fail(path, "not found");
        case InputProbe::Kind::Unreadable: return Fail(path, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return Fail(path, probe.DamagedVerdict());
        case InputProbe::Kind::OlderXLS: return Fail(path, "unsupported: a binary workbook older than BIFF8");
        default:
            return Fail(path, std::string("not a binary workbook (") + NotAWorkbookStreamName(probe.kind) +
                                  "): --records lists the records of an .xls only");
    }
    // Record bodies of a protected workbook are encrypted; the record-level workbook does not
    // read them.
    if (probe.protection != InputProbe::Protection::None)
        return Fail(path, std::string("unsupported: --records does not read password-protected workbooks (") +
                              InputProbe::ProtectionName(probe.protection) + ")");
    if (!XLSFiles::PrintRecords(path, stdout))
        return Fail(path, "damaged (the workbook does not read record by record)");
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; success is
    // answered after it.
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace

// The first operand is taken unchecked: the command line must hold at least one.
int Run(const CommandLine& commandLine) {
    const std::string& path = commandLine.operands[0];
    if (commandLine.records) return RunRecordsInfo(path);
    // Tested before the probe, so a file accepted here never reaches the comma-separated text
    // branch below.
    if (IsPlainTextFile(path)) return ShowPlainText(path, true);
    CommandContext session(commandLine);
    // Not const, because resolving a protected package below can change its kind to that of the
    // decrypted content.
    InputProbe probe = InputProbe::Probe(path);
    if (probe.kind == InputProbe::Kind::WMF) return PrintWMFInfo(path) ? kExitSuccess : kExitFailure;
    if (probe.kind == InputProbe::Kind::EMF) return PrintEMFInfo(path) ? kExitSuccess : kExitFailure;
    if (IsOlderDocument(probe)) return FailOlderDocument(path, probe);
    if (IsSlideShow(probe)) {
        // The header comes before opening, so a slide show whose password is missing or wrong is
        // still identified. Info takes a null presentation as a failure, which is why the result
        // of OpenSlideShow is passed on unchecked.
        PPTFiles::PrintHeader(path, probe, stdout);
        return PPTFiles::Info(path, session.OpenSlideShow(path, probe));
    }
    // For a zip this reads the package and keeps it for PPTXFiles::Info, which finds it again by
    // the same path. For a protected package it tries a given password, and goes by the file
    // extension when that decrypts nothing.
    if (PPTXFiles::IsPresentation(probe, path, commandLine)) return PPTXFiles::Info(commandLine, path, probe);
    if (probe.kind == InputProbe::Kind::DOC) {
        std::printf("file: %s\nformat: word-processing document (DOC)\npassword protection: %s\n", path.c_str(),
                    InputProbe::ProtectionName(probe.protection));
        // Flushed now, so that the header stands ahead of any prompt or error message written
        // while the document is opened.
        std::fflush(stdout);
        Ref<DOCDocument> document = session.OpenDocument(path, probe);
        if (!document) return kExitFailure;
        DOCFiles::PrintInfo(document, stdout);
        return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
    }
    // Format and protection are known before any password is needed; whether a zip package is a
    // workbook is known once it is read.
    const auto printHeader = [&] {
        const std::string protection = probe.kind == InputProbe::Kind::EncryptedPackage && !probe.detail.empty()
                                           ? probe.detail
                                           : InputProbe::ProtectionName(probe.protection);
        std::printf("file: %s\nformat: %s\npassword protection: %s\n", path.c_str(), FormatName(probe.kind),
                    protection.c_str());
        std::fflush(stdout);
    };
    // A zip is left out: until it is read it may turn out to be a word-processing package, which
    // prints its own format line.
    const bool headerFirst = probe.kind == InputProbe::Kind::CSV || probe.kind == InputProbe::Kind::XLS ||
                             probe.kind == InputProbe::Kind::EncryptedPackage;
    if (headerFirst) printHeader();
    // A protected package is named for what it holds once it is decrypted.
    const bool wasEncrypted = probe.kind == InputProbe::Kind::EncryptedPackage;
    // From here on probe.kind describes the content, so later tests that care about the original
    // wrapping must use wasEncrypted.
    if (!session.ResolveEncryptedPackage(path, probe, true)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) {
        // A package that was encrypted had its header printed above; a plain one gets it here,
        // with the protection known to be none.
        if (!wasEncrypted) {
            std::printf("file: %s\nformat: %s\npassword protection: none\n", path.c_str(),
                        DOCXFiles::PackageKindName(DOCXFiles::PackageKind::WordProcessing));
            std::fflush(stdout);
        }
        Ref<Document1> document = session.OpenWordPackage(path, probe);
        if (!document) return kExitFailure;
        DOCXFiles::PrintInfo(document, stdout);
        return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
    }
    Ref<Workbook> workbook = session.Open(path, probe);
    if (!workbook) return kExitFailure;
    // The charts of a plain package, numbered as render takes them. One that does not read is the
    // workbook's verdict, given before anything is listed.
    std::vector<XLSXCharts::WorkbookChart> charts;
    // ReadCharts is given the path, where a decrypted package still lies encrypted, so only plain
    // packages have their charts read.
    if (probe.kind == InputProbe::Kind::Zip && !wasEncrypted) {
        std::string error;
        if (!XLSXCharts::ReadCharts(path, charts, error)) return Fail(path, error);
    }
    // A plain package's header waits until both the workbook and its charts have been read, so one
    // that fails either step is not announced as a workbook.
    if (!headerFirst) printHeader();
    const uint32_t count = workbook->GetWorksheetCount();
    std::printf("sheets: %u\n", count);
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        const std::string range = UsedRange(sheet);
        // Indexes count from zero and the printed numbers from one. The temporary UTF-8 string
        // lives to the end of the full expression, so printf can still read it.
        std::printf("  %u. %s: %s\n", i + 1, sheet->GetName()->toUTF8().c_str(),
                    range.empty() ? "empty" : range.c_str());
    }
    // The list is also empty for binary workbooks, text and decrypted packages, whose charts were
    // not read; a missing section therefore does not mean that the file has none.
    if (!charts.empty()) {
        std::printf("charts: %zu\n", charts.size());
        for (size_t i = 0; i < charts.size(); ++i)
            std::printf("  %zu. %s: %s, %.2f x %.2f in\n", i + 1, charts[i].sheet.c_str(),
                        XLSXCharts::DescribeChart(charts[i].chart.get()).c_str(), charts[i].widthInches,
                        charts[i].heightInches);
    }
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace tsr::InfoCommand
