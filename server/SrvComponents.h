/*
 * Holds in one object the queries, commands, per-product statement sets and in-memory tables the
 * data service works with. An exported function takes this object from the data module through
 * components(), fills a query's parameters, opens it and lets the matching provider turn the rows
 * into a packet for the caller. The database members share the module's one connection and are
 * reused from call to call, so the slip functions close a query before giving it new parameters.
 * Statement texts are bound partly here, through the storages, and partly in the setup functions
 * the constructor runs.
 */
#pragma once
// The components of the data module, by the names the suite's technicians
// know them. Each topic declares its members in its own section here and
// sets up their statements and fields in its own file.
#include "server/BoardStatements.h"
#include "server/ClosingStatements.h"
#include "server/CourierReportStatements.h"
#include "server/CustomerNoticeStatements.h"
#include "server/IntegrationStatements.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"

#include "contracts/Support.h"
#include "platform/Database.h"
#include "platform/MemTable.h"

// Members are initialised in declaration order and destroyed in reverse, whatever order the
// constructor lists, so a query must stay above the provider and storage built on it. The module
// creates and resets this struct through a pointer, and the code doing so needs this full
// definition.
struct TrdmControlEntradaSaida::Components {
    explicit Components(platform::Connection& connection);

    // Not owned: it refers to the module's adcControlEntradaSaida. It has to stay the first data
    // member, because the initialisers below pass it on and must not use it before it is bound.
    platform::Connection& adc;

    // --- board and configuration queries (BoardQueries.cpp) ----------------
    platform::Query adqCarregaGrid{adc, QStringLiteral("adqCarregaGrid")};
    platform::Provider dspCarregaGrid{adqCarregaGrid, QStringLiteral("dspCarregaGrid")};
    // The texts go in by position: SQL Server, Oracle, SQLite, PostgreSQL. Swapping two still
    // compiles, since all are QStrings. fromLatin1 reads one byte per character, so these
    // statements must stay plain ASCII: an é saved as the UTF-8 bytes C3 A9 would arrive as two
    // characters.
    Adosqlstorage::TADOSqlStorage assCarregaGrid{adqCarregaGrid,
                                                 QString::fromLatin1(BoardStatements::kCarregaGridMssql),
                                                 QString::fromLatin1(BoardStatements::kCarregaGridOracle),
                                                 QString::fromLatin1(BoardStatements::kCarregaGridSqlite),
                                                 QString::fromLatin1(BoardStatements::kCarregaGridPostgres)};

    platform::Query adqControlEntradaSaida{adc, QStringLiteral("adqControlEntradaSaida")};
    platform::Provider dspControlEntradaSaida{adqControlEntradaSaida, QStringLiteral("dspControlEntradaSaida")};

    platform::Query adqVendedor{adc, QStringLiteral("adqVendedor")};
    platform::Provider dspVendedor{adqVendedor, QStringLiteral("dspVendedor")};

    platform::Query adqParamCaixa{adc, QStringLiteral("adqParamCaixa")};

    platform::Query adqIDUTILLOGGI{adc, QStringLiteral("adqIDUTILLOGGI")};

    platform::Query adqEntregador{adc, QStringLiteral("adqEntregador")};
    platform::Provider dspEntregador{adqEntregador, QStringLiteral("dspEntregador")};
    Adosqlstorage::TADOSqlStorage assEntregador{adqEntregador, QString::fromLatin1(BoardStatements::kEntregadorMssql),
                                                QString::fromLatin1(BoardStatements::kEntregadorOracle),
                                                QString::fromLatin1(BoardStatements::kEntregadorSqlite),
                                                QString::fromLatin1(BoardStatements::kEntregadorPostgres)};

    platform::Query adqAgrupPed{adc, QStringLiteral("adqAgrupPed")};
    platform::Provider dspAgrupPed{adqAgrupPed, QStringLiteral("dspAgrupPed")};

    platform::Query adqRoteirizador{adc, QStringLiteral("adqRoteirizador")};
    platform::Provider dspRoteirizador{adqRoteirizador, QStringLiteral("dspRoteirizador")};

