#pragma once
// The IPTU lists of the search result (one line per property; model 2 in the tree's order
// or by owner name) and the list of properties to expire or adjust in a period, each
// walking the properties of the search's result tree.
//
//   TfrmRelImoIPTUMod3 r;                   // model 2 by owner
//   r.ArvoreImoveis = janela.trvImoveis;
//   r.TotalImoveis = fgTotalPorImoveis(janela.trvImoveis);
//   if (r.CarregaListaOrdenada()) { r.Prepara(); r.qrpRelatorio.preview(dono); }

#include "properties/reports/property_report_rules.h"

#include <QDate>
#include <QString>
#include <QVector>

// "Relatório de Imóveis por Nº de Inscrição de IPTU", portrait.
class TfrmRelImoIPTU : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoIPTU();

protected:
    void InicioRelatorio() override;

private:
    struct Linha { QString conta, endereco, inscricao, pagamento, situacao; };
    QVector<Linha> m_linhas;
};

// "Relatório de IPTU - Modelo 2", landscape, two lines per property in the tree's order.
class TfrmRelImoIPTUMod2 : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoIPTUMod2();

    // A property in print order with its owner's name.
    struct Item { QString proprietario; clImovel *imovel = nullptr; };

protected:
    void InicioRelatorio() override;
    virtual QVector<Item> Itens() const;

private:
    struct Linha { QString proprietario, inquilino, imovel, foneProprietario, foneInquilino, situacao, inscricao; };
    QVector<Linha> m_linhas;
};

// The same list in the order of the owners' names.
class TfrmRelImoIPTUMod3 : public TfrmRelImoIPTUMod2
{
public:
    TfrmRelImoIPTUMod3() = default;
    ~TfrmRelImoIPTUMod3() override;

    // Fills lsvImoveis with the tree's properties sorted by owner name, under the progress
    // dialog; false (logged and shown) when the user cancels or an error stops it.
    bool CarregaListaOrdenada();
    // The order of two owner names: their Latin-1 bytes compared one by one.
    static int lsvImoveisCompare(const QString &a, const QString &b);
    // The sorted list: owner name and property (the property stays the tree's).
    QVector<Item> lsvImoveis;

protected:
    QVector<Item> Itens() const override { return lsvImoveis; }
};

// "Relatório de Imóveis a Vencer / Reajustar", landscape, two lines per property.
class TfrmRelImoReajuste : public TfrmRelImoveisArvore
{
public:
    TfrmRelImoReajuste();

    QDate DataIniReajuste;
    QDate DataFimReajuste;

protected:
    void InicioRelatorio() override;

private:
    struct Linha
    {
        QString imovel, inquilino, proprietario, contrato, inicio, termino, reajuste, aluguel, desconto, indice, cotacao;
    };
    QVector<Linha> m_linhas;
};
