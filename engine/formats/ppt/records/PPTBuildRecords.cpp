// The members of the build records a table row cannot say: a paragraph build's levels.
#include "engine/formats/ppt/records/PPTBuildRecords.h"

#include "engine/formats/ppt/records/PPTParaBuildLevel.h"

namespace tsr {

bool ParaBuildContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // The levels fill what the two atoms leave of the body, whatever recLen says of the atoms'
    // lengths: a body shorter than the atoms has no levels, and a level cut by the body's end fails.
    PPTBodyReader body(this, stream, context);
    body.Take(buildAtom.get());
    body.Take(paraBuildAtom.get());
    rgParaBuildLevel.clear();
    while (body.IsOk() && body.HasChild()) rgParaBuildLevel.emplace_back(make<ParaBuildLevel>())->Read(body);
    return body.Finish();
}

}  // namespace tsr
