/*
 * Prints a contract summary for each property, with its condominium, contracts, people, property
 * tax and fire insurance. prepara walks through Imoveis; CarregaPagina collects the texts of one
 * property into a Pagina, and montaPagina draws them in two columns at fixed positions. The
 * loaders take their keys from the property node and not from each other's results, so their order
 * is free. Errors while reading the condominium, rental contract, tenants or guarantors are logged
 * and the page goes on; exceptions elsewhere in the loaders reach the caller.
 */
#include "properties/reports/contract_summary.h"

#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "properties/tree/result_tree.h"

namespace {

// The fire insurance's entry type.
constexpr int kTipoLancamentoSeguroIncendio = 26;

// Invalid dates and those up to 30 December 1899, day zero of Delphi dates, give an empty text, so
// an unset date does not print as a real one.
QString dataResumo(const QDateTime &d)
{
    return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valorResumo(Currency c)
{
    return formatCurr(QStringLiteral("#,##0.00"), c);
}

// Pads with zeros to two digits: 5 gives 05, and 12 stays 12.
QString doisDigitosResumo(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString erroResumo(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The persons of a statement's rows, at most `maximo` texts.
QStringList pessoasResumo(Query &q, int maximo)
{
    QStringList textos;
    // Stopping at maximo saves lookups for persons who would have no box on the page. Each person
    // takes a query of its own in fgTextoPessoaResumo while q stays open on its row.
    for (; !q.eof() && textos.size() < maximo; q.next())
        textos << fgTextoPessoaResumo(q.field(QStringLiteral("PES_ISN")).asInteger());
    return textos;
}

} // namespace

// Runs name, CPF/CNPJ, address and the phones on file together into one text. A key without a row
// in TAB_PES gives an empty string, which still takes up one of the caller's places.
QString fgTextoPessoaResumo(int pesIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PES_NOM, PES_NUM_CPF_CGC, PES_NUM_FON, PES_DES_NOM_FON_1, PES_NUM_FON_2, "
                          "PES_DES_NOM_FON_2, PES_NUM_CEL, PES_DES_NOM_CEL_1 FROM TAB_PES WHERE PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = pesIsn;
    q->open();
    if (q->eof())
        return QString();
    const auto c = [&q](const char *campo) { return q->field(QString::fromLatin1(campo)).asString(); };
    // A blank parts the CPF/CNPJ from the address, which would otherwise run into its digits.
    QString texto = c("PES_NOM").toUpper() + QStringLiteral(" CPF/CNPJ: ") + fgFormataCpfCnpj(c("PES_NUM_CPF_CGC"))
                    + QLatin1Char(' ') + fgPegaEnderecoPessoa(pesIsn, false, true) + QLatin1Char(' ');
    // A blank number drops the whole part, label and contact included. A contact follows its
    // number in brackets.
    const auto fone = [&](const QString &rotulo, const QString &numero, const QString &contato) {
        if (numero.trimmed().isEmpty())
            return;
        texto += rotulo + fgFormataTelefone(numero);
        if (!contato.trimmed().isEmpty())
            texto += QLatin1Char('(') + contato + QLatin1Char(')');
    };
    fone(QStringLiteral(" fone1: "), c("PES_NUM_FON"), c("PES_DES_NOM_FON_1"));
    fone(QStringLiteral(" fone2: "), c("PES_NUM_FON_2"), c("PES_DES_NOM_FON_2"));
    fone(QStringLiteral(" cel: "), c("PES_NUM_CEL"), c("PES_DES_NOM_CEL_1"));
    return texto;
}

TFrmrelresumocontratos::TFrmrelresumocontratos() = default;
TFrmrelresumocontratos::~TFrmrelresumocontratos() = default;

void TFrmrelresumocontratos::CarregaDadosImovel(const clImovel &i, Pagina &p)
{
    // The property's special code comes first; without one, its key is used, formatted to a width
    // of 8.
    p.codigo = !i.CodigoEspecial.isEmpty() ? i.CodigoEspecial : fgFormataZerosEsquerda(i.Isn, 8);
    p.admPor.clear();
    // The name is written straight into p.admPor, which was cleared above and so stays empty
    // without a Filial.
    if (i.Filial > 0)
        fgPegaNomeFilial(i.Filial, p.admPor);
    p.tipo = i.TipoImovelAbreviado;
    p.endereco = fgPegaLogradouroNumeroImovel(i.Isn);
    p.complemento = fgPegaComplementoImovel(i.Isn) + QStringLiteral(" - ") + i.Bairro;

    p.cdmNome.clear();
    p.cdmSindico.clear();
    p.cdmFones.clear();
    p.cdmValor.clear();
    p.cdmUltimoPagamento.clear();
    // An error in this section is logged and goes no further. Fields filled before it keep their
    // text, and the rest of the page is still loaded.
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" Select cdm.*, pes.pes_nom   from tab_cdm cdm                 left join tab_pes pes on pes.pes_isn = cdm.pes_isn  where cdm_isn = :pCdmIsn "));
        q->param(QStringLiteral("pCdmIsn")) = i.Condominio;
        q->open();
        // Without a condominium row the amount stays blank too, even though it would come from the
        // property node.
        if (q->eof())
            return;
        p.cdmNome = q->field(QStringLiteral("cdm_nom")).asString();
        p.cdmSindico = q->field(QStringLiteral("pes_nom")).asString();
        p.cdmFones = fgFormataTelefone(q->field(QStringLiteral("cdm_des_fon_1")).asString());
        for (const char *campo : {"cdm_des_fon_2", "cdm_des_cel"}) {
            const QString numero = q->field(QString::fromLatin1(campo)).asString();
            if (!numero.trimmed().isEmpty())
                p.cdmFones += QStringLiteral(" / ") + fgFormataTelefone(numero);
        }
        p.cdmValor = valorResumo(i.ValorCondominio);
        p.cdmUltimoPagamento = dataResumo(fgPegaUltimoPagamentoImovelTipo(gPr2CodCond, i.Isn));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando dados de condominio ..") + erroResumo(e));
    }
}

