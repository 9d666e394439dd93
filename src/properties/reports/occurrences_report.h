#pragma once
// The print of a property's occurrences, "Relatório de Ocorrências de Imóvel": one detail per
// row of the occurrence list in list order (date and time, status, responsible person, nature,
// the whole description in a memo that grows with it, the opinion), the property above the
// columns and the number of occurrences at the end in six digits. A4 landscape.
//
//   TfrmRelOcorrenciasImovel r;
//   r.Lista = janela.lsvOcorrencias;
//   r.Imovel = janela.stxImovel->text();
//   r.Prepara();
//   r.qrpRelatorio.preview(dono);

#include "properties/reports/list_report_base.h"

class TfrmRelOcorrenciasImovel : public TfrmRelModeloSimplificado
{
public:
    TfrmRelOcorrenciasImovel();

    // The property's caption.
    QString Imovel;

    // The list's columns: 0 the date and time, 1 the description (its whole text in
    // Qt::UserRole), 2 the status, 3 the nature, 5 the responsible person, 6 the opinion.
    static inline const QString kData = QStringLiteral("DATA");
    static inline const QString kSituacao = QStringLiteral("SITUACAO");
    static inline const QString kResponsavel = QStringLiteral("RESPONSAVEL");
    static inline const QString kNatureza = QStringLiteral("NATUREZA");
    static inline const QString kDescricao = QStringLiteral("DESCRICAO");
    static inline const QString kParecer = QStringLiteral("PARECER");

protected:
    QString TextoCampo(const QTreeWidgetItem *item, const QString &campo) const override;
};
