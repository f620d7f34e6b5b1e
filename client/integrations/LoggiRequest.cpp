/*
 * Builds the name=value text, joined by "&", for one order from a table's current row. Most fields
 * come from a fixed column list; the charge method and the two amounts follow. Each value is
 * encoded on its own, so an "&" or "=" in customer data cannot split a field. The caller applies
 * the change rule to the charge method beforehand, as the assembly takes it unchanged.
 */
#include "client/integrations/LoggiRequest.h"

#include "contracts/Support.h"
#include "platform/CodePage.h"
#include "platform/Formats.h"

namespace LoggiRequest {

namespace {

// Remove strips accents before encoding; Mantem sends the text as the column holds it.
enum class Acentos { Mantem, Remove };

struct Campo {
    const char* nome;
    const char* coluna; // nullptr: the value comes from elsewhere
    Acentos acentos;
};

} // namespace

QString codifica(const QString& valor)
{
    static const char* const hex = "0123456789ABCDEF";
    const QByteArray bytes = platform::toCodePage(valor);
    QString out;
    // Worst case: each byte becomes three characters.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Plain char may be signed; a byte from 0x80 up would then be negative and index outside
        // hex. Byte 0xE9 gives hex[14] and hex[9], so "%E9".
        const auto b = static_cast<unsigned char>(c);
        const bool fica = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
                          || b == '.' || b == '_' || b == '~';
        if (fica) {
            out.append(QLatin1Char(char(b)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
    return out;
}

QString valor(double quantia)
{
    // Where the regional separator is a comma, 1234.5 is formatted as "1234,50" and leaves as
    // "1234.50".
    return Consiste::TrocaVirgPPto(platform::formatFloat(QStringLiteral("###0.00"), quantia));
}

QString formaDeCobranca(const QString& chargeMethod, double vrSaida)
{
    // "4" with 10.00 gives "8"; "4" with 0 stays "4", and other methods ignore the amount.
    if (chargeMethod == QLatin1String("4") && vrSaida > 0)
        return QStringLiteral("8");
    return chargeMethod;
}

QString monta(const platform::MemTable& dados, const QString& forma)
{
    // The order here is the order of the fields in the request.
    static const Campo campos[] = {
        {"P_EMAIL", "DSEMAILLOGGI", Acentos::Mantem},        {"P_APIKEY", "CDAPIKEYLOGGI", Acentos::Mantem},
        {"P_CDFILIAL", "CDFILIAL", Acentos::Mantem},         {"P_NMCONSUMIDOR", "NMCONSUMIDOR", Acentos::Remove},
        {"P_NRTELECONS", "NRTELECONS", Acentos::Mantem},     {"P_NRENDECONS", "NRENDECONS", Acentos::Mantem},
        {"P_DSENDECONS", "DSENDECONS", Acentos::Remove},     {"P_DSREFERENDECONS", "DSREFERENDECONS", Acentos::Remove},
        {"P_NMBAIRRO", "NMBAIRRO", Acentos::Remove},         {"P_NMMUNICIPIO", "NMMUNICIPIO", Acentos::Remove},
        {"P_NMESTADO", "NMESTADO", Acentos::Remove},         {"P_NMPAIS", "NMPAIS", Acentos::Mantem},
        {"P_NRCEPCONS", "NRCEPCONS", Acentos::Mantem},       {"P_NRLATPEDIDO", "NRLATPEDIDO", Acentos::Mantem},
        {"P_NRLONGPEDIDO", "NRLONGPEDIDO", Acentos::Mantem},
    };

    const auto campo = [](const char* nome, const QString& v) {
        return QLatin1String(nome) + QLatin1Char('=') + codifica(v);
    };

    QStringList partes;
    partes << campo("P_FUNCAO", QStringLiteral("CreateRetailOrder"));
    for (const Campo& c : campos) {
        QString v = dados.asString(QLatin1String(c.coluna));
        if (c.acentos == Acentos::Remove)
            v = Consiste::RemoveAcentos(v);
        partes << campo(c.nome, v);
    }
    partes << campo("P_CHARGEMETHOD", forma);
    partes << campo("P_VRENTRADA", valor(dados.asFloat(QStringLiteral("VRENTRADA"))));
    partes << campo("P_VRSAIDA", valor(dados.asFloat(QStringLiteral("VRSAIDA"))));
    return partes.join(QLatin1Char('&'));
}

} // namespace LoggiRequest
