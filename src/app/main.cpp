#include "app/UnitRozavOzad.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TFormRozavOzad w;
    w.show();
    return app.exec();
}
