#pragma once
// "Mala Direta - Pessoas": the people listed by the people search as mail-merge material,
// either as the Word merge (the merge data file of 18 fields a person, merged into the
// agency's letter model) or as a fixed-width text file of 188 characters a person for a
// mailing house.
//
//   TfrmParametrosMalaDiretaPessoas janela(busca);   // the people search owns it
//   janela.trvPessoasConsulta = busca->trvPessoas;    // the level-0 nodes are the people
//   janela.NumRegistros = quantidade;                 // the search's record count
//   janela.exec();

#include "core/merges/merge_window.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidget;
class RadioGroup;
class clPessoa;

// One person of the text form, as read; the line folds, cuts and pads it.
struct PessoaMalaTexto
{
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;        // any text: its digits are kept
    QString senhaWeb;
};

// The 188-character line of a person (cp1252, CR LF at the end).
QByteArray fgLinhaMalaTextoPessoa(const PessoaMalaTexto &pessoa);

// The 18 values of a person in the Word form, in the order of the field list. The values
// the node carries (name, CPF/CNPJ, e-mail) come as the node holds them; the rest are read
// for the person's key, " " when not found. A database error reaches the caller.
QStringList fgDadosMalaDiretaPessoa(const clPessoa &pessoa);
// The person of the text form: the person's own address, or the billing address of the
// active contract the person holds. A database error reaches the caller.
PessoaMalaTexto fgDadosMalaTextoPessoa(const clPessoa &pessoa);

class TfrmParametrosMalaDiretaPessoas : public JanelaMalaDireta
{
    Q_OBJECT

public:
    static constexpr int AlturaFechada = 161;   // the progress area hidden
    static constexpr int AlturaAberta = 219;    // the progress area shown

    explicit TfrmParametrosMalaDiretaPessoas(QWidget *owner);

    const QTreeWidget *trvPessoasConsulta = nullptr;
    int NumRegistros = 0;   // the search's record count, the text form's total

    // The field list of the Word form, as the data file carries it.
    static QStringList MontaListaCampos();

    // The values of every listed person; false when the user cancelled.
    bool CarregaDadosPessoas(QVector<QStringList> &registros);
    void GeraMalaDiretaWord();
    void GeraArquivoTexto();

protected:
    void Gerar() override;
    // A Word document, or a text file for the text model.
    QString FiltroDestino() const override;

private:
    RadioGroup *rdgModeloMala = nullptr;
};
