#include "CloudSDK/Services/ShareFile/ShareFileURLs.h"

namespace tsr {

std::string ShareFileHostName(const std::string& domain, const std::string& subdomain) {
    return subdomain.empty() ? domain : subdomain + "." + domain;
}

std::string ShareFileAuthenticationURL(const std::string& domain, const std::string& subdomain) {
    return "https://" + ShareFileHostName(domain, subdomain) + "/rest/getAuthID.aspx/?fmt=json";
}

std::string ShareFileEncodeId(const std::string& id) {
    static const char kShareFileHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(id.size());
    for (unsigned char c : id) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kShareFileHexDigits[c >> 4];
            encoded += kShareFileHexDigits[c & 15];
        }
    }
    return encoded;
}

// The subdomain and the domain are joined with a point even when the subdomain is empty: the
// operation URLs have always been built that way, unlike the host of the authentication.
std::string ShareFileURLs::getUrl(const std::string& page, const std::string& op, const std::string& name1,
                                  const std::string& value1) const {
    return "https://" + m_psSubDomain + "." + m_psDomain + "/rest/" + page +
           "?fmt=json&authid=" + ShareFileEncodeId(m_psAuthId) + "&op=" + op + "&" + name1 + "=" + value1;
}

std::string ShareFileURLs::getUrl(const std::string& page, const std::string& op, const std::string& name1,
                                  const std::string& value1, const std::string& name2,
                                  const std::string& value2) const {
    return getUrl(page, op, name1, value1) + "&" + name2 + "=" + value2;
}

std::string ShareFileURLs::getUrl(const std::string& page, const std::string& op, const std::string& name1,
                                  const std::string& value1, const std::string& name2, const std::string& value2,
                                  const std::string& name3, const std::string& value3, const std::string& name4,
                                  const std::string& value4) const {
    return getUrl(page, op, name1, value1, name2, value2) + "&" + name3 + "=" + value3 + "&" + name4 + "=" + value4;
}

std::string ShareFileURLs::folderContentsUrl(const std::string& folderId) const {
    return getUrl("folder.aspx", "list", "id", ShareFileEncodeId(folderId));
}

std::string ShareFileURLs::folderCreateUrl(const std::string& parentId, const std::string& encodedName) const {
    return getUrl("folder.aspx", "create", "id", ShareFileEncodeId(parentId), "name", encodedName);
}

std::string ShareFileURLs::folderDeleteUrl(const std::string& folderId) const {
    return getUrl("folder.aspx", "delete", "id", ShareFileEncodeId(folderId));
}

std::string ShareFileURLs::fileDeleteUrl(const std::string& fileId) const {
    return getUrl("file.aspx", "delete", "id", ShareFileEncodeId(fileId));
}

std::string ShareFileURLs::fileUrl(const std::string& fileId) const {
    return getUrl("file.aspx", "download", "id", ShareFileEncodeId(fileId));
}

std::string ShareFileURLs::fileRenameUrl(const std::string& fileId, const std::string& encodedName) const {
    return getUrl("file.aspx", "rename", "id", ShareFileEncodeId(fileId), "name", encodedName);
}

std::string ShareFileURLs::fileUploadUrl(const std::string& encodedFileName, const std::string& folderId, bool unzip,
                                         bool overwrite) const {
    return getUrl("file.aspx", "upload", "filename", encodedFileName, "folderid", ShareFileEncodeId(folderId), "unzip",
                  unzip ? "true" : "false", "overwrite", overwrite ? "true" : "false");
}

std::string ShareFileURLs::fileGetFileMetaDataUrl(const std::string& fileId) const {
    return getUrl("file.aspx", "get", "id", ShareFileEncodeId(fileId));
}

}  // namespace tsr
