#pragma once
// The update package: a zip whose entries are unpacked below the package folder.
#include <QString>

// True for a relative name that stays below its folder: not absolute (no leading '/' or
// '\', no drive letter) and without a ".." component ('/' and '\' both separate).
bool isSafeRelativePath(const QString &name);

// True when an install-list name counts as a program file that must be signed: the file
// carries the executable bit, or its name ends in ".exe", ".so" or ".so.<version>".
bool isProgramFileName(const QString &name);

// Unpacks every entry of `zipPath` below `destDir` (sub-folders created, files replaced);
// entries with an unsafe name are passed over. A file keeps the executable bits of its
// entry's Unix mode. Raises AppError when the archive cannot be read or a file written.
void extractPackage(const QString &zipPath, const QString &destDir);
