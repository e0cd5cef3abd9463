#pragma once

#include "engine/Database.h"
#include "reports/ReportEngine.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

// What each page of the reports window asks of the report engine: the
// template, the titles, the selection, the sort fields and the named
// formulas, or the refusal the window shows instead. No widgets: the window
// hands in its options and shows what comes back.
//
// Texts from the window's lists only ever become the formula language's
// double-quoted constants (a quotation mark doubled); the engine binds them.
// The existence check runs the selection itself (ReportEngine::anyRecord),
// so the check and the report can never disagree.
namespace ajanda::reports {

// The pages of the window, in tab order (the main window's report menu
// selects them by number).
enum Page : int {
    AddressesPage = 0,
    ExpensesPage,
    IncomesPage,
    CashPage,
    RatesPage,
    StocksPage,
    CurrentPage,
    ChequesPage,
    BanksPage,
    CardsPage,
    RemindersPage,
    PageCount
};

// "Rapor seçenekleri": the period of a page.
enum class Period { All, Today, Week, Month, Range };
struct PeriodChoice {
    Period kind = Period::All;
    QDate first, last; // the range's pickers
};

// A message the window shows instead of a report, and the box that then
// takes the focus (an object name of the window, or empty).
struct Refusal {
    QString animation;
    QString text;
    int style = 48;
    QString title;
    QString focus;
    bool isEmpty() const { return text.isEmpty(); }
};

// One report, ready for the engine.
struct ReportRequest {
    QString table;        // the existence check's table
    QString reportFile;   // plain or coloured "r..." variant
    QString windowTitle;
    QString headingName;  // "yaz" or "baslik"
    QString heading;
    QString selection;
    QStringList sortFields;                   // "+{table.field}", at most three
    QList<QPair<QString, QString>> formulas;  // formulas 1 ..., name and value
    // What "nothing found" shows: empty text is showNoRecordMessage.
    Refusal noRecords;

