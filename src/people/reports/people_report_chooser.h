#pragma once
// "Consulta de Pessoas [Opções de Impressão]": the choice of the people report printed over
// the result of the person search, and its preview.
//
//   TFrmParametrosimpressaopessoa escolha(fgFontePessoas(*busca), busca);
//   escolha.exec();

#include "people/reports/people_report_source.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class RadioGroup;
struct PedidoFerramentaPessoas;
namespace report {
class Report;
}

class TFrmParametrosimpressaopessoa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmParametrosimpressaopessoa(FontePessoas fonte, QWidget *owner = nullptr);

    enum Escolha { Completo, FichaCadastral, Conferencia, Seguro };

    RadioGroup *RgpEscolha = nullptr;
    QCheckBox *CkbPessoa = nullptr;
    QCheckBox *CkbConjuge = nullptr;
    QCheckBox *CkbContra = nullptr;
    QCheckBox *CkbFuncao = nullptr;
    QCheckBox *CkbQuebraPagina = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Shows the report laid out (the print preview by default).
    std::function<void(report::Report &)> Visualiza;

    int ItemEscolhido() const;
    void RgpEscolhaClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // A list over the search's tree, prepared and shown.
    template <class Lista>
    void VisualizaLista();

    FontePessoas m_fonte;
};

// The opener of the people tools registry: the chooser over the search that asked.
void fgAbreImpressaoPessoas(const PedidoFerramentaPessoas &pedido);
