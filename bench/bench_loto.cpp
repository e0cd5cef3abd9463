// Fills the lotto window's list with "kolon otomatik" for 1,000 columns and
// for 99,999, on a shown window, and times the whole action per column:
// drawing, writing the lines, the one batch into the list and the list's
// layout that follows. The two sizes are timed in alternating pairs (see
// Pairs.h); the median of the pair ratios (time per column of the large /
// of the small) must stay within 1.5, else the program fails (exit 1).
//
//   bench_loto [pairs]
#include "Pairs.h"

#include "core/Messenger.h"
#include "loto/gui/LotoWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <memory>

using namespace ajanda;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    core::setMessenger(std::make_unique<core::RecordingMessenger>()); // answers Yes

    loto::LotoWindow w(2026u);
    w.resize(700, 600);
    w.show();
    QApplication::processEvents();
    w.batchOption()->setChecked(true);

    auto fill = [&](int count) {
        w.countBox()->setText(QString::number(count));
        QElapsedTimer t;
        t.start();
        w.startButton()->click();
        QApplication::processEvents(); // the list lays out and paints
        const double us = double(t.nsecsElapsed()) / 1000.0 / count;
        if (w.lines().size() != count)
            return -1.0;
        return us;
    };
    fill(1000); // warm up
    const bench::PairResult r = bench::alternatePairs(pairs, [&] { return fill(1000); }, [&] { return fill(99999); }, true);
    core::setMessenger(nullptr);
    if (r.ratios.empty()) {
        std::printf("bench_loto: a fill failed\n");
        return 1;
    }
    std::printf("kolon otomatik, time per column: 1,000 columns %.3f us, 99,999 columns %.3f us\n", r.medianA(),
                r.medianB());
    std::printf("median ratio (99,999 / 1,000): %.2f  [quartiles %.2f .. %.2f], limit 1.5\n", r.medianRatio(),
                r.lowRatio(), r.highRatio());
    return r.medianRatio() <= 1.5 ? 0 : 1;
}
