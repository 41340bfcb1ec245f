#pragma once
// The help command: the user manual is any "软件说明书*.pdf" in the program's own folder,
// so a newer manual can be dropped beside the program without a rebuild.
#include <QString>

class DesktopOpener;

// Mask of the manual's file name; the asterisk stands for any version suffix (or nothing).
inline constexpr char ManualFileMask[] = "软件说明书*.pdf";

// Full path of the manual to open: the first entry of appDir (top folder only) whose name
// matches ManualFileMask, empty when there is none. The listing is sorted by name ignoring
// case, the order an NTFS folder lists its entries in, so the choice does not depend on
// the file system's order.
QString findManualFile(const QString &appDir);

// Hands the manual to the desktop's default program; nothing at all when there is none.
void openManual(const QString &appDir, DesktopOpener &opener);
