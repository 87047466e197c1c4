/*
 * Picks the file part out of a multipart/form-data POST body that arrives in blocks, and marks
 * where its data lies. PrepareFormUploadTarget runs on a block: it finds a delimiter, has
 * OpenUploadPart read the part's headers and open a temporary file, then looks for the delimiter
 * that ends the data. Between blocks the state lives in the context: the boundary, the reading and
 * draining flags, the bytes received, and the buffer offset and clip that frame the file data.
 * FinishFormUpload comes last and commits or discards the temporary file, depending on whether the
 * part's end was seen.
 */
#include "webdav/WebDAVFormUpload.h"

#include <algorithm>
#include <memory>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"
#include "webdav/WebDAVUploadFiles.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

bool isFormLineBreak(uint8_t c) { return c == '\r' || c == '\n'; }

// Where the line break in front of a delimiter begins (it belongs to the delimiter), not before
// the first byte that may still be data.
uint64_t formLineBreakStart(const uint8_t* bytes, uint64_t delimiter, uint64_t dataStart) {
    // With "ab\r\n--X" and the delimiter at 4, this steps back over LF and CR to 2, so the file
    // gets just "ab". A lone CR or LF is taken as well, and dataStart stops the walk when the part
    // is empty.
    uint64_t at = delimiter;
    if (at > dataStart && isFormLineBreak(bytes[at - 1])) {
        --at;
        if (at > dataStart && bytes[at] == '\n' && bytes[at - 1] == '\r') --at;
    }
    return at;
}

// The first byte of the last `window` before end that may begin a delimiter still unfinished:
// a delimiter follows a CR or LF, so bytes before the earliest one in the window are settled.
uint64_t formHoldBackFrom(const uint8_t* bytes, uint64_t from, uint64_t end, uint64_t window) {
    // With end 100 and window 20 the scan starts at 80; a CR at 93 holds back the last seven
    // bytes, and no line break at all releases everything. The test against window keeps the
    // unsigned subtraction from wrapping on short blocks.
    for (uint64_t i = std::max(from, end > window ? end - window : 0); i < end; ++i)
        if (isFormLineBreak(bytes[i])) return i;
    return end;
}

// The file name a part may be written under, or empty when it may not.
std::u16string formUploadFileName(std::u16string_view filename) {
    // A client may send a whole path as the file name; only its last component counts, so the part
    // lands in the posted folder itself.
    const Ref<String> last = GetLastPathComponent(String::create(filename));
    const std::u16string_view name = last ? last->view() : std::u16string_view();
    // Names in the form of the server's own temporary uploads are refused too, so a part cannot
    // take the place of an upload in progress.
    if (name.empty() || name == u"." || name == u".." || name.find(u'\0') != std::u16string_view::npos ||
        IsWebDAVUploadTempName(name))
        return std::u16string();
    return std::u16string(name);
}

}  // namespace

WebDAVFormDelimiter FindFormBoundary(const uint8_t* bytes, uint64_t length, std::string_view text, uint64_t start,
                                     uint64_t bodyStart) {
    WebDAVFormDelimiter result;
    const std::string_view all(reinterpret_cast<const char*>(bytes), length);
    const std::string dashed = "--" + std::string(text);
    for (size_t at = all.find(dashed, start); at != std::string_view::npos; at = all.find(dashed, at + 1)) {
        // The same text in the middle of a line is file data, not a delimiter. The body's very
        // first delimiter has no line break before it, which is what bodyStart allows for;
        // UINT64_MAX matches no position.
        if (at != bodyStart && !(at > 0 && isFormLineBreak(bytes[at - 1]))) continue;
        const uint64_t end = at + dashed.size();
        // The bytes end with the boundary, so what follows is still unknown. An m_uiAfter equal to
        // length tells the caller that the match is provisional.
        if (end == length) {
            result.m_uiAfter = end;
        } else if (end + 1 < length && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            result.m_uiAfter = end + 2;
        } else if (end + 1 == length && bytes[end] == '\r') {
            // The CR LF may be split: the end of the bytes is where it stops for now.
            result.m_uiAfter = length;
        } else {
            // Something else follows, so this is longer text: with boundary "abc", both "--abcd"
            // and the closing "--abc--" are passed over here.
            continue;
        }
        result.m_bFound = true;
        result.m_uiStart = at;
        return result;
    }
    return result;
}

