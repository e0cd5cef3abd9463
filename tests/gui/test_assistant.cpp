#include "core/Paths.h"
#include "core/Settings.h"
#include "core/gui/assistant/AssistantCharacter.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "support/TestKit.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using ajanda::gui::AssistantCharacter;
using ajanda::gui::AssistantMessenger;

namespace {

QString shippedCharacter() { return core::Paths::findDataFile(QStringLiteral("genie.acs")); }

// A messenger whose message-box path is a recorder the test can read.
struct Rig {
    core::RecordingMessenger* boxes = nullptr;
    std::unique_ptr<AssistantMessenger> messenger;
    QStringList sounds;
    Rig()
    {
        auto rec = std::make_unique<core::RecordingMessenger>();
        boxes = rec.get();
        messenger = std::make_unique<AssistantMessenger>(std::move(rec));
        messenger->setErrorSoundHook([this](const QString& f) { sounds << f; });
    }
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
};

void TestAssistant::loadsCharacterFiles_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<bool>("ok");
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
    if (!contents.isEmpty())
        QVERIFY(testkit::writeFile(path, contents));
    AssistantCharacter c;
    QCOMPARE(c.load(path), ok);
    QCOMPARE(c.isLoaded(), ok);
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
    for (const QString& name : AssistantCharacter::programAnimations())
        QVERIFY2(c.hasAnimation(name), qPrintable(name));

    // The animations the program plays look different from standing still
    // and from each other.
    const QStringList played{"Decline", "Surprised", "Confused", "Suggest", "Congratulate", "Congratulate_2",
                             "Write", "Read", "Searching", "Greet", "Wave", "Getattention", "Hide", "Show"};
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
        QVERIFY2(!seen.contains(s), qPrintable(name + " looks like another animation"));
        seen.insert(s);
    }
}

void TestAssistant::playStopSpeakAndEvents()
{
    testkit::TestHome home;
    AssistantCharacter c;
    QVERIFY(c.load(shippedCharacter()));
    QVERIFY(!c.play(QStringLiteral("NoSuchAnimation")));
    QVERIFY(c.play(QStringLiteral("Wave")));
    QCOMPARE(c.currentAnimation(), QStringLiteral("Wave"));
    c.speak(QStringLiteral("Merhaba"));
    QCOMPARE(c.balloonText(), QStringLiteral("Merhaba"));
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
    QVERIFY(clicked.count() >= 1);
    QCOMPARE(right.count(), 1);
    QCOMPARE(dbl.count(), 1);
    c.hideCharacter(); // plays "Hide"; stopping ends it at once
    c.stop();
    QCOMPARE(hidden.count(), 1);
    QVERIFY(!c.isShown());
    QVERIFY(!c.isVisible());
}

void TestAssistant::messagesChooseTheirPath_data()
{
    QTest::addColumn<QString>("asistan");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("throughAssistant");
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
    rig.messenger->say(QStringLiteral("Suggest"), QStringLiteral("Kayıt bulunamadı"), 48, QStringLiteral("Bilgi"));
    if (throughAssistant) {
        QVERIFY(rig.boxes->messages().isEmpty());
        AssistantCharacter* c = rig.messenger->character();
        QVERIFY(c->isShown());
        QCOMPARE(c->currentAnimation(), QStringLiteral("Suggest"));
        QCOMPARE(c->balloonText(), QStringLiteral("Kayıt bulunamadı"));
        // No animation with "animation" off; the text is still spoken.
        s.setValue(QStringLiteral("asistan"), QStringLiteral("animation"), QStringLiteral("0"));
        c->clearPlayed();
        rig.messenger->say(QStringLiteral("Wave"), QStringLiteral("İkinci"), 64, {});
        QVERIFY(c->playedAnimations().isEmpty());
        QCOMPARE(c->balloonText(), QStringLiteral("İkinci"));
    } else {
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
    QVERIFY(testkit::writeFile(bad, "bozuk"));
    core::Settings s;
    s.setValue(QStringLiteral("asistan"), QStringLiteral("asistpath"), bad);
    Rig rig;
    rig.messenger->say(QStringLiteral("Surprised"), QStringLiteral("Dosya yok"), 16, QStringLiteral("Hata"));
    QCOMPARE(s.get(QStringLiteral("Asistan"), QStringLiteral("asistan")), QStringLiteral("0"));
    QCOMPARE(rig.boxes->messages().size(), 1);
    rig.messenger->say(QStringLiteral("Wave"), QStringLiteral("Sonraki"), 64, {});
    QCOMPARE(rig.boxes->messages().size(), 2);
    QVERIFY(!rig.messenger->assistantOn());
}

void TestAssistant::errorSoundOnDeclineAndSurprised_data()
{
    QTest::addColumn<QString>("animation");
    QTest::addColumn<QString>("ses");
    QTest::addColumn<bool>("sound");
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
    QCOMPARE(rig.sounds.size(), sound ? 1 : 0);
    if (sound)
        QVERIFY(rig.sounds.first().endsWith(QLatin1String("error.wav")));
    // The message box path never plays it.
    core::Settings().setValue(QStringLiteral("asistan"), QStringLiteral("asistan"), QStringLiteral("0"));
    rig.messenger->say(animation, QStringLiteral("metin"), 16, {});
    QCOMPARE(rig.sounds.size(), sound ? 1 : 0);
}

void TestAssistant::questionsPlayConfusedThenAskInABox()
{
    testkit::TestHome home;
    Rig rig;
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
    const QStringList& list = AssistantCharacter::tipAnimations();
    QCOMPARE(list.indexOf(QStringLiteral("Getattention")), AssistantCharacter::TipDrawCount - 1);
    QRandomGenerator gen(4711);
    QSet<QString> drawn;
    for (int i = 0; i < 3000; ++i) {
        const QString name = AssistantCharacter::drawTipAnimation(gen);
        QVERIFY2(list.indexOf(name) >= 0 && list.indexOf(name) < AssistantCharacter::TipDrawCount, qPrintable(name));
        drawn.insert(name);
    }
    QCOMPARE(drawn.size(), AssistantCharacter::TipDrawCount);
}

QTEST_MAIN(TestAssistant)
#include "test_assistant.moc"
