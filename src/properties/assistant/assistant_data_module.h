#pragma once
// TdmCarTipoImo: the property record of the registration assistant (qryImoveis and the
// lists of its combos) and the builder of the general characteristics tree.
//
// One instance, dmCarTipoImo, lives for the whole run: the properties start routine
// creates it right after the shared services (beside TDMImagens), so it exists before the
// assistant and the reports that walk the general tree. The general tree itself,
// gArvoreCaracteristicas, is built at its first use (fgArvoreCaracteristicas) and kept for
// the run; the type editor rebuilds it with fgLimpaArvore and MontaArvoreGeral.
//
//   dmCarTipoImo->CarregaImovel(imoIsn);        // qryImoveis in edit state when found
//   ... the assistant's pages write into qryImoveis and post ...
//   QTreeWidget *geral = fgArvoreCaracteristicas();

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "properties/images/shared_images.h"

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

class TdmCarTipoImo : public QObject
{
    Q_OBJECT

public:
    explicit TdmCarTipoImo(QObject *parent = nullptr);
    ~TdmCarTipoImo() override;

    // The property record: the visible fields in the order the mandatory check reads them,
    // every other column of TAB_IMO as a hidden field.
    DataSet qryImoveis;
    // Types for the type combo (TIM_ISN, TIM_DES), by TIM_DES.
    Query qryTipoImoveis;
    // Types with abbreviation and icon, by TIM_DES: the lookup of the record's type text.
    DataSet qryTiposImoveis;
    // Purposes for the purpose combo (FIN_ISN, FIN_DES), by FIN_DES.
    Query qryFinImovel;
    // The photos of the property :IMO_ISN, by IMI_NOM.
    Query qryImagens;
    // Every characteristic definition, by TIM_ISN and CAR_ISN.
    Query qryCarac;
    // One descriptive by :Codigo.
    Query qryNomeCarac;

    // One icon per type as the general tree was last built, then the five kind icons.
    ListaImagens mglIcones;
    int IndiceIconeSimNao = -1;
    int IndiceIconeQtd = -1;
    int IndiceIconeDesc = -1;
    int IndiceIconeGen = -1;
    int IndiceIconeValor = -1;

    // An empty new record ("SELECT * FROM TAB_IMO WHERE 1 = 0" and an appended row).
    void NovoImovel();
    // The property of that key, in edit state when it was found. A database error reaches
    // the caller.
    void CarregaImovel(int imoIsn);
    // Reads the record's columns once (an empty select), so that windows can bind their
    // editors to every column before a record is loaded. A database error reaches the caller.
    void PreparaRegistro();
    // Drops the pending insert or edit.
    void CancelaImovel();
    // Reopens the lists of the type lookup (after a type was stored).
    void ReabreListas();

    // Rebuilds the general tree into the tree view. Failures are logged and shown; the
    // nodes added before a failure stay.
    void MontaArvoreGeral(QTreeWidget *&arvore);
    // The top-level node of that type; nullptr when none (also when `primeiro` is not at
    // level 0).
    QTreeWidgetItem *LocalizaNoTipo(QTreeWidgetItem *primeiro, int timIsn) const;
    // Adds the characteristic of the current row of qryCarac as the last child of `pai`.
    QTreeWidgetItem *IncluiNoCaracGeral(QTreeWidgetItem *pai, const Query &carac);
    // DSC_DES of the descriptive; empty (logged) when it cannot be read.
    QString PegaNomeDescritivo(int dscIsn);

private:
    void declaraCampos();
    void abreRegistro(const QString &sql, int imoIsn);
    void IncluiCaracsArvoreGeral(QTreeWidget *arvore);
    int indiceIconeTipoCarac(int carTip) const;
};

inline TdmCarTipoImo *dmCarTipoImo = nullptr;
// The general characteristics tree (see fgArvoreCaracteristicas).
inline QTreeWidget *gArvoreCaracteristicas = nullptr;

// Creates dmCarTipoImo once (nothing when it exists); called by the properties start
// routine after the shared services, and by the test fixtures the same way.
void fgIniciaCadastroImoveis();
// Frees the general tree and dmCarTipoImo.
void fgFinalizaCadastroImoveis();
// The general tree, built at the first call and kept for the run.
QTreeWidget *fgArvoreCaracteristicas();
