#pragma once
// What the people reports read of the person search that opened their chooser: its result
// rows (QR_LOC), its result tree, the relation queries that follow its current person and
// the criteria it ran with, as the header of the complete report prints them. The reports
// never hold the search window itself, only this view of it.
//
//   FontePessoas fonte = fgFontePessoas(busca);
//   TFrmrelatoriodepessoas relatorio(fonte);
//   relatorio.Prepara();
//   relatorio.QckPessoas.preview(dono);

#include <QString>
#include <QVariant>
#include <functional>

class DataSet;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clPai;
class TCriteriosPessoas;
class TFR_LOCPES;

// The criteria of the search as its controls show them.
struct CriteriosImpressosPessoas
{
    QString Nome;                 // ED_NOM
    int TipoPessoa = 0;           // rdgTipoPessoa: 0 all, 1 natural, 2 legal
    QString Atividade;            // CB_ATC, empty when no item is chosen
    QString Pais;                 // CB_PAI
    QString Estado;               // CB_EST
    QString Localidade;           // CB_MUN
    QString Bairro;               // CB_BAI
    bool Inquilino = false;       // the role boxes
    bool Fiador = false;
    bool Proprietario = false;
    bool Funcionario = false;
    bool Vistoriador = false;
};

// Reads the criteria from the search's criteria pages (none: nothing restricted). A combo
// counts as showing a value when an item after its first ("< Todos >") is chosen.
CriteriosImpressosPessoas fgLeCriteriosPessoas(const TCriteriosPessoas *paginas);

// The three criteria lines of the complete report's header.
QString fgRestricoesGerais(const CriteriosImpressosPessoas &c);
QString fgRestricoesLocalizacao(const CriteriosImpressosPessoas &c);
QString fgRestricoesFuncao(const CriteriosImpressosPessoas &c);

// The relation queries of the search, opened for one person at a time.
struct RelacoesBuscaPessoas
{
    DataSet *ContratoAD = nullptr;
    DataSet *ContratoLoc = nullptr;
    DataSet *ProprietarioImo = nullptr;
    DataSet *InquilinoImo = nullptr;
    DataSet *FiadorImo = nullptr;
    DataSet *CompradorImo = nullptr;

    // Reopens every query for the person. A database error reaches the caller.
    void Abre(int pesIsn) const;
};

struct FontePessoas
{
    DataSet *Resultado = nullptr;                                   // QR_LOC, one row per person
    const QTreeWidget *Arvore = nullptr;                            // trvPessoas
    std::function<clPai *(const QTreeWidgetItem *)> ObjetoNo;       // a node's person
    RelacoesBuscaPessoas Relacoes;
    CriteriosImpressosPessoas Criterios;
};

FontePessoas fgFontePessoas(TFR_LOCPES &busca);

// ---- texts the people reports share -----------------------------------------------------

// A CEP kept as a number loses its leading zero: the digits go back to eight, zeros on the
// left, before the mask "99999-999". Empty when nothing (or zero) is stored.
QString fgCepRelatorioPessoas(const QString &cep);
// A date as the short date format when it is after the zero date; otherwise `vazio`.
QString fgDataRelatorioPessoas(const QVariant &data, const QString &vazio = QString());
