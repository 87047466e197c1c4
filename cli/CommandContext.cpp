/*
 * Opens the input of one command and saves what was made of it, carrying the password and the
 * progress display from one step to the next. The kind found by InputProbe picks a reader or a
 * refusal. Documents, word-processing packages and slide shows are read through ReadWithPasswords,
 * workbooks that may be protected through OpenWithPassword, and both loop with PasswordSource
 * until a read succeeds or the failure is final. ResolveEncryptedPackage decrypts a protected
 * package to learn which reader it needs, and the password that worked stays in m_keptPassword for
 * the next read and for Save. A null or false result means the reason has already been reported.
 */
#include "cli/CommandContext.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/DOCXFiles.h"
#include "cli/ExitRelease.h"
#include "cli/PPTFiles.h"
#include "cli/TessaryCommands.h"
#include "cli/TextFiles.h"
#include "cli/XLSFiles.h"
#include "cli/XLSXFiles.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr::TessaryCommands {

// The name alone decides, so the output need not exist yet. The comparisons are with lower-case
// extensions including the dot, and rely on InputProbe::Extension giving that form. Whatever
// matches none of them is Unknown, which the caller has to handle.
OutputFormat OutputFormatOf(const std::string& path) {
    const std::string extension = InputProbe::Extension(path);
    if (extension == ".csv") return OutputFormat::CSV;
    if (extension == ".xls") return OutputFormat::XLS;
    if (extension == ".xlsx") return OutputFormat::XLSX;
    if (extension == ".doc") return OutputFormat::DOC;
    if (extension == ".docx") return OutputFormat::DOCX;
    if (extension == ".txt") return OutputFormat::Text;
    if (extension == ".png") return OutputFormat::PNG;
    if (extension == ".svg") return OutputFormat::SVG;
    if (extension == ".pdf") return OutputFormat::PDF;
    return OutputFormat::Unknown;
}

bool IsOlderDocument(const InputProbe& probe) {
    return probe.kind == InputProbe::Kind::OlderDOC || probe.kind == InputProbe::Kind::OlderWordFile;
}

// OlderPPT counts as a slide show although it cannot be read: OpenSlideShow is where its refusal
// is worded.
bool IsSlideShow(const InputProbe& probe) {
    return probe.kind == InputProbe::Kind::PPT || probe.kind == InputProbe::Kind::OlderPPT;
}

int FailOlderDocument(const std::string& file, const InputProbe& probe) { return Fail(file, probe.UnreadCause()); }

// Looks for the cause after the write has failed, from the outside in: the folder, then the target
// itself, then the system's last failure, and the engine's text only when none of these explains
// it. The order matters, because a missing folder is a plainer answer than the error number it
// leads to.
std::string WriteFailureCause(const std::string& path, const std::string& engineText) {
    const size_t slash = path.find_last_of('/');
    // A bare name such as "out.csv" gives ".", "/out.csv" gives "/" because cutting at position 0
    // would leave an empty path, and "a/b.csv" gives "a".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return "cannot be written: its folder does not exist";
    if (!S_ISDIR(info.st_mode)) return "cannot be written: its folder is not a folder";
    if (::access(folder.c_str(), W_OK) != 0) return "cannot be written: no permission to write in its folder";
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "cannot be written: it is a folder";
    if (!FileReplacement::MayReplace(String::createFromUTF8(path))) return "cannot be written: the file is read-only";
    // The system's reason for the write that failed (a full disk, a quota), in its own words.
    if (const int failure = FileReplacement::LastFailure(); failure != 0) {
        std::string reason = std::strerror(failure);
        // Lowers the first letter so that the reason reads on after the colon, as in "cannot be
        // written: no space left on device". The cast is needed because tolower is undefined for a
        // negative char other than EOF.
        if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        return "cannot be written: " + reason;
    }
    return "cannot be written" + (engineText.empty() ? std::string() : " (" + engineText + ")");
}

bool IsPlainTextFile(const std::string& path) {
    return InputProbe::Extension(path) == ".txt" && TextFiles::IsPlainTextInput(path, InputProbe::Probe(path));
}


