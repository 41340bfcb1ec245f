#pragma once
// Province, city and formula lists: what the window's ListBoxProvince, ListBoxCity,
// ComboBoxFormulaInCity, Label_Notice and ComboBoxRepeatYear show, built from the formula
// database and the custom formula lines. The window's handlers put the results into their
// widgets; nothing here touches a widget.
#include "data/AppState.h"
#include "data/FormulaQueries.h"
#include <QLocale>
#include <QString>
#include <QStringList>

// Formula number in Chinese numerals, 1 to 99 ("一" … "九十九"); other n give the decimal text.
QString ChineseNumeral(int n);

// A sorted set of distinct names: the locale's collation ignoring case; a name equal
// (ignoring case) to one already present is dropped, the first spelling kept.
QStringList SortedNameSet(const QStringList &names, const QLocale &locale = QLocale());

// The province list: the database provinces (in query order) and field 2, trimmed, of every
// defining custom line (in file order), as a sorted name set.
QStringList BuildProvinceList(const QStringList &databaseProvinces, const QStringList &customLines,
                              const QLocale &locale = QLocale());

// The city list of a province: database cities whose id is not hidden (ignoring case) and
// field 3 of the defining custom lines of that province (field 2 equal exactly).
QStringList BuildCityList(FormulaQueries &db, const QString &province, const QStringList &customLines,
                          const QLocale &locale = QLocale());

// What the window shows for a city after it has been clicked.
struct CityFormulaView {
    // Items of ComboBoxFormulaInCity: "公式%s %s" for each state.CityFormulas entry
    // (items[i] belongs to CityFormulas[i]), then "临时" (no formula) for an automatic city.
    QStringList items;
    QString notice;                 // Label_Notice caption
    bool automatic = false;         // the city has an autocity row
    bool formulaListEnabled = true; // also ButtonModify, menu_modify, menu_Del
    int calcType = 0;               // autocity calc_type, 0 without a row
    qint64 autocityId = 0;
    // calc_type 4 only: the return-period choices (A_condition without its first two
    // characters, in the general number format). Otherwise empty: EditRepeatYear shows.
    QStringList repeatYearChoices;
    bool repeatYearIsChoice() const { return calcType == 4; }
};

// Rebuilds state.CityFormulas for the city (database rows in prior order, custom lines
// replacing by id and moving to the end, hidden ids removed) and returns the view.
// CurrentFormula is cleared when it pointed into the old list. Query errors raise AppError;
// a condition that is not "P=" + a number raises AppError from parseDecimal.
CityFormulaView BuildCityFormulas(AppState &state, FormulaQueries &db, const QString &province,
                                  const QString &city);
