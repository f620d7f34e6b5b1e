#pragma once
// Code page for bytes that leave the process (files, wire, printer).
#include <QByteArray>
#include <QString>

namespace platform {

QString codePageName(); // "windows-1252" unless set otherwise
void setCodePageName(const QString& name);
QByteArray toCodePage(const QString& text); // unmappable characters become '?'
QString fromCodePage(const QByteArray& bytes);

} // namespace platform
