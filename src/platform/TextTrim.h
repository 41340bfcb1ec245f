#pragma once
#include <QString>

// Removes blanks and control characters (every code unit up to U+0020) at both ends, the
// one trimming rule of the program's files, records and replies. Other white space (the
// ideographic space U+3000, say) is kept.
QString trimBlanks(const QString &text);
