#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>
#include <memory>

namespace ajanda::core {

// Message-box styles as the program writes them.
enum Style : int { StyleError = 16, StyleQuestion = 32, StyleWarning = 48, StyleInformation = 64 };

enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

// Every message and question of the main program goes through one
// messenger: the assistant character when it is on, otherwise a message box.
// Tests install a RecordingMessenger.
class Messenger {
public:
    virtual ~Messenger() = default;
    // A message with an assistant animation; empty text shows nothing but
    // still plays the animation when the assistant is on.
    virtual void say(const QString& animation, const QString& text, int style, const QString& title) = 0;
    // A question box; the assistant (when on) plays the animation first.
    // `defaultAnswer` is the button Enter presses: Yes, or No for a question
    // that deletes or overwrites.
    virtual Answer ask(const QString& animation, const QString& text, const QString& title, Buttons buttons,
                       int style, Answer defaultAnswer) = 0;
    // A message the caller waits for before going on, such as the last one
    // before the program ends: always a modal box, never a passing balloon.
    virtual void sayAndWait(const QString& animation, const QString& text, int style, const QString& title)
    {
        say(animation, text, style, title);
    }
    // Stops the assistant's current actions.
    virtual void stop() = 0;
};

Messenger& messenger();
// Installs a messenger (the application's, or a test's); returns the old one.
std::unique_ptr<Messenger> setMessenger(std::unique_ptr<Messenger> m);

// The named message routines. style is the number as text ("16", "48",
// "64"; empty = 48), title empty = "Zeltrano Ajanda".
void PelkYardimci(const QString& animation, const QString& text, const QString& style = {}, const QString& title = {});
void YardimciStop();
// Asks and stores the answer in lastAnswer. The default animation is the
// usual "Confused"; the default title "Zeltrano Ajanda".
Answer askQuestion(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo,
                   const QString& animation = QStringLiteral("Confused"), int style = StyleQuestion,
                   Answer defaultAnswer = Answer::Yes);
// A Yes/No question about deleting or overwriting something: Enter and Esc
// answer "Hayır".
Answer askToDestroy(const QString& text, const QString& title = {});
// A message the program waits on (the last one before it ends).
void PelkYardimciWait(const QString& animation, const QString& text, const QString& style = {},
                      const QString& title = {});

QString defaultTitle(); // "Zeltrano Ajanda"

// Keeps every message and answers questions from a prepared list (Yes when
// the list runs dry, and the question is recorded as unexpected).
class RecordingMessenger : public Messenger {
public:
    struct Entry {
        enum Kind { Message, Question, Stop } kind;
        QString animation, text, title;
        int style = 0;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Yes; // questions only
        bool waited = false;                // sayAndWait
    };
    QList<Entry> entries;
    QList<Answer> answers;
    int unexpectedQuestions = 0;

    void say(const QString& animation, const QString& text, int style, const QString& title) override;
    Answer ask(const QString& animation, const QString& text, const QString& title, Buttons buttons, int style,
               Answer defaultAnswer) override;
    void sayAndWait(const QString& animation, const QString& text, int style, const QString& title) override;
    void stop() override;

    QList<Entry> messages() const;  // without stops
    QString lastText() const;       // of the last message or question
    void clear() { entries.clear(); }
};

} // namespace ajanda::core
