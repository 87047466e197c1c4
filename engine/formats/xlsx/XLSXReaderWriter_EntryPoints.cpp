#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"

#include <algorithm>
#include <exception>
#include <new>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadCells.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr::XLSXReaderWriter {

namespace {

// A sheet's size from its dimension is only a hint for the model's storage: a file may claim the
// whole grid, and reserving slots for that would take gigabytes before a cell is read. The model
// grows past the hint as cells arrive.
constexpr uint64_t kMaxReservedCellsPerSheet = 1u << 20;

void setEntryPointErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

const String* entryPointPassword(const WorkbookUIInfo* uiInfo) { return uiInfo ? uiInfo->m_psPassword.get() : nullptr; }

XLSXSpreadsheetModifier* xlsxModifierOf(Workbook* workbook) {
    return dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
}

// The compound file of the protected package the workbook came in (or was last saved as).
Ref<CompoundFile> keptCompoundFileOf(Workbook* workbook) {
    XLSXSpreadsheetModifier* modifier = xlsxModifierOf(workbook);
    if (!modifier || !modifier->m_pXLSXDocument_) return nullptr;
    return modifier->m_pXLSXDocument_->m_pCompoundFile;
}

// A new package holding the model, with a modifier that holds it.
Ref<XLSXSpreadsheetModifier> newXLSXPackageModifier(Workbook* workbook) {
    Ref<XLSXSpreadsheetModifier> modifier = make<XLSXSpreadsheetModifier>(workbook);
    modifier->m_pXLSXDocument_ = make<XLSXDocument>();
    XLSXHelper::SetupEmptyXLSXDocument(modifier->m_pXLSXDocument_.get(), false);
    return modifier;
}

// The internal-calls setting as it was, whatever way the save ends.
class InternalCallsScope {
public:
    explicit InternalCallsScope(Workbook* workbook)
        : m_workbook(workbook), m_previous(workbook->SetInternalCallsAllowed(true)) {}
    ~InternalCallsScope() { m_workbook->SetInternalCallsAllowed(m_previous); }
    InternalCallsScope(const InternalCallsScope&) = delete;
    InternalCallsScope& operator=(const InternalCallsScope&) = delete;

private:
    Workbook* m_workbook;
    bool m_previous;
};

void markSavedXLSXWorkbookClean(Workbook* workbook, const WorkbookUIInfo* uiInfo) {
    if (!uiInfo || uiInfo->m_bSetCleanOnSave) workbook->SetClean(false);
}

}  // namespace

Ref<Workbook> NewWorkbookForXLSX() {
    Ref<Workbook> workbook = make<Workbook>();
    workbook->CreateEmptyWorksheet(String::literal(u"Sheet 1").get());
    return workbook;
}

// --- reading --------------------------------------------------------------------------------

Ref<Workbook> WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!path) return nullptr;
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data) return nullptr;
        return WorkbookFromXLSXData(data.get(), error, uiInfo);
    } catch (const std::exception&) {
    }
    return nullptr;
}

namespace {
template <typename ReadStream>
Ref<Workbook> workbookFromXLSXBytes(const Data* data, ReadStream read) {
    try {
        if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
        MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
        return read(&stream);
    } catch (const std::exception&) {
    }
    return nullptr;
}
}  // namespace

Ref<Workbook> WorkbookFromXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return workbookFromXLSXBytes(
        data, [&](BaseBinaryInputStream* stream) { return WorkbookFromXLSXStream(stream, error, uiInfo); });
}

Ref<Workbook> WorkbookFromUnencryptedXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return workbookFromXLSXBytes(
        data, [&](BaseBinaryInputStream* stream) { return WorkbookFromUnencryptedXLSXStream(stream, error, uiInfo); });
}

Ref<Workbook> WorkbookFromXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        if (OpenXMLHelper::IsStreamPasswordProtected(stream, error))
            return WorkbookFromEncryptedXLSXStream(stream, error, uiInfo);
        return WorkbookFromUnencryptedXLSXStream(stream, error, uiInfo);
    } catch (const std::exception&) {
    }
    return nullptr;
}

