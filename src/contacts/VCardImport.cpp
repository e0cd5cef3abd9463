/*
 * Imports vCard cards into an AddressBook in two streamed passes over the same device, and writes
 * records out as vCard files. In the first pass each card goes through prepared(), which
 * normalises the card, checks it against the book and clears refused fields. That pass only counts
 * the usable cards and gathers their problems, which the user is asked about once. The second pass
 * seeks back to the start and prepares every card again inside one transaction. It inserts cards
 * with new keys and resolves key conflicts through the resolver; a Stop answer returns before the
 * commit. Exports go through QSaveFile, so the target file is replaced only by a successful
 * commit.
 */
#include "contacts/VCardImport.h"

#include "contacts/VCard.h"
#include "core/AgendaEvents.h"
#include "engine/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace ajanda::contacts {

namespace {

using core::LineProblem;

// The problems kept for the question; a file with more is hardly a vCard
// file, and the question shows the first ten anyway.
constexpr qsizetype kMaxProblems = 1000;
// Progress is reported once per 200 cards: usable cards in the first pass, cards seen in the
// second, and records written in an export.
constexpr int kProgressEvery = 200;

// The count grows by every problem, but the list stops growing at kMaxProblems: 1200 problems give
// a count of 1200 and a list of 1000.
void addProblems(QList<LineProblem>& into, qint64& count, const QList<LineProblem>& more)
{
    count += more.size();
    for (const LineProblem& p : more)
        if (into.size() < kMaxProblems)
            into.append(p);
}

// The card as the record it would be, or nullopt for a card that cannot be
// one. The same rules as a typed record; what a typed record would be
// refused for is left out of the card, with a problem.
struct Prepared {
    // The normalised values, with every field that check() refused already cleared.
    AddressValues values;
    // This is 0 when findKey finds no record with the key, which is the case withFreeKey waits
    // for.
    qint64 sameKey = 0; // the stored record with the card's key
    // Passed to replacement() to decide whether agendaOnlyFields keep their stored values.
    bool ownCard = false; // written by this program: it carries every field
};

// Gives nullopt only for an empty key. Every other card comes back as a Prepared, possibly with
// some fields cleared and problems appended.
std::optional<Prepared> prepared(const AddressBook& book, const VCard& card, QList<LineProblem>& problems)
{
    AddressValues v = normalised(cardToAddress(card, &problems));
    const QString key = recordKey(v);
    if (key.isEmpty()) {
        problems.append({card.line, QStringLiteral("adı, soyadı ve firma adı olmayan kart; kart alınmadı")});
        return std::nullopt;
    }
    // A record with the same key is a conflict asked about later, not a
    // refusal: the check runs as for a correction of that record.
    const qint64 same = book.findKey(key);
    // Each refusal clears one field and checks again. The bound of eight rounds means a check that
    // keeps refusing still ends, and the card is then taken as it stands.
    for (int round = 0; round < 8; ++round) {
        const Problem p = book.check(v, NoSection, same);
        if (!p)
            return Prepared{v, same, carriesAgendaFields(card)};
        switch (p.refusal) {
        case Refusal::SpecialDayName:
            problems.append({card.line, QStringLiteral("%1. özel günün tarihi var, adı yok; tarih alınmadı").arg(p.specialDay)});
            // Special day N lives in field tarih(N+2), so a refusal for special day 1 clears
            // tarih3.
            v.insert(QStringLiteral("tarih%1").arg(p.specialDay + 2), QVariant());
            break;
        case Refusal::BadIdentity:
        case Refusal::IdentityTooWide:
            problems.append({card.line, QStringLiteral("geçersiz T.C. kimlik numarası: %1; numara alınmadı")
                                            .arg(v.value(QStringLiteral("kimlikno")).toString())});
            v.insert(QStringLiteral("kimlikno"), QVariant());
            break;
        // These refusals clear nothing here. A duplicate key, for example, becomes a conflict in
        // the second pass.
        case Refusal::NoName:
        case Refusal::DuplicateKey:
        case Refusal::None:
            return Prepared{v, same, carriesAgendaFields(card)};
        }
    }
    return Prepared{v, same, carriesAgendaFields(card)};
}

// What "replace" writes: the card's values, but never a card's silence
// over what no card can hold (the picture and the remind flags), nor
// another program's silence over the fields only this program knows.
AddressValues replacement(AddressValues card, const AddressValues& stored, bool ownCard)
{
    // The picture and the eight hat fields always keep the stored record's values. insert()
    // overwrites whatever the card carried for them.
    QStringList kept{QStringLiteral("resim")};
    for (int i = 1; i <= 8; ++i)
        kept << QStringLiteral("hat%1").arg(i);
    if (!ownCard)
        kept += agendaOnlyFields();
    for (const QString& f : kept)
        card.insert(f, stored.value(f));
    return card;
}

// Only the file name, not the full path, goes into the message. The error code is db::DiskFull for
// every write failure.
db::DbError writeFailed(const QString& path)
{
    return db::DbError(db::DiskFull, QStringLiteral("%1 dosyası yazılamadı. Klasör yazmaya kapalı veya disk dolu olabilir.")
                                         .arg(QFileInfo(path).fileName()));
}

} // namespace

