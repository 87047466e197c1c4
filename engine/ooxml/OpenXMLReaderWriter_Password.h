#pragma once
// Whether a password opens a password-protected XML office package (a compound file holding the
// encryption information and the encrypted package) before any byte of it is decrypted. Readers
// of all three XML formats ask this first and report their own error for a wrong password.
//
// OpenXMLReaderWriter is a family of class-level operations spread over headers by area.

namespace tsr {
class CompoundFile;
class ErrorOb;
class OpenXMLDocument;
class String;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// True when the password opens the package: Standard encryption with the key size its header
// names, Agile with the hash, key size and spin count of its own descriptor (spin counts above
// MSOffCryptoHelper's cap are refused). On false, error (when given) tells why: 0x8000 no
// password, 0x8002 a wrong one, 0x8001 encryption information that is missing or of a scheme
// that cannot be opened, -1 damaged records.
bool CheckOpenXMLPasswordWithAESEncryption(const CompoundFile* file, const String* password, ErrorOb* error = nullptr);

// The package written and sealed into the compound file it keeps, under the password and fresh
// keys and salts, with a renewed integrity record where the scheme has one; the compound file
// changes only when every step succeeded. Null without a compound file or password, or when a
// step fails.
CompoundFile* SealPackageIntoCompoundFile(OpenXMLDocument* package, const String* password);

}  // namespace tsr::OpenXMLReaderWriter
