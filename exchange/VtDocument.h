#pragma once
// A document in transit through the edit-and-return exchange, at either end. The initiator hands
// a document over by opening "<scheme>://vtdocument/v<N>/<segment>?<query>" in the editor; the
// editor answers the same way at the initiator's "callbackScheme". Where the bytes travel is the
// wire version's (a named pasteboard, the URL itself, or the general pasteboard): the three
// subclasses in VtDocumentVersion1/2/3.h. An answer always speaks the version it was asked in.
//
// Named and general pasteboards are the user's runtime store (PasteboardStore), so that two
// processes of one user reach the same ones; URLs go through the URLDispatcher.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/services/URL.h"

namespace tsr {

class VtDocumentProtocol {
public:
    virtual ~VtDocumentProtocol() = default;
    // Reads the bytes the received URL's version carries; false when the message cannot be read.
    virtual bool retrieveData(const URL* url) = 0;
    // Sends m_pFileData back to m_psCallersURLScheme; the platform's answer to opening the URL.
    virtual bool saveBack() = 0;
    virtual Ref<String> makeURLString(const String* scheme, const String* pasteboardName, const Data* data,
                                      const String* refId) = 0;
    // Places the bytes for a hand-over and forms its URL.
    virtual Ref<String> openInAppURLString(const String* scheme, const Object* refId) = 0;
};

class VtDocument : public Object, public VtDocumentProtocol {
public:
    // Bytes a message may carry, checked before anything is decoded or copied: a larger pasteboard
    // makes the receipt fail, a larger query value gives no bytes.
    static constexpr size_t kMaximumDocumentBytes = size_t(64) << 20;

    VtDocument() = default;
    ~VtDocument() override;

    static int32_t versionId() { return 200; }
    static Ref<String> version();
    static Ref<String> OfficeURLAppScheme();
    // True when the scheme is exactly the exchange's configured scheme (case counts).
    static bool isLoopwayScheme(const String* scheme);
    // The edit scheme, host "vtdocument" and a path beginning "/v1/", "/v2/" or "/v3/".
    static bool IsNonSecureFileTransferURL(const URL* url);
    // The application's own first URL scheme; none while the application declares none (there is
    // no information list here: setApplicationURLSchemes stands in for it).
    static Ref<String> getURLSchemeFromPlist();
    static void setApplicationURLSchemes(std::vector<std::string> schemes);
    // The type identifier of a file name's extension; "public.data" for an unknown one.
    static Ref<String> getFileUTIFromExtension(const String* fileName);

    // Editor side: the document a received URL carries, as its version's class; none for a URL
    // that is not of the exchange or whose data cannot be read.
    static Ref<VtDocument> initWithURL(const URL* url, const String* sourceApplication);
    // Initiator side: a document to hand over, as version 3 when VtIsOS7OrLater, else version 1;
    // without any scheme to be answered at, a base document whose hand-over fails.
    static Ref<VtDocument> initWithData(MutableData* data, const String* uti, const String* displayName,
                                        const String* ourURLScheme);
    // None when the file cannot be read or is larger than kMaximumDocumentBytes.
    static Ref<VtDocument> initWithPath(const String* path, const String* ourURLScheme);
    // Initiator side: the answered bytes (none for a released edit or an unreadable answer).
    static Ref<MutableData> getResponse(const URL* url, Ref<String>* refId, bool* editReleased);

    // The query codec of this exchange. urlEncode escapes everything but ASCII letters, digits and
    // "-._~"; urlDecode reads "+" as a blank first. Both give none for none or undecodable text.
    static Ref<String> urlEncode(const String* text);
    static Ref<String> urlDecode(const String* text);
    // "" for none or an empty table, else "?k=v&k=v" with the values encoded and the keys as they are.
    static Ref<String> makeURLQuery(const Dictionary* table);
    // Pieces split at "&", each at every "=": only pieces of exactly two parts count; the last of a
    // repeated key wins; a piece that does not decode is skipped.
    static Ref<MutableDictionary> getURLAttributes(const URL* url);

    MutableData* getFileData() const { return m_pFileData.get(); }
    String* getFileUTI() const { return m_psFileUTI.get(); }
    String* getFileName() const { return m_psFileDisplayName.get(); }
    Object* getFileProperty(const String* key) const;
    bool isEditReleased() const { return m_bReleaseEdit; }
    void releaseEdit(bool flag) { m_bReleaseEdit = flag; }

    // Sends the release message; m_bReleaseEdit is false afterwards whatever the answer.
    bool cancelSaveBack();
    bool edit(const Object* refId);
    // refId: none, a text (sent along) or a key-value table (proceeds, sends nothing).
    bool openInApp(const String* scheme, const Object* refId);
    bool checkForTargetApp();
    Ref<MutableDictionary> makeURLDictionary() const;

    bool editSecurely(const Object*) { return false; }
    Ref<String> callersURLScheme() const { return String::literal(u""); }
    Ref<String> makerVersionURLString(const Object*) const { return String::literal(u""); }

    // The base kind's transport does nothing.
    bool retrieveData(const URL*) override { return false; }
    bool saveBack() override { return false; }
    Ref<String> makeURLString(const String*, const String*, const Data*, const String*) override {
        return String::literal(u"");
    }
    Ref<String> openInAppURLString(const String*, const Object*) override { return String::literal(u""); }

    // Field access for the embedding application and the tests.
    String* callersRefId() const { return m_psCallersRefId.get(); }
    String* callbackScheme() const { return m_psCallersURLScheme.get(); }
    String* sourceApplication() const { return m_psSourceApplication.get(); }
    String* pasteboardName() const { return m_psPasteboardName.get(); }
    bool usesGeneralPasteboard() const { return m_bUseGeneralPasteboard; }
    void setFileProperties(Ref<MutableDictionary> properties) { m_dictProperties = std::move(properties); }

    Ref<String> description() const override;

protected:
    // The query's attributes as getURLAttributes reads them, only those of the keys given (all
    // when none are).
    static Ref<MutableDictionary> queryAttributes(const URL* url, std::initializer_list<std::u16string_view> keys);
    // Each piece of exactly two parts whose key decodes, with the value as written, in order.
    static void forEachQueryPiece(const URL* url, const std::function<void(const String*, std::string_view)>& each);
    // "<scheme>://vtdocument<path><segment><query of the table>", logged as the version's to be
    // sent; none without a scheme.
    static Ref<String> formURLString(const String* scheme, std::u16string_view path, const String* segment,
                                     const Dictionary* table, const char* versionMessage);
    // Asks the platform to open the URL text; false for none, a malformed URL or a refusal.
    static bool openURLText(const String* text);

    Ref<MutableDictionary> m_dictProperties;
    Ref<String> m_psFilePath;
    Ref<String> m_psFileDisplayName;
    Ref<MutableData> m_pFileData;
    Ref<String> m_psFileUTI;
    Ref<String> m_psCallersURLScheme;
    Ref<String> m_psCallersRefId;
    Ref<String> m_psSourceApplication;
    bool m_bReleaseEdit = false;
    Ref<String> m_psPasteboardName;
    bool m_bUseGeneralPasteboard = false;
};

// Whether the platform's version (its leading integer) is above 6. The device's version is the
// one the secure exchange goes by (URLDocument::setSystemVersion puts another in place).
bool VtIsOS7OrLater();

// One line to the log: the operation's name, a blank and the message.
void VtLog(const char* operation, const char* message);

}  // namespace tsr