    // --- delivery slip data (SlipQueries.cpp) ---------------------------------
    platform::Query adqEndePedido{adc, QStringLiteral("adqEndePedido")};
    platform::Provider dspEndePedido{adqEndePedido, QStringLiteral("dspEndePedido")};
    // Filters on NRVENDAREST, while the header query takes NRSEQVENDA. On SQL Server
    // acmSetArithAbort has to run on this same connection before the items are opened.
    platform::Query adqItens{adc, QStringLiteral("adqItens")};
    platform::Provider dspItens{adqItens, QStringLiteral("dspItens")};
    // Opened last of the three, because its parameters come from the row adqEndePedido has just
    // fetched and not from the caller's arguments.
    platform::Query adqRecebimento{adc, QStringLiteral("adqRecebimento")};
    platform::Provider dspRecebimento{adqRecebimento, QStringLiteral("dspRecebimento")};
    // Shared by both slip entries and run in each call, so the setting is also there after the
    // connection has been closed and opened again.
    platform::Command acmSetArithAbort{adc, QStringLiteral("acmSetArithAbort")};
    // The same three led by the order's branch and register.
    platform::Query adqEndePedidoFilial{adc, QStringLiteral("adqEndePedidoFilial")};
    // Packs a header found by branch, register and sale number alone; the customer and consumer
    // passed to GetImpPedidoFilial go to the items query only.
    platform::Provider dspEndePedidoFilial{adqEndePedidoFilial, QStringLiteral("dspEndePedidoFilial")};
    platform::Query adqItensFilial{adc, QStringLiteral("adqItensFilial")};
    platform::Provider dspItensFilial{adqItensFilial, QStringLiteral("dspItensFilial")};
    // Runs the same kRecebimento text as adqRecebimento, so a change to that statement reaches
    // both slip entries.
    platform::Query adqRecebimentoFilial{adc, QStringLiteral("adqRecebimentoFilial")};
    platform::Provider dspRecebimentoFilial{adqRecebimentoFilial, QStringLiteral("dspRecebimentoFilial")};
    // --- departure and arrival recording (Recording.cpp) ---------------------
    platform::Query adqRetVendaRest{adc, QStringLiteral("adqRetVendaRest")};
    // kUpdSaidaOper sets the departure time, CDVENDEDOR and the delivery number in one statement,
    // so the three change together for a sale.
    platform::Command acmUpdSaidaOper{adc, QStringLiteral("acmUpdSaidaOper")};
    platform::Command acmUpdSaidaCmd{adc, QStringLiteral("acmUpdSaidaCmd")};
    // kUpdVendedor and kUpdComanda filter on NRVENDAREST, which kRetVendaRest looks up from the
    // branch and ticket number, so that lookup has to come first.
    platform::Command acmUpdVendedor{adc, QStringLiteral("acmUpdVendedor")};
    // kUpdIdImpVenda turns 'S' into 'A' and leaves other values alone, so a second run on the same
    // sale changes no row.
    platform::Command acmUpdIdImpVenda{adc, QStringLiteral("acmUpdIdImpVenda")};
    // kUpdComanda leaves tickets in state 'X' as they are. A ticket with a null state is passed
    // over too, because null <> 'X' is not true in SQL.
    platform::Command acmUpdComanda{adc, QStringLiteral("acmUpdComanda")};
    // kEntregaVend takes the lowest ticket state: with tickets in '5' and 'X' it gives '5', as
    // digits usually sort before letters. Its inner join leaves out a sale that has no matching
    // CONSUMIDOR row.
    platform::Query adqEntregaVend{adc, QStringLiteral("adqEntregaVend")};
    platform::Provider dspEntregaVend{adqEntregaVend, QStringLiteral("dspEntregaVend")};
    // kUpdchegaOper does not test for an arrival already set, so running it again overwrites the
    // time. The DTCHEGAVENDA column of kEntregaVend lets a caller tell beforehand.
    platform::Command acmUpdchegaOper{adc, QStringLiteral("acmUpdchegaOper")};
    platform::Command acmUpdChegaCmd{adc, QStringLiteral("acmUpdChegaCmd")};
    platform::Query adqNrEntregaVenda{adc, QStringLiteral("adqNrEntregaVenda")};
    platform::Provider dspNrEntregaVenda{adqNrEntregaVenda, QStringLiteral("dspNrEntregaVenda")};

    // --- sale closing (Closing.cpp) ------------------------------------------
    platform::Query adqValVenda{adc, QStringLiteral("adqValVenda")};
    platform::Provider dspValVenda{adqValVenda, QStringLiteral("dspValVenda")};
    platform::Command acmUpdMovCaixaNSU{adc, QStringLiteral("acmUpdMovCaixaNSU")};
    platform::Command acmUpdStatusComanda{adc, QStringLiteral("acmUpdStatusComanda")};
    platform::Query adqNsuMovCaixa{adc, QStringLiteral("adqNsuMovCaixa")};
    platform::Command acmUpdComandaAberta{adc, QStringLiteral("acmUpdComandaAberta")};
    platform::Query adqQtComandas{adc, QStringLiteral("adqQtComandas")};

