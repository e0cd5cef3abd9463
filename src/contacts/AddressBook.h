#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The address book: one `adres` row per person or firm, identified by the
// key `birlestir` built from the first name, surname and company. Entry
// (trimming, cuts, validation), saving, correcting and deleting, and every
// listing the window offers (letter, field, category, criterion, label
// state, the tree groupings). No widgets: the window calls this.
namespace ajanda::contacts {

// A record's values by field name: QString for text, QDate for dates, a
// null QVariant for an empty box.
using AddressValues = QVariantMap;

// The key of a record: first name and surname joined by a blank (the one
// given when only one is), then the company after " /  ".
QString recordKey(const QString& adi, const QString& soyadi, const QString& firma);
QString recordKey(const AddressValues& v);

// The sections the user may switch off; a switched-off section is shown but
// not written, so the stored values stay.
enum Section : unsigned {
    NoSection = 0,
    NotesSection = 1u << 2,     // adrnosave2: notlar2
    PictureSection = 1u << 3,   // adrnosave3: resim
    UserNotesSection = 1u << 4, // adrnosave4: ozelnot0 .. ozelnot5
    DatesSection = 1u << 5,     // adrnosave5: tarih1 .. tarih8, day names, remind flags
    PersonalSection = 1u << 6,  // adrnosave6: identity and registry data
};
using Sections = unsigned;

// The fields of each switchable section.
QStringList sectionFields(Section s);

// Every field the form writes (all of `adres` but the key and the counter).
const QStringList& formFields();
// The text fields trimmed of leading and trailing blanks before saving.
bool isTrimmed(const QString& field);
// The cut applied before saving: the entry box's length (15 for adi, 40 for
// firma, ...), never more than the field's width in the current layout.
int cutLength(const QString& field);
// Date fields (`tarih`, `tarih1` .. `tarih8`, `dogumtarihi`).
bool isDateField(const QString& field);

// The typed values made ready to store: text trimmed where the field is
// trimmed, cut to its length (and trimmed again, so a cut never leaves a
// trailing blank), empty text and the single blank of zodiac, gender and
// blood group as Null, hat1 .. hat8 "0" unless set, kart 1 or 0.
AddressValues normalised(const AddressValues& typed);

// Turkish identity number: 11 digits, not starting with 0, both check
// digits right.
bool validIdentityNumber(const QString& number);

// Why a record cannot be written, in the order the checks run.
enum class Refusal {
    None,
    NoName,          // first name, surname and company all empty
    DuplicateKey,    // another record has the key (any letter case)
    SpecialDayName,  // a special day with a date but without a name
    BadIdentity,     // the identity number is not a valid one
    IdentityTooWide, // an older file holds only 10 characters of identity number
};

struct Problem {
    Refusal refusal = Refusal::None;
    int specialDay = 0; // 1 .. 6 for SpecialDayName
    explicit operator bool() const { return refusal != Refusal::None; }
};

// Which list the grid shows: keys ordered by key, or companies ordered by
// company (records without a company left out).
enum class View { Standard, Company };

// The condition of a list, on top of its view. Our own SQL with ? values.
struct ListQuery {
    View view = View::Standard;
    QString where; // empty: every record of the view
    QVariantList params;

    bool filtered() const { return !where.isEmpty(); }

