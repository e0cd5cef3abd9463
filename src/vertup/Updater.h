#pragma once

#include "vertup/SchemaSteps.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// One update of one agenda file. The file is never changed in place: the
// steps run on a copy beside it, the copy is checked (today's layout, sound
// pages) and only then takes the file's name; the original stays beside it
// as "<name>-guncelleme-oncesi-<stamp>.mdb". A file that needs nothing is
// neither copied nor touched; a failure leaves it as it was.
namespace ajanda::vertup {

struct UpdateResult {
    enum class Outcome { NothingToDo, Updated, Failed };
    Outcome outcome = Outcome::Failed;
    int errorNumber = 0;     // the engine number of a failure
    QString reason;          // its Turkish text ("3356  ...")
    QString keptOriginal;    // where the original was kept after an update
    std::vector<Step> steps; // the steps that ran (or would have)

    bool succeeded() const { return outcome != Outcome::Failed; }
};

// Never throws.
UpdateResult updateAgenda(const QString& path, const StepOptions& options);

// "<folder>/<base>-guncelleme-oncesi-<yyyyMMdd-HHmmss>.<suffix>", with a
// number added when that name is taken.
QString keptOriginalName(const QString& path, const QDateTime& when);

// Test seam: called at "vertup:copied", "vertup:updated", "vertup:checked"
// and "vertup:before-rename"; a hook that throws makes the update fail there.
void setUpdateHook(std::function<void(const QString& stage)> hook);

} // namespace ajanda::vertup
