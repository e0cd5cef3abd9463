/*
 * Tests the assistant character and the messenger that sends each message either through the
 * character or to a message box. Rig wraps a RecordingMessenger inside an AssistantMessenger, so a
 * test can see which path a message took and which error sounds were requested. Settings are
 * written through core::Settings inside a testkit::TestHome before the messenger is used. Global
 * recorders collect accessibility events and Qt warnings, because the hooks they are installed
 * through are plain functions. Placement is tested both as a pure function over data rows and
 * through the messenger's home-area callbacks.
 */
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/gui/assistant/AssistantCharacter.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "support/TestKit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using ajanda::gui::AssistantCharacter;
using ajanda::gui::AssistantMessenger;

namespace {

// Tests treat an empty result as "the data file is not installed".
QString shippedCharacter() { return core::Paths::findDataFile(QStringLiteral("genie.acs")); }

// A messenger whose message-box path is a recorder the test can read.
struct Rig {
    // A non-owning pointer to the recorder. It stays valid only as long as messenger, which owns
    // the recorder.
    core::RecordingMessenger* boxes = nullptr;
    std::unique_ptr<AssistantMessenger> messenger;
    QStringList sounds;
    Rig()
    {
        auto rec = std::make_unique<core::RecordingMessenger>();
        // The raw pointer is taken before the move, because rec is empty afterwards.
        boxes = rec.get();
        messenger = std::make_unique<AssistantMessenger>(std::move(rec));
        // The hook captures this, so sounds collect into this Rig only while it lives at its
        // original address.
        messenger->setErrorSoundHook([this](const QString& f) { sounds << f; });
    }
};

// What assistive technology is told: each event's kind, its object and the
// name the object has at that moment.
struct Announced {
    QAccessible::Event type;
    QObject* object;
    QString name;
};
// The notifier is passed as a plain function, so recordAccessibility can keep its results only in
// globals like this one.
QList<Announced> g_announced;

void recordAccessibility(QAccessibleEvent* event)
{
    // The name is read when the event arrives, because the balloon's name is later cleared when
    // the assistant stops.
    QString name;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(event->object()))
        name = iface->text(QAccessible::Name);
    g_announced.append({event->type(), event->object(), name});
}

// Filled by recordWarnings while it is installed as the Qt message handler.
QStringList g_warnings;

// Warnings, criticals and fatals are kept; debug and info messages are dropped.
void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform's own notes on what it cannot do are no fault.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
        g_warnings << message;
}

// Puts the default messenger back however a test ends.
struct MessengerReset {
    ~MessengerReset() { core::setMessenger({}); }
};

} // namespace

class TestAssistant : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsCharacterFiles_data();
    void loadsCharacterFiles();
    void shippedCharacterDrawsEveryAnimation();
    void playStopSpeakAndEvents();
    void messagesChooseTheirPath_data();
    void messagesChooseTheirPath();
    void failedLoadSwitchesAssistantOff();
    void errorSoundOnDeclineAndSurprised_data();
    void errorSoundOnDeclineAndSurprised();
    void questionsPlayConfusedThenAskInABox();
    void tipsDrawAmongFirstSeventeen();
    void spokenTextReachesAssistiveTechnology();
    void balloonKeepsLineBreaks_data();
    void balloonKeepsLineBreaks();
    void startsQuietlyAndAClickStopsIt();
    void neverTakesTheFocus();
    void windowIsShapedToWhatItDraws();
    void placementKeepsClearOfWindows_data();
    void placementKeepsClearOfWindows();
    void standsInTheLowerRightOfItsArea();
};

void TestAssistant::loadsCharacterFiles_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<bool>("ok");
    // Each failing row lacks one thing the "minimal" row has: the "ajanda-acs" format, an
    // animations object, a RestPose, or non-empty frame lists. For instance, "empty animation"
    // shows that one empty list rejects the whole file even when RestPose is fine.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("[Character]\nname=x\n") << false;
    QTest::newRow("other format") << QByteArray(R"({"format":"other","animations":{"RestPose":[{}]}})") << false;
    QTest::newRow("no animations") << QByteArray(R"({"format":"ajanda-acs"})") << false;
    QTest::newRow("no rest pose") << QByteArray(R"({"format":"ajanda-acs","animations":{"Wave":[{"ra":150}]}})")
                                  << false;
    QTest::newRow("frames not a list")
        << QByteArray(R"({"format":"ajanda-acs","animations":{"RestPose":{"la":1}}})") << false;
    QTest::newRow("empty animation")
        << QByteArray(R"({"format":"ajanda-acs","animations":{"RestPose":[{}],"Wave":[]}})") << false;
    QTest::newRow("minimal") << QByteArray(R"({"format":"ajanda-acs","animations":{"RestPose":[{}]}})") << true;
}

