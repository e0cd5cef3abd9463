#pragma once

#include "engine/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lists of the reports window, read from the agenda. Names come from
// the name tables; the distinct names of the movement tables are read by
// stepping through the name's index from one name to the next, so a list
// costs one seek per name however many movements there are.
namespace ajanda::reports::lists {

// The distinct non-empty values of `field` in `table`, in Turkish order,
// one index seek per value. `table` and `field` are our own fixed names.
QStringList distinctValues(const db::Database& db, const QString& table, const QString& field);

QStringList expenseNames(const db::Database& db);  // masrafadi, in name order
QStringList incomeNames(const db::Database& db);   // geliradi
QStringList expenseGroups(const db::Database& db); // the non-empty gidgrup of masrafadi
QStringList incomeGroups(const db::Database& db);  // gelgrup of geliradi
QStringList stockCodes(const db::Database& db);    // kodlar in sira order
QStringList stockGroups(const db::Database& db);   // the non-empty grup of kodlar
QStringList currentNames(const db::Database& db);  // distinct cari.adi
QStringList chequeNames(const db::Database& db);   // distinct cek.adi
QStringList bankNames(const db::Database& db);     // distinct banka.banka
QStringList cardNumbers(const db::Database& db);   // kartlar.kartno in order

struct ReminderCategory {
    int number = 0; // imajno
    QString name;
};
QList<ReminderCategory> reminderCategories(const db::Database& db); // unutkategori by imajno

QStringList cities(const db::Database& db);                   // distinct adres.sehir
QStringList categoryValues(const db::Database& db, int slot); // distinct kategori, kategori1 ... kategori4
QStringList sortingNames(const db::Database& db);             // adres.birlestir in order
QStringList recordNumbers(const db::Database& db);            // distinct adres.numara

// The label templates of "etiket.etk" by their running number.
QStringList labelTemplates(const db::Database& labelFile);

// "A" ... "Z" with Ç, İ, Ö, Ş and Ü (no Ğ).
QStringList letters();

} // namespace ajanda::reports::lists
