/*
 * Fills a receipt record with its collection address and its owner's name and document, and tests
 * whether its amounts agree. fgCarregaTipoEnderecoCobranca has to run before
 * fgCarregaEnderecoCobranca, because the type it stores in the record picks the address source
 * there. The owner lookup and the amount check stand apart from that pair and need only the
 * record's own keys, dates and values. The functions share no state but the receipt, which the
 * caller owns and which the loaders change in place.
 */
#include "finance/preprinted/receipt_records.h"

#include "core/dates/business_days.h"
#include "core/services/query_pool.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace {

// The columns of one source of a collection address, in the row the query reads.
struct EnderecoLido
{
    QString tipo, logradouro, numero, complemento, bairro, cep, cidade, uf;
};

// The street, number, complement, district and CEP columns are named by the caller, since each
// table prefixes them differently. LOG_DES_TIP, LOC_NOM and EST_SIG are read by fixed name, so
// every query handed in must select those three from its joins. That is why the representative's
// query, which has no city or state, does not come through here.
EnderecoLido leEnderecoRecibo(const Query &q, const QString &log, const QString &num, const QString &com,
                              const QString &bai, const QString &cep)
{
    EnderecoLido e;
    e.tipo = q.field(QStringLiteral("LOG_DES_TIP")).asString();
    e.logradouro = q.field(log).asString();
    e.numero = q.field(num).asString();
    e.complemento = q.field(com).asString();
    e.bairro = q.field(bai).asString();
    if (!cep.isEmpty())
        e.cep = q.field(cep).asString();
    e.cidade = q.field(QStringLiteral("LOC_NOM")).asString();
    e.uf = q.field(QStringLiteral("EST_SIG")).asString();
    return e;
}

// Overwrites the whole address group, so nothing of an earlier address survives beside the new
// one. Callers reach it only after finding a row; otherwise the receipt keeps what it had.
void aplicaEnderecoRecibo(TRegRecibo &r, const EnderecoLido &e)
{
    r.Endereco = fgFormataEndereco(e.tipo, e.logradouro, e.numero, e.complemento);
    // Type and street are joined by a dot with no space: RUA and AUGUSTA give RUA.AUGUSTA.
    r.Logradouro = e.tipo + u'.' + e.logradouro;
    r.NumeroEndereco = e.numero;
    r.Complemento = e.complemento;
    r.Bairro = e.bairro;
    r.Cep = fgFormataCepRecibo(e.cep);
    r.Cidade = e.cidade;
    r.Uf = e.uf;
}

// The length alone chooses the mask, so the caller trims the text first. Eleven characters get the
// CPF form, 12345678909 becoming 123.456.789-09, and fourteen get the CNPJ form. Any other length
// is returned unchanged.
QString mascaraDocumentoProprietario(const QString &doc)
{
    if (doc.size() == 11)
        return formatMaskText(QStringLiteral("999.999.999-99;0;_"), doc);
    if (doc.size() == 14)
        return formatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), doc);
    return doc;
}

} // namespace

QString fgFormataCepRecibo(const QString &cep)
{
    // Filling with zeros on the left restores digits lost at the front, so that the cut after the
    // fifth character falls in the right place: 1310100 becomes 01310100 and then 01310-100.
    const QString oito = fgPreencheEsquerda(cep.trimmed(), u'0', 8);
    return oito.left(5) + u'-' + oito.mid(5, 3);
}

void fgCarregaTipoEnderecoCobranca(TRegRecibo &recibo)
{
    PoolQuery q;
    // A receipt may be linked to several contracts; the ORDER BY makes the link with the lowest
    // CCO_ISN decide.
    q->sql(QStringLiteral("SELECT CON.CON_TIP_END_COB FROM TAB_CCO CCO "
                          "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
                          "WHERE CCO.REP_ISN = :pRepIsn ORDER BY CCO.CCO_ISN"));
    q->param(QStringLiteral("pRepIsn")) = recibo.Isn;
    q->open();
    // With no link the type is 0, which matches no case in fgCarregaEnderecoCobranca and so leaves
    // the address alone.
    recibo.TipoEndereco = q->eof() ? 0 : q->field(QStringLiteral("CON_TIP_END_COB")).asInteger();
}

