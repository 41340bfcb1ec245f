#pragma once
// What the user formula commands need from the main window, behind one narrow interface so
// that the commands can be tested without a window.
#include "editing/FormulaEntry.h"
#include <QString>

struct AppState;
class Prompter;

class UserFormulaHost {
public:
    virtual ~UserFormulaHost() = default;
    virtual AppState &appState() = 0;
    virtual Prompter &prompter() = 0;

    // Writes CustomFormulaLines to CustomFormulaFile; raises AppError with the system's
    // message when the file cannot be written.
    virtual void saveCustomFormulaLines() = 0;

    // Shows the add/modify dialog preset from `entry` (caption and fixed place by `modify`)
    // and waits for it. On OK fills `entry` with what the user entered and returns true.
    virtual bool editFormula(FormulaEntry &entry, bool modify) = 0;
    // Sends the entry's formula to the publisher; reports its own errors and never throws.
    virtual void shareFormula(const FormulaEntry &entry) = 0;

    // Reopens the database, which reloads the custom lines and refills the province list.
    virtual void openFormulaDatabase() = 0;
    // Select the item whose whole text equals `name` ignoring case and run its click handler;
    // false when there is none.
    virtual bool selectProvince(const QString &name) = 0;
    virtual bool selectCity(const QString &name) = 0;
    // Selects the first formula item whose formula has this id and recalculates.
    virtual bool selectFormulaById(const QString &id) = 0;
    // ListBoxProvinceClick: rebuilds the selected province's cities and shows a city.
    virtual void refreshProvince() = 0;

    virtual QString selectedProvince() const = 0;
    virtual QString selectedCity() const = 0;
    virtual QString selectedFormulaText() const = 0;
};
