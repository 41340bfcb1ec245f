#pragma once
// Helpers shared by the tests: every test works in its own temporary folders.
#include <QString>

namespace TestSupport {
// Folder of the test fixtures (tests/fixtures).
QString fixturesDir();
// Path of the pluvexa-dbtool executable built with the tests.
QString dbToolPath();
}
