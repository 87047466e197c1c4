#pragma once
// The numbers that identify the records of a binary workbook stream, and the other facts of the
// record frame that the reader, the writer and the encryption all rely on. Every record number the
// code reads, writes or skips is named here, once.
#include <cstdint>

namespace tsr {

// A record holds at most this many bytes after its header; longer data goes on in CONTINUE
// records.
inline constexpr uint32_t kMaxXLSRecordData = 8224;

// The version field of a BOF record for the version this code reads and writes in full, and the
// substream types it tells apart.
inline constexpr uint16_t kXLSBiff8Version = 0x0600;
inline constexpr uint16_t kXLSSubstreamGlobals = 0x0005;
inline constexpr uint16_t kXLSSubstreamWorksheet = 0x0010;

// --- every substream ------------------------------------------------------------------------------
inline constexpr uint16_t kXLSRecordBOF = 0x0809;
inline constexpr uint16_t kXLSRecordBOFBiff2 = 0x0009;
inline constexpr uint16_t kXLSRecordBOFBiff3 = 0x0209;
inline constexpr uint16_t kXLSRecordBOFBiff4 = 0x0409;
inline constexpr uint16_t kXLSRecordEOF = 0x000A;

// The version of a stream is told by its first record, whatever the stream is named: BIFF2 to
// BIFF4 have BOF record numbers of their own, BIFF5 shares BIFF8's but gives an older version.
inline constexpr bool IsXLSRecordBOFNumber(uint16_t number) {
    return number == kXLSRecordBOF || number == kXLSRecordBOFBiff2 || number == kXLSRecordBOFBiff3 ||
           number == kXLSRecordBOFBiff4;
}
inline constexpr bool IsXLSBOFOlderThanBiff8(uint16_t number, uint16_t version) {
    return IsXLSRecordBOFNumber(number) && (number != kXLSRecordBOF || version < kXLSBiff8Version);
}
inline constexpr uint16_t kXLSRecordContinue = 0x003C;
inline constexpr uint16_t kXLSRecordCondFmt = 0x01B0;
inline constexpr uint16_t kXLSRecordCF = 0x01B1;
inline constexpr uint16_t kXLSRecordCondFmt12 = 0x0879;
inline constexpr uint16_t kXLSRecordCF12 = 0x087A;
inline constexpr uint16_t kXLSRecordCFEx = 0x087B;
inline constexpr uint16_t kXLSRecordContinueFrt12 = 0x087F;

// --- workbook globals -------------------------------------------------------------------------------
inline constexpr uint16_t kXLSRecordBackup = 0x0040;
inline constexpr uint16_t kXLSRecordBookBool = 0x00DA;
inline constexpr uint16_t kXLSRecordBookExt = 0x0863;
inline constexpr uint16_t kXLSRecordBoundSheet = 0x0085;
inline constexpr uint16_t kXLSRecordCodePage = 0x0042;
inline constexpr uint16_t kXLSRecordCompat12 = 0x088C;
inline constexpr uint16_t kXLSRecordCountry = 0x008C;
inline constexpr uint16_t kXLSRecordDateMode = 0x0022;
inline constexpr uint16_t kXLSRecordDSF = 0x0161;
inline constexpr uint16_t kXLSRecordExcel9File = 0x01C0;
inline constexpr uint16_t kXLSRecordExternName = 0x0023;
inline constexpr uint16_t kXLSRecordExternSheet = 0x0017;
inline constexpr uint16_t kXLSRecordExtSST = 0x00FF;
inline constexpr uint16_t kXLSRecordFilePass = 0x002F;
inline constexpr uint16_t kXLSRecordFnGroupCount = 0x009C;
inline constexpr uint16_t kXLSRecordFont = 0x0031;
inline constexpr uint16_t kXLSRecordFormat = 0x041E;
inline constexpr uint16_t kXLSRecordHideObj = 0x008D;
inline constexpr uint16_t kXLSRecordInterfaceEnd = 0x00E2;
inline constexpr uint16_t kXLSRecordInterfaceHdr = 0x00E1;
inline constexpr uint16_t kXLSRecordMMS = 0x00C1;
inline constexpr uint16_t kXLSRecordName = 0x0018;
inline constexpr uint16_t kXLSRecordPalette = 0x0092;
inline constexpr uint16_t kXLSRecordPassword = 0x0013;
inline constexpr uint16_t kXLSRecordPrecision = 0x000E;
inline constexpr uint16_t kXLSRecordProt4Rev = 0x01AF;
inline constexpr uint16_t kXLSRecordProt4RevPass = 0x01BC;
inline constexpr uint16_t kXLSRecordProtect = 0x0012;
inline constexpr uint16_t kXLSRecordRecalcID = 0x01C1;
inline constexpr uint16_t kXLSRecordRefreshAll = 0x01B7;
inline constexpr uint16_t kXLSRecordSST = 0x00FC;
inline constexpr uint16_t kXLSRecordStyle = 0x0293;
inline constexpr uint16_t kXLSRecordStyleExt = 0x0892;
inline constexpr uint16_t kXLSRecordSupBook = 0x01AE;
inline constexpr uint16_t kXLSRecordTabID = 0x013D;
inline constexpr uint16_t kXLSRecordUsesELFs = 0x0160;
inline constexpr uint16_t kXLSRecordWindow1 = 0x003D;
inline constexpr uint16_t kXLSRecordWindowProtect = 0x0019;
inline constexpr uint16_t kXLSRecordWriteAccess = 0x005C;
inline constexpr uint16_t kXLSRecordXF = 0x00E0;
inline constexpr uint16_t kXLSRecordXFCRC = 0x087C;
inline constexpr uint16_t kXLSRecordXFExt = 0x087D;

// --- worksheets -------------------------------------------------------------------------------------
inline constexpr uint16_t kXLSRecordArray = 0x0221;
inline constexpr uint16_t kXLSRecordBlank = 0x0201;
inline constexpr uint16_t kXLSRecordBoolErr = 0x0205;
inline constexpr uint16_t kXLSRecordCalcCount = 0x000C;
inline constexpr uint16_t kXLSRecordCalcMode = 0x000D;
inline constexpr uint16_t kXLSRecordColInfo = 0x007D;
inline constexpr uint16_t kXLSRecordDBCell = 0x00D7;
inline constexpr uint16_t kXLSRecordBottomMargin = 0x0029;
inline constexpr uint16_t kXLSRecordDefaultRowHeight = 0x0225;
inline constexpr uint16_t kXLSRecordDefColWidth = 0x0055;
inline constexpr uint16_t kXLSRecordDelta = 0x0010;
inline constexpr uint16_t kXLSRecordDimensions = 0x0200;
inline constexpr uint16_t kXLSRecordFooter = 0x0015;
inline constexpr uint16_t kXLSRecordFormula = 0x0006;
// FORMULA under the numbers of older versions, which some writers still use.
inline constexpr uint16_t kXLSRecordFormulaBiff3 = 0x0206;
inline constexpr uint16_t kXLSRecordFormulaBiff4 = 0x0406;
inline constexpr uint16_t kXLSRecordGridSet = 0x0082;
inline constexpr uint16_t kXLSRecordGuts = 0x0080;
inline constexpr uint16_t kXLSRecordHCenter = 0x0083;
inline constexpr uint16_t kXLSRecordHeader = 0x0014;
inline constexpr uint16_t kXLSRecordIndex = 0x020B;
inline constexpr uint16_t kXLSRecordIteration = 0x0011;
inline constexpr uint16_t kXLSRecordLabel = 0x0204;
inline constexpr uint16_t kXLSRecordLeftMargin = 0x0026;
inline constexpr uint16_t kXLSRecordLabelSST = 0x00FD;
inline constexpr uint16_t kXLSRecordMergeCells = 0x00E5;
inline constexpr uint16_t kXLSRecordMulBlank = 0x00BE;
inline constexpr uint16_t kXLSRecordMulRK = 0x00BD;
inline constexpr uint16_t kXLSRecordNumber = 0x0203;
inline constexpr uint16_t kXLSRecordObj = 0x005D;
inline constexpr uint16_t kXLSRecordPane = 0x0041;
inline constexpr uint16_t kXLSRecordPhoneticPR = 0x00EF;
inline constexpr uint16_t kXLSRecordPrintGridlines = 0x002B;
inline constexpr uint16_t kXLSRecordPrintHeaders = 0x002A;
inline constexpr uint16_t kXLSRecordRefMode = 0x000F;
inline constexpr uint16_t kXLSRecordRightMargin = 0x0027;
inline constexpr uint16_t kXLSRecordRK = 0x027E;
inline constexpr uint16_t kXLSRecordRow = 0x0208;
inline constexpr uint16_t kXLSRecordSaveRecalc = 0x005F;
inline constexpr uint16_t kXLSRecordSelection = 0x001D;
inline constexpr uint16_t kXLSRecordSetup = 0x00A1;
inline constexpr uint16_t kXLSRecordShrFmla = 0x04BC;
// SHRFMLA under a second number, which the reader takes as well.
inline constexpr uint16_t kXLSRecordShrFmlaAlt = 0x00BC;
inline constexpr uint16_t kXLSRecordString = 0x0207;
inline constexpr uint16_t kXLSRecordTopMargin = 0x0028;
inline constexpr uint16_t kXLSRecordTable = 0x0236;
inline constexpr uint16_t kXLSRecordTxO = 0x01B6;
inline constexpr uint16_t kXLSRecordVCenter = 0x0084;
inline constexpr uint16_t kXLSRecordWindow2 = 0x023E;
inline constexpr uint16_t kXLSRecordWsBool = 0x0081;

// The function number of a call made by name: the name comes first among the call's arguments.
inline constexpr uint16_t kXLSNamedFunctionNumber = 255;

}  // namespace tsr
