// The screen's fixed design and its message table, and the module's
// exported entry names.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/board/BoardColumnWidths.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLibrary>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

using platform::FieldType;


// Checks the delivery control screen as it stands right after construction, without clicking a
// button or loading a record. The init and cleanup slots give each test, and each data row of a
// test, its own screen through the shared tela pointer, so nothing one row changes reaches the
// next. Tests paired with a _data slot run once per row and look widgets or tables up by object
// name, so renaming an object breaks them as surely as changing its look. Expected values are
// literals written here, so a deliberate design change has to be made in both places. The
// exported-names test is the exception: it ignores the screen and loads the built module.
class TestDesign : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every data row as well as before every plain test. The screen gets
    // no parent, so nothing but cleanup deletes it.
    void init() { tela = new TfrmControleSaidaEnt(nullptr); }
    void cleanup()
    {
        // Cleanup runs after a failed row too, because a failing QVERIFY or QCOMPARE only returns
        // from the test slot. Deleting the screen also deletes its child widgets, so pointers
        // obtained with findChild must not outlive the test.
        delete tela;
        tela = nullptr;
    }

    void messageTable_data();
    void messageTable();
    void messageTableOrder();
    void window();
    void buttons_data();
    void buttons();
    void layoutDoesNotOverlap();
    void captionsFitEveryFont_data();
    void captionsFitEveryFont();
    void boardValuesFitEveryFont_data();
    void boardValuesFitEveryFont();
    void gridColumns();
    void boardTables();
    void otherTables_data();
    void otherTables();
    void pictures();
    void dataLabelsArePlainText_data();
    void dataLabelsArePlainText();
    void exportedEntryNames_data();
    void exportedEntryNames();

private:
    // Null between tests and set by init before each one, which is why the test slots use it
    // without checking.
    TfrmControleSaidaEnt* tela = nullptr;
};

// Each row holds a key and the exact text expected for it. Only a sample of the table is listed;
// messageTableOrder checks the number of lines.
void TestDesign::messageTable_data()
{
    // Spot rows across the table: first and last, quotes, accents, long texts.
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("texto");
    QTest::newRow("INF_CDOPER") << "INF_CDOPER" << QStringLiteral("Informe o código do operador");
    QTest::newRow("Porta_N_Param")
        << "Porta_N_Param"
        << QStringLiteral("Operação bloqueada. Porta de impressão deve ser parametrizada no sistema \"Vendara\".");
    QTest::newRow("Emissao") << "Emissao"
                             << "Emissao:";
    QTest::newRow("SAIR") << "SAIR"
                          << "Deseja sair do sistema?";
    QTest::newRow("Agrup_Ped") << "Agrup_Ped" << QStringLiteral("Saída do pedido");
    QTest::newRow("PED_NCAD") << "PED_NCAD" << QStringLiteral("Não há pedido cadastrado.");
    QTest::newRow("Erro_Campo") << "Erro_Campo"
                                << QStringLiteral("Ocorreu um problema durante a execução do Controle de Entrega. "
                                                  "Favor realizar o procedimento novamente.");
    QTest::newRow("INF_NSU") << "INF_NSU" << QStringLiteral("Código NSU do deve ser informado.");
    QTest::newRow("DES_PEDIDO") << "DES_PEDIDO"
                                << QStringLiteral(
                                       "Não é possível imprimir entrega enquanto houverem pedidos marcados para Saída");
    QTest::newRow("Troc_Entr") << "Troc_Entr"
                               << "Troca Entregador";
}

// The lookup must ignore case, so each key is tried as written, in upper case and in lower case.
// For SAIR the first two are the same string, while for Porta_N_Param all three differ.
void TestDesign::messageTable()
{
    QFETCH(QString, chave);
    QFETCH(QString, texto);
    QCOMPARE(tela->msgPadrao.Msg(chave), texto);
    QCOMPARE(tela->msgPadrao.Msg(chave.toUpper()), texto);
    QCOMPARE(tela->msgPadrao.Msg(chave.toLower()), texto);
}

