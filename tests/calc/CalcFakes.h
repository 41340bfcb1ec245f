#pragma once
// Stand-ins for the window and the database in the calculation tests.
#include "calc/Recalculation.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>
#include <memory>
#include <tuple>

// Records what a calculation path asks of the window, in order.
// textWidth measures like a 12-pixel CJK monospace font: 6 px for a character up to U+00FF,
// 12 px for any other, so the padding of the report's first column is predictable.
class RecordingView : public CalcView {
public:
    QStringList calls;
    FormulaPieces lastPieces;

    void showFormula(const FormulaPieces &pieces) override
    {
        lastPieces = pieces;
        calls << QStringLiteral("show ") + pieces.left + pieces.top + QStringLiteral("/") + pieces.bottom1
                     + QStringLiteral("^") + pieces.bottom2 + QStringLiteral(" ") + pieces.right;
    }
    void showTableCaption(const QString &caption) override { calls << QStringLiteral("caption ") + caption; }
    void clearFormulaDisplay() override { calls << QStringLiteral("clear"); }
    void selectFormulaItem(int index) override { calls << QStringLiteral("select %1").arg(index); }
    void setLastFormulaItemText(const QString &text) override { calls << QStringLiteral("last ") + text; }
    int textWidth(const QString &text) override { return MeasureText(text); }

    static int MeasureText(const QString &text)
    {
        int w = 0;
        for (const QChar c : text)
            w += c.unicode() <= 0xFF ? 6 : 12;
        return w;
    }
};

// The database reads of the calculation, from in-memory rows.
class FakeQueries : public FormulaQueries {
public:
    QMap<QPair<QString, QString>, AutoCityRow> autoCities;                 // (province, city)
    QMap<std::tuple<qint64, qint64, qint64>, SubstormRow> substorms;       // (id, P, t)
    QList<std::tuple<qint64, qint64, qint64>> substormQueries;
    QList<QPair<QString, QString>> autocityQueries;

    QStringList provinces() override { return {}; }
    std::vector<std::pair<QString, QString>> cityIdPairs(const QString &) override { return {}; }
    std::vector<StormRow> cityFormulas(const QString &, const QString &) override { return {}; }
    std::optional<AutoCityRow> autocity(const QString &province, const QString &city) override
    {
        autocityQueries.append({province, city});
        const auto it = autoCities.constFind({province, city});
        if (it == autoCities.cend())
            return std::nullopt;
        return *it;
    }
    std::optional<SubstormRow> substorm(qint64 autocityid, qint64 repeatyear, qint64 stormtime) override
    {
        const auto key = std::make_tuple(autocityid, repeatyear, stormtime);
        substormQueries.append(key);
        const auto it = substorms.constFind(key);
        if (it == substorms.cend())
            return std::nullopt;
        return *it;
    }
};

// A formula record from its parameters.
inline std::unique_ptr<TFormulaObject> MakeFormula(qint32 type, const QString &a1, const QString &c, const QString &b,
                                                   const QString &n, const QString &condition = {},
                                                   const QString &a1c = {})
{
    auto f = std::make_unique<TFormulaObject>();
    f->Formula_Type = type;
    f->a1 = a1;
    f->c = c;
    f->a1c = a1c;
    f->b = b;
    f->n = n;
    f->A_condition = condition;
    f->A_title = condition;
    return f;
}

// The start values of the main window's inputs: P 2, t 10, k 1, F 500, ψ 0.65.
inline TInputData StartInputs(const QString &province = QStringLiteral("广东"),
                              const QString &city = QStringLiteral("广州"))
{
    TInputData in;
    in.Province = province;
    in.City = city;
    in.A_重现期 = 2;
    in.A_降雨历时 = 10;
    in.A_流量校正系数 = 1;
    in.A_汇水面积 = 500;
    in.A_综合径流系数 = 0.65;
    return in;
}

// The lines of a report, each without its "\r\n"; fails the test when the report does not
// end with a line end or holds a bare CR or LF.
inline QStringList ReportLines(const QString &report)
{
    if (report.isEmpty())
        return {};
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n"))) << report.toStdString();
    QStringList lines = report.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << line.toStdString();
    return lines;
}
