/*
 * Keeps per-application INI files. One Store per file path, shared by every Settings object on
 * that path, holds the parsed sections behind a mutex; it rereads the file when the file's stat
 * stamp changes or while the file is under two seconds old. Reads run a lambda over the sections
 * inside Store::read. Writes run a change lambda inside Store::write, which takes a lock file,
 * rereads, and replaces the file only when the lambda reports a change. Names compare case-folded,
 * escaping lets any text survive the round trip, and missing keys of the "ajanda" file fall back
 * to the SettingKeys table.
 */
#include "core/Settings.h"

#include "core/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <functional>

#include <sys/stat.h>

namespace ajanda::core {

// ---------------------------------------------------------------------------
// Defaults of the "ajanda" key

namespace {

// Case folding is the only comparison rule for names: every lookup, index and merge compares
// folded forms, while the original spelling is kept for writing.
QString fold(const QString& s)
{
    return s.toCaseFolded();
}

QString sectionName(const SettingKey& k) { return QString::fromUtf8(k.section); }
QString keyName(const SettingKey& k) { return QString::fromUtf8(k.key); }

} // namespace

// The defaults table is the list of keys in core/SettingKeys.h.
QString settingDefault(const SettingKey& k)
{
    const QString text = QString::fromUtf8(k.defaultValue);
    switch (k.type) {
    case SettingType::Flag:
    case SettingType::Integer:
    case SettingType::Text:
        return text;
    case SettingType::Home:
        return Paths::homeDir() + text;
    case SettingType::DataFile: {
        const QString found = Paths::findDataFile(text);
        return found.isEmpty() ? Paths::appDir() + text : found;
    }
    }
    // Reached only for a type value outside the enumerators; the raw text is returned.
    return text;
}

QString settingDefault(const QString& section, const QString& key)
{
    using Index = QHash<QString, const SettingKey*>;
    // Built once, on the first call, from keys::all. Each index key joins the folded section and
    // the folded key with a newline, which no table name contains, so "ab"/"c" and "a"/"bc" cannot
    // collide.
    static const Index index = [] {
        Index idx;
        for (const SettingKey* k : keys::all)
            idx.insert(fold(sectionName(*k)) + QLatin1Char('\n') + fold(keyName(*k)), k);
        return idx;
    }();
    const SettingKey* k = index.value(fold(section) + QLatin1Char('\n') + fold(key));
    // A pair that is not in the table gives an empty text.
    return k ? settingDefault(*k) : QString();
}

// ---------------------------------------------------------------------------
// File format
//
//   [Section]
//   key=value
//
// Blank lines and lines starting with ';' or '#' are skipped. Backslash
// escapes keep every text intact: \\ \n \r \t, \xHH for other control
// characters and for blanks at either end (which reading trims), and a
// backslash before '=', '[', ']', ';' and '#' in names.

namespace {

QString escape(const QString& text, bool name)
{
    QString out;
    out.reserve(text.size() + 8);
    // For empty text, last is -1 and the loop does not run. For a single character, index 0 is
    // both the first and the last.
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += QLatin1String("\\\\");
        } else if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\r') {
            out += QLatin1String("\\r");
        } else if (u == u'\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || u == 0x7f || ((i == 0 || i == last) && c.isSpace() && u < 0x100)) {
            out += QString::asprintf("\\x%02x", unsigned(u));
        } else if ((i == 0 || i == last) && c.isSpace()) {
            out += QString::asprintf("\\u%04x", unsigned(u));
        } else if (name && (u == u'=' || u == u'[' || u == u']' || u == u';' || u == u'#')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Returns -1 for digits toInt rejects, so unescape can keep the escape letter instead.
int hexValue(QStringView digits)
{
    bool ok = false;
    const int v = digits.toString().toInt(&ok, 16);
    return ok ? v : -1;
}

// Reverses escape. A lone backslash at the very end is kept as it is. Any other escaped character
// yields that character alone, which covers "\\" and escaped punctuation.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        switch (n.unicode()) {
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'x':
        case u'u': {
            const qsizetype len = n == QLatin1Char('x') ? 2 : 4;
            // Requires the full 2 or 4 digits after the letter. For example, "\x4" at the end of
            // the text fails the check: "x" is output, the backslash is dropped, and "4" follows
            // as plain text.
            const int v = i + len < text.size() ? hexValue(text.mid(i + 1, len)) : -1;
            if (v < 0) {
                out += n;
            } else {
                out += QChar(char16_t(v));
                i += len;
            }
            break;
        }
        default:
            out += n; // \\ and escaped punctuation
        }
    }
    return out;
}

