/*
 * Registers banks and their agencies through two dialogs, each editing one row of a data set.
 * IniciaOperacao opens the row and puts it in insert or edit state, the editors change it, and
 * GravaRegistro completes and posts it. In the bank dialog most editors are bound to fields, while
 * the combos and a few others are copied by hand in those two methods, so a change to one side
 * needs its counterpart. The bank's code decides which editors are shown or enabled. A refused
 * save throws Parada, which is logged and turned into a false result.
 */
#include "core/forms/banks.h"

#include "core/forms/form_helpers.h"
#include "core/lookups/duplicate_checks.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "core/text/validation.h"
#include "platform/db/dataset_binder.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/title_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kErro = QStringLiteral("Erro !!");
const QString kAtencao = QStringLiteral("Atenção !!");

// A stop on the way to a save: its text goes to the system log, as an error's would.
struct Parada
{
    QString texto;
};

void registraFalha(const QString &texto)
{
    fgGravaLog(fgCarimbo() + u' ' + texto);
}

// Limited to the ASCII digits; QChar::isDigit would also accept digits of other scripts.
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A lower-case x is let through and is not converted, so a check digit can be stored in either
// case. The backspace character is listed beside the printable ones.
bool digitoOuX(QChar c)
{
    return digito(c) || c == u'X' || c == u'x' || c == u'\b';
}

QComboBox *lista(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // Reserves room for 20 characters, so a combo that starts out empty does not shrink to almost
    // nothing.
    c->setMinimumContentsLength(20);
    return c;
}

QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// An agency as the DOC list shows it: "NAME COD.:0012-3", or "NAME COD.: 12" without a check digit.
QString textoAgencia(const Query &q)
{
    const QString nome = q.field(QStringLiteral("AGE_NOM")).asString();
    const QString dv = q.field(QStringLiteral("AGE_NUM_DV")).asString();
    const int numero = q.field(QStringLiteral("AGE_NUM")).asInteger();
    if (dv.isEmpty())
        return nome + QStringLiteral(" COD.: ") + QString::number(numero);
    return nome + QStringLiteral(" COD.:") + fgFormataZerosEsquerda(numero, 4) + u'-' + dv;
}

// A label and its editor side by side on a grid, from the column given.
void par(QGridLayout *grade, int linha, int coluna, const QString &texto, QWidget *editor)
{
    // The label takes the editor's own parent, so it lands in the same page or group box. Each
    // pair fills two columns, which is why a second pair on a row starts at column 2.
    grade->addWidget(new QLabel(texto, editor->parentWidget()), linha, coluna);
    grade->addWidget(editor, linha, coluna + 1);
}

} // namespace

// ---- TfrmCadastroBancos -----------------------------------------------------------------