WebDAVFormDelimiter FindFormBoundaryOrEnd(const uint8_t* bytes, uint64_t length, std::string_view boundary,
                                          uint64_t start, uint64_t bodyStart) {
    WebDAVFormDelimiter result = FindFormBoundary(bytes, length, boundary, start, bodyStart);
    if (result.m_bFound) return result;
    // The closing form is searched as a boundary of its own, "abc--" for "abc", since the plain
    // search skips it. A block that stops right after "--abc" still counts as a plain match at the
    // end of the bytes, and the next block decides.
    result = FindFormBoundary(bytes, length, std::string(boundary) + "--", start, bodyStart);
    result.m_bClose = result.m_bFound;
    return result;
}

bool ReadPartHeaderLines(const uint8_t* bytes, uint64_t length, uint64_t* position,
                         std::vector<std::u16string>* lines) {
    // Works on copies: position and lines change only once the empty line was found, so a caller
    // that gets false can retry from the same place with more bytes.
    uint64_t at = *position;
    std::vector<std::u16string> found;
    while (at < length) {
        uint64_t end = at;
        while (end < length && !isFormLineBreak(bytes[end])) ++end;
        if (end >= length) return false;
        // A CR LF or LF CR pair ends one line; the pair must have arrived whole.
        uint64_t next = end + 1;
        // One byte past the line break is needed to tell a lone CR or LF from a pair. Taking the
        // break too early would make the pair's second half look like an empty line and end the
        // headers.
        if (next >= length) return false;
        if ((bytes[end] == '\r' && bytes[next] == '\n') || (bytes[end] == '\n' && bytes[next] == '\r')) ++next;
        const Ref<String> line = String::fromUTF8(
            std::string_view(reinterpret_cast<const char*>(bytes + at), static_cast<size_t>(end - at)));
        const std::u16string_view trimmed = TrimWebDAVText(line->view());
        at = next;
        // The empty line ends the headers, and position now stands on the first byte of the part's
        // data. For "A: 1\r\n\r\n" starting at 0 that is 8.
        if (trimmed.empty()) {
            *position = at;
            if (lines) lines->insert(lines->end(), found.begin(), found.end());
            return true;
        }
        found.emplace_back(trimmed);
    }
    return false;
}

std::vector<std::u16string> SplitHeaderParams(std::u16string_view parameters) {
    std::vector<std::u16string> items;
    while (!parameters.empty()) {
        const size_t semicolon = parameters.find(u';');
        const std::u16string_view item = TrimWebDAVText(parameters.substr(0, semicolon));
        // Empty items are dropped, so "; a=1;;" yields "a=1" alone.
        if (!item.empty()) items.emplace_back(item);
        if (semicolon == std::u16string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return items;
}

std::pair<std::u16string, std::u16string> SplitParamNameValue(std::u16string_view parameter) {
    const size_t equals = parameter.find(u'=');
    if (equals == std::u16string_view::npos) return {std::u16string(TrimWebDAVText(parameter)), std::u16string()};
    std::u16string_view value = TrimWebDAVText(parameter.substr(equals + 1));
    // At least two characters are required so that a value of one single quote mark is not taken
    // for both its opening and its closing one.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
    return {std::u16string(TrimWebDAVText(parameter.substr(0, equals))), std::u16string(value)};
}

bool GetHeaderParam(std::u16string_view parameters, std::u16string_view name, std::u16string* value) {
    // The first parameter of that name wins, and value is left untouched when none matches.
    for (const std::u16string& item : SplitHeaderParams(parameters)) {
        auto [itemName, itemValue] = SplitParamNameValue(item);
        if (!EqualsWebDAVNoCase(itemName, name)) continue;
        if (value) *value = std::move(itemValue);
        return true;
    }
    return false;
}

bool ParseContentType(const Array* headerLines, std::u16string* type, std::u16string* subtype,
                      std::u16string* parameters) {
    Ref<MutableString> value = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(headerLines, u"Content-Type"_s, value)) return false;
    // From "multipart/form-data; boundary=abc" come "multipart", "form-data" and " boundary=abc";
    // the parameters keep their blank, which SplitHeaderParams trims later. The three outputs are
    // written only when the media type holds a slash.
    const std::u16string_view text = value->view();
    const size_t semicolon = text.find(u';');
    const std::u16string_view media = TrimWebDAVText(text.substr(0, semicolon));
    const size_t slash = media.find(u'/');
    if (slash == std::u16string_view::npos) return false;
    *type = std::u16string(TrimWebDAVText(media.substr(0, slash)));
    *subtype = std::u16string(TrimWebDAVText(media.substr(slash + 1)));
    *parameters =
        semicolon == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(semicolon + 1));
    return true;
}

