// Page 9's document: the copies and "Geração e Emissão do Contrato", which saves the
// parameter being edited and has the document driver fill the chosen model with the
// contract's parameter list.

#include "contracts/document/document_parameters.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/documents/contract_documents.h"
#include "core/forms/combo_helpers.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace assistente;

// Appends one row to the page, which must already have a QVBoxLayout because the cast below is not
// checked.
void TFRASSCONLV::montaEmissaoDocumento(QWidget *pagina)
{
    auto *linha = new QHBoxLayout;
    auto *form = new QFormLayout;
    edNumCopia = new QSpinBox(pagina);
    edNumCopia->setObjectName(QStringLiteral("edNumCopia"));
    edNumCopia->setMinimum(1);
    edNumCopia->setMaximum(99);
    edNumCopia->setValue(1);
    edNumCopia->findChild<QLineEdit *>()->setReadOnly(true);   // changed by the arrows only
    form->addRow(QStringLiteral("Nº de cópias p/impressão:"), edNumCopia);
    linha->addLayout(form);
    sbtCriaContrato = new QPushButton(QStringLiteral("Geração e Emissão do Contrato"), pagina);
    sbtCriaContrato->setObjectName(QStringLiteral("sbtCriaContrato"));
    // Inside a dialog a push button is auto-default, so Enter in another field could press it and
    // start a document.
    sbtCriaContrato->setAutoDefault(false);
    linha->addWidget(sbtCriaContrato);
    linha->addStretch();
    static_cast<QVBoxLayout *>(pagina->layout())->addLayout(linha);
    connect(sbtCriaContrato, &QPushButton::clicked, this, &TFRASSCONLV::sbtCriaContratoClick);
}

// The model's document file (MOD_NOM_DOC); empty when there is none.
static QString documentoDoModeloAssistente(int modIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MOD_NOM_DOC FROM TAB_MOD WHERE MOD_ISN = :MOD_ISN"));
    q->param(QStringLiteral("MOD_ISN")) = modIsn;
    q->open();
    // A model key with no row, such as 0 when nothing is chosen, gives an empty name instead of
    // reading a field past the end.
    const QString nome = q->eof() ? QString() : q->field(QStringLiteral("MOD_NOM_DOC")).asString();
    q->close();
    return nome;
}

// Saves the value being edited, generates the document only if that save succeeded, and reloads
// the value in either case.
void TFRASSCONLV::sbtCriaContratoClick()
{
    if (!DM)
        return;
    DataSet &parametros = DM->qryParam;
    const bool temLinha = parametros.active() && !parametros.isEmpty();
    // The key and type come from the grid's current row. Without a row both are 0, and then the
    // save and the reload below leave the parameter values alone.
    gParametroAtual = temLinha ? inteiro(parametros, "PAR_ISN") : 0;
    gTipoParametroAtual = temLinha ? inteiro(parametros, "PAR_TIP") : 0;
    // False means the save failed and has already shown its own message. A contract that is not
    // live returns true without saving, so its document can still be issued.
    if (GravaValorParametro(gParametroAtual, gTipoParametroAtual)) {
        try {
            const int modIsn = fgPegaChaveCombo(cbbNomeModelo);
            // Both queries are locals that must outlive the generation call below; this one lists
            // the model's parameters in key order, while the other is handed over without SQL.
            Query parametrosModelo;
            parametrosModelo.sql(QStringLiteral("SELECT PAR_ISN, PAR_TIP, PAR_DES FROM TAB_PAR WHERE MOD_ISN = :pModIsn "
                                                "ORDER BY PAR_ISN"));
            parametrosModelo.param(QStringLiteral("pModIsn")) = modIsn;
            Query valores;
            OpcoesDocumentoContrato opcoes;
            opcoes.IsnContrato = IsnContrato;
            opcoes.Finalidade = dblckpFinalidade->currentText();
            // The day option is tested first, then the number of days; with neither button checked
            // the document gets no grace period.
            opcoes.Carencia = rdbAteDia->isChecked() ? CarenciaDocumento::AteDia
                              : rdbDias->isChecked() ? CarenciaDocumento::Dias
                                                     : CarenciaDocumento::Nenhuma;
            // A sale makes a sale document; a rent and a seasonal rent a rent document.
            const int tipo = fgTipoDocumentoContrato(inteiro(DM->qryContratosLV, "TCN_ISN"));
            fgGeraDocumentoContratoLV(parametrosModelo, valores, documentoDoModeloAssistente(modIsn), edNumCopia->value(),
                                      IsnContrato, tipo, fgConstrutorParametrosContrato(opcoes), this);
        } catch (const std::exception &e) {
            // A generation failure is logged and shown here, so it does not leave the click
            // handler and the reload below still runs.
            const QString texto = QString::fromUtf8(e.what());
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando o documento do contrato .. ") + texto);
            ui::showMessage(texto, kErro, ui::Icon::Error);
        }
    }
    // The save may have left the value rows posted or cancelled; reopening them shows what is
    // stored and puts a live contract's row back in edit.
    CarregaValorParametro(gParametroAtual, gTipoParametroAtual);
}
