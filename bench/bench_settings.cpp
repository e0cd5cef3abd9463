// The settings window on a small and on a large agenda (1,000 and 1,000,000
// `kasa` rows): opening the window (every value read, the label templates
// listed) and applying with a new authority password (its Argon2id digest
// written to OPT and the settings), then closing it. Only OPT, the settings
// and "etiket.etk" are touched, so both should cost the same. The two
// agendas are timed in alternating pairs (see Pairs.h); the median of the
// pair ratios (large / small) must stay within 1.5, else the program fails
// (exit 1).
//
//   bench_settings [folder] [pairs]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/settings/SettingsWindow.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ajanda;

namespace {

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    auto tx = d.transaction();
    db::Statement st =
        d.prepare(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?)"));
    const QDate first(2000, 1, 1);
    for (int i = 0; i < rows; ++i) {
        st.bind({first.addDays(i / 300), double(i % 1000), 0.0, QStringLiteral("Kasa hareketi %1").arg(i),
                 QStringLiteral("Ekstra kasa kaydı")});
        st.exec();
    }
    tx.commit();
}

// Milliseconds for opening, applying and closing; -1 when applying failed.
double timeWindow(const db::Database& agenda, const QString& path, int round)
{
    core::app().jetDatabase = agenda;
    core::app().databasePath = path;
    core::app().authorityPassword.clear();
    QElapsedTimer t;
    t.start();
    auto* w = new gui::SettingsWindow;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* pw = w->control<gui::MaskedLineEdit>(QStringLiteral("yetkisifre"));
    const QString typed = QStringLiteral("y%1").arg(round % 1000);
    pw->setText(typed);
    Q_EMIT pw->textEdited(typed); // as typed by the user
    w->control<QCheckBox>(QStringLiteral("clq"))->setChecked(round % 2 == 0);
    const bool ok = w->uygula();
    w->close();
    delete w;
    const double ms = t.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("AJANDA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int pairs = argc > 2 ? std::max(3, QString::fromLocal8Bit(argv[2]).toInt()) : 15;
    QDir().mkpath(folder);
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    core::app().appDir = home.filePath(QStringLiteral("data/"));
    core::setMessenger(std::make_unique<core::RecordingMessenger>());

    const std::vector<int> sizes = {1000, 1000000};
    std::vector<db::Database> agendas;
    std::vector<QString> paths;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-settings-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
        paths.push_back(path);
    }
    int round = 0;
    timeWindow(agendas[0], paths[0], round++); // warm-up: the label file is made, fonts loaded
    const bench::PairResult r = bench::alternatePairs(
        pairs, [&] { return timeWindow(agendas[0], paths[0], round++); },
        [&] { return timeWindow(agendas[1], paths[1], round++); });
    core::app().jetDatabase.close();
    agendas.clear();
    core::setMessenger(nullptr);
    if (int(r.ratios.size()) < pairs) {
        std::printf("applying failed\n");
        return 2;
    }
    std::printf("%8d cash rows: window opened, applied (with a new digest) and closed in %.1f ms\n", sizes[0],
                r.medianA());
    std::printf("%8d cash rows: window opened, applied (with a new digest) and closed in %.1f ms\n", sizes[1],
                r.medianB());
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
