// Handlers of the help commands and the parameter pictures, attached to the main window.
#include "app/UnitRozavOzad.h"

#include "help/DiscussionGroup.h"
#include "help/ManualFile.h"
#include "help/UnitAbout.h"
#include "help/UnitMyHint.h"

#include <QAbstractButton>

void TFormRozavOzad::Menu_help1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    // The manual is located from the program directory.
    openManual(m_state.AppDir, m_opener);
}

void TFormRozavOzad::Menu_AboutClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    // The About box shows the formula count and the database update date held in the state.
    ShowAboutForm(this, m_opener, QString::fromLatin1(AppVersion), m_state.DatabaseFormulaCount,
                  m_state.DatabaseUpdateDate);
}

void TFormRozavOzad::Menu_AddQQClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    openDiscussionGroup(m_opener);
}

void TFormRozavOzad::SpeedButton1Click(QObject *Sender)
{
    // A sender that is not a button passes an empty caption. Its tag still chooses the row, from 1
    // to 5.
    const auto *button = qobject_cast<const QAbstractButton *>(Sender);
    showParameterPicture(this, tagOf(Sender), button ? button->text() : QString());
}
