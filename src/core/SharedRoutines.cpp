/*
 * Implements the routines the main program's windows share. A cash posting writes one kasa row
 * inside a transaction and announces it once committed. A date check falls through to the old-date
 * authority question. Desktop openers accept only http, https and mailto addresses, and the fixed
 * Turkish message boxes are shown through PelkYardimci. Each settings reader builds a fresh
 * Settings, so the label font and support addresses follow the file's current contents.
 */
#include "core/SharedRoutines.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

namespace ajanda::core {

void postCashMovement(const db::Database& db, const CashMovement& m)
{
    // The date is checked before a transaction is opened, so an invalid date throws with nothing
    // written.
    if (!m.date.isValid())
        throw db::DbError(db::TypeConversion, QStringLiteral("Kasa hareketinin tarihi okunamadı"));
    {
        // The transaction lives only in this inner block: commit is reached only when execute
        // returned, and the block ends before notifyAfterCommit is called.
        auto tx = db.transaction();
        // Only the column for the direction is named in the insert, so the other amount column
        // keeps its default. Example: Direction::In with amount 50 stores giren = 50.
        const QString amountField =
            m.direction == CashMovement::Direction::In ? QStringLiteral("giren") : QStringLiteral("cikan");
        // The column name is always one of the two literals above, never user text. An empty
        // source becomes a null QVariant and is stored as Null.
        db.execute(QStringLiteral("INSERT INTO kasa (tarih, %1, aciklama, dosya) VALUES (?, ?, ?, ?)").arg(amountField),
                   {m.date, m.amount, m.description.left(255), m.source.isEmpty() ? QVariant() : QVariant(m.source)});
        tx.commit();
    }
    events().notifyAfterCommit(db, &AgendaEvents::cashMoved);
}

bool hasReminders()
{
    // Reads the application's jetDatabase, not a database passed in. EXISTS yields 0 or 1, so any
    // row in unutma gives true.
    return app().jetDatabase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM unutma)")).toInt() != 0;
}

bool confirmEntryDate(const QString& entryDate)
{
    // Only a text that parses to today's date skips the question.
    if (parseDate(entryDate) == Clock::today())
        return true;
    const QString text = entryDate + QStringLiteral(" tarihi bugüne ait değil...\n\n") +
                         QStringLiteral("İşleme devam ederseniz, tarihin eski olması durumunda bu kayıt listenin en "
                                        "sonunda değil, girdiğiniz tarihe ait aralıkta gösterilecektir.\n\n") +
                         QStringLiteral("Yine de bu kaydı girmek istiyor musunuz ?...");
    if (askQuestion(text, QStringLiteral("Tarihi onayla"), Buttons::YesNo, QStringLiteral("Confused"), StyleQuestion) !=
        Answer::Yes)
        return false;
    // A Yes is not final: authorizeOldDate's result decides.
    return authorizeOldDate();
}

namespace {

const QString kErrorTitle = QStringLiteral("Hata");

bool allowedScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    // The scheme is lowercased first, so "HTTP" and "Mailto" pass; file and every other scheme
    // fail.
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto");
}

// QDesktopServices::openUrl is reached only for a valid URL with an allowed scheme; a desktop
// failure also gives false.
bool openUrl(const QUrl& url) { return url.isValid() && allowedScheme(url) && QDesktopServices::openUrl(url); }

} // namespace

bool shellOpen(const QString& target)
{
    const QString t = target.trimmed();
    // Strict parsing leaves malformed text as an invalid URL, which openUrl then refuses.
    QUrl url(t, QUrl::StrictMode);
    // A bare "www.example.com" is a web address; anything else without a
    // scheme (a path, a command) is refused below.
    if (url.scheme().isEmpty() && t.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && !t.contains(QLatin1Char(' ')))
        url = QUrl(QStringLiteral("http://") + t, QUrl::StrictMode);
    if (url.scheme().toLower() == QLatin1String("mailto") ? openUrl(url) : (!url.host().isEmpty() && openUrl(url)))
        return true;
    // Every refusal and every desktop failure ends in this same browser message.
    PelkYardimci(QStringLiteral("Surprised"),
                 QStringLiteral("Hata oluştu...Bu komutun çalışabilmesi için bir internet browserinin yüklü olması "
                                "ve internet bağlantınızın olması gerekir..."),
                 QStringLiteral("16"), kErrorTitle);
    return false;
}

