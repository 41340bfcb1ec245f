/*
 * Opens the formula database copy and gathers its header data into AppState. Each early failure
 * returns a kind for the window to act on. Errors after the connection is made propagate as
 * AppError.
 */
#include "data/DatabaseSession.h"
#include "data/CustomFormulaFile.h"
#include "data/Navigation.h"
#include "platform/AppError.h"

#include <QFileInfo>

OpenOutcome OpenFormulaDatabase(AppState &state, FormulaDatabase &db, const QByteArray &password,
                                const QLocale &locale)
{
    OpenOutcome outcome;
    // An empty path is treated the same as a missing file.
    if (state.TempDatabaseFile.isEmpty() || !QFileInfo::exists(state.TempDatabaseFile)) {
        outcome.kind = OpenOutcomeKind::MissingCopy;
        return outcome;
    }
    try {
        db.open(state.TempDatabaseFile, password);
    } catch (const AppError &e) {
        outcome.kind = OpenOutcomeKind::OpenError;
        outcome.errorMessage = e.message();
        return outcome;
    }

    const QStringList options = db.options();
    // An empty options table also counts as a version mismatch.
    if (options.isEmpty() || options.first() != QLatin1String(AppVersion)) {
        outcome.kind = OpenOutcomeKind::VersionMismatch;
        return outcome;
    }
    state.DatabaseUpdateDate = options.value(1);
    state.DatabaseFormulaCount = db.formulaCount();
    const QStringList databaseProvinces = db.provinces();
    // The result is not needed: when the file is absent, CustomFormulaLines keeps its earlier
    // content.
    LoadCustomFormulaFile(state);

    outcome.kind = OpenOutcomeKind::Opened;
    outcome.provinces = BuildProvinceList(databaseProvinces, state.CustomFormulaLines, locale);
    return outcome;
}