// Position of the first `ch` not preceded by an escaping backslash, or -1.
qsizetype findUnescaped(QStringView text, QChar ch)
{
    // Skipping the character after each backslash hides "\=" and "\]" in names from the search.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == ch)
            return i;
    }
    return -1;
}

// key keeps the spelling first read or written, fold is its case-folded form used for matching,
// and value is the unescaped text.
struct Entry {
    QString key;
    QString fold;
    QString value;
};

struct Section {
    QString name;
    QString fold;
    QList<Entry> entries;

    // One linear search serves both the const and the non-const Section. The cast yields a null
    // pointer of the matching constness.
    template <typename Self>
    static auto* findIn(Self& self, const QString& foldedKey)
    {
        for (auto& e : self.entries) {
            if (e.fold == foldedKey)
                return &e;
        }
        return static_cast<decltype(&self.entries.first())>(nullptr);
    }
    Entry* find(const QString& foldedKey) { return findIn(*this, foldedKey); }
    const Entry* find(const QString& foldedKey) const { return findIn(*this, foldedKey); }
};

using Sections = QList<Section>;

template <typename List>
auto* findSection(List& sections, const QString& foldedName)
{
    for (auto& s : sections) {
        if (s.fold == foldedName)
            return &s;
    }
    return static_cast<decltype(&sections.first())>(nullptr);
}

Sections parse(const QByteArray& bytes)
{
    Sections sections;
    Section* current = nullptr;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1); // a byte order mark left by an editor
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming before unescaping drops the CR of CRLF lines and any indentation, while escaped
        // blanks at the ends survive.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QStringView inner = line.mid(1);
            // When no unescaped ']' follows, the rest of the line is taken as the name.
            const qsizetype close = findUnescaped(inner, QLatin1Char(']'));
            const QString name = unescape(inner.left(close < 0 ? inner.size() : close).trimmed());
            const QString f = fold(name);
            // A repeated header continues the earlier section, so the keys under both headers
            // merge into one section.
            current = findSection(sections, f);
            if (!current) {
                sections.append(Section{name, f, {}});
                current = &sections.last();
            }
            continue;
        }
        const qsizetype eq = findUnescaped(line, QLatin1Char('='));
        // eq is 0 for an empty key name.
        if (!current || eq <= 0)
            continue; // stray text outside a section, or not key=value
        const QString key = unescape(line.left(eq).trimmed());
        const QString value = unescape(line.mid(eq + 1).trimmed());
        const QString f = fold(key);
        // A key seen twice keeps its first position and spelling and takes the later value.
        if (Entry* e = current->find(f))
            e->value = value;
        else
            current->entries.append(Entry{key, f, value});
    }
    return sections;
}