bool XLSXDocumentHasWorkbookPart(XLSXDocument* document) {
    return document && document->m_pZipFile && document->GetXLSXWorkbook() &&
           document->m_pZipFile->FindZippedFile(document->DetermineWorkbookPartName());
}

Ref<Workbook> WorkbookFromUnencryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb*, WorkbookUIInfo*) {
    try {
        if (!stream) return nullptr;
        Ref<XLSXDocument> document = make<XLSXDocument>();
        if (!document->ReadFromStream(stream) || !XLSXDocumentHasWorkbookPart(document.get())) return nullptr;
        Ref<Workbook> workbook = WorkbookFromXLSXDocument(document.get());
        workbook->SetClean(true);
        return workbook;
    } catch (const std::exception&) {
    }
    return nullptr;
}

Ref<Workbook> WorkbookFromEncryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, error);
        if (!file) return nullptr;
        const String* password = entryPointPassword(uiInfo);
        if (RirizoReruzu::IsEmptySafe(password)) {
            // A workbook protected only against editing carries the password every spreadsheet
            // program tries first; it opens without asking, as a binary workbook does, and is
            // saved under it again.
            const String* fallback = XLSReaderWriter::GetDefaultReadOnlyPassword();
            Ref<ErrorOb> quiet = make<ErrorOb>();
            if (uiInfo && fallback &&
                OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), fallback, quiet.get())) {
                uiInfo->m_psPassword = make<String>(fallback->u16());
                password = uiInfo->m_psPassword.get();
            } else {
                // Asking for a password is no use when no password could open the file.
                setEntryPointErrorCode(error, MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(file.get())
                                                  ? kXLSXErrorPasswordNeeded
                                                  : kXLSXErrorUnknownEncryption);
                return nullptr;
            }
        }
        Ref<ErrorOb> check = make<ErrorOb>();
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), password, check.get())) {
            const int32_t code = check->GetErrorCode();
            // Damaged encryption records are a damaged file, not a password matter.
            if (code == MSOffCryptoHelper::kErrorUnknownEncryption) {
                setEntryPointErrorCode(error, kXLSXErrorUnknownEncryption);
            } else if (code != MSOffCryptoHelper::kErrorDamaged) {
                setEntryPointErrorCode(error, kXLSXErrorWrongPassword);
            }
            return nullptr;
        }
        Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
        if (!package) return nullptr;
        Ref<Workbook> workbook = WorkbookFromUnencryptedXLSXData(package.get(), error, uiInfo);
        if (!workbook) return nullptr;
        if (XLSXSpreadsheetModifier* modifier = xlsxModifierOf(workbook.get()))
            modifier->m_pXLSXDocument_->m_pCompoundFile = file;
        return workbook;
    } catch (const std::exception&) {
    }
    return nullptr;
}

Ref<Workbook> WorkbookFromXLSXDocument(XLSXDocument* document) {
    Ref<Workbook> workbook = make<Workbook>();
    const bool previousInternalCalls = workbook->SetInternalCallsAllowed(true);
    Ref<XLSXSpreadsheetModifier> modifier = make<XLSXSpreadsheetModifier>(workbook.get());
    modifier->m_pXLSXDocument_ = document;
    workbook->SetSpreadsheetModifier(modifier);
    SetWorkbookDefaultFont(workbook.get(), document);

    XLSXWorkbook* parts = document->GetXLSXWorkbook();
    const uint32_t count = parts ? parts->GetWorksheetCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        XLSXWorksheet* part = parts->GetWorksheet(i);
        Ref<String> name = part->GetName();
        uint32_t columns = part->GetColumnCount();
        const uint32_t rows = part->GetRowCount();
        if (uint64_t(columns) * rows > kMaxReservedCellsPerSheet) columns = 0;
        Ref<Worksheet> worksheet = workbook->HighLevelCreateWorksheet(name.get(), columns, rows);
        Ref<LowLevelXLSXWorksheet> lowLevel = make<LowLevelXLSXWorksheet>(modifier.get(), worksheet.get());
        lowLevel->m_pXLSXWorksheet = part;
        worksheet->SetLowLevelWorksheet(lowLevel);
    }
    // Every sheet exists before any cell is read, so formulas naming later sheets resolve.
    for (uint32_t i = 0; i < count; ++i)
        SetupWorksheetFromXLSXWorksheet(workbook->FindWorksheetByIndex(i), parts->GetWorksheet(i));
    if (count > 0) workbook->HighLevelSelectWorksheet(std::min(parts->GetActiveTab(), count - 1));
    workbook->SetInternalCallsAllowed(previousInternalCalls);
    return workbook;
}

