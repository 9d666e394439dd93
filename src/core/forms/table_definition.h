#pragma once
// TDefTab: one table of the customer database described for the generic registry
// windows: its name, title, key, the columns shown and edited with their types and
// labels, an order, extra conditions and an optional text filter. From that description
// it declares the fields of a DataSet, builds its SELECT and the INSERT, UPDATE and DELETE
// that store its edits, and reads column sizes and required flags from the database.
//
//   DataSet qry;                                          // owned by the window
//   qry.setObjectName("qryPai");
//   TDefTab def(&qry);
//   def.CampoChave = def.PegaCampo(def.AddCampo("PAI_ISN", "Código", 3, false));
//   def.CampoFiltro = def.PegaCampo(def.AddCampo("PAI_NOM", "Nome", 1, true));
//   def.AddCampo("PAI_SIG", "Sigla", 1, true);
//   def.Tabela = "TAB_PAI";
//   def.Titulo = "Países";
//   def.Ordem = "PAI_NOM";
//   def.MontaSelect();
//   def.PreparaTabela();                                  // sizes and required flags, store statements
//   def.AbreTabela();                                     // an error is logged and shown
//   ...
//   def.De = "SAO";                                       // filter: PAI_NOM starting with "SAO"
//   def.ReabreTabela();
//
// The text filter binds the user's "De" and "Até" as parameters (pDe, pAte): a quote, '%'
// or '_' typed by the user is searched for as written.

#include "platform/db/dataset.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class TDefTab
{
public:
    explicit TDefTab(::DataSet *dataSet);
    ~TDefTab();
    TDefTab(const TDefTab &) = delete;
    TDefTab &operator=(const TDefTab &) = delete;

    QList<DataSetField *> Campos;
    ::DataSet *const DataSet;      // the data set the definition drives (the window owns it)
    DataSetField *CampoFiltro = nullptr;
    QString Filtro;
    QString Gerador;
    bool FiltroAtivo = false;
    DataSetField *CampoChave = nullptr;
    QString Tabela;
    QString Titulo;
    QString Ordem;
    QStringList Condicoes;
    // Bounds of the text filter (at most 255 characters are used).
    QString De;
    QString Ate;

    // Type codes: 1 text, 2 small integer, 3 integer, 4 word, 5 Boolean, 6 float,
    // 7 currency, 8 BCD, 9 date, 10 time, 11 date-time, 12 bytes, 13 var bytes, 16 memo,
    // 17 graphic. Any other code throws std::runtime_error "Erro AddCampo: Tipo de campo
    // inválido". Returns the new field's index.
    int AddCampo(const QString &nome, const QString &rotulo, int tipo, bool visivel);
    int AddCampoFormatado(const QString &nome, const QString &rotulo, const QString &formatoExibicao,
                          const QString &formatoEdicao, int tipo, bool visivel);
    // A text field showing `campoResultado` of the lookup data set (which must have its
    // fields declared) for this table's `camposChave`.
    int AddCampoLookup(const QString &camposChave, const QString &rotulo, const QString &campoResultado,
                       const QString &camposChaveLookup, ::DataSet *dataSetLookup, bool visivel);

    void LiberaCampos();
    // Throws std::runtime_error "Índice de campo inválido" outside 0 .. count-1.
    DataSetField *PegaCampo(int indice) const;
    int ContaCampos() const { return int(Campos.size()); }
    // The first field whose name is exactly `nome`, or nullptr.
    DataSetField *LocalizaCampo(const QString &nome) const;

    void MontaSelect();
    void PreparaTabela();
    void MontaUpdateSQL();
    void AbreTabela();
    void FechaTabela();
    void ReabreTabela();

private:
    QStringList colunas() const;

    QPointer<::DataSet> m_guard;
};
