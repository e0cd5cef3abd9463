/*
 * Writes the reminder table out as an iCalendar file and reads iCalendar files back into it, using
 * libical for the component text. Export pages through the rows a filter shows, turns each into a
 * VEVENT and streams them through a QSaveFile, so the target file is replaced only when the whole
 * write commits. Import walks the file's top-level components with ComponentStream more than once:
 * survey first fills a Context with the file's VTIMEZONE zones and the keys of occurrences moved
 * by RECURRENCE-ID items, then readItems parses each VEVENT or VTODO, converts it into rows with
 * convertItem and appends them inside a transaction. When any item has a problem, that transaction
 * is rolled back, the user is asked, and on a yes the file is read again, writing only the good
 * items. survey must run before readItems, because convertItem looks up zones and moved keys only
 * in the Context.
 */
#include "reminders/ICalendar.h"

#include "core/AgendaEvents.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "engine/TurkishText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <libical/ical.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace ajanda::reminders {

namespace {

// Rows fetched per call to the book during export; each page continues after the last row of the
// page before.
constexpr int kPageRows = 500;
// Carries the category number; written on export and preferred over CATEGORIES on import, so a
// round trip keeps the number even when the category names differ.
const QByteArray kCategoryProperty = QByteArrayLiteral("X-AJANDA-CATEGORY");

// ---------------------------------------------------------------- small owners

struct ComponentFree {
    // Deleter so that parsed and exported components are freed when their owner goes out of scope;
    // child components such as a VALARM go with their parent.
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct ZoneFree {
    // The second argument makes libical free the zone structure as well; zones built from the
    // file's VTIMEZONEs own their component after icaltimezone_set_component.
    void operator()(icaltimezone* z) const { icaltimezone_free(z, 1); }
};
using OwnedZone = std::unique_ptr<icaltimezone, ZoneFree>;

QString fromUtf8(const char* s)
{
    // A null pointer from libical becomes a null QString, so callers' isEmpty and trimmed checks
    // also cover a missing value.
    return s ? QString::fromUtf8(s) : QString();
}

QString fileNameOf(const QString& path)
{
    // Only the bare file name, not the full path, goes into the messages shown to the user.
    return QFileInfo(path).fileName();
}

// ---------------------------------------------------------------- export

icaltimetype utcTime(const QDateTime& moment)
{
    // The time is written in UTC with its milliseconds dropped; setting the UTC zone makes libical
    // write the value with a trailing Z.
    const QDateTime u = moment.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = u.date().year();
    t.month = u.date().month();
    t.day = u.date().day();
    t.hour = u.time().hour();
    t.minute = u.time().minute();
    t.second = u.time().second();
    t.is_date = 0;
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

icaltimetype dateOnly(const QDate& d)
{
    // A DATE value (is_date 1) with no time of day, written for reminders that have no valid
    // "HH:mm" time.
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.is_date = 1;
    return t;
}

[[noreturn]] void writeFailed(const QString& path)
{
    // Shared by the open, write and commit failures of an export; the message names the file and
    // suggests a read-only folder or a full disk.
    throw db::DbError(75, QStringLiteral("Dosya yazılamadı: ") + fileNameOf(path)
                              + QStringLiteral(". Klasör yazmaya kapalı veya disk dolu olabilir."));
}

void put(QSaveFile& f, const QByteArray& bytes, const QString& path)
{
    // A short write cancels the QSaveFile, so the temporary file is dropped and the existing
    // target stays as it was, before the error is thrown.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        writeFailed(path);
    }
}

// Builds one VEVENT and returns its iCalendar text; `stamp` is the one DTSTAMP shared by every
// event of an export and `uid` is made by reminderUid.
QByteArray eventText(const Reminder& r, const QString& categoryName, bool alarm, const QString& uid,
                     const icaltimetype& stamp)
{
    // ev owns the event; the VALARM added below becomes its child and is freed with it.
    Component ev(icalcomponent_new_vevent());
    icalcomponent* e = ev.get();
    icalcomponent_add_property(e, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(stamp));
    // A time that does not parse as "HH:mm" (empty, for one) gives an all-day event; "09:30" on 15
    // March 2001 is taken as local time and written in UTC.
    const QTime time = QTime::fromString(r.saat, QStringLiteral("HH:mm"));
    if (time.isValid()) {
        icalcomponent_add_property(e, icalproperty_new_dtstart(utcTime(QDateTime(r.tarih, time))));
    } else {
        // No time of day: the whole day.
        icalcomponent_add_property(e, icalproperty_new_dtstart(dateOnly(r.tarih)));
    }
    // Kept alive as a byte array because the same text is handed to both SUMMARY and the alarm's
    // DESCRIPTION.
    const QByteArray text = r.notlar.toUtf8();
    icalcomponent_add_property(e, icalproperty_new_summary(text.constData()));
    // A blank category name writes no CATEGORIES, but the category number below is written for
    // every reminder.
    if (!categoryName.trimmed().isEmpty())
        icalcomponent_add_property(e, icalproperty_new_categories(categoryName.trimmed().toUtf8().constData()));
    // The number is the property value, for example "5"; the X name is set after creation.
    icalproperty* number = icalproperty_new_x(QByteArray::number(r.kategori).constData());
    icalproperty_set_x_name(number, kCategoryProperty.constData());
    icalcomponent_add_property(e, number);
    if (alarm) {
        icalcomponent* a = icalcomponent_new_valarm();
        icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        // A zero-length duration with a null time makes the display alarm fire at the event's
        // start.
        icaltriggertype trigger = icaltriggertype_from_int(0);
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(a, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(a, icalproperty_new_description(text.constData()));
        icalcomponent_add_component(e, a);
    }
    // The _r form hands back a buffer the caller must free, so the text is copied into a
    // QByteArray first.
    char* s = icalcomponent_as_ical_string_r(e);
    QByteArray out(s);
    icalmemory_free_buffer(s);
    return out;
}

// ---------------------------------------------------------------- reading components

// One component of the calendar as it stands in the file.
struct RawComponent {
    // lines stay folded as in the file, lineNumbers runs in step with lines, bytes counts each
    // line plus one for its line end, and once problem is set the lines may have been cleared.
    QByteArray name;          // upper case: VEVENT, VTODO, VTIMEZONE, ...
    qint64 firstLine = 0;
    QList<QByteArray> lines;  // raw, folded as in the file
    QList<qint64> lineNumbers;
    qsizetype bytes = 0;
    bool recurring = false;   // RRULE or RDATE
    bool movedOccurrence = false; // RECURRENCE-ID
    std::optional<core::LineProblem> problem; // broken structure
};

bool isItem(const QByteArray& name)
{
    // Only these two kinds become reminders; other components are read only for zones or skipped.
    return name == "VEVENT" || name == "VTODO";
}

bool isTopLevel(const QByteArray& name)
{
    // A BEGIN of one of these names inside another component means the one before was never
    // closed; any other name, such as VALARM, nests.
    return isItem(name) || name == "VTIMEZONE" || name == "VJOURNAL" || name == "VFREEBUSY";
}

// "BEGIN:X" / "END:X": the X in upper case, or empty.
QByteArray tagValue(const QByteArray& line, const char* tag)
{
    // Case-insensitive; gives empty when the line is only the tag or does not start with it, so
    // "begin:vevent " gives "VEVENT".
    const qsizetype n = qsizetype(std::strlen(tag));
    if (line.size() <= n || qstrnicmp(line.constData(), tag, uint(n)) != 0)
        return {};
    return line.mid(n).trimmed().toUpper();
}

bool startsWithName(const QByteArray& line, const char* name)
{
    // The name must be followed by ':' or ';', so a property whose name merely starts with it does
    // not count.
    const qsizetype n = qsizetype(std::strlen(name));
    return line.size() > n && qstrnicmp(line.constData(), name, uint(n)) == 0
           && (line.at(n) == ':' || line.at(n) == ';');
}

// Streams the top-level components of every VCALENDAR of a file.
class ComponentStream {
public:
    // The file is opened only when run is called.
    explicit ComponentStream(const QString& path) : m_path(path), m_file(path) {}

    template <typename Handler>
    void run(Handler&& handler)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw core::notExpectedFormat(fileNameOf(m_path), QStringLiteral("dosya okunamadı"));
        if (!core::looksLikeText(m_file))
            throw core::notExpectedFormat(fileNameOf(m_path), QStringLiteral("metin dosyası değil"));
        // The reader cuts lines longer than kMaxComponentBytes and reports it through lastLineCut,
        // which store turns into a problem.
        core::ByteLineReader reader(m_file, kMaxComponentBytes);
        enum class State { Outside, Calendar, Inside } state = State::Outside;
        bool sawCalendar = false;
        // Counts the BEGIN and END lines inside the current component; the component ends when it
        // returns to zero.
        int depth = 0;
        RawComponent c;
        QByteArray line;
        // Keeps the first problem found; a later one such as a missing END does not overwrite it,
        // and c is cleared after the handler sees it.
        auto finish = [&](const QString& problem) {
            if (!problem.isEmpty() && !c.problem)
                c.problem = core::LineProblem{c.firstLine, problem};
            handler(c);
            c = RawComponent{};
        };
        // Starts a fresh component at the reader's current line with depth 1.
        auto begin = [&](const QByteArray& name) {
            c = RawComponent{};
            c.name = name;
            c.firstLine = reader.lineNumber();
            depth = 1;
            state = State::Inside;
        };
        auto store = [&] {
            // Once a component has a problem its later lines are not kept, but its BEGIN and END
            // are still tracked so it ends in the right place.
            if (c.problem)
                return;
            if (reader.lastLineCut()) {
                c.problem = core::LineProblem{reader.lineNumber(), QStringLiteral("satır çok uzun")};
                return;
            }
            if (line.contains('\0')) {
                c.problem = core::LineProblem{reader.lineNumber(), QStringLiteral("satırda geçersiz karakter var")};
                return;
            }
            // When the running size passes the limit the lines already kept are dropped to free
            // memory; the component still reaches the handler with its problem.
            c.bytes += line.size() + 1;
            if (c.bytes > kMaxComponentBytes) {
                c.problem = core::LineProblem{c.firstLine, QStringLiteral("kayıt çok büyük")};
                c.lines.clear();
                c.lineNumbers.clear();
                return;
            }
            // Set from the raw lines so the survey can tell about recurrence without parsing
            // anything.
            if (startsWithName(line, "RRULE") || startsWithName(line, "RDATE"))
                c.recurring = true;
            if (startsWithName(line, "RECURRENCE-ID"))
                c.movedOccurrence = true;
            c.lines << line;
            c.lineNumbers << reader.lineNumber();
        };
        while (reader.next(line)) {
            switch (state) {
            case State::Outside:
                // Blank lines between or before calendars are ignored.
                if (line.trimmed().isEmpty())
                    break;
                if (tagValue(line, "BEGIN:") == "VCALENDAR") {
                    sawCalendar = true;
                    state = State::Calendar;
                } else if (!sawCalendar) {
                    throw core::notExpectedFormat(fileNameOf(m_path),
                                                  QStringLiteral("takvim (BEGIN:VCALENDAR) ile başlamıyor"),
                                                  reader.lineNumber());
                }
                break;
            case State::Calendar: {
                // Any BEGIN starts a component here, even a nested kind; calendar properties such
                // as VERSION and PRODID fall through and are not kept.
                const QByteArray b = tagValue(line, "BEGIN:");
                if (!b.isEmpty()) {
                    begin(b);
                    store();
                } else if (tagValue(line, "END:") == "VCALENDAR") {
                    state = State::Outside;
                }
                break;
            }
            case State::Inside: {
                const QByteArray b = tagValue(line, "BEGIN:");
                const QByteArray e = tagValue(line, "END:");
                // A new top-level BEGIN inside a component ends the open one with a problem and
                // starts the new one in the same step.
                if (!b.isEmpty() && isTopLevel(b)) {
                    // The one before was never closed.
                    finish(QStringLiteral("%1 kaydının END satırı yok").arg(QString::fromLatin1(c.name)));
                    begin(b);
                    store();
                } else if (e == "VCALENDAR") {
                    finish(QStringLiteral("%1 kaydının END satırı yok").arg(QString::fromLatin1(c.name)));
                    state = State::Outside;
                } else if (!b.isEmpty()) {
                    ++depth;
                    store();
                } else if (!e.isEmpty()) {
                    // The END line is stored before the depth check, so the component's own
                    // closing line is part of what libical reads.
                    store();
                    if (--depth == 0) {
                        // A mismatched END, such as BEGIN:VEVENT closed by END:VTODO, still ends
                        // the component, with a problem naming both.
                        finish(e == c.name ? QString()
                                           : QStringLiteral("%1 kaydı END:%2 ile bitiyor")
                                                 .arg(QString::fromLatin1(c.name), QString::fromLatin1(e)));
                        state = State::Calendar;
                    }
                } else {
                    store();
                }
                break;
            }
            }
        }
        // The handler may already have run for earlier components when this throws.
        if (reader.failed())
            throw core::notExpectedFormat(fileNameOf(m_path), QStringLiteral("dosya okunamadı"), reader.lineNumber());
        // The file ended inside a component, which is passed on with a problem.
        if (state == State::Inside)
            finish(QStringLiteral("%1 kaydının END satırı yok").arg(QString::fromLatin1(c.name)));
        // Checked at the end, so a file of only blank lines is rejected here.
        if (!sawCalendar)
            throw core::notExpectedFormat(fileNameOf(m_path), QStringLiteral("içinde takvim (VCALENDAR) yok"));
    }

private:
    QString m_path;
    QFile m_file;
};

// ---------------------------------------------------------------- parsing one component

struct Feed {
    // index is the line being handed out and offset how much of it has gone, for lines longer than
    // libical's buffer.
    const QList<QByteArray>* lines = nullptr;
    qsizetype index = 0;
    qsizetype offset = 0;
};

// libical's line generator (fgets-like): hands out the component's lines,
// each ended by "\n", and then nothing.
char* feedLine(char* out, size_t size, void* data)
{
    // Returning null ends libical's reading. size under 2 leaves no room for a character and the
    // terminator.
    auto* f = static_cast<Feed*>(data);
    if (size < 2 || f->index >= f->lines->size())
        return nullptr;
    const QByteArray& line = f->lines->at(f->index);
    const qsizetype room = qsizetype(size) - 1;
    const qsizetype left = line.size() - f->offset;
    // A line that does not fit goes out in pieces of size-1 bytes with no newline; with size 10
    // and a 15-byte line, the first call gives 9 bytes and the second the last 6 plus "\n".
    if (left >= room) {
        std::memcpy(out, line.constData() + f->offset, size_t(room));
        out[room] = '\0';
        f->offset += room;
        return out;
    }
    std::memcpy(out, line.constData() + f->offset, size_t(left));
    out[left] = '\n';
    out[left + 1] = '\0';
    ++f->index;
    f->offset = 0;
    return out;
}

const QRegularExpression& contentLineStart()
{
    // A content line must begin with a name of letters, digits and hyphens followed by ';' or ':'.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9-]+[;:]"));
    return re;
}

// The parsed component, or a problem. `propertyLines` gets the line of each
// property's first appearance (upper-case name).
struct Parsed {
    // The component may be set even when problem is set, when libical read it but reported errors.
    Component component;
    std::optional<core::LineProblem> problem;
    QHash<QByteArray, qint64> propertyLines;