    static ListQuery all(View v = View::Standard);
    // Keys (company view: companies) beginning with `letter`; "*" is all.
    static ListQuery letter(View v, const QString& letter);
    // The field equal to the value, Turkish letter case ignored; a date
    // field compares dates.
    static ListQuery equals(View v, const QString& field, const QVariant& value);
    // The field containing the text anywhere, as plain text.
    static ListQuery contains(View v, const QString& field, const QString& text);
    // The criterion box: keys (company view: companies) containing the text.
    static ListQuery criterion(View v, const QString& text);
    // Category slot `slot` (0 .. 4: kategori, kategori1 .. kategori4) equal to
    // the value.
    static ListQuery category(View v, int slot, const QString& value);
    // Every slot equal to its value; an empty value requires an empty slot.
    static ListQuery allCategories(View v, const QStringList& values);
    // "&Etikete ekle" ticked (1) or not (0).
    static ListQuery labelState(View v, bool ticked);
};

// One row of a list: what the grid shows and what finds the record.
struct ListRow {
    qint64 rowid = 0;
    QString key;   // birlestir
    QString firma; // null when none
};

// The tree groupings.
enum class Grouping { Letter, Company, WorkCity, HomeCity, Category1, Category2, Category3, Category4, Category5, Profession };
// The field a grouping gathers by (empty for Letter).
QString groupingField(Grouping g);
// The 31 letters of the tree and the 32 buttons (the buttons add "*").
const QStringList& treeLetters();

class AddressBook {
public:
    explicit AddressBook(db::Database db);

    const db::Database& database() const { return m_db; }

    // Width of a field in the open file (0 when it has no such field).
    int fileWidth(const QString& field) const;

    // The record with this key (letter case ignored the Turkish way), other
    // than `except`; 0 when none.
    qint64 findKey(const QString& key, qint64 except = 0) const;
    // Whether another record than `except` has this number.
    bool numberUsed(const QString& number, qint64 except = 0) const;

    // The first reason `v` (normalised) cannot be written as a new record
    // (current = 0) or over record `current`. `stored` is the record as it
    // was, for a correction: an identity number left unchanged is kept.
    // Switched-off sections are not checked.
    Problem check(const AddressValues& v, Sections off, qint64 current = 0, const AddressValues& stored = {}) const;

    // Appends a record in one transaction; its rowid. Refuses (DbError 3022)
    // a key that is taken. Switched-off sections are left out.
    qint64 insert(const AddressValues& v, Sections off);
    // Writes `v` over record `rowid` in one transaction, unless its key is
    // another record's: then nothing is written and false comes back.
    bool update(qint64 rowid, const AddressValues& v, Sections off);
    // Deletes one record; false when it was gone already.
    bool remove(qint64 rowid);

    // Every field of a record (empty map when it is gone).
    AddressValues load(qint64 rowid) const;
    // Every field of each record of a list, in list order, read with one
    // statement; `fn` returns false to stop.
    void forEach(const ListQuery& q, const std::function<bool(const AddressValues&)>& fn) const;

    // Lists. A page of `count` rows after `after` (from the start when
    // null), in list order; `more` tells whether further rows exist.
    QList<ListRow> page(const ListQuery& q, const ListRow* after, int count, bool* more = nullptr) const;
    std::optional<ListRow> first(const ListQuery& q) const;
    qint64 count(const ListQuery& q) const;
    qint64 total() const;
    // The record of the list that comes after `after` in the standard
    // order, starting again at the top when none does (F2).
    std::optional<ListRow> nextMatch(const ListQuery& q, const QString& afterKey) const;
    // The first row of the list whose key (company view: company) begins
    // with `prefix`.
    std::optional<ListRow> firstStartingWith(const ListQuery& q, const QString& prefix) const;

    // Tree: the group values of a grouping under a filter (its where and
    // params, standard view), in the field's order; for Letter the letters
    // that have records.
    QStringList groups(Grouping g, const ListQuery& filter) const;
    // The records of one group, by key.
    QList<ListRow> members(Grouping g, const QString& group, const ListQuery& filter) const;

    // The distinct stored values of a field, in order (drop-down lists).
    QStringList distinctValues(const QString& field) const;

private:
    void write(const QString& sql, const AddressValues& v, const QStringList& fields, const QVariantList& tail);
    QVariantList paramsOf(const AddressValues& v, const QStringList& fields) const;
    QStringList writtenFields(Sections off) const;

    db::Database m_db;
    QHash<QString, int> m_widths;
    QSet<QString> m_columns;
    std::shared_ptr<db::Statement> m_insert; // the last insert, kept for the next
    QString m_insertSql;
};

} // namespace ajanda::contacts
