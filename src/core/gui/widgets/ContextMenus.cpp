/*
 * Holds the program's pop-up menus in one instance built on first use. The constructor registers
 * each menu's name, caption, '|'-separated entries, receiving window and procedure, plus any
 * per-entry calls. build() turns a menu into a fresh QMenu whose actions carry their entry index.
 * popup() runs it modally and deletes it before forwarding the choice. dispatch() picks the
 * receiver: a handler set for the menu first, then the entry's own call, then the menu's procedure
 * with the index as its only argument. The window registry makes the actual call by window name.
 */
#include "core/gui/widgets/ContextMenus.h"

#include "core/WindowRegistry.h"

#include <QAction>
#include <QMenu>

namespace ajanda::gui {

namespace {

// Each menu's entries are one UTF-8 string split on '|', so "-" separators are entries too and
// take indices.
QStringList split(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('|')); }

} // namespace

ContextMenus& ContextMenus::instance()
{
    static ContextMenus menus;
    return menus;
}

ContextMenus::ContextMenus()
{
    auto add = [this](const char* name, const char* entries, const char* window, const char* procedure,
                      QHash<int, Call> ownCalls = {}, const char* caption = "") {
        // Names, windows and procedures are Latin-1 text; only entries and captions carry Turkish
        // letters and are read as UTF-8.
        m_menus.append(Menu{QLatin1String(name), QString::fromUtf8(caption), split(entries), QLatin1String(window),
                            QLatin1String(procedure), std::move(ownCalls)});
    };
    add("gidermenu",
        "Tarihe göre sırala|Gider adına göre sırala|Gider tutarına göre sırala|Gider grubuna göre sırala|-|İptal",
        "hesaplar", "gidermenu1");
    add("gelirmenu",
        "Tarihe göre sırala|Gelir adına göre sırala|Gelir tutarına göre sırala|Gelir grubuna göre sırala|-|İptal",
        "hesaplar", "gelirmenu1");
    add("borcvermenu",
        "Cari adına göre sırala|Miktara göre sırala|Kura göre sırala|İşlem tarihine göre sırala|Vade tarihine göre "
        "sırala|Verdiklerimi listele|Aldıklarımı listele|-|İptal",
        "hesaplar", "borcvermenu1");
    add("cekmenu",
        "Ada göre sırala|Bankaya göre sırala|Miktara göre sırala|Kura göre sırala|İşlem tarihine göre sırala|Vade "
        "tarihine göre sırala|Alınan çekleri listele|Verilen çekleri listele|Alınan senetleri listele|Verilen "
        "senetleri listele|-|İptal",
        "hesaplar", "borcalmenu1");
    add("bankamenu",
        "Banka adına göre sırala|İşlem tarihine göre sırala|Kura göre sırala|Sadece yatırılanlar|Sadece "
        "çekilenler|-|İptal",
        "hesaplar", "bankamenu1");
    add("kredimenu",
        "Kredi kart numarasına göre sırala|Sadece alışveriş kayıtlarını göster|Sadece ödeme kayıtlarını göster|-|"
        "İptal",
        "hesaplar", "kredimenu1");
    {
        QHash<int, Call> git;
        // Worked for this menu: entry 0 calls bugun with no arguments, and entries 7 to 10 call
        // gun2menu with their own index (entry 8 passes 8). Other entries, such as entry 2, reach
        // gun1menu with their index. Separators 1 and 6 are refused by dispatch.
        git.insert(0, Call{QStringLiteral("bugun"), {}});
        for (int i = 7; i <= 10; ++i)
            git.insert(i, Call{QStringLiteral("gun2menu"), {i}});
        add("git",
            "Bugün|-|Bugünden 30 gün sonraya git|Bugünden 60 gün sonraya git|Bugünden 90 gün sonraya git|Bugünden 120 "
            "gün sonraya git|-|Seçtiğim günden 30 gün sonraya git|Seçtiğim günden 60 gün sonraya git|Seçtiğim günden "
            "90 gün sonraya git|Seçtiğim günden 120 gün sonraya git",
            "takvim", "gun1menu", git);
    }
    add("yapkisayol",
        "Seçtiğim kaydı göster|Seçtiğim kaydı SİL|Yapıldı olarak imle|Yeni hatırlatılacak iş|-|Tarihe göre "
        "sırala|Saate göre sırala|Kategoriye göre sırala|-|Pencereyi genişlet|Pencereyi uzat|Tam ekran|Orijinal "
        "konum|-|Ayarlar|-|İptal",
        "bugun", "kisayolmenu");
    add("unutmenu", "Seçtiğim kaydı sil|Seçtiğim kayıt serisini sil|Yapıldı olarak imlenen tüm kayıtları sil|-|İptal",
        "hatirlat", "unutmenu2");
    add("unutmenu2",
        "Seçtiğim kaydı düzelt|Seçtiğim kayıt serisini düzelt (Hatırlatılacak iş Saat ve Kategori)|-|İptal",
        "hatirlat", "unutmenu1");
    add("unutmenu3",
        "Bugün yapılacak işler|Yarın yapılacak işler|-|Önümüzdeki 7 gün içerisinde yapılacak işler|Önümüzdeki 30 "
        "gün içerisinde yapılacak işler|Önümüzdeki 60 gün içerisinde yapılacak işler|Önümüzdeki 90 gün içerisinde "
        "yapılacak işler|Önümüzdeki 120 gün içerisinde yapılacak işler|-|Önümüzdeki 1 yıl içerisinde yapılacak "
        "işler|-|İptal",
        "hatirlat", "unutmenu3");
    add("unutmenu4",
        "Seçtiğim kaydı yapıldı olarak imle|Bugüne kadar (Bugün hariç) yapılmamış tüm işleri yapıldı olarak "
        "imle|-|İptal",
        "hatirlat", "unutmenu4");
    add("padr", "İş adresi|Ev adresi|-|Zarf ayarları|-|İptal", "adres", "adrmenu1");
    add("listadr", "İş adresleri|Ev adresleri|Tüm adresler|-|Zarf ayarları|-|İptal", "adres", "adrmenu2");
    add("resimyaz", "Renkli|Siyah Beyaz|-|İptal", "adres", "adrmenu3");
    add("vcard", "vCard olarak dışa aktar...|Seçili kaydı vCard olarak dışa aktar...|-|vCard içe aktar...|-|İptal", "adres",
        "vcardmenu");
    {
        // Entries 0 and 5 open other windows: the main window sets a handler.
        QHash<int, Call> etk;
        // Only entries 2 and 3 have calls and the menu has no procedure, so the other entries
        // reach nobody unless a handler is set.
        etk.insert(2, Call{QStringLiteral("etkmenu"), {1}});
        etk.insert(3, Call{QStringLiteral("etkmenu"), {2}});
        add("etklist",
            "Ayrıntılı adres etiketi hazırlama|-|Listede yer alan kayıtlar için adres etiketi hazırla (İş "
            "adresleri)|Listede yer alan kayıtlar için adres etiketi hazırla (Ev adresleri)|-|Adres etiket "
            "ayarları|-|İptal",
            "adres", "", etk);
    }
    {
        QHash<int, Call> www;
        www.insert(0, Call{QStringLiteral("TBtabdegistir"), {}});
        www.insert(1, Call{QStringLiteral("TBtabekle"), {}});
        www.insert(2, Call{QStringLiteral("TBtabsil"), {}});
        www.insert(4, Call{QStringLiteral("bul"), {}});
        www.insert(6, Call{QStringLiteral("botonlariduzenle"), {}});
        www.insert(8, Call{QStringLiteral("gecmissil"), {}});
        // The only menu given a caption, which build() passes to the QMenu as its title.
        add("mduzen",
            "Kategori adını &değiştir|Kategori &ekle|Kategori &sil|-|&Bul|-|Botonları &düzenle|-|Geçmişi sil",
            "urlbank", "", www, "www  Dü&zen");
    }
}