void TestAssistant::loadsCharacterFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, ok);
    testkit::TestHome home;
    const QString path = home.path(QStringLiteral("char.acs"));
    // With no contents no file is written, so the "missing" row loads a path that does not exist.
    if (!contents.isEmpty())
        QVERIFY(testkit::writeFile(path, contents));
    AssistantCharacter c;
    QCOMPARE(c.load(path), ok);
    QCOMPARE(c.isLoaded(), ok);
    // errorString is empty exactly when the load succeeded.
    QCOMPARE(c.errorString().isEmpty(), ok);
    c.showCharacter();
    QCOMPARE(c.isShown(), ok); // an unloaded character never shows
}

void TestAssistant::shippedCharacterDrawsEveryAnimation()
{
    testkit::TestHome home;
    QVERIFY2(!shippedCharacter().isEmpty(), "genie.acs is not among the shipped files");
    AssistantCharacter c;
    QVERIFY2(c.load(shippedCharacter()), qPrintable(c.errorString()));
    // Every animation the program asks for must exist in the shipped file.
    for (const QString& name : AssistantCharacter::programAnimations())
        QVERIFY2(c.hasAnimation(name), qPrintable(name));

    // The animations the program plays look different from standing still
    // and from each other.
    const QStringList played{"Decline", "Surprised", "Confused", "Suggest", "Congratulate", "Congratulate_2",
                             "Write", "Read", "Searching", "Greet", "Wave", "Getattention", "Hide", "Show"};
    // Plays the animation and joins the current frame's fields with slashes. Two animations count
    // as alike only if every field of that frame matches.
    auto signature = [&](const QString& name) {
        c.play(name);
        const AssistantCharacter::Frame f = c.currentFrame();
        return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
            .arg(f.leftArm).arg(f.rightArm).arg(f.eyes, f.mouth).arg(f.dx).arg(f.dy).arg(f.tilt).arg(f.alpha)
            .arg(f.prop);
    };
    const QString rest = signature(QStringLiteral("RestPose"));
    QSet<QString> seen;
    for (const QString& name : played) {
        const QString s = signature(name);
        QVERIFY2(s != rest, qPrintable(name));
        // seen holds the earlier signatures, so each played animation must differ from all the
        // ones before it, not just from the rest pose.
        QVERIFY2(!seen.contains(s), qPrintable(name + " looks like another animation"));
        seen.insert(s);
    }
}

void TestAssistant::playStopSpeakAndEvents()
{
    testkit::TestHome home;
    AssistantCharacter c;
    QVERIFY(c.load(shippedCharacter()));
    // A failed play still counts as requested: "NoSuchAnimation" appears in playedAnimations
    // below.
    QVERIFY(!c.play(QStringLiteral("NoSuchAnimation")));
    QVERIFY(c.play(QStringLiteral("Wave")));
    QCOMPARE(c.currentAnimation(), QStringLiteral("Wave"));
    c.speak(QStringLiteral("Merhaba"));
    QCOMPARE(c.balloonText(), QStringLiteral("Merhaba"));
    // stop returns to RestPose and clears the balloon text.
    c.stop();
    QCOMPARE(c.currentAnimation(), QStringLiteral("RestPose"));
    QVERIFY(c.balloonText().isEmpty());
    QCOMPARE(c.playedAnimations(), (QStringList{"NoSuchAnimation", "Wave"}));

    c.showCharacter();
    c.moveTo(QPoint(40, 30));
    QCOMPARE(c.pos(), QPoint(40, 30));
    QSignalSpy clicked(&c, &AssistantCharacter::clicked);
    QSignalSpy right(&c, &AssistantCharacter::rightClicked);
    QSignalSpy dbl(&c, &AssistantCharacter::doubleClicked);
    QSignalSpy hidden(&c, &AssistantCharacter::hidden);
    QTest::mouseClick(&c, Qt::LeftButton);
    QTest::mouseClick(&c, Qt::RightButton);
    QTest::mouseDClick(&c, Qt::LeftButton);
    // clicked only has to fire at least once, because the double click also sends its own presses
    // and releases.
    QVERIFY(clicked.count() >= 1);
    QCOMPARE(right.count(), 1);
    QCOMPARE(dbl.count(), 1);
    c.hideCharacter(); // plays "Hide"; stopping ends it at once
    c.stop();
    // hidden fires once the Hide animation has ended, which stop forces at once.
    QCOMPARE(hidden.count(), 1);
    QVERIFY(!c.isShown());
    QVERIFY(!c.isVisible());
}

