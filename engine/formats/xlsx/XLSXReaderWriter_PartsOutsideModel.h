#pragma once
// What a workbook package holds that the workbook model does not keep, counted so that a copy made
// from the model can name what it is short of rather than lose it quietly.
//
// XLSXReaderWriter is a family of class-level operations spread over headers by area.
#include <cstdint>

namespace tsr {

class XLSXDocument;

}  // namespace tsr

namespace tsr::XLSXReaderWriter {

struct PartsOutsideModel {
    uint32_t charts = 0;
    uint32_t comments = 0;  // each comment of each comments part
    uint32_t pictures = 0;  // the archive's entries under xl/media/
    uint32_t tables = 0;
    uint32_t pivotTables = 0;
};

// The package's parts by their content types, and its pictures by the folder of its archive's
// entries (none counted for a package without its archive).
PartsOutsideModel CountPartsOutsideModel(XLSXDocument* package);

}  // namespace tsr::XLSXReaderWriter
