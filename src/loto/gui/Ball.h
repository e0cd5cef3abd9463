#pragma once

#include <QWidget>

namespace ajanda::loto {

// One lottery ball: a shaded disc with its number in large bold yellow.
class Ball : public QWidget {
    Q_OBJECT
public:
    explicit Ball(QWidget* parent = nullptr);

    void setNumber(const QString& text);
    QString number() const { return m_text; }

    QSize sizeHint() const override { return {76, 76}; }
    QSize minimumSizeHint() const override { return {60, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace ajanda::loto
