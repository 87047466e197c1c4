#include "webdav/WebDAVContextObject.h"

#include <optional>
#include <string_view>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"
#include "webdav/WebDAVUploadFiles.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

bool isRequestLineSpace(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimRequestLine(std::u16string_view text) {
    auto space = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at the first space or tab: (before, after); no separator leaves after empty.
std::pair<std::u16string_view, std::u16string_view> splitAtRequestSpace(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (isRequestLineSpace(text[i])) return {text.substr(0, i), text.substr(i + 1)};
    return {text, std::u16string_view()};
}

bool startsWithNoCaseASCII(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i], b = prefix[i];
        if (a >= u'A' && a <= u'Z') a += 32;
        if (b >= u'A' && b <= u'Z') b += 32;
        if (a != b) return false;
    }
    return true;
}

bool sameRequestText(const String* a, std::u16string_view b) { return a && SameWebDAVText(a->view(), b); }

// The method as sent, with its code: one shared text for each method spelt as the table spells
// it (what clients send), a text of its own for any other spelling.
struct WebDAVMethodName {
    Ref<String> text;
    int32_t command = WebDAVCommandUnknown;
};

WebDAVMethodName webdavMethodName(std::u16string_view method) {
    struct Known {
        Ref<String> text;
        int32_t command;
    };
    static const std::vector<Known>* const kKnown = [] {
        static const std::pair<const char16_t*, int32_t> kNames[] = {
            {u"GET", WebDAVCommandGet},       {u"PROPFIND", WebDAVCommandPropFind},   {u"PUT", WebDAVCommandPut},
            {u"HEAD", WebDAVCommandHead},     {u"OPTIONS", WebDAVCommandOptions},     {u"LOCK", WebDAVCommandLock},
            {u"UNLOCK", WebDAVCommandUnlock}, {u"PROPPATCH", WebDAVCommandPropPatch}, {u"DELETE", WebDAVCommandDelete},
            {u"MOVE", WebDAVCommandMove},     {u"COPY", WebDAVCommandCopy},           {u"MKCOL", WebDAVCommandMkCol},
            {u"POST", WebDAVCommandPost}};
        auto* known = new std::vector<Known>();
        for (const auto& [name, command] : kNames)
            known->push_back({String::create(std::u16string_view(name)), command});
        return known;
    }();
    for (const Known& known : *kKnown)
        if (sameRequestText(known.text, method)) return {known.text, known.command};
    Ref<String> text = String::create(method);
    const int32_t command = GetWebDAVCommand(text);
    return {std::move(text), command};
}

// Keeps this request's texts for the next request on the connection to take again. Lines are
// kept only while they are few and short, so that a connection holds no large header block.
void rememberRequestTexts(WebDAVContextObject* context) {
    constexpr size_t kMaxRepeatedLines = 32, kMaxRepeatedUnits = 4096;
    context->m_psRepeatedRequestURI = context->m_psRequestURI;
    context->m_psRepeatedDecodedURI = context->m_psDecodedURI;
    context->m_psRepeatedHost = context->m_psHost;
    std::vector<Ref<String>>& kept = context->m_RepeatedLines;
    kept.clear();
    const Array* lines = context->m_pslHeaderLines;
    if (!lines || lines->count() > kMaxRepeatedLines) return;
    size_t units = 0;
    for (const Ref<Object>& entry : *lines) {
        const String* line = cast<String>(entry.get());
        units += line ? line->length() : 0;
        if (units > kMaxRepeatedUnits) {
            kept.clear();
            return;
        }
        kept.emplace_back(const_cast<String*>(line));
    }
}

Ref<String> requestHeaderValue(const Array* lines, const char16_t* name) {
    Ref<MutableString> value = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(lines, String::create(std::u16string_view(name)), value)) return nullptr;
    return value;
}

}  // namespace

Ref<WebDAVContextObject> WebDAVContextObject::init(const String* user, const String* password) {
    Ref<WebDAVContextObject> context = make<WebDAVContextObject>();
    context->m_psUser = user ? user->copy() : nullptr;
    context->m_psPassword = password ? password->copy() : nullptr;
    return context;
}

WebDAVContextObject::~WebDAVContextObject() { DiscardWebDAVUploadTemp(this); }

