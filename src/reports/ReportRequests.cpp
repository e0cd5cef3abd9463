/*
 * Turns the choices of each report panel into a ReportRequest or a Refusal. Most builders check
 * the choices in a fixed order: a missing name list, then an empty pick, then a reversed date
 * range. They return the first Refusal they meet. Otherwise they fill a request with the table,
 * the plain or coloured template file, the window title, the heading and a selection built from
 * field, equals and periodCondition, plus sort fields and named formulas where needed. Titles pass
 * through joinTitle and selections through allOf, so empty parts drop out. ReportRequest::applyTo
 * then copies a finished request into a ReportEngine.
 */
#include "reports/ReportRequests.h"

#include "core/Formats.h"

namespace ajanda::reports {

namespace {

QString field(const QString& table, const QString& name)
{
    // Builds a field reference such as {kasa.tarih}, the form every selection and sort field here
    // uses.
    return QLatin1Char('{') + table + QLatin1Char('.') + name + QLatin1Char('}');
}
// Every sort field built here carries the '+' prefix, as in +{kasa.tarih}.
QString sortField(const QString& table, const QString& name) { return QLatin1Char('+') + field(table, name); }
// Wraps the parts that core::sqlDateParts gives in "Date (" and ")", the date constant of the
// selection grammar.
QString dateConst(const QDate& d) { return QStringLiteral("Date (") + core::sqlDateParts(d) + QLatin1Char(')'); }
QString equals(const QString& table, const QString& name, const QString& value)
{
    // The value always passes through formulaText, so a name containing '"' stays one string
    // constant.
    return field(table, name) + QStringLiteral(" = ") + formulaText(value);
}

// Picks the coloured template when asked; each report passes its own pair of names.
QString file(const QString& plain, const QString& coloured, bool useColoured) { return useColoured ? coloured : plain; }

// A "Surprised" refusal for a pick left empty; the style defaults to 48, and some callers pass 16.
Refusal choose(const QString& text, const QString& focus, int style = 48)
{
    return Refusal{QStringLiteral("Surprised"), text, style, QStringLiteral("Uyarı"), focus};
}
// A "Decline" refusal for a list that has no names to pick from.
Refusal noNames(const QString& text, const QString& focus)
{
    return Refusal{QStringLiteral("Decline"), text, 48, QStringLiteral("Uyarı"), focus};
}

// The period: a reversed range is refused; otherwise nothing.
bool reversed(const PeriodChoice& p) { return p.kind == Period::Range && p.last < p.first; }

BuiltRequest refused(Refusal r)
{
    // refused fills only the refusal and made fills only the request; callers tell the outcome by
    // which one is set.
    BuiltRequest b;
    b.refusal = std::move(r);
    return b;
}

BuiltRequest made(ReportRequest r)
{
    BuiltRequest b;
    b.request = std::move(r);
    return b;
}

} // namespace

// ---------------------------------------------------------------- helpers

QString formulaText(const QString& text)
{
    // Doubles each quotation mark and wraps the text in quotes: Ali "Usta" becomes "Ali ""Usta""".
    QString s = text;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString namedFormula(const QString& name, const QString& value)
{
    // Same quoting as formulaText, after "name = ": ("yaz", "Kasa") gives yaz = "Kasa".
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return name + QStringLiteral(" = \"") + v + QLatin1Char('"');
}

QString joinTitle(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts) {
        // simplified trims the part and collapses its inner whitespace before the dashes are
        // stripped. Example: {"Gelirler", "  - Kira -", ""} keeps Gelirler and Kira and gives
        // "Gelirler - Kira".
        QString t = p.simplified();
        // A part may bring its own separators; strip them so that none dangles.
        while (t.startsWith(QLatin1Char('-')))
            t = t.mid(1).trimmed();
        while (t.endsWith(QLatin1Char('-')))
            t.chop(1), t = t.trimmed();
        if (!t.isEmpty())
            kept << t;
    }
    return kept.join(QStringLiteral(" - "));
}

QString periodCondition(const QString& table, const QString& name, const PeriodChoice& p, const QDate& today,
                        int weekFrom, int monthFrom)
{
    // All gives an empty condition, which allOf then drops, so the period adds nothing to the
    // selection.
    const QString f = field(table, name);
    switch (p.kind) {
    case Period::All:
        return {};
    case Period::Today:
        return f + QStringLiteral(" = ") + dateConst(today);
    case Period::Week:
        // weekFrom 0 uses the grammar's Last7Days; any other value counts back that many days from
        // today, so 6 on day 15 of a month gives >= day 9.
        if (weekFrom == 0)
            return f + QStringLiteral(" in Last7Days");
        return f + QStringLiteral(" >= ") + dateConst(today.addDays(-weekFrom));
    case Period::Month:
        // Month always counts back monthFrom days; 29 gives a 30-day span that includes today.
        return f + QStringLiteral(" >= ") + dateConst(today.addDays(-monthFrom));
    case Period::Range:
        // Both ends are written as date constants with "to" between them; callers refuse a
        // reversed range before building this.
        return f + QStringLiteral(" in ") + dateConst(p.first) + QStringLiteral(" to ") + dateConst(p.last);
    }
    return {};
}

QString periodTitle(const PeriodChoice& p)
{
    switch (p.kind) {
    case Period::All:
        return QStringLiteral("Tüm kayıtlar");
    case Period::Today:
        return QStringLiteral("Bugün");
    case Period::Week:
        return QStringLiteral("Son 1 hafta");
    case Period::Month:
        return QStringLiteral("Son 1 ay");
    case Period::Range:
        // Both dates are in core::formatDate's form, as in "<first> ile <last> arası".
        return core::formatDate(p.first) + QStringLiteral(" ile ") + core::formatDate(p.last) + QStringLiteral(" arası");
    }
    return {};
}

QString allOf(const QStringList& conditions)
{
    // Blank conditions are dropped before the join, so {"", "{kasa.giren} > 0", ""} gives just
    // {kasa.giren} > 0, and all-blank input gives an empty selection.
    QStringList kept;
    for (const QString& c : conditions)
        if (!c.trimmed().isEmpty())
            kept << c;
    return kept.join(QStringLiteral(" and "));
}

Refusal reversedRange()
{
    return Refusal{QStringLiteral("Surprised"), QStringLiteral("Son tarih kutucuğuna, ilk tarihten daha eski bir tarihi girdiniz..."),
                   48, QStringLiteral("Uyarı"), QStringLiteral("sontarih")};
}

void ReportRequest::applyTo(ReportEngine& engine) const
{
    // The engine keeps its earlier settings until reset(), so any slot this request leaves
    // unwritten keeps its old value; reset() must come first.
    engine.reportFile = reportFile;
    engine.windowTitle = windowTitle;
    engine.selectionFormula = selection;
    // Slot 0 always holds the heading under headingName. The request's formulas follow in slots 1
    // to 6; any beyond kFormulaCount − 1 are dropped.
    engine.formulas[0] = namedFormula(headingName, heading);
    for (int i = 0; i < formulas.size() && i + 1 < ReportEngine::kFormulaCount; ++i)
        engine.formulas[size_t(i + 1)] = namedFormula(formulas[i].first, formulas[i].second);
    // At most kSortFieldCount (3) sort fields are copied; any more are dropped.
    for (int i = 0; i < sortFields.size() && i < ReportEngine::kSortFieldCount; ++i)
        engine.sortFields[size_t(i)] = sortFields[i];
}

QString categoryField(int slot)
{
    // A slot of 0 or less gives kategori, 1 to 4 give kategori1 to kategori4, and anything above 4
    // is held to kategori4.
    return slot <= 0 ? QStringLiteral("kategori") : QStringLiteral("kategori%1").arg(qMin(slot, 4));
}

// ---------------------------------------------------------------- ledgers

BuiltRequest ledgerRequest(const LedgerOptions& o, const QDate& today)
{
    // Incomes and expenses share one flow, in which only names and words differ; for expenses the
    // amount field is gider, not the table name masraf.
    const bool inc = o.incomes;
    const QString t = inc ? QStringLiteral("gelir") : QStringLiteral("masraf");
    const QString nameField = inc ? QStringLiteral("geliradi") : QStringLiteral("masrafadi");
    const QString groupField = inc ? QStringLiteral("gelgrup") : QStringLiteral("gidgrup");
    const QString amountField = inc ? QStringLiteral("gelir") : QStringLiteral("gider");
    const QString word = inc ? QStringLiteral("gelir") : QStringLiteral("gider");

    QString subjectPart, subjectCond;
    switch (o.subject) {
    case LedgerOptions::All:
        subjectPart = inc ? QStringLiteral("Tüm gelirler") : QStringLiteral("Tüm giderler");
        break;
    case LedgerOptions::Name:
        // An empty name list is refused before an empty pick, so the message says why nothing
        // could be picked.
        if (o.namesEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı %1 adı yok...").arg(word), nameField));
        if (o.name.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen %1 adını listeden seçin...").arg(word), nameField, 16));
        subjectPart = o.name;
        subjectCond = equals(t, nameField, o.name);
        break;
    case LedgerOptions::Group:
        if (o.groupsEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı %1 grubu yok...").arg(word), groupField));
        if (o.group.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen %1 grubunu listeden seçin...").arg(word), groupField, 16));
        subjectPart = o.group + QStringLiteral(" %1 grubu").arg(word);
        subjectCond = equals(t, groupField, o.group);
        break;
    }
    // The period is checked only after the subject, so a subject problem is reported first.
    if (reversed(o.period))
        return refused(reversedRange());

    ReportRequest r;
    r.table = t;
    const QString pre = inc ? QStringLiteral("gel") : QStringLiteral("gid");
    switch (o.layout) {
    case LedgerOptions::Totals: {
        const QString n = o.subject == LedgerOptions::Group ? QStringLiteral("2") : QStringLiteral("1");
        // Totals templates are numbered 1 for all or one name and 2 for a group: expenses by group
        // use gidsum2.rpt, or rgidsm2.rpt in colour.
        r.reportFile = file(pre + QStringLiteral("sum") + n + QStringLiteral(".rpt"),
                            QLatin1Char('r') + pre + QStringLiteral("sm") + n + QStringLiteral(".rpt"), o.coloured);
        break;
    }
    case LedgerOptions::ByDay:
        // Incomes by day use gel.rpt or rgel.rpt; the plain listing uses gel2.rpt or rgel2.rpt.
        r.reportFile = file(pre + QStringLiteral(".rpt"), QLatin1Char('r') + pre + QStringLiteral(".rpt"), o.coloured);
        break;
    case LedgerOptions::Plain:
        r.reportFile = file(pre + QStringLiteral("2.rpt"), QLatin1Char('r') + pre + QStringLiteral("2.rpt"), o.coloured);
        break;
    }
    // Example: incomes for the name Kira today give "Gelirler - Kira - Bugün"; with All, the
    // middle part is "Tüm gelirler".
    r.windowTitle = joinTitle({inc ? QStringLiteral("Gelirler") : QStringLiteral("Giderler"), subjectPart, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    r.selection = allOf({subjectCond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    // Totals layouts get no sort fields. The other orders all end in date and time, so rows with
    // equal keys stay in time order.
    if (o.layout != LedgerOptions::Totals) {
        const QString date = sortField(t, QStringLiteral("tarih"));
        const QString time = sortField(t, QStringLiteral("saat"));
        switch (o.order) {
        case LedgerOptions::ByDate:
            r.sortFields = {date, time, sortField(t, nameField)};
            break;
        case LedgerOptions::ByName:
            r.sortFields = {sortField(t, nameField), date, time};
            break;
        case LedgerOptions::ByAmount:
            r.sortFields = {sortField(t, amountField), date, time};
            break;
        case LedgerOptions::ByGroup:
            r.sortFields = {sortField(t, groupField), date, time};
            break;
        }
    }
    return made(r);
}

// ---------------------------------------------------------------- cash

QStringList cashSources()
{
    return {QStringLiteral("Ekstra kasa kaydı"), QStringLiteral("Gider kayıtları"), QStringLiteral("Gelir kayıtları"),
            QStringLiteral("Döviz alışları"),    QStringLiteral("Döviz satışları"), QStringLiteral("Borç verme"),
            QStringLiteral("Borç alma"),         QStringLiteral("Bankalar"),        QStringLiteral("Çek senet")};
}

BuiltRequest cashRequest(const CashOptions& o, const QDate& today)
{
    const QString t = QStringLiteral("kasa");
    QString part, cond;
    switch (o.subject) {
    // All adds no condition and no title part, so the title is "Kasa kayıtları" plus the period.
    case CashOptions::All:
        break;
    case CashOptions::Source:
        if (o.source.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen kasa kaydının kaynağını listeden seçin..."), QStringLiteral("dosya")));
        part = o.source + QStringLiteral(" dosyasından kaynaklanan kayıtlar");
        cond = equals(t, QStringLiteral("dosya"), o.source);
        break;
    case CashOptions::In:
        part = QStringLiteral("Sadece kasa girişleri");
        // Inflows are rows whose giren is above 0 and outflows rows whose cikan is above 0; a row
        // with both would match either choice.
        cond = field(t, QStringLiteral("giren")) + QStringLiteral(" > 0");
        break;
    case CashOptions::Out:
        part = QStringLiteral("Sadece kasa çıkışları");
        cond = field(t, QStringLiteral("cikan")) + QStringLiteral(" > 0");
        break;
    }
    if (reversed(o.period))
        return refused(reversedRange());
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("cash.rpt"), QStringLiteral("rcash.rpt"), o.coloured);
    r.windowTitle = joinTitle({QStringLiteral("Kasa kayıtları"), part, periodTitle(o.period)});
    // The cash heading goes under the formula name yaz, not baslik.
    r.headingName = QStringLiteral("yaz");
    r.heading = r.windowTitle;
    r.selection = allOf({cond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    return made(r);
}

// ---------------------------------------------------------------- rates

BuiltRequest ratesRequest(const RatesOptions& o, const QDate& today)
{
    // Rates have no subject, so only a reversed range can be refused.
    if (reversed(o.period))
        return refused(reversedRange());
    ReportRequest r;
    r.table = QStringLiteral("doviz");
    r.reportFile = file(QStringLiteral("currency.rpt"), QStringLiteral("rcurrenc.rpt"), o.coloured);
    r.windowTitle = joinTitle({QStringLiteral("Altın ve döviz kurları"), periodTitle(o.period)});
    r.headingName = QStringLiteral("yaz");
    r.heading = r.windowTitle;
    // The rates' week and month are counted back from today (6 and 29 days).
    r.selection = periodCondition(r.table, QStringLiteral("tarih"), o.period, today, 6, 29);
    return made(r);
}

// ---------------------------------------------------------------- stocks

BuiltRequest stockRequest(const StockOptions& o, const QDate& today)
{
    // One refusal serves a group that was not picked or has no members; it is also the noRecords
    // message of a stock group listing.
    const Refusal noGroup{QStringLiteral("Decline"),
                          QStringLiteral("Grup kodunu seçmediniz veya gruba dahil ettiğiniz mal yok..."), 16,
                          QStringLiteral("Uyarı"), QStringLiteral("grup")};
    // Stock lists read kodlar and take no period, so no range is checked on this path.
    if (o.kind == StockOptions::Stocks) {
        const QString t = QStringLiteral("kodlar");
        ReportRequest r;
        r.table = t;
        r.reportFile = file(QStringLiteral("code.rpt"), QStringLiteral("rcode.rpt"), o.coloured);
        r.headingName = QStringLiteral("baslik");
        QString cond;
        if (o.subject == StockOptions::Group) {
            if (o.group.trimmed().isEmpty())
                return refused(noGroup);
            r.windowTitle = QStringLiteral("Stoklarım - ") + o.group + QStringLiteral(" grubu...");
            r.heading = QStringLiteral("DÖVİZ VE MAL STOKLARIM - ") + o.group + QStringLiteral(" grubu..");
            cond = equals(t, QStringLiteral("grup"), o.group);
            r.noRecords = noGroup;
        } else {
            r.windowTitle = QStringLiteral("Stoklarım");
            r.heading = QStringLiteral("DÖVİZ VE MAL STOKLARIM");
        }
        // inStockOnly adds stok >0; with neither a group nor this condition, the selection is
        // empty.
        r.selection = allOf({cond, o.inStockOnly ? field(t, QStringLiteral("stok")) + QStringLiteral(" >0") : QString()});
        return made(r);
    }

    const QString t = QStringLiteral("satis");
    QString part, cond;
    switch (o.subject) {
    case StockOptions::AllCodes:
        part = QStringLiteral("Tüm kodlar");
        break;
    case StockOptions::Code:
        if (o.codesEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı mal kodu yok..."), QStringLiteral("kur")));
        if (o.code.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen mal kodunu listeden seçin..."), QStringLiteral("kur")));
        part = o.code;
        cond = equals(t, QStringLiteral("stokkodu"), o.code);
        break;
    case StockOptions::Group:
        // For movements, an empty group list and an empty pick give the same refusal.
        if (o.groupsEmpty || o.group.trimmed().isEmpty())
            return refused(noGroup);
        // The word depends on the period: " stok grubu" with a date range, " grubu" otherwise.
        part = o.group + (o.period.kind == Period::Range ? QStringLiteral(" stok grubu") : QStringLiteral(" grubu"));
        cond = equals(t, QStringLiteral("grup"), o.group);
        break;
    }
    if (reversed(o.period))
        return refused(reversedRange());
    ReportRequest r;
    r.table = t;
    QString family, kindCond;
    switch (o.kind) {
    case StockOptions::Purchases:
        family = QStringLiteral("Mal alışları");
        // yer "+" selects purchases and "-" sales; Both, like any other kind, adds no kind
        // condition and uses the sale2 templates.
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("+"));
        break;
    case StockOptions::Sales:
        family = QStringLiteral("Mal satışları");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("-"));
        break;
    default:
        family = QStringLiteral("Alışverişler");
        break;
    }
    r.reportFile = o.kind == StockOptions::Both ? file(QStringLiteral("sale2.rpt"), QStringLiteral("rsale2.rpt"), o.coloured)
                                                : file(QStringLiteral("sale.rpt"), QStringLiteral("rsale.rpt"), o.coloured);
    r.windowTitle = joinTitle({family, part, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    r.selection = allOf({kindCond, cond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    return made(r);
}

// ---------------------------------------------------------------- current accounts

BuiltRequest currentRequest(const CurrentOptions& o, const QDate& today)
{
    const QString t = QStringLiteral("cari");
    QString cond;
    // The person checks and condition apply only when onePerson is set.
    if (o.onePerson) {
        if (o.personsEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı cari adı yok..."), QStringLiteral("adi")));
        if (o.person.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen cari adını listeden seçin..."), QStringLiteral("adi")));
        cond = equals(t, QStringLiteral("adi"), o.person);
    }
    if (reversed(o.period))
        return refused(reversedRange());
    QString kindPart, kindCond;
    // Lent keeps yer "+" and Borrowed yer "-"; any other kind keeps both signs and adds no title
    // part.
    if (o.kind == CurrentOptions::Lent) {
        kindPart = QStringLiteral("Sadece Alacaklar");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("+"));
    } else if (o.kind == CurrentOptions::Borrowed) {
        kindPart = QStringLiteral("Sadece Borçlar");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("-"));
    }
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("alver.rpt"), QStringLiteral("ralver.rpt"), o.coloured);
    r.windowTitle = joinTitle({QStringLiteral("Cari işlemler"), o.onePerson ? o.person : QString(), kindPart, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    // The period filters on tarih1. tarih2 serves only as a sort key, in ByDue, which sorts on it
    // alone.
    r.selection = allOf({cond, kindCond, periodCondition(t, QStringLiteral("tarih1"), o.period, today)});
    switch (o.order) {
    case CurrentOptions::ByDate:
        r.sortFields = {sortField(t, QStringLiteral("tarih1")), sortField(t, QStringLiteral("adi"))};
        break;
    case CurrentOptions::ByName:
        r.sortFields = {sortField(t, QStringLiteral("adi")), sortField(t, QStringLiteral("tarih1"))};
        break;
    case CurrentOptions::ByDue:
        r.sortFields = {sortField(t, QStringLiteral("tarih2"))};
        break;
    }
    return made(r);
}

// ---------------------------------------------------------------- cheques and notes

BuiltRequest chequeRequest(const ChequeOptions& o, const QDate& today, bool paid)
{
    const QString t = QStringLiteral("cek");
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("cek.rpt"), QStringLiteral("rcek.rpt"), o.coloured);
    r.headingName = QStringLiteral("baslik");
    // The sort fields are set before the branch, so paid listings sort the same way: by tarih2 or
    // tarih, then adi.
    r.sortFields = {sortField(t, o.byDueDate ? QStringLiteral("tarih2") : QStringLiteral("tarih")), sortField(t, QStringLiteral("adi"))};
    // Paid listings return at once: no person, kind or period choice is checked or applied, and
    // only durum "+" selects.
    if (paid) {
        r.windowTitle = QStringLiteral("Ödenmiş çek ve senetler");
        r.heading = r.windowTitle;
        r.selection = equals(t, QStringLiteral("durum"), QStringLiteral("+"));
        return made(r);
    }
    QString cond;
    if (o.onePerson) {
        if (o.personsEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı çek senet muhatabı yok..."), QStringLiteral("adi2")));
        if (o.person.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen çek senet muhatabını listeden seçin..."), QStringLiteral("adi2")));
        cond = equals(t, QStringLiteral("adi"), o.person);
    }
    if (reversed(o.period))
        return refused(reversedRange());
    QString family = QStringLiteral("Çek ve Senet"), kindCond;
    if (o.kind == ChequeOptions::Cheques) {
        family = QStringLiteral("Çek");
        kindCond = equals(t, QStringLiteral("ceksenet"), QStringLiteral("Ç"));
    } else if (o.kind == ChequeOptions::Notes) {
        family = QStringLiteral("Senet");
        kindCond = equals(t, QStringLiteral("ceksenet"), QStringLiteral("S"));
    }
    r.windowTitle = joinTitle({family, o.onePerson ? o.person : QString(), periodTitle(o.period)});
    r.heading = r.windowTitle;
    // unpaidOnly keeps rows whose durum is Null, while the paid listing selects durum "+".
    r.selection = allOf({kindCond, cond, o.unpaidOnly ? QStringLiteral("isnull({cek.durum})") : QString(),
                         periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    return made(r);
}

// ---------------------------------------------------------------- banks

BuiltRequest bankRequest(const BankOptions& o, const QDate& today)
{
    const QString t = QStringLiteral("banka");
    QString cond;
    if (o.oneBank) {
        if (o.banksEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı banka adı yok..."), QStringLiteral("banka")));
        if (o.bank.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen banka adını listeden seçin..."), QStringLiteral("banka")));
        cond = equals(t, QStringLiteral("banka"), o.bank);
    }
    if (reversed(o.period))
        return refused(reversedRange());
    QString kindPart, kindCond;
    if (o.kind == BankOptions::Deposits) {
        kindPart = QStringLiteral("Sadece Yatırılanlar");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("+"));
    } else if (o.kind == BankOptions::Withdrawals) {
        kindPart = QStringLiteral("Sadece Çekilenler");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("-"));
    }
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("bank.rpt"), QStringLiteral("rbank.rpt"), o.coloured);
    r.windowTitle = joinTitle({QStringLiteral("Bankalar"), o.oneBank ? o.bank : QString(), kindPart, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    r.selection = allOf({cond, kindCond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    // ByBank sorts on banka first; the other order sorts on date and time only.
    if (o.order == BankOptions::ByBank)
        r.sortFields = {sortField(t, QStringLiteral("banka")), sortField(t, QStringLiteral("tarih")), sortField(t, QStringLiteral("saat"))};
    else
        r.sortFields = {sortField(t, QStringLiteral("tarih")), sortField(t, QStringLiteral("saat"))};
    return made(r);
}

// ---------------------------------------------------------------- cards

BuiltRequest cardRequest(const db::Database& db, const CardOptions& o, const QDate& today)
{
    const QString t = QStringLiteral("kredi");
    QString cond;
    if (o.oneCard) {
        if (o.cardsEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı kredi kartı adı yok..."), QStringLiteral("kart")));
        if (o.card.trimmed().isEmpty())
            return refused(choose(QStringLiteral("Lütfen kredi kartı adını listeden seçin..."), QStringLiteral("kart")));
        cond = equals(t, QStringLiteral("kartno"), o.card);
    }
    if (reversed(o.period))
        return refused(reversedRange());
    QString kindPart, kindCond;
    if (o.kind == CardOptions::Spending) {
        kindPart = QStringLiteral("Sadece Harcama");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("-"));
    } else if (o.kind == CardOptions::Payments) {
        kindPart = QStringLiteral("Sadece Ödeme");
        kindCond = equals(t, QStringLiteral("yer"), QStringLiteral("+"));
    }
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("credit.rpt"), QStringLiteral("rcredit.rpt"), o.coloured);
    // Without one card, the title's second part is "Tüm Kredi kartları".
    r.windowTitle = joinTitle({QStringLiteral("Kredi kartları"), o.oneCard ? o.card : QStringLiteral("Tüm Kredi kartları"),
                               kindPart, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    r.selection = allOf({cond, kindCond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});

    // The limit and the balance cover every movement of the chosen cards,
    // whatever the period or kind; an empty sum is 0.
    const QString cardCond = o.oneCard ? QStringLiteral(" WHERE kartno = ?") : QString();
    // args holds the card number only when one card is chosen, so the same list fits the trailing
    // kartno placeholder of both queries.
    const QVariantList args = o.oneCard ? QVariantList{o.card} : QVariantList{};
    const double limit = db.scalar(QStringLiteral("SELECT Sum(\"limit\") AS kalanyaz FROM kartlar") + cardCond, args).toDouble();
    const QString movements = QStringLiteral("SELECT Sum(miktar) AS kalanyaz FROM kredi WHERE yer = ?") +
                              (o.oneCard ? QStringLiteral(" AND kartno = ?") : QString());
    // The yer value goes before args because its placeholder comes first in movements.
    const double paidIn = db.scalar(movements, QVariantList{QStringLiteral("+")} + args).toDouble();
    const double spent = db.scalar(movements, QVariantList{QStringLiteral("-")} + args).toDouble();
    // The values leave as toplimit and topbakiye, which applyTo places in formula slots 1 and 2.
    // Example: a limit of 5000, payments of 1200 and spending of 3000 give a balance of 3200.
    r.formulas = {{QStringLiteral("toplimit"), core::formatNumber(limit, core::moneyFormat)},
                  {QStringLiteral("topbakiye"), core::formatNumber(limit + paidIn - spent, core::moneyFormat)}};
    return made(r);
}

// ---------------------------------------------------------------- reminders

BuiltRequest reminderRequest(const ReminderOptions& o, const QDate& today)
{
    const QString t = QStringLiteral("unutma");
    QString part, cond;
    bool done = false;
    switch (o.subject) {
    case ReminderOptions::All:
        break;
    case ReminderOptions::Category:
        if (o.categoriesEmpty)
            return refused(noNames(QStringLiteral("Kayıtlı kategori yok..."), QStringLiteral("kategori")));
        // A category number of 0 or less means nothing was picked.
        if (o.category <= 0)
            return refused(choose(QStringLiteral("Lütfen listeden bir kategori seçin..."), QStringLiteral("kategori")));
        part = QStringLiteral("Kategori : ") + o.categoryName;
        // A reminder written without a category counts as category 1.
        cond = o.category == 1 ? QStringLiteral("({unutma.kategori} = 1 or isnull({unutma.kategori}))")
                               : QStringLiteral("{unutma.kategori} = %1").arg(o.category);
        break;
    case ReminderOptions::Done:
        done = true;
        // Done selects category 2. Its title is the fixed "Yapılan işler" without the period,
        // though the period still filters the rows.
        cond = QStringLiteral("{unutma.kategori} = 2");
        break;
    }
    if (reversed(o.period))
        return refused(reversedRange());
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("remind.rpt"), QStringLiteral("rremind.rpt"), o.coloured);
    r.windowTitle = done ? QStringLiteral("Yapılan işler") : joinTitle({QStringLiteral("Yapılacak işler"), part, periodTitle(o.period)});
    r.headingName = QStringLiteral("baslik");
    r.heading = r.windowTitle;
    r.selection = allOf({cond, periodCondition(t, QStringLiteral("tarih"), o.period, today)});
    return made(r);
}

// ---------------------------------------------------------------- addresses

BuiltRequest addressRequest(const AddressOptions& o)
{
    const QString t = QStringLiteral("adres");
    ReportRequest r;
    r.table = t;
    r.headingName = QStringLiteral("yaz");
    // The detail level picks one of three template pairs; address listings take no period.
    switch (o.detail) {
    case AddressOptions::Simple:
        r.reportFile = file(QStringLiteral("adr.rpt"), QStringLiteral("radr.rpt"), o.coloured);
        break;
    case AddressOptions::Detailed:
        r.reportFile = file(QStringLiteral("adr2.rpt"), QStringLiteral("radr2.rpt"), o.coloured);
        break;
    case AddressOptions::Notes:
        r.reportFile = file(QStringLiteral("adr3.rpt"), QStringLiteral("radr3.rpt"), o.coloured);
        break;
    }
    // A template refusal whose text and focus are filled in for each case before use.
    const Refusal hata{QStringLiteral("Surprised"), {}, 48, QStringLiteral("Hata"), {}};
    switch (o.subject) {
    case AddressOptions::All:
        r.windowTitle = QStringLiteral("Tüm adres-Telefon kayıtları");
        r.heading = QStringLiteral("Tüm adres Telefon kayıtları");
        break;
    case AddressOptions::City:
        if (o.city.trimmed().isEmpty()) {
            Refusal m = hata;
            m.text = QStringLiteral("Lütfen bir şehir seçin");
            m.focus = QStringLiteral("sehir");
            return refused(m);
        }
        // City listings use the city as both the window title and the heading.
        r.windowTitle = r.heading = o.city;
        r.selection = equals(t, QStringLiteral("sehir"), o.city);
        break;
    case AddressOptions::Letter: {
        if (o.letter.trimmed().isEmpty()) {
            Refusal m = hata;
            m.text = QStringLiteral("Lütfen bir harf seçin");
            m.focus = QStringLiteral("harf");
            return refused(m);
        }
        const QString letter = o.letter.trimmed();
        QString name, caption;
        switch (o.letterPart) {
        case AddressOptions::Name:
            name = QStringLiteral("birlestir"), caption = QStringLiteral("Adı ");
            break;
        case AddressOptions::Surname:
            name = QStringLiteral("soyadi"), caption = QStringLiteral("Soyadı ");
            break;
        case AddressOptions::Company:
            name = QStringLiteral("firma"), caption = QStringLiteral("Firma adı ");
            break;
        }
        r.windowTitle = r.heading = caption + letter + QStringLiteral(" harfi ile başlayan kayıtlar");
        // Selects names that start with the letter, written as the letter followed by '*' in a
        // quoted constant, e.g. {adres.soyadi} like "K*".
        r.selection = field(t, name) + QStringLiteral(" like ") + formulaText(letter + QLatin1Char('*'));
        break;
    }
    case AddressOptions::Category: {
        if (!o.slotHasValues)
            return refused(Refusal{QStringLiteral("Decline"),
                                   QStringLiteral("Adres Telefon dosyasına kategori eklenmemiş.\n\nAdres telefon kayıtlarını "
                                                  "belirleyeceğiniz bir kategoriye dahil etmek için Adres Telefon dosyasında "
                                                  "yer alan kategori bölümüne herhangi bir kriter girmeniz ve Kaydet/Düzelt "
                                                  "komutlarını kullanmanız yeterlidir..."),
                                   48, QStringLiteral("Hata"), QStringLiteral("kategori")});
        const QString value = o.categoryText.trimmed();
        const QString base = o.detail == AddressOptions::Notes ? QStringLiteral("Özel tanımlı notlar")
                                                                : QStringLiteral("Tüm adres-Telefon kayıtları ");
        // An empty value adds "(Kategori harici kayıtlar)" to the title; any other value adds "(
        // Kategori = value )".
        r.windowTitle = value.isEmpty() ? QString(base + QStringLiteral("(Kategori harici kayıtlar)"))
                                        : QString(base + QStringLiteral("( Kategori = ") + value + QStringLiteral(" )"));
        r.heading = r.windowTitle;
        // An empty choice matches a slot that is Null or empty.
        r.selection = equals(t, categoryField(o.slot), value);
        // noRecords depends on the value: an empty value reports no uncategorised records, and any
        // other value reports no records in that category.
        if (value.isEmpty())
            r.noRecords = Refusal{QStringLiteral("Decline"),
                                  QStringLiteral("Herhangi bir kategoriye dahil edilmemiş kayıt bulunamadı..."), 48,
                                  QStringLiteral("Kayıt yok"), {}};
        else
            r.noRecords = Refusal{QStringLiteral("Decline"),
                                  QStringLiteral("Adres dosyasında ") + value +
                                      QStringLiteral(" kategorisine ait raporlanacak kayıt yok..."),
                                  48, QStringLiteral("Uyarı"), {}};
        break;
    }
    }
    return made(r);
}

BuiltRequest personRequest(const PersonOptions& o)
{
    const QString t = QStringLiteral("adres");
    // byNumber picks numara, otherwise the joined name birlestir; an empty choice of either is
    // refused, with its focus on the matching box.
    const QString value = o.byNumber ? o.number : o.name;
    if (value.trimmed().isEmpty())
        return refused(Refusal{QStringLiteral("Surprised"), QStringLiteral("Lütfen listeden bir kayıt seçin..."), 48,
                               QStringLiteral("Uyarı"), o.byNumber ? QStringLiteral("numara") : QStringLiteral("kisi")});
    ReportRequest r;
    r.table = t;
    r.reportFile = file(QStringLiteral("adr4.rpt"), QStringLiteral("radr4.rpt"), o.coloured);
    r.headingName = QStringLiteral("yaz");
    r.windowTitle = o.byNumber ? QStringLiteral("Kayıt no : ") + value : value;
    r.heading = r.windowTitle;
    r.selection = o.byNumber ? equals(t, QStringLiteral("numara"), value) : equals(t, QStringLiteral("birlestir"), value);
    return made(r);
}

} // namespace ajanda::reports
