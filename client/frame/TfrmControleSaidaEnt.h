#pragma once
// The delivery control screen "Controle de Entrega": one fixed 800 × 600
// borderless design. Components are public members named as the suite names
// them (objectName too), so tests and support technicians find them.
#include "client/board/BoardAlerts.h"
#include "client/board/BoardAlertsRows.h"
#include "client/board/BoardModel.h"
#include "client/integrations/CustomerNotice.h"
#include "client/report/CourierReportSettings.h"
#include "contracts/Blendedshape.h"
#include "contracts/Support.h"
#include "platform/MemTable.h"
#include "platform/MemTableModel.h"

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVariantList>
#include <functional>

class QFrame;
class QKeyEvent;

class TfrmControleSaidaEnt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmControleSaidaEnt(QWidget* owner = nullptr);
    ~TfrmControleSaidaEnt() override;

    // --- screen context ------------------------------------------------------
    QString CdLoja, CdCaixa, CdPortImpNf1, IdTipoImpNf1, IdTipoImpNf3, CdPortImpNf3, IdHabCaixaVenda, CdFilial,
        IdEsquema, DsLogoTela, Retorno, Operacao, IdSincCaixaDlv, IdColetor, IdUtilTef, IdSolicitaNsu, IdLocImpEnt,
        NrSerieImp, CdPortImpNf7, IdTipoImpNf7, IdUtilLoggi, IdUtilIntRot;
    int InCor1 = 0, InCor2 = 0, InCor3 = 0, InCor5 = 0;
    int QtdMaxDigNsu = 0;
    int QtdMarcados = 0;
    bool UtilizaImpFis = false, SistemaLumio = false, SistemaZelNfce = false;
    bool BoSaida = false;
    QVariantList RetornoTelaEntrega;
    QString PosicaoGrid;
    // The couriers' report's settings (optional fields of the parameter file).
    CourierReport::Ajustes AjustesRelatorio;

    // --- components ----------------------------------------------------------
    QFrame* shpFundo = nullptr; // white shape with the 2-pixel accent frame
    QLabel* lblTitulo = nullptr;
    QLabel* ImgLogo = nullptr;
    QLabel* imgVortane = nullptr;
    QLabel* imgLumio = nullptr; // hidden holders of the edition logos
    QLabel* ImgZelNFCe = nullptr;
    QLabel* imgVendro = nullptr;
    QToolButton* btnSair = nullptr;
    QToolButton* sbtVolta = nullptr;
    QToolButton* sbtFrente = nullptr;
    QFrame* panGrid = nullptr; // light green board panel
    QTableView* dbgControlEntrega = nullptr;
    BoardModel* dtsControlEntrega = nullptr; // the board's look as roles
    Blendedshape::TBlendedBitBtn *bldSaida = nullptr, *bldChegada = nullptr, *bldImpEntrega = nullptr,
                                 *bldFilRegiao = nullptr, *bldFilBairro = nullptr, *bldNormal = nullptr,
                                 *bldTroca = nullptr, *bldLoggi = nullptr, *bldRoteirizador = nullptr,
                                 *bldRoteirizador2 = nullptr;
    QLabel *lblConsumidor = nullptr, *lblEnde = nullptr, *lblBairro = nullptr, *lblRegiao = nullptr,
           *lblCidade = nullptr, *lblEstado = nullptr, *lblRefe = nullptr;
    QFrame* panNSU = nullptr;
    QLabel *lblNumPed = nullptr, *lblNomeCons = nullptr, *lblValorRec = nullptr, *lblNomeRec = nullptr;
    QLabel* lblCodTela = nullptr;
    QTimer* Timer1 = nullptr;
    // 16 × 16, olive (128,128,0) transparent; the board model draws copies of
    // them (dtsControlEntrega->setFiguras after a change).
    QPixmap imgCheck, imgUncheck;

    platform::MemTable *cdsConfigComanda, *cdsConfigComandaAux, *cdsFiltroRegiao, *cdsFiltroBairro, *cdsAgrupPed,
        *cdsEntregador, *cdsRoteirizador, *cdsVendedor, *cdsEndereco, *cdsItens, *cdsRecebimento, *cdsPedidosDLV,
        *cdsMovCaixa, *cdsDadosLoggi, *cdsTipoReceInte, *cdsDadosRot, *cdsDadosRotItVen, *cdsDadosRotMovCx,
        *cdsParametrosZel;

    Vor_msg::TMessages msgPadrao;

    // --- start-up and exit (TfrmControleSaidaEnt.cpp, Startup.cpp) -----------
    void InicializaForm(const QVariantList& parametros, int ultimoIndice);
    void FormActivate();
    void btnSairClick();

    // --- board (Board.cpp) -----------------------------------------------------
    void FormShow();
    void Timer1Timer();
    void Habilita_Botao();
    void CarregaGrid(); // the server call + load into cdsConfigComanda
    void cdsConfigComandaAfterOpen();
    void cdsConfigComandaAfterScroll();
    QString cdsConfigComandaDSCOMANDAGetText(const QVariant& value) const;

    // --- marking and drawing (BoardMarking.cpp) --------------------------------
    void dbgControlEntregaCellClick(const QModelIndex& index);
    void dbgControlEntregaTitleClick(int column);

    // --- filters (BoardFilters.cpp) --------------------------------------------
    void dfxFilRegiaoClick();
    void dfxFilBairroClick();
    void dxfNormalClick();

    // --- keys and row buttons (Keyboard.cpp) -----------------------------------
    // The screen's key-down handler; true swallows the key.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The board grid's own key-down handler, for keys the screen did not
    // swallow; true swallows the key.
    bool dbgControlEntregaKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void sbtVoltaClick();
    void sbtFrenteClick();

    // --- delivery slip (PrintCommand.cpp, DeliverySlip.cpp, SlipLayout.cpp) ---
    void bldImpEntregaClick();
    void ImpPedido_Entrega(const QString& porta, const QString& tipoImpressora, const QVariant& dados);
    // The first of the store's printer settings that applies to the slip;
    // false when none does.
    bool ImpressoraDaEntrega(QString& porta, QString& tipoImpressora) const;
    // A slip-form text to the generic report (IDLOCIMPENT "I") or to the
    // non-fiscal printer, saying so when that fails.
    void EnviaParaImpressora(const QString& porta, const QString& tipoImpressora, const QString& texto,
                             const QString& nrPedido);
    // Printer profile of a printer type code; the slip keeps its own fixed profile.
    void DefineDadosImpressora(const QString& tipoImpressora, quint8& colunas, QString& fimLinha,
                               QString& comandoCorte) const;
    // The slip's issue time; empty: the local clock.
    std::function<QDateTime()> relogioImpressao;
    // --- dispatch, arrival and closing (Dispatch*.cpp, FecharPedidos.cpp, PanelNSU.cpp) ---
    void bldSaidaClick();
    void bldChegadaClick();
    void bldTrocaClick();
    void ControlaSaidaEntrada();
    void dbgControlEntregaDblClick();
    bool Vendedor_Valido(const QString& codigo);
    void FecharPedidosDLV(const QString& nrEntrega);
    bool FechaVendaDLV(QString& nsu);
    void PerguntaNsu(QString& nsu);
    void ControlePanelNSU(bool mostra);
    QFrame* Shape2 = nullptr;                        // the payment panel's frame
    QLabel *lblFilial = nullptr, *Label10 = nullptr; // its fixed captions

    // --- courier integrations (IntegrationButtons.cpp) --------------------------
    // Each hands the order asked on the keypad to its integration, then
    // refreshes the board whatever the outcome.
    void bldLoggiClick();
    void bldRoteirizadorClick();
    void bldRoteirizador2Click();

    // --- couriers' day-end report (client/frame/ReportButton.cpp) ---------------
    // F9 and its button, in the place of the routing's second button (never
    // shown): the report dialog on the branch's couriers.
    Blendedshape::TBlendedBitBtn* bldRelEntregadores = nullptr;
    void bldRelEntregadoresClick();
    // The report's 42-column text to the delivery slip's printer, between the
    // printer's reset and its cut (or to the generic report); false when the
    // store has no printer for it.
    bool ImprimeRelatorio(const QString& texto);

    // --- the dispatcher's marks (client/board/BoardAlertsView.cpp) --------------
    // Late and new orders, when the store asks for them (PARAMETROSZEL.CDS).
    AvisosDoQuadro Avisos;
    QLabel* lblAvisos = nullptr;                 // "3 aguardando há mais de 30 min · …"
    BoardAlerts::LinhasDoQuadro LinhasDosAvisos; // the last load's rows as the marks read them; the new orders
    bool CarregandoQuadro = false;               // a load under way counts once, at its end
    BoardAlerts::Momento MomentoDosAvisos;       // the last load's: marks and count agree
    // After each load (the packet the board was given): what is new, the
    // marks' moment, the counting line, the sound.
    void AtualizaAvisos(const QVariant& pacote);
    // The counting line for the rows shown (a filter narrows them).
    void MostraContagem();
    // The operator's key or click on the board: the new orders have been seen.
    void PedidosVistos();

    // --- the customer told when the order leaves (CustomerNoticeView.cpp) -------
    AvisoAoCliente AvisoCliente;         // from PARAMETROSZEL.CDS; off without a gateway
    MessageOutbox* Mensageiro = nullptr; // the gateway's worker, while the screen lives
    // Start-up: the worker, when the store has a gateway (raises on a bad address or token file).
    void IniciaAvisoAoCliente();
    // After a departure is committed: one message per sale with a mobile number. Never raises.
    void AvisaClientesDaSaida() noexcept;

    // Shows an exception caught at a handler's outer edge (Mensagem, kind 3, "002").
    void MostraErro(const std::exception& error);
    // The same for a failure that carries no text of its own.
    void MostraErroInesperado();

    // Keyboard preview: every key pressed on the screen's widgets reaches this
    // first (while the screen is the active window); true swallows the key.
    std::function<bool(QKeyEvent* key)> onFormKeyDown;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;                         // activation → FormActivate
    void reject() override;                                     // Esc is not a way out of the dialog
    bool eventFilter(QObject* watched, QEvent* event) override; // keyboard preview

