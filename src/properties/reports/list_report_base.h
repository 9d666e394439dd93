#pragma once
// TfrmRelModeloSimplificado: the base of the list reports of the property windows. The
// caller hands it the window's list; the report has one detail per row of the list, read
// through a row counter that the base resets before printing. A4 portrait, the agency's
// logo (the small one) at the head of every page, the title beside it, the print moment
// and the page number.
//
//   TfrmRelHistoricoChaves r;
//   r.Lista = janela.lsvHistChaves;
//   r.Prepara();                 // logo, counter, rows
//   r.qrpRelatorio.preview(dono);

#include "core/dialogs/logo.h"
#include "platform/report/report.h"

#include <QFont>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

class TfrmRelModeloSimplificado
{
public:
    TfrmRelModeloSimplificado();
    virtual ~TfrmRelModeloSimplificado();
    TfrmRelModeloSimplificado(const TfrmRelModeloSimplificado &) = delete;
    TfrmRelModeloSimplificado &operator=(const TfrmRelModeloSimplificado &) = delete;

    report::Report qrpRelatorio;
    ImagemRelatorio qriLogo;
    // The handed list: one detail per top-level row.
    const QTreeWidget *Lista = nullptr;
    // The row the detail prints now.
    int Contador = 0;

    int NumeroLinhas() const;
    // Whether rows are left to print.
    bool TemDados() const { return Contador < NumeroLinhas(); }
    // Before printing: the logo (kind 0), the counter back to the first row, the rows tied.
    virtual void Prepara();

    // Arial in bold, the face of the reports' titles and column heads.
    static QFont Negrito(int pontos = 8);
    // Prepara, then the pages as the engine lays them out.
    report::PageModel Paginas();

protected:
    // The text of a field on a row of the list; by default the column named by the field's
    // number ("0", "1"...).
    virtual QString TextoCampo(const QTreeWidgetItem *item, const QString &campo) const;
    // The page header: the logo at its left, the title, the print moment. Heirs add their
    // captions below its first 16 millimetres; the page footer with the page number comes
    // with it. Made once, after the orientation is set.
    report::Band &Cabecalho(double altura);
    // The usable width of the page, in millimetres.
    double Largura() const;

private:
    report::Band *m_cabecalho = nullptr;
};