void TestAssistant::messagesChooseTheirPath_data()
{
    QTest::addColumn<QString>("asistan");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("throughAssistant");
    // Only the exact value "1" together with an existing character file goes through the
    // assistant. "yes" counts as off, and a missing file falls back to a box.
    QTest::newRow("on, file there") << "1" << true << true;
    QTest::newRow("switched off") << "0" << true << false;
    QTest::newRow("odd value") << "yes" << true << false;
    QTest::newRow("file missing") << "1" << false << false;
}

void TestAssistant::messagesChooseTheirPath()
{
    QFETCH(QString, asistan);
    QFETCH(bool, fileExists);
    QFETCH(bool, throughAssistant);
    testkit::TestHome home;
    core::Settings s;
    s.setValue(QStringLiteral("Asistan"), QStringLiteral("asistan"), asistan);
    s.setValue(QStringLiteral("asistan"), QStringLiteral("asistpath"),
               fileExists ? shippedCharacter() : home.path(QStringLiteral("yok/genie.acs")));
    Rig rig;
    // Style 48 and the title must reach the recorder unchanged on the box path.
    rig.messenger->say(QStringLiteral("Suggest"), QStringLiteral("Kayıt bulunamadı"), 48, QStringLiteral("Bilgi"));
    if (throughAssistant) {
        QVERIFY(rig.boxes->messages().isEmpty());
        AssistantCharacter* c = rig.messenger->character();
        QVERIFY(c->isShown());
        QCOMPARE(c->currentAnimation(), QStringLiteral("Suggest"));
        QCOMPARE(c->balloonText(), QStringLiteral("Kayıt bulunamadı"));
        // No animation with "animation" off; the text is still spoken.
        s.setValue(QStringLiteral("asistan"), QStringLiteral("animation"), QStringLiteral("0"));
        // The log is cleared so the next check sees only what the second say played.
        c->clearPlayed();
        rig.messenger->say(QStringLiteral("Wave"), QStringLiteral("İkinci"), 64, {});
        QVERIFY(c->playedAnimations().isEmpty());
        QCOMPARE(c->balloonText(), QStringLiteral("İkinci"));
    } else {
        // Exactly one message reaches the recorder, so the box path was taken once and the
        // assistant was not shown.
        QCOMPARE(rig.boxes->messages().size(), 1);
        const auto m = rig.boxes->messages().first();
        QCOMPARE(m.text, QStringLiteral("Kayıt bulunamadı"));
        QCOMPARE(m.style, 48);
        QCOMPARE(m.title, QStringLiteral("Bilgi"));
        QVERIFY(!rig.messenger->isShown());
    }
}

void TestAssistant::failedLoadSwitchesAssistantOff()
{
    testkit::TestHome home;
    const QString bad = home.path(QStringLiteral("bozuk.acs"));
    // The contents are not JSON, so loading the character must fail.
    QVERIFY(testkit::writeFile(bad, "bozuk"));
    core::Settings s;
    s.setValue(QStringLiteral("asistan"), QStringLiteral("asistpath"), bad);
    Rig rig;
    rig.messenger->say(QStringLiteral("Surprised"), QStringLiteral("Dosya yok"), 16, QStringLiteral("Hata"));
    // The failed load writes "0" to the switch, so the assistant stays off.
    QCOMPARE(s.get(QStringLiteral("Asistan"), QStringLiteral("asistan")), QStringLiteral("0"));
    // The message that triggered the failed load still reaches the user as a box.
    QCOMPARE(rig.boxes->messages().size(), 1);
    rig.messenger->say(QStringLiteral("Wave"), QStringLiteral("Sonraki"), 64, {});
    // Later messages go straight to a box without trying to load again.
    QCOMPARE(rig.boxes->messages().size(), 2);
    QVERIFY(!rig.messenger->assistantOn());
}

