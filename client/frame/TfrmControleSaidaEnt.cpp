// The screen's fixed design: window, shape, title, pictures, board grid,
// buttons, labels, payment panel, timer and the declared fields of every
// in-memory table. Start-up and exit live in Startup.cpp, the board in Board*.cpp.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/MessageTable.h"
#include "client/base/Pictures.h"
#include "client/base/ScreenColors.h"
#include "client/base/ScreenErrors.h"
#include "client/board/BoardColumnWidths.h"
#include "client/board/BoardModel.h"
#include "client/couriers/CourierList.h"
#include "server/MarkedOrdersFields.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

using platform::FieldDef;
using platform::FieldType;
using platform::MemTable;
using namespace ScreenColors;

TfrmControleSaidaEnt* frmControleSaidaEnt = nullptr;

namespace {

FieldDef texto(const char* nome, int tamanho, const QString& rotulo = {}, bool visivel = true, int largura = 0)
{
    FieldDef f = platform::makeField(QLatin1String(nome), FieldType::Text, tamanho);
    f.displayLabel = rotulo;
    f.visible = visivel;
    f.displayWidth = largura;
    return f;
}

FieldDef dataHora(const char* nome)
{
    return platform::makeField(QLatin1String(nome), FieldType::DateTime);
}

// The board row as the screen declares it (NMCONSUMIDOR after NRVENDAREST,
// wider CDBAIRRO and DSREFENDCONSVEN than the packet).
QList<FieldDef> camposQuadro(bool comMarcacao)
{
    QList<FieldDef> campos{
        texto("CDFILIAL", 4),      texto("CDCAIXA", 3),           texto("NRSEQVENDA", 10),
        dataHora("DTSAIDAVENDA"),  dataHora("DTCHEGAVENDA"),      texto("NRINSJURVEN", 20),
        texto("NMFANVEN", 50),     texto("NMMUNICIPIO", 30),      texto("CDREGIAOMUNI", 4),
        texto("NMREGIAOMUNI", 50), texto("DSENDECONSVENDA", 50),  texto("SGESTADO", 2),
        texto("CDBAIRRO", 10),     texto("NMBAIRRO", 50),         texto("NMPAIS", 30),
        texto("NMESTADO", 30),     texto("NRCOMANDAVND", 250),    texto("CDCLIENTE", 21),
        texto("CDCONSUMIDOR", 21), texto("DSCOMPLENDCOVEN", 200), texto("DTVENDA", 50),
        texto("NRVENDAREST", 10),  texto("NMCONSUMIDOR", 50),     texto("DSREFENDCONSVEN", 2000),
    };
    if (comMarcacao) {
        campos << texto("DSCOMANDA", 50);
        campos << texto("IDCHECK", 1);
    }
    return campos;
}

QFont fonte(const QStringList& familias, int px, bool negrito = false)
{
    QFont f;
    f.setFamilies(familias);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(px);
    f.setBold(negrito);
    return f;
}

QFont arial(int px, bool negrito = false)
{
    return fonte({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, px,
                 negrito);
}

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& textoInicial, const QRect& lugar, const QFont& f)
{
    auto* l = new QLabel(pai);
    // What the screen's labels show comes from the database or is fixed
    // text: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(textoInicial);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setGeometry(lugar);
    l->setFont(f);
    return l;
}

QLabel* figura(QWidget* pai, const QString& nome, const QRect& lugar, const QPixmap& imagem, bool visivel)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setGeometry(lugar);
    l->setAlignment(Qt::AlignCenter); // pictures centred
    if (!imagem.isNull())
        l->setPixmap(imagem);
    l->setVisible(visivel);
    return l;
}

} // namespace

TfrmControleSaidaEnt::TfrmControleSaidaEnt(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmControleSaidaEnt"));
    setWindowTitle(QStringLiteral("Controle de Entrega"));
    setModal(true);
    resize(800, 600);
    msgPadrao.setLines(MessageTable::linhasMsgPadrao());

    criaTabelas();
    criaComponentes();
    ligaGrid();
    ligaComandos();
    ligaImpressao();
    ligaFluxos();
    ligaIntegracoes();
    ligaRelatorio();

    // Keyboard preview: the screen sees every key of its widgets first.
    qApp->installEventFilter(this);
    // Installed after it, the new orders' watch sees a key before the preview can take it.
    ligaAvisos();

    // Runs from creation until the screen is freed.
    Timer1->start();
}