    // The line of a property's first appearance, or `fallback` when it was not seen; two EXDATE
    // lines both point at the first.
    qint64 lineOf(const QByteArray& name, qint64 fallback) const { return propertyLines.value(name, fallback); }
};

// Takes the raw component by reference because its lines may be re-encoded in place before libical
// reads them.
Parsed parseComponent(RawComponent& raw)
{
    Parsed p;
    // A structural problem from the stream is passed on without parsing.
    if (raw.problem) {
        p.problem = raw.problem;
        return p;
    }
    // Text is UTF-8; a file of an old Turkish program may be Windows-1254.
    QByteArray unfolded;
    // Unfolds continuation lines (leading space or tab) into one text for the encoding check, and
    // records where each property starts; libical still gets the folded lines.
    for (qsizetype i = 0; i < raw.lines.size(); ++i) {
        const QByteArray& l = raw.lines.at(i);
        if (!l.isEmpty() && (l.at(0) == ' ' || l.at(0) == '\t')) {
            unfolded += l.mid(1);
            continue;
        }
        unfolded += '\n';
        unfolded += l;
        if (l.trimmed().isEmpty())
            continue;
        // Only the first 80 bytes are checked, read as Latin-1 so every byte maps to a character.
        if (!contentLineStart().match(QString::fromLatin1(l.left(80))).hasMatch()) {
            p.problem = core::LineProblem{raw.lineNumbers.at(i), QStringLiteral("satır bozuk")};
            return p;
        }
        qsizetype cut = 0;
        while (cut < l.size() && l.at(cut) != ';' && l.at(cut) != ':')
            ++cut;
        const QByteArray name = l.left(cut).toUpper();
        if (!p.propertyLines.contains(name))
            p.propertyLines.insert(name, raw.lineNumbers.at(i));
    }
    // The check runs on the unfolded text, so a UTF-8 character split across a fold is joined
    // first; any invalid sequence makes every line be decoded as Windows-1254.
    if (!core::isValidUtf8(unfolded)) {
        for (QByteArray& l : raw.lines)
            l = core::decodeText(l, QStringLiteral("windows-1254")).toUtf8();
    }

    // libical pulls the lines one by one through feedLine until they run out.
    Feed feed{&raw.lines, 0, 0};
    icalparser* parser = icalparser_new();
    icalparser_set_gen_data(parser, &feed);
    icalcomponent* c = icalparser_parse(parser, feedLine);
    icalparser_free(parser);
    p.component.reset(c);
    // No result, or a result that is not a single real component, counts as an unreadable item.
    if (!c || icalcomponent_isa(c) == ICAL_XROOT_COMPONENT || icalcomponent_isa(c) == ICAL_NO_COMPONENT) {
        p.problem = core::LineProblem{raw.firstLine, QStringLiteral("kayıt okunamadı")};
        return p;
    }
    // libical marks what it could not read with X-LIC-ERROR properties.
    static const QRegularExpression inProperty(QStringLiteral("in ([A-Za-z0-9-]+) property"));
    // The component and its direct subcomponents, such as a VALARM, are searched for errors;
    // deeper ones are not walked.
    QList<icalcomponent*> parts{c};
    for (icalcomponent* sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        parts << sub;
    // A property or parameter name the reader does not know is left out, as
    // the standard asks of readers; a value it cannot read is a problem.
    for (icalcomponent* part : parts) {
        for (icalproperty* err = icalcomponent_get_first_property(part, ICAL_XLICERROR_PROPERTY); err;
             err = icalcomponent_get_next_property(part, ICAL_XLICERROR_PROPERTY)) {
            icalparameter* kind = icalproperty_get_first_parameter(err, ICAL_XLICERRORTYPE_PARAMETER);
            const icalparameter_xlicerrortype type =
                kind ? icalparameter_get_xlicerrortype(kind) : ICAL_XLICERRORTYPE_NONE;
            // These three error kinds are passed over, so the item is still imported without the
            // part libical left out.
            if (type == ICAL_XLICERRORTYPE_PROPERTYPARSEERROR || type == ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR
                || type == ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR)
                continue;
            const QString text = fromUtf8(icalproperty_get_xlicerror(err));
            // The property named in libical's message points the problem at that property's line;
            // otherwise it points at the component's first line.
            const QRegularExpressionMatch m = inProperty.match(text);
            if (m.hasMatch()) {
                const QByteArray name = m.captured(1).toUpper().toLatin1();
                p.problem = core::LineProblem{p.lineOf(name, raw.firstLine),
                                              QStringLiteral("%1 değeri okunamadı").arg(QString::fromLatin1(name))};
            } else {
                p.problem = core::LineProblem{raw.firstLine, QStringLiteral("kayıtta okunamayan satır var")};
            }
            // The first error that counts ends the search.
            return p;
        }
    }
    return p;
}

// ---------------------------------------------------------------- times

struct Moment {
    qint64 key = 0;  // seconds since the epoch, or the day number of an all-day item
    QDate date;      // local
    QString saat;    // local "HH:mm"
};

bool validTime(const icaltimetype& t)
{
    // Years 1 to 9999 and a real Gregorian date; seconds up to 60 allow a leap second.
    if (t.year < 1 || t.year > 9999 || !QDate(t.year, t.month, t.day).isValid())
        return false;
    if (t.is_date)
        return true;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60;
}

Moment localMoment(const icaltimetype& t, const icaltimezone* zone, const QTime& allDay)
{
    Moment m;
    const QDate day(t.year, t.month, t.day);
    if (t.is_date) {
        m.key = day.toJulianDay();
        m.date = day;
        m.saat = storedTime(allDay);
        return m;
    }
    QDateTime local;
    if (zone) {
        // A zoned time becomes epoch seconds and is then shown in this machine's local time, so
        // its date can differ from the date in the file.
        const qint64 secs = qint64(icaltime_as_timet_with_zone(t, zone));
        local = QDateTime::fromSecsSinceEpoch(secs);
        m.key = secs;
    } else {
        // Floating time: the same wall time wherever the reader is.
        local = QDateTime(day, QTime(t.hour, t.minute, std::min(t.second, 59)));
        m.key = local.toSecsSinceEpoch();
    }
    m.date = local.date();
    m.saat = storedTime(local.time());
    return m;
}

struct Zones {
    QHash<QString, icaltimezone*> file; // the VTIMEZONEs of the file, by TZID
    // Keeps the file's zones alive as long as the Context; `file` points into these.
    std::vector<OwnedZone> owned;
};

// The zone a time property is in: null for all-day and floating times.
// False (with the TZID) for a zone neither libical nor the file knows.
bool zoneOf(icalproperty* prop, const icaltimetype& t, const Zones& zones, const icaltimezone** zone, QString* tzid)
{
    *zone = nullptr;
    // All-day values have no zone.
    if (t.is_date)
        return true;
    if (icaltime_is_utc(t)) {
        *zone = icaltimezone_get_utc_timezone();
        return true;
    }
    // No TZID, or an empty one, is a floating time and not an error.
    icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    if (!param)
        return true;
    const char* id = icalparameter_get_tzid(param);
    *tzid = fromUtf8(id);
    if (!id || !*id)
        return true;
    // Looked up by location name, then by TZID among libical's built-in zones, and only then among
    // the file's own VTIMEZONEs.
    const icaltimezone* z = icaltimezone_get_builtin_timezone(id);
    if (!z)
        z = icaltimezone_get_builtin_timezone_from_tzid(id);
    if (!z)
        z = zones.file.value(*tzid, nullptr);
    *zone = z;
    return z != nullptr;
}

// ---------------------------------------------------------------- items

struct Context {
    // Carries the period (from, to) that recurring items are cut to and the time given to all-day
    // items.
    ImportRequest request;
    Zones zones;
    QHash<QString, QSet<qint64>> moved; // UID -> keys of occurrences given by a RECURRENCE-ID
    QStringList categoryFolds;          // the 92 names, folded
};

struct ItemOutcome {
    // skip marks a cancelled item or a recurring one with no occurrence in the period; skipped
    // items are counted, not reported.
    bool skip = false;
    std::optional<core::LineProblem> problem;
    std::vector<NewReminder> rows;
};

QString uidOf(icalcomponent* c)
{
    return fromUtf8(icalcomponent_get_uid(c));
}

// A time property read, checked and placed in its zone.
struct TimeValue {
    // Filled only when readTime returns no problem.
    icaltimetype time = icaltime_null_time();
    const icaltimezone* zone = nullptr;
};

std::optional<core::LineProblem> readTime(icalproperty* prop, icaltimetype t, const Zones& zones, qint64 line,
                                          TimeValue* out)
{
    // A null or impossible date is reported at the property's line; on any problem `out` is left
    // untouched.
    if (icaltime_is_null_time(t) || !validTime(t))
        return core::LineProblem{line, QStringLiteral("tarih geçersiz")};
    QString tzid;
    const icaltimezone* zone = nullptr;
    if (!zoneOf(prop, t, zones, &zone, &tzid))
        return core::LineProblem{line, QStringLiteral("saat dilimi bilinmiyor: %1").arg(tzid)};
    out->time = t;
    out->zone = zone;
    return std::nullopt;
}

int categoryOf(icalcomponent* c, const Context& ctx)
{
    // The category number property comes first; the first value in 1..kCategoryCount wins, and
    // values out of range are passed over.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), kCategoryProperty.constData()) != 0)
            continue;
        bool ok = false;
        const int n = fromUtf8(icalproperty_get_x(p)).trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= kCategoryCount)
            return n;
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        // Each comma-separated name is folded and matched against the folded category names; "İş,
        // Ev" with "İş" third in the list gives 3.
        for (const QString& name : fromUtf8(icalproperty_get_categories(p)).split(QLatin1Char(','))) {
            const QString folded = text::trFold(name.trimmed());
            if (folded.isEmpty())
                continue;
            const qsizetype i = ctx.categoryFolds.indexOf(folded);
            if (i >= 0)
                return int(i) + 1;
        }
    }
    return kUncategorised;
}

QString itemText(icalcomponent* c)
{
    // DESCRIPTION stands in when SUMMARY is missing or blank.
    QString text = fromUtf8(icalcomponent_get_summary(c));
    if (text.trimmed().isEmpty())
        text = fromUtf8(icalcomponent_get_description(c));
    // "\r\n" is replaced first, so a Windows line break becomes one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

// Turns one parsed VEVENT or VTODO into rows; a problem is reported at the line of the property
// concerned, and the checks run in order: cancelled, text, category, time, then recurrence.
ItemOutcome convertItem(const Parsed& parsed, qint64 firstLine, const Context& ctx)
{
    ItemOutcome out;
    icalcomponent* c = parsed.component.get();
    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    const icalproperty_status status = icalcomponent_get_status(c);
    // Checked first, so a cancelled item with no text is skipped, not reported.
    if (status == ICAL_STATUS_CANCELLED) {
        out.skip = true;
        return out;
    }

    // The text.
    const QString text = itemText(c);
    if (text.isEmpty()) {
        out.problem = core::LineProblem{firstLine, QStringLiteral("kaydın metni (SUMMARY) yok")};
        return out;
    }
    // The length is counted in UTF-16 code units, as QString::size gives it.
    if (text.size() > kMaxStoredText) {
        out.problem = core::LineProblem{parsed.lineOf("SUMMARY", firstLine),
                                        QStringLiteral("metin %1 karakterden uzun (%2 karakter)")
                                            .arg(kMaxStoredText)
                                            .arg(text.size())};
        return out;
    }
    int kategori = categoryOf(c, ctx);
    // A completed to-do takes kDone as its category, whatever its category properties say.
    if (todo && (status == ICAL_STATUS_COMPLETED || icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY)))
        kategori = kDone;

    // When: a to-do's due time, else its start.
    icalproperty* when = nullptr;
    icaltimetype t = icaltime_null_time();
    QByteArray whenName = "DTSTART";
    if (todo) {
        when = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
        if (when) {
            t = icalproperty_get_due(when);
            whenName = "DUE";
        }
    }
    if (!when) {
        when = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (when)
            t = icalproperty_get_dtstart(when);
    }
    if (!when) {
        out.problem = core::LineProblem{firstLine, todo ? QStringLiteral("görevin tarihi (DUE, DTSTART) yok")
                                                        : QStringLiteral("etkinliğin tarihi (DTSTART) yok")};
        return out;
    }
    TimeValue start;
    // The problem points at the line of the property actually used, DUE or DTSTART.
    if (auto p = readTime(when, t, ctx.zones, parsed.lineOf(whenName, firstLine), &start)) {
        out.problem = p;
        return out;
    }
    const QTime allDay = ctx.request.allDayTime;
    // Every row of one item shares its text and category; only date and time change.
    auto row = [&](const Moment& m) { return NewReminder{m.date, m.saat, text, kategori}; };

    const bool hasRule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)
                         || icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
    const bool moved = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    const QDate from = ctx.request.from;
    const QDate to = ctx.request.to;
    const auto inPeriod = [&](const QDate& d) { return d >= from && d <= to; };

