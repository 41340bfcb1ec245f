/*
 * Drives PictureExport against a real FormulaPanel shown in a window, with fakes standing in for
 * the save dialog and the desktop opener, so BMP1Click runs unattended while the test records the
 * name and type offered and every URL opened. Each test gets a fresh temporary folder and window
 * from init, and cleanup destroys them again. The checks cover the chosen file type overriding the
 * typed extension, a cancel or a blank name writing nothing, 24-bit pictures at the panel's size,
 * the JPEG quantiser, unknown extensions, and a failed write raising AppError.
 */
#include "display/FormulaPanel.h"
#include "display/PictureExport.h"
#include "display/PictureFileChooser.h"
#include "platform/AppError.h"
#include "platform/DesktopOpener.h"
#include "support/TestFiles.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

// Records each URL instead of opening it, so tests can assert exactly one file was opened, or
// none.
class RecordingOpener : public DesktopOpener {
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};

// Answers the save dialog as the user would: a name and a type.
class AnsweringChooser : public PictureFileChooser {
public:
    // Returns whatever answer holds; left unset it is an empty optional, which the exporter treats
    // as a cancelled dialog.
    std::optional<PictureFileChoice> choose(QWidget *, const QString &defaultName, int typeIndex) override
    {
        shownName = defaultName;
        shownType = typeIndex;
        return answer;
    }
    std::optional<PictureFileChoice> answer;
    QString shownName;
    int shownType = 0;
};

// The five pieces: left, top, bottom1, bottom2 and right.
FormulaPieces designPieces()
{
    return {QStringLiteral("i = "), QStringLiteral("2011(1+0.811lgP)"), QStringLiteral("(t+8)"),
            QStringLiteral("0.711"), QStringLiteral("L/s.ha")};
}

} // namespace

class PictureExportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<QWidget> window;
    // Owned by window as its parent, so resetting window also deletes the panel.
    FormulaPanel *panel = nullptr;

    QString path(const QString &name) const { return tmp->filePath(name); }