QStringList ContextMenus::names() const
{
    QStringList out;
    for (const Menu& m : m_menus)
        out << m.name;
    return out;
}

const ContextMenus::Menu* ContextMenus::find(const QString& name) const
{
    for (const Menu& m : m_menus)
        if (m.name == name)
            return &m;
    return nullptr;
}

// An empty function removes the handler, returning the menu to its own calls and procedure.
void ContextMenus::setHandler(const QString& name, std::function<void(int)> handler)
{
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
}

QMenu* ContextMenus::build(const QString& name, QWidget* parent) const
{
    const Menu* m = find(name);
    if (!m)
        return nullptr;
    // A new menu on each call, owned by the caller unless a parent is given.
    auto* menu = new QMenu(m->caption, parent);
    menu->setObjectName(name);
    for (int i = 0; i < m->entries.size(); ++i) {
        QAction* a = m->entries[i] == QLatin1String("-") ? menu->addSeparator() : menu->addAction(m->entries[i]);
        // The index counts separators, matching the entry list that dispatch checks against.
        a->setData(i);
    }
    return menu;
}

int ContextMenus::popup(const QString& name, const QPoint& globalPos, QWidget* parent)
{
    QMenu* menu = build(name, parent);
    if (!menu)
        return -1;
    QAction* chosen = menu->exec(globalPos);
    // A dismissed menu returns no action and gives -1. The menu is deleted before dispatch, so the
    // receiving procedure runs with it already gone.
    const int index = chosen ? chosen->data().toInt() : -1;
    delete menu;
    if (index >= 0)
        dispatch(name, index);
    return index;
}

bool ContextMenus::dispatch(const QString& name, int index) const
{
    const Menu* m = find(name);
    if (!m || index < 0 || index >= m->entries.size() || m->entries[index] == QLatin1String("-"))
        return false;
    // A handler replaces every other route for the whole menu, including entries that have their
    // own calls.
    if (const auto h = m_handlers.constFind(name); h != m_handlers.constEnd()) {
        (*h)(index);
        return true;
    }
    auto& registry = core::WindowRegistry::instance();
    if (const auto s = m->ownCalls.constFind(index); s != m->ownCalls.constEnd())
        return registry.call(m->window, s->procedure.toLatin1().constData(), s->args);
    // A menu without a procedure (etklist, mduzen) forwards nothing for entries that have no own
    // call.
    if (m->procedure.isEmpty())
        return false;
    return registry.call(m->window, m->procedure.toLatin1().constData(), {index});
}

} // namespace ajanda::gui
