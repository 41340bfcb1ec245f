#pragma once
// The reads the program makes of the formula database. FormulaDatabase implements them on
// the SQLCipher file; tests of navigation and calculation may pass their own.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

struct StormRow {        // one row of table storm
    QString id;
    QString province;
    QString city;
    qint32 type = 0;
    QString a1, c, a1c, b, n;
    QString area, source, title, condition;
};

struct AutoCityRow {     // first row of table autocity for a city
    int calc_type = 0;
    qint64 autocityid = 0;
};

struct SubstormRow {     // first row of table substorm for a key
    qint32 type = 0;     // unit bits of storm, as bits 4-5 of Formula_Type
    double storm = 0;
};

class FormulaQueries {
public:
    virtual ~FormulaQueries() = default;
    // "SELECT distinct province FROM storm ORDER BY province"
    virtual QStringList provinces() = 0;
    // the distinct (city, id) pairs of the storm rows of a province
    virtual std::vector<std::pair<QString, QString>> cityIdPairs(const QString &province) = 0;
    // all storm rows of a city, ascending prior
    virtual std::vector<StormRow> cityFormulas(const QString &province, const QString &city) = 0;
    // the first autocity row of a city, if any
    virtual std::optional<AutoCityRow> autocity(const QString &province, const QString &city) = 0;
    // "SELECT * FROM substorm WHERE autocityid=%d and repeatyear=%d and stormtime=%d"
    virtual std::optional<SubstormRow> substorm(qint64 autocityid, qint64 repeatyear, qint64 stormtime) = 0;
};
