// Handler of the update check, attached to the main window.
#include "app/UnitRozavOzad.h"

#include "BuildSettings.h"
#include "update/UnitUpdate.h"

void TFormRozavOzad::Menu_UpdateClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    ShowUpdateForm(QStringLiteral("http://") + QString::fromUtf8(BuildSettings::PublisherHost)
                       + QStringLiteral("/zb_users/upload/pluvexa/update.php"),
                   this, prompter());
}
