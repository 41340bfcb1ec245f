/*
 * Tests the navigation functions that turn query results and custom formula lines into the
 * province list, a province's city list and a city's formula list with its view data. FakeQueries
 * answers the FormulaQueries calls from in-memory rows, so only the merging logic is tested.
 * Custom lines are '|'-separated: id, province, city, type and further fields. The first line
 * whose id field is 0 lists hidden ids instead of a formula. Lines with eight fields or a
 * non-numeric type are skipped by each builder.
 */
#include "data/Navigation.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// An in-memory formula database: rows as the queries would return them.
class FakeQueries : public FormulaQueries {
public:
    // The vector's order stands for prior order, because every query here returns rows in
    // insertion order.
    std::vector<StormRow> storm; // in prior order per city
    // Keyed by (province, city); a missing key means the city is not automatic.
    QMap<QPair<QString, QString>, AutoCityRow> autocities;

    QStringList provinces() override
    {
        // Distinct provinces in order of first appearance.
        QStringList p;
        for (const auto &r : storm)
            if (!p.contains(r.province))
                p << r.province;
        return p;
    }
    std::vector<std::pair<QString, QString>> cityIdPairs(const QString &province) override
    {
        // One pair per row, so a city with several formulas appears several times, as in the real
        // query.
        std::vector<std::pair<QString, QString>> out;
        for (const auto &r : storm)
            if (r.province == province)
                out.emplace_back(r.city, r.id);
        return out;
    }
    std::vector<StormRow> cityFormulas(const QString &province, const QString &city) override
    {
        std::vector<StormRow> out;
        for (const auto &r : storm)
            if (r.province == province && r.city == city)
                out.push_back(r);
        return out;
    }
    std::optional<AutoCityRow> autocity(const QString &province, const QString &city) override
    {
        const auto it = autocities.constFind({province, city});
        return it == autocities.cend() ? std::nullopt : std::optional<AutoCityRow>(*it);
    }
    // Returns no table row for any key; none of these tests reaches a table lookup.
    std::optional<SubstormRow> substorm(qint64, qint64, qint64) override { return std::nullopt; }

    void add(const QString &id, const QString &province, const QString &city, const QString &title,
             const QString &condition = QString())
    {
        StormRow r;
        r.id = id;
        r.province = province;
        r.city = city;
        r.type = 4369;
        // a1 is "100" followed by the id, so id "2" gives "1002", as the first fixture test
        // checks.
        r.a1 = QStringLiteral("100") + id;
        r.title = title;
        r.condition = condition;
        storm.push_back(r);
    }
};

// Chinese collation, so names sort by pinyin in the expected lists.
const QLocale China(QLocale::Chinese, QLocale::China);

// Ids of the state's current formula list, in list order.
QStringList ids(const AppState &state)
{
    QStringList out;
    for (const auto &f : state.CityFormulas)
        out << f->id;
    return out;
}

TEST(ChineseNumeralTest, WritesFormulaNumbersInChineseCharacters)
{
    const struct {
        int n;
        const char *text;
    } cases[] = {{1, "一"}, {2, "二"}, {9, "九"}, {10, "十"}, {11, "十一"}, {19, "十九"},
                 {20, "二十"}, {21, "二十一"}, {35, "三十五"}, {90, "九十"}, {99, "九十九"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ChineseNumeral(c.n), QString::fromUtf8(c.text));
    }
}

