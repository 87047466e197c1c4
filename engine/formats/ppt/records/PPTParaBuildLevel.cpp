// A paragraph build's level: its two records, read, measured and written in file order.
#include "engine/formats/ppt/records/PPTParaBuildLevel.h"

#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"

namespace tsr {

// Both records exist from the start, and the other methods use them without a null check.
ParaBuildLevel::ParaBuildLevel() : levelInfoAtom(make<LevelInfoAtom>()), timeNode(make<ExtTimeNodeContainer>()) {}

ParaBuildLevel::~ParaBuildLevel() = default;

bool ParaBuildLevel::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return levelInfoAtom->ReadFromStream(stream, context) && timeNode->ReadFromStream(stream, context);
}

// Takes both without testing in between; the body's state tells at the end whether either failed.
bool ParaBuildLevel::Read(PPTBodyReader& body) {
    body.Take(levelInfoAtom.get());
    body.Take(timeNode.get());
    return body.IsOk();
}

// The level has no header of its own to add, so this is just the sum of what WriteToStream writes.
uint32_t ParaBuildLevel::GetLength() const { return levelInfoAtom->GetLength() + timeNode->GetLength(); }

bool ParaBuildLevel::WriteToStream(BaseBinaryOutputStream* stream, Object* context) const {
    return levelInfoAtom->WriteToStream(stream, context) && timeNode->WriteToStream(stream, context);
}

}  // namespace tsr
