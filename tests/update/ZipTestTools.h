#pragma once
// Building and inspecting zip archives in tests.
#include <QByteArray>
#include <QList>
#include <QString>

struct ZipTestEntry {
    QByteArray name; // raw entry name (may be unsafe on purpose)
    QByteArray data;
    unsigned mode = 0644; // Unix mode bits stored in the entry
};

// Writes a zip (Deflate, Unix attributes) with the entries in order. Fails the test on error.
void writeTestZip(const QString &path, const QList<ZipTestEntry> &entries);

struct ZipDirectoryEntry {
    QByteArray name;
    quint16 flags = 0;  // general-purpose bits of the central directory
    quint16 method = 0; // 8 = Deflate
};

// The central directory as the archive's bytes give it.
QList<ZipDirectoryEntry> readZipDirectory(const QByteArray &zipBytes);

// Contents of one entry by its UTF-8 name; a null array when it is missing.
QByteArray readZipEntry(const QString &zipPath, const QString &name);
