// The balloon hint and the real message boxes, offscreen.
#include "platform/widgets/BalloonHint.h"
#include "platform/widgets/QtPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {
// Answers the next modal message box by clicking one of its buttons, and records what it showed.
struct BoxAnswer {
    // The button to press once the box has been found; Ok unless the test sets another.
    QMessageBox::StandardButton click = QMessageBox::Ok;
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> seenButtons;
    bool answered = false;

    // The call that opens a box does not return until the box closes, so arm must come before that
    // call. The queued poll then runs inside the box's own event loop.
    void arm()
    {
        QTimer::singleShot(0, [this] { poll(); });
    }
    void poll()
    {
        // Until the box is shown there is either no modal widget or one that is not a QMessageBox,
        // so polling is repeated every 10 ms.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { poll(); });
            return;
        }
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        // Maps each button back to its StandardButton, so a test can check which choices the box
        // offered.
        for (QAbstractButton *b : box->buttons())
            seenButtons << box->standardButton(b);
        answered = true;
        // The click closes the box and returns control to the code that opened it.
        QTest::mouseClick(box->button(click), Qt::LeftButton);
    }
};
}

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    // The target sits at y=150 with height 20, so target.bottom() is 169 (QRect counts
    // top+height-1). The pointer tip must therefore sit on row 170, the first row below the
    // target, and within the target's left-to-right span.
    void balloonShowsTextBelowTargetWithPointerIntoIt()
    {
        QWidget host;
        host.resize(300, 200);
        host.move(100, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        BalloonHint hint(&host);
        const QRect target(150, 150, 105, 20);
        hint.showHint(QStringLiteral("出错：[重现期P]数值有误，请检查！"), target, 0, BalloonHint::Icon::Error);
        QVERIFY(hint.isVisible());
        QCOMPARE(hint.text(), QStringLiteral("出错：[重现期P]数值有误，请检查！"));
        QCOMPARE(hint.targetRect(), target);
        // The pointer touches the target from below, within its width.
        const QPoint tip = hint.pointerTip();
        QVERIFY2(tip.x() >= target.left() && tip.x() <= target.right(), qPrintable(QString::number(tip.x())));
        QCOMPARE(tip.y(), target.bottom() + 1);
        // The whole text fits: the balloon is wider than the text alone.
        QVERIFY(hint.width() > hint.fontMetrics().horizontalAdvance(hint.text()));
    }

    // The target lies 20 pixels above the bottom of the available screen area, leaving no room for
    // the balloon below. The balloon must go above the target, with its tip on the row just above
    // it, and stay entirely on the screen.
    void balloonFlipsAboveATargetAtTheBottomOfTheScreen()
    {
        BalloonHint hint;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect target(screen.left() + 40, screen.bottom() - 20, 100, 20);
        hint.showHint(QStringLiteral("text"), target, 0);
        QVERIFY(hint.geometry().bottom() < target.top());
        QCOMPARE(hint.pointerTip().y(), target.top() - 1);
        QVERIFY(screen.contains(hint.geometry()));
    }

    // The second showHint replaces the text, and its 50 ms time replaces the 60-second time. QTRY
    // waits at most 5 seconds for the hint to hide, so only the 50 ms timer can make the check
    // pass.
    void balloonHidesItselfAfterItsTimeAndANewHintReplacesTheOld()
    {
        BalloonHint hint;
        hint.showHint(QStringLiteral("first"), QRect(50, 50, 10, 10), 60000);
        hint.showHint(QStringLiteral("second"), QRect(60, 60, 10, 10), 50);
        QCOMPARE(hint.text(), QStringLiteral("second"));
        QVERIFY(hint.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!hint.isVisible(), 5000);
    }

    // A left click in the middle of the hint hides it at once, with no wait for the event loop.
    void balloonHidesOnClick()
    {
        BalloonHint hint;
        hint.showHint(QStringLiteral("click me"), QRect(50, 50, 10, 10), 0);
        QVERIFY(hint.isVisible());
        QTest::mouseClick(&hint, Qt::LeftButton, {}, QPoint(hint.width() / 2, hint.height() / 2));
        QVERIFY(!hint.isVisible());
    }

    // Each row gives the prompter call to make, the button to press, the expected icon, whether
    // Cancel must be offered, and the expected result. Only confirm sets the result; the error and
    // information rows leave it at its initial true.
    void prompterBoxesCarryCaptionIconAndButtons_data()
    {
        QTest::addColumn<int>("kind"); // 0 error, 1 information, 2 confirm
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("hasCancel");
        QTest::addColumn<bool>("expected");
        QTest::newRow("error") << 0 << int(QMessageBox::Ok) << int(QMessageBox::Critical) << false << true;
        QTest::newRow("information") << 1 << int(QMessageBox::Ok) << int(QMessageBox::Information) << false << true;
        QTest::newRow("confirm ok") << 2 << int(QMessageBox::Ok) << int(QMessageBox::Question) << true << true;
        QTest::newRow("confirm cancel") << 2 << int(QMessageBox::Cancel) << int(QMessageBox::Question) << true << false;
    }
    void prompterBoxesCarryCaptionIconAndButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, click);
        QFETCH(int, icon);
        QFETCH(bool, hasCancel);
        QFETCH(bool, expected);
        QtPrompter prompter;
        BoxAnswer answer;
        answer.click = QMessageBox::StandardButton(click);
        // Armed before the call, because each prompter call blocks inside a modal box until
        // BoxAnswer clicks a button.
        answer.arm();
        bool result = true;
        const QString text = QStringLiteral("出错：示例");
        const QString caption = QStringLiteral("确认");
        if (kind == 0)
            prompter.error(text, caption);
        else if (kind == 1)
            prompter.information(text, caption);
        else
            result = prompter.confirm(text, caption);
        QVERIFY(answer.answered);
        QCOMPARE(answer.seenText, text);
        QCOMPARE(answer.seenTitle, caption);
        QCOMPARE(int(answer.seenIcon), icon);
        // Only the confirm rows expect Cancel to be offered; the error and information boxes must
        // not have it.
        QCOMPARE(answer.seenButtons.contains(QMessageBox::Cancel), hasCancel);
        QCOMPARE(result, expected);
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