// The province field of each well-formed custom line is trimmed and merged with the database list.
// A name already present is not added again, and the result is sorted by collation.
TEST(ProvinceList, CustomProvincesJoinInCollationPlaceOnce)
{
    const QStringList database = {QStringLiteral("上海"), QStringLiteral("北京"), QStringLiteral("广东")};
    const QStringList custom = {
        QStringLiteral("50001| 安徽 |合肥|4369|1|0||2|0.5"), // only in the custom file
        QStringLiteral("50002|北京|北京|4369|1|0||2|0.5"),    // in both sources
        QStringLiteral("50004|重庆|渝中|bad|1|0||2|0.5"),     // malformed: no province from it
        QStringLiteral("// 50005|天津|天津|4369|1|0||2|0.5"),
        QStringLiteral("0|1|2"),
    };
    // pinyin order: an(hui), bei(jing), guang(dong), shang(hai)
    EXPECT_EQ(BuildProvinceList(database, custom, China),
              (QStringList{QStringLiteral("安徽"), QStringLiteral("北京"), QStringLiteral("广东"), QStringLiteral("上海")}));
}

TEST(ProvinceList, SortsAndDropsDuplicatesIgnoringLetterCase)
{
    // "HEBEI" from the custom line matches the database's "Hebei" ignoring case and is dropped;
    // the database spelling stays.
    const QStringList database = {QStringLiteral("Hebei"), QStringLiteral("anhui"), QStringLiteral("Zhejiang")};
    const QStringList custom = {QStringLiteral("50001|HEBEI|x|4369|1|0||2|0.5"), QStringLiteral("50002|beijing|y|4369|1|0||2|0.5")};
    EXPECT_EQ(BuildProvinceList(database, custom, QLocale(QLocale::English, QLocale::UnitedStates)),
              (QStringList{QStringLiteral("anhui"), QStringLiteral("beijing"), QStringLiteral("Hebei"), QStringLiteral("Zhejiang")}));
}