TfrmControleSaidaEnt::~TfrmControleSaidaEnt()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (Timer1)
        Timer1->stop();
    if (frmControleSaidaEnt == this)
        frmControleSaidaEnt = nullptr;
}

void TfrmControleSaidaEnt::criaTabelas()
{
    const auto cria = [this](const char* nome) { return new MemTable(QLatin1String(nome), this); };

    cdsConfigComanda = cria("cdsConfigComanda");
    cdsConfigComanda->setDeclaredFields(camposQuadro(true));
    cdsConfigComandaAux = cria("cdsConfigComandaAux");
    cdsConfigComandaAux->setDeclaredFields(camposQuadro(false));

    cdsFiltroRegiao = cria("cdsFiltroRegiao");
    cdsFiltroRegiao->setDeclaredFields({
        texto("NMREGIAOMUNI", 50, QStringLiteral("Região")),
        texto("CDREGIAOMUNI", 4, {}, false),
        texto("NMMUNICIPIO", 30, QStringLiteral("Município")),
    });
    cdsFiltroBairro = cria("cdsFiltroBairro");
    cdsFiltroBairro->setDeclaredFields({
        texto("NMBAIRRO", 50, QStringLiteral("Bairro")),
        texto("CDBAIRRO", 10, {}, false),
        texto("NMMUNICIPIO", 30, QStringLiteral("Município")),
    });

    cdsAgrupPed = cria("cdsAgrupPed");
    // The same record the data service reads the orders of a departure from.
    cdsAgrupPed->setDeclaredFields(Srv_trk04510::markedOrdersFields());

    cdsEntregador = cria("cdsEntregador");
    cdsEntregador->setDeclaredFields(CourierList::campos());

    cdsRoteirizador = cria("cdsRoteirizador");
    cdsRoteirizador->setDeclaredFields({texto("IDUTILINTROT", 1), texto("CDURLROT", 100)});

    // These take the fields of whatever packet is loaded into them.
    cdsVendedor = cria("cdsVendedor");
    cdsEndereco = cria("cdsEndereco");
    cdsItens = cria("cdsItens");
    cdsRecebimento = cria("cdsRecebimento");
    cdsPedidosDLV = cria("cdsPedidosDLV");
    cdsMovCaixa = cria("cdsMovCaixa");
    cdsDadosLoggi = cria("cdsDadosLoggi");
    cdsTipoReceInte = cria("cdsTipoReceInte");
    cdsDadosRot = cria("cdsDadosRot");
    cdsDadosRotItVen = cria("cdsDadosRotItVen");
    cdsDadosRotMovCx = cria("cdsDadosRotMovCx");
    cdsParametrosZel = cria("cdsParametrosZel");
}

