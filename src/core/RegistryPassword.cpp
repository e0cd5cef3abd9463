/*
 * Reads a stored authority password into a kind and a value by checking the empty forms, then
 * digests, then the scrambled form. It also builds the scrambled form from typed text and turns a
 * readable kind into the value for a stored-password field.
 */
#include "core/RegistryPassword.h"

#include "core/Passwords.h"

#include <algorithm>

namespace ajanda::core {

// Built once, on the first call, and returned by reference, so every caller sees the same texts.
const ScrambledForm& agendaScrambledForm()
{
    static const ScrambledForm f{QStringLiteral("zA9#jk2"), QStringLiteral("Q7w!Ltr4"),
                                 QStringLiteral("zA9#jk2Q7w!Ltr4")};
    return f;
}

const ScrambledForm& companionScrambledForm()
{
    static const ScrambledForm f{QStringLiteral("zA9#jk2"), QStringLiteral("Q7w!Ltr4"),
                                 QStringLiteral("ZLTRN-BOS-SIFRE")};
    return f;
}

namespace {
// Reverses its own copy of the argument. Reversing twice gives the text back, which is how reading
// undoes scrambling.
QString reversed(QString s)
{
    std::reverse(s.begin(), s.end());
    return s;
}
} // namespace

RegistryPassword readRegistryPassword(const QString& stored, const ScrambledForm& form)
{
    using Kind = RegistryPassword::Kind;
    if (stored.isEmpty() || stored == form.emptyForm)
        return {Kind::None, {}};
    if (isPasswordDigest(stored)) {
        // The settings window writes the digest of the empty text for "no
        // password".
        if (checkPassword(stored, QString()))
            return {Kind::None, {}};
        return {Kind::Digest, stored};
    }
    // Both fixed ends together (15 characters here). For example, typed "abc" is stored as prefix
    // + "cba" + suffix, and the middle reads back as "abc".
    const qsizetype ends = form.prefix.size() + form.suffix.size();
    if (stored.size() >= ends && stored.startsWith(form.prefix) && stored.endsWith(form.suffix)) {
        const QString typed = reversed(stored.mid(form.prefix.size(), stored.size() - ends));
        if (typed.isEmpty())
            return {Kind::None, {}};
        return {Kind::Typed, typed};
    }
    return {Kind::Unrecognised, {}};
}

QString scrambleRegistryPassword(const QString& typed, const ScrambledForm& form)
{
    if (typed.isEmpty())
        return form.emptyForm;
    return form.prefix + reversed(typed) + form.suffix;
}

QString registryPasswordDigest(const RegistryPassword& p)
{
    switch (p.kind) {
    case RegistryPassword::Kind::Digest:
        return p.value;
    case RegistryPassword::Kind::Typed:
        return hashPassword(p.value);
    default:
        return {};
    }
}

} // namespace ajanda::core
