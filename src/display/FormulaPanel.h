#pragma once
// PanelFormula: the formula drawn as a built-up fraction. A prefix label at the left, the
// unit at the right, and in the middle the numerator over a bar, with the denominator and
// a small exponent below it. The panel can also show one caption line instead (the table
// look-up result). It only shows texts; FormulaText builds them.
#include "display/FormulaText.h"

#include <QFrame>
#include <QLabel>

class FormulaPanel : public QFrame {
    Q_OBJECT
public:
    explicit FormulaPanel(QWidget *parent = nullptr);

    // ShowFormula's label texts, then the denominator and exponent centred under the numerator.
    void showPieces(const FormulaPieces &pieces);
    // Table mode: the fraction labels hidden, the caption shown.
    void showCaption(const QString &caption);
    // Back to the fraction: labels visible, caption empty (texts kept).
    void restoreFraction();
    // Empty fraction (no formula selected).
    void clearFormula();

    QString caption() const { return m_caption->text(); }
    FormulaPieces pieces() const;

    QLabel *LabelFormulaLeft;
    QLabel *LabelFormulaRight;
    QWidget *PanelMid;
    QLabel *LabelFormulaTop;
    QFrame *Bevel1;
    QWidget *PanelBottom;
    QLabel *LabelFormulaBottom1;
    QLabel *LabelFormulaBottom2;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PanelFormulaResize();
    void layoutChildren();
    void layoutBottom();

    QLabel *m_caption;
    int m_topHeight = 20;
    int m_bottom1Width = 0;
};
