#pragma once
// The operation URLs of one ShareFile account. Every URL carries the account's auth id in its
// query; the builder puts in what it is given, so callers encode names before they pass them.
#include <string>

namespace tsr {

// "subdomain.domain", or the domain alone when there is no subdomain.
std::string ShareFileHostName(const std::string& domain, const std::string& subdomain);
std::string ShareFileAuthenticationURL(const std::string& domain, const std::string& subdomain);

// Percent-encodes every byte outside the URL's unreserved set (A-Z a-z 0-9 - . _ ~), so that an
// id taken from an answer cannot end its parameter or add one.
std::string ShareFileEncodeId(const std::string& id);

class ShareFileURLs {
public:
    ShareFileURLs(std::string domain, std::string subDomain)
        : m_psDomain(std::move(domain)), m_psSubDomain(std::move(subDomain)) {}

    const std::string& authId() const { return m_psAuthId; }
    void setAuthId(std::string authId) { m_psAuthId = std::move(authId); }
    const std::string& domain() const { return m_psDomain; }
    const std::string& subDomain() const { return m_psSubDomain; }

    std::string getUrl(const std::string& page, const std::string& op, const std::string& name1,
                       const std::string& value1) const;
    std::string getUrl(const std::string& page, const std::string& op, const std::string& name1,
                       const std::string& value1, const std::string& name2, const std::string& value2) const;
    std::string getUrl(const std::string& page, const std::string& op, const std::string& name1,
                       const std::string& value1, const std::string& name2, const std::string& value2,
                       const std::string& name3, const std::string& value3, const std::string& name4,
                       const std::string& value4) const;

    // Ids (the auth id too) are encoded here; names arrive encoded by the caller.
    std::string folderContentsUrl(const std::string& folderId) const;
    std::string folderCreateUrl(const std::string& parentId, const std::string& encodedName) const;
    std::string folderDeleteUrl(const std::string& folderId) const;
    std::string fileDeleteUrl(const std::string& fileId) const;
    std::string fileUrl(const std::string& fileId) const;
    std::string fileRenameUrl(const std::string& fileId, const std::string& encodedName) const;
    std::string fileUploadUrl(const std::string& encodedFileName, const std::string& folderId, bool unzip,
                              bool overwrite) const;
    std::string fileGetFileMetaDataUrl(const std::string& fileId) const;

private:
    std::string m_psDomain;
    std::string m_psSubDomain;
    std::string m_psAuthId;
};

}  // namespace tsr