void TestAssistant::errorSoundOnDeclineAndSurprised_data()
{
    QTest::addColumn<QString>("animation");
    QTest::addColumn<QString>("ses");
    QTest::addColumn<bool>("sound");
    // Only Decline and Surprised ask for the error sound, and only while the sound setting is "1".
    QTest::newRow("Decline") << "Decline" << "1" << true;
    QTest::newRow("Surprised") << "Surprised" << "1" << true;
    QTest::newRow("Decline, sounds off") << "Decline" << "0" << false;
    QTest::newRow("Surprised, sounds off") << "Surprised" << "0" << false;
    QTest::newRow("Confused") << "Confused" << "1" << false;
    QTest::newRow("Congratulate_2") << "Congratulate_2" << "1" << false;
}

void TestAssistant::errorSoundOnDeclineAndSurprised()
{
    QFETCH(QString, animation);
    QFETCH(QString, ses);
    QFETCH(bool, sound);
    testkit::TestHome home;
    core::Settings().setValue(QStringLiteral("ses"), QStringLiteral("ses"), ses);
    Rig rig;
    rig.messenger->say(animation, QStringLiteral("metin"), 16, {});
    // When the sound is requested, the hook receives exactly one path, ending in error.wav.
    QCOMPARE(rig.sounds.size(), sound ? 1 : 0);
    if (sound)
        QVERIFY(rig.sounds.first().endsWith(QLatin1String("error.wav")));
    // The message box path never plays it.
    core::Settings().setValue(QStringLiteral("asistan"), QStringLiteral("asistan"), QStringLiteral("0"));
    rig.messenger->say(animation, QStringLiteral("metin"), 16, {});
    // After the switch is turned off, the count is the same as before, so the box path added
    // nothing.
    QCOMPARE(rig.sounds.size(), sound ? 1 : 0);
}

void TestAssistant::questionsPlayConfusedThenAskInABox()
{
    testkit::TestHome home;
    Rig rig;
    // The recorder returns the queued answer No, and ask passes it back.
    rig.boxes->answers = {core::Answer::No};
    const core::Answer a = rig.messenger->ask(QStringLiteral("Confused"), QStringLiteral("Silinsin mi?"),
                                              QStringLiteral("Zeltrano Ajanda"), core::Buttons::YesNo, 32, core::Answer::No);
    QCOMPARE(a, core::Answer::No);
    QCOMPARE(rig.boxes->messages().size(), 1);
    QCOMPARE(rig.boxes->messages().first().buttons, core::Buttons::YesNo);
    // Shown without a greeting, then "Confused" before the box.
    QCOMPARE(rig.messenger->character()->playedAnimations(), (QStringList{"Show", "Confused"}));
}

void TestAssistant::tipsDrawAmongFirstSeventeen()
{
    // The first TipDrawCount entries of the list form the draw pool, and Getattention must be the
    // last of them.
    const QStringList& list = AssistantCharacter::tipAnimations();
    QCOMPARE(list.indexOf(QStringLiteral("Getattention")), AssistantCharacter::TipDrawCount - 1);
    // The fixed seed makes the 3000 draws repeatable. That is enough for every pool entry to
    // appear, which the final count requires.
    QRandomGenerator gen(4711);
    QSet<QString> drawn;
    for (int i = 0; i < 3000; ++i) {
        const QString name = AssistantCharacter::drawTipAnimation(gen);
        QVERIFY2(list.indexOf(name) >= 0 && list.indexOf(name) < AssistantCharacter::TipDrawCount, qPrintable(name));
        drawn.insert(name);
    }
    QCOMPARE(drawn.size(), AssistantCharacter::TipDrawCount);
}

void TestAssistant::spokenTextReachesAssistiveTechnology()
{
    testkit::TestHome home;
    Rig rig;
    g_announced.clear();
    // The previous notifier is returned and put back right after say, so later code is not
    // recorded.
    const auto notifier = AssistantCharacter::setAccessibilityNotifier(recordAccessibility);
    const QString text = QStringLiteral("Girdiğiniz şifre yanlış.");
    rig.messenger->say(QStringLiteral("Decline"), text, 16, QStringLiteral("Hata"));
    AssistantCharacter::setAccessibilityNotifier(notifier);

    QWidget* balloon = rig.messenger->character()->balloon();
    QVERIFY(balloon && balloon->isVisible());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(balloon);
    QVERIFY(iface);
    // The balloon must present itself as an alert message whose name and description are both the
    // spoken text.
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), text);
    QCOMPARE(iface->text(QAccessible::Description), text);
    // The search looks for an Alert event raised on the balloon itself; events for other objects
    // do not count.
    const auto alert = std::find_if(g_announced.cbegin(), g_announced.cend(), [&](const Announced& a) {
        return a.type == QAccessible::Alert && a.object == balloon;
    });
    QVERIFY2(alert != g_announced.cend(), "no alert raised for the balloon");
    QCOMPARE(alert->name, text);

    // A stopped assistant says nothing any more.
    rig.messenger->stop();
    QVERIFY(!balloon->isVisible());
    // The name is empty once the assistant stops, so a screen reader no longer finds the old text.
    QVERIFY(iface->text(QAccessible::Name).isEmpty());
}

