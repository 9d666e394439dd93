#pragma once
// "Relatório de Imóveis" with characteristics: for each property of the result tree three
// lines, the address, the values, and one sentence with the property's characteristic
// values marked for this list.
//
//   TfrmRelImoSimplificadoCarac r;
//   r.Imoveis = fgImoveisArvore(ArvoreImoveis);
//   r.Total = QString::number(r.Imoveis.size());
//   r.Preview(dono);

#include "core/dialogs/logo.h"
#include "properties/reports/block_report.h"

#include <QDateTime>
#include <QList>

class clImovel;
class QTreeWidget;
class QWidget;

// The characteristics sentence of a property of that type: "Características: " and the
// items of its values, separated by ", ". A database error reaches the caller.
QString fgTextoCaracteristicasImovel(int imoIsn, int timIsn);

class TfrmRelImoSimplificadoCarac : public RelatorioDeBlocos
{
public:
    TfrmRelImoSimplificadoCarac();
    ~TfrmRelImoSimplificadoCarac();
    TfrmRelImoSimplificadoCarac(const TfrmRelImoSimplificadoCarac &) = delete;
    TfrmRelImoSimplificadoCarac &operator=(const TfrmRelImoSimplificadoCarac &) = delete;

    // The properties of the result tree, in order (the top-level nodes).
    QList<const clImovel *> Imoveis;
    // The total label set by the chooser.
    QString Total;
    QDateTime Momento;

    // The three lines of a property.
    QStringList LinhasImovel(const clImovel &imovel) const;


private:
    void prepara(RelatorioBlocos &r) override;
    ImagemRelatorio m_logo;
};