bool ParseContentDisposition(const std::vector<std::u16string>& headerLines, std::u16string* disposition,
                             std::u16string* parameters) {
    static constexpr std::u16string_view kName = u"Content-Disposition";
    for (const std::u16string& line : headerLines) {
        const size_t colon = line.find(u':');
        if (colon == std::u16string::npos ||
            !EqualsWebDAVNoCase(TrimWebDAVText(std::u16string_view(line).substr(0, colon)), kName))
            continue;
        const std::u16string_view text = std::u16string_view(line).substr(colon + 1);
        const size_t semicolon = text.find(u';');
        *disposition = std::u16string(TrimWebDAVText(text.substr(0, semicolon)));
        *parameters =
            semicolon == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(semicolon + 1));
        return true;
    }
    return false;
}

WebDAVUploadPartResult OpenUploadPart(const uint8_t* bytes, uint64_t length, uint64_t* position,
                                      WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew) {
    std::vector<std::u16string> lines;
    // On Incomplete the position has not moved. On NotFilePart it stands past the part's headers,
    // and the caller searches on from there.
    if (!ReadPartHeaderLines(bytes, length, position, &lines)) return WebDAVUploadPartResult::Incomplete;
    std::u16string disposition, parameters, name, filename;
    // The field name must be exactly "file", the name that WriteFolderPage gives its file input.
    // Other fields of the form, such as its submit button, are skipped as NotFilePart.
    if (!ParseContentDisposition(lines, &disposition, &parameters) || !EqualsWebDAVNoCase(disposition, u"form-data") ||
        !GetHeaderParam(parameters, u"name", &name) || name != u"file" ||
        !GetHeaderParam(parameters, u"filename", &filename))
        return WebDAVUploadPartResult::NotFilePart;
    const std::u16string fileName = formUploadFileName(filename);
    if (fileName.empty()) return WebDAVUploadPartResult::NotFilePart;
    // The target is the posted folder plus the name: "/docs" and "a.txt" give "/docs/a.txt". The
    // joined URI then passes the same checks as a request target, because the name came from the
    // body and was not covered by the check of the request line.
    std::u16string uri(context->m_psDecodedURI ? context->m_psDecodedURI->view() : std::u16string_view(u"/"));
    if (uri.empty() || uri.back() != u'/') uri.push_back(u'/');
    uri.append(fileName);
    const Ref<String> decodedURI = String::create(std::move(uri));
    if (CheckDecodedURI(decodedURI) != WebDAVRefusalNone) return WebDAVUploadPartResult::NotFilePart;
    const Ref<String> target = MapURIToLocalPath(decodedURI, false, nullptr);
    if (!target || !IsLocalPathInsideServerRoot(target) || CR::FolderExists(target))
        return WebDAVUploadPartResult::NotFilePart;

    // Any earlier temporary file has to go before its path in the context is overwritten, or
    // nothing would remember it.
    DiscardWebDAVUploadTemp(context);
    context->m_psUploadTempPath = MakeWebDAVUploadTempPath(target);
    context->m_pStream = std::make_unique<CloudFileOutputStream>(context->m_psUploadTempPath, true);
    if (!context->m_pStream->HasSpaceAvailable()) {
        DiscardWebDAVUploadTemp(context);
        return WebDAVUploadPartResult::NotFilePart;
    }
    *targetPath = target;
    *isNew = !CR::FileExists(target);
    return WebDAVUploadPartResult::Opened;
}

