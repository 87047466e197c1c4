#include "cli/TessaryCommands.h"

#include "cli/ServeCommand.h"
#include "cli/StoreCommand.h"
#include "cli/WebDAVCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/ConsoleProgress.h"
#include "cli/DOCFiles.h"
#include "cli/DOCXFiles.h"
#include "cli/DocumentLosses.h"
#include "cli/EMFFiles.h"
#include "cli/ExitRelease.h"
#include "cli/InputProbe.h"
#include "cli/PPTConvert.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/PasswordSource.h"
#include "cli/TextFiles.h"
#include "cli/WMFFiles.h"
#include "cli/XLSFiles.h"
#include "cli/XLSXCharts.h"
#include "cli/XLSXFiles.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/MemoryChecking.h"
#include "platform/foundation/Utf.h"

namespace tsr::TessaryCommands {

int Fail(const std::string& file, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", file.c_str(), cause.c_str());
    return kExitFailure;
}

namespace {

// Password problems the binary workbook reader reports in its error object.
constexpr int32_t kPasswordNeeded = XLSReaderWriter::kXLSErrorPasswordNeeded;
constexpr int32_t kUnknownScheme = XLSReaderWriter::kXLSErrorUnknownEncryption;
constexpr int32_t kWrongPassword = XLSReaderWriter::kXLSErrorWrongPassword;
constexpr int32_t kUnsupportedScheme = XLSReaderWriter::kXLSErrorProtectionUnsupported;
// Tries at the prompt before a wrong password is final.
constexpr int kPromptAttempts = 3;

enum class OutputFormat { CSV, XLS, XLSX, DOC, DOCX, Text, PNG, SVG, PDF, Unknown };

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

// The older formats' documents are named by the version number their header carries.
bool IsOlderDocument(const InputProbe& probe) {
    return probe.kind == InputProbe::Kind::OlderDOC || probe.kind == InputProbe::Kind::OlderWordFile;
}

bool IsSlideShow(const InputProbe& probe) {
    return probe.kind == InputProbe::Kind::PPT || probe.kind == InputProbe::Kind::OlderPPT;
}

// What the file is and what convert makes of it, for a refusal; empty for a file convert reads
// as nothing (missing, unreadable, no office document).
std::string ConversionsOfInput(const std::string& path) {
    const InputProbe probe = InputProbe::Probe(path);
    switch (probe.kind) {
        case InputProbe::Kind::XLS: return "a binary workbook (XLS) converts to .xlsx, .xls or .csv";
        case InputProbe::Kind::CSV:
            if (InputProbe::Extension(path) == ".txt" && TextFiles::IsPlainTextInput(path, probe))
                return "a plain-text document (.txt) converts to .txt, .doc or .docx";
            return "comma-separated text (CSV) converts to .xlsx, .xls or .csv";
        case InputProbe::Kind::DOC:
        case InputProbe::Kind::DOCX: return "a word-processing document (DOC or DOCX) converts to .doc, .docx or .txt";
        case InputProbe::Kind::PPT: return "a slide show (PPT) converts to .txt, .ppt or .pptx";
        case InputProbe::Kind::WMF:
        case InputProbe::Kind::EMF: return "a metafile (WMF or EMF) converts to .png, .svg or .pdf";
        case InputProbe::Kind::EncryptedPackage:
            return "a password-protected package converts as the document it holds does";
        case InputProbe::Kind::Zip:
            switch (DOCXFiles::KindOfPackageFile(path)) {
                case DOCXFiles::PackageKind::Presentation: return "a presentation (PPTX) converts to .txt or .pptx";
                case DOCXFiles::PackageKind::Workbook: return "a workbook (XLSX) converts to .xlsx, .xls or .csv";
                default: return "";
            }
        default: return "";
    }
}

// The kinds of input that convert to an output extension.
std::string InputsConvertingTo(const std::string& extension) {
    if (extension == ".xlsx" || extension == ".xls" || extension == ".csv") return "a workbook or comma-separated text";
    if (extension == ".doc" || extension == ".docx") return "a word-processing document or plain text";
    if (extension == ".txt") return "a word-processing document, a presentation or plain text";
    if (extension == ".pptx") return "a presentation (PPTX or PPT)";
    if (extension == ".ppt") return "a slide show (PPT)";
    return "a metafile (WMF or EMF)";
}

int FailOlderDocument(const std::string& file, const InputProbe& probe) {
    if (probe.kind == InputProbe::Kind::OlderWordFile)
        return Fail(file, "unsupported: a word-processing file in a format older than 1997 (version number " +
                              probe.detail + ")");
    return Fail(file, "unsupported: a word-processing document (DOC) older than the 1997 format (version number " +
                          probe.detail + ")");
}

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
            auto* cell = dynamic_cast<Cell*>(slots[column].get());
            // An empty field of comma-separated text still leaves a cell, but no content.
            if (!cell || cell->GetCellType() == CellBase::CellTypeEmpty) continue;
            if (top == UINT32_MAX) top = row;
            bottom = row;
            if (column < left) left = column;
            if (column > right) right = column;
        }
    }
    if (top == UINT32_MAX) return "";
    return ColumnName(left) + std::to_string(top + 1) + ":" + ColumnName(right) + std::to_string(bottom + 1);
}

