#pragma once
// Reading and writing whole files in tests.
#include <QByteArray>
#include <QString>

namespace TestSupport {
// The whole file, or empty when it cannot be read.
QByteArray readAll(const QString &path);
// Writes `bytes` as the whole file, creating missing folders; false when any step fails.
bool writeFile(const QString &path, const QByteArray &bytes);
}