// For info, the three header lines are printed before the file is read, so they may already be on
// standard output when the read fails. The return value is the exit code of the command.
int ShowPlainText(const std::string& path, bool info) {
    if (info) std::printf("file: %s\nformat: plain text (.txt)\npassword protection: none\n", path.c_str());
    Ref<Document> document = ExitRelease::Kept(TextFiles::Read(path));
    if (!document) return Fail(path, "cannot be read");
    bool written = true;
    if (info) TextFiles::PrintInfo(document, stdout);
    else written = TextFiles::Print(document, stdout);
    // Standard output is buffered, so a full disk or a closed pipe may show up only when the
    // buffer is flushed. Without the flush here the command could return success for text that was
    // never written.
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

// An absent option and a refused one both return nullopt, and only ok tells them apart. The
// function never sets ok to true, so the caller starts it as true and can pass the same flag for
// several options.
std::optional<double> PictureSizeOption(const std::optional<std::string>& value, const char* name, bool& ok) {
    if (!value) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    // The end pointer refuses trailing text: "12px" stops at the "p". The test is written as
    // !(number > 0) so that "nan", which compares false with everything, is refused along with
    // zero and negatives; "inf" fails the upper limit. "1e3" passes as 1000.
    if (value->empty() || *end != '\0' || !(number > 0) || number > 1e6) {
        std::fprintf(stderr, "tessary: %s needs a positive number, not '%s'\n", name, value->c_str());
        ok = false;
        return std::nullopt;
    }
    return number;
}

namespace {

// Password problems the binary workbook reader reports in its error object.
constexpr int32_t kPasswordNeeded = XLSReaderWriter::kXLSErrorPasswordNeeded;
constexpr int32_t kUnknownScheme = XLSReaderWriter::kXLSErrorUnknownEncryption;
constexpr int32_t kWrongPassword = XLSReaderWriter::kXLSErrorWrongPassword;
// Besides coming from the reader, this code is put in place of a password code by OpenWithPassword
// when the probe already knows that the scheme cannot be opened.
constexpr int32_t kUnsupportedScheme = XLSReaderWriter::kXLSErrorProtectionUnsupported;
// Tries at the prompt before a wrong password is final.

}  // namespace

// The command line is held by reference and must outlive the context. Progress is shown only when
// the command is not quiet and standard error is a terminal, so redirected error output holds no
// progress text.
CommandContext::CommandContext(const CommandLine& commandLine)
    : m_commandLine(commandLine),
      m_passwords(commandLine),
      m_progress(make<ConsoleProgress>(!commandLine.quiet && ConsoleProgress::StandardErrorIsTerminal())) {}
CommandContext::~CommandContext() {
    if (m_keptPassword) PasswordSource::Wipe(*m_keptPassword);
}

// The loop shared by the readers that take the password as an argument. readOnce makes one attempt
// and returns null with a code in the error object; neededCode and wrongCode say which codes of
// that reader concern the password. Any other failure goes to reportDamaged, which has to report
// it or note it for the caller.
template <class Result, class ReadOnce, class ReportDamaged>
Ref<Result> CommandContext::ReadWithPasswords(const std::string& path, bool protectedInput, ReadOnce readOnce,
                                              int32_t neededCode, int32_t wrongCode, ReportDamaged reportDamaged) {
    // The kept password comes before the given sources, so a second read of the same input does
    // not prompt again. ResolveEncryptedPackage followed by OpenWordPackage depends on this.
    std::optional<std::string> password = m_keptPassword;
    std::string problem;
    // False here means that a password source failed, which ends the read. Having no password at
    // all is not a failure: password stays empty and the first attempt is made without one.
    if (!password && !m_passwords.Given(password, problem)) {
        std::fprintf(stderr, "tessary: %s\n", problem.c_str());
        return nullptr;
    }
    // Fixed before the loop, so it keeps saying whether the first attempt had a password that did
    // not come from the prompt, even after password has been replaced by a typed one.
    const bool given = password.has_value();
    int prompts = 0;
    for (;;) {
        // A new error object for each attempt keeps the code of the previous failure from being
        // taken for the result of this one.
        Ref<ErrorOb> error = make<ErrorOb>();
        m_progress->Stage("reading " + path);
        Ref<Result> result = readOnce(password, error.get());
        m_progress->Finish();
        // The copy has to be made before the wipe below. A password supplied for an unprotected
        // input is not kept, since it opened nothing and would otherwise seal the saved workbook.
        if (result && password && protectedInput) m_keptPassword = *password;
        // What a password kept from others is not left readable to them in any output made of it
        // (a saved copy, its text, its pages' PDF or pictures): every protected read comes here.
        if (result && protectedInput) FileReplacement::SetOwnerOnly(true);
        if (password) PasswordSource::Wipe(*password);
        if (result) return result;
        const int32_t code = error->GetErrorCode();
        // With Again, password must hold the next one to try, because the loop goes straight back
        // to readOnce with it. A code equal to neither neededCode nor wrongCode passes false for
        // both, which is how damage is told from a password problem.
        switch (PasswordSource::NextAttempt(path, code == neededCode, code == wrongCode, given, prompts, password)) {
            case PasswordSource::AfterFailure::Again: continue;
            case PasswordSource::AfterFailure::Stop: return nullptr;
            case PasswordSource::AfterFailure::NotPassword: reportDamaged(error.get()); return nullptr;
        }
        return nullptr;
    }
}

// The package is resolved before Open because Open sees only an encrypted package, not what is in
// it. Open then probes the file again and overwrites probe, so a change of kind made by the
// resolving step has to be acted on before that call.
Ref<Workbook> CommandContext::OpenToConvert(const std::string& path, const std::string& outPath, InputProbe& probe) {
    probe = InputProbe::Probe(path);
    if (!ResolveEncryptedPackage(path, probe, false)) return nullptr;
    // Reached by a plain word-processing package and by a protected one that the step above has
    // just marked as DOCX.
    if (probe.kind == InputProbe::Kind::DOCX) {
        Fail(path, ConversionRefusal(path, InputProbe::Extension(outPath)));
        return nullptr;
    }
    Ref<Workbook> workbook = Open(path, probe);
    // What a password kept from others is not left readable to them once converted.
    if (workbook && probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    return workbook;
}

Ref<Workbook> CommandContext::Open(const std::string& path, InputProbe& probe) {
    probe = InputProbe::Probe(path);
    Ref<Workbook> workbook;
    // There is no default, and the code after the switch uses workbook without a null test. A case
    // for a new kind must therefore either set workbook or report and return null.
    switch (probe.kind) {
        case InputProbe::Kind::Missing: Fail(path, "not found"); return nullptr;
        case InputProbe::Kind::Unreadable: Fail(path, "cannot be read (" + probe.detail + ")"); return nullptr;
        case InputProbe::Kind::NotOffice:
            Fail(path, !probe.detail.empty() ? probe.detail
                                             : "not an office document (neither a workbook, comma-separated text, a "
                                               "word-processing document nor a metafile)");
            return nullptr;
        case InputProbe::Kind::Damaged: Fail(path, probe.DamagedVerdict()); return nullptr;
        case InputProbe::Kind::OlderXLS: Fail(path, "unsupported: a binary workbook older than BIFF8"); return nullptr;
        case InputProbe::Kind::EncryptedPackage:
        case InputProbe::Kind::Zip:
            workbook = OpenWithPassword(path, probe);
            if (!workbook) return nullptr;
            break;
        case InputProbe::Kind::DOC:
            Fail(path,
                 "not a workbook (a word-processing document (DOC): only cat, info and convert to .doc, .docx or "
                 ".txt read it)");
            return nullptr;
        case InputProbe::Kind::DOCX:
            Fail(path,
                 "not a workbook (a word-processing package (DOCX): only cat, info and convert to .doc, .docx or "
                 ".txt read it)");
            return nullptr;
        case InputProbe::Kind::OlderDOC:
        case InputProbe::Kind::OlderWordFile: FailOlderDocument(path, probe); return nullptr;
        case InputProbe::Kind::PPT:
        case InputProbe::Kind::OlderPPT:
            Fail(path, "not a workbook (a slide show (PPT): only cat, info and convert to .txt read it)");
            return nullptr;
        case InputProbe::Kind::OtherCompound:
            Fail(path, "not a workbook (a compound file without a \"Workbook\" stream)");
            return nullptr;
        case InputProbe::Kind::WMF:
            Fail(path, "not a workbook (a Windows metafile: only info reads it)");
            return nullptr;
        case InputProbe::Kind::EMF:
            Fail(path, "not a workbook (an enhanced metafile: only info reads it)");
            return nullptr;
        case InputProbe::Kind::CSV:
            // Unlike OpenWithPassword, which finishes its own progress, this case leaves the stage
            // running on success; it ends at the recalculation or at the check for worksheets. The
            // failure path has to finish it itself before reporting.
            m_progress->Stage("reading " + path);
            {
                Ref<MutableString> problem = MutableString::create();
                workbook = CSVHelper::ReadWorkbookFromCSVFile(String::createFromUTF8(path), problem);
                if (!workbook) {
                    m_progress->Finish();
                    Fail(path, problem->length() != 0 ? "too large: " + problem->toUTF8() : "cannot be read");
                    return nullptr;
                }
            }
            break;
        case InputProbe::Kind::XLS:
            workbook = OpenWithPassword(path, probe);
            if (!workbook) return nullptr;
            break;
    }
    // An empty workbook is turned away here, so a caller may count on a first sheet. Save does so
    // when it fetches the sheet at index 0 for comma-separated text.
    if (workbook->GetWorksheetCount() == 0) {
        m_progress->Finish();
        Fail(path, "damaged (the workbook has no worksheets)");
        return nullptr;
    }
    // Cached results in a file may be stale or missing: every formula is computed afresh.
    m_progress->Stage("recalculating");
    workbook->ClearCache();
    m_progress->Finish();
    return ExitRelease::Kept(std::move(workbook));
}

// Only CSV and XLSX are told apart; every other format, Unknown included, ends in the last branch
// and is written as a binary workbook. The caller has to settle beforehand that the extension
// names a workbook format.
bool CommandContext::Save(Workbook* workbook, const std::string& path) {
    const OutputFormat format = OutputFormatOf(path);
    m_progress->Stage("writing " + path);
    bool saved = false;
    std::string engineText;
    std::string leftOut;
    if (format == OutputFormat::CSV) {
        // Comma-separated text holds one sheet, so only the first is written; the others are
        // dropped without a message from here.
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        Ref<MutableString> errorText = MutableString::create();
        saved = Workbook::WriteWorksheetToCSVFile(sheet, String::createFromUTF8(path), errorText);
        engineText = errorText->toUTF8();
        // A sheet whose values reach too far (a stray value in the last row and column) is
        // named as what it is, with the size its text would have, not as a failed write.
        if (!saved && !CSVHelper::CSVTextFitsInFile(sheet)) {
            m_progress->Finish();
            Fail(path, "too large: " + engineText);
            return false;
        }
    } else if (format == OutputFormat::XLSX) {
        Ref<ErrorOb> error = make<ErrorOb>();
        // A workbook that came in a protected package is sealed again under the password it was
        // opened with; any other is written without protection.
        m_progress->m_psPassword = m_keptPassword ? String::createFromUTF8(*m_keptPassword) : nullptr;
        saved = XLSXFiles::Write(workbook, path, error, m_progress);
        // The password is lent to the progress object for this one call. Cleared at once, it
        // cannot reach a later read or write that uses the same object.
        m_progress->m_psPassword = nullptr;
        if (!saved && error->ErrorString()) engineText = error->ErrorString()->toUTF8();
        // A part of the package read, carried over unchanged, that no longer decompresses: the
        // input is at fault, not the file written.
        if (!saved && error->GetErrorCode() == XLSXReaderWriter::kXLSXErrorDamaged) {
            m_progress->Finish();
            Fail(path, "not written: the workbook's package is damaged (" + engineText + ")");
            return false;
        }
        // Parts of the package read that went with a sheet the workbook no longer has.
        if (saved) leftOut = XLSXFiles::NamePartCounts(m_progress->m_savePartsLeftOut);
    } else {
        Ref<ErrorOb> error = make<ErrorOb>();
        // The converted file is written without password protection.
        m_progress->m_psPassword = nullptr;
        saved = XLSFiles::Write(workbook, path, error, m_progress);
        if (!saved && error->ErrorString()) engineText = error->ErrorString()->toUTF8();
    }
    m_progress->Finish();
    // Called right after the write, while the last failure recorded by FileReplacement still
    // belongs to it.
    if (!saved) Fail(path, WriteFailureCause(path, engineText));
    if (!leftOut.empty()) std::fprintf(stderr, "tessary: %s: not carried over: %s\n", path.c_str(), leftOut.c_str());
    return saved;
}

namespace {

// A damaged document read without a table that only formats its text says so, as a conversion
// names what it leaves out.
void NameWhatTheReadLeftOut(const std::string& path, const DOCDocument* document) {
    if (const std::string without = DOCFiles::ReadWithout(document); !without.empty())
        std::fprintf(stderr, "tessary: %s: damaged, read without %s\n", path.c_str(), without.c_str());
}

}  // namespace

Ref<DOCDocument> CommandContext::OpenDocument(const std::string& path, InputProbe& probe, DOCFiles::ReadFor purpose) {
    // Comes before the read so that nobody is asked for a password that could not help.
    if (RefusedDocumentProtection(path, probe)) return nullptr;
    Ref<DOCDocument> document = ExitRelease::Kept(ReadWithPasswords<DOCDocument>(
        path, probe.protection != InputProbe::Protection::None,
        [&](const std::optional<std::string>& password, ErrorOb* error) {
            // The first attempt takes the compound file out of the probe, and the local reference
            // keeps it alive until Read returns. On a retry the probe has nothing left to give,
            // and Read gets a null pointer and works from the path.
            Ref<CompoundFile> probed = std::move(probe.compoundFile);
            return DOCFiles::Read(path, password, error, probed.get(), purpose);
        },
        DocHelper::kDocErrorPasswordRequired, DocHelper::kDocErrorWrongPassword,
        [&](const ErrorOb* error) { FailUnreadableDocument(path, error); }));
    NameWhatTheReadLeftOut(path, document.get());
    return document;
}

Ref<Document1> CommandContext::OpenDocumentModel(const std::string& path, const InputProbe& probe) {
    if (RefusedDocumentProtection(path, probe)) return nullptr;
    Ref<Document1> model = ExitRelease::Kept(ReadWithPasswords<Document1>(
        path, probe.protection != InputProbe::Protection::None,
        [&](const std::optional<std::string>& password, ErrorOb* error) {
            return DOCFiles::ReadModel(path, password, error);
        },
        DocHelper::kDocErrorPasswordRequired, DocHelper::kDocErrorWrongPassword,
        [&](const ErrorOb* error) { FailUnreadableDocument(path, error); }));
    if (model) NameWhatTheReadLeftOut(path, model->m_pDOCDocument.get());
    return model;
}

// For a protected package, ResolveEncryptedPackage must have run first. It changes only the kind
// in the probe, so the protection still marks the input as protected here, and the kept password
// opens it without a second prompt.
Ref<Document1> CommandContext::OpenWordPackage(const std::string& path, const InputProbe& probe) {
    Ref<Document1> document = ExitRelease::Kept(ReadWithPasswords<Document1>(
        path, probe.protection != InputProbe::Protection::None,
        [&](const std::optional<std::string>& password, ErrorOb* error) {
            return DOCXFiles::Read(path, password, error);
        },
        DOCXReaderWriter::kDOCXErrorPasswordNeeded, DOCXReaderWriter::kDOCXErrorWrongPassword,
        [&](const ErrorOb*) { Fail(path, "damaged (not a readable word-processing package)"); }));
    // A part the reading left out as past a cap is the document's verdict for every command, as it
    // is for the other packages: read on without it, the document would lack it unannounced.
    if (const std::string cause = DOCXFiles::UnsupportedInputCause(document.get()); !cause.empty()) {
        Fail(path, "unsupported: " + cause);
        return nullptr;
    }
    return document;
}

// True means that the caller may go on, not that the package was decrypted: it is also the answer
// for an input that is no encrypted package, and for encryption whose refusal the workbook reader
// will word. False means that a message has been printed.
bool CommandContext::ResolveEncryptedPackage(const std::string& path, InputProbe& probe, bool printContent) {
    if (probe.kind != InputProbe::Kind::EncryptedPackage) return true;
    DOCXFiles::PackageKind kind = DOCXFiles::PackageKind::Unreadable;
    bool refusedEncryption = false;
    Ref<Data> decrypted = ReadWithPasswords<Data>(
        path, true,
        [&](const std::optional<std::string>& password, ErrorOb* error) -> Ref<Data> {
            // A workbook sealed only against editing opens under the password every spreadsheet
            // program tries first, without asking, as the workbook road opens it.
            if (!password) {
                // The error argument is null so that a failure of this silent try leaves no trace;
                // the attempt below then sets the code that decides whether to prompt.
                Ref<Data> opened = OpenXMLReaderWriter::DecryptPackageFile(
                    String::createFromUTF8(path), XLSReaderWriter::GetDefaultReadOnlyPassword(), nullptr);
                // A document that happens to open under the default password is not accepted here
                // and goes on to the ordinary attempt. A workbook accepted here leaves password
                // empty, so nothing is kept, and Save writes an XLSX file without protection.
                if (opened && OpenXMLReaderWriter::KindOfPackageData(opened.get()) == DOCXFiles::PackageKind::Workbook)
                    return opened;
            }
            return OpenXMLReaderWriter::DecryptPackageFile(
                String::createFromUTF8(path), password ? String::createFromUTF8(*password).get() : nullptr, error);
        },
        OpenXMLReaderWriter::kPackageErrorNoPassword, OpenXMLReaderWriter::kPackageErrorWrongPassword,
        // Encryption information the decryption refuses is named by the workbook road,
        // which tells its causes apart.
        [&](const ErrorOb*) { refusedEncryption = true; });
    // The two failures differ: refused encryption has not been reported yet, so true sends the
    // caller on to the workbook reader for the message, while a password failure has been dealt
    // with and stops the command.
    if (!decrypted) return refusedEncryption;
    kind = OpenXMLReaderWriter::KindOfPackageData(decrypted.get());
    if (printContent) {
        std::printf("content: %s\n", DOCXFiles::PackageKindName(kind));
        // Flushed so that the line comes out before anything later steps write to standard error.
        std::fflush(stdout);
    }
    switch (kind) {
        // From here on the caller picks OpenWordPackage by this kind. The protection is left as
        // probed, because the file on disk is still encrypted.
        case DOCXFiles::PackageKind::WordProcessing: probe.kind = InputProbe::Kind::DOCX; return true;
        case DOCXFiles::PackageKind::Presentation:
            Fail(path, "unsupported: a presentation (a password-protected presentation package (PPTX))");
            return false;
        // The workbook road reads what is left and names why it holds no workbook.
        case DOCXFiles::PackageKind::Workbook:
        case DOCXFiles::PackageKind::Other:
        case DOCXFiles::PackageKind::Unreadable: return true;
    }
    return true;
}

Ref<PresentationDocument> CommandContext::OpenSlideShow(const std::string& path, const InputProbe& probe) {
    // This narrower test has to stay ahead of the next one, which matches every OlderPPT and would
    // hide the message that names the format.
    if (probe.kind == InputProbe::Kind::OlderPPT && probe.detail == "4.0") {
        Fail(path, "unsupported: a slide show (PPT) in a format older than 1997 (the 4.0 format)");
        return nullptr;
    }
    if (probe.kind == InputProbe::Kind::OlderPPT) {
        Fail(path, "unsupported: a slide show older than the 1997 format, or damaged (no \"Current User\" stream)");
        return nullptr;
    }
    return ExitRelease::Kept(ReadWithPasswords<PresentationDocument>(
        path, probe.protection != InputProbe::Protection::None,
        [&](const std::optional<std::string>& password, ErrorOb* error) {
            return PPTFiles::Read(path, password, error);
        },
        PPTFiles::kPasswordNeeded, PPTFiles::kWrongPassword,
        [&](const ErrorOb* error) { Fail(path, PPTFiles::UnreadableCause(error)); }));
}

// Covers only XOR and Unknown. RC4CryptoAPI passes here, although OpenWithPassword counts it among
// the refused schemes: documents and binary workbooks have different readers.
bool CommandContext::RefusedDocumentProtection(const std::string& path, const InputProbe& probe) {
    if (probe.protection != InputProbe::Protection::XOR && probe.protection != InputProbe::Protection::Unknown)
        return false;
    Fail(path, std::string("unsupported password protection (") + InputProbe::ProtectionName(probe.protection) + ")");
    return true;
}

void CommandContext::FailUnreadableDocument(const std::string& path, const ErrorOb* error) {
    // The reader's reason, a sentence, names what in the file it could not read.
    std::string reason = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
    // Fits a sentence into the brackets of the message: "Bad header." loses its full stop and its
    // capital, giving "damaged (not a readable word-processing document: bad header)". Only one
    // full stop is removed, and only A to Z are lowered.
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = char(reason[0] - 'A' + 'a');
    Fail(path,
         "damaged (not a readable word-processing document" + (reason.empty() ? std::string() : ": " + reason) + ")");
}

// Does for workbooks what ReadWithPasswords does for the other inputs, but these readers take the
// password from the progress object, and a failure has more causes to tell apart. Whatever is not
// XLS is read as a package, so callers must pass only the XLS, Zip and EncryptedPackage kinds.
Ref<Workbook> CommandContext::OpenWithPassword(const std::string& path, const InputProbe& probe) {
    const bool package = probe.kind != InputProbe::Kind::XLS;
    std::optional<std::string> password = m_keptPassword;
    std::string problem;
    if (!password && !m_passwords.Given(password, problem)) {
        std::fprintf(stderr, "tessary: %s\n", problem.c_str());
        return nullptr;
    }
    // Every copy of the password is overwritten before it is let go, however the read ends.
    struct PasswordWiper {
        // A reference, so what is wiped is the password of the last attempt, not the first. The
        // wiper is declared after password and therefore destroyed before it, while the string
        // still exists. Wiping waits for the end of the function because FailUnreadablePackage may
        // need the password once more.
        std::optional<std::string>& password;
        void operator()() {
            if (password) PasswordSource::Wipe(*password);
        }
        ~PasswordWiper() { (*this)(); }
    } wipePassword{password};
    const bool given = password.has_value();
    int prompts = 0;
    for (;;) {
        Ref<ErrorOb> error = make<ErrorOb>();
        m_progress->m_psPassword = password ? String::createFromUTF8(*password) : nullptr;
        m_progress->Stage("reading " + path);
        Ref<Workbook> workbook =
            package ? XLSXFiles::Read(path, error, m_progress) : XLSFiles::Read(path, error, m_progress);
        // Cleared before the outcome is looked at, so that no way out of the loop leaves the
        // password in the shared progress object.
        m_progress->m_psPassword = nullptr;
        m_progress->Finish();
        if (workbook) {
            // Only an encrypted package keeps its password. One that opened a protected binary
            // workbook is not kept, so a conversion of that file to XLSX is written without
            // protection.
            if (password && probe.kind == InputProbe::Kind::EncryptedPackage) m_keptPassword = *password;
            // What the read left out is said, so that a sheet that lost cells is not taken
            // for the whole of it.
            for (const std::string& warning : m_progress->m_readWarnings)
                std::fprintf(stderr, "tessary: %s: warning: %s\n", path.c_str(), warning.c_str());
            // The progress object lives on after this read, and warnings left in it would be
            // printed again by the next one.
            m_progress->m_readWarnings.clear();
            return workbook;
        }
        int32_t code = error->GetErrorCode();
        // Asked before any password logic, so a damaged or unsupported package ends with its own
        // message instead of a prompt. It is limited to packages because the codes compared are
        // those of XLSXReaderWriter.
        if (package && FailRefusedPackage(path, code, error)) return nullptr;
        // The reader opens RC4 only; the schemes it refuses are named as such, not as a wrong password.
        const bool refusedScheme =
            probe.protection == InputProbe::Protection::XOR || probe.protection == InputProbe::Protection::RC4CryptoAPI;
        // Only password codes are replaced; damage in such a file is still reported as damage. For
        // example, an XOR workbook that fails with kWrongPassword becomes kUnsupportedScheme, so
        // NextAttempt is told of no password problem and the switch below can name the scheme.
        if (refusedScheme && (code == kPasswordNeeded || code == kWrongPassword || code == kUnknownScheme)) {
            code = kUnsupportedScheme;
        }
        const PasswordSource::AfterFailure next = PasswordSource::NextAttempt(
            path, code == kPasswordNeeded, code == kWrongPassword, given, prompts, password);
        if (next == PasswordSource::AfterFailure::Again) continue;
        if (next == PasswordSource::AfterFailure::Stop) return nullptr;
        switch (code) {
            case XLSReaderWriter::kXLSErrorOlderThanBiff8:
                Fail(path, "unsupported: a binary workbook older than BIFF8");
                return nullptr;
            case kUnknownScheme:
                // A package of a known scheme is refused for its settings (a spin count past
                // what a key derivation may take, say): the scheme is named.
                if (package && probe.detail == InputProbe::kStandardRC4Scheme) {
                    Fail(path, "unsupported (Standard encryption with RC4)");
                    return nullptr;
                }
                // The probe's detail names the scheme only for a package. A binary workbook, or a
                // package without a detail, gets the general wording.
                Fail(path, probe.detail.empty() || !package
                               ? std::string("unsupported: an unknown password protection scheme")
                               : "unsupported password protection (" + probe.detail + ")");
                return nullptr;
            case kUnsupportedScheme:
                Fail(path, std::string("unsupported password protection (") +
                               InputProbe::ProtectionName(probe.protection) + ")");
                return nullptr;
            default: break;
        }
        if (package) {
            // The codes have been used up by now, so the package is opened once more to see what
            // it holds; an encrypted one needs the password of this last attempt for that.
            FailUnreadablePackage(path, probe, password);
            return nullptr;
        }
        const std::string text = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
        Fail(path, "damaged" + (text.empty() ? std::string() : " (" + text + ")"));
        return nullptr;
    }
}

// True means that the failure has been reported and the caller must stop. Password codes have to
// stay out of this switch, or the prompt would never be reached.
bool CommandContext::FailRefusedPackage(const std::string& path, int32_t code, const ErrorOb* error) {
    const std::string text = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
    switch (code) {
        case XLSXReaderWriter::kXLSXErrorDamaged: Fail(path, "damaged: " + text); return true;
        case XLSXReaderWriter::kXLSXErrorUnsupported: Fail(path, "unsupported: " + text); return true;
        case XLSXReaderWriter::kXLSXErrorOutOfMemory:
            Fail(path, "not enough memory to read this workbook");
            return true;
        case XLSXReaderWriter::kXLSXErrorDamagedEncryption: Fail(path, "damaged encryption information"); return true;
        default: return false;
    }
}

// Looks at the package itself instead of the reader's error, decrypting it again when the probe
// says it is encrypted. It prints nothing, so that other commands can put the cause into their own
// output.
std::string CommandContext::UnreadablePackageCause(const std::string& path, const InputProbe& probe,
                                                   const std::optional<std::string>& password) {
    const bool encrypted = probe.kind == InputProbe::Kind::EncryptedPackage;
    std::string mainPart;
    const XLSXFiles::PackageContent content =
        encrypted
            ? XLSXFiles::EncryptedFileContent(path, password ? String::createFromUTF8(*password) : nullptr, &mainPart)
            : XLSXFiles::ZipFileContent(path, &mainPart);
    switch (content) {
        case XLSXFiles::PackageContent::OtherPackage:
            return std::string(encrypted ? "not a presentation, document or workbook package once decrypted"
                                         : "not a presentation, document or workbook package") +
                   " (" + mainPart + ")";
        case XLSXFiles::PackageContent::Unreadable:
            return encrypted ? "damaged (the encrypted package does not decrypt to a readable zip package)"
                             : "damaged (the zip archive does not read)";
        // The workbook part is there, so the package as a whole is not to blame. The empty string
        // says so, and FailUnreadablePackage then reports the workbook inside as damaged.
        case XLSXFiles::PackageContent::Workbook: break;
    }
    return std::string();
}

void CommandContext::FailUnreadablePackage(const std::string& path, const InputProbe& probe,
                                           const std::optional<std::string>& password) {
    const std::string cause = UnreadablePackageCause(path, probe, password);
    Fail(path, cause.empty() ? "damaged (the workbook in the package does not read)" : cause);
}

}  // namespace tsr::TessaryCommands