void fgCarregaEnderecoCobranca(TRegRecibo &recibo)
{
    PoolQuery q;
    // Each type reads a different source and depends on a different key of the receipt: Pessoa for
    // 1 and 3, Imovel for 2, Isn for 4 and Contrato for 5. That key must be filled in beforehand.
    switch (recibo.TipoEndereco) {
    case 1:
        q->sql(QStringLiteral("SELECT PES.PES_DES_LOG, PES.PES_NUM_END, PES.PES_DES_COM, PES.PES_DES_BAI, PES.PES_NUM_CEP, "
                              "LOG.LOG_DES_TIP, LOC.LOC_NOM, EST.EST_SIG FROM TAB_PES PES "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG) "
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                              "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                              "WHERE PES.PES_ISN = :pPesIsn"));
        q->param(QStringLiteral("pPesIsn")) = recibo.Pessoa;
        q->open();
        if (!q->eof())
            aplicaEnderecoRecibo(recibo, leEnderecoRecibo(*q, QStringLiteral("PES_DES_LOG"), QStringLiteral("PES_NUM_END"),
                                                         QStringLiteral("PES_DES_COM"), QStringLiteral("PES_DES_BAI"),
                                                         QStringLiteral("PES_NUM_CEP")));
        break;
    case 2:
        q->sql(QStringLiteral("SELECT IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_DES_BAI, IMO.IMO_NUM_CEP, "
                              "LOG.LOG_DES_TIP, LOC.LOC_NOM, EST.EST_SIG FROM TAB_IMO IMO "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                              "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                              "WHERE IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = recibo.Imovel;
        q->open();
        if (!q->eof()) {
            const EnderecoLido e =
                leEnderecoRecibo(*q, QStringLiteral("IMO_DES_LOG"), QStringLiteral("IMO_NUM_END"), QStringLiteral("IMO_DES_COM"),
                                 QStringLiteral("IMO_DES_BAI"), QStringLiteral("IMO_NUM_CEP"));
            recibo.Endereco = fgFormataEndereco(e.tipo, e.logradouro, e.numero, e.complemento);
            // The separate street parts go to the fields ending in Imovel, which is why
            // aplicaEnderecoRecibo is not used here. Logradouro, NumeroEndereco and Complemento
            // keep their values, while the district is written to both of its fields.
            recibo.LogradouroImovel = e.tipo + u'.' + e.logradouro;
            recibo.NumeroImovel = e.numero;
            recibo.ComplementoImovel = e.complemento;
            recibo.BairroImovel = e.bairro;
            recibo.Bairro = e.bairro;
            recibo.Cep = fgFormataCepRecibo(e.cep);
            recibo.Cidade = e.cidade;
            recibo.Uf = e.uf;
        }
        break;
    case 3:
        q->sql(QStringLiteral("SELECT PEF.PEF_DES_LOG_EMP, PEF.PEF_NUM_END_EMP, PEF.PEF_DES_COM_EMP, PEF.PEF_DES_BAI_EMP, "
                              "PEF.PEF_NUM_CEP_EMP, LOG.LOG_DES_TIP, LOC.LOC_NOM, EST.EST_SIG FROM TAB_PEF PEF "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PEF.PEF_COD_LOG_EMP) "
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PEF.PEF_COD_LOC_EMP) "
                              "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                              "WHERE PEF.PES_ISN = :pPesIsn"));
        q->param(QStringLiteral("pPesIsn")) = recibo.Pessoa;
        q->open();
        if (!q->eof())
            aplicaEnderecoRecibo(recibo, leEnderecoRecibo(*q, QStringLiteral("PEF_DES_LOG_EMP"), QStringLiteral("PEF_NUM_END_EMP"),
                                                         QStringLiteral("PEF_DES_COM_EMP"), QStringLiteral("PEF_DES_BAI_EMP"),
                                                         QStringLiteral("PEF_NUM_CEP_EMP")));
        break;
    case 4:
        // The representative of the contract's legal-person holder: only the address line
        // and the district; without one the district is emptied and the rest kept.
        q->sql(QStringLiteral("SELECT PEJ.PEJ_ISN, PEJ.PEJ_NOM_LOG_REP, PEJ.PEJ_NUM_END_REP, PEJ.PEJ_DES_COM_REP, "
                              "PEJ.PEJ_DES_BAI_REP, LOG.LOG_DES_TIP FROM TAB_REP REP "
                              "LEFT JOIN TAB_CCO CCO ON (CCO.REP_ISN = REP.REP_ISN) "
                              "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
                              "LEFT JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN AND CLC.CLC_TIP_TIT = 1) "
                              "LEFT JOIN TAB_PEJ PEJ ON (PEJ.PES_ISN = CLC.PES_ISN) "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PEJ.PEJ_COD_LOG_REP) "
                              "WHERE REP.REP_ISN = :pRepIsn AND PEJ.PEJ_ISN IS NOT NULL ORDER BY CCO.CCO_ISN"));
        q->param(QStringLiteral("pRepIsn")) = recibo.Isn;
        q->open();
        if (!q->eof()) {
            recibo.Endereco = fgFormataEndereco(q->field(QStringLiteral("LOG_DES_TIP")).asString(),
                                                q->field(QStringLiteral("PEJ_NOM_LOG_REP")).asString(),
                                                q->field(QStringLiteral("PEJ_NUM_END_REP")).asString(),
                                                q->field(QStringLiteral("PEJ_DES_COM_REP")).asString());
            recibo.Bairro = q->field(QStringLiteral("PEJ_DES_BAI_REP")).asString();
        } else {
            recibo.Bairro.clear();
        }
        break;
    case 5:
        q->sql(QStringLiteral("SELECT CON.CON_DES_LOG_COR, CON.CON_NUM_END_COR, CON.CON_DES_COM_COR, CON.CON_DES_BAI_COR, "
                              "CON.CON_NUM_CEP_COR, LOG.LOG_DES_TIP, LOC.LOC_NOM, EST.EST_SIG FROM TAB_CON CON "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = CON.CON_COD_LOG_COR) "
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = CON.CON_COD_LOC_COR) "
                              "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                              "WHERE CON.CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = recibo.Contrato;
        q->open();
        if (!q->eof())
            aplicaEnderecoRecibo(recibo, leEnderecoRecibo(*q, QStringLiteral("CON_DES_LOG_COR"), QStringLiteral("CON_NUM_END_COR"),
                                                         QStringLiteral("CON_DES_COM_COR"), QStringLiteral("CON_DES_BAI_COR"),
                                                         QStringLiteral("CON_NUM_CEP_COR")));
        break;
    default:
        break;
    }
}

void fgCarregaContratoAdministracao(TRegRecibo &recibo)
{
    recibo.NomeProprietario.clear();
    // Contracts are compared with the start of the due day, so one dated after it is not
    // considered.
    const QDateTime vencimento = recibo.Vencimento.startOfDay();
    int contrato = 0;
    PoolQuery q;
    // The latest ended link, then an open one, which takes its place when there is one.
    for (const bool aberto : {false, true}) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("SELECT IMN.CTA_ISN FROM TAB_IMN IMN INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMN.CTA_ISN) "
                              "WHERE IMN.IMO_ISN = :pImoIsn AND CTA.CTA_DAT <= :pData AND ")
               + (aberto ? QStringLiteral("IMN.IMN_DAT_FIM IS NULL ORDER BY IMN.IMN_ISN")
                         : QStringLiteral("IMN.IMN_DAT_FIM IS NOT NULL ORDER BY IMN.IMN_DAT_FIM DESC, IMN.IMN_ISN")));
        q->param(QStringLiteral("pImoIsn")) = recibo.Imovel;
        q->param(QStringLiteral("pData")) = vencimento;
        q->open();
        if (!q->eof())
            contrato = q->field(QStringLiteral("CTA_ISN")).asInteger();
    }
    q->close();
    q->clearParams();
    // Zero means that neither pass found a link; the owner's name then stays empty.
    if (contrato == 0)
        return;
    q->sql(QStringLiteral("SELECT PCT.PCT_PCT, PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_PCT PCT "
                          "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = PCT.PES_ISN) "
                          "WHERE PCT.CTA_ISN = :pCtaIsn ORDER BY PCT.PCT_PCT, PCT.PCT_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = contrato;
    q->open();
    int linhas = 0;
    Currency maior;
    bool primeiro = true;
    for (; !q->eof(); q->next()) {
        ++linhas;
        const Currency parte = q->field(QStringLiteral("PCT_PCT")).asCurrency();
        // The strict comparison keeps the first of equal shares, which the query's order makes the
        // one with the lowest PCT_ISN. With shares 20, 40 and 40 the second row wins. The flag
        // lets the first row in whatever its share.
        if (primeiro || parte > maior) {
            primeiro = false;
            maior = parte;
            recibo.NomeProprietario = q->field(QStringLiteral("PES_NOM")).asString();
            recibo.DocumentoProprietario =
                mascaraDocumentoProprietario(q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString().trimmed());
        }
    }
    // Counts share rows, not distinct people, and the suffix is added after the loop because a
    // larger share replaces the name.
    if (linhas > 1)
        recibo.NomeProprietario += QStringLiteral(" E OUTRO(S)");
}

// Receipts in state 4 or 5 pass without any comparison. For the others the match must be exact,
// with no tolerance for rounding.
bool fgConfereValoresRecibo(const TRegRecibo &recibo)
{
    if (recibo.Status == 4 || recibo.Status == 5)
        return true;
    QDate carencia = recibo.Carencia;
    // Works on a copy, so the receipt's own date stays as it is. A grace date on Saturday the 8th
    // moves to Monday the 10th if that is a business day, and so reaches an adjustment dated the
    // 10th.
    if (carencia.isValid() && !fgVerificaDiaUtil(carencia))
        carencia = fgPegaProximoDiaUtil(carencia);
    const Currency devido = recibo.Total + recibo.TotalJuros + recibo.ValorCobranca;
    // An adjustment counts only when positive, and then only for type 4 or when the grace date
    // reaches the adjustment date. With 1000 of total, 20 of interest and 5 of collection, 1025 is
    // due: an adjustment of 25 that counts requires ValorAPagar to be 1000, otherwise it must be
    // 1025. An invalid grace date sorts before any valid one.
    if (recibo.ValorReajuste > Currency() && (recibo.Tipo == 4 || carencia >= recibo.DataReajuste))
        return devido == recibo.ValorAPagar + recibo.ValorReajuste;
    return recibo.ValorAPagar == devido;
}
