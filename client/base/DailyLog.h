#pragma once
// A daily text log beside the host executable: one file per calendar day,
// lines only ever added, the file open only while one line is written. The
// delivery log and the integration log differ only in folder and prefix.
#include <QDate>
#include <QDateTime>
#include <QString>

struct DailyLog {
    QString pasta;   // under the host executable's folder, e.g. "Dados/LogTrk4510"
    QString prefixo; // file name before the date, e.g. "LogEntrega"

    QString caminhoPasta() const;
    // prefix + DDMMYY + ".txt" inside the folder
    QString caminhoArquivo(const QDate& dia) const;

    // Appends "<default date-time text> - <text>" and the platform's line end,
    // in the configured code page. Raises platform::Exception when the line
    // cannot be written; nothing is caught here.
    void escreve(const QString& texto) const;
    void escreve(const QString& texto, const QDateTime& momento) const;

    // The same, kept to one line of the file whatever the text holds: its
    // control characters escaped (a CR LF in a customer's data written as
    // \r\n), so no text can pass for a line of its own.
    void escreveLinha(const QString& texto) const;
    void escreveLinha(const QString& texto, const QDateTime& momento) const;
};
