/*
 * Parses minisign public keys and signature files into raw bytes and checks them with libsodium's
 * Ed25519 detached verification. The constructor keeps the key id and the 32-byte key. verify()
 * splits the signature text into lines, matches the key id, then verifies the file signature and
 * the global signature over it plus the trusted comment; only both together give true.
 * verifyFile() reads the two files and hands their bytes to verify().
 */
#include "update/MinisignVerifier.h"

#include "platform/AppError.h"

#include <QFile>
#include <QList>

#include <sodium.h>

namespace {

constexpr qsizetype AlgorithmSize = 2;
constexpr qsizetype KeyIdSize = 8;

bool ensureSodium()
{
    // A function-local static runs sodium_init() once, on first use, and remembers whether it
    // succeeded.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QList<QByteArray> textLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    // Splitting at LF and chopping a trailing CR accepts files with either line end.
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

bool decodeBase64(const QByteArray &text, qsizetype expectedSize, QByteArray &out)
{
    // Rejects any invalid character and any decoded size other than the expected one, so the later
    // mid() calls never run short.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedSize)
        return false;
    out = result.decoded;
    return true;
}

bool verifyDetached(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}

} // namespace

MinisignVerifier::MinisignVerifier(const QString &publicKey)
{
    if (!ensureSodium())
        throw AppError(QStringLiteral("无法初始化签名校验"));
    QByteArray keyLine;
    for (const QByteArray &line : textLines(publicKey.toUtf8())) {
        const QByteArray trimmed = line.trimmed();
        // The key is the first non-blank line that is not the untrusted comment, so both a bare
        // key line and a .pub file work.
        if (!trimmed.isEmpty() && !trimmed.startsWith("untrusted comment:")) {
            keyLine = trimmed;
            break;
        }
    }
    QByteArray decoded;
    // Decoded key layout: 2 bytes of algorithm, 8 bytes of key id, then the public key.
    if (!decodeBase64(keyLine, AlgorithmSize + KeyIdSize + crypto_sign_PUBLICKEYBYTES, decoded)
        || !decoded.startsWith("Ed"))
        throw AppError(QStringLiteral("发布者公钥无效"));
    m_keyId = decoded.mid(AlgorithmSize, KeyIdSize);
    m_publicKey = decoded.mid(AlgorithmSize + KeyIdSize);
}

bool MinisignVerifier::verify(const QByteArray &content, const QByteArray &signatureText) const
{
    const QList<QByteArray> lines = textLines(signatureText);
    // Signature text layout: untrusted comment, base64 signature, trusted comment, base64 global
    // signature.
    if (lines.size() < 4 || !lines.at(0).startsWith("untrusted comment:"))
        return false;
    QByteArray signature;
    if (!decodeBase64(lines.at(1), AlgorithmSize + KeyIdSize + crypto_sign_BYTES, signature))
        return false;
    const QByteArray algorithm = signature.left(AlgorithmSize);
    if (signature.mid(AlgorithmSize, KeyIdSize) != m_keyId)
        return false;
    const QByteArray fileSignature = signature.mid(AlgorithmSize + KeyIdSize);

    static const QByteArray trustedPrefix = "trusted comment: ";
    if (!lines.at(2).startsWith(trustedPrefix))
        return false;
    const QByteArray trustedComment = lines.at(2).mid(trustedPrefix.size());
    QByteArray globalSignature;
    if (!decodeBase64(lines.at(3), crypto_sign_BYTES, globalSignature))
        return false;

    bool fileOk = false;
    // "Ed" signs the content itself and "ED" signs its BLAKE2b-512 hash; any other algorithm
    // leaves fileOk false.
    if (algorithm == "Ed") {
        fileOk = verifyDetached(fileSignature, content, m_publicKey);
    } else if (algorithm == "ED") {
        QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
        crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), static_cast<size_t>(hash.size()),
                           reinterpret_cast<const unsigned char *>(content.constData()),
                           static_cast<unsigned long long>(content.size()), nullptr, 0);
        fileOk = verifyDetached(fileSignature, hash, m_publicKey);
    }
    // The global signature covers the raw file signature followed by the trusted comment, so a
    // changed comment fails even when the file signature holds.
    return fileOk && verifyDetached(globalSignature, fileSignature + trustedComment, m_publicKey);
}

bool MinisignVerifier::verifyFile(const QString &filePath) const
{
    QFile file(filePath);
    QFile signature(filePath + QStringLiteral(".minisig"));
    if (!file.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
        return false;
    return verify(file.readAll(), signature.readAll());
}
