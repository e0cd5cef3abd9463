#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

namespace ajanda::core {
class Settings;
}

// The modem on a serial port, driven without blocking: a command is
// written, the replies arrive through readyRead, and a result code or the
// time-out ends the wait. Port number n is the device path kept in
// commport/device<n> (default /dev/ttyS<n-1>); the line settings come from
// the modem section ("9600,N,8,1").
namespace ajanda::contacts {

struct PortSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
// "9600,N,8,1": baud, parity letter (N, E, O, M, S), data bits, stop bits
// (1, 1.5, 2); a part that cannot be read keeps its default.
PortSettings parsePortSettings(const QString& text);
// The text of the modem settings: baud + "," + first letter of the parity +
// "," + data bits + "," + stop bits.
QString portSettingsText(const core::Settings& s);
QString devicePath(const core::Settings& s, int port);

class ModemLink : public QObject {
    Q_OBJECT
public:
    enum class Result { Ok, Error, NoDialtone, Busy, NoCarrier, NoAnswer, TimedOut, OpenFailed };
    Q_ENUM(Result)

    explicit ModemLink(QObject* parent = nullptr);
    ~ModemLink() override;

    // How long a dial waits for the modem's answer, and each detection probe.
    void setTimeout(int ms) { m_timeout = ms; }
    void setProbeTimeout(int ms) { m_probeTimeout = ms; }

    // Opens port `port` and sends `command`; finished() reports the answer.
    // False (and no finished()) when the port cannot be opened or a dial or
    // detection is under way.
    bool dial(int port, const QByteArray& command);
    bool waiting() const { return m_mode != Mode::Idle; }
    // The port stays open after "OK", while the call goes on on the handset.
    bool connected() const { return m_mode == Mode::Idle && m_port.isOpen(); }
    // "ATH" + CR, then the port closes; errors are ignored.
    void hangUp();
    // Stops a dial or detection and closes the port (window closing).
    void cancel();

    // Tries ports first .. last in turn with "AT1;" + CR; the first that
    // answers is stored in commport/commport. detected() gives it, or 0.
    bool detect(int first = 1, int last = 24);

    QString lastError() const { return m_error; }
    // The Turkish message for a result other than Ok.
    static QString resultMessage(Result r);

Q_SIGNALS:
    void finished(ajanda::contacts::ModemLink::Result result);
    void detected(int port);

private:
    enum class Mode { Idle, Dialing, Probing };
    bool openPort(int port, const PortSettings& ps);
    void closePort(bool sendHangUp);
    void onReadyRead();
    void onTimeout();
    void probeNext();
    void endDial(Result r);

    QSerialPort m_port;
    QTimer m_timer;
    QByteArray m_buffer;
    QString m_error;
    Mode m_mode = Mode::Idle;
    int m_timeout = 30000;
    int m_probeTimeout = 400;
    int m_probePort = 0;
    int m_probeLast = 0;
};

} // namespace ajanda::contacts
