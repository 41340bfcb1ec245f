// The database the build embeds: copied out of the resource and opened with the build's
// password, as at every start.
#include "BuildSettings.h"
#include "data/DatabaseSession.h"
#include "data/Navigation.h"
#include "platform/AppPaths.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(EmbeddedDatabase, OpensWithTheBuildPasswordAndFillsTheFirstProvinceAndCity)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    AppState state;
    state.TempDatabaseFile = AppPaths::copyEmbeddedDatabase(QStringLiteral(":/STORM"), tmp.path());
    ASSERT_FALSE(state.TempDatabaseFile.isEmpty()) << "no :/STORM resource linked";
    state.CustomFormulaFile = tmp.filePath(QStringLiteral("自定义暴雨强度公式.txt"));

    FormulaDatabase db;
    const OpenOutcome out = OpenFormulaDatabase(state, db, QByteArray(BuildSettings::DatabasePassword));
    ASSERT_EQ(out.kind, OpenOutcomeKind::Opened) << out.errorMessage.toStdString();
    ASSERT_FALSE(out.provinces.isEmpty());
    EXPECT_FALSE(state.DatabaseUpdateDate.isEmpty());
    EXPECT_GE(state.DatabaseFormulaCount.toInt(), 1);

    // what the first start shows: the first province, its first city, that city's formulas
    const QStringList cities = BuildCityList(db, out.provinces.first(), state.CustomFormulaLines);
    ASSERT_FALSE(cities.isEmpty());
    BuildCityFormulas(state, db, out.provinces.first(), cities.first());
    ASSERT_FALSE(state.CityFormulas.empty());
    for (const auto &f : state.CityFormulas) {
        SCOPED_TRACE(f->id.toStdString());
        EXPECT_FALSE(f->A_source.isEmpty()); // every published formula names its source
        EXPECT_LT(f->id.toInt(), 50000);
    }
    db.close();
    QFile::remove(state.TempDatabaseFile);
}

} // namespace
