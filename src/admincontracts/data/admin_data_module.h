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

// The wizard's data module while one runs.
inline TDmConAd *DmConAd = nullptr;
