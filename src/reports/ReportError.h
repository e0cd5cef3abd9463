#pragma once

#include <QString>
#include <exception>
#include <string>

namespace ajanda::reports {

// The report engine's error numbers. The reports window tells them apart:
// a missing or unreadable template, and a silent stop (a cancelled printer
// choice); every other number is a failure to produce the report.
enum EngineError : int {
    Cancelled = 20000,      // the user stopped the report: no message, no output
    ReportFileError = 20504, // template missing, not JSON, or naming an unknown field
    ExportFailed = 20510,   // an export file could not be written
    FormulaError = 20515,   // a selection, named formula or sort field outside the grammar
    NoPrinter = 20520,      // no printer, or the printer refused the job
    DataError = 20599,      // the agenda could not be read
};

class ReportError : public std::exception {
public:
    ReportError(int number, QString description)
        : m_number(number), m_description(std::move(description)),
          m_what(QString::number(number).toStdString() + " " + m_description.toStdString())
    {
    }
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

} // namespace ajanda::reports