    // An item with no RRULE or RDATE is kept even outside the requested period; only a moved
    // occurrence is cut to it.
    if (!hasRule) {
        const Moment m = localMoment(start.time, start.zone, allDay);
        // A moved occurrence belongs to a series: the period holds for it too.
        if (moved && !inPeriod(m.date)) {
            out.skip = true;
            return out;
        }
        out.rows.push_back(row(m));
        return out;
    }

    // Exceptions: EXDATE, and the occurrences other components move.
    QSet<qint64> exTimes;
    QSet<qint64> exDays;
    // An all-day EXDATE removes every occurrence on that calendar day, taken from the occurrence's
    // own date fields; a timed one removes only the occurrence at that exact moment.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        TimeValue ex;
        if (auto problem = readTime(p, icalproperty_get_exdate(p), ctx.zones, parsed.lineOf("EXDATE", firstLine), &ex)) {
            out.problem = problem;
            return out;
        }
        if (ex.time.is_date)
            exDays.insert(QDate(ex.time.year, ex.time.month, ex.time.day).toJulianDay());
        else
            exTimes.insert(localMoment(ex.time, ex.zone, allDay).key);
    }
    // Keys of this series' occurrences that separate RECURRENCE-ID items replace; these are left
    // out here and come in as their own items.
    const QSet<qint64> movedKeys = ctx.moved.value(uidOf(c));

    std::map<qint64, Moment> occurrences;
    // Returns false only when the occurrences pass kMaxOccurrences; occurrences outside the period
    // or excluded return true. The map drops a second occurrence with the same key, such as an
    // RDATE equal to DTSTART, and keeps them sorted.
    auto add = [&](const icaltimetype& at, const icaltimezone* zone) -> bool {
        const Moment m = localMoment(at, zone, allDay);
        if (!inPeriod(m.date))
            return true;
        const qint64 day = QDate(at.year, at.month, at.day).toJulianDay();
        if (exDays.contains(day) || (!at.is_date && exTimes.contains(m.key)) || movedKeys.contains(m.key))
            return true;
        occurrences.emplace(m.key, m);
        return int(occurrences.size()) <= kMaxOccurrences;
    };
    const auto tooMany = [&](const QByteArray& name) {
        return core::LineProblem{parsed.lineOf(name, firstLine),
                                 QStringLiteral("tekrar kuralı seçilen dönemde %1 kereden fazla yineleniyor")
                                     .arg(kMaxOccurrences)};
    };

    // The start itself is the first occurrence, whether or not the rule
    // would give it.
    add(start.time, start.zone);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        // A rule libical could not read has no frequency and is reported.
        icalrecur_iterator* it = rule.freq == ICAL_NO_RECURRENCE ? nullptr : icalrecur_iterator_new(rule, start.time);
        if (!it) {
            out.problem = core::LineProblem{parsed.lineOf("RRULE", firstLine), QStringLiteral("tekrar kuralı okunamadı")};
            return out;
        }
        std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> guard(it, icalrecur_iterator_free);
        // Only a rule without COUNT may skip ahead, since COUNT is counted from the real start and
        // skipping would let later occurrences through.
        if (rule.count == 0) {
            // Jump close to the period instead of walking there.
            icaltimetype near = start.time;
            // One day of margin, because an occurrence's date in its own zone can differ by a day
            // from its local date.
            const QDate before = from.addDays(-1);
            if (QDate(near.year, near.month, near.day) < before) {
                near.year = before.year();
                near.month = before.month();
                near.day = before.day();
                if (!near.is_date)
                    near.hour = near.minute = near.second = 0;
                icalrecur_iterator_set_start(it, near);
            }
        }
        // The step bound stops rules that take too long to pass the end of the period, counting
        // the steps before the period too.
        for (int steps = 0;; ++steps) {
            if (steps >= kMaxRecurrenceSteps) {
                out.problem = core::LineProblem{parsed.lineOf("RRULE", firstLine),
                                                QStringLiteral("tekrar kuralı çok uzun sürüyor")};
                return out;
            }
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next))
                break;
            // Occurrences come in ascending order, so the first one past the period's end ends
            // this rule.
            if (localMoment(next, start.zone, allDay).date > to)
                break;
            // RRULE occurrences all use the start's zone; each RDATE below uses its own TZID.
            if (!add(next, start.zone)) {
                out.problem = tooMany("RRULE");
                return out;
            }
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
        // A PERIOD value counts by its start.
        const icaltimetype at = icalperiodtype_is_null_period(v.period) ? v.time : v.period.start;
        TimeValue one;
        if (auto problem = readTime(p, at, ctx.zones, parsed.lineOf("RDATE", firstLine), &one)) {
            out.problem = problem;
            return out;
        }
        if (!add(one.time, one.zone)) {
            out.problem = tooMany("RDATE");
            return out;
        }
    }
    // A series with nothing in the period is counted as skipped, not as a problem.
    if (occurrences.empty())
        out.skip = true;
    for (const auto& [key, m] : occurrences)
        out.rows.push_back(row(m));
    return out;
}

