// Start-up of the screen (its context from PARAMETROSZEL.CDS and the store's
// switches), the reset of the operation mode on activation, and the exit.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/Pictures.h"
#include "client/base/ServiceCall.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "server/Srv_trk04510.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Every field of the parameter file is looked up by name; a file written by
// another version of the suite without one of them cannot configure the screen.
void exigeCampo(const platform::MemTable& parametros, const char* campo)
{
    if (!parametros.hasField(QLatin1String(campo)))
        throw platform::Exception(QStringLiteral("O arquivo de parâmetros PARAMETROSZEL.CDS não possui o campo %1. "
                                                 "Verifique a configuração do sistema.")
                                      .arg(QLatin1String(campo)));
}

// The dispatcher's marks: fields a store adds to its file when it wants
// them; without them the board is as it always was.
AvisosDoQuadro avisosDoQuadro(const platform::MemTable& p)
{
    const auto opcional = [&p](const char* campo) {
        return p.hasField(QLatin1String(campo)) ? p.asString(QLatin1String(campo)).trimmed() : QString();
    };
    const auto minutos = [&](const char* campo, int padrao) {
        bool ok = false;
        const int n = opcional(campo).toInt(&ok);
        return ok && n > 0 ? n : padrao;
    };
    AvisosDoQuadro a;
    a.atrasos = opcional("IDAVISOATRASO").compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    a.minutosEspera = minutos("QTDMINESPERASAI", a.minutosEspera);
    a.minutosRota = minutos("QTDMINATRASOENT", a.minutosRota);
    a.novos = opcional("IDAVISONOVOPED").compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    a.som = opcional("DSSOMNOVOPED");
    return a;
}

// The customer notice: the store's messaging gateway, when it has one.
AvisoAoCliente avisoAoCliente(const platform::MemTable& p)
{
    const auto opcional = [&p](const char* campo) {
        return p.hasField(QLatin1String(campo)) ? p.asString(QLatin1String(campo)).trimmed() : QString();
    };
    return {opcional("DSURLMENSAGEM"), opcional("DSTEXTOMENSAGEM"), opcional("DSARQTOKENMENSAGEM")};
}

QString texto(const platform::MemTable& p, const char* campo)
{
    exigeCampo(p, campo);
    return p.asString(QLatin1String(campo));
}

int inteiro(const platform::MemTable& p, const char* campo)
{
    exigeCampo(p, campo);
    return p.asInteger(QLatin1String(campo));
}

bool logico(const platform::MemTable& p, const char* campo)
{
    exigeCampo(p, campo);
    return p.asBoolean(QLatin1String(campo));
}

void liga(QWidget* botao, bool ligado)
{
    botao->setVisible(ligado);
    botao->setEnabled(ligado);
}

} // namespace

