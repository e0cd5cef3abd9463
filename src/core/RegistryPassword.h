#pragma once

#include <QString>

// The authority password as the settings keep it ("authority"/"password").
// Today's programs write a salted digest there. Earlier versions wrote a
// scrambled form instead: a fixed 7-character prefix, the password's
// characters in reverse order and a fixed 8-character suffix (an empty
// password: prefix and suffix alone). The main program, the notepad and the
// schema updater read both forms through this one routine.
namespace ajanda::core {

// The fixed texts of one program's scrambled form.
struct ScrambledForm {
    QString prefix;    // 7 characters
    QString suffix;    // 8 characters
    QString emptyForm; // what an empty password was stored as (15 characters)
};

// The agenda's form (application "ajanda"): the empty form is prefix + suffix.
const ScrambledForm& agendaScrambledForm();
// The companion program's form (application "zeltrano"): the same prefix and
// suffix around the password, with an empty form of its own.
const ScrambledForm& companionScrambledForm();

struct RegistryPassword {
    enum class Kind {
        None,         // empty, the empty form, or the digest of the empty text
        Digest,       // one of our digests: `value` is the stored digest
        Typed,        // an unscrambled older value: `value` is the typed password
        Unrecognised, // neither form: nothing can be made of it
    };
    Kind kind = Kind::None;
    QString value;

    bool isSet() const { return kind == Kind::Digest || kind == Kind::Typed; }
};

// Reads a stored registry value. The scrambled form counts only when it is at
// least 15 characters long and both its ends match the form's texts.
RegistryPassword readRegistryPassword(const QString& stored, const ScrambledForm& form = agendaScrambledForm());

// The scrambled form of `typed` (what earlier versions wrote).
QString scrambleRegistryPassword(const QString& typed, const ScrambledForm& form = agendaScrambledForm());

// The value for a stored-password field (OPT.yetsifre) made from a registry
// value: the digest kept as it is, a typed password's fresh digest, and an
// empty text when the registry holds no password.
QString registryPasswordDigest(const RegistryPassword& p);

} // namespace ajanda::core