// ---------------------------------------------------------------- the passes

// First look: the zones of the file, the moved occurrences, and whether
// anything repeats.
CalendarSurvey survey(const QString& path, Context* ctx)
{
    CalendarSurvey s;
    ComponentStream stream(path);
    stream.run([&](RawComponent& raw) {
        if (isItem(raw.name)) {
            ++s.items;
            s.recurring = s.recurring || raw.recurring || raw.movedOccurrence;
        }
        if (!ctx)
            return;
        // At most 1000 zones are read and the first VTIMEZONE of a TZID wins; a broken zone is
        // passed over, so items using it later report an unknown zone.
        if (raw.name == "VTIMEZONE" && !raw.problem && ctx->zones.file.size() < 1000) {
            Parsed p = parseComponent(raw);
            if (p.problem || !p.component)
                return;
            icalproperty* id = icalcomponent_get_first_property(p.component.get(), ICAL_TZID_PROPERTY);
            const QString tzid = id ? fromUtf8(icalproperty_get_tzid(id)) : QString();
            if (tzid.isEmpty() || ctx->zones.file.contains(tzid))
                return;
            OwnedZone zone(icaltimezone_new());
            // On success the zone has taken the component, so the Parsed owner must let go of it.
            if (!icaltimezone_set_component(zone.get(), p.component.get()))
                return;
            p.component.release(); // the zone owns it now
            ctx->zones.file.insert(tzid, zone.get());
            ctx->zones.owned.push_back(std::move(zone));
        } else if (isItem(raw.name) && raw.movedOccurrence && !raw.problem) {
            Parsed p = parseComponent(raw);
            if (p.problem || !p.component)
                return;
            icalcomponent* c = p.component.get();
            icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
            TimeValue v;
            // The line is 0 because a problem here is dropped, not reported.
            if (!rid || readTime(rid, icalproperty_get_recurrenceid(rid), ctx->zones, 0, &v))
                return;
            ctx->moved[uidOf(c)].insert(localMoment(v.time, v.zone, ctx->request.allDayTime).key);
        }
    });
    return s;
}

