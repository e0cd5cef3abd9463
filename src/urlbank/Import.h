#pragma once

#include "urlbank/UrlBank.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reading links from outside: internet shortcut files (*.url) and a
// browser's bookmark export (HTML). Nothing here touches a bank; the window
// hands what was read to UrlBank::importLinks.
namespace ajanda::urlbank {

// True for an address the bank takes in and opens: http or https with a
// host, or mailto with an address. A file path, a script or a program never
// qualifies.
bool isImportableAddress(const QString& address);

// The text of a small file: UTF-8 when it is valid UTF-8, else Windows-1254;
// a leading byte-order mark and every carriage return dropped. Null text
// (isNull) for binary content (a NUL byte).
QString decodeText(const QByteArray& bytes);

// One shortcut file by the classic rules: only its first two lines count; a
// line starting "URL=" or "BASEURL=" gives the address (the later line
// wins), cut to 150 characters; the title is the file name without its last
// four characters, cut to 20, the description the same cut to 150. Nothing
// when the file is empty, binary or unreadable, has no address in its first
// two lines, or its address is not one the bank takes.
std::optional<Shortcut> parseShortcut(const QString& fileName, const QByteArray& contents);
std::optional<Shortcut> readShortcut(const QString& fileName, const QString& fullPath);

// Every <A HREF="..."> of a bookmark export, in file order: title = the
// link text cut to 20 characters, description = the link text cut to 150.
// Links without text or with an address the bank does not take are left
// out.
QList<Shortcut> parseBookmarks(const QByteArray& html);
// True when the file is HTML (a bookmark export) rather than a shortcut.
bool looksLikeBookmarks(const QString& path, const QByteArray& contents);

// The "*.url" files of a folder (not its sub-folders), in name order.
QStringList shortcutFiles(const QString& folder);

// Files larger than this are not read as shortcuts or bookmarks.
inline constexpr qint64 kMaxImportFileSize = 8 * 1024 * 1024;

} // namespace ajanda::urlbank
