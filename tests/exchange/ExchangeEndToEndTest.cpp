// Two processes exchange a workbook: the partner script (the openssl command line, another
// process) sends a LibreOffice-made workbook encrypted to our certificate, by URL or by named
// pasteboard; this process opens it (its cells as openpyxl reads them), edits a cell, saves into
// the shared buffer and sends it back encrypted to the partner, which decrypts and verifies it with
// openssl, and openpyxl reads the edited cell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Classes/BuildConfiguration.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "exchange/PayloadCrypto.h"
#include "exchange/URLDocumentTessary.h"
#include "tests/exchange/ExchangeRuntime.h"
#include "tests/exchange/ExchangeTestIdentities.h"
#include "tests/support/CSVTable.h"
#include "tests/support/UTF8OutputStream.h"

namespace tsr {
namespace {

// Goes to the partner script unquoted, which works because it holds only letters and dots, and is
// expected back as the received document's contentUTI.
const char* kSpreadsheetUTI = "org.openxmlformats.spreadsheetml.sheet";

// Writes the first sheet out as CSV and parses it with the same ParseCSVTable that openpyxlTable
// uses, so the two tables compare cell by cell. A workbook that does not load gives an empty
// table, which is why the test asserts that openpyxl's table is not empty before comparing.
testing::CSVTable sheetAsTable(const Data* bytes) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes, error.get(), ui.get());
    if (!workbook) return {};
    testing::UTF8OutputStream out;
    Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(0), &out, nullptr);
    return testing::ParseCSVTable(out.m_bytes);
}

// openpyxl's view of the first sheet (cached values of formulas), as comma-separated text.
testing::CSVTable openpyxlTable(const std::string& path) {
    // The path reaches Python as sys.argv[1], not as part of the program text. None is written as
    // '' so that an empty cell still holds its column.
    const testing::ToolRun run = testing::RunPythonChecker(
        "-c " +
        testing::ShellQuoted("import csv, sys, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
                             "w = csv.writer(sys.stdout, lineterminator='\\n')\n"
                             "for row in ws.iter_rows(values_only=True):\n"
                             "    w.writerow(['' if v is None else v for v in row])\n") +
        " " + testing::ShellQuoted(path));
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(run.status, 0) << run.output;
    return testing::ParseCSVTable(run.output);
}