struct Reading {
    // goodItems counts items converted without problem; rows counts rows written; already counts
    // rows the agenda held before.
    qint64 goodItems = 0;
    int rows = 0;
    int skipped = 0;
    int already = 0;
    QList<core::LineProblem> problems;
};

// Reads every item and writes the rows of the good ones. A row the agenda
// held before the import began (same date, time and text) is not written
// again, so reading a file twice does not double it; rows alike within the
// file all go in.
Reading readItems(const QString& path, const Context& ctx, const db::Database& db)
{
    Reading r;
    // Rows written by this import get rowids above this, so the duplicate check below never
    // matches them; after a rollback the value is the same on the second read.
    const qint64 lastBefore = db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM unutma")).toLongLong();
    // Prepared once and reset before each row.
    db::Statement held = db.prepare(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM unutma WHERE tarih = ? AND saat = ? AND notlar = ? AND rowid <= ?)"));
    ComponentStream stream(path);
    stream.run([&](RawComponent& raw) {
        if (!isItem(raw.name))
            return;
        // Items with a structural or parse problem are reported without conversion.
        const Parsed parsed = parseComponent(raw);
        ItemOutcome o;
        if (parsed.problem)
            o.problem = parsed.problem;
        else
            o = convertItem(parsed, raw.firstLine, ctx);
        if (o.problem) {
            r.problems << *o.problem;
            // More problems than kMaxProblems stop the whole read with an error.
            if (r.problems.size() > kMaxProblems)
                throw core::notExpectedFormat(fileNameOf(path),
                                              QStringLiteral("%1 kayıttan fazlası okunamadı").arg(kMaxProblems));
            return;
        }
        if (o.skip) {
            ++r.skipped;
            return;
        }
        ++r.goodItems;
        for (const NewReminder& row : o.rows) {
            held.reset();
            held.bind({row.tarih, row.saat, row.notlar, lastBefore});
            // EXISTS gives 0 or 1.
            if (held.next() && held.value(0).toInt() != 0) {
                ++r.already;
                continue;
            }
            appendReminder(db, row);
            ++r.rows;
        }
    });
    return r;
}

} // namespace

