#pragma once
// The print of a property's key history: one line per row of the history window's list
// (date without time, holder, situation, movement, operator, observation), the property
// above the columns and the number of rows at the end. A4 landscape.
//
//   TfrmRelHistoricoChaves r;
//   r.Lista = janela.lsvHistChaves;
//   r.Total = QStringLiteral("000012");
//   r.Imovel = descricao;
//   r.Prepara();
//   r.qrpRelatorio.preview(dono);

#include "properties/reports/list_report_base.h"

class TfrmRelHistoricoChaves : public TfrmRelModeloSimplificado
{
public:
    TfrmRelHistoricoChaves();

    // The number of rows as the window shows it, and the property's text.
    QString Total;
    QString Imovel;

    // The fields the detail reads from a list row.
    static inline const QString kData = QStringLiteral("DATA");
    static inline const QString kDetentor = QStringLiteral("DETENTOR");
    static inline const QString kSituacao = QStringLiteral("SITUACAO");
    static inline const QString kMovimento = QStringLiteral("MOVIMENTO");
    static inline const QString kOperador = QStringLiteral("OPERADOR");
    static inline const QString kObservacao = QStringLiteral("OBSERVACAO");

protected:
    // The list's columns: the date and time (its moment kept in Qt::UserRole of column 0),
    // holder, situation, movement, operator, observation.
    QString TextoCampo(const QTreeWidgetItem *item, const QString &campo) const override;
};
