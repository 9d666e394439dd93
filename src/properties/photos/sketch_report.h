#pragma once
// The printed sketch of a property (A4, portrait): "CROQUI DE IMÓVEL", the property and the
// agency's logo in the title; the blocks drawn as rectangles around the six streets (the
// side streets turned 90 degrees); the references under their captions.

#include "platform/report/report.h"

#include <QString>
#include <memory>

class TfrmRelCroqui
{
public:
    TfrmRelCroqui();
    ~TfrmRelCroqui();

    QString RuaPrincipal;
    QString LogTras;
    QString LogEsq1;
    QString LogEsq2;
    QString LogDir1;
    QString LogDir2;
    QString Imovel;
    QString Referencia1;
    QString Referencia2;
    QString Onibus;
    QString OndePegar;
    QString OndeDescer;
    QString Condominio;

    // Reads the logo and builds the bands.
    report::Report &qckrpcroqui();

    // A text turned 90 degrees (reading upwards) on a transparent picture of the size
    // (millimetres), for the side streets.
    static QImage TextoVertical(const QString &texto, const QSizeF &tamanho, const QFont &fonte);

private:
    std::unique_ptr<report::Report> m_relatorio;
};
