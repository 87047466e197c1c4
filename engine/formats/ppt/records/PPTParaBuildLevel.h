#pragma once
// One paragraph level of a paragraph build: the level's information atom and the timing subtree
// that animates it. A value without a header of its own, read and written as its two records.
#include <cstdint>

#include "engine/formats/ppt/PPTRecordBase.h"

namespace tsr {

class ExtTimeNodeContainer;
class LevelInfoAtom;

class ParaBuildLevel : public Object {
public:
    ParaBuildLevel();
    ~ParaBuildLevel() override;

    // Both records whole, the time node only when the level's atom read.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // The same inside a body: a record missing or running past it fails the body.
    bool Read(PPTBodyReader& body);
    uint32_t GetLength() const;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;

    Ref<LevelInfoAtom> levelInfoAtom;
    Ref<ExtTimeNodeContainer> timeNode;
};

}  // namespace tsr