// Sleeps between checks and does not turn the main run loop, so it suits conditions another
// process brings about, such as a file appearing. The condition is checked before the deadline, so
// it is tried at least once.
template <class Condition>
bool waitFor(Condition condition, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ExchangeEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ExchangeEndToEnd, PartnerSendsWeEditAndSaveBack) {
    // Held as a std::string so that the comparison with "pasteboard" below compares text, not
    // pointers.
    const std::string transport = GetParam();
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::TemporaryFolder folder;
    const std::string partner = folder.native("partner");
    if (!testing::MakePartnerIdentity(partner)) GTEST_SKIP() << "openssl or python3 is not installed";
    testing::ExchangeRuntime runtime(false);
    if (transport == "pasteboard") URLDocument::setSystemVersion(String::literal(u"6.1"));
    std::string error;
    ASSERT_TRUE(URLDocumentTessary::ensureIdentity(&error)) << error;
    const std::string ours = NSData::exchangeResourceFolder() + "/URLDocument Tessary.der";
    const std::string document = testing::FixturePath("exchange/secure/report.xlsx");
    const std::string prefix = SaveBackPartnerPrefix()->toUTF8();
    const std::string script = testing::ShellQuoted(testing::PartnerScript());

    // The title is quoted by hand because of its space. Nothing turns the run loop after the
    // script ends, so the one URL must already be in ours() by then.
    const testing::ToolRun sent = testing::RunShell(
        script + " send " + testing::ShellQuoted(partner) + " " + testing::ShellQuoted(runtime.folder()) + " " +
        testing::ShellQuoted(ours) + " " + testing::ShellQuoted(document) + " " + transport + " " +
        testing::ShellQuoted(prefix) + " tessary-edit 'Q1 report' " + kSpreadsheetUTI);
    ASSERT_EQ(sent.status, 0) << sent.output;
    ASSERT_EQ(runtime.ours().size(), 1u);
    Ref<URL> url = URL::URLWithString(runtime.ours()[0]);
    Ref<URLDocumentTessary> received = URLDocumentTessary::initWithURL(url.get());
    URLDocument::setSystemVersion(nullptr);
    ASSERT_TRUE(received) << runtime.ours()[0].substr(0, 200);
    EXPECT_EQ(received->title()->toUTF8(), "Q1 report");
    EXPECT_EQ(received->contentUTI()->toUTF8(), kSpreadsheetUTI);
    EXPECT_TRUE(received->allowEmail() && !received->allowOpenIn() && received->allowPrint());
    EXPECT_EQ(received->documentData()->vector(), testing::ReadFileBytes(document));
    const testing::CSVTable theirs = openpyxlTable(document);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(sheetAsTable(received->documentData()), theirs);

    // The scripted edit, saved into the buffer the document shares with its item.
    Ref<ErrorOb> readError = make<ErrorOb>();
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    Ref<Workbook> workbook =
        XLSXReaderWriter::WorkbookFromXLSXData(received->documentData(), readError.get(), ui.get());
    ASSERT_TRUE(workbook);
    WorksheetError editError;
    // Column 2, row 1, both counted from zero: cell C2, read back below as edited[1][2].
    workbook->FindWorksheetByIndex(0)->SetCellValue(2, 1, String::literal(u"1234").get(), &editError);
    Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), readError.get(), ui.get());
    ASSERT_TRUE(saved);
    // sendPasteboard is given only a callback and a certificate, so the edit has to be in the
    // document's own buffer before the call.
    received->documentData()->mutableVector() = saved->vector();

    const std::string answer = folder.native("answer.url");
    // The trailing & leaves the listener running while this process sends. Status 0 therefore says
    // only that the shell started it; its own messages go to receive.log, which the waits below
    // print on failure.
    const testing::ToolRun listening = testing::RunShell(
        script + " receive " + testing::ShellQuoted(runtime.folder()) + " partner " + testing::ShellQuoted(answer) +
        " > " + testing::ShellQuoted(folder.native("receive.log")) + " 2>&1 &");
    ASSERT_EQ(listening.status, 0) << listening.output;
    const std::string socket = runtime.folder() + "/partner.socket";
    // The socket file is the sign that the partner is listening, so nothing is sent before it
    // exists.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); }, 20)) << folder.read("receive.log");
    // The answer goes back this way for both transports; the parameter changes only how the
    // document arrives.
    EXPECT_TRUE(received->sendPasteboard(received->theirCallback(), received->theirCertificate()));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(answer); }, 30)) << folder.read("receive.log");

    const std::string opened = folder.native("answer.xlsx");
    const testing::ToolRun check =
        testing::RunShell(script + " open " + testing::ShellQuoted(partner) + " " + testing::ShellQuoted(answer) + " " +
                          testing::ShellQuoted(prefix) + " " + testing::ShellQuoted(opened));
    ASSERT_EQ(check.status, 0) << check.output;
    const testing::CSVTable edited = openpyxlTable(opened);
    // Both sizes are asserted first because reading edited[1][2] needs at least two rows and three
    // columns.
    ASSERT_GT(edited.size(), 1u);
    ASSERT_GT(edited[1].size(), 2u);
    EXPECT_EQ(edited[1][2], "1234");
    // The edit was in row 1, so row 0 must come back unchanged.
    EXPECT_EQ(edited[0], theirs[0]);
    // The result is ignored: a listener slow to remove its socket does not fail the test, but gets
    // up to ten seconds before the runtime and the temporary folder are destroyed.
    waitFor([&] { return !std::filesystem::exists(socket); }, 10);
}

// No name generator is given, so gtest numbers the cases: /0 is url and /1 is pasteboard.
INSTANTIATE_TEST_SUITE_P(Transports, ExchangeEndToEnd, ::testing::Values("url", "pasteboard"));

}  // namespace
}  // namespace tsr
