/*
 * Drives the add/modify formula dialog through simulated keys and clicks. The tests check how its
 * three lists relabel the expression panel, and how OK validates the fields in order and reports
 * only the first bad one in a balloon hint. They also cover how the share check box resizes the
 * window and manages attachments, and how preset fills the dialog for add or modify. Each test
 * builds a fresh dialog through makeDialog, which hands it the fixture's ScriptedPrompter and a
 * ScriptedChooser that serves file lists from the fixture's rounds. init resets both before every
 * test, so answers and queued file lists never carry over from one test to the next.
 */
#include "editing/UnitAddModifyFormula.h"
#include "platform/Prompter.h"
#include "platform/widgets/BalloonHint.h"
#include "editing/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Stands in for the file picker: each chooseFiles call takes the next queued list off the front of
// the shared rounds, and returns an empty list once they have run out.
class ScriptedChooser : public AttachmentChooser {
public:
    explicit ScriptedChooser(QList<QStringList> *rounds) : m_rounds(rounds) {}
    QStringList chooseFiles(QWidget *) override { return m_rounds->isEmpty() ? QStringList() : m_rounds->takeFirst(); }

private:
    // Not owned: it points at the fixture's rounds, which outlives every dialog because each
    // dialog is a local of a single test function.
    QList<QStringList> *m_rounds;
};

void selectItem(QComboBox *box, int index)
{
    // As the user does it: from the first item, one arrow key per step.
    box->setFocus();
    // Home resets the list to its first item, so the number of Down presses equals the wanted
    // index whatever the list showed before.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

// Gives every enabled place and parameter field the same non-numeric text, so OK passes validation
// unless a test spoils one field afterwards; letters are accepted, as
// okAcceptsAnyTextIncludingLettersAndADisabledPlace shows.
void fillAll(TFormAddModifyFormula &d)
{
    for (QLineEdit *e : {d.EditProvince, d.EditCity, d.Edit_a1_1, d.Edit_c_1, d.Edit_b_1, d.Edit_n_1}) {
        if (!e->isEnabled())
            continue; // the user cannot type there
        // Clearing first replaces any preset text instead of typing after it.
        e->clear();
        QTest::keyClicks(e, "x1");
    }
}

} // namespace

class AddModifyDialogTest : public QObject {
    Q_OBJECT

private:
    ScriptedPrompter prompter;
    QList<QStringList> rounds;

    std::unique_ptr<TFormAddModifyFormula> makeDialog()
    {
        auto d = std::make_unique<TFormAddModifyFormula>(prompter);
        d->setAttachmentChooser(std::make_unique<ScriptedChooser>(&rounds));
        return d;
    }

private slots:
    void init()
    {
        prompter = ScriptedPrompter();
        rounds.clear();
    }