// Checks the raw lines behind the lookup. A line is the key, a bar and the text, as in
// "Troc_Entr|Troca Entregador", and the order counts because the first and last lines are compared
// by position. Adding or removing a message means changing the count of 50 here.
void TestDesign::messageTableOrder()
{
    const QStringList& linhas = tela->msgPadrao.lines();
    QCOMPARE(linhas.size(), 50);
    QCOMPARE(linhas.first(), QStringLiteral("INF_CDOPER|Informe o código do operador"));
    QCOMPARE(linhas.last(), QStringLiteral("Troc_Entr|Troca Entregador"));
    // These keys are in mixed or changed case on purpose: the table row is tested elsewhere as
    // Agrup_Ped, and here its first letter is lower case.
    QCOMPARE(tela->msgPadrao.Msg(QStringLiteral("agrup_Ped")), QStringLiteral("Saída do pedido"));
    QCOMPARE(tela->msgPadrao.Msg(QStringLiteral("EMISSAO")), QStringLiteral("Emissao:"));
    QCOMPARE(tela->msgPadrao.Msg(QStringLiteral("Porta_N_Param")),
             QStringLiteral("Operação bloqueada. Porta de impressão deve ser parametrizada no sistema \"Vendara\"."));
}

void TestDesign::window()
{
    QCOMPARE(tela->size(), QSize(800, 600));
    QVERIFY(tela->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(tela->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(tela->isModal());
    QCOMPARE(tela->lblTitulo->text(), QStringLiteral("Controle de Entrega"));
    // Font sizes are compared in pixels. A font set in points would report -1 here, and its drawn
    // size would vary with the screen's resolution while the layout is fixed in pixels.
    QCOMPARE(tela->lblTitulo->font().pixelSize(), 29);
    QVERIFY(tela->lblTitulo->font().bold());
    // QRect takes x, y, width and height, so the panel covers x 21 to 735 and y 78 to 487. The
    // grid fills it exactly, and gridColumns relies on that width of 715.
    QCOMPARE(tela->panGrid->geometry(), QRect(21, 78, 715, 410));
    // The grid takes the whole panel: the columns keep every pixel they are given.
    QCOMPARE(tela->dbgControlEntrega->geometry(), QRect(0, 0, 715, 410));
    QCOMPARE(tela->ImgLogo->size(), QSize(120, 67));
    QCOMPARE(tela->imgVortane->size(), QSize(120, 67));
    QCOMPARE(tela->btnSair->size(), QSize(38, 38));
    QVERIFY(tela->btnSair->text().isEmpty());
    QCOMPARE(tela->panNSU->size(), QSize(400, 100));
    QVERIFY(tela->panNSU->isHidden());
    QVERIFY(tela->Timer1->isActive());
    // The interval is in milliseconds, so the timer fires once a minute.
    QCOMPARE(tela->Timer1->interval(), 60000);
    QVERIFY(tela->bldRoteirizador2->isHidden());
    for (auto* holder : {tela->imgLumio, tela->ImgZelNFCe, tela->imgVendro})
        QVERIFY(holder->isHidden());
}

// Rows give the object name, the caption and the hint. The \n in a caption is a real line break
// that the button must keep, and captionsFitEveryFont later measures the caption with it.
void TestDesign::buttons_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("dica");
    QTest::newRow("bldSaida") << "bldSaida"
                              << "Saída\nF2"
                              << "Saída";
    QTest::newRow("bldChegada") << "bldChegada"
                                << "Chegada\nF3"
                                << "Chegada";
    QTest::newRow("bldImpEntrega") << "bldImpEntrega"
                                   << "Imprime Entrega\nF4"
                                   << "Imprimir entrega";
    QTest::newRow("bldFilRegiao") << "bldFilRegiao"
                                  << "Filtrar por Região\nF5"
                                  << "Saída";
    QTest::newRow("bldFilBairro") << "bldFilBairro"
                                  << "Filtrar por Bairro\nF6"
                                  << "Saída";
    QTest::newRow("bldNormal") << "bldNormal"
                               << "Restaurar\nF7"
                               << "Saída";
    QTest::newRow("bldTroca") << "bldTroca"
                              << "Troca Entregador F8"
                              << "Saída";
    QTest::newRow("bldLoggi") << "bldLoggi"
                              << "Integração Loggi"
                              << "Integração Loggi";
    QTest::newRow("bldRoteirizador") << "bldRoteirizador"
                                     << "Pedido Pronto Integrador Logístico"
                                     << "Roteirizador";
    QTest::newRow("bldRoteirizador2") << "bldRoteirizador2"
                                      << "Finaliza Pedido Roteirizador"
                                      << "Roteirizador";
}

void TestDesign::buttons()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    QFETCH(QString, dica);
    // findChild returns null when either the object name or the class does not match, so the check
    // on the next line must come before any use of the button.
    auto* b = tela->findChild<Blendedshape::TBlendedBitBtn*>(nome);
    QVERIFY2(b, qPrintable(nome));
    QCOMPARE(b->caption(), legenda);
    QCOMPARE(b->toolTip(), dica);
    QCOMPARE(b->color(), QColor(204, 91, 44));
}

