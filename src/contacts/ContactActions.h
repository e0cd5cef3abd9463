#pragma once

#include "contacts/AddressBook.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the address book hands to the desktop for a record's e-mail, web and
// ICQ buttons. Only http(s) web pages and one "mailto:" with addresses and
// nothing else ever leave: a typed "file:", a program path or a "?attach="
// is refused or made harmless here, before anything opens.
namespace ajanda::contacts {

// The web box as an address to open: "http://" is put before an address
// typed without a scheme; only http and https with a host are accepted.
// Nullopt for anything else (another scheme, a path, blanks inside).
std::optional<QString> webAddress(const QString& typed);

// The single addresses of one or more e-mail boxes: split at commas and
// semicolons, trimmed, empty parts dropped.
QStringList splitAddresses(const QStringList& boxes);
// An address looks like one: a local part, one "@" and a domain, no blanks.
bool plausibleAddress(const QString& address);
// One address with every character that cannot belong to an address
// percent-encoded ("?", "&", "#", "%", "/", blanks, ...).
QString encodedAddress(const QString& address);
// "mailto:" + the addresses joined by commas, each encoded, no "?" part.
// Nullopt when there is none or one does not look like an address.
std::optional<QString> mailtoAddress(const QStringList& addresses);

// The ICQ page of a number: `prefix` + the number. The number must be
// digits only (blanks around it ignored) and the result an http(s) address.
std::optional<QString> icqAddress(const QString& prefix, const QString& number);
// The first line of "icqpath.icq" in `folder`; the setting
// "icq"/"icqpage" when the file is missing, unreadable or its first line
// is empty.
QString icqPrefix(const QString& folder);

// Every non-empty work and home e-mail of the records of `q`, in list
// order, work before home; boxes holding several addresses give them all.
QStringList listEmails(const AddressBook& book, const ListQuery& q);

} // namespace ajanda::contacts
