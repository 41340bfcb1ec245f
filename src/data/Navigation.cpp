/*
 * Builds the sorted province and city lists and a city's formula list by merging database rows
 * with the custom formula lines. The province and city lists pass through SortedNameSet, which
 * drops duplicates that differ only in case and sorts by the locale's collation. BuildCityFormulas
 * refills state.CityFormulas first and only then derives the combo items, the notice and the
 * automatic-city settings from the final list, so items stay index-aligned with CityFormulas.
 */
#include "data/Navigation.h"
#include "data/CustomFormulaFile.h"
#include "platform/NumberFormat.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

using CustomFormula::formulaFromLine;
using CustomFormula::splitFields;

// Composes from the ten-character table: 11-19 are ten plus a unit, 20-99 put the tens digit
// before ten, e.g. 25 gives 二十五 and 20 gives 二十 with no unit.
QString ChineseNumeral(int n)
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    if (n >= 1 && n <= 10)
        return digits.at(n - 1);
    if (n >= 11 && n <= 19)
        return QString(digits.at(9)) + digits.at(n % 10 - 1);
    if (n >= 20 && n <= 99) {
        QString s = QString(digits.at(n / 10 - 1)) + digits.at(9);
        if (n % 10)
            s += digits.at(n % 10 - 1);
        return s;
    }
    return QString::number(n);
}

QStringList SortedNameSet(const QStringList &names, const QLocale &locale)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : names) {
        // The case-folded key makes "Beijing" and "BEIJING" one name; the first spelling met is
        // kept, so names earlier in the input win over later ones.
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result << name;
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable sort, so names the collator calls equal keep their input order.
    std::stable_sort(result.begin(), result.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return result;
}

namespace {

// The defining custom lines that make a formula (malformed ones are skipped everywhere).
template <typename F>
void forEachCustomFormula(const QStringList &lines, F &&visit)
{
    for (const QString &line : lines) {
        // Only lines formulaFromLine accepts are visited; the second and third fields are passed
        // trimmed as province and city.
        if (auto formula = formulaFromLine(line)) {
            const QStringList fields = splitFields(line);
            visit(*formula, trimBlanks(fields[1]), trimBlanks(fields[2]));
        }
    }
}

} // namespace

QStringList BuildProvinceList(const QStringList &databaseProvinces, const QStringList &customLines,
                              const QLocale &locale)
{
    QStringList names = databaseProvinces;
    forEachCustomFormula(customLines, [&](const TFormulaObject &, const QString &province, const QString &) {
        names << province;
    });
    return SortedNameSet(names, locale);
}

QStringList BuildCityList(FormulaQueries &db, const QString &province, const QStringList &customLines,
                          const QLocale &locale)
{
    const QStringList hidden = CustomFormula::cityListHiddenIds(customLines);
    QStringList names;
    // A city is dropped when its id matches any hidden id ignoring case; the same city name still
    // appears if it comes with another, unhidden id or from a custom line.
    for (const auto &[city, id] : db.cityIdPairs(province)) {
        const bool isHidden = std::any_of(hidden.begin(), hidden.end(), [&id = id](const QString &h) {
            return h.compare(id, Qt::CaseInsensitive) == 0;
        });
        if (!isHidden)
            names << city;
    }
    forEachCustomFormula(customLines, [&](const TFormulaObject &, const QString &p, const QString &city) {
        // Exact, case-sensitive province match here, unlike the case-insensitive merging done by
        // SortedNameSet afterwards.
        if (p == province)
            names << city;
    });
    return SortedNameSet(names, locale);
}

CityFormulaView BuildCityFormulas(AppState &state, FormulaQueries &db, const QString &province, const QString &city)
{
    state.clearCityFormulas();
    CityFormulaList &list = state.CityFormulas;

    for (StormRow &row : db.cityFormulas(province, city)) {
        auto f = std::make_unique<TFormulaObject>();
        f->id = std::move(row.id);
        f->Formula_Type = row.type;
        f->a1 = std::move(row.a1);
        f->c = std::move(row.c);
        f->a1c = std::move(row.a1c);
        f->b = std::move(row.b);
        f->n = std::move(row.n);
        f->A_Area = std::move(row.area);
        f->A_source = std::move(row.source);
        f->A_title = std::move(row.title);
        f->A_condition = std::move(row.condition);
        list.push_back(std::move(f));
    }

    forEachCustomFormula(state.CustomFormulaLines, [&](const TFormulaObject &formula, const QString &p, const QString &c) {
        if (p != province || c != city)
            return;
        // A custom formula replaces any entry with the same id ignoring case and is appended, so a
        // replaced database formula moves to the end of the list.
        std::erase_if(list, [&](const auto &f) { return f->id.compare(formula.id, Qt::CaseInsensitive) == 0; });
        list.push_back(std::make_unique<TFormulaObject>(formula));
    });

    for (const QString &hiddenId : CustomFormula::hiddenFormulaIds(state.CustomFormulaLines))
        std::erase_if(list, [&](const auto &f) { return f->id == hiddenId; });

    CityFormulaView view;
    for (size_t i = 0; i < list.size(); ++i)
        view.items << QStringLiteral("公式%1 %2").arg(ChineseNumeral(int(i) + 1), list[i]->A_title);
    // The count is of the formula list only; the 临时 item added below for automatic cities is not
    // counted.
    view.notice = QStringLiteral("共包括%1个公式").arg(list.size());

    if (const auto autoRow = db.autocity(province, city)) {
        view.automatic = true;
        // The extra 临时 item has no CityFormulas entry, so for an automatic city items has one
        // element more than the list.
        view.formulaListEnabled = false;
        view.calcType = autoRow->calc_type;
        view.autocityId = autoRow->autocityid;
        view.notice += QStringLiteral(" [按P-t自动计算]");
        view.items << QStringLiteral("临时");
    }
    // calcType stays 0 without an autocity row, so choices exist only for automatic cities of type
    // 4; each condition such as "P=10" loses its first two characters and is reformatted, and a
    // condition not of that form raises from parseDecimal.
    if (view.calcType == 4)
        for (const auto &f : list)
            view.repeatYearChoices << formatGeneral(parseDecimal(f->A_condition.mid(2)));
    return view;
}
