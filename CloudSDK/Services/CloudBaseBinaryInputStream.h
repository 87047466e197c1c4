#pragma once
// The storage library's binary input stream. Its base contract is the engine stream's word for
// word (Skip, Rewind and MoveToBoundary on top of GetOffset and SetOffset, a boundary of 0
// moving nothing), so the library's streams are engine streams and the typed readers forward.
#include "engine/foundation/BaseBinaryInputStream.h"

namespace tsr {

class CloudBaseBinaryInputStream : public BaseBinaryInputStream {
public:
    CloudBaseBinaryInputStream* init() { return this; }
};

}  // namespace tsr
