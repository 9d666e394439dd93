#pragma once
// The data of the person record window: the four editable data sets of one person (person,
// natural-person data, legal-person data, spouse) and the lookup lists of the window's
// combos, with the checks every save runs: keys, the CPF/CNPJ rules, the duplicate test,
// the obligatory fields and the age warning.
//
//   TDMPESS dm;                          // opens the lookup lists
//   dm.abrePessoa(pesIsn);               // the person; its details follow it
//   dm.qryPessoasGeral.edit();
//   dm.qryPessoasGeral.setText("PES_NOM", "ANA");
//   if (!dm.qryPessoasGeral.post()) ...  // refused: the user has been told why, the edit stays
//
// A refused save keeps the row in edit. Database errors reach the caller.

#include "platform/db/dataset.h"

#include <QHash>
#include <QObject>

// What stands for a missing document: a CPF of eleven nines, a CNPJ of fourteen. Neither
// is validated nor tested for duplicates.
inline const QString kCpfNaoInformado = QStringLiteral("99999999999");
inline const QString kCnpjNaoInformado = QStringLiteral("99999999999999");

class TDMPESS : public QObject
{
    Q_OBJECT

public:
    explicit TDMPESS(QObject *parent = nullptr);
    ~TDMPESS() override;

    // Opens the person of that key (no row: a new person may be inserted); the natural-person,
    // legal-person and spouse data sets follow the current rows of their masters.
    void abrePessoa(int pesIsn);
    // Closes the four editable data sets.
    void fechaPessoa();

    // The editable data sets, masters first.
    DataSet qryPessoasGeral;     // TAB_PES by PES_ISN
    DataSet qryPessoaFisica;     // TAB_PEF of the person
    DataSet qryPessoaJuridica;   // TAB_PEJ of the person
    DataSet qryDadosConjuge;     // TAB_CJG of the natural-person row

    // The lookup lists.
    DataSet qryAtivCom;          // main commercial activities
    DataSet qryProfissao;
    DataSet qryPais;
    DataSet qryLocalidade;
    DataSet qryEstado;           // each locality with its state's key and abbreviation
    DataSet qryFuncaoNaEmp;
    DataSet qryEstadoCivil;
    DataSet qryFaixaSalarial;

    // The save checks, each run before its data set posts (public for the window's own use).
    bool qryPessoasGeralBeforePost(DataSet &ds);
    bool qryPessoaFisicaBeforePost(DataSet &ds);
    bool qryPessoaJuridicaBeforePost(DataSet &ds);
    bool qryDadosConjugeBeforePost(DataSet &ds);

private:
    // The detail is opened again for its master's key whenever that key changes, unless the
    // detail holds an edit of its own.
    void ligaDetalhe(DataSet &mestre, const QString &campoMestre, DataSet &detalhe, const QString &parametro);
    void abreDetalhe(DataSet &mestre, const QString &campoMestre, DataSet &detalhe, const QString &parametro);
    // Whether the document is a duplicate the user may not save; tells the user.
    bool documentoDuplicado(const QString &documento, int pesIsn);

    QHash<DataSet *, QVariant> m_chaveDetalhe;
};

// The data module of the open person record window.
inline TDMPESS *DMPESS = nullptr;
