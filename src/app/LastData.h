#pragma once
// The last-used inputs in section LASTDATA of options.ini: the selection and the texts of
// the five input fields, written at exit and put back at start.
#include <QString>
#include <array>
#include <optional>

struct LastDataValues {
    QString province;       // 省
    QString city;           // 市
    QString formulaNumber;  // 公式编号: position in the formula list from 0, as text
    std::array<QString, 5> inputs; // 重现期, 降雨历时, 流量校正系数, 汇水面积, 综合径流系数
};

namespace LastData {
// The keys in the order they are written.
const std::array<QString, 8> &keys();
// Writes the eight keys in order into `iniPath`, replacing earlier values. Raises AppError
// when the file cannot be written.
void write(const QString &iniPath, const LastDataValues &values);
// Reads them; a missing file, section or key reads as an empty text.
LastDataValues read(const QString &iniPath);
// A value counts when it is not blank at both ends.
bool isPresent(const QString &value);
// 公式编号 as a position: a whole number, else 0.
int formulaPosition(const QString &value);
}