void WebDAVContextObject::Reset() {
    // An upload that did not finish leaves nothing behind.
    DiscardWebDAVUploadTemp(this);
    if (m_pBuffer) m_pBuffer->setLength(0);
    m_bCached = false;
    m_uiBufferOffset = 0;
    m_bStartOfCommand = true;
    m_bAccumulate = true;
    // The list is emptied now and kept for the next request's lines, unless someone else holds
    // it or it grew large.
    if (m_pslHeaderLines && m_pslHeaderLines->isSolelyOwned() && m_pslHeaderLines->objects().capacity() <= 64) {
        m_pslHeaderLines->removeAllObjects();
        m_pSpareHeaderLines = std::move(m_pslHeaderLines);
    }
    m_pslHeaderLines = nullptr;
    m_psCommand = nullptr;
    // Taken again by the next request when it sends the same arguments and nobody kept these.
    m_psRepeatedArgs = std::move(m_psArgs);
    m_psDecodedURI = nullptr;
    m_psRequestURI = nullptr;
    m_psHost = nullptr;
    m_psFileOrFolder = nullptr;
    m_pReadTarget.reset();
    m_pListTarget.reset();
    m_eCommand = WebDAVCommandUnknown;
    m_bURIIsFolder = false;
    m_bChunkedData = false;
    m_bApproximateContentLength = false;
    m_uiContentLength = 0;
    m_uiContentReceived = 0;
    m_pStream.reset();
    m_pData = nullptr;
    m_ulBytesToNotify = 0;
    m_bFormDataBoundaryFound = false;
    m_bReadingPostedData = false;
    m_bPostPartComplete = false;
    m_bUploadIsNew = false;
    m_bPostDraining = false;
    m_uiBufferClip = 0;
    m_iRefusedStatus = WebDAVRefusalNone;
    m_bFramingInvalid = false;
    m_bBodyFileFailed = false;
    m_bRequestBytesWaiting = false;
    m_bUploadStartNoticed = false;
    m_bExpectsContinue = false;
    m_bContinueSent = false;
    m_HeaderScan.Clear();
}

void WebDAVContextObject::SetCredentials(const String* user, const String* password) {
    // The user name is matched without case as it always was; the password exactly, so that
    // changing only its case signs the open connections out.
    const bool sameUser = CR::MatchStringNoCase(m_psUser, user);
    const bool samePassword =
        CR::IsEmptySafe(m_psPassword) ? CR::IsEmptySafe(password) : password && m_psPassword->isEqualToString(password);
    if (sameUser && samePassword) return;
    m_bAuthenticated = false;
    m_psUser = user ? user->copy() : nullptr;
    m_psPassword = password ? password->copy() : nullptr;
    m_psNOnce = nullptr;
}

void WebDAVContextObject::RemoveProcessedData() {
    if (!m_bAccumulate) return;
    if (m_pBuffer && m_uiBufferOffset) {
        auto& bytes = m_pBuffer->mutableVector();
        bytes.erase(bytes.begin(),
                    bytes.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(m_uiBufferOffset, bytes.size())));
    }
    m_uiBufferOffset = 0;
    m_HeaderScan.Clear();
}

int32_t GetWebDAVCommand(const String* method) {
    // clang-format off
    static constexpr std::pair<std::u16string_view, int32_t> kCommands[] = {
        {u"OPTIONS", WebDAVCommandOptions}, {u"PROPFIND", WebDAVCommandPropFind}, {u"GET", WebDAVCommandGet},
        {u"HEAD", WebDAVCommandHead},       {u"PUT", WebDAVCommandPut},           {u"LOCK", WebDAVCommandLock},
        {u"UNLOCK", WebDAVCommandUnlock},   {u"PROPPATCH", WebDAVCommandPropPatch}, {u"DELETE", WebDAVCommandDelete},
        {u"MOVE", WebDAVCommandMove},       {u"COPY", WebDAVCommandCopy},         {u"MKCOL", WebDAVCommandMkCol},
        {u"POST", WebDAVCommandPost},
    };
    // clang-format on
    if (!method) return WebDAVCommandUnknown;
    for (const auto& [name, code] : kCommands)
        if (method->length() == name.size() && startsWithNoCaseASCII(method->view(), name)) return code;
    return WebDAVCommandUnknown;
}

bool IsKeepAliveRequest(const Array* headerLines) {
    static constexpr std::u16string_view kName[] = {u"Connection"};
    std::optional<std::u16string_view> connection[1];
    FindHeaderValueViews(headerLines, kName, connection);
    return IsKeepAliveValue(connection[0]);
}