void TestAssistant::balloonKeepsLineBreaks_data()
{
    QTest::addColumn<QString>("separator");
    QTest::newRow("CR") << "\r";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("LF") << "\n";
}

void TestAssistant::balloonKeepsLineBreaks()
{
    QFETCH(QString, separator);
    testkit::TestHome home;
    AssistantCharacter c;
    QVERIFY(c.load(shippedCharacter()));
    // The empty strings produce blank lines between the three text lines.
    const QStringList lines{QStringLiteral("GİREN 1"), QString(), QStringLiteral("ÇIKAN 2"), QString(),
                            QStringLiteral("KALAN 3")};
    // Joined with spaces, the text fits on one line and gives the baseline height.
    c.speak(lines.join(QLatin1Char(' ')));
    const int oneLine = c.height();
    c.speak(lines.join(separator));
    // CR, CRLF and LF all become a single \n. CRLF must count as one break, otherwise extra blank
    // lines would appear.
    QCOMPARE(c.balloonText(), lines.join(QLatin1Char('\n')));
    QCOMPARE(c.balloon()->accessibleName(), lines.join(QLatin1Char('\n')));
    // Five lines drawn: four more than the words run together on one.
    QVERIFY2(c.height() >= oneLine + 4 * c.fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("%1 against %2").arg(c.height()).arg(oneLine)));
}

void TestAssistant::startsQuietlyAndAClickStopsIt()
{
    testkit::TestHome home;
    // The owned messenger becomes the global one, and the raw pointer stays usable to reach its
    // character.
    auto owned = std::make_unique<AssistantMessenger>(std::make_unique<core::RecordingMessenger>());
    AssistantMessenger* assistant = owned.get();
    core::setMessenger(std::move(owned));
    // reset is declared after the install, so the default messenger is restored even when an
    // assertion returns early.
    const MessengerReset reset;
    g_warnings.clear();
    const QtMessageHandler old = qInstallMessageHandler(recordWarnings);
    {
        gui::MainWindow w;
        w.show(); // the assistant shows and greets
        QCoreApplication::processEvents();
        // The old handler is put back before asserting, so QtTest's own output is not captured as
        // a warning.
        qInstallMessageHandler(old);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));

        AssistantCharacter* c = assistant->character();
        QVERIFY(c->isShown());
        // The call reaches the installed assistant, which the Wave animation below confirms.
        core::PelkYardimci(QStringLiteral("Wave"), QStringLiteral("Kasa açıldı"));
        QCOMPARE(c->currentAnimation(), QStringLiteral("Wave"));
        // The click lands on the figure's center, which the window's mask includes.
        QTest::mouseClick(c, Qt::LeftButton, {}, c->figureRect().center());
        QCOMPARE(c->currentAnimation(), QStringLiteral("RestPose"));
        QVERIFY(c->balloonText().isEmpty());
    }
}