namespace {
// The fonts the package may bring: the screen must read the same with either.
const QStringList kFontesDoPacote{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};

// Builds the font from a pixel size, so that its measurements can be compared directly with widget
// sizes, which are in pixels too.
QFont daFamilia(const QString& familia, int px, bool negrito)
{
    QFont f(familia);
    f.setPixelSize(px);
    f.setBold(negrito);
    return f;
}

void pulaSemFonte(const QString& familia)
{
    // QFont raises no error for a family that is absent: it silently takes another, and the
    // measurements would then describe the wrong font. The family is therefore looked up by its
    // exact name. The font database needs the application object that QTEST_MAIN creates.
    if (!QFontDatabase::families().contains(familia))
        QSKIP(qPrintable(familia + QStringLiteral(" is not installed here")));
}
} // namespace

// Crosses the two families with the ten buttons, giving 20 rows named like "DejaVu Sans bldSaida".
// A new button with a caption has to be added to this list to be measured.
void TestDesign::captionsFitEveryFont_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("nome");
    for (const QString& familia : kFontesDoPacote)
        for (const char* nome : {"bldSaida", "bldChegada", "bldImpEntrega", "bldFilRegiao", "bldFilBairro", "bldNormal",
                                 "bldTroca", "bldLoggi", "bldRoteirizador", "bldRoteirizador2"})
            QTest::addRow("%s %s", qPrintable(familia), nome) << familia << QString::fromLatin1(nome);
}