// Fills the rental contract, deposit and fire insurance fields. They are cleared first, so a
// property without a contract, or with a key not found in tab_con, prints them blank instead of
// with texts left in p.
void TFrmrelresumocontratos::CarregaDadosContrato(const clImovel &i, Pagina &p)
{
    p.contrato = p.periodo = p.vencimento = p.carencia = p.ultimoPagamento = p.proximoReajuste = p.aluguel =
        p.pontualidade = p.multa = p.juros = p.instituicao = QString();
    p.caucao.clear();
    p.seguroVencimento = p.seguroUltimoPagamento = p.seguroValor = QString();
    if (i.Contrato < 1)
        return;
    // The fields are filled in sequence: an error keeps those before it and leaves those after it
    // blank.
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" select * from tab_con where con_isn = :pConIsn "));
        q->param(QStringLiteral("pConIsn")) = i.Contrato;
        q->open();
        if (q->eof())
            return;
        const int conIsn = i.Contrato;
        // One server date serves both the next adjustment and the current rent, so the two refer
        // to the same day, whatever the local clock says.
        const QDate hoje = fgPegaDataServidor();
        p.contrato = fgDescreveContratoImovel(i.Isn, true);
        p.periodo = dataResumo(q->field(QStringLiteral("con_dat_pro")).asDateTime()) + QStringLiteral(" a ")
                    + dataResumo(fgPegaDataFimContrato(conIsn));
        p.vencimento = doisDigitosResumo(fgPegaDiaVencimentoContrato(conIsn));
        p.carencia = fgDescreveCarenciaContrato(conIsn);
        p.ultimoPagamento = dataResumo(fgPegaUltimoPagamentoContrato(conIsn));
        p.proximoReajuste = dataResumo(fgCalculaProximoReajusteContrato(conIsn, QDateTime(hoje, QTime(0, 0))));
        p.aluguel = valorResumo(fgCalculaAluguelAtual(i.Isn, true, hoje));
        p.pontualidade = valorResumo(fgPegaDescontoPontualidade(i.Isn, conIsn));
        p.multa = valorResumo(q->field(QStringLiteral("con_val_mul")).asCurrency());
        p.juros = valorResumo(q->field(QStringLiteral("con_val_jur")).asCurrency());
        p.instituicao = fgPegaNomeBanco(q->field(QStringLiteral("bco_isn")).asInteger());
        // Other guarantee types leave the list empty. As + binds tighter than <<, two strings are
        // appended, the type and the description, which match the two lines montaPagina reserves.
        if (fgPegaTipoFianca(conIsn) == 4)
            p.caucao << QStringLiteral("caução tipo: ") + fgDescreveTipoCaucao(conIsn) << fgDescreveCaucao(conIsn);
        p.seguroVencimento = dataResumo(q->field(QStringLiteral("con_dat_ven_seg_inc")).asDateTime());
        p.seguroUltimoPagamento = dataResumo(fgPegaUltimoPagamentoImovelTipo(kTipoLancamentoSeguroIncendio, i.Isn));
        p.seguroValor = valorResumo(fgPegaValorUltimaContaImovel(i.Isn, kTipoLancamentoSeguroIncendio));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tratando dados do contrato de locação .. ") + erroResumo(e));
    }
}