QByteArray serialize(const Sections& sections)
{
    QString out;
    bool first = true;
    for (const Section& s : sections) {
        // A section without entries is left out, so removing its last key also drops its header
        // from the file.
        if (s.entries.isEmpty())
            continue;
        if (!first)
            out += QLatin1Char('\n');
        first = false;
        out += QLatin1Char('[') + escape(s.name, true) + QLatin1String("]\n");
        for (const Entry& e : s.entries)
            out += escape(e.key, true) + QLatin1Char('=') + escape(e.value, false) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// What identifies one version of the file. A write replaces the file by
// rename, so even two writes within one clock tick differ by inode.
struct Stamp {
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;

    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path)
{
    struct stat st {};
    Stamp s;
    // A failed stat, a missing file included, leaves exists false and every field zero.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeSec = qint64(st.st_mtim.tv_sec);
    s.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// The parsed copy of one file, shared by every Settings object on it.

class Settings::Store {
public:
    explicit Store(QString path) : m_path(std::move(path)) {}

    // Holds the mutex through refresh and fn, so no writer in this process changes the sections
    // meanwhile. fn gets a reference that is only valid during the call, so it must return copies
    // of what it needs.
    template <typename Fn>
    auto read(Fn fn)
    {
        QMutexLocker lock(&m_mutex);
        refresh();
        return fn(std::as_const(m_sections));
    }

    // Applies `change` to the file's current contents under the lock file.
    // `change` returns false when it changed nothing; the file is then left
    // alone.
    // False when the file could not be written (the change is then kept
    // for this run only).
    bool write(const std::function<bool(Sections&)>& change)
    {
        QMutexLocker lock(&m_mutex);
        const QString dir = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(dir)) {
            qWarning("Settings: cannot create %s", qPrintable(dir));
            change(m_sections); // keep the change for this run at least
            return false;
        }
        // The lock file orders writers across processes; if it cannot be taken within ten seconds,
        // the write goes ahead without it.
        QLockFile fileLock(m_path + QLatin1String(".lock"));
        if (!fileLock.tryLock(10000))
            qWarning("Settings: %s stays locked; writing without the lock", qPrintable(m_path));

        // Clearing m_loaded forces refresh to reread even when the stamp looks unchanged, so
        // change works on the newest contents and keeps what another process wrote.
        m_loaded = false;
        refresh(); // another process may have written since our last read
        // No change means no file write: storing values that are already there leaves the file
        // alone and still returns success.
        if (!change(m_sections))
            return true;

        // QSaveFile writes a temporary file and renames it over the old one on commit, so a reader
        // sees either the old file or the new one whole.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(serialize(m_sections)) < 0 || !file.commit()) {
            qWarning("Settings: cannot write %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
            return false;
        }
        // Records the new file's stamp but marks it unsettled, so reads keep reparsing it until it
        // is older than kSettleMs.
        m_stamp = stampOf(m_path);
        m_settled = false;
        return true;
    }

private:
    void refresh()
    {
        const Stamp now = stampOf(m_path);
        if (m_loaded && now == m_stamp && m_settled)
            return;
        m_loaded = true;
        m_stamp = now;
        // File times are coarse (a few milliseconds), and a freed inode
        // number may come back, so two quick writes of the same size could
        // leave equal stamps. A copy read while the file was that young is
        // read again until the file has aged past the clock's grain; the
        // files are small, so this costs little.
        const qint64 mtimeMs = now.mtimeSec * 1000 + now.mtimeNsec / 1000000;
        // Example: a file written 500 ms ago is reread on every read until it is 2000 ms old;
        // after that, only a changed stamp causes a reread.
        m_settled = QDateTime::currentMSecsSinceEpoch() - mtimeMs > kSettleMs;
        // A missing file reads as no sections, so every key falls back to its default.
        if (!now.exists) {
            m_sections.clear();
            return;
        }
        QFile file(m_path);
        // An unreadable file is likewise treated as empty.
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Settings: cannot read %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
            m_sections.clear();
            return;
        }
        m_sections = parse(file.readAll());
    }

    static constexpr qint64 kSettleMs = 2000;

    QMutex m_mutex;
    QString m_path;
    Stamp m_stamp;
    bool m_loaded = false;
    bool m_settled = false;
    Sections m_sections;
};

namespace {

// Stores one value; false when it was already so (or the key is empty).
bool put(Sections& sections, const QString& section, const QString& key, const QString& value)
{
    // The caller's return value then reports no change.
    if (section.isEmpty() || key.isEmpty())
        return false;
    const QString fs = fold(section);
    Section* s = findSection(sections, fs);
    if (!s) {
        // A missing section is appended with the caller's spelling.
        sections.append(Section{section, fs, {}});
        s = &sections.last();
    }
    const QString fk = fold(key);
    if (Entry* e = s->find(fk)) {
        // An existing key keeps its stored spelling; an equal value counts as no change, so no
        // write happens.
        if (e->value == value)
            return false;
        e->value = value;
    } else {
        s->entries.append(Entry{key, fk, value});
    }
    return true;
}

// Keeps one Store per exact path string for the whole process, created on first use and held in
// the static hash from then on. Every Settings object on the same file therefore shares one parsed
// copy and one mutex.
std::shared_ptr<Settings::Store> storeFor(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<Settings::Store>> stores;
    QMutexLocker lock(&mutex);
    std::shared_ptr<Settings::Store>& s = stores[path];
    if (!s)
        s = std::make_shared<Settings::Store>(path);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

Settings::Settings(QString appKey)
    : m_appKey(std::move(appKey))
    , m_path(configDir() + m_appKey.toLower() + QLatin1String(".ini"))
    , m_store(storeFor(m_path))
{
}

Settings::~Settings() = default;
// A copy shares the original's Store, so each sees the other's writes at once.
Settings::Settings(const Settings&) = default;
Settings& Settings::operator=(const Settings&) = default;

// The constructor appends the lower-cased app key and ".ini" to this folder, so "Ajanda" and
// "ajanda" name the same file.
QString Settings::configDir()
{
    // The XDG base-directory rules ignore relative values.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QLatin1String("/.config");
    return Paths::withSlash(base + QLatin1String("/zeltrano"));
}

// The given default is used only when the key is absent; a key present with an empty value returns
// empty.
QString Settings::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    QString out;
    return lookup(section, key, &out) ? out : defaultValue;
}

QString Settings::get(const QString& section, const QString& key) const
{
    QString out;
    if (lookup(section, key, &out))
        return out;
    // Only the "ajanda" file, in any letter case, falls back to the defaults table; other app keys
    // get an empty text for a missing key.
    if (m_appKey.compare(QLatin1String("ajanda"), Qt::CaseInsensitive) == 0)
        return settingDefault(section, key);
    return {};
}

// Folds both names before taking the lock, then copies the value out while the store is locked.
// Returns true only when the key exists.
bool Settings::lookup(const QString& section, const QString& key, QString* out) const
{
    const QString fs = fold(section);
    const QString fk = fold(key);
    return m_store->read([&](const Sections& sections) {
        const Section* s = findSection(sections, fs);
        const Entry* e = s ? s->find(fk) : nullptr;
        if (e)
            *out = e->value;
        return e != nullptr;
    });
}

bool Settings::isOn(const QString& section, const QString& key) const
{
    return get(section, key) == QLatin1String("1");
}

QString Settings::text(const SettingKey& key) const
{
    QString out;
    if (lookup(sectionName(key), keyName(key), &out))
        return out;
    if (m_appKey.compare(QLatin1String("ajanda"), Qt::CaseInsensitive) == 0)
        return settingDefault(key);
    return {};
}

bool Settings::isOn(const SettingKey& key) const { return text(key) == QLatin1String("1"); }

int Settings::integer(const SettingKey& key) const { return text(key).trimmed().toInt(); }

// Each single set is its own write, so consecutive calls each take the lock file and may each
// replace the file; the list form batches them.
void Settings::set(const SettingKey& key, const QString& value) { setValue(sectionName(key), keyName(key), value); }

void Settings::set(const SettingKey& key, bool on) { set(key, on ? QStringLiteral("1") : QStringLiteral("0")); }

void Settings::set(const SettingKey& key, int value) { set(key, QString::number(value)); }

void Settings::set(std::initializer_list<std::pair<SettingKey, QString>> values)
{
    if (values.size() == 0)
        return;
    m_store->write([&](Sections& sections) {
        bool changed = false;
        for (const auto& [k, value] : values)
            changed = put(sections, sectionName(k), keyName(k), value) || changed;
        return changed;
    });
}

bool Settings::store(const QList<std::pair<SettingKey, QString>>& values)
{
    // An empty list counts as success without touching the file; otherwise the result is the
    // write's own result.
    if (values.isEmpty())
        return true;
    return m_store->write([&](Sections& sections) {
        bool changed = false;
        for (const auto& [k, value] : values)
            changed = put(sections, sectionName(k), keyName(k), value) || changed;
        return changed;
    });
}

bool Settings::contains(const SettingKey& key) const { return contains(sectionName(key), keyName(key)); }

void Settings::remove(const SettingKey& key) { remove(sectionName(key), keyName(key)); }

void Settings::removeSectionOf(const SettingKey& key) { removeSection(sectionName(key)); }

void Settings::setValue(const QString& section, const QString& key, const QString& value)
{
    setValues(section, {{key, value}});
}

void Settings::setValues(const QString& section, const QList<QPair<QString, QString>>& values)
{
    // An empty section name or an empty list writes nothing.
    if (section.isEmpty() || values.isEmpty())
        return;
    m_store->write([&](Sections& sections) {
        bool changed = false;
        for (const auto& [key, value] : values)
            changed = put(sections, section, key, value) || changed;
        return changed;
    });
}

// Returns the pairs in file order, with keys spelled as in the file; an unknown section gives an
// empty list.
QList<QPair<QString, QString>> Settings::section(const QString& section) const
{
    const QString fs = fold(section);
    return m_store->read([&](const Sections& sections) {
        QList<QPair<QString, QString>> out;
        if (const Section* s = findSection(sections, fs)) {
            out.reserve(s->entries.size());
            for (const Entry& e : s->entries)
                out.append({e.key, e.value});
        }
        return out;
    });
}

QStringList Settings::numbered(const QString& section, const QString& prefix, int max, int first) const
{
    const QString fs = fold(section);
    const QString fp = fold(prefix);
    return m_store->read([&](const Sections& sections) {
        QStringList out;
        // Otherwise the list holds max - first + 1 texts, empty where a key is missing. For
        // example, prefix "Dial" with first 0 and max 2 reads Dial0, Dial1 and Dial2.
        if (max < first)
            return out;
        out.reserve(max - first + 1);
        const Section* s = findSection(sections, fs);
        for (int n = first; n <= max; ++n) {
            const Entry* e = s ? s->find(fp + QString::number(n)) : nullptr;
            out.append(e ? e->value : QString());
        }
        return out;
    });
}

bool Settings::contains(const QString& section, const QString& key) const
{
    const QString fs = fold(section);
    const QString fk = fold(key);
    return m_store->read([&](const Sections& sections) {
        const Section* s = findSection(sections, fs);
        return s && s->find(fk) != nullptr;
    });
}

bool Settings::containsSection(const QString& section) const
{
    const QString fs = fold(section);
    return m_store->read([&](const Sections& sections) {
        const Section* s = findSection(sections, fs);
        // A header without keys counts as absent, matching serialize, which leaves such sections
        // out of the file.
        return s && !s->entries.isEmpty();
    });
}

void Settings::remove(const QString& section, const QString& key)
{
    const QString fs = fold(section);
    const QString fk = fold(key);
    m_store->write([&](Sections& sections) {
        Section* s = findSection(sections, fs);
        if (!s)
            return false;
        // An emptied section stays in memory, but serialize leaves its header out of the file.
        return s->entries.removeIf([&](const Entry& e) { return e.fold == fk; }) > 0;
    });
}

void Settings::removeSection(const QString& section)
{
    const QString fs = fold(section);
    m_store->write([&](Sections& sections) {
        // Removes every section whose folded name matches; if none matches, nothing is written.
        return sections.removeIf([&](const Section& s) { return s.fold == fs; }) > 0;
    });
}

} // namespace ajanda::core