void TestDesign::captionsFitEveryFont()
{
    QFETCH(QString, familia);
    QFETCH(QString, nome);
    pulaSemFonte(familia);
    auto* b = tela->findChild<Blendedshape::TBlendedBitBtn*>(nome);
    QVERIFY(b);
    // The text area inside the button's 4-pixel margin.
    const QSize area = b->size() - QSize(8, 8);
    // Starts from the button's own pixel size in bold and lets the button class choose a font for
    // the caption and area. Calling it with a given family tests both package fonts, whatever font
    // the button itself took on this machine.
    const QFont f = Blendedshape::TBlendedBitBtn::fittingFont(daFamilia(familia, b->fontPixelSize(), true),
                                                              b->caption(), area);
    // Sets a floor for legibility: a caption that fits only below 8 pixels counts as a failure, so
    // a longer caption may need a larger button.
    QVERIFY2(f.pixelSize() >= 8, qPrintable(QString::number(f.pixelSize())));
    const QFontMetrics fm(f);
    // Wrapping breaks lines only between words, so one word wider than the area would spill out
    // even if the height were right. The split takes spaces and line breaks alike: "Filtrar por
    // Bairro\nF6" is measured as Filtrar, por, Bairro and F6.
    for (const QString& palavra : b->caption().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        QVERIFY2(fm.horizontalAdvance(palavra) <= area.width(), qPrintable(palavra));
    // With every word known to fit across, the wrapped caption is laid out in the area's width and
    // its total height compared with the area's.
    QVERIFY(fm.boundingRect(QRect(QPoint(), area), Qt::AlignCenter | Qt::TextWordWrap, b->caption()).height()
            <= area.height());
    // On this machine's own fonts the button draws in a font that fits as well.
    const QFontMetrics desenhada(b->captionFont());
    for (const QString& palavra : b->caption().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        QVERIFY2(desenhada.horizontalAdvance(palavra) <= area.width(), qPrintable(palavra));
}

// Each row pairs a board field with a sample value of full length: a ten-digit order, a time with
// seconds, a date with time. With two families that makes six rows. These are columns whose values
// would lose meaning if cut short.
void TestDesign::boardValuesFitEveryFont_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    for (const QString& familia : kFontesDoPacote) {
        QTest::addRow("%s order", qPrintable(familia)) << familia << "DSCOMANDA"
                                                       << "4567891234";
        QTest::addRow("%s sale time", qPrintable(familia)) << familia << "DTVENDA"
                                                           << "23:59:58";
        QTest::addRow("%s departure", qPrintable(familia)) << familia << "DTSAIDAVENDA"
                                                           << "28/12/2026 23:48:59";
    }
}

void TestDesign::boardValuesFitEveryFont()
{
    QFETCH(QString, familia);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    pulaSemFonte(familia);
    // The cell font is 13 pixels, the size gridColumns requires of the grid, and the header is
    // measured at 12 pixels bold. If the grid's font changes, this number must change with it, or
    // the test measures a size nobody sees.
    const QFontMetrics celula(daFamilia(familia, 13, false));
    const QFontMetrics cabecalho(daFamilia(familia, 12, true));
    for (const auto& coluna : tela->dtsControlEntrega->columns()) {
        if (coluna.field != campo)
            continue;
        // The width is computed from the designed width, the title and both font measurements,
        // without going through the grid. For DSCOMANDA the designed width is 79; if its sample
        // value measured 80 pixels, the result would have to be at least 83, since 2 + 80 must
        // stay strictly below it.
        const int w = BoardColumnWidths::largura(coluna.field, coluna.width, coluna.title, celula, cabecalho);
        QVERIFY(w >= coluna.width); // never narrower than designed
        QVERIFY2(2 + celula.horizontalAdvance(valor) < w, qPrintable(QString::number(w))); // text starts 2 in
        QVERIFY(cabecalho.horizontalAdvance(coluna.title) + 4 < w);
        // Field names are taken as unique, so the first match settles the row. The failure after
        // the loop is reached only when no column has the field, which keeps a renamed column from
        // passing unmeasured.
        return;
    }
    QFAIL("column not on the board");
}

void TestDesign::layoutDoesNotOverlap()
{
    // Everything the operator sees at once, in window coordinates.
    QList<QWidget*> partes{tela->ImgLogo,    tela->lblTitulo,     tela->imgVortane,       tela->btnSair,
                           tela->panGrid,    tela->sbtVolta,      tela->bldFilRegiao,     tela->bldFilBairro,
                           tela->bldNormal,  tela->bldLoggi,      tela->bldRoteirizador2, tela->sbtFrente,
                           tela->bldSaida,   tela->bldChegada,    tela->bldImpEntrega,    tela->bldTroca,
                           tela->lblCodTela, tela->lblConsumidor, tela->lblEnde,          tela->lblBairro,
                           tela->lblRegiao,  tela->lblCidade,     tela->lblEstado,        tela->lblRefe};
    // The frame takes 2 pixels on each side of the 800 by 600 window: 2 + 796 + 2 and 2 + 596 + 2.
    const QRect janela(2, 2, 796, 596); // inside the 2-pixel frame
    for (QWidget* w : partes) {
        QVERIFY2(janela.contains(w->geometry()), qPrintable(w->objectName()));
        // geometry() is relative to the parent widget. The rectangles can be compared with the
        // window and with one another only because each part sits directly on the screen, so a
        // part moved into a panel fails here.
        QCOMPARE(w->parentWidget(), static_cast<QWidget*>(tela));
    }
    // The inner loop starts at i + 1, so each pair is compared once and no part with itself: 24
    // parts make 276 pairs. Touching edges are allowed, shared pixels are not.
    for (int i = 0; i < partes.size(); ++i)
        for (int j = i + 1; j < partes.size(); ++j)
            QVERIFY2(!partes[i]->geometry().intersects(partes[j]->geometry()),
                     qPrintable(partes[i]->objectName() + " / " + partes[j]->objectName()));
    // These two buttons share one place by design. That is why bldRoteirizador is missing from the
    // list above: it would always collide with bldLoggi.
    QCOMPARE(tela->bldLoggi->geometry(), tela->bldRoteirizador->geometry());
}

void TestDesign::gridColumns()
{
    QTableView* g = tela->dbgControlEntrega;
    QCOMPARE(g->objectName(), QStringLiteral("dbgControlEntrega"));
    // The cast gives both sides the same pointer type, which QCOMPARE needs; it is the object's
    // identity that is compared.
    QCOMPARE(g->model(), static_cast<QAbstractItemModel*>(tela->dtsControlEntrega));
    QVERIFY(g->verticalHeader()->isHidden());
    QVERIFY(!g->showGrid());
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(g->font().pixelSize(), 13);

    const QStringList campos{"IDCHECK", "DSCOMANDA", "DTVENDA", "DTSAIDAVENDA", "NMFANVEN", "NMREGIAOMUNI", "NMBAIRRO"};
    const QStringList titulos{"✓", "Pedido", "Hora Venda", "Data/Hora Saída", "Entregador", "Região", "Bairro"};
    // The designed widths add up to 735, more than the 715 of the grid. The first four take 20 +
    // 79 + 89 + 129 = 317 and may not shrink, so the three text columns, designed at 418 together,
    // have to give way.
    const QList<int> larguras{20, 79, 89, 129, 160, 131, 127};
    QCOMPARE(tela->dtsControlEntrega->columnCount(), 7);
    int direita = 0;
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(tela->dtsControlEntrega->fieldOfColumn(c), campos[c]);
        QCOMPARE(tela->dtsControlEntrega->headerData(c, Qt::Horizontal).toString(), titulos[c]);
        // This is the designed width kept by the model; g->columnWidth(c) below is the width the
        // grid really uses, which may differ.
        QCOMPARE(tela->dtsControlEntrega->columns()[c].width, larguras[c]);
        // The marking column and the fixed-form ones never narrower than designed.
        if (c < 4)
            QVERIFY2(g->columnWidth(c) >= larguras[c], qPrintable(campos[c]));
        // Adds up the real widths, giving the right edge of the last column. It must stay within
        // the grid's width less its frame on both sides and the style's scroll bar, so the limit
        // depends on the running style.
        direita += g->columnWidth(c);
    }
    // The neighbourhood column ends inside the grid, beside its scroll bar (no column half hidden).
    QVERIFY2(direita
                 <= g->width() - 2 * g->frameWidth() - g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g),
             qPrintable(QString::number(direita)));
}

