/*
 * Writes zip archives with chosen entry names, contents and Unix modes through libzip, and reads
 * them back in two ways. readZipDirectory walks the central directory in the raw bytes, so tests
 * see names, flags and methods exactly as stored. readZipEntry extracts one entry's contents
 * through libzip.
 */
#include "update/ZipTestTools.h"

#include <QFile>
#include <QtEndian>

#include <zip.h>

#include <stdexcept>

void writeTestZip(const QString &path, const QList<ZipTestEntry> &entries)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any existing archive at the path instead of adding to it.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create test zip");
    // The entries' bytes stay alive (in `entries`) until zip_close has read them.
    for (const ZipTestEntry &entry : entries) {
        // A freep argument of 0 tells libzip not to free the buffer it is given.
        zip_source_t *source = zip_source_buffer(archive, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // When adding fails, the archive does not own the source, so the source is freed here.
            // zip_discard then drops the unfinished archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error(std::string("cannot add ") + entry.name.constData());
        }
        // Unix external attributes keep the mode in the high 16 bits, with 0100000 marking a
        // regular file. For example, mode 0755 is stored as 0100755 shifted left by 16.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         (0100000u | entry.mode) << 16);
    }
    if (zip_close(archive) < 0)
        throw std::runtime_error("cannot write test zip");
}

QList<ZipDirectoryEntry> readZipDirectory(const QByteArray &bytes)
{
    QList<ZipDirectoryEntry> entries;
    // The end-of-central-directory record is found by searching for its signature from the end.
    // The record is 22 bytes long, so a match closer than 22 bytes to the end is rejected.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > bytes.size())
        return entries;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // At offset 10 of the record is the number of entries; at offset 16 is where the central
    // directory starts.
    const quint16 count = qFromLittleEndian<quint16>(data + end + 10);
    qsizetype at = qFromLittleEndian<quint32>(data + end + 16);
    // Each central directory header has 46 fixed bytes, followed by the name, the extra field and
    // the comment. The loop stops at the stated count, at a header that would run past the data,
    // or at a wrong signature.
    for (quint16 i = 0; i < count && at + 46 <= bytes.size(); ++i) {
        if (bytes.mid(at, 4) != QByteArray("PK\x01\x02", 4))
            break;
        ZipDirectoryEntry entry;
        entry.flags = qFromLittleEndian<quint16>(data + at + 8);
        entry.method = qFromLittleEndian<quint16>(data + at + 10);
        const quint16 nameLength = qFromLittleEndian<quint16>(data + at + 28);
        const quint16 extraLength = qFromLittleEndian<quint16>(data + at + 30);
        const quint16 commentLength = qFromLittleEndian<quint16>(data + at + 32);
        entry.name = bytes.mid(at + 46, nameLength);
        entries << entry;
        // For example, an 8-byte name, a 24-byte extra field and no comment put the next header 78
        // bytes further on.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

QByteArray readZipEntry(const QString &zipPath, const QString &name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray out;
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    if (zip_stat(archive, utf8.constData(), 0, &st) == 0) {
        zip_file_t *file = zip_fopen(archive, utf8.constData(), 0);
        if (file) {
            // The buffer is sized from zip_stat. A short read yields a null array, the same result
            // as a missing entry.
            out = QByteArray(static_cast<qsizetype>(st.size), '\0');
            if (zip_fread(file, out.data(), st.size) != static_cast<zip_int64_t>(st.size))
                out = QByteArray();
            else if (out.isNull())
                out = QByteArray("");
            zip_fclose(file);
        }
    }
    // Closes the read-only archive without writing anything.
    zip_discard(archive);
    return out;
}
