#pragma once

#include <QString>
#include <functional>

// Closing the main program: the confirmation and the automatic backup of the
// open agenda on exit.
namespace ajanda::core {

// True when the program may close: at once when "clq" is "1", otherwise
// after the user answers Yes to "Programı kapatmak istediğinize emin misiniz ?...".
bool confirmClose();

enum class BackupOutcome { Off, Declined, Copied, Failed };

struct BackupHooks {
    std::function<void()> closeWindows;  // closes every child window first
    std::function<void(bool)> setBusy;   // hourglass while copying
};

// The automatic backup on exit ("autosave"): asks what the settings say it
// should ask, closes the child windows and the agenda, and copies
// databasePath into the backup folder under its own file name. The copy is
// written to a temporary name in the target folder and renamed into place,
// so a failure (a missing, read-only or full folder, the agenda's own folder)
// leaves any earlier backup as it was and shows the failure message.
BackupOutcome otoyedekle(const BackupHooks& hooks = {});

// The backup's target: "autosave"/"savepath" + the agenda's file name.
QString backupTarget();

// Copies `source` over `target` through a temporary file beside the target
// and an atomic rename. False (with a reason) when anything failed; the
// target is then as it was before.
bool copyFileSafely(const QString& source, const QString& target, QString* reason = nullptr);

QString backupFailedText();

// Test seam: called after the copy is written and before it is renamed into
// place; a hook that throws makes the copy fail there.
void setBackupCopyHook(std::function<void()> hook);

} // namespace ajanda::core
