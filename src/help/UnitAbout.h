#pragma once
// The About box: version, the number of formulas in the formula database (user formulas are
// not counted), the database's last-update date and a link to the publisher's web site.
// Created on first use, kept until the program ends; the link goes to the DesktopOpener.
#include <QDialog>
#include <memory>

class DesktopOpener;
class QGroupBox;
class QLabel;
class QPushButton;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    // webAddress is both the link's target and its visible text.
    TFormAbout(DesktopOpener &opener, const QString &webAddress, QWidget *parent = nullptr);

    QPushButton *ButtonOK;
    QGroupBox *GroupBox5;
    QLabel *Label_Version;
    QLabel *LinkLabel1;
    QLabel *Label2;
    QLabel *Label_LastUpdateDate;
    QLabel *Label_FormulaNum;

public slots:
    void LinkLabel1LinkClick(const QString &link);

private:
    DesktopOpener &m_opener;
};

// Fills the three texts and shows the box modally; returns when it is closed. formAbout is
// created here on first use (no owner window, as the application's own box) and reused.
void ShowAboutForm(std::unique_ptr<TFormAbout> &formAbout, DesktopOpener &opener,
                   const QString &version, const QString &formulaCount, const QString &updateDate);

// The same for a window that keeps no pointer of its own: the box is kept by a small helper
// object attached to host (the main window) and freed with it, still without an owner window.
void ShowAboutForm(QObject *host, DesktopOpener &opener,
                   const QString &version, const QString &formulaCount, const QString &updateDate);