void TfrmControleSaidaEnt::criaComponentes()
{
    // --- window and shape ---------------------------------------------------------
    shpFundo = new QFrame(this);
    shpFundo->setObjectName(QStringLiteral("shpFundo"));
    shpFundo->setGeometry(0, 0, 800, 600);
    shpFundo->setStyleSheet(
        QStringLiteral("QFrame#shpFundo { background: %1; border: 2px solid %2; }").arg(css(kFundo), css(kDestaque)));

    lblTitulo = rotulo(this, QStringLiteral("lblTitulo"), QStringLiteral("Controle de Entrega"),
                       QRect(140, 14, 470, 48),
                       fonte({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 29, true));
    lblTitulo->setAlignment(Qt::AlignCenter);
    {
        QPalette p = lblTitulo->palette();
        p.setColor(QPalette::WindowText, kDestaque);
        lblTitulo->setPalette(p);
    }

    // --- pictures -------------------------------------------------------------------
    ImgLogo = figura(this, QStringLiteral("ImgLogo"), QRect(10, 6, 120, 67), Pictures::logoPadrao(), true);
    imgVortane = figura(this, QStringLiteral("imgVortane"), QRect(618, 6, 120, 67), QPixmap(), true);
    // Hidden holders of the edition logos; start-up copies one into imgVortane.
    imgLumio = figura(this, QStringLiteral("imgLumio"), QRect(618, 6, 120, 67), Pictures::logoLumio(), false);
    ImgZelNFCe = figura(this, QStringLiteral("ImgZelNFCe"), QRect(618, 6, 120, 67), QPixmap(), false);
    imgVendro = figura(this, QStringLiteral("imgVendro"), QRect(618, 6, 120, 67), Pictures::logoVendro(), false);
    imgCheck = Pictures::check();
    imgUncheck = Pictures::uncheck();

    btnSair = new QToolButton(this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setGeometry(752, 8, 38, 38);
    btnSair->setIcon(Pictures::sair());
    btnSair->setIconSize(QSize(32, 32));
    btnSair->setAutoRaise(true);
    btnSair->setFocusPolicy(Qt::NoFocus);
    connect(btnSair, &QToolButton::clicked, this, [this]() { executa([this] { btnSairClick(); }); });

    // --- board ------------------------------------------------------------------------
    panGrid = new QFrame(this);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    panGrid->setGeometry(21, 78, 715, 410);
    panGrid->setStyleSheet(QStringLiteral("QFrame#panGrid { background: %1; border: none; }").arg(css(kFundoQuadro)));

    dbgControlEntrega = new QTableView(panGrid);
    dbgControlEntrega->setObjectName(QStringLiteral("dbgControlEntrega"));
    // The whole panel: the seven columns get every pixel of their widths.
    dbgControlEntrega->setGeometry(0, 0, panGrid->width(), panGrid->height());
    dbgControlEntrega->setFont(fonte({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                                     13));
    dbgControlEntrega->verticalHeader()->hide(); // no row indicator
    dbgControlEntrega->verticalHeader()->setDefaultSectionSize(20);
    dbgControlEntrega->setShowGrid(false); // no column lines; the cell delegate draws the row lines
    dbgControlEntrega->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgControlEntrega->setWordWrap(false);
    dbgControlEntrega->horizontalHeader()->setHighlightSections(false);
    dbgControlEntrega->horizontalHeader()->setMinimumSectionSize(16); // the 20-pixel marking column
    dbgControlEntrega->horizontalHeader()->setFont(arial(12, true));
    dbgControlEntrega->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; font-weight: bold;"
                       " border: none; border-right: 1px solid %2; padding: 2px; }")
            .arg(css(kDestaque), css(kTextoBotao)));
    {
        QPalette p = dbgControlEntrega->palette();
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Base, kFundo);
        dbgControlEntrega->setPalette(p);
    }

    dtsControlEntrega = new BoardModel(cdsConfigComanda, this);
    dtsControlEntrega->setFiguras(imgCheck, imgUncheck);
    dtsControlEntrega->setObjectName(QStringLiteral("dtsControlEntrega"));
    // The marking column's title is a check mark (the suite writes "4" in a
    // symbol font; the Unicode mark draws the same without that font).
    dtsControlEntrega->setColumns({
        {QStringLiteral("IDCHECK"), QStringLiteral("✓"), 20},
        {QStringLiteral("DSCOMANDA"), QStringLiteral("Pedido"), 79},
        {QStringLiteral("DTVENDA"), QStringLiteral("Hora Venda"), 89},
        {QStringLiteral("DTSAIDAVENDA"), QStringLiteral("Data/Hora Saída"), 129},
        {QStringLiteral("NMFANVEN"), QStringLiteral("Entregador"), 160},
        {QStringLiteral("NMREGIAOMUNI"), QStringLiteral("Região"), 131},
        {QStringLiteral("NMBAIRRO"), QStringLiteral("Bairro"), 127},
    });
    dbgControlEntrega->setModel(dtsControlEntrega);
    {
        const QFontMetrics celula(dbgControlEntrega->font());
        const QFontMetrics cabecalho(dbgControlEntrega->horizontalHeader()->font());
        QList<int> larguras, minimos;
        QList<bool> livres;
        for (const auto& coluna : dtsControlEntrega->columns()) {
            larguras << BoardColumnWidths::largura(coluna.field, coluna.width, coluna.title, celula, cabecalho);
            minimos << BoardColumnWidths::largura(coluna.field, 0, coluna.title, celula, cabecalho);
            livres << (BoardColumnWidths::amostra(coluna.field).isEmpty() && coluna.field != QLatin1String("IDCHECK"));
        }
        // Inside the grid's frame, beside its vertical scroll bar.
        const int disponivel = dbgControlEntrega->width() - 2 * dbgControlEntrega->frameWidth()
                               - dbgControlEntrega->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                         dbgControlEntrega);
        larguras = BoardColumnWidths::cabeNaGrade(larguras, minimos, livres, disponivel);
        for (int c = 0; c < larguras.size(); ++c)
            dbgControlEntrega->setColumnWidth(c, larguras[c]);
    }

    // --- buttons ------------------------------------------------------------------------
    const auto botao = [this](const char* nome, const QString& legenda, const QString& dica, const QRect& lugar,
                              int px) { return criaBotao(nome, legenda, dica, lugar, px); };
    const QString saida = QStringLiteral("Saída");

    // Right of the board, top to bottom, in the strip between the board panel
    // and the frame. 10-pixel text is the largest whose words fit that width
    // (the routing buttons keep their smaller 9-pixel text).
    const int colX = 738, colW = 59;
    sbtVolta = new QToolButton(this);
    sbtVolta->setObjectName(QStringLiteral("sbtVolta"));
    sbtVolta->setGeometry(colX + (colW - 40) / 2, 80, 40, 40);
    sbtVolta->setIcon(Pictures::setaCima());
    sbtVolta->setIconSize(QSize(28, 28));
    sbtVolta->setFocusPolicy(Qt::NoFocus);
    sbtVolta->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }"
                                           " QToolButton:pressed { background: %2; }")
                                .arg(css(kDestaque), css(kDestaquePressionado)));

    bldFilRegiao = botao("bldFilRegiao", QStringLiteral("Filtrar por Região\nF5"), saida, QRect(colX, 126, colW, 56),
                         10);
    bldFilBairro = botao("bldFilBairro", QStringLiteral("Filtrar por Bairro\nF6"), saida, QRect(colX, 188, colW, 56),
                         10);
    bldNormal = botao("bldNormal", QStringLiteral("Restaurar\nF7"), saida, QRect(colX, 250, colW, 56), 10);
    // bldLoggi and bldRoteirizador share one place; start-up shows at most one.
    bldLoggi = botao("bldLoggi", QStringLiteral("Integração Loggi"), QStringLiteral("Integração Loggi"),
                     QRect(colX, 312, colW, 56), 10);
    bldRoteirizador = botao("bldRoteirizador", QStringLiteral("Pedido Pronto Integrador Logístico"),
                            QStringLiteral("Roteirizador"), QRect(colX, 312, colW, 56), 9);
    bldRoteirizador2 = botao("bldRoteirizador2", QStringLiteral("Finaliza Pedido Roteirizador"),
                             QStringLiteral("Roteirizador"), QRect(colX, 374, colW, 56), 9);
    bldRoteirizador2->hide();

    sbtFrente = new QToolButton(this);
    sbtFrente->setObjectName(QStringLiteral("sbtFrente"));
    sbtFrente->setGeometry(colX + (colW - 40) / 2, 446, 40, 40);
    sbtFrente->setIcon(Pictures::setaBaixo());
    sbtFrente->setIconSize(QSize(28, 28));
    sbtFrente->setFocusPolicy(Qt::NoFocus);
    sbtFrente->setStyleSheet(sbtVolta->styleSheet());

    // Below the board, right: the four main buttons.
    bldSaida = botao("bldSaida", QStringLiteral("Saída\nF2"), saida, QRect(414, 498, 78, 58), 12);
    bldChegada = botao("bldChegada", QStringLiteral("Chegada\nF3"), QStringLiteral("Chegada"), QRect(496, 498, 78, 58),
                       12);
    bldImpEntrega = botao("bldImpEntrega", QStringLiteral("Imprime Entrega\nF4"), QStringLiteral("Imprimir entrega"),
                          QRect(578, 498, 78, 58), 11);
    bldTroca = botao("bldTroca", QStringLiteral("Troca Entregador F8"), saida, QRect(660, 498, 78, 58), 11);

    // --- address labels (below the board, left) -------------------------------------------
    const QFont fonteRotulo = arial(11, true);
    const QFont fonteValor = arial(11);
    const struct {
        const char* legenda;
        QLabel** valor;
        const char* nome;
    } linhas[] = {
        {"Consumidor:", &lblConsumidor, "lblConsumidor"},
        {"Endereço: ", &lblEnde, "lblEnde"},
        {"Bairro: ", &lblBairro, "lblBairro"},
        {"Região: ", &lblRegiao, "lblRegiao"},
        {"Cidade: ", &lblCidade, "lblCidade"},
        {"Estado: ", &lblEstado, "lblEstado"},
        {"Referência : ", &lblRefe, "lblRefe"},
    };
    int y = 494;
    for (const auto& l : linhas) {
        const QString nome = QString::fromLatin1(l.nome);
        rotulo(this, QStringLiteral("lblTit") + nome.mid(3), QString::fromUtf8(l.legenda), QRect(21, y, 84, 14),
               fonteRotulo);
        *l.valor = rotulo(this, nome, QString(), QRect(107, y, 300, 14), fonteValor);
        y += 14;
    }

    // --- footer ---------------------------------------------------------------------------------
    lblCodTela = rotulo(this, QStringLiteral("lblCodTela"), QStringLiteral("Trk04510"), QRect(560, 578, 230, 16),
                        arial(11));
    lblCodTela->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QPalette p = lblCodTela->palette();
        p.setColor(QPalette::WindowText, kRodape);
        lblCodTela->setPalette(p);
    }

    // --- payment panel (PanelNSU.cpp) ---------------------------------------------------------------
    criaPainelNSU();

    // --- timer --------------------------------------------------------------------------------------
    // Its tick is wired to the board refresh with the grid (ligaGrid).
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
}