// Without an administration contract the three fields stay blank. Nothing is caught here, so an
// exception from a lookup passes through CarregaPagina and prepara.
void TFrmrelresumocontratos::CarregaDadosContratoAdm(const clImovel &i, Pagina &p)
{
    p.ctrAdm = p.taxaAdm = p.diaRepasse = QString();
    if (i.ContratoAdm <= 0)
        return;
    p.ctrAdm = fgPegaCodigoContratoAdm(i.ContratoAdm);
    p.taxaAdm = formatCurr(QStringLiteral("#,##0.0"), fgPegaTaxaAdministracaoImovel(i.Isn, i.ContratoAdm));
    p.diaRepasse = doisDigitosResumo(fgPegaDiaRepasseContratoAdm(i.ContratoAdm));
}

// Owners belong to the administration contract, so without one there is nothing to look up. The
// limit of 9 equals the number of owner boxes in montaPagina; change both together.
void TFrmrelresumocontratos::CarregaProprietarios(const clImovel &i, Pagina &p)
{
    p.proprietarios.clear();
    if (i.ContratoAdm <= 0)
        return;
    PoolQuery q;
    // The server's order made stable by the key.
    q->sql(QStringLiteral(" select pes.*  from tab_pct pct      left join tab_pes pes on pes.pes_isn = pct.pes_isn  where pct.cta_isn = :pCtaIsn ")
           + QStringLiteral(" order by pct.pct_isn "));
    q->param(QStringLiteral("pCtaIsn")) = i.ContratoAdm;
    q->open();
    p.proprietarios = pessoasResumo(*q, 9);
}

// Reads the tenants with the main mark, up to the three boxes on the page. Sorting by key picks
// the same three from run to run.
void TFrmrelresumocontratos::CarregaInquilinos(const clImovel &i, Pagina &p)
{
    p.inquilinos.clear();
    try {
        PoolQuery q;
        // The main-tenant mark is bound like every other value.
        q->sql(QStringLiteral(" select pes.*      from tab_clc clc      left join tab_pes pes on pes.pes_isn = clc.pes_isn  where clc.clc_tip_tit = :pTitular and clc.con_isn = :pConIsn ")
               + QStringLiteral(" order by clc.clc_isn "));
        q->param(QStringLiteral("pTitular")) = 1;
        q->param(QStringLiteral("pConIsn")) = i.Contrato;
        q->open();
        p.inquilinos = pessoasResumo(*q, 3);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tratando inquilinos do imovel .. ") + erroResumo(e));
    }
}

// Works as for the tenants, but tab_fia is not filtered by a mark: the contract's first three
// guarantors by key are printed.
void TFrmrelresumocontratos::CarregaFiadores(const clImovel &i, Pagina &p)
{
    p.fiadores.clear();
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" select pes.*      from tab_fia fia      left join tab_pes pes on pes.pes_isn = fia.pes_isn  where fia.con_isn = :pConIsn ")
               + QStringLiteral(" order by fia.fia_isn "));
        q->param(QStringLiteral("pConIsn")) = i.Contrato;
        q->open();
        p.fiadores = pessoasResumo(*q, 3);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tratando fiadores do imovel .. ") + erroResumo(e));
    }
}

