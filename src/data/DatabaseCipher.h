#pragma once
// The cipher settings of the formula database file, shared by the build tool that writes it
// and the program that reads it (both must agree, or the key check fails).
//
// Key derivation: PBKDF2 with 4,000 rounds instead of SQLCipher 3's 64,000. The rounds only
// slow down guessing a weak password; ours is a long build setting that ships inside the
// executable anyway, while 64,000 rounds cost some 30 ms of every start.
#include <sqlcipher/sqlite3.h>

inline constexpr char DatabaseCipherPragmas[] = "PRAGMA kdf_iter = 4000;";

// Sets the key and the cipher settings on a fresh connection, before its first read.
// Returns an SQLite result code.
inline int applyDatabaseKey(sqlite3 *db, const char *password, int size)
{
    const int rc = sqlite3_key(db, password, size);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_exec(db, DatabaseCipherPragmas, nullptr, nullptr, nullptr);
}