TEST(CityList, HiddenIdsDropACityOnlyWhenNoneOfItsFormulasIsLeft)
{
    FakeQueries db;
    db.add(QStringLiteral("10"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("a"));
    db.add(QStringLiteral("11"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("b"));
    db.add(QStringLiteral("12"), QStringLiteral("广东"), QStringLiteral("深圳"), QStringLiteral("c"));
    db.add(QStringLiteral("13"), QStringLiteral("广东"), QStringLiteral("珠海"), QStringLiteral("d"));
    db.add(QStringLiteral("14"), QStringLiteral("广西"), QStringLiteral("南宁"), QStringLiteral("e"));
    const QStringList custom = {
        QStringLiteral("0|10|12|13"),
        QStringLiteral("50001|广东|珠海|4369|1|0||2|0.5"), // keeps 珠海 although its database formula is hidden
        QStringLiteral("50002|广东|佛山|4369|1|0||2|0.5"),
        QStringLiteral("50003|广东 |韶关|4369|1|0||2|0.5"), // province trimmed before the compare
        QStringLiteral("50004|广西|柳州|4369|1|0||2|0.5"),
    };
    // pinyin: fo(shan), guang(zhou), shao(guan), zhu(hai); 深圳 hidden
    EXPECT_EQ(BuildCityList(db, QStringLiteral("广东"), custom, China),
              (QStringList{QStringLiteral("佛山"), QStringLiteral("广州"), QStringLiteral("韶关"), QStringLiteral("珠海")}));
}

TEST(CityList, HiddenIdsAreComparedIgnoringCaseFromTheFirstLineStartingWithZero)
{
    FakeQueries db;
    db.add(QStringLiteral("A7"), QStringLiteral("P"), QStringLiteral("x"), QStringLiteral("t"));
    db.add(QStringLiteral("8"), QStringLiteral("P"), QStringLiteral("y"), QStringLiteral("t"));
    // "a7" hides "A7" ignoring case. The second line also starts with 0 but is not read as a
    // hidden list, so y stays.
    EXPECT_EQ(BuildCityList(db, QStringLiteral("P"), {QStringLiteral("0|a7"), QStringLiteral("0|8")}),
              QStringList{QStringLiteral("y")});
    // An unknown province with no custom lines gives an empty list.
    EXPECT_TRUE(BuildCityList(db, QStringLiteral("无"), {}).isEmpty());
}

class CityFormulasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db.add(QStringLiteral("1"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("甲"));
        m_db.add(QStringLiteral("2"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("乙"));
        m_db.add(QStringLiteral("3"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("丙"));
    }
    // Rebuilds the formula list for a city of 广东, as a click on it would.
    CityFormulaView click(const QString &city = QStringLiteral("广州"))
    {
        return BuildCityFormulas(m_state, m_db, QStringLiteral("广东"), city);
    }
    FakeQueries m_db;
    AppState m_state;
};

TEST_F(CityFormulasTest, DatabaseFormulasInOrderWithNumberedItems)
{
    const CityFormulaView view = click();
    EXPECT_EQ(ids(m_state), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Each item is 公式, the Chinese numeral of its position, a space and the title; the notice
    // gives the count.
    EXPECT_EQ(view.items, (QStringList{QStringLiteral("公式一 甲"), QStringLiteral("公式二 乙"), QStringLiteral("公式三 丙")}));
    EXPECT_EQ(view.notice, QStringLiteral("共包括3个公式"));
    EXPECT_FALSE(view.automatic);
    EXPECT_TRUE(view.formulaListEnabled);
    EXPECT_FALSE(view.repeatYearIsChoice());
    EXPECT_EQ(m_state.CityFormulas[1]->a1, QStringLiteral("1002"));
}

TEST_F(CityFormulasTest, ACustomLineReplacesItsDatabaseFormulaAndMovesItLast)
{
    // Database formulas that are not replaced keep their order. Custom lines for this city follow
    // in line order: 1 replaces the database formula 1 with a1 111 and title 自定义, and 50001 is
    // new. A later line for 50001 overwrites the earlier one. The 深圳 line and the short line are
    // skipped, so 3 stays from the database.
    m_state.CustomFormulaLines = {
        QStringLiteral("1|广东|广州|4369|111|0||2|0.5"),
        QStringLiteral("50001|广东|广州|4369|500|0||2|0.5"),
        QStringLiteral("50001|广东|广州|4369|501|0||2|0.5"), // later line of the same id wins
        QStringLiteral("2|广东|深圳|4369|9|0||2|0.5"),        // another city
        QStringLiteral("3|广东|广州|4369|9|0||2"),            // malformed: skipped, 3 stays
    };
    const CityFormulaView view = click();
    EXPECT_EQ(ids(m_state), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("50001")}));
    EXPECT_EQ(m_state.CityFormulas[2]->a1, QStringLiteral("111"));
    EXPECT_EQ(m_state.CityFormulas[2]->A_title, QStringLiteral("自定义"));
    EXPECT_EQ(m_state.CityFormulas[3]->a1, QStringLiteral("501"));
    // Items are numbered by position in the rebuilt list, so the replaced formula 1 is now the
    // third item.
    EXPECT_EQ(view.items.at(2), QStringLiteral("公式三 自定义"));
    EXPECT_EQ(view.notice, QStringLiteral("共包括4个公式"));
}

TEST_F(CityFormulasTest, CustomIdsReplaceIgnoringCaseWhileHiddenIdsMatchExactly)
{
    m_db.add(QStringLiteral("X9"), QStringLiteral("广东"), QStringLiteral("广州"), QStringLiteral("丁"));
    // The custom id "x9" replaces X9 ignoring case and keeps its own spelling. In the hidden list,
    // " 2" keeps its space and so does not match "2".
    m_state.CustomFormulaLines = {QStringLiteral("x9|广东|广州|4369|7|0||2|0.5"), QStringLiteral("0|1| 2")};
    click();
    // "1" hidden; " 2" is not "2"; x9 replaced X9 and moved last
    EXPECT_EQ(ids(m_state), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("x9")}));
}

