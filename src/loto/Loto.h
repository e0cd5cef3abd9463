#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QRandomGenerator;

namespace ajanda::loto {

inline constexpr int kBalls = 6;     // numbers in a column
inline constexpr int kHighest = 49;  // numbers run from 1 to this
inline constexpr int kAskAbove = 100; // more columns than this are asked about
inline constexpr int kCountWidth = 5; // characters of the count box

using Column = std::array<int, kBalls>;

// Six distinct numbers from 1 to kHighest in drawing order: each ball is
// drawn uniformly and drawn again while it equals an earlier ball. Every
// column of a run comes from the same generator, seeded once.
Column drawColumn(QRandomGenerator& rng);

// The column in ascending order.
Column sortedColumn(Column c);

// The list line of column `number`: the last 14 characters of four blanks,
// the number and ".kolon : ", then the six numbers two blanks apart, a
// one-digit number after one more blank ("    3.kolon :  5  12  23 ...").
QString columnLine(int number, const Column& c);

// The column number a list line starts with (0 when it holds none).
int lineNumber(const QString& line);

// The number of the next column written to `lines`: the highest number in
// the list + 1, so that numbers never repeat after a line was deleted.
int nextColumnNumber(const QStringList& lines);

// `count` columns numbered from 1, sorted when asked: the lines that fill
// the list in one batch.
QStringList columnLines(QRandomGenerator& rng, int count, bool sort);

// The count box takes digits only: true when `text` is empty or all digits.
bool acceptableCountText(const QString& text);

// What a requested count leads to.
enum class CountVerdict {
    Missing, // empty or 0: "Lütfen kolon sayısını girin"
    Ask,     // above kAskAbove: the question first
    Go,
};
CountVerdict judgeCount(const QString& text, int* count = nullptr);

// The message texts of the program.
QString missingCountText();                 // "Lütfen kolon sayısını girin"
QString manyColumnsQuestion(int count);     // the question above kAskAbove
QString emptyListText();                    // "Listede tahmin yok..."
QString printQuestion();                    // "Listeyi yazdırmak ..."
QString printFailureText();                 // "Bir hata oluştu..." ...
QString printHeading();                     // "Sayısal Loto Tahminleri..."

} // namespace ajanda::loto