bool PrepareFormUploadTarget(const Data* block, WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew) {
    if (targetPath) *targetPath = context->m_psUploadTempPath;
    if (isNew) *isNew = false;
    // A chunked body declares no length, and the arithmetic below depends on one, so it is left to
    // the caller.
    if (context->m_bChunkedData) return false;

    const uint8_t* bytes = block->bytes();
    const uint64_t length = block->length();
    const uint64_t offset = std::min<uint64_t>(context->m_uiBufferOffset, length);
    // The inner min keeps the subtraction from wrapping if more was received than declared. With
    // 1000 declared, 900 received and 150 bytes waiting, remaining is 100, end lies 100 past
    // offset, and lastBytes is true; the other 50 bytes are not touched.
    const uint64_t remaining =
        context->m_uiContentLength - std::min(context->m_uiContentLength, context->m_uiContentReceived);
    // Bytes past the declared length belong to no part of this body.
    const uint64_t end = offset + std::min(length - offset, remaining);
    const bool lastBytes = end - offset == remaining;
    // [offset, consumedTo) is read, [dataStart, dataEnd) of it file data, which the reception
    // writes and counts. Bytes past dataEnd stay for the next call unless the body ends here.
    const auto settle = [&](uint64_t consumedTo, uint64_t dataStart, uint64_t dataEnd) {
        // Only bytes that are not file data are counted here, as the reception counts the data it
        // writes. In a final block of 1000 bytes with data from 200 to 900 this adds 200 + 100,
        // and the reception's 700 complete the 1000. Counting the data here too would end the
        // request early.
        context->m_uiContentReceived += (dataStart - offset) + (consumedTo - dataEnd);
        context->m_uiBufferOffset = dataStart;
        context->m_uiBufferClip = length - dataEnd;
        // Read again because OpenUploadPart may have set the path since the function began.
        if (targetPath) *targetPath = context->m_psUploadTempPath;
        return true;
    };
    const auto drain = [&]() {
        context->m_bPostDraining = true;
        return settle(end, end, end);
    };

    // Runs until the headers have yielded a boundary, which later blocks reuse. A request that is
    // refused here still has its body read and dropped, so that the declared length is used up.
    if (!context->m_bFormDataBoundaryFound) {
        std::u16string type, subtype, parameters, boundary;
        if (!GetWebDAVAllowUploads() || !ParseContentType(context->m_pslHeaderLines, &type, &subtype, &parameters) ||
            !EqualsWebDAVNoCase(type, u"multipart") || !EqualsWebDAVNoCase(subtype, u"form-data") ||
            !GetHeaderParam(parameters, u"boundary", &boundary) || boundary.empty() ||
            boundary.size() > kWebDAVMaxFormBoundary)
            return drain();
        context->m_psFormDataBoundary = String::create(boundary);
        context->m_bFormDataBoundaryFound = true;
    }
    // Must stay ahead of the searches: once the file part is over or was given up, nothing later
    // in the body may open another one.
    if (context->m_bPostDraining) return drain();
    const std::string boundary = context->m_psFormDataBoundary->toUTF8();
    // A delimiter with its line breaks: bytes that could be its start stay for the next block.
    const uint64_t window = boundary.size() + 6;

    uint64_t dataStart = offset;
    if (!context->m_bReadingPostedData) {
        // While nothing has been counted as received, the block still begins the body. Settling
        // with the whole block held back leaves the count at 0, so this also holds on the next
        // call.
        const uint64_t bodyStart = context->m_uiContentReceived == 0 ? offset : UINT64_MAX;
        uint64_t from = offset;
        for (;;) {
            const WebDAVFormDelimiter delimiter = FindFormBoundaryOrEnd(bytes, end, boundary, from, bodyStart);
            // A delimiter that touches the end of the block may yet turn out to be longer text or
            // the closing form, so it is acted on only if the body ends here.
            if (!delimiter.m_bFound || (delimiter.m_uiAfter == end && !lastBytes)) {
                if (lastBytes) return drain();
                uint64_t keep = delimiter.m_bFound ? formLineBreakStart(bytes, delimiter.m_uiStart, from)
                                                   : formHoldBackFrom(bytes, from, end, window);
                // The body's first bytes may be its first delimiter, with no line break before it.
                if (bodyStart != UINT64_MAX && end - bodyStart < window) keep = bodyStart;
                return settle(keep, keep, keep);
            }
            if (delimiter.m_bClose) return drain();
            uint64_t position = delimiter.m_uiAfter;
            Ref<String> target;
            bool fresh = false;
            const WebDAVUploadPartResult opened = OpenUploadPart(bytes, end, &position, context, &target, &fresh);
            if (opened == WebDAVUploadPartResult::Incomplete) {
                // The delimiter itself is held back along with the headers, so the next call finds
                // it again and reads the headers from their start. The size limit keeps headers
                // that never end from filling the buffer.
                const uint64_t keep = formLineBreakStart(bytes, delimiter.m_uiStart, from);
                if (lastBytes || end - keep > kWebDAVMaxPartHeaders) return drain();
                return settle(keep, keep, keep);
            }
            if (opened == WebDAVUploadPartResult::NotFilePart) {
                // The skipped part's data is not read as such; the search runs through it to the
                // next delimiter.
                from = position;
                continue;
            }
            context->m_bReadingPostedData = true;
            context->m_psPostFile = target;
            if (isNew) *isNew = fresh;
            dataStart = position;
            break;
        }
    }

    const WebDAVFormDelimiter delimiter = FindFormBoundaryOrEnd(bytes, end, boundary, dataStart, UINT64_MAX);
    // At least one byte after the delimiter's line, or the end of the body, confirms the match.
    if (delimiter.m_bFound && (delimiter.m_uiAfter < end || lastBytes)) {
        const uint64_t dataEnd = formLineBreakStart(bytes, delimiter.m_uiStart, dataStart);
        context->m_bPostPartComplete = true;
        context->m_bPostDraining = true;
        // What follows the part is read now when the body ends in this block, else with the next.
        return settle(lastBytes ? end : dataEnd, dataStart, dataEnd);
    }
    if (lastBytes) {
        // The body ended inside the file part: the upload was cut short and is not kept.
        context->m_bPostDraining = true;
        // The rest is counted as read but none of it as file data. m_bPostPartComplete stays
        // false, which makes FinishFormUpload discard the file.
        return settle(end, dataStart, dataStart);
    }
    // With boundary "abc" the window is 9, so data ending in "xyz\r\n--a" is written up to "xyz"
    // and the last five bytes wait for the next block.
    const uint64_t dataEnd = delimiter.m_bFound ? formLineBreakStart(bytes, delimiter.m_uiStart, dataStart)
                                                : formHoldBackFrom(bytes, dataStart, end, window);
    return settle(dataEnd, dataStart, dataEnd);
}

void FinishFormUpload(WebDAVContextObject* context) {
    // No path means that no part was ever opened, or that its file was already dealt with.
    if (!context->m_psUploadTempPath) return;
    if (context->m_bPostPartComplete && context->m_psPostFile) CommitWebDAVUploadTemp(context, context->m_psPostFile);
    else DiscardWebDAVUploadTemp(context);
}

}  // namespace tsr
