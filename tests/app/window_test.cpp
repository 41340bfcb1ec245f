// The main window driven as a user drives it: clicks on the lists, keys in the fields,
// menus; what is checked is what the user reads (lists, labels, notice, report, balloon).
#include "app/WindowFixture.h"
#include "display/FormulaPanel.h"
#include "app/RepeatYearDelegate.h"
#include "platform/widgets/BalloonHint.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QtTest>

namespace {
// Texts in display order, so comparisons with a QStringList check the order as well as the
// contents.
QStringList itemsOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
QStringList itemsOf(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}
// Clicks the item's centre in the viewport so selection goes through the list's mouse handling. A
// missing text records a failure, but QVERIFY2 returns only from this helper.
void clickItem(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}
// The province is clicked first because its selection fills the city list the second click
// searches.
void select(TFormRozavOzad &w, const QString &province, const QString &city)
{
    clickItem(w.ListBoxProvince, province);
    clickItem(w.ListBoxCity, city);
}
// Replaces a field's text by typing, as the user would (select all, then type).
void retype(QLineEdit *edit, const QString &latin1)
{
    edit->setFocus();
    edit->selectAll();
    // Backspace on the full selection empties the field. An empty text therefore leaves it empty,
    // which is how the tests produce an invalid input.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, latin1);
}
// Splitting on newlines makes lines.last() the final line, which holds only while the report does
// not end in a newline.
QStringList reportLines(const TFormRozavOzad &w)
{
    return w.shownReport().split(QLatin1Char('\n'));
}
}

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The province list sorts in the user's collation; with Chinese that is pinyin order.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }

    void firstStartShowsFirstProvinceCityFormulaAndItsReport()
    {
        // A fresh fixture has no saved options, so start-up falls back to the first province, its
        // first city and that city's first formula.
        WindowFixture fx;
        auto w = fx.start();
        // startupEnded() is true only when start-up gave up, as with the wrong password in
        // damagedDatabaseEndsTheProgramWithABox.
        QVERIFY(!w->startupEnded());
        QVERIFY(fx.prompter.errors.isEmpty());
        // 湖南 exists only in the custom file and stands in its pinyin place; 广东 (in both) once.
        QCOMPARE(itemsOf(w->ListBoxProvince), (QStringList{"安徽", "北京", "广东", "湖南", "江苏", "西藏", "浙江"}));
        QCOMPARE(w->ListBoxProvince->currentItem()->text(), QStringLiteral("安徽"));
        QCOMPARE(w->ListBoxCity->currentItem()->text(), QStringLiteral("合肥"));
        QCOMPARE(itemsOf(w->ComboBoxFormulaInCity), (QStringList{"公式一 市区", "公式二 郊区"}));
        QCOMPARE(w->ComboBoxFormulaInCity->currentIndex(), 0);
        QCOMPARE(w->Label_Notice->text(), QStringLiteral("共包括2个公式"));

        // The panel keeps the formula in pieces: left label, numerator, denominator, exponent and
        // unit. The report's second line joins them as left, top, "/", bottom1, "^", bottom2, then
        // the unit.
        const FormulaPieces p = w->PanelFormula->pieces();
        QCOMPARE(p.left, QStringLiteral("q="));
        QCOMPARE(p.top, QStringLiteral("2011(1+0.811lgP)"));
        QCOMPARE(p.bottom1, QStringLiteral("(t+8)"));
        QCOMPARE(p.bottom2, QStringLiteral("0.711"));
        QCOMPARE(p.right, QStringLiteral("(L/s.ha)"));

        const QStringList lines = reportLines(*w);
        QCOMPARE(lines.value(0), QStringLiteral("暴雨强度公式："));
        QCOMPARE(lines.value(1), QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"));
        // With P=2 and t=10: 2011×(1+0.811×lg2)=2501.96 and (10+8)^0.711≈7.807, so q≈320.465.
        QVERIFY(lines.contains(QStringLiteral("      暴雨强度q = 320.465(L/S.ha)")));
        // Next the flow: k×ψ×q×F/10000 = 1×0.65×320.465×500/10000 ≈ 10.415, shown as 10.42 on the
        // last line.
        QVERIFY(lines.contains(QStringLiteral("      =1*0.65*320.465*500/10000")));
        QCOMPARE(lines.last(), QStringLiteral("      =10.42(L/s)"));
    }

    void captionCarriesTheVersionAfterTheFirstIdleMoment()
    {
        WindowFixture fx;
        auto w = fx.start();
        QVERIFY(w->windowTitle() != QStringLiteral("TarnwickPluvexa(Ver1.02)"));
        // The title is changed only after the event loop first goes idle. QTRY_COMPARE keeps
        // processing events until it matches or times out.
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("TarnwickPluvexa(Ver1.02)"));
    }

    void customLineReplacesDatabaseFormulaAndHiddenIdsDropThem()
    {
        WindowFixture fx;
        auto w = fx.start();
        // Clicking the province also selects its first city, so the formula list is already filled
        // for 广州.
        clickItem(w->ListBoxProvince, QStringLiteral("广东"));
        // 深圳's database formula is hidden, but a custom line still names the city.
        QCOMPARE(itemsOf(w->ListBoxCity), (QStringList{"广州", "深圳"}));
        QCOMPARE(w->ListBoxCity->currentItem()->text(), QStringLiteral("广州"));
        // Id 1 replaced by the custom line: same count, moved last, titled 自定义.
        QCOMPARE(itemsOf(w->ComboBoxFormulaInCity), (QStringList{"公式一 外围", "公式二 自定义"}));
        QCOMPARE(w->Label_Notice->text(), QStringLiteral("共包括2个公式"));
        w->ComboBoxFormulaInCity->setFocus();
        // One Down moves from index 0 to 1. The panel and report then show the custom formula.
        QTest::keyClick(w->ComboBoxFormulaInCity, Qt::Key_Down); // the user picks the custom one
        QCOMPARE(w->ComboBoxFormulaInCity->currentIndex(), 1);
        QCOMPARE(w->PanelFormula->pieces().top, QStringLiteral("2100(1+0.8lgP)"));
        QVERIFY(w->shownReport().contains(QStringLiteral("q=2100(1+0.8lgP)/(t+9)^0.7")));
    }

    // With no formula left the commands that act on a formula are disabled and CurrentFormula is
    // null. Later key releases still recalculate, but produce neither a report nor an error box.
    void cityLeftWithoutFormulaShowsNothingAndDisablesCommands()
    {
        WindowFixture fx;
        auto w = fx.start();
        select(*w, QStringLiteral("广东"), QStringLiteral("深圳"));
        QCOMPARE(w->ComboBoxFormulaInCity->count(), 0);
        QCOMPARE(w->Label_Notice->text(), QStringLiteral("共包括0个公式"));
        QVERIFY(w->shownReport().isEmpty());
        QCOMPARE(w->PanelFormula->pieces().top, QString());
        QCOMPARE(w->PanelFormula->pieces().bottom1, QString());
        QVERIFY(!w->ButtonModify->isEnabled());
        QVERIFY(!w->menu_modify->isEnabled());
        QVERIFY(!w->menu_Del->isEnabled());
        QVERIFY(!w->Menu_DelCurrentFormula->isEnabled());
        QVERIFY(w->state().CurrentFormula == nullptr);
        // Typing still works and reports nothing.
        retype(w->EditStormTime, QStringLiteral("15"));
        QVERIFY(w->shownReport().isEmpty());
        QVERIFY(fx.prompter.errors.isEmpty());
    }

    void provinceLeftWithoutCityShowsNothing()
    {
        WindowFixture fx;
        auto w = fx.start();
        // 西藏 has no cities, so the city list, formula list and report all stay empty.
        clickItem(w->ListBoxProvince, QStringLiteral("西藏"));
        QCOMPARE(w->ListBoxCity->count(), 0);
        QCOMPARE(w->ComboBoxFormulaInCity->count(), 0);
        QVERIFY(w->shownReport().isEmpty());
        QCOMPARE(w->PanelFormula->pieces().top, QString());
        QVERIFY(!w->ButtonModify->isEnabled());
        QVERIFY(!w->menu_Del->isEnabled());
        QVERIFY(w->state().CityFormulas.empty());
        QVERIFY(w->state().CurrentFormula == nullptr);
        // Back to a normal city: everything comes back.
        select(*w, QStringLiteral("安徽"), QStringLiteral("合肥"));
        QVERIFY(w->ButtonModify->isEnabled());
        QVERIFY(w->shownReport().contains(QStringLiteral("=10.42(L/s)")));
    }

    void automaticCityShowsMarkPlaceholderAndDisabledCommands()
    {
        WindowFixture fx;
        auto w = fx.start();
        select(*w, QStringLiteral("北京"), QStringLiteral("北京"));
        // The notice counts the three formulas, while the list holds four: the fourth is a
        // placeholder.
        QCOMPARE(w->Label_Notice->text(), QStringLiteral("共包括3个公式 [按P-t自动计算]"));
        QCOMPARE(w->ComboBoxFormulaInCity->count(), 4);
        QCOMPARE(w->ComboBoxFormulaInCity->itemText(3), QStringLiteral("临时"));
        QVERIFY(!w->ComboBoxFormulaInCity->isEnabled());
        QVERIFY(!w->ButtonModify->isEnabled());
        QVERIFY(!w->menu_modify->isEnabled());
        QVERIFY(!w->menu_Del->isEnabled());
        QVERIFY(!w->Menu_DelCurrentFormula->isEnabled());
        QVERIFY(w->buttonAdd->isEnabled());
        // The window is not shown here, so the field is checked with isVisibleTo, relative to the
        // window.
        QVERIFY(!w->ComboBoxRepeatYear->isVisible());
        QVERIFY(w->EditRepeatYear->isVisibleTo(w.get()));
    }

    void returnPeriodChoiceForCalcType4()
    {
        WindowFixture fx;
        auto w = fx.start();
        // isVisible() is true only for a shown window, so this test shows it before checking which
        // return-period control is visible.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        select(*w, QStringLiteral("浙江"), QStringLiteral("宁波"));
        QVERIFY(w->ComboBoxRepeatYear->isVisible());
        QVERIFY(!w->EditRepeatYear->isVisible());
        QCOMPARE(itemsOf(w->ComboBoxRepeatYear), (QStringList{"2", "3", "5"}));
        QCOMPARE(w->ComboBoxRepeatYear->currentIndex(), 0);
        QCOMPARE(w->EditRepeatYear->text(), QStringLiteral("2"));
        // The list takes the hidden field's place: same top-left corner and width.
        QCOMPARE(w->ComboBoxRepeatYear->geometry().topLeft(), w->EditRepeatYear->geometry().topLeft());
        QCOMPARE(w->ComboBoxRepeatYear->width(), w->EditRepeatYear->width());

        // Picking 5 puts it into the hidden field and recalculates at once.
        w->ComboBoxRepeatYear->setFocus();
        // End selects the last item, "5". It is copied into the hidden field and the report is
        // recalculated without any further key.
        QTest::keyClick(w->ComboBoxRepeatYear, Qt::Key_End);
        QCOMPARE(w->EditRepeatYear->text(), QStringLiteral("5"));
        QVERIFY2(w->shownReport().contains(QStringLiteral("P = 5年")), qPrintable(w->shownReport()));

        // An ordinary city brings the free field back.
        select(*w, QStringLiteral("安徽"), QStringLiteral("合肥"));
        QVERIFY(!w->ComboBoxRepeatYear->isVisible());
        QVERIFY(w->EditRepeatYear->isVisible());
    }

    void inputFilterLetsOnlyDigitsPointAndBackspaceThrough_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Each row gives the typed characters and the text that must remain in every field. For
        // example, "+1,5" keeps only the digits and becomes "15".
        QTest::newRow("minus sign") << "-3" << "3";
        QTest::newRow("plus and comma") << "+1,5" << "15";
        QTest::newRow("letters and blank") << "a1 b2e" << "12";
        QTest::newRow("decimal point") << "2.5" << "2.5";
        // "\b" stands for a Backspace key: 1 and 2 are typed, Backspace removes the 2, then 3
        // follows, giving "13".
        QTest::newRow("backspace") << "12\b3" << "13";
    }
    void inputFilterLetsOnlyDigitsPointAndBackspaceThrough()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        WindowFixture fx;
        auto w = fx.start();
        for (QLineEdit *edit : {w->EditRepeatYear, w->EditStormTime, w->EditFlowK, w->EditFlowArea,
                                w->EditRunoffCoefficient}) {
            // Each field is emptied first so the expected text is compared against only what this
            // row typed.
            retype(edit, QString());
            for (QChar c : typed) {
                // The backspace character is sent as a Backspace key so it reaches the field as an
                // editing key rather than as text.
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(edit, Qt::Key_Backspace);
                else
                    QTest::keyClicks(edit, QString(c));
            }
            QCOMPARE(edit->text(), expected);
        }
    }

    void inputFilterKeepsNavigationKeysAndDropsClipboardShortcuts()
    {
        WindowFixture fx;
        auto w = fx.start();
        QLineEdit *edit = w->EditFlowArea; // "500"
        edit->setFocus();
        // The field holds "500" with the cursor at 3. Two Lefts leave it after the 5, so typing 7
        // gives "5700". Home then Delete removes the leading 5, giving "700".
        edit->setCursorPosition(3);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClicks(edit, QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("5700"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("700"));
        edit->selectAll();
        // Cut must not reach the field, so the text is unchanged.
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier); // Ctrl+X arrives as a control character
        QCOMPARE(edit->text(), QStringLiteral("700"));
    }

    void everyKeyReleaseRecalculates()
    {
        WindowFixture fx;
        auto w = fx.start();
        QLineEdit *edit = w->EditRepeatYear;
        retype(edit, QString());
        QVERIFY(w->shownReport().isEmpty()); // empty P: no report
        QTest::keyClicks(edit, QStringLiteral("2"));
        QVERIFY(w->shownReport().contains(QStringLiteral("P = 2年")));
        // Clearing the memo before each key means a non-empty report afterwards can only come from
        // the recalculation that key caused.
        w->Memo_Result->clear();
        QTest::keyClicks(edit, QStringLiteral("."));
        QVERIFY(!w->shownReport().isEmpty()); // "2." read again
        QTest::keyClicks(edit, QStringLiteral("5"));
        QVERIFY(w->shownReport().contains(QStringLiteral("P = 2.5年")));
        // Even a bare arrow key recalculates on release.
        w->Memo_Result->clear();
        QTest::keyClick(edit, Qt::Key_Left);
        QVERIFY(w->shownReport().contains(QStringLiteral("P = 2.5年")));
    }

    void firstInvalidInputShowsOneBalloonAndStops_data()
    {
        // field indexes the edits array in the test, in the order P, t, k, F, psi.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("P") << 0 << "[重现期P]";
        QTest::newRow("t") << 1 << "[降雨历时t]";
        QTest::newRow("k") << 2 << "[流量校正系数k]";
        QTest::newRow("F") << 3 << "[汇水面积F]";
        QTest::newRow("psi") << 4 << "[综合径流系数ψ]";
    }
    void firstInvalidInputShowsOneBalloonAndStops()
    {
        QFETCH(int, field);
        QFETCH(QString, label);
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QLineEdit *edits[] = {w->EditRepeatYear, w->EditStormTime, w->EditFlowK, w->EditFlowArea,
                              w->EditRunoffCoefficient};
        const TInputData before = w->state().InputData;
        // Every field after the bad one gets a new, valid value that must not be read.
        for (int i = field + 1; i < 5; ++i)
            edits[i]->setText(QStringLiteral("7"));
        // Emptying the field by keys triggers a recalculation that fails at this field.
        retype(edits[field], QString()); // empty is invalid
        QVERIFY(w->BalloonHint1->isVisible());
        QCOMPARE(w->BalloonHint1->text(), QStringLiteral("出错：") + label + QStringLiteral("数值有误，请检查！"));
        // Focus moves to the bad field, and the balloon points at the field's rectangle in global
        // coordinates.
        QCOMPARE(QApplication::focusWidget(), edits[field]);
        const QRect target(edits[field]->mapToGlobal(QPoint(0, 0)), edits[field]->size());
        QCOMPARE(w->BalloonHint1->targetRect(), target);
        QVERIFY(w->shownReport().isEmpty());
        const TInputData &after = w->state().InputData;
        const double readBefore[] = {before.A_重现期, before.A_降雨历时, before.A_流量校正系数, before.A_汇水面积,
                                     before.A_综合径流系数};
        const double readAfter[] = {after.A_重现期, after.A_降雨历时, after.A_流量校正系数, after.A_汇水面积,
                                    after.A_综合径流系数};
        // From the bad field onward the stored values still equal those from before, so reading
        // stopped at the first invalid field. The 7s typed later were never read.
        for (int i = field; i < 5; ++i)
            QCOMPARE(readAfter[i], readBefore[i]);
        QVERIFY(fx.prompter.errors.isEmpty());
    }

    void evaluatorErrorReachesTheErrorBoxAndLeavesTheReportEmpty()
    {
        WindowFixture fx;
        auto w = fx.start();
        select(*w, QStringLiteral("湖南"), QStringLiteral("长沙"));
        QVERIFY(fx.prompter.errors.isEmpty());
        QVERIFY(!w->shownReport().isEmpty());
        w->ComboBoxFormulaInCity->setFocus();
        // The first formula evaluated without error. Moving to the second sends exactly one
        // message, prefixed "错误|", to the error box, and the report is cleared.
        QTest::keyClick(w->ComboBoxFormulaInCity, Qt::Key_Down); // the formula with a broken a1
        QCOMPARE(fx.prompter.errors.size(), 1);
        QVERIFY(fx.prompter.errors.first().startsWith(QStringLiteral("错误|")));
        QVERIFY(w->shownReport().isEmpty());
    }

    void restoreOrderLetsTheChoiceCityReplaceTheRestoredReturnPeriod()
    {
        WindowFixture fx;
        // The saved P is 7, yet 2 is expected. The choice city's list is applied after the inputs
        // and writes its first item into the field.
        fx.writeOptions(QStringLiteral("[LASTDATA]\n省=浙江\n市=宁波\n公式编号=1\n重现期=7\n降雨历时=20\n"
                                       "流量校正系数=1.5\n汇水面积=800\n综合径流系数=0.9\n"));
        auto w = fx.start();
        QCOMPARE(w->ListBoxProvince->currentItem()->text(), QStringLiteral("浙江"));
        QCOMPARE(w->ListBoxCity->currentItem()->text(), QStringLiteral("宁波"));
        QCOMPARE(w->EditRepeatYear->text(), QStringLiteral("2")); // the city came after the inputs
        QCOMPARE(w->EditStormTime->text(), QStringLiteral("20"));
        QCOMPARE(w->EditFlowK->text(), QStringLiteral("1.5"));
        QCOMPARE(w->EditFlowArea->text(), QStringLiteral("800"));
        QCOMPARE(w->EditRunoffCoefficient->text(), QStringLiteral("0.9"));
        QVERIFY(w->shownReport().contains(QStringLiteral("P = 2年")));
    }

    void savedFormulaNumberSelectsThatFormulaElseTheFirst_data()
    {
        // 公式编号 is a 0-based index into the city's list. Anything that is not a valid index selects
        // the first formula.
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("selected");
        QTest::newRow("second") << "1" << 1;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("past the end") << "9" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("missing") << "" << 0;
    }
    void savedFormulaNumberSelectsThatFormulaElseTheFirst()
    {
        QFETCH(QString, number);
        QFETCH(int, selected);
        WindowFixture fx;
        fx.writeOptions(QStringLiteral("[LASTDATA]\n省=安徽\n市=合肥\n公式编号=%1\n").arg(number));
        auto w = fx.start();
        QCOMPARE(w->ComboBoxFormulaInCity->currentIndex(), selected);
        // Index 1 is 合肥's second formula. Each case checks the report as well as the list index.
        const QString expected = selected == 1 ? QStringLiteral("q=1700/(t+10)^0.7") : QStringLiteral("q=2011(1+0.811lgP)");
        QVERIFY2(w->shownReport().contains(expected), qPrintable(w->shownReport()));
    }

    void unknownSavedProvinceOrCityFallsBackToTheFirst()
    {
        WindowFixture fx;
        // 东莞 is not a city of 广东, so the first city, 广州, is selected. Although 广州 has two
        // formulas, the saved number 1 is not applied there: index 0 is expected.
        fx.writeOptions(QStringLiteral("[LASTDATA]\n省=广东\n市=东莞\n公式编号=1\n重现期=abc\n"));
        auto w = fx.start();
        QCOMPARE(w->ListBoxProvince->currentItem()->text(), QStringLiteral("广东"));
        QCOMPARE(w->ListBoxCity->currentItem()->text(), QStringLiteral("广州"));
        QCOMPARE(w->ComboBoxFormulaInCity->currentIndex(), 0);
        // An invalid saved number is restored as it was and reported by the balloon.
        QCOMPARE(w->EditRepeatYear->text(), QStringLiteral("abc"));
        QVERIFY(w->shownReport().isEmpty());

        WindowFixture other;
        // An unknown province falls back to the first province in the list, 安徽.
        other.writeOptions(QStringLiteral("[LASTDATA]\n省=火星\n市=合肥\n"));
        auto w2 = other.start();
        QCOMPARE(w2->ListBoxProvince->currentItem()->text(), QStringLiteral("安徽"));
        QCOMPARE(w2->ListBoxCity->currentItem()->text(), QStringLiteral("合肥"));
    }

    void selectionAndInputsSurviveARestart()
    {
        WindowFixture fx;
        {
            auto w = fx.start();
            select(*w, QStringLiteral("广东"), QStringLiteral("广州"));
            w->ComboBoxFormulaInCity->setFocus();
            QTest::keyClick(w->ComboBoxFormulaInCity, Qt::Key_Down);
            retype(w->EditRepeatYear, QStringLiteral("5"));
            retype(w->EditFlowArea, QStringLiteral("1200.50"));
        }
        const QString ini = fx.optionsText();
        const QStringList keys = {"省=广东", "市=广州", "公式编号=1", "重现期=5", "降雨历时=10", "流量校正系数=1",
                                  "汇水面积=1200.50", "综合径流系数=0.65"};
        // Each key is searched for from the previous match, so the loop checks both presence and
        // order after [LASTDATA].
        qsizetype at = ini.indexOf(QStringLiteral("[LASTDATA]"));
        QVERIFY(at >= 0);
        for (const QString &k : keys) { // present, in this order
            const qsizetype next = ini.indexOf(k, at);
            QVERIFY2(next > at, qPrintable(k + QStringLiteral(" in\n") + ini));
            at = next;
        }
        auto w = fx.start();
        QCOMPARE(w->ListBoxCity->currentItem()->text(), QStringLiteral("广州"));
        QCOMPARE(w->ComboBoxFormulaInCity->currentIndex(), 1);
        QCOMPARE(w->EditRepeatYear->text(), QStringLiteral("5"));
        // "1200.50" comes back exactly as typed, with the trailing zero kept.
        QCOMPARE(w->EditFlowArea->text(), QStringLiteral("1200.50"));
        QVERIFY(w->shownReport().contains(QStringLiteral("P = 5年")));
        QVERIFY(w->shownReport().contains(QStringLiteral("q=2100(1+0.8lgP)")));
    }

    void exitMenuRunsTheSameShutdownAsTheCloseBox()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString temp = w->state().TempDatabaseFile;
        QVERIFY(QFile::exists(temp));
        // The temporary database copy lives in the fixture's temporary folder, which must be empty
        // once the window is gone.
        QVERIFY(temp.startsWith(fx.tempFolder()));
        w->Menu_Exit->trigger();
        QVERIFY(!w->isVisible()); // closed like the close box
        w.reset();                // the loop ends, the window is destroyed
        QVERIFY(!QFile::exists(temp));
        QVERIFY(fx.optionsText().contains(QStringLiteral("省=安徽")));
        QVERIFY(QDir(fx.tempFolder()).entryList(QDir::Files).isEmpty());
    }

    void unwritableSettingsDoNotKeepTheTemporaryCopy()
    {
        WindowFixture fx;
        auto w = fx.start();
        const QString temp = w->state().TempDatabaseFile;
        // Pointing the settings path into a missing folder makes saving fail. Destroying the
        // window must still remove the temporary copy.
        w->state().OptionsIniPath = fx.settingsFolder() + QStringLiteral("no/such/folder/options.ini");
        w.reset();
        QVERIFY(!QFile::exists(temp));
    }

    void damagedDatabaseEndsTheProgramWithABox()
    {
        WindowFixture fx;
        StartupOptions options;
        options.databaseSource = fx.databasePath();
        // The window is built directly with a wrong password instead of through fx.start(), so
        // start-up fails while opening the database.
        options.databasePassword = QByteArrayLiteral("wrong password");
        options.settingsFolder = fx.settingsFolder();
        options.appDir = QDir::tempPath() + QLatin1Char('/');
        options.tempFolder = fx.tempFolder();
        {
            TFormRozavOzad w(fx.prompter, fx.opener, options);
            QVERIFY(w.startupEnded());
            // Exactly one error box appears, and nothing is left in the temporary folder.
            QCOMPARE(fx.prompter.errors.size(), 1);
            QVERIFY(fx.prompter.errors.first().startsWith(QStringLiteral("错误|出错：")));
        }
        QVERIFY(QDir(fx.tempFolder()).entryList(QDir::Files).isEmpty());
        // The options file stays empty because no values were written.
        QVERIFY(fx.optionsText().isEmpty()); // the last run's values are not overwritten by nothing
    }

    void listTooltipsFollowTheItemUnderTheMouse()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QListWidget *list = w->ListBoxProvince;
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseMove(list->viewport(), second.center());
        // The tooltip follows the item under the mouse. Below the last item it is cleared. QTRY is
        // used because the tooltip updates through events.
        QTRY_COMPARE(list->toolTip(), QStringLiteral("北京"));
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        QTest::mouseMove(list->viewport(), QPoint(last.center().x(), last.bottom() + 5));
        QTRY_COMPARE(list->toolTip(), QString());
    }

    void listRowsAreOneAndAHalfFontHeights()
    {
        WindowFixture fx;
        auto w = fx.start();
        for (QListWidget *list : {w->ListBoxProvince, w->ListBoxCity})
            QCOMPARE(list->visualItemRect(list->item(0)).height(), 18);
    }

    void layoutMatchesTheDesignAndStretchesToTheRight()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Design geometry at the starting size. The maximize button is not offered.
        QCOMPARE(w->centralWidget()->size(), QSize(459, 591));
        QCOMPARE(w->ListBoxProvince->geometry(), QRect(8, 26, 90, 235));
        QCOMPARE(w->ListBoxCity->geometry(), QRect(105, 26, 90, 209));
        QCOMPARE(w->PanelFormula->geometry(), QRect(210, 56, 228, 42));
        QCOMPARE(w->Label_Notice->geometry(), QRect(210, 104, 228, 20));
        QCOMPARE(w->EditRunoffCoefficient->geometry(), QRect(333, 240, 105, 20));
        QCOMPARE(w->Memo_Result->geometry(), QRect(4, 278, 451, 309));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));

        // Growing by 100×50: the central widget, the formula panel and the memo widen by exactly
        // 100 (228→328, 451→551) and the memo grows 50 taller (309→359). The province list keeps
        // its width of 90.
        w->resize(w->width() + 100, w->height() + 50);
        QTRY_COMPARE(w->centralWidget()->width(), 559);
        QCOMPARE(w->PanelFormula->width(), 328);
        QCOMPARE(w->EditFlowK->width(), 205);
        QCOMPARE(w->ComboBoxFormulaInCity->width(), 272);
        QCOMPARE(w->ListBoxProvince->width(), 90);
        QCOMPARE(w->Memo_Result->geometry(), QRect(4, 278, 551, 359));
        // After a resize the denominator stands at half the bottom width until the next formula.
        QCOMPARE(w->PanelFormula->LabelFormulaBottom1->width(), w->PanelFormula->PanelBottom->width() / 2);
    }

    void denominatorAndExponentAreCentredUnderTheNumerator()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        retype(w->EditStormTime, QStringLiteral("10")); // recalculates: the formula is drawn again
        const FormulaPanel *panel = w->PanelFormula;
        const QLabel *top = panel->LabelFormulaTop;
        const QLabel *b1 = panel->LabelFormulaBottom1;
        const QLabel *b2 = panel->LabelFormulaBottom2;
        QCOMPARE(top->height(), 20); // 42 div 2 - 1
        // w1 and w2 are the widths of the rendered denominator and exponent texts, not of their
        // labels.
        const int w1 = b1->fontMetrics().horizontalAdvance(b1->text());
        const int w2 = b2->fontMetrics().horizontalAdvance(b2->text());
        // Positions in PanelMid: the group (denominator then exponent) and the numerator label.
        const int groupLeft = panel->PanelBottom->x() + b1->x() + b1->width() - w1;
        // Centres are compared doubled to avoid halving. For example, groupLeft 50, w1 40 and w2
        // 20 give 160, a centre of 80. The allowed 3 is 1.5 pixels of real offset.
        const int groupCentre2 = 2 * groupLeft + w1 + w2;
        const int topCentre2 = 2 * top->x() + top->width();
        QVERIFY2(qAbs(groupCentre2 - topCentre2) <= 3, qPrintable(QStringLiteral("%1 vs %2").arg(groupCentre2).arg(topCentre2)));
    }

    void tabulatedIntensityShowsACaptionInsteadOfTheFraction()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // For 南京 the default duration is in the intensity table, so the panel shows a caption in
        // place of the fraction, and q comes from the table.
        select(*w, QStringLiteral("江苏"), QStringLiteral("南京"));
        QVERIFY(fx.prompter.errors.isEmpty());
        QVERIFY(!w->PanelFormula->caption().isEmpty());
        QVERIFY(!w->PanelFormula->LabelFormulaTop->isVisible());
        QVERIFY(!w->PanelFormula->LabelFormulaLeft->isVisible());
        QVERIFY2(w->shownReport().contains(QStringLiteral("暴雨强度q = 333.333(L/S.ha)")), qPrintable(w->shownReport()));
        // A duration outside the table: back to the fraction, caption cleared.
        retype(w->EditStormTime, QStringLiteral("20"));
        QCOMPARE(w->PanelFormula->caption(), QString());
        QVERIFY(w->PanelFormula->LabelFormulaTop->isVisible());
        QCOMPARE(w->PanelFormula->LabelFormulaTop->text(), QStringLiteral("2989.3(1+0.671lgP)"));
    }

    void unknownCalculationKindGivesAnEmptyReportWithoutError()
    {
        WindowFixture fx;
        auto w = fx.start();
        // 苏州's calculation kind is unknown: no report and no error box, though the notice still
        // marks it as automatic.
        select(*w, QStringLiteral("江苏"), QStringLiteral("苏州"));
        QVERIFY(w->shownReport().isEmpty());
        QVERIFY(fx.prompter.errors.isEmpty());
        QCOMPARE(w->Label_Notice->text(), QStringLiteral("共包括1个公式 [按P-t自动计算]"));
    }

    void tabVisitsTheControlsInTheDesignedOrder()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        w->ListBoxProvince->setFocus();
        // Each Tab is sent to whichever widget currently has focus and must land on the next
        // widget in this list.
        const QList<QWidget *> order = {w->ListBoxCity, w->ComboBoxFormulaInCity, w->EditRepeatYear,
                                        w->EditStormTime, w->EditFlowK, w->EditFlowArea, w->buttonAdd,
                                        w->ButtonModify, w->EditRunoffCoefficient, w->Memo_Result};
        for (QWidget *expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // For a choice city the list takes the field's place in the order.
        select(*w, QStringLiteral("浙江"), QStringLiteral("宁波"));
        // The formula list is enabled explicitly so it can take focus whatever state the city
        // leaves it in. The next Tab then goes to the return-period list.
        w->ComboBoxFormulaInCity->setEnabled(true);
        w->ComboBoxFormulaInCity->setFocus();
        QTest::keyClick(w->ComboBoxFormulaInCity, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->ComboBoxRepeatYear);
    }

    void repeatYearItemsAreDrawnCentredAtTheTop()
    {
        QComboBox combo;
        combo.addItems({QStringLiteral("10")});
        RepeatYearDelegate delegate;
        QStyleOptionViewItem option;
        option.initFrom(&combo);
        option.rect = QRect(0, 0, 145, 40);
        option.font = combo.font();
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        // The image starts fully red, so any red pixel left after painting shows that part of the
        // row was not painted.
        image.fill(Qt::red); // whatever the delegate leaves unpainted stays red
        {
            QPainter painter(&image);
            delegate.paint(&painter, option, combo.model()->index(0, 0));
        }
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                QVERIFY(px != qRgb(255, 0, 0)); // the whole row is filled
                // Pixels with gray below 160 count as text. Their bounding box is gathered into
                // left, right, top and bottom.
                if (qGray(px) < 160) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
            }
        QVERIFY(right > left);
        // A centred text has left+right close to the width. The tolerance of 4 allows a 2-pixel
        // offset.
        QVERIFY2(qAbs((left + right) - image.width()) <= 4, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        // The whole text must lie in the upper half of the 40-pixel row.
        QVERIFY2(bottom < image.height() / 2, "text at the top of the row");
    }

    void formulaPanelContextMenuOpensThePopup()
    {
        WindowFixture fx;
        auto w = fx.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The event is sent directly to the panel, so the menu opens without a real right click.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), w->PanelFormula->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(w->PanelFormula, &e);
        QTRY_VERIFY(w->PopupMenu1->isVisible());
        QStringList texts;
        for (QAction *a : w->PopupMenu1->actions())
            if (!a->isSeparator())
                texts << a->text() + QLatin1Char('#') + QString::number(TFormRozavOzad::tagOf(a));
        QCOMPARE(texts, (QStringList{"保存图片(BMP格式)...#1", "保存图片(JPG格式)...#2", "保存图片(PNG格式)...#3",
                                     "编辑公式#0", "删除公式#0"}));
        // The popup is hidden so it does not stay open after the test.
        w->PopupMenu1->hide();
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
