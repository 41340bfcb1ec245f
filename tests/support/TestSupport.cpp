#include "support/TestSupport.h"

namespace TestSupport {
QString fixturesDir() { return QStringLiteral(PLUVEXA_FIXTURES); }
QString dbToolPath() { return QStringLiteral(PLUVEXA_DBTOOL); }
}
