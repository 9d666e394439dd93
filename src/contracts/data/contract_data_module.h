#pragma once
// The data of the rent and sale contract wizard: the contract row of TAB_CON and the rows
// its pages edit (units, commercial activities, the instalment plan, guarantors, excluded
// properties, document parameters) with their lookup lists, and the rules every save of
// them keeps: the contract's key and code, the commission limit, the plan's defaults and
// date, the unit's main activity.
//
//   TDM_CONLV dm;                             // one per wizard window
//   dm.PermiteAlterar = emissaoDocumento;     // before the contract is opened
//   dm.AbreContrato(conIsn);                  // live unless closed and not allowed
//   dm.qryContratosLV.edit();
//   ...
//   if (!dm.qryContratosLV.post()) ...        // refused: the user has been told why
//
// "Live" means a post writes the row; a contract that is not live is only shown, and every
// part of the wizard asks ContratoVivo() before writing. A refused post keeps the edit
// pending; database errors reach the caller.

#include "platform/db/dataset.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The kinds of contract the wizard edits (TCN_ISN).
inline constexpr int kTipoContratoVenda = 2;
inline constexpr int kTipoContratoLocacao = 3;
inline constexpr int kTipoContratoTemporada = 4;

class TDM_CONLV : public QObject
{
    Q_OBJECT

public:
    explicit TDM_CONLV(QObject *owner = nullptr);
    ~TDM_CONLV() override;

    // Set by the wizard from its document-issue switch before the contract is opened: a
    // contract past its proposal stays live for the document page.
    bool PermiteAlterar = false;
    // The wizard's code controls that a duplicate code enables (the recalculation button and
    // the free-typing box); either may be missing.
    QPointer<QWidget> spbRecalcCodigo;
    QPointer<QWidget> ckbDigLivre;

    // Opens the contract of that key again (no row: a new contract may be appended).
    void AbreContrato(int conIsn);
    // Whether a post writes the contract (false: the contract is only shown).
    bool ContratoVivo() const { return m_vivo; }

    // The document file of a model; "" when there is no such model.
    QString PegaNomeDocumentoModelo(int modIsn);
    // Deletes the contract's values of one document parameter and logs it.
    void ExcluiValoresParametro(int conIsn, int parIsn);
    // Deletes the commercial activities of every unit of the contract (purpose 1 carries
    // none). Runs in the caller's transaction.
    void ExcluiAtividadesUnidades(int conIsn);

    // The contract row (every column of TAB_CON, in order; parameter Contrato).
    DataSet qryContratosLV;
    // The contract's units with their property's columns (parameter Contrato); Endereco.
    DataSet qryUnidContr;
    // The commercial activities of one unit (parameter Imovel: the UNC_ISN); Principal, NomeAtiv.
    DataSet qryAtivContr;
    // The contract's instalment plan (parameter Contrato); meses, Periodo, ParcelaFixa, PlanoTotal.
    DataSet qryPlano;
    // The contract's guarantors (parameter Contrato).
    DataSet qryFiadores;
    // The contract's excluded properties (parameter Contrato); no inserts here; Endereco.
    DataSet qryImoveisExc;
    // The document parameters of a model (parameter MOD_ISN), by key.
    DataSet qryParam;
    // The contract's values of one parameter (parameters CON_ISN and PAR_ISN).
    DataSet qryParamCon;
    // The owners of a property's administration contract (parameter Imovel); MascaraCpfCnpj.
    DataSet qryPropImovel;
    // The lookup lists.
    DataSet qryIndices;
    DataSet qryPeriodos;
    DataSet qryFinalidade;
    DataSet qryBancos;
    DataSet qryAtividades;
    DataSet qryTiposCtr;
    DataSet qryInd;          // one person by key (parameter Pessoa): the referrer
    DataSet tbCorretores;
    DataSet tbSimNao;
    // A free query for the wizard's pages.
    Query qryAux;

    // The save rules, each run before its data set posts (public for the wizard and tests).
    bool qryContratosLVBeforePost(DataSet &ds);
    bool qryPlanoBeforePost(DataSet &ds);
    bool qryAtivContrBeforePost(DataSet &ds);

Q_SIGNALS:
    // The contract became live or only shown.
    void vivoMudou(bool vivo);

private:
    void contratoAberto();
    void aplicaSomenteLeitura(DataSet &ds);
    // Writes the new row of `ds` under a new key of `prefixo`, so two programs saving at
    // once do not take the same key; `aoNovaChave` hears the key used.
    void insereComNovaChave(DataSet &ds, const QString &tabela, const QString &prefixo, const QString &campoChave,
                            const std::function<void(int)> &aoNovaChave = {});
    void linhaParametroMudou();

    bool m_vivo = true;
    QVariant m_parIsnLinha;
    QVariant m_parTipLinha;
    bool m_temLinhaParametro = false;
    bool m_reabreAtividades = false;
};

// The data module of the wizard open now.
inline TDM_CONLV *DM_CONLV = nullptr;
