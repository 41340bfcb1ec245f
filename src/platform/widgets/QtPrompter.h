#pragma once
// The real message boxes: QMessageBox with the caption and icon the program asks for.
#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void error(const QString &text, const QString &caption) override;
    void information(const QString &text, const QString &caption) override;
    bool confirm(const QString &text, const QString &caption) override;

private:
    QPointer<QWidget> m_parent;
};