    // Fills a freshly reset engine (basla) with this report; the
    // destination is left to the caller.
    void applyTo(ReportEngine& engine) const;
};

// A request, or the refusal to make one.
struct BuiltRequest {
    ReportRequest request;
    Refusal refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// ---------------------------------------------------------------- helpers

// A formula text constant: "..." with every quotation mark doubled.
QString formulaText(const QString& text);
// A named formula written name = "value".
QString namedFormula(const QString& name, const QString& value);
// Joins the non-empty parts with " - " (each trimmed), never leaving a
// dangling dash or a double blank.
QString joinTitle(const QStringList& parts);
// The period's condition on {table.field}; empty for every record.
// `weekFrom`/`monthFrom`: 0 uses Last7Days / today - 30 days; otherwise the
// week or month starts that many days before today.
QString periodCondition(const QString& table, const QString& field, const PeriodChoice& p, const QDate& today,
                        int weekFrom = 0, int monthFrom = 30);
// The period's title part: "Tüm kayıtlar", "Bugün", "Son 1 hafta",
// "Son 1 ay" or first + " ile " + last + " arası".
QString periodTitle(const PeriodChoice& p);
// Conditions joined with " and " (the empty ones left out).
QString allOf(const QStringList& conditions);
// ilksontarihmesaj: a range that ends before it starts.
Refusal reversedRange();

// ---------------------------------------------------------------- pages

// Pages 1 "Giderler" and 2 "Gelirler".
struct LedgerOptions {
    enum Subject { All, Name, Group } subject = All;
    enum Layout { Totals, ByDay, Plain } layout = ByDay; // "Toplu rapor ver", "... grupla", "Düz liste"
    enum Order { ByDate, ByName, ByAmount, ByGroup } order = ByDate;
    bool incomes = false;
    QString name, group;       // the lists' choices
    bool namesEmpty = false;   // the name list holds nothing
    bool groupsEmpty = false;  // the group list holds nothing
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest ledgerRequest(const LedgerOptions& o, const QDate& today);

// Page 3 "Kasa".
struct CashOptions {
    enum Subject { All, Source, In, Out } subject = All;
    QString source = QStringLiteral("Ekstra kasa kaydı");
    PeriodChoice period;
    bool coloured = false;
};
// The cash-source list, in its order.
QStringList cashSources();
BuiltRequest cashRequest(const CashOptions& o, const QDate& today);

// Page 4 "Kurlar".
struct RatesOptions {
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest ratesRequest(const RatesOptions& o, const QDate& today);

// Page 5 "Stoklar".
struct StockOptions {
    enum Kind { Purchases, Sales, Both, Stocks } kind = Purchases; // "Alışlarım" ... "Stoklarım"
    enum Subject { AllCodes, Code, Group } subject = AllCodes;
    QString code = QStringLiteral("USD");
    QString group;
    bool codesEmpty = false;
    bool groupsEmpty = false;
    bool inStockOnly = false; // "Stoklarda olan" ("Stoklarım" only)
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest stockRequest(const StockOptions& o, const QDate& today);

// Page 6 "Cari".
struct CurrentOptions {
    bool onePerson = false;
    QString person;
    bool personsEmpty = false;
    enum Kind { AllAccounts, Lent, Borrowed } kind = AllAccounts; // "+" / "-"
    enum Order { ByDate, ByName, ByDue } order = ByDate;
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest currentRequest(const CurrentOptions& o, const QDate& today);

// Page 7 "Çek senet": "Raporla", and "Ödenenler" with `paid`.
struct ChequeOptions {
    enum Kind { AllPapers, Cheques, Notes } kind = AllPapers;
    bool onePerson = false;
    QString person;
    bool personsEmpty = false;
    bool unpaidOnly = true;  // "Ödenenleri listeleme"
    bool byDueDate = false;  // "Vade tarihine göre listele"
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest chequeRequest(const ChequeOptions& o, const QDate& today, bool paid = false);

// Page 8 "Bankalar".
struct BankOptions {
    bool oneBank = false;
    QString bank;
    bool banksEmpty = false;
    enum Kind { AllAccounts, Deposits, Withdrawals } kind = AllAccounts;
    enum Order { ByBank, ByDate } order = ByBank;
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest bankRequest(const BankOptions& o, const QDate& today);

// Page 9 "Kartlar". Reads the limits and movements for `toplimit` and
// `topbakiye`.
struct CardOptions {
    bool oneCard = false;
    QString card;
    bool cardsEmpty = false;
    enum Kind { AllAccounts, Spending, Payments } kind = AllAccounts; // "-" / "+"
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest cardRequest(const db::Database& db, const CardOptions& o, const QDate& today);

// Page 10 "Hatırlat" (no month option).
struct ReminderOptions {
    enum Subject { All, Category, Done } subject = All;
    int category = 0;       // the picked category's number (0: none picked)
    QString categoryName;
    bool categoriesEmpty = false;
    PeriodChoice period;
    bool coloured = false;
};
BuiltRequest reminderRequest(const ReminderOptions& o, const QDate& today);

// Page 0 "Adresler", tab "Adresleri raporla".
struct AddressOptions {
    enum Detail { Simple, Detailed, Notes } detail = Simple; // "Basit", "Ayrıntılı", "Özel not"
    enum Subject { All, City, Letter, Category } subject = All;
    QString city;
    QString letter;
    enum LetterPart { Name, Surname, Company } letterPart = Name;
    int slot = 0;            // the category page on show: kategori, kategori1 ... kategori4
    QString categoryText;    // its list's text
    bool slotHasValues = true;
    bool coloured = false;
};
BuiltRequest addressRequest(const AddressOptions& o);

// "Tüm bilgileri raporla": one person's every detail, by sorting name or by
// record number.
struct PersonOptions {
    bool byNumber = false;
    QString name;   // birlestir
    QString number; // numara
    bool coloured = false;
};
BuiltRequest personRequest(const PersonOptions& o);

// The category slots' field names: kategori, kategori1 ... kategori4.
QString categoryField(int slot);

} // namespace ajanda::reports
