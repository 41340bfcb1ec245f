/*
 * Writes and reads the last-used selection and the five input texts as plain strings in one
 * section, through a key table that write and read share, so both use the same eight keys in the
 * same order.
 */
#include "app/LastData.h"

#include "platform/ProfileFile.h"

namespace {
const QString kSection = QStringLiteral("LASTDATA");
}

namespace LastData {

const std::array<QString, 8> &keys()
{
    static const std::array<QString, 8> k = {
        QStringLiteral("省"),       QStringLiteral("市"),       QStringLiteral("公式编号"),
        QStringLiteral("重现期"),   QStringLiteral("降雨历时"), QStringLiteral("流量校正系数"),
        QStringLiteral("汇水面积"), QStringLiteral("综合径流系数")};
    return k;
}

void write(const QString &iniPath, const LastDataValues &v)
{
    ProfileFile file(iniPath);
    const auto &k = keys();
    file.writeString(kSection, k[0], v.province);
    file.writeString(kSection, k[1], v.city);
    file.writeString(kSection, k[2], v.formulaNumber);
    // Keys 3 to 7 map onto inputs 0 to 4.
    for (int i = 0; i < 5; ++i)
        file.writeString(kSection, k[3 + i], v.inputs[i]);
    file.save();
}

LastDataValues read(const QString &iniPath)
{
    const ProfileFile file(iniPath);
    const auto &k = keys();
    LastDataValues v;
    v.province = file.readString(kSection, k[0]);
    v.city = file.readString(kSection, k[1]);
    v.formulaNumber = file.readString(kSection, k[2]);
    for (int i = 0; i < 5; ++i)
        v.inputs[i] = file.readString(kSection, k[3 + i]);
    return v;
}

bool isPresent(const QString &value)
{
    return !value.trimmed().isEmpty();
}

int formulaPosition(const QString &value)
{
    bool ok = false;
    // Blanks at both ends are dropped first: " 3 " gives 3; "x" or empty text gives 0.
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace LastData
