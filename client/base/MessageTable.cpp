// Every text of msgPadrao, in the order the screen stores them.
#include "client/base/MessageTable.h"

namespace MessageTable {

// Supplies the screen's fixed texts as one ordered, read-only list. Each entry is a single string
// made of a short key, a bar and the text: "CEP|CEP:" pairs the key CEP with the label "CEP:".
// Keys are unique here but mix upper and lower case, so a new one should be copied exactly
// wherever it is used. The texts serve as messages, titles and labels, and some labels carry their
// own colon. Keep a single bar in each entry, as all of them have now, so that the split between
// key and text stays unambiguous.
const QStringList& linhasMsgPadrao()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. C++ makes this first construction happen once even if
    // two threads arrive together. The accented letters need the compiler to read this source in
    // the encoding it is saved in.
    static const QStringList linhas{
        QStringLiteral("INF_CDOPER|Informe o código do operador"),
        QStringLiteral("DLV|Delivery"),
        QStringLiteral("CDO_DEVE|Código do operador deve ser informado"),
        QStringLiteral("INF_CDSEN|Informe a senha do operador"),
        QStringLiteral("CDS_DEVE|Senha do operador deve ser informado"),
        QStringLiteral("CDO_NCAD|Código de operador não cadastrado"),
        QStringLiteral("CDS_NCON|Senha não confere"),
        QStringLiteral("TXENTREGA|Acrescimo/Tx.Entrega"),
        QStringLiteral(
            "Porta_N_Param|Operação bloqueada. Porta de impressão deve ser parametrizada no sistema \"Vendara\"."),
        QStringLiteral("Erro_Porta|Erro ao enviar comando para porta de impressão. Verifique a conexão da impressora."),
        QStringLiteral("TOTAL|TOTAL"),
        QStringLiteral("Emissao|Emissao:"),
        QStringLiteral("PEDIDO|Pedido:"),
        QStringLiteral("TELEFONE|Tel. Consumidor:"),
        QStringLiteral("Endereco|Endereco"),
        QStringLiteral("CUP_FIS|CUPOM FISCAL N."),
        QStringLiteral("Form_Pgto|Formas de Pagamento:"),
        QStringLiteral("Troco|Troco:"),
        QStringLiteral("Val_Vend|Valida Entregador"),
        QStringLiteral("SAIR|Deseja sair do sistema?"),
        QStringLiteral("Vend_NCad|Entregador não cadastrado."),
        QStringLiteral("Inf_Vend|Informe o Entregador"),
        QStringLiteral("SEN_OPER|Permissão de Acesso"),
        QStringLiteral("Inf_Senha|Informe a senha do operador."),
        QStringLiteral("Senha_NCad|Senha informada está incorreta."),
        QStringLiteral("Agrup_Ped|Saída do pedido"),
        QStringLiteral("Cheg_Vend|Chegada do Entregador"),
        QStringLiteral("PED_NCAD|Não há pedido cadastrado."),
        QStringLiteral("IMP_NOT|Impressão não parametrizada."),
        QStringLiteral("TITULO|Relatorio de Entrega"),
        QStringLiteral("CEP|CEP:"),
        QStringLiteral("Referencia|Referencia:"),
        QStringLiteral("PRODUTOS|Produtos Vendidos:"),
        QStringLiteral("Ent_Inf|Entregador deve ser informado."),
        QStringLiteral("OPERADOR|Operador:"),
        QStringLiteral("ENTREGADOR|Entregador:"),
        QStringLiteral(
            "Erro_Campo|Ocorreu um problema durante a execução do Controle de Entrega. Favor realizar o procedimento novamente."),
        QStringLiteral("TEL_ENTREG|Tel. Entregador:"),
        QStringLiteral("CONSUMIDOR|Consumidor:"),
        QStringLiteral("Quadrante|Quadrante:"),
        QStringLiteral("DESCONTO|Descontos"),
        QStringLiteral("RETIRAR_BALCAO_LOJA|Atencao! Retirar no balcao da loja."),
        QStringLiteral("VENDA_NSU|Código NSU"),
        QStringLiteral("COD_NSU|Informe o código NSU do recebimento"),
        QStringLiteral("INF_NSU|Código NSU do deve ser informado."),
        QStringLiteral("Inf_Ped|Informar pedido"),
        QStringLiteral("Inf_NPed|Pedido deve ser informado."),
        QStringLiteral("DTENTREGA|Agendamento:"),
        QStringLiteral("DES_PEDIDO|Não é possível imprimir entrega enquanto houverem pedidos marcados para Saída"),
        QStringLiteral("Troc_Entr|Troca Entregador"),
    };
    return linhas;
}

} // namespace MessageTable
