/*
 * Sets up a formula record for one cell, clearing its other bytes, flags and formula bytes.
 */
#include "engine/formats/xls/XLSFormulaRecords.h"

namespace tsr::BIFF {

void Formula::Create(uint16_t rw, uint16_t col, uint16_t ixfe) {
    m_rw = rw;
    m_col = col;
    m_ixfe = ixfe;
    m_byte1 = m_byte2 = m_byte3 = m_byte4 = m_byte5 = m_byte6 = 0;
    m_fExprO = 0;
    m_flags = 0;
    m_chn = 0;
    m_formula.clear();
}

}  // namespace tsr::BIFF
