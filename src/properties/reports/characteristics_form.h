#pragma once
// "Ficha de Características": the characteristics form of a property type, A4 portrait,
// the characteristics in two columns, each with a box for its value.
//
// Blank form of one type (to be filled in by hand):
//   TFrmrelCaracteristicas ficha;
//   ficha.FichaEmBranco = true;
//   ficha.IsnTipoFicha = timIsn;
//   ficha.Preview(this);
//
// One form per property of a search result (each on its own page, with the property's data
// in the header and, on request, its stored values):
//   ficha.FichaEmBranco = false;
//   ficha.QR_LOC = &janela.QR_LOC;          // positioned anywhere; rewound before and after
//   ficha.MostraValores = true;
//   ficha.OmiteVazias = true;
//   ficha.Preview(this);

#include "core/dialogs/logo.h"
#include "platform/report/report.h"

#include <QString>
#include <QVector>

class DataSet;
class Query;
class QWidget;

class TFrmrelCaracteristicas
{
public:
    TFrmrelCaracteristicas();
    ~TFrmrelCaracteristicas();
    TFrmrelCaracteristicas(const TFrmrelCaracteristicas &) = delete;
    TFrmrelCaracteristicas &operator=(const TFrmrelCaracteristicas &) = delete;

    bool FichaEmBranco = true;
    int IsnTipoFicha = 0;
    bool MostraValores = false;
    bool OmiteVazias = false;
    // The search result (IMO_ISN, TIM_ISN, TIM_DES, LOG_DES_TIP, IMO_DES_LOG, IMO_DES_BAI,
    // IMO_DES_COM, IMO_NUM_END, IMO_VAL_ALU, IMO_VAL_VEN, IMO_OBS); search-result mode only.
    DataSet *QR_LOC = nullptr;

    // The header's value labels, as the current form shows them.
    struct Cabecalho
    {
        QString tipo, endereco, bairro, finalidade, codigo, aluguel, chaves, venda, observacao;
    };
    Cabecalho cabecalho;

    // Empties the header's value labels.
    void LimpaCabecalho();
    // Fills the header from the current row of QR_LOC (search-result mode; blank otherwise).
    void MostraDadosImovel();
    // Fills nome and valor for the current row of the characteristics query; false when the
    // line does not print.
    bool MostraValorCaracteristica(const Query &qryCaracteristicas, int imoIsn, QString &nome, QString &valor);

    // Lays the forms out (what tests read), previews them, or writes them as a PDF file.
    report::PageModel Monta();
    void Preview(QWidget *parent = nullptr);
    bool ExportaPdf(const QString &caminho);

private:
    struct Linha
    {
        int ficha = 0;
        QString nome[2];
        QString valor[2];
        bool usada[2] = {false, false};
        bool primeira = false;
    };
    void preparaLinhas();
    void montaRelatorio(report::Report &r);

    QVector<Cabecalho> m_fichas;
    QVector<Linha> m_linhas;
    int m_fichaAtual = 0;
    int m_fichaPagina = 0;
    int m_linhaAtual = 0;
    ImagemRelatorio m_logo;
};