QString vcardImportTitle()
{
    return QStringLiteral("vCard içe aktar");
}

// The field is firma when it is non-empty, else soyadi when that is non-empty, else adi.
AddressValues withFreeKey(const AddressBook& book, AddressValues v)
{
    QString field = QStringLiteral("firma");
    if (v.value(field).toString().isEmpty())
        field = v.value(QStringLiteral("soyadi")).toString().isEmpty() ? QStringLiteral("adi") : QStringLiteral("soyadi");
    const QString base = v.value(field).toString();
    const int cut = cutLength(field);
    // n counts up from 2 and stops at the first value whose key findKey reports as free.
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base is cut so that base plus suffix fits cutLength. With a cut of 10 and suffix "
        // (2)" (4 characters), 6 characters of the base are kept. max() keeps the cut from going
        // negative when the suffix is longer than the field.
        const QString value = base.left(std::max<qsizetype>(0, cut - suffix.size())).trimmed() + suffix;
        v.insert(field, value);
        if (book.findKey(recordKey(v)) == 0)
            return v;
    }
}

VCardImportResult importVCards(AddressBook& book, const QString& path, const ConflictResolver& resolve,
                               const ImportProgress& progress)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // An unopenable file is reported as a format error, the same kind as a non-vCard file.
    if (!file.open(QIODevice::ReadOnly))
        throw core::notExpectedFormat(name, QStringLiteral("dosya açılamadı"));
    return importVCards(book, file, name, resolve, progress);
}