private slots:
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        window = std::make_unique<QWidget>();
        window->resize(460, 120);
        panel = new FormulaPanel(window.get());
        // 228 by 42 is the picture size the export tests expect.
        panel->setGeometry(210, 56, 228, 42);
        panel->showPieces(designPieces());
        window->show();
        // Waits until the window is on screen, so grabbing the panel renders real pixels.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // Window first, then the folder, in reverse of init.
        window.reset();
        tmp.reset();
    }

    void theChosenTypeDecidesTheFormat_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        // tag is the type offered in the dialog, type the one chosen (1 bmp, 2 jpg, 3 png);
        // written is the typed name with the chosen type's extension in place of or added to its
        // own.
        QTest::newRow("JPG entry, PNG type") << 2 << "暴雨强度公式[广东-广州-公式一 自定义].jpg" << 3
                                             << "暴雨强度公式[广东-广州-公式一 自定义].png" << QByteArray("png");
        QTest::newRow("bmp name, JPG type") << 1 << "公式.bmp" << 2 << "公式.jpg" << QByteArray("jpeg");
        QTest::newRow("no extension") << 3 << "公式" << 1 << "公式.bmp" << QByteArray("bmp");
        // The dot in the folder name must not count as an extension, so ".png" is appended.
        QTest::newRow("dot in the folder only") << 1 << "a.b/公式" << 3 << "a.b/公式.png" << QByteArray("png");
    }
    void theChosenTypeDecidesTheFormat()
    {
        QFETCH(int, tag);
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        // Needed for the "a.b/公式" row, whose folder has to exist before writing.
        QVERIFY(QDir(tmp->path()).mkpath("a.b"));
        AnsweringChooser chooser;
        RecordingOpener opener;
        chooser.answer = PictureFileChoice{path(typed), type};
        PictureExport(panel, chooser, opener).BMP1Click(tag, "广东", "广州", "公式一 自定义");

        // Indexed by tag: the offered name is "暴雨强度公式[province-city-formula]" plus the extension
        // of the type offered.
        static const char *const ext[] = {"", ".bmp", ".jpg", ".png"};
        QCOMPARE(chooser.shownName, QString("暴雨强度公式[广东-广州-公式一 自定义]") + ext[tag]);
        QCOMPARE(chooser.shownType, tag);
        // QImageReader judges the format from the file's content, so this checks the real
        // encoding, not just the name.
        QCOMPARE(QImageReader(path(written)).format(), format);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path(written))});
        if (written != typed)
            QVERIFY(!QFile::exists(path(typed)));
    }

    void cancelOrABlankNameSavesNothing()
    {
        AnsweringChooser chooser;
        RecordingOpener opener;
        PictureExport exporter(panel, chooser, opener);
        // First call with no answer, i.e. cancel; second with a name of only blanks.
        exporter.BMP1Click(1, "P", "C", "F");
        chooser.answer = PictureFileChoice{"   ", 1};
        exporter.BMP1Click(1, "P", "C", "F");
        QVERIFY(opener.opened.isEmpty());
        // An empty folder proves neither call wrote a file.
        QVERIFY(QDir(tmp->path()).isEmpty());
    }

    void picturesAre24BitAtThePanelSize()
    {
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("f.bmp")));
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("f.PnG")));
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("f.Jpg")));

        const QByteArray bmp = readAll(path("f.bmp"));
        QVERIFY(bmp.startsWith("BM"));
        // Bytes 28-29 of a BMP header hold the bits per pixel, little-endian.
        QCOMPARE(quint8(bmp[28]) | quint8(bmp[29]) << 8, 24); // bits per pixel

        const QByteArray png = readAll(path("f.PnG"));
        // The IHDR chunk type sits at offset 12; bit depth and colour type follow at 24 and 25.
        QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(int(quint8(png[24])), 8); // bit depth
        QCOMPARE(int(quint8(png[25])), 2); // colour type RGB

        // Quality 90 scales the first luminance quantiser (16) down to 3; the default would give 8.
        const QByteArray jpg = readAll(path("f.Jpg"));
        // The DQT marker; dqt+5 skips the marker, the two length bytes and the precision/table
        // byte to reach the first entry.
        const qsizetype dqt = jpg.indexOf(QByteArray("\xFF\xDB", 2));
        QVERIFY(dqt > 0);
        QCOMPARE(int(quint8(jpg[dqt + 5])), 3);

        for (const char *name : {"f.bmp", "f.PnG", "f.Jpg"})
            QCOMPARE(QImage(path(name)).size(), QSize(228, 42));
    }

    void anotherExtensionWritesNothing()
    {
        // An unknown extension still returns true, yet no file is created.
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("f.gif")));
        QVERIFY(!QFile::exists(path("f.gif")));
    }

    void thePictureFollowsThePanelsSize()
    {
        window->resize(560, 120);
        // The panel widens by 100, so the picture must be 328 wide.
        panel->resize(panel->width() + 100, panel->height());
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("wide.png")));
        QCOMPARE(QImage(path("wide.png")).size(), QSize(328, 42));
    }

    void thePictureHoldsWhatThePanelShows()
    {
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("fraction.png")));
        // The panel now shows a one-line caption in place of the fraction.
        panel->showCaption(QStringLiteral("q = 123.456 (L/s.ha)"));
        QVERIFY(PictureExport::SaveFormulaImage(panel, path("table.png")));

        const QImage fraction(path("fraction.png"));
        const QImage table(path("table.png"));
        // The grab passes through RGB888 so it matches the 24-bit file.
        QCOMPARE(table, panel->grab().toImage().convertToFormat(QImage::Format_RGB888).convertToFormat(table.format()));
        QVERIFY(table != fraction);
        // Text was drawn: some pixel differs from the background.
        const QRgb background = table.pixel(0, 0);
        // The loop stops at the first pixel that differs.
        bool drawn = false;
        for (int y = 0; y < table.height() && !drawn; ++y)
            for (int x = 0; x < table.width() && !drawn; ++x)
                drawn = table.pixel(x, y) != background;
        QVERIFY(drawn);
    }

    void aFailedWriteRaisesAndOpensNothing()
    {
        AnsweringChooser chooser;
        RecordingOpener opener;
        // The "missing" folder is never created, so the write fails.
        chooser.answer = PictureFileChoice{path("missing/f.png"), 3};
        bool raised = false;
        try {
            PictureExport(panel, chooser, opener).BMP1Click(3, "P", "C", "F");
        } catch (const AppError &e) {
            raised = true;
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(raised);
        QVERIFY(opener.opened.isEmpty());
    }
};

// Runs the test object's private slots as tests; the moc include supplies the Q_OBJECT code.
QTEST_MAIN(PictureExportTest)
#include "picture_export_test.moc"
