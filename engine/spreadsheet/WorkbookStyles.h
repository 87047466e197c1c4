#pragma once
// The distinct cell formats of a workbook being saved: each style stands for every format that
// looks the same, so a writer emits one style record per style and finds a cell's style through
// its format's cookie.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellFormat;

class WorkbookStyle : public Object {
public:
    // WorkbookStyle::init (identifier): keeps a copy of the identifier.
    explicit WorkbookStyle(const String* identifier);
    ~WorkbookStyle() override;

    // The style's format, created with the initial values when there is none.
    CellFormat* GetOrCreateFormat();

    Ref<String> m_psID;
    int32_t m_eType = -1;
    Ref<CellFormat> m_pCellFormat;
    uint16_t m_wFontIndex = 0;
    uint16_t m_wFormatIndex = 0;
    uint16_t m_wXFIndex = 0;
    uint32_t m_uiNumFmtIndex = 0xFFFFFFFFu;
    uint32_t m_uiFontIndex = 0xFFFFFFFFu;
    uint32_t m_uiFillIndex = 0xFFFFFFFFu;
    uint32_t m_uiBorderIndex = 0xFFFFFFFFu;
    uint32_t m_uiXFIndex = 0xFFFFFFFFu;
};

// The built-in named cell styles, numbered as both workbook formats number them (0 Normal, 3 Comma,
// 16 "Heading 1", 26 "Good", … 53 "Explanatory Text"); 1 and 2, the outline levels' styles, are
// numbered by level and have no name here.
constexpr int32_t kLastBuiltInCellStyle = 53;
// The English name of a built-in style, or null for a number outside the list or without a name.
Ref<String> GetBuiltInCellStyleName(int32_t builtIn);

class WorkbookStyles : public Object {
public:
    // WorkbookStyles::init: an empty list.
    WorkbookStyles();
    ~WorkbookStyles() override;

    // The first style whose identifier matches ignoring case, or null (borrowed).
    WorkbookStyle* FindStyleByID(const String* identifier) const;
    uint32_t GetCount() const { return m_pStyles->count(); }
    WorkbookStyle* GetStyleAt(uint32_t index) const;
    void AddStyle(WorkbookStyle* style);

    // In the order the styles were made.
    Ref<MutableArray> m_pStyles;
};

}  // namespace tsr
