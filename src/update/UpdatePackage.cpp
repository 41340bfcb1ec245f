/*
 * Checks names and unpacks the update zip with libzip. extractPackage opens the archive read-only,
 * walks its entries by index, passes over names that isSafeRelativePath rejects, creates folders,
 * writes each file in 64 KiB chunks, and then sets permissions from the entry's Unix mode.
 * isProgramFileName decides by suffix which install-list names need a signature. A scope guard
 * discards the archive on every exit, throws included.
 */
#include "update/UpdatePackage.h"

#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <sys/stat.h>

bool isSafeRelativePath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Any ':' in second place counts as a drive, so "C:x" and "C:\\x" are both rejected.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Only whole components count: "a/../b" is rejected, while "a..b" and "..x" pass.
    const QStringList parts = name.split(separators);
    return !parts.contains(QStringLiteral(".."));
}

bool isProgramFileName(const QString &name)
{
    // "lib.so.6.0" and "A.EXE" match, while "x.so.1a" and "run.sh" do not.
    static const QRegularExpression programSuffix(QStringLiteral("\\.(exe|so(\\.[0-9]+)*)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return programSuffix.match(name).hasMatch();
}

namespace {

QString archiveMessage(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

void extractPackage(const QString &zipPath, const QString &destDir)
{
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &errorCode);
    if (!archive) {
        zip_error_t error;
        // A failed open gives only a numeric code, which is turned into text through a
        // zip_error_t.
        zip_error_init_with_code(&error, errorCode);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw AppError(QStringLiteral("无法打开升级包 %1：%2").arg(zipPath, message));
    }
    // zip_discard closes the archive without writing anything back.
    struct Closer {
        zip_t *archive;
        ~Closer() { zip_discard(archive); }
    } closer{archive};

    const QDir dest(destDir);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // ZIP_FL_ENC_GUESS has libzip return the name converted to UTF-8 when it is not marked as
        // UTF-8.
        const char *rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            throw AppError(QStringLiteral("升级包损坏：%1").arg(archiveMessage(archive)));
        const QString name = QString::fromUtf8(rawName);
        if (name.isEmpty() || !isSafeRelativePath(name))
            continue; // would land outside the package folder
        const QString target = dest.filePath(name);
        // A name ending in '/' is a folder entry and has no data.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                throw AppError(QStringLiteral("无法创建文件夹 %1").arg(target));
            continue;
        }
        // The parent is created here too, because an archive need not list folder entries before
        // their files.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw AppError(QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(target).absolutePath()));

        zip_file_t *entry = zip_fopen_index(archive, index, 0);
        if (!entry)
            throw AppError(QStringLiteral("无法解压 %1：%2").arg(name, archiveMessage(archive)));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(entry);
            throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(target, out.errorString()));
        }
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
            // A negative count is a read error; the entry is closed before the throw.
            if (n < 0) {
                const QString message = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
                zip_fclose(entry);
                throw AppError(QStringLiteral("无法解压 %1：%2").arg(name, message));
            }
            if (n == 0)
                break;
            if (out.write(buffer, n) != n) {
                zip_fclose(entry);
                throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(target, out.errorString()));
            }
        }
        zip_fclose(entry);
        out.close();

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The base is rw-r--r-- (0644); only the executable bits come from the archive.
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            // For Unix archives the upper 16 bits hold the file mode: 0100755 << 16 gives 0755,
            // which adds all three executable bits.
            const mode_t mode = attributes >> 16;
            if (mode & S_IXUSR)
                permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
            if (mode & S_IXGRP)
                permissions |= QFileDevice::ExeGroup;
            if (mode & S_IXOTH)
                permissions |= QFileDevice::ExeOther;
        }
        // An entry from a non-Unix archive keeps 0644 with no executable bit.
        out.setPermissions(permissions);
    }
}
