/*
 * Writes the owners of active contracts to a fixed-width file, each owner followed by the
 * properties of that contract. The properties are read first into a hash keyed by contract, so the
 * loop over the owners needs no query per row. Records go to an ArquivoFixo as the loop advances,
 * and the file takes its place at the end, or with the part already written when something throws.
 * The progress dialog runs beside this and does not decide how far the writing goes.
 */
#include "people/files/owners_file.h"

#include "core/dialogs/file_prompt.h"
#include "core/dialogs/progress_dialog.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/files/fixed_width_file.h"

#include <QHash>
#include <QVector>

namespace {

// The current properties of every active contract, read once for the whole file: per
// contract, in the order of the property type and street.
QHash<int, QVector<RegistroFixo>> imoveisPorContrato(Query &q)
{
    // IMN_DAT_FIM IS NULL keeps the links that have not ended. The LEFT JOINs keep a property
    // whose type, street kind or city is not filled in, and IMN_ISN settles the order of equal
    // rows.
    q.sql(QStringLiteral(
        "SELECT IMN.CTA_ISN, TIM.TIM_DES_ABR, LOG.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, "
        "IMO.IMO_DES_BAI, LOC.LOC_NOM, EST.EST_SIG, IMO.IMO_NUM_CEP "
        "FROM TAB_IMN IMN "
        "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMN.CTA_ISN) "
        "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
        "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
        "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
        "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
        "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
        "WHERE CTA.CTA_STA = :pAtivo AND IMN.IMN_DAT_FIM IS NULL "
        "ORDER BY IMN.CTA_ISN, TIM.TIM_DES, IMO.IMO_DES_LOG, IMN.IMN_ISN"));
    q.param(QStringLiteral("pAtivo")) = codes::contrato_adm_sta::Ativo;
    q.open();
    QHash<int, QVector<RegistroFixo>> porContrato;
    for (; !q.eof(); q.next()) {
        auto campo = [&q](const char *nome) { return q.field(QLatin1String(nome)).asString(); };
        // "R", "DAS FLORES", "10" and the complement "AP 2" give "R.DAS FLORES, 10 AP 2". The
        // 60-character field cuts a longer address at its end, so the complement is lost first.
        QString endereco = campo("LOG_DES_TIP") + u'.' + campo("IMO_DES_LOG") + QStringLiteral(", ") + campo("IMO_NUM_END");
        if (const QString complemento = campo("IMO_DES_COM"); !complemento.isEmpty())
            endereco += u' ' + complemento;
        RegistroFixo r;
        // The widths add up to 2 + 40 + 60 + 40 + 40 + 2 + 8 = 192, which must stay equal to
        // kTamanhoRegistroImovelStl or grava() throws. The CEP is cut to its first eight digits
        // beforehand, since numero() alone would keep the last eight.
        r.literal(QStringLiteral("02"))
            .texto(fgRemoveAcentos(campo("TIM_DES_ABR")), 40)
            .texto(endereco, 60)
            .texto(fgRemoveAcentos(campo("IMO_DES_BAI")), 40)
            .texto(fgRemoveAcentos(campo("LOC_NOM")), 40)
            .texto(campo("EST_SIG"), 2)
            .numero(fgSomenteDigitos(campo("IMO_NUM_CEP")).left(8), 8);
        porContrato[q.field(QStringLiteral("CTA_ISN")).asInteger()].push_back(r);
    }
    q.close();
    return porContrato;
}

} // namespace

bool fgGeraArquivoProprietariosStl(const QString &caminho)
{
    // Two queries, because the properties are read while the owners' cursor is still open.
    PoolQuery proprietarios;
    PoolQuery imoveis;
    // Declared outside the try so that the handler can still reach the file and keep its part.
    std::unique_ptr<ArquivoFixo> arquivo;
    try {
        // Created before any query, so a bad path fails without reading the database.
        arquivo = std::make_unique<ArquivoFixo>(caminho);

        proprietarios->sql(QStringLiteral(
            "Select PES.PES_NOM, ECV.ECV_NOM, PES.PES_NUM_CPF_CGC, CTA.CTA_ISN "
            "FROM TAB_CTA CTA "
            "LEFT JOIN TAB_PCT PCT ON (PCT.CTA_ISN = CTA.CTA_ISN) "
            "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = PCT.PES_ISN) "
            "LEFT JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN) "
            "LEFT JOIN TAB_ECV ECV ON (ECV.ECV_ISN = PEF.ECV_ISN) "
            "WHERE CTA.CTA_STA = :pAtivo "
            "ORDER BY PES.PES_NOM, CTA.CTA_ISN, PCT.PCT_ISN"));
        proprietarios->param(QStringLiteral("pAtivo")) = codes::contrato_adm_sta::Ativo;
        proprietarios->open();

        // Without owners the property query is skipped; the loop then writes nothing and an empty
        // file is concluded as a success.
        const QHash<int, QVector<RegistroFixo>> porContrato =
            proprietarios->isEmpty() ? QHash<int, QVector<RegistroFixo>>() : imoveisPorContrato(*imoveis);

        const int total = proprietarios->recordCount();
        bool comProgresso = total > 0;
        if (comProgresso)
            fgIniciaBarraProgresso(total, 0, 0, QStringLiteral("Gerando arquivo de proprietários para STL .. aguarde !!"));
        int feitos = 0;
        for (; !proprietarios->eof(); proprietarios->next()) {
            RegistroFixo dono;
            // 2 + 60 + 30 + 14 = 106 characters. The document goes in as text, not as a number: an
            // 11-digit CPF is followed by three blanks instead of preceded by zeros.
            dono.literal(QStringLiteral("01"))
                .texto(fgRemoveAcentos(proprietarios->field(QStringLiteral("PES_NOM")).asString()), 60)
                .texto(fgRemoveAcentos(proprietarios->field(QStringLiteral("ECV_NOM")).asString()), 30)
                .texto(fgSomenteDigitos(proprietarios->field(QStringLiteral("PES_NUM_CPF_CGC")).asString()), 14);
            arquivo->grava(dono, kTamanhoRegistroProprietario);
            // A contract without properties yields an empty vector and writes no "02" record. A
            // contract with two owners repeats its properties after each of them.
            for (const RegistroFixo &imovel : porContrato.value(proprietarios->field(QStringLiteral("CTA_ISN")).asInteger()))
                arquivo->grava(imovel, kTamanhoRegistroImovelStl);
            // A cancelled progress only closes the dialog: the file is written to the end.
            if (comProgresso && !fgAtualizaBarraProgresso(++feitos, QString())) {
                fgFechaBarraProgresso();
                comProgresso = false;
            }
        }
        if (comProgresso)
            fgFechaBarraProgresso();
        arquivo->conclui();
    } catch (const std::exception &e) {
        fgFechaBarraProgresso();
        // The pointer is null when the constructor itself threw. When conclui() threw, the file is
        // already marked closed and this call does nothing.
        if (arquivo)
            arquivo->concluiParcial();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando arquivo !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro gerando arquivo !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
    fgMostraMensagem(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Geração OK !!"), 1);
    return true;
}

void fgArquivoProprietariosStl()
{
    const QString caminho = fgSolicitaNomeArquivo();
    if (!caminho.isEmpty())
        fgGeraArquivoProprietariosStl(caminho);
}