TEST_F(CityFormulasTest, AHiddenIdDropsTheDatabaseFormulaAndItsCustomReplacement)
{
    // Hiding 2 removes the database row and its custom replacement. Only the first hidden-ids line
    // counts, so 3 stays.
    m_state.CustomFormulaLines = {
        QStringLiteral("2|广东|广州|4369|222|0||2|0.5"),
        QStringLiteral("0|2"),
        QStringLiteral("0|3"), // a second hidden-ids line has no effect
    };
    const CityFormulaView view = click();
    EXPECT_EQ(ids(m_state), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(view.notice, QStringLiteral("共包括2个公式"));
}

TEST_F(CityFormulasTest, ACityWithEveryFormulaHiddenHasAnEmptyListAndNoDanglingCurrentFormula)
{
    click();
    // Points into the list that the next rebuild replaces; the rebuild must clear the pointer
    // rather than leave it dangling.
    m_state.CurrentFormula = m_state.CityFormulas[0].get();
    m_state.CustomFormulaLines = {QStringLiteral("0|1|2|3")};
    const CityFormulaView view = click();
    EXPECT_TRUE(m_state.CityFormulas.empty());
    EXPECT_TRUE(view.items.isEmpty());
    EXPECT_EQ(view.notice, QStringLiteral("共包括0个公式"));
    EXPECT_EQ(m_state.CurrentFormula, nullptr);

    // A pointer to the work formula, which is not in the list, must survive a rebuild; here the
    // rebuild is for a city with no formulas.
    m_state.CurrentFormula = &m_state.WorkFormula; // WorkFormula is not in the list: kept
    click(QStringLiteral("无此城市"));
    EXPECT_EQ(m_state.CurrentFormula, &m_state.WorkFormula);
}

TEST_F(CityFormulasTest, AnAutomaticCityGetsTheMarkAndTheTemporaryItemLast)
{
    // AutoCityRow{2, 42} is calc_type 2 and autocityid 42, as the view fields below show.
    m_db.autocities.insert({QStringLiteral("广东"), QStringLiteral("广州")}, AutoCityRow{2, 42});
    const CityFormulaView view = click();
    EXPECT_EQ(view.notice, QStringLiteral("共包括3个公式 [按P-t自动计算]"));
    // The three formulas plus a last item, 临时. The notice gains a suffix, and the formula list is
    // disabled.
    ASSERT_EQ(view.items.size(), 4);
    EXPECT_EQ(view.items.last(), QStringLiteral("临时"));
    EXPECT_TRUE(view.automatic);
    EXPECT_FALSE(view.formulaListEnabled);
    EXPECT_EQ(view.calcType, 2);
    EXPECT_EQ(view.autocityId, 42);
    EXPECT_FALSE(view.repeatYearIsChoice());
    EXPECT_TRUE(view.repeatYearChoices.isEmpty());
}

TEST_F(CityFormulasTest, CalcTypeFourOffersTheFormulasReturnPeriods)
{
    FakeQueries db;
    // With calc_type 4, the view offers the P values of the "P=" conditions in formula order. Each
    // is written in its shortest form, so "0.50" becomes "0.5" and "10.0" becomes "10".
    for (const auto &[id, cond] : {std::pair{"1", "P=2"}, {"2", "P=3"}, {"3", "P=5"}, {"4", "P=0.50"}, {"5", "P=10.0"}})
        db.add(QString::fromUtf8(id), QStringLiteral("北京"), QStringLiteral("北京"), QStringLiteral("t"), QString::fromUtf8(cond));
    db.autocities.insert({QStringLiteral("北京"), QStringLiteral("北京")}, AutoCityRow{4, 1});
    const CityFormulaView view = BuildCityFormulas(m_state, db, QStringLiteral("北京"), QStringLiteral("北京"));
    EXPECT_TRUE(view.repeatYearIsChoice());
    EXPECT_EQ(view.repeatYearChoices, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                                                   QStringLiteral("0.5"), QStringLiteral("10")}));
    EXPECT_EQ(view.items.last(), QStringLiteral("临时"));
}

} // namespace
