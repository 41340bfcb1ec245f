#pragma once
// What the add/modify dialog collects: the formula's place, the three list choices and the
// parameter texts, plus the optional share data. The commands preset one, the dialog fills it.
#include <QString>
#include <QStringList>

struct FormulaEntry {
    QString province;
    QString city;
    bool placeEditable = true; // false when modifying: province and city are fixed
    // Item indexes of the unit, style and logarithm lists; -1 means no item selected.
    // In a preset, KeepIndex leaves the dialog's list at the item it already shows.
    static constexpr int KeepIndex = -2;
    int unitIndex = 0;
    int styleIndex = 0;
    int logIndex = 0;
    QString a1;
    QString c; // the second numerator parameter: c for style one, a1c for style two
    QString b;
    QString n;

    bool share = false;
    QString memo;
    QString source;
    QStringList attachments; // full paths, in list order
};