// ---------------------------------------------------------------- public

QString reminderUid(const QDate& tarih, const QString& saat, const QString& notlar, int ordinal)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(tarih.toString(Qt::ISODate).toUtf8());
    h.addData(QByteArrayView("\x1f"));
    h.addData(saat.toUtf8());
    h.addData(QByteArrayView("\x1f"));
    h.addData(notlar.toUtf8());
    QString uid = QStringLiteral("ajanda-") + QString::fromLatin1(h.result().left(16).toHex());
    if (ordinal > 0)
        uid += QStringLiteral("-%1").arg(ordinal);
    return uid + QStringLiteral("@zeltrano");
}

QTime allDayTime()
{
    // The all-day time comes from the reminder time setting; when it is missing or not "HH:mm",
    // 11:00 is used.
    const QTime t = QTime::fromString(core::Settings().text(core::keys::ReminderTime).trimmed(), QStringLiteral("HH:mm"));
    return t.isValid() ? t : QTime(11, 0);
}

// Returns the number of events written; rows with an invalid date are left out, and every line of
// the frame ends in CRLF.
int exportICalendar(const ReminderBook& book, const Filter& shown, const QString& path, bool alarms)
{
    const QStringList names = book.categoryNames();
    // One DTSTAMP for every event of this export.
    const icaltimetype stamp = utcTime(core::Clock::now());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        writeFailed(path);
    put(f,
        QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zeltrano//Ajanda//TR\r\n"
                          "CALSCALE:GREGORIAN\r\n"),
        path);
    int written = 0;
    // Rows of the same date, time and text get ordinals; they lie among the
    // rows of one date and time, so only those are remembered.
    QHash<QString, int> sameMoment;
    QDate groupDate;
    QString groupTime;
    std::optional<Reminder> last;
    bool more = true;
    while (more) {
        // The last row of the previous page is the cursor for the next; `more` tells whether
        // another page follows.
        const QList<Reminder> page = book.pageAfter(shown, last ? &*last : nullptr, kPageRows, &more);
        for (const Reminder& r : page) {
            if (!r.tarih.isValid())
                continue;
            if (r.tarih != groupDate || r.saat != groupTime) {
                sameMoment.clear();
                groupDate = r.tarih;
                groupTime = r.saat;
            }
            const int ordinal = sameMoment[r.notlar]++;
            const QString category = r.kategori >= 1 && r.kategori <= names.size() ? names.at(r.kategori - 1) : QString();
            // Done reminders get no alarm even when alarms are asked for.
            put(f, eventText(r, category, alarms && !r.done(), reminderUid(r.tarih, r.saat, r.notlar, ordinal), stamp),
                path);
            ++written;
        }
        // An empty page ends the loop even if `more` is still set.
        if (page.isEmpty())
            break;
        last = page.last();
    }
    put(f, QByteArrayLiteral("END:VCALENDAR\r\n"), path);
    // Only the commit replaces the target file; if it fails nothing is replaced.
    if (!f.commit())
        writeFailed(path);
    return written;
}