void TfrmControleSaidaEnt::InicializaForm(const QVariantList& parametros, int ultimoIndice)
{
    Q_UNUSED(parametros);
    Q_UNUSED(ultimoIndice);

    // 1. The data service and its connection.
    if (!rdmControlEntradaSaida)
        rdmControlEntradaSaida = new TrdmControlEntradaSaida(nullptr);
    rdmControlEntradaSaida->adcControlEntradaSaida.open();

    // 2. Size; centred when shown (showEvent).
    resize(800, 600);
    setFixedSize(800, 600);

    // 3. The grid's default colours: the platform's palette (white cells, black text).
    dbgControlEntrega->setAutoFillBackground(true);

    // 4. The local parameter file beside the host (no short-path form outside Windows).
    const QString arquivo = platform::hostSettingsFile(QStringLiteral("PARAMETROSZEL.CDS"));
    if (QFileInfo::exists(arquivo)) {
        cdsParametrosZel->loadFromFile(arquivo);
        cdsParametrosZel->open();
        cdsParametrosZel->first();
        const platform::MemTable& p = *cdsParametrosZel;
        InCor1 = inteiro(p, "INCOR1");
        InCor2 = inteiro(p, "INCOR2");
        InCor3 = inteiro(p, "INCOR3");
        inteiro(p, "INCOR4");
        InCor5 = inteiro(p, "INCOR5");
        inteiro(p, "INCOR6");
        CdCaixa = texto(p, "CDCAIXA");
        DsLogoTela = texto(p, "DSLOGOTELA");
        SistemaLumio = logico(p, "SISTEMALUMIO");
        SistemaZelNfce = logico(p, "SISTEMAZELNFCE");
        UtilizaImpFis = logico(p, "UTILIZAIMPFIS");
        CdPortImpNf1 = texto(p, "CDPORTIMPNF1");
        IdTipoImpNf1 = texto(p, "IDTIPOIMPNF1");
        CdFilial = texto(p, "CDFILIAL");
        IdEsquema = texto(p, "IDESQUEMA");
        CdLoja = texto(p, "CDLOJA");
        IdHabCaixaVenda = texto(p, "IDHABCAIXAVENDA");
        IdSincCaixaDlv = texto(p, "IDSINCCAIXADLV");
        IdTipoImpNf3 = texto(p, "IDTIPOIMPNF3");
        CdPortImpNf3 = texto(p, "CDPORTIMPNF3");
        texto(p, "IDTPVENDIMPNF3");
        IdColetor = texto(p, "IDCOLETOR");
        IdUtilTef = texto(p, "IDUTILTEF");
        IdSolicitaNsu = texto(p, "IDSOLICITANSU");
        const int maxDigitos = inteiro(p, "QTDMAXDIGNSU");
        QtdMaxDigNsu = maxDigitos == 0 ? 10 : maxDigitos;
        IdLocImpEnt = texto(p, "IDLOCIMPENT");
        NrSerieImp = texto(p, "NRSERIEIMP");
        IdTipoImpNf7 = texto(p, "IDTIPOIMPNF7");
        CdPortImpNf7 = texto(p, "CDPORTIMPNF7");
        AjustesRelatorio = CourierReport::ajustesDe(p);
        Avisos = avisosDoQuadro(p);
        AvisoCliente = avisoAoCliente(p);
    }
    // A gateway set up wrong is said at once; the screen works without it.
    try {
        IniciaAvisoAoCliente();
    } catch (const std::exception& erro) {
        MostraErro(erro);
    }

    // 5. Footer of the support package (its text is not used here).
    Mensagemzel::MontaRodapeGeral(UtilizaImpFis, QStringLiteral("TRK04310"), QStringLiteral("S"));

    // 6. The store's own logo, when its file holds a picture.
    if (!DsLogoTela.isEmpty() && QFileInfo(DsLogoTela).isFile()) {
        QImageReader leitor(DsLogoTela);
        const QImage logo = leitor.read();
        if (!logo.isNull()) {
            ImgLogo->setScaledContents(false);
            ImgLogo->setPixmap(QPixmap::fromImage(logo));
        }
    }

    // 7. Edition logo.
    QLabel* edicao = SistemaLumio ? imgLumio : SistemaZelNfce ? ImgZelNFCe : imgVendro;
    if (edicao->pixmap().isNull())
        imgVortane->clear();
    else
        imgVortane->setPixmap(edicao->pixmap());

    // 8. The filter lists.
    if (!cdsFiltroBairro->active())
        cdsFiltroBairro->createDataSet();
    if (!cdsFiltroRegiao->active())
        cdsFiltroRegiao->createDataSet();

    // 9. Footer; F1 (fiscal menu) works in the editions whose footer does not name it.
    if (SistemaLumio || SistemaZelNfce) {
        lblCodTela->setText(QStringLiteral("F1 - Menu Fiscal - Trk04510"));
    } else {
        lblCodTela->setText(QStringLiteral("Trk04510"));
        lblCodTela->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // 10. Loggi switch. An error text in place of "S" simply leaves it off.
    {
        QVariant resultado;
        platform::CheckAutoResult(Srv_trk04510::getIDUTILLOGGI(CdFilial, CdLoja, resultado));
        IdUtilLoggi = resultado.toString();
        liga(bldLoggi, IdUtilLoggi == QLatin1String("S"));
    }

    // 11. No board rows from a previous run.
    if (cdsConfigComanda->active())
        cdsConfigComanda->emptyDataSet();

    // 12. Marked-orders set.
    if (!cdsAgrupPed->active())
        cdsAgrupPed->createDataSet();
    cdsAgrupPed->emptyDataSet();

    // 13. Routing switch.
    {
        ServiceCall::carrega(
            *cdsRoteirizador, [this](QVariant& r) { return Srv_trk04510::getRoteirizador(CdFilial, CdLoja, r); }, true,
            QStringLiteral("getRoteirizador"), ServiceCall::kUnidadeTela, CdFilial + QLatin1Char('-') + CdLoja,
            IdEsquema);
        cdsRoteirizador->first();
        IdUtilIntRot = cdsRoteirizador->isEmpty() ? QString()
                                                  : cdsRoteirizador->asString(QStringLiteral("IDUTILINTROT"));
    }

    // 14. The routing integrator takes the Loggi button's place.
    if (IdUtilIntRot == QLatin1String("S")) {
        liga(bldLoggi, false);
        liga(bldRoteirizador, true);
        liga(bldRoteirizador2, false);
    } else {
        liga(bldRoteirizador, false);
        liga(bldRoteirizador2, false);
    }
}

void TfrmControleSaidaEnt::FormActivate()
{
    Operacao = QStringLiteral("1");
}

void TfrmControleSaidaEnt::btnSairClick()
{
    if (IdHabCaixaVenda == QLatin1String("CSE")) {
        const bool sim = Mensagemzel::Mensagem(msgPadrao.Msg(QStringLiteral("SAIR")), QString(), QStringLiteral("N"),
                                               QStringLiteral("S"), 1, QString(), QStringLiteral("002"), 0, nullptr);
        if (!sim)
            return;
    }
    Retorno = QStringLiteral("FECHA_SISTEMA");
    // accept(), not close(): the close request goes through reject(), which
    // refuses it.
    accept();
}
