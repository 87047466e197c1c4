// The application reaches the engine through these operations, in its own naming, kept together
// here so that the engine library links without the application. Nearly every one hands its
// arguments unchanged to one engine operation.
#include "Classes/TsrAdaptors.h"

#include <cmath>
#include <limits>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {
namespace {

// A double outside a float's range would make the narrowing undefined.
float adaptorSlideExtent(double inches) {
    // NaN and both infinities stop at isfinite, and the magnitude test covers both signs. For
    // example 1e39 gives 0, being above the float maximum of about 3.4e38, while 13.333 passes
    // through as a neighbouring float.
    if (!std::isfinite(inches) || std::fabs(inches) > std::numeric_limits<float>::max()) return 0.0f;
    return static_cast<float>(inches);
}

}  // namespace

// ===== presentations, slides, shapes and frame views ============================================

uint32_t PresentationDocument::slideCount() const { return GetSlideCount(); }
// The bare pointer does not keep the slide alive, unlike the Ref results elsewhere here. A caller
// that holds on to it across a deletion needs a reference of its own.
Slide* PresentationDocument::slideAtIndex(uint32_t index) const { return FindSlideByIndex(index); }
MasterSlideBase* PresentationDocument::masterSlideAtIndex(uint32_t index) const {
    return FindMasterSlideByIndex(index);
}
// Reads the stored double directly and narrows it. A size that fits no float arrives as 0, so a
// caller that divides by the width or height must allow for 0.
float PresentationDocument::slideWidth() const { return adaptorSlideExtent(m_slideWidth); }
float PresentationDocument::slideHeight() const { return adaptorSlideExtent(m_slideHeight); }
bool PresentationDocument::isDirty() const { return IsDirty(); }

// Works in one direction: clean is expected to be true and is not passed on, so false cannot be
// used to mark the document dirty and is reported as a failed assertion instead. Only
// clearLastChange reaches SetClean.
void PresentationDocument::setClean(bool clean, bool clearLastChange) {
    if (!clean) ReportAssertFailure("clean", __FILE__, __LINE__, "PresentationDocument::setClean");
    SetClean(clearLastChange);
}

Slide* PresentationDocument::createSlide(uint32_t index, SlideBase* master) { return CreateSlide(index, master); }
void PresentationDocument::deleteSlideAtIndex(uint32_t index) { DeleteSlide(index); }
bool PresentationDocument::moveSlideFrom(uint32_t from, uint32_t to) { return MoveSlide(from, to); }

SlideBase* SlideBase::masterSlide() const { return GetMasterSlide(); }
// The four numbers go on in the same order; no width or height is worked out from them here.
QuilletRectangle* Slide::addRectangleAtX(double x, double y, double endX, double endY) {
    return NewRectangle(x, y, endX, endY);
}
Ref<TessaryDocumentObject> TessaryGraphicObjectBase::embeddedText(bool create) { return GetEmbeddedText(create); }
Document1* TessaryDocumentObject::document123() const { return GetDocument(); }
TessaryObjectBase* BaseOfficeDocumentFrameView::quilletObjectBase() const { return GetQuilletObjectBase(); }

// ===== the rich-text model =======================================================================

uint32_t Document1::glyphLength() const { return GetGlyphLength(); }
uint32_t Document1::glyphOffset() const { return GetGlyphOffset(); }
Ref<DocumentPosition> Document1::startPosition() const { return newStartPosition(); }
Section1* Document1::sectionAtIndex(uint32_t index) const { return GetSection(index); }
// The order of arguments changes here: the style comes first for the application and last for the
// engine. The two positions share one type, so the compiler would not notice if they were swapped.
void Document1::setTextStyle(CharacterStyle* style, DocumentPosition* from, DocumentPosition* to) {
    SetTextStyle(from, to, style);
}
// Goes to the Ex operation and, like setTextStyle, moves the style behind the two positions.
void Document1::setParagraphStyle(ParagraphStyle1* style, DocumentPosition* from, DocumentPosition* to) {
    SetParagraphStyleEx(from, to, style);
}
bool Document1::isFinalDocument() const { return IsFinalDocument(); }

// The methods of this class are not const, while their namesakes in Document1 are, so they cannot
// be called through a pointer to const.
BaseChildObject1* BaseChildObject1::objectAtIndex(uint32_t index) { return GetObject(index); }
Ref<DocumentPosition> BaseChildObject1::startPosition() { return newStartPosition(); }
uint32_t BaseChildObject1::glyphOffset() { return GetGlyphOffset(); }
uint32_t BaseChildObject1::glyphLength() { return GetGlyphLength(); }
Document1* BaseChildObject1::document123() { return GetDocument(); }
BaseChildObject1* DocumentObjectContainer1::objectAtIndex(uint32_t index) { return GetObject(index); }
// The run comes back as a bare pointer, which by itself does not keep it alive.
TextRun* Paragraph1::addTextRunAtIndex(uint32_t index) { return NewTextRun(index); }

