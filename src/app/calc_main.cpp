// pluvexa-calc: see CalcCommand.h.
#include "app/CalcCommand.h"
#include "platform/ProcessFormats.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The report is padded by text widths in the window's font: that needs a font engine,
    // not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ProcessFormats::applyProcessFormats();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCalcCommand(args, stdout, stderr);
}
