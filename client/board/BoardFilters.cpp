// Narrowing the board to one city region or one neighbourhood, chosen from a
// list built from every order on the board, and restoring the full board.
#include "client/base/ScreenErrors.h"
#include "client/frame/TfrmControleSaidaEnt.h"

#include "contracts/Siblings.h"
#include "contracts/Support.h"

namespace {

struct FiltroQuadro {
    platform::MemTable* lista;
    QStringList chaves;  // the list's key columns, in order
    QString campoFiltro; // board column the chosen row filters on
};

} // namespace

static void aplicaFiltro(TfrmControleSaidaEnt& tela, const FiltroQuadro& filtro)
{
    platform::MemTable& lista = *filtro.lista;
    platform::MemTable& copia = *tela.cdsConfigComandaAux;
    platform::MemTable& quadro = *tela.cdsConfigComanda;

    if (lista.active())
        lista.emptyDataSet();
    else
        lista.createDataSet();

    // The list comes from every order on the board, also those a filter hides.
    if (quadro.active())
        copia.setData(quadro.data());
    else
        copia.createDataSet();
    copia.setFiltered(false);

    for (copia.first(); !copia.eof(); copia.next()) {
        QVariantList valores;
        for (const QString& chave : filtro.chaves)
            valores << copia.value(chave);
        if (lista.locate(filtro.chaves, valores, platform::MemTable::CaseInsensitive))
            continue;
        lista.append();
        for (int i = 0; i < filtro.chaves.size(); ++i)
            lista.setValue(filtro.chaves[i], valores[i]);
        lista.post();
    }

    if (lista.isEmpty()) {
        ScreenErrors::mostraErro(tela.msgPadrao.Msg(QStringLiteral("PED_NCAD")));
        return;
    }

    // The list opens on its first entry: Enter right away picks that one.
    lista.first();

    if (!Siblings::callPesquisa(&lista, 0, QStringLiteral("S"), tela.InCor1, tela.InCor2, tela.InCor3, tela.InCor5, 0))
        return;

    // The chosen code goes into the expression quoted, so a quote in it
    // cannot change what the filter selects.
    const QString escolhido = lista.asString(filtro.campoFiltro);
    quadro.setFiltered(false);
    quadro.setFilter(filtro.campoFiltro + QStringLiteral(" = ") + platform::MemTable::quoted(escolhido));
    quadro.setFiltered(true);
}

// The handlers run inside executa (their buttons and keys): failures are shown there.
void TfrmControleSaidaEnt::dfxFilRegiaoClick()
{
    aplicaFiltro(*this,
                 {cdsFiltroRegiao,
                  {QStringLiteral("NMMUNICIPIO"), QStringLiteral("CDREGIAOMUNI"), QStringLiteral("NMREGIAOMUNI")},
                  QStringLiteral("CDREGIAOMUNI")});
}

void TfrmControleSaidaEnt::dfxFilBairroClick()
{
    aplicaFiltro(*this, {cdsFiltroBairro,
                         {QStringLiteral("NMMUNICIPIO"), QStringLiteral("CDBAIRRO"), QStringLiteral("NMBAIRRO")},
                         QStringLiteral("CDBAIRRO")});
}

void TfrmControleSaidaEnt::dxfNormalClick()
{
    if (cdsConfigComanda->filtered())
        cdsConfigComanda->setFiltered(false);
}
