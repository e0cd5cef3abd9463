#pragma once

#include "contacts/AddressBook.h"
#include "core/Interchange.h"

#include <QString>

#include <functional>

class QIODevice;

// Address cards into the address book and out of it. An import reads the
// file twice, streamed: first every card is checked (its bad lines and bad
// cards are asked about once, before anything is written), then the cards
// are written in one transaction with the address book's own save, so a
// file goes in whole or not at all. An export writes the cards under a
// temporary name and puts the file in place only when all were written.
namespace ajanda::contacts {

// The answer to a card whose key a record already has.
enum class ConflictChoice {
    Replace,  // the card's values over the stored record
    KeepBoth, // the card as a new record, its name made unique
    Skip,     // the stored record stays, the card is left out
    Stop,     // nothing of the file is imported
};

struct ConflictAnswer {
    ConflictChoice choice = ConflictChoice::Skip;
    bool applyToAll = false; // the same for every later conflict of this import
};

// Asked for each conflict (unless an earlier answer applies to all):
// `incoming` is the card as it would be stored, `existing` the record.
using ConflictResolver = std::function<ConflictAnswer(const AddressValues& incoming, const AddressValues& existing)>;
// Told now and then how far the reading is (bytes done of the total,
// both passes together count as twice the file).
using ImportProgress = std::function<void(qint64 done, qint64 total)>;

struct VCardImportResult {
    qint64 added = 0;
    qint64 replaced = 0;
    qint64 keptBoth = 0;
    qint64 skipped = 0;        // conflicts answered "skip"
    qint64 problems = 0;       // bad lines and cards left out
    bool stopped = false;      // stopped by the user: nothing was imported
    qint64 imported() const { return added + replaced + keptBoth; }
};

// The title of the import's questions.
QString vcardImportTitle();

// Imports the cards of a file. A file that is not a vCard file at all (not
// text, not starting with BEGIN:VCARD, no card that can be taken) is the
// numbered error 3274 and changes nothing. Bad lines and cards are listed
// in one question (default "Hayır"); "Hayır" stops with nothing imported.
// Then `addressesChanged` once, after the commit.
VCardImportResult importVCards(AddressBook& book, const QString& path, const ConflictResolver& resolve,
                               const ImportProgress& progress = {});
VCardImportResult importVCards(AddressBook& book, QIODevice& device, const QString& fileName,
                               const ConflictResolver& resolve, const ImportProgress& progress = {});

// The card's values with a name that gives a key no record has: " (2)",
// " (3)", ... after the company, else the surname, else the first name,
// within the field's length.
AddressValues withFreeKey(const AddressBook& book, AddressValues v);

// Writes the records of a list (in list order) as vCard 4.0 into `path`;
// the number written. A failed write leaves an older file as it was and
// is the numbered error 3035.
qint64 exportVCards(const AddressBook& book, const ListQuery& list, const QString& path,
                    const ImportProgress& progress = {});
// One record.
void exportVCard(const AddressBook& book, qint64 rowid, const QString& path);

} // namespace ajanda::contacts
