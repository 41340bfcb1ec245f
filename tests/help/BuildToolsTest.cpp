// The build-time renderers refuse to produce a picture or a manual with something missing.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// Outcome of one tool run. exitCode stays -1 when the process timed out or ended abnormally, so
// any check for a zero exit fails.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Starts the program with the offscreen Qt platform so it can render without a display, and waits
// up to 60 seconds. It returns the exit code and standard error, or the default ToolRun on timeout
// or crash.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// ASSERT_TRUE in a void helper returns only from this helper when the open fails. The calling test
// carries on, and its later checks are what fail.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Builds count numbered paragraphs of the same sentence, numbered from 1. The tests control how
// much text a renderer must fit by choosing count.
QString paragraphs(int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<p>第%1行：径流系数按地面种类取值。</p>").arg(i + 1);
    return html;
}
}

// Two paragraphs must fit in 385 by 65 pixels. The result must be a 1-bit image of exactly that
// size, with black ink somewhere in the first 30 rows and an all-white last row.
TEST(PictureRenderer, WritesAOneBitPictureOfExactlyTheAskedSize)
{
    QTemporaryDir dir;
    writeText(dir.filePath(u"k.html"_qs), paragraphs(2));
    const QString png = dir.filePath(u"k.png"_qs);
    const ToolRun run = runTool(QStringLiteral(PLUVEXA_PICTURES_TOOL),
                            {u"--input"_qs, dir.filePath(u"k.html"_qs), u"--width"_qs, u"385"_qs,
                             u"--height"_qs, u"65"_qs, u"--output"_qs, png});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(385, 65));
    EXPECT_EQ(image.depth(), 1);
    // Ink in the top half (the two lines), a white bottom row.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bool inkAtTop = false;
    for (int y = 0; y < 30 && !inkAtTop; ++y)
        for (int x = 0; x < rgb.width() && !inkAtTop; ++x)
            inkAtTop = rgb.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(inkAtTop);
    for (int x = 0; x < rgb.width(); ++x)
        ASSERT_EQ(rgb.pixel(x, rgb.height() - 1), qRgb(255, 255, 255)) << "x=" << x;
}

// Five paragraphs need more than 65 pixels, so the tool must exit non-zero, say in its errors what
// it needs, and leave no picture file behind.
TEST(PictureRenderer, FailsWhenTheTextDoesNotFitTheHeight)
{
    QTemporaryDir dir;
    writeText(dir.filePath(u"long.html"_qs), paragraphs(5));
    const QString png = dir.filePath(u"long.png"_qs);
    const ToolRun run = runTool(QStringLiteral(PLUVEXA_PICTURES_TOOL),
                            {u"--input"_qs, dir.filePath(u"long.html"_qs), u"--width"_qs, u"385"_qs,
                             u"--height"_qs, u"65"_qs, u"--output"_qs, png});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(u"needs"_qs)) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(png));
}

// The first run must write a file starting with the "%PDF-" header. The file is removed before the
// second run, so the final check proves that a missing picture produces no PDF at all.
TEST(ManualTypesetter, WritesAPdfAndRefusesAMissingPicture)
{
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath(u"shot.png"_qs)));
    const QString pdf = dir.filePath(u"软件说明书Ver1.00.pdf"_qs);

    writeText(dir.filePath(u"good.html"_qs), u"<h1>说明书</h1><img src=\"shot.png\">"_qs + paragraphs(3));
    ToolRun run = runTool(QStringLiteral(PLUVEXA_MANUAL_TOOL),
                      {u"--input"_qs, dir.filePath(u"good.html"_qs), u"--output"_qs, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    written.close();
    ASSERT_TRUE(QFile::remove(pdf));

    writeText(dir.filePath(u"hole.html"_qs), u"<h1>说明书</h1><img src=\"missing.png\">"_qs);
    run = runTool(QStringLiteral(PLUVEXA_MANUAL_TOOL),
                  {u"--input"_qs, dir.filePath(u"hole.html"_qs), u"--output"_qs, pdf});
    EXPECT_NE(run.exitCode, 0);
    // The error text must name the missing picture so the broken reference can be found.
    EXPECT_TRUE(run.errors.contains(u"missing.png"_qs)) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}