// --- writing --------------------------------------------------------------------------------

bool WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (!workbook || !path) return false;
    try {
        InternalCallsScope internalCalls(workbook);
        Ref<CompoundFile> compound = keptCompoundFileOf(workbook);
        // A protected workbook is never written in the clear, nor under an empty password.
        if (compound && RirizoReruzu::IsEmptySafe(entryPointPassword(uiInfo))) {
            setEntryPointErrorCode(error, kXLSXErrorPasswordNeeded);
            return false;
        }
        Ref<XLSXSpreadsheetModifier> modifier = newXLSXPackageModifier(workbook);
        XLSXDocument* document = modifier->m_pXLSXDocument_.get();
        SetupXLSXWorkbookFromWorkbook(workbook, document->GetXLSXWorkbook());
        // Edits made to the package read earlier never reach the file: it is written from the model.
        workbook->DetachLowLevelWorkbook();
        workbook->SetSpreadsheetModifier(modifier);
        document->m_pCompoundFile = compound;
        const bool saved =
            compound ? WorkbookToEncryptedXLSXFile(workbook, path, error, uiInfo) : document->SaveToFile(path);
        if (saved) markSavedXLSXWorkbookClean(workbook, uiInfo);
        return saved;
    } catch (const std::exception&) {
    }
    return false;
}

Ref<Data> WorkbookToXLSXData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (!workbook) return nullptr;
    try {
        Ref<CompoundFile> compound = keptCompoundFileOf(workbook);
        if (compound && RirizoReruzu::IsEmptySafe(entryPointPassword(uiInfo))) {
            setEntryPointErrorCode(error, kXLSXErrorPasswordNeeded);
            return nullptr;
        }
        workbook->DetachLowLevelWorkbook();
        Ref<XLSXSpreadsheetModifier> modifier = newXLSXPackageModifier(workbook);
        XLSXDocument* document = modifier->m_pXLSXDocument_.get();
        workbook->SetSpreadsheetModifier(modifier);
        SetupXLSXWorkbookFromWorkbook(workbook, document->GetXLSXWorkbook());
        document->m_pCompoundFile = compound;
        Ref<Data> bytes = compound ? WorkbookToEncryptedXLSXData(workbook, error, uiInfo) : document->SaveToData();
        if (bytes) markSavedXLSXWorkbookClean(workbook, uiInfo);
        return bytes;
    } catch (const std::exception&) {
    }
    return nullptr;
}

namespace {
// Steps 1 to 3 of an encrypted save: the package's bytes sealed into its compound file under
// fresh keys. The compound file is changed only when every step succeeded.
CompoundFile* sealXLSXPackage(Workbook* workbook, WorkbookUIInfo* uiInfo) {
    XLSXSpreadsheetModifier* modifier = workbook ? xlsxModifierOf(workbook) : nullptr;
    XLSXDocument* document = modifier ? modifier->m_pXLSXDocument_.get() : nullptr;
    return OpenXMLReaderWriter::SealPackageIntoCompoundFile(document, entryPointPassword(uiInfo));
}
}  // namespace

bool WorkbookToEncryptedXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        CompoundFile* file = path ? sealXLSXPackage(workbook, uiInfo) : nullptr;
        return file && CompoundFileHelper::WriteCompoundFile(path, file, error);
    } catch (const std::exception&) {
    }
    return false;
}

Ref<Data> WorkbookToEncryptedXLSXData(Workbook* workbook, ErrorOb*, WorkbookUIInfo* uiInfo) {
    try {
        CompoundFile* file = sealXLSXPackage(workbook, uiInfo);
        if (!file) return nullptr;
        return CompoundFileHelper::WriteCompoundFileToData(file, nullptr);
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace tsr::XLSXReaderWriter
