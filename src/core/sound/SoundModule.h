#pragma once

// The program's audio output lives in a module of its own (lib/ajanda/
// ajanda-sound.so beside the program's folder), loaded with the first sound:
// the audio libraries it pulls in then cost nothing at start-up. These are
// the functions it exports, with C names so they can be looked up.
class QString;

extern "C" {
// True when the system has an audio output to play on.
using AjandaSoundHasOutput = bool (*)();
// Plays a WAV file; with `wait` it returns once the sound has ended, could
// not play, or `limitMs` have passed, letting the user interface run meanwhile.
using AjandaSoundPlay = void (*)(const QString& path, bool wait, int limitMs);
}

#define AJANDA_SOUND_HAS_OUTPUT "ajandaSoundHasOutput"
#define AJANDA_SOUND_PLAY "ajandaSoundPlay"
