#pragma once
// ZEL.INI, the settings file the suite keeps beside the host, read as the
// store's own editors save it: UTF-8 with or without a byte-order mark,
// UTF-16 with one (a Windows editor's "Unicode"), or the configured code page.
// Values are taken exactly as written, without QSettings: its escapes would
// turn a "\b" in a password into a backspace, and it takes an unquoted ';'
// for a comment and an unquoted ',' for a list separator, both everywhere in
// connection strings. A value in double quotes is what stands between them.
#include <QString>
#include <QStringList>

#include <optional>

namespace Geralzel {

// ZEL.INI beside the host when it is there, else in the host's data folder.
QString zelIniPath();

class ZelIni {
public:
    // The file at path; one that is not there reads as empty and readable.
    static ZelIni read(const QString& path);
    // The same for text already in memory.
    static ZelIni fromBytes(const QByteArray& bytes, const QString& path = {});

    QString path() const { return m_path; }
    bool exists() const { return m_exists; }
    // Why the file cannot be taken for text (empty when it can).
    QString unreadable() const { return m_unreadable; }

    // Section and key names are matched without regard to letter case; the
    // first key of that name in a section of that name counts.
    bool hasSection(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    QString m_path;
    bool m_exists = false;
    QString m_unreadable;
    QStringList m_sections;
    QList<Entry> m_entries;
};

} // namespace Geralzel