void TestAssistant::neverTakesTheFocus()
{
    testkit::TestHome home;
    Rig rig;
    rig.messenger->say(QStringLiteral("Surprised"), QStringLiteral("Dosya yok"), 16, QStringLiteral("Hata"));
    AssistantCharacter* c = rig.messenger->character();
    QVERIFY(c->isVisible());
    // The window manager is asked not to activate it or give it the keys
    // (the offscreen platform activates every window it shows regardless).
    QVERIFY(c->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Showing must not activate the window.
    QVERIFY(c->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c->balloon()->focusPolicy(), Qt::NoFocus);

    // Clicking it leaves the keyboard where it was.
    QWidget window;
    // The line edit is owned by window and is deleted with it.
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
    // Confirms the precondition: the plain window is active before the assistant is clicked.
    QCOMPARE(QApplication::activeWindow(), &window);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->figureRect().center());
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void TestAssistant::windowIsShapedToWhatItDraws()
{
    testkit::TestHome home;
    AssistantCharacter c;
    QVERIFY(c.load(shippedCharacter()));
    c.showCharacter();
    c.stop();
    // The mask must cover the body but not the bottom-left or top-left corners, so only what is
    // drawn takes clicks.
    auto check = [&] {
        const QRect figure = c.figureRect();
        const QRegion shape = c.mask();
        QVERIFY(!shape.isEmpty());
        QVERIFY(shape != QRegion(c.rect()));
        QVERIFY(shape.contains(figure.center())); // the body
        QVERIFY(!shape.contains(QPoint(0, c.height() - 1))); // beside the feet
        QVERIFY(!shape.contains(QPoint(0, 0)));
    };
    check();
    c.speak(QStringLiteral("Merhaba"));
    // Checked again while speaking: the balloon enlarges the window, yet the corners must stay
    // outside the mask.
    check();
    QVERIFY(c.mask().contains(c.balloon()->geometry().center()));
}

void TestAssistant::placementKeepsClearOfWindows_data()
{
    const QRect area(100, 50, 1000, 800);
    const QSize size(240, 300);
    // The margin is 8, so lowerRight is (100+1000-8-240, 50+800-8-300) = (852, 542). lowerLeft has
    // x = 100+8 = 108, and upperRight has y = 50+8 = 58.
    const QPoint lowerRight(100 + 1000 - 8 - 240, 50 + 800 - 8 - 300);
    const QPoint lowerLeft(108, lowerRight.y());
    const QPoint upperRight(lowerRight.x(), 58);
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("occupied");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("empty area") << area << size << QList<QRect>{} << lowerRight;
    // The window spans x 100..800, so it never reaches the lower-right box starting at x 852.
    QTest::newRow("window at the top left") << area << size << QList<QRect>{{100, 50, 700, 500}} << lowerRight;
    // The occupied rectangle 700..1100 × 500..850 covers the lower-right box, so the lower-left
    // corner is chosen.
    QTest::newRow("lower right taken") << area << size << QList<QRect>{{700, 500, 400, 350}} << lowerLeft;
    // Rows 450..850 cover both lower corners, so the upper-right corner is chosen.
    QTest::newRow("lower half taken") << area << size << QList<QRect>{{100, 450, 1000, 400}} << upperRight;
    // The first rectangle covers everything, and the second adds cover only near the lower right.
    // Lower left wins over the equally covered upper corners.
    QTest::newRow("all taken, least covered")
        << area << size << QList<QRect>{{100, 50, 1000, 800}, {1000, 800, 100, 50}} << lowerLeft;
    // A 240×300 window cannot fit in 200×200, so it falls back to the area's top-left corner plus
    // the margin, (8, 8).
    QTest::newRow("area smaller than the window")
        << QRect(0, 0, 200, 200) << size << QList<QRect>{} << QPoint(8, 8);
}

void TestAssistant::placementKeepsClearOfWindows()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, occupied);
    QFETCH(QPoint, expected);
    QCOMPARE(AssistantMessenger::placement(area, size, occupied), expected);
}

void TestAssistant::standsInTheLowerRightOfItsArea()
{
    testkit::TestHome home;
    Rig rig;
    const QRect area(40, 30, 700, 540); // inside the test screen
    const QRect child(40, 30, 400, 300); // where child windows open
    // The child window fills the upper left, so the lower-right corner stays free.
    rig.messenger->setHomeArea([area] { return area; }, [child] { return QList<QRect>{child}; });
    rig.messenger->say(QStringLiteral("Suggest"), QStringLiteral("Kayıt bulunamadı"), 48, QStringLiteral("Bilgi"));
    AssistantCharacter* c = rig.messenger->character();
    QVERIFY(area.contains(c->geometry()));
    QVERIFY(!c->geometry().intersects(child));
    // The window's bottom-right corner sits the 8-pixel margin inside the area's bottom-right
    // corner.
    QCOMPARE(c->geometry().bottomRight(), area.bottomRight() - QPoint(8, 8));
    // When the balloon closes the figure stays where it stood.
    const QPoint feet = c->mapToGlobal(c->figureRect().bottomRight());
    rig.messenger->stop();
    QCOMPARE(c->mapToGlobal(c->figureRect().bottomRight()), feet);
}

QTEST_MAIN(TestAssistant)
#include "test_assistant.moc"
