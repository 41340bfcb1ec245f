/*
 * Lays out the formula panel by hand: the prefix and unit labels are sized to their texts at the
 * two edges, and PanelMid between them stacks the numerator, a 2-pixel bar and PanelBottom holding
 * the denominator and exponent. Two layout values persist between calls: m_topHeight, set on
 * resize, and m_bottom1Width, halved on resize and recomputed by showPieces to centre the
 * denominator group. A caption label covering the whole panel can replace the fraction.
 */
#include "display/FormulaPanel.h"

#include <QResizeEvent>

namespace {
QLabel *makeLabel(QWidget *parent, const char *name, Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    // Plain text, so formula texts containing < or & are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}
int textWidthOf(const QLabel *label)
{
    return label->fontMetrics().horizontalAdvance(label->text());
}
}

FormulaPanel::FormulaPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelFormula"));
    setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);

    LabelFormulaLeft = makeLabel(this, "LabelFormulaLeft", Qt::AlignLeft | Qt::AlignVCenter);
    LabelFormulaRight = makeLabel(this, "LabelFormulaRight", Qt::AlignLeft | Qt::AlignVCenter);
    PanelMid = new QWidget(this);
    PanelMid->setObjectName(QStringLiteral("PanelMid"));
    LabelFormulaTop = makeLabel(PanelMid, "LabelFormulaTop", Qt::AlignCenter);
    Bevel1 = new QFrame(PanelMid);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    PanelBottom = new QWidget(PanelMid);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    LabelFormulaBottom1 = makeLabel(PanelBottom, "LabelFormulaBottom1", Qt::AlignRight | Qt::AlignVCenter);
    LabelFormulaBottom2 = makeLabel(PanelBottom, "LabelFormulaBottom2", Qt::AlignLeft | Qt::AlignTop);
    QFont small(QStringLiteral("宋体"));
    small.setPixelSize(12);
    LabelFormulaBottom2->setFont(small);

    m_caption = makeLabel(this, "PanelFormulaCaption", Qt::AlignCenter);
    m_caption->hide();

    // Design contents, replaced by the first formula shown.
    LabelFormulaLeft->setText(QStringLiteral("i = "));
    LabelFormulaTop->setText(QStringLiteral("2011(1+0.811lgP)"));
    LabelFormulaBottom1->setText(QStringLiteral("(t+8)"));
    LabelFormulaBottom2->setText(QStringLiteral("0.711"));
    LabelFormulaRight->setText(QStringLiteral("L/s.ha"));
    resize(228, 42);
}


FormulaPieces FormulaPanel::pieces() const
{
    return FormulaPieces{LabelFormulaLeft->text(), LabelFormulaTop->text(), LabelFormulaBottom1->text(),
                         LabelFormulaBottom2->text(), LabelFormulaRight->text()};
}

void FormulaPanel::showPieces(const FormulaPieces &p)
{
    LabelFormulaLeft->setText(p.left);
    LabelFormulaTop->setText(p.top);
    LabelFormulaBottom1->setText(p.bottom1);
    LabelFormulaBottom2->setText(p.bottom2);
    LabelFormulaRight->setText(p.right);
    layoutChildren(); // the side labels follow their texts, so the numerator width changes
    const int w1 = textWidthOf(LabelFormulaBottom1);
    const int w2 = textWidthOf(LabelFormulaBottom2);
    // Example: numerator width 100, denominator 40, exponent 10 gives (100-50)/2+40 = 65, so the
    // right-aligned denominator ends at x=66 and the exponent spans 66-76, a 50-pixel group
    // centred under a numerator spanning 1-101.
    m_bottom1Width = CentredDenominatorWidth(LabelFormulaTop->width(), w1, w2);
    layoutBottom();
}

void FormulaPanel::showCaption(const QString &caption)
{
    LabelFormulaLeft->hide();
    LabelFormulaRight->hide();
    PanelMid->hide();
    m_caption->setText(caption);
    // The caption covers the whole panel; resizeEvent keeps it covering the panel at every new
    // size.
    m_caption->setGeometry(rect());
    m_caption->show();
}

void FormulaPanel::restoreFraction()
{
    // The fraction labels keep whatever texts they had before showCaption.
    m_caption->clear();
    m_caption->hide();
    LabelFormulaLeft->show();
    LabelFormulaRight->show();
    PanelMid->show();
}

void FormulaPanel::clearFormula()
{
    // Empty pieces blank all five labels, and the denominator width is recomputed from zero-width
    // texts.
    showPieces(FormulaPieces{});
}

void FormulaPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // layoutChildren must run first: it gives PanelBottom its width for the new size, which
    // PanelFormulaResize then reads and halves.
    layoutChildren();
    PanelFormulaResize();
    m_caption->setGeometry(rect());
}

void FormulaPanel::PanelFormulaResize()
{
    // The numerator takes just under half the height, e.g. 42 pixels gives 20, the bar 2 and
    // PanelBottom the remaining 20.
    m_topHeight = height() / 2 - 1;
    // Resizing drops the centring from showPieces: the denominator label takes half of PanelBottom
    // until the next showPieces.
    m_bottom1Width = PanelBottom->width() / 2;
    layoutChildren();
}

void FormulaPanel::layoutChildren()
{
    const int h = height();
    const int leftW = textWidthOf(LabelFormulaLeft);
    const int rightW = textWidthOf(LabelFormulaRight);
    LabelFormulaLeft->setGeometry(0, 0, leftW, h);
    LabelFormulaRight->setGeometry(width() - rightW, 0, rightW, h);
    const int midLeft = leftW + 2;                     // 2-pixel right margin of the prefix
    const int midW = qMax(0, width() - rightW - 2 - midLeft); // 2-pixel left margin of the unit
    PanelMid->setGeometry(midLeft, 0, midW, h);
    // The numerator has a 1-pixel inset on each side; its width is the W that showPieces centres
    // against, and widths clamp at 0 when the side labels fill the panel.
    LabelFormulaTop->setGeometry(1, 0, qMax(0, midW - 2), m_topHeight);
    Bevel1->setGeometry(0, m_topHeight, midW, 2);
    PanelBottom->setGeometry(0, m_topHeight + 2, midW, qMax(0, h - m_topHeight - 2));
    layoutBottom();
}

void FormulaPanel::layoutBottom()
{
    const int bw = PanelBottom->width();
    const int bh = PanelBottom->height();
    // The denominator starts at x=1 and the exponent follows it directly with a 1-pixel right
    // inset; negative widths clamp to 0.
    LabelFormulaBottom1->setGeometry(1, 0, qMax(0, m_bottom1Width), bh);
    const int x2 = 1 + qMax(0, m_bottom1Width);
    LabelFormulaBottom2->setGeometry(x2, 0, qMax(0, bw - x2 - 1), bh);
}
