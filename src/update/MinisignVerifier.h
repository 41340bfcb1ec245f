#pragma once
// Checks minisign signatures of update files against the publisher's public key.
// A signature holds when its key id is the key's, the signature over the file (or over its
// BLAKE2b-512 hash for the prehashed form) verifies, and the global signature over the
// signature and its trusted comment verifies too.
#include <QByteArray>
#include <QString>

class MinisignVerifier {
public:
    // `publicKey`: the base64 key line, or the text of a minisign .pub file.
    // Raises AppError when it is not a minisign Ed25519 public key.
    explicit MinisignVerifier(const QString &publicKey);

    // True when `signatureText` (the text of a .minisig file) is a valid signature of
    // `content` by this key. Never throws.
    bool verify(const QByteArray &content, const QByteArray &signatureText) const;

    // The same for a file and its signature file `filePath` + ".minisig"; false when
    // either cannot be read.
    bool verifyFile(const QString &filePath) const;

private:
    QByteArray m_keyId;     // 8 bytes
    QByteArray m_publicKey; // 32 bytes
};
