#pragma once
// The record classes of the binary workbook's record model by record number, and a record body
// read through a class and written back: for the classes' tests, their end-to-end test over
// workbooks other programs wrote, and the fuzz target of record bodies.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSCellRecords.h"
#include "engine/formats/xls/XLSFormulaRecords.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"

namespace tsr::testing {

struct XLSRecordModelClass {
    uint16_t number;
    const char* name;
    Ref<XLSRecord> (*create)();
};

template <typename Record>
Ref<XLSRecord> CreateXLSRecordModelObject() {
    return make<Record>();
}

// The fuzz target chooses a class by its place here: new classes go at the end.
inline const std::vector<XLSRecordModelClass>& XLSRecordModelClasses() {
    static const std::vector<XLSRecordModelClass> classes = {
        {kXLSRecordBOF, "BOF", CreateXLSRecordModelObject<BIFF::BOF>},
        {kXLSRecordDimensions, "Dimensions", CreateXLSRecordModelObject<BIFF::Dimensions>},
        {kXLSRecordIndex, "Index", CreateXLSRecordModelObject<BIFF::Index>},
        {kXLSRecordRow, "Row", CreateXLSRecordModelObject<BIFF::Row>},
        {kXLSRecordColInfo, "ColInfo", CreateXLSRecordModelObject<BIFF::ColInfo>},
        {kXLSRecordDefaultRowHeight, "DefaultRowHeight", CreateXLSRecordModelObject<BIFF::DefaultRowHeight>},
        {kXLSRecordDefColWidth, "DefColWidth", CreateXLSRecordModelObject<BIFF::DefColWidth>},
        {kXLSRecordWindow1, "Window1", CreateXLSRecordModelObject<BIFF::Window1>},
        {kXLSRecordWindow2, "Window2", CreateXLSRecordModelObject<BIFF::Window2>},
        {kXLSRecordWsBool, "WsBool", CreateXLSRecordModelObject<BIFF::WsBool>},
        {kXLSRecordXF, "XF", CreateXLSRecordModelObject<BIFF::XF>},
        {kXLSRecordBlank, "Blank", CreateXLSRecordModelObject<BIFF::Blank>},
        {kXLSRecordBoolErr, "BoolErr", CreateXLSRecordModelObject<BIFF::BoolErr>},
        {kXLSRecordLabelSST, "LabelSst", CreateXLSRecordModelObject<BIFF::LabelSst>},
        {kXLSRecordNumber, "Number", CreateXLSRecordModelObject<BIFF::Number>},
        {kXLSRecordRK, "RK", CreateXLSRecordModelObject<BIFF::RK>},
        {kXLSRecordMulBlank, "MulBlank", CreateXLSRecordModelObject<BIFF::MulBlank>},
        {kXLSRecordMulRK, "MulRk", CreateXLSRecordModelObject<BIFF::MulRk>},
        {kXLSRecordFormula, "Formula", CreateXLSRecordModelObject<BIFF::Formula>},
        {kXLSRecordArray, "Array", CreateXLSRecordModelObject<BIFF::Array>},
        {kXLSRecordShrFmla, "ShrFmla", CreateXLSRecordModelObject<BIFF::ShrFmla>},
        {kXLSRecordTable, "Table_", CreateXLSRecordModelObject<BIFF::Table_>},
        {kXLSRecordBoundSheet, "BoundSheet8", CreateXLSRecordModelObject<BoundSheet8>},
        {kXLSRecordCodePage, "CodePage", CreateXLSRecordModelObject<CodePage>},
        {kXLSRecordCountry, "Country", CreateXLSRecordModelObject<Country>},
        {kXLSRecordCompat12, "Compat12", CreateXLSRecordModelObject<Compat12>},
        {kXLSRecordExternSheet, "ExternSheet", CreateXLSRecordModelObject<ExternSheet>},
        {kXLSRecordSupBook, "SupBook", CreateXLSRecordModelObject<SupBook>},
        {kXLSRecordTabID, "RRTabId", CreateXLSRecordModelObject<RRTabId>},
        {kXLSRecordShrFmlaAlt, "ShrFmla", CreateXLSRecordModelObject<BIFF::ShrFmla>},
    };
    return classes;
}

// Null for a record number without a class.
inline const XLSRecordModelClass* FindXLSRecordModelClass(uint16_t number) {
    for (const XLSRecordModelClass& c : XLSRecordModelClasses())
        if (c.number == number) return &c;
    return nullptr;
}

// Reads body through record's stream form; left says what the stream still held afterwards.
inline bool ReadRecordBody(XLSRecord& record, const std::vector<uint8_t>& body, uint32_t* left = nullptr,
                           XLSRecordReadWriteHelper* helper = nullptr) {
    MemoryInputStream in(body.data(), static_cast<uint32_t>(body.size()));
    const bool ok = record.ReadFromStream(helper, &in, static_cast<uint32_t>(body.size()));
    if (left) *left = in.GetBytesRemaining();
    return ok;
}

// Whether a body of length bytes is refused by a fresh record of the class with that number and
// leaves the stream at its end, as a body too short for the class's fixed fields must.
inline bool RefusesBodyOf(uint16_t number, uint32_t length) {
    Ref<XLSRecord> record = FindXLSRecordModelClass(number)->create();
    uint32_t left = 99;
    return !ReadRecordBody(*record, std::vector<uint8_t>(length, 0x5A), &left) && left == 0;
}

struct WrittenRecordBody {
    bool ok = false;
    uint32_t declared = 0;  // what GetDataLength said before the write
    std::vector<uint8_t> bytes;
};

inline WrittenRecordBody WriteRecordBody(const XLSRecord& record, XLSRecordReadWriteHelper* helper = nullptr) {
    WrittenRecordBody written;
    written.declared = record.GetDataLength(helper);
    MemoryOutputStream out;
    written.ok = record.WriteToStream(helper, &out);
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    if (bytes) written.bytes.assign(bytes, bytes + length);
    return written;
}

}  // namespace tsr::testing
