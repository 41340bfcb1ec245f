#pragma once
// The program-wide state of the main window's unit. One AppState is owned by the main
// window (or by pluvexa-calc) for the whole run and passed to the logic explicitly.
#include "data/TFormulaObject.h"
#include "data/TInputData.h"
#include "platform/TextEncoding.h"
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

inline constexpr char AppVersion[] = "1.02";

// The selected city's formulas in formula-list order; owns its objects.
// An item's text is its formula's id.
using CityFormulaList = std::vector<std::unique_ptr<TFormulaObject>>;

struct AppState {
    TInputData InputData;
    TFormulaObject *CurrentFormula = nullptr; // owns nothing: an item of CityFormulas, &WorkFormula, or none
    CityFormulaList CityFormulas;
    TFormulaObject WorkFormula;
    QStringList CustomFormulaLines;
    std::optional<TextEncoding> CustomFormulaEncoding; // as last read this run; none: never read
    QString OptionsIniPath;
    QString AppDir;            // ends with '/'
    QString CustomFormulaFile; // AppDir + "自定义暴雨强度公式.txt"
    QString TempDatabaseFile;
    QString DatabaseFormulaCount;
    QString DatabaseUpdateDate;
    QString ReportText;

    // Empties CityFormulas; CurrentFormula is cleared when it pointed into the list.
    void clearCityFormulas()
    {
        for (const auto &f : CityFormulas)
            if (CurrentFormula == f.get())
                CurrentFormula = nullptr;
        CityFormulas.clear();
    }
};
