#pragma once
// Wire version 3 of the edit-and-return exchange (see VtDocument.h): the bytes travel on the
// general pasteboard, as one item among those already there, under the initiator's own scheme as
// type name. Here the general pasteboard is the one of the user's runtime store
// (PasteboardStore::generalPasteboardItems), so that it is shared between processes. A receipt
// takes the first item of that type off the pasteboard and leaves the others in order; it fails on
// an empty pasteboard unless the message is a release.
#include "exchange/VtDocument.h"

namespace tsr {

class VtDocumentVersion3 : public VtDocument {
public:
    bool retrieveData(const URL* url) override;
    bool saveBack() override;
    Ref<String> makeURLString(const String* scheme, const String* pasteboardName, const Data* data,
                              const String* refId) override;
    Ref<String> openInAppURLString(const String* scheme, const Object* refId) override;
};

}  // namespace tsr
