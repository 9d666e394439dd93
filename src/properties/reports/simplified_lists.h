#pragma once
// The simplified property lists of the search result. Model 1 prints the rows of the
// search's result query, headed by a summary of the search's filters; the other four walk
// the result tree (one line or block per property):
//
//   TFrmrelImoveisSmplificado m1;             TfrmRelImoSimplificado2 m2;
//   m1.QR_LOC = &janela.QR_LOC;               m2.ArvoreImoveis = janela.trvImoveis;
//   m1.Filtros = fgLeFiltrosConsultaImoveis(&janela);
//   m1.TipoValor = 3;                         m2.TotalImoveis = fgTotalPorContador(contador);
//   m1.Prepara();                             m2.Prepara();
//   m1.qrpRelatorio.preview(dono);            m2.qrpRelatorio.preview(dono);

#include "properties/reports/property_report_rules.h"

#include <QHash>
#include <QString>
#include <QVector>

class DataSet;

// The texts and states of the search's filters that model 1 summarises.
struct FiltrosConsultaImoveis
{
    QString pais, estado, localidade, bairro;           // cbbPais, cbbEstado, cbbLocal, cbbBairro
    QString empresa, empreendimento;                    // cbbEmpresa, cbbEmpreendimento
    QString proprietario, inquilino, fiador;            // edProprietario, edInquilino, edFiador
    QString contratoAdministracao, contratoLocacao;     // edContratoAdministracao, edContratoLocacao
    bool alugado = false, vistoriaInicial = false, avulso = false, devolvido = false;
    bool disponivelAluguel = false, suspenso = false;
    int ocorrencia = -1;                                // rdgOcorrencias; -1 none
    QString dataInicial = QStringLiteral("  /  /    "); // medDataInicial
    QString dataFinal = QStringLiteral("  /  /    ");   // medDataFinal
};

// The period of two date edits' texts as the filter summary prints it.
QString DescrevePeriodo(const QString &inicio, const QString &fim);

// Model 1: "Relatório de Imóveis", portrait, over the search's result query.
class TFrmrelImoveisSmplificado
{
public:
    TFrmrelImoveisSmplificado();
    TFrmrelImoveisSmplificado(const TFrmrelImoveisSmplificado &) = delete;
    TFrmrelImoveisSmplificado &operator=(const TFrmrelImoveisSmplificado &) = delete;

    report::Report qrpRelatorio;
    ImagemRelatorio qriLogo;
    // The search's result (Endereco, TIM_DES, CTA_ISN, IMO_VAL_ALU, IMO_VAL_VEN); not owned.
    DataSet *QR_LOC = nullptr;
    FiltrosConsultaImoveis Filtros;
    // 3 prints the rent, 2 the sale value.
    int TipoValor = 3;

    // The seven filter lines of the title block ("Localização :" ... "Periodo de
    // Ocorrências :"), each a caption and its text.
    QVector<QPair<QString, QString>> LinhasRestricao() const;
    // The value column's caption.
    QString TituloValor() const;

    // The logo, the owners of the rows, the totals.
    void Prepara();
    report::PageModel Paginas();

private:
    void monta();
    QString proprietarioLinha() const;

    report::Band *m_titulo = nullptr;
    QHash<int, QString> m_proprietarios;   // CTA_ISN -> the first owner by name
    Currency m_totalAlugueis;
};

// Model 2: "Relatório de Imóveis", landscape, two lines per property.
class TfrmRelImoSimplificado2 : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoSimplificado2();

    struct Linha
    {
        QString imovel, inquilino, proprietario, contrato, taxa, entradaAdm, devolucao, locadoEm, dias, aluguel,
            garantido;
    };
    // The lines, as Prepara read them.
    const QVector<Linha> &Linhas() const { return m_linhas; }
    // The vacant days of a property given its "LOCADO EM", "DEVOLUÇÃO" and "ENT ADM" dates.
    static double DiasDesocupacao(int imoIsn, const QDateTime &locadoEm, const QDateTime &devolucao,
                                  const QDateTime &entradaAdm, const QDate &hoje);

protected:
    void InicioRelatorio() override;

private:
    QVector<Linha> m_linhas;
    Currency m_somaAlugueis;
    double m_somaDias = 0;
};

// "Relatório de Imóveis por M2", portrait.
class TfrmRelImoSimplificadoPorM2 : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoSimplificadoPorM2();

protected:
    void InicioRelatorio() override;

private:
    struct Linha { QString imovel, aluguel, area, aluguelM2; };
    QVector<Linha> m_linhas;
    QString m_somaAlugueis, m_somaAreas, m_aluguelPorArea, m_mediaAluguel, m_mediaArea, m_mediaAluguelArea;
};

// "Relatório de Imóveis - Com motivo atual de suspensão", portrait.
class TfrmRelImoSimplificadoComMotivoSuspensao : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoSimplificadoComMotivoSuspensao();

protected:
    void InicioRelatorio() override;

private:
    struct Linha { QString imovel, aluguel, motivo; };
    QVector<Linha> m_linhas;
    QString m_total;
};

// "Relatório de Imóveis - Com Dados de Condomínio", portrait, two lines per property.
class TfrmRelImoSimplificadoComDadosCondominio : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoSimplificadoComDadosCondominio();

protected:
    void InicioRelatorio() override;

private:
    struct Linha { QString imovel, condominio, administradora, foneAdministradora, sindico, foneSindico; };
    QVector<Linha> m_linhas;
};
