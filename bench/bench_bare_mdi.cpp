// The yardstick of the start-up benchmark: a bare Qt program that shows a
// maximised QMainWindow holding a QMdiArea. With AJANDA_BENCH_READY=1 it
// reports ready exactly as ajanda does: once the window is exposed and a
// zero-timer posted after that has run, it writes "ajanda-ready" to
// standard output and ends.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class ReadyProbe : public QObject {
public:
    ReadyProbe(QObject* parent, QWidget* frame) : QObject(parent), m_frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_posted && m_frame->windowHandle() == watched) {
            m_posted = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("ajanda-ready\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_frame;
    bool m_posted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("bare"));
    w.setCentralWidget(new QMdiArea(&w));
    if (qEnvironmentVariableIntValue("AJANDA_BENCH_READY") == 1)
        app.installEventFilter(new ReadyProbe(&app, &w));
    w.showMaximized();
    return QApplication::exec();
}
