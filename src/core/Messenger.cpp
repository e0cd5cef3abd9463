/*
 * Holds the one installed Messenger and routes the named message routines to it, filling an empty
 * title with defaultTitle() and a style that is not a number with the warning style. setMessenger
 * swaps implementations without ever leaving the slot empty. RecordingMessenger logs each call as
 * an Entry and answers questions from its queue.
 */
#include "core/Messenger.h"

namespace ajanda::core {

namespace {

// Until the application installs its own, messages are only recorded, so
// domain code never blocks on a dialog in a process without a user.
// The holder itself is never destroyed: a messenger still installed when the
// process ends may own widgets, and those must not be destroyed after the
// application object (programs reset it before then: setMessenger(nullptr)).
std::unique_ptr<Messenger>& current()
{
    static auto* m = new std::unique_ptr<Messenger>(std::make_unique<RecordingMessenger>());
    return *m;
}

} // namespace

QString defaultTitle() { return QStringLiteral("Zeltrano Ajanda"); }

Messenger& messenger() { return *current(); }

std::unique_ptr<Messenger> setMessenger(std::unique_ptr<Messenger> m)
{
    std::unique_ptr<Messenger> old = std::move(current());
    // A null argument installs a fresh recording messenger, so messenger() always has an object to
    // call; the caller takes ownership of the old one.
    current() = m ? std::move(m) : std::make_unique<RecordingMessenger>();
    return old;
}

void PelkYardimci(const QString& animation, const QString& text, const QString& style, const QString& title)
{
    bool ok = false;
    // The style is read from text: "16" gives 16, while "", "abc" or "4x" fall back to 48.
    int s = style.trimmed().toInt(&ok);
    if (!ok)
        s = StyleWarning;
    messenger().say(animation, text, s, title.isEmpty() ? defaultTitle() : title);
}

void YardimciStop() { messenger().stop(); }

Answer askQuestion(const QString& text, const QString& title, Buttons buttons, const QString& animation, int style,
                   Answer defaultAnswer)
{
    const Answer a =
        messenger().ask(animation, text, title.isEmpty() ? defaultTitle() : title, buttons, style, defaultAnswer);
    // Each answer is kept in the shared application state, where later code reads it as
    // lastAnswer.
    app().lastAnswer = a;
    return a;
}

Answer askToDestroy(const QString& text, const QString& title)
{
    // No is the default, so Enter alone never confirms a destructive step.
    return askQuestion(text, title, Buttons::YesNo, QStringLiteral("Confused"), StyleQuestion, Answer::No);
}

void PelkYardimciWait(const QString& animation, const QString& text, const QString& style, const QString& title)
{
    bool ok = false;
    int s = style.trimmed().toInt(&ok);
    if (!ok)
        s = StyleWarning;
    messenger().sayAndWait(animation, text, s, title.isEmpty() ? defaultTitle() : title);
}

void RecordingMessenger::say(const QString& animation, const QString& text, int style, const QString& title)
{
    // Plain messages record Ok as their buttons; only sayAndWait sets waited.
    entries.append({Entry::Message, animation, text, title, style, Buttons::Ok});
}

void RecordingMessenger::sayAndWait(const QString& animation, const QString& text, int style, const QString& title)
{
    entries.append({Entry::Message, animation, text, title, style, Buttons::Ok, Answer::Yes, true});
}

Answer RecordingMessenger::ask(const QString& animation, const QString& text, const QString& title, Buttons buttons,
                               int style, Answer defaultAnswer)
{
    entries.append({Entry::Question, animation, text, title, style, buttons, defaultAnswer});
    // Answers are used first in, first out. The question is logged before its answer is chosen, so
    // an unexpected one still shows in entries.
    if (answers.isEmpty()) {
        ++unexpectedQuestions;
        return Answer::Yes;
    }
    return answers.takeFirst();
}

void RecordingMessenger::stop()
{
    entries.append({Entry::Stop, {}, {}, {}, 0, Buttons::Ok});
}

QList<RecordingMessenger::Entry> RecordingMessenger::messages() const
{
    QList<Entry> out;
    for (const Entry& e : entries)
        if (e.kind != Entry::Stop)
            out.append(e);
    return out;
}

QString RecordingMessenger::lastText() const
{
    // Searches from the newest entry, skipping stops; empty when nothing but stops was recorded.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (it->kind != Entry::Stop)
            return it->text;
    return {};
}

} // namespace ajanda::core