// Standard output as the comma-separated writer's sink.
class StandardOutputStream : public WSBaseOutputStream {
public:
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        if (!buffer) return -1;
        if (std::fwrite(static_cast<const char*>(buffer) + offset, 1, count, stdout) != count) return -1;
        return int32_t(count);
    }
    int32_t WriteANSIString(const String* text) override {
        if (!text) return 0;
        const std::string bytes = utf::encodeUTF8(text->view());
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 0;
        return int32_t(text->length());
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }
};

// Why a file could not be written, from the state of its folder.
std::string WriteFailureCause(const std::string& path, const std::string& engineText) {
    const size_t slash = path.find_last_of('/');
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
        if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        return "cannot be written: " + reason;
    }
    return "cannot be written" + (engineText.empty() ? std::string() : " (" + engineText + ")");
}

class Session {
public:
    explicit Session(const CommandLine& commandLine)
        : m_commandLine(commandLine),
          m_passwords(commandLine),
          m_progress(make<ConsoleProgress>(!commandLine.quiet && ConsoleProgress::StandardErrorIsTerminal())) {}
    ~Session() {
        if (m_keptPassword) PasswordSource::Wipe(*m_keptPassword);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The workbook of path, recalculated, or null after reporting why.
    Ref<Workbook> Open(const std::string& path, InputProbe& probe) {
        probe = InputProbe::Probe(path);
        Ref<Workbook> workbook;
        switch (probe.kind) {
            case InputProbe::Kind::Missing: Fail(path, "not found"); return nullptr;
            case InputProbe::Kind::Unreadable: Fail(path, "cannot be read (" + probe.detail + ")"); return nullptr;
            case InputProbe::Kind::NotOffice:
                Fail(path, !probe.detail.empty()
                               ? probe.detail
                               : "not an office document (neither a workbook, comma-separated text, a "
                                 "word-processing document nor a metafile)");
                return nullptr;
            case InputProbe::Kind::Damaged: Fail(path, "damaged (" + probe.detail + ")"); return nullptr;
            case InputProbe::Kind::OlderXLS:
                Fail(path, "unsupported: a binary workbook older than BIFF8");
                return nullptr;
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

    bool Save(Workbook* workbook, const std::string& path) {
        const OutputFormat format = OutputFormatOf(path);
        m_progress->Stage("writing " + path);
        bool saved = false;
        std::string engineText;
        std::string leftOut;
        if (format == OutputFormat::CSV) {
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
        if (!saved) Fail(path, WriteFailureCause(path, engineText));
        if (!leftOut.empty())
            std::fprintf(stderr, "tessary: %s: not carried over: %s\n", path.c_str(), leftOut.c_str());
        return saved;
    }

    ConsoleProgress* Progress() { return m_progress; }
    // The password that opened the protected document being converted, if any.
    const std::optional<std::string>& KeptPassword() const { return m_keptPassword; }

    // A word-processing document, probed as one; the password comes as for workbooks. Null after
    // reporting why.
    // The probe's compound file is read from once: a protected file's streams are decrypted in
    // place, so each later attempt reads the file afresh.
    // A document read for its text (to print or write it) is not saved.
    Ref<DOCDocument> OpenDocument(const std::string& path, InputProbe& probe,
                                  DOCFiles::ReadFor purpose = DOCFiles::ReadFor::Whole) {
        if (RefusedDocumentProtection(path, probe)) return nullptr;
        return ExitRelease::Kept(ReadWithPasswords<DOCDocument>(
            path, probe.protection != InputProbe::Protection::None,
            [&](const std::optional<std::string>& password, ErrorOb* error) {
                Ref<CompoundFile> probed = std::move(probe.compoundFile);
                return DOCFiles::Read(path, password, error, probed.get(), purpose);
            },
            DocHelper::kDocErrorPasswordRequired, DocHelper::kDocErrorWrongPassword,
            [&](const ErrorOb* error) { FailUnreadableDocument(path, error); }));
    }

    // A word-processing document read into the rich-text model, for a save in the other format;
    // the password comes as for OpenDocument. Null after reporting why.
    Ref<Document1> OpenDocumentModel(const std::string& path, const InputProbe& probe) {
        if (RefusedDocumentProtection(path, probe)) return nullptr;
        return ExitRelease::Kept(ReadWithPasswords<Document1>(
            path, probe.protection != InputProbe::Protection::None,
            [&](const std::optional<std::string>& password, ErrorOb* error) {
                return DOCFiles::ReadModel(path, password, error);
            },
            DocHelper::kDocErrorPasswordRequired, DocHelper::kDocErrorWrongPassword,
            [&](const ErrorOb* error) { FailUnreadableDocument(path, error); }));
    }

    // A word-processing package, plain or protected (probed as DOCX). Null after reporting why.
    Ref<Document1> OpenWordPackage(const std::string& path, const InputProbe& probe) {
        return ExitRelease::Kept(ReadWithPasswords<Document1>(
            path, probe.protection != InputProbe::Protection::None,
            [&](const std::optional<std::string>& password, ErrorOb* error) {
                return DOCXFiles::Read(path, password, error);
            },
            DOCXReaderWriter::kDOCXErrorPasswordNeeded, DOCXReaderWriter::kDOCXErrorWrongPassword,
            [&](const ErrorOb*) { Fail(path, "damaged (not a readable word-processing package)"); }));
    }

    // What a password-protected package holds, found by decrypting it; a word-processing package
    // is probed as DOCX from then on, a workbook stays as it was probed. The password that
    // decrypted it opens it next without asking again. False after reporting why.
    bool ResolveEncryptedPackage(const std::string& path, InputProbe& probe, bool printContent) {
        if (probe.kind != InputProbe::Kind::EncryptedPackage) return true;
        DOCXFiles::PackageKind kind = DOCXFiles::PackageKind::Unreadable;
        bool refusedEncryption = false;
        Ref<Data> decrypted = ReadWithPasswords<Data>(
            path, true,
            [&](const std::optional<std::string>& password, ErrorOb* error) -> Ref<Data> {
                Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::createFromUTF8(path), nullptr);
                Ref<MutableData> data =
                    file ? MSOffCryptoHelper::GetDecryptedData(
                               file.get(), password ? String::createFromUTF8(*password).get() : nullptr, error)
                         : nullptr;
                return Ref<Data>(data.get());
            },
            MSOffCryptoHelper::kErrorNoPassword, MSOffCryptoHelper::kErrorWrongPassword,
            // Encryption information the decryption refuses is named by the workbook road,
            // which tells its causes apart.
            [&](const ErrorOb*) { refusedEncryption = true; });
        if (!decrypted) return refusedEncryption;
        kind = DOCXFiles::KindOfPackageData(decrypted.get());
        if (printContent) {
            std::printf("content: %s\n", DOCXFiles::PackageKindName(kind));
            std::fflush(stdout);
        }
        switch (kind) {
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

    // A binary slide show, read through the file road, which alone decrypts. Null after reporting why.
    Ref<PresentationDocument> OpenSlideShow(const std::string& path, const InputProbe& probe) {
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

private:
    // The schemes the reader does not open are named before any password is asked for.
    static bool RefusedDocumentProtection(const std::string& path, const InputProbe& probe) {
        if (probe.protection != InputProbe::Protection::XOR && probe.protection != InputProbe::Protection::Unknown)
            return false;
        Fail(path,
             std::string("unsupported password protection (") + InputProbe::ProtectionName(probe.protection) + ")");
        return true;
    }

    static void FailUnreadableDocument(const std::string& path, const ErrorOb* error) {
        // The reader's reason, a sentence, names what in the file it could not read.
        std::string reason = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
        if (!reason.empty() && reason.back() == '.') reason.pop_back();
        if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = char(reason[0] - 'A' + 'a');
        Fail(path, "damaged (not a readable word-processing document" +
                       (reason.empty() ? std::string() : ": " + reason) + ")");
    }

    // Reads with the password given, else asks at the prompt while the reader answers that one is
    // needed (or, after a prompt, that it was wrong). The password that opened a protected input
    // protects it again when it is saved, and opens it again without asking. Null after reporting
    // why.
    template <class Result, class ReadOnce, class ReportDamaged>
    Ref<Result> ReadWithPasswords(const std::string& path, bool protectedInput, ReadOnce readOnce, int32_t neededCode,
                                  int32_t wrongCode, ReportDamaged reportDamaged) {
        std::optional<std::string> password = m_keptPassword;
        std::string problem;
        if (!password && !m_passwords.Given(password, problem)) {
            std::fprintf(stderr, "tessary: %s\n", problem.c_str());
            return nullptr;
        }
        const bool given = password.has_value();
        int prompts = 0;
        for (;;) {
            Ref<ErrorOb> error = make<ErrorOb>();
            m_progress->Stage("reading " + path);
            Ref<Result> result = readOnce(password, error.get());
            m_progress->Finish();
            if (result && password && protectedInput) m_keptPassword = *password;
            if (password) PasswordSource::Wipe(*password);
            if (result) return result;
            const int32_t code = error->GetErrorCode();
            const bool needed = code == neededCode;
            const bool wrong = code == wrongCode;
            if ((needed || (wrong && prompts > 0)) && !given && PasswordSource::CanPrompt() &&
                prompts < kPromptAttempts) {
                password = PasswordSource::Prompt(path, wrong);
                ++prompts;
                if (!password) {
                    Fail(path, "password needed (none was entered)");
                    return nullptr;
                }
                std::string tooLong;
                if (PasswordSource::CheckLength(password, tooLong)) continue;
                Fail(path, tooLong);
                return nullptr;
            }
            if (needed) {
                Fail(path,
                     "password needed (give it with --password-file F, TESSARY_PASSWORD or at the prompt on a "
                     "terminal)");
            } else if (wrong) {
                Fail(path, "wrong password");
            } else {
                reportDamaged(error.get());
            }
            return nullptr;
        }
    }

    // A binary workbook or an XML package, plain or protected: the password comes from the given
    // sources or, failing those, the prompt. The password that opened an XML package is kept for
    // sealing the workbook again when it is saved as one.
    Ref<Workbook> OpenWithPassword(const std::string& path, const InputProbe& probe) {
        const bool package = probe.kind != InputProbe::Kind::XLS;
        std::optional<std::string> password = m_keptPassword;
        std::string problem;
        if (!password && !m_passwords.Given(password, problem)) {
            std::fprintf(stderr, "tessary: %s\n", problem.c_str());
            return nullptr;
        }
        // Every copy of the password is overwritten before it is let go, however the read ends.
        struct PasswordWiper {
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
            m_progress->m_psPassword = nullptr;
            m_progress->Finish();
            if (workbook) {
                if (password && probe.kind == InputProbe::Kind::EncryptedPackage) m_keptPassword = *password;
                // What the read left out is said, so that a sheet that lost cells is not taken
                // for the whole of it.
                for (const std::string& warning : m_progress->m_readWarnings)
                    std::fprintf(stderr, "tessary: %s: warning: %s\n", path.c_str(), warning.c_str());
                m_progress->m_readWarnings.clear();
                return workbook;
            }
            int32_t code = error->GetErrorCode();
            if (package && FailRefusedPackage(path, code, error)) return nullptr;
            // The reader opens RC4 only; the schemes it refuses are named as such, not as a wrong password.
            const bool refusedScheme = probe.protection == InputProbe::Protection::XOR ||
                                       probe.protection == InputProbe::Protection::RC4CryptoAPI;
            if (refusedScheme && (code == kPasswordNeeded || code == kWrongPassword || code == kUnknownScheme)) {
                code = kUnsupportedScheme;
            }
            const bool mayPrompt = !given && PasswordSource::CanPrompt() && prompts < kPromptAttempts;
            if ((code == kPasswordNeeded || (code == kWrongPassword && prompts > 0)) && mayPrompt) {
                wipePassword();
                password = PasswordSource::Prompt(path, code == kWrongPassword);
                ++prompts;
                if (password) {
                    std::string tooLong;
                    if (PasswordSource::CheckLength(password, tooLong)) continue;
                    Fail(path, tooLong);
                    return nullptr;
                }
                Fail(path, "password needed (none was entered)");
                return nullptr;
            }
            switch (code) {
                case kPasswordNeeded:
                    Fail(path,
                         "password needed (give it with --password-file F, TESSARY_PASSWORD or at the prompt "
                         "on a terminal)");
                    return nullptr;
                case kWrongPassword: Fail(path, "wrong password"); return nullptr;
                case XLSReaderWriter::kXLSErrorOlderThanBiff8:
                    Fail(path, "unsupported: a binary workbook older than BIFF8");
                    return nullptr;
                case kUnknownScheme:
                    // A package of a known scheme is refused for its settings (a spin count past
                    // what a key derivation may take, say): the scheme is named.
                    if (package && probe.detail == XLSXFiles::kStandardRC4Scheme) {
                        Fail(path, "unsupported (Standard encryption with RC4)");
                        return nullptr;
                    }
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
                FailUnreadablePackage(path, probe, password);
                return nullptr;
            }
            const std::string text = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
            Fail(path, "damaged" + (text.empty() ? std::string() : " (" + text + ")"));
            return nullptr;
        }
    }

    // A package the reader refused for what it holds, with the reader's own words for the part and
    // the cause; false for any other outcome.
    static bool FailRefusedPackage(const std::string& path, int32_t code, const ErrorOb* error) {
        const std::string text = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
        switch (code) {
            case XLSXReaderWriter::kXLSXErrorDamaged: Fail(path, "damaged: " + text); return true;
            case XLSXReaderWriter::kXLSXErrorUnsupported: Fail(path, "unsupported: " + text); return true;
            case XLSXReaderWriter::kXLSXErrorOutOfMemory:
                Fail(path, "not enough memory to read this workbook");
                return true;
            case XLSXReaderWriter::kXLSXErrorDamagedEncryption:
                Fail(path, "damaged encryption information");
                return true;
            default: return false;
        }
    }

    // Why a package that passed any password check gave no workbook: it holds none, or it is damaged.
    static void FailUnreadablePackage(const std::string& path, const InputProbe& probe,
                                      const std::optional<std::string>& password) {
        const bool encrypted = probe.kind == InputProbe::Kind::EncryptedPackage;
        std::string mainPart;
        const XLSXFiles::PackageContent content =
            encrypted ? XLSXFiles::EncryptedFileContent(path, password ? String::createFromUTF8(*password) : nullptr,
                                                        &mainPart)
                      : XLSXFiles::ZipFileContent(path, &mainPart);
        switch (content) {
            case XLSXFiles::PackageContent::OtherPackage:
                Fail(path, std::string(encrypted ? "not a presentation, document or workbook package once decrypted"
                                                 : "not a presentation, document or workbook package") +
                               " (" + mainPart + ")");
                return;
            case XLSXFiles::PackageContent::Unreadable:
                Fail(path, encrypted ? "damaged (the encrypted package does not decrypt to a readable zip package)"
                                     : "damaged (the zip archive does not read)");
                return;
            case XLSXFiles::PackageContent::Workbook: break;
        }
        Fail(path, "damaged (the workbook in the package does not read)");
    }

    const CommandLine& m_commandLine;
    PasswordSource m_passwords;
    // The password that opened a protected XML package or document, wiped when the session ends.
    std::optional<std::string> m_keptPassword;
    Ref<ConsoleProgress> m_progress;
};

// A document read into the rich-text model saved in the other word-processing format, through a
// file built from the model, without password protection; what that file cannot hold is named on
// one line, the conversion still succeeding. What a password kept from others is left readable by
// its owner only.
int SaveInOtherWordFormat(Session& session, Ref<Document1>& document, const std::string& out, OutputFormat format,
                          const InputProbe& probe) {
    if (probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    const std::string losses = DocumentLosses::NotCarriedOver(
        document, format == OutputFormat::DOC ? DocumentLosses::Target::DOC : DocumentLosses::Target::DOCX);
    session.Progress()->Stage("writing " + out);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOC ? DOCFiles::WriteModel(document, out, error)
                                                   : DOCXFiles::Write(document, out, error, std::nullopt);
    session.Progress()->Finish();
    if (!saved)
        return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
    if (!losses.empty()) std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), losses.c_str());
    return kExitSuccess;
}

// A word-processing package's text, the kept package saved again (sealed again under the
// password that opened it when it came protected), or a DOC file built from its model.
int ConvertWordPackage(Session& session, const std::string& in, const std::string& out, OutputFormat format,
                       const InputProbe& probe) {
    Ref<Document1> document = session.OpenWordPackage(in, probe);
    if (!document) return kExitFailure;
    if (format == OutputFormat::DOC) return SaveInOtherWordFormat(session, document, out, format, probe);
    if (probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    session.Progress()->Stage("writing " + out);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOCX ? DOCXFiles::Write(document, out, error, session.KeptPassword())
                                                    : DOCXFiles::WriteText(document, out);
    session.Progress()->Finish();
    if (saved) return kExitSuccess;
    // A package that read may still hold a part that does not decompress, which a save copies: the
    // input is at fault, not the file written.
    if (const std::string cause = DOCXFiles::DamagedInputCause(document); !cause.empty())
        return Fail(in, "damaged (" + cause + ")");
    return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
}

int ConvertDocument(Session& session, const std::string& in, const std::string& out, OutputFormat format) {
    InputProbe probe = InputProbe::Probe(in);
    if (!session.ResolveEncryptedPackage(in, probe, false)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) return ConvertWordPackage(session, in, out, format, probe);
    switch (probe.kind) {
        case InputProbe::Kind::DOC: break;
        case InputProbe::Kind::OlderDOC:
        case InputProbe::Kind::OlderWordFile: return FailOlderDocument(in, probe);
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return Fail(in, "damaged (" + probe.detail + ")");
        case InputProbe::Kind::NotOffice:
            if (!probe.detail.empty()) return Fail(in, probe.detail);
            [[fallthrough]];
        default: return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    }
    if (format == OutputFormat::DOCX) {
        Ref<Document1> model = session.OpenDocumentModel(in, probe);
        if (!model) return kExitFailure;
        return SaveInOtherWordFormat(session, model, out, format, probe);
    }
    // A text file needs only the text and the paragraph runs that tell a cell's end from a row's.
    Ref<DOCDocument> document = session.OpenDocument(
        in, probe, format == OutputFormat::Text ? DOCFiles::ReadFor::Text : DOCFiles::ReadFor::Whole);
    if (!document) return kExitFailure;
    if (probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    session.Progress()->Stage("writing " + out);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOC ? DOCFiles::Write(document, out, error, session.KeptPassword())
                                                   : DOCFiles::WriteText(document, out);
    session.Progress()->Finish();
    if (saved) return kExitSuccess;
    return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
}

// A .txt input that is a plain-text document; the file is probed only when its name says so.
bool IsPlainTextFile(const std::string& path) {
    return InputProbe::Extension(path) == ".txt" && TextFiles::IsPlainTextInput(path, InputProbe::Probe(path));
}

// A plain-text document saved as text again or as a word-processing document.
int ConvertPlainText(const std::string& in, const std::string& out, OutputFormat format) {
    if (format != OutputFormat::Text && format != OutputFormat::DOC && format != OutputFormat::DOCX)
        return Fail(in,
                    "a plain-text document (.txt): it converts to .txt, .doc or .docx only (name comma-separated "
                    "text .csv to convert it to a workbook)");
    Ref<Document> document = ExitRelease::Kept(TextFiles::Read(in));
    if (!document) return Fail(in, "cannot be read");
    std::string engineText;
    const bool saved = format == OutputFormat::Text   ? TextFiles::WriteText(document, out)
                       : format == OutputFormat::DOCX ? TextFiles::WriteDOCX(document, out)
                                                      : TextFiles::WriteDOC(document, out, engineText);
    return saved ? kExitSuccess : Fail(out, WriteFailureCause(out, engineText));
}

// cat and info of a plain-text document.
int ShowPlainText(const std::string& path, bool info) {
    if (info) std::printf("file: %s\nformat: plain text (.txt)\npassword protection: none\n", path.c_str());
    Ref<Document> document = ExitRelease::Kept(TextFiles::Read(path));
    if (!document) return Fail(path, "cannot be read");
    bool written = true;
    if (info) TextFiles::PrintInfo(document, stdout);
    else written = TextFiles::Print(document, stdout);
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

// A size option's value: a positive number of at most a million.
std::optional<double> PictureSizeOption(const std::optional<std::string>& value, const char* name, bool& ok) {
    if (!value) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    if (value->empty() || *end != '\0' || !(number > 0) || number > 1e6) {
        std::fprintf(stderr, "tessary: %s needs a positive number, not '%s'\n", name, value->c_str());
        ok = false;
        return std::nullopt;
    }
    return number;
}

// A Windows or enhanced metafile played into a PNG, SVG or PDF picture.
int ConvertPicture(const CommandLine& commandLine, const std::string& in, const std::string& out, OutputFormat format) {
    bool ok = true;
    WMFPictureSize size;
    size.width = PictureSizeOption(commandLine.width, "--width", ok);
    size.height = PictureSizeOption(commandLine.height, "--height", ok);
    size.dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    if (!ok) return kExitUsage;
    const InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::WMF:
        case InputProbe::Kind::EMF: break;
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        default: return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    }
    const WMFPictureFormat picture = format == OutputFormat::PNG   ? WMFPictureFormat::PNG
                                     : format == OutputFormat::SVG ? WMFPictureFormat::SVG
                                                                   : WMFPictureFormat::PDF;
    const bool converted = probe.kind == InputProbe::Kind::EMF ? ConvertEMFToPicture(in, out, picture, size)
                                                               : ConvertWMFToPicture(in, out, picture, size);
    return converted ? kExitSuccess : kExitFailure;
}

int RunConvert(const CommandLine& commandLine) {
    const std::string& in = commandLine.operands[0];
    const std::string& out = commandLine.operands[1];
    // A binary slide show is written only from the records of one read from a .ppt.
    if (PPTConvert::IsSlideShowOutput(out)) return PPTConvert::Convert(commandLine, in, out);
    // A presentation package, saved again or made from a binary slide show.
    if (InputProbe::Extension(out) == ".pptx") return PPTXFiles::ConvertToPackage(commandLine, in, out);
    if (OutputFormatOf(out) == OutputFormat::Unknown) {
        const std::string extension = InputProbe::Extension(out);
        return Fail(out, "unsupported output format " +
                             (extension.empty() ? std::string("(no extension)") : "'" + extension + "'") +
                             "; use .xlsx, .xls or .csv (.doc, .docx or .txt for a word-processing document, .png, "
                             ".svg or .pdf for a metafile)");
    }
    const OutputFormat format = OutputFormatOf(out);
    if (format == OutputFormat::PNG || format == OutputFormat::SVG || format == OutputFormat::PDF)
        return ConvertPicture(commandLine, in, out, format);
    if (commandLine.width || commandLine.height || commandLine.dpi) {
        std::fprintf(stderr, "tessary: --width, --height and --dpi size a picture: OUT must be .png, .svg or .pdf\n");
        return kExitUsage;
    }
    if (const InputProbe probe = InputProbe::Probe(in); IsSlideShow(probe)) {
        if (format != OutputFormat::Text) return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
        Session session(commandLine);
        return PPTFiles::ConvertToText(in, out, session.OpenSlideShow(in, probe), probe);
    }
    if (const InputProbe probe = InputProbe::Probe(in); PPTXFiles::IsPresentation(probe, in, commandLine)) {
        if (format == OutputFormat::Text) return PPTXFiles::ConvertToText(commandLine, in, out, probe);
        return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    }
    if (IsPlainTextFile(in)) return ConvertPlainText(in, out, format);
    Session session(commandLine);
    if (format == OutputFormat::DOC || format == OutputFormat::DOCX || format == OutputFormat::Text)
        return ConvertDocument(session, in, out, format);
    InputProbe probe = InputProbe::Probe(in);
    if (!session.ResolveEncryptedPackage(in, probe, false)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    Ref<Workbook> workbook = session.Open(in, probe);
    if (!workbook) return kExitFailure;
    // What a password kept from others is not left readable to them once converted.
    if (probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    // A package's charts, comments and pictures are not in the model: a package saved again
    // copies them, a copy in another format is named short of them rather than losing them
    // quietly. They are counted from the read before the save lets go of it.
    const std::string lost = format == OutputFormat::XLSX ? std::string() : XLSXFiles::PartsNotCarriedOver(workbook);
    const bool saved = session.Save(workbook, out);
    if (!saved) return kExitFailure;
    if (!lost.empty()) std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), lost.c_str());
    return kExitSuccess;
}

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

int RunRecordsInfo(const std::string& path) {
    const InputProbe probe = InputProbe::Probe(path);
    switch (probe.kind) {
        case InputProbe::Kind::XLS: break;
        case InputProbe::Kind::Missing: return Fail(path, "not found");
        case InputProbe::Kind::Unreadable: return Fail(path, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return Fail(path, "damaged (" + probe.detail + ")");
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
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

int RunInfo(const CommandLine& commandLine) {
    const std::string& path = commandLine.operands[0];
    if (commandLine.records) return RunRecordsInfo(path);
    if (IsPlainTextFile(path)) return ShowPlainText(path, true);
    Session session(commandLine);
    InputProbe probe = InputProbe::Probe(path);
    if (probe.kind == InputProbe::Kind::WMF) return PrintWMFInfo(path) ? kExitSuccess : kExitFailure;
    if (probe.kind == InputProbe::Kind::EMF) return PrintEMFInfo(path) ? kExitSuccess : kExitFailure;
    if (IsOlderDocument(probe)) return FailOlderDocument(path, probe);
    if (IsSlideShow(probe)) {
        PPTFiles::PrintHeader(path, probe, stdout);
        return PPTFiles::Info(path, session.OpenSlideShow(path, probe));
    }
    if (PPTXFiles::IsPresentation(probe, path, commandLine)) return PPTXFiles::Info(commandLine, path, probe);
    if (probe.kind == InputProbe::Kind::DOC) {
        std::printf("file: %s\nformat: word-processing document (DOC)\npassword protection: %s\n", path.c_str(),
                    InputProbe::ProtectionName(probe.protection));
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
    const bool headerFirst = probe.kind == InputProbe::Kind::CSV || probe.kind == InputProbe::Kind::XLS ||
                             probe.kind == InputProbe::Kind::EncryptedPackage;
    if (headerFirst) printHeader();
    // A protected package is named for what it holds once it is decrypted.
    const bool wasEncrypted = probe.kind == InputProbe::Kind::EncryptedPackage;
    if (!session.ResolveEncryptedPackage(path, probe, true)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) {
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
    if (!headerFirst) printHeader();
    const uint32_t count = workbook->GetWorksheetCount();
    std::printf("sheets: %u\n", count);
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        const std::string range = UsedRange(sheet);
        std::printf("  %u. %s: %s\n", i + 1, sheet->GetName()->toUTF8().c_str(),
                    range.empty() ? "empty" : range.c_str());
    }
    // The charts of a plain package, numbered as render takes them.
    if (probe.kind == InputProbe::Kind::Zip && !wasEncrypted) {
        std::vector<XLSXCharts::WorkbookChart> charts;
        std::string error;
        if (XLSXCharts::ReadCharts(path, charts, error) && !charts.empty()) {
            std::printf("charts: %zu\n", charts.size());
            for (size_t i = 0; i < charts.size(); ++i)
                std::printf("  %zu. %s: %s, %.2f x %.2f in\n", i + 1, charts[i].sheet.c_str(),
                            XLSXCharts::DescribeChart(charts[i].chart.get()).c_str(), charts[i].widthInches,
                            charts[i].heightInches);
        }
    }
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

// A sheet by its name first (ignoring case), then by its 1-based position.
Worksheet* FindSheet(Workbook* workbook, const std::string& wanted) {
    if (Worksheet* byName = workbook->FindWorksheetByName(String::createFromUTF8(wanted))) return byName;
    if (wanted.empty() || wanted.size() > 9 || wanted.find_first_not_of("0123456789") != std::string::npos) {
        return nullptr;
    }
    const unsigned long position = std::stoul(wanted);
    if (position == 0 || position > workbook->GetWorksheetCount()) return nullptr;
    return workbook->FindWorksheetByIndex(uint32_t(position - 1));
}

int RunCat(const CommandLine& commandLine) {
    const std::string& path = commandLine.operands[0];
    if (IsPlainTextFile(path)) return ShowPlainText(path, false);
    Session session(commandLine);
    InputProbe probe = InputProbe::Probe(path);
    if (IsOlderDocument(probe)) return FailOlderDocument(path, probe);
    if (IsSlideShow(probe)) return PPTFiles::Cat(path, session.OpenSlideShow(path, probe));
    if (PPTXFiles::IsPresentation(probe, path, commandLine)) return PPTXFiles::Cat(commandLine, path, probe);
    if (!session.ResolveEncryptedPackage(path, probe, false)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) {
        Ref<Document1> document = session.OpenWordPackage(path, probe);
        if (!document) return kExitFailure;
        const bool written = DOCXFiles::WriteMainStory(document, stdout) && std::fflush(stdout) == 0;
        if (!written) {
            std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
            return kExitFailure;
        }
        return kExitSuccess;
    }
    if (probe.kind == InputProbe::Kind::DOC) {
        // The text is all cat prints: the character runs, most of a large document's memory, stay unread.
        Ref<DOCDocument> document = session.OpenDocument(path, probe, DOCFiles::ReadFor::Print);
        if (!document) return kExitFailure;
        if (!DOCFiles::WriteMainStory(document, stdout) || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
            return kExitFailure;
        }
        return kExitSuccess;
    }
    Ref<Workbook> workbook = session.Open(path, probe);
    if (!workbook) return kExitFailure;
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    if (commandLine.sheet) {
        sheet = FindSheet(workbook, *commandLine.sheet);
        if (!sheet) {
            return Fail(path, "has no sheet '" + *commandLine.sheet + "' (it has " +
                                  std::to_string(workbook->GetWorksheetCount()) + ")");
        }
    }
    Ref<StandardOutputStream> output = make<StandardOutputStream>();
    Ref<MutableString> errorText = MutableString::create();
    const bool written = Workbook::WriteWorksheetToCSVStream(sheet, output, errorText);
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

// One chart of a workbook drawn into a picture.
int RunRender(const CommandLine& commandLine) {
    const std::string& in = commandLine.operands[0];
    const std::string& out = commandLine.operands[1];
    const OutputFormat format = OutputFormatOf(out);
    if (format != OutputFormat::PNG && format != OutputFormat::SVG && format != OutputFormat::PDF)
        return Fail(out, "unsupported output format for a chart; use .png, .svg or .pdf");
    bool ok = true;
    XLSXCharts::RenderSize size;
    size.width = PictureSizeOption(commandLine.width, "--width", ok);
    size.dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    const std::optional<double> number = PictureSizeOption(commandLine.chart, "--chart", ok);
    if (!ok) return kExitUsage;
    if (*number != std::floor(*number)) {
        std::fprintf(stderr, "tessary: --chart needs a whole number, not '%s'\n", commandLine.chart->c_str());
        return kExitUsage;
    }
    const InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::Zip: break;
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        default: return Fail(in, "not a SpreadsheetML package (.xlsx): render draws the charts of a workbook package");
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<XLSXCharts::WorkbookChart> charts;
    std::string error;
    if (!XLSXCharts::ReadCharts(in, charts, error)) return Fail(in, error);
    const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (*number > double(charts.size()))
        return Fail(in, "has no chart " + *commandLine.chart + " (it has " + std::to_string(charts.size()) + ")");
    XLSXCharts::RenderTimes times;
    const WMFPictureFormat picture = format == OutputFormat::PNG   ? WMFPictureFormat::PNG
                                     : format == OutputFormat::SVG ? WMFPictureFormat::SVG
                                                                   : WMFPictureFormat::PDF;
    if (!XLSXCharts::RenderChart(charts[size_t(*number) - 1], out, picture, size, &times)) return kExitFailure;
    if (commandLine.times) {
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "records: %d\nread: %.3f s\ndrawn: %.3f s\ntotal: %.3f s\n", times.records, readSeconds,
                     times.layoutAndDrawSeconds, total);
    }
    return kExitSuccess;
}

}  // namespace

int Run(const CommandLine& commandLine) {
    switch (commandLine.command) {
        case CommandLine::Command::Help: std::fputs(kTessaryUsage, stdout); return kExitSuccess;
        case CommandLine::Command::Version:
            std::printf("tessary %s (engine %s)\n", TSR_VERSION, EngineDefaults::GetEngineVersion()->toUTF8().c_str());
            return kExitSuccess;
        case CommandLine::Command::Convert: return RunConvert(commandLine);
        case CommandLine::Command::Info: return RunInfo(commandLine);
        case CommandLine::Command::Cat: return RunCat(commandLine);
        case CommandLine::Command::Render: return RunRender(commandLine);
        case CommandLine::Command::Serve: return ServeCommand::Run(commandLine);
        case CommandLine::Command::WebDAV: return WebDAVAccountCommand::Run(commandLine);
        case CommandLine::Command::Store: return StoreCommand::Run(commandLine);
        case CommandLine::Command::None: break;
    }
    std::fputs(kTessaryUsage, stderr);
    return kExitUsage;
}

std::string OutputFailure(const std::string& out) { return WriteFailureCause(out, std::string()); }

std::string ConversionRefusal(const std::string& in, const std::string& extension) {
    const std::string conversions = ConversionsOfInput(in);
    const std::string refusal = "only " + InputsConvertingTo(extension) + " converts to " + extension;
    return conversions.empty() ? "not an input that converts to " + extension + ": " + refusal
                               : conversions + "; " + refusal;
}

}  // namespace tsr::TessaryCommands