void TestDesign::boardTables()
{
    // One list serves both tables: the board has all 26 fields in this order, and the auxiliary
    // table the first 24, without DSCOMANDA and IDCHECK. A field inserted before those two would
    // therefore have to go into both tables at the same position.
    const QStringList ordem{"CDFILIAL",        "CDCAIXA",      "NRSEQVENDA",   "DTSAIDAVENDA",    "DTCHEGAVENDA",
                            "NRINSJURVEN",     "NMFANVEN",     "NMMUNICIPIO",  "CDREGIAOMUNI",    "NMREGIAOMUNI",
                            "DSENDECONSVENDA", "SGESTADO",     "CDBAIRRO",     "NMBAIRRO",        "NMPAIS",
                            "NMESTADO",        "NRCOMANDAVND", "CDCLIENTE",    "CDCONSUMIDOR",    "DSCOMPLENDCOVEN",
                            "DTVENDA",         "NRVENDAREST",  "NMCONSUMIDOR", "DSREFENDCONSVEN", "DSCOMANDA",
                            "IDCHECK"};
    const auto& quadro = tela->cdsConfigComanda->declaredFields();
    // The count is checked first because a failure returns at once, so the loop below cannot index
    // past the end of the field list.
    QCOMPARE(quadro.size(), 26);
    for (int i = 0; i < 26; ++i)
        QCOMPARE(quadro[i].name, ordem[i]);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("CDBAIRRO")).size, 10);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("DSREFENDCONSVEN")).size, 2000);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("NRCOMANDAVND")).size, 250);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("DTSAIDAVENDA")).type, FieldType::DateTime);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("DTCHEGAVENDA")).type, FieldType::DateTime);
    QCOMPARE(tela->cdsConfigComanda->fieldDef(QStringLiteral("IDCHECK")).size, 1);

    const auto& aux = tela->cdsConfigComandaAux->declaredFields();
    QCOMPARE(aux.size(), 24);
    for (int i = 0; i < 24; ++i)
        QCOMPARE(aux[i].name, ordem[i]);
}

