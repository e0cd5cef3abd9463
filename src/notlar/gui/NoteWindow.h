#pragma once

#include <QMdiSubWindow>

#include <functional>

namespace ajanda::notlar {

class NoteEdit;

// One note: an MDI child whose text box fills it. Its caption is the full
// path of its file, or "yeni-" + slot for a note never saved. Closing it
// (its close box, "&Kapat", the frame closing) asks `closeCheck` first.
class NoteWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    NoteWindow(int slot, QWidget* parent = nullptr);

    int slot() const { return m_slot; }
    NoteEdit* edit() const { return m_edit; }

    QString filePath() const { return m_path; }
    void setFilePath(const QString& path);
    QString caption() const { return windowTitle(); }

    bool isChanged() const;
    void setChanged(bool changed);

    // Asked before the note closes; false keeps it open.
    void setCloseCheck(std::function<bool(NoteWindow*)> check) { m_closeCheck = std::move(check); }

Q_SIGNALS:
    void noteClosed(int slot);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int m_slot;
    QString m_path;
    NoteEdit* m_edit;
    std::function<bool(NoteWindow*)> m_closeCheck;
    bool m_closed = false;
};

} // namespace ajanda::notlar
