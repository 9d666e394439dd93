#pragma once
// The simple registries: one table, one key and a few text fields, on the registration
// dialog. The row of the key is read, then appended to (0 inclusion) or edited (1
// alteration). A new row gets the next key of the table's prefix, taking the following one
// when another program has just used it. Heirs: the occurrence types, places of process and
// bailiffs of the collection processes, the result centres, the return reasons of rented properties and the
// suspension reasons of properties.
//
//   TfrmCadastroLocalProcesso local(this);
//   local.IsnRegistro = -1;
//   local.IniciaOperacao(0);
//   if (local.exec() == QDialog::Accepted) ...      // local.IsnRegistro is the new row

#include "core/dialogs/registration_dialog.h"

#include <initializer_list>

class QLineEdit;

class TfrmCadastroSimples : public TfrmCadPadrao
{
    Q_OBJECT

public:
    // The key of the row; -1 for a new one.
    int IsnRegistro = -1;

    // 0 inclusion (on an empty read), 1 alteration of the key's row; a database error is
    // shown and logged.
    void IniciaOperacao(int operacao) override;
    // Checks the row, gives a new one its key and stores; false leaves the dialog open (the
    // reason is shown or logged).
    bool GravaRegistro() override;

protected:
    TfrmCadastroSimples(QWidget *parent, const QString &tabela, const QString &prefixo, const QString &textoInclusao,
                        const QString &textoAlteracao);
    // The row's query when it is not "Select * from <table> Where <prefix>_ISN = :pIsn":
    // the statement and the name of its key parameter.
    void defineConsulta(const QString &sql, const QString &parametro);
    // A field of the table: only the visible (or required) ones must be filled.
    DataSetField &adicionaCampo(const QString &nome, const QString &rotulo, int tamanho, bool visivel);
    // A named line editor of at most `tamanho` characters.
    static QLineEdit *editorSimples(const char *nome, int tamanho, QWidget *pai, int largura = 360);
    // The one description editor "dbeDescricao" in the group box "Descrição"
    // ("grbDescricao") filling the data area, tied to `campo`.
    QLineEdit *editorDescricaoEmGrupo(const QString &campo, int tamanho, int largura);
    // Tab goes through the editors in this order, then "&Ok", "&Gravar" (unless left out)
    // and "&Cancelar".
    void ordemTabulacao(std::initializer_list<QWidget *> editores, bool comGravar = true);

    // Before the required-fields check: values a new row takes besides its key, and editors
    // not tied by the binder. False stops the save (the reason already shown).
    virtual bool antesDeGravar() { return true; }
    virtual void aposIniciar() {}
    // A save that failed on an error: logged with the time stamp.
    virtual void falhaGravacao(const QString &erro);
    void bbtGravarClick() override;

    QString m_tabela;
    QString m_prefixo;
    QString m_parametro;
    QString m_textoInclusao;
    QString m_textoAlteracao;
    QWidget *m_primeiro = nullptr;
};
