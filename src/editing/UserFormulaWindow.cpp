/*
 * Implements UserFormulaHost over the main window's lists, state and handlers, which it receives
 * in UserFormulaWindowParts. There is one instance per window, found again by object name among
 * the window's direct children. It creates the add/modify dialog on first use, runs it through a
 * replaceable runner, and passes saving, sharing and database reopening on to the window.
 * Selection methods change the list with signals blocked and then call the window's handler
 * themselves, so that handler runs once per selection.
 */
#include "editing/UserFormulaWindow.h"

#include "data/AppState.h"
#include "data/CustomFormulaFile.h"
#include "editing/ShareFormula.h"
#include "editing/UnitAddModifyFormula.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// of() searches for this object name, and the constructor sets it.
const char *const InstanceName = "UserFormulaWindow";

// Selects the item whose whole text equals `name` ignoring case, without firing the
// list's own handler (the caller runs it once).
bool selectByText(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            // The blocker lifts the block when it leaves scope at the return.
            const QSignalBlocker block(list);
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QString currentText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

UserFormulaWindow &UserFormulaWindow::of(const UserFormulaWindowParts &parts)
{
    // Only direct children with this name are found. A new instance is parented to parts.window by
    // the QObject base, so the window deletes it.
    if (auto *existing = parts.window->findChild<UserFormulaWindow *>(QLatin1String(InstanceName),
                                                                      Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UserFormulaWindow(parts);
}

// m_commands is given *this as its host. The default runner treats the modal result Accepted as
// OK.
UserFormulaWindow::UserFormulaWindow(UserFormulaWindowParts parts)
    : QObject(parts.window), m_parts(std::move(parts)), m_commands(*this),
      m_runDialog([](TFormAddModifyFormula &d) { return d.exec() == QDialog::Accepted; })
{
    setObjectName(QLatin1String(InstanceName));
}

UserFormulaWindow::~UserFormulaWindow() = default;

TFormAddModifyFormula &UserFormulaWindow::dialog()
{
    // m_dialog is a QPointer, so if the dialog has been deleted it reads null and a new dialog is
    // created.
    if (!m_dialog)
        m_dialog = new TFormAddModifyFormula(*m_parts.prompter, m_parts.window);
    return *m_dialog;
}

AppState &UserFormulaWindow::appState() { return *m_parts.state; }

Prompter &UserFormulaWindow::prompter() { return *m_parts.prompter; }

void UserFormulaWindow::saveCustomFormulaLines() { SaveCustomFormulaFile(*m_parts.state); }

bool UserFormulaWindow::editFormula(FormulaEntry &entry, bool modify)
{
    TFormAddModifyFormula &d = dialog();
    // The preset comes before the run. On cancel, entry keeps what the caller passed in.
    d.preset(entry, modify);
    if (!m_runDialog(d))
        return false;
    entry = d.entry();
    return true;
}

void UserFormulaWindow::shareFormula(const FormulaEntry &entry)
{
    ShareFormula(ShareRequest{entry.memo, entry.source, entry.attachments}, m_parts.state->CustomFormulaLines,
                 shareUploadUrl(), *m_parts.prompter);
}

void UserFormulaWindow::openFormulaDatabase() { m_parts.openFormulaDatabase(); }

bool UserFormulaWindow::selectProvince(const QString &name)
{
    if (!selectByText(m_parts.provinces, name))
        return false;
    m_parts.provinceClick();
    return true;
}

bool UserFormulaWindow::selectCity(const QString &name)
{
    if (!selectByText(m_parts.cities, name))
        return false;
    m_parts.cityClick();
    return true;
}

bool UserFormulaWindow::selectFormulaById(const QString &id)
{
    const CityFormulaList &formulas = m_parts.state->CityFormulas;
    // Only items that show a formula count; the automatic entry after them has none.
    const int items = std::min<int>(m_parts.formulas->count(), int(formulas.size()));
    for (int i = 0; i < items; ++i) {
        if (formulas[size_t(i)]->id == id) {
            {
                const QSignalBlocker block(m_parts.formulas);
                m_parts.formulas->setCurrentIndex(i);
            }
            // The block ended with the inner scope, so only this explicit call runs the change
            // handler.
            m_parts.formulaChange();
            return true;
        }
    }
    return false;
}

void UserFormulaWindow::refreshProvince() { m_parts.provinceClick(); }

QString UserFormulaWindow::selectedProvince() const { return currentText(m_parts.provinces); }

QString UserFormulaWindow::selectedCity() const { return currentText(m_parts.cities); }

QString UserFormulaWindow::selectedFormulaText() const { return m_parts.formulas->currentText(); }
