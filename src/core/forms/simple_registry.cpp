/*
 * Edits one table row at a time through a query that IniciaOperacao opens and GravaRegistro posts.
 * The constructor and the protected helpers prepare the statement, the fields and the editors, so
 * an heir calls them before IniciaOperacao. Typed text reaches the row through the binder, whose
 * commit() has to run before GravaRegistro, as bbtGravarClick does. IsnRegistro carries the key
 * both ways: in as the row to read, out as the row just stored.
 */
#include "core/forms/simple_registry.h"

#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

TfrmCadastroSimples::TfrmCadastroSimples(QWidget *parent, const QString &tabela, const QString &prefixo,
                                         const QString &textoInclusao, const QString &textoAlteracao)
    : TfrmCadPadrao(parent), m_tabela(tabela), m_prefixo(prefixo), m_parametro(QStringLiteral("pIsn")),
      m_textoInclusao(textoInclusao), m_textoAlteracao(textoAlteracao)
{
    qryPrincipal.sql(QStringLiteral("Select * from %1 Where %2_ISN = :pIsn").arg(tabela, prefixo));
    // Declared not visible, as a new row still has no key when GravaRegistro checks the required
    // fields.
    qryPrincipal.addField(prefixo + QStringLiteral("_ISN"), FieldType::Integer, prefixo + QStringLiteral("_ISN"), false);
    // A failed post keeps the row pending: the user's text is not lost.
    connect(bbtCancelar, &QPushButton::clicked, this, [this] {
        if (qryPrincipal.active()) {
            qryPrincipal.cancel();
            qryPrincipal.close();
        }
    });
}

// The two arguments go together: IniciaOperacao sets the key under the name kept here, so it must
// be the parameter that the statement uses.
void TfrmCadastroSimples::defineConsulta(const QString &sql, const QString &parametro)
{
    qryPrincipal.sql(sql);
    m_parametro = parametro;
}

DataSetField &TfrmCadastroSimples::adicionaCampo(const QString &nome, const QString &rotulo, int tamanho, bool visivel)
{
    DataSetField &campo = qryPrincipal.addField(nome, FieldType::String, rotulo, visivel);
    campo.size = tamanho;
    return campo;
}

QLineEdit *TfrmCadastroSimples::editorSimples(const char *nome, int tamanho, QWidget *pai, int largura)
{
    QLineEdit *e = fgEditorRegistro(nome, tamanho, pai);
    e->setMinimumWidth(largura);
    return e;
}

QLineEdit *TfrmCadastroSimples::editorDescricaoEmGrupo(const QString &campo, int tamanho, int largura)
{
    auto *grupo = new QGroupBox(QStringLiteral("Descrição"), pnDados);
    grupo->setObjectName(QStringLiteral("grbDescricao"));
    QLineEdit *editor = editorSimples("dbeDescricao", tamanho, grupo, largura);
    (new QVBoxLayout(grupo))->addWidget(editor);
    // A QWidget holds one layout only, so pnDados must not have one when this runs; call it once
    // per dialog.
    auto *dados = new QVBoxLayout(pnDados);
    dados->setContentsMargins(0, 0, 0, 0);
    dados->addWidget(grupo);
    binder->bind(editor, campo);
    m_primeiro = editor;
    return editor;
}

void TfrmCadastroSimples::ordemTabulacao(std::initializer_list<QWidget *> editores, bool comGravar)
{
    QWidget *anterior = nullptr;
    // Links each widget to the one before it; the first has none and is just remembered. Editors A
    // and B give A-B, B-Ok, Ok-Gravar, Gravar-Cancelar; without comGravar, Ok leads straight to
    // Cancelar.
    const auto segue = [&](QWidget *proximo) {
        if (anterior)
            setTabOrder(anterior, proximo);
        anterior = proximo;
    };
    for (QWidget *editor : editores)
        segue(editor);
    segue(bbtOk);
    if (comGravar)
        segue(bbtGravar);
    segue(bbtCancelar);
}

void TfrmCadastroSimples::IniciaOperacao(int operacao)
{
    try {
        qryPrincipal.close();
        // Any operation other than 1 ignores IsnRegistro and reads with key -1.
        qryPrincipal.param(m_parametro) = operacao == 1 ? IsnRegistro : -1;
        qryPrincipal.open();
        if (operacao == 1) {
            stxOperacao->setText(m_textoAlteracao);
            // bbtGravar goes on to a new row after saving, so it is off while an existing row is
            // altered.
            bbtGravar->setEnabled(false);
            qryPrincipal.edit();
        } else {
            stxOperacao->setText(m_textoInclusao);
            bbtGravar->setEnabled(true);
            qryPrincipal.append();
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // Reached after a database error too, so aposIniciar must not count on an open row.
    binder->refresh();
    aposIniciar();
    if (m_primeiro)
        m_primeiro->setFocus();
}

bool TfrmCadastroSimples::GravaRegistro()
{
    if (!qryPrincipal.active())
        return false;
    try {
        if (!antesDeGravar())
            return false;
        if (!fgVerificaCamposObrigatorios(qryPrincipal.fields()))
            return false;
        const QString chave = m_prefixo + QStringLiteral("_ISN");
        if (qryPrincipal.state() == DataSet::State::Insert) {
            // A refused post becomes an exception, and IsnRegistro changes only when
            // fgInsereComNovoIsn returns a key.
            IsnRegistro = fgInsereComNovoIsn(m_prefixo, [&](int isn) {
                qryPrincipal.setValue(chave, isn);
                if (!qryPrincipal.post())
                    throw std::runtime_error("registro não gravado");
            });
        } else {
            if (!qryPrincipal.post())
                return false;
            IsnRegistro = qryPrincipal.value(chave).toInt();
        }
        return true;
    } catch (const std::exception &e) {
        falhaGravacao(QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmCadastroSimples::falhaGravacao(const QString &erro)
{
    fgGravaLog(fgCarimbo() + u' ' + erro);
}

void TfrmCadastroSimples::bbtGravarClick()
{
    // When either step fails the dialog stays on the same row, with IsnRegistro as it was.
    if (!binder->commit() || !GravaRegistro())
        return;
    IsnRegistro = -1;
    IniciaOperacao(0);
}