Blendedshape::TBlendedBitBtn* TfrmControleSaidaEnt::criaBotao(const char* nome, const QString& legenda,
                                                              const QString& dica, const QRect& lugar, int px)
{
    auto* b = new Blendedshape::TBlendedBitBtn(this);
    b->setObjectName(QLatin1String(nome));
    b->setCaption(legenda);
    b->setToolTip(dica);
    b->setColor(kDestaque);
    b->setDisabledColor(kDesabilitado);
    b->setTextColor(kTextoBotao);
    // The grid keeps the keyboard: arrows move the board, Space is no second click.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFontPixelSize(px);
    b->setGeometry(lugar);
    return b;
}

void TfrmControleSaidaEnt::executa(const std::function<void()>& acao)
{
    ScreenErrors::executaProtegido(acao, msgPadrao.Msg(QStringLiteral("Erro_Campo")));
}

void TfrmControleSaidaEnt::MostraErro(const std::exception& error)
{
    const QString texto = ScreenErrors::textoDoErro(error);
    if (texto.isEmpty())
        MostraErroInesperado();
    else
        ScreenErrors::mostraErro(texto);
}

void TfrmControleSaidaEnt::MostraErroInesperado()
{
    ScreenErrors::mostraErro(msgPadrao.Msg(QStringLiteral("Erro_Campo")));
}

void TfrmControleSaidaEnt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // Centred on the screen it is shown on.
        if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
    }
    if (!m_showDone) {
        m_showDone = true;
        executa([this] { FormShow(); });
    }
}

bool TfrmControleSaidaEnt::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TfrmControleSaidaEnt::reject()
{
    // Esc and the window system's close do not leave the screen; the only way
    // out is the exit action (with its confirmation), reached by btnSair,
    // Esc and Alt+S through the screen's key handling.
}

bool TfrmControleSaidaEnt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && onFormKeyDown) {
        auto* alvo = qobject_cast<QWidget*>(watched);
        // Once per key (where it is first delivered: the focused widget), and
        // only while this screen is the active window, not a dialog over it.
        QWidget* foco = QApplication::focusWidget();
        const bool primeiraEntrega = foco ? alvo == foco : alvo == this;
        if (alvo && primeiraEntrega && alvo->window() == this && isActiveWindow()
            && onFormKeyDown(static_cast<QKeyEvent*>(event)))
            return true; // swallowed
    }
    return QDialog::eventFilter(watched, event);
}
