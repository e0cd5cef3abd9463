/*
 * Hands out note window numbers from a list of open flags indexed by slot minus one, whose first
 * entry is set at construction and never cleared, so take, release and openNotes all skip slot 1.
 */
#include "notlar/NoteSlots.h"

namespace ajanda::notlar {

NoteSlots::NoteSlots() : m_open{true} {}

int NoteSlots::take()
{
    // Example: with slots 2 and 3 open and 2 then released, the scan finds index 1 free and
    // returns 2.
    for (int i = 1; i < m_open.size(); ++i)
        if (!m_open[i]) {
            m_open[i] = true;
            return i + 1;
        }
    m_open.append(true);
    return static_cast<int>(m_open.size());
}

void NoteSlots::release(int slot)
{
    if (slot > 1 && slot <= m_open.size())
        m_open[slot - 1] = false;
}

bool NoteSlots::isOpen(int slot) const { return slot >= 1 && slot <= m_open.size() && m_open[slot - 1]; }

int NoteSlots::openNotes() const
{
    int n = 0;
    for (int i = 1; i < m_open.size(); ++i)
        n += m_open[i] ? 1 : 0;
    return n;
}

QString NoteSlots::untitledCaption(int slot) { return QStringLiteral("yeni-") + QString::number(slot); }

bool NoteSlots::isUntitled(const QString& caption) { return caption.startsWith(QStringLiteral("yeni")); }

} // namespace ajanda::notlar
