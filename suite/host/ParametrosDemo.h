#pragma once
// The local parameter file PARAMETROSZEL.CDS as the suite writes it: one row
// with every setting the delivery screen and the data service read. The host
// ships a demo one and can write one with overrides; the screen tests use it
// too. Header-only so that both sides share one definition.
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/PacketValueText.h"

#include <QStringList>
#include <QVariantMap>

#include <limits>

namespace ParametrosDemo {

inline const QString& nomeArquivo()
{
    static const QString nome = QStringLiteral("PARAMETROSZEL.CDS");
    return nome;
}

// Field, type, size and demo value, in the order the suite writes them.
struct Campo {
    const char* nome;
    platform::FieldType tipo;
    int tamanho;
    QVariant valor;
};

inline const QList<Campo>& campos()
{
    using platform::FieldType;
    static const QList<Campo> lista{
        {"INCOR1", FieldType::Integer, 0, 13408512}, // RGB(0,153,204) as the suite stores colours
        {"INCOR2", FieldType::Integer, 0, 16777215},
        {"INCOR3", FieldType::Integer, 0, 2906060},
        {"INCOR4", FieldType::Integer, 0, 12632256},
        {"INCOR5", FieldType::Integer, 0, 0},
        {"INCOR6", FieldType::Integer, 0, 15790320},
        {"CDCAIXA", FieldType::Text, 3, QStringLiteral("001")},
        {"DSLOGOTELA", FieldType::Text, 255, QString()},
        {"SISTEMALUMIO", FieldType::Boolean, 0, false},
        {"SISTEMAZELNFCE", FieldType::Boolean, 0, false},
        {"UTILIZAIMPFIS", FieldType::Boolean, 0, false},
        {"CDPORTIMPNF1", FieldType::Text, 20, QString()},
        {"IDTIPOIMPNF1", FieldType::Text, 2, QString()},
        {"CDFILIAL", FieldType::Text, 4, QStringLiteral("0001")},
        {"IDESQUEMA", FieldType::Text, 4, QStringLiteral("1")},
        {"CDLOJA", FieldType::Text, 2, QStringLiteral("01")},
        {"IDHABCAIXAVENDA", FieldType::Text, 3, QStringLiteral("CSE")},
        {"IDSINCCAIXADLV", FieldType::Text, 1, QStringLiteral("N")},
        {"IDTIPOIMPNF3", FieldType::Text, 2, QString()},
        {"CDPORTIMPNF3", FieldType::Text, 20, QString()},
        {"IDTPVENDIMPNF3", FieldType::Text, 1, QString()},
        {"IDCOLETOR", FieldType::Text, 1, QStringLiteral("N")},
        {"IDUTILTEF", FieldType::Text, 1, QStringLiteral("N")},
        {"IDSOLICITANSU", FieldType::Text, 1, QStringLiteral("N")},
        {"QTDMAXDIGNSU", FieldType::Integer, 0, 8},
        {"IDLOCIMPENT", FieldType::Text, 1, QString()},
        {"NRSERIEIMP", FieldType::Text, 20, QString()},
        {"IDTIPOIMPNF7", FieldType::Text, 2, QString()},
        {"CDPORTIMPNF7", FieldType::Text, 20, QString()},
        {"IPSERVPRI", FieldType::Text, 60, QStringLiteral("127.0.0.1:211")},
        {"IPSERVSEC", FieldType::Text, 60, QString()},
    };
    return lista;
}

// What the shipped terminal adds to the demo row: its delivery slip goes to a
// network printer on this machine (127.0.0.1:9100, raw TCP), so F4 prints
// for real to whatever listens there. The screen tests keep the bare row.
inline QVariantMap impressoraDemo()
{
    return {{QStringLiteral("CDPORTIMPNF7"), QStringLiteral("127.0.0.1:9100")},
            {QStringLiteral("IDTIPOIMPNF7"), QStringLiteral("2")}};
}

// The dispatcher's marks, on in the shipped demo terminal (a store's own file
// leaves them out and keeps the board as it always was): orders waiting more
// than 30 minutes to leave, couriers out more than 45, new orders marked.
inline QVariantMap avisosDemo()
{
    return {{QStringLiteral("IDAVISOATRASO"), QStringLiteral("S")},
            {QStringLiteral("QTDMINESPERASAI"), QStringLiteral("30")},
            {QStringLiteral("QTDMINATRASOENT"), QStringLiteral("45")},
            {QStringLiteral("IDAVISONOVOPED"), QStringLiteral("S")}};
}

// What the shipped demo terminal's file holds beyond the bare row.
inline QVariantMap terminalDemo()
{
    QVariantMap valores = impressoraDemo();
    const QVariantMap avisos = avisosDemo();
    for (auto it = avisos.begin(); it != avisos.end(); ++it)
        valores.insert(it.key(), it.value());
    return valores;
}

inline QStringList nomesDosCampos()
{
    QStringList nomes;
    for (const Campo& c : campos())
        nomes << QLatin1String(c.nome);
    return nomes;
}

// A value in its field's stored form; one the field cannot hold is refused
// naming both. The suite's file keeps its whole numbers as i4.
inline QVariant valorDoCampo(const QString& nome, const QVariant& valor, platform::FieldType tipo)
{
    try {
        const QVariant guardado = platform::DataPacket::coerce(valor, tipo);
        const qlonglong n = guardado.toLongLong();
        if (tipo == platform::FieldType::Integer && guardado.isValid()
            && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            platform::outOfRange(valor, QStringLiteral("i4"));
        return guardado;
    } catch (const platform::EDataSetError& e) {
        throw platform::EDataSetError(QStringLiteral("Campo '%1': %2").arg(nome, e.message()));
    }
}

// The full demo row with the given values in place of the demo ones (field
// names ignore letter case). A name the file does not have is added as text,
// so a test can also write an unexpected field; `omitir` drops fields.
inline platform::DataPacket pacote(const QVariantMap& trocas = {}, const QStringList& omitir = {})
{
    QList<platform::FieldDef> defs;
    QVariantList linha;
    QVariantMap resto;
    for (auto it = trocas.begin(); it != trocas.end(); ++it)
        resto.insert(it.key().toUpper(), it.value());
    QStringList fora;
    for (const QString& nome : omitir)
        fora << nome.toUpper();

    for (const Campo& c : campos()) {
        const QString nome = QLatin1String(c.nome);
        QVariant valor = c.valor;
        if (resto.contains(nome))
            valor = resto.take(nome);
        if (fora.contains(nome))
            continue;
        platform::FieldDef def;
        def.name = nome;
        def.type = c.tipo;
        def.size = c.tamanho;
        defs << def;
        linha << valorDoCampo(nome, valor, c.tipo);
    }
    for (auto it = resto.begin(); it != resto.end(); ++it) {
        platform::FieldDef def;
        def.name = it.key();
        def.size = qMax(1, int(it.value().toString().size()));
        defs << def;
        linha << platform::DataPacket::coerce(it.value(), platform::FieldType::Text);
    }
    return platform::DataPacket(defs, {linha});
}

} // namespace ParametrosDemo
