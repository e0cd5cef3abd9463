#pragma once

#include "engine/Database.h"

#include <QList>
#include <QString>

#include <optional>

// The internet address bank: pages of web links kept in a file of their own
// (*.iab, tables `tabsec` and `urlbank`). Plain logic, no widgets: the
// window calls it and redraws after each change. Every change that writes
// more than one row is one transaction, so a failure leaves the file as it
// was.
namespace ajanda::urlbank {

inline constexpr int kButtonCount = 75; // link buttons on a page: 5 columns of 15
inline constexpr int kColumns = 5;
inline constexpr int kRows = 15;
inline constexpr int kMaxPages = 250;
inline constexpr int kTitleLength = 20;        // typed title
inline constexpr int kAddressLength = 150;
inline constexpr int kDescriptionLength = 150;
inline constexpr int kPageNameLength = 25;
inline constexpr int kImportIcon = 2;   // imported favourites
inline constexpr int kDefaultIcon = 32; // a link saved without a chosen icon
inline constexpr int kIconCount = 32;

inline constexpr const char* kNewPageName = "Yeni";
inline constexpr const char* kAddressPrefix = "http://"; // what an empty address box holds

// One category page.
struct Page {
    int tabno = 0;   // 1..N, the page's place in the tab strip
    QString tabadi;  // caption
    bool operator==(const Page&) const = default;
};

// One link button.
struct Link {
    int tab = 0;      // page
    int sirano = 0;   // button place 1..75 (button index + 1)
    QString baslik;   // caption; empty for Null
    QString url;
    QString aciklama; // description; empty for Null
    int simge = 0;    // icon number; 0 for Null (no icon)
    bool operator==(const Link&) const = default;
};

// An address read from a shortcut or bookmark file, ready to be placed.
struct Shortcut {
    QString title;       // up to kTitleLength
    QString url;         // up to kAddressLength
    QString description; // up to kDescriptionLength
    bool operator==(const Shortcut&) const = default;
};

enum class SearchField { Title, Address, Description };

struct SearchHit {
    Link link;
    QString pageName; // caption of page link.tab
};

// True when `address` is blank or only the "http://" the box starts with.
bool isBlankAddress(const QString& address);

class UrlBank {
public:
    UrlBank() = default;
    explicit UrlBank(db::Database db) : m_db(std::move(db)) {}

    // Opens an existing bank, shared. A missing file is 3024; a file that is
    // not a database, is damaged or lacks the bank's tables and fields is
    // 3031. Nothing in the file is changed.
    static UrlBank open(const QString& path);
    // Creates a new, empty bank at `path`: both tables and page 1 "Yeni",
    // in one transaction. An existing file is refused (3204) and left alone;
    // a half-made file is removed again.
    static void createEmpty(const QString& path);
    // True when `path` is a bank open() accepts.
    static bool isBank(const QString& path);

    bool isOpen() const { return m_db.isOpen(); }
    void close() { m_db.close(); }
    QString path() const { return m_db.path(); }
    const db::Database& database() const { return m_db; }

    // Pages in tabno order.
    QList<Page> pages() const;
    int pageCount() const;
    std::optional<Page> page(int tabno) const;
    // Adds page 1 "Yeni" when the file has no page; true when it did.
    bool ensurePage() const;
    // Appends a page (tabno = count + 1) and returns its number; 0 when the
    // name is blank or the file already holds kMaxPages pages.
    int addPage(const QString& name) const;
    // False when the name is blank or no such page exists.
    bool renamePage(int tabno, const QString& name) const;
    // Deletes the page and its links and closes up the numbers of the later
    // pages and their links; the last page is replaced by "Yeni". One
    // transaction.
    void deletePage(int tabno) const;

    // The links of a page by button place: one indexed read of (tab, sirano).
    QList<Link> links(int tab) const;
    std::optional<Link> link(int tab, int sirano) const;
    // Stores a link at (tab, sirano): edits the row there or adds one. A
    // blank title stores the address; a blank description stores Null; icon
    // 0 stores kDefaultIcon. A blank address is refused (false).
    bool saveLink(Link l) const;
    bool deleteLink(int tab, int sirano) const;
    // Moves the link at `from` to the empty place `to` (false when `from` is
    // empty or `to` is taken).
    bool moveLink(int tab, int from, int to) const;
    // Exchanges the links at `a` and `b`; each keeps its own icon and
    // description. One transaction.
    bool swapLinks(int tab, int a, int b) const;
    // Renumbers the page's links 1, 2, 3 ... in place order. One transaction.
    void closeUp(int tab) const;
    // Free button places 1..75 of a page, in order.
    QList<int> freeButtons(int tab) const;
    bool hasFreeButton(int tab) const { return !freeButtons(tab).isEmpty(); }

    // Places the shortcuts on the page's free buttons in order, with icon
    // kImportIcon; those beyond the last free button are skipped. One
    // transaction. The links placed.
    QList<Link> importLinks(int tab, const QList<Shortcut>& items) const;

    // Links whose field contains `text` anywhere (Turkish letter case
    // ignored, every character plain), by page and place. Empty for blank
    // text.
    QList<SearchHit> search(SearchField field, const QString& text) const;

private:
    db::Database m_db;
};

} // namespace ajanda::urlbank
