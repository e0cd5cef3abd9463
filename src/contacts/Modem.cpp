/*
 * Drives a modem on one QSerialPort without blocking, using a single-shot timer and a mode of
 * Idle, Dialing or Probing that decides what incoming bytes and time-outs mean. dial opens the
 * port with the stored line settings and writes the command; onReadyRead scans the buffered
 * replies for a result code and endDial reports it through finished(). detect walks a range of
 * ports, sending a probe to each one that opens, and the first that answers is saved and given by
 * detected().
 */
#include "contacts/Modem.h"

#include "contacts/Telephone.h"
#include "core/Settings.h"

#include <QStringList>

namespace ajanda::contacts {

PortSettings parsePortSettings(const QString& text)
{
    PortSettings ps;
    // Parts are taken by position and a missing part reads as empty, so "9600" alone sets only the
    // baud.
    const QStringList f = text.split(QLatin1Char(','));
    bool ok = false;
    const int baud = f.value(0).trimmed().toInt(&ok);
    if (ok && baud > 0)
        ps.baud = baud;
    const QString p = f.value(1).trimmed().toUpper();
    // Only the first letter counts, so "Even" and "e" both give even parity; N or anything else
    // keeps none.
    if (p.startsWith(QLatin1Char('E')))
        ps.parity = QSerialPort::EvenParity;
    else if (p.startsWith(QLatin1Char('O')))
        ps.parity = QSerialPort::OddParity;
    else if (p.startsWith(QLatin1Char('M')))
        ps.parity = QSerialPort::MarkParity;
    else if (p.startsWith(QLatin1Char('S')))
        ps.parity = QSerialPort::SpaceParity;
    const int bits = f.value(2).trimmed().toInt(&ok);
    // Outside 5 .. 8 keeps 8; the cast works because the enum values equal the bit counts.
    if (ok && bits >= 5 && bits <= 8)
        ps.dataBits = QSerialPort::DataBits(bits);
    const QString stop = f.value(3).trimmed();
    if (stop == QLatin1String("2"))
        ps.stopBits = QSerialPort::TwoStop;
    else if (stop == QLatin1String("1.5") || stop == QLatin1String("1,5"))
        ps.stopBits = QSerialPort::OneAndHalfStop;
    return ps;
}

QString portSettingsText(const core::Settings& s)
{
    const QString parity = s.text(core::keys::ModemParity).trimmed();
    // An empty parity becomes "N"; the other parts pass through as stored, an empty one left for
    // parsePortSettings to default.
    return s.text(core::keys::ModemBaudRate).trimmed() + QLatin1Char(',') + (parity.isEmpty() ? QStringLiteral("N") : parity.left(1).toUpper())
        + QLatin1Char(',') + s.text(core::keys::ModemDataBits).trimmed() + QLatin1Char(',') + s.text(core::keys::ModemStopBits).trimmed();
}

QString devicePath(const core::Settings& s, int port)
{
    // Port 1 falls back to /dev/ttyS0, port 3 to /dev/ttyS2; a blank stored path falls back as
    // well.
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(port - 1);
    const QString v = s.value(QStringLiteral("commport"), QStringLiteral("device%1").arg(port), fallback).trimmed();
    return v.isEmpty() ? fallback : v;
}

ModemLink::ModemLink(QObject* parent) : QObject(parent)
{
    // One timer serves both the dial and the probe time-outs; onTimeout tells them apart by the
    // mode.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ModemLink::onTimeout);
    connect(&m_port, &QSerialPort::readyRead, this, &ModemLink::onReadyRead);
}

ModemLink::~ModemLink()
{
    m_timer.stop();
    closePort(m_port.isOpen());
}

bool ModemLink::openPort(int port, const PortSettings& ps)
{
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(devicePath(core::Settings(), port));
    // On failure the reason is kept for lastError() and the mode is left as it was.
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        return false;
    }
    m_port.setBaudRate(ps.baud);
    m_port.setParity(ps.parity);
    m_port.setDataBits(ps.dataBits);
    m_port.setStopBits(ps.stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // Old bytes in the port and the reply buffer are dropped so an earlier reply cannot end the
    // new dial.
    m_port.clear();
    m_buffer.clear();
    return true;
}

void ModemLink::closePort(bool sendHangUp)
{
    if (!m_port.isOpen())
        return;
    if (sendHangUp) {
        m_port.write(hangUpCommand());
        m_port.waitForBytesWritten(200);
    }
    m_port.close();
}

bool ModemLink::dial(int port, const QByteArray& command)
{
    // No finished() is emitted when the dial is refused here.
    if (waiting() || command.isEmpty())
        return false;
    closePort(false);
    // Line settings go through their text form and the parser, so unreadable parts fall back to
    // 9600, no parity, 8 data bits and one stop bit.
    if (!openPort(port, parsePortSettings(portSettingsText(core::Settings()))))
        return false;
    m_mode = Mode::Dialing;
    m_port.write(command);
    m_timer.start(m_timeout);
    return true;
}

void ModemLink::hangUp()
{
    m_timer.stop();
    m_mode = Mode::Idle;
    closePort(true);
}

void ModemLink::cancel()
{
    const bool wasOpen = m_port.isOpen();
    m_timer.stop();
    m_mode = Mode::Idle;
    closePort(wasOpen);
}

void ModemLink::endDial(Result r)
{
    m_timer.stop();
    m_mode = Mode::Idle;
    // After OK the port stays open for the call; other results close it, with a hang-up except for
    // OpenFailed.
    if (r != Result::Ok)
        closePort(r != Result::OpenFailed);
    // The mode is already Idle when finished() fires, so a slot may start a new dial at once.
    Q_EMIT finished(r);
}

void ModemLink::onReadyRead()
{
    m_buffer += m_port.readAll();
    if (m_mode == Mode::Probing) {
        // Any non-blank reply counts as an answer; its content is not checked.
        if (m_buffer.trimmed().isEmpty())
            return;
        const int port = m_probePort;
        m_timer.stop();
        m_mode = Mode::Idle;
        closePort(true);
        core::Settings().set(core::keys::CommPort, port);
        Q_EMIT detected(port);
        return;
    }
    if (m_mode != Mode::Dialing)
        return;
    // The result codes arrive as whole lines; the echo of the command and
    // partial lines are passed over.
    const QList<QByteArray> lines = QByteArray(m_buffer).replace('\r', '\n').split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed().toUpper();
        if (line == "OK")
            return endDial(Result::Ok);
        if (line == "ERROR")
            return endDial(Result::Error);
        if (line == "NO DIALTONE" || line == "NO DIAL TONE")
            return endDial(Result::NoDialtone);
        if (line == "BUSY")
            return endDial(Result::Busy);
        if (line == "NO CARRIER")
            return endDial(Result::NoCarrier);
        if (line == "NO ANSWER")
            return endDial(Result::NoAnswer);
    }
}