    // --- courier integration data (IntegrationQueries.cpp) -----------------
    platform::Query adqDadosLoggi{adc, QStringLiteral("adqDadosLoggi")};
    platform::Provider dspDadosLoggi{adqDadosLoggi, QStringLiteral("dspDadosLoggi")};
    Adosqlstorage::TADOSqlStorage assDadosLoggi{adqDadosLoggi,
                                                QString::fromLatin1(IntegrationStatements::kDadosLoggiMssql),
                                                QString::fromLatin1(IntegrationStatements::kDadosLoggiOracle),
                                                QString::fromLatin1(IntegrationStatements::kDadosLoggiSqlite),
                                                QString::fromLatin1(IntegrationStatements::kDadosLoggiPostgres)};

    platform::Query adqTipoReceInte{adc, QStringLiteral("adqTipoReceInte")};
    platform::Provider dspTipoReceInte{adqTipoReceInte, QStringLiteral("dspTipoReceInte")};

    platform::Query adqDadosRot{adc, QStringLiteral("adqDadosRot")};
    platform::Provider dspDadosRot{adqDadosRot, QStringLiteral("dspDadosRot")};
    Adosqlstorage::TADOSqlStorage assDadosRot{adqDadosRot, QString::fromLatin1(IntegrationStatements::kDadosRotMssql),
                                              QString::fromLatin1(IntegrationStatements::kDadosRotOracle),
                                              QString::fromLatin1(IntegrationStatements::kDadosRotSqlite),
                                              QString::fromLatin1(IntegrationStatements::kDadosRotPostgres)};

    platform::Query adqDadosRotItVen{adc, QStringLiteral("adqDadosRotItVen")};
    platform::Provider dspDadosRotItVen{adqDadosRotItVen, QStringLiteral("dspDadosRotItVen")};
    Adosqlstorage::TADOSqlStorage assDadosRotItVen{adqDadosRotItVen,
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotItVenMssql),
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotItVenOracle),
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotItVenSqlite),
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotItVenPostgres)};

    platform::Query adqDadosRotMovCx{adc, QStringLiteral("adqDadosRotMovCx")};
    platform::Provider dspDadosRotMovCx{adqDadosRotMovCx, QStringLiteral("dspDadosRotMovCx")};
    // The other storages get four texts; this one gets the same text twice, so an edit to
    // kDadosRotMovCx reaches both positions and must suit both.
    Adosqlstorage::TADOSqlStorage assDadosRotMovCx{adqDadosRotMovCx,
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotMovCx),
                                                   QString::fromLatin1(IntegrationStatements::kDadosRotMovCx)};

    platform::Command acmUpdStatusCmdRot{adc, QStringLiteral("acmUpdStatusCmdRot")};

    // --- couriers' day-end report (CourierReportQueries.cpp) ------------------
    platform::Query adqRelEntregadores{adc, QStringLiteral("adqRelEntregadores")};
    platform::Provider dspRelEntregadores{adqRelEntregadores, QStringLiteral("dspRelEntregadores")};
    Adosqlstorage::TADOSqlStorage assRelEntregadores{adqRelEntregadores,
                                                     QString::fromLatin1(CourierReportStatements::kViagensMssql),
                                                     QString::fromLatin1(CourierReportStatements::kViagensOracle),
                                                     QString::fromLatin1(CourierReportStatements::kViagensSqlite),
                                                     QString::fromLatin1(CourierReportStatements::kViagensPostgres)};
    platform::Query adqRelVendedores{adc, QStringLiteral("adqRelVendedores")};
    platform::Provider dspRelVendedores{adqRelVendedores, QStringLiteral("dspRelVendedores")};
    platform::Query adqUltimoDiaEntrega{adc, QStringLiteral("adqUltimoDiaEntrega")};
    platform::Provider dspUltimoDiaEntrega{adqUltimoDiaEntrega, QStringLiteral("dspUltimoDiaEntrega")};

    // --- the customer notice (CustomerNoticeQueries.cpp) ----------------------
    platform::Query adqContatoVenda{adc, QStringLiteral("adqContatoVenda")};
    platform::Provider dspContatoVenda{adqContatoVenda, QStringLiteral("dspContatoVenda")};

    // --- tables of the data module (Srv_trk04510.cpp) ------------------------
    // The service's own copy of the marked-orders set (departure and arrival).
    platform::MemTable cdsAgrupPed{QStringLiteral("cdsAgrupPed")};
    // The local parameter file, read by BuscaIP.
    platform::MemTable cdsParametrosZel{QStringLiteral("cdsParametrosZel")};

private:
    // The constructor's body calls each of these once, when all the members above exist. A setup
    // function added here has no effect until it is called there too.
    void setupBoardQueries();
    void setupSlipQueries();
    void setupRecordingStatements();
    void setupClosingStatements();
    void setupIntegrationQueries();
    void setupCourierReportQueries();
    void setupCustomerNoticeQueries();
};