bool sendMail(const QString& address, const QString& subject)
{
    const QString addr = address.trimmed();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The trimmed address becomes the URL path; an empty address, or one containing '?', is
    // refused below before anything is opened.
    url.setPath(addr);
    // The subject is added as a query item only when given; otherwise a bare mailto:address is
    // opened.
    if (!subject.isEmpty()) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), subject);
        url.setQuery(q);
    }
    if (!addr.isEmpty() && !addr.contains(QLatin1Char('?')) && openUrl(url))
        return true;
    PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Hata oluştu...E-mail programınız açılamadı..."),
                 QStringLiteral("16"), kErrorTitle);
    return false;
}

void showPrinterError()
{
    PelkYardimci(QStringLiteral("Surprised"),
                 QStringLiteral("Bir hata oluştu...\nBilgisayarınıza bağlı bir yazıcı olmayabilir.\nYazıcınız kapalı "
                                "olabilir."),
                 QStringLiteral("16"), kErrorTitle);
}

void showReportFileError(int errorNumber, const QString& description)
{
    PelkYardimci(QStringLiteral("Surprised"),
                 QString::number(errorNumber) + QStringLiteral("  ") + description +
                     QStringLiteral("\nRapor dosyası bulunamadı. Bu dosya silinmiş,konumu değiştirilmiş veya bozulmuş "
                                    "olabilir. Lütfen program satıcınızı arayın..."),
                 QStringLiteral("16"), kErrorTitle);
}

void showReportPrintError(int errorNumber, const QString& description)
{
    PelkYardimci(QStringLiteral("Surprised"),
                 QString::number(errorNumber) + QStringLiteral("  ") + description +
                     QStringLiteral("\nRapor yazıcıya veya ekrana gönderilirken bir hata ile karşılaşıldı.Lütfen "
                                    "yazıcınızı kontrol edin.. Eğer yazıcınızda bir sorun yoksa lütfen Zeltrano Danışma "
                                    "Hattını arayın..."),
                 QStringLiteral("16"), kErrorTitle);
}

QFont applyLabelFont()
{
    Settings s;
    // Older versions stored the font's yes/no values as "True" or "-1".
    auto flag = [&](const SettingKey& key) {
        // Values are trimmed and lowercased, so " TRUE " counts as on; any other text, empty
        // included, is off.
        const QString v = s.text(key).trimmed().toLower();
        return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("-1");
    };
    QFont f(s.text(keys::LabelFontName));
    bool ok = false;
    // A comma decimal separator is accepted: "9,5" becomes 9.5. Unparsable, zero or negative sizes
    // fall back to 8 points.
    const double size = s.text(keys::LabelFontSize).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    f.setPointSizeF(ok && size > 0 ? size : 8.0);
    f.setBold(flag(keys::LabelFontBold));
    f.setItalic(flag(keys::LabelFontItalic));
    return f;
}

void showNoRecordMessage()
{
    PelkYardimci(QStringLiteral("Decline"),
                 QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."),
                 QStringLiteral("16"), QStringLiteral("Kayıt yok"));
}

void showRateMissing()
{
    PelkYardimci(QStringLiteral("Suggest"),
                 QStringLiteral("UYARI !!!\nBu işlemin yapılabilmesi için gerekli olan kur bulunamadı. Lütfen Kurlar "
                                "dosyasını açıp son kayıda gidip gerekli kurları girin.."),
                 QStringLiteral("16"), QStringLiteral("Kurlar dosyasında kayıt yok"));
}

void showNoRates()
{
    // The text embeds the support web address, read from settings each time the message is shown.
    PelkYardimci(QStringLiteral("Surprised"),
                 QStringLiteral("UYARI !!!\nKurlar dosyasına kaydedilmiş hiçbir kur yok.Bu dosyada işlem yapılırken USD, "
                                "DM ve 24 ayar altın kurlarına ihtiyaç duyulacaktır. Lütfen Kurlar dosyasını açın ve bu "
                                "kurları girin veya ") +
                     supportInfo().web + QStringLiteral(" adresinden bu kurları indirin.."),
                 QStringLiteral("16"), QStringLiteral("Kurlar dosyasında kayıt yok"));
}

SupportInfo supportInfo()
{
    const Settings s;
    // The braced list follows SupportInfo's field order (phone, email, web, downloadWeb,
    // ratesWeb); reordering those fields would swap the values without any compile error.
    return {s.text(keys::SupportTel), s.text(keys::SupportMail), s.text(keys::SupportWeb), s.text(keys::SupportDownload),
            s.text(keys::SupportRates)};
}

} // namespace ajanda::core