private:
    void criaComponentes(); // the fixed design (TfrmControleSaidaEnt.cpp)
    void criaTabelas();     // declared fields of every in-memory table
    void ligaGrid();        // grid, model, delegate and click handlers (Board*.cpp)
    void ligaComandos();    // buttons and keys of the board's own actions (Keyboard.cpp)
    void ligaImpressao();   // the print button (PrintCommand.cpp)
    // The one guarded runner: every handler a Qt event reaches runs inside it;
    // failures are shown (ScreenErrors), never escape.
    void executa(const std::function<void()>& acao);
    bool m_showDone = false;
    // The key event the screen's handler has just run for on its way to the
    // grid: the grid's handler must not act on it a second time.
    const QKeyEvent* m_teclaDaTela = nullptr;
    void ligaIntegracoes(); // the courier integration buttons (IntegrationButtons.cpp)
    void ligaRelatorio();   // the report button (client/frame/ReportButton.cpp)
    void ligaAvisos();      // the counting line and the "seen" watch (BoardAlertsView.cpp)
    Blendedshape::TBlendedBitBtn* criaBotao(const char* nome, const QString& legenda, const QString& dica,
                                            const QRect& lugar, int px);

    // --- dispatch, arrival and closing: steps shared by the driver and the double click ---
    enum class Caminho { A, B, C };
    void criaPainelNSU();
    void ligaFluxos();
    void CarregaEntregadores();
    bool EscolheEntregador(bool repete, QString& codigo);
    void GravaOperacao(Caminho caminho, bool saida, const QString& vendedor, const QString& prefixoLog);
    void GravaPeloCaminho(bool bosair, const QString& prefixoTroca, const QString& prefixoChegada);
    void AbreTelaEntrega(const QVariantList& valores, bool& bosair);
    void LimpaFiltroEntregadores();
    void DesmarcaQuadro();
};

extern TfrmControleSaidaEnt* frmControleSaidaEnt;
