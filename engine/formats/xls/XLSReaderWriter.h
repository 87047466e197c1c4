#pragma once
// Binary workbooks (BIFF8 streams in compound files) to and from the workbook model. The
// operations are static members of one family, declared by area in the headers below.
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xls/XLSReaderWriter_Formats.h"
#include "engine/formats/xls/XLSReaderWriter_FormulaRead.h"
#include "engine/formats/xls/XLSReaderWriter_FormulaWrite.h"
#include "engine/formats/xls/XLSReaderWriter_Names.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
