#pragma once

#include "urlbank/UrlBank.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace ajanda::urlbank::gui {

class LinkButton;

// A small dialog of the address bank that closes itself as soon as it loses
// activation, except while one of its own messages or questions is up
// (hold() around them).
class SelfClosingDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelfClosingDialog(QWidget* parent);

    class Hold {
    public:
        explicit Hold(SelfClosingDialog* d);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SelfClosingDialog* m_dialog;
    };
    bool held() const { return m_hold > 0; }

protected:
    bool event(QEvent* e) override;

private:
    int m_hold = 0;
};

// "Url tanımla / değiştir": a link's title, address, description and icon,
// with a sample button. The window does the saving; the dialog holds the
// boxes and keeps the sample up to date.
class LinkDialog : public SelfClosingDialog {
    Q_OBJECT
public:
    explicit LinkDialog(QWidget* parent);

    // Empty boxes for a new link (address "http://").
    void clearBoxes(const QString& category);
    // The boxes from a stored link; `showIcon` shows its icon beside the sample.
    void load(const Link& link, const QString& category, bool showIcon);
    void setBoxes(const QString& title, const QString& address, const QString& description, int icon);

    QString title() const;
    QString address() const;
    QString description() const;
    // The icon the sample shows; 0 for none.
    int sampleIcon() const;
    // The icon chosen in the list; 0 for none.
    int selectedIcon() const;
    void selectIcon(int n); // selects, scrolls to and shows beside the sample
    QString sampleToolTip() const;

    QLineEdit* titleBox() const { return m_title; }
    QLineEdit* addressBox() const { return m_url; }
    QPlainTextEdit* descriptionBox() const { return m_desc; }
    QListWidget* iconList() const { return m_icons; }
    QLineEdit* categoryBox() const { return m_category; }
    LinkButton* sample() const { return m_sample; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* pasteButton() const { return m_paste; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void saveRequested();
    void deleteRequested();
    void copyRequested();
    void pasteRequested();
    void sampleClicked();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void updateSample();

    QLineEdit* m_title = nullptr;
    QLineEdit* m_url = nullptr;
    QPlainTextEdit* m_desc = nullptr;
    QListWidget* m_icons = nullptr;
    QLineEdit* m_category = nullptr;
    LinkButton* m_sample = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Kategori ekle" / "Kategori adı değiştir": one name box and its button.
class CategoryDialog : public SelfClosingDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Rename };
    CategoryDialog(Mode mode, const QString& name, QWidget* parent);

    Mode mode() const { return m_mode; }
    QLineEdit* nameBox() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void nameChosen(const QString& name);

private:
    Mode m_mode;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Bul": the search window. Finds links by title, address or description,
// or goes to a page.
class SearchDialog : public SelfClosingDialog {
    Q_OBJECT
public:
    SearchDialog(const QStringList& pageNames, QWidget* parent);

    enum Where { Title, Address, Description, Category };
    Where where() const;
    void setWhere(Where w);
    QLineEdit* textBox() const { return m_text; }
    QComboBox* pageBox() const { return m_pages; }
    QTreeWidget* results() const { return m_list; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* closeButton() const { return m_close; }
    QRadioButton* option(Where w) const { return m_options[w]; }

    // Replaces the list by the hits.
    void showResults(const QList<SearchHit>& hits);
    // The address of the chosen line; empty when none.
    QString chosenAddress() const;

Q_SIGNALS:
    void findRequested();
    void openRequested();

private:
    void whereChanged();

    QRadioButton* m_options[4] = {};
    QLabel* m_textLabel = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_pages = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ajanda::urlbank::gui
