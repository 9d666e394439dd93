#pragma once
// The data module of the administration-contract wizard: the contract row, its extra
// commission and the indicator's name. One is created for each run of the wizard and freed
// with it.
//
//   TDmConAd dm;
//   dm.ModoDocumento = false;
//   dm.QR_CONAD.param("CTA_ISN") = 12;
//   dm.QR_CONAD.open();          // decides whether the contract may be changed (Vivo())

#include "platform/db/dataset.h"

#include <QObject>

class TDmConAd : public QObject
{
    Q_OBJECT

public:
    explicit TDmConAd(QObject *owner = nullptr);
    ~TDmConAd() override;

    DataSet QR_CONAD;       // the contract row (TAB_CTA by CTA_ISN)
    DataSet qryComExtras;   // the contract's extra commission (TAB_CEX by CTA_ISN)
    DataSet qryIndicador;   // the indicator (TAB_PES by pPesIsn)
    DataSet qryParam;       // the parameters of a model (TAB_PAR by MOD_ISN), grid of page 6
    DataSet qryParamCta;    // the contract's values of one parameter (TAB_PCA by CTA_ISN, PAR_ISN)

    // The model's document file (MOD_NOM_DOC); empty when the model does not exist.
    QString PegaArquivoModelo(int modIsn);
    // Deletes every value of the parameter for the contract.
    void ExcluiValoresParametro(int ctaIsn, int parIsn);

    bool ModoDocumento = false;   // the wizard was opened for the contract's document

    // Whether the contract may be changed, decided each time its row opens: a new row,
    // status 0 or 1, or document mode.
    bool Vivo() const { return m_vivo; }

    // The status text of a code ("" for an unknown one).
    static QString TextoSituacao(const QVariant &status);

    // The advertising and sale columns, never required: hidden again after every post and
    // cancel of the row.
    void EscondeColunasAnuncio();
    // Makes a column required (shown) or frees it (hidden).
    void Exige(const QString &coluna, bool exigida);

Q_SIGNALS:
    void vivoMudou(bool vivo);

private:
    void contratoAberto();
    bool m_vivo = true;
};

// Inserts the contract row being appended under its key, or under the next free one when
// another program has just taken it (CTA_ISN then holds the key used).
void fgInsereNovoContratoAdm(DataSet &ds);

// Deletes one stored value of a document parameter.
void fgExcluiValorParametro(int pcaIsn);

// The wizard's data module while one runs.
inline TDmConAd *DmConAd = nullptr;