// The count is signed and is not clamped here, so a negative one reaches the engine as it is. The
// method is const and the answer comes back as a Ref of its own.
Ref<DocumentPosition> DocumentPosition::documentPosition(int32_t count, int32_t outsideMode) const {
    return NewDocumentPosition(count, outsideMode);
}
uint32_t DocumentPosition::glyphOffset() const { return GetGlyphOffset(); }
Document1* DocumentRange::document123() const { return GetDocument(); }

Ref<DocumentRange> ReviewObjectBase::range() { return newRange(); }
uint32_t ReviewObjectBase::glyphOffset() { return GetGlyphOffset(); }
uint32_t ReviewObjectBase::glyphLength() { return GetGlyphLength(); }

Ref<MarginInfo> Section1::marginInfo() { return GetMarginInfo(); }
OfficeUndoManager* OfficeDocument::undoManager() const { return GetUndoManager(); }

// ===== the light word-processor model ============================================================

Ref<Paragraph> DocumentObjectContainer::addParagraph() { return NewParagraph(); }

// ===== worksheets and workbooks ==================================================================

Ref<String> Worksheet::cellFontNameForColumn(int32_t column, int32_t row) {
    // The application passes signed indices here, whereas the engine takes unsigned ones. The
    // casts do not clamp: column 3 stays 3, but -1 becomes 4294967295, so a "no column" value of
    // -1 has to be dealt with before the call.
    return GetCellFontName(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
}
Ref<String> Worksheet::cellValueForColumn(uint32_t column, uint32_t row) { return GetCellValue(column, row); }
// Asking for a cell this way can add it to the sheet, since the call goes to GetOrCreateCell;
// created is handed on so that the engine can report it. Code that only reads should use
// cellForColumnRow, which goes to GetCell.
Ref<Cell> Worksheet::cellForColumn(uint32_t column, uint32_t row, bool* created) {
    return GetOrCreateCell(column, row, created);
}
Ref<Cell> Worksheet::cellForColumnRow(uint32_t column, uint32_t row) { return GetCell(column, row); }
// The area is given by its left column and top row, then by columns and rows, not by a second
// corner. As elsewhere in this class, the column comes before the row.
Ref<MutableData> Worksheet::clipboardDataWithLeft(uint32_t leftColumn, uint32_t topRow, uint32_t columns, uint32_t rows,
                                                  ErrorOb* error) {
    return GetClipboardData(leftColumn, topRow, columns, rows, error);
}

Ref<Worksheet> Workbook::addEmptyWorksheet(const String* name) { return CreateEmptyWorksheet(name); }
// Makes the same engine call as sheetNameAtIndex, so for one index both give the same answer.
Ref<String> Workbook::newSheetName(uint32_t index) const { return GetSheetName(index); }
Ref<String> Workbook::sheetNameAtIndex(uint32_t index) const { return GetSheetName(index); }
void Workbook::deleteWorksheetAtIndex(uint32_t index) { DeleteWorksheet(index); }
void Workbook::markDirty() { SetDirty(); }
// Exports the one worksheet passed in, not the whole workbook. The words for a failure go into
// errorText, whereas the DOC saver below takes an ErrorOb.
bool Workbook::saveDocumentToCSVFile(Worksheet* worksheet, const String* path, MutableString* errorText) {
    return WriteWorksheetToCSVFile(worksheet, path, errorText);
}

// ===== text and dates ============================================================================

Ref<String> RirizoReruzu::dateStringWithDate(const Date* date, int32_t dateFormatType, bool gmt) {
    return GetDateString(date, dateFormatType, gmt);
}
// The format numbers here and in dateStringWithDate are both plain int32_t, so the compiler does
// not catch a date format passed as a time format.
Ref<String> RirizoReruzu::timeStringWithDate(const Date* date, int32_t timeFormatType, bool gmt) {
    return GetTimeString(date, timeFormatType, gmt);
}
// This is a search and replace, not the filling in of a format string. The sought text and its
// replacement have the same type, so their order has to be watched at the call.
Ref<MutableString> RirizoReruzu::stringWithTemplate(const String* string, const String* sought,
                                                    const String* replacement, bool ignoreCase) {
    return Replace(string, sought, replacement, ignoreCase);
}
Ref<MutableString> RirizoReruzu::trimString(const String* string) { return TrimString(string); }

// With twoDigitYear, 49 stands for 2049 and 50 for 1950. A second of 75 carries into the next
// minute and leaves 15. Units other than the year are unsigned, so they can run over upwards but a
// caller cannot count backwards with negative values.
Ref<Date> MakeDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                   bool twoDigitYear) {
    return RirizoReruzu::CreateDate(year, month, day, hour, minute, second, twoDigitYear);
}

// ===== readers and writers =======================================================================

