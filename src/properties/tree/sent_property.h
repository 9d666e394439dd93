#pragma once
// TRegImo: the property a picker sends back with "Enviar". The caller that takes the
// records from the picker owns them.
//
//   TFR_LOCIMO picker(this);
//   picker.ModoSelecao = true;
//   if (picker.ShowModal() == mrOk)
//       for (auto &reg : picker.TomaResultado())
//           if (auto *imo = dynamic_cast<TRegImo *>(reg.get())) ... imo->Endereco, imo->IsnImovel

#include "core/forms/base_forms.h"

#include <QString>
#include <memory>

class clImovel;

class TRegImo : public TRegistroEnviado
{
public:
    qint32 IsnImovel = 0;          // IMO_ISN
    QString DesTipo;               // TIM_DES
    qint32 IsnTipo = 0;            // TIM_ISN
    QString DesTipoAbreviada;      // TIM_DES_ABR
    QString Endereco;              // the address line (fgMontaEnderecoImovel)
    QString TipoLogradouro;        // LOG_DES_TIP
    QString Logradouro;            // IMO_DES_LOG
    QString Numero;                // IMO_NUM_END
    QString Complemento;           // IMO_DES_COM
    QString Bairro;                // IMO_DES_BAI
    QString TextoAuxiliar;         // always empty
    qint32 IsnContratoAdm = 0;     // CTA_ISN
    qint32 IsnContrato = 0;        // CON_ISN
    qint32 Reservado = 0;          // 1 when a reservation in force lists the property
    qint32 Situacao = 0;           // IMO_STA

    int Chave() const override { return IsnImovel; }
    QString TextoItemEnviado() const override { return Endereco; }
};

// The address line: the type and " - ", the street type and ". " (each when not empty),
// the street, ", " and the number, then " - " and the complement when not empty.
QString fgMontaEnderecoImovel(const QString &tipo, const QString &tipoLogradouro, const QString &logradouro,
                              const QString &numero, const QString &complemento);
// The record of a property node.
std::unique_ptr<TRegImo> fgCriaRegImo(const clImovel &imovel);
// A property node object made of a record sent (for the callers that read nodes).
std::shared_ptr<clImovel> fgImovelDoRegistro(const TRegImo &registro);