// A quick first look at a file with no Context; a file with no VEVENT or VTODO is rejected.
CalendarSurvey surveyICalendar(const QString& path)
{
    const CalendarSurvey s = survey(path, nullptr);
    if (s.items == 0)
        throw core::notExpectedFormat(fileNameOf(path), QStringLiteral("içinde etkinlik ya da görev yok"));
    return s;
}

ImportResult importICalendar(const db::Database& db, const QString& path, const ImportRequest& request,
                             const GoOnQuestion& goOn)
{
    // Keeps libical's errors from being fatal, so bad input gives error properties instead of
    // ending the program.
    icalerror_set_errors_are_fatal(0);
    Context ctx;
    ctx.request = request;
    // The names are folded in category order, so an index plus one is the category number.
    for (const QString& name : ReminderBook(db).categoryNames())
        ctx.categoryFolds << text::trFold(name.trimmed());
    // Must run before readItems, which needs the zones and moved keys it collects.
    const CalendarSurvey s = survey(path, &ctx);
    if (s.items == 0)
        throw core::notExpectedFormat(fileNameOf(path), QStringLiteral("içinde etkinlik ya da görev yok"));

    ImportResult result;
    // Counts come from the reading that was kept; problems are set separately from the first
    // reading.
    const auto take = [&result](const Reading& r) {
        result.items = int(r.goodItems);
        result.rows = r.rows;
        result.skipped = r.skipped;
        result.already = r.already;
    };
    {
        // The usual case, a clean file: read once, writing as it goes.
        db::Transaction t = db.transaction();
        const Reading r = readItems(path, ctx, db);
        result.problems = r.problems;
        if (r.problems.isEmpty()) {
            t.commit();
            take(r);
            return result;
        }
        t.rollback();
        // When not one item could be read, the import fails with the first problem's text.
        if (r.goodItems == 0)
            throw core::notExpectedFormat(fileNameOf(path), QStringLiteral("hiçbir kayıt okunamadı; ")
                                                                + r.problems.first().text());
        // Asked with nothing written, so that no transaction stays open
        // while the user thinks.
        const bool yes = goOn ? goOn(r.problems, r.goodItems) : core::askToSkipBadLines(r.problems, r.goodItems);
        if (!yes) {
            // Stopping leaves the agenda as it was, since the first reading was rolled back.
            result.stopped = true;
            return result;
        }
    }
    // The second reading reports and skips the same bad items and writes the good ones, and its
    // commit keeps them.
    db::Transaction t = db.transaction();
    const Reading r = readItems(path, ctx, db);
    t.commit();
    take(r);
    return result;
}

} // namespace ajanda::reminders
