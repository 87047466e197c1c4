#pragma once
// Declaration helpers for the formatting families of Worksheet. Each formatting property has one
// public setter and one working setter per form (cell, range, columns, rows) and one query per
// form; spelling thirty near-identical signatures out by hand invites drift between them, so the
// class declares each family through one of these macros. Only Worksheet.h uses them.
#include <cstdint>

// The cell, corner-range, column and row setters of one property, public and working forms.
#define TSR_WORKSHEET_FORMAT_SETTERS(Name, Type)                                                         \
    void SetCell##Name(uint32_t column, uint32_t row, Type value);                                       \
    void SetRange##Name(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, Type value);   \
    void SetCols##Name(uint32_t firstColumn, uint32_t count, Type value);                                \
    void SetRows##Name(uint32_t firstRow, uint32_t count, Type value);                                   \
    void DoSetCell##Name(uint32_t column, uint32_t row, Type value, bool modelOnly);                     \
    void DoSetRange##Name(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, Type value); \
    void DoSetCols##Name(uint32_t firstColumn, uint32_t count, Type value, bool modelOnly);              \
    void DoSetRows##Name(uint32_t firstRow, uint32_t count, Type value, bool modelOnly);

// The same for a border property, whose range form takes a corner and two counts.
#define TSR_WORKSHEET_BORDER_SETTERS(Name, Type)                                                                       \
    void SetCell##Name(uint32_t column, uint32_t row, Type value);                                                     \
    void SetRange##Name(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount, Type value); \
    void SetCols##Name(uint32_t firstColumn, uint32_t count, Type value);                                              \
    void SetRows##Name(uint32_t firstRow, uint32_t count, Type value);                                                 \
    void DoSetCell##Name(uint32_t column, uint32_t row, Type value, bool modelOnly);                                   \
    void DoSetRange##Name(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,            \
                          Type value);                                                                                 \
    void DoSetCols##Name(uint32_t firstColumn, uint32_t count, Type value, bool modelOnly);                            \
    void DoSetRows##Name(uint32_t firstRow, uint32_t count, Type value, bool modelOnly);

// The cell, corner-range, row and column queries of one property.
#define TSR_WORKSHEET_FORMAT_QUERIES(Name, Type)                                                        \
    Type GetCell##Name(uint32_t column, uint32_t row);                                                  \
    bool GetRange##Name(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, Type* value); \
    bool GetRows##Name(uint32_t firstRow, uint32_t count, Type* value);                                 \
    bool GetCols##Name(uint32_t firstColumn, uint32_t count, Type* value);

// The queries of a border style: the range form takes a corner and two counts.
#define TSR_WORKSHEET_BORDER_QUERIES(Name, Type)                                                          \
    Type GetCell##Name(uint32_t column, uint32_t row);                                                    \
    bool GetRange##Name(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount, \
                        Type* value);                                                                     \
    bool GetRows##Name(uint32_t firstRow, uint32_t count, Type* value);                                   \
    bool GetCols##Name(uint32_t firstColumn, uint32_t count, Type* value);

// A colour's queries: the underscore forms give the stored RGBA word, the plain forms the client
// colour. Border is the range form's argument shape: corners (FORMAT) or corner and counts (BORDER).
#define TSR_WORKSHEET_COLOR_QUERIES(Name, Shape) \
    TSR_WORKSHEET_##Shape##_QUERIES(Name##_, uint32_t) TSR_WORKSHEET_##Shape##_QUERIES(Name, uint32_t)

// The sheet default's accessors of one property.
#define TSR_WORKSHEET_DEFAULT_ACCESSORS(Name, Type) \
    Type GetDefault##Name();                        \
    void SetDefault##Name(Type value);