// Both flags print Sim for the value 1 and Não for other values. The amount is looked up by
// property, while the registration comes from the node.
void TFrmrelresumocontratos::CarregaDadosIptu(const clImovel &i, Pagina &p)
{
    p.inscricao = i.InscricaoIptu;
    p.iptuValor = valorResumo(fgPegaValorIptuInquilinoImovel(i.Isn));
    p.pagoAdm = i.IptuPagoAdm == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
    p.prestaContas = i.IptuRepasse == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Starting from a new Pagina keeps one property's texts from showing up on the next one's page.
TFrmrelresumocontratos::Pagina TFrmrelresumocontratos::CarregaPagina(const clImovel &imovel)
{
    Pagina p;
    CarregaDadosImovel(imovel, p);
    CarregaDadosContrato(imovel, p);
    CarregaDadosContratoAdm(imovel, p);
    CarregaProprietarios(imovel, p);
    CarregaInquilinos(imovel, p);
    CarregaFiadores(imovel, p);
    CarregaDadosIptu(imovel, p);
    return p;
}

// Works from the texts in p alone, without a query. The cursor y runs down the left column and
// starts again at 0 for the right one. Empty fields and boxes are drawn as well, so sections keep
// their place from page to page.
void TFrmrelresumocontratos::montaPagina(RelatorioBlocos &r, const Pagina &p)
{
    const double w = r.largura();
    const double meio = w / 2;
    // Leaves a gap of 4 between the columns: with a width of 190, each is 93 wide and the right
    // one runs from 97 to 190.
    const double col = meio - 2;
    const QFont negrito = RelatorioBlocos::fonte(7, true);
    const QFont caixa = RelatorioBlocos::fonte(8, true);
    const QFont pessoa = RelatorioBlocos::fonte(6);
    // The height can be fixed because the number of rows is. The left column ends at 215.5 and the
    // right one at 178.5; added rows must keep both within 252.
    Bloco &b = r.novoBloco(252, true);
    // Returns the y of the first row below the heading, just under the rule drawn at 5.2.
    const auto titulo = [&](double x, double y, const QString &t) {
        b.texto({x, y, col, 5}, t, caixa);
        b.linha({x, y + 5.2, col, 0});
        return y + 6;
    };
    // Takes y by reference and moves it down one row, so the order of calls is the order on paper.
    // The value gets the width its label leaves: 77 for a column of 93 and a label of 16.
    const auto campo = [&](double x, double &y, const QString &rotulo, const QString &valor, double larguraRotulo) {
        b.texto({x, y, larguraRotulo, 4.5}, rotulo, negrito);
        b.texto({x + larguraRotulo, y, col - larguraRotulo, 4.5}, valor);
        y += 4.5;
    };
    // Draws quantos boxes however short the list is. With 2 owners and 9 boxes, boxes 0 and 1 are
    // filled and 2 to 8 stay empty, yet y still moves by 9 * 12 = 108.
    const auto memos = [&](double x, double &y, const QStringList &textos, int quantos, double altura) {
        for (int k = 0; k < quantos; ++k) {
            b.memo({x, y, col, altura}, k < textos.size() ? textos[k] : QString()).font = pessoa;
            y += altura;
        }
    };

    // Left column.
    double y = titulo(0, 0, QStringLiteral("IMOVEL"));
    campo(0, y, QStringLiteral("código:"), p.codigo, 16);
    campo(0, y, QStringLiteral("Adm por:"), p.admPor, 16);
    campo(0, y, QStringLiteral("Tipo:"), p.tipo, 16);
    campo(0, y, QStringLiteral("Endereço:"), p.endereco, 16);
    campo(0, y, QString(), p.complemento, 16);
    b.texto({0, y, col, 4.5}, QStringLiteral("Condomínio "), negrito);
    y += 4.5;
    campo(0, y, QStringLiteral("Nome:"), p.cdmNome, 16);
    campo(0, y, QStringLiteral("Síndico:"), p.cdmSindico, 16);
    campo(0, y, QStringLiteral("Fone(s):"), p.cdmFones, 16);
    campo(0, y, QStringLiteral("Valor:"), p.cdmValor, 16);
    campo(0, y, QStringLiteral("Ult. pgto:"), p.cdmUltimoPagamento, 16);
    y = titulo(0, y + 2, QStringLiteral("CONTRATO DE ADMINISTRAÇÃO"));
    campo(0, y, QStringLiteral("Ctr. Adm:"), p.ctrAdm, 18);
    campo(0, y, QStringLiteral("Taxa Adm.:"), p.taxaAdm, 18);
    campo(0, y, QStringLiteral("Dia repasse:"), p.diaRepasse, 18);
    b.texto({0, y, col, 4.5}, QStringLiteral("Proprietário(s)"), negrito);
    y += 4.5;
    memos(0, y, p.proprietarios, 9, 12);
    y = titulo(0, y + 2, QStringLiteral("IPTU"));
    campo(0, y, QStringLiteral("Inscrição:"), p.inscricao, 20);
    campo(0, y, QStringLiteral("Valor:"), p.iptuValor, 20);
    campo(0, y, QStringLiteral("Pago da Adm:"), p.pagoAdm, 20);
    campo(0, y, QStringLiteral("Presta contas:"), p.prestaContas, 20);

    // Right column.
    const double x = meio + 2;
    y = titulo(x, 0, QStringLiteral("CONTRATO DE LOCAÇÃO"));
    campo(x, y, QStringLiteral("código:"), p.contrato, 30);
    campo(x, y, QStringLiteral("Período:"), p.periodo, 30);
    campo(x, y, QStringLiteral("Vencimento:"), p.vencimento, 30);
    campo(x, y, QStringLiteral("Carência:"), p.carencia, 30);
    campo(x, y, QStringLiteral("Ultimo Pgto:"), p.ultimoPagamento, 30);
    campo(x, y, QStringLiteral("Próx. reaj:"), p.proximoReajuste, 30);
    campo(x, y, QStringLiteral("Valor aluguel:"), p.aluguel, 30);
    campo(x, y, QStringLiteral("Desc. pontualidade:"), p.pontualidade, 30);
    campo(x, y, QStringLiteral("Taxa de multa:"), p.multa, 30);
    campo(x, y, QStringLiteral("Taxa de juros:"), p.juros, 30);
    campo(x, y, QStringLiteral("Instituição de cobrança:"), p.instituicao, 30);
    b.texto({x, y, col, 4.5}, QStringLiteral("Dados da Caução"), negrito);
    y += 4.5;
    // Both lines take their space even without a deposit, which keeps the sections below in place.
    for (int k = 0; k < 2; ++k) {
        b.texto({x, y, col, 4.5}, k < p.caucao.size() ? p.caucao[k] : QString());
        y += 4.5;
    }
    y = titulo(x, y + 2, QStringLiteral("INQUILINO(S)"));
    memos(x, y, p.inquilinos, 3, 12);
    y = titulo(x, y + 2, QStringLiteral("FIADOR(ES)"));
    memos(x, y, p.fiadores, 3, 12);
    y = titulo(x, y + 2, QStringLiteral("SEGURO INCÊNDIO"));
    campo(x, y, QStringLiteral("Vencimento:"), p.seguroVencimento, 30);
    campo(x, y, QStringLiteral("Ultimo Pgto:"), p.seguroUltimoPagamento, 30);
    campo(x, y, QStringLiteral("Valor:"), p.seguroValor, 30);
}

// Loading and drawing alternate, so one Pagina is held at a time, and an exception that leaves a
// loader ends the run at that property. Null entries in Imoveis are skipped.
void TFrmrelresumocontratos::prepara(RelatorioBlocos &r)
{
    if (!Momento.isValid())
        Momento = QDateTime::currentDateTime();
    report::Report &rel = r.relatorio;
    rel.title = QStringLiteral("RESUMO DE CONTRATO DE LOCAÇÃO");
    rel.now = Momento;
    // Has to come before the page header, which is handed the picture loaded here.
    fgCarregaLogomarca(m_logo, 0);
    r.cabecalhoPagina(m_logo.picture, m_logo.stretch);
    for (const clImovel *imovel : Imoveis)
        if (imovel)
            montaPagina(r, CarregaPagina(*imovel));
    r.liga();
}