void ModemLink::onTimeout()
{
    if (m_mode == Mode::Dialing) {
        endDial(Result::TimedOut);
    } else if (m_mode == Mode::Probing) {
        // A silent port gets a hang-up and the next one is tried.
        closePort(true);
        ++m_probePort;
        probeNext();
    }
}

bool ModemLink::detect(int first, int last)
{
    if (waiting())
        return false;
    closePort(false);
    m_mode = Mode::Probing;
    m_probePort = first;
    m_probeLast = last;
    probeNext();
    return true;
}

void ModemLink::probeNext()
{
    // Ports that cannot be opened are passed over at once; one that opens
    // gets the probe and its own short time-out.
    while (m_mode == Mode::Probing && m_probePort <= m_probeLast) {
        // Probes always use 9600,N,8,1, not the stored modem settings.
        if (openPort(m_probePort, parsePortSettings(QStringLiteral("9600,N,8,1")))) {
            m_port.write(probeCommand());
            m_timer.start(m_probeTimeout);
            return;
        }
        ++m_probePort;
    }
    // Still Probing here means the range ran out without an answer.
    if (m_mode == Mode::Probing) {
        m_mode = Mode::Idle;
        // Reported from the event loop, also when no port opened at all.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT detected(0); }, Qt::QueuedConnection);
    }
}

QString ModemLink::resultMessage(Result r)
{
    switch (r) {
    case Result::Ok:
        return {};
    case Result::Error:
        return QStringLiteral("Modem numarayı çeviremedi (ERROR). Numarayı ve modem ayarlarını denetleyin...");
    case Result::NoDialtone:
        return QStringLiteral("Çevir sesi yok (NO DIALTONE). Telefon hattının modeme bağlı olduğunu denetleyin...");
    case Result::Busy:
        return QStringLiteral("Aranan numara meşgul (BUSY)...");
    case Result::NoCarrier:
        return QStringLiteral("Bağlantı kurulamadı (NO CARRIER)...");
    case Result::NoAnswer:
        return QStringLiteral("Aranan numara cevap vermiyor (NO ANSWER)...");
    case Result::TimedOut:
        return QStringLiteral("Modem yanıt vermedi. Modemin açık ve doğru porta bağlı olduğunu denetleyin...");
    case Result::OpenFailed:
        return QStringLiteral("İletişim portu açılamadı...");
    }
    return {};
}

} // namespace ajanda::contacts