    // Each row pairs a style, unit and log index with the six texts expected. Unit 0 shows q= and
    // 167A1, the other units i= and A1. Style one wraps the term in (1+ and ), style two uses " +
    // " with no closing bracket and, for q only, 167A1C as the c placeholder. Log 0 shows lgP and
    // log 1 shows lnP.
    void expressionPanelFollowsTheLists_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("log");
        QTest::addColumn<QStringList>("texts"); // qi, left, right, a1 placeholder, c placeholder, log
        QTest::newRow("style one, q") << 0 << 0 << 0 << QStringList{"q=", "(1+", ")", "167A1", "C", "lgP"};
        QTest::newRow("style one, mm/min") << 0 << 1 << 1 << QStringList{"i=", "(1+", ")", "A1", "C", "lnP"};
        QTest::newRow("style two, q") << 1 << 0 << 0 << QStringList{"q=", " + ", "", "167A1", "167A1C", "lgP"};
        QTest::newRow("style two, mm/h") << 1 << 2 << 1 << QStringList{"i=", " + ", "", "A1", "C", "lnP"};
    }
    void expressionPanelFollowsTheLists()
    {
        QFETCH(int, style);
        QFETCH(int, unit);
        QFETCH(int, log);
        QFETCH(QStringList, texts);
        auto d = makeDialog();
        d->show();
        // Start from the opposite corner so that every label has to change.
        selectItem(d->ComboBoxType_YangShi, 1 - style);
        // For unit 0 the detour goes to item 2, otherwise to item 0, so the q/i texts switch back
        // and forth in every row.
        selectItem(d->ComboBoxType_DanWei, unit == 0 ? 2 : 0);
        selectItem(d->ComboBoxType_DuiShu, 1 - log);
        selectItem(d->ComboBoxType_YangShi, style);
        selectItem(d->ComboBoxType_DanWei, unit);
        selectItem(d->ComboBoxType_DuiShu, log);
        const QStringList shown{d->Label_qi_1->text(), d->Label_LeftBracket_1->text(), d->Label_RightBracket_1->text(),
                                d->Edit_a1_1->placeholderText(), d->Edit_c_1->placeholderText(), d->Label_LGLN_1->text()};
        QCOMPARE(shown, texts);
        // The a1 and c edits also carry their placeholder text as tooltip.
        QCOMPARE(d->Edit_a1_1->toolTip(), texts[3]);
        QCOMPARE(d->Edit_c_1->toolTip(), texts[4]);
    }

    // field is the line edit's object name for findChild; message is the balloon text expected,
    // with the field's caption in brackets. In style two the c edit is captioned 167A1C for q and
    // C for the other units.
    void okRefusesTheFirstBadField_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty province") << 0 << 0 << "EditProvince" << "" << "出错：[省/直辖市]数值有误，请检查！";
        QTest::newRow("blank city") << 0 << 0 << "EditCity" << "   " << "出错：[市/地]数值有误，请检查！";
        QTest::newRow("a1 for q") << 0 << 0 << "Edit_a1_1" << "" << "出错：[167A1]数值有误，请检查！";
        QTest::newRow("a1c for q, style two") << 1 << 0 << "Edit_c_1" << "" << "出错：[167A1C]数值有误，请检查！";
        QTest::newRow("c for i, style two") << 1 << 1 << "Edit_c_1" << " " << "出错：[C]数值有误，请检查！";
        QTest::newRow("only blanks in b") << 0 << 0 << "Edit_b_1" << "   " << "出错：[b]数值有误，请检查！";
        QTest::newRow("n") << 0 << 0 << "Edit_n_1" << "" << "出错：[n]数值有误，请检查！";
        // The custom file cannot carry these: they would split or quote the field.
        QTest::newRow("bar in city") << 0 << 0 << "EditCity" << "a|b" << "出错：[市/地]数值有误，请检查！";
        QTest::newRow("leading quote in b") << 0 << 0 << "Edit_b_1" << " \"8" << "出错：[b]数值有误，请检查！";
    }
    void okRefusesTheFirstBadField()
    {
        QFETCH(int, style);
        QFETCH(int, unit);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto d = makeDialog();
        d->show();
        // Waiting for exposure gives the widgets their screen positions before the balloon's
        // target rectangle is compared.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        selectItem(d->ComboBoxType_YangShi, style);
        selectItem(d->ComboBoxType_DanWei, unit);
        fillAll(*d);
        auto *edit = d->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(text);
        // A later field is bad too: only the first one is reported.
        d->Edit_n_1->clear();
        if (field == "Edit_n_1")
            d->Edit_b_1->setText("8");
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // result() stays Rejected until the dialog is accepted, so together with the still visible
        // window this shows OK did not accept.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(d->BalloonHint1->isVisible());
        QCOMPARE(d->BalloonHint1->text(), message);
        // The balloon points at the bad edit in global coordinates, and focus moves to that edit
        // so the user can correct it.
        QCOMPARE(d->BalloonHint1->targetRect(), QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()));
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void okAcceptsAnyTextIncludingLettersAndADisabledPlace()
    {
        auto d = makeDialog();
        FormulaEntry preset;
        // placeEditable false disables both place edits, so fillAll leaves province P and the
        // empty city as preset.
        preset.placeEditable = false;
        preset.province = "P";
        preset.city = "";
        d->preset(preset, true);
        d->show();
        fillAll(*d);
        QCOMPARE(d->EditProvince->text(), QString("P"));
        // The disabled city is empty: it is checked all the same.
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        QCOMPARE(d->BalloonHint1->text(), QString("出错：[市/地]数值有误，请检查！"));
        // setText still works on a disabled edit, which is how the city is repaired here.
        d->EditCity->setText("C");
        // Letters in b pass validation and come back unchanged through entry().
        d->Edit_b_1->setText("abc");
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->entry().b, QString("abc"));
    }

    void cancelRejects()
    {
        auto d = makeDialog();
        d->show();
        fillAll(*d);
        QTest::mouseClick(d->ButtonCancle, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    void shareBoxGrowsTheWindowAndShowsTheGroup()
    {
        auto d = makeDialog();
        d->show();
        // 276 px is the height with the share group hidden; checking the box grows the window to
        // 418 px and a second click shrinks it back.
        QCOMPARE(d->height(), 276);
        QVERIFY(!d->GroupBox_Share->isVisible());
        QTest::mouseClick(d->CheckBoxShare, Qt::LeftButton);
        QCOMPARE(d->height(), 418);
        QVERIFY(d->GroupBox_Share->isVisible());
        // geometry().bottom() is the group's last pixel row, so adding 1 gives its lower edge at
        // 410, an 8 px margin above the window bottom.
        QCOMPARE(d->GroupBox_Share->geometry().bottom() + 1, 418 - 8);
        QTest::mouseClick(d->CheckBoxShare, Qt::LeftButton);
        QCOMPARE(d->height(), 276);
        QVERIFY(!d->GroupBox_Share->isVisible());
    }

    void attachmentsKeepFullPathsOnceEach()
    {
        auto d = makeDialog();
        d->show();
        QTest::mouseClick(d->CheckBoxShare, Qt::LeftButton);
        // Three Add clicks consume the three rounds in order. The first adds two files named x.txt
        // from different folders. The second repeats /a/x.txt, which is skipped, and adds /c/y.png
        // and /A/x.txt, which differs only by case and counts as a new path. The third round is
        // empty and adds nothing.
        rounds = {{"/a/x.txt", "/b/x.txt"}, {"/a/x.txt", "/c/y.png", "/A/x.txt"}, {}};
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(d->ButtonAdd, Qt::LeftButton);
        QStringList shown;
        for (int i = 0; i < d->ListBoxAboutFiles->count(); ++i)
            shown << d->ListBoxAboutFiles->item(i)->text();
        // The list shows only file names, so x.txt appears three times, while entry() keeps the
        // full paths in the order they were added.
        QCOMPARE(shown, (QStringList{"x.txt", "x.txt", "y.png", "x.txt"}));
        QCOMPARE(d->entry().attachments, (QStringList{"/a/x.txt", "/b/x.txt", "/c/y.png", "/A/x.txt"}));
    }

    void minusAsksBeforeRemovingTheSelectedFile()
    {
        auto d = makeDialog();
        d->show();
        QTest::mouseClick(d->CheckBoxShare, Qt::LeftButton);
        rounds = {{"/a/x.txt", "/c/y.png"}};
        QTest::mouseClick(d->ButtonAdd, Qt::LeftButton);

        QTest::mouseClick(d->ButtonDel, Qt::LeftButton); // nothing selected
        QVERIFY(prompter.asked.isEmpty());

        // Clicking the centre of the second item's rectangle in the viewport selects y.png as a
        // mouse user would.
        const QRect second = d->ListBoxAboutFiles->visualItemRect(d->ListBoxAboutFiles->item(1));
        QTest::mouseClick(d->ListBoxAboutFiles->viewport(), Qt::LeftButton, {}, second.center());
        prompter.answer = false;
        QTest::mouseClick(d->ButtonDel, Qt::LeftButton);
        // The prompt names the file by its shown name, not its full path, and a no answer leaves
        // both entries in place.
        QCOMPARE(prompter.asked, QStringList{"确认:确认删除\"y.png\"吗？"});
        QCOMPARE(d->ListBoxAboutFiles->count(), 2);
        prompter.answer = true;
        QTest::mouseClick(d->ButtonDel, Qt::LeftButton);
        // A yes removes the selected entry from the attachment paths as well as from the list.
        QCOMPARE(d->entry().attachments, QStringList{"/a/x.txt"});
    }

    void reopeningClearsTheSharePart()
    {
        auto d = makeDialog();
        d->show();
        fillAll(*d);
        QTest::mouseClick(d->CheckBoxShare, Qt::LeftButton);
        QTest::keyClicks(d->EditMemo, "hello");
        QTest::keyClicks(d->EditFormulaSourth, "book");
        rounds = {{"/a/x.txt"}};
        QTest::mouseClick(d->ButtonAdd, Qt::LeftButton);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The accepted entry carries the share flag set by the check box.
        QVERIFY(d->entry().share);

        // Showing the dialog again resets the share part: the window shrinks back, the box is
        // unchecked and memo, source and attachments are empty.
        d->show();
        QCOMPARE(d->height(), 276);
        QVERIFY(!d->CheckBoxShare->isChecked());
        QVERIFY(!d->GroupBox_Share->isVisible());
        const FormulaEntry e = d->entry();
        QVERIFY(e.memo.isEmpty() && e.source.isEmpty() && e.attachments.isEmpty());
        QCOMPARE(e.a1, QString("x1")); // the formula fields are the commands' business
    }

    void presetSetsCaptionPlaceAndLists()
    {
        auto d = makeDialog();
        FormulaEntry e;
        e.province = "P";
        e.city = "C";
        e.placeEditable = false;
        // Unit 2, style 1 and log 1 select the mm/h item, i=, lnP and style two's " + "; modify
        // true sets the caption, and placeEditable false disables the place edits.
        e.unitIndex = 2;
        e.styleIndex = 1;
        e.logIndex = 1;
        e.a1 = "12";
        e.c = "34";
        e.b = "5";
        e.n = "0.6";
        d->preset(e, true);
        QCOMPARE(d->windowTitle(), QString("修改"));
        QVERIFY(!d->EditProvince->isEnabled() && !d->EditCity->isEnabled());
        QCOMPARE(d->ComboBoxType_DanWei->currentText(), QString("暴雨强度 i (mm/h)"));
        QCOMPARE(d->Label_qi_1->text(), QString("i="));
        QCOMPARE(d->Label_LGLN_1->text(), QString("lnP"));
        QCOMPARE(d->Label_LeftBracket_1->text(), QString(" + "));

        // A list the type cannot decide keeps the item it shows.
        FormulaEntry keep = e;
        keep.unitIndex = FormulaEntry::KeepIndex;
        keep.styleIndex = 0;
        d->preset(keep, true);
        // The unit list stays on item 2 from the previous preset, while the style list moves to
        // item 0 and turns the left bracket back to (1+.
        QCOMPARE(d->ComboBoxType_DanWei->currentIndex(), 2);
        QCOMPARE(d->Label_LeftBracket_1->text(), QString("(1+"));

        // A default entry with modify false gives the add caption, enabled place edits, empty
        // parameters and the first unit item.
        d->preset(FormulaEntry(), false);
        QCOMPARE(d->windowTitle(), QString("添加"));
        QVERIFY(d->EditProvince->isEnabled());
        QVERIFY(d->Edit_a1_1->text().isEmpty());
        QCOMPARE(d->ComboBoxType_DanWei->currentIndex(), 0);
        QCOMPARE(d->Label_qi_1->text(), QString("q="));
    }
};

// Generates main, which creates the application object the widgets need and runs every private
// slot as a test.
QTEST_MAIN(AddModifyDialogTest)
#include "AddModifyDialogTest.moc"