// Each field is packed into one string of four parts. "CDREGIAOMUNI:4::0" means size 4, no label
// and not visible. A label must not contain a colon, since that would shift the parts after it.
void TestDesign::otherTables_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QStringList>("campos"); // NAME:size:label:visible(1/0)
    QTest::newRow("cdsFiltroRegiao") << "cdsFiltroRegiao"
                                     << QStringList{"NMREGIAOMUNI:50:Região:1", "CDREGIAOMUNI:4::0",
                                                    "NMMUNICIPIO:30:Município:1"};
    QTest::newRow("cdsFiltroBairro") << "cdsFiltroBairro"
                                     << QStringList{"NMBAIRRO:50:Bairro:1", "CDBAIRRO:10::0",
                                                    "NMMUNICIPIO:30:Município:1"};
    QTest::newRow("cdsAgrupPed") << "cdsAgrupPed"
                                 << QStringList{"NRCOMANDA:10::1", "NRSEQVENDA:10::1",      "NMCONSUMIDOR:50::1",
                                                "CDVENDEDOR:4::1", "NRENTREGAPEDVND:10::1", "DSCOMANDA:50::1",
                                                "CDCAIXA:3::1"};
    QTest::newRow("cdsEntregador") << "cdsEntregador"
                                   << QStringList{"CDVENDEDOR:4:Código:1", "NMFANVEN:50:Entregador:1",
                                                  "CDROTEIRIZADOR:10:Código Roteirizador:1",
                                                  "NRINSJURVEN:20:CPF / Nº de Inscrição:1"};
    QTest::newRow("cdsRoteirizador") << "cdsRoteirizador" << QStringList{"IDUTILINTROT:1::1", "CDURLROT:100::1"};
}

