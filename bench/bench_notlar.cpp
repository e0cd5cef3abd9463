// Times one press of "&Sonrakini bul" (F3) in the notepad's window, with a
// match every 100 characters, in a note of 1,000 bytes and in one of 65,000
// bytes (the largest a note can be). The search starts at the caret and
// folds the case only as it compares, so a press costs the same whatever
// the note's size: the two notes are timed in alternating pairs (small,
// large, small, large ...; see Pairs.h) and the median of the pair ratios
// (large / small) must stay within 1.5; the program fails (exit 1)
// otherwise.
//
//   bench_notlar [pairs]
//
// Runs on the offscreen platform unless another is named.
#include "Pairs.h"

#include "core/Messenger.h"
#include "notlar/NoteFile.h"
#include "notlar/gui/FindDialog.h"
#include "notlar/gui/NoteEdit.h"
#include "notlar/gui/NoteWindow.h"
#include "notlar/gui/NotepadWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <cstdio>

using namespace ajanda;

namespace {

// Lines of 99 letters and a line break, each with one "Şükrü" among
// capitals and small letters, so that a search without case matching folds
// every character it compares.
QString noteOf(qint64 bytes)
{
    const notlar::TextFormat utf8;
    QString text;
    for (int n = 0;; ++n) {
        QString line = QStringLiteral("Bir satır daha: İĞNE ve ıspanak, ÇÖP KUTUSU ") + QStringLiteral("şükrü")
                       + QStringLiteral(" gelecek mi? ");
        line += QString(99 - line.size(), QChar(n % 2 ? u'a' : u'B'));
        line += u'\n';
        if (notlar::encodedSize(QString(text + line), utf8) > bytes)
            break;
        text += line;
    }
    text += QString(bytes - notlar::encodedSize(text, utf8), u'a');
    return text;
}

constexpr int kPresses = 8; // finds per sample, all within the small note

// Microseconds per press, from the start of the note; -1 when a press found
// nothing.
double timePresses(notlar::NotepadWindow& w, notlar::NoteWindow* note)
{
    w.area()->setActiveSubWindow(note);
    QTextCursor c = note->edit()->textCursor();
    c.setPosition(0);
    note->edit()->setTextCursor(c);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kPresses; ++i)
        w.findNext();
    const double us = t.nsecsElapsed() / 1e3 / kPresses;
    const int at = note->edit()->textCursor().selectionStart();
    return at > 100 * (kPresses - 1) && at < 100 * kPresses ? us : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("AJANDA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    core::setMessenger(std::make_unique<core::RecordingMessenger>());
    const int pairs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    notlar::NotepadWindow w;
    w.show();
    notlar::NoteWindow* small = w.newNote();
    small->edit()->setNoteText(noteOf(1000), {});
    notlar::NoteWindow* large = w.newNote();
    large->edit()->setNoteText(noteOf(65000), {});
    std::printf("notes of %lld and %lld bytes\n", static_cast<long long>(small->edit()->byteSize()),
                static_cast<long long>(large->edit()->byteSize()));

    // The search text, given once through the find window.
    w.showFind();
    w.findDialog()->textBox()->setText(QStringLiteral("ŞÜKRÜ"));
    w.findDialog()->findButton()->click();
    w.findDialog()->close();

    const bench::PairResult r =
        bench::alternatePairs(pairs, [&] { return timePresses(w, small); }, [&] { return timePresses(w, large); });
    int status = 0;
    if (r.ratios.size() < size_t(pairs)) {
        std::printf("a press found nothing\n");
        status = 2;
    } else {
        std::printf("  1,000 bytes: %.2f us per F3\n", r.medianA());
        std::printf(" 65,000 bytes: %.2f us per F3\n", r.medianB());
        const double ratio = r.medianRatio();
        std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                    r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
        status = ratio <= 1.5 ? 0 : 1;
    }
    for (notlar::NoteWindow* n : w.notes())
        n->setChanged(false);
    w.close();
    core::setMessenger(nullptr);
    return status;
}
