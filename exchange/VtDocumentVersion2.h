#pragma once
// Wire version 2 of the edit-and-return exchange (see VtDocument.h): the bytes travel in the URL's
// query as "file_data", Base64 (the standard alphabet, "=" padding, no line breaks), escaped like
// every value. Its receipt never fails: missing, oversized or bad Base64 leaves no bytes.
#include "exchange/VtDocument.h"

namespace tsr {

class VtDocumentVersion2 : public VtDocument {
public:
    bool retrieveData(const URL* url) override;
    bool saveBack() override;
    Ref<String> makeURLString(const String* scheme, const String* pasteboardName, const Data* data,
                              const String* refId) override;
    Ref<String> openInAppURLString(const String* scheme, const Object* refId) override;

    // Empty bytes give the empty text; none gives none.
    static Ref<String> encodeBase64(const Data* bytes);
    // Strict: any character outside the alphabet (white space and escapes included), a length that
    // is not whole quartets or a misplaced "=" gives none. The empty text gives empty bytes.
    static Ref<Data> decodeBase64(const String* text);
};

}  // namespace tsr