TfrmCadastroBancos::TfrmCadastroBancos(QWidget *parent)
    : TfrmCadPadrao(parent), m_def(&qryPrincipal)
{
    setObjectName(QStringLiteral("frmCadastroBancos"));
    setWindowTitle(QStringLiteral("Cadastro de Bancos"));

    // The fields the required check reads are the visible ones.
    m_def.Tabela = QStringLiteral("TAB_BCO");
    // The key is registered as not visible, which keeps it out of the required check; its value is
    // assigned by GravaRegistro.
    m_def.CampoChave = m_def.PegaCampo(m_def.AddCampo(QStringLiteral("BCO_ISN"), QStringLiteral("BCO_ISN"), 3, false));
    m_def.AddCampo(QStringLiteral("BCO_NOM"), QStringLiteral("Nome"), 1, true);
    m_def.AddCampo(QStringLiteral("BCO_NUM"), QStringLiteral("Código"), 3, true);
    // The fees are named in the required-field message as their labels read on the window.
    m_def.AddCampo(QStringLiteral("BCO_VAL_COB"), QStringLiteral("TX. Cobrança"), 7, true);
    m_def.AddCampo(QStringLiteral("BCO_VAL_DOC"), QStringLiteral("Tx de DOC"), 7, true);
    m_def.AddCampo(QStringLiteral("BCO_VAL_DEP"), QStringLiteral("Tx p/Depósito"), 7, true);
    // These two start as not visible and therefore optional. GravaRegistro switches their visible
    // flag with chkDocDiferenciado, so they become required only while the box is ticked.
    m_def.AddCampo(QStringLiteral("BCO_VAL_DOC_INT"), QStringLiteral("Valor do DOC diferenciado"), 7, false);
    m_def.AddCampo(QStringLiteral("BCO_NUM_CONV_DOC"), QStringLiteral("Nº do convênio do DOC diferenciado"), 1, false);
    static const std::pair<const char *, int> outros[] = {
        {"AGE_ISN_DOC", 3}, {"BCO_NUM_CC_DOC", 1}, {"BCO_NUM_DV_DOC", 1}, {"BCO_NUM_CONV", 1}, {"BCO_NUM_CAR", 1},
        {"BCO_DES_VAR_CTR", 1}, {"BCO_NUM_SEQ_ATU_ARQ", 3}, {"BCO_TIP_NUM", 2}, {"BCO_NUM_INI", 1},
        {"BCO_NUM_FIM", 1}, {"BCO_NUM_ATU", 1}, {"BCO_COD_NN", 3}, {"BCO_TIP_COB_REG", 2},
        {"BCO_TIP_COB_SINCO", 2}, {"BCO_NUM_INSC", 1}, {"BCO_COD_COMP", 1}, {"BCO_DES_MOD", 1},
        {"BCO_DES_CPF_CNPJ_CED", 1}, {"BCO_DES_COD_CED", 1}, {"BCO_NOM_CED", 1}, {"BCO_DES_END_CED", 1},
        {"BCO_NUM_LARG_COD_BAR", 2}, {"BCO_QTD_DIAS", 2}, {"BCO_QTD_DIAS_PROT", 3}, {"BCO_DES_ACEITE", 1},
        {"BCO_DES_ESP", 1}, {"BCO_DES_USO_BCO", 1}, {"BCO_TIP_PRE_IMP", 2}, {"BCO_TIP_IMP", 2},
        {"BCO_TIP_DVNS", 2}, {"BCO_DES_TIT_VIA_SAC", 1}, {"BCO_DES_LIN1_VIA_SAC", 1}, {"BCO_DES_LIN2_VIA_SAC", 1},
        {"BCO_COD_COR", 3}, {"BCO_COD_AGE_COR", 3}, {"BCO_DES_CTA_BCO_COR", 1}, {"BCO_NUM_CAR_BCO_COR", 3},
    };
    // These columns are never reported as missing, so their own names serve as labels.
    for (const auto &[nome, tipo] : outros)
        m_def.AddCampo(QLatin1String(nome), QLatin1String(nome), tipo, false);
    // Called after the last AddCampo, when the table, the key and the full set of columns are
    // known.
    m_def.MontaUpdateSQL();
    qryPrincipal.sql(QStringLiteral("Select * from TAB_BCO Where BCO_ISN = :pBcoIsn"));
    // Each size equals the number given to the editor bound to the same field, such as 25 for
    // BCO_NOM and edtNome. Change the two together.
    for (const auto &[nome, tamanho] : std::initializer_list<std::pair<const char *, int>>{
             {"BCO_NOM", 25}, {"BCO_NUM_CONV_DOC", 10}, {"BCO_NUM_CC_DOC", 10}, {"BCO_NUM_DV_DOC", 1},
             {"BCO_NUM_CONV", 10}, {"BCO_NUM_CAR", 10}, {"BCO_DES_VAR_CTR", 10}, {"BCO_DES_ACEITE", 3},
             {"BCO_DES_ESP", 10}, {"BCO_DES_USO_BCO", 10}, {"BCO_DES_END_CED", 255}, {"BCO_DES_LIN1_VIA_SAC", 100},
             {"BCO_DES_LIN2_VIA_SAC", 100}})
        qryPrincipal.fieldByName(QLatin1String(nome)).size = tamanho;

    // ---- editors, in three pages
    pgcBanco = new QTabWidget(pnDados);
    pgcBanco->setObjectName(QStringLiteral("pgcBanco"));
    auto *tsGeral = new QWidget(pgcBanco);
    auto *tsCobranca = new QWidget(pgcBanco);
    auto *tsDocumento = new QWidget(pgcBanco);
    tsGeral->setObjectName(QStringLiteral("tsGeral"));
    tsCobranca->setObjectName(QStringLiteral("tsCobranca"));
    tsDocumento->setObjectName(QStringLiteral("tsDocumento"));
    pgcBanco->addTab(tsGeral, QStringLiteral("Banco"));
    pgcBanco->addTab(tsCobranca, QStringLiteral("Cobrança"));
    pgcBanco->addTab(tsDocumento, QStringLiteral("Documento"));
    auto *dados = new QVBoxLayout(pnDados);
    dados->setContentsMargins(0, 0, 0, 0);
    dados->addWidget(pgcBanco);

    // Bank, fees and DOC
    edtCodigo = fgEditorRegistro("edtCodigo", 3, tsGeral);
    edtNome = fgEditorRegistro("edtNome", 25, tsGeral);
    edtTxCobranca = fgEditorRegistro("edtTxCobranca", 0, tsGeral);
    edtTxDoc = fgEditorRegistro("edtTxDoc", 0, tsGeral);
    edtTxDeposito = fgEditorRegistro("edtTxDeposito", 0, tsGeral);
    chkDocDiferenciado = fgMarcaRegistro("chkDocDiferenciado", QStringLiteral("DOC diferenciado para clientes do banco"), tsGeral);
    edtValorDocInt = fgEditorRegistro("edtValorDocInt", 0, tsGeral);
    edtConvenioDoc = fgEditorRegistro("edtConvenioDoc", 10, tsGeral);
    auto *grpContaDoc = new QGroupBox(QStringLiteral("Dados para Conta de DOC"), tsGeral);
    grpContaDoc->setObjectName(QStringLiteral("grpContaDoc"));
    cbxAgenciaDoc = lista("cbxAgenciaDoc", grpContaDoc);
    edtContaDoc = fgEditorRegistro("edtContaDoc", 10, grpContaDoc);
    edtDvContaDoc = fgEditorRegistro("edtDvContaDoc", 1, grpContaDoc);
    edtDvContaDoc->setMaximumWidth(30);
    auto *contaDoc = new QGridLayout(grpContaDoc);
    contaDoc->addWidget(rotulo(QStringLiteral("Agência:"), grpContaDoc), 0, 0);
    contaDoc->addWidget(cbxAgenciaDoc, 0, 1, 1, 3);
    par(contaDoc, 1, 0, QStringLiteral("Conta:"), edtContaDoc);
    par(contaDoc, 1, 2, QStringLiteral("DV:"), edtDvContaDoc);
    auto *grpCorrespondente = new QGroupBox(QStringLiteral("Dados banco correspondente"), tsGeral);
    grpCorrespondente->setObjectName(QStringLiteral("grpCorrespondente"));
    cbxBancoCorrespondente = lista("cbxBancoCorrespondente", grpCorrespondente);
    cbxAgenciaCorrespondente = lista("cbxAgenciaCorrespondente", grpCorrespondente);
    edtContaCorrespondente = fgEditorRegistro("edtContaCorrespondente", 20, grpCorrespondente);
    edtCarteiraCorrespondente = fgEditorRegistro("edtCarteiraCorrespondente", 9, grpCorrespondente);
    auto *correspondente = new QFormLayout(grpCorrespondente);
    correspondente->addRow(QStringLiteral("Banco:"), cbxBancoCorrespondente);
    correspondente->addRow(QStringLiteral("Agência:"), cbxAgenciaCorrespondente);
    correspondente->addRow(QStringLiteral("Conta:"), edtContaCorrespondente);
    correspondente->addRow(QStringLiteral("Carteira:"), edtCarteiraCorrespondente);
    auto *geral = new QGridLayout(tsGeral);
    par(geral, 0, 0, QStringLiteral("Código:"), edtCodigo);
    par(geral, 0, 2, QStringLiteral("Nome:"), edtNome);
    par(geral, 1, 0, QStringLiteral("TX. Cobrança:"), edtTxCobranca);
    par(geral, 1, 2, QStringLiteral("Tx de DOC:"), edtTxDoc);
    par(geral, 2, 0, QStringLiteral("Tx p/Depósito:"), edtTxDeposito);
    geral->addWidget(chkDocDiferenciado, 3, 0, 1, 4);
    par(geral, 4, 0, QStringLiteral("Valor:"), edtValorDocInt);
    par(geral, 4, 2, QStringLiteral("Nº Convênio:"), edtConvenioDoc);
    geral->addWidget(grpContaDoc, 5, 0, 1, 4);
    geral->addWidget(grpCorrespondente, 6, 0, 1, 4);
    geral->setRowStretch(7, 1);

    // Collection documents
    edtConvenio = fgEditorRegistro("edtConvenio", 10, tsCobranca);
    edtCarteira = fgEditorRegistro("edtCarteira", 10, tsCobranca);
    edtVariacao = fgEditorRegistro("edtVariacao", 10, tsCobranca);
    edtSeqArquivo = fgEditorRegistro("edtSeqArquivo", 9, tsCobranca);
    chkCobrancaRegistrada = fgMarcaRegistro("chkCobrancaRegistrada", QStringLiteral("Cobrança registrada"), tsCobranca);
    lblSistemaCobranca = rotulo(QStringLiteral("Sistema Cobrança:"), tsCobranca, "lblSistemaCobranca");
    cbxSistemaCobranca = lista("cbxSistemaCobranca", tsCobranca);
    // The position in this list is the value stored in BCO_TIP_COB_SINCO: 0, 1 and 2 in this
    // order. Reordering or inserting an item would change the meaning of rows already saved.
    cbxSistemaCobranca->addItems({QStringLiteral("SICOB"), QStringLiteral("SINCO"), QStringLiteral("SIGCB")});
    lblCodTransmissao = rotulo(QStringLiteral("Cód. Transmissão:"), tsCobranca, "lblCodTransmissao");
    edtCodTransmissao = fgEditorRegistro("edtCodTransmissao", 20, tsCobranca);
    lblCodComplemento = rotulo(QStringLiteral("Cód. Complemento:"), tsCobranca, "lblCodComplemento");
    edtCodComplemento = fgEditorRegistro("edtCodComplemento", 20, tsCobranca);
    lblModalidade = rotulo(QStringLiteral("Modalidade:"), tsCobranca, "lblModalidade");
    edtModalidade = fgEditorRegistro("edtModalidade", 10, tsCobranca);
    chkControlaNumeracao = fgMarcaRegistro("chkControlaNumeracao", QStringLiteral("Controla Numeração"), tsCobranca);
    grpNossoNumero = new QGroupBox(tsCobranca);
    grpNossoNumero->setObjectName(QStringLiteral("grpNossoNumero"));
    edtNNInicial = fgEditorRegistro("edtNNInicial", 20, grpNossoNumero);
    edtNNFinal = fgEditorRegistro("edtNNFinal", 20, grpNossoNumero);
    edtNNAtual = fgEditorRegistro("edtNNAtual", 20, grpNossoNumero);
    lblPrefixoNN = rotulo(QStringLiteral("Prefixo Nosso Número:"), grpNossoNumero, "lblPrefixoNN");
    edtPrefixoNN = fgEditorRegistro("edtPrefixoNN", 9, grpNossoNumero);
    auto *nossoNumero = new QGridLayout(grpNossoNumero);
    par(nossoNumero, 0, 0, QStringLiteral("Nosso número inicial:"), edtNNInicial);
    par(nossoNumero, 0, 2, QStringLiteral("Nosso número final:"), edtNNFinal);
    par(nossoNumero, 1, 0, QStringLiteral("Nosso número atual:"), edtNNAtual);
    // Placed by hand instead of through par because AtualizaNossoNumero enables and disables this
    // label together with its editor, so a pointer to it is needed.
    nossoNumero->addWidget(lblPrefixoNN, 1, 2);
    nossoNumero->addWidget(edtPrefixoNN, 1, 3);
    edtLarguraCodBarras = fgEditorRegistro("edtLarguraCodBarras", 4, tsCobranca);
    edtDiasDevolucao = fgEditorRegistro("edtDiasDevolucao", 3, tsCobranca);
    edtDiasProtesto = fgEditorRegistro("edtDiasProtesto", 3, tsCobranca);
    edtDiasProtesto->setMaximumWidth(50);
    chkPreImpresso = fgMarcaRegistro("chkPreImpresso", QStringLiteral("Utiliza pré-impresso"), tsCobranca);
    chkPreImpresso->setEnabled(false);
    chkImpressaoBanco = fgMarcaRegistro("chkImpressaoBanco", QStringLiteral("Impressão pelo banco"), tsCobranca);
    chkDvNossoNumero = fgMarcaRegistro("chkDvNossoNumero", QStringLiteral("Utiliza DV em nosso número"), tsCobranca);
    auto *protesto = new QHBoxLayout;
    protesto->addWidget(edtDiasProtesto);
    protesto->addWidget(rotulo(QStringLiteral("dias"), tsCobranca));
    protesto->addStretch();
    auto *cobranca = new QGridLayout(tsCobranca);
    // The counter is raised in the last call of each grid row, so a new row can be inserted
    // without renumbering those below. A widget added after that call would land on the next row.
    int linha = 0;
    par(cobranca, linha, 0, QStringLiteral("Nº Convênio:"), edtConvenio);
    par(cobranca, linha++, 2, QStringLiteral("Nº Carteira:"), edtCarteira);
    par(cobranca, linha, 0, QStringLiteral("Variação Carteira:"), edtVariacao);
    par(cobranca, linha++, 2, QStringLiteral("Próximo sequencial p/arquivo:"), edtSeqArquivo);
    cobranca->addWidget(lblSistemaCobranca, linha, 0);
    cobranca->addWidget(cbxSistemaCobranca, linha, 1);
    cobranca->addWidget(chkCobrancaRegistrada, linha++, 2, 1, 2);
    cobranca->addWidget(lblCodTransmissao, linha, 0);
    cobranca->addWidget(edtCodTransmissao, linha, 1);
    cobranca->addWidget(lblCodComplemento, linha, 2);
    cobranca->addWidget(edtCodComplemento, linha++, 3);
    cobranca->addWidget(lblModalidade, linha, 0);
    cobranca->addWidget(edtModalidade, linha, 1);
    par(cobranca, linha++, 2, QStringLiteral("Largura cód. barras:"), edtLarguraCodBarras);
    cobranca->addWidget(chkControlaNumeracao, linha++, 0, 1, 4);
    cobranca->addWidget(grpNossoNumero, linha++, 0, 1, 4);
    par(cobranca, linha, 0, QStringLiteral("Dias Devolucao:"), edtDiasDevolucao);
    cobranca->addWidget(rotulo(QStringLiteral("Protestar por"), tsCobranca), linha, 2);
    cobranca->addLayout(protesto, linha++, 3);
    cobranca->addWidget(chkPreImpresso, linha, 0, 1, 2);
    cobranca->addWidget(chkImpressaoBanco, linha, 2);
    cobranca->addWidget(chkDvNossoNumero, linha++, 3);
    cobranca->setRowStretch(linha, 1);

    // The document and its assignor
    edtCpfCnpjCedente = fgEditorRegistro("edtCpfCnpjCedente", 18, tsDocumento);
    edtCodigoCedente = fgEditorRegistro("edtCodigoCedente", 30, tsDocumento);
    edtNomeCedente = fgEditorRegistro("edtNomeCedente", 60, tsDocumento);
    edtEnderecoCedente = fgEditorRegistro("edtEnderecoCedente", 255, tsDocumento);
    edtAceite = fgEditorRegistro("edtAceite", 3, tsDocumento);
    edtEspecie = fgEditorRegistro("edtEspecie", 10, tsDocumento);
    edtUsoBanco = fgEditorRegistro("edtUsoBanco", 10, tsDocumento);
    edtTituloViaSacado = fgEditorRegistro("edtTituloViaSacado", 100, tsDocumento);
    edtLinha1ViaSacado = fgEditorRegistro("edtLinha1ViaSacado", 100, tsDocumento);
    edtLinha2ViaSacado = fgEditorRegistro("edtLinha2ViaSacado", 100, tsDocumento);
    auto *documento = new QFormLayout(tsDocumento);
    documento->addRow(QStringLiteral("CPF/CNPJ Cedente:"), edtCpfCnpjCedente);
    documento->addRow(QStringLiteral("Código do cedente:"), edtCodigoCedente);
    documento->addRow(QStringLiteral("Nome do cedente:"), edtNomeCedente);
    documento->addRow(QStringLiteral("End. Cedente:"), edtEnderecoCedente);
    documento->addRow(QStringLiteral("Aceite"), edtAceite);
    documento->addRow(QStringLiteral("Espécie"), edtEspecie);
    documento->addRow(QStringLiteral("Uso do banco:"), edtUsoBanco);
    documento->addRow(QStringLiteral("Título da via sacado:"), edtTituloViaSacado);
    documento->addRow(new QLabel(QStringLiteral("Linha 1 cabeçalho documento - via sacado"), tsDocumento));
    documento->addRow(edtLinha1ViaSacado);
    documento->addRow(new QLabel(QStringLiteral("Linha 2 cabeçalho documento - via sacado"), tsDocumento));
    documento->addRow(edtLinha2ViaSacado);

    // ---- binding
    const std::pair<QWidget *, const char *> ligacoes[] = {
        {edtCodigo, "BCO_NUM"}, {edtNome, "BCO_NOM"}, {edtTxCobranca, "BCO_VAL_COB"}, {edtTxDoc, "BCO_VAL_DOC"},
        {edtTxDeposito, "BCO_VAL_DEP"}, {edtValorDocInt, "BCO_VAL_DOC_INT"}, {edtConvenioDoc, "BCO_NUM_CONV_DOC"},
        {edtContaDoc, "BCO_NUM_CC_DOC"}, {edtDvContaDoc, "BCO_NUM_DV_DOC"}, {edtConvenio, "BCO_NUM_CONV"},
        {edtCarteira, "BCO_NUM_CAR"}, {edtVariacao, "BCO_DES_VAR_CTR"}, {edtSeqArquivo, "BCO_NUM_SEQ_ATU_ARQ"},
        {chkControlaNumeracao, "BCO_TIP_NUM"}, {edtNNInicial, "BCO_NUM_INI"}, {edtNNFinal, "BCO_NUM_FIM"},
        {edtNNAtual, "BCO_NUM_ATU"}, {edtPrefixoNN, "BCO_COD_NN"}, {chkCobrancaRegistrada, "BCO_TIP_COB_REG"},
        {edtCodTransmissao, "BCO_NUM_INSC"}, {edtCodComplemento, "BCO_COD_COMP"}, {edtModalidade, "BCO_DES_MOD"},
        {edtCodigoCedente, "BCO_DES_COD_CED"}, {edtNomeCedente, "BCO_NOM_CED"}, {edtEnderecoCedente, "BCO_DES_END_CED"},
        {edtLarguraCodBarras, "BCO_NUM_LARG_COD_BAR"}, {edtDiasDevolucao, "BCO_QTD_DIAS"},
        {edtDiasProtesto, "BCO_QTD_DIAS_PROT"}, {edtAceite, "BCO_DES_ACEITE"}, {edtEspecie, "BCO_DES_ESP"},
        {edtUsoBanco, "BCO_DES_USO_BCO"}, {chkPreImpresso, "BCO_TIP_PRE_IMP"}, {chkImpressaoBanco, "BCO_TIP_IMP"},
        {chkDvNossoNumero, "BCO_TIP_DVNS"}, {edtTituloViaSacado, "BCO_DES_TIT_VIA_SAC"},
        {edtLinha1ViaSacado, "BCO_DES_LIN1_VIA_SAC"}, {edtLinha2ViaSacado, "BCO_DES_LIN2_VIA_SAC"},
        {edtContaCorrespondente, "BCO_DES_CTA_BCO_COR"}, {edtCarteiraCorrespondente, "BCO_NUM_CAR_BCO_COR"},
    };
    // Absent from the table are chkDocDiferenciado, edtCpfCnpjCedente and the four combos.
    // IniciaOperacao and the methods it calls load them, and GravaRegistro writes them back; a new
    // editor must be either listed here or handled in both places.
    for (const auto &[widget, campo] : ligacoes)
        binder->bind(widget, QLatin1String(campo));

    // ---- rules
    for (QLineEdit *e : {edtSeqArquivo, edtDiasDevolucao, edtDiasProtesto, edtCpfCnpjCedente})
        fgAceitaTeclas(e, digito);
    // The typed code decides which editors apply, so the rules run again when the field is left.
    // The DOC fee triggers them too, because for code 237 the transmission code depends on it.
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] { AtualizaCamposBanco(); });
    connect(edtTxDoc, &QLineEdit::editingFinished, this, [this] { AtualizaCamposBanco(); });
    // Uses toggled, which also fires when the box is changed by code, so the numbering group
    // follows a loaded record as well as a click.
    connect(chkControlaNumeracao, &QCheckBox::toggled, this, [this] { AtualizaNossoNumero(); });
    // Uses clicked, which setChecked does not emit. IniciaOperacao can then set the box from the
    // record without running the handler that writes to the data set.
    connect(chkDocDiferenciado, &QCheckBox::clicked, this, [this] { chkDocDiferenciadoClick(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex; code that
    // selects a bank has to call the loader itself, as CarregaBancosCorrespondentes does.
    connect(cbxBancoCorrespondente, &QComboBox::activated, this, [this] { CarregaAgenciasCorrespondente(); });
    // editingFinished arrives while the focus is already moving to another widget, so taking it
    // back at once could be undone. The zero timer waits until the current event is finished, and
    // it is dropped if the editor no longer exists.
    connect(edtCpfCnpjCedente, &QLineEdit::editingFinished, this, [this] {
        if (!VerificaCpfCnpj())
            QTimer::singleShot(0, edtCpfCnpjCedente, qOverload<>(&QWidget::setFocus));
    });
    // The same delayed return of focus as for the CPF/CNPJ, here for a refused protest period.
    connect(edtDiasProtesto, &QLineEdit::editingFinished, this, [this] {
        if (!VerificaProtesto())
            QTimer::singleShot(0, edtDiasProtesto, qOverload<>(&QWidget::setFocus));
    });

    QWidget *ordem[] = {edtCodigo, edtNome, edtTxCobranca, edtTxDoc, edtTxDeposito, chkDocDiferenciado, edtValorDocInt,
                        edtConvenioDoc, cbxAgenciaDoc, edtContaDoc, edtDvContaDoc, cbxBancoCorrespondente,
                        cbxAgenciaCorrespondente, edtContaCorrespondente, edtCarteiraCorrespondente};
    // Links each editor to the one before it, hence the start at 1. Only editors of the first page
    // are in the chain, in the order they are meant to be filled in.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

TfrmCadastroBancos::~TfrmCadastroBancos() = default;

int TfrmCadastroBancos::NumeroBanco() const
{
    // Reads the editor, not the data set, so the rules follow what is on screen. "033" gives 33,
    // and an empty field gives 0, which matches none of the codes tested.
    return fgSomenteNumeros(edtCodigo->text()).toInt();
}

void TfrmCadastroBancos::showEvent(QShowEvent *event)
{
    TfrmCadPadrao::showEvent(event);
    // Applies the visibility and enabling rules again each time the window is shown, for whatever
    // code it then holds.
    AtualizaCamposBanco();
}

// Loads the window for an insert or for the bank in BcoIsn. The query is opened first, then the
// editors filled by hand, then the row is put in insert or edit state, and last the bound editors
// are refreshed and the rules applied. BcoIsn must be set before the call when a bank is to be
// changed.
void TfrmCadastroBancos::IniciaOperacao(int operacao)
{
    m_operacao = operacao;
    try {
        qryPrincipal.close();
        // An insert opens the query with the key -1, intended to match no row, so that append
        // works on an empty set.
        qryPrincipal.param(QStringLiteral("pBcoIsn")) = operacao == opInclusao ? -1 : BcoIsn;
        qryPrincipal.open();

        // The box has no column of its own: it is ticked when the special DOC value is not null. A
        // stored 0.00 therefore counts as ticked, which is why ticking the box later writes a
        // zero.
        chkDocDiferenciado->setChecked(!qryPrincipal.value(QStringLiteral("BCO_VAL_DOC_INT")).isNull());
        CarregaAgenciasDoc();

        const QVariant sistema = qryPrincipal.value(QStringLiteral("BCO_TIP_COB_SINCO"));
        // A null or a value outside 0 to 2 selects nothing, since only the three list positions
        // have a meaning.
        cbxSistemaCobranca->setCurrentIndex(sistema.isNull() || sistema.toInt() < 0 || sistema.toInt() > 2
                                                ? -1 : sistema.toInt());

        if (operacao == opInclusao) {
            stxOperacao->setText(QStringLiteral("Inclusão"));
            qryPrincipal.append();
            bbtGravar->setEnabled(true);
            CarregaBancosCorrespondentes(true);
            edtCpfCnpjCedente->clear();
        } else {
            stxOperacao->setText(QStringLiteral("Alteração"));
            qryPrincipal.edit();
            // Here bbtGravar is disabled, while an insert enables it.
            bbtGravar->setEnabled(false);
            CarregaBancosCorrespondentes(false);
            const QString cpfCnpj = qryPrincipal.text(QStringLiteral("BCO_DES_CPF_CNPJ_CED"));
            // The column holds digits only, so the punctuation is added for display; an empty
            // column skips the formatting and leaves the editor blank.
            edtCpfCnpjCedente->setText(cpfCnpj.isEmpty() ? QString() : fgFormataCpfCnpj(cpfCnpj));
        }
    } catch (const std::exception &e) {
        // A failure is reported and the method goes on, so the editors and rules still settle on
        // whatever was loaded.
        fgRegistraErroBanco(e, 3);
    }
    // The refresh has to come before the three rule methods, because they read the code and the
    // boxes from the editors. Running them earlier would apply the rules of the previously shown
    // bank.
    binder->refresh();
    AtualizaDocDiferenciado();
    AtualizaNossoNumero();
    AtualizaCamposBanco();
    pgcBanco->setCurrentIndex(0);
    edtCodigo->setFocus();
}

void TfrmCadastroBancos::CarregaAgenciasDoc()
{
    cbxAgenciaDoc->clear();
    // A separate query on the same database leaves the row open in qryPrincipal undisturbed. On an
    // insert the key is still null, so the filter receives 0.
    Query q(qryPrincipal.databaseName());
    q.sql(QStringLiteral("Select AGE_ISN, AGE_NOM, AGE_NUM, AGE_NUM_DV From TAB_AGE             Where BCO_ISN = :pBcoIsn "));
    q.param(QStringLiteral("pBcoIsn")) = qryPrincipal.value(QStringLiteral("BCO_ISN")).toInt();
    q.open();
    for (; !q.eof(); q.next())
        cbxAgenciaDoc->addItem(textoAgencia(q), q.field(QStringLiteral("AGE_ISN")).asInteger());
    const QVariant doc = qryPrincipal.value(QStringLiteral("AGE_ISN_DOC"));
    // A null agency, or one that is not in the list, ends up as -1, shown as no selection.
    cbxAgenciaDoc->setCurrentIndex(doc.isNull() ? -1 : cbxAgenciaDoc->findData(doc.toInt()));
}

void TfrmCadastroBancos::CarregaBancosCorrespondentes(bool inclusao)
{
    cbxBancoCorrespondente->clear();
    // The first item carries 0, which the rest of the form reads as no correspondent bank. Its
    // caption is "< Nenhum >" on an insert and blank on a change.
    cbxBancoCorrespondente->addItem(inclusao ? QStringLiteral("< Nenhum >") : QString(), 0);
    Query q(qryPrincipal.databaseName());
    q.sql(QStringLiteral("Select BCO_ISN, BCO_NOM from TAB_BCO Order by BCO_NOM "));
    q.open();
    for (; !q.eof(); q.next())
        cbxBancoCorrespondente->addItem(q.field(QStringLiteral("BCO_NOM")).asString(),
                                        q.field(QStringLiteral("BCO_ISN")).asInteger());
    const int cor = qryPrincipal.value(QStringLiteral("BCO_COD_COR")).toInt();
    // A null column becomes 0 and is not searched for. If the saved bank is not found, item 0 is
    // selected too, so saving then clears both correspondent columns.
    const int i = cor > 0 ? cbxBancoCorrespondente->findData(cor) : -1;
    cbxBancoCorrespondente->setCurrentIndex(i < 0 ? 0 : i);
    // Selecting by code does not emit activated, so the agencies are loaded by this direct call.
    CarregaAgenciasCorrespondente();
}

void TfrmCadastroBancos::CarregaAgenciasCorrespondente()
{
    cbxAgenciaCorrespondente->clear();
    const int banco = cbxBancoCorrespondente->currentData().toInt();
    // With item 0 chosen the agency list stays completely empty, without even the blank entry.
    if (banco <= 0)
        return;
    try {
        // The blank entry lets a bank be chosen without an agency; its 0 is saved as null.
        cbxAgenciaCorrespondente->addItem(QString(), 0);
        Query q(qryPrincipal.databaseName());
        // Agencies whose name is blank or null are left out, since the list would have nothing to
        // show for them.
        q.sql(QStringLiteral("Select age_isn, age_nom from tab_age where bco_isn = :pBcoisn and age_nom <> ' ' "
                             "order by age_nom "));
        q.param(QStringLiteral("pBcoisn")) = banco;
        q.open();
        // Columns are read by position: 0 is age_isn and 1 is age_nom, so the order in the SELECT
        // must not change alone.
        for (; !q.eof(); q.next())
            cbxAgenciaCorrespondente->addItem(q.field(1).asString(), q.field(0).asInteger());
        const int agencia = qryPrincipal.value(QStringLiteral("BCO_COD_AGE_COR")).toInt();
        // findData gives -1 when the saved agency belongs to another bank, and max turns that into
        // 0, the blank entry. That is what happens after the user picks a different bank.
        if (agencia > 0)
            cbxAgenciaCorrespondente->setCurrentIndex(std::max(0, cbxAgenciaCorrespondente->findData(agencia)));
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

// Sets which editors apply to the code typed. It can be called at any time and as often as needed,
// because it works everything out again from the current state.
void TfrmCadastroBancos::AtualizaCamposBanco()
{
    const int numero = NumeroBanco();
    const bool caixa = numero == 104;
    lblSistemaCobranca->setVisible(caixa);
    cbxSistemaCobranca->setVisible(caixa);
    // The selection is dropped together with the combo, so a choice made under code 104 does not
    // linger unseen after the code is changed.
    if (!caixa)
        cbxSistemaCobranca->setCurrentIndex(-1);

    bool transmissao = false;
    bool complemento = false;
    // Code 33 enables both editors. Code 237 enables only the transmission code, and only with a
    // DOC fee above zero: null or 0.00 leaves it disabled. Any other code disables both.
    if (numero == 33) {
        transmissao = complemento = true;
    } else if (numero == 237) {
        const QVariant doc = qryPrincipal.value(QStringLiteral("BCO_VAL_DOC"));
        transmissao = !doc.isNull() && doc.value<Currency>().raw() > 0;
    }
    lblCodTransmissao->setEnabled(transmissao);
    edtCodTransmissao->setEnabled(transmissao);
    lblCodComplemento->setEnabled(complemento);
    edtCodComplemento->setEnabled(complemento);
    lblModalidade->setEnabled(numero == 1);
    edtModalidade->setEnabled(numero == 1);
    // The prefix rule also depends on the bank's code, so it has to be applied again here.
    AtualizaNossoNumero();
}

void TfrmCadastroBancos::AtualizaNossoNumero()
{
    const bool controla = chkControlaNumeracao->isChecked();
    grpNossoNumero->setEnabled(controla);
    // The prefix needs both conditions: numbering under control and code 399. With the box
    // unticked it is disabled whatever the code.
    const bool prefixo = controla && NumeroBanco() == 399;
    lblPrefixoNN->setEnabled(prefixo);
    edtPrefixoNN->setEnabled(prefixo);
}

// Changes only what is enabled and leaves the data alone, so IniciaOperacao can call it while
// loading a record.
void TfrmCadastroBancos::AtualizaDocDiferenciado()
{
    edtValorDocInt->setEnabled(chkDocDiferenciado->isChecked());
    edtConvenioDoc->setEnabled(chkDocDiferenciado->isChecked());
}

void TfrmCadastroBancos::chkDocDiferenciadoClick()
{
    AtualizaDocDiferenciado();
    // Field values may be changed only while the row is being edited or inserted; in another state
    // the click affects just the enabling.
    if (qryPrincipal.state() != DataSet::State::Edit && qryPrincipal.state() != DataSet::State::Insert)
        return;
    if (chkDocDiferenciado->isChecked()) {
        // Null means "not ticked" when the record is read back, so ticking stores a zero in place
        // of null. A value that is already there is kept.
        if (qryPrincipal.value(QStringLiteral("BCO_VAL_DOC_INT")).isNull())
            qryPrincipal.setValue(QStringLiteral("BCO_VAL_DOC_INT"), QVariant::fromValue(Currency()));
    } else {
        // Unticking discards both the value and the agreement number, so ticking again starts from
        // zero and an empty number.
        qryPrincipal.setValue(QStringLiteral("BCO_VAL_DOC_INT"), QVariant());
        qryPrincipal.setValue(QStringLiteral("BCO_NUM_CONV_DOC"), QVariant());
    }
    // The values were set in the data set, not in the editors, so the window has to be brought up
    // to date.
    binder->refresh();
}

// Decides by the number of digits: 11 are checked as CPF and 14 as CNPJ. A blank field passes,
// since the document is optional. Any other length, such as "12345", gets the message and is
// cleared, so leaving the field again is then accepted.
bool TfrmCadastroBancos::VerificaCpfCnpj()
{
    const QString texto = edtCpfCnpjCedente->text();
    if (texto.trimmed().isEmpty())
        return true;
    const QString digitos = fgSomenteNumeros(texto);
    // The text is rewritten with its punctuation before the check, so the user sees the formatted
    // number even when the digits are refused.
    edtCpfCnpjCedente->setText(fgFormataCpfCnpj(digitos));
    if (digitos.size() == 11)
        return fgValidaCPF(digitos);
    if (digitos.size() == 14)
        return fgValidaCNPJ(digitos);
    ui::showMessage(QStringLiteral("CPF/CNPJ inválido !!"), kErro, ui::Icon::Error);
    edtCpfCnpjCedente->clear();
    return false;
}

bool TfrmCadastroBancos::ProtestoValido() const
{
    const QString texto = edtDiasProtesto->text().trimmed();
    // Empty, "0" and numbers from 5 up pass: "05" is read as 5 and accepted, "3" is refused. The
    // zero is compared as text, so "00" is refused.
    return texto.isEmpty() || texto == u"0" || texto.toInt() >= 5;
}

bool TfrmCadastroBancos::VerificaProtesto()
{
    if (ProtestoValido())
        return true;
    // Remembers the refused text so that GravaRegistro can refuse the same text again without
    // repeating the message.
    m_protestoRecusado = edtDiasProtesto->text();
    ui::showMessage(QStringLiteral("Informe um número superior ou igual a 5 para o campo \"PROTESTAR POR\", ou informe "
                                   "ZERO caso não queira o protesto "),
                    kAtencao, ui::Icon::Error);
    return false;
}

// Completes the row with what is not bound to a field, checks it and posts it. The steps depend on
// each other: the key precedes the duplicate check, and the visible flags and values precede the
// required check. Returns false on any refusal or error, with the row still open, so the user can
// correct it and save again.
bool TfrmCadastroBancos::GravaRegistro()
{
    try {
        // The protest period is checked on leaving its field; a save reached without leaving
        // it (a shortcut key) is checked here, with the message shown once per refused text.
        if (!ProtestoValido()) {
            if (edtDiasProtesto->text() != m_protestoRecusado)
                VerificaProtesto();
            // The save stops even when the message was skipped because this text had been refused
            // before.
            throw Parada{QStringLiteral("Prazo de protesto recusado")};
        }
        // The key is drawn only for a new row, and before the duplicate check, which receives it
        // along with the code. The row stays in insert state after a refusal, so a further attempt
        // draws another key.
        if (qryPrincipal.state() == DataSet::State::Insert)
            qryPrincipal.setValue(QStringLiteral("BCO_ISN"), fgPegaProximoIsn(QStringLiteral("BCO")));
        // The check for a repeated code runs only while this parameter is on.
        if (gPr2TipCritCodBco
            && fgExisteNumeroBanco(qryPrincipal.value(QStringLiteral("BCO_NUM")).toInt(),
                                   qryPrincipal.value(QStringLiteral("BCO_ISN")).toInt())) {
            const QString texto = QStringLiteral("Já existe banco cadastrado com o código informado !!");
            ui::showMessage(texto, kAtencao, ui::Icon::Error);
            throw Parada{texto};
        }
        const bool docDiferenciado = chkDocDiferenciado->isChecked();
        // The required check further down looks at visible fields, so these flags make the value
        // and the agreement number mandatory exactly when the box is ticked.
        qryPrincipal.fieldByName(QStringLiteral("BCO_VAL_DOC_INT")).visible = docDiferenciado;
        qryPrincipal.fieldByName(QStringLiteral("BCO_NUM_CONV_DOC")).visible = docDiferenciado;
        if (!docDiferenciado) {
            // Writes the nulls here too, because the box may be unticked without its click handler
            // having run, as after loading a record.
            qryPrincipal.setValue(QStringLiteral("BCO_VAL_DOC_INT"), QVariant());
            qryPrincipal.setValue(QStringLiteral("BCO_NUM_CONV_DOC"), QVariant());
        }

        // Having no agency selected leaves the column as it is; the list offers no entry that
        // stands for "none".
        if (const int agencia = cbxAgenciaDoc->currentData().toInt(); cbxAgenciaDoc->currentIndex() >= 0 && agencia > 0)
            qryPrincipal.setValue(QStringLiteral("AGE_ISN_DOC"), agencia);

        switch (cbxSistemaCobranca->currentIndex()) {
        case 1:
        case 2:
            qryPrincipal.setValue(QStringLiteral("BCO_TIP_COB_SINCO"), cbxSistemaCobranca->currentIndex());
            break;
        case 0:
            // Position 0 is stored only under code 104 and becomes null under any other, so a
            // plain zero is not saved for a bank the choice does not apply to.
            qryPrincipal.setValue(QStringLiteral("BCO_TIP_COB_SINCO"), NumeroBanco() == 104 ? QVariant(0) : QVariant());
            break;
        default:
            break;
        }

        const int correspondente = cbxBancoCorrespondente->currentData().toInt();
        // Without a correspondent bank its agency has no meaning, so both columns are cleared
        // together.
        if (correspondente <= 0) {
            qryPrincipal.setValue(QStringLiteral("BCO_COD_COR"), QVariant());
            qryPrincipal.setValue(QStringLiteral("BCO_COD_AGE_COR"), QVariant());
        } else {
            const int agencia = cbxAgenciaCorrespondente->currentData().toInt();
            qryPrincipal.setValue(QStringLiteral("BCO_COD_COR"), correspondente);
            // The blank entry carries 0, which is stored as null instead of as a reference to an
            // agency 0.
            qryPrincipal.setValue(QStringLiteral("BCO_COD_AGE_COR"), agencia > 0 ? QVariant(agencia) : QVariant());
        }

        // Runs after the combos and flags have been copied to the row; earlier it would judge
        // values that are about to change.
        if (!fgVerificaCamposObrigatorios(qryPrincipal.fields()))
            throw Parada{QStringLiteral("Campos obrigatórios do banco não preenchidos")};

        // Only the digits are stored: "123.456.789-01" is saved as "12345678901", and a blank
        // field as null. IniciaOperacao puts the punctuation back.
        const QString cpfCnpj = fgSomenteNumeros(edtCpfCnpjCedente->text());
        qryPrincipal.setValue(QStringLiteral("BCO_DES_CPF_CNPJ_CED"), cpfCnpj.isEmpty() ? QVariant() : QVariant(cpfCnpj));
        return qryPrincipal.post();
    } catch (const Parada &p) {
        // The refusals above have a message of their own on screen, so here the text only goes to
        // the log.
        registraFalha(p.texto);
        return false;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, m_operacao == opInclusao ? 0 : 1);
        return false;
    }
}

// ---- TfrmCadastroAgencias ---------------------------------------------------------------

TfrmCadastroAgencias::TfrmCadastroAgencias(QWidget *parent)
    : DialogoRegistro(parent), qryAgencias(QStringLiteral("VELMARO")), qryBancos(QStringLiteral("VELMARO")),
      m_def(&qryAgencias)
{
    setObjectName(QStringLiteral("frmCadastroAgencias"));
    setWindowTitle(QStringLiteral("Cadastro de Agências"));
    qryAgencias.setObjectName(QStringLiteral("qryAgencias"));
    qryBancos.setObjectName(QStringLiteral("qryBancos"));

    m_def.Tabela = QStringLiteral("TAB_AGE");
    m_def.CampoChave = m_def.PegaCampo(m_def.AddCampo(QStringLiteral("AGE_ISN"), QString(), 3, false));
    // These columns have no label and are not visible, so the general required check does not
    // cover them; VerificaCodigo checks the code by hand.
    for (const auto &[nome, tipo] : std::initializer_list<std::pair<const char *, int>>{
             {"BCO_ISN", 3}, {"AGE_NUM", 3}, {"AGE_NUM_DV", 1}, {"AGE_COD_CAM_COMP", 1}, {"AGE_COD_CGC", 1},
             {"AGE_NOM", 1}, {"AGE_DES_END", 1}})
        m_def.AddCampo(QLatin1String(nome), QString(), tipo, false);
    m_def.MontaUpdateSQL();
    qryAgencias.sql(QStringLiteral("Select * From TAB_AGE Where AGE_ISN = :pAgeIsn"));
    qryBancos.sql(QStringLiteral("Select * from TAB_BCO Order by BCO_NOM"));

    // The panel is returned, and the label inside it comes back through the last argument.
    // IniciaOperacao writes the kind of operation there.
    QFrame *pnOperacao = ui::titlePanel(this, QStringLiteral("pnOperacao"), QStringLiteral("stxOperacao"),
                                        QStringLiteral("OPERAÇÃO"), &stxOperacao);

    dblkcbbBancos = lista("dblkcbbBancos", this);
    edtCodigo = fgEditorRegistro("edtCodigo", 4, this);
    edtDigito = fgEditorRegistro("edtDigito", 2, this);
    edtCamaraComp = fgEditorRegistro("edtCamaraComp", 3, this);
    // The mask has fourteen digit positions with fixed punctuation between them. GravaRegistro
    // extracts the digits again before storing.
    edtCnpj = new MaskEdit(QStringLiteral("99.999.999/9999-99;0;_"), this);
    edtCnpj->setObjectName(QStringLiteral("edtCnpj"));
    edtNome = fgEditorRegistro("edtNome", 60, this);
    edtEndereco = fgEditorRegistro("edtEndereco", 100, this);
    for (QLineEdit *e : {edtCodigo, edtDigito, edtCamaraComp})
        e->setMaximumWidth(60);
    fgAceitaTeclas(edtCodigo, [](QChar c) { return digito(c) || c == u'\b'; });
    fgAceitaTeclas(edtDigito, digitoOuX);
    fgAceitaTeclas(edtCamaraComp, digitoOuX);
    // Shows the code with at least four digits, so "12" becomes "0012". A blank field is left
    // blank, because padding it would turn it into "0000".
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodigo->text().trimmed().isEmpty())
            edtCodigo->setText(fgFormataZerosEsquerda(edtCodigo->text().trimmed().toInt(), 4));
    });

    bbtOk = fgBotaoRegistro("bbtOk", QStringLiteral("&Ok"), QStyle::SP_DialogOkButton, this);
    bbtGravar = fgBotaoRegistro("bbtGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(bbtOk, &QPushButton::clicked, this, [this] { bbtOkClick(); });
    connect(bbtGravar, &QPushButton::clicked, this, [this] { bbtGravarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *campos = new QGridLayout;
    campos->addWidget(rotulo(QStringLiteral("Banco:"), this), 0, 0);
    campos->addWidget(dblkcbbBancos, 0, 1, 1, 5);
    par(campos, 1, 0, QStringLiteral("Código:"), edtCodigo);
    par(campos, 1, 2, QStringLiteral("DV:"), edtDigito);
    par(campos, 1, 4, QStringLiteral("Câmara Comp.:"), edtCamaraComp);
    campos->addWidget(rotulo(QStringLiteral("CNPJ:"), this), 2, 0);
    campos->addWidget(edtCnpj, 2, 1, 1, 5);
    campos->addWidget(rotulo(QStringLiteral("Nome:"), this), 3, 0);
    campos->addWidget(edtNome, 3, 1, 1, 5);
    campos->addWidget(rotulo(QStringLiteral("Endereço:"), this), 4, 0);
    campos->addWidget(edtEndereco, 4, 1, 1, 5);
    campos->setColumnStretch(5, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {bbtOk, bbtGravar, bbtCancelar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnOperacao);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setMinimumWidth(460);

    try {
        // The bank list is read once, when the dialog is created, so a bank registered later does
        // not appear in a dialog that already exists.
        qryBancos.open();
        for (int i = 0; i < qryBancos.recordCount(); ++i) {
            qryBancos.moveTo(i);
            dblkcbbBancos->addItem(qryBancos.text(QStringLiteral("BCO_NOM")),
                                   qryBancos.value(QStringLiteral("BCO_ISN")).toInt());
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    m_binder = new DataSetBinder(&qryAgencias, this);
    // Only the bank combo is bound, matched through the BCO_ISN kept as its item data. The other
    // editors are copied by hand, in IniciaOperacao when loading and in GravaRegistro when saving.
    m_binder->bind(dblkcbbBancos, QStringLiteral("BCO_ISN"));
}

TfrmCadastroAgencias::~TfrmCadastroAgencias() = default;

void TfrmCadastroAgencias::IniciaOperacao(int operacao)
{
    // Any operation other than a change is treated as an insert, so the rest of the class has just
    // two cases to handle.
    m_operacao = operacao == opAlteracao ? opAlteracao : opInclusao;
    // These editors are not bound, and an insert does not fill them, so without clearing they
    // would still show the previous agency.
    for (QLineEdit *e : {edtCodigo, edtDigito, edtCamaraComp, edtNome, edtEndereco})
        e->clear();
    edtCnpj->setText(QString());
    // A preset bank is fixed: the binder shows a read-only field's combo disabled.
    qryAgencias.fieldByName(QStringLiteral("BCO_ISN")).readOnly = m_operacao == opInclusao && BcoIsn > 0;
    try {
        qryAgencias.close();
        // As in the bank dialog, -1 is meant to open an empty set for the append that follows.
        qryAgencias.param(QStringLiteral("pAgeIsn")) = m_operacao == opAlteracao ? AgeIsn : -1;
        qryAgencias.open();
        if (m_operacao == opAlteracao) {
            // A null number leaves the editor empty; converted directly it would appear as "0000".
            if (!qryAgencias.value(QStringLiteral("AGE_NUM")).isNull())
                edtCodigo->setText(fgFormataZerosEsquerda(qryAgencias.value(QStringLiteral("AGE_NUM")).toInt(), 4));
            edtDigito->setText(qryAgencias.text(QStringLiteral("AGE_NUM_DV")));
            edtCamaraComp->setText(qryAgencias.text(QStringLiteral("AGE_COD_CAM_COMP")));
            edtCnpj->setText(qryAgencias.text(QStringLiteral("AGE_COD_CGC")));
            edtNome->setText(qryAgencias.text(QStringLiteral("AGE_NOM")));
            edtEndereco->setText(qryAgencias.text(QStringLiteral("AGE_DES_END")));
            qryAgencias.edit();
            stxOperacao->setText(QStringLiteral("Alteração"));
            bbtGravar->setEnabled(false);
        } else {
            qryAgencias.append();
            stxOperacao->setText(QStringLiteral("Inclusão"));
            bbtGravar->setEnabled(true);
            // The preset bank is written after append, since the new row has to exist before it
            // can receive a value.
            if (BcoIsn > 0)
                qryAgencias.setValue(QStringLiteral("BCO_ISN"), BcoIsn);
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // The refresh decides whether the combo is enabled, and the choice of focus below depends on
    // it, so the two must stay in this order.
    m_binder->refresh();
    // With the bank already settled, typing starts at the code; otherwise at the bank combo.
    if (!dblkcbbBancos->isEnabled() || m_operacao == opAlteracao)
        edtCodigo->setFocus();
    else
        dblkcbbBancos->setFocus();
}

// Reads the code as a number: an empty field and "0000" both give 0 and are refused, while "0012"
// gives 12 and passes.
bool TfrmCadastroAgencias::VerificaCodigo()
{
    // A code of zeros is no code, however many the field was filled with.
    if (fgSomenteNumeros(edtCodigo->text()).toInt() != 0)
        return true;
    ui::showMessage(QStringLiteral("Campo CÓDIGO é obrigatório !!"), kErro, ui::Icon::Error);
    return false;
}

bool TfrmCadastroAgencias::GravaRegistro()
{
    const QString codigo = edtCodigo->text().trimmed();
    try {
        if (m_operacao == opInclusao) {
            // The key, the bank and the duplicate check concern inserts only; a change goes
            // straight to copying the editors.
            qryAgencias.setValue(QStringLiteral("AGE_ISN"), fgPegaProximoIsn(QStringLiteral("AGE")));
            // Takes the bank from the combo if the row has not received it yet, because the
            // duplicate check below needs it.
            if (qryAgencias.value(QStringLiteral("BCO_ISN")).isNull() && dblkcbbBancos->currentIndex() >= 0)
                qryAgencias.setValue(QStringLiteral("BCO_ISN"), dblkcbbBancos->currentData().toInt());
            Query q(qryAgencias.databaseName());
            // A code must be unique within its bank, so the same number under another bank is
            // accepted. Codes are compared as numbers: "0012" clashes with a stored 12.
            q.sql(QStringLiteral("Select * From TAB_AGE Where BCO_ISN = :Banco and AGE_NUM = :Codigo"));
            q.param(QStringLiteral("Banco")) = qryAgencias.value(QStringLiteral("BCO_ISN")).toInt();
            q.param(QStringLiteral("Codigo")) = codigo.toInt();
            q.open();
            if (!q.eof()) {
                const QString texto = QStringLiteral("Há Agência Cadastrada com mesmo Código. Verifique");
                ui::showMessage(texto, kAtencao, ui::Icon::Warning);
                // Leaves before anything is posted; the row stays in insert state and the dialog
                // open for another code.
                throw Parada{texto};
            }
        }
        const QString cnpj = fgSomenteNumeros(edtCnpj->text());
        // Turns a blank text into null and trims the rest, so that "not filled in" is stored in
        // one way only.
        const auto ouNulo = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
        qryAgencias.setValue(QStringLiteral("AGE_COD_CGC"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj));
        qryAgencias.setValue(QStringLiteral("AGE_NUM"), codigo.isEmpty() ? QVariant() : QVariant(codigo.toInt()));
        qryAgencias.setValue(QStringLiteral("AGE_NUM_DV"), ouNulo(edtDigito->text()));
        qryAgencias.setValue(QStringLiteral("AGE_COD_CAM_COMP"), ouNulo(edtCamaraComp->text()));
        // The name and the address are stored exactly as typed, neither trimmed nor turned into
        // null.
        qryAgencias.setValue(QStringLiteral("AGE_NOM"), edtNome->text());
        qryAgencias.setValue(QStringLiteral("AGE_DES_END"), edtEndereco->text());
        return qryAgencias.post();
    } catch (const Parada &p) {
        registraFalha(p.texto);
        return false;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, m_operacao == opInclusao ? 0 : 1);
        return false;
    }
}

void TfrmCadastroAgencias::bbtOkClick()
{
    // The save is tried only after the code has passed, and the dialog closes only if it succeeds;
    // otherwise the typed data stays on screen.
    if (VerificaCodigo() && GravaRegistro())
        accept();
}

void TfrmCadastroAgencias::bbtGravarClick()
{
    if (!VerificaCodigo() || !GravaRegistro())
        return;
    // Forgets the agency and starts another insert in the same dialog. BcoIsn is kept, so a preset
    // bank stays fixed for the next agency as well.
    AgeIsn = -1;
    IniciaOperacao(opInclusao);
}