void TestDesign::otherTables()
{
    QFETCH(QString, tabela);
    QFETCH(QStringList, campos);
    auto* t = tela->findChild<platform::MemTable*>(tabela);
    QVERIFY2(t, qPrintable(tabela));
    const auto& defs = t->declaredFields();
    // Equal counts make it possible to walk both lists with one index, and make an extra or a
    // dropped field fail here.
    QCOMPARE(defs.size(), campos.size());
    for (int i = 0; i < defs.size(); ++i) {
        // The split keeps empty parts, so a missing label still holds its place: "CDCAIXA:3::1"
        // gives an empty p[2] and leaves the visible flag in p[3].
        const QStringList p = campos[i].split(QLatin1Char(':'));
        QCOMPARE(defs[i].name, p[0]);
        QCOMPARE(defs[i].type, FieldType::Text);
        QCOMPARE(defs[i].size, p[1].toInt());
        QCOMPARE(defs[i].displayLabel, p[2]);
        QCOMPARE(defs[i].visible, p[3] == QLatin1String("1"));
    }
    // Only the first field of this table, CDVENDEDOR, has its display width checked. The row
    // format has no part for it, so it is tested apart.
    if (tabela == QLatin1String("cdsEntregador"))
        QCOMPARE(defs[0].displayWidth, 15);
}

void TestDesign::pictures()
{
    // A QPixmap whose image cannot be loaded is simply null and raises no error, so a picture left
    // out of the build would show only as a blank space.
    QVERIFY(!tela->ImgLogo->pixmap().isNull());
    QVERIFY(!tela->imgLumio->pixmap().isNull());
    QVERIFY(!tela->imgVendro->pixmap().isNull());
    // This holder is expected to have no picture, unlike the other two hidden ones.
    QVERIFY(tela->ImgZelNFCe->pixmap().isNull());
    for (const QPixmap* p : {&tela->imgCheck, &tela->imgUncheck}) {
        QCOMPARE(p->size(), QSize(16, 16));
        // The corner is background: olive, the colour the grid makes transparent.
        QCOMPARE(p->toImage().pixelColor(0, 0), QColor(128, 128, 0));
    }
    // Size and corner are the same for both marks, so this is what catches one picture being used
    // for both states.
    QVERIFY(tela->imgCheck.toImage() != tela->imgUncheck.toImage());
    QVERIFY(!tela->btnSair->icon().isNull());
    QVERIFY(!tela->sbtVolta->icon().isNull());
    QVERIFY(!tela->sbtFrente->icon().isNull());
}

void TestDesign::dataLabelsArePlainText_data()
{
    QTest::addColumn<QString>("nome");
    for (const char* nome : {"lblConsumidor", "lblEnde", "lblBairro", "lblRegiao", "lblCidade", "lblEstado", "lblRefe",
                             "lblNumPed", "lblNomeCons", "lblValorRec", "lblNomeRec"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestDesign::dataLabelsArePlainText()
{
    // Customer names and addresses come from the database: markup in them is
    // text to show, not formatting.
    QFETCH(QString, nome);
    auto* rotulo = tela->findChild<QLabel*>(nome);
    QVERIFY2(rotulo, qPrintable(nome));
    // A QLabel left at its default guesses from the text whether it is markup, so each of these
    // labels must be set to plain text explicitly. A new label that shows database values belongs
    // in the list above.
    QCOMPARE(rotulo->textFormat(), Qt::PlainText);
}

// The module must offer its entry under both names. The second contains a dot, which no C++
// identifier can have, so it cannot come from simply naming a function that way.
void TestDesign::exportedEntryNames_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("plain") << "CriaTelaTrk04510";
    QTest::newRow("unit-qualified") << "Cli_trk04510.CriaTelaTrk04510";
}

void TestDesign::exportedEntryNames()
{
    QFETCH(QString, nome);
    // The module is looked for beside the test program under a full path, so it must be built into
    // the same folder, and a copy installed elsewhere is not picked up by mistake.
    QLibrary modulo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PKG_TRK04510.so")));
    QVERIFY2(modulo.load(), qPrintable(modulo.errorString()));
    // Resolving needs the exact exported spelling, case included, so a function exported only
    // under its mangled C++ name would not be found. The entry is looked up but not called.
    QVERIFY2(modulo.resolve(nome.toLatin1().constData()), qPrintable(modulo.errorString()));
}

// Creates the application object before running the slots, which widgets, fonts and pixmaps need.
// The moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same unit.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
