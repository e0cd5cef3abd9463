#include "core/gui/assistant/AssistantMessenger.h"

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/gui/MessageBoxMessenger.h"
#include "core/gui/assistant/AssistantCharacter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace ajanda::gui {

namespace {

const QString kSection = QStringLiteral("asistan");

} // namespace

AssistantMessenger::AssistantMessenger(std::unique_ptr<core::Messenger> fallback)
    : m_fallback(fallback ? std::move(fallback) : std::make_unique<MessageBoxMessenger>())
{
}

AssistantMessenger::~AssistantMessenger() = default;

AssistantMessenger* AssistantMessenger::current() { return dynamic_cast<AssistantMessenger*>(&core::messenger()); }

QString AssistantMessenger::characterPath() { return core::Settings().get(kSection, QStringLiteral("asistpath")); }

bool AssistantMessenger::assistantOn() const
{
    const core::Settings s;
    if (s.get(kSection, QStringLiteral("asistan")) != QLatin1String("1"))
        return false;
    const QString path = characterPath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

AssistantCharacter* AssistantMessenger::character()
{
    if (!m_character)
        m_character = std::make_unique<AssistantCharacter>();
    return m_character.get();
}

bool AssistantMessenger::isShown() const { return m_character && m_character->isShown(); }

bool AssistantMessenger::showAssistant(bool greet)
{
    AssistantCharacter* c = character();
    const QString path = characterPath();
    if (!c->isLoaded() || c->filePath() != path) {
        if (!c->load(path)) {
            core::Settings().setValue(kSection, QStringLiteral("asistan"), QStringLiteral("0"));
            return false;
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        c->moveTo(g.topLeft() + QPoint(g.width() / 18, g.height() / 23));
    }
    c->showCharacter();
    m_shownOnce = true;
    if (greet && core::Settings().get(kSection, QStringLiteral("start")) == QLatin1String("1")) {
        c->play(QStringLiteral("Greet"));
        c->speak(QStringLiteral(
            "Merhaba... Ben Zeltrano asistanınızım... Bir sorun olduğunda yanınızda olacağım... Benden "
            "hoşlanmadıysanız Ayarlar dosyası-Asistan bölümünden görünmez yapabilirsiniz. Beni çift tıklayıp "
            "değişik ipuçları alabilirsiniz..."));
    }
    return true;
}

void AssistantMessenger::hideAssistant()
{
    if (m_character)
        m_character->hideCharacter();
}

void AssistantMessenger::unloadAssistant()
{
    if (m_character)
        m_character->unload();
}

void AssistantMessenger::say(const QString& animation, const QString& text, int style, const QString& title)
{
    if (!assistantOn()) {
        m_fallback->say(animation, text, style, title);
        return;
    }
    AssistantCharacter* c = character();
    if (!m_shownOnce || !c->isLoaded()) {
        if (!showAssistant(false)) {
            m_fallback->say(animation, text, style, title);
            return;
        }
    }
    const core::Settings s;
    if ((animation == QLatin1String("Decline") || animation == QLatin1String("Surprised"))
        && s.get(QStringLiteral("ses"), QStringLiteral("ses")) == QLatin1String("1") && m_errorSound) {
        QString wav = core::Paths::findDataFile(QStringLiteral("error.wav"));
        if (wav.isEmpty())
            wav = core::Paths::appDir() + QStringLiteral("error.wav");
        m_errorSound(wav);
    }
    c->stop();
    if (s.get(kSection, QStringLiteral("animation")) == QLatin1String("1") && !animation.isEmpty())
        c->play(animation);
    if (!text.isEmpty())
        c->speak(text);
}

core::Answer AssistantMessenger::ask(const QString& animation, const QString& text, const QString& title,
                                     core::Buttons buttons, int style, core::Answer defaultAnswer)
{
    if (assistantOn()) {
        AssistantCharacter* c = character();
        if ((m_shownOnce && c->isLoaded()) || showAssistant(false)) {
            c->stop();
            if (core::Settings().get(kSection, QStringLiteral("animation")) == QLatin1String("1"))
                c->play(animation.isEmpty() ? QStringLiteral("Confused") : animation);
        }
    }
    return m_fallback->ask(animation, text, title, buttons, style, defaultAnswer);
}

void AssistantMessenger::sayAndWait(const QString& animation, const QString& text, int style, const QString& title)
{
    m_fallback->sayAndWait(animation, text, style, title);
}

void AssistantMessenger::stop()
{
    if (m_character && m_character->isShown())
        m_character->stop();
}

} // namespace ajanda::gui
