#pragma once

#include "tools/AgendaFiles.h"

#include <functional>

// "Veri Al": chosen kinds of records copied from another agenda file into
// the open one. The source is only read (attached read-only); the whole
// transfer is one transaction on the open agenda, so it is done whole or
// not at all. Rows the open agenda refuses by a key or a field rule (an
// address, item name, card or stock code it has already) are skipped.
namespace ajanda::tools {

// OPT.VER4 of a source, read without changing it: 3024 missing, 3031 not a
// database or not an agenda.
QString sourceVersion(const QString& path);

// A copy of the source under a unique name in `folder`, brought up to
// today's layout by the schema update steps; the source itself never
// changes. The caller removes the copy. Throws db::DbError.
QString updatedSourceCopy(const QString& source, const QString& folder);

// The transfer itself, in the fixed order of the kinds (stocks, expenses,
// incomes, current accounts, cheques, banks, cards, cash, addresses,
// rates, reminders). Throws db::DbError with everything rolled back: 3265
// when the source lacks a table or field the open agenda has.
void transferRecords(const db::Database& target, const QString& sourcePath, const KindSet& kinds);

struct TransferHooks {
    std::function<void()> closeAllWindows;
    // "Onayla" on differing versions: true to update a copy of the source.
    std::function<bool()> confirmUpdate;
};

// "Ajanda Al" after its two questions: checks the source, offers the
// update of a copy when the versions differ, transfers, and says how it
// went. True after a committed transfer.
bool runTransfer(const QString& sourcePath, const KindSet& kinds, const TransferHooks& hooks);

QString transferDoneText();      // "Veri aktarma işlemi başarıyla tamamlandı..."
QString olderSourceText();       // 3265 during a transfer
QString versionQuestionText();   // versions differ

// Test seam: called with "transfer:<table>" after each table and
// "transfer:before-commit"; a hook that throws makes that step fail.
void setTransferHook(std::function<void(const QString& step)> hook);

} // namespace ajanda::tools