Ref<Document1> DOCReaderWriter::documentFromFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    // The info is the options object made by the factories at the end of this file; it carries the
    // password and the clean-on-save choice. In the readers and writers the error comes before it.
    return DocumentFromDOCFile(path, error, info);
}
Ref<Document1> DOCReaderWriter::documentFromData(const Data* data, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentFromDOCData(data, error, info);
}
// DOC gives MutableData where DOCX below gives plain Data. Code meant for both formats should
// therefore ask for no more than Data.
Ref<MutableData> DOCReaderWriter::dataFromDocument(Document1* model, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentToDOCData(model, error, info);
}
// DOC is the only one of these reader-writers with an adaptor that writes straight to a path. For
// the others the caller gets bytes from dataFromDocument and stores them itself.
bool DOCReaderWriter::saveDocumentToFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentToDOCFile(model, path, error, info);
}

Ref<Document1> DOCXReaderWriter::documentFromFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentFromDOCXFile(path, error, info);
}
Ref<Document1> DOCXReaderWriter::documentFromData(const Data* data, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentFromDOCXData(data, error, info);
}
// The result is Data, so it cannot be extended in place as the DOC result can.
Ref<Data> DOCXReaderWriter::dataFromDocument(Document1* model, ErrorOb* error, DocumentUIInfo* info) {
    return DocumentToDOCXData(model, error, info);
}

// Presentations are read from bytes through these adaptors, for PPT and PPTX alike, so a caller
// with a path loads the file first.
Ref<PresentationDocument> PPTReaderWriter::documentFromData(const Data* data, ErrorOb* error,
                                                            PresentationUIInfo* uiInfo) {
    return PresentationFromPPTData(data, error, uiInfo);
}
Ref<Data> PPTReaderWriter::dataFromDocument(PresentationDocument* presentation, ErrorOb* error,
                                            PresentationUIInfo* uiInfo) {
    return PresentationToPPTData(presentation, error, uiInfo);
}

Ref<PresentationDocument> PPTXReaderWriter::documentFromData(const Data* data, ErrorOb* error,
                                                             PresentationUIInfo* uiInfo) {
    return PresentationFromPPTXData(data, error, uiInfo);
}
Ref<Data> PPTXReaderWriter::dataFromDocument(PresentationDocument* presentation, ErrorOb* error,
                                             PresentationUIInfo* uiInfo) {
    return PresentationToPPTXData(presentation, error, uiInfo);
}

Ref<Workbook> XLSReaderWriter::documentFromData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return WorkbookFromXLSData(data, error, uiInfo);
}
// XLS gives MutableData and XLSX gives Data, the same split as between DOC and DOCX.
Ref<MutableData> XLSReaderWriter::dataFromDocument(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return WorkbookToXLSData(workbook, error, uiInfo);
}

Ref<Workbook> XLSXReaderWriter::documentFromData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return WorkbookFromXLSXData(data, error, uiInfo);
}
Ref<Data> XLSXReaderWriter::dataFromDocument(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return WorkbookToXLSXData(workbook, error, uiInfo);
}

// ===== option objects ============================================================================

Ref<WorkbookUIInfo> WorkbookUIInfo::infoWithPassword(String* password) {
    // A null password leaves the field as the new object has it. Otherwise the info refers to the
    // caller's own string and makes no copy, so a mutable string changed afterwards would change
    // the password here too.
    Ref<WorkbookUIInfo> info = make<WorkbookUIInfo>();
    if (password) info->m_psPassword = Ref<String>(password);
    return info;
}
// Builds on infoWithPassword, so the null rule is kept in one place and the options not named here
// stay at their defaults.
Ref<WorkbookUIInfo> WorkbookUIInfo::infoWithPasswordCleanOnSave(String* password, bool cleanOnSave) {
    Ref<WorkbookUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}
// Sets only the protection option; clean-on-save keeps its default, and no factory here sets both,
// so a caller wanting both sets the second one itself.
Ref<WorkbookUIInfo> WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(String* password, bool support) {
    Ref<WorkbookUIInfo> info = infoWithPassword(password);
    info->m_bSupportPasswordProtection = support;
    return info;
}

Ref<PresentationUIInfo> PresentationUIInfo::infoWithPassword(String* password) {
    Ref<PresentationUIInfo> info = make<PresentationUIInfo>();
    // The assignment is made for a null password as well, unlike in the workbook and document
    // versions, so the field does not keep the value it was made with.
    info->m_psPassword = Ref<String>(password);
    return info;
}
// Calls the one-argument overload for the password and then changes the one flag on the same
// object.
Ref<PresentationUIInfo> PresentationUIInfo::infoWithPassword(String* password, bool cleanOnSave) {
    Ref<PresentationUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

// Gives the options at their defaults, with no password from the caller.
Ref<DocumentUIInfo> DocumentUIInfo::info() { return make<DocumentUIInfo>(); }
// Follows the workbook version: the password is assigned only when there is one, and it is shared
// with the caller rather than copied.
Ref<DocumentUIInfo> DocumentUIInfo::infoWithPassword(String* password) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = Ref<String>(password);
    return info;
}
Ref<DocumentUIInfo> DocumentUIInfo::infoWithPassword(String* password, bool cleanOnSave) {
    Ref<DocumentUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

}  // namespace tsr
