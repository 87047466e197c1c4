// The members of the mail records a table row cannot say: the routing slip's strings, read inside
// its body whatever its length field says, and the smart tag store's bags, read while they read
// something inside the body.
#include "engine/formats/ppt/records/PPTMailRecords.h"

#include "engine/containers/FixedPoint_.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The smallest routing string: its kind, its length and the terminating byte.
constexpr uint32_t kSmallestRoutingSlipString = 5;

}  // namespace

bool DocRoutingSlipAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    length = body.ReadULong();
    body.Skip(4);
    recipientCount = body.ReadULong();
    currentRecipient = body.ReadULong();
    const uint32_t flags = body.ReadULong();
    fOneAfterAnother = (flags & 0x1) != 0;
    fReturnWhenDone = (flags & 0x2) != 0;
    fTrackStatus = (flags & 0x4) != 0;
    reserved1 = (flags & 0x8) != 0;
    fDocumentRouted = (flags & 0x10) != 0;
    fCycleCompleted = (flags & 0x20) != 0;
    body.Skip(4);
    // A count the body cannot hold is no count of its strings: nothing is made for it.
    body.Require((uint64_t(recipientCount) + 3) * kSmallestRoutingSlipString);
    {
        // The strings know no bounds of their own: they are read inside the rest of the body.
        PPTBodyWindow window(body);
        BaseBinaryInputStream* strings = window.GetStream();
        if (!originatorString->ReadFromStream(strings)) return false;
        rgRecipientRoutingSlipStrings.clear();
        for (uint32_t i = 0; i < recipientCount; ++i) {
            rgRecipientRoutingSlipStrings.push_back(make<DocRoutingSlipString>());
            if (!rgRecipientRoutingSlipStrings.back()->ReadFromStream(strings)) return false;
        }
        if (!subjectString->ReadFromStream(strings) || !messageString->ReadFromStream(strings)) return false;
    }
    // The slip ends where its header says, not where length says; bytes after the strings stay
    // with it.
    return body.Finish();
}

bool SmartTagStore11Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    cBags = body.ReadULong();
    propBagStore = nullptr;
    rgPpropBag.clear();
    if (!body.GetRemaining()) return body.Finish();
    {
        PPTBodyWindow window(body);
        BaseBinaryInputStream* rest = window.GetStream();
        propBagStore = make<PropertyBagStore>();
        if (!propBagStore->ReadFromStream(rest)) return false;
        // cBags is not trusted to count the bags: they are read while one reads something, and a
        // bag the body ends inside is kept with the rest of the body as bytes.
        while (rest->GetBytesRemaining()) {
            const uint32_t start = rest->GetOffset();
            auto bag = make<PropertyBag>();
            bool read = false;
            try {
                read = bag->ReadFromStream(rest);
            } catch (const Exception& e) {
                if (e.name() != "Read Error") throw;
            }
            if (!read || rest->GetOffset() == start) {
                rest->SetOffset(start);
                break;
            }
            rgPpropBag.push_back(std::move(bag));
        }
    }
    return body.Finish();
}

}  // namespace tsr
