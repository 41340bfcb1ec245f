/*
 * Each call runs a modal QMessageBox on the current parent widget; QPointer turns a destroyed
 * parent into null, so the box then has no parent.
 */
#include "platform/widgets/QtPrompter.h"

#include <QMessageBox>

void QtPrompter::error(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void QtPrompter::information(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompter::confirm(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the box gives Cancel, so confirm() returns false.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