int32_t GetDepthHeader(const Array* headerLines) {
    const Ref<String> depth = requestHeaderValue(headerLines, u"Depth");
    if (!depth) return INT32_MAX;
    const std::u16string_view text = depth->view();
    if (text.size() == 8 && startsWithNoCaseASCII(text, u"infinity")) return INT32_MAX;
    int64_t value = 0;
    for (size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

int32_t CheckDecodedURI(const String* decodedURI) {
    if (!decodedURI) return WebDAVRefusalBadRequest;
    const std::u16string_view uri = decodedURI->view();
    if (uri == u"*") return WebDAVRefusalNone;
    if (uri.empty() || uri.front() != u'/') return WebDAVRefusalBadRequest;
    if (uri.find(u'\0') != std::u16string_view::npos) return WebDAVRefusalBadRequest;
    size_t start = 1;
    while (start <= uri.size()) {
        size_t end = uri.find(u'/', start);
        if (end == std::u16string_view::npos) end = uri.size();
        const std::u16string_view segment = uri.substr(start, end - start);
        if (segment == u"." || segment == u"..") return WebDAVRefusalBadRequest;
        start = end + 1;
    }
    return WebDAVRefusalNone;
}

bool ParseRequestHeaders(const Data* block, WebDAVContextObject* context) {
    if (!ReadRequestHeaderBlock(block, context)) return false;
    if (context->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge) MapRequestTarget(context);
    return true;
}

bool ReadRequestHeaderBlock(const Data* block, WebDAVContextObject* context) {
    bool tooLarge = false;
    Ref<MutableArray> lines = context->m_pslHeaderLines;
    context->m_HeaderScan.m_pRepeatedLines = &context->m_RepeatedLines;
    if (context->m_pSpareHeaderLines) context->m_HeaderScan.m_pSpareLines = std::move(context->m_pSpareHeaderLines);
    if (!WebDAVHelper::ExtractHeaderLines(block, &context->m_uiBufferOffset, &lines, &context->m_HeaderScan,
                                          &tooLarge)) {
        context->m_pslHeaderLines = nullptr;
        if (!tooLarge) return false;
        // The reception answers and closes; nothing of the block is worth keeping.
        context->m_iRefusedStatus = WebDAVRefusalHeaderTooLarge;
        context->m_bCloseConnection = true;
        context->m_bCached = true;
        return true;
    }
    context->m_pslHeaderLines = lines;

    const String* requestLine = lines->empty() ? nullptr : cast<String>(lines->firstObject());
    const auto [method, afterMethod] = splitAtRequestSpace(requestLine ? requestLine->view() : std::u16string_view());
    const auto [uriText, afterURI] = splitAtRequestSpace(trimRequestLine(afterMethod));
    WebDAVMethodName methodName = webdavMethodName(method);
    context->m_psCommand = std::move(methodName.text);
    const std::u16string_view args = trimRequestLine(afterURI);
    if (context->m_psRepeatedArgs && context->m_psRepeatedArgs->isSolelyOwned() &&
        sameRequestText(context->m_psRepeatedArgs, args))
        context->m_psArgs = std::move(context->m_psRepeatedArgs);
    else context->m_psArgs = MutableString::create(args);
    context->m_psRepeatedArgs = nullptr;

    std::u16string_view uri = uriText;
    if (startsWithNoCaseASCII(uri, u"http://")) {
        uri.remove_prefix(7);
        const size_t slash = uri.find(u'/');
        uri = slash == std::u16string_view::npos ? std::u16string_view(u"/") : uri.substr(slash);
    }
    if (sameRequestText(context->m_psRepeatedRequestURI, uriText)) {
        // The same target as the last request: its texts, decoded once, are the same.
        context->m_psRequestURI = context->m_psRepeatedRequestURI;
        context->m_psDecodedURI = context->m_psRepeatedDecodedURI;
    } else {
        // The same decoding as WebDAVHelper::DecodeHRef, straight from the line.
        context->m_psDecodedURI = DecodeURICopy(uri);
        context->m_psRequestURI = String::create(uriText);
    }
    context->m_eCommand = methodName.command;
    // The host and connection headers, found in one pass over its lines; the framing in another.
    static constexpr std::u16string_view kRequestHeaders[] = {u"Host", u"Connection", u"Expect"};
    std::optional<std::u16string_view> values[std::size(kRequestHeaders)];
    FindHeaderValueViews(lines, kRequestHeaders, values);
    const auto& [host, connection, expect] = values;
    context->m_bExpectsContinue = IsContinueExpectation(expect, args);
    if (!host) context->m_psHost = nullptr;
    else if (sameRequestText(context->m_psRepeatedHost, *host)) context->m_psHost = context->m_psRepeatedHost;
    else context->m_psHost = String::create(*host);
    rememberRequestTexts(context);
    context->m_iRefusedStatus = CheckDecodedURI(context->m_psDecodedURI);
    context->m_psFileOrFolder = nullptr;
    context->m_bURIIsFolder = false;

    context->m_bChunkedData = false;
    context->m_uiContentLength = 0;
    context->m_bApproximateContentLength = false;
    context->m_bCloseConnection = !IsKeepAliveValue(connection);
    // Only a chunked body or one length frames a request. Anything else leaves its end to a guess,
    // which a proxy in front may make differently: the request is refused without a body, and
    // the connection closes, since the next request's start is no better known.
    const int32_t framing = ReadRequestFraming(lines, &context->m_bChunkedData, &context->m_uiContentLength,
                                               &context->m_bApproximateContentLength);
    context->m_bFramingInvalid = framing != WebDAVRefusalNone;
    if (context->m_bFramingInvalid) {
        context->m_iRefusedStatus = framing;
        context->m_bCloseConnection = true;
    }
    context->m_bCached = true;
    return true;
}

void MapRequestTarget(WebDAVContextObject* context) {
    context->m_psFileOrFolder = nullptr;
    context->m_bURIIsFolder = false;
    context->m_pReadTarget.reset();
    context->m_pListTarget.reset();
    // A GET of the last GET's target (the decoded URI is then that request's own object) under
    // the same root and naming maps to the same path, which passed the checks when it was made.
    const bool get = context->m_eCommand == WebDAVCommandGet;
    const Ref<String> root = get ? GetWebDAVServerRoot() : nullptr;
    const bool keepNames = GetWebDAVKeepFileNames();
    const bool repeated = get && context->m_psDecodedURI && context->m_psRepeatedTargetPath &&
                          context->m_psRepeatedTargetURI.get() == context->m_psDecodedURI.get() &&
                          context->m_psRepeatedTargetRoot.get() == root.get() &&
                          context->m_bRepeatedTargetKeepNames == keepNames;
    if (!repeated && CheckDecodedURI(context->m_psDecodedURI) != WebDAVRefusalNone) return;
    if (get) {
        if (!repeated) {
            context->m_psRepeatedTargetPath = MapURIToLocalPathUnder(root, context->m_psDecodedURI, false, nullptr);
            context->m_psRepeatedTargetURI = context->m_psDecodedURI;
            context->m_psRepeatedTargetRoot = root;
            context->m_bRepeatedTargetKeepNames = keepNames;
        }
        Ref<String> path = context->m_psRepeatedTargetPath;
        std::shared_ptr<const WebDAVOpenFile> target = OpenLocalTargetForReadingUnder(root, path);
        if (target) {
            context->m_bURIIsFolder = target->isFolder() || path->hasSuffix(u"/");
            // A folder's page lists it by name; only a file's descriptor is worth keeping.
            if (!target->isFolder()) context->m_pReadTarget = std::move(target);
            context->m_psFileOrFolder = std::move(path);
            return;
        }
    }
    if (context->m_eCommand == WebDAVCommandPropFind) {
        // The walk that confines the target opens it: a folder is then listed through it.
        const Ref<String> listRoot = GetWebDAVServerRoot();
        Ref<String> path = MapURIToLocalPathUnder(listRoot, context->m_psDecodedURI, false, nullptr);
        if (std::shared_ptr<const WebDAVOpenFile> target = OpenLocalTargetForListingUnder(listRoot, path)) {
            context->m_bURIIsFolder = target->isFolder() || path->hasSuffix(u"/");
            context->m_pListTarget = std::move(target);
            context->m_psFileOrFolder = std::move(path);
            return;
        }
    }
    bool isFolder = false;
    Ref<String> path = MapURIToLocalPath(context->m_psDecodedURI, false, &isFolder);
    if (!IsLocalPathInsideServerRoot(path)) {
        if (context->m_iRefusedStatus == WebDAVRefusalNone) context->m_iRefusedStatus = WebDAVRefusalForbidden;
        return;
    }
    context->m_psFileOrFolder = std::move(path);
    context->m_bURIIsFolder = isFolder;
}

}  // namespace tsr
