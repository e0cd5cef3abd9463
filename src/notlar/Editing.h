#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// The editing commands that are more than one call on the text box, and the
// rules for where a note is saved.
namespace ajanda::notlar {

struct Range {
    qsizetype start = 0;
    qsizetype length = 0;
};

// What "&Sil" removes: the selection; with none, the character after the
// caret (a CR LF pair or a surrogate pair as one); nothing at the end.
Range deletionRange(QStringView text, qsizetype selectionStart, qsizetype selectionEnd);

// "Tarih/&zaman": the date and time in the Turkish short form ("18.12.2026 01:05").
QString dateTimeText(const QDateTime& moment);

// "Ka&ydet" writes back without asking only to a note's own ".txt" file.
bool savesWithoutAsking(const QString& filePath);
// The name proposed by "Ye&ni adla kaydet" and the close question: "yeni.txt"
// for a note never saved, else its own path.
QString proposedSaveName(const QString& filePath);
// A chosen name without an extension gets ".txt".
QString withDefaultSuffix(const QString& chosen);

// The file dialogs' filter.
QString fileFilter();

// The close question: "[caption] notu değiştirildi." + line break +
// "Değişiklikler kaydedilsin mi?".
QString closeQuestion(const QString& caption);

} // namespace ajanda::notlar
