#pragma once

#include <QAbstractButton>
#include <QPixmap>

class QMimeData;

namespace ajanda::urlbank::gui {

// The MIME type of a link being dragged inside the address bank.
inline constexpr const char* kLinkMimeType = "application/x-ajanda-urlbank-link";

class IconBox;

// One link button of the address bank: a push button whose caption is
// left-aligned, with a 16 x 16 icon box at its left edge that is the drag
// handle. Space, Enter and a left click press it; a right click or the
// menu key ask for its definition; Delete asks to delete its link. The
// caption is shown as given: an "&" in a title is no mnemonic.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    // The caption as shown ("      " + title); empty for an empty button.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Icon number of the set; 0 for none.
    int iconNumber() const { return m_icon; }
    void setIconNumber(int n);
    bool hasLink() const { return !m_caption.isEmpty(); }
    // Empties caption, tool tip and icon.
    void clearLink();
    IconBox* iconBox() const { return m_box; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void defineRequested(int index);   // right click, menu key
    void deleteRequested(int index);   // Delete
    void dragRequested(int index);     // left press on the icon box
    void linkDropped(int index);       // a dragged link let go here

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_index;
    QString m_caption;
    int m_icon = 0;
    IconBox* m_box = nullptr;
};

// The icon box at the left edge of a link button.
class IconBox : public QWidget {
    Q_OBJECT
public:
    explicit IconBox(QWidget* parent = nullptr);
    void setPixmap(const QPixmap& pm);
    const QPixmap& pixmap() const { return m_pixmap; }
    bool hasIcon() const { return !m_pixmap.isNull(); }

Q_SIGNALS:
    void pressed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_pixmap;
};

} // namespace ajanda::urlbank::gui
