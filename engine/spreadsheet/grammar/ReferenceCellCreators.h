#pragma once
// Creators of cell references and ranges, on the cell's own sheet or on a sheet named in front.
#include "engine/spreadsheet/grammar/BNFNode.h"

namespace tsr {

class RefCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class ExternalRefCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class AreaCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class ExternalAreaCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// A defined name (Rate), or one with the sheet whose own name it is before it (Sheet2!Rate).
class DefinedNameCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

}  // namespace tsr
