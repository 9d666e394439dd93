#pragma once
// The printed photo of a property (Letter, portrait): the agency's logo and name after
// "Empresa:", the property's type, address and the photo's description, and the picture
// stretched over the detail band less 40 pixels of its width.
//
//   TrelImgImovel rel;
//   rel.lbTipo += fgPegaDescricaoTipoImovel(tim); ...; rel.Imagem = foto;
//   rel.Relatorio().preview(this);

#include "platform/report/report.h"

#include <QImage>
#include <QString>
#include <memory>

class TrelImgImovel
{
public:
    TrelImgImovel();
    ~TrelImgImovel();

    // The label captions; callers append to them.
    QString lbTipo = QStringLiteral("Tipo:");
    QString lbEndereco = QStringLiteral("Endereço:");
    QString lbDescricao = QStringLiteral("Descrição:");
    QImage Imagem;

    // Reads the logo and the company name, then builds the bands.
    report::Report &Relatorio();

private:
    std::unique_ptr<report::Report> m_relatorio;
};
