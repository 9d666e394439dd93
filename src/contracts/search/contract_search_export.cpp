/*
 * Turns the top-level contract nodes of the result tree into a text file, in one pass from top to
 * bottom. fgExportaContratosCSV drives the pass: each node goes to fgLinhaExportacaoContrato,
 * which reads the charges and the other data and formats and joins them, and the line then goes
 * through one files::SafeWriter. The ways out differ in whether they call commit(): a full run, a
 * stop by the user and unreadable charges do, while a thrown error does not. A flag kept beside
 * the writer tells the error handler whether the progress dialog is still open.
 */
#include "contracts/search/contract_search_export.h"

#include "core/contracts/contract_parameters.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/files/safe_writer.h"
#include "platform/format/number_format.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messages.h"
#include "people/handover/people_tools.h"
#include "properties/tree/result_tree.h"

#include <QTreeWidget>

namespace {

// A date of the export: "dd/mm/yyyy", empty for none (the zero date included).
QString dataExportacaoContrato(const QDateTime &d)
{
    if (!d.isValid() || isZeroDate(d))
        return {};
    const QString texto = d.date().toString(QStringLiteral("dd/MM/yyyy"));
    // d.date() drops the time, so 30/12/1899 at 10:30, which is day zero of the OLE and TDateTime
    // calendars, also ends as an empty field.
    return texto == QStringLiteral("30/12/1899") ? QString() : texto;
}

QString valorExportacaoContrato(Currency v)
{
    // The pattern groups thousands and keeps two decimals, so zero still gives a digit before the
    // decimals. Neither a comma nor a point in the result collides with the ";" between fields.
    return formatCurr(QStringLiteral("#,##0.00"), v);
}

QString doisDigitosExportacao(int n)
{
    // Pads but does not cut: 0 gives "00", 5 gives "05" and 120 stays "120".
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The values joined with ";", each ";" inside a value written as ",".
QString juntaCamposExportacao(const QStringList &campos)
{
    QStringList limpos;
    limpos.reserve(campos.size());
    // replace() changes the string it is called on, so each value is copied first and the caller's
    // list stays as it was. "Silva; Filho" is written as "Silva, Filho".
    for (const QString &c : campos)
        limpos << QString(c).replace(QLatin1Char(';'), QLatin1Char(','));
    return limpos.join(QLatin1Char(';'));
}

// Writes one line with CR LF; false when the disk refused it.
bool escreveLinhaExportacao(files::SafeWriter &f, const QString &linha)
{
    const QByteArray bytes = toCp1252(linha) + QByteArrayLiteral("\r\n");
    return f.write(bytes);
}

} // namespace

QString fgCabecalhoExportacaoContratos()
{
    return QStringList{QStringLiteral("CODIGO"),      QStringLiteral("DATA DO CTR"),      QStringLiteral("ENDERECO"),
                       QStringLiteral("INQUILINO"),   QStringLiteral("REAJUSTE"),         QStringLiteral("INDICE"),
                       QStringLiteral("ULTIMO PGTO"), QStringLiteral("TX DE MULTA"),      QStringLiteral("TX DE JUROS"),
                       QStringLiteral("VENCIMENTO"),  QStringLiteral("CARENCIA ATE DIA"), QStringLiteral("DIAS DE CARENCIA")}
        .join(QLatin1Char(';'));
}

bool fgLinhaExportacaoContrato(int conIsn, const QString &codigo, const QDateTime &dataProposta, QString &linha)
{
    Currency multa, juros;
    int diaPlano = 0, diaCarencia = 0, diasCarencia = 0;
    // The charges are read first because they alone decide the result: on false, `linha` keeps its
    // old content and none of the lookups below has run.
    if (!fgPegaEncargosContrato(conIsn, multa, juros, diaPlano, diaCarencia, diasCarencia))
        return false;
    // The next readjustment is counted from midnight of the server's day, so the clock of the
    // workstation has no part in it.
    const QDateTime hoje = fgPegaDataServidor().startOfDay();
    // A missing date gives an empty field and not a shorter list, so a contract without a payment
    // still has twelve fields.
    const QStringList campos{
        codigo,
        dataExportacaoContrato(dataProposta),
        valorExportacaoContrato(fgSomaAluguelAtualContrato(conIsn)),
        fgPegaNomePessoa(fgPegaTitularContrato(conIsn)),
        dataExportacaoContrato(fgCalculaProximoReajusteContrato(conIsn, hoje)),
        fgPegaSiglaIndice(fgPegaIndiceContrato(conIsn)),
        dataExportacaoContrato(fgPegaUltimoPagamentoContrato(conIsn)),
        valorExportacaoContrato(multa),
        valorExportacaoContrato(juros),
        doisDigitosExportacao(diaPlano),
        doisDigitosExportacao(diaCarencia),
        doisDigitosExportacao(diasCarencia),
    };
    linha = juntaCamposExportacao(campos);
    return true;
}

ResultadoExportacao fgExportaContratosCSV(QTreeWidget *arvore, const QString &arquivo,
                                          const std::function<void(int linha)> &depoisDaLinha)
{
    // Tested before the writer and the progress dialog exist, so with nothing to export no file is
    // opened and no dialog appears.
    if (!arvore || arvore->topLevelItemCount() == 0 || arquivo.isEmpty())
        return ResultadoExportacao::Nada;
    const int total = arvore->topLevelItemCount();
    // True only while the dialog is open. It is set after the start call returned and cleared
    // right after each close, because a commit error may still be thrown after a close and the
    // catch block must not close the dialog a second time.
    bool progresso = false;
    try {
        fgIniciaBarraProgresso(total, 0, 0, QStringLiteral("Gerando Arquivo..Aguarde !!"));
        progresso = true;
        // Through the safe writer: a file that cannot be written whole leaves the one that was
        // there; what the user stopped, or a contract whose charges could not be read, ends
        // the file with the lines written so far.
        files::SafeWriter f(arquivo);
        // The header is tried only once the file is open; both failures leave their reason in
        // errorString().
        if (!f.open() || !escreveLinhaExportacao(f, fgCabecalhoExportacaoContratos()))
            throw std::runtime_error(f.errorString().toStdString());
        for (int i = 0; i < total; ++i) {
            // The cast gives null for a node without an object as well as for one of another
            // class, and both are skipped. Skipped nodes still count in the position: with five
            // nodes of which the third is no contract, the bar goes 1, 2, 4, 5.
            auto *contrato = dynamic_cast<clContrato *>(fgObjetoNo(arvore->topLevelItem(i)));
            if (!contrato)
                continue;
            QString linha;
            if (!fgLinhaExportacaoContrato(contrato->Isn, contrato->Descricao, contrato->DataProposta, linha)) {
                // The outcome is only kept here and judged further down, so that the dialog is
                // closed and the user has seen the message about the contract before a failed
                // commit is thrown.
                const bool gravou = f.commit();
                fgFechaBarraProgresso();
                progresso = false;
                ui::showMessage(QStringLiteral("Erro capturando dados do contrato"), QStringLiteral("Erro!!"), ui::Icon::Error);
                if (!gravou)
                    throw std::runtime_error(f.errorString().toStdString());
                return ResultadoExportacao::Falhou;
            }
            if (!escreveLinhaExportacao(f, linha))
                throw std::runtime_error(f.errorString().toStdString());
            if (depoisDaLinha)
                depoisDaLinha(i + 1);
            // The answer is looked at after the line was written, so a stop during the third of
            // ten contracts leaves the header and three lines.
            if (!fgAtualizaBarraProgresso(i + 1, QStringLiteral("Gerando Arquivo ... Aguarde !!"))) {
                // Stopped by the user: the file keeps what was written and says so.
                const bool gravou = f.commit();
                fgFechaBarraProgresso();
                progresso = false;
                if (!gravou)
                    throw std::runtime_error(f.errorString().toStdString());
                // Shown only after the commit succeeded, since the text tells the user that a file
                // exists; a failed commit goes to the catch block instead.
                ui::showMessage(QStringLiteral("Geração do arquivo cancelada. O arquivo está incompleto !!"),
                                QStringLiteral("Atenção !!"), ui::Icon::Warning);
                return ResultadoExportacao::Cancelado;
            }
        }
        if (!f.commit())
            throw std::runtime_error(f.errorString().toStdString());
        fgFechaBarraProgresso();
        progresso = false;
        // Recorded after the commit, so the event stands only for a complete export whose file is
        // in place.
        fgGravaEvento(50007,
                      QStringLiteral("Exportacao para excel de consulta de contratos de locação .. ")
                          + fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")),
                      gPesIsnUsuario, 0, 0, 0);
        return ResultadoExportacao::Gerado;
    } catch (const std::exception &e) {
        // The file was not written (the one that was there stays) or a lookup failed: said,
        // never silent.
        if (progresso)
            fgFechaBarraProgresso();
        // toStdString() above encodes in UTF-8, so reading the text back as UTF-8 keeps the
        // accents of the writer's message.
        const QString motivo = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimboCache() + QStringLiteral(" Erro gerando arquivo de consulta de contratos .. ") + motivo);
        ui::showMessage(QStringLiteral("Erro gerando arquivo !! Nenhum arquivo foi gravado.\n") + motivo,
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return ResultadoExportacao::Falhou;
    }
}
