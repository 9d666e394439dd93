#pragma once
// What the property reports of the search share: the property line, the code, the rent
// rule, the money and date formats, the IPTU situation texts, the totals, and the base of
// the reports that walk the search's result tree (one detail per property node, the
// groups the user opened below a property left out).
//
//   TfrmRelImoIPTU r;
//   r.ArvoreImoveis = janela.trvImoveis;
//   r.TotalImoveis = fgTotalPorImoveis(janela.trvImoveis);
//   r.qrpRelatorio.preview(dono);     // after r.Prepara()

#include "platform/money/currency.h"
#include "properties/reports/list_report_base.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

class QTreeWidget;
class clImovel;

// The property line: property type, street, number, complement and district; with
// `comCodigo` and the parameter PRM_TIP_COD_IMO on, " Cod:" and the special code follow.
QString fgLinhaImovelRelatorio(const clImovel &imovel, bool comCodigo = true);
// The property code of sheets and characteristic lines: the special code when
// PRM_TIP_COD_IMO is on, else the key zero-padded to 6 digits.
QString fgCodigoImovelRelatorio(int imoIsn, const QString &codigoEspecial);
// Money with "." for thousands and two decimals after ",".
QString fgMoedaRelatorio(Currency valor);
// dd/mm/yyyy; a single blank for a missing (zero) date.
QString fgDataRelatorio(const QDateTime &data);
// The situation (IMO_STA) as the IPTU reports print it; "" for an unknown code.
QString fgSituacaoImovelIptu(int status);
// The record-counter total: the integer of the search's counter text, 6 digits.
QString fgTotalPorContador(const QString &contador);
// The property total: the number of properties in the tree (its top-level nodes; the
// groups opened below a property are not properties), 6 digits.
QString fgTotalPorImoveis(const QTreeWidget *arvore);
// A text cut to n characters.
QString fgCortaTexto(const QString &texto, int n);

// The base of the reports that walk ArvoreImoveis: its property nodes in the tree's order,
// the page header (logo, title, "Impresso em  ") and footer ("Página :").
class TfrmRelImoveisArvore : public TfrmRelModeloSimplificado
{
public:
    TfrmRelImoveisArvore();

    // The search's result tree (not owned).
    const QTreeWidget *ArvoreImoveis = nullptr;
    // The total label set by the chooser.
    QString TotalImoveis;

    // Ties the tree, reads the current rents of its properties, then the base's steps.
    void Prepara() override;

    // The property the detail prints now (nullptr past the last).
    clImovel *ImovelAtual() const;
    // The number of properties in the tree.
    int QuantidadeImoveis() const;

    // The rent rule: the current rent at the server date, or the registered rent when that
    // is not positive (`atual` says which one it was).
    Currency Aluguel(const clImovel &imovel, bool *atual = nullptr) const;
    // The current rent only (0 when the property has no current rent).
    Currency AluguelAtual(const clImovel &imovel) const;

protected:
    // The header band of every page and the page footer; heirs add their captions below
    // its first 17 millimetres.
    report::Band &CabecalhoImoveis(double altura);
    // Called by Prepara after the rows are tied: heirs reset their sums here.
    virtual void InicioRelatorio() {}
    // The rows of the report: one per node of the tree, in order, made by `linhaDe` from the
    // node's property (an empty row for a node without one); the counter walks the nodes
    // meanwhile and ends back on the first.
    template <class L, class F>
    void MontaLinhas(QVector<L> &linhas, F linhaDe)
    {
        linhas.clear();
        for (int i = 0; i < QuantidadeImoveis(); ++i) {
            Contador = i;
            const clImovel *imovel = ImovelAtual();
            linhas << (imovel ? L(linhaDe(*imovel)) : L{});
        }
        Contador = 0;
    }
    // A detail field: the member of the row the detail prints now, "" past the last row.
    template <class L>
    auto CampoLinha(const QVector<L> &linhas, QString L::*membro) const
    {
        return [this, &linhas, membro] { return Contador < linhas.size() ? linhas.at(Contador).*membro : QString(); };
    }

    QHash<int, Currency> m_alugueisAtuais;
    QDate m_dataServidor;

private:
    report::Band *m_topo = nullptr;
};
