#pragma once

#include "engine/Database.h"

#include <QString>

// Stored passwords: the opening password (OPT.OP1), the authority password
// (OPT.yetsifre and "authority"/"password") and the secret-information
// password (OPT.sifre). New values are Argon2id digests made by libsodium;
// files written by earlier versions still hold the typed text, which is
// accepted as it is and replaced by its digest at the next successful entry.
namespace ajanda::core {

// A salted Argon2id digest of `typed` ("$argon2id$..."). Throws
// std::runtime_error when libsodium cannot work (out of memory).
QString hashPassword(const QString& typed);

// True when `stored` is one of our digests rather than an older plain value.
bool isPasswordDigest(const QString& stored);

// Checks a typed password against a stored value: a digest is verified by
// libsodium, an older plain value is compared exactly, character for
// character. An empty stored text matches only an empty entry.
bool checkPassword(const QString& stored, const QString& typed);

// True when `stored` asks for a password at all: not empty and not the
// digest of the empty text (which the settings window may have written for
// a password cleared there).
bool isStoredPasswordSet(const QString& stored);

// True when `stored` should be replaced by a fresh digest after a successful
// entry: an older plain value, or a digest made with weaker parameters.
bool needsRehash(const QString& stored);

// After a successful entry: when the stored value needs it, writes the digest
// of `typed` into OPT.<field> (one transaction) and returns the new stored
// value; otherwise returns `stored` unchanged. A failed write keeps the old
// value (the entry itself stays successful).
QString upgradeStoredPassword(const db::Database& db, const QString& field, const QString& stored,
                              const QString& typed);

// The opening-password check of the start-up dialog: compares with
// app().openingPassword and upgrades OPT.OP1 on success.
bool acceptOpeningPassword(const QString& typed);

} // namespace ajanda::core