VCardImportResult importVCards(AddressBook& book, QIODevice& device, const QString& fileName,
                               const ConflictResolver& resolve, const ImportProgress& progress)
{
    VCardImportResult result;
    if (!core::looksLikeText(device))
        throw core::notExpectedFormat(fileName, QStringLiteral("metin dosyası değil"));
    // The start position is remembered for the seek before the second pass. A sequential device
    // has no known size, so total is -1.
    const qint64 start = device.pos();
    const qint64 total = device.isSequential() ? -1 : device.size() - start;
    const auto report = [&](qint64 done) {
        // The total passed on is twice the byte size, because both passes count. An unknown size
        // stays -1.
        if (progress)
            progress(done, total < 0 ? -1 : 2 * total);
    };

    // First pass: every card checked, nothing written.
    QList<LineProblem> problems;
    qint64 good = 0;
    {
        VCardReader reader(device);
        VCard card;
        while (reader.next(card)) {
            // Each card's own problems are kept apart so they can follow the reader's problems for
            // that card.
            QList<LineProblem> own;
            if (prepared(book, card, own))
                ++good;
            addProblems(problems, result.problems, reader.takeProblems());
            addProblems(problems, result.problems, own);
            // While good is still 0, this condition holds for every card.
            if (good % kProgressEvery == 0)
                report(reader.position());
        }
        // Drains any problems the reader found after the last card it returned.
        addProblems(problems, result.problems, reader.takeProblems());
        // The checks run in a fixed order: a read failure first, then a file not starting with
        // BEGIN:VCARD, then a file with no card at all.
        if (reader.failed())
            throw core::notExpectedFormat(fileName, QStringLiteral("dosya okunamadı"));
        if (reader.notACardFileAt())
            throw core::notExpectedFormat(fileName, QStringLiteral("dosya BEGIN:VCARD ile başlamıyor"),
                                          reader.notACardFileAt());
        if (!reader.sawCard())
            throw core::notExpectedFormat(fileName, QStringLiteral("dosyada kart yok"));
    }
    // Every card was refused, so the message carries the problem with the lowest line number.
    if (good == 0) {
        std::sort(problems.begin(), problems.end(), [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
        throw core::notExpectedFormat(fileName, QStringLiteral("alınabilecek kart yok (%1)").arg(problems.value(0).text()));
    }
    if (!problems.isEmpty()) {
        // The sort is stable, so for the same line the reader's problem stays ahead of the card's.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
        // Answering no returns with stopped set and nothing written. result.problems still holds
        // the count.
        if (!core::askToSkipBadLines(problems, good, vcardImportTitle())) {
            result.stopped = true;
            return result;
        }
    }

    // Second pass: the cards written, all in one transaction.
    if (!device.seek(start))
        throw core::notExpectedFormat(fileName, QStringLiteral("dosya okunamadı"));
    const db::Database& db = book.database();
    auto tx = db.transaction();
    // Holds the first answer that had applyToAll set; every later conflict reuses it without
    // calling the resolver.
    std::optional<ConflictAnswer> forAll;
    VCardReader reader(device);
    VCard card;
    qint64 seen = 0;
    while (reader.next(card)) {
        QList<LineProblem> ignored;
        // Problems are dropped here because the user was already asked about them. takeProblems()
        // drains the reader so they do not pile up.
        const std::optional<Prepared> p = prepared(book, card, ignored);
        reader.takeProblems();
        if (++seen % kProgressEvery == 0)
            report((total < 0 ? 0 : total) + reader.position());
        // Cards refused in the first pass are left out again.
        if (!p)
            continue;
        const AddressValues* v = &p->values;
        const qint64 existing = p->sameKey;
        if (existing == 0) {
            book.insert(*v, NoSection);
            ++result.added;
            continue;
        }
        ConflictAnswer answer;
        if (forAll) {
            answer = *forAll;
        } else {
            // With no resolver the default answer applies: Skip, not applied to all.
            answer = resolve ? resolve(*v, book.load(existing)) : ConflictAnswer{};
            if (answer.applyToAll)
                forAll = answer;
        }
        switch (answer.choice) {
        case ConflictChoice::Replace:
            // The stored record is loaded again so replacement() can copy back the fields a card
            // cannot carry.
            book.update(existing, replacement(*v, book.load(existing), p->ownCard), NoSection);
            ++result.replaced;
            break;
        case ConflictChoice::KeepBoth:
            // The card goes in under a name made unique by withFreeKey. The stored record stays
            // untouched.
            book.insert(withFreeKey(book, *v), NoSection);
            ++result.keptBoth;
            break;
        case ConflictChoice::Skip:
            ++result.skipped;
            break;
        case ConflictChoice::Stop:
            // The transaction rolls back: the agenda is as it was.
            return VCardImportResult{0, 0, 0, 0, result.problems, true};
        }
    }
    // A read failure in this pass also throws before the commit, so nothing of the file stays.
    if (reader.failed())
        throw core::notExpectedFormat(fileName, QStringLiteral("dosya okunamadı"));
    // The notification is queued before commit() and is sent only if something was added, replaced
    // or kept.
    if (result.imported() > 0)
        core::events().notifyAfterCommit(db, &core::AgendaEvents::addressesChanged);
    tx.commit();
    // The final report marks both passes as done.
    report(total < 0 ? -1 : 2 * total);
    return result;
}

qint64 exportVCards(const AddressBook& book, const ListQuery& list, const QString& path, const ImportProgress& progress)
{
    // QSaveFile writes to a temporary file, so an existing file at the path stays as it was until
    // commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailed(path);
    VCardWriter writer(file);
    // Records are counted only when someone listens for progress; otherwise the total is -1.
    const qint64 total = progress ? book.count(list) : -1;
    qint64 written = 0;
    book.forEach(list, [&](const AddressValues& v) {
        // A failed write returns false to forEach. Failure is then checked once, after the loop,
        // through writer.failed().
        if (!writer.write(v))
            return false;
        if (++written % kProgressEvery == 0 && progress)
            progress(written, total);
        return true;
    });
    if (writer.failed()) {
        // Writing is cancelled so the later destruction of the QSaveFile does not replace the
        // target.
        file.cancelWriting();
        throw writeFailed(path);
    }
    if (!file.commit())
        throw writeFailed(path);
    return written;
}

void exportVCard(const AddressBook& book, qint64 rowid, const QString& path)
{
    // An empty load means no record has this rowid. That case is reported as NoCurrentRecord
    // before any file is created.
    const AddressValues v = book.load(rowid);
    if (v.isEmpty())
        throw db::DbError(db::NoCurrentRecord, db::describeError(db::NoCurrentRecord));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailed(path);
    VCardWriter writer(file);
    if (!writer.write(v)) {
        file.cancelWriting();
        throw writeFailed(path);
    }
    if (!file.commit())
        throw writeFailed(path);
}

} // namespace ajanda::contacts
